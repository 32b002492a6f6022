#include "entry/ranks.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "proximity/matrices.hpp"
#include "support/harness.hpp"
#include "support/wait_frames.hpp"

namespace {

using Columns = std::vector<std::vector<std::string>>;  // piles 1, 2, ...; positions 1, 2, ...

const std::string CurrentPileError = "ERROR!  You cannot enter the current pile number here!";
const std::string SamePileTwiceError = "ERROR!  You cannot enter the same pile number twice!";
const std::string RankPressEnter = "Press <enter> to continue";

// Column where WriteCentered starts a text.
int CenteredColumn(const std::string& text) { return 40 - static_cast<int>(text.size() / 2); }

std::unique_ptr<Harness> RanksHarness(int pileCount) {
  auto harness = std::make_unique<Harness>();
  harness->state.PileCount = static_cast<std::uint8_t>(pileCount);
  return harness;
}

// Runs rank entry on keys that end before it does, and leaves the screen as it stood
// at the moment the keys ran out.
std::unique_ptr<Harness> StoppedAfter(int pileCount, const std::string& keys) {
  auto harness = RanksHarness(pileCount);
  harness->Type(keys);
  EXPECT_THROW(EnterRanks(harness->context), ProgramExit);
  return harness;
}

Columns StoredColumns(const StudyState& state) {
  Columns columns(state.PileCount);
  for (int pile = 1; pile <= state.PileCount; ++pile) {
    for (int position = 1; position < state.PileCount; ++position) {
      columns[pile - 1].push_back(state.RankTable[position][pile].String());
    }
  }
  return columns;
}

TEST(RankLayout, PositionsFillElevenRowsPerFieldColumnWithTheLabelEndingTwoColumnsLeft) {
  struct Case {
    int position, fieldColumn, labelColumn, row;
  };
  const Case cases[] = {
      {1, 15, 12, 5},  {9, 15, 12, 13}, {10, 15, 11, 14}, {11, 15, 11, 15},
      {12, 25, 21, 5}, {22, 25, 21, 15}, {23, 35, 31, 5}, {24, 35, 31, 6},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE("position " + std::to_string(test.position));
    RankPlace place = RankPlaceOf(static_cast<std::uint8_t>(test.position));
    EXPECT_EQ(place.fieldColumn, test.fieldColumn);
    EXPECT_EQ(place.labelColumn, test.labelColumn);
    EXPECT_EQ(place.row, test.row);
  }
}

TEST(RankLayout, TheQuestionStandsTwoRowsBelowTheLastPosition) {
  struct Case {
    int positionCount, row;
  };
  const Case cases[] = {{1, 7}, {10, 16}, {11, 17}, {12, 7}, {22, 17}, {23, 7}, {24, 8}};
  for (const Case& test : cases) {
    EXPECT_EQ(RankQuestionRow(static_cast<std::uint8_t>(test.positionCount)), test.row)
        << test.positionCount << " positions";
  }
}

// Keys for each pile's column, its confirmation and any refusal's Enter, and the
// columns they leave. Every key must be used and no more asked.
TEST(EnterRanks, StoresEachAcceptedRankInPlainDecimalAndRefusesTheRest) {
  struct Case {
    const char* name;
    int pileCount;
    const char* keys;
    Columns stored;
  };
  const Case cases[] = {
      {"two piles: the current pile is refused, another pile or X is kept", 2,
       "1\r\r2\ry\r"
       "x\ry\r",
       {{"2"}, {"."}}},
      {"leading zeros, a plus sign and hexadecimal are kept as the plain number", 3,
       "03\r+2\ry\r"
       "0003\r$1\ry\r"
       "01\rX\ry\r",
       {{"3", "2"}, {"3", "1"}, {"1", "."}}},
      {"the current pile is refused in any form", 3,
       "01\r\r+1\r\r3\r2\ry\r"
       "1\r3\ry\r"
       "1\r2\ry\r",
       {{"3", "2"}, {"1", "3"}, {"1", "2"}}},
      {"the same pile twice is refused, however it is typed; so is a second X", 4,
       "2\r02\r\r+2\r\r3\r4\ry\r"
       "x\rX\r\r1\r0001\r\r3\ry\r"
       "1\r2\r4\ry\r"
       "1\r2\r3\ry\r",
       {{"2", "3", "4"}, {".", "1", "3"}, {"1", "2", "4"}, {"1", "2", "3"}}},
      {"N types the column again; the old pass does not count as a duplicate", 3,
       "2\r3\rn\r3\r2\ry\r"
       "1\r3\ry\r"
       "1\r2\rN\rx\r1\rY\r",
       {{"3", "2"}, {"1", "3"}, {".", "1"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto harness = RanksHarness(test.pileCount);
    harness->Type(test.keys);
    EnterRanks(harness->context);
    EXPECT_EQ(StoredColumns(harness->state), test.stored);
    EXPECT_EQ(harness->keys.Remaining(), 0u);
    EXPECT_EQ(harness->screen.CurrentAttribute(), NormalAttribute);
  }
}

// A refused answer: the error two rows below its position, the wait line under it, and
// keys typed at the wait echoed in NormalColors; Enter removes both rows.
TEST(EnterRanks, ShowsEachRefusalUnderItsPositionAndThenAsksThePositionAgain) {
  struct Case {
    const char* name;
    const char* keys;  // up to the wait, where the keys run out
    int row;           // the refused position's row
    std::string error;
  };
  const Case cases[] = {
      {"current pile at position 1", "1\rab", 5, CurrentPileError},
      {"same pile at position 2", "3\r3\rab", 6, SamePileTwiceError},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto harness = RanksHarness(4);
    const int errorColumn = CenteredColumn(test.error);
    const int waitColumn = CenteredColumn(RankPressEnter);
    const int echoColumn = waitColumn + static_cast<int>(RankPressEnter.size());
    ExpectFramesAtWaits(
        *harness,
        {{test.keys,
          {.rows = {{test.row + 2, std::string(errorColumn - 1, ' ') + test.error},
                    {test.row + 3, std::string(waitColumn - 1, ' ') + RankPressEnter + "ab"}},
           .attributes = {{errorColumn, test.row + 2, ErrorAttribute},
                          {waitColumn, test.row + 3, FieldAttribute},
                          {echoColumn, test.row + 3, NormalAttribute}}}},
         // Enter at the wait: both rows go, and the same position is asked at its place.
         {"\r",
          {.rows = {{test.row, std::string(11, ' ') + std::to_string(test.row - 4) + ":"},
                    {test.row + 2, ""},
                    {test.row + 3, ""}},
           .attributes = {{15, test.row, FieldAttribute}},
           .cursor = PositionOf(15, test.row)}}},
        [&] { EnterRanks(harness->context); });
  }
}

TEST(EnterRanks, AsksForConfirmationUnderTheColumnAndOnNTypesItAgainOverTheOldOne) {
  auto harness = RanksHarness(3);
  const std::string title1 = "    Enter the rank-ordering of similarities to Pile #1";
  ExpectFramesAtWaits(
      *harness,
      {{"2\r3\r",
        {.rows = {{2, title1}, {5, "           1: 2"}, {6, "           2: 3"}, {8, "    Is this column correct (Y/N)?"}},
         .attributes = {{36, 8, FieldAttribute}},
         .cursor = ScreenPosition{36, 8}}},
       // N: the question's row goes and position 1 is asked again; nothing is cleared.
       {"n\r", {.rows = {{2, title1}, {5, "           1:"}, {6, "           2: 3"}, {8, ""}}, .cursor = ScreenPosition{15, 5}}},
       // Y: the next pile starts on a cleared screen.
       {"2\r3\ry\r", {.rows = {{2, "    Enter the rank-ordering of similarities to Pile #2"}, {6, ""}}}}},
      [&] { EnterRanks(harness->context); });
}

TEST(EnterRanks, MorePositionsThanElevenOpenTheSecondAndThirdFieldColumns) {
  struct Case {
    int pileCount;
    int lastColumn, lastRow;  // where the last position's answer stands
    int questionRow;
  };
  const Case cases[] = {{13, 25, 5, 7}, {24, 35, 5, 7}, {25, 35, 6, 8}};
  for (const Case& test : cases) {
    SCOPED_TRACE("piles: " + std::to_string(test.pileCount));
    std::string keys;
    for (int pile = 2; pile <= test.pileCount; ++pile) keys += std::to_string(pile) + "\r";
    auto harness = StoppedAfter(test.pileCount, keys);  // at the question
    const std::string last = std::to_string(test.pileCount);
    EXPECT_EQ(harness->TextAt(test.lastColumn - 4, test.lastRow, 6), std::to_string(test.pileCount - 1) + ": " + last);
    EXPECT_EQ(harness->TextAt(21, 5, 6), "12: 13");
    EXPECT_EQ(harness->TextAt(5, test.questionRow, 29), "Is this column correct (Y/N)?");
    EXPECT_EQ(harness->screen.CursorColumn(), 36);
    EXPECT_EQ(harness->screen.CursorRow(), test.questionRow);
  }
}

TEST(EnterRanks, ARankTypedWithALeadingZeroIsFoundInTheRankedMatrix) {
  auto harness = RanksHarness(3);
  StudyState& state = harness->state;
  state.StimulusCount = 3;
  state.PileOf[1] = "1";
  state.PileOf[2] = "2";
  state.PileOf[3] = "3";
  harness->Type("03\r02\ry\r" "1\r3\ry\r" "2\r1\ry\r");
  EnterRanks(harness->context);
  BuildRankedProximity(state);
  EXPECT_EQ(state.Proximity[1][3], 2);
  EXPECT_EQ(state.Proximity[1][2], 3);
}

}  // namespace
