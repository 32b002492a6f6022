// A plain reading of TextToInteger's rules, one step at a time in 64-bit arithmetic,
// for the fuzz targets to check the program's conversions against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace reference {

struct Integer {
  std::int16_t value = 0;    // the low 16 bits as a signed number; 0 when invalid
  std::uint16_t status = 0;  // 0, or the position (from 1) where reading stopped
  std::int64_t whole = 0;    // the number the text stands for; 0 when invalid
};

inline Integer TextToInteger(std::string_view text) {
  const std::int64_t length = static_cast<std::int64_t>(text.size());
  std::int64_t position = 1;
  auto at = [&](std::int64_t p) { return static_cast<unsigned char>(text[static_cast<std::size_t>(p - 1)]); };
  auto invalid = [](std::int64_t p) { return Integer{0, static_cast<std::uint16_t>(p), 0}; };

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
  return {static_cast<std::int16_t>(low16 >= 32768 ? low16 - 65536 : low16), 0, number};
}

}  // namespace reference
