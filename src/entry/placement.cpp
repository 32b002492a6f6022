#include "entry/placement.hpp"

#include "console/prompts.hpp"

PileText PlacementOf(const Text& answer) {
  if (answer == MissingMark) return MissingMark;
  return IntToText(TextToInteger(answer).value);
}
