/*
 * Checks that a presenter sending just the changes between frames leaves a terminal looking as a
 * complete redraw would. Steps alter the screen or the terminal, Present is called after each, and
 * the recording terminal keeps the resulting cells and cursor along with counts of cells, flushes
 * and beeps. A second, fresh presenter supplies the expected picture. Other tests cover the cost
 * of an update, the request shown on a terminal below 80 by 25, and the bell.
 */
#include "console/screen_presenter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/recording_terminal.hpp"

namespace {

// One step of a case: a change to the screen, the terminal, or both.
using Step = std::function<void(Screen&, RecordingTerminal&)>;

// The text is captured by value because the step runs long after this call has returned.
Step Write(std::string text) {
  return [text](Screen& screen, RecordingTerminal&) { screen.WriteText(text); };
}
Step Move(int column, int row) {
  return [=](Screen& screen, RecordingTerminal&) {
    screen.MoveCursor(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
  };
}
Step Colour(std::uint8_t attribute) {
  return [=](Screen& screen, RecordingTerminal&) { screen.SetCurrentAttribute(attribute); };
}
// Touches the terminal alone; the presenter has to notice the new size at its next Present.
Step Resize(int columns, int rows) {
  return [=](Screen&, RecordingTerminal& terminal) { terminal.Resize({columns, rows}); };
}
const Step Clear = [](Screen& screen, RecordingTerminal&) { screen.ClearScreen(); };
const Step ClearLine = [](Screen& screen, RecordingTerminal&) { screen.ClearToEndOfLine(); };
const Step Delete = [](Screen& screen, RecordingTerminal&) { screen.DeleteLine(); };

// What a terminal shows after one frame of `screen` on a fresh presenter.
RecordingTerminal FullRedraw(const Screen& screen, TerminalSize size) {
  // A new presenter has no earlier frame to compare with, so it sends the whole screen.
  RecordingTerminal terminal(size);
  ScreenPresenter presenter(terminal);
  presenter.Present(screen);
  return terminal;
}

// Presents a frame after every step; the terminal must end as a full redraw of the
// last screen leaves it, and so must it after every step.
void ExpectUpdatesEqualFullRedraws(const std::vector<Step>& steps, TerminalSize size = {80, 25}) {
  Screen screen;
  RecordingTerminal terminal(size);
  ScreenPresenter presenter(terminal);
  // The first frame is always whole, so it is sent before the steps; otherwise step 1 would not
  // exercise an update.
  presenter.Present(screen);
  for (std::size_t step = 0; step < steps.size(); ++step) {
    steps[step](screen, terminal);
    presenter.Present(screen);
    // Takes the size from the terminal, not from the parameter, since a step may have resized it.
    const RecordingTerminal redrawn = FullRedraw(screen, terminal.Size());
    ASSERT_EQ(terminal.Cells(), redrawn.Cells()) << "after step " << step + 1;
    ASSERT_EQ(terminal.cursor, redrawn.cursor) << "after step " << step + 1;
  }
}

TEST(ScreenPresenter, UpdatesLeaveTheTerminalAsAFullRedrawDoes) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Cases work on the state that earlier steps left. In "too small and back" text is written while
  // the terminal shows the enlarge request, and it must appear once 80 by 25 returns. In the
  // scrolling case "c" and "d" each need a row below row 25, and the 80 letters after "d" run past
  // column 80 and scroll once more.
  const Case cases[] = {
      {"text in three colours", {Write("Hello"), Colour(FieldAttribute), Write(" field"), Colour(ErrorAttribute),
                                 Write("error"), Colour(NormalAttribute), Write("\r\nnext row")}},
      {"an echo erased", {Move(10, 5), Colour(FieldAttribute), Write("12"), Write("\b \b"), Write("\b \b")}},
      {"clear screen in another colour", {Write("text"), Colour(FieldAttribute), Clear, Write("x")}},
      {"clear to end of line", {Write(std::string(80, '#')), Move(20, 1), ClearLine}},
      {"rows move up on delete", {Write("r1\r\nr2\r\nr3\r\nr4"), Move(1, 2), Delete, Delete}},
      {"the screen scrolls", {Move(1, 24), Write("a\r\nb\r\nc\r\nd"), Write(std::string(80, 'e'))}},
      {"a bell changes no cell", {Write("a\ab")}},
      {"nothing changes", {Write("same"), Write(""), Write("")}},
      {"characters above 127 and control glyphs", {Write("\x01\x1f\xb3\xdb\xff")}},
      {"too small and back", {Write("before"), Resize(60, 20), Write(" while small"), Resize(80, 25), Write("!")}},
      {"one row short and back", {Write("x"), Resize(80, 24), Resize(80, 25)}},
      {"larger: the rest stays blank", {Write("top"), Resize(120, 40), Move(80, 25), Write("z")}},
      {"larger, then back", {Resize(100, 30), Write("wide"), Resize(80, 25), Write("narrow")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectUpdatesEqualFullRedraws(c.steps);
  }
}

// Any sequence of operations: a long seeded run of random ones, with a resize now and then.
TEST(ScreenPresenter, UpdatesAfterRandomOperationsEqualFullRedraws) {
  // The fixed seed makes a failing run repeatable with the same build. Another standard library
  // may draw other numbers, as the algorithm of uniform_int_distribution is not fixed by the
  // standard.
  std::mt19937 random(17);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::uint8_t attributes[] = {NormalAttribute, FieldAttribute, ErrorAttribute, 0x1E, 0x4F};
  std::vector<Step> steps;
  for (int step = 0; step < 400; ++step) {
    switch (pick(0, 9)) {
      case 0:
        // The ranges reach past the 80 by 25 screen on both sides, so positions outside it are
        // tried too.
        steps.push_back(Move(pick(0, 82), pick(0, 27)));
        break;
      case 1:
        steps.push_back(Colour(attributes[pick(0, 4)]));
        break;
      case 2:
        steps.push_back(ClearLine);
        break;
      case 3:
        steps.push_back(Delete);
        break;
      case 4:
        // Clearing needs a second draw, about one step in a hundred, so that content can build up
        // between clears. When the draw fails no step is added, and the run ends up shorter than
        // 400.
        if (pick(0, 9) == 0) steps.push_back(Clear);
        break;
      case 5:
        // Sizes fall on both sides of 80 by 25, so a run can enter and leave the too-small state.
        if (pick(0, 19) == 0) steps.push_back(Resize(pick(70, 100), pick(20, 30)));
        break;
      default: {
        std::string text;
        // Leaves out byte 0 but includes bell, backspace, carriage return and line feed, so the
        // text also moves the cursor and scrolls.
        for (int length = pick(1, 90); length > 0; --length) text += static_cast<char>(pick(1, 255));
        steps.push_back(Write(text));
      }
    }
  }
  ExpectUpdatesEqualFullRedraws(steps);
}

TEST(ScreenPresenter, SendsOnlyTheCellsThatChanged) {
  Screen screen;
  RecordingTerminal terminal;
  ScreenPresenter presenter(terminal);
  presenter.Present(screen);
  EXPECT_EQ(terminal.cellsPut, Screen::Columns * Screen::Rows);  // the first frame is whole

  struct Case {
    const char* name;
    Step change;
    int cells;
  };
  // The order matters, as all rows share one screen. After Move(1, 1) the "a" is rewritten in
  // FieldAttribute, which counts as one changed cell though the letter is the same. "word" then
  // fills columns 2 to 5, and clearing from column 2 changes columns 2 to 80, which is 79 cells. A
  // resize to the same 80 by 25 still sends all 2000.
  const Case cases[] = {
      {"one character", Write("a"), 1},
      {"the cursor alone", Move(40, 12), 0},
      {"a colour alone", Colour(FieldAttribute), 0},
      {"the same character again", Move(1, 1), 0},
      {"one character in a new colour", Write("a"), 1},
      {"a word", Write("word"), 4},
      {"the same word again", Move(2, 1), 0},
      {"a row's end cleared", ClearLine, 79},
      {"a resize: everything", Resize(80, 25), 80 * 25},
  };
  for (const Case& c : cases) {
    terminal.cellsPut = 0;
    const int flushes = terminal.flushes;
    c.change(screen, terminal);
    presenter.Present(screen);
    EXPECT_EQ(terminal.cellsPut, c.cells) << c.name;
    // Exactly one flush per frame, even when no cell changed.
    EXPECT_EQ(terminal.flushes, flushes + 1) << c.name;
    EXPECT_EQ(terminal.cursor, screen.Cursor()) << c.name;
  }
}

TEST(ScreenPresenter, ShowsTheEnlargeRequestCentredWhileTheTerminalIsTooSmall) {
  struct Case {
    TerminalSize size;
    std::vector<std::string> rows;  // from the terminal's first row
  };
  // The request has 56 characters. At 79 columns the indent is (79 - 56) / 2 = 11, and in 25 rows
  // (25 - 1) / 2 = 12 blank rows come first. At 30 by 5 it wraps into lines of 27 and 28
  // characters, each indented by 1, below one blank row.
  const Case cases[] = {
      {{79, 25}, {"", "", "", "", "", "", "", "", "", "", "", "",
                  "           Please make the terminal at least 80 columns by 25 rows."}},
      {{80, 24}, {"", "", "", "", "", "", "", "", "", "", "",
                  "            Please make the terminal at least 80 columns by 25 rows."}},
      {{30, 5}, {"", " Please make the terminal at", " least 80 columns by 25 rows."}},
      {{12, 3}, {"Please make", "the terminal", "at least 80"}},  // cut to the terminal's rows
      {{1, 1}, {"P"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
    Screen screen;
    screen.WriteText("screen text");
    RecordingTerminal terminal(c.size);
    ScreenPresenter presenter(terminal);
    presenter.Present(screen);
    EXPECT_TRUE(presenter.TooSmall());
    for (int row = 1; row <= c.size.rows; ++row) {
      const std::string expected = row <= static_cast<int>(c.rows.size()) ? c.rows[row - 1] : "";
      EXPECT_EQ(terminal.Row(row), expected) << "row " << row;
    }
    // No screen cell may be sent while the request is shown; the request does not add to this
    // count.
    EXPECT_EQ(terminal.cellsPut, 0);
    EXPECT_EQ(terminal.cursor, (ScreenPosition{1, 1}));

    // Large enough again: the screen comes back whole, and nothing of the request stays.
    terminal.Resize({80, 25});
    presenter.Present(screen);
    EXPECT_FALSE(presenter.TooSmall());
    EXPECT_EQ(terminal.Cells(), FullRedraw(screen, {80, 25}).Cells());
  }
}

TEST(ScreenPresenter, BeepsOnceForEachFrameWithNewBells) {
  struct Case {
    const char* name;
    std::vector<std::string> frames;  // what is written before each frame
    int beeps;
  };
  const Case cases[] = {
      {"no bell", {"text", ""}, 0},
      {"one bell", {"\a"}, 1},
      {"three bells in one frame ring once", {"\a\a\a"}, 1},
      {"a bell in each of two frames", {"\a", "\a"}, 2},
      {"a frame without a new bell stays quiet", {"\a", "x", ""}, 1},
  };
  for (const Case& c : cases) {
    Screen screen;
    RecordingTerminal terminal;
    ScreenPresenter presenter(terminal);
    // Presents a silent frame first, so the bells counted below come from the listed texts.
    presenter.Present(screen);
    for (const std::string& text : c.frames) {
      screen.WriteText(text);
      presenter.Present(screen);
    }
    EXPECT_EQ(terminal.beeps, c.beeps) << c.name;
  }

  // A bell rings while the enlarge request is shown too.
  Screen screen;
  RecordingTerminal small({40, 10});
  ScreenPresenter presenter(small);
  screen.WriteText("\a");
  presenter.Present(screen);
  EXPECT_EQ(small.beeps, 1);
}

TEST(EnlargeRequestLines, WrapsTheRequestIntoTheTerminalsWidth) {
  for (int width : {80, 40, 20, 12, 5, 1}) {
    const auto lines = EnlargeRequestLines(width);
    ASSERT_FALSE(lines.empty()) << width;
    std::string joined;
    for (const auto& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << "width " << width << ": " << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    // Joining with spaces restores the sentence only if no word was cut. "terminal" has 8 letters,
    // so widths 5 and 1 must break it, and for those just the line lengths are checked.
    if (width >= 12) {
      EXPECT_EQ(joined, "Please make the terminal at least 80 columns by 25 rows.") << "width " << width;
    }
  }
  EXPECT_EQ(EnlargeRequestLines(80).size(), 1u);
}

}  // namespace
