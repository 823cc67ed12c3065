// Writes frame-animation files: the 5228-byte header with the frame count, the frame size,
// the palette and the frame table, then each frame's TX04 stream.
//
//   testsupport::FrameAnimSpec spec;
//   spec.width = 4, spec.height = 2;
//   spec.palette = {0x0000FF, 0x00FF00};
//   spec.frames.push_back({{0, 0, 1, 1, 255, 255, 0, 0}, 2});  // top row first; 255 transparent
//   std::vector<uint8_t> file = testsupport::WriteFrameAnimation(spec);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

struct AnimFrame {
  std::vector<uint8_t> indexes;  // width x height palette indexes, top row first
  uint32_t time = 1;             // display time in frames of 33 ms
};

struct FrameAnimSpec {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> palette;  // up to 256 colours 0xRRGGBB; the rest black
  std::vector<AnimFrame> frames;
  std::optional<uint32_t> frameCount;  // written instead of the number of frames
};

// Offsets in a written file.
inline constexpr size_t kAnimCountOffset = 8;
inline constexpr size_t kAnimWidthOffset = 68;
inline constexpr size_t kAnimHeightOffset = 72;
inline constexpr size_t kAnimHeaderSize = 5228;
// The frame table entry of frame i: offset, size, display time.
inline constexpr size_t AnimFrameEntry(size_t i) { return 1132 + 16 * i; }

std::vector<uint8_t> WriteFrameAnimation(const FrameAnimSpec& spec);

}  // namespace testsupport
