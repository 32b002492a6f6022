#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/line_reader.hpp"

namespace {

using dataset::Line;
using dataset::LineReader;

// Each line as "number:bytes", each mark with data after it as "offset@line".
struct Split {
  std::vector<std::string> lines;
  std::vector<std::string> marks;
  bool operator==(const Split&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Split& split) {
  for (const auto& line : split.lines) out << "[" << line << "] ";
  for (const auto& mark : split.marks) out << "mark " << mark << " ";
  return out;
}

Split ReadAll(const std::string& bytes, std::size_t bufferBytes) {
  std::istringstream in(bytes);
  LineReader reader(in, bufferBytes);
  Split split;
  Line line;
  dataset::EndMark mark;
  while (reader.Next(line)) {
    split.lines.push_back(std::to_string(line.number) + ":" + line.bytes);
    while (reader.TakeMark(mark)) split.marks.push_back(std::to_string(mark.offset) + "@" + std::to_string(mark.line));
  }
  while (reader.TakeMark(mark)) split.marks.push_back(std::to_string(mark.offset) + "@" + std::to_string(mark.line));
  return split;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  Split expected;
};

// Every case is read with buffers from tiny to large, so that CR LF pairs, the end-of-file
// byte and line ends all fall on buffer boundaries somewhere.
TEST(LineReader, SplitsLinesWhereverTheBufferEnds) {
  const SplitCase cases[] = {
      {"CR LF", "12 3\r\n0.1\r\n", {{"1:12 3", "2:0.1"}, {}}},
      {"LF alone", "12 3\n0.1\n", {{"1:12 3", "2:0.1"}, {}}},
      {"mixed line ends", "a\r\nb\nc\r\n", {{"1:a", "2:b", "3:c"}, {}}},
      {"last line without a line end", "a\r\nb", {{"1:a", "2:b"}, {}}},
      {"a CR that ends the data belongs to the line end", "a\r\nb\r", {{"1:a", "2:b"}, {}}},
      {"empty lines count", "a\r\n\r\nb\r\n", {{"1:a", "2:", "3:b"}, {}}},
      {"a lone CR inside a line stays", "a\rb\r\n", {{"1:a\rb"}, {}}},
      {"nothing", "", {}},
      // Bytes 26, CRs and LFs after a byte 26 are padding: the data ends at the mark.
      {"byte 26 and padding end the data", "a\r\nb\r\n\x1a\x1a\r\n\x1a\n\r", {{"1:a", "2:b"}, {}}},
      {"byte 26 cuts the last line", "a\r\nb\x1a\r\n", {{"1:a", "2:b"}, {}}},
      {"only byte 26", "\x1a", {}},
      // Anything else after it: the mark is reported and passed over.
      {"a block after byte 26", "a\r\n\x1a" "c\r\n", {{"1:a", "2:c"}, {"3@2"}}},
      {"a line of nothing but marks keeps its number", "a\r\n\x1a\x1a\r\nc\r\n", {{"1:a", "3:c"}, {"3@2"}}},
      {"empty lines after the mark stay lines", "a\r\n\x1a\r\n\r\n\nc\r\n", {{"1:a", "3:", "4:", "5:c"}, {"3@2"}}},
      {"byte 26 inside a line", "a\r\nbc\x1a" "d\r\n", {{"1:a", "2:bcd"}, {"5@2"}}},
      {"one mark a run of padding", "ab\x1a\r\n\x1a" "c", {{"1:ab", "2:c"}, {"2@1"}}},
  };
  for (const auto& c : cases) {
    for (std::size_t buffer : {1, 2, 3, 5, 4096}) {
      EXPECT_EQ(ReadAll(c.bytes, buffer), c.expected) << c.name << ", buffer of " << buffer;
    }
  }
}

TEST(LineReader, KeepsTheStartOfAVeryLongLineAndCountsItAll) {
  std::string longLine(dataset::MaxKeptLineBytes * 3 + 7, '1');
  std::istringstream in(longLine + "\r\nnext\r\n");
  LineReader reader(in, 1000);
  Line line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.width, longLine.size());
  EXPECT_EQ(line.bytes.size(), dataset::MaxKeptLineBytes);
  EXPECT_FALSE(line.Whole());
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.bytes, "next");
  EXPECT_EQ(line.number, 2u);
}

}  // namespace
