#include "console/terminal_colors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "console/screen.hpp"

namespace {

TEST(StyleOf, ShowsTheProgramsColourSchemesInEveryMode) {
  struct Case {
    std::uint8_t attribute;
    ColourMode mode;
    CellStyle style;
  };
  // Terminal colours: 0 black, 1 red, 4 blue, 7 light grey (white), 8 and up bright.
  const Case cases[] = {
      {NormalAttribute, ColourMode::Sixteen, {7, 0, false, false, false}},
      {FieldAttribute, ColourMode::Sixteen, {0, 7, false, false, false}},
      {ErrorAttribute, ColourMode::Sixteen, {0, 7, false, true, false}},
      {0x1C, ColourMode::Sixteen, {9, 4, false, false, false}},  // light red on blue
      {0x1C, ColourMode::EightBold, {1, 4, true, false, false}},
      {0x36, ColourMode::EightBold, {3, 6, false, false, false}},  // brown on cyan
      {ErrorAttribute, ColourMode::EightBold, {0, 7, false, true, false}},
      {NormalAttribute, ColourMode::Monochrome, {-1, -1, false, false, false}},
      {FieldAttribute, ColourMode::Monochrome, {-1, -1, false, false, true}},
      {ErrorAttribute, ColourMode::Monochrome, {-1, -1, false, true, true}},
      {0x0F, ColourMode::Monochrome, {-1, -1, true, false, false}},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(StyleOf(testCase.attribute, testCase.mode), testCase.style)
        << "attribute 0x" << std::hex << int{testCase.attribute} << " in mode " << static_cast<int>(testCase.mode);
  }
}

TEST(ColourPair, GivesEachColourCombinationItsOwnPairWithinTheTerminalsPairs) {
  struct Case {
    ColourMode mode;
    int pairs;
    bool lightGreyOnBlackIsPairZero;
  };
  const Case cases[] = {
      {ColourMode::EightBold, 64, true},
      {ColourMode::EightBold, 65, false},
      {ColourMode::Sixteen, 128, true},
      {ColourMode::Sixteen, 256, false},
      {ColourMode::Sixteen, 65536, false},
  };
  for (const auto& testCase : cases) {
    const int colours = ColourCount(testCase.mode);
    const int firstPair = testCase.lightGreyOnBlackIsPairZero ? 0 : 1;
    EXPECT_EQ(LightGreyOnBlackIsPairZero(testCase.mode, testCase.pairs), testCase.lightGreyOnBlackIsPairZero);
    std::set<int> pairs;
    for (int foreground = 0; foreground < colours; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        const int pair = ColourPair(foreground, background, testCase.mode, testCase.pairs);
        EXPECT_TRUE(pairs.insert(pair).second) << foreground << " on " << background;
        EXPECT_GE(pair, firstPair) << "pair 0 is the terminal's own unless it must be light grey on black";
        EXPECT_LT(pair, std::min(testCase.pairs, colours * 8 + 1)) << testCase.pairs << " pairs";
      }
    }
    if (testCase.lightGreyOnBlackIsPairZero) {
      EXPECT_EQ(ColourPair(7, 0, testCase.mode, testCase.pairs), 0) << testCase.pairs << " pairs";
    }
  }
}

TEST(ChooseColourMode, UsesWhatTheTerminalCanShow) {
  struct Case {
    bool hasColours;
    bool noColour;
    int colours;
    int pairs;
    ColourMode mode;
  };
  const Case cases[] = {
      {true, false, 256, 65536, ColourMode::Sixteen},
      {true, false, 16, 256, ColourMode::Sixteen},
      {true, false, 8, 64, ColourMode::EightBold},
      {true, false, 16, 64, ColourMode::EightBold},
      {true, false, 8, 16, ColourMode::Monochrome},
      {false, false, 0, 0, ColourMode::Monochrome},
      {true, true, 256, 65536, ColourMode::Monochrome},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(ChooseColourMode(testCase.hasColours, testCase.noColour, testCase.colours, testCase.pairs), testCase.mode)
        << testCase.colours << " colours, " << testCase.pairs << " pairs, NO_COLOR " << testCase.noColour;
  }
}

}  // namespace
