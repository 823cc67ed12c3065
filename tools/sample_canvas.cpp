/*
 * Rasterises shapes and text into a buffer of straight-alpha B,G,R,A pixels and converts the
 * result to the row layouts that the picture writers take. Shapes turn a point-in-shape test into
 * a 0-255 coverage per pixel, and text does the same with glyph grey levels; both end in one
 * blending routine, which also clips. The export methods then reorder rows and drop or keep alpha
 * without changing the canvas. On top of this, the button code picks colours by look, checks that
 * the label fits, draws it and wraps it as named picture records.
 */
#include "sample_canvas.h"

#include <algorithm>
#include <cmath>

#include <stdexcept>

#include "platform/glyphs.h"
#include "platform/sjis.h"
#include "support/picture_writer.h"

namespace sample {

namespace {

// Coverage of a pixel by a shape, from 4 x 4 samples.
template <typename Inside>
int Coverage(int x, int y, Inside inside) {
  // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions. All 16 inside give 255,
  // 8 give 127, and none gives 0, which Blend skips.
  int n = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++n;
  return n * 255 / 16;
}

// The function-local statics convert each name once, and the returned reference stays valid for
// later calls.
const std::string& Face(bool mincho) {
  static const std::string gothic = platform::Utf8ToSjis("ＭＳ ゴシック");
  static const std::string minchoFace = platform::Utf8ToSjis("ＭＳ 明朝");
  return mincho ? minchoFace : gothic;
}

}  // namespace

// The fill is stored as it is, not blended, so a transparent fill really leaves alpha 0.
Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), px_(size_t(width) * size_t(height) * 4, 0) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = fill.b;
    px_[i + 1] = fill.g;
    px_[i + 2] = fill.r;
    px_[i + 3] = fill.a;
  }
}

void Canvas::Blend(int x, int y, Colour c, int coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  uint8_t* p = px_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
  // Coverage scales the colour's own alpha: alpha 200 at coverage 127 gives 99.
  const int sa = c.a * coverage / 255;
  if (sa == 0) return;
  const int da = p[3];
  // Over an opaque pixel, sa 128 gives 128 + 255 * 127 / 255 = 255, so opaque ground stays opaque.
  // Over an empty pixel da is 0, oa equals sa, and mix returns the source colour undarkened.
  const int oa = sa + da * (255 - sa) / 255;  // "over" with straight alpha
  if (oa == 0) return;
  auto mix = [&](uint8_t s, uint8_t d) { return uint8_t((s * sa + d * da * (255 - sa) / 255) / oa); };
  p[0] = mix(c.b, p[0]);
  p[1] = mix(c.g, p[1]);
  p[2] = mix(c.r, p[2]);
  p[3] = uint8_t(oa);
}

void Canvas::Fill(Colour c) { Rect(0, 0, width_, height_, c); }

void Canvas::Rect(int x, int y, int w, int h, Colour c) {
  // Clipping the loop bounds first keeps large off-canvas rectangles cheap; a zero or negative
  // size leaves the loops empty.
  for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, c, 255);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Colour top, Colour bottom) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row exactly the bottom colour: three rows get t = 0, 0.5
    // and 1. A single row takes the top colour, which avoids dividing by zero.
    const double t = h > 1 ? double(j) / (h - 1) : 0.0;
    auto lerp = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * t)); };
    Rect(x, y + j, w, 1, {lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b), lerp(top.a, bottom.a)});
  }
}

void Canvas::RoundRect(int x, int y, int w, int h, int radius, Colour c) {
  // Limiting the radius to half the shorter side keeps each clamp range below in order, as
  // std::clamp requires.
  const double r = std::min({double(radius), w / 2.0, h / 2.0});
  auto inside = [&](double px, double py) {
    // (cx, cy) is the nearest point of the rectangle shrunk by r, so the distance test rounds just
    // the corners. With radius 8 at the origin, sample (1, 1) is nearest to (8, 8): 49 + 49 = 98
    // exceeds 64, so it is outside.
    const double cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    return px >= x && px < x + w && py >= y && py < y + h && (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
  };
  for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, c, Coverage(i, j, inside));
}

void Canvas::Frame(int x, int y, int w, int h, int radius, int t, Colour c) {
  const double r = std::min({double(radius), w / 2.0, h / 2.0});
  // Taking t off the radius keeps the inner and outer corners concentric, so the outline is
  // equally thick round the bend. Radius 8 and t 2 give inner radius 6; once t reaches the radius,
  // the inner corners are square.
  const double ri = std::max(0.0, r - t);
  auto in = [](double px, double py, double x0, double y0, double w0, double h0, double rr) {
    const double cx = std::clamp(px, x0 + rr, x0 + w0 - rr), cy = std::clamp(py, y0 + rr, y0 + h0 - rr);
    return px >= x0 && px < x0 + w0 && py >= y0 && py < y0 + h0 && (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rr * rr;
  };
  auto inside = [&](double px, double py) {
    return in(px, py, x, y, w, h, r) && !in(px, py, x + t, y + t, w - 2.0 * t, h - 2.0 * t, ri);
  };
  for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, c, Coverage(i, j, inside));
}

void Canvas::Disc(double cx, double cy, double radius, Colour c) { Ellipse(cx, cy, radius, radius, c); }

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Colour c) {
  if (rx <= 0 || ry <= 0) return;
  auto inside = [&](double px, double py) {
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
  // int() drops the fraction, so the box is widened to keep partly covered edge pixels. Centre 30
  // with radius 16 scans rows 13 to 47.
  for (int j = std::max(0, int(cy - ry) - 1); j < std::min(height_, int(cy + ry) + 2); ++j)
    for (int i = std::max(0, int(cx - rx) - 1); i < std::min(width_, int(cx + rx) + 2); ++i)
      Blend(i, j, c, Coverage(i, j, inside));
}

namespace {

// Whether (px, py) lies in the triangle, whichever way round its corners are given.
bool InTriangle(double x0, double y0, double x1, double y1, double x2, double y2, double px, double py) {
  // The sign tells on which side of the edge a to b the point q lies. A point inside has the same
  // sign for all three edges, and zero, on an edge, counts as inside.
  auto edge = [](double ax, double ay, double bx, double by, double qx, double qy) {
    return (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
  };
  const double a = edge(x0, y0, x1, y1, px, py), b = edge(x1, y1, x2, y2, px, py), d = edge(x2, y2, x0, y0, px, py);
  return (a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0);
}

}  // namespace

void Canvas::Triangle(double x0, double y0, double x1, double y1, double x2, double y2, Colour c) {
  Polygon({x0, x1, x2}, {y0, y1, y2}, c);
}

void Canvas::Quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, Colour c) {
  Polygon({x0, x1, x2, x3}, {y0, y1, y2, y3}, c);
}

// A convex polygon as a fan of triangles from its first corner, blended once with the coverage
// of the whole, so that no seam shows where two triangles meet.
void Canvas::Polygon(std::initializer_list<double> xs, std::initializer_list<double> ys, Colour c) {
  const std::vector<double> x(xs), y(ys);
  // Besides rejecting unusable input, this guarantees that the minmax_element results below can be
  // dereferenced.
  if (x.size() < 3 || x.size() != y.size()) return;
  auto inside = [&](double px, double py) {
    // Four corners give the triangles 0-1-2 and 0-2-3.
    for (size_t k = 1; k + 1 < x.size(); ++k)
      if (InTriangle(x[0], y[0], x[k], y[k], x[k + 1], y[k + 1], px, py)) return true;
    return false;
  };
  const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
  const auto [minY, maxY] = std::minmax_element(y.begin(), y.end());
  const int left = std::max(0, int(*minX) - 1), right = std::min(width_, int(*maxX) + 2);
  const int top = std::max(0, int(*minY) - 1), bottom = std::min(height_, int(*maxY) + 2);
  for (int j = top; j < bottom; ++j)
    for (int i = left; i < right; ++i) Blend(i, j, c, Coverage(i, j, inside));
}

// Measures by Shift-JIS bytes: a two-byte character takes a full cell, a single byte half of one,
// so "戻る" at size 24 is 48 wide. The steps must match the advances in Text, or centred labels
// shift.
int Canvas::TextWidth(const std::string& utf8, int size) const {
  const std::string s = platform::Utf8ToSjis(utf8);
  int w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (platform::IsSjisLead(uint8_t(s[i])) && i + 1 < s.size()) {
      w += size;
      ++i;
    } else {
      w += size / 2;
    }
  }
  return w;
}

int Canvas::Text(platform::GlyphSource* glyphs, const std::string& utf8, int x, int y, int size, Colour c,
                 bool mincho) {
  if (!glyphs) return 0;
  const std::string& face = Face(mincho);
  platform::TextMetrics tm;
  if (!glyphs->Metrics(face, -size, tm)) return 0;
  // y is the top of the cell, while glyph origins are measured from the baseline, hence the
  // ascent.
  const int baseline = y + tm.tmAscent;
  const std::string s = platform::Utf8ToSjis(utf8);
  int pen = x;
  std::vector<uint8_t> bits;
  for (size_t i = 0; i < s.size(); ++i) {
    uint16_t code = uint8_t(s[i]);
    int advance = size / 2;
    if (platform::IsSjisLead(uint8_t(s[i])) && i + 1 < s.size()) {
      // Lead byte first: 0x82 followed by 0xA0 becomes code 0x82A0. The increment consumes the
      // trail byte so that it is not drawn as a character itself.
      code = uint16_t(code << 8 | uint8_t(s[++i]));
      advance = size;
    }
    platform::GlyphMetrics m;
    // A glyph that fails or has no bitmap draws nothing, but the pen still advances below, so
    // spacing holds.
    if (glyphs->Glyph(face, -size, code, platform::GlyphFormat::Gray, m, bits) && !bits.empty()) {
      const uint32_t pitch = platform::GlyphPitch(m.gmBlackBoxX);
      for (uint32_t r = 0; r < m.gmBlackBoxY; ++r)
        for (uint32_t k = 0; k < m.gmBlackBoxX; ++k) {
          const int level = bits[size_t(r) * pitch + k];  // 0-64
          // The glyph origin's y counts upwards from the baseline and canvas rows count downwards,
          // so it is subtracted. Level 32 becomes coverage 127 and level 64 becomes 255.
          Blend(pen + m.gmptGlyphOrigin.x + int(k), baseline - m.gmptGlyphOrigin.y + int(r), c,
                std::min(255, level * 255 / 64));
        }
    }
    pen += advance;
  }
  return pen - x;
}

void Canvas::CentredText(platform::GlyphSource* glyphs, const std::string& utf8, int cx, int y, int size, Colour c,
                         bool mincho) {
  Text(glyphs, utf8, cx - TextWidth(utf8, size) / 2, y, size, c, mincho);
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  // The new canvas starts transparent, so pixels skipped below for lying outside the source stay
  // that way.
  Canvas out(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const int sx = x + col, sy = y + row;
      if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
      const size_t from = (size_t(sy) * size_t(width_) + size_t(sx)) * 4;
      const size_t to = (size_t(row) * size_t(w) + size_t(col)) * 4;
      std::copy(px_.begin() + long(from), px_.begin() + long(from) + 4, out.px_.begin() + long(to));
    }
  return out;
}

void Canvas::SetOpaque() {
  // Starts at the alpha byte and leaves colours alone, so an untouched transparent black pixel
  // turns opaque black.
  for (size_t i = 3; i < px_.size(); i += 4) px_[i] = 255;
}

std::vector<uint8_t> Canvas::UnitRows(int bits) const {
  const int bpp = bits / 8;
  // Rounds up to a multiple of 4: width 5 at 24 bits needs 15 bytes and gets 16. The padding stays
  // zero.
  const size_t stride = (size_t(width_) * bpp + 3) & ~size_t(3);
  std::vector<uint8_t> out(stride * size_t(height_), 0);
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = out.data() + size_t(height_ - 1 - y) * stride;
    const uint8_t* src = px_.data() + size_t(y) * size_t(width_) * 4;
    // Alpha is the fourth byte of a pixel, so copying three bytes for 24 bits simply leaves it
    // out.
    for (int x = 0; x < width_; ++x)
      for (int k = 0; k < bpp; ++k) row[size_t(x) * bpp + k] = src[size_t(x) * 4 + k];
  }
  return out;
}

std::vector<uint8_t> Canvas::TopDownBgr() const {
  std::vector<uint8_t> out(size_t(width_) * size_t(height_) * 3);
  // Rows are packed without padding, and alpha is dropped rather than blended against a ground.
  for (size_t i = 0, j = 0; i < px_.size(); i += 4, j += 3) {
    out[j] = px_[i];
    out[j + 1] = px_[i + 1];
    out[j + 2] = px_[i + 2];
  }
  return out;
}

std::vector<uint8_t> Canvas::GreyIndexRows() const {
  const size_t stride = (size_t(width_) + 3) & ~size_t(3);
  std::vector<uint8_t> out(stride * size_t(height_), 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint8_t* p = px_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
      // The weights for B, G and R add up to 256, so white gives exactly 255 and black 0. Alpha
      // has no influence.
      out[size_t(height_ - 1 - y) * stride + size_t(x)] = uint8_t((p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8);
    }
  return out;
}

namespace {

testsupport::PictureSpec Spec(const Canvas& c, int bits, int x, int y) {
  testsupport::PictureSpec s;
  s.width = c.Width();
  s.height = c.Height();
  s.bits = bits;
  s.x = int16_t(x);
  s.y = int16_t(y);
  s.pixels = c.UnitRows(bits);
  return s;
}

}  // namespace

std::vector<uint8_t> Bm(const Canvas& c, int bits, int x, int y) { return testsupport::WriteBM(Spec(c, bits, x, y)); }
std::vector<uint8_t> Bc(const Canvas& c, int bits, int x, int y) { return testsupport::WriteBC(Spec(c, bits, x, y)); }
std::vector<uint8_t> Jpeg(const Canvas& c) { return testsupport::WriteJPEG(c.Width(), c.Height(), c.TopDownBgr(), 88); }

Canvas ButtonPicture(platform::GlyphSource* g, const std::string& label, int w, int h, Look look,
                     const ButtonStyle& style) {
  using namespace colours;
  const uint8_t alpha = style.opaque ? 255 : 220;
  Colour fill = Rgb(0x14302A, alpha), text = kMint, edge = Rgb(0xA8E6C8, style.opaque ? 255 : 160);
  if (look == Look::Focus) fill = Rgb(0x4E9A5A, style.opaque ? 255 : 235), text = kCream, edge = kCream;
  if (look == Look::Selected) fill = Rgb(0xD9B44A, style.opaque ? 255 : 235), text = Rgb(0x14302A), edge = kCream;
  if (look == Look::Disabled)
    fill = Rgb(0x303030, style.opaque ? 255 : 170), text = Rgb(0x808080), edge = Rgb(0x808080, style.opaque ? 255 : 120);
  // Zero means the default size here, whereas a radius of 0 is a real choice (square corners), so
  // that test uses >= 0. A height of 44 gives text size 24 and radius 14.
  const int size = style.textSize > 0 ? style.textSize : h * 11 / 20;
  const int radius = style.radius >= 0 ? style.radius : h / 3;
  Canvas c(w, h, style.opaque ? kNight : Colour{0, 0, 0, 0});
  // Leaves at least 4 pixels of width free, and throws before anything is drawn. The width comes
  // from the text alone, so the check works without glyphs too.
  if (c.TextWidth(label, size) > w - 4 || size > h)
    throw std::length_error("button label too long for its " + std::to_string(w) + "x" + std::to_string(h) +
                            " button: " + label);
  // The order matters, since each call blends over the last: fill, then outline, then label.
  c.RoundRect(0, 0, w, h, radius, fill);
  c.Frame(0, 0, w, h, radius, 1, edge);
  c.CentredText(g, label, w / 2, (h - size) / 2, size, text);
  return c;
}

const char* LookPrefix(Look look) {
  // Indexed by the enum's value, so the order must follow Look: Normal, Focus, Selected, Disabled.
  static const char* const kPrefix[] = {"N_", "F_", "S_", "D_"};
  return kPrefix[int(look)];
}

void AddButtonPictures(std::vector<testsupport::MbfPicture>& out, platform::GlyphSource* g, const std::string& name,
                       const std::string& label, int x, int y, int w, int h, const std::vector<Look>& looks,
                       const ButtonStyle& style) {
  // Pictures are appended in the order of looks. Opaque styles start from a ground of alpha 255,
  // which blending keeps, so 24 bits lose nothing; the others need 32 for their alpha.
  for (Look look : looks)
    out.push_back({platform::Utf8ToSjis(LookPrefix(look) + name),
                   Bm(ButtonPicture(g, label, w, h, look, style), style.opaque ? 24 : 32, x, y)});
}

}  // namespace sample
