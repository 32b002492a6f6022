// Results that join blocks (the aggregate, the DL file) need every block of one size,
// and the DL file of one form too. The first block used sets both; every block that
// differs is named, with its line, so the user can see which.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/block.hpp"

namespace dataset {

class SameSizeBlocks {
 public:
  explicit SameSizeBlocks(bool formToo) : formToo_(formToo) {}
  // True when `block` is alike with the first; otherwise reports it to `report`.
  bool Accept(const std::string& label, const Block& block, std::ostream& report);
  bool AllAlike() const { return differing_ == 0; }
  // Says why the command stops; call when !AllAlike().
  void ReportStop(std::ostream& report) const;

 private:
  bool formToo_;
  bool seenFirst_ = false;
  std::uint64_t firstNumber_ = 0;
  int stimulusCount_ = 0;
  Form form_ = Form::Unranked;
  std::uint64_t differing_ = 0;
};

// The reading of a command that joins blocks of one size: every problem and every
// block of another size reported, `use` handed the blocks until one differs. False when
// the command must stop (the reason is reported). Throws InputError.
bool UseSameSizeBlocks(const std::vector<std::string>& inputs, std::istream& standardInput, std::ostream& report,
                       bool skipBad, const std::function<void(const Block&)>& use);

}  // namespace dataset
