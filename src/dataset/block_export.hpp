// The exports of a data set, one block at a time. Codes go out as numbers, the ranked
// ones as their rank codes, NA where missing; nothing is re-coded. Stimuli are named by
// their numbers, or by their labels when there are labels (which must name as many
// stimuli as a block has).
//   long:     tidy CSV, one line a cell: subject, block, form, row, column, code, and
//             the cell's status: placed (both stimuli have a pile; in a ranked block,
//             and the code is a rank), no_pile (a stimulus has none) or not_ranked
//             (ranked, both placed, but the other pile is not in the rank column).
//   matrices: one CSV matrix a block (blockNNNN.csv) in a directory, with blocks.csv
//             listing the blocks and their files.
//   dl:       one DL file in full matrix format, one matrix a subject; the blocks
//             must be of one size and form (the caller sees to that).
//   piles:    stimuli as rows, subjects as columns, each cell the subject's pile of
//             the stimulus (piles numbered 1..k by their smallest stimulus, NA for
//             none); the blocks must be of one size (the caller sees to that).
//   pilelist: subject,stimulus,pile, one line for every stimulus of every block.
// The piles of a block are read back from its codes (piles.hpp); a block whose codes
// fit no sort stops the export with an InputError.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "dataset/block.hpp"
#include "dataset/labels.hpp"
#include "dataset/output_file.hpp"

namespace dataset {

class BlockExport {
 public:
  virtual ~BlockExport() = default;
  // Throws OutputError.
  virtual void Add(const Block& block) = 0;
  // Writes what is left and puts the result in place. Throws OutputError.
  virtual void Finish() = 0;
};

// The exports that write one file: `output` (standard output for an empty path) is
// put in place by Finish, and the stimuli are named by `names` (kept by reference).
class FileExport : public BlockExport {
 public:
  FileExport(const std::string& path, std::ostream& standardOutput, const StimulusNames& names)
      : output_(path, standardOutput), names_(names) {}
  void Finish() override { output_.Commit(); }

 protected:
  OutputFile output_;
  const StimulusNames& names_;
};

// An empty path means standard output. The exports keep a reference to `names`.
std::unique_ptr<BlockExport> MakeLongExport(const std::string& path, std::ostream& standardOutput,
                                            const StimulusNames& names);
std::unique_ptr<BlockExport> MakeMatrixExport(const std::string& directory, const StimulusNames& names);
std::unique_ptr<BlockExport> MakeDlExport(const std::string& path, std::ostream& standardOutput,
                                          const StimulusNames& names);
std::unique_ptr<BlockExport> MakePilesTableExport(const std::string& path, std::ostream& standardOutput,
                                                  const StimulusNames& names);
std::unique_ptr<BlockExport> MakePileListExport(const std::string& path, std::ostream& standardOutput,
                                                const StimulusNames& names);

// Row i of a block as CSV: stimulus i's name, then its codes.
void AppendMatrixRow(std::string& line, const Block& block, const StimulusNames& names, int row);

}  // namespace dataset
