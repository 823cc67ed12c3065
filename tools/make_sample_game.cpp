// Builds the sample game into an install folder: make_sample_game <folder>.
#include <cstdio>
#include <string>

#include "sample_game.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <install folder>\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!sample::BuildSampleGame(argv[1], error)) {
    std::fprintf(stderr, "make_sample_game: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
