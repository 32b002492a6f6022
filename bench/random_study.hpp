// Large random studies for the data set benchmarks: ranked subjects of 225 stimuli in the
// program's own format, 2 to 25 piles, a few stimuli without a pile, each rank column a
// shuffle of the other piles with now and then an X.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/sorting_blocks.hpp"

inline std::vector<sorting::Sorting> RandomRankedStudy(int subjects, int stimuli, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<sorting::Sorting> study;
  for (int subject = 1; subject <= subjects; ++subject) {
    sorting::Sorting sorting;
    sorting.subjectId = 'S';
    sorting.subjectId += std::to_string(subject);
    sorting.piles = std::uniform_int_distribution<int>(2, 25)(random);
    for (int stimulus = 0; stimulus < stimuli; ++stimulus) {
      bool unplaced = random() % 50 == 0;
      sorting.pileOf.push_back(unplaced ? sorting::NoPile : std::uniform_int_distribution<int>(1, sorting.piles)(random));
    }
    for (int pile = 1; pile <= sorting.piles; ++pile) {  // every pile is used
      sorting.pileOf[static_cast<std::size_t>(pile - 1)] = pile;
    }
    for (int pile = 1; pile <= sorting.piles; ++pile) {
      std::vector<int> column;
      for (int other = 1; other <= sorting.piles; ++other) {
        if (other != pile) column.push_back(other);
      }
      std::shuffle(column.begin(), column.end(), random);
      if (random() % 10 == 0) column[random() % column.size()] = sorting::NoPile;
      sorting.rank.push_back(column);
    }
    study.push_back(std::move(sorting));
  }
  return study;
}
