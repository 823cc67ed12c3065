// The full-screen frame-animation file: a 5228-byte header with the frame count, the frame
// size, a 256-colour palette and a table of 256 frames, then one TX04 stream per frame that
// decodes to one palette index per pixel (255 transparent), bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>

class TDIBUnit;

struct tagFRAMEANIMFRAME {
  uint32_t Offset = 0;  // of the frame's stream from the start of the entry
  uint32_t Size = 0;    // bytes of the stream
  uint32_t Time = 0;    // display time in frames of 33 ms
};

struct tagFRAMEANIMHEADER {
  static constexpr size_t kSize = 5228;
  static constexpr size_t kCountOffset = 8;
  static constexpr size_t kWidthOffset = 68;
  static constexpr size_t kHeightOffset = 72;
  static constexpr size_t kPaletteOffset = 108;
  static constexpr size_t kFramesOffset = 1132;
  static constexpr size_t kFrameEntrySize = 16;
  static constexpr uint32_t kMaxFrames = 256;
  // Largest frame side taken; frames are clipped to the unit they are drawn into.
  static constexpr int32_t kMaxSide = 2048;
  // Spare bytes after each buffer, for a stream that runs past the frame.
  static constexpr size_t kSpare = 1024;
  static constexpr uint8_t kTransparent = 255;

  uint32_t FrameCount = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t RowLength = 0;      // the width raised to a multiple of 4
  uint8_t Palette[256][3] = {};  // blue, green, red
  tagFRAMEANIMFRAME Frames[kMaxFrames];

  // Bytes of the stream buffer and of the pixel buffer.
  size_t BufferSize() const { return size_t(RowLength) * size_t(Height) + kSpare; }
};
static_assert(tagFRAMEANIMHEADER::kPaletteOffset + 256 * 4 == tagFRAMEANIMHEADER::kFramesOffset);
static_assert(tagFRAMEANIMHEADER::kFramesOffset + tagFRAMEANIMHEADER::kMaxFrames * tagFRAMEANIMHEADER::kFrameEntrySize ==
              tagFRAMEANIMHEADER::kSize);

// Reads the header from the first `size` bytes of a file. False when there are fewer than
// 5228 bytes or the file cannot be played: no frame, more than 256 frames, or a width or
// height below 1 or above kMaxSide.
bool ReadFrameAnimationHeader(const uint8_t* bytes, size_t size, tagFRAMEANIMHEADER& header);

// Whether frame `frame` is one of the file's frames and its stream lies inside an entry of
// `entrySize` bytes and fits in the stream buffer.
bool FrameStreamUsable(const tagFRAMEANIMHEADER& header, uint32_t frame, uint32_t entrySize);

// Draws decoded pixels (header.BufferSize() bytes, rows of RowLength, bottom row first) at
// the top-left corner of a 24- or 32-bit unit: each index other than 255 writes its palette
// colour, 255 leaves the pixel alone. What lies outside the unit is not drawn.
void DrawFramePixels(TDIBUnit* unit, const tagFRAMEANIMHEADER& header, const uint8_t* pixels);
