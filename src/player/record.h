// One compiled scenario record, copied out of the script buffer:
// [u8 length including itself][u8 code][arguments]. Every accessor checks the record's
// length, so a short record reads as missing arguments and never past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/bytes.h"

class ScenarioRecord {
 public:
  static constexpr size_t kMaxLength = 255;

  // Copies `length` bytes (at most 255, at least 1) from `p`.
  void Assign(const uint8_t* p, size_t length) {
    Length = length > kMaxLength ? kMaxLength : length;
    std::memcpy(Bytes, p, Length);
    Bytes[Length] = 0;  // a string without its final 0 ends at the record's end
  }

  size_t Size() const { return Length; }
  const uint8_t* Data() const { return Bytes; }
  // The record code as a signed byte (the end-of-file code 0xFF is -1); 0 without a code byte.
  int8_t Code() const { return Length >= 2 ? int8_t(Bytes[1]) : 0; }
  bool Has(size_t offset, size_t count) const { return offset <= Length && count <= Length - offset; }

  bool U8(size_t off, uint8_t& v) const {
    if (!Has(off, 1)) return false;
    v = Bytes[off];
    return true;
  }
  bool S16(size_t off, int16_t& v) const {
    if (!Has(off, 2)) return false;
    v = platform::GetS16(Bytes + off);
    return true;
  }
  bool S32(size_t off, int32_t& v) const {
    if (!Has(off, 4)) return false;
    v = platform::GetS32(Bytes + off);
    return true;
  }
  bool U32(size_t off, uint32_t& v) const {
    if (!Has(off, 4)) return false;
    v = platform::GetU32(Bytes + off);
    return true;
  }

  // The NUL-ended string at `off`, ending at the record's end when its 0 is missing;
  // empty when `off` lies at or past the end. `next` receives the offset after its 0.
  std::string Str(size_t off, size_t* next = nullptr) const {
    if (off >= Length) {
      if (next) *next = Length;
      return std::string();
    }
    size_t end = off;
    while (end < Length && Bytes[end] != 0) ++end;
    if (next) *next = end < Length ? end + 1 : Length;
    return std::string(reinterpret_cast<const char*>(Bytes + off), end - off);
  }

 private:
  uint8_t Bytes[kMaxLength + 1] = {};
  size_t Length = 0;
};
