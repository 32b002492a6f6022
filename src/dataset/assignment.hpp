// The best one-to-one pairing of rows with columns: each row gets at most one column and
// each column at most one row, so that the paired weights add up to the most. compare
// pairs the piles of two transcriptions by the stimuli they share with it.
#pragma once

#include <vector>

namespace dataset {

// weight[r][c] >= 0 for rows r and columns c (every row as long). The column paired with
// each row, or -1 for a row left over when there are more rows than columns.
std::vector<int> BestAssignment(const std::vector<std::vector<int>>& weight);

}  // namespace dataset
