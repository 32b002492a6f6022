#include "dataset/stored_blocks.hpp"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "dataset/block_reader.hpp"
#include "dataset/input_scan.hpp"
#include "dataset/output_file.hpp"
#include "dataset/problem.hpp"

namespace dataset {

std::string StoredDataSet::BlockBytes(const StoredBlock& block) const {
  std::string text = bytes.substr(block.begin, block.end - block.begin);
  if (text.empty() || text.back() != '\n') text += "\r\n";
  return text;
}

StoredDataSet CutIntoBlocks(std::string label, std::string bytes, std::ostream& report) {
  StoredDataSet dataSet{std::move(label), std::move(bytes), {}, 0};
  const std::string& data = dataSet.bytes;
  // Where each line starts, from line 1; one more entry for the end of the data.
  std::vector<std::size_t> lineStart{0, 0};
  const std::size_t dataEnd = std::min(data.find('\x1a'), data.size());
  for (std::size_t at = data.find('\n'); at < dataEnd; at = data.find('\n', at + 1)) lineStart.push_back(at + 1);
  if (lineStart.back() != dataEnd) lineStart.push_back(dataEnd);
  auto startOf = [&](std::uint64_t line) {
    return line < lineStart.size() ? lineStart[static_cast<std::size_t>(line)] : dataEnd;
  };

  std::istringstream in(data);
  BlockReader reader(in);
  Block block;
  Problem stray;
  std::map<std::string, int> seen;
  for (;;) {
    const ReadStep step = reader.Next(block, stray);
    if (step == ReadStep::End) break;
    if (step == ReadStep::StrayLine) {
      ++dataSet.problems;
      report << FormatProblem(dataSet.label, stray) << '\n';
      continue;
    }
    StoredBlock stored{block.subjectId, ++seen[block.subjectId], block.number, block.firstLine, block.pileCount,
                       SortOfBlock(block), startOf(block.firstLine),
                       startOf(block.firstLine + static_cast<std::uint64_t>(block.rowsRead) + 1)};
    if (!stored.sort.problems.empty()) {
      ++dataSet.problems;
      for (const auto& problem : stored.sort.problems) report << FormatProblem(dataSet.label, problem) << '\n';
    }
    dataSet.blocks.push_back(std::move(stored));
  }
  return dataSet;
}

std::string ReadWholeFile(const std::string& input, std::istream& standardInput) {
  std::ifstream file;
  std::istream* in = &OpenInput(input, standardInput, file);
  std::string bytes((std::istreambuf_iterator<char>(*in)), std::istreambuf_iterator<char>());
  if (in->bad()) throw InputError(SystemFailure("cannot read", InputLabel(input)));
  return bytes;
}

std::string BlockName(const StoredBlock& block) {
  std::string name = "subject " + Quoted(block.subjectId);
  if (block.occurrence > 1) name += ", occurrence " + std::to_string(block.occurrence);
  return name + " (block " + std::to_string(block.number) + ", line " + std::to_string(block.firstLine) + ")";
}

}  // namespace dataset
