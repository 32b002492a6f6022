#include "plot/label_placement.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

namespace plot {

namespace {

// What each fault costs. A name over another name is the fault to avoid above all; a
// name over another point misleads the reader more than a leader line does.
constexpr double LabelOverlapCost = 200;
constexpr double PointCoveredCost = 20;
constexpr double LeaderCrossingCost = 8;
constexpr double DisplacedCost = 3;      // any place off the point's side
constexpr double RingDistanceCost = 1;   // each ring further out
constexpr int Rings = 8;
constexpr int RingDirections = 24;
constexpr int RepairDirections = 32;

struct Candidate {
  Box box;
  bool leader = false;
  Point leaderEnd;
  double ownCost = 0;  // preference and points covered, whatever the other names do
  Box reach;           // the box and its leader line: nothing outside it can be in the way
};

// The eight places beside the point, best first, with their preference.
void AddBesidePoint(std::vector<Candidate>& candidates, Point point, LabelSize size, double distance) {
  double diagonal = distance * std::numbers::sqrt2 / 2;
  struct Place {
    double left, top, preference;
  };
  const Place places[] = {
      {point.x + distance, point.y - size.height / 2, 0.0},                       // right
      {point.x + diagonal, point.y - diagonal - size.height, 0.1},                // above right
      {point.x - distance - size.width, point.y - size.height / 2, 0.2},          // left
      {point.x + diagonal, point.y + diagonal, 0.3},                              // below right
      {point.x - diagonal - size.width, point.y - diagonal - size.height, 0.4},   // above left
      {point.x - diagonal - size.width, point.y + diagonal, 0.5},                 // below left
      {point.x - size.width / 2, point.y - distance - size.height, 0.6},          // above
      {point.x - size.width / 2, point.y + distance, 0.7},                        // below
  };
  for (const Place& place : places) {
    candidates.push_back({{place.left, place.top, size.width, size.height}, false, {}, place.preference, {}});
  }
}

// A box whose nearest point to `point` lies `distance` away in direction `angle`.
Box BoxAway(Point point, LabelSize size, double distance, double angle) {
  double dx = std::cos(angle);
  double dy = std::sin(angle);
  // How far the box's centre stands from its edge in that direction.
  double reach = std::abs(dx) * size.width / 2 + std::abs(dy) * size.height / 2;
  Point centre{point.x + dx * (distance + reach), point.y + dy * (distance + reach)};
  return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

class Placement {
 public:
  explicit Placement(const LabelProblem& problem) : problem_(problem), count_(problem.points.size()) {}

  LabelLayout Run() {
    BuildCandidates();
    PlaceGreedily();
    Anneal();
    Repair();
    LabelLayout layout;
    for (std::size_t label = 0; label < count_; ++label) {
      layout.labels.push_back({boxes_[label], leaders_[label]});
    }
    layout.overlapsLeft = CountOverlappingLabels(layout);
    return layout;
  }

 private:
  double Distance() const { return problem_.pointRadius + problem_.gap; }

  int PointsCovered(std::size_t label, const Box& box) const {
    int covered = 0;
    for (std::size_t other = 0; other < count_; ++other) {
      if (other != label && BoxTouchesDisc(box, problem_.points[other], problem_.pointRadius)) ++covered;
    }
    return covered;
  }

  Candidate Finished(std::size_t label, Box box, bool leader, double preference) const {
    Point point = problem_.points[label];
    Candidate candidate{box, leader, NearestPointOnBox(box, point), preference, box};
    if (leader) {
      double left = std::min(box.left, point.x);
      double top = std::min(box.top, point.y);
      candidate.reach = {left, top, std::max(box.Right(), point.x) - left, std::max(box.Bottom(), point.y) - top};
    }
    candidate.ownCost += PointCoveredCost * PointsCovered(label, box);
    return candidate;
  }

  void BuildCandidates() {
    candidates_.resize(count_);
    for (std::size_t label = 0; label < count_; ++label) {
      Point point = problem_.points[label];
      LabelSize size = problem_.labels[label];
      std::vector<Candidate> places;
      AddBesidePoint(places, point, size, Distance());
      double step = std::max(size.height, 4.0);
      for (int ring = 1; ring <= Rings; ++ring) {
        for (int direction = 0; direction < RingDirections; ++direction) {
          double angle = 2 * std::numbers::pi * direction / RingDirections;
          Box box = BoxAway(point, size, Distance() + ring * step, angle);
          places.push_back({box, true, {}, DisplacedCost + RingDistanceCost * ring, {}});
        }
      }
      for (const Candidate& place : places) {
        if (BoxInside(place.box, problem_.area)) {
          candidates_[label].push_back(Finished(label, place.box, place.leader, place.ownCost));
        }
      }
      if (candidates_[label].empty()) {
        // The area is too small for any place: the right-hand one, pushed inside as far as it goes.
        Box box = places.front().box;
        box.left = std::max(problem_.area.left, std::min(box.left, problem_.area.Right() - box.width));
        box.top = std::max(problem_.area.top, std::min(box.top, problem_.area.Bottom() - box.height));
        candidates_[label].push_back(Finished(label, box, true, DisplacedCost));
      }
    }
  }

  // The cost between two names at the given places.
  double PairCost(const Candidate& a, Point pointA, const Candidate& b, Point pointB) const {
    double cost = 0;
    if (!BoxesOverlap(a.reach, b.reach)) return cost;
    if (BoxesOverlap(a.box, b.box)) cost += LabelOverlapCost;
    if (a.leader && SegmentCrossesBox(pointA, a.leaderEnd, b.box)) cost += LeaderCrossingCost;
    if (b.leader && SegmentCrossesBox(pointB, b.leaderEnd, a.box)) cost += LeaderCrossingCost;
    return cost;
  }

  // The cost of `label` at `candidate` against every other name placed so far.
  double CostAt(std::size_t label, const Candidate& candidate) const {
    double cost = candidate.ownCost;
    for (std::size_t other = 0; other < count_; ++other) {
      if (other == label || chosen_[other] < 0) continue;
      cost += PairCost(candidate, problem_.points[label], Current(other), problem_.points[other]);
    }
    return cost;
  }

  const Candidate& Current(std::size_t label) const { return candidates_[label][chosen_[label]]; }

  void PlaceGreedily() {
    chosen_.assign(count_, -1);
    for (std::size_t label = 0; label < count_; ++label) {
      double best = std::numeric_limits<double>::infinity();
      int bestIndex = 0;
      for (std::size_t index = 0; index < candidates_[label].size(); ++index) {
        double cost = CostAt(label, candidates_[label][index]);
        if (cost < best) {
          best = cost;
          bestIndex = static_cast<int>(index);
        }
      }
      chosen_[label] = bestIndex;
    }
  }

  // Random moves of one name to another of its places; worse moves are taken with a
  // chance that shrinks as the temperature falls.
  void Anneal() {
    if (count_ < 2) return;
    std::mt19937_64 random(20261217);
    auto uniform = [&random]() { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    const std::size_t moves = std::min<std::size_t>(400 * count_, 200000);
    const double startTemperature = 40;
    const double endTemperature = 0.05;
    const double cooling = std::pow(endTemperature / startTemperature, 1.0 / static_cast<double>(moves));
    double temperature = startTemperature;
    for (std::size_t move = 0; move < moves; ++move, temperature *= cooling) {
      std::size_t label = random() % count_;
      const auto& places = candidates_[label];
      if (places.size() < 2) continue;
      int next = static_cast<int>(random() % places.size());
      if (next == chosen_[label]) continue;
      double change = CostAt(label, places[next]) - CostAt(label, Current(label));
      if (change <= 0 || uniform() < std::exp(-change / temperature)) chosen_[label] = next;
    }
  }

  bool OverlapsAnother(std::size_t label, const Box& box) const {
    for (std::size_t other = 0; other < count_; ++other) {
      if (other != label && BoxesOverlap(box, boxes_[other])) return true;
    }
    return false;
  }

  // Every name still over another goes to the nearest spot that is free of names
  // (and of other points, where such a spot exists), searched on widening rings.
  void Repair() {
    boxes_.resize(count_);
    leaders_.resize(count_);
    for (std::size_t label = 0; label < count_; ++label) {
      boxes_[label] = Current(label).box;
      leaders_[label] = Current(label).leader;
    }
    const Box& area = problem_.area;
    double farthest = std::hypot(area.width, area.height);
    for (std::size_t label = 0; label < count_; ++label) {
      if (!OverlapsAnother(label, boxes_[label])) continue;
      LabelSize size = problem_.labels[label];
      double step = std::max(size.height, 4.0) / 2;
      bool found = false;
      Box fallback;
      bool haveFallback = false;
      for (double distance = Distance(); distance <= farthest && !found; distance += step) {
        for (int direction = 0; direction < RepairDirections && !found; ++direction) {
          double angle = 2 * std::numbers::pi * direction / RepairDirections;
          Box box = BoxAway(problem_.points[label], size, distance, angle);
          if (!BoxInside(box, area) || OverlapsAnother(label, box)) continue;
          if (PointsCovered(label, box) == 0) {
            boxes_[label] = box;
            found = true;
          } else if (!haveFallback) {
            fallback = box;
            haveFallback = true;
          }
        }
      }
      if (!found && haveFallback) boxes_[label] = fallback;
      if (found || haveFallback) leaders_[label] = true;
    }
  }

  const LabelProblem& problem_;
  std::size_t count_;
  std::vector<std::vector<Candidate>> candidates_;
  std::vector<int> chosen_;
  std::vector<Box> boxes_;
  std::vector<bool> leaders_;
};

}  // namespace

LabelLayout PlaceLabels(const LabelProblem& problem) { return Placement(problem).Run(); }

int CountOverlappingLabels(const LabelLayout& layout) {
  int overlaps = 0;
  for (std::size_t a = 0; a < layout.labels.size(); ++a) {
    for (std::size_t b = a + 1; b < layout.labels.size(); ++b) {
      if (BoxesOverlap(layout.labels[a].box, layout.labels[b].box)) ++overlaps;
    }
  }
  return overlaps;
}

int CountLabelsOverOtherPoints(const LabelProblem& problem, const LabelLayout& layout) {
  int covering = 0;
  for (std::size_t label = 0; label < layout.labels.size(); ++label) {
    for (std::size_t point = 0; point < problem.points.size(); ++point) {
      if (point != label && BoxTouchesDisc(layout.labels[label].box, problem.points[point], problem.pointRadius)) {
        ++covering;
        break;
      }
    }
  }
  return covering;
}

}  // namespace plot
