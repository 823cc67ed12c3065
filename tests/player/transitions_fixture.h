// A player attached to an 800x600 compositor, with made-up pictures put straight into its
// layers, for running transitions frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "graphics/dibbox.h"
#include "player/scnplay.h"
#include "support/fake_glyphs.h"
#include "support/fake_messages.h"

class TransitionTest : public ::testing::Test {
 public:
  using Colour = std::array<int, 3>;  // B, G, R

 protected:
  using Paint = std::function<Colour(int32_t x, int32_t y)>;

  static constexpr Colour kOld = {10, 20, 30};
  static constexpr Colour kNew = {200, 150, 100};

  void SetUp() override {
    box.Glyphs = &glyphs;
    box.CreateScreen(800, 600);
    player = std::make_unique<TScnPlay>();
    player->Messages = &messages;
    player->AttachBox(&box);
    ASSERT_NE(player->Bg, nullptr);
    ASSERT_NE(player->Work, nullptr);
  }
  void TearDown() override { player.reset(); }

  static void PaintUnit(TDIBUnit* unit, const Paint& paint) {
    for (int32_t y = 0; y < unit->Height; ++y)
      for (int32_t x = 0; x < unit->Width; ++x) {
        uint8_t* p = unit->ScanLine(y) + size_t(x) * size_t(unit->BytesPerPixel);
        const Colour c = paint(x, y);
        p[0] = uint8_t(c[0]), p[1] = uint8_t(c[1]), p[2] = uint8_t(c[2]);
      }
  }
  static Paint Solid(Colour c) {
    return [c](int32_t, int32_t) { return c; };
  }

  // The old screen: "Bg" and the screen unit painted alike.
  void OldScreen(const Paint& paint) {
    PaintUnit(player->Bg, paint);
    PaintUnit(box.ScreenUnit.get(), paint);
  }

  // A picture in layer `layer` at its own position (x, y); the layer record adds (rx, ry).
  TDIBUnit* PutLayer(int32_t layer, int32_t w, int32_t h, const Paint& paint, int32_t x = 0, int32_t y = 0,
                     int16_t rx = 0, int16_t ry = 0) {
    TDIBUnit* unit = box.CreateUnit(w, h, "PIC" + std::to_string(layer));
    PaintUnit(unit, paint);
    unit->X = x;
    unit->Y = y;
    player->FreeLayer(layer);
    player->LayerUnits[layer] = unit;
    player->State.Layers[layer].State = 1;
    player->State.Layers[layer].X = rx;
    player->State.Layers[layer].Y = ry;
    return unit;
  }

  // An 8-bit rule picture of the screen's size.
  void PutRule(const std::function<uint8_t(int32_t x, int32_t y)>& value) {
    auto rule = std::make_unique<TDIBUnit>();
    rule->Width = 800;
    rule->Height = 600;
    rule->BytesPerPixel = 1;
    rule->Stride = 800;
    rule->Info.bmiHeader.biBitCount = 8;
    rulePixels.assign(800 * 600, 0);
    rule->Pixels = rulePixels.data();
    for (int32_t y = 0; y < 600; ++y)
      for (int32_t x = 0; x < 800; ++x) rulePixels[size_t(599 - y) * 800 + size_t(x)] = value(x, y);
    ownRule = std::move(rule);
    player->RuleMask = ownRule.get();
  }

  // The usual pair: old screen kOld, layer 0 a full-screen kNew picture.
  void Plain() {
    OldScreen(Solid(kOld));
    PutLayer(0, 800, 600, Solid(kNew));
  }

  void Record(int16_t type) {
    uint8_t bytes[4] = {4, '~', uint8_t(type & 0xFF), uint8_t((type >> 8) & 0xFF)};
    ScenarioRecord r;
    r.Assign(bytes, sizeof bytes);
    player->DoTransitionRecord(r);
  }

  // Runs the transition's steps until it ends; the number of steps, the ending one included.
  int RunToEnd(int limit = 1000) {
    int steps = 0;
    while (player->Mode == PlayTransition && steps < limit) {
      player->TransitionStep();
      ++steps;
    }
    return steps;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) player->TransitionStep();
  }

  Colour Pixel(TDIBUnit* unit, int32_t x, int32_t y) {
    const uint8_t* p = box.PixelAt(unit ? unit : box.ScreenUnit.get(), x, y);
    if (!p) return {-1, -1, -1};
    return {p[0], p[1], p[2]};
  }
  Colour Screen(int32_t x, int32_t y) { return Pixel(nullptr, x, y); }

  // The blend of the table path: T[a][src] + T[255 - a][bg] per byte.
  Colour Mix(Colour src, Colour bg, int a) const {
    Colour out{};
    for (int i = 0; i < 3; ++i) out[size_t(i)] = box.BlendTable[a][src[size_t(i)]] + box.BlendTable[255 - a][bg[size_t(i)]];
    return out;
  }

  static bool SamePixels(const TDIBUnit* a, const TDIBUnit* b) {
    return a->Width == b->Width && a->Height == b->Height && a->Stride == b->Stride &&
           std::memcmp(a->Pixels, b->Pixels, size_t(a->Stride) * size_t(a->Height)) == 0;
  }

  FakeGlyphs glyphs;
  FakeMessageBoxes messages;
  TDIBBox box;
  std::unique_ptr<TScnPlay> player;
  std::unique_ptr<TDIBUnit> ownRule;
  std::vector<uint8_t> rulePixels;
};
