// Waits, auto mode and skip mode: the wait modes with their icons, the frame countdown that
// times them, what a click does to a wait and what happens when one ends by itself.
#include <algorithm>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "player/scnplay.h"
#include "resources/bal.h"

namespace {

// "クリック": the one sequence of the cursor file that both wait icons play.
constexpr const char* kClickSequence = "\x83\x4e\x83\x8a\x83\x62\x83\x4e";
// "ページ送り"
constexpr const char* kPageIconName = "\x83\x79\x81\x5b\x83\x57\x91\x97\x82\xe8";
constexpr const char* kCursorEntry = "DATA\\Cursor.bal";

int32_t ClampSpeed(int32_t v) { return v == -1 ? -1 : v < 0 ? 0 : v > 100 ? 100 : v; }

// Places a stopped icon and starts its sequence from the first frame.
void StartIcon(SOANM* icon, int32_t x, int32_t y) {
  icon->X = x;
  icon->Y = y;
  icon->Frame = 0;
  icon->Wait = 0;
}

}  // namespace

void TScnPlay::StopWaitIcon(SOANM* icon) {
  if (!icon) return;
  if (Box) Box->EraseAnim(icon);
  icon->Frame = -1;
}

void TScnPlay::ClickIconPosition(int32_t& x, int32_t& y) const {
  // The layout's pen is already in screen coordinates (the window picture's position is in it).
  if (Layout->CharPos < 2 * Layout->Columns) {
    x = Layout->PenX;
    y = Layout->PenY;
  } else {
    x = Layout->LineStartX;
    y = Layout->PenY + Layout->LineSpacing - Layout->Font->Height;
  }
}

void TScnPlay::ClickWaitStep() {
  if (!Layout) return;
  if (ClickIcon && !Skipping) {
    if (ClickIcon->Frame == -1) {
      int32_t x = 0, y = 0;
      ClickIconPosition(x, y);
      // The icon erases itself to the screen as it is now: "Msg" was taken before the window's
      // frame or this page's text was drawn.
      CaptureScreen();
      StartIcon(ClickIcon.get(), x + 8, y);
      if (Box) Box->EraseSource = Msg;
      Countdown = AutoMode ? 15 : 0;
    }
    if (Box) Box->StepAnim(ClickIcon.get());
    Dirty = true;
  }
  if (AutoMode && !IsVoicePlaying()) {
    if (Countdown == 0) {
      Countdown = 4;
      Mode = PlayRun;
      StopWaitIcon(ClickIcon.get());
    } else {
      --Countdown;
    }
  }
}

// Ends a page wait by itself: the next page begins with an empty window and no speaker.
void TScnPlay::EndPageWait() {
  Mode = PlayRun;
  ClearVoiceReference();
  ClearPageText();
}

void TScnPlay::ClearPageText() {
  if (Layout) {
    Layout->NamePlateText.clear();
    Layout->Line = 0;
    Layout->CharPos = 0;
  }
  if (CurrentPage) {
    CurrentPage->SpeakerName[0] = 0;
    CurrentPage->RecordCount = 0;
  }
}

void TScnPlay::PageWaitStep() {
  if (!Layout) return;
  Layout->Line = 0;
  if (Skipping) StopWaitIcon(PageIcon.get());
  if (PageIcon && !Skipping) {
    if (PageIcon->Frame == -1) {
      StartIcon(PageIcon.get(), Box->ColumnX(Layout, Layout->Columns - 1), Box->LineY(Layout, Layout->Lines - 1));
      Box->CopyUnit(Msg, nullptr);
      Box->EraseSource = Msg;
      Countdown = AutoMode ? 2 * AutoPageWait : 0;
    }
    if (Animate) Box->StepAnim(PageIcon.get());
    Dirty = true;
  }
  if (AutoMode) {
    if (IsVoicePlaying()) {
      if (Countdown > 0) --Countdown;
    } else if (Countdown == 0) {
      TypingSpeed = AutoTextSpeed;
      StopWaitIcon(PageIcon.get());
      EndPageWait();
      return;
    } else {
      --Countdown;
    }
  }
  if (Skipping) EndPageWait();
}

void TScnPlay::CornerWaitStep() {
  if (!PageIcon || !Box) return;
  if (PageIcon->Frame == -1) {
    StartIcon(PageIcon.get(), ScreenWidth - 48, ScreenHeight - 48);
    Box->CopyUnit(Msg, nullptr);
    Box->EraseSource = Msg;
  }
  Box->StepAnim(PageIcon.get());
  Dirty = true;
}

void TScnPlay::WaitAnimationStep() {
  if (!AwaitedAnimation) {
    Mode = PlayWaitClick;
    Advance();
    return;
  }
  if (AwaitedAnimation->Frame != -1) return;
  if (Box) Box->CopyUnit(Bg, nullptr);
  AwaitedAnimation = nullptr;
  Mode = PlayWaitClick;
  Advance();
}

// The icon of a click or corner wait comes off the screen: the click icon for the click wait,
// the page icon that the corner wait shows for the corner wait.
void TScnPlay::RemoveWaitIcon() { StopWaitIcon((Mode == PlayCornerWait ? PageIcon : ClickIcon).get()); }

void TScnPlay::Advance() {
  ClearVoiceReference();
  if (Mode == PlayTimedWait) {
    Countdown = std::min(Countdown, int32_t(2));
    return;
  }
  if (Mode == PlayClickWait || Mode == PlayCornerWait) {
    RemoveWaitIcon();
    Mode = PlayWaitClick;
  } else if (Mode == PlayPageWait) {
    StopWaitIcon(PageIcon.get());
    ClearPageText();
    Dirty = true;
    Mode = PlayWaitClick;
  }
  if (Mode == PlayWaitClick) {
    StopVoice();
    ResumeReading();
    return;
  }
  if (Mode == PlayTyping) {
    // The typing step draws the rest of the line at once.
    Skipping = true;
    TypingSpeed = 0;
  }
}

void TScnPlay::AdvanceAuto() {
  ClearVoiceReference();
  if (Mode == PlayClickWait || Mode == PlayCornerWait) {
    RemoveWaitIcon();
    if (Layout) Layout->Line += 1;
  } else if (Mode == PlayPageWait) {
    StopWaitIcon(PageIcon.get());
    ClearPageText();
  }
  if (Layout && !Frameless) Layout->Line = 0;
  ResumeReading();
}

void TScnPlay::ResumeReading() {
  Mode = PlayRun;
  TypingCounter = 0;
  Running = true;
  TypingSpeed = AutoMode ? AutoTextSpeed : TextSpeed;
  Skipping = false;
}

// The scene's animations, then the animated choice buttons.
void TScnPlay::AnimateTick() {
  if (Mode == PlayTransition || Mode == PlayEffect || !Box) return;
  // A window picture shown over the scene goes back over each cell an animation drew under it.
  TDIBUnit* window = WindowShown && !WindowHiddenByUser && Layout ? Layout->WindowPicture : nullptr;
  for (auto& anim : Animations) {
    // Only a cell drawn in this tick is covered again: a frame that is only waiting drew
    // nothing, and blending the window twice would darken it.
    Box->LastCellRect = tagDIRTYRECT();
    if (Box->StepAnim(anim.get())) {
      if (window && !Box->LastCellRect.IsEmpty()) Box->BlendOverLastCell(window, Layout->WindowX, Layout->WindowY);
      WindowTick();
    } else {
      anim->Frame = -1;  // ended, or holding its last picture
    }
  }
  TickButtonAnimations();
}

void TScnPlay::LoadCursors() {
  if (!CursorBal && Box) {
    CursorBal = Box->FindBal("CURSOR");
    if (!CursorBal && DataArchive && DataArchive->Find(kCursorEntry)) {
      CursorBal = Box->AddBal(DataArchive->Handle, "CURSOR");  // the file closes the handle
      DataArchive->Detach();
    }
  }
  if (!NamePlates && Box) NamePlates = Box->FindMBF("NAMES");
  if (!CursorBal) return;
  const int sequence = CursorBal->IndexOfSequence(kClickSequence);
  // A stopped icon is not on the screen; what it showed went with the screen it was on.
  auto stop = [](SOANM* icon) {
    icon->Frame = -1;
    icon->Wait = -1;
    icon->Shown = nullptr;
  };
  auto make = [&](const char* name, int32_t seq) {
    std::unique_ptr<SOANM, SoanmDelete> icon(new SOANM());
    icon->SetBal(CursorBal);
    icon->SetName(name);
    icon->Sequence = seq;
    stop(icon.get());
    return icon;
  };
  if (ClickIcon) {
    stop(ClickIcon.get());
  } else if (sequence >= 0) {
    ClickIcon = make(kClickSequence, sequence);
  }
  if (PageIcon) {
    stop(PageIcon.get());
  } else {
    PageIcon = make(kPageIconName, sequence);
  }
}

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
