// A small drawing surface for the sample game's pictures: straight-alpha B,G,R,A pixels, top
// row first, with fills, gradients, shapes and text rendered through the platform's glyphs.
// Pictures are turned into the game's records (BM, BC, JPEG) by the writers of tests/support.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/mbf_writer.h"

namespace platform {
class GlyphSource;
}

namespace sample {

struct Colour {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Colour Rgb(uint32_t rgb, uint8_t a = 255) {
  return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}

class Canvas {
 public:
  Canvas(int width, int height, Colour fill = {0, 0, 0, 0});

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Every drawing call blends over what is there ("over" with straight alpha) and clips.
  void Fill(Colour c);
  void Rect(int x, int y, int w, int h, Colour c);
  void VerticalGradient(int x, int y, int w, int h, Colour top, Colour bottom);
  void RoundRect(int x, int y, int w, int h, int radius, Colour c);
  void Frame(int x, int y, int w, int h, int radius, int thickness, Colour c);  // a rounded outline
  void Disc(double cx, double cy, double radius, Colour c);
  void Ellipse(double cx, double cy, double rx, double ry, Colour c);
  void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, Colour c);
  // A convex quadrilateral, corners in order round it.
  void Quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, Colour c);
  // Text (UTF-8) with its top-left cell corner at (x, y), `size` pixels high, in the Gothic
  // face unless `mincho`. Returns the width drawn. Without glyphs nothing is drawn.
  int Text(platform::GlyphSource* glyphs, const std::string& utf8, int x, int y, int size, Colour c,
           bool mincho = false);
  int TextWidth(const std::string& utf8, int size) const;  // full-width cells, half for ASCII
  // Text centred on x.
  void CentredText(platform::GlyphSource* glyphs, const std::string& utf8, int cx, int y, int size, Colour c,
                   bool mincho = false);

  // A copy of the part at (x, y), w x h pixels (outside the canvas: transparent).
  Canvas Crop(int x, int y, int w, int h) const;

  // Replaces the alpha of every pixel (for opaque pictures).
  void SetOpaque();

  // Rows in the picture-unit layout: bottom row first, each padded to 4 bytes.
  std::vector<uint8_t> UnitRows(int bits) const;          // 24 or 32
  std::vector<uint8_t> TopDownBgr() const;                // for the JPEG writer
  // 8-bit rows of palette indexes from the grey level of each pixel (a rule picture).
  std::vector<uint8_t> GreyIndexRows() const;

  const std::vector<uint8_t>& Pixels() const { return px_; }

 private:
  void Blend(int x, int y, Colour c, int coverage);  // coverage 0-255
  void Polygon(std::initializer_list<double> xs, std::initializer_list<double> ys, Colour c);
  int width_, height_;
  std::vector<uint8_t> px_;  // B,G,R,A
};

// The colours of the game: greens of a greenhouse, the cream of morning light.
namespace colours {
constexpr Colour kPanel = Rgb(0x14302A, 215);   // translucent panels and windows
constexpr Colour kEdge = Rgb(0xA8E6C8, 200);    // their outlines
constexpr Colour kMint = Rgb(0xA8E6C8);
constexpr Colour kCream = Rgb(0xFFF6DC);
constexpr Colour kLeaf = Rgb(0x4E9A5A);
constexpr Colour kDarkLeaf = Rgb(0x2F6B3E);
constexpr Colour kGold = Rgb(0xD9B44A);
constexpr Colour kNight = Rgb(0x0C1C18);        // the ground of opaque pictures
}  // namespace colours

// Picture records of a canvas, with its screen position.
std::vector<uint8_t> Bm(const Canvas& c, int bits, int x = 0, int y = 0);
std::vector<uint8_t> Bc(const Canvas& c, int bits, int x = 0, int y = 0);
std::vector<uint8_t> Jpeg(const Canvas& c);

// The looks of a menu button, with the prefix of their picture names: N_, F_, S_, D_.
enum class Look { Normal, Focus, Selected, Disabled };
const char* LookPrefix(Look look);

struct ButtonStyle {
  int radius = -1;         // corner radius; -1: a third of the height
  bool opaque = false;     // drawn on the opaque ground kNight (pictures drawn again and again)
  int textSize = 0;        // 0: 11/20 of the height
};

// A rounded label in the look's colours. Throws std::length_error when the label does not fit
// the button, so that a label too long for its button never reaches the game.
Canvas ButtonPicture(platform::GlyphSource* g, const std::string& label, int w, int h, Look look,
                     const ButtonStyle& style = {});

// Appends the pictures "N_" + name, "F_" + name ... of one menu item, one per look, at (x, y).
void AddButtonPictures(std::vector<testsupport::MbfPicture>& out, platform::GlyphSource* g, const std::string& name,
                       const std::string& label, int x, int y, int w, int h, const std::vector<Look>& looks,
                       const ButtonStyle& style = {});

}  // namespace sample
