// Shift-JIS at the edges of the program. Every string inside the game is Shift-JIS
// bytes (code page 932); these convert to and from UTF-8 for the window system and
// give the glyph layer the Unicode character of a two-byte code.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A lead byte begins a two-byte character.
constexpr bool IsSjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Conversion never fails: a byte sequence that has no character becomes U+FFFD
// (a lone lead byte at the end included); a character with no Shift-JIS code becomes '?'.
std::string SjisToUtf8(const std::string& sjis);
std::string Utf8ToSjis(const std::string& utf8);

// The character of a code: one byte (0x00-0xFF) or a lead byte in the high byte and the
// trail byte in the low byte. 0 when the code has no character.
char32_t SjisCodeToUnicode(uint16_t code);

}  // namespace platform
