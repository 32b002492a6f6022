#include "dataset/csv.hpp"

#include <charconv>

#include "dataset/labels.hpp"

namespace dataset {

void AppendQuoted(std::string& line, std::string_view text) {
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void AppendInteger(std::string& line, std::uint64_t value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line.append(digits, end);
}

void AppendFraction(std::string& line, std::uint64_t numerator, std::uint64_t denominator) {
  AppendNumber(line, static_cast<double>(numerator) / static_cast<double>(denominator));
}

void AppendNumber(std::string& line, double value) {
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line.append(digits, end);
}

void AppendCode(std::string& line, Form form, std::uint8_t code) {
  if (IsMissing(form, code)) {
    line += "NA";
  } else {
    AppendInteger(line, code);
  }
}

std::string StimulusHeaderRow(const StimulusNames& names, int stimulusCount) {
  std::string line = "\"\"";
  for (int column = 1; column <= stimulusCount; ++column) {
    line += ',';
    AppendStimulus(line, names, column);
  }
  line += '\n';
  return line;
}

}  // namespace dataset
