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
#include "random_study.hpp"
#include "support/sorting_blocks.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int Subjects = 1000;
constexpr int Stimuli = 225;

// The random study written once to a file.
class LargeDataSet {
 public:
  LargeDataSet() {
    std::string pattern = (fs::temp_directory_path() / "varno-bench-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    path_ = (directory_ / "VARNO.DAT").string();
    std::ofstream file(path_, std::ios::binary);
    for (const auto& sorting : RandomRankedStudy(Subjects, Stimuli, 20240601)) file << sorting::RankedBlock(sorting);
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
