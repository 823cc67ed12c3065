#include "player/scnplay.h"

#include <cstring>

#include "graphics/dibbox.h"

TScnPlay::TScnPlay() {
  Buffer = std::make_unique<uint8_t[]>(kInitialBufferSize);
  Capacity = kInitialBufferSize;
  Backlog = std::make_unique<uint8_t[]>(kBacklogSize);
  ClearHistory();
  ClearFlagsAndRegisters();
}

// The archive readers, the buffers and the lists are owned members and go with the object;
// what the compositor made is handed back to it by the areas that made it.
TScnPlay::~TScnPlay() {
  FreeAnimations();
  FreeWorkSurfaces();
}

void TScnPlay::AttachBox(TDIBBox* box) {
  if (Box || !box) return;
  Box = box;
  ScreenWidth = box->ScreenWidth;
  ScreenHeight = box->ScreenHeight;
  ThumbWidth = 160;
  ThumbHeight = 120;
  ThumbBytes = ((ThumbWidth * 3 + 3) & ~3) * ThumbHeight;
  CreateWorkSurfaces();
}

void TScnPlay::CallScenarioEnd() {
  if (auto f = OnScenarioEnd) f(0);  // a copy: the handler may set the slot anew
}

void TScnPlay::RunModeAction(bool& again) {
  again = false;
  switch (Mode) {
    case PlayWaitClick:
      if (Skipping) AdvanceAuto();
      // Also after a skip has ended the wait: with auto mode on, a click wait lasts 4 steps.
      if (!IsVoicePlaying() && AutoMode) {
        Countdown = 4;
        Mode = PlayTimedWait;
      }
      break;
    case PlayRun:
      again = RunRecords();
      break;
    case PlayTyping:
      TypeStep();
      DrawWindowExtras();
      again = TextSpeed == 0;
      break;
    case PlayTransition:
      TransitionStep();
      break;
    case PlayMoveLayer:
      MoveLayerStep();
      break;
    case PlayTimedWait:
      if (Countdown == 0) AdvanceAuto();
      break;
    case PlayWaitAnimation:
      WaitAnimationStep();
      break;
    case PlayClickWait:
      ClickWaitStep();
      break;
    case PlayPageWait:
      PageWaitStep();
      break;
    case PlayTimerWait:
      TimerWaitStep();
      break;
    case PlayReveal:
      RevealStep();
      break;
    case PlayFrameAnimation:
      FrameAnimationStep();
      break;
    case PlayEffect:
      EffectStep();
      break;
    case PlayCornerWait:
      CornerWaitStep();
      break;
    case PlayEnded:
      Suspended = true;
      CallScenarioEnd();
      break;
    default:  // PlayChoice, PlayMovie and unused values: nothing
      break;
  }
}

void TScnPlay::Step(bool animate) {
  RepaintPending = false;
  RecordBudget = RecordsPerStep;
  for (int iteration = 0; iteration < kIterationsPerStep; ++iteration) {
    Animate = animate;
    HandleMove();
    HandleClick();
    if (!Running || Suspended || WindowHiddenByUser) {
      if (Dirty) Present();
      return;
    }
    Skipping = SkipOn;
    if (Skipping) TypingSpeed = 0;
    if (Countdown < 0)
      ++Countdown;
    else if (Countdown > 0)
      --Countdown;
    bool again = false;
    RunModeAction(again);
    if (!again || RecordBudget <= 0) break;
  }
  if (animate) AnimateTick();
  if (Dirty) Present();
}

void TScnPlay::Present() {
  if (RepaintPending) {
    if (auto f = OnRepaint) f(this);
    RepaintPending = false;
  }
  if (auto f = OnPresentHook) f(this);
  if (auto f = OnPresent) f(this);
  Dirty = false;
}

void TScnPlay::SetScreenEffect(int32_t level) { ScreenEffect = level < 0 ? 0 : level > 2 ? 2 : level; }

void TScnPlay::SetSuspended(bool suspended) {
  if (Suspended == suspended) return;
  Suspended = suspended;
  if (!suspended) {
    ClickQueued = false;
    HoverTest(PointerX, PointerY);
  }
}
