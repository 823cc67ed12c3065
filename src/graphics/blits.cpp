// Blits, blends and pixel operations of the compositor.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/blend_rows.h"
#include "graphics/dibbox.h"

namespace {

// A unit the colour operations can read and write: 24- or 32-bit with pixels.
bool IsColour(const TDIBUnit* u) {
  // Width and height must be above 0, so callers may use Height - 1 or the first pixel without a
  // test of their own. A null unit gives false, and units of other depths are turned away here.
  return u && u->Pixels && u->Width > 0 && u->Height > 0 && (u->BytesPerPixel == 3 || u->BytesPerPixel == 4);
}

// Pixel (x, y) counted from the top left; the caller has checked the bounds.
inline uint8_t* At(TDIBUnit* u, int32_t x, int32_t y) {
  // Rows are stored bottom up, so the top row has the highest address: with Height 600 and Stride
  // 2400, row 0 starts at byte 599 * 2400 = 1437600. The products are made in size_t so that large
  // units do not overflow 32 bits, which also means x and y must not be negative.
  return u->Pixels + size_t(u->Height - 1 - y) * size_t(u->Stride) + size_t(x) * size_t(u->BytesPerPixel);
}

}  // namespace

void TDIBBox::GrowDirty(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (ScreenUnit) ScreenUnit->IncludeDirtyRect(x, y, w, h);
}

// Unlike most drawing calls, a null unit is not taken as the screen here; it gives null, as does
// any point outside the unit.
uint8_t* TDIBBox::PixelAt(TDIBUnit* unit, int32_t x, int32_t y) {
  if (!unit || !unit->Pixels || x < 0 || y < 0 || x >= unit->Width || y >= unit->Height) return nullptr;
  return At(unit, x, y);
}

// Places src at (x, y) on dst and cuts it to what both hold. The area is written only when true is
// returned, and nothing else changes, so callers can still back out before CommitClip.
bool TDIBBox::ComputeClip(const TDIBUnit* dst, const TDIBUnit* src, int32_t x, int32_t y, tagCLIPAREA& c) const {
  if (!dst || !src) return false;
  int32_t W = dst->Width, H = dst->Height;
  // The screen clip can only shrink the right and bottom limits, and only for draws onto the
  // screen unit; the left and top limits stay 0.
  if (ScreenClip.On && IsScreen(dst)) {
    W = std::min({ScreenClip.Rect.right, ScreenWidth, dst->Width});
    H = std::min({ScreenClip.Rect.bottom, ScreenHeight, dst->Height});
  }
  if (x >= W || y >= H) return false;
  // 64-bit sums: positions near the ends of the integer range must not wrap.
  if (int64_t(x) + src->Width <= 0 || int64_t(y) + src->Height <= 0) return false;
  int32_t sx = 0, sy = 0, w = src->Width, h = src->Height;
  // The offset and the width must be taken from x before it is set to 0. With x = -10 and a source
  // 100 wide, sx becomes 10, w 90 and x 0. The sum tested above keeps x greater than -Width, so
  // the negation cannot overflow.
  if (x < 0) sx = -x, w += x, x = 0;
  if (y < 0) sy = -y, h += y, y = 0;
  w = std::min(w, W - x);
  h = std::min(h, H - y);
  if (w <= 0 || h <= 0) return false;
  c = {sx, sy, x, y, w, h};
  return true;
}

// Records the area in both units, with right and bottom exclusive, and marks it dirty if dst is
// the screen. It trusts the area, so it must follow a successful ComputeClip.
void TDIBBox::CommitClip(TDIBUnit* dst, TDIBUnit* src, const tagCLIPAREA& c) {
  src->Clip.source = {c.sx, c.sy, c.sx + c.w, c.sy + c.h};
  src->Clip.destX = c.dx;
  src->Clip.destY = c.dy;
  dst->Clip.dest = {c.dx, c.dy, c.dx + c.w, c.dy + c.h};
  if (IsScreen(dst)) GrowDirty(c.dx, c.dy, c.w, c.h);
}

bool TDIBBox::Clip(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y) {
  tagCLIPAREA c;
  if (!ComputeClip(dst, src, x, y, c)) return false;
  CommitClip(dst, src, c);
  return true;
}

// Both pointers are replaced in the caller, so the code after this call works on the real units.
// Two nulls both become the screen and are refused as the same unit.
bool TDIBBox::ColourPair(TDIBUnit*& dst, TDIBUnit*& src) {
  dst = Screenify(dst);
  src = Screenify(src);
  return dst != src && IsColour(dst) && IsColour(src);
}

void TDIBBox::DrawUnit(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y) {
  if (!ColourPair(dst, src)) return;
  tagCLIPAREA c;
  if (!ComputeClip(dst, src, x, y, c)) return;
  CommitClip(dst, src, c);
  const int32_t db = dst->BytesPerPixel, sb = src->BytesPerPixel;
  // Alpha is used only if the unit is flagged for it and has a fourth byte; otherwise the source
  // is drawn opaque. db - 3 is the number of bytes to skip after each destination pixel: 0 for 24
  // bits, 1 for 32.
  if (src->AlphaFlag && sb == 4) {
    for (int32_t r = 0; r < c.h; ++r)
      AlphaRow(At(dst, c.dx, c.dy + r), At(src, c.sx, c.sy + r), c.w, db - 3, BlendTable);
    return;
  }
  for (int32_t r = 0; r < c.h; ++r) {
    // Equal pixel sizes allow a plain byte copy, with the count in bytes; ConvertRow takes its
    // count in pixels.
    if (db == sb)
      CopyRowBytes(At(dst, c.dx, c.dy + r), At(src, c.sx, c.sy + r), c.w * db);
    else
      ConvertRow(At(dst, c.dx, c.dy + r), At(src, c.sx, c.sy + r), c.w, db, sb);
  }
}

void TDIBBox::DrawUnitHalf(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y) {
  if (!ColourPair(dst, src)) return;
  tagCLIPAREA c;
  if (!ComputeClip(dst, src, x, y, c)) return;
  CommitClip(dst, src, c);
  for (int32_t r = 0; r < c.h; ++r)
    HalfRow(At(dst, c.dx, c.dy + r), At(src, c.sx, c.sy + r), c.w, dst->BytesPerPixel, src->BytesPerPixel);
}

void TDIBBox::DrawRectHalf(TDIBUnit* dst, TDIBUnit* src, tagDIRTYRECT rect) {
  if (!ColourPair(dst, src)) return;
  // The far edges are not clipped: a rectangle that reaches past the right or bottom of dst is
  // refused whole. Only the near edges are raised to 0, so minX -4 with maxX 9 gives left 0 and a
  // width of 10.
  if (rect.maxX >= dst->Width || rect.maxY >= dst->Height || rect.maxX < 0 || rect.maxY < 0) return;
  // The source is read at the same coordinates, so it must reach as far.
  if (rect.maxX >= src->Width || rect.maxY >= src->Height) return;
  const int32_t left = std::max(rect.minX, 0), top = std::max(rect.minY, 0);
  if (rect.maxX < left || rect.maxY < top) return;
  const int32_t w = rect.maxX - left + 1, h = rect.maxY - top + 1;
  if (IsScreen(dst)) GrowDirty(left, top, w, h);
  for (int32_t r = top; r < top + h; ++r)
    HalfRow(At(dst, left, r), At(src, left, r), w, dst->BytesPerPixel, src->BytesPerPixel);
}

// The area is cut at the right and bottom of both units, but a negative start on either side
// refuses the copy. With dx 750 on a unit 800 wide, a width of 100 becomes 50. The screen clip and
// the units' clip records play no part.
void TDIBBox::CopyRect(TDIBUnit* dst, int32_t dx, int32_t dy, TDIBUnit* src, tagRECT area) {
  if (!ColourPair(dst, src)) return;
  const int32_t sx = area.left, sy = area.top;
  int32_t w = area.right, h = area.bottom;
  if (dx >= dst->Width || dy >= dst->Height) return;
  if (sx >= src->Width || sy >= src->Height) return;
  if (sx < 0 || sy < 0 || dx < 0 || dy < 0) return;
  w = std::min({w, dst->Width - dx, src->Width - sx});
  h = std::min({h, dst->Height - dy, src->Height - sy});
  if (w <= 0 || h <= 0) return;
  if (IsScreen(dst)) GrowDirty(dx, dy, w, h);
  for (int32_t r = 0; r < h; ++r)
    ConvertRow(At(dst, dx, dy + r), At(src, sx, sy + r), w, dst->BytesPerPixel, src->BytesPerPixel);
}

// Copies the whole pixel block in one go, row padding included, which is why the strides must
// match as well as size and depth. Nothing is converted or marked dirty, and a null unit ends the
// call.
void TDIBBox::CopyPixels(TDIBUnit* dst, TDIBUnit* src) {
  if (!dst || !src || dst == src || !dst->Pixels || !src->Pixels) return;
  if (dst->Width != src->Width || dst->Height != src->Height || dst->BitCount() != src->BitCount() ||
      dst->Stride != src->Stride)
    return;
  std::memcpy(dst->Pixels, src->Pixels, size_t(src->Stride) * size_t(src->Height));
}

// Only a null source stands for the screen; a null dst is passed on and CopyPixels then does
// nothing.
void TDIBBox::CopyUnit(TDIBUnit* dst, TDIBUnit* src) { CopyPixels(dst, Screenify(src)); }

void TDIBBox::GetRect(TDIBUnit* dst, TDIBUnit* src, tagRECT rect) {
  if (!ColourPair(dst, src)) return;
  // The captured area is dst placed over src at the rectangle's top left.
  tagCLIPAREA c;
  // The roles are swapped: src is the surface and dst the picture laid on it, so c.sx and c.sy
  // index dst while c.dx and c.dy index src. The size comes from dst, not from the rectangle's
  // right and bottom. With left -10 and dst 100 wide, columns 10 to 99 of dst are filled from src
  // column 0 on, and the first ten keep their contents.
  if (!ComputeClip(src, dst, rect.left, rect.top, c)) return;
  CommitClip(src, dst, c);
  const int32_t db = dst->BytesPerPixel, sb = src->BytesPerPixel;
  for (int32_t r = 0; r < c.h; ++r) {
    uint8_t* d = At(dst, c.sx, c.sy + r);
    const uint8_t* s = At(src, c.dx, c.dy + r);
    if (db == 3 && sb == 3) {
      std::memcpy(d, s, size_t(c.w) * 3);
      continue;
    }
    // Just the three colour bytes are written, so a fourth byte in dst keeps its value.
    for (int32_t i = 0; i < c.w; ++i, d += db, s += sb) d[0] = s[0], d[1] = s[1], d[2] = s[2];
  }
}

// Restores the background where pic was drawn at (x, y); pic serves only as the shape and its
// colours are not read.
void TDIBBox::EraseUnit(TDIBUnit* dst, TDIBUnit* bg, TDIBUnit* pic, int32_t x, int32_t y) {
  dst = Screenify(dst);
  bg = Screenify(bg);
  pic = Screenify(pic);
  if (bg == pic || !IsColour(dst) || !IsColour(bg) || !IsColour(pic)) return;
  // Equal sizes let the area clipped against dst be used on bg without a second test.
  if (dst->Width != bg->Width || dst->Height != bg->Height) return;
  tagCLIPAREA c;
  if (!ComputeClip(dst, pic, x, y, c)) return;
  CommitClip(dst, pic, c);
  const int32_t db = dst->BytesPerPixel, bb = bg->BytesPerPixel;
  // With alpha in use, pixels whose fourth byte is 0 are left as they are in dst. Otherwise the
  // full rectangle is restored.
  const bool byAlpha = pic->FourthByte != 0 && pic->BytesPerPixel == 4;
  for (int32_t r = 0; r < c.h; ++r) {
    uint8_t* d = At(dst, c.dx, c.dy + r);
    const uint8_t* b = At(bg, c.dx, c.dy + r);
    if (!byAlpha) {
      if (db == 3 && bb == 3) {
        std::memcpy(d, b, size_t(c.w) * 3);
      } else {
        for (int32_t i = 0; i < c.w; ++i, d += db, b += bb) d[0] = b[0], d[1] = b[1], d[2] = b[2];
      }
      continue;
    }
    const uint8_t* p = At(pic, c.sx, c.sy + r);
    for (int32_t i = 0; i < c.w; ++i, d += db, b += bb, p += 4)
      if (p[3] != 0) d[0] = b[0], d[1] = b[1], d[2] = b[2];
  }
}

void TDIBBox::AlphaComposite(TDIBUnit* dst, TDIBUnit* bg, TDIBUnit* pic, int32_t x, int32_t y) {
  dst = Screenify(dst);
  bg = Screenify(bg);
  pic = Screenify(pic);
  if (bg == pic || !IsColour(dst) || !IsColour(bg) || !IsColour(pic)) return;
  if (dst->Width != bg->Width || dst->Height != bg->Height) return;
  if (pic->BytesPerPixel != 4) return;
  tagCLIPAREA c;
  // The clip is made and recorded against bg, which has the size of dst. CommitClip therefore
  // marks nothing for dst, and a screen destination has to be marked separately.
  if (!ComputeClip(bg, pic, x, y, c)) return;
  CommitClip(bg, pic, c);
  if (IsScreen(dst)) GrowDirty(c.dx, c.dy, c.w, c.h);
  // Whole rows of units without padding lie end to end, the bottom one first: one run takes them.
  const auto wholeRows = [&](const TDIBUnit* u, int32_t left) {
    return left == 0 && c.w == u->Width && int64_t(c.w) * u->BytesPerPixel == u->Stride;
  };
  // The single run needs full-width rows in all three units, and a pixel count that fits the
  // 32-bit argument. The area may still be lower than the units, since neighbouring rows stay
  // adjacent. The run starts at the area's bottom row, which has its lowest address.
  if (c.h > 1 && wholeRows(dst, c.dx) && wholeRows(bg, c.dx) && wholeRows(pic, c.sx) &&
      int64_t(c.w) * c.h <= INT32_MAX) {
    const int32_t last = c.h - 1;
    CompositeRow(At(dst, 0, c.dy + last), At(bg, 0, c.dy + last), At(pic, 0, c.sy + last), c.w * c.h,
                 dst->BytesPerPixel, bg->BytesPerPixel, BlendTable);
    return;
  }
  for (int32_t r = 0; r < c.h; ++r)
    CompositeRow(At(dst, c.dx, c.dy + r), At(bg, c.dx, c.dy + r), At(pic, c.sx, c.sy + r), c.w, dst->BytesPerPixel,
                 bg->BytesPerPixel, BlendTable);
}

// Blends pic onto the screen only where it overlaps the last animation cell.
void TDIBBox::BlendOverLastCell(TDIBUnit* pic, int32_t x, int32_t y) {
  TDIBUnit* screen = ScreenUnit.get();
  if (!pic || !IsColour(screen) || !IsColour(pic) || pic->BytesPerPixel != 4) return;
  const tagDIRTYRECT R = LastCellRect;
  // Intersects pic, the cell and the screen, all with inclusive bounds. For pic at x 100 with
  // width 50 and a cell over columns 120 to 200, left is 120 and right 149, so w is 30 and reading
  // starts at column 20 of pic. The 64-bit sums cannot wrap.
  const int64_t left = std::max<int64_t>({x, R.minX, 0});
  const int64_t top = std::max<int64_t>({y, R.minY, 0});
  const int64_t right = std::min<int64_t>({int64_t(x) + pic->Width - 1, R.maxX, screen->Width - 1});
  const int64_t bottom = std::min<int64_t>({int64_t(y) + pic->Height - 1, R.maxY, screen->Height - 1});
  if (right < left || bottom < top) return;
  const int32_t w = int32_t(right - left + 1);
  for (int64_t r = top; r <= bottom; ++r)
    AlphaRow(At(screen, int32_t(left), int32_t(r)), At(pic, int32_t(left - x), int32_t(r - y)), w,
             screen->BytesPerPixel - 3, BlendTable);
}

// Mixes src with bg into dst at one constant alpha. A null dst is the screen, but a null src or bg
// ends the call. Modes 1 and 2 both touch every second pixel in a checkerboard; other modes touch
// all.
void TDIBBox::Blend(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, int32_t x, int32_t y, int32_t alpha, int32_t mode) {
  dst = Screenify(dst);
  if (!IsColour(dst) || !IsColour(src) || !IsColour(bg)) return;
  tagCLIPAREA c;
  if (!ComputeClip(dst, src, x, y, c)) return;
  // bg is read at the destination coordinates.
  if (bg->Width < c.dx + c.w || bg->Height < c.dy + c.h) return;
  // Recorded only after bg has passed its size test, so a refused blend leaves the clip records
  // and the dirty rectangle alone.
  CommitClip(dst, src, c);
  alpha = std::clamp(alpha, 0, 255);
  const bool checker = mode == 1 || mode == 2;
  // A doubled step skips every other pixel in all three units alike.
  const int32_t k = checker ? 2 : 1;
  const int32_t ds = dst->BytesPerPixel * k, ss = src->BytesPerPixel * k, bs = bg->BytesPerPixel * k;
  // Halving rounds down so that rows starting one pixel later stay inside the area: for a width of
  // 5, even rows take pixels 0 and 2, odd rows 1 and 3.
  const int32_t count = checker ? c.w / 2 : c.w;
  if (count <= 0) return;
  // The two weights add up to 255; alpha 64 pairs row 64 with row 191.
  const uint8_t* rowA = BlendTable[alpha];
  const uint8_t* rowB = BlendTable[255 - alpha];
  const bool tableRows = !UseMMX && IsTableRowPair(rowA, rowB, alpha);
  for (int32_t r = 0; r < c.h; ++r) {
    // In the checkerboard, odd source rows start one pixel further on.
    const int32_t first = checker && ((c.sy + r) & 1) ? 1 : 0;
    uint8_t* d = At(dst, c.dx + first, c.dy + r);
    const uint8_t* s = At(src, c.sx + first, c.sy + r);
    const uint8_t* b = At(bg, c.dx + first, c.dy + r);
    if (UseMMX)
      BlendRowMMX(s, d, b, ss, ds, bs, alpha, count);
    else if (tableRows)
      BlendRowOfTable(alpha, rowA, rowB, s, d, b, ss, ds, bs, count);
    else
      BlendRowTable(rowA, rowB, s, d, b, ss, ds, bs, count);
  }
}

void TDIBBox::Fill(TDIBUnit* unit, uint8_t red, uint8_t green, uint8_t blue) {
  unit = Screenify(unit);
  if (!IsColour(unit)) return;
  const int32_t bpp = unit->BytesPerPixel;
  const size_t rowBytes = size_t(unit->Width) * size_t(bpp);
  uint8_t* first = At(unit, 0, 0);
  for (int32_t i = 0; i < unit->Width; ++i) {
    uint8_t* p = first + size_t(i) * size_t(bpp);
    p[0] = blue, p[1] = green, p[2] = red;
    if (bpp == 4) p[3] = 0;
  }
  // The top row serves as the pattern for the rest. rowBytes leaves out the padding, which is not
  // written.
  for (int32_t r = 1; r < unit->Height; ++r) std::memcpy(At(unit, 0, r), first, rowBytes);
}

void TDIBBox::Invert(TDIBUnit* unit) {
  unit = Screenify(unit);
  if (!IsColour(unit)) return;
  for (int32_t r = 0; r < unit->Height; ++r) {
    uint8_t* p = At(unit, 0, r);
    // In a 24-bit row every byte is colour, so the row can be inverted as a run of bytes, eight at
    // a time; 5 pixels make 15 bytes, one word and 7 single bytes. The memcpy calls allow any
    // alignment. A 32-bit row goes pixel by pixel to keep the fourth byte.
    if (unit->BytesPerPixel == 3) {
      const int32_t n = unit->Width * 3;
      int32_t i = 0;
      for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        v = ~v;
        std::memcpy(p + i, &v, 8);
      }
      for (; i < n; ++i) p[i] = uint8_t(~p[i]);
    } else {
      const int32_t n = unit->Width;
      for (int32_t i = 0; i < n; ++i, p += 4) p[0] = uint8_t(~p[0]), p[1] = uint8_t(~p[1]), p[2] = uint8_t(~p[2]);
    }
  }
}

void TDIBBox::HorzLine(TDIBUnit* dst, int32_t x, int32_t y, int32_t length, uint32_t colour) {
  if (!dst) {
    dst = ScreenUnit.get();
    GrowDirty(x, y, length, 1);
  }
  if (!IsColour(dst)) return;
  uint8_t* p = PixelAt(dst, x, y);
  if (!p) return;
  // Only the right end is cut: from x 790 on a unit 800 wide, a length of 50 draws 10 pixels. A
  // start outside the unit has already ended the call, and a length of 0 or less draws nothing.
  const int32_t n = std::min(length, dst->Width - x);
  for (int32_t i = 0; i < n; ++i, p += dst->BytesPerPixel) {
    p[0] = uint8_t(colour);
    p[1] = uint8_t(colour >> 16);
    p[2] = uint8_t(colour >> 8);
  }
}

void TDIBBox::SetPen(int32_t style, int32_t width, uint32_t colour) {
  Pen = {style, width, colour};
  HasPen = true;
}

void TDIBBox::SetHollowBrush() { HasHollowBrush = true; }

// The outline of a rounded rectangle over columns left .. right - 1 and rows top .. bottom - 1,
// with elliptic corners of the given width and height, drawn with the pen centred on the edge.
void TDIBBox::RoundRect(const tagRECT* rect, int32_t cornerWidth, int32_t cornerHeight) {
  TDIBUnit* screen = ScreenUnit.get();
  // Nothing is drawn until both SetPen and SetHollowBrush have been called.
  if (!rect || !IsColour(screen) || !HasPen || !HasHollowBrush) return;
  const double l = rect->left, t = rect->top, r = rect->right - 1, b = rect->bottom - 1;
  if (r < l || b < t) {
    GrowDirty(rect->left - 2, rect->top - 2, rect->right - rect->left + 4, rect->bottom - rect->top + 4);
    return;
  }
  // Radii are half the corner sizes, held between 0 and half the rectangle. This keeps the lower
  // limit of each clamp in the test below from passing the upper one.
  const double rx = std::min(std::max(cornerWidth, 0) / 2.0, (r - l) / 2), ry = std::min(std::max(cornerHeight, 0) / 2.0, (b - t) / 2);
  // A pen of width w covers (w - 1) / 2 pixels inside the edge and the rest outside it.
  const int32_t pw = std::max(Pen.Width, 1);
  // The integer division is intended to round down: width 4 gives inner 1 and outer 2, which with
  // the edge pixel itself makes 4. half widens the scanned box by one more pixel.
  const double inner = (pw - 1) / 2, outer = pw - 1 - inner, half = outer + 1;
  // Whether the point lies within the rounded rectangle grown by d.
  auto inside = [&](double px, double py, double d) {
    if (px < l - d || px > r + d || py < t - d || py > b + d) return false;
    // The nearest point of the rectangle spanned by the corner centres. If px or py is unchanged
    // by the clamp, the point is beside a straight edge or in the middle and the bounds test was
    // enough; otherwise it is in a corner and the ellipse decides.
    const double cx = std::clamp(px, l + rx, r - rx), cy = std::clamp(py, t + ry, b - ry);
    const double ex = px - cx, ey = py - cy;
    const double ax = rx + d, ay = ry + d;
    if (ex == 0 || ey == 0) return true;
    // Shrinking by more than the radius leaves no ellipse, and the division below would be by zero
    // or by a meaningless square.
    if (ax <= 0 || ay <= 0) return false;
    return (ex * ex) / (ax * ax) + (ey * ey) / (ay * ay) <= 1.0;
  };
  const int32_t x0 = std::max<int32_t>(0, int32_t(std::floor(l - half))), x1 = std::min<int32_t>(screen->Width - 1, int32_t(std::ceil(r + half)));
  const int32_t y0 = std::max<int32_t>(0, int32_t(std::floor(t - half))), y1 = std::min<int32_t>(screen->Height - 1, int32_t(std::ceil(b + half)));
  const uint8_t red = uint8_t(Pen.Color), green = uint8_t(Pen.Color >> 8), blue = uint8_t(Pen.Color >> 16);
  for (int32_t py = y0; py <= y1; ++py)
    for (int32_t px = x0; px <= x1; ++px)
      if (inside(px, py, outer + 1e-9) && !inside(px, py, -inner - 1 + 1e-9)) {
        uint8_t* p = At(screen, px, py);
        p[0] = blue, p[1] = green, p[2] = red;
      }
  GrowDirty(rect->left - 2, rect->top - 2, rect->right - rect->left + 4, rect->bottom - rect->top + 4);
}
