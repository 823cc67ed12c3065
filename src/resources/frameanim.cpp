/*
 * Turns the raw header of a frame animation into a checked structure, tests whether a frame's
 * stream can be read and decoded, and paints decoded palette indices into a unit. The header has
 * to be filled first, since the other two functions take the frame table, row length and palette
 * from it.
 */
#include "resources/frameanim.h"

#include <algorithm>

#include "platform/bytes.h"
#include "resources/dibunit.h"

bool ReadFrameAnimationHeader(const uint8_t* bytes, size_t size, tagFRAMEANIMHEADER& header) {
  using H = tagFRAMEANIMHEADER;
  if (!bytes || size < H::kSize) return false;
  const uint32_t count = platform::GetU32(bytes + H::kCountOffset);
  const int32_t width = platform::GetS32(bytes + H::kWidthOffset);
  const int32_t height = platform::GetS32(bytes + H::kHeightOffset);
  // The structure is written only after these checks, so a false return leaves it as it was.
  if (count == 0 || count > H::kMaxFrames) return false;
  if (width < 1 || height < 1 || width > H::kMaxSide || height > H::kMaxSide) return false;
  header.FrameCount = count;
  header.Width = width;
  header.Height = height;
  header.RowLength = (width + 3) & ~3;
  for (size_t i = 0; i < 256; ++i)
    for (size_t c = 0; c < 3; ++c) header.Palette[i][c] = bytes[H::kPaletteOffset + i * 4 + c];
  // All 256 entries are read whatever the frame count; the size check above covers the whole
  // table.
  for (size_t i = 0; i < H::kMaxFrames; ++i) {
    const uint8_t* e = bytes + H::kFramesOffset + i * H::kFrameEntrySize;
    header.Frames[i].Offset = platform::GetU32(e);
    header.Frames[i].Size = platform::GetU32(e + 4);
    header.Frames[i].Time = platform::GetU32(e + 8);
  }
  return true;
}

bool FrameStreamUsable(const tagFRAMEANIMHEADER& header, uint32_t frame, uint32_t entrySize) {
  if (frame >= header.FrameCount || frame >= tagFRAMEANIMHEADER::kMaxFrames) return false;
  const tagFRAMEANIMFRAME& f = header.Frames[frame];
  if (f.Size == 0 || f.Size > header.BufferSize()) return false;
  // Testing the offset first keeps the unsigned subtraction from wrapping: in a 6000-byte entry,
  // offset 5900 leaves 100 bytes, so size 200 fails.
  return f.Offset <= entrySize && f.Size <= entrySize - f.Offset;
}

void DrawFramePixels(TDIBUnit* unit, const tagFRAMEANIMHEADER& header, const uint8_t* pixels) {
  if (!unit || !unit->Pixels || !pixels || (unit->BytesPerPixel != 3 && unit->BytesPerPixel != 4)) return;
  const int32_t rows = std::min(header.Height, unit->Height);
  const int32_t columns = std::min(header.Width, unit->Width);
  const size_t bpp = size_t(unit->BytesPerPixel);
  for (int32_t r = 0; r < header.Height; ++r) {
    const int32_t top = header.Height - 1 - r;  // the first decoded row is the bottom row
    if (top >= rows) continue;
    const uint8_t* s = pixels + size_t(r) * size_t(header.RowLength);
    uint8_t* d = unit->ScanLine(top);
    for (int32_t x = 0; x < columns; ++x, d += bpp) {
      const uint8_t index = s[x];
      if (index == tagFRAMEANIMHEADER::kTransparent) continue;
      d[0] = header.Palette[index][0];
      d[1] = header.Palette[index][1];
      d[2] = header.Palette[index][2];
    }
  }
}
