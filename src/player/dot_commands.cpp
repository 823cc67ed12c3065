// The '.' record: conditions, waits and timers, script menus, modes and switches.
#include <algorithm>

#include "graphics/dibbox.h"
#include "graphics/txtlayout.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "player/scnplay.h"
#include "resources/mbf.h"

namespace {

// What the interpreter does after a sub-command: go on with the next record, or hand control
// back to Step, which looks at the play mode again.
constexpr bool kGoOn = true;
constexpr bool kBack = false;

// A switch byte at 3: nonzero is on; a record cut short before it is off.
bool SwitchByte(const ScenarioRecord& r) {
  uint8_t on = 0;
  r.U8(3, on);
  return on != 0;
}

}  // namespace

bool TScnPlay::DoDotCommand(const ScenarioRecord& r) {
  uint8_t sub = 0;
  r.U8(2, sub);
  ++Counts.DotCommands[sub];
  switch (sub) {
    case DotStop:
      StopScenario();
      return kBack;
    case DotIf:
      SkipUnlessCondition(r, true);
      return kGoOn;
    case DotIfNot:
      SkipUnlessCondition(r, false);
      return kGoOn;
    case DotElse:
      SkipToEndif();
      return kGoOn;
    case DotEndif:
      return kBack;
    case DotChoiceWait:
      PauseFor(PlayChoice);
      return kBack;
    case DotReturn:
      ReturnOrEnd();
      return kBack;
    case DotHideWindow:
      if (auto f = OnWindowToggle) f(false);
      return kBack;
    case DotShowWindow:
      if (auto f = OnWindowToggle) f(true);
      return kBack;
    case DotOption1:
    case DotOption2:
      if (auto f = OnScriptOption) f(0);
      return kBack;
    case DotTransitionsOff:
      TransitionsOff = true;
      return kGoOn;
    case DotTransitionsOn:
      TransitionsOff = false;
      Dirty = true;
      return kBack;
    case DotTimerStart:
      StartTimer();
      return kBack;
    case DotTimerWait:
      StartTimerWait(r);
      return kBack;
    case DotPreloadSet:
      PreloadSet(r.Str(3));
      return kBack;
    case DotReleaseSet:
      ReleaseSet(r.Str(3));
      return kBack;
    case DotOpenMenu:
      OpenScriptMenu(r.Str(3));
      return kBack;
    case DotCloseMenu:
      CloseScriptMenu();
      return kBack;
    case DotOpenMenu2:
      OpenScriptMenu2(r.Str(3));
      return kBack;
    case DotCloseMenu2:
      CloseScriptMenu2();
      return kBack;
    case DotReopenWindow:
      ReopenWindowAfterTransition = true;
      return kGoOn;
    case DotWindowFade:
      WindowFadeOff();
      return kBack;
    case DotGalleryMode:
      GalleryMode = SwitchByte(r);
      return kGoOn;
    case DotCheckItem:
      CheckMenuItem(r.Str(3));
      return kGoOn;
    case DotUncheckItems: {
      const std::string name = r.Str(3);
      UncheckMenuItems(name);
      return name.empty() ? kBack : kGoOn;
    }
    case DotMenuValue:
      SetMenuValue(r);
      return kGoOn;
    case DotReplayMode:
      ReplayMode = SwitchByte(r);
      return kGoOn;
    case DotIfSeen:
      if (!IsScenarioSeen(r.Str(3))) SkipToElse();
      return kGoOn;
    case DotIfNotSeen:
      if (IsScenarioSeen(r.Str(3))) SkipToElse();
      return kGoOn;
    case DotDisableItem:
      DisableMenuItem(r.Str(3));
      return kGoOn;
    case DotMovie:
      if (auto f = OnMovie) f(r.Str(3));
      return kBack;
    case DotFrameAnimation:
      StartFrameAnimation(r);
      return kBack;
    case DotReplayReturn:
      if (ReplayMode && !CallStack.empty()) ReturnFromCall();
      return kBack;
    case DotLayerSwap:
      LayerSwap();
      return kBack;
    case DotCornerWait:
      Mode = PlayCornerWait;
      return kBack;
    case DotMenuPart:
      DrawMenuPart(r.Str(3));
      return kGoOn;
    case DotMoveLayer:
      MoveLayer(r);
      return kBack;
    case DotAnimationWait:
      PauseFor(PlayWaitAnimation);
      return kBack;
    case DotHideWindows:
      HideWindows();
      return kBack;
    default:  // 7, 8, 15, 38, 39, 45 and above: nothing
      return kBack;
  }
}

// IF ('.1') runs its branch when the condition holds, IF-NOT ('.2') when it does not. A form
// other than a flag, a register or a seen file, or one cut short, skips nothing.
void TScnPlay::SkipUnlessCondition(const ScenarioRecord& r, bool runWhen) {
  bool known = false;
  const bool holds = TestCondition(r, known);
  if (known && holds != runWhen) SkipToElse();
}

// The choice wait ('.5') and the animation wait ('.43'): the transition switches go back to
// their defaults, the choice wait draws the script menus again, and the host hears of the pause.
void TScnPlay::PauseFor(PlayMode mode) {
  TransitionsOff = false;
  ReopenWindowAfterTransition = false;
  Dirty = true;
  if (mode == PlayChoice) RedrawScriptMenus();
  Mode = mode;
  if (auto f = OnTextPause) f(this);
}

// [i16 value]: the menu value, reported to the host.
void TScnPlay::SetMenuValue(const ScenarioRecord& r) {
  int16_t v;
  if (!r.S16(3, v)) return;
  MenuValue = v;
  if (auto f = OnMenuValue) f(v);
}

bool TScnPlay::TestCondition(const ScenarioRecord& r, bool& known) {
  known = false;
  uint8_t form = 0;
  if (!r.U8(3, form)) return true;
  switch (form) {
    case 'F': {
      uint8_t sign = 0;
      int16_t index = 0;
      if (!r.U8(4, sign) || !r.S16(5, index)) return true;
      known = true;
      // A flag outside the table counts as clear.
      uint8_t value = 0;
      if (OnReadFlag) {
        if (const uint8_t* p = OnReadFlag(index)) value = *p;
      } else if (index >= 0 && size_t(index) < kFlagCount) {
        value = Flags[index];
      }
      return sign == '+' ? value != 0 : value == 0;
    }
    case 'R': {
      uint8_t kind = 0, op = 0, op2 = 0;
      int16_t a = 0, b = 0;
      if (!r.U8(4, kind) || !r.U8(5, op) || !r.U8(6, op2) || !r.S16(7, a) || !r.S16(9, b)) return true;
      known = true;
      // A register outside the table reads as 0.
      auto reg = [this](int16_t i) -> int16_t {
        return i >= 0 && size_t(i) < kRegisterCount ? Registers[i] : int16_t(0);
      };
      const int16_t left = reg(a);
      const int16_t right = kind == 'R' ? reg(b) : b;
      switch (op) {
        case '=':
          return left == right;
        case '<':
          return op2 == '=' ? left <= right : left < right;
        case '>':
          return op2 == '=' ? left >= right : left > right;
        default:  // an unknown comparison holds, like an unknown form
          return true;
      }
    }
    case '@':
      known = true;
      return IsScenarioSeen(r.Str(4));
    default:
      return true;
  }
}

void TScnPlay::SkipToDot(bool elseToo) {
  size_t pos = ReadPos;
  while (pos < FileBytes) {
    const size_t length = Buffer[pos];
    if (length == 0 || length > FileBytes - pos) break;
    if (length >= 3 && Buffer[pos + 1] == uint8_t(ScnCommand::Dot)) {
      const uint8_t sub = Buffer[pos + 2];
      if (sub == DotEndif || (elseToo && sub == DotElse)) {
        ReadPos = pos + length;
        return;
      }
    }
    pos += length;
  }
  // No ELSE or ENDIF before the end of the data: the scenario ends, and nothing of the
  // branch that was to be skipped runs.
  ReadPos = pos;
  StopScenario();
  CallScenarioEnd();
}

void TScnPlay::SkipToElse() { SkipToDot(true); }
void TScnPlay::SkipToEndif() { SkipToDot(false); }

// --- timers ---

namespace {
// The farthest deadline '.17' waits for.
constexpr int32_t kLongestTimerWait = 1000000;
}  // namespace

void TScnPlay::StartTimer() { TimerStart = Clock ? int32_t(Clock->Now()) : 0; }

// [i32 milliseconds]: a deadline from the start that '.16' noted. The clock wraps, so both the
// test here and the one of the wait compare differences.
void TScnPlay::StartTimerWait(const ScenarioRecord& r) {
  int32_t ms = 0;
  if (!Clock || !r.S32(3, ms)) return;
  Deadline = int32_t(uint32_t(TimerStart) + uint32_t(ms));
  const int32_t ahead = int32_t(uint32_t(Deadline) - Clock->Now());
  if (ahead >= 0 && ahead <= kLongestTimerWait) Mode = PlayTimerWait;
}

void TScnPlay::TimerWaitStep() {
  if (!Clock || int32_t(Clock->Now() - uint32_t(Deadline)) >= 0) Mode = PlayRun;
}

// --- preloaded picture sets ---

namespace {

// The entry's file name without its folder and extension: the name the compositor gives the set.
std::string SetNameOf(const std::string& entry) {
  std::string name = platform::SjisFileName(entry);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

void TScnPlay::PreloadSet(const std::string& entry) {
  if (!Box || !DataArchive) return;
  const std::string name = SetNameOf(entry);
  if (Box->FindMBF(name)) return;
  if (!DataArchive->Find(entry)) return;  // the archive has told of the missing entry
  const int handle = DataArchive->Handle;
  DataArchive->Detach();  // the set's loader closes the handle
  TMBF* set = Box->AddMBF(DataArchive->Path, handle, name);
  if (set->Count() == 0) {
    Box->DeleteMBF(set);  // nothing loaded: not kept where no release would reach it
    return;
  }
  PreloadedSets.push_back(name);
  // The name plates are looked for at the new-game reset, before a scenario can preload them:
  // a preloaded "NAMES" set becomes the plates here.
  if (!NamePlates) NamePlates = Box->FindMBF("NAMES");
}

void TScnPlay::ReleaseSet(const std::string& entry) {
  if (!Box) return;
  const std::string name = SetNameOf(entry);
  TMBF* set = Box->FindMBF(name);
  if (!set) return;
  DeleteSet(set);
  auto it = std::find(PreloadedSets.begin(), PreloadedSets.end(), name);
  if (it != PreloadedSets.end()) PreloadedSets.erase(it);
}

void TScnPlay::FreePreloadedSets() {
  if (Box)
    for (const std::string& name : PreloadedSets)
      if (TMBF* set = Box->FindMBF(name)) DeleteSet(set);
  PreloadedSets.clear();
}

// The name plates may come from a preloaded set: they go with it.
void TScnPlay::DeleteSet(TMBF* set) {
  if (set == NamePlates) {
    NamePlates = nullptr;
    for (int32_t i = 0; i < Box->LayoutCount(); ++i)
      if (tagTXTLAYOUT* layout = Box->LayoutAt(i)) layout->NamePlatePicture = nullptr;
    if (Box->DefaultLayout) Box->DefaultLayout->NamePlatePicture = nullptr;
    if (Layout) Layout->NamePlatePicture = nullptr;
  }
  Box->DeleteMBF(set);
}

// --- '.44' ---

void TScnPlay::HideWindows() {
  DrawBgOverScreen();
  MarkPagesNotDrawn();
  Dirty = true;
}
