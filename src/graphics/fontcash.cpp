#include "graphics/fontcash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The empty glyph: a 2 x 2 bitmap of border only, no origin, no advance.
platform::GlyphMetrics EmptyMetrics() {
  platform::GlyphMetrics m;
  m.gmBlackBoxX = 2;
  m.gmBlackBoxY = 2;
  return m;
}

}  // namespace

TFontCash::TFontCash(platform::GlyphSource* glyphs)
    : CodeTable(kCodeTableSize, nullptr), Glyphs(glyphs) {
  for (int i = 1; i <= 64; ++i) {
    int v = static_cast<int>(std::pow(i / 64.0, 0.75) * 64 + 0.5);
    GlyphLevelMap[i] = static_cast<uint8_t>(v < 4 ? 0 : v);
  }
  GlyphLevelMap[0] = 0;
  GlyphLevelMap[64] = 63;
  Grey.reserve(kGreySize);
}

TFontCash::~TFontCash() = default;

size_t TFontCash::SlotSize() const {
  return static_cast<size_t>(CellHeight + 2) * static_cast<size_t>((CellWidth + 5) & ~3);
}

int TFontCash::CodeIndex(uint16_t code) {
  if (code == 0) return -1;
  if (code <= 256) return code;
  if (code >= 0x8140) return code - 0x8000;
  return -1;
}

void TFontCash::SetFont(const TFont& font) {
  Forget();
  Font.Assign(font);
  if (!Glyphs || !Glyphs->Metrics(Font.Name, Font.Height, Metrics)) Metrics = platform::TextMetrics();
  FaceName = Font.Name;
  CellHeight = CellWidth = Metrics.tmHeight;
  Scale = 0;
  if (Metrics.tmHeight < 24) {
    if (!DoubleFont) DoubleFont = std::make_unique<TFont>();
    DoubleFont->Assign(font);
    DoubleFont->Height = font.Height * 2;
    Scale = 2;
  }
  Rebuild();
}

void TFontCash::SetCapacity(int n) {
  if (n <= 0) return;
  Capacity = n;
  Rebuild();
}

void TFontCash::Forget() { std::fill(CodeTable.begin(), CodeTable.end(), nullptr); }

void TFontCash::Rebuild() {
  size_t slotSize = SlotSize();
  Slots.assign(static_cast<size_t>(Capacity), GlyphSlot());
  BitmapBlock.assign(static_cast<size_t>(Capacity) * slotSize, 0);
  for (int i = 0; i < Capacity; ++i) {
    GlyphSlot& s = Slots[i];
    s.Number = i;
    s.Bitmap = BitmapBlock.data() + static_cast<size_t>(i) * slotSize;
    s.MoreRecent = i > 0 ? &Slots[i - 1] : nullptr;
    s.LessRecent = i + 1 < Capacity ? &Slots[i + 1] : nullptr;
  }
  MostRecent = Slots.empty() ? nullptr : &Slots.front();
  LeastRecent = Slots.empty() ? nullptr : &Slots.back();
  Forget();
}

void TFontCash::MakeMostRecent(GlyphSlot* slot) {
  if (slot == MostRecent) return;
  // Unlink; the slot has a more recent neighbour since it is not the most recent.
  slot->MoreRecent->LessRecent = slot->LessRecent;
  if (slot->LessRecent) {
    slot->LessRecent->MoreRecent = slot->MoreRecent;
  } else {
    LeastRecent = slot->MoreRecent;
  }
  slot->MoreRecent = nullptr;
  slot->LessRecent = MostRecent;
  MostRecent->MoreRecent = slot;
  MostRecent = slot;
}

const uint8_t* TFontCash::GetGlyph(uint16_t code, platform::GlyphMetrics& metrics) {
  int index = CodeIndex(code);
  if (index < 0 || Slots.empty()) {
    std::memset(Empty, 0, sizeof(Empty));
    metrics = EmptyMetrics();
    return Empty;
  }
  GlyphSlot* slot = CodeTable[index];
  if (slot) {
    MakeMostRecent(slot);
    metrics = slot->Metrics;
    return slot->Bitmap;
  }
  slot = LeastRecent;
  MakeMostRecent(slot);
  if (slot->Code != 0) {
    int old = CodeIndex(slot->Code);
    if (old >= 0 && CodeTable[old] == slot) CodeTable[old] = nullptr;
  }
  RenderGlyph(code, slot->Metrics, slot->Bitmap, SlotSize());
  CodeTable[index] = slot;
  slot->Code = code;
  metrics = slot->Metrics;
  return slot->Bitmap;
}

void TFontCash::RenderGlyph(uint16_t code, platform::GlyphMetrics& metrics, uint8_t* bitmap, size_t size) {
  const int W = CellWidth;
  const int H = CellHeight;
  const size_t slotPitch = static_cast<size_t>((W + 5) & ~3);
  // A glyph fits the bitmap given when it fits a slot of this font and the room given.
  const size_t rowsRoom = std::min(static_cast<size_t>(H + 2), size / slotPitch);

  auto writeEmpty = [&] {
    metrics = EmptyMetrics();
    if (size >= 8) std::memset(bitmap, 0, 8);
  };

  platform::GlyphMetrics gm;
  const TFont& font = Scale != 0 && DoubleFont ? *DoubleFont : Font;
  if (rowsRoom < 2 || !Glyphs ||
      !Glyphs->Glyph(font.Name, font.Height, code, platform::GlyphFormat::Gray, gm, Grey)) {
    writeEmpty();
    return;
  }
  // The renderer's bitmap: gmBlackBoxY rows of gmBlackBoxX levels; a blank glyph comes without bits.
  const size_t greyPitch = platform::GlyphPitch(gm.gmBlackBoxX);
  auto grey = [&](size_t r, size_t c) -> uint8_t {
    size_t at = r * greyPitch + c;
    return at < Grey.size() ? std::min<uint8_t>(Grey[at], 64) : 0;
  };

  if (Scale == 0) {
    // Clip to what the slot holds: w + 2 columns within the slot's pitch, h + 2 rows.
    size_t w = std::min<size_t>(gm.gmBlackBoxX, slotPitch - 2);
    size_t h = std::min<size_t>(gm.gmBlackBoxY, rowsRoom - 2);
    size_t P = platform::GlyphPitch(static_cast<uint32_t>(w + 2));
    size_t rows = h + 2;
    std::memset(bitmap, 0, P * rows);
    for (size_t r = 0; r < h; ++r) {
      for (size_t c = 0; c < w; ++c) bitmap[(r + 1) * P + c + 1] = GlyphLevelMap[grey(r, c)];
    }
    // The edge ring: empty pixels next to a covered one, in the four directions.
    for (size_t r = 0; r < rows; ++r) {
      for (size_t c = 0; c < w + 2; ++c) {
        uint8_t* p = bitmap + r * P + c;
        if (*p != 0) continue;
        bool near = (c > 0 && p[-1] >= 2) || (c + 1 < w + 2 && p[1] >= 2) ||
                    (r > 0 && p[-static_cast<ptrdiff_t>(P)] >= 2) || (r + 1 < rows && p[P] >= 2);
        if (near) *p = 1;
      }
    }
    gm.gmBlackBoxX = static_cast<uint32_t>(w + 2);
    gm.gmBlackBoxY = static_cast<uint32_t>(h + 2);
    metrics = gm;
    return;
  }

  // Double height: lay the glyph into rows of 2W bytes from its horizontal origin, then
  // average 2 x 2 blocks down to W columns.
  const size_t stagePitch = static_cast<size_t>(2 * W);
  if (stagePitch == 0) {
    writeEmpty();
    return;
  }
  // An odd last row is kept: it is averaged with an empty row below it (strokes of a single
  // row, as the Mincho faces have, would vanish otherwise).
  size_t stageRows = std::min<size_t>(gm.gmBlackBoxY, kStagingSize / stagePitch - 1);
  stageRows = std::min(stageRows, 2 * (rowsRoom - 2));
  const size_t outRows = (stageRows + 1) / 2;
  size_t lead = gm.gmptGlyphOrigin.x > 0 ? static_cast<size_t>(gm.gmptGlyphOrigin.x) : 0;
  std::memset(Staging.data(), 0, 2 * outRows * stagePitch);
  for (size_t r = 0; r < stageRows; ++r) {
    for (size_t c = 0; c < gm.gmBlackBoxX && lead + c < stagePitch; ++c) {
      Staging[r * stagePitch + lead + c] = grey(r, c);
    }
  }
  const size_t P = slotPitch;
  std::memset(bitmap, 0, P * (outRows + 2));
  for (size_t i = 0; i < outRows; ++i) {
    const uint8_t* top = Staging.data() + 2 * i * stagePitch;
    const uint8_t* bottom = top + stagePitch;
    uint8_t* out = bitmap + (i + 1) * P;
    const uint8_t* above = out - P;
    for (size_t k = 1; k <= static_cast<size_t>(W); ++k) {
      size_t c = 2 * (k - 1);
      int s = (top[c] + top[c + 1] + bottom[c] + bottom[c + 1]) >> 2;
      uint8_t level = GlyphLevelMap[s];
      if (level == 0 && ((k > 1 && out[k - 1] >= 2) || above[k] >= 2)) level = 1;
      out[k] = level;
    }
  }
  gm.gmBlackBoxX = static_cast<uint32_t>(W + 2);
  gm.gmBlackBoxY = static_cast<uint32_t>(outRows + 2);
  gm.gmptGlyphOrigin.x = 0;
  gm.gmptGlyphOrigin.y /= 2;
  gm.gmCellIncX = static_cast<int16_t>(gm.gmCellIncX / 2);
  metrics = gm;
}
