// Key sources: where the console's key bytes come from. A key is a byte 0-255 or
// one of the events below; keys without a character never reach the console.
#pragma once

#include <algorithm>
#include <deque>
#include <string_view>

using Key = int;
inline constexpr Key BreakKey = -1;       // the break key (Ctrl-C)
inline constexpr Key EndOfInputKey = -2;  // the input is exhausted or closed
inline constexpr Key NoKey = -3;          // woken without a key (a signal, a resize)

// The control bytes the line editor and the key decoder act on.
namespace KeyByte {
inline constexpr unsigned char CtrlA = 1;
inline constexpr unsigned char CtrlC = 3;
inline constexpr unsigned char CtrlD = 4;
inline constexpr unsigned char CtrlF = 6;
inline constexpr unsigned char Backspace = 8;
inline constexpr unsigned char LineFeed = 10;
inline constexpr unsigned char Enter = 13;
inline constexpr unsigned char CtrlR = 18;  // the restart key
inline constexpr unsigned char CtrlS = 19;
inline constexpr unsigned char Esc = 27;
inline constexpr unsigned char Delete = 127;
}  // namespace KeyByte

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key. May return NoKey when woken by a signal.
  virtual Key ReadKey() = 0;
  // Throws away keys typed but not yet read (the break key does this).
  virtual void DiscardPending() {}
  // Looks, without waiting, at what has been typed: true when the break key is among
  // it. The console asks while it is busy, so that a break acts between key reads.
  virtual bool BreakTyped() { return false; }
};

// Keys given in advance, for tests: bytes of a string, or events. Once all are
// read it reports the end of input.
class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::string_view bytes) { Type(bytes); }
  void Type(std::string_view bytes) {
    for (char byte : bytes) keys_.push_back(static_cast<unsigned char>(byte));
  }
  void Press(Key key) { keys_.push_back(key); }
  Key ReadKey() override {
    if (keys_.empty()) return EndOfInputKey;
    Key key = keys_.front();
    keys_.pop_front();
    ++read_;
    return key;
  }
  void DiscardPending() override { keys_.clear(); }
  bool BreakTyped() override { return std::find(keys_.begin(), keys_.end(), BreakKey) != keys_.end(); }
  std::size_t Remaining() const { return keys_.size(); }
  // How many keys have been read so far.
  std::size_t Read() const { return read_; }

 private:
  std::deque<Key> keys_;
  std::size_t read_ = 0;
};
