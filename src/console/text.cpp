#include "console/text.hpp"

Text IntToText(std::int16_t n) {
  // Widen first: the magnitude of -32768 does not fit in 16 bits.
  std::int32_t value = n;
  bool negative = value < 0;
  std::uint32_t magnitude = negative ? static_cast<std::uint32_t>(-value) : static_cast<std::uint32_t>(value);
  char digits[8];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits[length++] = '-';
  std::reverse(digits, digits + length);
  return Text(std::string_view(digits, static_cast<std::size_t>(length)));
}

namespace {

int HexDigitValue(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

IntegerConversion Invalid(std::size_t index) {
  return {0, static_cast<std::uint16_t>(index + 1)};
}

}  // namespace

IntegerConversion TextToInteger(std::string_view text) {
  std::size_t index = 0;
  const std::size_t length = text.size();
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };

  while (index < length && byteAt(index) == ' ') ++index;
  if (index == length) return Invalid(index);

  bool negative = false;
  if (byteAt(index) == '+' || byteAt(index) == '-') {
    negative = byteAt(index) == '-';
    ++index;
    if (index == length) return Invalid(index);
  }

  std::uint32_t value = 0;
  if (byteAt(index) == '$') {
    ++index;
    if (index == length) return Invalid(index);
    while (index < length) {
      int digit = HexDigitValue(byteAt(index));
      if (digit < 0) return Invalid(index);
      if ((value & 0xF0000000u) != 0) return Invalid(index);
      value = (value << 4) | static_cast<std::uint32_t>(digit);
      ++index;
    }
  } else {
    while (index < length) {
      unsigned char byte = byteAt(index);
      if (byte < '0' || byte > '9') return Invalid(index);
      std::uint64_t next = static_cast<std::uint64_t>(value) * 10 + (byte - '0');
      if (next > 0x7FFFFFFFu) return Invalid(index);
      value = static_cast<std::uint32_t>(next);
      ++index;
    }
  }

  std::uint32_t result = negative ? 0u - value : value;
  std::int64_t whole = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return {static_cast<std::int16_t>(static_cast<std::uint16_t>(result & 0xFFFFu)), 0, whole};
}

unsigned char UpperCaseByte(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

Text UpperCaseText(std::string_view text) {
  std::string upper(text);
  for (char& byte : upper) byte = static_cast<char>(UpperCaseByte(static_cast<unsigned char>(byte)));
  return Text(upper);
}

Text TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return Text();
  std::size_t last = text.find_last_not_of(' ');
  return Text(text.substr(first, last - first + 1));
}

Text Substring(std::string_view text, std::int16_t start, std::int16_t count) {
  std::int32_t from = start < 1 ? 1 : start;
  std::int32_t take = count < 0 ? 0 : count;
  if (static_cast<std::size_t>(from) > text.size()) return Text();
  return Text(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(take)));
}
