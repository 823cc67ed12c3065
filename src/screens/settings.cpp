// The settings screen: one picture menu over the settings background. Its buttons form radio
// groups by name; a click applies its setting at once to the player, the sound library or the
// display, except the font face, which reaches the text layouts when the screen closes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "graphics/fontcash.h"
#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "platform/sjis.h"
#include "platform/sound.h"
#include "player/scnplay.h"
#include "screens/title.h"
#include "shell/main.h"

namespace {

void Check(TMenuMan& menu, const std::string& name, bool on) { menu.SetItemChecked(menu.IndexOfItem(name), on); }

// A numbered button name: the prefix and two digits ("wait_03").
std::string Numbered(const char* prefix, int32_t n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", int(n));
  return std::string(prefix) + digits;
}

// The two digits at `pos` of a name; anything else counts as 0.
int32_t TwoDigits(const std::string& name, size_t pos) {
  if (name.size() < pos + 2) return 0;
  const char a = name[pos], b = name[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

// Checks button n of a numbered group of ten and unchecks the others (all of them for n 0).
void CheckNumbered(TMenuMan& menu, const char* prefix, int32_t n) {
  for (int32_t i = 1; i <= 10; ++i) Check(menu, Numbered(prefix, i), i == n);
}

// Checks `on` and unchecks the other buttons of its group.
void CheckRadio(TMenuMan& menu, const std::string& on, std::initializer_list<const char*> group) {
  for (const char* name : group) Check(menu, name, on == name);
}

// The button of a volume group shown on opening: 0-10 → 1, 11-21 → 2 ... 99 and over → 10.
int32_t VolumeButton(uint16_t volume) { return std::min(std::max(volume / 11, 0), 9) + 1; }

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// The sound channels: the prefix of their buttons (a switch "sound_on", "sound_off" and the
// volumes "sound_01" ... "sound_10"), their bit of the SoundOff byte, where their volume is kept,
// and the sound library's switch and volume.
struct SoundChannel {
  const char* prefix;
  uint8_t offBit;
  size_t volumeOffset;
  int (platform::SoundLibrary::*setEnabled)(int);
  int (platform::SoundLibrary::*setVolume)(int);
};

using Sound = platform::SoundLibrary;
const SoundChannel kSoundChannels[] = {
    {"sound_", sysfile::kMusicOff, sysfile::kBgmVolumeOffset, &Sound::RV_SetWSMEnabled, &Sound::RV_SetWSMVolume},
    {"effect1_", sysfile::kEffectsOff, sysfile::kSeVolumeOffset, &Sound::RV_SetWavEnabled, &Sound::RV_SetWavVolume},
    {"effect2_", sysfile::kVoicesOff, sysfile::kVoiceVolumeOffset, &Sound::RV_SetVoiceEnabled,
     &Sound::RV_SetVoiceVolume},
};

const SoundChannel* ChannelOf(const std::string& button) {
  for (const SoundChannel& c : kSoundChannels)
    if (StartsWith(button, c.prefix)) return &c;
  return nullptr;
}

// A click on a channel's switch or on one of its volumes; the volume of button n is (n - 1) x 11.
void SelectSound(TMenuMan& m, Sound& sound, uint8_t* sysFile, const SoundChannel& c, const std::string& button) {
  const std::string on = std::string(c.prefix) + "on", off = std::string(c.prefix) + "off";
  if (button == on || button == off) {
    CheckRadio(m, button, {on.c_str(), off.c_str()});
    uint8_t& bits = sysFile[sysfile::kSoundOffOffset];
    bits = uint8_t(button == off ? bits | c.offBit : bits & ~c.offBit);
    (sound.*c.setEnabled)(button == off ? 0 : 1);
    return;
  }
  const int32_t n = TwoDigits(button, std::strlen(c.prefix));
  CheckNumbered(m, c.prefix, n);
  if (n <= 0) return;
  const int32_t volume = (n - 1) * 11;
  platform::PutU16(sysFile + c.volumeOffset, uint16_t(volume));
  (sound.*c.setVolume)(volume);
}

}  // namespace

void TMainForm::OpenSettings() {
  if (!FPlayer) return;
  ShowBusyCursor();
  StoreScreen(false);
  FPlayer->ShowPicture(titlescreen::kSettingsPicture);
  FFontChanged = false;
  FEditFontName = FFontName;
  FPlayer->SetSuspended(true);
  if (FTitleMenu) {
    FSettingsOverTitle = true;
    FTitleMenu->SetLocked(true);
  }
  FReturnMode = FMode;
  FMode = smSettings;
  if (FReturnMode == smGame) {
    if (FWinMenu) FWinMenu->SetLocked(true);
    if (FSysMenu) FSysMenu->SetLocked(true);
  }
  if (!FSettingsMenu) FSettingsMenu = FPlayer->LoadMenu(titlescreen::kSettingsMenu);
  if (!FSettingsMenu) {
    // Without its menu the screen could never be left: go back at once.
    CloseSettings();
    ShowNormalCursor();
    return;
  }
  TMenuMan& m = *FSettingsMenu;
  m.OnSound = [this](TMenuMan* sender, int32_t code) { PlayMenuSound(sender, code); };
  m.OnSelect = [this](TMenuMan*, int32_t index) { ConfigSelect(index); };
  m.OnDrawn = [this](TMenuMan*) { ConfigDrawn(); };
  // Saving and loading are offered over the game only; a menu kept from an earlier opening
  // gets both states.
  const bool fromGame = FReturnMode == smGame;
  m.SetItemEnabled(m.IndexOfItem("select_02"), fromGame);
  m.SetItemEnabled(m.IndexOfItem("select_03"), fromGame);

  Check(m, FPlayer->SkipReadOnly ? "skip_01" : "skip_02", true);
  const uint8_t speed = MessageSpeed();
  if (speed <= 3) Check(m, Numbered("speed_", 4 - speed), true);
  const int32_t wait = platform::GetU16(FSysFile + sysfile::kAutoWaitOffset);
  Check(m, Numbered("wait_", std::min(std::max(wait / 10, 0), 7) + 1), true);
  for (const SoundChannel& c : kSoundChannels) {
    Check(m, std::string(c.prefix) + ((SoundOff() & c.offBit) ? "off" : "on"), true);
    Check(m, Numbered(c.prefix, VolumeButton(platform::GetU16(FSysFile + c.volumeOffset))), true);
  }
  if (ScreenEffectSetting() == 1) Check(m, "effect3_01", true);
  if (ScreenEffectSetting() == 0) Check(m, "effect3_02", true);
  Check(m, FFullScreen ? "screen_02" : "screen_01", true);
  if (CursorKind() == 1) Check(m, "CUR_N", true);
  if (CursorKind() == 0) Check(m, "CUR_S", true);

  m.Draw();  // its OnDrawn draws the font sample
  m.RightClickCancel = 1;
  RequestRedraw();
  ShowNormalCursor();
}

void TMainForm::ConfigSelect(int32_t index) {
  if (!FSettingsMenu) return;
  TMenuMan& m = *FSettingsMenu;
  const std::string name = m.GetItemName(index);
  if (index == kMenuCancelled || name == "select_01") {
    CloseSettings();
    return;
  }
  if (name == "select_04") {
    FDialogKind = 2;
    OpenConfirmDialog(titlescreen::kTitleDialog, true);  // the screen stays beneath
    return;
  }
  if (name == "select_02" || name == "select_03") {
    CloseSettings();
    OpenSaveLoadPanel(name == "select_02");
    return;
  }
  if (name == "skip_01" || name == "skip_02") {
    CheckRadio(m, name, {"skip_01", "skip_02"});
    FPlayer->SetSkipMode(name == "skip_01");  // skip_01 skips only text already read
  } else if (name == "speed_01" || name == "speed_02" || name == "speed_03" || name == "speed_04") {
    CheckRadio(m, name, {"speed_01", "speed_02", "speed_03", "speed_04"});
    MessageSpeed() = uint8_t(4 - TwoDigits(name, 6));
    FPlayer->SetTextSpeed(MessageSpeed());
    FPlayer->SetAutoTextSpeed(MessageSpeed());
  } else if (name == "font_dw" || name == "font_up") {
    // The next or previous face of the list, stopping at either end.
    const int32_t next = FFontIndex + (name == "font_dw" ? 1 : -1);
    if (FFontList && next >= 0 && next < int32_t(FFontList->size())) {
      FFontIndex = next;
      FEditFontName = (*FFontList)[size_t(next)];
      if (FBox) FBox->SetLayoutFontName(FBox->FindLayout(titlescreen::kSettingsLayout), FEditFontName);
      FFontChanged = true;
    }
  } else if (StartsWith(name, "wait_")) {
    const int32_t n = TwoDigits(name, 5);
    CheckNumbered(m, "wait_", n);
    if (n > 0) {
      platform::PutU16(FSysFile + sysfile::kAutoWaitOffset, uint16_t((n - 1) * 10));
      FPlayer->SetAutoPageWait(platform::GetU16(FSysFile + sysfile::kAutoWaitOffset));
    }
  } else if (const SoundChannel* channel = ChannelOf(name)) {
    SelectSound(m, Services.sound, FSysFile, *channel, name);
  } else if (name == "effect3_01" || name == "effect3_02") {
    CheckRadio(m, name, {"effect3_01", "effect3_02"});
    ScreenEffectSetting() = name == "effect3_01" ? 1 : 0;  // 1: quicker window fades and zooms
    FPlayer->SetScreenEffect(ScreenEffectSetting());
  } else if (name == "CUR_N" || name == "CUR_S") {
    CheckRadio(m, name, {"CUR_N", "CUR_S"});
    CursorKind() = name == "CUR_N" ? 1 : 0;  // 1 the standard arrow, 0 custom cursor 1
    ShowNormalCursor();
  } else if (name == "screen_02") {
    CheckRadio(m, name, {"screen_01", "screen_02"});
    if (!FFullScreen) SetFullScreen();
  } else if (name == "screen_01") {
    CheckRadio(m, name, {"screen_01", "screen_02"});
    if (FFullScreen) SetWindowed();
  }
  if (!FSettingsMenu) return;
  FSettingsMenu->Draw();
  RequestRedraw();
}

void TMainForm::ConfigDrawn() { DrawFontSample(); }

// The face's name in that face, on line 0 of the layout "設定".
void TMainForm::DrawFontSample() {
  if (!FBox) return;
  tagTXTLAYOUT* layout = FBox->FindLayout(titlescreen::kSettingsLayout);
  if (!layout) return;
  FBox->BeginText(layout, 0, FEditFontName.c_str());
  layout->MainColor = 15;
  FBox->DrawLayoutText(nullptr, layout);
  layout->Text = nullptr;  // the name may change before the next sample
}

void TMainForm::CloseSettings() {
  FSettingsMenu.reset();
  if (FEditFontName != FFontName || FFontChanged) {
    FFontName = FEditFontName;
    platform::PutSjisField(FSysFile + sysfile::kFontFaceOffset, sysfile::kFontFaceSize, FFontName);
    if (FBox) {
      for (auto& layout : FBox->Layouts) FBox->SetLayoutFontName(layout.get(), FFontName);
      if (FBox->MainFont) {
        FBox->MainFont->Name = FFontName;
        // Layouts without a cache of their own draw with the main cache's face.
        if (FBox->MainGlyphCache) FBox->MainGlyphCache->SetFont(*FBox->MainFont);
      }
      FBox->ClearMainFontCache();
    }
  }
  RestoreScreen(false);
  FMode = FReturnMode;
  if (FReturnMode == smGame || FReturnMode == smRecollection) {
    if (FWinMenu) {
      FWinMenu->SetLocked(false);
      FWinMenu->HitTest(FLastX, FLastY);
      FWinMenu->Draw();
    }
    if (FSysMenu) FSysMenu->SetLocked(false);
  }
  if (FReturnMode == smTitle) {
    if (FTitleMenu) {
      FTitleMenu->SetLocked(false);
      FTitleMenu->HitTest(FLastX, FLastY);
      FTitleMenu->Draw();
    }
    FSettingsOverTitle = false;
  }
  if (FPlayer) {
    FPlayer->SetSuspended(FMenuSuspended);
    FPlayer->Present();
  }
}
