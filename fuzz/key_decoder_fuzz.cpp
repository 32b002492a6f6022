// The terminal's key decoder over arbitrary bytes (the first byte picks the UTF-8 mode
// and how the rest is cut into reads). The keys must not depend on how the bytes were
// cut between reads; every key is the break key or a byte, never a line feed or Ctrl-C
// (those become Enter and the break key), and no byte gives more than one key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "console/key_decoder.hpp"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

// Feeds `bytes` in pieces of 1 to `largestPiece` bytes, then flushes.
std::deque<Key> Decode(bool utf8, std::string_view bytes, std::size_t largestPiece) {
  KeyDecoder decoder(utf8);
  std::deque<Key> keys;
  std::size_t piece = 1;
  for (std::size_t start = 0; start < bytes.size(); start += piece) {
    piece = 1 + (start * 7 + bytes.size()) % largestPiece;
    decoder.Feed(bytes.substr(start, piece), keys);
  }
  decoder.Flush(keys);
  if (decoder.Pending()) Fail("still pending after Flush");
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const std::size_t largestPiece = 1 + (data[0] >> 1) % 8;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::deque<Key> whole = Decode(utf8, bytes, bytes.size() + 1);
  if (whole.size() > bytes.size()) Fail("more keys than bytes");
  for (Key key : whole) {
    if (key != BreakKey && (key < 0 || key > 255)) Fail("a key that is neither a byte nor the break key");
    if (key == 10 || key == 3) Fail("a line feed or Ctrl-C passed through as a key");
  }
  if (Decode(utf8, bytes, largestPiece) != whole) Fail("the keys depend on how the bytes were cut into reads");
  return 0;
}
