#include <gtest/gtest.h>

#include <string>

#include "support/data_program.hpp"
#include "support/sorting_blocks.hpp"

namespace {

using sorting::Sorting;

// Three subjects, five stimuli, both forms, worked by hand:
//   A (unranked): {1 2} {3 4}, 5 without a pile
//   B (ranked):   {1 2 3} {5}, 4 without a pile
//   C (unranked): {1} {2 3}, 4 and 5 without a pile
// Nobody placed both 4 and 5.
std::string HandStudy() {
  return sorting::UnrankedBlock(Sorting{"A", 2, {1, 1, 2, 2, 0}, {}}) +
         sorting::RankedBlock(Sorting{"B", 2, {1, 1, 1, 0, 2}, {{2}, {1}}}) +
         sorting::UnrankedBlock(Sorting{"C", 2, {1, 2, 2, 0, 0}, {}});
}

TEST(Aggregate, MatchesAStudyWorkedByHand) {
  struct Case {
    const char* measure;
    const char* matrix;
  };
  const Case cases[] = {
      {"count",
       "\"\",1,2,3,4,5\n"
       "1,3,2,1,0,0\n"
       "2,2,3,2,0,0\n"
       "3,1,2,3,1,0\n"
       "4,0,0,1,1,NA\n"
       "5,0,0,0,NA,1\n"},
      {"proportion",
       "\"\",1,2,3,4,5\n"
       "1,1,0.6666666666666666,0.3333333333333333,0,0\n"
       "2,0.6666666666666666,1,0.6666666666666666,0,0\n"
       "3,0.3333333333333333,0.6666666666666666,1,1,0\n"
       "4,0,0,1,1,NA\n"
       "5,0,0,0,NA,1\n"},
      {"dissimilarity",
       "\"\",1,2,3,4,5\n"
       "1,0,0.3333333333333333,0.6666666666666666,1,1\n"
       "2,0.3333333333333333,0,0.3333333333333333,1,1\n"
       "3,0.6666666666666666,0.3333333333333333,0,0,1\n"
       "4,1,1,0,0,NA\n"
       "5,1,1,1,NA,0\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run = RunDataProgramWith({"aggregate", "--measure", c.measure, "-"}, HandStudy());
    EXPECT_EQ(run.exitCode, 0) << c.measure << "\n" << run.err;
    EXPECT_EQ(run.out, c.matrix) << c.measure;
  }
}

TEST(Aggregate, TopListsRankPairsByProportionThenEvidence) {
  ProgramRun run = RunDataProgramWith({"aggregate", "--measure", "count", "--top", "2", "-"}, HandStudy());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string lists = run.out.substr(run.out.find("\n\n") + 2);
  EXPECT_EQ(lists,
            "pairs sorted together most often\n"
            "first,second,together,placed,proportion\n"
            "3,4,1,1,1\n"
            "1,2,2,3,0.6666666666666666\n"
            "\n"
            "pairs sorted together least often\n"
            "first,second,together,placed,proportion\n"
            "1,4,0,1,0\n"
            "1,5,0,1,0\n");
}

TEST(Aggregate, BlocksOfDifferentSizesAreNamedAndNothingIsWritten) {
  std::string study = HandStudy() + sorting::UnrankedBlock(Sorting{"D", 2, {1, 1, 2, 2, 2, 1}, {}});
  ProgramRun run = RunDataProgramWith({"aggregate", "--measure", "count", "-"}, study);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("(standard input):19: block 4 (subject \"D\") is of 6 stimuli, block 1 of 5"),
            std::string::npos)
      << run.err;
}

}  // namespace
