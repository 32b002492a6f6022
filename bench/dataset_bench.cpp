// varno-data on a large data set: 1,000 ranked subjects of 225 stimuli (about 100 MB),
// generated once into a temporary directory. Checking and aggregating it in one pass is
// compared with reading the same file with plain buffered reads; the target is at least
// 50 MB/s, with memory bounded by one block plus the aggregate (peak_rss_MB shows it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dataset/aggregate.hpp"
#include "dataset/input_scan.hpp"
#include "support/sorting_blocks.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int Subjects = 1000;
constexpr int Stimuli = 225;

// Random sortings in the program's own format: 2 to 25 piles, a few stimuli without a
// pile, each rank column a shuffle of the other piles with now and then an X.
class LargeDataSet {
 public:
  LargeDataSet() {
    std::string pattern = (fs::temp_directory_path() / "varno-bench-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    path_ = (directory_ / "VARNO.DAT").string();
    std::ofstream file(path_, std::ios::binary);
    std::mt19937 random(20240601);
    for (int subject = 1; subject <= Subjects; ++subject) {
      sorting::Sorting sorting;
      sorting.subjectId = 'S';
      sorting.subjectId += std::to_string(subject);
      sorting.piles = std::uniform_int_distribution<int>(2, 25)(random);
      for (int stimulus = 0; stimulus < Stimuli; ++stimulus) {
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
      file << sorting::RankedBlock(sorting);
    }
    file.close();
    bytes_ = fs::file_size(path_);
  }
  ~LargeDataSet() { fs::remove_all(directory_); }

  const std::string& Path() const { return path_; }
  std::uint64_t Bytes() const { return bytes_; }

 private:
  fs::path directory_;
  std::string path_;
  std::uint64_t bytes_ = 0;
};

const LargeDataSet& DataSet() {
  static LargeDataSet dataSet;
  return dataSet;
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void PlainBufferedRead(benchmark::State& state) {
  const LargeDataSet& dataSet = DataSet();
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    std::ifstream file(dataSet.Path(), std::ios::binary);
    std::uint64_t lineEnds = 0;
    while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0) {
      lineEnds += static_cast<std::uint64_t>(std::count(buffer.data(), buffer.data() + file.gcount(), '\n'));
    }
    benchmark::DoNotOptimize(lineEnds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(dataSet.Bytes()) * state.iterations());
}

void CheckAndAggregate(benchmark::State& state) {
  const LargeDataSet& dataSet = DataSet();
  std::istringstream noInput;
  for (auto _ : state) {
    dataset::Aggregate aggregate;
    std::uint64_t malformed = 0;
    dataset::ScanInputs(
        {dataSet.Path()}, noInput,
        [&](const std::string&, const dataset::Block& block) {
          if (block.Malformed()) {
            ++malformed;
          } else {
            aggregate.Add(block);
          }
        },
        [&](const std::string&, const dataset::Problem&) { ++malformed; });
    if (malformed > 0 || aggregate.Subjects() != Subjects) {
      state.SkipWithError("the generated data set did not read back whole");
      break;
    }
    benchmark::DoNotOptimize(aggregate.Together(1, 2));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(dataSet.Bytes()) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(dataSet.Bytes()) / 1e6;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

BENCHMARK(PlainBufferedRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(CheckAndAggregate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
