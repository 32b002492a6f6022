#include "proximity/writers.hpp"

#include "console/textfile.hpp"

namespace {

using CodeWriter = void (*)(TextFile& file, std::uint8_t code);

void WriteRankedCode(TextFile& file, std::uint8_t code) {
  if (code == RankedMissingCode) {
    WriteField(file, " .", 0);
    return;
  }
  if (code <= 9) WriteField(file, " ", 0);
  WriteNumber(file, code, 0);
}

void WriteUnrankedCode(TextFile& file, std::uint8_t code) {
  if (code == UnrankedMissingCode) {
    WriteField(file, ".", 0);
    return;
  }
  WriteNumber(file, code, 0);
}

void SaveProximity(Context& context, CodeWriter writeCode) {
  Console& console = context.console;
  StudyState& state = context.state;
  console.ClearScreen();
  console.WriteAt(20, 5, "Saving:");

  TextFile file(console);
  // Never empties the data set, even when another program created it a moment ago.
  OpenForAppending(file, state.OutputName, WhenMissing::Create);
  AppendGuard guard(file);
  if (EndsInsideLine(file)) EndLine(file);
  WriteField(file, state.SubjectId, 0);
  WriteField(file, " ", 0);
  WriteNumber(file, state.PileCount, 0);
  EndLine(file);

  const int count = state.StimulusCount;
  for (int i = 1; i <= count; ++i) {
    const Text rowText = IntToText(static_cast<std::int16_t>(i)) + " x ";
    for (int j = 1; j <= count; ++j) {
      // The rest of the row is not cleared: a shorter count leaves the longer one's tail.
      console.WriteAt(30, 5, rowText + IntToText(static_cast<std::int16_t>(j)));
      writeCode(file, state.Proximity[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
    EndLine(file);
  }
  SyncToStorage(file);
  CloseFile(file);
  guard.Commit();
}

}  // namespace

void SaveRankedProximity(Context& context) { SaveProximity(context, WriteRankedCode); }

void SaveUnrankedProximity(Context& context) { SaveProximity(context, WriteUnrankedCode); }

void CheckDataSetWritable(Context& context) { CheckIoStatus(AppendingStatus(context.state.OutputName)); }
