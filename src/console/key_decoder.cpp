#include "console/key_decoder.hpp"

#include "console/cp437.hpp"

namespace {

using namespace KeyByte;

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::deque<Key>& keys) {
  for (char byte : bytes) FeedByte(static_cast<unsigned char>(byte), keys);
}

void KeyDecoder::Flush(std::deque<Key>& keys) {
  if (state_ == State::Escape) keys.push_back(Esc);
  state_ = State::Ground;
}

void KeyDecoder::FeedByte(unsigned char byte, std::deque<Key>& keys) {
  switch (state_) {
    case State::Ground:
      Ground(byte, keys);
      return;
    case State::Escape:
      // ESC [ and ESC O start sequences; ESC before anything else was the Esc key
      // (Alt plus a key sends that too), and the byte is a key of its own.
      sequenceLength_ = 0;
      if (byte == '[') {
        state_ = State::ControlSequence;
      } else if (byte == 'O') {
        state_ = State::SingleShift;
      } else {
        keys.push_back(Esc);
        state_ = State::Ground;
        Ground(byte, keys);
      }
      return;
    case State::ControlSequence:
    case State::SingleShift:
      // The Linux console sends its function keys F1-F5 as ESC [ [ A to ESC [ [ E.
      if (state_ == State::ControlSequence && sequenceLength_ == 0 && byte == '[') {
        state_ = State::LinuxFunctionKey;
        return;
      }
      ++sequenceLength_;
      if (IsParameterOrIntermediate(byte)) return;
      state_ = State::Ground;
      if (!IsFinalByte(byte)) Ground(byte, keys);  // a broken sequence: the byte is a key
      return;
    case State::LinuxFunctionKey:
      state_ = State::Ground;
      if (byte < 0x20 || byte > 0x7E) Ground(byte, keys);
      return;
    case State::Utf8:
      if (byte < lowest_ || byte > highest_) {
        state_ = State::Ground;  // a broken character is dropped; the byte starts afresh
        Ground(byte, keys);
        return;
      }
      codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
      lowest_ = 0x80;
      highest_ = 0xBF;
      if (--continuationBytes_ > 0) return;
      state_ = State::Ground;
      if (auto character = Cp437Byte(codePoint_)) keys.push_back(*character);
      return;
  }
}

void KeyDecoder::Ground(unsigned char byte, std::deque<Key>& keys) {
  if (byte >= 0x80) {
    if (utf8_) {
      StartUtf8(byte);
    } else {
      keys.push_back(byte);
    }
    return;
  }
  switch (byte) {
    case CtrlC:
      keys.push_back(BreakKey);
      return;
    case Delete:
      keys.push_back(Backspace);
      return;
    case LineFeed:
      keys.push_back(Enter);
      return;
    case Esc:
      state_ = State::Escape;
      return;
    default:
      keys.push_back(byte);
  }
}

void KeyDecoder::StartUtf8(unsigned char byte) {
  lowest_ = 0x80;
  highest_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    continuationBytes_ = 1;
    codePoint_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    continuationBytes_ = 2;
    codePoint_ = byte & 0x0F;
    if (byte == 0xE0) lowest_ = 0xA0;   // no overlong forms
    if (byte == 0xED) highest_ = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    continuationBytes_ = 3;
    codePoint_ = byte & 0x07;
    if (byte == 0xF0) lowest_ = 0x90;
    if (byte == 0xF4) highest_ = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return;  // a stray continuation byte or an invalid lead byte: dropped
  }
  state_ = State::Utf8;
}
