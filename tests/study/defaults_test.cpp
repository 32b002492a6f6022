#include "study/defaults.hpp"

#include <gtest/gtest.h>

#include "study/program.hpp"

#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.hpp"
#include "support/scratch_directory.hpp"

namespace {

struct Settings {
  std::string stimuli, maxPiles, minPiles, ranked, output;
};

void Store(StudyState& state, const Settings& settings) {
  state.StimulusCountText = settings.stimuli;
  state.MaxPilesText = settings.maxPiles;
  state.MinPilesText = settings.minPiles;
  state.RankedAnswer = settings.ranked;
  state.OutputName = settings.output;
}

Settings Stored(const StudyState& state) {
  return {state.StimulusCountText.String(), state.MaxPilesText.String(), state.MinPilesText.String(),
          state.RankedAnswer.String(), state.OutputName.String()};
}

std::string Describe(const Settings& s) {
  return "[" + s.stimuli + "|" + s.maxPiles + "|" + s.minPiles + "|" + s.ranked + "|" + s.output + "]";
}


const Settings Study{"30", "10", "3", "Y", "STUDY.DAT"};
const std::string StudyLine = " 30 10  3 Y STUDY.DAT";

// Runs `routine` until it waits for a key that was not typed, so the screen can be
// looked at while a question waits for its answer.
template <typename Routine>
void RunUntilKeysRunOut(Harness& harness, Routine routine) {
  EXPECT_EQ(ExitOf([&] { routine(harness.context); }).code, ExitEndOfInput);
}

// --- The line ---------------------------------------------------------------

TEST(DefaultsLine, WritesFixedColumnsWithNumbersInPlainDecimal) {
  struct Case {
    Settings settings;
    std::string line;
  };
  const Case cases[] = {
      {Study, StudyLine},
      {{"225", "25", "2", "N", "A.DAT"}, "225 25  2 N A.DAT"},
      // Leading zeros, signs and $-hexadecimal are written as the value they stand for.
      {{"007", "+7", "02", "N", "X"}, "  7  7  2 N X"},
      {{"$E1", " 25", "0002", "Y", "X"}, "225 25  2 Y X"},
      // The name is written as stored, however long; an empty one leaves the blank.
      {{"5", "2", "2", "N", ""}, "  5  2  2 N "},
      {{"5", "2", "2", "N", std::string(250, 'N')}, "  5  2  2 N " + std::string(250, 'N')},
  };
  for (const auto& c : cases) {
    StudyState state;
    Store(state, c.settings);
    EXPECT_EQ(FormatDefaultsLine(state), c.line) << Describe(c.settings);
  }
}

TEST(DefaultsLine, ReadsBackWhatWasWritten) {
  const Settings cases[] = {Study, {"225", "25", "25", "N", "A B.DAT "}, {"5", "5", "2", "N", "x"}};
  for (const auto& settings : cases) {
    StudyState state;
    Store(state, settings);
    state.ScratchText = FormatDefaultsLine(state);
    Store(state, {"?", "?", "?", "?", "?"});
    CutDefaultsLine(state);
    EXPECT_EQ(Describe(Stored(state)), Describe(settings));
  }
  // Typed forms come back as their plain decimal value.
  StudyState state;
  Store(state, {"007", "+7", "02", "Y", "S.DAT"});
  state.ScratchText = FormatDefaultsLine(state);
  CutDefaultsLine(state);
  EXPECT_EQ(Describe(Stored(state)), Describe(Settings{"7", "7", "2", "Y", "S.DAT"}));
}

TEST(DefaultsLine, CutsFieldsTheLineReachesAndLeavesTheRestEmpty) {
  struct Case {
    std::string line;
    Settings settings;
  };
  const Case cases[] = {
      {"", {"", "", "", "", ""}},
      {" 30", {"30", "", "", "", ""}},
      {" 30 1", {"30", "1", "", "", ""}},
      {" 30 10  3 Y", {"30", "10", "3", "Y", ""}},
      {" 30 10  3 Y ", {"30", "10", "3", "Y", ""}},
      // Columns 4, 7, 10 and 12 are not read; the letter and the name are not changed.
      {"1234567890y_name.dat ", {"123", "56", "89", "y", "name.dat "}},
      {"             ", {"", "", "", " ", " "}},
  };
  for (const auto& c : cases) {
    StudyState state;
    Store(state, Study);
    state.ScratchText = c.line;
    CutDefaultsLine(state);
    EXPECT_EQ(Describe(Stored(state)), Describe(c.settings)) << '"' << c.line << '"';
  }
}

// --- The check of settings from a file ---------------------------------------

TEST(DefaultsProblem, RefusesSettingsThatCannotRunAStudy) {
  struct Case {
    Settings settings;
    std::string problem;  // empty: usable
  };
  const std::string stimuli = "Cannot be used: the number of stimuli must be an integer from 5 to 225.";
  const std::string ranked = "Cannot be used: piles sorted for similarity must be Y or N.";
  const std::string noName = "Cannot be used: the output dataset has no name.";
  const std::string maximum = "Cannot be used: the maximum number of piles must be an integer from 2 to ";
  const std::string minimum = "Cannot be used: the minimum number of piles must be an integer from 2 to ";
  const Case cases[] = {
      {Study, ""},
      {{"5", "5", "2", "N", "X"}, ""},
      {{"5", "5", "2", "N", " "}, ""},  // a name of blanks is a name, as typed on the screen
      {{"225", "25", "25", "Y", "X"}, ""},
      {{"$E1", "+25", "02", "Y", "X"}, ""},
      {{"", "10", "3", "Y", "X"}, stimuli},
      {{"4", "2", "2", "Y", "X"}, stimuli},
      {{"226", "10", "3", "Y", "X"}, stimuli},
      {{"300", "10", "3", "Y", "X"}, stimuli},    // its low 8 bits would be 44
      {{"65541", "2", "2", "Y", "X"}, stimuli},   // its low 16 bits would be 5
      {{"-$FF1F", "2", "2", "Y", "X"}, stimuli},  // its low 16 bits would be 225
      {{"3O", "10", "3", "Y", "X"}, stimuli},
      {{"30", "1", "1", "Y", "X"}, maximum + "25."},
      {{"30", "26", "3", "Y", "X"}, maximum + "25."},
      {{"7", "8", "3", "Y", "X"}, maximum + "7."},
      {{"30", "", "3", "Y", "X"}, maximum + "25."},
      {{"30", "10", "11", "Y", "X"}, minimum + "10."},
      {{"30", "10", "1", "Y", "X"}, minimum + "10."},
      {{"30", "10", "3", "y", "X"}, ranked},
      {{"30", "10", "3", "", "X"}, ranked},
      {{"30", "10", "3", "X", "X"}, ranked},
      {{"30", "10", "3", "Y", ""}, noName},
  };
  for (const auto& c : cases) {
    StudyState state;
    Store(state, c.settings);
    EXPECT_EQ(DefaultsProblem(state).String(), c.problem) << Describe(c.settings);
  }
}

// --- The reading dialog --------------------------------------------------------

const std::string Good = " 30 10  3 Y STUDY.DAT\r\n";
const std::string Other = "  5  5  2 N OTHER.DAT\r\n";

class DefaultsDialog : public ::testing::Test {
 protected:
  DefaultsDialog() {
    directory.Write("GOOD.DFT", Good);
    directory.Write("OTHER.DFT", Other);
    directory.Write("VARNO.DFT", Other);
  }
  ScratchDirectory directory;
  InDirectory inside{directory};
  Harness harness;
};

TEST_F(DefaultsDialog, FollowsEveryTransition) {
  struct Case {
    const char* what;
    std::string defaultsName;  // as the dialog starts
    std::string keys;
    std::string useDefaults, answer, defaultsNameAfter;
    Settings settings;
  };
  const Settings before{"b1", "b2", "b3", "b4", "b5"};
  const Settings good{"30", "10", "3", "Y", "STUDY.DAT"};
  const Settings other{"5", "5", "2", "N", "OTHER.DAT"};
  const Case cases[] = {
      {"found, continue Y", "GOOD.DFT", "Y\r", "Y", "Y", "GOOD.DFT", good},
      {"found, continue N, own settings Y", "GOOD.DFT", "N\rY\r", "N", "Y", "GOOD.DFT", good},
      {"found, continue N, own settings N: another name", "GOOD.DFT", "N\rN\rOTHER.DFT\rY\r", "Y", "Y",
       "OTHER.DFT", other},
      {"not found, another name Y", "MISSING.DFT", "Y\rGOOD.DFT\rY\r", "Y", "Y", "GOOD.DFT", good},
      {"not found, another name N", "MISSING.DFT", "N\r", "N", "Y", "", before},
      {"no name known: Enter alone takes VARNO.DFT", "", "\rY\r", "Y", "Y", "VARNO.DFT", other},
      {"no name known: a typed name, its case kept", "", "other.dft\rY\rGOOD.DFT\rY\r", "Y", "Y", "GOOD.DFT",
       good},
  };
  for (const auto& c : cases) {
    Harness h;
    Store(h.state, before);
    h.state.DefaultsName = c.defaultsName;
    h.state.UseDefaultsAnswer = "Y";
    h.Type(c.keys);
    RunDefaultsDialog(h.context);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(h.keys.Remaining(), 0u);
    EXPECT_EQ(h.state.UseDefaultsAnswer.String(), c.useDefaults);
    EXPECT_EQ(h.state.AnswerText.String(), c.answer);
    EXPECT_EQ(h.state.DefaultsName.String(), c.defaultsNameAfter);
    EXPECT_EQ(Describe(Stored(h.state)), Describe(c.settings));
    for (int row = 1; row <= Screen::Rows; ++row) EXPECT_EQ(h.Row(row), "") << "row " << row;
    EXPECT_EQ(h.screen.CurrentAttribute(), NormalAttribute);
  }
}

TEST_F(DefaultsDialog, ShowsTheSettingsReadAndAsksToContinue) {
  harness.state.DefaultsName = "GOOD.DFT";
  RunUntilKeysRunOut(harness, RunDefaultsDialog);
  EXPECT_EQ(harness.Row(4), "");  // the name is known: nothing asked
  EXPECT_EQ(harness.Row(7), "    File with default settings found and read.  The default settings are:");
  EXPECT_EQ(harness.Row(9), "      Number of Stimuli           = 30");
  EXPECT_EQ(harness.Row(10), "      Maximum number of piles     = 10");
  EXPECT_EQ(harness.Row(11), "      Minimum number of piles     = 3");
  EXPECT_EQ(harness.Row(12), "      Piles sorted for similarity = Y");
  EXPECT_EQ(harness.Row(13), "      Output dataset              = STUDY.DAT");
  EXPECT_EQ(harness.TextAt(5, 15, 60), "Do you wish to continue and enter data using these defaults?");
  EXPECT_EQ(harness.AttributeAt(67, 15), FieldAttribute);
}

TEST_F(DefaultsDialog, AsksForANameWithTheDefaultShown) {
  RunUntilKeysRunOut(harness, RunDefaultsDialog);
  EXPECT_EQ(harness.Row(4), "    Enter the DOS name of the file in which the default settings are");
  EXPECT_EQ(harness.TextAt(1, 5, 45), " stored (or <enter> if using default name):  ");
  EXPECT_EQ(harness.TextAt(46, 5, 11), "VARNO.DFT  ");
  EXPECT_EQ(harness.AttributeAt(56, 5), FieldAttribute);
  EXPECT_EQ(harness.screen.CursorColumn(), 46);
}

TEST_F(DefaultsDialog, ShowsTheNotFoundScreen) {
  harness.state.DefaultsName = "MISSING.DFT";
  RunUntilKeysRunOut(harness, RunDefaultsDialog);
  EXPECT_EQ(harness.Row(8), std::string(21, ' ') + "FILE WITH DEFAULT SETTINGS NOT FOUND!");
  EXPECT_EQ(harness.AttributeAt(21, 8), NormalAttribute);
  for (int column = 22; column <= 58; ++column) EXPECT_EQ(harness.AttributeAt(column, 8), ErrorAttribute);
  EXPECT_EQ(harness.AttributeAt(59, 8), NormalAttribute);
  EXPECT_EQ(harness.Row(10), "    Either no such file exists, or the name was entered incorrectly.");
  EXPECT_EQ(harness.Row(11), " Do you wish to try another file name (Y will allow you to enter another");
  EXPECT_EQ(harness.TextAt(1, 12, 48), " file name; N will prompt you for new settings?)");
  EXPECT_EQ(harness.AttributeAt(50, 12), FieldAttribute);
}

TEST_F(DefaultsDialog, ReadsOnlyTheFirstLineCutTo255Characters) {
  directory.Write("LONG.DFT", " 30 10  3 Y " + std::string(300, 'A') + "\r\n 40 10  3 Y SECOND\r\n");
  harness.state.DefaultsName = "LONG.DFT";
  harness.Type("Y\r");
  RunDefaultsDialog(harness.context);
  EXPECT_EQ(harness.state.ScratchText.Length(), 255u);
  EXPECT_EQ(Describe(Stored(harness.state)), Describe(Settings{"30", "10", "3", "Y", std::string(243, 'A')}));
}

// A line feed ends the line as a carriage return does: the name is what stands before
// either, whatever editor wrote the file.
TEST_F(DefaultsDialog, TakesTheNameUpToTheLineEnd) {
  struct Case {
    std::string content;
    std::string name;
  };
  const Case cases[] = {
      {" 30 10  3 Y OUT.DAT\r\n", "OUT.DAT"},
      {" 30 10  3 Y OUT.DAT\n", "OUT.DAT"},
      {" 30 10  3 Y OUT.DAT\n\r\n", "OUT.DAT"},
      {" 30 10  3 Y OUT.DAT\nSECOND.DAT\r\n", "OUT.DAT"},
      {" 30 10  3 Y OUT.DAT\r\n\n", "OUT.DAT"},
      {" 30 10  3 Y OUT.DAT", "OUT.DAT"},
      {" 30 10  3 Y OUT.DAT \n", "OUT.DAT "},  // blanks stay part of the name
  };
  for (const auto& c : cases) {
    Harness h;
    directory.Write("LF.DFT", c.content);
    h.state.DefaultsName = "LF.DFT";
    h.state.UseDefaultsAnswer = "Y";
    h.Type("Y\r");
    RunDefaultsDialog(h.context);
    EXPECT_EQ(h.state.UseDefaultsAnswer.String(), "Y") << c.content;
    EXPECT_EQ(h.state.OutputName.String(), c.name) << c.content;
  }
}

// Settings that cannot run a study are shown with their reason and cannot be continued
// with: the dialog goes straight to the own-settings question.
TEST_F(DefaultsDialog, RefusesInvalidFilesOfEveryKind) {
  struct Case {
    std::string content;
    std::string reason;
  };
  const Case cases[] = {
      {"", "the number of stimuli must be an integer from 5 to 225."},
      {"\r\n", "the number of stimuli must be an integer from 5 to 225."},
      {"300 10  3 Y S.DAT\r\n", "the number of stimuli must be an integer from 5 to 225."},
      {"abc 10  3 Y S.DAT\r\n", "the number of stimuli must be an integer from 5 to 225."},
      {"  7  9  3 Y S.DAT\r\n", "the maximum number of piles must be an integer from 2 to 7."},
      {" 30 99  3 Y S.DAT\r\n", "the maximum number of piles must be an integer from 2 to 25."},
      {" 30  4  5 Y S.DAT\r\n", "the minimum number of piles must be an integer from 2 to 4."},
      {" 30 10  3 y S.DAT\r\n", "piles sorted for similarity must be Y or N."},
      {" 30 10  3", "piles sorted for similarity must be Y or N."},
      {" 30 10  3 Y\r\n", "the output dataset has no name."},
      {" 30 10  3 Y \n", "the output dataset has no name."},
      {" 30 10  3 Y \nS.DAT\r\n", "the output dataset has no name."},
  };
  for (const auto& c : cases) {
    Harness h;
    directory.Write("BAD.DFT", c.content);
    h.state.DefaultsName = "BAD.DFT";
    RunUntilKeysRunOut(h, RunDefaultsDialog);
    SCOPED_TRACE(c.content);
    const std::string reason = "Cannot be used: " + c.reason;
    const int column = 40 - static_cast<int>(reason.size()) / 2;
    EXPECT_EQ(h.Row(15), std::string(column - 1, ' ') + reason);
    EXPECT_EQ(h.AttributeAt(column, 15), ErrorAttribute);
    EXPECT_EQ(h.Row(17), "    Do you wish to enter your own settings (Y will allow you to enter your");
    EXPECT_EQ(h.AttributeAt(59, 18), FieldAttribute);

    // Y there sends the experimenter to the own-settings screen.
    Harness typed;
    typed.state.DefaultsName = "BAD.DFT";
    typed.state.UseDefaultsAnswer = "Y";
    typed.Type("Y\r");
    RunDefaultsDialog(typed.context);
    EXPECT_EQ(typed.state.UseDefaultsAnswer.String(), "N");
    EXPECT_EQ(typed.keys.Remaining(), 0u);
  }
}

// Start-up: a name on the command line skips the question and reads that file at once;
// settings taken from a file reach the subject loop as numbers.
TEST_F(DefaultsDialog, StartUpTakesSettingsFromTheFile) {
  struct Case {
    const char* what;
    std::string commandTail, keys;
    int stimuli, maxPiles, minPiles, pileCap;
  };
  const Case cases[] = {
      {"named on the command line", "GOOD.DFT", "\rY\r", 30, 10, 3, 25},
      {"asked for, Enter alone", "", "\rY\r\rY\r", 5, 5, 2, 5},
  };
  for (const auto& c : cases) {
    Harness h;
    h.Type(c.keys);
    RunUntilKeysRunOut(h, [&](Context& context) { RunMainRoutine(context, c.commandTail); });
    SCOPED_TRACE(c.what);
    EXPECT_EQ(h.TextAt(5, 8, 24), "Enter subject number/id ");
    EXPECT_EQ(h.state.StimulusCount, c.stimuli);
    EXPECT_EQ(h.state.MaxPiles, c.maxPiles);
    EXPECT_EQ(h.state.MinPiles, c.minPiles);
    EXPECT_EQ(h.state.PileCap, c.pileCap);
  }
}

TEST_F(DefaultsDialog, StartUpWithAnInvalidFileLeadsToOwnSettings) {
  directory.Write("BAD.DFT", "300 10  3 Y S.DAT\r\n");
  harness.Type("\rY\r");
  RunUntilKeysRunOut(harness, [](Context& context) { RunMainRoutine(context, "BAD.DFT"); });
  EXPECT_EQ(harness.TextAt(5, 1, 30), "How many stimuli do you have (");
}

// --- The save offer --------------------------------------------------------------

class SaveOffer : public ::testing::Test {
 protected:
  SaveOffer() { Store(harness.state, Study); }
  ScratchDirectory directory;
  InDirectory inside{directory};
  Harness harness;
};

// OLD.DFT exists in each case; the files the directory holds afterwards.
TEST(SaveOfferFiles, WritesTheLineOnlyWhereTheExperimenterAgreed) {
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const std::string line = StudyLine + "\r\n";
  const std::string old = "old\r\n";
  const Case cases[] = {
      {"N: no file", "N\r", {{"OLD.DFT", old}}},
      {"Enter alone: VARNO.DFT", "Y\r\r", {{"OLD.DFT", old}, {"VARNO.DFT", line}}},
      {"a typed name, its case kept", "Y\rmy.dft\r", {{"OLD.DFT", old}, {"my.dft", line}}},
      {"existing, overwrite Y: replaced", "Y\rOLD.DFT\rY\r", {{"OLD.DFT", line}}},
      {"existing, N, then N: nothing written", "Y\rOLD.DFT\rN\rN\r", {{"OLD.DFT", old}}},
      {"existing, N, then Y and another name", "Y\rOLD.DFT\rN\rY\rNEW.DFT\r",
       {{"OLD.DFT", old}, {"NEW.DFT", line}}},
  };
  for (const auto& c : cases) {
    ScratchDirectory directory;
    InDirectory inside{directory};
    directory.Write("OLD.DFT", old);
    Harness h;
    Store(h.state, Study);
    h.Type(c.keys);
    OfferSaveAsDefault(h.context);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(h.keys.Remaining(), 0u);
    auto entries = std::filesystem::directory_iterator(directory.Path(""));
    EXPECT_EQ(static_cast<std::size_t>(std::distance(begin(entries), end(entries))), c.files.size());
    for (const auto& [name, content] : c.files) EXPECT_EQ(directory.Read(name), content) << name;
    EXPECT_EQ(Describe(Stored(h.state)), Describe(Study));
  }
}

TEST_F(SaveOffer, AFileThatCannotBeCreatedStopsTheProgram) {
  harness.Type("Y\rNO-SUCH-DIRECTORY/S.DFT\r");
  ProgramExit exit = ExitOf([&] { OfferSaveAsDefault(harness.context); });
  EXPECT_EQ(exit.code, 3);
  EXPECT_EQ(exit.message.substr(0, 17), "Runtime error 003");
}

TEST_F(SaveOffer, WritesNumbersAsTheirValueAndLeavesTheTypedTexts) {
  Store(harness.state, {"007", "+7", "02", "N", "S.DAT"});
  harness.Type("Y\rS.DFT\r");
  OfferSaveAsDefault(harness.context);
  EXPECT_EQ(directory.Read("S.DFT"), "  7  7  2 N S.DAT\r\n");
  EXPECT_EQ(Describe(Stored(harness.state)), Describe(Settings{"007", "+7", "02", "N", "S.DAT"}));
}

TEST_F(SaveOffer, AsksBeforeOverwritingAnExistingFile) {
  directory.Write("OLD.DFT", "old\r\n");
  harness.Type("Y\rOLD.DFT\r");
  RunUntilKeysRunOut(harness, OfferSaveAsDefault);
  const std::string warning = "THIS FILE EXISTS!  OVERWRITE (Y/N)?";
  EXPECT_EQ(harness.Row(17), std::string(22, ' ') + warning);
  EXPECT_EQ(harness.AttributeAt(23, 17), ErrorAttribute);
  EXPECT_EQ(harness.AttributeAt(57, 17), ErrorAttribute);
  EXPECT_EQ(harness.Row(19), "    Entering Y will overwrite the file; N will allow you to either enter");
  EXPECT_EQ(harness.TextAt(1, 20, 55), " another filename or choose not to save these settings.");
  EXPECT_EQ(harness.AttributeAt(58, 20), FieldAttribute);
  EXPECT_EQ(directory.Read("OLD.DFT"), "old\r\n");
}

TEST_F(SaveOffer, DecliningRemovesTheRowsAndAsksAgain) {
  directory.Write("OLD.DFT", "old\r\n");
  harness.console.WriteAt(1, 25, "bottom");
  harness.Type("Y\rOLD.DFT\rN\r");
  RunUntilKeysRunOut(harness, OfferSaveAsDefault);
  EXPECT_EQ(harness.TextAt(1, 14, 50), "    Do you wish to save these settings as default?");
  EXPECT_EQ(harness.AttributeAt(53, 14), FieldAttribute);
  for (int row = 15; row <= 25; ++row) {
    EXPECT_EQ(harness.Row(row), row == 18 ? "bottom" : "") << "row " << row;
  }
  EXPECT_EQ(harness.state.SaveDefaultsAnswer.String(), "N");
}

}  // namespace
