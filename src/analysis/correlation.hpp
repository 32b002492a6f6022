// Pearson's correlation, the one the analysis uses wherever two lists of numbers are
// compared (the cophenetic correlation, a subject against the others, two subjects).
#pragma once

#include <optional>
#include <vector>

namespace analysis {

// Over the entries of two lists of one length; none when there are fewer than two or
// either list is constant.
std::optional<double> Correlation(const std::vector<double>& first, const std::vector<double>& second);

}  // namespace analysis
