// TMainForm: the main window. It owns every long-lived object of the game for the whole run,
// starts it up, runs one frame per idle call and shuts it down. `MainForm` is the one instance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "platform/window.h"
#include "platform/keys.h"
#include "platform/movie.h"
#include "shell/system_file.h"

namespace platform {
class Clock;
class InstanceLock;
class MessageBoxes;
class OpticalDrives;
class Screen;
class SoundLibrary;
class Window;
}  // namespace platform

class TArcLoad;
class TDIBUnit;
class TMenuMan;
class TSavePanel;
class TScnPlay;
enum class TInputReceiver : uint8_t;
struct TRouteState;

// Items of the window menu, by their index in its picture set.
enum TWinMenuCommand : int32_t {
  wcBacklog = 0,
  wcSkip = 1,
  wcAuto = 2,
  wcReplayVoice = 3,
  wcQuickLoad = 4,
  wcQuickSave = 5,
  wcSystemMenu = 6,
};

// Items of the system menu, by their index in its picture set; a right click reports 99.
enum TSysMenuCommand : int32_t {
  scLoad = 0,
  scExit = 1,
  scSettings = 2,
  scSave = 3,
  scTitle = 4,
  scClose = 5,
};

// The host commands the shell acts on; every other name is ignored.
enum class THostCommand { None, Movie, OpenMenu, AutoSave };

// The shell's mode: selects the action of each frame and the route of every input event.
enum TShellMode : int32_t {
  smNone = 0,
  smMovie = 1,
  smTitle = 2,
  smGame = 6,
  smExtras = 8,
  smStartUp = 9,
  smStaffRoll = 10,  // reserved, never entered
  smCgViewer = 12,
  smSaveLoad = 14,
  smSettings = 15,
  smDialog = 16,
  smRecollection = 19,
};

// What the game runs on: the window, the clock, the message boxes, the sound library and the
// optical drives. The program passes the real ones, tests their fakes.
struct TShellServices {
  platform::Window& window;
  platform::Screen& screen;
  platform::Clock& clock;
  platform::MessageBoxes& messages;
  platform::SoundLibrary& sound;
  platform::OpticalDrives& optical;
  std::string installIniPath;  // where the install-folder entry is kept
};

// The application object: its title, its event hooks and the request to end.
class TApplication {
 public:
  explicit TApplication(platform::Window& window) : Window(window) {}
  void Terminate();
  bool Terminated() const;

  std::string Title;
  std::function<bool()> OnIdle;  // returns Done: true lets the loop wait for the next event
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;

 private:
  platform::Window& Window;
};

class TMainForm {
 public:
  static constexpr int32_t kClientWidth = 800;
  static constexpr int32_t kClientHeight = 600;
  static constexpr uint32_t kFrameMs = 33;

  TMainForm(TShellServices& services, TApplication& application);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // --- life cycle ---
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();  // false refuses the close
  void FormClose();
  void FormDestroy();
  void Close();  // the window's own close request, as its close box makes it

  // --- frame loop ---
  bool IdleFrame();  // one frame; returns Done
  void FrameDispatch();
  void StartUpStep();
  void RequestRedraw();
  void FormPaint();
  void PresentToWindow();

  // --- data files ---
  bool LocateDataFiles();
  std::string FindDiscDriveWith(const std::string& name);
  std::string FindDataFile(const std::string& name);

  // --- settings and unlock file ---
  void SaveSystemFile();
  // Writes the file when the player's tables (read marks, seen tables, voice switches) changed
  // since it was last written and kSysFileWriteMs have passed: what the reader earned is kept
  // also when the run is ended from outside. Called once a frame.
  void WriteEarnedTables();
  static constexpr uint32_t kSysFileWriteMs = 3000;

  // --- window events ---
  void FormKeyDown(uint16_t& key, platform::ShiftState shift);
  void FormKeyUp(uint16_t& key, platform::ShiftState shift);
  void FormMouseDown(int button, platform::ShiftState shift, int x, int y);
  void FormMouseUp(int button, platform::ShiftState shift, int x, int y);
  void FormMouseMove(platform::ShiftState shift, int x, int y);
  bool FormMouseWheel(platform::ShiftState shift, int delta, int x, int y);  // true: handled
  bool FormMouseWheelDown(platform::ShiftState shift, int x, int y);
  bool FormMouseWheelUp(platform::ShiftState shift, int x, int y);
  void FormDblClick();
  void FormDeactivate();
  void AppActivate();
  void AppDeactivate();

  // --- player callbacks and host commands (callbacks.cpp) ---
  void SyncWindowMenuShown();
  void SyncWindowMenuChecks();
  bool WindowVisibleChanged(bool shown);
  void TextPaused();
  void BacklogClosed();
  bool WindowToggled(bool shown);
  int32_t HostCommand(const std::string& name);  // always 0
  static THostCommand HostCommandOf(const std::string& name);
  int32_t ChooseAutoSaveFile() const;  // 21 to 24
  bool AllowSkipModeCancel();
  int32_t ScenarioFileChanged(const std::string& name);
  void StartScenarioFile(const std::string& name);
  void ReturnToTitle();
  void ReturnToRecollection();
  void PlayMenuSound(TMenuMan* sender, int32_t code);

  // --- input routing (input.cpp, input_routing.cpp) ---
  TRouteState RouteState() const;
  // Hands a press or a move to one receiver; true when it reports the event handled.
  bool DeliverMouseDown(TInputReceiver r, int button, platform::ShiftState shift, int x, int y);
  bool DeliverMouseMove(TInputReceiver r, platform::ShiftState shift, int x, int y);
  // The save/load screen's receivers (save_load.cpp): they take nothing while it is closed.
  bool SavePanelOpen() const;
  bool SavePanelKeyDown(uint16_t key, platform::ShiftState shift);
  bool SavePanelMouseDown(int button, platform::ShiftState shift, int x, int y);
  bool SavePanelMouseMove(platform::ShiftState shift, int x, int y);
  void SavePanelDblClick();

  // --- movies, screen store and cursor (movies.cpp) ---
  bool PlayMovieFile(const std::string& path);  // true when the movie started
  void FinishMovie();
  void StopMovie();  // the compositor's movie stops where it is
  void UpdateMovie();
  void StoreScreen(bool toFade);
  void RestoreScreen(bool fromFade);
  void ShowBusyCursor();
  void ShowNormalCursor();

  // --- extras: the frame and the gallery (screens/gallery.cpp), the music room
  // (screens/music_room.cpp), the recollection (screens/recollection.cpp) ---
  void OpenExtras(int32_t screen);  // the title's extras item: the gallery on its last page
  void CloseExtras();
  void ExtrasSelect(int32_t index);
  bool ExtrasMouseDown(int button, platform::ShiftState shift, int x, int y);  // true: handled
  bool ExtrasMouseMove(platform::ShiftState shift, int x, int y);
  void OpenCgGallery();
  void ShowCgPage();
  void CgPageSelect(int32_t index);
  void CgViewerNext();  // every press in smCgViewer
  void OpenMusicRoom();
  void OpenRecollection();
  void ShowRecollectionPage();
  void DisableUnseenScenes(TMenuMan& menu);

  // --- save/load screen (save_load.cpp) ---
  // Opens the screen in save or load mode over the current mode, which it returns to.
  void OpenSaveLoadPanel(bool save);

  // --- window menu and system menu (window_menu.cpp, system_menu.cpp) ---
  void WinMenuSelect(TMenuMan* sender, int32_t index);
  void WinMenuDrawn(TMenuMan* menu);
  void OpenBacklogFromMenu();
  void QuickLoad();
  void QuickSave();
  void SysMenuSelect(TMenuMan* sender, int32_t index);
  void OpenSysMenu();
  void CloseSysMenu(bool restore);
  void CloseSaveLoadPanel();  // the save/load screen closed itself
  // Hands a game just loaded to the game mode (the screen's load, the title's continue, the quick load).
  void ResumeAfterLoad();
  // Tells the reader that a save file cannot be loaded (after the game or the title is back).
  void ReportLoadRefused();
  void EnableQuickLoad(bool enable);

  // --- display ---
  void SetFullScreen();
  void SetWindowed();

  // --- title screen (screens/title.cpp) ---
  void GoToTitle(bool withOpening);
  void TitleStep();
  void TitleMenuSelect(int32_t index);
  void DeleteTitleMenu(bool stopMusic);

  // --- settings screen (screens/settings.cpp) ---
  void OpenSettings();
  void ConfigSelect(int32_t index);
  void ConfigDrawn();
  void DrawFontSample();
  void CloseSettings();

  // --- yes/no dialogs (dialogs.cpp) ---
  void OpenConfirmDialog(const std::string& file, bool keepScreen);
  void ConfirmDialogSelect(TMenuMan* sender, int32_t index);
  void CloseConfirmDialog();

  // --- fields ---
  bool FNotShown = true;
  bool FInFrame = true;
  bool FWinMenuHidden = false;
  bool FDialogSuspended = false;
  bool FDialogKeepsScreen = false;
  bool FSwitchingDisplay = false;
  bool FExitConfirmed = false;
  std::string FPictureArchivePath;
  std::string FMusicPath;
  std::string FVoicePackPath;
  std::string FInstallFolder;  // ends in a backslash
  TDIBUnit* FStore = nullptr;  // owned by the compositor's unit list
  std::unique_ptr<std::vector<std::string>> FFontList;
  std::string FFontName;
  std::string FEditFontName;
  int32_t FFontIndex = 0;
  bool FFontChanged = false;
  bool FSettingsOverTitle = false;
  TArcLoad* FDataArchive = nullptr;  // owned by the player
  int32_t FExtrasScreen = 0;
  int32_t FCgPage = 1;
  int32_t FViewerIndex = 0;
  int32_t FRecollectionPage = 1;
  int32_t FMusicTrack = 0;
  int32_t FDialogKind = 0;
  std::unique_ptr<std::vector<std::string>> FViewerList;
  Owned<TSavePanel> FSavePanel;
  std::unique_ptr<platform::MovieSource> FMovies;  // where movie streams come from; made at the first movie
  std::unique_ptr<TDIBBox> FBox;
  Owned<TScnPlay> FPlayer;
  Owned<TMenuMan> FTitleMenu;
  Owned<TMenuMan> FSysMenu;
  Owned<TMenuMan> FWinMenu;
  Owned<TMenuMan> FCgPageMenu;
  Owned<TMenuMan> FSettingsMenu;
  Owned<TMenuMan> FExtrasMenu;
  Owned<TMenuMan> FDialog;
  std::unique_ptr<TDIBUnit> FSysMenuPicture;
  std::unique_ptr<TDIBUnit> FSysMenuBack;
  bool FMenuSuspended = false;
  int32_t FDesktopWidth = 0;
  int32_t FDesktopHeight = 0;
  int32_t FStartDesktopWidth = 0;
  int32_t FStartDesktopHeight = 0;
  bool FFullScreen = false;
  TShellMode FMode = smNone;
  int32_t FSubState = 0;
  TShellMode FReturnMode = smNone;
  TShellMode FDialogReturnMode = smNone;
  uint32_t FFrameStart = 0;
  uint32_t FFrameDeadline = 0;
  uint8_t FSysFile[sysfile::kSize] = {};
  uint32_t FSysFileWritten = 0;  // frame start of the last write (or look) of the settings file
  int32_t FLastX = 0;
  int32_t FLastY = 0;
  platform::ShiftState FLastShift = 0;

  // The byte fields of the settings image (shell/system_file.h); the u16 fields are read and
  // written with platform::GetU16 and PutU16 at their offsets.
  uint8_t& MessageSpeed() { return FSysFile[sysfile::kMessageSpeedOffset]; }
  uint8_t& TextOutline() { return FSysFile[sysfile::kTextOutlineOffset]; }
  uint8_t& FullScreenSetting() { return FSysFile[sysfile::kFullScreenOffset]; }
  uint8_t& SkipReadOnlySetting() { return FSysFile[sysfile::kSkipReadOnlyOffset]; }
  uint8_t& ScreenEffectSetting() { return FSysFile[sysfile::kScreenEffectOffset]; }
  uint8_t& EdgeColour() { return FSysFile[sysfile::kEdgeColourOffset]; }
  uint8_t& SoundOff() { return FSysFile[sysfile::kSoundOffOffset]; }
  uint8_t& NoAntiAlias() { return FSysFile[sysfile::kNoAntiAliasOffset]; }
  uint8_t& CursorKind() { return FSysFile[sysfile::kCursorKindOffset]; }

 private:
  // Start-up steps whose subsystems come later; each is named for what it will do.
  void ReadSystemFile();
  bool TablesChanged() const;  // the player's tables differ from the image's copy
  void SetCustomCursor();
  void StartSoundLibrary();
  void CreatePlayer();
  void PushSettingsIntoPlayer();
  void InstallPlayerCallbacks();
  void SetPlayerSkipMode();
  void OpenScenarioArchive();
  void OpenPictureArchive();
  void OpenDataArchive();
  void GiveVoicePackToPlayer();
  void SetUpFonts();
  void CreateTextLayouts();
  void RunGlyphTest();
  void CopyTablesIntoPlayer();
  void RegisterMenuSounds();
  void BuildMenus();
  void LoadCursorAnimation();
  void CreateSavePanel();
  // The save/load screen closed when the title is entered (save_load.cpp).
  void CloseSavePanelForTitle();
  // The title's continue and the quick load: true when the game was replaced by the file's.
  bool LoadGameFile(const std::string& fileName);
  void SavePanelIdle();
  void PlayerStep(bool animate);
  void ResumePlayer();
  bool PlayerSkipping() const;
  void StopSkipping();
  bool MoviePlaying() const;
  // Callbacks and host commands (callbacks.cpp).
  bool MainLayoutShown() const;
  void SetWindowMenuChecks();
  void PlayGameMovie();
  void AutoSave();
  bool WriteAutoSave(const std::string& fileName);  // false when it could not be written
  // The extras screens' own steps.
  void SetUpExtrasMenu(TMenuMan& menu);  // sounds, ExtrasSelect and the right-click cancel
  static void CheckExtrasItem(TMenuMan* menu, const std::string& name, bool on);
  void GallerySelect(int32_t index);
  bool IsThumbnailSeen(const std::string& itemName);
  void ShowViewerPicture();
  void MusicRoomSelect(int32_t index);
  static int32_t TrackOfButton(const std::string& name);
  void RecollectionSelect(int32_t index);

  TShellServices& Services;
  TApplication& Application;
  bool Destroyed = false;
};

extern TMainForm* MainForm;

// Delivers the window's events to the main window and the application's hooks.
class TFormEvents : public platform::WindowEvents {
 public:
  TFormEvents(TMainForm& form, TApplication& application) : Form(form), Application(application) {}
  void MouseDown(int button, platform::ShiftState shift, int x, int y) override;
  void MouseUp(int button, platform::ShiftState shift, int x, int y) override;
  void MouseMove(platform::ShiftState shift, int x, int y) override;
  void MouseWheel(int delta, platform::ShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(uint16_t key, platform::ShiftState shift) override;
  void KeyUp(uint16_t key, platform::ShiftState shift) override;
  void Activate() override;
  void Deactivate() override;
  bool CloseQuery() override;
  void Close() override;
  void Paint() override;
  bool Idle() override;

 private:
  TMainForm& Form;
  TApplication& Application;
};

// The program: refuses a second instance, then runs the main window until it closes.
// Returns the exit code: 1 for a second instance, for a start that ended before the window was
// shown and for an error that ended the run; else 0.
int WinMain(TShellServices& services, platform::InstanceLock& lock);
