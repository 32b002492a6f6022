#include "proximity/writers.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/textfile.hpp"

namespace {

// The characters of one code in the data set, one to three of them, followed by
// their count: four bytes that a row is built from with one store per code.
struct CodeText {
  std::array<char, 4> characters{};
  std::uint8_t Length() const { return static_cast<std::uint8_t>(characters[3]); }
  std::string_view View() const { return {characters.data(), Length()}; }
};
using CodeTexts = std::array<CodeText, 256>;

CodeText Written(std::string_view text) {
  CodeText code;
  std::memcpy(code.characters.data(), text.data(), text.size());
  code.characters[3] = static_cast<char>(text.size());
  return code;
}

// The code-text rules of the two forms, as tables of every byte value.
CodeTexts MakeCodeTexts(bool ranked) {
  CodeTexts texts;
  for (int code = 0; code < 256; ++code) {
    const std::string digits = std::to_string(code);
    if (ranked) {
      texts[code] = code == RankedMissingCode ? Written(" .") : Written(code <= 9 ? " " + digits : digits);
    } else {
      texts[code] = code == UnrankedMissingCode ? Written(".") : Written(digits);
    }
  }
  return texts;
}

const CodeTexts RankedCodeTexts = MakeCodeTexts(true);
const CodeTexts UnrankedCodeTexts = MakeCodeTexts(false);

// The count shown while code j of row i is written.
Text ProgressText(int i, int j) {
  return IntToText(static_cast<std::int16_t>(i)) + " x " + IntToText(static_cast<std::int16_t>(j));
}

void SaveProximity(Context& context, const CodeTexts& codeTexts) {
  Console& console = context.console;
  StudyState& state = context.state;
  console.ClearScreen();
  console.WriteAt(20, 5, "Saving:");

  TextFile file(console.FileHooks());
  // Never empties the data set, even when another program created it a moment ago.
  OpenForAppending(file, state.OutputName, WhenMissing::Create);
  // The header line names the block, should a crash cut its save short.
  AppendGuard guard(file, state.SubjectId + " " + IntToText(static_cast<std::int16_t>(state.PileCount)));
  if (!file.MissingLineEnd().empty()) WriteField(file, file.MissingLineEnd(), 0);
  WriteField(file, state.SubjectId, 0);
  WriteField(file, " ", 0);
  WriteNumber(file, state.PileCount, 0);
  EndLine(file);

  // The empty name writes the block onto the screen, where each code follows its own
  // count. A data set in a file gets a whole row at a time, and the count is shown as
  // it stands after the row's last code: within a row each count covers the one before
  // it, so the screen is the same as if every count had been written, and a terminal
  // shows far fewer frames than a save has rows.
  const bool codesOnScreen = state.OutputName.Empty();
  const int count = state.StimulusCount;
  std::array<char, 3 * MaxStimuli + 4> line;  // the last code's four bytes fit
  for (int i = 1; i <= count; ++i) {
    const auto& codes = state.Proximity[static_cast<std::size_t>(i)];
    if (codesOnScreen) {
      for (int j = 1; j <= count; ++j) {
        // The rest of the row is not cleared: a shorter count leaves the longer one's tail.
        console.WriteAt(30, 5, ProgressText(i, j));
        WriteField(file, codeTexts[codes[static_cast<std::size_t>(j)]].View(), 0);
      }
    } else {
      char* end = line.data();
      auto put = [&end, &codeTexts, &codes](int j) {
        // Read once into a register: the store below could otherwise alias the table.
        std::uint32_t word;
        std::memcpy(&word, codeTexts[codes[static_cast<std::size_t>(j)]].characters.data(), sizeof word);
        std::memcpy(end, &word, sizeof word);
        // The count, the fourth byte, read from the word without a further load.
        end += std::endian::native == std::endian::little ? word >> 24 : word & 0xFF;
      };
      // Four codes a turn: the loop's own bookkeeping costs about as much as a code.
      int j = 1;
      for (; j + 3 <= count; j += 4) {
        put(j);
        put(j + 1);
        put(j + 2);
        put(j + 3);
      }
      for (; j <= count; ++j) put(j);
      WriteField(file, std::string_view(line.data(), static_cast<std::size_t>(end - line.data())), 0);
      // Counts are nondecreasing in length from row to row, so the last one shown
      // covers every one left out.
      if (i == count) {
        console.WriteAt(30, 5, ProgressText(i, count));
      } else {
        console.WriteAtWhenShown(30, 5, [&] { return ProgressText(i, count); });
      }
    }
    EndLine(file);
  }
  guard.Commit();
  CloseFile(file);
}

}  // namespace

void SaveRankedProximity(Context& context) { SaveProximity(context, RankedCodeTexts); }

void SaveUnrankedProximity(Context& context) { SaveProximity(context, UnrankedCodeTexts); }

std::string CheckDataSetWritable(Context& context) {
  std::string note = SettleInterruptedAppend(context.state.OutputName);
  const FileFailure failure = AppendingFailure(context.state.OutputName);
  if (failure.status != 0) RuntimeErrorStop(failure.status, failure.explanation);
  return note;
}
