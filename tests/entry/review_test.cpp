#include "entry/review.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/prompts.hpp"
#include "entry/entry_support.hpp"
#include "support/harness.hpp"

namespace {

TEST(UnplacedListing, PutsSevenItemsARowTenColumnsApart) {
  struct Case {
    int k;
    int column, row;
  };
  const Case cases[] = {{1, 3, 4}, {2, 13, 4}, {7, 63, 4}, {8, 3, 5}, {70, 63, 13}, {71, 3, 14}, {77, 63, 14}};
  for (const auto& c : cases) {
    ScreenPosition position = UnplacedListingPosition(c.k);
    EXPECT_EQ(position.column, c.column) << "item " << c.k;
    EXPECT_EQ(position.row, c.row) << "item " << c.k;
  }
}

TEST(UnplacedListing, RightAlignsCountAndStimulusInEachItem) {
  struct Case {
    int k, stimulus;
    std::string item;
  };
  const Case cases[] = {
      {1, 5, " 1:   5"}, {9, 10, " 9:  10"}, {10, 99, "10:  99"}, {12, 100, "12: 100"}, {77, 225, "77: 225"}};
  for (const auto& c : cases) EXPECT_EQ(UnplacedListingItem(c.k, c.stimulus).String(), c.item) << c.k;
}

TEST(UnplacedListing, LeavesTheRowOfItsLastItemOrFifteenAfterAnOverflow) {
  const std::pair<int, int> cases[] = {{1, 4}, {7, 4}, {8, 5}, {77, 14}, {78, 15}, {225, 15}};
  for (const auto& [count, row] : cases) EXPECT_EQ(ListingLastRow(count), row) << count << " unplaced";
}

// A study of `stimuli` stimuli in 3 piles whose first `unplaced` stimuli have no pile.
void Study(Harness& harness, int stimuli, int unplaced) {
  harness.state.StimulusCount = static_cast<std::uint8_t>(stimuli);
  harness.state.PileCount = 3;
  for (int s = 1; s <= stimuli; ++s) harness.state.PileOf[s] = s <= unplaced ? MissingMark : "3";
}

TEST(ReviewUnplacedStimuli, WithEveryStimulusPlacedDrawsNothing) {
  Harness h;
  Study(h, 10, 0);
  EXPECT_FALSE(ReviewUnplacedStimuli(h.context));
  for (int row = 1; row <= Screen::Rows; ++row) EXPECT_EQ(h.Row(row), "") << "row " << row;
}

TEST(ReviewUnplacedStimuli, ListsTheUnplacedAndPutsTheMenuUnderTheListing) {
  struct Case {
    int unplaced;
    int lastColumn, lastRow;  // where the last item shown stands
    std::string lastItem;
    bool overflow;
  };
  const Case cases[] = {
      {1, 3, 4, " 1:   1", false},
      {8, 3, 5, " 8:   8", false},
      {77, 63, 14, "77:  77", false},
      {78, 63, 14, "77:  77", true},
  };
  for (const auto& c : cases) {
    Harness h;
    Study(h, 100, c.unplaced);
    EXPECT_EQ(ExitOf([&] { ReviewUnplacedStimuli(h.context); }).code, ExitEndOfInput);
    const int menuRow = c.overflow ? 17 : c.lastRow + 2;
    EXPECT_EQ(h.Row(2), "    The following stimuli were not placed within any piles:") << c.unplaced;
    EXPECT_EQ(h.TextAt(c.lastColumn, c.lastRow, 7), c.lastItem) << c.unplaced;
    EXPECT_EQ(h.Row(16) == "    There are more stimuli with missing values than can be printed.", c.overflow)
        << c.unplaced;
    EXPECT_EQ(h.Row(15), "") << c.unplaced;
    EXPECT_EQ(h.Row(menuRow), "    You have several options.") << c.unplaced;
    EXPECT_EQ(h.Row(menuRow + 1), "       1 -- Do nothing; treat all values as missing") << c.unplaced;
    EXPECT_EQ(h.Row(menuRow + 2), "       2 -- Review each stimuli with missing values with option to correct")
        << c.unplaced;
    EXPECT_EQ(h.Row(menuRow + 3), "       3 -- Reenter piles; begin again for this subject") << c.unplaced;
    EXPECT_EQ(h.screen.CursorColumn(), 30) << c.unplaced;
    EXPECT_EQ(h.screen.CursorRow(), menuRow + 4) << c.unplaced;
  }
}

TEST(ReviewUnplacedStimuli, OptionOneLeavesTheStimuliMissingAndThreeAsksForTheWholeEntryAgain) {
  struct Case {
    std::string keys;
    bool again;
  };
  const Case cases[] = {{"1\r", false}, {"01\r", false}, {" 1\r", false}, {"4\r\r1\r", false}, {"3\r", true}};
  for (const auto& c : cases) {
    Harness h;
    Study(h, 10, 2);
    h.Type(c.keys);
    EXPECT_EQ(ReviewUnplacedStimuli(h.context), c.again) << c.keys;
    EXPECT_EQ(PileOfText(h.state), ". . 3 3 3 3 3 3 3 3 ") << c.keys;
    EXPECT_EQ(h.keys.Remaining(), 0u) << c.keys;
  }
}

TEST(ReviewUnplacedStimuli, OptionTwoAsksAPileForEachUnplacedStimulus) {
  Harness asking;
  Study(asking, 12, 0);
  asking.state.PileOf[5] = MissingMark;
  asking.state.PileOf[11] = MissingMark;
  asking.Type("2\r03\r");
  EXPECT_EQ(ExitOf([&] { ReviewUnplacedStimuli(asking.context); }).code, ExitEndOfInput);
  EXPECT_EQ(asking.Row(7), "      Each stimuli that has not been placed into a pile will be presented.");
  EXPECT_EQ(asking.Row(8), "    You can either enter the number of the pile into which you want the");
  EXPECT_EQ(asking.Row(9), "    stimuli placed, or you can enter an X to treat the stimuli as missing.");
  EXPECT_EQ(asking.Row(11), "         Stimuli #  11:");  // the earlier answer is gone
  EXPECT_EQ(asking.screen.CursorColumn(), 26);
  EXPECT_EQ(asking.screen.CursorRow(), 11);
  EXPECT_EQ(asking.state.PileOf[5], "3");

  Harness answered;
  Study(answered, 12, 3);
  answered.Type("2\r$2\rX\r+1\r");
  EXPECT_FALSE(ReviewUnplacedStimuli(answered.context));
  EXPECT_EQ(PileOfText(answered.state), "2 . 1 3 3 3 3 3 3 3 3 3 ");
  EXPECT_EQ(answered.keys.Remaining(), 0u);
}

}  // namespace
