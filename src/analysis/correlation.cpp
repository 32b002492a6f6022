#include "analysis/correlation.hpp"

#include <cmath>

namespace analysis {

std::optional<double> Correlation(const std::vector<double>& first, const std::vector<double>& second) {
  std::size_t count = first.size();
  if (count < 2) return std::nullopt;
  double meanFirst = 0.0;
  double meanSecond = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    meanFirst += first[i];
    meanSecond += second[i];
  }
  meanFirst /= static_cast<double>(count);
  meanSecond /= static_cast<double>(count);
  double product = 0.0;
  double squaresFirst = 0.0;
  double squaresSecond = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    double a = first[i] - meanFirst;
    double b = second[i] - meanSecond;
    product += a * b;
    squaresFirst += a * a;
    squaresSecond += b * b;
  }
  if (squaresFirst <= 0 || squaresSecond <= 0) return std::nullopt;
  return product / std::sqrt(squaresFirst * squaresSecond);
}

}  // namespace analysis
