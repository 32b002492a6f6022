// Rank entry: for each pile of the current subject, the experimenter types the other
// piles in order of their similarity to it, and confirms each pile's column.
#pragma once

#include <cstdint>

#include "context.hpp"

// Where position k of a rank column is drawn: the two-cell answer field at
// (fieldColumn, row) and the label "k:" from labelColumn, so that its colon stands two
// columns left of the field. Eleven positions a column: 15, 25 and 35 for positions
// 1-11, 12-22 and 23-24, rows 5 to 15.
struct RankPlace {
  std::uint8_t fieldColumn;
  std::uint8_t labelColumn;
  std::uint8_t row;
};
RankPlace RankPlaceOf(std::uint8_t position);

// The row of "Is this column correct (Y/N)?": two below the last position's row
// (row 6 when a column has no positions).
std::uint8_t RankQuestionRow(std::uint8_t positionCount);

// Fills RankTable[1 .. PileCount - 1][p] for every pile p of the current subject, each
// rank in its plain decimal form (02 is stored as 2) or MissingMark for X. Refuses the
// current pile and a pile given twice in one column; returns when every column is
// confirmed. Positions from PileCount on are left as they are.
void EnterRanks(Context& context);
