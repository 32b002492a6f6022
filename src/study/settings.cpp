#include "study/settings.hpp"

#include "console/prompts.hpp"

namespace {

// The output name: the default shown in the field, typed over; upper-cased.
void AskOutputName(Context& context) {
  Console& console = context.console;
  StudyState& state = context.state;
  console.FieldColors();
  console.WriteAt(19, 12, Text(DefaultOutputName) + "   ");
  console.MoveCursor(19, 12);
  state.OutputName = console.ReadLine();
  if (state.OutputName.Empty()) state.OutputName = DefaultOutputName;
  console.NormalColors();
  state.OutputName = UpperCaseText(state.OutputName);
}

}  // namespace

void EnterOwnSettings(Context& context) {
  Console& console = context.console;
  StudyState& state = context.state;
  console.ClearScreen();

  console.WriteAt(5, 1, "How many stimuli do you have (min. of 5; max. of 225)?");
  PromptInteger(console, state.StimulusCountText, 5, MaxStimuli, 61, 1);
  state.StimulusCount = static_cast<std::uint8_t>(TextToInteger(state.StimulusCountText).value);
  state.PileCap = state.StimulusCount <= MaxPileCount ? state.StimulusCount : MaxPileCount;

  console.WriteAt(5, 3, "What is the maximum number of piles into which the stimuli can be sorted");
  console.WriteAt(2, 4, "(min. of 2; max. of " + IntToText(state.PileCap) + ")?");
  PromptInteger(console, state.MaxPilesText, 2, state.PileCap, 28, 4);
  state.MaxPiles = static_cast<std::uint8_t>(TextToInteger(state.MaxPilesText).value);

  console.WriteAt(5, 6, "What is the minimun number of piles into which the stimuli can be sorted");
  console.WriteAt(2, 7, "(min. of 2; max. of " + IntToText(state.MaxPiles) + ")?");
  PromptInteger(console, state.MinPilesText, 2, state.MaxPiles, 28, 7);

  console.WriteAt(5, 9, "Are the piles ranked for similarity (Y/N)?");
  PromptYesNo(console, state.RankedAnswer, YesNoMode, 49, 9);

  console.WriteAt(5, 11, "Enter the name of the output dataset (WARNING: the name must be a valid");
  console.WriteAt(2, 12, "DOS file name):");
  AskOutputName(context);
}
