// Writes small MPEG movie files for tests and the sample game: MPEG-1 pictures and, when asked,
// an MPEG audio tone, in an MPEG program stream (".mpg"), encoded with FFmpeg.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct MovieSpec {
  int width = 320;
  int height = 240;
  int fps = 25;      // one of the MPEG-1 picture rates (24, 25, 30, 50, 60)
  int frames = 25;
  bool sound = true;  // a 440 Hz tone as long as the pictures
  // Draws picture `frame` into top-down B,G,R rows of `stride` bytes; unset: grey levels.
  std::function<void(int frame, uint8_t* bgr, int stride)> draw;
};

// Writes the movie to `path` (a UTF-8 path on disk); false when anything fails.
bool WriteMpegMovie(const std::string& path, const MovieSpec& spec);
