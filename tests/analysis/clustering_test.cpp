// The clustering's own rules where R is no oracle: ties, and trees of few leaves.
#include <gtest/gtest.h>

#include "analysis/clustering.hpp"
#include "analysis/co_sorting.hpp"

namespace {

using analysis::SquareMatrix;

SquareMatrix AllAlike(int n) {
  SquareMatrix matrix(n, 0.5);
  for (int i = 0; i < n; ++i) matrix(i, i) = 0;
  return matrix;
}

// With every distance equal the chain joins the lowest-numbered clusters first, each
// new one absorbing the next leaf: a ladder 1-2, then 3, then 4, ...
TEST(AverageLinkage, TiesJoinTheLowestNumberedClustersFirst) {
  analysis::Tree tree = analysis::AverageLinkage(AllAlike(5));
  std::vector<std::array<int, 2>> expected = {{-1, -2}, {-3, 1}, {-4, 2}, {-5, 3}};
  EXPECT_EQ(tree.merge, expected);
  EXPECT_EQ(tree.height, std::vector<double>(4, 0.5));
  EXPECT_EQ(tree.order, (std::vector<int>{5, 4, 3, 1, 2}));
}

TEST(AverageLinkage, TwoLeavesMakeOneMerge) {
  SquareMatrix matrix(2);
  matrix(0, 1) = matrix(1, 0) = 0.25;
  analysis::Tree tree = analysis::AverageLinkage(matrix);
  ASSERT_EQ(tree.Merges(), 1);
  EXPECT_EQ(tree.merge[0], (std::array<int, 2>{-1, -2}));
  EXPECT_EQ(tree.height[0], 0.25);
  EXPECT_EQ(analysis::MergeMembers(tree)[0], (std::vector<int>{1, 2}));
}

// Stimulus 3 (from 1) is never placed with 5, and 5 never with 2: 5 goes, being in
// the most pairs without data.
TEST(PairsWithoutData, TheStimulusInMostSuchPairsIsLeftOut) {
  analysis::CoSorting counts(5);
  counts.Add({"1", 1, {1, 1, 2, 2, 0}}, 1);
  counts.Add({"2", 2, {1, 0, 0, 2, 1}}, 1);
  EXPECT_EQ(analysis::PairsWithoutData(counts), (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}}));
  EXPECT_EQ(analysis::StimuliCausingPairsWithoutData(counts), std::vector<int>{4});
  EXPECT_EQ(analysis::StimuliKept(5, {4}), (std::vector<int>{0, 1, 2, 3}));
  analysis::CoSorting whole(3);
  whole.Add({"1", 1, {1, 2, 1}}, 2);
  EXPECT_TRUE(analysis::StimuliCausingPairsWithoutData(whole).empty());
  EXPECT_EQ(whole.Together(0, 2), 2u);
  EXPECT_EQ(whole.Placed(0, 1), 2u);
}

}  // namespace
