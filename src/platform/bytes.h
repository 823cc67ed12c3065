// Little-endian reading and writing of byte layouts at fixed offsets.
// File bytes are never cast to structs: every field is read through these helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

inline uint8_t GetU8(const uint8_t* p) { return p[0]; }
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int16_t GetS16(const uint8_t* p) { return int16_t(GetU16(p)); }
inline int32_t GetS32(const uint8_t* p) { return int32_t(GetU32(p)); }

inline void PutU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void PutS16(uint8_t* p, int16_t v) { PutU16(p, uint16_t(v)); }
inline void PutS32(uint8_t* p, int32_t v) { PutU32(p, uint32_t(v)); }

// A bounded view of bytes read from outside. Every accessor checks the range first;
// a read outside the view returns false (or 0 with ok() turning false) and never touches memory.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}

  size_t size() const { return size_; }
  const uint8_t* data() const { return data_; }
  bool has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }

  bool u8(size_t off, uint8_t& v) const { return get(off, 1, v, GetU8); }
  bool u16(size_t off, uint16_t& v) const { return get(off, 2, v, GetU16); }
  bool u32(size_t off, uint32_t& v) const { return get(off, 4, v, GetU32); }
  bool s16(size_t off, int16_t& v) const { return get(off, 2, v, GetS16); }
  bool s32(size_t off, int32_t& v) const { return get(off, 4, v, GetS32); }
  bool bytes(size_t off, void* out, size_t count) const {
    if (!has(off, count)) return false;
    if (count) std::memcpy(out, data_ + off, count);
    return true;
  }

 private:
  template <typename T, typename F>
  bool get(size_t off, size_t n, T& v, F f) const {
    if (!has(off, n)) return false;
    v = f(data_ + off);
    return true;
  }
  const uint8_t* data_;
  size_t size_;
};

// Appends little-endian fields to a growing buffer; used by the writers of saved files and by tests.
class ByteWriter {
 public:
  std::vector<uint8_t>& buffer() { return buf_; }
  const std::vector<uint8_t>& buffer() const { return buf_; }
  size_t size() const { return buf_.size(); }

  void u8(uint8_t v) { buf_.push_back(v); }
  void u16(uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); }
  void u32(uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); }
  void s16(int16_t v) { u16(uint16_t(v)); }
  void s32(int32_t v) { u32(uint32_t(v)); }
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    buf_.insert(buf_.end(), b, b + n);
  }
  void str(const std::string& s) { bytes(s.data(), s.size()); }
  void zeros(size_t n) { buf_.insert(buf_.end(), n, 0); }
  // Patches a u32 written earlier (sizes and offsets known only later).
  void patchU32(size_t off, uint32_t v) { PutU32(buf_.data() + off, v); }

 private:
  std::vector<uint8_t> buf_;
};

}  // namespace platform
