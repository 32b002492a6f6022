// The two builders of the current subject's proximity matrix. Both read PileOf (and, in
// the ranked form, PileCount and RankTable) and write every cell of Proximity: the
// missing code everywhere, then the codes of rows and columns 1 to StimulusCount. They
// draw nothing and allocate nothing.
#pragma once

#include "state.hpp"

// Codes: 0 for one stimulus or two in one pile, 1 for different piles, and
// UnrankedMissingCode when either stimulus has no pile (its own cell included).
// The result is symmetric.
void BuildUnrankedProximity(StudyState& state);

// Codes: 0 for one stimulus, 1 for two in one pile, k + 1 when j's pile stands at
// position k of the rank column of i's pile, and RankedMissingCode when either stimulus
// has no pile or the search of that column meets an X (or ends at position
// PileCount - 1) first. Cell [i][j] looks in i's column, [j][i] in j's.
void BuildRankedProximity(StudyState& state);
