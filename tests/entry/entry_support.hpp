// What the entry screens' tests share: PileOf as one line.
#pragma once

#include <string>

#include "state.hpp"

// PileOf[1..StimulusCount], each entry followed by a blank.
inline std::string PileOfText(const StudyState& state) {
  std::string text;
  for (int s = 1; s <= state.StimulusCount; ++s) text += state.PileOf[s].String() + " ";
  return text;
}
