// Results that join blocks (the aggregate, the DL file) need every block of one size,
// and the DL file of one form too. The first block used sets both; every block that
// differs is named, with its line, so the user can see which.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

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

}  // namespace dataset
