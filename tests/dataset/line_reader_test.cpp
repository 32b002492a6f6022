#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dataset/line_reader.hpp"

namespace {

using dataset::Line;
using dataset::LineReader;

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t bufferBytes) {
  std::istringstream in(bytes);
  LineReader reader(in, bufferBytes);
  std::vector<std::string> lines;
  Line line;
  while (reader.Next(line)) {
    EXPECT_EQ(line.number, lines.size() + 1);
    lines.push_back(line.bytes);
  }
  return lines;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// Every case is read with buffers from tiny to large, so that CR LF pairs, the end-of-file
// byte and line ends all fall on buffer boundaries somewhere.
TEST(LineReader, SplitsLinesWhereverTheBufferEnds) {
  const SplitCase cases[] = {
      {"CR LF", "12 3\r\n0.1\r\n", {"12 3", "0.1"}},
      {"LF alone", "12 3\n0.1\n", {"12 3", "0.1"}},
      {"mixed line ends", "a\r\nb\nc\r\n", {"a", "b", "c"}},
      {"last line without a line end", "a\r\nb", {"a", "b"}},
      {"a CR that ends the data belongs to the line end", "a\r\nb\r", {"a", "b"}},
      {"empty lines count", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a lone CR inside a line stays", "a\rb\r\n", {"a\rb"}},
      {"byte 26 ends the data", "a\r\nb\r\n\x1a" "c\r\n", {"a", "b"}},
      {"byte 26 inside a line ends it there", "a\r\nbc\x1a" "d\r\n", {"a", "bc"}},
      {"nothing", "", {}},
      {"only byte 26", "\x1a\r\nrest", {}},
  };
  for (const auto& c : cases) {
    for (std::size_t buffer : {1, 2, 3, 5, 4096}) {
      EXPECT_EQ(ReadAll(c.bytes, buffer), c.lines) << c.name << ", buffer of " << buffer;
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
