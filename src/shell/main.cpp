#include "shell/main.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/sjis.h"
#include "platform/sound.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "resources/dibunit.h"
#include "shell/texts.h"

TMainForm* MainForm = nullptr;

void TApplication::Terminate() { Window.Terminate(); }
bool TApplication::Terminated() const { return Window.Terminated(); }

TMainForm::TMainForm(TShellServices& services, TApplication& application)
    : Services(services), Application(application) {
  MainForm = this;
  // Paths, font names and the last shift state start empty, every object pointer null and the
  // window not shown and inside a frame (the field initialisers).
  std::srand(unsigned(std::time(nullptr)));
  Services.window.SetCaption(shelltext::kCaption);

  Services.window.GetDesktopSize(FDesktopWidth, FDesktopHeight);
  FStartDesktopWidth = FDesktopWidth;
  FStartDesktopHeight = FDesktopHeight;
  if (FDesktopWidth < kClientWidth || FDesktopHeight < kClientHeight) {
    Services.messages.ShowMessage(shelltext::kDesktopTooSmall);
    Application.Terminate();
    return;
  }

  FFontList = std::make_unique<std::vector<std::string>>();
  FFontList->push_back(shelltext::kGothic);
  FFontList->push_back(shelltext::kMincho);

  std::string folder = platform::RegIniFile(Services.installIniPath).ReadString("Folder", shelltext::kFolderValue, "");
  if (folder.empty()) {
    Services.messages.ShowMessage(shelltext::kNotInstalled);
    Application.Terminate();
    return;
  }
  // A relative folder is taken from the folder the program started in, once: every path made
  // from the install folder later must not depend on the current folder.
  folder = platform::AbsoluteGamePath(folder);
  if (folder.empty()) {
    Services.messages.ShowMessage(shelltext::kNotInstalled);
    Application.Terminate();
    return;
  }
  if (folder.back() != '\\') folder += '\\';
  FInstallFolder = folder;
  platform::SetCurrentFolder(FInstallFolder);  // a folder that is not there leaves the current one

  FWinMenuHidden = false;
  FExitConfirmed = false;
  FSettingsOverTitle = false;
  FExtrasScreen = 0;
  FCgPage = 1;
  FRecollectionPage = 1;
  FViewerList = std::make_unique<std::vector<std::string>>();
}

TMainForm::~TMainForm() {
  FormDestroy();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate() {
  // Data files.
  if (!LocateDataFiles()) {
    Application.Terminate();
    return;
  }
  // Settings and unlock file; a desktop of at most 800x600 always plays full screen.
  ReadSystemFile();
  if (FStartDesktopWidth <= kClientWidth || FStartDesktopHeight <= kClientHeight) FullScreenSetting() = 1;
  // Cursor.
  SetCustomCursor();
  // Compositor.
  FBox = std::make_unique<TDIBBox>();
  FBox->CreateScreen(kClientWidth, kClientHeight);
  FBox->SetUseMMX(true);
  // Sound library.
  StartSoundLibrary();
  // Scenario player, its settings, its callbacks and its skip mode.
  CreatePlayer();
  PushSettingsIntoPlayer();
  InstallPlayerCallbacks();
  SetPlayerSkipMode();
  // Archives and the voice pack.
  OpenScenarioArchive();
  OpenPictureArchive();
  OpenDataArchive();
  GiveVoicePackToPlayer();
  // Fonts, text layouts and the glyph test.
  SetUpFonts();
  CreateTextLayouts();
  RunGlyphTest();
  // No title menu and no settings menu yet.
  FTitleMenu.reset();
  FSettingsMenu.reset();
  // Persistent tables.
  CopyTablesIntoPlayer();
  // Menu sounds.
  RegisterMenuSounds();
  // System menu and window menu; no dialog.
  BuildMenus();
  FDialog.reset();
  // Cursor animation.
  LoadCursorAnimation();
  // Frame clock.
  FFrameStart = Services.clock.Now();
  FFrameDeadline = 0;
  // The window exists before the form is created.
  // Start-up mode.
  FMode = smStartUp;
  FSubState = 0;
  FSwitchingDisplay = false;
  FNotShown = true;
  FInFrame = false;
  // The client area is fixed at 800x600 by the host.
  // Save/load screen.
  CreateSavePanel();
  // The screen store.
  FStore = FBox->CreateUnit(kClientWidth, kClientHeight, "Store");
  // Quick load only when there is a quick save.
  EnableQuickLoad(platform::FileExists("Saves\\Zarel20.Sav"));
  // Application hooks.
  Application.OnIdle = [this] { return IdleFrame(); };
  Application.OnActivate = [this] { AppActivate(); };
  Application.OnDeactivate = [this] { AppDeactivate(); };
}

void TMainForm::FormShow() { FNotShown = false; }

bool TMainForm::FormCloseQuery() {
  StopSkipping();
  if (!FExitConfirmed &&
      Services.messages.Show(shelltext::kConfirmExit, shelltext::kBoxCaption, platform::MessageButtons::OkCancel) ==
          platform::MessageAnswer::Cancel)
    return false;
  return true;
}

void TMainForm::FormClose() {
  // Back to the desktop's own display mode, then the settings reach the disk.
  if (Services.window.IsFullScreen()) Services.window.SetFullScreen(false);
  SaveSystemFile();
}

void TMainForm::FormDestroy() {
  if (Destroyed) return;
  Destroyed = true;
  FinishMovie();
  Services.sound.RV_Close();
  Services.clock.Sleep(10);
  FSavePanel.reset();
  FTitleMenu.reset();
  FSysMenu.reset();
  FSysMenuPicture.reset();
  FSysMenuBack.reset();
  FWinMenu.reset();
  FPlayer.reset();  // with it the archive readers
  FDataArchive = nullptr;
  FStore = nullptr;
  FBox.reset();
  FSettingsMenu.reset();
  FDialog.reset();
  FCgPageMenu.reset();
  FExtrasMenu.reset();
  FViewerList.reset();
  FFontList.reset();
  Services.clock.Sleep(200);
}

// --- start-up steps of subsystems still to come ---


void TMainForm::StartSoundLibrary() {
  platform::SoundLibrary& s = Services.sound;
  const uint8_t soundOff = SoundOff();
  s.RV_Init(nullptr);
  s.RV_LoadWSM(FMusicPath);
  s.RV_SetWSMVolume(platform::GetU16(FSysFile + sysfile::kBgmVolumeOffset));
  s.RV_SetWavVolume(platform::GetU16(FSysFile + sysfile::kSeVolumeOffset));
  s.RV_SetVoiceVolume(platform::GetU16(FSysFile + sysfile::kVoiceVolumeOffset));
  s.RV_SetWSMEnabled((soundOff & sysfile::kMusicOff) ? 0 : 1);
  s.RV_SetVoiceEnabled((soundOff & sysfile::kVoicesOff) ? 0 : 1);
  s.RV_SetWavEnabled((soundOff & sysfile::kEffectsOff) ? 0 : 1);
}

void TMainForm::CreatePlayer() {
  FPlayer = MakeOwned<TScnPlay>();
  FPlayer->AttachBox(FBox.get());
  FPlayer->Sound = &Services.sound;
  FPlayer->Clock = &Services.clock;  // the timers of '.16' and '.17'
  FPlayer->Messages = &Services.messages;
  FPlayer->OnPresent = [this](TScnPlay*) { PresentToWindow(); };
}

void TMainForm::PushSettingsIntoPlayer() {
  FPlayer->SetTextSpeed(MessageSpeed());
  FPlayer->SetAutoTextSpeed(MessageSpeed());
  FPlayer->SetAutoPageWait(platform::GetU16(FSysFile + sysfile::kAutoWaitOffset));
  FPlayer->SetSpareOption(platform::GetU16(FSysFile + sysfile::kSpareOptionOffset));
  FPlayer->SetScreenEffect(ScreenEffectSetting());
}

void TMainForm::SetPlayerSkipMode() {
  FPlayer->SetSkipMode(SkipReadOnlySetting() != 0);
  FPlayer->StartupLatch = true;
}

void TMainForm::OpenScenarioArchive() {
  FPlayer->ScenarioArchive = std::make_unique<TArcLoad>(&Services.messages);
  FPlayer->ScenarioArchive->Open("Zarel.scb");
  FPlayer->LoadFlagTables();
}

void TMainForm::OpenPictureArchive() {
  FPlayer->PictureArchive = std::make_unique<TArcLoad>(&Services.messages);
  FPlayer->PictureArchive->Open(FPictureArchivePath);
}

void TMainForm::OpenDataArchive() {
  FPlayer->DataArchive = std::make_unique<TArcLoad>(&Services.messages);
  FDataArchive = FPlayer->DataArchive.get();
  FDataArchive->Open("Zarel.arc");
}

void TMainForm::GiveVoicePackToPlayer() {
  FPlayer->SetVoicePack(FVoicePackPath);
  FPlayer->LoadScrollBar("Data\\VscrBar.mbf");  // the backlog's scroll bar
}

void TMainForm::SetUpFonts() {
  // The stored face, else the Gothic face, which the list gains if need be.
  FFontName = platform::FieldString(FSysFile + sysfile::kFontFaceOffset, sysfile::kFontFaceSize);
  auto listed = [this] { return std::find(FFontList->begin(), FFontList->end(), FFontName) != FFontList->end(); };
  if (!listed()) {
    FFontName = shelltext::kGothic;
    if (!listed()) FFontList->push_back(FFontName);
  }
  // The settings screen's font buttons step from the face in use.
  FFontIndex = int32_t(std::find(FFontList->begin(), FFontList->end(), FFontName) - FFontList->begin());
}

// The main font (height -28, a glyph cache of 1024) and the eight built-in layouts with their
// window pictures and glyph caches.
void TMainForm::CreateTextLayouts() { FBox->CreateBuiltInLayouts(FFontName, FDataArchive); }

void TMainForm::RunGlyphTest() {
  if (!FBox->CheckGlyphOutline()) NoAntiAlias() = 1;  // once set, never cleared
  FBox->AntiAliasText = NoAntiAlias() == 0;
  FBox->TextEdge = EdgeColour() != 0;
  FBox->TextOutline = TextOutline() != 0;
}
void TMainForm::RegisterMenuSounds() {
  const char* const sounds[][2] = {{"SE\\A1_19288", "click"}, {"SE\\A1_19290", "focus"}};
  for (const auto& s : sounds) {
    if (!FDataArchive->Find(s[0])) continue;  // that sound stays silent
    FDataArchive->Close();
    Services.sound.RV_LoadStaticWav(FDataArchive->Path, FDataArchive->EntryOffset, FDataArchive->EntrySize, s[1]);
  }
}
void TMainForm::LoadCursorAnimation() {
  // A missing file still gives an animation set "CURSOR", an empty one.
  int handle = FDataArchive->Find("data\\cursor.bal") ? FDataArchive->Handle : -1;
  FDataArchive->Detach();  // the set closes the handle
  FBox->AddBal(handle, "CURSOR");
}
void TMainForm::StopSkipping() {
  if (FPlayer) FPlayer->SetSkip(false);
}

// --- the program ---

int WinMain(TShellServices& services, platform::InstanceLock& lock) {
  switch (lock.Acquire()) {
    case platform::InstanceLock::Result::Failed: return 0;
    case platform::InstanceLock::Result::AlreadyRunning: return 1;
    case platform::InstanceLock::Result::Acquired: break;
  }
  TApplication application(services.window);
  application.Title = shelltext::kAppTitle;
  if (!services.window.Create()) return 1;  // no display to run on; told on the terminal
  std::unique_ptr<TMainForm> form;
  int code = 0;
  try {
    form = std::make_unique<TMainForm>(services, application);
    if (!application.Terminated()) form->FormCreate();
    // A start-up that ended before the window was shown (a fatal message, missing data files,
    // the disc prompt cancelled) is a failed start for whoever launched the program.
    if (application.Terminated()) code = 1;
    if (!application.Terminated()) {
      services.window.Show();
      form->FormShow();
      TFormEvents events(*form, application);
      services.window.Run(events);
    }
  } catch (const std::exception& e) {
    services.messages.Show(e.what(), application.Title, platform::MessageButtons::Ok);
    code = 1;
  }
  form.reset();
  lock.Release();
  return code;
}
