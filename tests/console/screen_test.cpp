#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "support/harness.hpp"

namespace {

std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

struct RowText {
  int row;
  std::string text;  // trailing blanks removed
};
struct CellAttribute {
  int column;
  int row;
  std::uint8_t attribute;
};

struct ScreenCase {
  const char* operations;
  std::function<void(Screen&)> run;
  int cursorColumn;
  int cursorRow;
  std::vector<RowText> rows;
  std::vector<CellAttribute> attributes;
};

TEST(Screen, EachOperationFollowsItsRules) {
  const std::string eighty(80, 'a');
  const ScreenCase cases[] = {
      {"MoveCursor(10, 3), then (0, 5), (81, 5), (5, 26), (5, 0): only the first moves",
       [](Screen& s) {
         s.MoveCursor(10, 3);
         s.MoveCursor(0, 5);
         s.MoveCursor(81, 5);
         s.MoveCursor(5, 26);
         s.MoveCursor(5, 0);
       },
       10, 3, {}, {}},
      {"MoveCursor(80, 25) reaches the last cell", [](Screen& s) { s.MoveCursor(80, 25); }, 80, 25, {}, {}},
      {"write AB at (79, 1): B fills column 80 and the cursor moves on at once",
       [](Screen& s) {
         s.MoveCursor(79, 1);
         s.WriteText("AB");
       },
       1, 2, {{1, std::string("r01") + std::string(75, ' ') + "AB"}, {2, "r02"}}, {}},
      {"80 characters from (1, 25) in 0x70 scroll once; the new row 25 is blank in 0x70",
       [&](Screen& s) {
         s.MoveCursor(1, 25);
         s.SetCurrentAttribute(0x70);
         s.WriteText(eighty);
       },
       1, 25, {{1, "r02"}, {23, "r24"}, {24, eighty}, {25, ""}}, {{1, 25, 0x70}, {80, 25, 0x70}, {1, 24, 0x70}}},
      {"a character into (80, 25) scrolls", [](Screen& s) {
         s.MoveCursor(80, 25);
         s.WriteText("z");
       },
       1, 25, {{1, "r02"}, {24, "r25" + std::string(76, ' ') + "z"}, {25, ""}}, {}},
      {"byte 7 shows nothing and keeps the cursor", [](Screen& s) {
         s.MoveCursor(5, 2);
         s.WriteText("\a");
       },
       5, 2, {{2, "r02"}}, {}},
      {"byte 8 moves left, not past column 1", [](Screen& s) {
         s.MoveCursor(2, 2);
         s.WriteText("\b\b\bX");
       },
       2, 2, {{2, "X02"}}, {}},
      {"byte 13 goes to column 1 of the same row", [](Screen& s) {
         s.MoveCursor(40, 7);
         s.WriteText("\rX");
       },
       2, 7, {{7, "X07"}}, {}},
      {"byte 10 goes down and keeps the column", [](Screen& s) {
         s.MoveCursor(7, 10);
         s.WriteText("\nX");
       },
       8, 11, {{10, "r10"}, {11, "r11   X"}}, {}},
      {"byte 10 on row 25 scrolls in the current attribute", [](Screen& s) {
         s.MoveCursor(7, 25);
         s.SetCurrentAttribute(0x1E);
         s.WriteText("\n");
       },
       7, 25, {{1, "r02"}, {24, "r25"}, {25, ""}}, {{1, 25, 0x1E}, {80, 25, 0x1E}, {1, 24, 0x07}}},
      {"bytes 0 and 255 are characters", [](Screen& s) {
         s.MoveCursor(5, 3);
         s.WriteText(std::string("\0\xff", 2));
       },
       7, 3, {{3, std::string("r03 ") + '\0' + '\xff'}}, {}},
      {"DeleteLine on row 10 in 0x70: rows below move up, row 25 blank in 0x70",
       [](Screen& s) {
         s.MoveCursor(6, 10);
         s.SetCurrentAttribute(0x70);
         s.DeleteLine();
       },
       6, 10, {{9, "r09"}, {10, "r11"}, {24, "r25"}, {25, ""}}, {{1, 25, 0x70}, {1, 24, 0x07}}},
      {"DeleteLine on row 25 only blanks row 25", [](Screen& s) {
         s.MoveCursor(3, 25);
         s.SetCurrentAttribute(0x70);
         s.DeleteLine();
       },
       3, 25, {{24, "r24"}, {25, ""}}, {{80, 25, 0x70}, {1, 24, 0x07}}},
      {"DeleteLine on row 1", [](Screen& s) {
         s.MoveCursor(1, 1);
         s.DeleteLine();
       },
       1, 1, {{1, "r02"}, {24, "r25"}, {25, ""}}, {}},
      {"ClearToEndOfLine from (2, 5) in 0x70 keeps column 1 and the cursor",
       [](Screen& s) {
         s.MoveCursor(2, 5);
         s.SetCurrentAttribute(0x70);
         s.ClearToEndOfLine();
       },
       2, 5, {{5, "r"}, {6, "r06"}}, {{1, 5, 0x07}, {2, 5, 0x70}, {80, 5, 0x70}, {1, 6, 0x07}}},
      {"ClearScreen in 0x1E blanks every cell and homes the cursor",
       [](Screen& s) {
         s.MoveCursor(9, 9);
         s.SetCurrentAttribute(0x1E);
         s.ClearScreen();
       },
       1, 1, {{1, ""}, {13, ""}, {25, ""}}, {{1, 1, 0x1E}, {80, 25, 0x1E}, {40, 13, 0x1E}}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.operations);
    Harness h;
    h.MarkRows();
    Screen& screen = h.screen;
    c.run(screen);
    EXPECT_EQ(screen.CursorColumn(), c.cursorColumn);
    EXPECT_EQ(screen.CursorRow(), c.cursorRow);
    for (const RowText& expected : c.rows) {
      EXPECT_EQ(Trimmed(screen.Row(expected.row)), expected.text) << "row " << expected.row;
    }
    for (const CellAttribute& expected : c.attributes) {
      EXPECT_EQ(screen.At(expected.column, expected.row).attribute, expected.attribute)
          << "cell (" << expected.column << ", " << expected.row << ")";
    }
  }
}

TEST(Screen, BellIsCountedNotShown) {
  Screen screen;
  screen.WriteText("\a\a");
  EXPECT_EQ(screen.BellCount(), 2u);
  EXPECT_EQ(Trimmed(screen.Row(1)), "");
}

struct ColourCase {
  std::uint8_t start;
  bool foreground;  // SetForeground, else SetBackground
  std::uint8_t colour;
  std::uint8_t result;
};

TEST(Screen, ColoursReplaceOnlyTheirBits) {
  const ColourCase cases[] = {
      {0x70, true, 128, 0xF0},   // ErrorColors: black with blink on light grey
      {0x70, true, 20, 0xF4},    // 16 or more: (20 AND 15) OR 128
      {0x70, true, 255, 0xFF},
      {0xF0, true, 7, 0x77},     // a colour below 16 switches blink off
      {0x9F, true, 0, 0x10},
      {0x07, false, 9, 0x17},    // 9 AND 7 = 1
      {0x87, false, 7, 0xF7},    // blink and foreground stay
      {0xFF, false, 0, 0x8F},
  };
  for (const ColourCase& c : cases) {
    Screen screen(c.start);
    if (c.foreground) {
      screen.SetForeground(c.colour);
    } else {
      screen.SetBackground(c.colour);
    }
    EXPECT_EQ(screen.CurrentAttribute(), c.result)
        << (c.foreground ? "SetForeground(" : "SetBackground(") << int(c.colour) << ") on 0x" << std::hex
        << int(c.start);
  }
}

TEST(ColourSchemes, SelectTheirAttributes) {
  Harness h;
  h.screen.SetCurrentAttribute(0x1E);
  h.console.FieldColors();
  EXPECT_EQ(h.screen.CurrentAttribute(), FieldAttribute);
  h.console.ErrorColors();
  EXPECT_EQ(h.screen.CurrentAttribute(), ErrorAttribute);
  h.console.NormalColors();
  EXPECT_EQ(h.screen.CurrentAttribute(), NormalAttribute);
}

TEST(WriteAt, OffTheScreenWritesAtTheOldCursor) {
  const std::uint8_t positions[][2] = {{0, 5}, {81, 5}, {5, 26}, {255, 255}};
  for (const auto& position : positions) {
    Harness h;
    h.console.MoveCursor(10, 3);
    h.console.WriteAt(position[0], position[1], "abc");
    EXPECT_EQ(h.Row(3), "         abc") << "WriteAt(" << int(position[0]) << ", " << int(position[1]) << ")";
    EXPECT_EQ(h.screen.CursorColumn(), 13);
    EXPECT_EQ(h.screen.CursorRow(), 3);
  }
}

struct CenteredCase {
  std::string text;
  int firstColumn;  // where the trimmed text starts; 0: at the cursor (10, 3), unmoved
  std::string written;
  int cursorColumn;
  int cursorRow;
};

TEST(WriteCentered, PutsTheTrimmedMiddleOnColumn40) {
  const std::string seventyNine(79, 'n');
  const std::string eighty(80, 'e');
  const CenteredCase cases[] = {
      {"Press <enter> to continue.", 27, "Press <enter> to continue.", 53, 6},  // columns 27 to 52
      {"abc", 39, "abc", 42, 6},                                               // odd: 39 to 41
      {"   ab  ", 39, "ab", 41, 6},                                            // blanks not counted
      {seventyNine, 1, seventyNine, 80, 6},
      {"", 40, "", 40, 6},                       // moves the cursor, writes nothing
      {"    ", 40, "", 40, 6},
      {eighty, 0, eighty, 10, 4},                // column 0: written at the cursor (10, 3)
      {std::string(200, 'w'), 0, std::string(200, 'w'), 50, 5},  // column 240 as 8 bits
  };
  for (const CenteredCase& c : cases) {
    SCOPED_TRACE("WriteCentered(6, \"" + c.text + "\")");
    Harness h;
    h.console.MoveCursor(10, 3);
    h.console.WriteCentered(6, c.text);
    const int column = c.firstColumn == 0 ? 10 : c.firstColumn;
    const int row = c.firstColumn == 0 ? 3 : 6;
    std::string screenText;
    for (int cell = 0; cell < static_cast<int>(c.written.size()); ++cell) {
      int index = (row - 1) * 80 + (column - 1) + cell;
      screenText += static_cast<char>(h.screen.At(index % 80 + 1, index / 80 + 1).character);
    }
    EXPECT_EQ(screenText, c.written);
    if (column > 1) {
      EXPECT_EQ(h.screen.At(column - 1, row).character, ' ');
    }
    EXPECT_EQ(h.screen.CursorColumn(), c.cursorColumn);
    EXPECT_EQ(h.screen.CursorRow(), c.cursorRow);
  }
}

}  // namespace
