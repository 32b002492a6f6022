#include "analysis/clustering.hpp"

#include "analysis/correlation.hpp"

#include <algorithm>
#include <numeric>

namespace analysis {

namespace {

// A merge as the chain finds it: the two slots (a cluster lives in the slot of its lowest
// leaf), the nodes they held (-leaf, or the index of the found merge plus 1), the height.
struct FoundMerge {
  int lowSlot;
  int highSlot;
  int lowNode;
  int highNode;
  double height;
};

std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

Tree AverageLinkage(const SquareMatrix& dissimilarity) {
  const int n = dissimilarity.size;
  Tree tree;
  tree.leaves = n;
  if (n < 2) {
    if (n == 1) tree.order = {1};
    return tree;
  }
  SquareMatrix distance = dissimilarity;
  std::vector<int> members(At(n), 1);
  std::vector<int> node(At(n));
  std::vector<int> active(At(n));  // the live slots, ascending
  for (int s = 0; s < n; ++s) {
    node[At(s)] = -(s + 1);
    active[At(s)] = s;
  }
  std::vector<FoundMerge> found;
  found.reserve(At(n - 1));
  std::vector<int> chain;
  while (active.size() > 1) {
    if (chain.empty()) chain.push_back(active.front());
    for (;;) {
      int top = chain.back();
      int previous = chain.size() >= 2 ? chain[chain.size() - 2] : -1;
      int nearest = -1;
      double best = 0.0;
      for (int other : active) {
        if (other == top) continue;
        double d = distance(top, other);
        if (nearest < 0 || d < best) {
          nearest = other;
          best = d;
        }
      }
      if (previous >= 0 && distance(top, previous) <= best) nearest = previous;
      if (nearest != previous) {
        chain.push_back(nearest);
        continue;
      }
      chain.resize(chain.size() - 2);
      int low = std::min(top, previous);
      int high = std::max(top, previous);
      found.push_back({low, high, node[At(low)], node[At(high)], distance(top, previous)});
      // Lance and Williams: the joined cluster's distance is the size-weighted mean.
      double lowSize = members[At(low)];
      double highSize = members[At(high)];
      for (int other : active) {
        if (other == low || other == high) continue;
        double joined = (lowSize * distance(low, other) + highSize * distance(high, other)) / (lowSize + highSize);
        distance(low, other) = joined;
        distance(other, low) = joined;
      }
      members[At(low)] += members[At(high)];
      node[At(low)] = static_cast<int>(found.size());
      active.erase(std::find(active.begin(), active.end(), high));
      break;
    }
  }

  // Lowest first; a merge never comes before the merges it joins, since (average linkage
  // being reducible) its height is at least theirs and the sort keeps equal ones in order.
  std::vector<int> byHeight(found.size());
  std::iota(byHeight.begin(), byHeight.end(), 0);
  std::stable_sort(byHeight.begin(), byHeight.end(),
                   [&](int a, int b) { return found[At(a)].height < found[At(b)].height; });
  std::vector<int> rowOfFound(found.size());
  for (std::size_t row = 0; row < byHeight.size(); ++row) rowOfFound[At(byHeight[row])] = static_cast<int>(row) + 1;
  auto rowNode = [&](int foundNode) { return foundNode < 0 ? foundNode : rowOfFound[At(foundNode - 1)]; };
  for (int index : byHeight) {
    const FoundMerge& merge = found[At(index)];
    int first = rowNode(merge.lowNode);
    int second = rowNode(merge.highNode);
    // Leaves first (the lower leaf first: -1 before -3), then the earlier merge.
    bool swap = (first > 0 && second < 0) || (first < 0 && second < 0 && first < second) ||
                (first > 0 && second > 0 && first > second);
    if (swap) std::swap(first, second);
    tree.merge.push_back({first, second});
    tree.height.push_back(merge.height);
  }

  // Left to right: each merge replaced by its two nodes, first then second.
  std::vector<int> pending = {n - 1};
  while (!pending.empty()) {
    int node = pending.back();
    pending.pop_back();
    if (node < 0) {
      tree.order.push_back(-node);
      continue;
    }
    const auto& row = tree.merge[At(node - 1)];
    pending.push_back(row[1]);
    pending.push_back(row[0]);
  }
  return tree;
}

std::vector<std::vector<int>> MergeMembers(const Tree& tree) {
  std::vector<std::vector<int>> members(tree.merge.size());
  for (std::size_t row = 0; row < tree.merge.size(); ++row) {
    for (int node : tree.merge[row]) {
      if (node < 0) {
        members[row].push_back(-node);
      } else {
        const auto& earlier = members[At(node - 1)];
        members[row].insert(members[row].end(), earlier.begin(), earlier.end());
      }
    }
    std::sort(members[row].begin(), members[row].end());
  }
  return members;
}

std::vector<int> CutTree(const Tree& tree, int k) {
  // Union of the first n - k merges, each leaf pointing at a representative.
  std::vector<int> parent(At(tree.leaves));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int leaf) {
    while (parent[At(leaf)] != leaf) leaf = parent[At(leaf)] = parent[At(parent[At(leaf)])];
    return leaf;
  };
  std::vector<int> leafOfNode(tree.merge.size());
  for (int row = 0; row < tree.leaves - k; ++row) {
    int sides[2];
    for (int side = 0; side < 2; ++side) {
      int node = tree.merge[At(row)][At(side)];
      sides[side] = root(node < 0 ? -node - 1 : leafOfNode[At(node - 1)]);
    }
    parent[At(sides[1])] = sides[0];
    leafOfNode[At(row)] = sides[0];
  }
  std::vector<int> group(At(tree.leaves), 0);
  std::vector<int> groupOfRoot(At(tree.leaves), 0);
  int groups = 0;
  for (int leaf = 0; leaf < tree.leaves; ++leaf) {
    int& number = groupOfRoot[At(root(leaf))];
    if (number == 0) number = ++groups;
    group[At(leaf)] = number;
  }
  return group;
}

SquareMatrix Cophenetic(const Tree& tree) {
  SquareMatrix heights(tree.leaves);
  std::vector<std::vector<int>> members(tree.merge.size());
  for (std::size_t row = 0; row < tree.merge.size(); ++row) {
    std::vector<int> sides[2];
    for (int side = 0; side < 2; ++side) {
      int node = tree.merge[row][At(side)];
      sides[side] = node < 0 ? std::vector<int>{-node - 1} : std::move(members[At(node - 1)]);
    }
    for (int a : sides[0]) {
      for (int b : sides[1]) {
        heights(a, b) = tree.height[row];
        heights(b, a) = tree.height[row];
      }
    }
    members[row] = std::move(sides[0]);
    members[row].insert(members[row].end(), sides[1].begin(), sides[1].end());
  }
  return heights;
}

std::optional<double> PairCorrelation(const SquareMatrix& first, const SquareMatrix& second) {
  std::vector<double> firstPairs;
  std::vector<double> secondPairs;
  for (int i = 0; i < first.size; ++i) {
    for (int j = i + 1; j < first.size; ++j) {
      firstPairs.push_back(first(i, j));
      secondPairs.push_back(second(i, j));
    }
  }
  return Correlation(firstPairs, secondPairs);
}

}  // namespace analysis
