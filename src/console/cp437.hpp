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

#include <string>
#include <string_view>

// Whether the current locale (LC_CTYPE, as setlocale set it) encodes text in UTF-8.
bool LocaleIsUtf8();

// A name held as code page 437 bytes in the form the file system takes it: in a UTF-8
// locale bytes 128-255 become the UTF-8 of their glyphs; in any other locale the bytes
// go as they stand. ASCII is the same in both.
std::string NameForFileSystem(std::string_view name, bool utf8 = LocaleIsUtf8());

// The reverse, for a name that comes from the system (the command line): in a UTF-8
// locale each character becomes its code page 437 byte. None when the name is not
// valid UTF-8 or holds a character that code page 437 lacks.
std::optional<std::string> NameFromFileSystem(std::string_view name, bool utf8 = LocaleIsUtf8());
