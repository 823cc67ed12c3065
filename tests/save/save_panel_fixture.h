// A started main window whose data archive holds a save menu and twelve page menus, with save
// files written into its "Saves" folder by the tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/menu_support.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "save/save_panel.h"
#include "shell/shell_fixture.h"
#include "support/mbf_writer.h"
#include "support/save_header_writer.h"

namespace savetest {

using testsupport::MbfPicture;
using testsupport::SaveHeaderSpec;

// Where the test menus put their buttons and slots.
struct Spot {
  int x, y;
};
inline Spot PageButton(int i) { return {10 + i * 50 + 5, 560 + 5}; }
constexpr Spot kSaveButton{15, 15}, kLoadButton{105, 15}, kExecButton{655, 525}, kBackButton{735, 525};
inline Spot Slot(int s) { return {(s % 2) * 400 + 5, 60 + (s / 2) * 210 + 5}; }

// "P1".."P12" first, so that item i is the button of page i; then the mode buttons, "EXEC",
// "BACK" and the headings.
inline std::vector<uint8_t> SaveMenuSet() {
  using menutest::Pic;
  std::vector<MbfPicture> p;
  for (int i = 0; i < 12; ++i) {
    const std::string n = "P" + std::to_string(i + 1);
    const int16_t x = int16_t(10 + i * 50);
    p.push_back(Pic("N_" + n, 40, 30, x, 560, menutest::kGrey));
    p.push_back(Pic("F_" + n, 40, 30, x, 560, menutest::kWhite));
    p.push_back(Pic("S_" + n, 40, 30, x, 560, menutest::kYellow));
    p.push_back(Pic("D_" + n, 40, 30, x, 560, menutest::kBlack));
  }
  for (auto [name, x] : {std::pair{"SAVE", 10}, std::pair{"LOAD", 100}}) {
    p.push_back(Pic(std::string("N_") + name, 80, 30, int16_t(x), 10, menutest::kGrey));
    p.push_back(Pic(std::string("S_") + name, 80, 30, int16_t(x), 10, menutest::kYellow));
    p.push_back(Pic(std::string("D_") + name, 80, 30, int16_t(x), 10, menutest::kBlack));
  }
  for (auto [name, x] : {std::pair{"EXEC", 650}, std::pair{"BACK", 730}}) {
    p.push_back(Pic(std::string("N_") + name, 60, 30, int16_t(x), 520, menutest::kGrey));
    p.push_back(Pic(std::string("F_") + name, 60, 30, int16_t(x), 520, menutest::kWhite));
    p.push_back(Pic(std::string("D_") + name, 60, 30, int16_t(x), 520, menutest::kBlack));
  }
  p.push_back(Pic("P_SAVE", 100, 30, 300, 10, menutest::kRed));
  p.push_back(Pic("P_LOAD", 100, 30, 300, 10, menutest::kBlue));
  return testsupport::WriteMBF(p);
}

// Four slots of equal pictures in two rows of two.
inline std::vector<uint8_t> PageMenuSet() {
  std::vector<MbfPicture> p;
  for (int s = 0; s < 4; ++s) {
    const std::string n = "slot" + std::to_string(s + 1);
    const int16_t x = int16_t((s % 2) * 400), y = int16_t(60 + (s / 2) * 210);
    p.push_back(menutest::Pic("N_" + n, 398, 200, x, y, 0x202020));
    p.push_back(menutest::Pic("F_" + n, 398, 200, x, y, 0x404040));
    p.push_back(menutest::Pic("S_" + n, 398, 200, x, y, 0x606060));
  }
  return testsupport::WriteMBF(p);
}

class SavePanelTest : public ShellTest {
 protected:
  // ファイルP + n + .mbf
  static std::string PageMenuName(int n) { return "\x83\x74\x83\x40\x83\x43\x83\x8bP" + std::to_string(n) + ".mbf"; }

  // A shown window in the game mode; the save files of `files` are written first.
  TMainForm& Started() {
    std::vector<testsupport::ArcgEntry> data = DataEntries();
    data.push_back({"DATA", "SaveMenu.mbf", SaveMenuSet()});
    const std::vector<uint8_t> page = PageMenuSet();
    for (int n = 1; n <= 12; ++n) data.push_back({"DATA", PageMenuName(n), page});
    InstallAll();
    InstallFirstScenario();
    testsupport::WriteBytes(install + "/Zarel.arc", testsupport::BuildArcg(data));
    WriteSysFile(SysImage());
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    f.FMode = smGame;
    return f;
  }
  TSavePanel& Panel() { return *form->FSavePanel; }

  // Save file n with the given header; `minutes` sets its last-write time from a fixed day.
  void WriteSave(int n, const SaveHeaderSpec& spec, int minutes = 0) {
    const std::string path = install + "/Saves/Zarel" + std::to_string(n) + ".Sav";
    std::filesystem::create_directories(install + "/Saves");
    ASSERT_TRUE(testsupport::WriteBytes(path, testsupport::WriteSaveHeader(spec)));
    const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    std::filesystem::last_write_time(path, base + std::chrono::minutes(minutes));
  }
  void WriteSave(int n, const std::string& title = "title", int minutes = 0) {
    SaveHeaderSpec spec;
    spec.title = title;
    WriteSave(n, spec, minutes);
  }

  // Moves onto a spot and presses the left button there. The first move may only take the save
  // menu's focus away, so a second one follows, as a real pointer's would.
  bool Click(Spot at) {
    Panel().MouseMove(nullptr, 0, at.x, at.y);
    Panel().MouseMove(nullptr, 0, at.x + 1, at.y);
    return Panel().MouseDown(nullptr, platform::mbLeft, 0, at.x, at.y);
  }
  bool Key(uint16_t key) { return Panel().KeyDown(key); }

  int32_t Item(const std::string& name) { return Panel().SaveMenu->IndexOfItem(name); }
  bool ExecEnabled() { return Panel().SaveMenu->IsItemEnabled(Item("EXEC")); }

  // The pixels of a slot's normal and focus pictures.
  std::vector<uint8_t> SlotPixels(int s) {
    std::vector<uint8_t> out;
    for (TDIBUnit* u : {Panel().PageMenu->GetNormalPicture(s), Panel().PageMenu->GetFocusPicture(s)})
      out.insert(out.end(), u->Pixels, u->Pixels + size_t(u->Stride) * size_t(u->Height));
    return out;
  }
};

}  // namespace savetest
