// How stable the tree is when the subjects are drawn again. Each resample draws as many
// subjects as the study has, with replacement, counts their sorts (a subject drawn twice
// counts twice), and clusters the resample's dissimilarities by average linkage.
//
// The draws are reproducible on every platform: std::mt19937_64 seeded with `seed`
// (its output is fixed by the C++ standard), and a subject index from one 64-bit output
// x by rejection: x is drawn again while x >= 2^64 - (2^64 mod S), then index = x mod S.
// A resample in which some pair has no data cannot be clustered; it is drawn again and
// counted in `redrawn`.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "analysis/clustering.hpp"
#include "analysis/co_sorting.hpp"

namespace analysis {

struct BootstrapOptions {
  int resamples = 1000;       // B
  std::uint64_t seed = 1;
  int clusters = 0;           // K for the Jaccard stabilities; 0 for none
};

struct Bootstrap {
  int resamples = 0;
  std::uint64_t redrawn = 0;
  // The share of resamples whose tree holds merge row m's cluster (the same leaves,
  // exactly), at [m - 1].
  std::vector<double> support;
  // With K > 0: for each group g of CutTree(observed, K), at [g - 1], the mean over the
  // resamples of the best Jaccard index |G ∩ H| / |G ∪ H| with the groups H of the
  // resample's tree cut into K.
  std::vector<double> jaccard;
};

// Tells the caller how many resamples are done, after each.
using BootstrapProgress = std::function<void(int done, int total)>;

// Too many resamples left pairs without data to go on (more than ten times B redrawn).
class BootstrapFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `kept` are the stimuli of `observed`'s leaves, in order (as given to Dissimilarity).
Bootstrap BootstrapSupport(const std::vector<SubjectSort>& sorts, const std::vector<int>& kept, const Tree& observed,
                           const BootstrapOptions& options, const BootstrapProgress& progress = {});

// A draw from 0 to count - 1 by the rule above. count >= 1.
std::uint64_t UniformIndex(std::mt19937_64& engine, std::uint64_t count);

}  // namespace analysis
