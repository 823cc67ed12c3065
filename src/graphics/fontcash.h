// TFontCash: the anti-aliased bitmaps of the characters of one font, in equal slots reused
// least-recently-used, found through a table from character code to slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/glyphs.h"

// The class library's font object as the text code uses it: a face name (Shift-JIS)
// and a height, negative for the character height in pixels.
class TFont {
 public:
  void Assign(const TFont& other) {
    Name = other.Name;
    Height = other.Height;
  }
  std::string Name;
  int32_t Height = 0;
};

struct GlyphSlot {
  int32_t Number = 0;
  uint16_t Code = 0;  // 0 = empty
  uint8_t* Bitmap = nullptr;
  GlyphSlot* MoreRecent = nullptr;
  GlyphSlot* LessRecent = nullptr;
  platform::GlyphMetrics Metrics;
};

// Stored glyph bitmaps: 8 bits per pixel, rows top-down with the pitch
// GlyphPitch(gmBlackBoxX); 0 empty, 1 edge ring, 5-63 coverage. The outermost
// row and column on every side hold only 0 or 1.
class TFontCash {
 public:
  static constexpr int kCodeTableSize = 32768;
  static constexpr size_t kGreySize = 2304;     // one grey bitmap from the renderer
  static constexpr size_t kStagingSize = 4096;  // the double-height glyph before averaging

  // Glyphs come from `glyphs` (not owned; null renders every character empty).
  explicit TFontCash(platform::GlyphSource* glyphs);
  ~TFontCash();
  TFontCash(const TFontCash&) = delete;
  TFontCash& operator=(const TFontCash&) = delete;

  void SetFont(const TFont& font);
  void SetCapacity(int n);
  void Forget();

  // The stored bitmap of a character, rendered into a slot first when it is not cached.
  const uint8_t* GetGlyph(uint16_t code, platform::GlyphMetrics& metrics);
  // Renders one character into `bitmap` (room for `size` bytes) without touching the slots.
  // A character that cannot be rendered gives the empty glyph (a blank 2 x 2 bitmap, no advance).
  void RenderGlyph(uint16_t code, platform::GlyphMetrics& metrics, uint8_t* bitmap, size_t size);

  // Index of a code in CodeTable: single bytes as they are, double-byte codes from 0x8140
  // less 0x8000; -1 for codes outside both (and for 0, which marks an empty slot).
  static int CodeIndex(uint16_t code);
  size_t SlotSize() const;

  std::string FaceName;
  int32_t CellHeight = 0;
  int32_t CellWidth = 0;
  std::vector<GlyphSlot> Slots;
  std::vector<uint8_t> BitmapBlock;
  int32_t Capacity = 100;
  int32_t Scale = 0;
  TFont Font;
  std::unique_ptr<TFont> DoubleFont;
  platform::TextMetrics Metrics;
  std::vector<GlyphSlot*> CodeTable;
  GlyphSlot* MostRecent = nullptr;
  GlyphSlot* LeastRecent = nullptr;
  uint8_t GlyphLevelMap[65] = {};

 private:
  void Rebuild();
  void MakeMostRecent(GlyphSlot* slot);

  platform::GlyphSource* Glyphs;
  std::vector<uint8_t> Grey;  // what the renderer hands back
  std::array<uint8_t, kStagingSize> Staging{};
  uint8_t Empty[8] = {};  // the empty glyph for codes outside the table
};
