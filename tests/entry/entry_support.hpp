// What the entry screens' tests share: running a routine until the scripted keys run
// out, so a test can look at the screen it waits on, and PileOf as one line.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "state.hpp"

template <typename Routine>
void RunUntilKeysRunOut(Routine routine) {
  try {
    routine();
    ADD_FAILURE() << "the routine returned before the keys ran out";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, ExitEndOfInput);
  }
}

// PileOf[1..StimulusCount], each entry followed by a blank.
inline std::string PileOfText(const StudyState& state) {
  std::string text;
  for (int s = 1; s <= state.StimulusCount; ++s) text += state.PileOf[s].String() + " ";
  return text;
}
