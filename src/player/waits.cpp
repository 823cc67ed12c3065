// Waits, auto mode and skip mode.
#include "player/scnplay.h"

namespace {
int32_t ClampSpeed(int32_t v) { return v == -1 ? -1 : v < 0 ? 0 : v > 100 ? 100 : v; }
}  // namespace

void TScnPlay::Advance() {
  ClearVoiceReference();
  if (Mode == PlayTimedWait) {
    if (Countdown > 2) Countdown = 2;
    return;
  }
  if (Mode == PlayClickWait || Mode == PlayCornerWait) Mode = PlayWaitClick;
  if (Mode == PlayPageWait) {
    Dirty = true;
    if (CurrentPage) {
      CurrentPage->RecordCount = 0;
      CurrentPage->SpeakerName[0] = 0;
    }
    Mode = PlayWaitClick;
  }
  if (Mode == PlayWaitClick) {
    Mode = PlayRun;
    TypingCounter = 0;
    Running = true;
    StopVoice();
    TypingSpeed = AutoMode ? AutoTextSpeed : TextSpeed;
    Skipping = false;
    return;
  }
  if (Mode == PlayTyping) {
    Skipping = true;
    TypingSpeed = 0;
  }
}

void TScnPlay::AdvanceAuto() {
  ClearVoiceReference();
  if (Mode == PlayPageWait && CurrentPage) {
    CurrentPage->RecordCount = 0;
    CurrentPage->SpeakerName[0] = 0;
  }
  Mode = PlayRun;
  TypingCounter = 0;
  Running = true;
  TypingSpeed = AutoMode ? AutoTextSpeed : TextSpeed;
  Skipping = false;
}

void TScnPlay::ClickWaitStep() {}
void TScnPlay::PageWaitStep() {}
void TScnPlay::CornerWaitStep() {}
void TScnPlay::WaitAnimationStep() {}
void TScnPlay::TimerWaitStep() {}
void TScnPlay::StartTimer() {}
void TScnPlay::StartTimerWait(const ScenarioRecord&) {}
void TScnPlay::AnimateTick() {}
void TScnPlay::LoadCursors() {}

void TScnPlay::SetSkip(bool on) {
  if (!Running) return;
  if (on) {
    if (StartupLatch && SkipReadOnly && !TextRead) return;
    if (!SkipOn) {
      StopVoice();
      SkipOn = true;
      NotifyWindowState();
    }
  } else {
    SkipOn = false;
    NotifyWindowState();
  }
}

void TScnPlay::SetSkipMode(bool readOnly) {
  SkipReadOnly = readOnly;
  if (readOnly && !StartupLatch) {
    Skipping = true;
    TypingSpeed = 0;
    if (Mode == PlayPageWait) Advance();
  }
}

void TScnPlay::SetAutoMode(bool on) { AutoMode = on; }

void TScnPlay::NotifyWindowState() {
  if (OnWindowState && WindowShown && CurrentPage && CurrentPage->LayoutIndex == 0) {
    auto f = OnWindowState;
    f(this);
  }
}

void TScnPlay::SetTextSpeed(int32_t v) {
  TextSpeed = ClampSpeed(v);
  TypingCounter = 0;
  Skipping = false;
}
void TScnPlay::SetAutoTextSpeed(int32_t v) {
  AutoTextSpeed = ClampSpeed(v);
  TypingCounter = 0;
  Skipping = false;
}
void TScnPlay::SetAutoPageWait(int32_t v) {
  AutoPageWait = ClampSpeed(v);
  TypingCounter = 0;
  Skipping = false;
}
void TScnPlay::SetSpareOption(int32_t v) { SpareOption = ClampSpeed(v); }
