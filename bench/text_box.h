// The compositor as the program sets it up for text: the 800x600 screen, the built-in layouts in
// the default face, smoothed text with its outline and edge.
#pragma once

#include <string>

#include "graphics/dibbox.h"
#include "graphics/txtlayout.h"

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

inline void ProgramTextBox(TDIBBox& box) {
  box.CreateScreen(800, 600);
  box.CreateBuiltInLayouts(kGothic, nullptr);
  box.AntiAliasText = true;
  box.TextOutline = true;
  box.TextEdge = true;
}
