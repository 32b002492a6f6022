// Problems found in a data set, as data: what kind, on which line, and a message that
// names the row, column or code concerned. Every command reports them in one form,
// "input:line: kind: message".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

enum class ProblemKind {
  CutShort,       // the data ends, or the next block begins, before the block's last row
  WrongWidth,     // a row wider or narrower than the first row, or a first row that no study gives
  UnwrittenCode,  // a code, or a combination of codes, that the program never writes
  PileCount,      // a pile count outside 2 to 25
  BadHeader,      // a header that is not "id piles", or an empty line where a header belongs
  EndMark,        // a byte 26 (end-of-file mark) with more than padding after it
};

struct Problem {
  ProblemKind kind = ProblemKind::BadHeader;
  std::uint64_t line = 0;
  std::string message;
};

// Bytes of a data set made safe to show a person on a terminal: every byte outside
// printable ASCII (control bytes, DEL, and bytes 128 to 255, which are CP437 in a data
// set and C1 controls to some terminals) as \xHH, a backslash as \\, the rest as it is.
// The one escaping routine of every listing and message; CSV keeps the bytes as they are.
std::string Printable(std::string_view bytes);
// `text` in double quotes and Printable, as messages show codes, headers and subject ids.
std::string Quoted(std::string_view text);
// A few words that name the kind: "block cut short", "row of the wrong width", ...
std::string_view ProblemLabel(ProblemKind kind);
// "input:line: label: message".
std::string FormatProblem(std::string_view inputName, const Problem& problem);

// Collects the problems of one block. A damaged block can hold thousands of alike faults,
// so only the first of each finding is kept; the rest are counted and mentioned with it.
class ProblemTally {
 public:
  // Findings are small numbers chosen by the caller; `makeMessage` runs only for the first.
  template <typename MakeMessage>
  void Add(int finding, ProblemKind kind, std::uint64_t line, MakeMessage&& makeMessage) {
    for (auto& entry : entries_) {
      if (entry.finding == finding) {
        ++entry.more;
        return;
      }
    }
    entries_.push_back({finding, 0, Problem{kind, line, makeMessage()}});
  }
  bool Empty() const { return entries_.empty(); }
  // The kept problems in the order found, each with the count of its like that followed.
  std::vector<Problem> Problems() const;

 private:
  struct Entry {
    int finding;
    std::uint64_t more;
    Problem first;
  };
  std::vector<Entry> entries_;
};

}  // namespace dataset
