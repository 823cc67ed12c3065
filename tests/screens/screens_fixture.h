// A started main window whose archives hold what the title, the settings screen and the
// dialogs load: the title picture and menu, the settings background and menu, both dialogs,
// and a first scenario file that waits for a click.
#pragma once

#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "screens/title.h"
#include "support/scenario_assembler.h"

class ScreensTest : public ShellTest {
 protected:
  // Every button of the settings menu, and one whose number is not two digits.
  static std::vector<std::string> SettingsItems() {
    std::vector<std::string> names = {"select_01", "select_02", "select_03", "select_04", "skip_01", "skip_02",
                                      "speed_01",  "speed_02",  "speed_03",  "speed_04",  "font_dw", "font_up"};
    for (const char* prefix : {"wait_", "sound_", "effect1_", "effect2_"})
      for (int i = 1; i <= 10; ++i) names.push_back(prefix + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (const char* n : {"sound_on", "sound_off", "effect1_on", "effect1_off", "effect2_on", "effect2_off",
                          "effect3_01", "effect3_02", "screen_01", "screen_02", "CUR_N", "CUR_S", "wait_1x"})
      names.push_back(n);
    return names;
  }
  // Buttons of 20 x 10 in rows of 20 across the screen.
  static std::vector<uint8_t> GridSet(const std::vector<std::string>& names) {
    std::vector<testsupport::MbfPicture> pictures;
    for (size_t i = 0; i < names.size(); ++i) {
      testsupport::PictureSpec spec;
      spec.width = 20;
      spec.height = 10;
      spec.bits = 32;
      spec.x = int16_t(10 + 30 * (i % 20));
      spec.y = int16_t(10 + 20 * (i / 20));
      pictures.push_back({"N_" + names[i], testsupport::WriteBM(spec)});
    }
    return testsupport::WriteMBF(pictures);
  }
  static std::string File(const char* path) { return std::string(path).substr(std::string(path).find('\\') + 1); }

  // Installs the game; `withDialogs` false leaves both dialog sets out.
  void InstallScreens(bool withDialogs = true) {
    InstallAll();
    std::vector<testsupport::ArcgEntry> data = DataEntries();
    // One folder "DATA" for all: lookups ignore the case of "Data\" and "data\".
    data.push_back({"DATA", File(titlescreen::kSettingsMenu), GridSet(SettingsItems())});
    if (withDialogs) {
      data.push_back({"DATA", titlescreen::kExitDialog, MenuSet({"Yes", "No"})});
      data.push_back({"DATA", titlescreen::kTitleDialog, MenuSet({"Yes", "No"})});
    }
    testsupport::WriteBytes(install + "/Zarel.arc", testsupport::BuildArcg(data));
    std::vector<testsupport::ArcgEntry> pictures = PictureEntries();
    testsupport::PictureSpec back;
    back.width = 800;
    back.height = 600;
    back.pixels = testsupport::PatternPixels(800, 600, 24, 7);
    pictures.push_back({"SYS", File(titlescreen::kSettingsPicture), testsupport::WriteBM(back)});
    testsupport::WriteBytes(install + "/Zarel.BMX", testsupport::BuildArcg(pictures));
    InstallFirstScenario();
  }
  // Created, shown, and on the idle title screen (no opening movie).
  TMainForm& AtTheTitle(bool withDialogs = true) {
    InstallScreens(withDialogs);
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    for (int i = 0; i < 3; ++i) f.IdleFrame();
    EXPECT_EQ(f.FMode, smTitle);
    EXPECT_EQ(f.FSubState, 3);
    return f;
  }
  // Started from the title and stepped once: the game waits for a click.
  TMainForm& InTheGame() {
    TMainForm& f = AtTheTitle();
    f.TitleMenuSelect(0);
    f.IdleFrame();
    EXPECT_EQ(f.FMode, smGame);
    return f;
  }
  static bool Checked(TMainForm& f, const std::string& name) {
    return f.FSettingsMenu && f.FSettingsMenu->IsItemChecked(f.FSettingsMenu->IndexOfItem(name));
  }
  static void Click(TMainForm& f, const std::string& name) {
    ASSERT_TRUE(f.FSettingsMenu);
    const int32_t index = f.FSettingsMenu->IndexOfItem(name);
    ASSERT_GE(index, 0) << name;
    f.ConfigSelect(index);
  }
};
