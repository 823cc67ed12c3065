// Picture menus built from picture sets made by the writers, with a log of their closures.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "platform/files.h"
#include "resources/dibunit.h"
#include "support/arcg_writer.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"
#include "support/pixels.h"

namespace menutest {

using testsupport::MbfPicture;

// Colours are 0xRRGGBB with red in the high byte, the form the tests compare with the result of
// At.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;

using testsupport::FillUnit;
using testsupport::PixelOf;
using testsupport::SolidBM;

// The position is stored in the picture and later decides where the item is drawn and hit. Red is
// the default, so a focus picture needs another colour to be told apart.
inline MbfPicture Pic(const std::string& name, int w, int h, int16_t x, int16_t y, uint32_t rgb = kRed) {
  return {name, SolidBM(w, h, x, y, rgb)};
}

// A file of its own for each set a test writes, removed with the fixture.
class TempFiles {
 public:
  ~TempFiles() {
    for (const auto& f : files_) std::filesystem::remove(f);
  }
  std::string Write(const std::vector<uint8_t>& bytes) {
    // The process id keeps test programs running side by side apart, and the number of files
    // written so far keeps the sets of one fixture apart: the first ends in _0, the next in _1.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zarel_menu_" + std::to_string(getpid()) + "_" + std::to_string(files_.size()) + ".mbf"))
                                 .string();
    // An ASSERT cannot stand here, since it returns without a value and this function returns the
    // path.
    EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
    files_.push_back(path);
    return path;
  }

 private:
  std::vector<std::string> files_;
};

class MenuFixture : public ::testing::Test {
 protected:
  // The screen has to exist before a menu draws or a test reads a pixel, because Screen
  // dereferences it.
  MenuFixture() { box.CreateScreen(800, 600); }

  // A menu loaded from a set file written to disk.
  std::unique_ptr<TMenuMan> LoadMenu(const std::vector<MbfPicture>& pictures,
                                     const testsupport::MbfOptions& options = {}) {
    const std::string path = files.Write(testsupport::WriteMBF(pictures, options));
    auto menu = std::make_unique<TMenuMan>(&box);
    menu->Load(path, platform::OpenRead(path));
    return menu;
  }

  // Records the closures as "select 2", "sound 1", "focus 0", "leave -1", "drawn", "slider 0".
  void Watch(TMenuMan& menu) {
    // Each closure captures the fixture and replaces whatever the test had set before.
    menu.OnSelect = [this](TMenuMan* sender, int32_t i) { Log("select", sender, i); };
    menu.OnFocus = [this](TMenuMan* sender, int32_t i) { Log("focus", sender, i); };
    menu.OnLeave = [this](TMenuMan* sender, int32_t i) { Log("leave", sender, i); };
    menu.OnSound = [this](TMenuMan* sender, int32_t i) { Log("sound", sender, i); };
    menu.OnSliderChange = [this](TMenuMan* sender, int32_t i) { Log("slider", sender, i); };
    menu.OnDrawn = [this](TMenuMan*) { events.push_back("drawn"); };
  }
  // Hands over the log and empties it, so each check sees just the events since the last call.
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

  TDIBUnit& Screen() { return *box.ScreenUnit; }
  uint32_t At(int x, int y) { return PixelOf(Screen(), x, y); }

  // Menus are given a pointer to this box. Those held by derived fixtures or inside a test body
  // are destroyed before it.
  TDIBBox box;
  TempFiles files;
  std::vector<std::string> events;

 private:
  void Log(const char* what, TMenuMan* sender, int32_t i) {
    // These closures get a null sender, not the menu, so a handler that needs the menu has to
    // capture it. OnDestroy differs and does pass the menu.
    EXPECT_EQ(sender, nullptr) << what;
    events.push_back(std::string(what) + " " + std::to_string(i));
  }
};

}  // namespace menutest
