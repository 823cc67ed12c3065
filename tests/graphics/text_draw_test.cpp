/*
 * Draws scripted glyphs on a 24-bit screen and compares pixels, pen positions and dirty rectangles
 * with values worked out by hand or with a second drawing. BeginText places the pen and sets the
 * main colour, BeginDraw opens a bracket, DrawChar draws and advances, and EndDraw closes the
 * bracket; DrawLayoutText handles a whole text with its markup. BlitGlyph and BlitGlyphEdge work
 * one level lower, on the bitmap and colour indexes held in the box. As this state is shared
 * through the box and the layout, overrides of colour or pen must follow BeginText.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "graphics/txtlayout.h"
#include "support/fake_glyphs.h"
#include "support/pixels.h"

namespace {

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

class TextDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pen lies the descent below the top of the character cell, so the tests below find that
    // top at PenY - 3.
    glyphs.descent = 3;
    testsupport::TextScreen(box, glyphs, kGothic);
  }
  // Makes a layout at 100,100 whose full-width characters are size pixels wide. The font and the
  // grid are filled in before the rectangle is calculated and the cache attached. Colours are
  // palette indexes.
  tagTXTLAYOUT* Layout(int size, int columns = 26, int lines = 3) {
    tagTXTLAYOUT* l = box.NewTextLayout();
    l->Font->Name = kGothic;
    l->Font->Height = -size;
    l->X = 100;
    l->Y = 100;
    l->Columns = columns;
    l->Lines = lines;
    l->OutlineColor = 14;
    l->EdgeColor = 8;
    box.CalcLayoutRect(l);
    box.AttachFontCache(l, 64);
    return l;
  }
  // Points at the blue byte of a pixel, so [0] is blue, [1] green and [2] red.
  const uint8_t* Px(int x, int y) { return box.ScreenUnit->ScanLine(y) + x * 3; }

  FakeGlyphs glyphs;
  TDIBBox box;
};

// A full-width character advances by the size, 21, and a half-width one by 21 / 2 = 10. Both kinds
// of space advance without asking for a glyph.
TEST_F(TextDrawTest, AdvancesOfFullAndHalfWidthCharacters) {
  glyphs.fallback = FakeGlyphs::Block(2, 2, 64, 0, 10);
  tagTXTLAYOUT* l = Layout(21);
  box.BeginText(l, 0, "");
  ASSERT_TRUE(box.BeginDraw(nullptr, l, 0, 0));
  struct {
    uint16_t code;
    int advance;
    bool rendered;
  } cases[] = {{0x82A0, 21, true}, {'a', 10, true}, {0x20, 10, false}, {0x8140, 21, false}};
  for (const auto& c : cases) {
    // Cleared for each case, so that a recorded call can only come from the character drawn next.
    glyphs.calls.clear();
    int x = l->PenX;
    EXPECT_EQ(box.DrawChar(l, c.code), c.advance) << c.code;
    EXPECT_EQ(l->PenX, x + c.advance);
    EXPECT_EQ(!glyphs.calls.empty(), c.rendered) << c.code;
  }
  // The full-width advance becomes 21 - 1 = 20. The half-width one stays 10, as (21 - 1) / 2 and
  // 21 / 2 both round down to it.
  l->CharSpacing = -1;
  EXPECT_EQ(box.DrawChar(l, 0x82A2), 20);
  EXPECT_EQ(box.DrawChar(l, 'b'), 10);
  box.EndDraw(l);
  EXPECT_EQ(box.DrawChar(l, 0x82A0), 0);  // outside a bracket
}

TEST_F(TextDrawTest, OutlineThenMainColour) {
  // One glyph pixel of level 63 at the bitmap's (1, 1).
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(1, 1, 64, 0, 24);
  tagTXTLAYOUT* l = Layout(24);
  box.TextOutline = true;
  box.BeginText(l, 0, "");
  ASSERT_TRUE(box.BeginDraw(nullptr, l, 0, 0));
  // The bitmap has a border of one pixel, hence the + 1 on both axes. Vertically: the cell's top
  // at PenY - 3, down the cell height 24, up the glyph's origin 24, then the border.
  const int X = l->PenX + 1, Y = l->PenY - 3 + 24 - 24 + 1;
  EXPECT_EQ(box.DrawChar(l, 0x82A0), 24);
  box.EndDraw(l);
  // Level 64 is stored as 63 and blended with weight 63 * 4 = 252, which leaves 3 for the black
  // background. The outline colour has 40 in each channel, the main colour 255.
  const uint8_t* T252 = box.BlendTable[252];
  const uint8_t* T3 = box.BlendTable[3];
  const int outline = T252[40] + T3[0];
  const int main = T252[255] + T3[0];
  EXPECT_EQ(Px(X, Y)[0], main);
  for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(Px(X + dx, Y + dy)[ch], outline) << dx << "," << dy;
  }
  // The outline is the glyph shifted by one pixel in four directions, so a diagonal neighbour is
  // not reached.
  EXPECT_EQ(Px(X + 1, Y + 1)[0], 0);
  // The outline passes switch the colour index; it must be back at the main colour afterwards.
  EXPECT_EQ(box.TextColorIndex, 15);
  const tagDIRTYRECT& d = box.ScreenUnit->DirtyRect;
  // The 3x3 bitmap starts at X - 1 and ends before X + 2; the four shifts widen that by one pixel
  // on each side.
  EXPECT_EQ(d.minX, X - 2);
  EXPECT_EQ(d.minY, Y - 2);
  EXPECT_EQ(d.maxX, X + 3);
  EXPECT_EQ(d.maxY, Y + 3);
}

// An outlined character drawn at once gives what its five blits give one by one, inside the
// screen, where only just inside, and where the screen clips or skips some of the blits.
TEST_F(TextDrawTest, OutlinedCharacterIsItsFiveBlits) {
  FakeGlyphs::Scripted g = FakeGlyphs::Block(20, 22, 0, 0, 21);
  std::mt19937 rng(5);
  // About a third of the pixels are empty and the others take levels from 0 to 64. The fixed seed
  // keeps the picture the same in each run.
  for (auto& v : g.levels) v = uint8_t(rng() % 3 ? rng() % 65 : 0);
  glyphs.glyphs[0x88A0] = g;
  tagTXTLAYOUT* l = Layout(24);
  box.TextOutline = true;
  platform::GlyphMetrics m;
  // Fetched through the layout's own cache, so the separate blits below use the same stored bitmap
  // as DrawChar.
  const uint8_t* bits = l->GlyphCache->GetGlyph(0x88A0, m);
  const int w = int(m.gmBlackBoxX), h = int(m.gmBlackBoxY);
  TDIBUnit& screen = *box.ScreenUnit;
  const size_t size = size_t(screen.Stride) * size_t(screen.Height);
  std::vector<uint8_t> background(size);
  // A random background makes a wrong blend or a stray pixel show, which a plain one could hide.
  for (auto& b : background) b = uint8_t(rng());
  // Where the bitmap's top left corner goes. The bitmap is 22 wide: at 799 - 22 = 777 even the
  // blit shifted right ends at the screen's edge, at 778 that blit is clipped. At x 0 the blit
  // shifted left would start at -1 and is skipped. The rows work alike.
  const std::pair<int, int> corners[] = {{100, 100}, {799 - w, 100}, {800 - w, 100}, {100, 599 - h}, {100, 600 - h},
                                         {1, 1},     {0, 100},       {100, 0},       {790, 590}};
  for (bool edge : {false, true})
    for (auto [X, Y] : corners) {
      box.TextEdge = edge;
      // Solves the placement backwards: a blit puts the bitmap at x plus the origin's x, and at y
      // plus the cell height minus the origin's y.
      const int x = X - m.gmptGlyphOrigin.x, y = Y - l->CellHeight + m.gmptGlyphOrigin.y;
      std::memcpy(screen.Pixels, background.data(), size);
      screen.ResetDirtyRect();
      box.BeginText(l, 0, "");
      // Set after BeginText, which would otherwise replace the colour and the pen.
      l->MainColor = 12;
      l->PenX = x;
      // Drawing takes the descent off the pen again, which gives y as the top of the cell.
      l->PenY = y + l->Descent;
      ASSERT_TRUE(box.BeginDraw(nullptr, l, 0, 0));
      EXPECT_EQ(box.DrawChar(l, 0x88A0), 24);
      box.EndDraw(l);
      // Copied now because the second drawing reuses the same screen memory.
      const std::vector<uint8_t> atOnce(screen.Pixels, screen.Pixels + size);
      const tagDIRTYRECT dirty = screen.DirtyRect;
      EXPECT_EQ(box.TextColorIndex, 12);

      std::memcpy(screen.Pixels, background.data(), size);
      screen.ResetDirtyRect();
      // The blits take neither the bitmap nor the colour as arguments, so both must be in the box
      // before the first call.
      box.GlyphBits = bits;
      box.TextColorIndex = l->OutlineColor;
      // The four outline blits come first, so that the main colour lands on top of them.
      for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) box.BlitGlyph(l, m, nullptr, x + dx, y + dy);
      box.TextColorIndex = l->MainColor;
      box.EdgeColorIndex = l->EdgeColor;
      if (edge) {
        box.BlitGlyphEdge(l, m, nullptr, x, y);
      } else {
        box.BlitGlyph(l, m, nullptr, x, y);
      }
      EXPECT_TRUE(std::vector<uint8_t>(screen.Pixels, screen.Pixels + size) == atOnce) << X << "," << Y << " " << edge;
      EXPECT_EQ(screen.DirtyRect.minX, dirty.minX);
      EXPECT_EQ(screen.DirtyRect.minY, dirty.minY);
      EXPECT_EQ(screen.DirtyRect.maxX, dirty.maxX);
      EXPECT_EQ(screen.DirtyRect.maxY, dirty.maxY);
    }
}

TEST_F(TextDrawTest, BlendsAndEdgeColoursExactly) {
  tagTXTLAYOUT* l = Layout(24);
  // A hand-made bitmap: level 32 in the middle, the ring around it.
  const uint8_t bits[3 * 4] = {0, 1, 0, 0, 1, 32, 1, 0, 0, 1, 0, 0};
  // Three columns are stored with a pitch of 4. The origin's y equals the cell height 24, so the
  // bitmap's top falls on the y given to the blit.
  platform::GlyphMetrics m;
  m.gmBlackBoxX = 3;
  m.gmBlackBoxY = 3;
  m.gmptGlyphOrigin = {0, 24};
  box.GlyphBits = bits;
  box.TextColorIndex = 15;
  box.EdgeColorIndex = 2;  // red
  box.Fill(nullptr, 0, 0, 0);
  ASSERT_TRUE(box.BlitGlyph(l, m, nullptr, 10, 10));
  // Level 32 blends with weight 32 * 4 = 128, so white over black gives 128.
  EXPECT_EQ(Px(11, 11)[0], 128);
  EXPECT_EQ(Px(11, 10)[2], 0);  // ring untouched without the edge switch
  // This blit also paints the ring pixels, those of level 1, in the full edge colour. Level 0
  // still leaves the background alone.
  ASSERT_TRUE(box.BlitGlyphEdge(l, m, nullptr, 40, 10));
  EXPECT_EQ(Px(41, 10)[0], 0);
  EXPECT_EQ(Px(41, 10)[1], 0);
  EXPECT_EQ(Px(41, 10)[2], 255);
  EXPECT_EQ(Px(40, 10)[2], 0);  // the corner stays

  // A 32-bit unit gets full alpha where written; other depths are not written.
  // Units of other depths are made by hand: Allocate always makes 24 bits.
  std::vector<uint8_t> store32(8 * 32, 0), store8(8 * 8, 0);
  // Sets up an 8x8 unit over the vector's memory, so the vector must outlive its use.
  auto handMade = [](TDIBUnit& u, std::vector<uint8_t>& store, int bpp) {
    u.Width = u.Height = 8;
    u.BytesPerPixel = bpp;
    u.Stride = 8 * bpp;
    u.Pixels = store.data();
  };
  TDIBUnit u32;
  handMade(u32, store32, 4);
  ASSERT_TRUE(box.BlitGlyphEdge(l, m, &u32, 0, 0));
  EXPECT_EQ(u32.ScanLine(1)[1 * 4 + 3], 255);
  EXPECT_EQ(u32.ScanLine(0)[0 * 4 + 3], 0);
  TDIBUnit u8;
  handMade(u8, store8, 1);
  // The blit reports success though it writes nothing at this depth; the result tells about the
  // position, not about pixels changed.
  EXPECT_TRUE(box.BlitGlyph(l, m, &u8, 0, 0));
  EXPECT_EQ(u8.ScanLine(1)[1], 0);
  // The memory belongs to the vectors, so the units must not hold it when they are destroyed.
  u32.Pixels = u8.Pixels = nullptr;

  // Right and bottom edges clip; left and top skip the glyph.
  EXPECT_TRUE(box.BlitGlyph(l, m, nullptr, 798, 598));
  // The bitmap's middle pixel falls on the last pixel of the screen; its right column and bottom
  // row are cut off.
  EXPECT_EQ(Px(799, 599)[0], 128);
  EXPECT_FALSE(box.BlitGlyph(l, m, nullptr, -1, 10));
  EXPECT_FALSE(box.BlitGlyph(l, m, nullptr, 10, -1));
}

TEST_F(TextDrawTest, GlyphOutsideTheTargetDoesNotAdvance) {
  // The origin's x of -3 puts the bitmap left of the screen when the pen is at 0, so the blit is
  // skipped and DrawChar returns 0.
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(2, 2, 64, -3, 10);
  tagTXTLAYOUT* l = Layout(24);
  l->X = 0;
  box.BeginText(l, 0, "");
  ASSERT_TRUE(box.BeginDraw(nullptr, l, 0, 0));
  EXPECT_EQ(box.DrawChar(l, 0x82A0), 0);
  EXPECT_EQ(l->PenX, 0);
  box.EndDraw(l);
  // The offset moves the pen to -5 even though BeginDraw fails, and no bracket is open for the
  // DrawChar that follows.
  EXPECT_FALSE(box.BeginDraw(nullptr, l, -5, 0));
  EXPECT_EQ(l->PenX, -5);
  EXPECT_EQ(box.DrawChar(l, 0x82A0), 0);
}

TEST_F(TextDrawTest, CentringAndLines) {
  tagTXTLAYOUT* l = Layout(22, 20, 3);
  l->Align = 2;
  const std::string text = std::string(10, ' ').replace(0, 10, "") +
                           "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1";
  box.BeginText(l, 0, text.c_str());
  // The line is 20 * 22 = 440 wide and the ten characters take 220, so half of the remaining 220
  // comes before them.
  EXPECT_EQ(l->PenX, 100 + 110);
  EXPECT_EQ(l->MainColor, 15);
  l->Align = 0;
  l->LineSpacing = 4;
  box.BeginText(l, 5, "ab");
  EXPECT_EQ(l->Line, 2);
  EXPECT_EQ(l->PenY, 100 + 2 * 26);
  box.BeginText(l, -1, "ab");
  EXPECT_EQ(l->Line, 0);
  EXPECT_EQ(l->PenY, 100);
  l->PenX = 300;
  box.NewLine(l);
  EXPECT_EQ(l->Line, 1);
  EXPECT_EQ(l->PenX, 100);
  EXPECT_EQ(l->PenY, 126);
  EXPECT_EQ(box.ColumnX(l, 3), 100 + 66);
  EXPECT_EQ(box.LineY(l, 2), 100 + 52);
  EXPECT_EQ(TDIBBox::CountDoubleBytes("a\x82\xa0" "b\x82"), 2);
}

// The codes passed to the renderer show which characters count as text. Markup and ruby, even when
// cut short, must not be drawn or read past the end.
TEST_F(TextDrawTest, LayoutTextSkipsMarkupAndRuby) {
  glyphs.fallback = FakeGlyphs::Block(2, 2, 64, 0, 10);
  tagTXTLAYOUT* l = Layout(24);
  struct {
    std::string text;
    std::vector<uint16_t> drawn;
    int charPos;
  } cases[] = {
      {"ab/cde", {'a', 'b', 'd', 'e'}, 0},
      {"x<12\x82\xa0\x82\xa2\x82\xa4\x82\xa6>y", {'x', 'y'}, 0},
      {"x<0ay", {'x'}, 0},
      {"x<12\x82\xa0", {'x'}, 0},                  // ruby ending with the text
      {"x<12\x82", {'x'}, 0},                      // a lone lead byte inside ruby
      {"x<1", {'x'}, 0},                           // digits missing
      {"x<12\x84\x40z", {'x', 'z'}, 0},            // a code outside the ruby range ends it
      {"[L\x88\x9f]/p\x88\xa0\x82", {0x889F, 0x88A0}, 2},  // lone lead byte at the end
  };
  for (const auto& c : cases) {
    glyphs.calls.clear();
    // The cases share characters such as x. One still cached would be drawn without a render call
    // and be absent from the list.
    box.MainGlyphCache->Forget();
    l->GlyphCache->Forget();
    box.BeginText(l, 0, c.text.c_str());
    box.DrawLayoutText(nullptr, l);
    std::vector<uint16_t> drawn;
    for (const auto& call : glyphs.calls) drawn.push_back(call.code);
    EXPECT_EQ(drawn, c.drawn) << c.text;
    EXPECT_EQ(l->CharPos, c.charPos) << c.text;
    EXPECT_EQ(l->SavedFont, nullptr);
  }
}

TEST_F(TextDrawTest, LayoutWithoutCacheUsesTheMainFontScratch) {
  glyphs.fallback = FakeGlyphs::Block(2, 2, 64, 0, 10);
  tagTXTLAYOUT* l = box.NewTextLayout();
  l->Font->Name = kGothic;
  l->Font->Height = -20;
  l->X = l->Y = 50;
  l->Lines = 1;
  box.CalcLayoutRect(l);
  box.BeginText(l, 0, "\x82\xa0");
  box.DrawLayoutText(nullptr, l);
  ASSERT_EQ(glyphs.calls.size(), 1u);
  // The layout asks for 20, but without a cache of its own it gets the main font's height, 28.
  EXPECT_EQ(glyphs.calls[0].height, -28);
  EXPECT_EQ(box.GlyphBits, box.GlyphBuffer.data());
}

TEST_F(TextDrawTest, SolidTextWithoutAntiAliasing) {
  glyphs.glyphs[0x82A0] = FakeGlyphs::Block(2, 2, 64, 1, 21);
  tagTXTLAYOUT* l = Layout(24);
  box.AntiAliasText = false;
  box.TextOutline = true;
  box.BeginText(l, 0, "\x82\xa0");
  l->MainColor = 2;  // red
  box.BeginDraw(nullptr, l, 0, 0);
  const int x = l->PenX, y = l->PenY - 3;
  EXPECT_EQ(box.DrawChar(l, 0x82A0), 24);
  box.EndDraw(l);
  ASSERT_FALSE(glyphs.calls.empty());
  EXPECT_EQ(glyphs.calls.back().format, platform::GlyphFormat::Mono);
  // Top of the cell at y, the baseline an ascent (21) below, the glyph's top 21 above it.
  const int X = x + 1, Y = y;
  EXPECT_EQ(Px(X, Y)[2], 255);
  EXPECT_EQ(Px(X, Y)[0], 0);
  EXPECT_EQ(Px(X + 1, Y + 1)[2], 255);
  // The shadow in the outline colour lies below and below right.
  EXPECT_EQ(Px(X + 2, Y + 2)[0], 40);
  // The glyph covers two columns from X. This pixel is reached by the shift straight down, the one
  // checked before it by the shift down and right.
  EXPECT_EQ(Px(X, Y + 2)[0], 40);
  const tagDIRTYRECT& d = box.ScreenUnit->DirtyRect;
  // The whole 24x24 cell is marked dirty, not just the glyph and its shadow.
  EXPECT_EQ(d.minX, x);
  EXPECT_EQ(d.minY, y);
  EXPECT_EQ(d.maxX, x + 24);
  EXPECT_EQ(d.maxY, y + 24);
}

}  // namespace
