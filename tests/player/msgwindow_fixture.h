// A player on a compositor with scripted glyphs, a framed window layout (index 0), a
// frameless layout (index 1) and a framed "サブ" layout (index 2), and "Bg" filled with one
// colour. Every glyph drawn is recorded, in order, by the glyph source.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "graphics/txtlayout.h"
#include "player_fixture.h"
#include "support/fake_glyphs.h"
#include "support/pixels.h"
#include "../graphics/units.h"

namespace wintest {

inline const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
inline const std::string kEvent = "\x83\x43\x83\x78\x83\x93\x83\x67";                       // イベント
inline const std::string kSub = "\x83\x54\x83\x75";                                         // サブ
inline const std::string kA = "\x82\xa0", kI = "\x82\xa2", kU = "\x82\xa4";                 // あ い う
inline const std::string kKana = "\x82\xa9\x82\xc8";                                        // かな
inline const std::string kKanji = "\x8a\xbf\x8e\x9a";                                       // 漢字
inline const std::string kAfter = "\x8c\xe3";                                               // 後

}  // namespace wintest

// The compositor outlives the player, which hands its units back to it.
struct CompositorHolder {
  FakeGlyphs glyphs;
  TDIBBox box;
};

class WindowTest : public CompositorHolder, public PlayerTest {
 protected:
  void SetUp() override {
    glyphs.descent = 3;
    glyphs.fallback = FakeGlyphs::Block(6, 6, 63, 2, 16);
    testsupport::TextScreen(box, glyphs, wintest::kGothic);
    const uint8_t white[4] = {255, 255, 255, 0}, red[4] = {0, 0, 255, 0};
    std::memcpy(box.TextPalette[15], white, 4);
    std::memcpy(box.TextPalette[5], red, 4);

    framePicture = Picture(800, 176, 40, 50, 60);
    subPicture = Picture(200, 50, 70, 80, 90);
    framed = Layout(wintest::kEvent, 20, 10, 26, 3, framePicture.get(), 0, 424);
    frameless = Layout("Plain", 40, 40, 30, 10, nullptr, 0, 0);
    sub = Layout(wintest::kSub, 10, 10, 8, 1, subPicture.get(), 300, 100);

    player.AttachBox(&box);
    bg = player.Bg;
    msg = player.Msg;
    player.OnTextPause = [this](TScnPlay*) { ++pauses; };
    player.OnWindowDrawn = [this](TScnPlay*) { ++drawn; };
    player.OnWindowToggle = [this](bool shown) { toggles.push_back(shown); };
    player.OnWindowVisibleChange = [this](bool shown) { visible.push_back(shown); };
  }

  // Starts the scenario, then paints "Bg" (which the new game cleared) in one colour over the
  // screen and forgets what the start reported.
  void Begin(const Asm& a) {
    Start(a);
    box.Fill(bg, 100, 110, 120);
    box.DrawUnit(nullptr, bg, 0, 0);
    toggles.clear();
    visible.clear();
  }

  // A 32-bit opaque picture of one colour (red, green, blue), as a loaded window picture is.
  static std::unique_ptr<TDIBUnit> Picture(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
    auto u = MakeUnit(w, h, 4);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) SetPx(u.get(), x, y, b, g, r, 255);
    return u;
  }

  tagTXTLAYOUT* Layout(const std::string& name, int32_t x, int32_t y, int32_t columns, int32_t lines,
                       TDIBUnit* picture, int32_t px, int32_t py) {
    tagTXTLAYOUT* l = box.NewTextLayout();
    l->Name = name;
    l->Font->Name = wintest::kGothic;
    l->Font->Height = -20;
    l->X = x;
    l->Y = y;
    l->Columns = columns;
    l->Lines = lines;
    l->LineSpacing = 6;
    l->WindowPicture = picture;
    l->WindowX = px;
    l->WindowY = py;
    box.CalcLayoutRect(l);
    return l;
  }

  // The characters drawn since the last call, as Shift-JIS bytes.
  std::string Drawn() {
    std::string s;
    for (const auto& c : glyphs.calls) {
      if (c.code > 0xFF) s += char(c.code >> 8);
      s += char(c.code & 0xFF);
    }
    glyphs.calls.clear();
    return s;
  }

  // Steps until the player waits for typing (or at most `limit` steps).
  void StepToTyping(int limit = 10) {
    for (int i = 0; i < limit && player.Mode != PlayTyping; ++i) player.Step(false);
  }

  const uint8_t* Px(int32_t x, int32_t y) { return ::Px(box.ScreenUnit.get(), x, y); }
  std::vector<uint8_t> ScreenBytes() {
    const TDIBUnit& s = *box.ScreenUnit;
    return std::vector<uint8_t>(s.Pixels, s.Pixels + size_t(s.Stride) * s.Height);
  }

  std::unique_ptr<TDIBUnit> framePicture, subPicture;
  tagTXTLAYOUT* framed = nullptr;
  tagTXTLAYOUT* frameless = nullptr;
  tagTXTLAYOUT* sub = nullptr;
  TDIBUnit* bg = nullptr;
  TDIBUnit* msg = nullptr;
  int pauses = 0, drawn = 0;
  std::vector<bool> toggles, visible;
};
