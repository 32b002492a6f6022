// Keys from standard input when it is not a terminal: bytes as they come, with CR,
// LF and CR LF each one Enter; the end of the input ends the program.
#pragma once

#include <array>
#include <cstddef>

#include "console/keys.hpp"

class StandardInputKeys : public KeySource {
 public:
  explicit StandardInputKeys(int fileDescriptor = 0) : fileDescriptor_(fileDescriptor) {}
  Key ReadKey() override;

 private:
  // The next raw byte, NoKey when a signal interrupted the read, or EndOfInputKey.
  Key NextByte();

  int fileDescriptor_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool afterCarriageReturn_ = false;
};
