#include "console/stdin_keys.hpp"

#include <cerrno>
#include <unistd.h>

Key StandardInputKeys::NextByte() {
  if (position_ == filled_) {
    ssize_t count = read(fileDescriptor_, buffer_.data(), buffer_.size());
    if (count < 0 && errno == EINTR) return NoKey;
    if (count <= 0) return EndOfInputKey;
    position_ = 0;
    filled_ = static_cast<std::size_t>(count);
  }
  return buffer_[position_++];
}

Key StandardInputKeys::ReadKey() {
  for (;;) {
    Key key = NextByte();
    if (key < 0) return key;
    bool followsCarriageReturn = afterCarriageReturn_;
    afterCarriageReturn_ = key == 13;
    if (key == 10) {
      if (followsCarriageReturn) continue;  // the LF of a CR LF
      return 13;
    }
    return key;
  }
}
