// The console's single-byte character set, code page 437: the glyph each screen byte
// is drawn as, and the byte a typed character becomes.
#pragma once

#include <optional>

// The Unicode code point drawn for a screen byte. Byte 0 is drawn as a blank; bytes
// 1-31 and 127-255 as their code page 437 glyphs (smiley, box drawing, accented letters).
char32_t Cp437Glyph(unsigned char byte);

// The byte 127-255 whose glyph is `codePoint`, for characters typed on a Unicode
// keyboard; none when code page 437 lacks the character. The glyphs of bytes 1-31 give
// none: as keys those bytes are control keys, not characters.
std::optional<unsigned char> Cp437Byte(char32_t codePoint);
