// The bootstrap over subjects: its supports and stabilities against a study whose answer
// is known exactly, within the binomial error, and its reproducibility under a seed.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/bootstrap.hpp"

namespace {

using analysis::SubjectSort;

// Four stimuli. Subjects of kind A sort {1,2} {3,4}; kind B sorts {1,3} {2,4}. In a
// resample with a draws of A out of S, 1-2 and 3-4 are b/S apart and 1-3 and 2-4 a/S,
// so the tree holds {1,2} exactly when a > b (S odd: never a tie): the support of {1,2}
// is P(Binomial(S, A/S) > S/2). Cut into two groups, the tree gives {1,2} {3,4} then,
// and {1,3} {2,4} otherwise, where the best Jaccard of {1,2} is 1/3.
struct TwoKinds {
  int kindA;
  int kindB;
  std::vector<SubjectSort> Sorts() const {
    std::vector<SubjectSort> sorts;
    for (int s = 0; s < kindA; ++s) sorts.push_back({"A", 0, {1, 1, 2, 2}});
    for (int s = 0; s < kindB; ++s) sorts.push_back({"B", 0, {1, 2, 1, 2}});
    return sorts;
  }
  double ChanceAMajority() const {
    int subjects = kindA + kindB;
    double p = static_cast<double>(kindA) / subjects;
    double chance = 0.0;
    for (int a = subjects / 2 + 1; a <= subjects; ++a) {
      chance += std::exp(std::lgamma(subjects + 1.0) - std::lgamma(a + 1.0) - std::lgamma(subjects - a + 1.0) +
                         a * std::log(p) + (subjects - a) * std::log(1 - p));
    }
    return chance;
  }
};

analysis::Tree ObservedTree(const std::vector<SubjectSort>& sorts) {
  analysis::CoSorting counts(4);
  for (const auto& sort : sorts) counts.Add(sort, 1);
  return analysis::AverageLinkage(analysis::Dissimilarity(counts, {0, 1, 2, 3}));
}

TEST(Bootstrap, SupportAndJaccardMatchTheBinomialChanceOfTheMajority) {
  const int resamples = 2000;
  for (TwoKinds study : {TwoKinds{13, 8}, TwoKinds{11, 10}, TwoKinds{15, 4}}) {
    SCOPED_TRACE(testing::Message() << study.kindA << " of kind A, " << study.kindB << " of kind B");
    std::vector<SubjectSort> sorts = study.Sorts();
    analysis::Tree tree = ObservedTree(sorts);
    ASSERT_EQ(tree.merge[0], (std::array<int, 2>{-1, -2}));
    ASSERT_EQ(tree.merge[1], (std::array<int, 2>{-3, -4}));
    analysis::Bootstrap result = analysis::BootstrapSupport(sorts, {0, 1, 2, 3}, tree, {resamples, 42, 2});
    double p = study.ChanceAMajority();
    double error = std::sqrt(p * (1 - p) / resamples);
    EXPECT_NEAR(result.support[0], p, 4 * error + 1e-12);
    EXPECT_NEAR(result.support[1], p, 4 * error + 1e-12);
    EXPECT_EQ(result.support[2], 1.0);  // all four: in every tree
    EXPECT_NEAR(result.jaccard[0], p + (1 - p) / 3, 4 * (2.0 / 3) * error + 1e-12);
    EXPECT_EQ(result.redrawn, 0u);
  }
}

TEST(Bootstrap, SameSeedSameFiguresAnotherSeedOthers) {
  std::vector<SubjectSort> sorts = TwoKinds{11, 10}.Sorts();
  analysis::Tree tree = ObservedTree(sorts);
  auto run = [&](std::uint64_t seed) { return analysis::BootstrapSupport(sorts, {0, 1, 2, 3}, tree, {200, seed, 2}); };
  analysis::Bootstrap first = run(5);
  analysis::Bootstrap again = run(5);
  analysis::Bootstrap other = run(6);
  EXPECT_EQ(first.support, again.support);
  EXPECT_EQ(first.jaccard, again.jaccard);
  EXPECT_NE(first.support, other.support);
}

// Stimulus 4 is placed by one subject only; a resample without that subject has pairs
// without data and is drawn again, so each counted resample is a whole one.
TEST(Bootstrap, ResamplesWithPairsWithoutDataAreDrawnAgain) {
  std::vector<SubjectSort> sorts = {{"1", 0, {1, 1, 2, 2}}, {"2", 0, {1, 1, 2, 0}}, {"3", 0, {1, 2, 2, 0}}};
  analysis::Tree tree = ObservedTree(sorts);
  analysis::Bootstrap result = analysis::BootstrapSupport(sorts, {0, 1, 2, 3}, tree, {100, 3, 0});
  EXPECT_GT(result.redrawn, 0u);
  EXPECT_EQ(result.support.back(), 1.0);
  EXPECT_TRUE(result.jaccard.empty());
}

TEST(Bootstrap, NoSubjectPlacingAPairStopsWithAFailure) {
  std::vector<SubjectSort> sorts = {{"1", 0, {1, 1, 2, 0}}, {"2", 0, {1, 2, 0, 2}}};
  analysis::Tree tree = ObservedTree({{"1", 0, {1, 1, 2, 2}}});
  EXPECT_THROW(analysis::BootstrapSupport(sorts, {0, 1, 2, 3}, tree, {10, 1, 0}), analysis::BootstrapFailure);
}

TEST(Bootstrap, UniformIndexStaysBelowItsCount) {
  std::mt19937_64 engine(9);
  std::vector<int> seen(7, 0);
  for (int draw = 0; draw < 7000; ++draw) {
    std::uint64_t index = analysis::UniformIndex(engine, 7);
    ASSERT_LT(index, 7u);
    ++seen[index];
  }
  for (int count : seen) EXPECT_NEAR(count, 1000, 150);
}

}  // namespace
