#include "console/cp437.hpp"

#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <utility>

namespace {

// Glyphs of bytes 0-31: a blank for 0, then the pictures the PC showed for the
// control bytes.
constexpr std::array<char32_t, 32> LowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Glyphs of bytes 127-255.
constexpr std::array<char32_t, 129> HighGlyphs = {
    U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 128
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 144
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // 160
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // 176
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // 192
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // 208
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // 224
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // 240
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

constexpr unsigned FirstHighByte = 127;

// (glyph, byte) for bytes 127-255, sorted by glyph for the reverse look-up.
using GlyphIndex = std::array<std::pair<char32_t, unsigned char>, HighGlyphs.size()>;

GlyphIndex BuildGlyphIndex() {
  GlyphIndex index{};
  for (std::size_t offset = 0; offset < HighGlyphs.size(); ++offset) {
    index[offset] = {HighGlyphs[offset], static_cast<unsigned char>(FirstHighByte + offset)};
  }
  std::sort(index.begin(), index.end());
  return index;
}

}  // namespace

char32_t Cp437Glyph(unsigned char byte) {
  if (byte < LowGlyphs.size()) return LowGlyphs[byte];
  if (byte < FirstHighByte) return byte;
  return HighGlyphs[byte - FirstHighByte];
}

std::optional<unsigned char> Cp437Byte(char32_t codePoint) {
  static const GlyphIndex index = BuildGlyphIndex();
  auto found = std::lower_bound(index.begin(), index.end(), std::pair<char32_t, unsigned char>{codePoint, 0});
  if (found == index.end() || found->first != codePoint) return std::nullopt;
  return found->second;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string NameForFileSystem(std::string_view name, bool utf8) {
  if (!utf8) return std::string(name);
  std::string encoded;
  encoded.reserve(name.size());
  for (char byte : name) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 128) {
      encoded += byte;
      continue;
    }
    const char32_t glyph = Cp437Glyph(value);  // every glyph of 128-255 lies below U+10000
    if (glyph < 0x800) {
      encoded += static_cast<char>(0xC0 | (glyph >> 6));
    } else {
      encoded += static_cast<char>(0xE0 | (glyph >> 12));
      encoded += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    }
    encoded += static_cast<char>(0x80 | (glyph & 0x3F));
  }
  return encoded;
}

std::optional<std::string> NameFromFileSystem(std::string_view name, bool utf8) {
  if (!utf8) return std::string(name);
  std::string decoded;
  for (std::size_t at = 0; at < name.size();) {
    const auto lead = static_cast<unsigned char>(name[at]);
    if (lead < 128) {
      decoded += name[at++];
      continue;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > name.size()) return std::nullopt;
    char32_t codePoint = lead & (0x7F >> length);
    for (int index = 1; index < length; ++index) {
      const auto next = static_cast<unsigned char>(name[at + static_cast<std::size_t>(index)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      codePoint = codePoint << 6 | (next & 0x3F);
    }
    const std::optional<unsigned char> byte = Cp437Byte(codePoint);
    if (!byte || *byte < 128) return std::nullopt;
    decoded += static_cast<char>(*byte);
    at += static_cast<std::size_t>(length);
  }
  return decoded;
}
