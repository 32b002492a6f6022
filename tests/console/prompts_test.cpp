#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/prompts.hpp"
#include "support/harness.hpp"
#include "support/wait_frames.hpp"

namespace {

enum class Prompt { IntegerOrX, Integer, YesNoOrX, YesNo };

const char* NameOf(Prompt prompt) {
  switch (prompt) {
    case Prompt::IntegerOrX:
      return "PromptIntegerOrX";
    case Prompt::Integer:
      return "PromptInteger";
    case Prompt::YesNoOrX:
      return "PromptYesNoOrX";
    case Prompt::YesNo:
      return "PromptYesNo";
  }
  return "";
}

// `low` and `high` are the range of the integer prompts; `low` is the mode of the letter prompts.
void Ask(Harness& h, Prompt prompt, Text& answer, int low, int high, int column, int row) {
  auto c = static_cast<std::uint8_t>(column);
  auto r = static_cast<std::uint8_t>(row);
  auto l = static_cast<std::int16_t>(low);
  auto hi = static_cast<std::int16_t>(high);
  switch (prompt) {
    case Prompt::IntegerOrX:
      return PromptIntegerOrX(h.console, answer, l, hi, c, r);
    case Prompt::Integer:
      return PromptInteger(h.console, answer, l, hi, c, r);
    case Prompt::YesNoOrX:
      return PromptYesNoOrX(h.console, answer, static_cast<PromptMode>(low), c, r);
    case Prompt::YesNo:
      return PromptYesNo(h.console, answer, static_cast<PromptMode>(low), c, r);
  }
}

bool IsLetterPrompt(Prompt prompt) { return prompt == Prompt::YesNoOrX || prompt == Prompt::YesNo; }

const std::string IntegerError = "Your response must be an integer between 5 and 225.";
const std::string YesNoError = "Your response must be either Y or N.";
const std::string TrueFalseError = "Your response must be either T or F.";

struct AnswerCase {
  Prompt prompt;
  int low;  // the mode for the letter prompts
  int high;
  std::string typed;
  std::string answer;  // empty: refused with `error`
  std::string error;
};

TEST(Prompts, AcceptOnlyTheirAnswers) {
  const std::string ok;
  const AnswerCase cases[] = {
      {Prompt::Integer, 5, 225, "5", "5", ok},
      {Prompt::Integer, 5, 225, "225", "225", ok},
      {Prompt::Integer, 5, 225, " 5", " 5", ok},        // returned exactly as typed
      {Prompt::Integer, 5, 225, "+5", "+5", ok},
      {Prompt::Integer, 5, 225, "$E1", "$E1", ok},
      {Prompt::Integer, 5, 225, "65541", "65541", ok},  // 2^16 + 5: its low 16 bits are 5
      {Prompt::Integer, 5, 225, "4", "", IntegerError},
      {Prompt::Integer, 5, 225, "226", "", IntegerError},
      {Prompt::Integer, 5, 225, "5 ", "", IntegerError},
      {Prompt::Integer, 5, 225, "", "", IntegerError},
      {Prompt::Integer, 5, 225, "x", "", IntegerError},
      {Prompt::Integer, 5, 225, "X", "", IntegerError},
      {Prompt::Integer, -3, -1, "-2", "-2", ok},
      {Prompt::Integer, -3, -1, "", "", "Your response must be an integer between -3 and -1."},
      {Prompt::IntegerOrX, 5, 225, "7", "7", ok},
      {Prompt::IntegerOrX, 5, 225, "x", ".", ok},
      {Prompt::IntegerOrX, 5, 225, "X", ".", ok},
      {Prompt::IntegerOrX, 5, 225, "X ", "", IntegerError},
      {Prompt::IntegerOrX, 5, 225, "xx", "", IntegerError},
      {Prompt::IntegerOrX, -5, 5, "X", "X", ok},  // a range holding 0 takes X as the number 0
      {Prompt::YesNo, 1, 0, "y", "Y", ok},
      {Prompt::YesNo, 1, 0, "Y", "Y", ok},
      {Prompt::YesNo, 1, 0, "n", "N", ok},
      {Prompt::YesNo, 1, 0, "N", "N", ok},
      {Prompt::YesNo, 1, 0, "yes", "", YesNoError},
      {Prompt::YesNo, 1, 0, " Y", "", YesNoError},
      {Prompt::YesNo, 1, 0, "Y ", "", YesNoError},
      {Prompt::YesNo, 1, 0, "T", "", YesNoError},
      {Prompt::YesNo, 1, 0, "x", "", YesNoError},
      {Prompt::YesNo, 1, 0, "", "", YesNoError},
      {Prompt::YesNo, 2, 0, "t", "T", ok},
      {Prompt::YesNo, 2, 0, "F", "F", ok},
      {Prompt::YesNo, 0, 0, "f", "F", ok},  // every mode but 1 asks for T or F
      {Prompt::YesNo, 2, 0, "y", "", TrueFalseError},
      {Prompt::YesNoOrX, 1, 0, "x", ".", ok},
      {Prompt::YesNoOrX, 1, 0, "X", ".", ok},
      {Prompt::YesNoOrX, 1, 0, "n", "N", ok},
      {Prompt::YesNoOrX, 2, 0, "x", ".", ok},
      {Prompt::YesNoOrX, 2, 0, "X", ".", ok},
      {Prompt::YesNoOrX, 1, 0, "X ", "", YesNoError},
      {Prompt::YesNoOrX, 2, 0, "n", "", TrueFalseError},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(std::string(NameOf(c.prompt)) + " (" + std::to_string(c.low) + ", " + std::to_string(c.high) +
                 ") typed \"" + c.typed + "\"");
    Harness h;
    h.Type(c.typed + "\r");
    Text answer = "previous";
    // Refused, the prompt waits for an Enter that was never typed.
    const int exitCode = ExitOf([&] { Ask(h, c.prompt, answer, c.low, c.high, 10, 5); }).code;
    if (c.answer.empty()) {
      EXPECT_EQ(exitCode, ExitEndOfInput) << "accepted as \"" << answer.String() << "\"";
      const int errorRow = IsLetterPrompt(c.prompt) ? 8 : 7;
      EXPECT_EQ(h.Row(errorRow), std::string(40 - c.error.size() / 2 - 1, ' ') + c.error);
    } else {
      EXPECT_EQ(exitCode, -1);
      EXPECT_EQ(answer.String(), c.answer);
    }
  }
}

struct RefusalCase {
  Prompt prompt;
  int low;  // the mode for the letter prompts
  int high;
  std::string wrong;
  std::string right;
  std::string error;
  int errorColumn;
  int fieldWidth;
};

// The screen through one refusal: the lines under the field, the wait, and the rows after.
TEST(Prompts, RefuseOnTwoRowsUnderTheFieldAndDeleteThem) {
  const RefusalCase cases[] = {
      {Prompt::Integer, 1, 25, "30", "7", "Your response must be an integer between 1 and 25.", 15, 2},
      {Prompt::IntegerOrX, 1, 25, "X ", "x", "Your response must be an integer between 1 and 25.", 15, 2},
      {Prompt::YesNo, 1, 0, "q", "y", YesNoError, 22, 1},
      {Prompt::YesNoOrX, 2, 0, "y", "t", TrueFalseError, 22, 1},
  };
  const std::string waitLine = "Press <enter> to continue.";
  for (const RefusalCase& c : cases) {
    const int errorRow = IsLetterPrompt(c.prompt) ? 8 : 7;
    SCOPED_TRACE(std::string(NameOf(c.prompt)) + " at (10, 5) typed \"" + c.wrong + "\"");
    Text answer;
    const int errorEnd = c.errorColumn + static_cast<int>(c.error.size()) - 1;

    // At the wait: the error line in ErrorColors, the wait line in FieldColors, and what
    // is typed there echoed behind it in FieldColors.
    FrameExpectation waiting{
        .rows = {{5, "r05      " + c.wrong.substr(0, c.wrong.find_last_not_of(' ') + 1)},
                 {errorRow, RowMark(errorRow) + std::string(c.errorColumn - 4, ' ') + c.error},
                 {errorRow + 1, RowMark(errorRow + 1) + std::string(23, ' ') + waitLine + "ab"}},
        .attributes = {{c.errorColumn, errorRow, ErrorAttribute}, {errorEnd, errorRow, ErrorAttribute}},
        .cursor = PositionOf(55, errorRow + 1)};
    for (int column : {27, 52, 53, 54}) waiting.attributes.push_back({column, errorRow + 1, FieldAttribute});

    // Asking again: both rows gone, the rows below up by two, the field drawn anew.
    FrameExpectation again{.attributes = {{1, 24, NormalAttribute},
                                          {80, 25, NormalAttribute},
                                          {10, 5, FieldAttribute},
                                          {9 + c.fieldWidth, 5, FieldAttribute},
                                          {10 + c.fieldWidth, 5, NormalAttribute}},
                           .cursor = ScreenPosition{10, 5}};
    for (int row = 1; row < errorRow; ++row) again.rows.push_back({row, RowMark(row)});
    for (int row = errorRow; row <= 23; ++row) again.rows.push_back({row, RowMark(row + 2)});
    again.rows.push_back({24, ""});
    again.rows.push_back({25, ""});

    Harness h;
    h.MarkRows();
    ExpectFramesAtWaits(h, {{c.wrong + "\rab", waiting}, {"\r", again}},
                        [&] { Ask(h, c.prompt, answer, c.low, c.high, 10, 5); },
                        c.right + "\r");  // accepted at the second try
    EXPECT_EQ(h.keys.Remaining(), 0u);
  }
}

// What an accepted answer leaves: its echo in the field, NormalColors, and the cursor in
// column 1 of the row below the echo.
TEST(Prompts, LeaveNormalColorsAndTheCursorBelowTheAnswer) {
  const Prompt prompts[] = {Prompt::IntegerOrX, Prompt::Integer, Prompt::YesNoOrX, Prompt::YesNo};
  for (Prompt prompt : prompts) {
    SCOPED_TRACE(NameOf(prompt));
    Harness h;
    h.MarkRows();
    h.Type(IsLetterPrompt(prompt) ? "n\r" : "12\r");
    Text answer;
    Ask(h, prompt, answer, 1, 25, 78, 20);
    EXPECT_EQ(h.TextAt(78, 20, 2), IsLetterPrompt(prompt) ? "n " : "12");
    EXPECT_EQ(h.AttributeAt(78, 20), FieldAttribute);
    EXPECT_EQ(h.AttributeAt(79, 20), IsLetterPrompt(prompt) ? NormalAttribute : FieldAttribute);
    EXPECT_EQ(h.screen.CurrentAttribute(), NormalAttribute);
    EXPECT_EQ(h.screen.CursorColumn(), 1);
    EXPECT_EQ(h.screen.CursorRow(), 21);
    EXPECT_EQ(h.Row(21), "r21");
  }
}

// The integer prompts clear the field's row in the colours they are called in; the
// letter prompts select NormalColors first.
TEST(Prompts, ClearTheFieldRowInTheirColours) {
  struct Case {
    Prompt prompt;
    std::uint8_t cleared;
  };
  const Case cases[] = {
      {Prompt::Integer, 0x1E},
      {Prompt::IntegerOrX, 0x1E},
      {Prompt::YesNo, NormalAttribute},
      {Prompt::YesNoOrX, NormalAttribute},
  };
  for (const Case& c : cases) {
    Harness h;
    h.console.WriteAt(1, 5, std::string(80, '#'));
    h.screen.SetCurrentAttribute(0x1E);
    h.Type(IsLetterPrompt(c.prompt) ? "y\r" : "3\r");
    Text answer;
    Ask(h, c.prompt, answer, 1, 25, 10, 5);
    EXPECT_EQ(h.Row(5), std::string(9, '#') + (IsLetterPrompt(c.prompt) ? "y" : "3")) << NameOf(c.prompt);
    EXPECT_EQ(h.AttributeAt(80, 5), c.cleared) << NameOf(c.prompt);
  }
}

// An answer that ran past column 80 leaves its second row when the field is drawn again.
TEST(Prompts, RedrawClearsOnlyTheFieldRow) {
  Harness h;
  h.Type("1234567890\r\r");
  Text answer;
  EXPECT_THROW(PromptInteger(h.console, answer, 1, 25, 75, 5), ProgramExit);
  EXPECT_EQ(h.Row(5), "");
  EXPECT_EQ(h.Row(6), "7890");
}

}  // namespace
