// Average-linkage (UPGMA) hierarchical clustering, laid out as R's hclust lays out its
// result, so a table written from it loads into R as an hclust object.
//
// The tree of n leaves has n - 1 merges, lowest first. Merge row m (from 1) joins two
// nodes: a leaf is -s (s the leaf's number, from 1), an earlier merge is its row number.
// Within a row, as hclust orders it: a leaf before a merge, the lower leaf first of two
// leaves, the earlier merge first of two merges. `order` lists the leaves as a dendrogram
// draws them: from the last merge down, each row's first node to the left.
//
// Ties: the nearest-neighbour chain keeps the cluster it came from when that one is
// among the nearest, otherwise takes the lowest-numbered nearest cluster (a cluster is
// numbered by its lowest leaf); merges of equal height keep the order the chain found
// them. On data without ties the tree is R's, merge for merge.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "analysis/square_matrix.hpp"

namespace analysis {

struct Tree {
  int leaves = 0;
  std::vector<std::array<int, 2>> merge;  // n - 1 rows, hclust's convention
  std::vector<double> height;             // of each merge, non-decreasing
  std::vector<int> order;                 // the leaves (from 1) left to right

  int Merges() const { return static_cast<int>(merge.size()); }
};

// UPGMA by the nearest-neighbour chain, O(n^2) time. `dissimilarity` is symmetric.
Tree AverageLinkage(const SquareMatrix& dissimilarity);

// The leaves (from 1, ascending) under each merge row, at [row - 1].
std::vector<std::vector<int>> MergeMembers(const Tree& tree);

// The k groups the tree falls into when its last k - 1 merges are undone, as R's
// cutree(tree, k) numbers them: leaf s (from 0) in group [s], groups from 1 in the
// order of their first leaf. 1 <= k <= leaves.
std::vector<int> CutTree(const Tree& tree, int k);

// The height at which each pair of leaves first joins (R's cophenetic), 0 on the diagonal.
SquareMatrix Cophenetic(const Tree& tree);

// Pearson's correlation of two symmetric matrices over the pairs above the diagonal;
// none when either is constant there. The cophenetic correlation is this of the
// dissimilarity and Cophenetic(tree).
std::optional<double> PairCorrelation(const SquareMatrix& first, const SquareMatrix& second);

}  // namespace analysis
