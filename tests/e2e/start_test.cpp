// The program on a real terminal: start, answers and refusals, keys, colours, resizing,
// every way out and the terminal left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "pty_terminal.hpp"

namespace {

const std::string StimuliQuestion = "How many stimuli do you have (min. of 5; max. of 225)?";
const std::string StimuliError = "Your response must be an integer between 5 and 225.";

::testing::AssertionResult Reach(PtyTerminal& terminal, std::string_view text, int row = 0) {
  if (terminal.WaitForText(text, row)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" never showed"
                                       << (row != 0 ? " on row " + std::to_string(row) : "") << ":" << terminal.Dump();
}

// From the start to the question of the number of stimuli, its field at (61, 1).
::testing::AssertionResult ReachStimuliQuestion(PtyTerminal& terminal) {
  if (auto reached = Reach(terminal, "Welcome to VARNO, Version 2.0", 11); !reached) return reached;
  terminal.Send("\r");
  if (auto reached = Reach(terminal, "Do you wish to use default settings?", 10); !reached) return reached;
  terminal.Send("N\r");
  return Reach(terminal, StimuliQuestion, 1);
}

// The settings of the study most tests type: 10 stimuli, 2 to 4 piles, unranked.
const OwnSettings TenStimuli{.stimuli = 10, .maxPiles = 4, .minPiles = 2, .ranked = false};

// Waits for the screen of pile `pile` out of `piles` and types `keys` into it.
::testing::AssertionResult TypePile(PtyTerminal& terminal, int pile, int piles, const std::string& keys) {
  const std::string title = "Input entries for pile # " + std::to_string(pile) + " out of " + std::to_string(piles);
  if (auto reached = Reach(terminal, title, 1); !reached) return reached;
  terminal.Send(keys);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CursorReaches(PtyTerminal& terminal, int column, int row) {
  if (terminal.WaitUntil([&] { return terminal.Cursor() == std::make_pair(column, row); })) {
    return ::testing::AssertionSuccess();
  }
  const auto [atColumn, atRow] = terminal.Cursor();
  return ::testing::AssertionFailure() << "the cursor stayed at (" << atColumn << ", " << atRow << "), not (" << column
                                       << ", " << row << ")";
}

::testing::AssertionResult EndsWith(PtyTerminal& terminal, int code) {
  auto ending = terminal.WaitForExit();
  if (!ending) return ::testing::AssertionFailure() << "the program did not end:" << terminal.Dump();
  if (!ending->exited) return ::testing::AssertionFailure() << "killed by signal " << ending->signal;
  if (ending->code != code) return ::testing::AssertionFailure() << "exit code " << ending->code << terminal.Dump();
  return ::testing::AssertionSuccess();
}

// The terminal works as a shell expects: lines edited by the kernel, echoed, Ctrl-C a signal.
::testing::AssertionResult LeftUsable(const PtyTerminal& terminal) {
  const termios modes = terminal.Modes();
  if ((modes.c_lflag & (ICANON | ECHO | ISIG)) != (ICANON | ECHO | ISIG) || (modes.c_iflag & ICRNL) == 0 ||
      (modes.c_oflag & OPOST) == 0) {
    return ::testing::AssertionFailure() << "the terminal was left in raw mode";
  }
  return ::testing::AssertionSuccess();
}

TEST(Start, ShowsTheBannerAndWaitsAtItsLastLine) {
  PtyTerminal terminal;
  ASSERT_TRUE(Reach(terminal, "    Press <enter> to continue.", 23));
  EXPECT_EQ(terminal.Row(3).substr(12, 2), "##") << terminal.Dump();
  EXPECT_EQ(terminal.Row(11), std::string(25, ' ') + "Welcome to VARNO, Version 2.0");
  EXPECT_TRUE(CursorReaches(terminal, 31, 23));
}

TEST(Start, TakesTheSettingsAndTwoSubjectsAndEndsWithZeroOnN) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  EXPECT_TRUE(CursorReaches(terminal, 61, 1)) << "the cursor waits in the answer field";
  std::vector<Step> settings = OwnSettingsSteps(TenStimuli);
  ASSERT_TRUE(TypeSteps(terminal, {settings.begin() + 2, settings.end()}));  // from the stimuli question on
  for (const std::string id : {"12", "ab"}) {
    ASSERT_TRUE(Reach(terminal, "Enter subject number/id", 8));
    terminal.Send(id + "\r");
    ASSERT_TRUE(Reach(terminal, "How many piles did subject " + id + " make?", 11));
    terminal.Send("3\r");
    ASSERT_TRUE(TypePile(terminal, 1, 3, "1\r2\r3\rX\r"));
    ASSERT_TRUE(TypePile(terminal, 2, 3, "4\r5\r6\rX\r"));
    ASSERT_TRUE(TypePile(terminal, 3, 3, "7\r8\r9\r10\rX\r"));
    ASSERT_TRUE(Reach(terminal, "Do you wish to enter more data (Y/N)?", 8));
    terminal.Send(id == "12" ? "Y\r" : "N\r");
  }
  EXPECT_TRUE(EndsWith(terminal, 0));
  EXPECT_TRUE(LeftUsable(terminal));
}

// One answer of a conversation: the keys typed, then the text awaited on its row.
struct Exchange {
  std::string keys;
  std::string text;
  int row;
};

::testing::AssertionResult Converse(PtyTerminal& terminal, std::initializer_list<Exchange> exchanges) {
  for (const Exchange& exchange : exchanges) {
    terminal.Send(exchange.keys);
    if (auto reached = Reach(terminal, exchange.text, exchange.row); !reached) {
      return reached << "\nafter typing \"" << exchange.keys << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// Settings saved as a defaults file come back when the file is named on the command line:
// no question about defaults, the file's settings shown at once and used for the subject.
TEST(Start, SavedDefaultsNamedOnTheCommandLineGiveTheSameStudy) {
  ScratchDirectory directory;
  {
    PtyTerminal terminal(LaunchOptions{.directory = directory.Path()});
    ASSERT_TRUE(ReachStimuliQuestion(terminal));
    ASSERT_TRUE(Converse(terminal, {{"30\r", "(min. of 2; max. of 25)?", 4},
                                    {"010\r", "(min. of 2; max. of 10)?", 7},  // saved as 10
                                    {"3\r", "Are the piles ranked for similarity (Y/N)?", 9},
                                    {"n\r", "DOS file name):  VARNO.DAT", 12},
                                    {"study.dat\r", "Do you wish to save these settings as default?", 14},
                                    {"Y\r", "Enter a filename for these settings:  VARNO.DFT", 15},
                                    {"study.dft\r", "Enter subject number/id", 8}}));
    terminal.Send("\x03");
    ASSERT_TRUE(EndsWith(terminal, 255));
  }
  std::ifstream file(directory.Path("study.dft"), std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(saved, " 30 10  3 N STUDY.DAT\r\n");

  PtyTerminal terminal(LaunchOptions{.arguments = {"study.dft"}, .directory = directory.Path()});
  ASSERT_TRUE(Reach(terminal, "Welcome to VARNO, Version 2.0", 11));
  ASSERT_TRUE(Converse(terminal, {{"\r", "Do you wish to continue and enter data using these defaults?", 15}}));
  EXPECT_EQ(terminal.Row(9), "      Number of Stimuli           = 30");
  EXPECT_EQ(terminal.Row(10), "      Maximum number of piles     = 10");
  EXPECT_EQ(terminal.Row(13), "      Output dataset              = STUDY.DAT");
  EXPECT_FALSE(terminal.Shows("Do you wish to use default settings?"));
  ASSERT_TRUE(Converse(terminal, {{"Y\r", "Enter subject number/id", 8},
                                  {"7\r", "How many piles did subject 7 make?", 11},
                                  {"11\r", "Your response must be an integer between 3 and 10.", 13}}));
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Row(13).empty(); })) << terminal.Dump();
  terminal.Send("3\r");
  for (int pile = 1; pile <= 3; ++pile) {
    std::string stimuli;
    for (int stimulus = pile * 10 - 9; stimulus <= pile * 10; ++stimulus) stimuli += std::to_string(stimulus) + "\r";
    ASSERT_TRUE(TypePile(terminal, pile, 3, stimuli + "X\r"));
  }
  ASSERT_TRUE(Reach(terminal, "Do you wish to enter more data (Y/N)?", 8));
  terminal.Send("N\r");
  EXPECT_TRUE(EndsWith(terminal, 0));
  std::ifstream data(directory.Path("STUDY.DAT"), std::ios::binary);
  std::string header;
  std::getline(data, header);
  EXPECT_EQ(header, "7 3\r") << "the subject went to the data set the file named";
}

// Three piles of a subject of ten stimuli, stimulus 7 left out and placed in the review.
TEST(Start, EntersASubjectsPilesAndPlacesAForgottenStimulusInTheReview) {
  PtyTerminal terminal;
  ASSERT_TRUE(TypeSteps(terminal, OwnSettingsSteps(TenStimuli)));
  terminal.Send("12\r");
  ASSERT_TRUE(Reach(terminal, "How many piles did subject 12 make?", 11));
  terminal.Send("3\r");
  ASSERT_TRUE(TypePile(terminal, 1, 3, "1\r2\r3\r"));
  ASSERT_TRUE(Reach(terminal, " 1: 1", 4));
  ASSERT_TRUE(Reach(terminal, " 4:", 7));
  EXPECT_TRUE(CursorReaches(terminal, 5, 7));
  EXPECT_EQ(terminal.Cell(5, 4).background, 7) << "the answer stays in its field";  // drawn before row 7
  terminal.Send("X\r");
  ASSERT_TRUE(TypePile(terminal, 2, 3, "X\r"));
  ASSERT_TRUE(Reach(terminal, "ERROR!  No stimuli have been entered for this pile!", 6));
  EXPECT_TRUE(terminal.Cell(15, 6).blink);  // the row is whole once its text showed
  terminal.Send("\r4\r5\r6\rX\r");
  ASSERT_TRUE(TypePile(terminal, 3, 3, "8\r9\r10\rX\r"));
  ASSERT_TRUE(Reach(terminal, "The following stimuli were not placed within any piles:", 2));
  EXPECT_TRUE(terminal.WaitUntil([&] { return terminal.Row(4) == "   1:   7"; })) << terminal.Dump();
  ASSERT_TRUE(Reach(terminal, "3 -- Reenter piles; begin again for this subject", 9));
  EXPECT_TRUE(CursorReaches(terminal, 30, 10));
  terminal.Send("2\r");
  ASSERT_TRUE(Reach(terminal, "Stimuli #   7:", 11));
  EXPECT_TRUE(CursorReaches(terminal, 26, 11));
  terminal.Send("2\r");
  ASSERT_TRUE(Reach(terminal, "Do you wish to enter more data (Y/N)?", 8));
  terminal.Send("N\r");
  EXPECT_TRUE(EndsWith(terminal, 0));
}

struct LookCase {
  const char* name;
  std::map<std::string, std::optional<std::string>> environment;
  CellLook error;  // text unused
  CellLook field;
  CellLook normal;
};

class Looks : public ::testing::TestWithParam<LookCase> {};

// An error line blinks black on light grey (reversed and blinking without colours);
// fields are black on light grey; the rest light grey on black.
TEST_P(Looks, ShowAFieldAndARefusalInTheirColours) {
  const LookCase& look = GetParam();
  PtyTerminal terminal(LaunchOptions{.environment = look.environment});
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Send("3\r");
  ASSERT_TRUE(Reach(terminal, StimuliError, 3));
  ASSERT_TRUE(Reach(terminal, "Press <enter> to continue.", 4));
  auto expectLook = [&](int column, int row, const CellLook& expected, const char* what) {
    const CellLook cell = terminal.Cell(column, row);
    EXPECT_EQ(cell.foreground, expected.foreground) << what;
    EXPECT_EQ(cell.background, expected.background) << what;
    EXPECT_EQ(cell.blink, expected.blink) << what;
    EXPECT_EQ(cell.reverse, expected.reverse) << what;
    EXPECT_FALSE(cell.bold) << what;
  };
  expectLook(15, 3, look.error, "the error line's first letter");
  expectLook(27, 4, look.field, "the request for Enter");
  expectLook(61, 1, look.field, "the answer field");
  expectLook(5, 1, look.normal, "the question");
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Row(3).empty() && terminal.Row(4).empty(); }))
      << "the error rows are deleted after Enter:" << terminal.Dump();
  terminal.Send("10\r");
  EXPECT_TRUE(Reach(terminal, "(min. of 2; max. of 10)?", 4));
}

const CellLook LightGreyOnBlack{.foreground = 7, .background = 0};
const CellLook TerminalsOwnColours{.foreground = -1, .background = -1};

INSTANTIATE_TEST_SUITE_P(
    Terminals, Looks,
    ::testing::Values(
        LookCase{"Colours256", {}, {.foreground = 0, .background = 7, .blink = true}, {.foreground = 0, .background = 7},
                 LightGreyOnBlack},
        // 8 colours and 64 pairs: light grey on black is pair 0.
        LookCase{"Colours8", {{"TERM", "xterm"}}, {.foreground = 0, .background = 7, .blink = true},
                 {.foreground = 0, .background = 7}, LightGreyOnBlack},
        LookCase{"NoColor", {{"NO_COLOR", "1"}}, {.blink = true, .reverse = true}, {.reverse = true},
                 TerminalsOwnColours}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeysCase {
  const char* name;
  std::string keys;  // typed into the stimuli question; each gives the answer 10
};

class Keys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(Keys, EditTheAnswerAsTheConsoleDefinesThem) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Send(GetParam().keys);
  EXPECT_TRUE(Reach(terminal, "(min. of 2; max. of 10)?", 4));
}

INSTANTIATE_TEST_SUITE_P(
    Typed, Keys,
    ::testing::Values(KeysCase{"BackspaceAsDel", "9\x7f"
                                                 "10\r"},
                      KeysCase{"BackspaceAsCtrlH", "9\b10\r"},
                      KeysCase{"CtrlS", "9\x13"
                                        "10\r"},
                      KeysCase{"EscErasesTheLine", "777\x1b"
                                                   "10\r"},
                      KeysCase{"CtrlAErasesTheLine", "777\x01"
                                                     "10\r"},
                      KeysCase{"EscThenCtrlFPutsBack", "10\x1b\x06\r"},
                      KeysCase{"ArrowsAndFunctionKeysIgnored", "1\x1b[A\x1bOP\x1b[15~\x1b[1;5C0\r"},
                      KeysCase{"LineFeedIsEnter", "10\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keys, LoneEscActsAtOnce) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Send("777");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(63, 1).text == "7"; }));
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(61, 1).text == " "; }))
      << "Esc alone erases without waiting for another key:" << terminal.Dump();
  terminal.Send("10\r");
  EXPECT_TRUE(Reach(terminal, "(min. of 2; max. of 10)?", 4));
}

TEST(Keys, EchoOfATypedCharacterCostsFewBytes) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  const std::string typed = "12345";
  const std::size_t before = terminal.Output().size();
  for (std::size_t index = 0; index < typed.size(); ++index) {
    terminal.Send(typed.substr(index, 1));
    const int column = 61 + static_cast<int>(index);
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(column, 1).text == typed.substr(index, 1); }));
  }
  EXPECT_LE(terminal.Output().size() - before, 32 * typed.size());
}

TEST(Keys, AnyByteTypedIntoAPromptIsRefusedOrTaken) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Send("\xc3\xa9");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(61, 1).text == "é"; }))
      << "a typed é is code page 437 byte 130, drawn as é:" << terminal.Dump();
  std::string everyByte;
  for (int byte = 0; byte <= 255; ++byte) {
    if (byte != 3 && byte != 10 && byte != 13) everyByte += static_cast<char>(byte);
  }
  terminal.Send(everyByte + "\r");
  ASSERT_TRUE(Reach(terminal, StimuliError, 3));
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Row(3).empty(); })) << terminal.Dump();
  terminal.Send("10\r");
  EXPECT_TRUE(Reach(terminal, "(min. of 2; max. of 10)?", 4));
}

TEST(Keys, OutsideAUtf8LocaleBytesAreTakenAsTheyComeAndDrawnAsQuestionMarks) {
  PtyTerminal terminal(LaunchOptions{.environment = {{"LC_ALL", "C"}}});
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Send("\xe9\xc3\xa9");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Row(1).ends_with("?  ???"); })) << terminal.Dump();
  terminal.Send("\r");
  EXPECT_TRUE(Reach(terminal, StimuliError, 3));
}

TEST(Resize, ASmallTerminalAsksToBeEnlargedAndTheScreenComesBackWhole) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Send("12");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(62, 1).text == "2"; }));
  terminal.Resize(20, 10);
  ASSERT_TRUE(Reach(terminal, "at least 80"));
  EXPECT_EQ(terminal.Row(1), "") << "nothing of the screen shows on a small terminal:" << terminal.Dump();
  terminal.Resize(80, 25);
  ASSERT_TRUE(Reach(terminal, StimuliQuestion + "  12", 1));
  EXPECT_FALSE(terminal.Shows("at least 80"));
  EXPECT_TRUE(CursorReaches(terminal, 63, 1));
  terminal.Send("\r");
  EXPECT_TRUE(Reach(terminal, "(min. of 2; max. of 12)?", 4));
}

TEST(Resize, AProgramStartedOnASmallTerminalWaitsForItToGrow) {
  PtyTerminal terminal(LaunchOptions{.columns = 60, .rows = 20});
  ASSERT_TRUE(Reach(terminal, "at least 80"));
  terminal.Resize(80, 25);
  EXPECT_TRUE(Reach(terminal, "    Press <enter> to continue.", 23));
  EXPECT_TRUE(Reach(terminal, "Welcome to VARNO, Version 2.0", 11));
}

TEST(Exit, BreakKeyEndsWith255AndItsCaretCStaysVisible) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Send("12\x03");
  ASSERT_TRUE(EndsWith(terminal, 255));
  EXPECT_TRUE(terminal.Shows("^C")) << terminal.Dump();
  EXPECT_FALSE(terminal.Shows(StimuliQuestion)) << "the program's screen is gone";
  EXPECT_TRUE(LeftUsable(terminal));
}

struct SignalCase {
  const char* name;
  int signal;
  int code;
};

class Signals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(Signals, EndTheWaitPromptlyWithTheirCodeAndRestoreTheTerminal) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Signal(GetParam().signal);
  ASSERT_TRUE(EndsWith(terminal, GetParam().code));
  EXPECT_FALSE(terminal.Shows(StimuliQuestion)) << "the full screen was left:" << terminal.Dump();
  EXPECT_TRUE(LeftUsable(terminal));
}

INSTANTIATE_TEST_SUITE_P(Sent, Signals,
                         ::testing::Values(SignalCase{"Term", SIGTERM, 143}, SignalCase{"Hangup", SIGHUP, 129},
                                           SignalCase{"Interrupt", SIGINT, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

class Crashes : public ::testing::TestWithParam<int> {};

TEST_P(Crashes, RestoreTheTerminalAndStillDieOfTheirSignal) {
  PtyTerminal terminal;
  ASSERT_TRUE(ReachStimuliQuestion(terminal));
  terminal.Signal(GetParam());
  auto ending = terminal.WaitForExit();
  ASSERT_TRUE(ending);
  EXPECT_FALSE(ending->exited);
  EXPECT_EQ(ending->signal, GetParam());
  EXPECT_FALSE(terminal.Shows(StimuliQuestion)) << "the full screen was left:" << terminal.Dump();
  EXPECT_TRUE(LeftUsable(terminal));
}

INSTANTIATE_TEST_SUITE_P(Caught, Crashes, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGFPE),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

struct UnusableCase {
  const char* name;
  std::optional<std::string> term;
};

class UnusableTerminals : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableTerminals, AreRefusedWithAMessageAndNoEscapeSequences) {
  PtyTerminal terminal(LaunchOptions{.environment = {{"TERM", GetParam().term}}});
  ASSERT_TRUE(EndsWith(terminal, 253));
  EXPECT_TRUE(terminal.Shows("varno:")) << terminal.Dump();
  EXPECT_TRUE(terminal.Shows("TERM")) << terminal.Dump();
  EXPECT_EQ(terminal.Output().find('\x1b'), std::string::npos) << "escape sequences were written";
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableTerminals,
                         ::testing::Values(UnusableCase{"Dumb", "dumb"}, UnusableCase{"Unset", std::nullopt},
                                           UnusableCase{"Unknown", "no-such-terminal"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
