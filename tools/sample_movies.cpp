// The two movies of the sample game, drawn frame by frame and encoded as MPEG files: the game's
// movie "zarel_op.mpg" (the sun going down over the hill) and the title's opening "selka_op.mpg"
// (a green bud opening on a night sky). Each is 1.6 seconds of 320x240 pictures with a tone.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "sample_game.h"
#include "support/movie_writer.h"

namespace sample {
namespace {

constexpr int kW = 320, kH = 240, kFrames = 40;

void Put(uint8_t* bgr, int stride, int x, int y, int r, int g, int b) {
  uint8_t* p = bgr + size_t(y) * size_t(stride) + size_t(x) * 3;
  p[0] = uint8_t(b);
  p[1] = uint8_t(g);
  p[2] = uint8_t(r);
}

// A sky that darkens from orange to violet, a sun sinking behind a green hill.
void DrawSunset(int f, uint8_t* bgr, int stride) {
  const double t = double(f) / (kFrames - 1);
  const int sunX = kW / 2, sunY = 70 + int(110 * t), sunR = 26;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double v = double(y) / kH;
      int r = int(250 - 120 * t - 40 * v), g = int(150 - 110 * t - 30 * v), b = int(60 + 60 * t + 40 * v);
      const int dx = x - sunX, dy = y - sunY;
      if (dx * dx + dy * dy <= sunR * sunR) r = 255, g = int(220 - 60 * t), b = 90;
      const int hill = 170 + int(18 * std::cos((x - kW / 2) / 60.0));
      if (y >= hill) r = 40, g = int(120 - 60 * t), b = 50;
      Put(bgr, stride, x, y, std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
}

// A dark blue sky with a bud whose petals open around a yellow heart.
void DrawBud(int f, uint8_t* bgr, int stride) {
  const double t = double(f) / (kFrames - 1);
  const int cx = kW / 2, cy = kH / 2;
  const double petal = 20 + 70 * t;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      int r = 10, g = 20, b = int(60 + 50 * double(y) / kH);
      const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
      const double a = std::atan2(dy, dx);
      const double edge = petal * (0.6 + 0.4 * std::fabs(std::cos(2.5 * a)));
      if (d <= edge) r = int(90 + 100 * t), g = 200, b = int(110 + 80 * t);
      if (d <= 12) r = 250, g = 230, b = 80;
      Put(bgr, stride, x, y, r, g, b);
    }
}

bool WriteMovie(const std::filesystem::path& path, void (*draw)(int, uint8_t*, int), std::string& error) {
  MovieSpec spec;
  spec.width = kW;
  spec.height = kH;
  spec.fps = 25;
  spec.frames = kFrames;
  spec.draw = draw;
  return WriteWhole(path, [&](const std::filesystem::path& temp) { return WriteMpegMovie(temp.string(), spec); }, error);
}

}  // namespace

bool WriteMovies(const std::string& folder, std::string& error) {
  const std::filesystem::path dir(folder);
  return WriteMovie(dir / "zarel_op.mpg", DrawSunset, error) && WriteMovie(dir / "selka_op.mpg", DrawBud, error);
}

}  // namespace sample
