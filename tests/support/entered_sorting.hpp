// Puts a sorting into the study state as entry would have left it, for the program's own
// matrix builders and writers.
#pragma once

#include "study_rules.hpp"
#include "state.hpp"
#include "support/sorting_blocks.hpp"

inline void EnterSorting(StudyState& state, const sorting::Sorting& subject) {
  state.SubjectId = subject.subjectId;
  state.PileCount = static_cast<std::uint8_t>(subject.piles);
  state.StimulusCount = static_cast<std::uint8_t>(subject.pileOf.size());
  for (std::size_t s = 0; s < subject.pileOf.size(); ++s) {
    int pile = subject.pileOf[s];
    state.PileOf[s + 1] = pile == sorting::NoPile ? Text(MissingMark) : IntToText(static_cast<std::int16_t>(pile));
  }
  for (std::size_t p = 0; p < subject.rank.size(); ++p) {
    for (std::size_t k = 0; k < subject.rank[p].size(); ++k) {
      int pile = subject.rank[p][k];
      state.RankTable[k + 1][p + 1] = pile == sorting::NoPile ? Text(MissingMark) : IntToText(static_cast<std::int16_t>(pile));
    }
  }
}
