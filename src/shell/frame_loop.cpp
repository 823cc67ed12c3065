// The frame loop: one frame per idle call, stretched to 33 ms; the mode dispatch; presentation.
#include "platform/clock.h"
#include "platform/window.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "shell/main.h"

bool TMainForm::IdleFrame() {
  if (FNotShown) return true;  // nothing runs until the window is shown
  platform::Clock& clock = Services.clock;
  FFrameStart = clock.Now();
  FrameDispatch();
  UpdateMovie();
  WriteEarnedTables();
  FFrameDeadline = FFrameStart + kFrameMs;
  uint32_t now = clock.Now();
  FFrameStart = now;
  // Unsigned comparisons throughout: when the count wraps, that one frame counts as late.
  if (now > FFrameDeadline) return false;  // late: no sleep, no extra steps
  if (PlayerSkipping()) {
    // The rest of the frame goes to further steps without animation, 1 ms apart.
    while (now + 1 < FFrameDeadline) {
      PlayerStep(false);
      clock.Sleep(1);
      now = clock.Now();
      FFrameStart = now;
    }
  } else if (now + 1 < FFrameDeadline) {
    clock.Sleep(FFrameDeadline - now);
  }
  return false;
}

void TMainForm::FrameDispatch() {
  FInFrame = true;
  switch (FMode) {
    case smNone:
      FInFrame = false;
      return;
    case smStartUp:
      StartUpStep();
      FInFrame = false;
      return;
    case smMovie:
      if (!MoviePlaying()) {
        // The scenario's movie has ended: back to the game, which steps once more below.
        ResumePlayer();
        PlayerStep(true);
        FMode = smGame;
      }
      break;
    case smTitle: TitleStep(); break;
    case smSaveLoad: SavePanelIdle(); break;
    default: break;
  }
  if (!MoviePlaying()) PlayerStep(true);
  FInFrame = false;
}

void TMainForm::StartUpStep() {
  FFullScreen = false;
  if (FullScreenSetting() == 1) SetFullScreen();
  // The window always has its handle by now: straight to the title with the opening movie.
  GoToTitle(true);
}

void TMainForm::FormPaint() {
  if (FBox) FBox->PaintAll(Services.screen, nullptr);
}

void TMainForm::PresentToWindow() {
  if (FBox) FBox->PaintDirty(Services.screen);
}

bool TMainForm::MoviePlaying() const { return FBox && FBox->MoviePlaying; }

// --- parts of the frame whose subsystems are still to come ---

void TMainForm::RequestRedraw() {
  if (FPlayer) FPlayer->Dirty = true;
}

void TMainForm::PlayerStep(bool animate) {
  if (FPlayer) FPlayer->Step(animate);  // its result, if any, is not wanted
}

bool TMainForm::PlayerSkipping() const { return FPlayer && FPlayer->Skipping; }

void TMainForm::ResumePlayer() {
  if (FPlayer) FPlayer->SetSuspended(false);
}

