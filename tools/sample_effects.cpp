// The sample game's overlay parts and frame animation: fireflies that play as a sprite
// animation part, the flower that opens at dusk as a picture of a set, and the frame animation
// of its petals unfolding over the hill. All drawn in code like the other pictures.
#include <cmath>
#include <vector>

#include "sample_canvas.h"
#include "sample_game.h"
#include "support/bal_writer.h"
#include "support/frame_anim_writer.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"

namespace sample {

namespace {

// Fireflies: three glowing dots over the hill that light up one after the other, twice.
std::vector<uint8_t> Fireflies() {
  balwriter::Library lib;
  const int16_t places[3][2] = {{140, 180}, {300, 120}, {520, 200}};
  for (const auto& p : places) {
    std::vector<uint8_t> px(12 * 12, 0);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const double d = std::hypot(x - 5.5, y - 5.5);
        if (d < 5.5) px[size_t(y) * 12 + size_t(x)] = d < 2.5 ? 2 : 1;
      }
    lib.Images.push_back(balwriter::Image8(12, 12, px, {0x000000, 0xB8E86A, 0xF8FFD0}, 0, p[0], p[1]));
  }
  balwriter::Table table;
  table.Sequences.push_back({Sjis("舞う"),
                             {{balwriter::kImage, 0, 8},
                              {balwriter::kImage, 1, 8},
                              {balwriter::kImage, 2, 8},
                              {balwriter::kImage, 0, 8},
                              {balwriter::kImage, 1, 8},
                              {balwriter::kImage, 2, 8},
                              {balwriter::kErase, 0, 1},
                              {balwriter::kEnd, 0, 0}}});
  return balwriter::WriteBal(table, lib);
}

// The open flower, 120x120 with alpha, standing on the hill at (560, 300).
Canvas Flower() {
  Canvas c(120, 120);
  c.Rect(58, 60, 4, 60, Rgb(0x2F6B3E));
  c.Ellipse(44, 96, 16, 7, Rgb(0x4E9A5A));
  for (int i = 0; i < 6; ++i) {
    const double a = i * 3.14159265 / 3;
    c.Ellipse(60 + std::cos(a) * 22, 50 + std::sin(a) * 22, 16, 16, Rgb(0xF7C8DC));
  }
  c.Disc(60, 50, 12, Rgb(0xFFE08A));
  return c;
}

std::vector<uint8_t> FlowerSet() { return testsupport::WriteMBF({{Sjis("花"), Bm(Flower(), 32, 560, 300)}}); }

// The petals unfolding: six frames of a bud opening where the flower stands on the hill
// (its centre at (620, 350)). A frame covers the screen from its top-left corner, and it is
// drawn into the background: everything but the bud is transparent (index 255), so the hill
// stays behind it, and the scene rebuilds the background from its layers afterwards.
std::vector<uint8_t> Blooming() {
  constexpr int kW = 800, kH = 600, kCx = 620, kCy = 350;
  testsupport::FrameAnimSpec spec;
  spec.width = kW;
  spec.height = kH;
  spec.palette = {0xF7C8DC, 0xFFE08A, 0x2F6B3E};
  for (int f = 0; f < 6; ++f) {
    testsupport::AnimFrame frame;
    frame.indexes.assign(size_t(kW) * kH, 255);
    const double open = 8 + f * 7.0;  // how far the petals stand out
    for (int y = kCy - 80; y < kCy + 80; ++y)
      for (int x = kCx - 100; x < kCx + 100; ++x) {
        uint8_t& px = frame.indexes[size_t(y) * kW + size_t(x)];
        if (x >= kCx - 2 && x < kCx + 2 && y > kCy + 10) px = 2;
        for (int i = 0; i < 6; ++i) {
          const double a = i * 3.14159265 / 3;
          if (std::hypot(x - (kCx + std::cos(a) * open), y - (kCy + std::sin(a) * open)) < 6 + f * 2) px = 0;
        }
        if (std::hypot(double(x - kCx), double(y - kCy)) < 5 + f) px = 1;
      }
    frame.time = 3;
    spec.frames.push_back(std::move(frame));
  }
  return testsupport::WriteFrameAnimation(spec);
}

}  // namespace

std::vector<Entry> MakeEffectData() {
  std::vector<Entry> out;
  out.push_back({Sjis("PAnm\\蛍.bal"), Fireflies()});
  out.push_back({Sjis("花.mbf"), FlowerSet()});
  out.push_back({Sjis("ANIM\\開花"), Blooming()});
  return out;
}

}  // namespace sample
