// A ranked subject typed into the real program: the rank screen of each pile, a refused
// rank, a column typed again, and the subject's block in the data set.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "pty_terminal.hpp"

namespace {

TEST(Ranks, ARankedSubjectIsRankedPileByPileAndSaved) {
  PtyTerminal terminal;
  ASSERT_TRUE(TypeSteps(terminal, OwnSettingsSteps({.stimuli = 5, .maxPiles = 3, .minPiles = 2, .ranked = true})));
  ASSERT_TRUE(TypeSteps(terminal, {
      {"Enter subject number/id", 8, "12\r"},
      {"How many piles did subject 12 make?", 11, "3\r"},
      {"Input entries for pile # 1 out of 3", 1, "1\r2\rX\r"},
      {"Input entries for pile # 2 out of 3", 1, "3\rX\r"},
      {"Input entries for pile # 3 out of 3", 1, "4\r5\rX\r"},
      {"Enter the rank-ordering of similarities to Pile #1", 2, "1\r"},
  }));

  // Pile 1 typed for pile 1: refused under position 1, blinking; Enter takes it away.
  ASSERT_TRUE(terminal.WaitForText("ERROR!  You cannot enter the current pile number here!", 7)) << terminal.Dump();
  // A frame may show the error line before the wait line: wait for both.
  ASSERT_TRUE(terminal.WaitForText("Press <enter> to continue", 8)) << terminal.Dump();
  EXPECT_TRUE(terminal.Cell(13, 7).blink);
  EXPECT_EQ(terminal.Row(8), std::string(27, ' ') + "Press <enter> to continue");
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Row(7).empty() && terminal.Row(8).empty(); }))
      << terminal.Dump();
  EXPECT_EQ(terminal.Cursor(), std::make_pair(15, 5));

  // N to pile 1's first column takes the question away and asks the column again.
  terminal.Send("2\r3\r");
  ASSERT_TRUE(TypeSteps(terminal, {{"Is this column correct (Y/N)?", 8, "N\r"}}));
  ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.Shows("Is this column correct"); })) << terminal.Dump();
  terminal.Send("03\r2\r");
  ASSERT_TRUE(TypeSteps(terminal, {
      {"Is this column correct (Y/N)?", 8, "Y\r"},
      {"Enter the rank-ordering of similarities to Pile #2", 2, "X\r1\r"},
      {"Is this column correct (Y/N)?", 8, "Y\r"},
      {"Enter the rank-ordering of similarities to Pile #3", 2, "2\r1\r"},
      {"Is this column correct (Y/N)?", 8, "Y\r"},
      {"Do you wish to enter more data (Y/N)?", 8, "N\r"},
  }));
  auto ending = terminal.WaitForExit();
  ASSERT_TRUE(ending && ending->exited) << terminal.Dump();
  EXPECT_EQ(ending->code, 0);

  // Piles {1, 2}, {3}, {4, 5}. Pile 1 ranks 3 (typed 03) then 2; pile 2 X then 1, so its
  // stimulus finds no other pile; pile 3 ranks 2 then 1.
  std::ifstream in(terminal.Directory() + "/VARNO.DAT", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(data,
            "12 3\r\n"
            " 0 1 3 2 2\r\n"
            " 1 0 3 2 2\r\n"
            " . . 0 . .\r\n"
            " 3 3 2 0 1\r\n"
            " 3 3 2 1 0\r\n");
}

}  // namespace
