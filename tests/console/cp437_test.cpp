/*
 * Checks the code page 437 conversions both ways: byte to glyph, glyph back to byte, and whole
 * names to and from the bytes the file system uses. The reverse lookup is narrower than the
 * forward one: it answers for bytes 127 to 255 but not for ASCII or the glyphs of control bytes.
 * Names follow a flag: true converts through UTF-8, false leaves the bytes unchanged.
 */
#include "console/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, EveryByteHasItsOwnGlyphAndTypedGlyphsComeBack) {
  std::set<char32_t> glyphs;
  // Byte 0 is left out because it shows as a space, the glyph of byte 32, so the insert below
  // would report a duplicate.
  for (int byte = 1; byte <= 255; ++byte) {
    const char32_t glyph = Cp437Glyph(static_cast<unsigned char>(byte));
    EXPECT_TRUE(glyphs.insert(glyph).second) << "byte " << byte << " shares its glyph";
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(glyph, static_cast<char32_t>(byte)) << "ASCII byte " << byte;
    }
    if (byte >= 127) {
      EXPECT_EQ(Cp437Byte(glyph), std::optional<unsigned char>(static_cast<unsigned char>(byte))) << "byte " << byte;
    }
  }
}

TEST(Cp437, KnowsTheGlyphsAndNothingElse) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},         {1, U'\u263A'},    {7, U'\u2022'},    {31, U'\u25BC'},   {127, U'\u2302'},
      {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xEA, U'\u03A9'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(Cp437Glyph(testCase.byte), testCase.glyph) << "byte " << int{testCase.byte};
  }
  // 'A' and U+263A are the glyphs of bytes 65 and 1, yet the reverse lookup must give no byte for
  // them.
  for (char32_t absent : {U'\u20AC', U'\u263A', U'A', U'\U0001F600', U'\u01E8'}) {
    EXPECT_EQ(Cp437Byte(absent), std::nullopt) << "U+" << std::hex << static_cast<unsigned>(absent);
  }
}

TEST(Cp437, NamesCrossToTheFileSystemAndBackInUtf8AndAsTheyStandOtherwise) {
  struct Case {
    std::string name;    // code page 437
    std::string system;  // UTF-8
  };
  // A literal is split where a hex digit follows an escape: in "\x9aBER" the B and E would be read
  // as part of the number.
  const Case cases[] = {
      {"VARNO.DAT", "VARNO.DAT"},
      {"\x9a" "BER.DAT", "\xc3\x9c" "BER.DAT"},                     // Ü
      {"caf\x82.dat", "caf\xc3\xa9.dat"},                           // é
      {"\xc4\xb0", "\xe2\x94\x80\xe2\x96\x91"},                     // box drawing, shade
      {"a\x1b" "b", "a\x1b" "b"},                                   // control bytes pass
  };
  for (const Case& test : cases) {
    EXPECT_EQ(NameForFileSystem(test.name, true), test.system) << test.name;
    EXPECT_EQ(NameFromFileSystem(test.system, true), std::optional<std::string>(test.name)) << test.name;
    EXPECT_EQ(NameForFileSystem(test.name, false), test.name) << "not UTF-8: bytes as they stand";
    EXPECT_EQ(NameFromFileSystem(test.name, false), std::optional<std::string>(test.name));
  }
  // Not UTF-8, or a character that code page 437 lacks (the euro sign, an emoji).
  for (std::string_view system : {"\xc3", "a\x80", "\xe2\x82\xac.dat", "\xf0\x9f\x98\x80"}) {
    // One bad character refuses the whole name: the euro sign gives nullopt although the ".dat"
    // after it is plain ASCII.
    EXPECT_EQ(NameFromFileSystem(system, true), std::nullopt) << system;
  }
}

}  // namespace
