#include "analysis/bootstrap.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

namespace analysis {

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// A set of leaves (from 1) as bits, so that clusters compare and hash as words.
using LeafSet = std::vector<std::uint64_t>;

struct LeafSetHash {
  std::size_t operator()(const LeafSet& set) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15u;
    for (std::uint64_t word : set) hash = (hash ^ word) * 0x100000001B3u;
    return static_cast<std::size_t>(hash);
  }
};

// The bits of the leaves (from 1) of a cluster of a tree of leafCount leaves.
LeafSet LeavesAsSet(const std::vector<int>& leaves, int leafCount) {
  LeafSet set(At((leafCount + 63) / 64), 0);
  for (int leaf : leaves) set[At((leaf - 1) / 64)] |= std::uint64_t{1} << ((leaf - 1) % 64);
  return set;
}

// The groups of CutTree as lists of leaves (from 0), group g at [g - 1].
std::vector<std::vector<int>> Groups(const Tree& tree, int k) {
  std::vector<int> group = CutTree(tree, k);
  std::vector<std::vector<int>> groups(At(k));
  for (int leaf = 0; leaf < tree.leaves; ++leaf) groups[At(group[At(leaf)] - 1)].push_back(leaf);
  return groups;
}

// The highest Jaccard index of `group` (leaves from 0) with any group of a cut, given
// as each leaf's group number (from 1) in `groupOf`.
double BestJaccard(const std::vector<int>& group, const std::vector<int>& groupOf, int groupCount) {
  std::vector<int> shared(At(groupCount + 1), 0);
  std::vector<int> sizes(At(groupCount + 1), 0);
  for (int g : groupOf) ++sizes[At(g)];
  for (int leaf : group) ++shared[At(groupOf[At(leaf)])];
  double best = 0.0;
  for (int g = 1; g <= groupCount; ++g) {
    double together = shared[At(g)];
    double either = static_cast<double>(group.size()) + sizes[At(g)] - together;
    best = std::max(best, together / either);
  }
  return best;
}

}  // namespace

std::uint64_t UniformIndex(std::mt19937_64& engine, std::uint64_t count) {
  // 2^64 mod count, computed in 64 bits: (2^64 - count) mod count.
  std::uint64_t excess = (std::uint64_t{0} - count) % count;
  std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - excess;  // 2^64 - excess - 1
  for (;;) {
    std::uint64_t draw = engine();
    if (excess == 0 || draw <= limit) return draw % count;
  }
}

Bootstrap BootstrapSupport(const std::vector<SubjectSort>& sorts, const std::vector<int>& kept, const Tree& observed,
                           const BootstrapOptions& options, const BootstrapProgress& progress) {
  Bootstrap result;
  result.resamples = options.resamples;
  const int leaves = observed.leaves;
  const int stimulusCount = sorts.empty() ? 0 : static_cast<int>(sorts.front().pileOf.size());

  std::unordered_map<LeafSet, int, LeafSetHash> rowOfCluster;
  std::vector<std::vector<int>> observedMembers = MergeMembers(observed);
  for (std::size_t row = 0; row < observedMembers.size(); ++row) {
    rowOfCluster.emplace(LeavesAsSet(observedMembers[row], leaves), static_cast<int>(row));
  }
  std::vector<std::uint64_t> containing(observedMembers.size(), 0);
  std::vector<std::vector<int>> observedGroups;
  if (options.clusters > 0) observedGroups = Groups(observed, options.clusters);
  std::vector<double> jaccardSum(observedGroups.size(), 0.0);

  std::mt19937_64 engine(options.seed);
  std::vector<std::uint32_t> draws(sorts.size());
  const std::uint64_t redrawLimit = 10 * static_cast<std::uint64_t>(std::max(options.resamples, 1));
  for (int resample = 0; resample < options.resamples;) {
    std::fill(draws.begin(), draws.end(), 0);
    for (std::size_t draw = 0; draw < sorts.size(); ++draw) ++draws[UniformIndex(engine, sorts.size())];
    CoSorting counts(stimulusCount);
    for (std::size_t s = 0; s < sorts.size(); ++s) counts.Add(sorts[s], draws[s]);
    bool complete = true;
    for (std::size_t a = 0; a < kept.size() && complete; ++a) {
      for (std::size_t b = a + 1; b < kept.size() && complete; ++b) complete = counts.Placed(kept[a], kept[b]) > 0;
    }
    if (!complete) {
      if (++result.redrawn > redrawLimit) {
        throw BootstrapFailure("more than " + std::to_string(redrawLimit) +
                               " resamples had pairs of stimuli that no drawn subject placed both of");
      }
      continue;
    }
    Tree tree = AverageLinkage(Dissimilarity(counts, kept));
    for (const auto& members : MergeMembers(tree)) {
      auto found = rowOfCluster.find(LeavesAsSet(members, leaves));
      if (found != rowOfCluster.end()) ++containing[At(found->second)];
    }
    if (!observedGroups.empty()) {
      std::vector<int> groupOf = CutTree(tree, options.clusters);
      for (std::size_t g = 0; g < observedGroups.size(); ++g) {
        jaccardSum[g] += BestJaccard(observedGroups[g], groupOf, options.clusters);
      }
    }
    ++resample;
    if (progress) progress(resample, options.resamples);
  }
  double total = options.resamples;
  for (std::uint64_t count : containing) result.support.push_back(total > 0 ? static_cast<double>(count) / total : 0.0);
  for (double sum : jaccardSum) result.jaccard.push_back(total > 0 ? sum / total : 0.0);
  return result;
}

}  // namespace analysis
