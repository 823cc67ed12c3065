// Shift-JIS at the edges of the program. Every string inside the game is Shift-JIS
// bytes (code page 932); these convert to and from UTF-8 for the window system and
// give the glyph layer the Unicode character of a two-byte code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Fixed fields and file names. A lead byte alone at the end of a text counts as one
// character of one byte, so a cut keeps it and it is never read as half of a pair.

// The length of the longest head of `text` that fits in `limit` bytes without splitting a
// two-byte character. `dropLoneLead` leaves a lead byte alone at the end out of the head.
size_t SjisFitLength(std::string_view text, size_t limit, bool dropLoneLead = false);
std::string SjisCut(std::string_view text, size_t limit);

// Stores `text` in a NUL-ended field of `size` bytes (size >= 1): cut to `size - 1` bytes at a
// character boundary, the rest of the field zero.
void PutSjisField(void* field, size_t size, std::string_view text);

// A stored field read back: up to its first NUL, or the whole field when it has none.
std::string FieldString(const void* field, size_t size);

// Position of the last byte of `separators` that is not the second byte of a two-byte
// character; npos when there is none.
size_t SjisFindLastOf(std::string_view text, std::string_view separators);

// The name without its folder: what follows the last such backslash.
std::string SjisFileName(std::string_view path);

}  // namespace platform
