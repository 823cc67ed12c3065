// The settings screen: the check marks it opens with, every group applied at the click and
// kept in the settings file, the font at the close, and the ways out.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "graphics/txtlayout.h"
#include "resources/dibunit.h"
#include "save/save_panel.h"
#include "platform/bytes.h"
#include "platform/sjis.h"
#include "screens_fixture.h"
#include "shell/texts.h"

using namespace sysfile;

// Checks the settings screen along the path of a value: from the stored image through start-up to
// the check marks, and from a click to the bytes in FSysFile, the player and the sound calls.
// Clicks go to ConfigSelect by item name, so the tests depend on the names in SettingsItems. Most
// settings take effect at the click, while the font reaches only the sample layout until
// CloseSettings. The file on disk is written by FormClose, not by CloseSettings. Table-driven
// tests destroy the form after each case, so one case's state does not leak into the next through
// it.
class SettingsTest : public ScreensTest {};

TEST_F(SettingsTest, OpensWithTheStoredSettingsChecked) {
  struct Case {
    const char* what;
    // The speed counts against the button numbers: stored 1 checks speed_03 and stored 3 checks
    // speed_01. soundOff holds one flag each for music, effects and voices, so 7 checks all three
    // "off" buttons.
    uint8_t speed, effect, soundOff, cursor;
    // Volumes fall into steps of 11, counted from button 01: 70 / 11 = 6 gives _07, 10 still gives
    // _01, and 11 and 21 both give _02. The wait goes in steps of 10, so 30 gives wait_04.
    uint16_t bgm, se, voice, wait;
    std::vector<std::string> checked;
  } cases[] = {
      {"defaults", 1, 0, 0, 0, 70, 70, 70, 30,
       {"skip_02", "speed_03", "wait_04", "sound_on", "effect1_on", "effect2_on", "sound_07", "effect1_07",
        "effect2_07", "effect3_02", "screen_01", "CUR_S"}},
      // Values past the buttons take the last one: AutoWait 90 → wait_08, volume 100 → _10.
      {"limits", 3, 1, 7, 1, 100, 0, 99, 90,
       {"skip_02", "speed_01", "wait_08", "sound_off", "effect1_off", "effect2_off", "sound_10", "effect1_01",
        "effect2_10", "effect3_01", "screen_01", "CUR_N"}},
      // A speed or a screen effect outside its buttons checks none of them.
      {"unknown values", 9, 5, 0, 0, 10, 11, 21, 0,
       {"skip_02", "wait_01", "sound_on", "effect1_on", "effect2_on", "sound_01", "effect1_02", "effect2_02",
        "screen_01", "CUR_S"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = SysImage();
    image[kMessageSpeedOffset] = c.speed;
    image[kScreenEffectOffset] = c.effect;
    image[kSoundOffOffset] = c.soundOff;
    image[kCursorKindOffset] = c.cursor;
    platform::PutU16(image.data() + kBgmVolumeOffset, c.bgm);
    platform::PutU16(image.data() + kSeVolumeOffset, c.se);
    platform::PutU16(image.data() + kVoiceVolumeOffset, c.voice);
    platform::PutU16(image.data() + kAutoWaitOffset, c.wait);
    InstallScreens();
    // The file has to be in place before the form starts, or the screen would open with other
    // values than the case's.
    WriteSysFile(image);
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    // The first frame enters the title with the opening, the second finds no movie, and the third
    // builds the title.
    for (int i = 0; i < 3; ++i) f.IdleFrame();
    f.OpenSettings();
    ASSERT_TRUE(f.FSettingsMenu);
    std::vector<std::string> got;
    // Every item is asked, not just the expected ones, so a surplus check mark fails the case as
    // well as a missing one. Both lists are sorted because the table doesn't follow the order of
    // SettingsItems.
    for (const std::string& name : SettingsItems())
      if (Checked(f, name)) got.push_back(name);
    std::vector<std::string> want = c.checked;
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    EXPECT_TRUE(f.FSettingsMenu->RightClickCancel);
    form.reset();
  }
}

TEST_F(SettingsTest, EachClickAppliesAtOnceAndReachesTheSettingsFile) {
  struct Case {
    const char* click;
    std::vector<std::string> sisters;  // unchecked by the click
    size_t offset;                     // the settings-file field
    int width;                         // 1 or 2 bytes
    // What the clicked button stores. Volume button n gives (n - 1) * 11, so sound_10 gives 99 and
    // effect2_05 gives 44; wait button n gives (n - 1) * 10, so wait_10 gives 90. The sound-off
    // cases expect the whole byte to equal one flag, which holds only because each case starts
    // with everything switched on.
    int value;
    const char* soundCall;  // "" for none
  } cases[] = {
      {"speed_02", {"speed_01", "speed_03", "speed_04"}, kMessageSpeedOffset, 1, 2, ""},
      {"speed_04", {"speed_03"}, kMessageSpeedOffset, 1, 0, ""},
      {"wait_10", {"wait_04", "wait_01"}, kAutoWaitOffset, 2, 90, ""},
      {"wait_01", {"wait_04"}, kAutoWaitOffset, 2, 0, ""},
      {"sound_off", {"sound_on"}, kSoundOffOffset, 1, kMusicOff, "RV_SetWSMEnabled(0)"},
      {"effect1_off", {"effect1_on"}, kSoundOffOffset, 1, kEffectsOff, "RV_SetWavEnabled(0)"},
      {"effect2_off", {"effect2_on"}, kSoundOffOffset, 1, kVoicesOff, "RV_SetVoiceEnabled(0)"},
      {"effect2_on", {"effect2_off"}, kSoundOffOffset, 1, 0, "RV_SetVoiceEnabled(1)"},
      {"sound_10", {"sound_07"}, kBgmVolumeOffset, 2, 99, "RV_SetWSMVolume(99)"},
      {"effect1_01", {"effect1_07"}, kSeVolumeOffset, 2, 0, "RV_SetWavVolume(0)"},
      {"effect2_05", {"effect2_07"}, kVoiceVolumeOffset, 2, 44, "RV_SetVoiceVolume(44)"},
      {"effect3_01", {"effect3_02"}, kScreenEffectOffset, 1, 1, ""},
      {"CUR_N", {"CUR_S"}, kCursorKindOffset, 1, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    TMainForm& f = InTheGame();
    f.OpenSettings();
    // Cleared after the opening, so that only the calls made by the click are compared below.
    sound.Clear();
    Click(f, c.click);
    EXPECT_TRUE(Checked(f, c.click));
    for (const std::string& s : c.sisters) EXPECT_FALSE(Checked(f, s)) << s;
    const int field = c.width == 1 ? f.FSysFile[c.offset] : platform::GetU16(f.FSysFile + c.offset);
    EXPECT_EQ(field, c.value);
    if (*c.soundCall) {
      // Comparing the complete log also rules out additional calls. The "effect2_on" case shows
      // that a click on a button already in force still sends its call.
      EXPECT_EQ(sound.Log(), std::vector<std::string>{c.soundCall});
    } else {
      EXPECT_TRUE(sound.calls.empty());
    }
    // In force at once in the player.
    const TScnPlay& p = *f.FPlayer;
    // One stored speed feeds two player fields, the normal text speed and the one for automatic
    // mode.
    if (c.offset == kMessageSpeedOffset) { EXPECT_EQ(p.TextSpeed, c.value); }
    if (c.offset == kMessageSpeedOffset) { EXPECT_EQ(p.AutoTextSpeed, c.value); }
    if (c.offset == kAutoWaitOffset) { EXPECT_EQ(p.AutoPageWait, c.value); }
    if (c.offset == kScreenEffectOffset) { EXPECT_EQ(p.ScreenEffect, c.value); }
    // Closing writes nothing; closing the window writes the file with the change.
    f.CloseSettings();
    // This holds only while no file is left from an earlier case, which the removal at the end of
    // the loop ensures.
    EXPECT_FALSE(std::filesystem::exists(install + "/Saves/ZarelX.SAV"));
    f.FormClose();
    const std::vector<uint8_t> file = ReadSysFile();
    // Must stop the test on a wrong size, because the next check indexes into the file's bytes.
    ASSERT_EQ(file.size(), sysfile::kSize);
    EXPECT_EQ(c.width == 1 ? file[c.offset] : platform::GetU16(file.data() + c.offset), c.value);
    form.reset();
    // Otherwise the next case would start from this one's saved settings instead of the defaults.
    std::filesystem::remove(install + "/Saves/ZarelX.SAV");
  }
}

TEST_F(SettingsTest, SkipDisplayAndBadNumbers) {
  TMainForm& f = InTheGame();
  f.OpenSettings();
  Click(f, "skip_01");
  // The skip choice is checked in the player alone; unlike the groups in the table above, no
  // settings-file field is compared for it.
  EXPECT_TRUE(f.FPlayer->SkipReadOnly);
  EXPECT_FALSE(Checked(f, "skip_02"));
  Click(f, "skip_02");
  EXPECT_FALSE(f.FPlayer->SkipReadOnly);

  // Windowed, "screen_01" only moves the check mark; "screen_02" switches.
  Click(f, "screen_01");
  EXPECT_TRUE(host.fullScreenCalls.empty());
  Click(f, "screen_02");
  EXPECT_TRUE(f.FFullScreen);
  // The host's list accumulates, so a single true also confirms that the earlier windowed click on
  // "screen_01" asked for no switch.
  EXPECT_EQ(host.fullScreenCalls, std::vector<bool>{true});
  EXPECT_FALSE(Checked(f, "screen_01"));
  Click(f, "screen_01");
  EXPECT_FALSE(f.FFullScreen);

  // A number that is not two digits unchecks the whole group and changes nothing.
  const uint16_t wait = platform::GetU16(f.FSysFile + kAutoWaitOffset);
  Click(f, "wait_1x");
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(Checked(f, "wait_" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
  EXPECT_EQ(platform::GetU16(f.FSysFile + kAutoWaitOffset), wait);
}

TEST_F(SettingsTest, TheFontIsShownAtOnceAndAppliedAtTheClose) {
  TMainForm& f = AtTheTitle();
  // The steps below rely on exactly two faces, with Gothic at index 0 and Mincho at index 1.
  ASSERT_EQ(f.FFontList->size(), 2u);
  ASSERT_EQ(f.FFontName, shelltext::kGothic);
  tagTXTLAYOUT* sample = f.FBox->FindLayout(titlescreen::kSettingsLayout);
  ASSERT_NE(sample, nullptr);
  // Has to be a layout other than the sample, as it stands for those that keep the old face while
  // the screen is open.
  tagTXTLAYOUT* other = f.FBox->LayoutAt(0);
  f.OpenSettings();
  Click(f, "font_up");  // the first face: nothing before it
  EXPECT_EQ(f.FFontIndex, 0);
  EXPECT_FALSE(f.FFontChanged);
  Click(f, "font_dw");
  Click(f, "font_dw");  // the last face: nothing after it
  EXPECT_EQ(f.FFontIndex, 1);
  EXPECT_EQ(f.FEditFontName, shelltext::kMincho);
  EXPECT_EQ(sample->Font->Name, shelltext::kMincho);
  EXPECT_EQ(other->Font->Name, shelltext::kGothic) << "other layouts wait for the close";
  f.CloseSettings();
  EXPECT_EQ(f.FFontName, shelltext::kMincho);
  for (int32_t i = 0; i < f.FBox->LayoutCount(); ++i) EXPECT_EQ(f.FBox->LayoutAt(i)->Font->Name, shelltext::kMincho);
  EXPECT_EQ(f.FBox->MainFont->Name, shelltext::kMincho);
  EXPECT_EQ(platform::FieldString(f.FSysFile + kFontFaceOffset, kFontFaceSize), shelltext::kMincho);
  EXPECT_EQ(f.FFontIndex, 1) << "kept for the next opening";

  // Changed and changed back: still applied to every layout at the close.
  f.OpenSettings();
  Click(f, "font_up");
  // A name that is in neither list entry marks this layout, so finding Gothic on it afterwards
  // proves that the close rewrote it.
  f.FBox->SetLayoutFontName(other, "elsewhere");
  f.CloseSettings();
  EXPECT_EQ(other->Font->Name, shelltext::kGothic);
}

// The buttons step from the face the program started with, whichever it is.
TEST_F(SettingsTest, TheFontButtonsStepFromTheStoredFace) {
  struct Case {
    std::string stored;
    const char* click;
    std::string edited;  // the face after the click
    bool changed;
  } cases[] = {
      {shelltext::kMincho, "font_dw", shelltext::kMincho, false},  // already the last face
      {shelltext::kMincho, "font_up", shelltext::kGothic, true},
      {shelltext::kGothic, "font_up", shelltext::kGothic, false},  // already the first face
      {shelltext::kGothic, "font_dw", shelltext::kMincho, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + " " + c.click);
    std::vector<uint8_t> image = SysImage();
    // The extra byte copies the terminating zero, which ends the name inside the field whatever
    // the image held there before.
    std::memcpy(image.data() + kFontFaceOffset, c.stored.c_str(), c.stored.size() + 1);
    InstallScreens();
    WriteSysFile(image);
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    for (int i = 0; i < 3; ++i) f.IdleFrame();
    f.OpenSettings();
    Click(f, c.click);
    EXPECT_EQ(f.FEditFontName, c.edited);
    EXPECT_EQ(f.FFontChanged, c.changed);
    // The index has to agree with the edited face: with Mincho stored, "font_up" goes from 1 to 0.
    // An index that began at 0 regardless of the stored face would fail here.
    EXPECT_EQ((*f.FFontList)[size_t(f.FFontIndex)], c.edited);
    form.reset();
  }
}

TEST_F(SettingsTest, WaysOutAndWhatTheyRestore) {
  struct Case {
    bool fromGame;
    const char* leave;  // "" for a right click
    TShellMode mode;
  } cases[] = {
      {false, "", smTitle}, {false, "select_01", smTitle}, {true, "", smGame},
      {true, "select_02", smSaveLoad}, {true, "select_03", smSaveLoad}, {true, "select_04", smDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fromGame ? "game " : "title ") + c.leave);
    TMainForm& f = c.fromGame ? InTheGame() : AtTheTitle();
    // This is the state the player gets back on leaving. With false here, the check for a player
    // that is no longer suspended can tell restoring from merely staying suspended.
    f.FMenuSuspended = false;
    TDIBUnit* screen = f.FBox->ScreenUnit.get();
    // A copy, not a pointer, since opening the screen draws over these pixels. 2400 bytes is what
    // 800 pixels take at 24 bits, enough to tell the background from the stored screen.
    const std::vector<uint8_t> before(screen->Pixels, screen->Pixels + 2400);
    f.OpenSettings();
    ASSERT_EQ(f.FMode, smSettings);
    EXPECT_TRUE(f.FPlayer->Suspended);
    // Valid only until the click below: apart from the dialog case, leaving destroys the menu this
    // refers to.
    TMenuMan& m = *f.FSettingsMenu;
    // Saving and loading from here need a running game, so both buttons are disabled when the
    // screen was opened over the title.
    EXPECT_EQ(m.IsItemEnabled(m.IndexOfItem("select_02")), c.fromGame);
    EXPECT_EQ(m.IsItemEnabled(m.IndexOfItem("select_03")), c.fromGame);
    EXPECT_NE(std::vector<uint8_t>(screen->Pixels, screen->Pixels + 2400), before) << "the settings background";
    if (*c.leave)
      Click(f, c.leave);
    else
      f.FSettingsMenu->MouseDown(nullptr, 1, 0, 400, 300);  // a right click anywhere
    EXPECT_EQ(f.FMode, c.mode);
    if (c.mode == smDialog) {
      EXPECT_EQ(f.FDialogKind, 2);
      EXPECT_TRUE(f.FSettingsMenu) << "the screen stays beneath the dialog";
      // Leaving the dialog leads back to the settings, not straight to the game.
      EXPECT_EQ(f.FDialogReturnMode, smSettings);
    } else if (c.mode == smSaveLoad) {
      // Closed first, then the save/load screen opens over the game in the mode of the button.
      EXPECT_FALSE(f.FSettingsMenu);
      EXPECT_TRUE(f.SavePanelOpen());
      // The two buttons share one screen and differ in this flag: true for "select_02", false for
      // "select_03".
      EXPECT_EQ(f.FSavePanel->SaveMode, std::string(c.leave) == "select_02");
      // The settings are already closed by then, so the save/load screen returns to the game
      // itself.
      EXPECT_EQ(f.FReturnMode, smGame);
    } else {
      EXPECT_FALSE(f.FSettingsMenu);
      EXPECT_EQ(std::vector<uint8_t>(screen->Pixels, screen->Pixels + 2400), before) << "the stored screen is back";
      EXPECT_FALSE(f.FPlayer->Suspended) << "the suspension from before the system menu";
      EXPECT_FALSE(f.FSettingsOverTitle);
      // Opening the settings over the title locks its menu; a lock left behind would leave the
      // title without an answer to clicks.
      if (c.mode == smTitle) { EXPECT_FALSE(f.FTitleMenu->Locked); }
    }
    form.reset();
  }
}
