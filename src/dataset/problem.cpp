#include "dataset/problem.hpp"

namespace dataset {

std::string Printable(std::string_view bytes) {
  static const char hexDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte < 32 || byte >= 127) {
      text += "\\x";
      text += hexDigits[byte >> 4];
      text += hexDigits[byte & 15];
    } else {
      text += c;
    }
  }
  return text;
}

std::string Quoted(std::string_view text) { return '"' + Printable(text) + '"'; }

std::string_view ProblemLabel(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::CutShort: return "block cut short";
    case ProblemKind::WrongWidth: return "row of the wrong width";
    case ProblemKind::UnwrittenCode: return "code never written";
    case ProblemKind::PileCount: return "pile count out of range";
    case ProblemKind::BadHeader: return "header not \"id piles\"";
    case ProblemKind::EndMark: return "end-of-file mark inside the data";
  }
  return "problem";
}

std::string FormatProblem(std::string_view inputName, const Problem& problem) {
  std::string text(inputName);
  text += ':';
  text += std::to_string(problem.line);
  text += ": ";
  text += ProblemLabel(problem.kind);
  text += ": ";
  text += problem.message;
  return text;
}

std::vector<Problem> ProblemTally::Problems() const {
  std::vector<Problem> problems;
  problems.reserve(entries_.size());
  for (const auto& entry : entries_) {
    Problem problem = entry.first;
    if (entry.more > 0) {
      problem.message += " (and " + std::to_string(entry.more) + " more like it in this block)";
    }
    problems.push_back(std::move(problem));
  }
  return problems;
}

}  // namespace dataset
