// A whole data set held as its bytes, cut into blocks, for the commands that write blocks
// back (remove, replace, merge): a block kept is copied byte for byte, never re-coded.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/piles.hpp"

namespace dataset {

struct StoredBlock {
  std::string subjectId;
  int occurrence = 0;  // from 1: the how-manieth block of this id in its data set
  std::uint64_t number = 0;
  std::uint64_t firstLine = 0;
  int pileCount = 0;
  Sort sort;                // its stimulus count and form too
  std::size_t begin = 0;    // the block's bytes in StoredDataSet::bytes, its line ends
  std::size_t end = 0;      // included
};

struct StoredDataSet {
  std::string label;
  std::string bytes;
  std::vector<StoredBlock> blocks;
  std::uint64_t problems = 0;  // malformed blocks and stray lines

  // The bytes of a block, ending in a line end (CR LF added when the data set's last line
  // has none), so that another block can follow it.
  std::string BlockBytes(const StoredBlock& block) const;
};

// Cuts `bytes` (the whole data set named `label`) into blocks; every problem is written
// to `report` as check writes it and counted. The data ends at a byte 26, as for the reader.
StoredDataSet CutIntoBlocks(std::string label, std::string bytes, std::ostream& report);

// Reads the whole file (or the standard input for "-"). Throws InputError.
std::string ReadWholeFile(const std::string& input, std::istream& standardInput);

// "subject "12"" with ", occurrence 2" when it is not the first, "(block 3, line 40)".
std::string BlockName(const StoredBlock& block);

}  // namespace dataset
