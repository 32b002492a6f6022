// Texts: byte strings with a fixed capacity. Storing a longer text keeps its
// first bytes and drops the rest silently; that rule lives here and nowhere else.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t Capacity>
class BoundedText {
  static_assert(Capacity > 0 && Capacity <= 255);

 public:
  static constexpr std::size_t capacity = Capacity;

  BoundedText() = default;
  BoundedText(std::string_view bytes) { Assign(bytes); }  // NOLINT: texts convert freely
  BoundedText(const char* bytes) : BoundedText(std::string_view(bytes)) {}  // NOLINT
  BoundedText(const std::string& bytes) : BoundedText(std::string_view(bytes)) {}  // NOLINT
  template <std::size_t Other>
  BoundedText(const BoundedText<Other>& other) : BoundedText(other.View()) {}  // NOLINT

  // Keeps the first Capacity bytes of `bytes`.
  void Assign(std::string_view bytes) {
    length_ = static_cast<std::uint8_t>(std::min(bytes.size(), Capacity));
    // An empty view may have no storage at all: memcpy must not see its null pointer.
    if (length_ != 0) std::memcpy(bytes_.data(), bytes.data(), length_);
  }
  // Appends as many bytes of `bytes` as still fit.
  void Append(std::string_view bytes) {
    std::size_t room = Capacity - length_;
    std::size_t count = std::min(bytes.size(), room);
    if (count != 0) std::memcpy(bytes_.data() + length_, bytes.data(), count);
    length_ = static_cast<std::uint8_t>(length_ + count);
  }

  std::string_view View() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return View(); }  // NOLINT
  std::string String() const { return std::string(View()); }
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  // The byte at a 0-based index.
  unsigned char operator[](std::size_t index) const { return static_cast<unsigned char>(bytes_[index]); }

  template <std::size_t Other>
  bool operator==(const BoundedText<Other>& other) const { return View() == other.View(); }
  bool operator==(std::string_view other) const { return View() == other; }
  bool operator==(const char* other) const { return View() == std::string_view(other); }

 private:
  std::array<char, Capacity> bytes_{};
  std::uint8_t length_ = 0;
};

// Every text of the study state and of the screens.
using Text = BoundedText<255>;
// A pile number or rank: PileOf and RankTable cells.
using PileText = BoundedText<3>;

// Joining: the first text followed by the second, cut to 255 bytes.
inline Text operator+(const Text& first, std::string_view second) {
  Text joined = first;
  joined.Append(second);
  return joined;
}
inline Text operator+(std::string_view first, const Text& second) { return Text(first) + second.View(); }
template <std::size_t First, std::size_t Second>
Text operator+(const BoundedText<First>& first, const BoundedText<Second>& second) {
  return Text(first) + second.View();
}
inline Text operator+(const char* first, const Text& second) { return Text(first) + second.View(); }

// The result of TextToInteger: the value, and 0 or the 1-based position where reading stopped.
// `whole` is the number the text stands for before the cut to 16 bits (0 when invalid), for
// the callers that must not take 65541 for 5.
struct IntegerConversion {
  std::int16_t value = 0;
  std::uint16_t status = 0;
  std::int64_t whole = 0;
};

// Decimal form of n: no blanks, no leading zeros, a minus sign when negative.
Text IntToText(std::int16_t n);
// Reads an optionally signed decimal or $-hexadecimal integer after leading blanks;
// a valid text gives its low 16 bits as a signed value; an invalid one gives 0.
IntegerConversion TextToInteger(std::string_view text);
// a to z become A to Z; every other byte stays.
Text UpperCaseText(std::string_view text);
unsigned char UpperCaseByte(unsigned char byte);
// Drops blanks (byte 32 only) at both ends.
Text TrimBlanks(std::string_view text);
// `count` bytes from the 1-based `start`; a start below 1 counts as 1, a negative count as 0.
Text Substring(std::string_view text, std::int16_t start, std::int16_t count);
