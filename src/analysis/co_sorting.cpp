#include "analysis/co_sorting.hpp"

#include <algorithm>

namespace analysis {

CoSorting::CoSorting(int stimulusCount)
    : count_(stimulusCount),
      together_(static_cast<std::size_t>(stimulusCount) * static_cast<std::size_t>(stimulusCount), 0),
      placed_(together_.size(), 0) {}

void CoSorting::Add(const SubjectSort& sort, std::uint32_t weight) {
  if (weight == 0) return;
  std::vector<int> placed;
  std::vector<std::vector<int>> piles;
  for (int s = 0; s < count_; ++s) {
    int pile = sort.pileOf[static_cast<std::size_t>(s)];
    if (pile <= 0) continue;
    placed.push_back(s);
    if (static_cast<std::size_t>(pile) > piles.size()) piles.resize(static_cast<std::size_t>(pile));
    piles[static_cast<std::size_t>(pile - 1)].push_back(s);
  }
  if (static_cast<int>(placed.size()) == count_) {
    everyPlaced_ += weight;
  } else {
    for (int i : placed) {
      std::uint32_t* row = &placed_[Index(i, 0)];
      for (int j : placed) row[j] += weight;
    }
  }
  for (const auto& pile : piles) {
    for (int i : pile) {
      std::uint32_t* row = &together_[Index(i, 0)];
      for (int j : pile) row[j] += weight;
    }
  }
}

std::vector<std::pair<int, int>> PairsWithoutData(const CoSorting& counts) {
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < counts.StimulusCount(); ++i) {
    for (int j = i + 1; j < counts.StimulusCount(); ++j) {
      if (counts.Placed(i, j) == 0) pairs.emplace_back(i, j);
    }
  }
  return pairs;
}

std::vector<int> StimuliCausingPairsWithoutData(const CoSorting& counts) {
  std::vector<std::pair<int, int>> pairs = PairsWithoutData(counts);
  std::vector<int> leftOut;
  std::vector<bool> gone(static_cast<std::size_t>(counts.StimulusCount()), false);
  for (;;) {
    std::vector<int> inPairs(static_cast<std::size_t>(counts.StimulusCount()), 0);
    for (auto [i, j] : pairs) {
      if (gone[static_cast<std::size_t>(i)] || gone[static_cast<std::size_t>(j)]) continue;
      ++inPairs[static_cast<std::size_t>(i)];
      ++inPairs[static_cast<std::size_t>(j)];
    }
    // max_element keeps the first of equals; searching from the end makes that the highest.
    auto most = std::max_element(inPairs.rbegin(), inPairs.rend());
    if (*most == 0) break;
    int stimulus = static_cast<int>(inPairs.rend() - most) - 1;
    gone[static_cast<std::size_t>(stimulus)] = true;
    leftOut.push_back(stimulus);
  }
  std::sort(leftOut.begin(), leftOut.end());
  return leftOut;
}

SquareMatrix Dissimilarity(const CoSorting& counts, const std::vector<int>& kept) {
  int size = static_cast<int>(kept.size());
  SquareMatrix matrix(size);
  for (int a = 0; a < size; ++a) {
    for (int b = 0; b < size; ++b) {
      if (a == b) continue;
      int i = kept[static_cast<std::size_t>(a)];
      int j = kept[static_cast<std::size_t>(b)];
      matrix(a, b) = 1.0 - static_cast<double>(counts.Together(i, j)) / static_cast<double>(counts.Placed(i, j));
    }
  }
  return matrix;
}

std::vector<int> StimuliKept(int count, const std::vector<int>& leftOut) {
  std::vector<int> kept;
  for (int s = 0; s < count; ++s) {
    if (std::find(leftOut.begin(), leftOut.end(), s) == leftOut.end()) kept.push_back(s);
  }
  return kept;
}

}  // namespace analysis
