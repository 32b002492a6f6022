// The writer of the data set in the process: appending one ranked block of 225
// stimuli with SaveRankedProximity (on a console with no display) against writing the
// very same bytes with one fwrite. Both run in turn in every iteration, so the ratio
// is taken under the same conditions; the target is a ratio of at most 3.
//
// The files live on a RAM file system (/dev/shm when there is one), where fsync
// returns at once: the writer's fsync, which waits for the disk, is left out of the
// comparison that way, and the baseline makes none.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/display.hpp"
#include "console/keys.hpp"
#include "proximity/writers.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Stimuli = 225;
constexpr int Piles = 25;
constexpr double TargetRatio = 3.0;

// A ranked matrix of the shape the builders give: 0 on the diagonal, 1 within a pile,
// 2 to 25 between piles and now and then the missing code.
void FillRankedSubject(StudyState& state) {
  state.StimulusCount = Stimuli;
  state.PileCount = Piles;
  state.SubjectId = "S001";
  state.OutputName = "BENCH.DAT";
  auto pileOf = [](int stimulus) { return (stimulus * 7) % Piles; };
  for (int i = 1; i <= Stimuli; ++i) {
    for (int j = 1; j <= Stimuli; ++j) {
      std::uint8_t code = 0;
      if (i == j) {
        code = 0;
      } else if (pileOf(i) == pileOf(j)) {
        code = 1;
      } else if ((pileOf(i) + pileOf(j)) % 11 == 0) {
        code = RankedMissingCode;
      } else {
        code = static_cast<std::uint8_t>((pileOf(j) - pileOf(i) + Piles) % Piles + 1);
      }
      state.Proximity[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = code;
    }
  }
}

fs::path ScratchDirectory() {
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "varno-writer-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void RankedBlockAgainstFwrite(benchmark::State& benchmarkState) {
  const fs::path directory = ScratchDirectory();
  const fs::path previous = fs::current_path();
  fs::current_path(directory);  // the data set's name is short, as the program's are

  Screen screen;
  ScriptedKeys keys;
  NullDisplay display;
  Console console(screen, keys, display);
  StudyState state;
  FillRankedSubject(state);
  Context context{console, state};

  SaveRankedProximity(context);
  std::ifstream written("BENCH.DAT", std::ios::binary);
  const std::string block(std::istreambuf_iterator<char>(written), {});
  const std::string baselineName = "BASELINE.DAT";

  double writerSeconds = 0;
  double fwriteSeconds = 0;
  for (auto _ : benchmarkState) {
    truncate("BENCH.DAT", 0);
    auto start = Clock::now();
    SaveRankedProximity(context);
    const double writer = std::chrono::duration<double>(Clock::now() - start).count();

    truncate(baselineName.c_str(), 0);
    start = Clock::now();
    std::FILE* file = std::fopen(baselineName.c_str(), "ab");
    std::fwrite(block.data(), 1, block.size(), file);
    std::fclose(file);
    const double baseline = std::chrono::duration<double>(Clock::now() - start).count();

    writerSeconds += writer;
    fwriteSeconds += baseline;
    benchmarkState.SetIterationTime(writer);
  }
  benchmarkState.SetBytesProcessed(static_cast<std::int64_t>(benchmarkState.iterations() * block.size()));
  const double ratio = writerSeconds / fwriteSeconds;
  const auto iterations = static_cast<double>(benchmarkState.iterations());
  benchmarkState.counters["writer_us"] = writerSeconds / iterations * 1e6;
  benchmarkState.counters["fwrite_us"] = fwriteSeconds / iterations * 1e6;
  benchmarkState.counters["writer_per_fwrite"] = ratio;

  fs::current_path(previous);
  fs::remove_all(directory);
  benchmarkState.SetLabel(ratio <= TargetRatio ? "writer/fwrite target <= 3: met" : "writer/fwrite target <= 3: MISSED");
}

}  // namespace

BENCHMARK(RankedBlockAgainstFwrite)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
