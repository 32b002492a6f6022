// Saved blocks built to the exact format of the data set, from a subject's sorting: the
// piles of the stimuli and, in a ranked study, each pile's rank column. The matrix rules
// are spelled out here on their own, so that the builders and the reader are tested
// against an independent statement of what the program writes; the codes' texts are the
// program's one rule (CodeText).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "study_rules.hpp"

namespace sorting {

inline constexpr int NoPile = 0;

using Matrix = std::vector<std::vector<int>>;  // [row - 1][column - 1]

struct Sorting {
  std::string subjectId;
  int piles = 0;
  std::vector<int> pileOf;             // the pile of stimulus s at [s - 1], NoPile for none
  std::vector<std::vector<int>> rank;  // ranked: rank[p - 1][k - 1] = pile at position k, NoPile for X
};

// 0 for one stimulus or one pile, 1 for different piles, 9 where a stimulus has no pile.
inline Matrix UnrankedMatrix(const Sorting& sorting) {
  int count = static_cast<int>(sorting.pileOf.size());
  Matrix matrix(count, std::vector<int>(count, UnrankedMissingCode));
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      int a = sorting.pileOf[i];
      int b = sorting.pileOf[j];
      if (a != NoPile && b != NoPile) matrix[i][j] = a == b ? 0 : 1;
    }
  }
  return matrix;
}

// 0 on the diagonal, 1 for one pile, k + 1 where j's pile stands at position k of the
// column of i's pile (the search stops at the first X), 222 otherwise or without a pile.
inline Matrix RankedMatrix(const Sorting& sorting) {
  int count = static_cast<int>(sorting.pileOf.size());
  Matrix matrix(count, std::vector<int>(count, RankedMissingCode));
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      int a = sorting.pileOf[i];
      int b = sorting.pileOf[j];
      if (a == NoPile || b == NoPile) continue;
      if (i == j) {
        matrix[i][j] = 0;
      } else if (a == b) {
        matrix[i][j] = 1;
      } else {
        const auto& column = sorting.rank[a - 1];
        for (std::size_t k = 0; k < column.size() && column[k] != NoPile; ++k) {
          if (column[k] == b) {
            matrix[i][j] = static_cast<int>(k) + 2;
            break;
          }
        }
      }
    }
  }
  return matrix;
}

// The header line and the rows, each ended by `lineEnd`.
inline std::string BlockText(std::string_view subjectId, int piles, const Matrix& matrix, bool ranked,
                             std::string_view lineEnd = "\r\n") {
  std::string text(subjectId);
  text += ' ';
  text += std::to_string(piles);
  text += lineEnd;
  for (const auto& row : matrix) {
    for (int code : row) text += ::CodeText(ranked ? Form::Ranked : Form::Unranked, static_cast<std::uint8_t>(code));
    text += lineEnd;
  }
  return text;
}

inline std::string UnrankedBlock(const Sorting& sorting, std::string_view lineEnd = "\r\n") {
  return BlockText(sorting.subjectId, sorting.piles, UnrankedMatrix(sorting), false, lineEnd);
}
inline std::string RankedBlock(const Sorting& sorting, std::string_view lineEnd = "\r\n") {
  return BlockText(sorting.subjectId, sorting.piles, RankedMatrix(sorting), true, lineEnd);
}

}  // namespace sorting
