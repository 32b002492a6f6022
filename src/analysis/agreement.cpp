#include "analysis/agreement.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "analysis/correlation.hpp"

namespace analysis {

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

double PairsOf(double count) { return count * (count - 1) / 2; }

// The correlation of two subjects' same-pile vectors over the pairs both placed, from
// the table of their piles: with U the stimuli both placed, N pairs of U, A and B the
// pairs of U each put in one pile and AB those both did, phi = (N AB - A B) /
// sqrt(A (N - A) B (N - B)) -- Pearson's correlation of the two 0/1 vectors.
std::optional<double> SortCorrelation(const SubjectSort& first, const SubjectSort& second, const std::vector<int>& kept,
                                      int firstPiles, int secondPiles) {
  std::vector<int> cells(At((firstPiles + 1) * (secondPiles + 1)), 0);
  std::vector<int> firstSizes(At(firstPiles + 1), 0);
  std::vector<int> secondSizes(At(secondPiles + 1), 0);
  int shared = 0;
  for (int s : kept) {
    int a = first.pileOf[At(s)];
    int b = second.pileOf[At(s)];
    if (a <= 0 || b <= 0) continue;
    ++shared;
    ++firstSizes[At(a)];
    ++secondSizes[At(b)];
    ++cells[At(a * (secondPiles + 1) + b)];
  }
  double pairs = PairsOf(shared);
  double firstTogether = 0.0;
  double secondTogether = 0.0;
  double bothTogether = 0.0;
  for (int size : firstSizes) firstTogether += PairsOf(size);
  for (int size : secondSizes) secondTogether += PairsOf(size);
  for (int size : cells) bothTogether += PairsOf(size);
  double spread = firstTogether * (pairs - firstTogether) * secondTogether * (pairs - secondTogether);
  if (pairs < 2 || spread <= 0) return std::nullopt;
  return (pairs * bothTogether - firstTogether * secondTogether) / std::sqrt(spread);
}

}  // namespace

Agreement SubjectsAgreement(const std::vector<SubjectSort>& sorts, const std::vector<int>& kept) {
  const int subjectCount = static_cast<int>(sorts.size());
  const int stimulusCount = static_cast<int>(sorts.front().pileOf.size());
  CoSorting all(stimulusCount);
  for (const auto& sort : sorts) all.Add(sort, 1);

  Agreement result;
  std::vector<int> pileCounts;  // the highest pile number of each sort
  for (const auto& sort : sorts) {
    SubjectAgreement subject;
    int placed = 0;
    int highest = 0;
    for (int pile : sort.pileOf) {
      if (pile <= 0) {
        ++subject.unplaced;
      } else {
        ++placed;
        highest = std::max(highest, pile);
      }
    }
    std::vector<bool> used(At(highest + 1), false);
    for (int pile : sort.pileOf) {
      if (pile > 0 && !used[At(pile)]) {
        used[At(pile)] = true;
        ++subject.piles;
      }
    }
    subject.onePile = placed > 0 && subject.piles == 1;
    subject.allSingletons = placed > 0 && subject.piles == placed;
    pileCounts.push_back(highest);

    std::vector<double> own;
    std::vector<double> others;
    for (std::size_t a = 0; a < kept.size(); ++a) {
      int i = kept[a];
      if (sort.pileOf[At(i)] <= 0) continue;
      for (std::size_t b = a + 1; b < kept.size(); ++b) {
        int j = kept[b];
        if (sort.pileOf[At(j)] <= 0) continue;
        bool together = sort.pileOf[At(i)] == sort.pileOf[At(j)];
        std::uint32_t placedByOthers = all.Placed(i, j) - 1;
        if (placedByOthers == 0) continue;
        own.push_back(together ? 1.0 : 0.0);
        others.push_back(static_cast<double>(all.Together(i, j) - (together ? 1 : 0)) / placedByOthers);
      }
    }
    subject.agreement = Correlation(own, others);
    result.subjects.push_back(subject);
  }

  double lowest = 0.0;
  bool anyAgreement = false;
  for (const auto& subject : result.subjects) {
    if (!subject.agreement) continue;
    if (!anyAgreement || *subject.agreement < lowest) lowest = *subject.agreement;
    anyAgreement = true;
  }
  for (auto& subject : result.subjects) subject.lowestAgreement = subject.agreement && *subject.agreement == lowest;

  Eigen::MatrixXd agreement = Eigen::MatrixXd::Identity(subjectCount, subjectCount);
  for (int a = 0; a < subjectCount; ++a) {
    for (int b = a + 1; b < subjectCount; ++b) {
      std::optional<double> r = SortCorrelation(sorts[At(a)], sorts[At(b)], kept, pileCounts[At(a)], pileCounts[At(b)]);
      agreement(a, b) = agreement(b, a) = r.value_or(0.0);
    }
  }
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(agreement);
  const Eigen::Index last = subjectCount - 1;
  result.consensus.firstEigenvalue = solver.eigenvalues()(last);
  if (subjectCount >= 2) result.consensus.secondEigenvalue = solver.eigenvalues()(last - 1);
  if (result.consensus.secondEigenvalue > 0) {
    result.consensus.ratio = result.consensus.firstEigenvalue / result.consensus.secondEigenvalue;
  }
  Eigen::VectorXd loading = solver.eigenvectors().col(last) * std::sqrt(std::max(result.consensus.firstEigenvalue, 0.0));
  if (loading.sum() < 0) loading = -loading;
  for (int s = 0; s < subjectCount; ++s) result.subjects[At(s)].competence = loading(s);
  return result;
}

}  // namespace analysis
