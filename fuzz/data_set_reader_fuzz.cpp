// varno-data's block reader over arbitrary bytes. Every block it reports whole has a
// study's shape (5 to 225 stimuli, every row read, 2 to 25 piles, every code readable,
// each diagonal code 0 or missing); and the same data cut anywhere inside a whole block,
// from just after its first byte up to its last code, gives nothing whole from there on
// (see CheckCutsInside). The blocks must not depend on the size of the reader's buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/block_reader.hpp"

namespace {

using dataset::Block;

[[noreturn]] void Fail(const Block& block, const char* what) {
  std::fprintf(stderr, "data set reader, block %llu on line %llu: %s\n",
               static_cast<unsigned long long>(block.number), static_cast<unsigned long long>(block.firstLine), what);
  std::abort();
}

// A buffer small enough that lines and line ends fall across its refills.
constexpr std::size_t SmallBuffer = 16;

std::vector<Block> ReadBlocks(std::string_view bytes, std::size_t bufferBytes) {
  std::istringstream in{std::string(bytes)};
  dataset::BlockReader reader(in, 0, bufferBytes);
  std::vector<Block> blocks;
  Block block;
  dataset::Problem stray;
  for (;;) {
    dataset::ReadStep step = reader.Next(block, stray);
    if (step == dataset::ReadStep::End) break;
    if (step == dataset::ReadStep::BlockRead) blocks.push_back(block);
  }
  return blocks;
}

// Where each line's content starts and ends, by the reader's rules: LF or CR LF ends a
// line, a CR that ends the data belongs to the line end, a byte 26 with nothing but bytes
// 26, CRs and LFs after it ends the data, and other bytes 26 are passed over.
struct LineSpan {
  std::size_t start;
  std::size_t end;
};
std::vector<LineSpan> LineSpans(std::string_view bytes) {
  std::size_t length = bytes.size();
  for (std::size_t mark = bytes.find('\x1a'); mark != std::string_view::npos; mark = bytes.find('\x1a', mark + 1)) {
    if (bytes.find_first_not_of("\x1a\r\n", mark) == std::string_view::npos) {
      length = mark;
      break;
    }
  }
  std::vector<LineSpan> spans{{}};  // line numbers count from 1
  for (std::size_t start = 0; start < length;) {
    std::size_t feed = std::min(bytes.find('\n', start), length);
    std::size_t end = feed;
    while (end > start && bytes[end - 1] == '\x1a') --end;
    if (end > start && bytes[end - 1] == '\r') --end;
    spans.push_back({start, end});
    start = feed + 1;
  }
  return spans;
}

bool SameBlocks(const std::vector<Block>& first, const std::vector<Block>& second) {
  auto same = [](const Block& a, const Block& b) {
    auto problems = [](const Block& block) {
      std::string all;
      for (const dataset::Problem& problem : block.problems) all += dataset::FormatProblem("", problem) + "\n";
      return all;
    };
    return a.firstLine == b.firstLine && a.subjectId == b.subjectId && a.pileText == b.pileText &&
           a.form == b.form && a.stimulusCount == b.stimulusCount && a.rowsRead == b.rowsRead &&
           a.codes == b.codes && problems(a) == problems(b);
  };
  return std::equal(first.begin(), first.end(), second.begin(), second.end(), same);
}

void CheckWholeBlock(const Block& block) {
  const int count = block.stimulusCount;
  if (count < MinStimuli || count > MaxStimuli) Fail(block, "whole, but no study's size");
  if (!block.HasMatrix() || block.rowsRead != count) Fail(block, "whole, but rows are missing");
  if (block.pileCount < MinPileCount || block.pileCount > MaxPileCount) Fail(block, "whole, but no pile count");
  for (int row = 1; row <= count; ++row) {
    for (int column = 1; column <= count; ++column) {
      if (block.Code(row, column) == UnreadableCode) Fail(block, "whole, with an unreadable code");
    }
    const std::uint8_t diagonal = block.Code(row, row);
    if (diagonal != 0 && !IsMissing(block.form, diagonal)) Fail(block, "whole, with a diagonal code not 0");
  }
}

std::uint64_t LastLine(const Block& block) { return block.firstLine + static_cast<std::uint64_t>(block.rowsRead); }

// Cuts the data inside `block` at up to about 40 places and reads each cut. A block
// reported whole then is one that was whole before and ends before the cut block; or
// one that was short of rows and took the cut header for its last row, which no reader
// can tell from a row. Nothing from the cut block's lines on is ever whole.
void CheckCutsInside(std::string_view bytes, const std::vector<LineSpan>& spans, const std::vector<Block>& whole,
                     const Block& block) {
  const std::size_t first = spans[block.firstLine].start + 1;
  const std::size_t last = spans[LastLine(block)].end - 1;
  const std::size_t step = std::max<std::size_t>(1, (last - first) / 40);
  for (std::size_t cut = first; cut <= last; cut = cut == last ? last + 1 : std::min(last, cut + step)) {
    for (const Block& read : ReadBlocks(bytes.substr(0, cut), SmallBuffer)) {
      if (read.Malformed()) continue;
      if (read.firstLine >= block.firstLine) Fail(block, "reported whole when the data is cut inside it");
      auto before = std::find_if(whole.begin(), whole.end(), [&](const Block& b) { return b.firstLine == read.firstLine; });
      const bool wasWhole = before != whole.end() && !before->Malformed() && before->codes == read.codes;
      const bool tookCutHeader = LastLine(read) == block.firstLine && before != whole.end() && before->Malformed();
      if (LastLine(read) < block.firstLine ? !wasWhole : !tookCutHeader) {
        Fail(block, "cut inside, it turns a block before it whole");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<Block> blocks = ReadBlocks(bytes, SmallBuffer + size % 64);
  const std::vector<Block> inOneRead = ReadBlocks(bytes, size + 1);
  if (!SameBlocks(blocks, inOneRead)) Fail(blocks.empty() ? Block{} : blocks.front(), "depends on the buffer size");
  const std::vector<LineSpan> spans = LineSpans(bytes);
  for (std::size_t index = 0; index < blocks.size(); ++index) {
    const Block& block = blocks[index];
    if (block.number != index + 1) Fail(block, "numbered out of turn");
    if (index > 0 && block.firstLine <= blocks[index - 1].firstLine) Fail(block, "starts before the block before it");
    if (!block.codes.empty() && !block.HasMatrix()) Fail(block, "codes that are not the whole matrix");
    if (block.Malformed()) continue;
    CheckWholeBlock(block);
    CheckCutsInside(bytes, spans, blocks, block);
  }
  return 0;
}
