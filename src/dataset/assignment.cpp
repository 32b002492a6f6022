#include "dataset/assignment.hpp"

#include <algorithm>
#include <limits>

namespace dataset {

// The Hungarian method on the square matrix of costs max - weight (padded with max),
// with potentials u and v; the classic O(n^3) form that adds one row at a time.
std::vector<int> BestAssignment(const std::vector<std::vector<int>>& weight) {
  const int rows = static_cast<int>(weight.size());
  const int columns = rows == 0 ? 0 : static_cast<int>(weight[0].size());
  const int size = std::max(rows, columns);
  int most = 0;
  for (const auto& row : weight) {
    for (int value : row) most = std::max(most, value);
  }
  auto cost = [&](int row, int column) {
    bool real = row < rows && column < columns;
    return static_cast<long long>(most) - (real ? weight[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] : 0);
  };
  constexpr long long Infinite = std::numeric_limits<long long>::max() / 4;
  // Indices from 1; rowOf[c] is the row given column c, 0 for none.
  std::vector<long long> u(static_cast<std::size_t>(size) + 1, 0);
  std::vector<long long> v(static_cast<std::size_t>(size) + 1, 0);
  std::vector<int> rowOf(static_cast<std::size_t>(size) + 1, 0);
  std::vector<int> way(static_cast<std::size_t>(size) + 1, 0);
  for (int row = 1; row <= size; ++row) {
    rowOf[0] = row;
    int column = 0;
    std::vector<long long> least(static_cast<std::size_t>(size) + 1, Infinite);
    std::vector<bool> used(static_cast<std::size_t>(size) + 1, false);
    do {
      used[static_cast<std::size_t>(column)] = true;
      const int from = rowOf[static_cast<std::size_t>(column)];
      long long delta = Infinite;
      int next = 0;
      for (int c = 1; c <= size; ++c) {
        if (used[static_cast<std::size_t>(c)]) continue;
        long long reduced = cost(from - 1, c - 1) - u[static_cast<std::size_t>(from)] - v[static_cast<std::size_t>(c)];
        if (reduced < least[static_cast<std::size_t>(c)]) {
          least[static_cast<std::size_t>(c)] = reduced;
          way[static_cast<std::size_t>(c)] = column;
        }
        if (least[static_cast<std::size_t>(c)] < delta) {
          delta = least[static_cast<std::size_t>(c)];
          next = c;
        }
      }
      for (int c = 0; c <= size; ++c) {
        if (used[static_cast<std::size_t>(c)]) {
          u[static_cast<std::size_t>(rowOf[static_cast<std::size_t>(c)])] += delta;
          v[static_cast<std::size_t>(c)] -= delta;
        } else {
          least[static_cast<std::size_t>(c)] -= delta;
        }
      }
      column = next;
    } while (rowOf[static_cast<std::size_t>(column)] != 0);
    do {
      const int previous = way[static_cast<std::size_t>(column)];
      rowOf[static_cast<std::size_t>(column)] = rowOf[static_cast<std::size_t>(previous)];
      column = previous;
    } while (column != 0);
  }
  std::vector<int> columnOf(static_cast<std::size_t>(rows), -1);
  for (int c = 1; c <= size; ++c) {
    const int row = rowOf[static_cast<std::size_t>(c)];
    if (row >= 1 && row <= rows && c <= columns) columnOf[static_cast<std::size_t>(row - 1)] = c - 1;
  }
  return columnOf;
}

}  // namespace dataset
