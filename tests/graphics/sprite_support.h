// A compositor with a screen and an erase source, and animation files made by the writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "resources/bal.h"
#include "support/bal_writer.h"
#include "support/pixels.h"

namespace spritetest {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x404040;  // the erase source
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

using testsupport::FillUnit;
using testsupport::PixelOf;

// A solid w x h 8-bit image of one colour.
inline balwriter::Image Solid8(uint32_t rgb, int w = 2, int h = 2, int16_t x = 0, int16_t y = 0) {
  return balwriter::Image8(w, h, std::vector<uint8_t>(size_t(w * h), 1), {0x000000, rgb}, 0, x, y);
}

class SpriteFixture : public ::testing::Test {
 protected:
  SpriteFixture() {
    box.CreateScreen(800, 600);
    erase = box.CreateUnit(800, 600, "Bg");
    FillUnit(*erase, kGrey);
    box.EraseSource = erase;
  }

  TBal* AddFile(const balwriter::Table& table, const balwriter::Library& library, const std::string& name = "TEST") {
    return box.AddBal(balwriter::HandleFromBytes(balwriter::WriteBal(table, library)), name);
  }

  TDIBUnit& Screen() { return *box.ScreenUnit; }
  uint32_t At(int x, int y) { return PixelOf(Screen(), x, y); }

  TDIBBox box;
  TDIBUnit* erase = nullptr;
};

}  // namespace spritetest
