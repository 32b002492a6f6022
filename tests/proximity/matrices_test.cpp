#include "proximity/matrices.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int X = RankedMissingCode;

struct MatrixCase {
  const char* name;
  bool ranked;
  std::vector<std::string> pileOf;                    // stimuli 1, 2, ...
  int pileCount;                                      // ranked form only
  std::vector<std::vector<std::string>> rankColumns;  // piles 1, 2, ...; positions 1, 2, ...
  std::vector<std::vector<int>> rows;                 // the expected matrix
};

const MatrixCase MatrixCases[] = {
    {"unranked: same pile 0, other pile 1, no pile 9 across its row and column",
     false, {"1", "1", "2", ".", "2"}, 0, {},
     {{0, 0, 1, 9, 1}, {0, 0, 1, 9, 1}, {1, 1, 0, 9, 0}, {9, 9, 9, 9, 9}, {1, 1, 0, 9, 0}}},
    {"ranked, two piles: same pile 1, rank 1 gives 2",
     true, {"1", "1", "2", ".", "2"}, 2, {{"2"}, {"1"}},
     {{0, 1, 2, X, 2}, {1, 0, 2, X, 2}, {2, 2, 0, X, 1}, {X, X, X, X, X}, {2, 2, 1, X, 0}}},
    {"ranked, three piles: each cell looks in the column of its row's pile",
     true, {"1", "2", "3", "1", "2"}, 3, {{"2", "3"}, {"3", "1"}, {"1", "2"}},
     {{0, 2, 3, 1, 2}, {3, 0, 2, 3, 1}, {2, 3, 0, 2, 3}, {1, 2, 3, 0, 2}, {3, 1, 2, 3, 0}}},
    {"ranked: X at position 1 hides the piles typed after it",
     true, {"1", "2", "3", "1", "2"}, 3, {{".", "2"}, {"1", "3"}, {"2", "1"}},
     {{0, X, X, 1, X}, {2, 0, 3, 2, 1}, {3, 2, 0, 3, 2}, {1, X, X, 0, X}, {2, 1, 3, 2, 0}}},
    // Pile 1's column does not name pile 2 within this subject's two positions; an
    // earlier subject with more piles left "2" at position 3, which must not be read.
    {"ranked: the search ends at position PileCount - 1, past it are earlier subjects' ranks",
     true, {"1", "2", "3"}, 3, {{"3", "3", "2"}, {"1", "3"}, {"1", "2"}},
     {{0, X, 2}, {2, 0, 3}, {2, 3, 0}}},
};

TEST(ProximityMatrices, CodesFollowPilesAndRanksAndEveryOtherCellIsMissing) {
  for (const MatrixCase& test : MatrixCases) {
    SCOPED_TRACE(test.name);
    auto state = std::make_unique<StudyState>();
    for (auto& row : state->Proximity) row.fill(77);  // an earlier subject's matrix
    const int count = static_cast<int>(test.pileOf.size());
    state->StimulusCount = static_cast<std::uint8_t>(count);
    state->PileCount = static_cast<std::uint8_t>(test.pileCount);
    for (int stimulus = 1; stimulus <= count; ++stimulus) state->PileOf[stimulus] = test.pileOf[stimulus - 1];
    for (std::size_t pile = 1; pile <= test.rankColumns.size(); ++pile) {
      const auto& column = test.rankColumns[pile - 1];
      for (std::size_t position = 1; position <= column.size(); ++position) {
        state->RankTable[position][pile] = column[position - 1];
      }
    }

    if (test.ranked) {
      BuildRankedProximity(*state);
    } else {
      BuildUnrankedProximity(*state);
    }

    const int missing = test.ranked ? RankedMissingCode : UnrankedMissingCode;
    for (int i = 1; i <= MaxStimuli; ++i) {
      for (int j = 1; j <= MaxStimuli; ++j) {
        const int expected = (i <= count && j <= count) ? test.rows[i - 1][j - 1] : missing;
        ASSERT_EQ(state->Proximity[i][j], expected) << "cell [" << i << "][" << j << "]";
      }
    }
  }
}

}  // namespace
