// TextToInteger against a plain reading of its rules: for any bytes, the value and
// the status must agree with the reference below, and a valid value must read back
// from its IntToText form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/text.hpp"

namespace {

struct Expected {
  std::int16_t value;
  std::uint16_t status;
};

// The rules, one step at a time, in 64-bit arithmetic: positions count from 1.
Expected Reference(const std::string& text) {
  const std::int64_t length = static_cast<std::int64_t>(text.size());
  std::int64_t position = 1;
  auto at = [&](std::int64_t p) { return static_cast<unsigned char>(text[static_cast<std::size_t>(p - 1)]); };
  auto invalid = [](std::int64_t p) { return Expected{0, static_cast<std::uint16_t>(p)}; };

  while (position <= length && at(position) == ' ') position += 1;
  if (position > length) return invalid(position);
  bool negative = false;
  if (at(position) == '+' || at(position) == '-') {
    negative = at(position) == '-';
    position += 1;
    if (position > length) return invalid(position);
  }
  std::int64_t number = 0;
  if (at(position) == '$') {
    position += 1;
    if (position > length) return invalid(position);
    for (; position <= length; position += 1) {
      unsigned char byte = at(position);
      std::int64_t digit;
      if (byte >= '0' && byte <= '9') {
        digit = byte - '0';
      } else if (byte >= 'A' && byte <= 'F') {
        digit = byte - 'A' + 10;
      } else if (byte >= 'a' && byte <= 'f') {
        digit = byte - 'a' + 10;
      } else {
        return invalid(position);
      }
      // Shifting 4 bits left loses a set bit exactly when the number is 2^28 or more.
      if (number >= (std::int64_t{1} << 28)) return invalid(position);
      number = number * 16 + digit;
    }
  } else {
    for (; position <= length; position += 1) {
      unsigned char byte = at(position);
      if (byte < '0' || byte > '9') return invalid(position);
      number = number * 10 + (byte - '0');
      if (number > 2147483647) return invalid(position);
    }
  }
  if (negative) number = -number;
  std::int64_t low16 = ((number % 65536) + 65536) % 65536;
  return {static_cast<std::int16_t>(low16 >= 32768 ? low16 - 65536 : low16), 0};
}

[[noreturn]] void Fail(const std::string& text, const char* what, long got, long expected) {
  std::fprintf(stderr, "TextToInteger of %zu bytes: %s %ld, expected %ld\n", text.size(), what, got, expected);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program converts only its texts, which hold at most 255 bytes.
  const std::string text = Text(std::string_view(reinterpret_cast<const char*>(data), size)).String();
  const IntegerConversion got = TextToInteger(text);
  const Expected expected = Reference(text);
  if (got.status != expected.status) Fail(text, "status", got.status, expected.status);
  if (got.value != expected.value) Fail(text, "value", got.value, expected.value);
  if (got.status == 0) {
    const IntegerConversion back = TextToInteger(IntToText(got.value));
    if (back.status != 0 || back.value != got.value) Fail(text, "read back from IntToText", back.value, got.value);
  }
  return 0;
}
