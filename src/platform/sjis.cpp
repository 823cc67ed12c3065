/*
 * Converts text between Shift-JIS and Unicode through iconv and cuts or searches Shift-JIS text
 * without splitting two-byte characters. The conversions share one Converter per direction,
 * created on first use and kept until the program ends; each holds conversion state, so two
 * threads must not use the same one at once. The field and file name helpers need no converter:
 * they walk the text from its start, because a trail byte can have the value of an ordinary
 * character and only the bytes before it tell which it is.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// One conversion descriptor per direction, opened once.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can. On a sequence that cannot be converted, 'skip' bytes
  // are dropped and 'replacement' is written instead. Returns false only when the
  // descriptor could not be opened.
  bool Convert(const std::string& in, std::string& out, const std::string& replacement,
               size_t (*skip)(const char*, size_t)) {
    out.clear();
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    // Clears any state left by the previous call, since the descriptor is reused.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Four bytes of output per input byte covers the widest case here, one Shift-JIS byte to one
    // UTF-32 unit; the 16 extra leave room for a closing sequence.
    std::vector<char> buffer(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buffer.data();
      size_t dstLeft = buffer.size();
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer.data(), dst - buffer.data());
      if (r != static_cast<size_t>(-1)) break;
      // iconv has moved src and srcLeft past what it converted, so the next round goes on from
      // there with an empty buffer.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (incomplete at the end): replace and go on.
      size_t n = skip(src, srcLeft);
      src += n;
      srcLeft -= n;
      out += replacement;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer.data(), dst - buffer.data());
    return true;
  }

 private:
  iconv_t cd_;
};

size_t SkipSjis(const char* p, size_t left) {
  // A lead byte with a trail byte is one bad character; anything else is one byte.
  if (left >= 2 && IsSjisLead(static_cast<uint8_t>(p[0]))) return 2;
  return 1;
}

// Drops the first byte and the continuation bytes (10xxxxxx) after it, so a broken or unmappable
// character yields one replacement, not one per byte.
size_t SkipUtf8(const char* p, size_t left) {
  size_t n = 1;
  while (n < left && (static_cast<uint8_t>(p[n]) & 0xC0) == 0x80) ++n;
  return n;
}

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}

Converter& ToSjis() {
  static Converter c("CP932", "UTF-8");
  return c;
}

// The explicit "LE" fixes the byte order and keeps iconv from writing a byte-order mark, so one
// character is exactly four bytes.
Converter& ToUtf32() {
  static Converter c("UTF-32LE", "CP932");
  return c;
}

}  // namespace

std::string SjisToUtf8(const std::string& sjis) {
  std::string out;
  ToUtf8().Convert(sjis, out, "\xEF\xBF\xBD", SkipSjis);
  return out;
}

std::string Utf8ToSjis(const std::string& utf8) {
  std::string out;
  ToSjis().Convert(utf8, out, "?", SkipUtf8);
  return out;
}

char32_t SjisCodeToUnicode(uint16_t code) {
  std::string in;
  if (code > 0xFF) {
    if (!IsSjisLead(static_cast<uint8_t>(code >> 8))) return 0;
    in += static_cast<char>(code >> 8);
    in += static_cast<char>(code & 0xFF);
  } else {
    if (IsSjisLead(static_cast<uint8_t>(code))) return 0;
    in += static_cast<char>(code);
  }
  std::string out;
  // A code that does not convert leaves a zero character in its place.
  auto dropAll = [](const char*, size_t left) { return left; };
  // A failed conversion drops the whole input and writes four zero bytes, which read back as 0
  // below.
  if (!ToUtf32().Convert(in, out, std::string(4, '\0'), dropAll)) return 0;
  if (out.size() != 4) return 0;
  // Code 0x82A0 arrives as the bytes 42 30 00 00 and is put together as 0x3042.
  char32_t c = static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 |
               static_cast<uint8_t>(out[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(out[3])) << 24;
  return c;
}

size_t SjisFitLength(std::string_view text, size_t limit, bool dropLoneLead) {
  size_t n = 0;
  while (n < text.size()) {
    const bool pair = IsSjisLead(uint8_t(text[n])) && n + 1 < text.size();
    if (dropLoneLead && !pair && IsSjisLead(uint8_t(text[n]))) break;
    const size_t width = pair ? 2 : 1;
    // With 'A' 0x82 0xA0 and a limit of 2, the pair would end at 3, so the result is 1; with a
    // limit of 3 it is 3.
    if (n + width > limit) break;
    n += width;
  }
  return n;
}

std::string SjisCut(std::string_view text, size_t limit) {
  return std::string(text.substr(0, SjisFitLength(text, limit)));
}

void PutSjisField(void* field, size_t size, std::string_view text) {
  if (size == 0) return;
  // Zeroing comes first, so `text` must not point into the field itself.
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), SjisFitLength(text, size - 1));
}

std::string FieldString(const void* field, size_t size) {
  const char* p = static_cast<const char*>(field);
  const void* nul = std::memchr(p, 0, size);
  return std::string(p, nul ? size_t(static_cast<const char*>(nul) - p) : size);
}

size_t SjisFindLastOf(std::string_view text, std::string_view separators) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    // In 0x83 0x5C 0x5C 'A' the first 0x5C is a trail byte and is stepped over; the second is a
    // real backslash, so the result is 2.
    if (IsSjisLead(uint8_t(text[i])) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (separators.find(text[i]) != std::string_view::npos) found = i;
  }
  return found;
}

std::string SjisFileName(std::string_view path) {
  const size_t cut = SjisFindLastOf(path, "\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace platform
