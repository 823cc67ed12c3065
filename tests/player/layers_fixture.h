// A player attached to an 800x600 compositor, with picture, data and scenario archives
// written for the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "support/arcg_writer.h"
#include "support/fake_glyphs.h"
#include "support/fake_messages.h"
#include "support/picture_writer.h"
#include "support/scenario_assembler.h"

// Gives a test a player with its compositor, fake glyphs and recorded messages, and builds the
// archives it reads from pixel data made in memory. A test installs pictures through Pictures,
// then hands a scenario to Run, which writes it to a temporary file, opens it and executes one
// step. After that the test drives the player itself and reads the outcome through Pixel, HasUnit
// or the player's fields. The player works on box and messages through pointers, so both must
// outlive it.
class AttachedPlayerTest : public ::testing::Test {
 protected:
  using Asm = testsupport::ScenarioAssembler;

  void SetUp() override {
    box.Glyphs = &glyphs;
    box.CreateScreen(800, 600);
    player = std::make_unique<TScnPlay>();
    player->Messages = &messages;
    player->AttachBox(&box);
  }
  // The player goes first, before the archive files are unlinked and while the compositor,
  // messages and glyphs still exist.
  void TearDown() override {
    player.reset();
    for (const std::string& p : paths) ::unlink(p.c_str());
  }

  // Suite, test name and process id keep parallel runs apart. Parameterised names contain slashes,
  // which would read as folders: Moves/LayerMoveTest with PositionPerFrame/0 becomes
  // Moves_LayerMoveTest_PositionPerFrame_0. Asking twice for the same name in one test gives the
  // same path.
  std::string TempPath(const std::string& what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    paths.push_back(::testing::TempDir() + "layers_" + std::to_string(::getpid()) + "_" + name + "_" + what);
    return paths.back();
  }

  std::unique_ptr<TArcLoad> OpenArchive(const std::string& what, const std::vector<testsupport::ArcgEntry>& entries) {
    const std::string path = TempPath(what);
    EXPECT_TRUE(testsupport::WriteBytes(path, testsupport::BuildArcg(entries)));
    auto arc = std::make_unique<TArcLoad>(&messages);
    EXPECT_TRUE(arc->Open(path));
    return arc;
  }

  void Pictures(const std::vector<testsupport::ArcgEntry>& entries) {
    player->PictureArchive = OpenArchive("pictures.bmx", entries);
  }

  // Starts "main" and runs its first step.
  void Run(const Asm& a) {
    const std::string path = TempPath("scenario.scb");
    // A failing ASSERT returns from Run only; the test body that called it still goes on.
    ASSERT_TRUE(testsupport::WriteScenarioArchive(path, {{"main", a.Data()}}));
    auto arc = std::make_unique<TArcLoad>(&messages);
    ASSERT_TRUE(arc->Open(path));
    player->ScenarioArchive = std::move(arc);
    ASSERT_TRUE(player->StartScenario("main"));
    player->Step(false);
  }

  // A picture of one colour; 32-bit pictures get the alpha byte `a`.
  static testsupport::PictureSpec Solid(int32_t w, int32_t h, int bits, uint8_t b, uint8_t g, uint8_t r,
                                        int16_t x = 0, int16_t y = 0, uint8_t a = 255) {
    testsupport::PictureSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bits = bits;
    spec.x = x;
    spec.y = y;
    const int32_t stride = testsupport::PictureStride(w, bits);
    spec.pixels.assign(size_t(stride) * h, 0);
    const int bpp = bits / 8;
    for (int32_t row = 0; row < h; ++row)
      for (int32_t i = 0; i < w; ++i) {
        uint8_t* p = spec.pixels.data() + size_t(row) * stride + size_t(i) * bpp;
        // An 8-bit picture has one value per pixel, taken from b; g, r and a are ignored.
        if (bpp == 1) {
          p[0] = b;
          continue;
        }
        p[0] = b, p[1] = g, p[2] = r;
        if (bpp == 4) p[3] = a;
      }
    return spec;
  }

  static std::vector<uint8_t> Jpeg(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> rows(size_t(w) * h * 3);
    for (size_t i = 0; i < rows.size(); i += 3) rows[i] = b, rows[i + 1] = g, rows[i + 2] = r;
    return testsupport::WriteJPEG(w, h, rows, 95);
  }

  // B, G, R of a unit's pixel counted from the top left (null: the screen).
  std::vector<int> Pixel(TDIBUnit* unit, int32_t x, int32_t y) {
    const uint8_t* p = box.PixelAt(unit ? unit : box.ScreenUnit.get(), x, y);
    // An empty result equals no colour, so a point without a pixel fails the comparison instead of
    // reading through null.
    if (!p) return {};
    return {p[0], p[1], p[2]};
  }

  // JPEG coding is lossy, so each channel may be off by up to the tolerance: 246 matches 250, 245
  // does not.
  static bool Near(const std::vector<int>& got, const std::vector<int>& want, int tolerance = 4) {
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
      if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
  }

  bool HasUnit(const TDIBUnit* unit) const {
    for (const auto& u : box.NamedUnit)
      if (u.get() == unit) return true;
    return false;
  }

  FakeGlyphs glyphs;
  FakeMessageBoxes messages;
  TDIBBox box;
  std::unique_ptr<TScnPlay> player;
  std::vector<std::string> paths;
};
