// The exports of a data set, one block at a time. Codes go out as numbers, the ranked
// ones as their rank codes, NA where missing; nothing is re-coded.
//   long:     tidy CSV, one line a cell: subject, block, form, row, column, code.
//   matrices: one CSV matrix a block (blockNNNN.csv) in a directory, with blocks.csv
//             listing the blocks and their files.
//   dl:       one DL file in full matrix format, one matrix a subject; the blocks
//             must be of one size and form (the caller sees to that).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "dataset/block.hpp"

namespace dataset {

class BlockExport {
 public:
  virtual ~BlockExport() = default;
  // Throws OutputError.
  virtual void Add(const Block& block) = 0;
  // Writes what is left and puts the result in place. Throws OutputError.
  virtual void Finish() = 0;
};

// An empty path means standard output.
std::unique_ptr<BlockExport> MakeLongExport(const std::string& path, std::ostream& standardOutput);
std::unique_ptr<BlockExport> MakeMatrixExport(const std::string& directory);
std::unique_ptr<BlockExport> MakeDlExport(const std::string& path, std::ostream& standardOutput);

// Row i of a block as CSV: i, then its codes.
void AppendMatrixRow(std::string& line, const Block& block, int row);

}  // namespace dataset
