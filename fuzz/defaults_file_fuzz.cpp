// The defaults dialog reading a defaults file of arbitrary bytes, answering Y to every
// question. The settings are taken exactly when a plain reading of the file's line says
// they are usable (every number valid by its whole value, 5 to 225 stimuli, 2 <= minimum
// <= maximum <= the smaller of 25 and the stimuli, ranked answer Y or N, a name), each text as
// cut from its columns; and taken settings convert to numbers within the tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "context.hpp"
#include "integer_reference.hpp"
#include "scratch_directory.hpp"
#include "state.hpp"
#include "study/defaults.hpp"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "defaults file: %s\n", what);
  std::abort();
}

struct ExpectedSettings {
  std::string stimuli, maxPiles, minPiles, ranked, outputName;
  bool usable = false;
};

// The line is the bytes before the first CR, LF or byte 26, at most 255 of them; the fields
// are columns 1-3, 5-6 and 8-9 without blanks at either end, column 11 and 13 on.
ExpectedSettings ReadPlainly(std::string_view bytes) {
  std::string_view line = bytes.substr(0, std::min(bytes.find_first_of("\r\n\x1a"), bytes.size()));
  line = line.substr(0, std::min<std::size_t>(line.size(), 255));
  auto columns = [&](std::size_t first, std::size_t count) {
    return first - 1 < line.size() ? std::string(line.substr(first - 1, count)) : std::string();
  };
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  ExpectedSettings expected{trimmed(columns(1, 3)), trimmed(columns(5, 2)), trimmed(columns(8, 2)), columns(11, 1),
                            columns(13, 255)};
  auto within = [](const std::string& text, std::int64_t low, std::int64_t high) {
    reference::Integer number = reference::TextToInteger(text);
    return number.status == 0 && number.whole >= low && number.whole <= high;
  };
  const std::int64_t stimuli = reference::TextToInteger(expected.stimuli).whole;
  const std::int64_t maxPiles = reference::TextToInteger(expected.maxPiles).whole;
  expected.usable = within(expected.stimuli, 5, 225) && within(expected.maxPiles, 2, std::min<std::int64_t>(25, stimuli)) &&
                    within(expected.minPiles, 2, maxPiles) && (expected.ranked == "Y" || expected.ranked == "N") &&
                    !expected.outputName.empty();
  return expected;
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string name = (FreshScratchDirectory() / "VARNO.DFT").string();
  WriteFile(name, bytes);

  Screen screen;
  ScriptedKeys keys("Y\rY\r");
  NullDisplay display;
  Console console(screen, keys, display);
  auto state = std::make_unique<StudyState>();
  Context context{console, *state};
  state->DefaultsName = name;
  state->UseDefaultsAnswer = "Y";
  try {
    RunDefaultsDialog(context);
  } catch (const ProgramExit& exit) {
    std::fprintf(stderr, "exit %d: %s\n", exit.code, exit.message.c_str());
    Fail("the dialog stopped instead of answering");
  }

  const ExpectedSettings expected = ReadPlainly(bytes);
  const bool taken = state->UseDefaultsAnswer == "Y";
  if (taken != expected.usable) Fail(taken ? "unusable settings taken" : "usable settings refused");
  if (!taken) return 0;
  if (state->StimulusCountText != expected.stimuli || state->MaxPilesText != expected.maxPiles ||
      state->MinPilesText != expected.minPiles || state->RankedAnswer != expected.ranked ||
      state->OutputName != expected.outputName) {
    Fail("a setting not as its columns hold it");
  }
  // As the main routine converts them.
  const auto stimuli = static_cast<std::uint8_t>(TextToInteger(state->StimulusCountText).value);
  const auto maxPiles = static_cast<std::uint8_t>(TextToInteger(state->MaxPilesText).value);
  const auto minPiles = static_cast<std::uint8_t>(TextToInteger(state->MinPilesText).value);
  if (stimuli < 5 || stimuli > MaxStimuli) Fail("a number of stimuli outside the tables");
  if (maxPiles > MaxPileCount || maxPiles > stimuli || minPiles < 2 || minPiles > maxPiles) {
    Fail("pile counts outside the tables or with no count between them");
  }
  return 0;
}
