// TScnPlay: the scenario player. It holds the whole state of a game in progress and
// advances it one frame at a time when the host calls Step. It draws only through the
// compositor and reaches the host only through its callback slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "player/play_counts.h"
#include "player/record.h"
#include "player/state_block.h"
#include "resources/arcload.h"
#include "resources/frameanim.h"

namespace platform {
class Clock;
class SoundLibrary;
}

class TDIBBox;
class TDIBUnit;
class TBal;
class TMBF;
class TMenuMan;
namespace platform {
class MessageBoxes;
}
struct tagTXTLAYOUT;
struct tagSBUTTON;
class SOANM;

// One link word: a run of typed text with the screen rectangle it covers.
struct LINKWORDS {
  std::string Text;  // its double-byte characters
  int32_t Left = 0, Top = 0;
  int32_t Right = 0, Bottom = 0;
};

// A callback slot: an object-bound function, called only when set.
template <typename Signature>
using Closure = std::function<Signature>;

// The player's state: selects the action of each step iteration. Stored in save files.
enum PlayMode : int32_t {
  PlayWaitClick = 0,
  PlayRun = 1,
  PlayTyping = 2,
  PlayTransition = 3,
  PlayMoveLayer = 4,
  PlayTimedWait = 6,
  PlayWaitAnimation = 7,
  PlayChoice = 10,
  PlayClickWait = 11,
  PlayPageWait = 12,
  PlayTimerWait = 13,
  PlayReveal = 14,
  PlayMovie = 15,
  PlayFrameAnimation = 16,
  PlayEffect = 17,
  PlayCornerWait = 18,
  PlayEnded = 99,
};

// Record codes of compiled scenario files, compared as signed bytes.
namespace ScnCommand {
inline constexpr int8_t Nop = 0;
inline constexpr int8_t Notify = 1;
inline constexpr int8_t TextId = 7;
inline constexpr int8_t Text = 9;
inline constexpr int8_t PageEnd = 10;
inline constexpr int8_t Layout = 'L';
inline constexpr int8_t Dot = '.';
inline constexpr int8_t Layer = 'G';
inline constexpr int8_t Transition = '~';
inline constexpr int8_t Effect = '*';
inline constexpr int8_t Title = '&';
inline constexpr int8_t Part = 'P';
inline constexpr int8_t Flag = 'F';
inline constexpr int8_t Register = 'R';
inline constexpr int8_t HostCommand = '>';
inline constexpr int8_t MultiCellButton = 'B';
inline constexpr int8_t Speaker = '%';
inline constexpr int8_t Wait = 'C';
inline constexpr int8_t Sound = 'W';
inline constexpr int8_t Music = 'M';
inline constexpr int8_t Jump = '!';
inline constexpr int8_t FileEnd = '@';
inline constexpr int8_t FileEndAlt = -1;  // 0xFF
inline constexpr int8_t Button = '$';
inline constexpr int8_t Choice = '?';
inline constexpr int8_t Voice = '#';
inline constexpr int8_t Label = ':';
}  // namespace ScnCommand

// Sub-commands of the '.' record.
enum DotCommand : uint8_t {
  DotStop = 0,
  DotIf = 1,
  DotIfNot = 2,
  DotElse = 3,
  DotEndif = 4,
  DotChoiceWait = 5,
  DotReturn = 6,
  DotHideWindow = 9,
  DotShowWindow = 10,
  DotOption1 = 11,
  DotOption2 = 12,
  DotTransitionsOff = 13,
  DotTransitionsOn = 14,
  DotTimerStart = 16,
  DotTimerWait = 17,
  DotPreloadSet = 18,
  DotReleaseSet = 19,
  DotOpenMenu = 20,
  DotCloseMenu = 21,
  DotOpenMenu2 = 22,
  DotCloseMenu2 = 23,
  DotReopenWindow = 24,
  DotWindowFade = 25,
  DotGalleryMode = 26,
  DotCheckItem = 27,
  DotUncheckItems = 28,
  DotMenuValue = 29,
  DotReplayMode = 30,
  DotIfSeen = 31,
  DotIfNotSeen = 32,
  DotDisableItem = 33,
  DotMovie = 34,
  DotFrameAnimation = 35,
  DotReplayReturn = 36,
  DotLayerSwap = 37,
  DotNoEffect39 = 39,
  DotCornerWait = 40,
  DotMenuPart = 41,
  DotMoveLayer = 42,
  DotAnimationWait = 43,
  DotHideWindows = 44,
};

// One call-stack entry: where a return goes back to.
struct tagCALLDATA {
  std::string FileName;  // the caller's file
  int32_t Offset = 0;    // the record after the call, from the start of the caller's file
};

class TScnPlay {
 public:
  // Records one Step may execute, summed over its iterations. A scenario loop without a
  // waiting record therefore ends the frame after this many records and goes on at the next
  // step; no real frame comes near it.
  static constexpr int kRecordsPerStep = 65536;
  // The bound in force; a host that runs many short games (the fuzz target) lowers it.
  int RecordsPerStep = kRecordsPerStep;
  // Iterations of one Step's loop (each action that asks to run again is one).
  static constexpr int kIterationsPerStep = 4096;
  // Deepest call nesting; a call beyond it is not made and play goes on after the call record.
  static constexpr size_t kMaxCallDepth = 256;
  static constexpr int32_t kInitialBufferSize = 131072;
  // Largest scenario file taken into the buffer; a larger entry is treated as unreadable.
  static constexpr uint32_t kMaxScenarioFileSize = 64u << 20;
  static constexpr size_t kFlagCount = 1024;
  static constexpr size_t kRegisterCount = 1024;
  static constexpr size_t kCgSeenSize = 1024;
  static constexpr size_t kScenarioSeenSize = 512;
  static constexpr size_t kReadMarkSize = 8192;
  static constexpr size_t kVoiceMuteSize = 32;
  static constexpr size_t kVoiceRefSize = 253;
  static constexpr size_t kBacklogSize = 16384;

  TScnPlay();
  ~TScnPlay();
  TScnPlay(const TScnPlay&) = delete;
  TScnPlay& operator=(const TScnPlay&) = delete;

  // --- Core and frame step ---
  void AttachBox(TDIBBox* box);
  void Step(bool animate);
  void Present();
  void SetSuspended(bool suspended);
  void SetScreenEffect(int32_t level);

  // --- Interpreter ---
  bool RunRecords();
  // The records the interpreter carries out itself; `page` is the window page it writes to.
  void EndOfData();
  void DoNotifyRecord(const ScenarioRecord& r);
  void DoTextIdRecord(const ScenarioRecord& r, tagWINPAGE*& page);
  void DoTextRecord(const ScenarioRecord& r, tagWINPAGE* page);
  void DoPageEndRecord(tagWINPAGE* page);
  void DoWaitRecord(const ScenarioRecord& r);
  void ReturnOrEnd();  // '@' and '.6'
  uint8_t PeekNextCode() const;
  int32_t NextTextLayoutIndex() const;

  // --- Script sub-commands ---
  bool DoDotCommand(const ScenarioRecord& r);
  // The condition of an IF record; `known` is false for an unknown form or missing arguments.
  bool TestCondition(const ScenarioRecord& r, bool& known);
  // Skips to the ELSE or ENDIF unless the condition's truth is `runWhen`.
  void SkipUnlessCondition(const ScenarioRecord& r, bool runWhen);
  // Waits in `mode` for a choice or for the animations, the transition switches back at their defaults.
  void PauseFor(PlayMode mode);
  void SetMenuValue(const ScenarioRecord& r);  // '.29'
  void SkipToElse();
  void SkipToEndif();

  // --- Scenario files, jumps, calls and labels ---
  bool JumpTo(const std::string& target);
  void JumpOrCall(const ScenarioRecord& r);
  void ReturnFromCall();
  void FreeCallStack();
  bool LoadScenarioFile(const std::string& name);
  void NewGameReset();
  bool StartScenario(const std::string& name);
  void StopScenario();
  void ResetSceneState();
  // The read position as an offset from the start of the current file, and the file's size.
  size_t ReadOffset() const { return ReadPos; }
  size_t FileSize() const { return FileBytes; }
  int32_t BufferCapacity() const { return Capacity; }

  // --- Flags and registers ---
  void ClearFlagsAndRegisters();
  void DoFlagRecord(const ScenarioRecord& r);
  void DoRegisterRecord(const ScenarioRecord& r);
  void LoadFlagTables();

  // --- Seen tables and read marks ---
  static uint8_t SeenCheckByte(const std::string& name, int32_t index);
  void MarkScenarioSeen(const std::string& name, int32_t index);
  int32_t ScenarioIndex(const std::string& name);
  bool IsScenarioSeen(const std::string& name);
  // Whether the picture-archive entry was seen in layer 0; a missing entry is not.
  bool IsCgSeen(const std::string& name);
  void MarkTextId(uint32_t id);
  bool IsTextIdRead(uint32_t id) const;
  // Items of the first script menu whose names are not seen pictures (scenario files) are disabled.
  void DisableUnseenCgItems();
  void DisableUnseenScenarioItems();

  // --- Waits, auto mode and skip mode ---
  void Advance();
  void AdvanceAuto();
  // The next page starts afresh: the window's lines and name plate, the page's records and speaker.
  void ClearPageText();
  // The player runs on from a wait, typing at the speed of its mode.
  void ResumeReading();
  void ClickWaitStep();
  void PageWaitStep();
  void CornerWaitStep();
  void WaitAnimationStep();
  void TimerWaitStep();
  void StartTimer();
  void StartTimerWait(const ScenarioRecord& r);
  void AnimateTick();
  void LoadCursors();
  void FinishTyping();
  void SetSkip(bool on);
  void SetSkipMode(bool readOnly);
  void SetAutoMode(bool on);
  void NotifyWindowState();
  void SetTextSpeed(int32_t v);
  void SetAutoTextSpeed(int32_t v);
  void SetAutoPageWait(int32_t v);
  void SetSpareOption(int32_t v);
  bool IsVoicePlaying();
  // The drawing position of the click icon, in screen coordinates (needs a current layout).
  void ClickIconPosition(int32_t& x, int32_t& y) const;
  void EndPageWait();           // a page wait that ends by itself
  void RemoveWaitIcon();        // the icon of the click or corner wait in progress
  void StopWaitIcon(SOANM* icon);  // erased from the screen and stopped

  // --- Pointer and key input ---
  void MouseDown(int button, uint8_t shift, int32_t x, int32_t y);
  void MouseMove(uint8_t shift, int32_t x, int32_t y);
  void MouseUp(int button, uint8_t shift, int32_t x, int32_t y);
  void KeyDown(uint16_t key, uint8_t shift);
  void KeyUp(uint16_t key, uint8_t shift);
  void WheelDown();
  void WheelUp();
  void HandleMove();
  void HandleClick();
  void StartSkipByKey();
  void StopSkipByKey();

  // --- Script menus and host commands ---
  int32_t DoHostCommandRecord(const ScenarioRecord& r);
  void OpenScriptMenu(const std::string& name);
  void CloseScriptMenu();
  void OpenScriptMenu2(const std::string& name);
  void CloseScriptMenu2();
  void RedrawScriptMenus();
  void DeleteScriptMenus();
  void CheckMenuItem(const std::string& name);
  void UncheckMenuItems(const std::string& name);
  void DisableMenuItem(const std::string& name);
  void DrawMenuPart(const std::string& name);
  // The first script menu's closures, and the second menu's selection.
  void ScriptMenuSelect(TMenuMan* sender, int32_t index);
  void ScriptMenuFocus(TMenuMan* sender, int32_t index);
  void ScriptMenuLeave(TMenuMan* sender, int32_t index);
  void ScriptMenuClose(TMenuMan* menu);
  void ScriptMenuSound(TMenuMan* sender, int32_t event);
  void ScriptMenu2Select(TMenuMan* sender, int32_t index);
  // Every window page not drawn and without its face; the window not shown.
  void MarkPagesNotDrawn();
  // A new picture menu on the compositor from the data-archive entry; null (after the
  // archive's message) when there is no such entry. The caller owns the menu.
  Owned<TMenuMan> LoadMenu(const std::string& name);

  // --- Message windows ---
  tagWINPAGE* AddWindowPage(tagTXTLAYOUT* layout);
  void OpenWindowPage(tagTXTLAYOUT* layout);
  void DoLayoutRecord(const std::string& name);
  void RemoveWindow(tagTXTLAYOUT* layout);
  void RemoveSubWindow();
  void BeginWindowText(tagWINPAGE* page);
  void ShowWindow();
  // With name plates, the plate area of a window just drawn: the clear plate while the layout
  // has no plate text, else the plate of that text.
  void DrawNamePlateArea(tagTXTLAYOUT* layout);
  void RedrawWindowFrame();
  void ToggleWindowHidden();
  void RedrawWindows();
  void CaptureScreen();
  std::string GetLayoutName() const;
  void WindowTick();
  void HideWindows();
  int32_t LayoutIndexByName(const std::string& name) const;
  // Appends a whole record to the page buffer; a record that does not fit in the rest of the
  // buffer is not stored (the page keeps what it had) and the result is false.
  bool AppendPageRecord(tagWINPAGE* page, const ScenarioRecord& r);
  // The text layout of a page, null when its index names none.
  tagTXTLAYOUT* PageLayout(const tagWINPAGE* page) const;
  // A page's name field as a string (stored pages may lack their final 0).
  static std::string PageText(const char* field, size_t size);

  // --- Text typing, link words and ruby ---
  void TypeStep();
  void StartTextLine(tagWINPAGE* page);
  void DrawTextRecord(tagTXTLAYOUT* layout);
  void DrawTextLine(tagTXTLAYOUT* layout, const char* text);
  void DrawStoredLine(tagTXTLAYOUT* layout, const std::string& text);
  // A stored text line as typing shows it: without inline codes, ruby and link-word markup,
  // ruby words by their base characters.
  static std::string ShownText(const char* text);
  void FreeLinkWords();
  void HoverLinkWord(int32_t x, int32_t y);  // the link-word half of the hover test
  void HighlightLinkWord();
  void UnhighlightLinkWord();

  // --- Backlog ---
  static constexpr int32_t kBacklogEntries = 256;
  static constexpr size_t kBacklogEntrySize = 64;
  static constexpr int32_t kVoiceIconSlots = 32;
  void ClearHistory();
  void AddBacklogLine(const std::string& text);  // a text line, or "/" for a page end
  void AddBacklogSpeaker(const std::string& name);
  // Entry i counted from the oldest (past the newest: the newest); null while empty.
  uint8_t* BacklogEntry(int32_t i);
  void ToggleBacklog();
  void OpenBacklog();
  void CloseBacklog();
  void DrawBacklogPage();
  bool HoverVoiceIcon(int32_t x, int32_t y);  // true when an icon was drawn
  // The hovered voice icon's reference becomes the current voice and is played again.
  void ReplayHoveredVoiceIcon();
  void BacklogBarSelect(int32_t item);
  void LoadScrollBar(const std::string& name);

  // --- Choices and buttons ---
  void DoButtonRecord(const ScenarioRecord& r);
  void DoTextChoiceRecord(const ScenarioRecord& r);
  void DoAnimButtonRecord(const ScenarioRecord& r);
  // Pointer moves, resumes and the ends of transitions: focus the button under the point.
  void HoverTest(int32_t x, int32_t y);
  // The keys of the choice wait: Down, Up, and Enter (which selects the focused button).
  void FocusNextButton();
  void FocusPrevButton();
  // Selects a button (a click selects the hovered one); null does nothing.
  void SelectButton(tagSBUTTON* button);
  void FocusButton(tagSBUTTON* button);
  void UnfocusButton();
  void DrawButtonNormal(tagSBUTTON* button);
  // Removes every button, restoring the screen under text buttons from "Work".
  void ClearButtons();
  void RemoveButton(const std::string& label);
  // A button of a save record rebuilt by its kind and added; a missing resource drops it.
  void RebuildButton(const tagBUTTONSAVE& record);
  // Frees every button without drawing.
  void FreeButtons();
  void FreeButtons(bool restoreScreen);  // true: ClearButtons
  // One animation tick of the animated buttons.
  void TickButtonAnimations();
  struct ButtonDelete {
    void operator()(tagSBUTTON* button) const;
  };
  std::vector<std::unique_ptr<tagSBUTTON, ButtonDelete>> ButtonList;  // in creation order

  // --- Speaker names and faces ---
  void DoSpeakerRecord(const ScenarioRecord& r);
  void LoadFace(tagTXTLAYOUT* layout, const std::string& face);
  void DrawWindowExtras();
  // A layout's face composed over what lies behind it: the window picture over "Bg".
  void DrawFace(tagTXTLAYOUT* layout, TDIBUnit* face);
  bool ComposeUnderWindow(std::unique_ptr<TDIBUnit>& back, tagTXTLAYOUT* layout, const tagRECT& area);
  void RestoreSpeakerName(const std::string& name);

  // --- Work surfaces, layers and scene ---
  static constexpr int32_t kLayerCount = 8;
  static constexpr int32_t kRuleLayer = 10;  // the 'G' layer number of the rule picture
  void CreateWorkSurfaces();
  void FreeWorkSurfaces();  // the surfaces and layer pictures go back to the compositor
  void DoLayerRecord(const ScenarioRecord& r);
  TDIBUnit* LoadLayer(const std::string& name, int32_t x, int32_t y, int32_t layer);
  void FreeLayer(int32_t layer);
  void ClearLayers();
  // Draws the layers that hold a picture into "Work" in layer order, all but `leaveOut`.
  void ComposeLayers(int32_t leaveOut = -1);
  void ShowPicture(const std::string& name);
  void DrawBgOverScreen();
  void ClearScene();
  void FreeAnimations();
  void PreloadSet(const std::string& name);
  void ReleaseSet(const std::string& name);
  void FreePreloadedSets();
  void DeleteSet(TMBF* set);  // a set of the compositor, with the name plates taken from it
  void MoveLayer(const ScenarioRecord& r);
  void MoveLayerStep();
  void LayerSwap();
  void MarkCgSeen(const std::string& name, int32_t index);

  // --- Overlay parts ---
  void DoPartRecord(const ScenarioRecord& r);
  void AddCellPart(const std::string& arg, bool remove);
  void AddAnimationPart(const std::string& arg, bool remove, uint8_t mode);
  void AddPicturePart(const std::string& arg, bool remove, uint8_t mode);
  // Draws every recorded part again in table order, as a loaded game shows them.
  void DrawRecordedParts();

  // --- Transitions, effects and reveals ---
  void DoTransitionRecord(const ScenarioRecord& r);
  void SetUpTransition();
  void TransitionStep();
  void EndTransition();
  // Stretches the rectangle (x, y, w, h) of src over the whole of dst (null: the screen), each
  // pixel from the nearest source pixel; on the screen the whole screen becomes dirty.
  void StretchOver(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y, int32_t w, int32_t h);
  void DoEffectRecord(const ScenarioRecord& r);
  void EffectStep();
  void RevealStep();
  void DrawRevealStrips();
  void EndReveal();
  void WindowFadeOff();  // '.25'

  // --- Music, sound effects and voices ---
  void DoSoundRecord(const ScenarioRecord& r);
  void DoMusicRecord(const ScenarioRecord& r);
  void DoVoiceRecord(const ScenarioRecord& r);
  void PlayMusic(int32_t track);
  void FadeInMusic(int32_t track, int32_t seconds);
  void FadeOutMusic();
  void StopMusic();
  void PlaySoundEffect(const std::string& name, int32_t volume, int32_t loop);
  void StopSoundEffects();
  void PlayVoice(const ScenarioRecord& r);
  void ReplayVoice();
  void StopVoice();
  bool IsVoiceMuted(uint8_t character) const;
  // The voice pack becomes `path` when that file exists, else none.
  void SetVoicePack(const std::string& path);
  // Stops the music (current track 0), every sound effect and the voice.
  void StopAllSound();
  // No voice is current: the pack-offset word of the reference becomes 0.
  void ClearVoiceReference();

  // --- Saving and loading (src/save) ---
  // Finishes the line being typed and writes the whole game into fileName. A file that cannot
  // be written (a full disk, no permission) is told in a message and returns false; an old
  // file of that name then stays whole.
  bool SaveGame(const std::string& fileName);
  void BuildSaveImage();  // the file's bytes into SaveImage
  // Replaces the game by the saved one. False, with the running game untouched, when the file
  // cannot be read, is damaged, or names a scenario file the archive lacks. `beforeReplace`, when
  // given, runs once the file has been found good, right before the running game is cleared.
  bool LoadGame(const std::string& fileName, const std::function<void()>& beforeReplace = nullptr);
  // The steps of a load that draw the scene again from the restored state.
  void RestoreLayers();
  void RestoreScriptMenu(const std::string& name, bool active, int32_t x, int32_t y);
  void RestoreWindowPages();
  void RestoreCurrentWindow();
  void ReloadNamePlates();
  void ReloadPartSets();
  void ReloadSet(const std::string& name);  // "<name>.mbf" preloaded when the compositor lacks the set
  void RestoreButtons();
  void RestoreScriptMenu2();
  void RestoreMenuScene();
  void RestoreTextId();
  std::vector<uint8_t> SaveImage;  // the last file saved or loaded
  std::string ScriptMenuName;      // the name '.20' gave the first script menu

  // --- Frame animations ---
  void StartFrameAnimation(const ScenarioRecord& r);  // '.35' [letter][entry name]
  void StartFrameAnimation(const std::string& name, uint8_t letter);
  void FrameAnimationStep();
  void DrawAnimationFrame(TDIBUnit* unit);
  // Decodes one frame's stream into the pixel buffer; the decoder's result.
  int DecodeFrame(const uint8_t* stream, size_t size, uint8_t* pixels);
  void EndFrameAnimation();

  // ---------------------------------------------------------------- fields
  // Run state
  bool Suspended = false;
  bool Running = false;
  bool WindowHiddenByUser = false;
  bool WindowShown = false;
  bool Skipping = false;  // skipping this frame
  // Queued pointer input
  int32_t PointerX = 0, PointerY = 0;
  uint8_t ShiftState = 0;
  uint8_t QueuedButton = 0;
  bool ClickQueued = false;
  bool MoveQueued = false;
  bool SwallowNextPress = false;
  // Display state
  bool BacklogOpen = false;
  bool Frameless = false;
  bool WindowDrawn = false;
  bool ReopenWindowAfterTransition = false;
  // Current voice reference: the arguments of the last voice record; its i32 at 16 is the pack offset
  uint8_t VoiceRef[kVoiceRefSize] = {};
  // Gallery and replay modes
  bool GalleryMode = false;
  bool ReplayMode = false;
  // Choice labels, voice and repaint state
  std::vector<std::string> ChoiceTexts;
  bool VoicePlayingFlag = false;
  bool RepaintPending = false;
  // Host callback slots
  Closure<void(TScnPlay*)> OnPresent;
  Closure<void(TScnPlay*)> OnPresentHook;
  Closure<void(TScnPlay*)> OnTextPause;
  Closure<void(int32_t)> OnScriptNotify;
  Closure<void(TScnPlay*)> OnBacklogClose;
  Closure<void(TScnPlay*)> OnWindowState;
  Closure<void(TScnPlay*)> OnRepaint;
  Closure<void(TScnPlay*)> OnWindowDrawn;
  Closure<void(int32_t)> OnScenarioEnd;
  Closure<void(int32_t)> OnCallReturn;
  Closure<int32_t(const std::string&)> OnHostCommand;
  Closure<int32_t(const std::string&)> OnMovie;
  Closure<void(const std::string&)> OnLinkWordClick;
  Closure<uint8_t*(int32_t)> OnReadFlag;
  Closure<void(int32_t)> OnFlagChange;
  Closure<void(int32_t)> OnRegisterChange;
  Closure<int32_t(const std::string&)> OnFileChange;
  Closure<int32_t(tagSBUTTON*)> OnButtonHover;
  Closure<int32_t(tagSBUTTON*)> OnButtonClick;
  Closure<void(int32_t)> OnScriptOption;
  Closure<void(bool)> OnWindowVisibleChange;
  Closure<void(bool)> OnWindowToggle;
  Closure<void(int32_t)> OnMenuValue;
  Closure<int32_t(int32_t)> OnSkipModeCancel;
  // What was carried out so far (player/play_counts.h); for tests, never read in play.
  TPlayCounts Counts;
  // The saved-state block
  SavedStateBlock State;
  // Button pointers
  tagSBUTTON* HoveredButton = nullptr;
  tagSBUTTON* FocusedButton = nullptr;
  tagSBUTTON* LastSelectedButton = nullptr;
  // Timing and mode
  int32_t Countdown = 0;
  int32_t Mode = PlayWaitClick;
  int32_t ReturnMode = 0;
  int32_t TextSpeed = 3;
  int32_t AutoTextSpeed = 1;
  int32_t AutoPageWait = 0;
  int32_t SpareOption = 0;
  int32_t TypingSpeed = 1;  // typing speed in force
  int32_t TypingCounter = 0;
  // Modes and options
  bool AutoMode = false;
  int32_t ScreenEffect = 0;
  bool SkipReadOnly = false;
  bool StartupLatch = false;
  bool Animate = false;
  int32_t TextColor = 15;
  // Resources (owned where noted by the code that creates them)
  std::string VoicePackPath;
  platform::SoundLibrary* Sound = nullptr;  // handed in by the host, not owned; none: silent
  TBal* CursorBal = nullptr;
  TMBF* NamePlates = nullptr;
  Owned<TMenuMan> ScriptMenu;   // '.20' to '.21'
  Owned<TMenuMan> ScriptMenu2;  // '.22' to '.23'
  int16_t TextButtonX = 0, TextButtonY = 0, TextButtonStepX = 0, TextButtonStepY = 0;
  tagWINPAGE* CurrentPage = nullptr;  // a slot of State.Pages, or none
  int32_t MoveTargetX = 0, MoveTargetY = 0, MoveStepX = 0, MoveStepY = 0;
  // Current text record
  ScenarioRecord CurrentText;
  // Call stack and speaker
  std::vector<tagCALLDATA> CallStack;  // newest last
  std::string SpeakerName;
  tagTXTLAYOUT* Layout = nullptr;
  // Name-table images
  std::vector<uint8_t> FlagNames;
  std::vector<uint8_t> RegisterNames;
  bool FlagNamesLoaded = false;
  bool RegisterNamesLoaded = false;
  // Skip state
  bool SkipOn = false;
  bool TransitionsOff = false;
  // Transition working state (not saved); effects share the type, running value and target
  static constexpr int32_t kRowShiftEntries = 64;
  static constexpr int32_t kWaveEntries = 256;
  int32_t TransType = 0;
  int32_t TransTarget = 0;
  int32_t TransStep = 0;
  int32_t BlendMode = 0;     // of TDIBBox::Blend: 1 every other pixel, 3 every pixel
  int32_t TransValue = 0;    // alpha, zoom in 1/256, threshold or level
  int32_t TransValue2 = 0;   // fade alpha, block size or wave amplitude
  int32_t TransStep2 = 0;
  int32_t TransDivisor = 0;  // frames of the zooms
  int32_t TransPos = 0;      // pixel position of the row, column and band types
  int32_t ZoomLayer = 0;     // layer of types 23 and 24
  int32_t RowShift[kRowShiftEntries] = {};
  int32_t Wave[kWaveEntries] = {};
  // Awaited animation
  SOANM* AwaitedAnimation = nullptr;
  // Strip reveal (not saved): the picture is found again by its set and name every frame.
  std::string RevealSet;
  std::string RevealName;
  int32_t RevealPos = 0;
  char RevealKind = 0;  // 'H'
  // Frame animation (not saved).
  std::string FrameAnimName;  // the entry, looked up again for every frame
  bool FrameAnimLoop = false;
  tagFRAMEANIMHEADER FrameAnimHeader;
  uint32_t FrameAnimCurrent = 0;  // the frame held decoded, to be shown next
  uint32_t FrameAnimEntryStart = 0;
  uint32_t FrameAnimEntrySize = 0;
  std::vector<uint8_t> FrameAnimStream;
  std::vector<uint8_t> FrameAnimPixels;
  uint32_t FrameAnimLastTime = 0;
  // Backlog ring: 256 entries of 64 bytes; the write index counts every entry written
  // since the last clear (entry write mod 256 is the next), the count is 0-256. Both are
  // stored raw in save files and read as u32.
  std::unique_ptr<uint8_t[]> Backlog;
  int32_t BacklogWrite = 0;
  int32_t BacklogCount = 0;
  // The voice icons of the page shown (state 0 pending, 1 shown, 2 hovered); not saved.
  struct tagVOICEICON {
    int32_t Index = 0;
    int32_t State = 0;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // screen coordinates, right and bottom exclusive
    const uint8_t* Voice = nullptr;                    // the 20-byte reference inside its entry
  };
  tagVOICEICON VoiceIcons[kVoiceIconSlots];
  int32_t VoiceIconCount = 0;
  int32_t HoveredVoiceIcon = -1;
  tagTXTLAYOUT* BacklogLayout = nullptr;  // the compositor's layout "History" while open
  // The backlog's scroll bar (LoadScrollBar).
  Owned<TMenuMan> ScrollBar;
  // Archive readers, handed over by the host and owned by the player
  std::unique_ptr<TArcLoad> ScenarioArchive;
  std::unique_ptr<TArcLoad> DataArchive;
  std::unique_ptr<TArcLoad> PictureArchive;
  // Text identity
  uint32_t TextId = 0;
  // Work surfaces, layer pictures and the rule picture: units of the compositor, made and
  // deleted by the player. The compositor must outlive the player.
  TDIBUnit* Bg = nullptr;
  TDIBUnit* Msg = nullptr;
  TDIBUnit* Work = nullptr;
  TDIBUnit* Fade = nullptr;
  std::unique_ptr<TDIBUnit> FaceBack;  // what lies behind the face, made again for each drawing
  std::unique_ptr<TDIBUnit> PlateTextBack;  // what lies behind the plate text, likewise
  TDIBUnit* LayerUnits[kLayerCount] = {};
  TDIBUnit* RuleMask = nullptr;
  // Sprite animations of the scene.
  struct SoanmDelete {
    void operator()(SOANM* anim) const;
  };
  std::vector<std::unique_ptr<SOANM, SoanmDelete>> Animations;
  // Where the player's own messages go (not owned; none when null).
  platform::MessageBoxes* Messages = nullptr;
  // Present and read state
  bool Dirty = false;
  bool TextRead = false;  // the current text was read before
  // Music, menu value, thumbnail and screen sizes, timers, compositor and clock
  int32_t MusicTrack = 0;
  int32_t MenuValue = 0;
  int32_t ThumbWidth = 0, ThumbHeight = 0, ThumbBytes = 0;
  int32_t ScreenWidth = 0, ScreenHeight = 0;
  int32_t TimerStart = 0, Deadline = 0;
  TDIBBox* Box = nullptr;
  // The millisecond clock of the timers, handed in by the host, not owned; none: timers never wait.
  platform::Clock* Clock = nullptr;
  // Scenario file and save title
  std::string ScenarioName;  // the file in the buffer, as named by the jump or start that loaded it
  std::string SaveTitle;
  // Persistent tables
  uint8_t VoiceMuteBits[kVoiceMuteSize] = {};
  int16_t Registers[kRegisterCount] = {};
  uint8_t Flags[kFlagCount] = {};
  uint8_t CgSeenTable[kCgSeenSize] = {};
  uint8_t ScenarioSeenTable[kScenarioSeenSize] = {};
  uint8_t ReadMarks[kReadMarkSize] = {};
  // Picture sets preloaded by the scenario
  std::vector<std::string> PreloadedSets;
  // Message windows and typing: the link words of the page, the hovered one and the screen
  // under its underline (a compositor unit); the "[L" capture.
  std::vector<std::unique_ptr<LINKWORDS>> LinkWords;
  LINKWORDS* HoveredLinkWord = nullptr;
  TDIBUnit* LinkUnderlay = nullptr;
  std::unique_ptr<LINKWORDS> CaptureWord;
  int16_t CaptureFlag = 0;  // 'L' while a "[L" word is captured
  static constexpr size_t kCaptureSize = 128;
  char CaptureBuffer[kCaptureSize] = {};
  size_t CapturePos = 0;
  // The two wait icons (LoadCursors); no click icon when the cursor file lacks its sequence.
  std::unique_ptr<SOANM, SoanmDelete> ClickIcon;
  std::unique_ptr<SOANM, SoanmDelete> PageIcon;

 private:
  // Reads a scenario entry whole; false when it is missing, unreadable or too large.
  bool ReadScenarioEntry(const std::string& name, std::vector<uint8_t>& data, int32_t& index);
  // Makes `data` the file in the script buffer, growing the buffer when it is too small.
  void TakeFile(const std::vector<uint8_t>& data);
  // Searches `file` from its start for the label; the offset after it, or -1.
  static int64_t FindLabel(const uint8_t* file, size_t size, const std::string& label);
  // Skips records from the read position to the first '.' with one of the sub-commands.
  void SkipToDot(bool elseToo);
  void RunModeAction(bool& again);
  // Types a ruby link word whose "[" d1 d2 was read; false when the text ended inside it.
  bool TypeRubyWord(tagTXTLAYOUT* layout, const char* t, size_t& pos, int32_t d1, int32_t d2, int32_t& counted);
  // A stop inside the text: while skipping the player runs on; otherwise it waits in `wait` and
  // the host hears of the pause.
  void PauseOrSkip(PlayMode wait);
  // The end of what one step typed: the line goes on from `pos` next time.
  void EndTypedRun(tagTXTLAYOUT* layout, size_t pos);
  // Reads and decodes frame `frame` from the data archive's open entry handle.
  void ReadAnimationFrame(uint32_t frame);
  // A new instance of the sequence of the file, named `name`, appended to the animation list.
  SOANM* NewPartAnimation(TBal* bal, int32_t sequence, const std::string& name);
  // The "PAnm\" file of that name from the data archive; null when it is missing.
  TBal* LoadPartAnimationFile(const std::string& file);
  void CallScenarioEnd();
  // Buttons: the next save record (none beyond the last), the text-button drawing, the list.
  tagBUTTONSAVE* TakeButtonSaveRecord();
  // False when the button's layouts are missing or lack their window pictures.
  bool MakeTextButton(std::unique_ptr<tagSBUTTON> button, tagBUTTONSAVE* save);
  bool TextButtonLayouts(const std::string& name, tagTXTLAYOUT*& layout, tagTXTLAYOUT*& focusLayout);
  void DrawTextButtonPictures(tagSBUTTON& button, tagTXTLAYOUT* layout, tagTXTLAYOUT* focusLayout);
  // A picture-set, animated or cell-group button drawn and added to the list; false (the button
  // dropped) when its set or file is missing.
  bool PlaceButton(std::unique_ptr<tagSBUTTON> button);
  // The animation file of an animated button: the compositor's, else "DATA\" + name.
  TBal* ButtonAnimationFile(const std::string& name);
  // The animation file of a cell-group or multi-cell button: the compositor's, else "DATA\" +
  // name when the data archive holds it; no message when neither has it.
  TBal* CellButtonFile(const std::string& name);
  void DropButtonRecord(size_t index);
  void AddButton(std::unique_ptr<tagSBUTTON> button);
  void ReleaseButton(tagSBUTTON* button);
  size_t HoveredIndex() const;  // the list size when none is hovered

  // Script buffer: the file lies at its start; ReadPos always points at a record of it.
  std::unique_ptr<uint8_t[]> Buffer;
  int32_t Capacity = 0;
  size_t FileBytes = 0;
  size_t ReadPos = 0;
  int RecordBudget = kRecordsPerStep;
};
