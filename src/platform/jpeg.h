// JPEG decoding from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct JpegPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rows;  // top row first, width x 3 bytes per row, blue, green, red
};

// Decodes a JFIF file of `size` bytes. Data that ends early is closed with an end marker and
// decodes as far as it goes. Returns false (leaving `out` empty) on a decoding error or when the
// picture has more than maxPixels pixels.
bool DecodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels, JpegPicture& out);

}  // namespace platform
