#include "plot/label_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using plot::Box;
using plot::LabelLayout;
using plot::LabelProblem;
using plot::LabelSize;
using plot::Point;

const Box Page{0, 0, 400, 300};
const LabelSize Word{40, 12};

LabelProblem ProblemOf(std::vector<Point> points, Box area = Page) {
  LabelProblem problem;
  problem.points = std::move(points);
  problem.labels.assign(problem.points.size(), Word);
  problem.area = area;
  return problem;
}

void ExpectClean(const LabelProblem& problem, const LabelLayout& layout) {
  ASSERT_EQ(layout.labels.size(), problem.points.size());
  EXPECT_EQ(layout.overlapsLeft, 0);
  EXPECT_EQ(plot::CountOverlappingLabels(layout), 0);
  for (std::size_t label = 0; label < layout.labels.size(); ++label) {
    const Box& box = layout.labels[label].box;
    EXPECT_TRUE(plot::BoxInside(box, problem.area)) << "name " << label << " leaves the area";
    EXPECT_FALSE(plot::BoxTouchesDisc(box, problem.points[label], problem.pointRadius))
        << "name " << label << " covers its own point";
    EXPECT_DOUBLE_EQ(box.width, problem.labels[label].width);
  }
}

enum class Leaders { None, Some, Either };

struct Case {
  const char* name;
  std::vector<Point> points;
  Leaders leaders;
};

class SmallLabelLayouts : public testing::TestWithParam<Case> {};

TEST_P(SmallLabelLayouts, NamesStayInsideApartAndOffTheirPoints) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.name);
  LabelProblem problem = ProblemOf(c.points);
  LabelLayout layout = plot::PlaceLabels(problem);
  ExpectClean(problem, layout);
  EXPECT_EQ(plot::CountLabelsOverOtherPoints(problem, layout), 0);
  bool anyLeader = false;
  for (const auto& label : layout.labels) anyLeader = anyLeader || label.leader;
  if (c.leaders != Leaders::Either) {
    EXPECT_EQ(anyLeader, c.leaders == Leaders::Some);
  }
}

std::vector<Point> Coincident(int count, Point at) { return std::vector<Point>(count, at); }

std::vector<Point> Row(int count, double spacing) {
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) points.push_back({100 + spacing * i, 150});
  return points;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallLabelLayouts,
    testing::Values(Case{"lone point: the name sits beside it", {{200, 150}}, Leaders::None},
                    Case{"at the right edge: the name goes to the left", {{395, 150}}, Leaders::None},
                    Case{"in the top left corner", {{2, 2}}, Leaders::None},
                    Case{"two points at one place share its sides", Coincident(2, {200, 150}), Leaders::None},
                    Case{"twelve points at one place need leader lines", Coincident(12, {200, 150}), Leaders::Some},
                    Case{"a row spaced wider than a name", Row(6, 50), Leaders::None},
                    Case{"a row closer than a name is wide", Row(8, 20), Leaders::Either}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(LabelPlacement, NameBesideALonePointIsOnItsRight) {
  LabelLayout layout = plot::PlaceLabels(ProblemOf({{200, 150}}));
  ASSERT_EQ(layout.labels.size(), 1u);
  EXPECT_GT(layout.labels[0].box.left, 200);
  EXPECT_LT(layout.labels[0].box.left, 210);
  EXPECT_NEAR(layout.labels[0].box.Centre().y, 150, 1e-9);
}

TEST(LabelPlacement, NoPointsNoNames) { EXPECT_TRUE(plot::PlaceLabels(ProblemOf({})).labels.empty()); }

TEST(LabelPlacement, TooSmallAreaIsReportedNotHidden) {
  LabelProblem problem = ProblemOf(Coincident(6, {30, 10}), Box{0, 0, 60, 20});
  LabelLayout layout = plot::PlaceLabels(problem);
  EXPECT_EQ(layout.labels.size(), 6u);
  EXPECT_GT(layout.overlapsLeft, 0);
  EXPECT_EQ(layout.overlapsLeft, plot::CountOverlappingLabels(layout));
}

// A map as a 225-stimulus study gives it: tight groups of points, some at one place,
// names of different lengths, on a page of the size the map picture uses.
LabelProblem StudyOf225() {
  std::mt19937 random(7);
  std::normal_distribution<double> spread(0, 28);
  std::uniform_int_distribution<int> letters(3, 16);
  LabelProblem problem;
  problem.area = {60, 60, 1100, 1100};
  for (int group = 0; group < 15; ++group) {
    double angle = group * 2.4;
    double radius = 80 + 30 * group;
    Point centre{610 + radius * std::cos(angle), 610 + radius * std::sin(angle)};
    for (int member = 0; member < 15; ++member) {
      // Every fifth member shares its place with the one before, as stimuli always sorted together do.
      if (member % 5 == 4) {
        problem.points.push_back(problem.points.back());
      } else {
        problem.points.push_back({centre.x + spread(random), centre.y + spread(random)});
      }
      problem.labels.push_back({6.2 * letters(random), 13});
    }
  }
  return problem;
}

TEST(LabelPlacement, StudyOf225HasNoOverlappingNamesAndNoNameOverAnotherPoint) {
  LabelProblem problem = StudyOf225();
  LabelLayout layout = plot::PlaceLabels(problem);
  ExpectClean(problem, layout);
  EXPECT_EQ(plot::CountLabelsOverOtherPoints(problem, layout), 0);
}

TEST(LabelPlacement, SameProblemSameLayout) {
  LabelProblem problem = StudyOf225();
  LabelLayout first = plot::PlaceLabels(problem);
  LabelLayout second = plot::PlaceLabels(problem);
  for (std::size_t label = 0; label < first.labels.size(); ++label) {
    EXPECT_EQ(first.labels[label].box.left, second.labels[label].box.left);
    EXPECT_EQ(first.labels[label].box.top, second.labels[label].box.top);
  }
}

struct SegmentCase {
  Point from, to;
  bool crosses;
};

TEST(Geometry, SegmentCrossesBox) {
  const Box box{10, 10, 10, 10};
  const SegmentCase cases[] = {
      {{0, 15}, {30, 15}, true},   // straight through
      {{0, 0}, {5, 5}, false},     // stops short
      {{0, 0}, {30, 30}, true},    // the diagonal
      {{0, 25}, {30, 25}, false},  // passes below
      {{15, 15}, {15, 16}, true},  // wholly inside
      {{0, 10}, {30, 10}, false},  // along the top edge only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plot::SegmentCrossesBox(c.from, c.to, box), c.crosses)
        << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ")";
  }
}

}  // namespace
