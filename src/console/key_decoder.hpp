// Turns the bytes a terminal sends into the console's keys. Printable characters stay
// as they are, Backspace/DEL (127) becomes 8, CR and LF become Enter (13), Ctrl-C the
// break key, other control bytes pass through; escape sequences (arrows, function keys,
// Home and the like) are dropped whole. In a UTF-8 locale a typed character becomes its
// code page 437 byte, or nothing when the code page lacks it; otherwise bytes 128-255
// are taken as they are.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "console/keys.hpp"

class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // Decodes `bytes`, appending each completed key to `keys`. An escape sequence or a
  // character cut between two calls is completed by the next call.
  void Feed(std::string_view bytes, std::deque<Key>& keys);
  // True while an escape sequence or a UTF-8 character is unfinished.
  bool Pending() const { return state_ != State::Ground; }
  // No further bytes came soon enough: a lone Esc becomes the Esc key; an unfinished
  // sequence or character is dropped.
  void Flush(std::deque<Key>& keys);

 private:
  enum class State { Ground, Escape, ControlSequence, SingleShift, LinuxFunctionKey, Utf8 };

  void FeedByte(unsigned char byte, std::deque<Key>& keys);
  // Handles a byte outside any sequence.
  void Ground(unsigned char byte, std::deque<Key>& keys);
  void StartUtf8(unsigned char byte);

  bool utf8_;
  State state_ = State::Ground;
  int sequenceLength_ = 0;      // bytes of the escape sequence after its introducer
  char32_t codePoint_ = 0;      // the UTF-8 character so far
  int continuationBytes_ = 0;   // continuation bytes still expected
  unsigned char lowest_ = 0x80;   // the range of the next continuation byte, which
  unsigned char highest_ = 0xBF;  // excludes overlong forms, surrogates and > U+10FFFF
};
