// A dense n x n matrix of doubles, row-major, rows and columns from 0. The analysis keeps
// dissimilarities, cophenetic heights and agreements in it; every one is symmetric.
#pragma once

#include <cstddef>
#include <vector>

namespace analysis {

struct SquareMatrix {
  int size = 0;
  std::vector<double> values;  // size * size, row i at [i * size, (i + 1) * size)

  SquareMatrix() = default;
  explicit SquareMatrix(int n, double fill = 0.0)
      : size(n), values(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), fill) {}
  double& operator()(int row, int column) { return values[Index(row, column)]; }
  double operator()(int row, int column) const { return values[Index(row, column)]; }

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(size) + static_cast<std::size_t>(column);
  }
};

}  // namespace analysis
