// Text drawing: Shift-JIS text through a text layout into picture units, anti-aliased from the
// glyph caches with outline and edge colours, or solid without anti-aliasing.
#include <algorithm>
#include <vector>

#include "graphics/blend_rows.h"
#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "graphics/txtlayout.h"
#include "platform/glyphs.h"
#include "platform/sjis.h"

namespace {

constexpr uint16_t kFullWidthSpace = 0x8140;

// The pixel at (x, y) counted from the top left, null outside the unit.
uint8_t* PixelOf(TDIBUnit* unit, int32_t x, int32_t y) {
  if (!unit || !unit->Pixels || x < 0 || y < 0 || x >= unit->Width || y >= unit->Height) return nullptr;
  return unit->ScanLine(y) + static_cast<size_t>(x) * static_cast<size_t>(unit->BytesPerPixel);
}

// Zero is left out, so "<10" does not open a ruby mark in DrawLayoutText.
bool IsDigit19(char c) { return c >= '1' && c <= '9'; }

}  // namespace

// Counts two-byte characters only; single-byte ones add nothing, so two double-byte characters and
// three Latin letters give 2. BeginText uses the result for centring.
int32_t TDIBBox::CountDoubleBytes(const char* text) {
  int32_t n = 0;
  if (!text) return 0;
  for (const char* p = text; *p; ++p) {
    if (!platform::IsSjisLead(static_cast<uint8_t>(*p))) continue;
    ++n;
    // A lead byte at the very end is counted, but stepping over its missing second byte would
    // carry p past the terminator.
    if (!p[1]) break;
    ++p;
  }
  return n;
}

// Places the pen at the start of a line and stores the text. It has to run before DrawLayoutText,
// which reads Text and draws from PenX and PenY. The text pointer is kept, not copied, so the
// string must outlive the drawing.
void TDIBBox::BeginText(tagTXTLAYOUT* layout, int32_t line, const char* text) {
  if (!layout) return;
  int32_t x = layout->X, y = layout->Y;
  if (layout->WindowPicture) {
    x += layout->WindowX;
    y += layout->WindowY;
  }
  // Taken before centring, so NewLine returns to the left edge of the layout and not to a centred
  // start.
  layout->LineStartX = x;
  if (line < 0) line = 0;
  if (line >= layout->Lines) line = layout->Lines - 1;
  if (line < 0) line = 0;  // a layout without lines
  layout->Line = line;
  const int32_t size = -layout->Font->Height;
  y += line * (layout->LineSpacing + size);
  layout->PenY = y;
  layout->CharPos = 0;
  const int32_t n = CountDoubleBytes(text);
  layout->Text = text;
  layout->MainColor = 15;
  if (layout->Align == 2) {
    // Half of the unused width goes to the left. With a spacing of 2 and size 24 a cell is 26; 10
    // characters in 20 columns shift by (520 - 260) / 2 = 130. Text longer than the line gives a
    // negative shift.
    const int32_t cell = layout->CharSpacing + size;
    x += (cell * layout->Columns - n * cell) / 2;
  }
  layout->PenX = x;
}

bool TDIBBox::BeginDraw(TDIBUnit* unit, tagTXTLAYOUT* layout, int32_t dx, int32_t dy) {
  if (!ScreenUnit || !layout) return false;
  unit = Screenify(unit);
  layout->PenX += dx;
  layout->PenY += dy;
  // The pen has already been moved by dx and dy when this fails, but Target and SavedFont are
  // untouched.
  if (!PixelOf(unit, layout->PenX, layout->PenY)) return false;
  layout->Target = unit;
  // A SavedFont that is not null marks drawing as open: DrawChar refuses to work without it, and
  // EndDraw clears it.
  layout->SavedFont = layout->Font.get();
  return true;
}

void TDIBBox::EndDraw(tagTXTLAYOUT* layout) {
  if (!layout) return;
  layout->SavedFont = nullptr;
}

// Draws one character at the pen and returns how far the pen moved. A result of 0 means that
// nothing was drawn and the pen stayed where it was.
int32_t TDIBBox::DrawChar(tagTXTLAYOUT* layout, uint16_t code) {
  if (!layout || !layout->SavedFont || !layout->Target) return 0;
  TDIBUnit* target = layout->Target;
  const int32_t x = layout->PenX;
  int32_t advance = layout->CellWidth + layout->CharSpacing;
  const int32_t y = layout->PenY - layout->Descent;
  TextColorIndex = layout->MainColor;
  if (code < 0x100) {
    // Single-byte codes take half a cell, spacing included: a width of 24 and a spacing of 2 give
    // 26, halved to 13.
    advance /= 2;
    if (code == 0x20) {
      layout->PenX += advance;
      return advance;
    }
  }
  if (code == kFullWidthSpace) {
    layout->PenX += advance;
    return advance;
  }
  if (AntiAliasText) {
    platform::GlyphMetrics m;
    // Either cache leaves its bitmap in GlyphBits, the shared pointer that the blit methods below
    // read. The layout's own cache goes before the main one.
    if (layout->GlyphCache) {
      GlyphBits = layout->GlyphCache->GetGlyph(code, m);
    } else if (MainGlyphCache) {
      MainGlyphCache->RenderGlyph(code, m, GlyphBuffer.data(), GlyphBuffer.size());
      GlyphBits = GlyphBuffer.data();
    } else {
      return 0;
    }
    // The combined pass needs a free pixel all round the glyph. Near the unit's edge it returns
    // false, and the outline is built from four shifted copies instead, drawn first so that the
    // character covers their middle.
    bool drawn = TextOutline && BlitOutlinedGlyph(layout, m, target, x, y);
    if (!drawn) {
      if (TextOutline) {
        TextColorIndex = layout->OutlineColor;
        BlitGlyph(layout, m, target, x + 1, y);
        BlitGlyph(layout, m, target, x, y + 1);
        BlitGlyph(layout, m, target, x - 1, y);
        BlitGlyph(layout, m, target, x, y - 1);
      }
      // The outline copies changed the shared colour index, so it is set back before the character
      // itself is drawn. Only this last blit decides the result; outline copies that fall outside
      // are ignored.
      TextColorIndex = layout->MainColor;
      if (TextEdge) {
        EdgeColorIndex = layout->EdgeColor;
        drawn = BlitGlyphEdge(layout, m, target, x, y);
      } else {
        drawn = BlitGlyph(layout, m, target, x, y);
      }
    }
    if (!drawn) return 0;
  } else {
    // Without anti-aliasing the character is drawn solid into a unit that can take text
    // (the target when it has a drawing surface, else the screen) at the target's coordinates.
    TDIBUnit* dc = target->UsesDIBSection() ? target : ScreenUnit.get();
    const int32_t size = -layout->Font->Height;
    ScreenUnit->IncludeDirtyBounds({x, y, x + size, y + size});
    if (TextOutline) {
      DrawMonoChar(layout, dc, code, x + 1, y + 1, layout->OutlineColor);
      DrawMonoChar(layout, dc, code, x, y + 1, layout->OutlineColor);
    }
    DrawMonoChar(layout, dc, code, x, y, layout->MainColor);
  }
  layout->PenX += advance;
  return advance;
}

void TDIBBox::DrawMonoChar(tagTXTLAYOUT* layout, TDIBUnit* unit, uint16_t code, int32_t x, int32_t y, int32_t colour) {
  if (!Glyphs || !unit || (unit->BytesPerPixel != 3 && unit->BytesPerPixel != 4)) return;
  platform::GlyphMetrics m;
  // The buffer keeps its storage between calls on the same thread, which saves an allocation for
  // each character.
  static thread_local std::vector<uint8_t> bits;
  if (!Glyphs->Glyph(layout->Font->Name, layout->Font->Height, code, platform::GlyphFormat::Mono, m, bits)) return;
  const uint32_t ref = TextColorRefs[colour & 15];
  // Red sits in the lowest byte of the colour value, while pixels store blue first: 0x00FF8040
  // gives r = 0x40, g = 0x80, b = 0xFF.
  const uint8_t b = static_cast<uint8_t>(ref >> 16), g = static_cast<uint8_t>(ref >> 8), r = static_cast<uint8_t>(ref);
  // The top of the character cell lies at y; the baseline an ascent below it.
  const int32_t left = x + m.gmptGlyphOrigin.x;
  const int32_t top = y + (layout->CellHeight - layout->Descent) - m.gmptGlyphOrigin.y;
  const uint32_t pitch = platform::GlyphPitch(m.gmBlackBoxX);
  for (uint32_t row = 0; row < m.gmBlackBoxY; ++row) {
    for (uint32_t col = 0; col < m.gmBlackBoxX; ++col) {
      size_t at = static_cast<size_t>(row) * pitch + col;
      if (at >= bits.size() || !bits[at]) continue;
      // Each pixel is checked by itself, so a character can be cut at any side of the unit;
      // BlitGlyphCommon instead refuses a glyph whose top left lies outside.
      uint8_t* p = PixelOf(unit, left + static_cast<int32_t>(col), top + static_cast<int32_t>(row));
      if (!p) continue;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
}

bool TDIBBox::BlitGlyph(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x, int32_t y) {
  return BlitGlyphCommon(layout, m, unit, x, y, false);
}

bool TDIBBox::BlitGlyphEdge(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x,
                            int32_t y) {
  return BlitGlyphCommon(layout, m, unit, x, y, true);
}

bool TDIBBox::BlitGlyphCommon(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x,
                              int32_t y, bool edge) {
  if (!layout || !GlyphBits) return false;
  unit = Screenify(unit);
  const int32_t X = x + m.gmptGlyphOrigin.x;
  const int32_t Y = y + layout->CellHeight - m.gmptGlyphOrigin.y;
  if (!PixelOf(unit, X, Y)) return false;
  // Clips at the right: a glyph 24 wide at X = 630 in a unit 640 wide is cut to 10 columns. The
  // pitch further down still comes from the full glyph width, as the stored rows are not cut.
  const int32_t w = std::min(static_cast<int32_t>(m.gmBlackBoxX), unit->Width - X);
  const int32_t h = std::min(static_cast<int32_t>(m.gmBlackBoxY), unit->Height - Y);
  if (IsScreen(unit)) unit->IncludeDirtyBounds({X, Y, X + w, Y + h});
  const int bpp = unit->BytesPerPixel;
  // A unit of another depth gets no pixels, yet the glyph counts as drawn, so DrawChar still moves
  // the pen.
  if (bpp != 3 && bpp != 4) return true;
  const uint8_t* colour = TextPalette[TextColorIndex & 15];
  const uint8_t* edgeColour = edge ? TextPalette[EdgeColorIndex & 15] : nullptr;
  const size_t pitch = platform::GlyphPitch(m.gmBlackBoxX);
  // Rows are stored bottom-up: one row down is one stride back.
  GlyphRows(unit->ScanLine(Y) + static_cast<size_t>(X) * static_cast<size_t>(bpp), -ptrdiff_t(unit->Stride),
            GlyphBits, pitch, w, h, bpp, colour, edgeColour, BlendTable);
  return true;
}

bool TDIBBox::BlitOutlinedGlyph(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x,
                                int32_t y) {
  // Every refusal comes before the colour indices or dirty bounds are touched, so DrawChar can
  // fall back to separate blits.
  if (!layout || !GlyphBits) return false;
  unit = Screenify(unit);
  const int bpp = unit->BytesPerPixel;
  const int64_t X = int64_t(x) + m.gmptGlyphOrigin.x;
  const int64_t Y = int64_t(y) + layout->CellHeight - m.gmptGlyphOrigin.y;
  const int64_t w = m.gmBlackBoxX, h = m.gmBlackBoxY;
  // Each blit lies one pixel beside the glyph's place: all of them lie inside the unit when the
  // glyph with a pixel around it does.
  if (!unit->Pixels || (bpp != 3 && bpp != 4) || w < 1 || h < 1 || X < 1 || Y < 1 || X + w + 1 > unit->Width ||
      Y + h + 1 > unit->Height)
    return false;
  TextColorIndex = layout->MainColor;
  if (TextEdge) EdgeColorIndex = layout->EdgeColor;
  // The area starts one pixel up and left to make room for the outline: X = 10 and w = 20 cover 9
  // up to but not including 31, which is w + 2 columns.
  const int32_t left = int32_t(X) - 1, top = int32_t(Y) - 1;
  if (IsScreen(unit)) unit->IncludeDirtyBounds({left, top, int32_t(X + w + 1), int32_t(Y + h + 1)});
  OutlinedGlyphRows(unit->ScanLine(top) + static_cast<size_t>(left) * static_cast<size_t>(bpp),
                    -ptrdiff_t(unit->Stride), GlyphBits, platform::GlyphPitch(m.gmBlackBoxX), int32_t(w), int32_t(h),
                    bpp, TextPalette[layout->OutlineColor & 15], TextPalette[TextColorIndex & 15],
                    TextEdge ? TextPalette[EdgeColorIndex & 15] : nullptr, BlendTable);
  return true;
}

void TDIBBox::NewLine(tagTXTLAYOUT* layout) {
  if (!layout) return;
  layout->Line += 1;
  layout->CharPos = 0;
  layout->PenX = layout->LineStartX;
  // The same step as between lines in BeginText. The line number is not held to the layout's line
  // count here.
  layout->PenY += -layout->Font->Height + layout->LineSpacing;
}

int32_t TDIBBox::DrawRuby(tagTXTLAYOUT* layout, const uint16_t* codes, int32_t d1, int32_t count) {
  (void)codes;
  (void)d1;
  (void)count;
  if (!layout || !layout->RubyPicture) return -1;
  return -1;  // no layout carries a ruby picture
}

void TDIBBox::DrawLayoutText(TDIBUnit* unit, tagTXTLAYOUT* layout) {
  if (!layout || !layout->Text) return;
  // The result can be ignored: on failure SavedFont is still null from the last EndDraw, and
  // DrawChar then draws nothing while the text is read through.
  BeginDraw(unit, layout, 0, 0);
  const char* p = layout->Text;
  while (*p) {
    const uint8_t b = static_cast<uint8_t>(*p);
    // Both bytes are taken together because the second may look like a mark: 0x5B, the code of
    // "[", is a valid second byte in Shift-JIS.
    if (platform::IsSjisLead(b)) {
      if (!p[1]) break;
      const uint16_t code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(p[1]));
      layout->CharPos += 1;
      DrawChar(layout, code);
      p += 2;
    } else if ((b == '/' && (p[1] == 'c' || p[1] == 'p')) || (b == '[' && p[1] == 'L')) {
      // These two-byte marks are skipped without drawing. What follows "[L" is drawn as ordinary
      // text, and its closing "]" is dropped further down.
      p += 2;
    } else if (b == '<') {
      // A "<" without two digits from 1 to 9 after it ends the drawing of the whole text, not just
      // of the mark.
      if (!IsDigit19(p[1]) || !IsDigit19(p[2])) break;
      const int32_t d1 = p[1] - '0';
      const int32_t d2 = p[2] - '0';
      p += 3;
      uint16_t codes[31];
      int32_t count = 0;
      // Ruby characters up to ">", a code outside the ruby range (consumed), 31 codes, or the end.
      while (*p && count < 31) {
        if (*p == '>') {
          ++p;
          break;
        }
        if (!p[1]) {
          ++p;
          break;
        }
        const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]));
        p += 2;
        if (code < 0x8260 || code > 0x839F) break;
        codes[count++] = code;
      }
      (void)d2;
      // DrawRuby draws nothing, but the parsing above still matters: it moves p past the ruby
      // characters, which would otherwise appear in the line.
      DrawRuby(layout, codes, d1, count);
    } else if (b == ']') {
      ++p;
    } else {
      DrawChar(layout, b);
      ++p;
    }
  }
  EndDraw(layout);
}

int32_t TDIBBox::ColumnX(tagTXTLAYOUT* layout, int32_t column) {
  if (!layout) return 0;
  // The window offset counts only when the layout has a window picture, as in BeginText. With a
  // width of 24 and a spacing of 2, column 3 lies 78 pixels from the left edge; centring is not
  // considered.
  return layout->X + (layout->WindowPicture ? layout->WindowX : 0) + column * (layout->CellWidth + layout->CharSpacing);
}

int32_t TDIBBox::LineY(tagTXTLAYOUT* layout, int32_t line) {
  if (!layout) return 0;
  return layout->Y + (layout->WindowPicture ? layout->WindowY : 0) + line * (layout->CellHeight + layout->LineSpacing);
}
