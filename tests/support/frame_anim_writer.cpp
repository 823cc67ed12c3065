/*
 * Builds a frame-animation file in memory. WriteFrameAnimation starts from a zeroed header, fills
 * in the sizes and the palette, then for each frame flips and pads the rows, packs them with
 * EncodeTX04, enters the stream in the frame table and appends it.
 */
#include "support/frame_anim_writer.h"

#include "platform/bytes.h"
#include "support/picture_writer.h"

namespace testsupport {

std::vector<uint8_t> WriteFrameAnimation(const FrameAnimSpec& spec) {
  std::vector<uint8_t> out(kAnimHeaderSize, 0);
  const uint32_t count = spec.frameCount ? *spec.frameCount : uint32_t(spec.frames.size());
  platform::PutU32(out.data() + kAnimCountOffset, count);
  platform::PutU32(out.data() + kAnimWidthOffset, uint32_t(spec.width));
  platform::PutU32(out.data() + kAnimHeightOffset, uint32_t(spec.height));
  for (size_t i = 0; i < spec.palette.size() && i < 256; ++i) {
    // Stored blue first with a zero fourth byte: 0x112233 becomes 33 22 11 00.
    uint8_t* p = out.data() + 108 + i * 4;
    p[0] = uint8_t(spec.palette[i]);
    p[1] = uint8_t(spec.palette[i] >> 8);
    p[2] = uint8_t(spec.palette[i] >> 16);
  }
  const int32_t rowLength = (spec.width + 3) & ~3;
  // The table has room for 256 entries: 1132 + 16 * 256 = 5228, the header's size. Another entry
  // would fall on the first stream.
  for (size_t i = 0; i < spec.frames.size() && i < 256; ++i) {
    // Rows bottom first, each padded with transparent indexes to the row length.
    std::vector<uint8_t> rows(size_t(rowLength) * size_t(spec.height), 255);
    const std::vector<uint8_t>& src = spec.frames[i].indexes;
    for (int32_t y = 0; y < spec.height; ++y)
      for (int32_t x = 0; x < spec.width; ++x) {
        const size_t at = size_t(y) * size_t(spec.width) + size_t(x);
        if (at < src.size()) rows[size_t(spec.height - 1 - y) * size_t(rowLength) + size_t(x)] = src[at];
      }
    const std::vector<uint8_t> stream = EncodeTX04(rows.data(), rowLength, spec.height);
    // Taken afresh for each frame, since the insert below can move the buffer. out.size() is this
    // stream's offset only until that insert.
    uint8_t* e = out.data() + AnimFrameEntry(i);
    platform::PutU32(e, uint32_t(out.size()));
    platform::PutU32(e + 4, uint32_t(stream.size()));
    platform::PutU32(e + 8, spec.frames[i].time);
    out.insert(out.end(), stream.begin(), stream.end());
  }
  return out;
}

}  // namespace testsupport
