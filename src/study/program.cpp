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

  CheckDataSetWritable(context);
  RunSubjectLoop(context);
}
