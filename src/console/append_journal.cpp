#include "console/append_journal.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr std::string_view Title = "varno append journal\n";

std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ULL;
  return value ^ (value >> 33);
}

std::string Hex(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    text += Digits[value >> 4];
    text += Digits[value & 15];
  }
  return text;
}

std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); at += 2) {
    const int high = digit(text[at]);
    const int low = digit(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

std::string Checksum(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// Takes the line "key value" from the front of `text`; the value without its LF.
std::optional<std::string_view> TakeLine(std::string_view& text, std::string_view key) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') return std::nullopt;
  return line.substr(key.size() + 1);
}

std::optional<long long> Number(std::optional<std::string_view> text) {
  if (!text || text->empty() || text->size() > 18) return std::nullopt;
  long long value = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::uint64_t> HexNumber(std::optional<std::string_view> text) {
  if (!text || text->size() != 16) return std::nullopt;
  auto bytes = FromHex(*text);
  if (!bytes) return std::nullopt;
  std::uint64_t value = 0;
  for (char byte : *bytes) value = value << 8 | static_cast<unsigned char>(byte);
  return value;
}

}  // namespace

std::string JournalName(std::string_view path) { return std::string(path) + ".journal"; }

std::uint64_t BlockChecksum(std::string_view bytes) {
  // Four independent lanes of eight bytes each, so the multiplications overlap.
  std::uint64_t lanes[4] = {0x9e3779b97f4a7c15ULL, 0xbf58476d1ce4e5b9ULL, 0x94d049bb133111ebULL, 0x2545f4914f6cdd1dULL};
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left >= 32) {
    for (std::uint64_t& lane : lanes) {
      std::uint64_t word;
      std::memcpy(&word, next, sizeof word);
      lane = (lane ^ word) * 0x100000001b3ULL;
      lane ^= lane >> 29;
      next += sizeof word;
    }
    left -= 32;
  }
  std::uint64_t tail = 0;
  for (std::size_t at = 0; at < left; ++at) tail = tail << 8 | static_cast<unsigned char>(next[at]);
  std::uint64_t sum = Mix(bytes.size() ^ Mix(tail + left));
  for (std::uint64_t lane : lanes) sum = Mix(sum ^ lane);
  return sum;
}

std::string JournalText(const AppendRecord& record) {
  std::string text(Title);
  text += "length " + std::to_string(record.length) + "\n";
  text += "append-at " + std::to_string(record.appendAt) + "\n";
  text += "block " + std::to_string(record.blockLength) + "\n";
  text += "checksum " + Checksum(record.checksum) + "\n";
  text += "restore " + Hex(record.restored) + "\n";
  text += "header " + Hex(record.header) + "\n";
  text += "sum " + Checksum(BlockChecksum(text)) + "\n";
  return text;
}

JournalKind ParseJournal(std::string_view text, AppendRecord& record) {
  // A crash can leave the journal empty or cut anywhere, but what is there is its start.
  if (text.size() < Title.size()) return Title.substr(0, text.size()) == text ? JournalKind::Torn : JournalKind::Foreign;
  if (text.substr(0, Title.size()) != Title) return JournalKind::Foreign;
  const std::size_t sumAt = text.rfind("sum ");
  if (sumAt == std::string_view::npos || text.back() != '\n') return JournalKind::Torn;
  std::string_view sumLine = text.substr(sumAt);
  auto sum = HexNumber(TakeLine(sumLine, "sum"));
  if (!sum || !sumLine.empty() || *sum != BlockChecksum(text.substr(0, sumAt))) return JournalKind::Torn;

  std::string_view rest = text.substr(Title.size(), sumAt - Title.size());
  auto length = Number(TakeLine(rest, "length"));
  auto appendAt = Number(TakeLine(rest, "append-at"));
  auto blockLength = Number(TakeLine(rest, "block"));
  auto checksum = HexNumber(TakeLine(rest, "checksum"));
  auto restoreText = TakeLine(rest, "restore");
  auto headerText = TakeLine(rest, "header");
  // An empty byte string is written as "restore " with nothing behind: take it too.
  auto bytesOf = [](std::optional<std::string_view> hex) { return hex ? FromHex(*hex) : std::nullopt; };
  auto restored = bytesOf(restoreText);
  auto header = bytesOf(headerText);
  if (!length || !appendAt || !blockLength || !checksum || !restored || !header || !rest.empty() ||
      *appendAt > *length || static_cast<long long>(restored->size()) != *length - *appendAt) {
    // Whole by its sum, yet not a journal this program wrote.
    return JournalKind::Foreign;
  }
  record = {*length, *appendAt, *blockLength, *checksum, std::move(*restored), std::move(*header)};
  return JournalKind::Whole;
}
