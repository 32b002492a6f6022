#include "study/program.hpp"

#include "console/prompts.hpp"
#include "proximity/writers.hpp"
#include "study/banner.hpp"
#include "study/defaults.hpp"
#include "study/settings.hpp"
#include "study/subjects.hpp"

Text FirstArgument(std::string_view commandTail) {
  auto isSeparator = [](char byte) { return static_cast<unsigned char>(byte) <= 32; };
  std::size_t start = 0;
  while (start < commandTail.size() && isSeparator(commandTail[start])) ++start;
  std::size_t end = start;
  while (end < commandTail.size() && !isSeparator(commandTail[end])) ++end;
  return Text(commandTail.substr(start, end - start));
}

void ShowInterruptedSave(Console& console, std::string_view note) {
  console.ClearScreen();
  // Wrapped at word ends within columns 5 to 76.
  constexpr std::size_t Width = 72;
  std::uint8_t row = 8;
  while (!note.empty() && row < 20) {
    std::size_t length = note.size();
    if (length > Width) {
      length = note.rfind(' ', Width);
      if (length == std::string_view::npos || length == 0) length = Width;
    }
    console.WriteAt(5, row++, note.substr(0, length));
    note.remove_prefix(length);
    while (!note.empty() && note.front() == ' ') note.remove_prefix(1);
  }
  console.WriteAt(5, 23, "Press <enter> to continue.");
  console.WaitForEnter();
}

void RunMainRoutine(Context& context, std::string_view commandTail) {
  Console& console = context.console;
  StudyState& state = context.state;

  console.ClearScreen();
  console.NormalColors();
  ShowBanner(context);
  console.WaitForEnter();
  console.ClearScreen();

  state.DefaultsName = FirstArgument(commandTail);
  if (!state.DefaultsName.Empty()) {
    state.UseDefaultsAnswer = "Y";
  } else {
    console.WriteAt(5, 10, "Do you wish to use default settings?  ");
    PromptYesNo(console, state.UseDefaultsAnswer, PromptMode::YesNo, 43, 10);
  }
  if (state.UseDefaultsAnswer == "Y") RunDefaultsDialog(context);
  if (state.UseDefaultsAnswer == "N") EnterOwnSettings(context);

  state.StimulusCount = AnswerNumber(state.StimulusCountText);
  state.MaxPiles = AnswerNumber(state.MaxPilesText);
  state.MinPiles = AnswerNumber(state.MinPilesText);
  state.PileCap = PileCapOf(state.StimulusCount);

  const std::string note = CheckDataSetWritable(context);
  if (!note.empty()) ShowInterruptedSave(console, note);
  RunSubjectLoop(context);
}
