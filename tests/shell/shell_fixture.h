// A main window on fakes: a temporary install folder recorded in its own Install.ini, fake disc
// folders, and the current directory put back after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "screens/title.h"
#include "shell/main.h"
#include "support/arcg_writer.h"
#include "support/bal_writer.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"
#include "support/fake_clock.h"
#include "support/fake_host.h"
#include "support/fake_messages.h"
#include "support/fake_optical.h"
#include "support/fake_screen.h"
#include "support/fake_sound.h"
#include "support/mbf_writer.h"
#include "support/scenario_assembler.h"
#include "support/temp_folder.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.Make());
    services.installIniPath = ini;
  }
  void TearDown() override {
    form.reset();
    ASSERT_TRUE(temp.cwd.Restore());
  }

  void WriteIni(const std::string& folder) { testsupport::WriteInstallIni(ini, folder); }
  static void Touch(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
  }
  // The data archive: the two menu sounds first, the layouts' window pictures, the title menu, the
  // cursor animation, the window menu, the system menu and the backlog's scroll bar.
  static std::vector<testsupport::ArcgEntry> DataEntries() {
    testsupport::PictureSpec window;
    window.width = 8;
    window.height = 4;
    return {{"SE", "A1_19288", {1, 2, 3}},
            {"SE", "A1_19290", {4, 5}},
            {"DATA", "MainWin.bmp", testsupport::WriteBM(window)},
            {"DATA", "N_SEL.BMP", testsupport::WriteBM(window)},
            // タイトル.mbf: the title menu, its six items in a column.
            {"DATA", "\x83\x5e\x83\x43\x83\x67\x83\x8b.mbf", MenuSet(TitleItems())},
            {"DATA", "Cursor.bal", balwriter::WriteBal({}, {})},
            {"DATA", "WinMenu.mbf", WindowMenuSet()},
            {"DATA", "SysMenu.mbf", SystemMenuSet()},
            {"DATA", "VscrBar.mbf", ScrollBarSet()}};
  }
  // An opaque picture of one colour (blue, green, red) at a screen position; 24 or 32 bits.
  static std::vector<uint8_t> Flat(int w, int h, int x, int y, uint8_t b, uint8_t g, uint8_t r, int bits = 24) {
    testsupport::PictureSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bits = bits;
    spec.x = int16_t(x);
    spec.y = int16_t(y);
    const int32_t stride = testsupport::PictureStride(w, bits);
    const size_t bpp = size_t(bits / 8);
    spec.pixels.assign(size_t(stride) * size_t(h), 255);
    for (int row = 0; row < h; ++row)
      for (int i = 0; i < w; ++i) {
        uint8_t* p = spec.pixels.data() + size_t(row) * size_t(stride) + size_t(i) * bpp;
        p[0] = b, p[1] = g, p[2] = r;
      }
    return testsupport::WriteBM(spec);
  }
  // The window menu: seven buttons in a row at y 500, 40 x 20 each, 100 pixels apart; N grey, F
  // white; 32-bit pictures, since the menu is composed over "Bg".
  static std::vector<uint8_t> WindowMenuSet() {
    std::vector<testsupport::MbfPicture> pictures;
    for (int i = 0; i < 7; ++i) {
      pictures.push_back({"N_W" + std::to_string(i), Flat(40, 20, 100 * i, 500, 90, 90, 90, 32)});
      pictures.push_back({"F_W" + std::to_string(i), Flat(40, 20, 100 * i, 500, 250, 250, 250, 32)});
    }
    return testsupport::WriteMBF(pictures);
  }
  // The system menu: a 200 x 300 panel at (300, 150) with six buttons of 100 x 30 down it at
  // (350, 170 + 40 i); N dark blue, F light blue, D black.
  static std::vector<uint8_t> SystemMenuSet() {
    std::vector<testsupport::MbfPicture> pictures;
    for (int i = 0; i < 6; ++i) {
      pictures.push_back({"N_S" + std::to_string(i), Flat(100, 30, 350, 170 + 40 * i, 120, 0, 0)});
      pictures.push_back({"F_S" + std::to_string(i), Flat(100, 30, 350, 170 + 40 * i, 255, 160, 160)});
      pictures.push_back({"D_S" + std::to_string(i), Flat(100, 30, 350, 170 + 40 * i, 0, 0, 0)});
    }
    testsupport::MbfOptions options;
    options.base = Flat(200, 300, 300, 150, 60, 40, 20);
    return testsupport::WriteMBF(pictures, options);
  }
  // The backlog's scroll bar: two buttons and, as item 2, a vertical slider whose knob runs from
  // y 52 to 488; no base picture.
  static std::vector<uint8_t> ScrollBarSet() {
    return testsupport::WriteMBF({{"N_Down", Flat(28, 28, 760, 552, 90, 90, 90, 32)},
                                  {"N_Up", Flat(28, 28, 760, 20, 90, 90, 90, 32)},
                                  {"NV_Knob", Flat(28, 60, 760, 52, 200, 200, 200, 32)},
                                  {"FV_Knob", Flat(28, 60, 760, 488, 200, 200, 200, 32)}});
  }
  // A picture set of buttons, 40 x 20 each, button i at (100, 100 + 30 i); "N_" pictures and, for
  // names given with a leading '+', "S_" and "D_" pictures as well.
  static std::vector<uint8_t> MenuSet(const std::vector<std::string>& names) {
    std::vector<testsupport::MbfPicture> pictures;
    for (size_t i = 0; i < names.size(); ++i) {
      testsupport::PictureSpec spec;
      spec.width = 40;
      spec.height = 20;
      spec.bits = 32;
      spec.x = 100;
      spec.y = int16_t(100 + 30 * i);
      const bool full = !names[i].empty() && names[i][0] == '+';
      const std::string name = full ? names[i].substr(1) : names[i];
      pictures.push_back({"N_" + name, testsupport::WriteBM(spec)});
      if (full) {
        pictures.push_back({"S_" + name, testsupport::WriteBM(spec)});
        pictures.push_back({"D_" + name, testsupport::WriteBM(spec)});
      }
    }
    return testsupport::WriteMBF(pictures);
  }
  static std::vector<std::string> TitleItems() { return {"Start", "Load", "+Continue", "Settings", "Extras", "Exit"}; }
  // The middle of button i of MenuSet.
  static int ButtonX() { return 120; }
  static int ButtonY(int i) { return 110 + 30 * i; }
  // SYS\タイトル: the title picture, a small one.
  static std::vector<testsupport::ArcgEntry> PictureEntries() {
    testsupport::PictureSpec title;
    title.width = 8;
    title.height = 4;
    return {{"SYS", "\x83\x5e\x83\x43\x83\x67\x83\x8b", testsupport::WriteBM(title)}};
  }
  // The five data files: a scenario archive with just its name tables, the data archive above, an
  // empty picture archive.
  void InstallAll() {
    testsupport::WriteBytes(install + "/Zarel.scb", testsupport::BuildArcg({{"", "FlgTbl", {0}}, {"", "RegTbl", {0}}}));
    testsupport::WriteBytes(install + "/Zarel.BMX", testsupport::BuildArcg(PictureEntries()));
    testsupport::WriteBytes(install + "/Zarel.arc", testsupport::BuildArcg(DataEntries(), {}, &dataLayout));
    Touch(install + "/Zarel.VPK");
    Touch(install + "/Zarel.WSM");
  }
  // The scenario archive with its name tables and the first scenario file, which sets flag 1 and
  // waits for a click: a game that can be saved and loaded.
  void InstallFirstScenario() {
    testsupport::ScenarioAssembler a;
    a.Flag('+', 1).Wait(0).End();
    testsupport::WriteScenarioArchive(install + "/Zarel.scb",
                                      {{"FlgTbl", {0}}, {"RegTbl", {0}}, {titlescreen::kFirstScenario, a.Data()}});
  }
  // A settings file image with its magic and nothing else set, and its writing into the install folder.
  static std::vector<uint8_t> SysImage() {
    std::vector<uint8_t> image(sysfile::kSize, 0);
    std::memcpy(image.data(), "ZRL0", 4);
    return image;
  }
  void WriteSysFile(const std::vector<uint8_t>& image) {
    std::filesystem::create_directories(install + "/Saves");
    testsupport::WriteBytes(install + "/Saves/ZarelX.SAV", image);
  }
  std::vector<uint8_t> ReadSysFile() {
    std::ifstream in(install + "/Saves/ZarelX.SAV", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // A disc folder, listed as a drive; returns its root.
  std::string AddDisc(const std::string& name) {
    std::string r = root + "/" + name + "/";
    std::filesystem::create_directories(r);
    optical.roots.push_back(r);
    return r;
  }
  // Constructs the window (which makes the install folder current).
  TMainForm& Construct() {
    form = std::make_unique<TMainForm>(services, application);
    return *form;
  }

  testsupport::TempInstall temp{"zarel-shell"};
  const std::string &root = temp.root, &install = temp.install, &ini = temp.ini;
  FakeHost host;
  FakeScreen screen;
  FakeClock clock{1000};
  FakeMessageBoxes messages;
  FakeSoundLibrary sound;
  FakeOpticalDrives optical;
  TShellServices services{host, screen, clock, messages, sound, optical, std::string()};
  TApplication application{host};
  std::unique_ptr<TMainForm> form;
  testsupport::ArcgLayout dataLayout;
};
