/*
 * Checks how a stream of terminal bytes becomes console keys, whatever the chunks it arrives in.
 * Each case feeds its chunks to a fresh decoder, flushes it and compares the complete key list, so
 * both missing and surplus keys fail. The decoder keeps state between feeds: an Esc, an escape
 * sequence or a UTF-8 character may be unfinished when a chunk ends, and the flush settles what is
 * left.
 */
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Feeds every chunk, then flushes as the key source does when no more bytes come.
std::vector<Key> Decode(const std::vector<std::string>& chunks, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::deque<Key> keys;
  for (const auto& chunk : chunks) decoder.Feed(chunk, keys);
  decoder.Flush(keys);
  return {keys.begin(), keys.end()};
}

struct DecodeCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<Key> keys;
  // Rows may leave this out; false makes bytes 128 to 255 pass as keys without being decoded.
  bool utf8 = true;
};

// Shows the bytes as decimal numbers with one bracket per chunk, so the chunks "\xc3" and "\xa9"
// print as "[ 195 ][ 169 ]". The loop variable is unsigned so that bytes above 127 do not print as
// negative numbers.
std::string Printable(const std::vector<std::string>& chunks) {
  std::string text;
  for (const auto& chunk : chunks) {
    text += '[';
    for (unsigned char byte : chunk) text += " " + std::to_string(byte);
    text += " ]";
  }
  return text;
}

TEST(KeyDecoder, MapsTerminalBytesToConsoleKeys) {
  // Escape sequences yield no key, and a bad or unfinished character vanishes without taking the
  // next key with it: "\xc3" "a" still gives 'a'. The row that starts with a zero byte passes its
  // length, because a string built from the bare literal would end at that byte.
  const DecodeCase cases[] = {
      {"printable ASCII as is", {"aZ 9~"}, {'a', 'Z', ' ', '9', '~'}},
      {"DEL is Backspace", {"\x7f"}, {8}},
      {"Ctrl-H is Backspace", {"\x08"}, {8}},
      {"CR is Enter", {"\r"}, {13}},
      {"LF is Enter", {"\n"}, {13}},
      {"Ctrl-C is the break key", {"1\x03" "2"}, {'1', BreakKey, '2'}},
      {"editing controls pass", {"\x01\x04\x06\x13"}, {1, 4, 6, 19}},
      {"other controls pass for the console to ignore", {std::string("\x00\x02\x1a", 3)}, {0, 2, 26}},
      {"a lone Esc", {"\x1b"}, {27}},
      {"Esc, then a key", {"\x1b" "a"}, {27, 'a'}},
      {"Esc twice", {"\x1b\x1b"}, {27, 27}},
      {"Esc, then Ctrl-C", {"\x1b\x03"}, {27, BreakKey}},
      {"arrow keys", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {}},
      {"application-mode arrows and F1", {"\x1bOA\x1bOP"}, {}},
      {"Home, Delete, F5, Page Down", {"\x1b[H\x1b[3~\x1b[15~\x1b[6~"}, {}},
      {"modified keys", {"\x1b[1;5C\x1bO1;2P"}, {}},
      {"Linux console F1", {"\x1b[[A"}, {}},
      {"text around a sequence", {"1\x1b[A2"}, {'1', '2'}},
      {"a sequence split between reads", {"\x1b", "[", "2", "4~x"}, {'x'}},
      {"a sequence broken by a control byte", {"\x1b[1\r"}, {13}},
      {"an unfinished sequence is dropped", {"\x1b[1;"}, {}},
      {"UTF-8 with a code page 437 glyph", {"\xc3\xa9\xe2\x96\x91\xc3\x9f"}, {0x82, 0xB0, 0xE1}},
      {"UTF-8 split between reads", {"\xc3", "\xa9"}, {0x82}},
      {"UTF-8 without a code page 437 glyph", {"\xe2\x82\xac" "a\xf0\x9f\x98\x80"}, {'a'}},
      {"glyphs of control bytes are not control keys", {"\xe2\x98\xba"}, {}},
      {"stray continuation bytes", {"\x80\xbf" "a"}, {'a'}},
      {"invalid lead bytes", {"\xc0\xc1\xf5\xff" "a"}, {'a'}},
      {"overlong form", {"\xe0\x80\xaf" "a"}, {'a'}},
      {"surrogate", {"\xed\xa0\x80" "a"}, {'a'}},
      {"beyond U+10FFFF", {"\xf4\x90\x80\x80" "a"}, {'a'}},
      {"a character cut short keeps the next byte", {"\xc3" "a\xc3\r"}, {'a', 13}},
      {"an unfinished character is dropped", {"\xe2\x96"}, {}},
      {"bytes 128-255 as is outside UTF-8", {"\xe9\x80\xff"}, {0xE9, 0x80, 0xFF}, false},
      {"controls outside UTF-8 too", {"\x7f\x03\x1b[A\n"}, {8, BreakKey, 13}, false},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(Decode(testCase.chunks, testCase.utf8), testCase.keys)
        << testCase.name << ": " << Printable(testCase.chunks);
  }
}

// Pending tells the caller that held bytes still need more input or a flush. The flush turns a
// lone Esc into key 27 and leaves nothing pending; a UTF-8 lead byte is held in the same way.
TEST(KeyDecoder, WaitsOnlyWhileASequenceIsUnfinished) {
  KeyDecoder decoder(true);
  std::deque<Key> keys;
  decoder.Feed("ab", keys);
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("\x1b", keys);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(keys.size(), 2u) << "the Esc is held back until it is known to stand alone";
  decoder.Flush(keys);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(keys.back(), 27);
  decoder.Feed("\xc3", keys);
  EXPECT_TRUE(decoder.Pending());
}

}  // namespace
