// What the pictures draw, as plain numbers from the analysis. Stimuli are numbered from
// 1 in `order` and `merges`; vectors indexed by stimulus start at stimulus 1.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "plot/geometry.hpp"

namespace plot {

constexpr double NotKnown = std::numeric_limits<double>::quiet_NaN();

struct MapInput {
  std::vector<std::string> names;
  std::vector<Point> coordinates;  // dimensions 1 and 2 of classical MDS
  std::vector<int> clusters;       // each stimulus's cluster from 1; empty when none was asked for
  // The goodness of fit as cmdscale gives it: the two dimensions' eigenvalues over the sum
  // of the absolute eigenvalues, and over the sum of the positive ones.
  double fitAbsolute = NotKnown;
  double fitPositive = NotKnown;
  // Each dimension's eigenvalue over the sum of the absolute eigenvalues.
  std::array<double, 2> dimensionShares{NotKnown, NotKnown};
};

struct TreeInput {
  std::vector<std::string> names;
  // Average-linkage merges in hclust's convention: -i is stimulus i, j > 0 the j-th merge.
  std::vector<std::array<int, 2>> merges;
  std::vector<double> heights;  // of each merge, never decreasing
  std::vector<int> order;       // the stimuli from the first leaf to the last
  std::vector<double> supports; // share of bootstrap resamples holding each merge's cluster; empty when none
  int resamples = 0;
  std::vector<int> clusters;    // as in MapInput
};

struct HeatMapInput {
  std::vector<std::string> names;
  std::vector<double> proportions;  // N x N by rows; NaN where no subject placed both
  std::vector<int> order;           // rows and columns in this order (the tree's leaves)
  std::vector<int> clusters;        // as in MapInput; outlined on the diagonal
};

}  // namespace plot
