// Writers of picture records: "BM" and "BC" bitmaps (with the TX04 encoder) and JPEG files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

int32_t PictureStride(int32_t width, int bits);

struct PictureSpec {
  int32_t width = 0;
  int32_t height = 0;
  int bits = 24;  // 8, 16, 24 or 32
  int16_t x = 0;  // screen position in the reserved words of the file header
  int16_t y = 0;
  // Rows in the unit layout: stride x height bytes, bottom row first. Empty: PatternPixels.
  std::vector<uint8_t> pixels;
  // 8-bit pictures: the colours-used field and the colour table written (colours-used x 4 bytes,
  // or 1024 when colours used is 0). Empty palette: a grey ramp.
  uint32_t colorsUsed = 0;
  std::vector<uint8_t> palette;
};

// Rows with runs, repeats within a row, repeats of the row above and of the row two above,
// and a few noisy stretches, so that the encoder uses every code class.
std::vector<uint8_t> PatternPixels(int32_t width, int32_t height, int bits, uint32_t seed = 1);

std::vector<uint8_t> WriteBM(const PictureSpec& spec);
std::vector<uint8_t> WriteBC(const PictureSpec& spec);

// Counts of the codes an encoding used, by class.
struct Tx04Stats {
  size_t literals = 0;   // 0xE0-0xFF
  size_t farCopies = 0;  // 0xC0-0xDF
  size_t nearCopies = 0; // 0x00-0x3F
  size_t rowCopies = 0;  // 0x40-0x7F
  size_t twoRowCopies = 0; // 0x80-0xBF
  size_t countBytes = 0; // codes of the last three classes with an explicit count byte
};

// A TX04 stream of W x H bytes (W is a picture's stride, H its height).
std::vector<uint8_t> EncodeTX04(const uint8_t* data, int32_t W, int32_t H, Tx04Stats* stats = nullptr);

// Turns rows into the differences that "BC" stores for 16-, 24- and 32-bit pictures.
void ApplyRowDeltas(std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t stride, int bytesPerPixel);

// A JFIF file from rows of blue, green, red (top row first, width x 3 bytes each).
std::vector<uint8_t> WriteJPEG(int32_t width, int32_t height, const std::vector<uint8_t>& bgrTopDown, int quality = 90);

}  // namespace testsupport
