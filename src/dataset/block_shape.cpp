#include "dataset/block_shape.hpp"

#include <algorithm>

namespace dataset {

HeaderFields SplitHeader(std::string_view header) {
  std::size_t blank = header.rfind(' ');
  if (blank == std::string_view::npos) return {false, header, {}};
  return {true, header.substr(0, blank), header.substr(blank + 1)};
}

int ReadPileCount(std::string_view pileText) {
  if (pileText.empty()) return 0;
  int value = 0;
  for (char digit : pileText) {
    if (digit < '0' || digit > '9') return 0;
    value = std::min(value * 10 + (digit - '0'), MaxPileCount + 1);
  }
  return value;
}

bool HasHeaderShape(const Line& line) {
  if (!line.Whole()) return false;
  HeaderFields fields = SplitHeader(line.Text());
  return fields.hasBlank && !fields.pileText.empty() &&
         std::all_of(fields.pileText.begin(), fields.pileText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Form FormOfRow(std::string_view row) {
  return row.find(' ') == std::string_view::npos ? Form::Unranked : Form::Ranked;
}

bool IsWellFormedFirstRow(const Line& line) {
  if (!line.Whole()) return false;
  Form form = FormOfRow(line.Text());
  std::size_t width = static_cast<std::size_t>(CodeWidth(form));
  if (line.width % width != 0) return false;
  int count = static_cast<int>(line.width / width);
  if (count < MinStimuli || count > MaxStimuli) return false;
  std::uint8_t cells[MaxStimuli];
  if (DecodeRow(line.Text(), form, count, cells) != 0) return false;
  return cells[0] == 0 || IsMissing(form, cells[0]);
}

int DecodeRow(std::string_view row, Form form, int count, std::uint8_t* cells) {
  const std::size_t width = static_cast<std::size_t>(CodeWidth(form));
  int unreadable = 0;
  for (int column = 0; column < count; ++column) {
    std::size_t at = static_cast<std::size_t>(column) * width;
    std::uint8_t code = at + width <= row.size() ? DecodeCode(form, row.substr(at, width)) : UnreadableCode;
    cells[column] = code;
    unreadable += code == UnreadableCode;
  }
  return unreadable;
}

}  // namespace dataset
