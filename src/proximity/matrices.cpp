#include "proximity/matrices.hpp"

#include <algorithm>

namespace {

// Fills every cell with missingCode, then gives each pair of placed stimuli among the
// first StimulusCount its code: SameStimulusCode on the diagonal, samePileCode for one
// pile, and otherPileCode(pile of i, pile of j) for different piles.
template <typename OtherPileCode>
void BuildProximity(StudyState& state, std::uint8_t missingCode, std::uint8_t samePileCode,
                    OtherPileCode otherPileCode) {
  for (auto& row : state.Proximity) row.fill(missingCode);
  const int count = state.StimulusCount;
  for (int i = 1; i <= count; ++i) {
    const PileText& pileOfI = state.PileOf[static_cast<std::size_t>(i)];
    if (pileOfI == MissingMark) continue;
    for (int j = 1; j <= count; ++j) {
      const PileText& pileOfJ = state.PileOf[static_cast<std::size_t>(j)];
      if (pileOfJ == MissingMark) continue;
      std::uint8_t code = SameStimulusCode;
      if (i != j) code = pileOfI == pileOfJ ? samePileCode : otherPileCode(pileOfI, pileOfJ);
      state.Proximity[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = code;
    }
  }
}

// The code for a stimulus of fromPile and one of the other pile toPile: position k of
// fromPile's rank column gives k + 1. The first X ends the search, as does position
// PileCount - 1; positions beyond it belong to earlier subjects.
std::uint8_t RankedCode(const StudyState& state, const PileText& fromPile, const PileText& toPile) {
  const int pile = TextToInteger(fromPile).value;
  if (pile < 1 || pile > MaxPileCount) return RankedMissingCode;
  const int lastPosition = std::min(state.PileCount - 1, MaxPileCount);
  for (int position = 1; position <= lastPosition; ++position) {
    const PileText& rank = state.RankTable[static_cast<std::size_t>(position)][static_cast<std::size_t>(pile)];
    if (rank == MissingMark) return RankedMissingCode;
    if (rank == toPile) return static_cast<std::uint8_t>(position + 1);
  }
  return RankedMissingCode;
}

}  // namespace

void BuildUnrankedProximity(StudyState& state) {
  BuildProximity(state, UnrankedMissingCode, UnrankedSamePileCode,
                 [](const PileText&, const PileText&) { return UnrankedOtherPileCode; });
}

void BuildRankedProximity(StudyState& state) {
  BuildProximity(state, RankedMissingCode, RankedSamePileCode,
                 [&state](const PileText& fromPile, const PileText& toPile) {
                   return RankedCode(state, fromPile, toPile);
                 });
}
