// A player on a compositor with the two button layouts, a data archive, a sound library that
// records its calls, and helpers to read pixels and make pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "player/choices.h"
#include "player_fixture.h"
#include "resources/bal.h"
#include "support/arcg_writer.h"
#include "support/bal_writer.h"
#include "support/fake_glyphs.h"
#include "support/fake_sound.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"
#include "support/pixels.h"

namespace choicetest {

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kPanel = "\x91\x49\x91\xf0\x83\x70\x83\x6c\x83\x8b";                 // 選択パネル
const std::string kPanelF = kPanel + "F";                                               // 選択パネルF
const std::string kYes = "\x82\xcd\x82\xa2";                                            // はい
const std::string kNo = "\x82\xa2\x82\xa2\x82\xa6";                                     // いいえ

constexpr uint32_t kPanelColour = 0x203040;  // the window picture of both layouts
constexpr uint32_t kWorkColour = 0x101010;   // "Work" and the screen before the buttons
constexpr uint32_t kText6 = 0xFFFF00;        // text colour 6 (focused labels)
constexpr uint32_t kText15 = 0xFFFFFF;       // text colour 15 (normal labels)
constexpr int kPanelW = 200, kPanelH = 40;

using testsupport::PixelOf;
using testsupport::SolidBM;

// Within 8 in each channel: glyph pixels are blended at 252/255 over what lies under them.
inline bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

inline size_t CountColour(const TDIBUnit& u, uint32_t rgb) {
  size_t n = 0;
  for (int y = 0; y < u.Height; ++y)
    for (int x = 0; x < u.Width; ++x) n += Near(PixelOf(u, x, y), rgb);
  return n;
}

// The compositor and what it holds must outlive the player, so they sit in a base that is
// built before the player's fixture and destroyed after it.
struct BoxHolder {
  FakeGlyphs glyphs;
  FakeSoundLibrary sound;
  TDIBBox box;
  std::unique_ptr<TDIBUnit> panel;
  std::string dataPath, picturePath;
  ~BoxHolder() {
    if (!dataPath.empty()) ::unlink(dataPath.c_str());
    if (!picturePath.empty()) ::unlink(picturePath.c_str());
  }
};

class ChoicesTest : protected BoxHolder, public PlayerTest {
 protected:
  void SetUp() override {
    glyphs.fallback = FakeGlyphs::Block(8, 8, 64, 0, 16);
    testsupport::TextScreen(box, glyphs, kGothic);
    SetPalette(6, kText6);
    SetPalette(15, kText15);

    // A 32-bit window picture, opaque, as the button layouts' pictures are.
    panel = std::make_unique<TDIBUnit>();
    panel->LoadFromHandleAndClose(balwriter::HandleFromBytes(SolidBM(kPanelW, kPanelH, 0, 0, kPanelColour, 32)));
    ASSERT_EQ(panel->BytesPerPixel, 4);
    for (const std::string& name : {kPanel, kPanelF}) {
      tagTXTLAYOUT* l = box.NewTextLayout();
      l->Name = name;
      l->Font->Name = kGothic;
      l->Font->Height = -22;
      l->X = 6;
      l->Y = 15;
      l->Columns = 20;
      l->Lines = 1;
      l->Align = 0;
      l->WindowPicture = panel.get();
      box.CalcLayoutRect(l);
      box.AttachFontCache(l, 64);
    }

    player.AttachBox(&box);
    if (!player.Work) player.Work = box.CreateUnit(800, 600, "Work");
    if (!player.Bg) player.Bg = box.CreateUnit(800, 600, "Bg");
    player.Sound = &sound;
  }

  // Starts "main" over a scene of one colour: the screen, "Bg" and "Work".
  void Start(const testsupport::ScenarioAssembler& a) {
    PlayerTest::Start(a);
    testsupport::FillUnit(*box.ScreenUnit, kWorkColour, 255);
    testsupport::FillUnit(*player.Bg, kWorkColour, 255);
    testsupport::FillUnit(*player.Work, kWorkColour, 255);
  }

  void SetPalette(int index, uint32_t rgb) {
    box.TextPalette[index][0] = uint8_t(rgb);
    box.TextPalette[index][1] = uint8_t(rgb >> 8);
    box.TextPalette[index][2] = uint8_t(rgb >> 16);
  }

  // The data archive and the picture archive with the given entries, handed to the player.
  void Data(const std::vector<testsupport::ArcgEntry>& entries) { player.DataArchive = Archive(dataPath, ".arc", entries); }
  void Pictures(const std::vector<testsupport::ArcgEntry>& entries) {
    player.PictureArchive = Archive(picturePath, ".bmx", entries);
  }
  std::unique_ptr<TArcLoad> Archive(std::string& path, const char* suffix,
                                    const std::vector<testsupport::ArcgEntry>& entries) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = ::testing::TempDir() + "choices_" + std::to_string(::getpid()) + "_" + info->name() + suffix;
    EXPECT_TRUE(testsupport::WriteBytes(path, testsupport::BuildArcg(entries)));
    auto arc = std::make_unique<TArcLoad>(&messages);
    EXPECT_TRUE(arc->Open(path));
    return arc;
  }

  // Runs the scenario up to its choice wait.
  void RunToChoice() {
    for (int i = 0; i < 8 && player.Mode != PlayChoice; ++i) player.Step(false);
    ASSERT_EQ(player.Mode, PlayChoice);
  }

  tagSBUTTON* Button(size_t i) { return i < player.ButtonList.size() ? player.ButtonList[i].get() : nullptr; }
  uint32_t At(int x, int y) { return PixelOf(*box.ScreenUnit, x, y); }
  std::vector<std::string> StaticSounds() { return sound.Log("RV_PlayStaticWav"); }

  // Counts label pixels of a colour inside a button's area on the screen.
  size_t ScreenColourIn(int left, int top, int right, int bottom, uint32_t rgb) {
    size_t n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Near(At(x, y), rgb);
    return n;
  }
  size_t ScreenColourIn(const tagSBUTTON& b, uint32_t rgb) { return ScreenColourIn(b.Left, b.Top, b.Right, b.Bottom, rgb); }
};

// An animation file of two cells: cell "a" of one 10x10 part at (100, 100), and cell "b" of
// three 10x10 parts at (300, 300), (320, 300) and (340, 300); images of colours red, green, blue.
inline std::vector<uint8_t> TwoCellFile() {
  balwriter::Library lib;
  for (uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu})
    lib.Images.push_back(balwriter::Image8(10, 10, std::vector<uint8_t>(100, 1), {0x000000, rgb}, 0x30));
  balwriter::Table table;
  table.Cells.push_back({"a", {{0, 100, 100}}});
  table.Cells.push_back({"b", {{0, 300, 300}, {1, 320, 300}, {2, 340, 300}}});
  table.Sequences.push_back({"normal", {{balwriter::kCell, 0, 1}, {balwriter::kHold, 0, 0}}});
  table.Sequences.push_back({"focus", {{balwriter::kCell, 1, 1}, {balwriter::kHold, 0, 0}}});
  table.Sequences.push_back({"chosen", {{balwriter::kCell, 0, 1}, {balwriter::kHold, 0, 0}}});
  return balwriter::WriteBal(table, lib);
}

}  // namespace choicetest
