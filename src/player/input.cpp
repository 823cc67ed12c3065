// Pointer and key input. Presses and moves are only stored here and handled at the start of
// the next step iteration, so that all game logic runs inside Step; releases, keys and the
// wheel act at once.
#include "menus/tmenuman.h"
#include "player/scnplay.h"

namespace {

// Any other button number is treated as the middle button: after the script menus have seen it, it
// neither advances the text nor hides the window.
constexpr int kLeft = 0;
constexpr int kRight = 1;

constexpr uint16_t kKeyReturn = 0x0D;
constexpr uint16_t kKeyControl = 0x11;
constexpr uint16_t kKeySpace = 0x20;
constexpr uint16_t kKeyUp = 0x26;
constexpr uint16_t kKeyDown = 0x28;
constexpr uint16_t kKeyPad0 = 0x60;
constexpr uint16_t kKeyPad2 = 0x62;
constexpr uint16_t kKeyPad8 = 0x68;

// The backlog scroll bar's slider: its value is the first entry shown.
constexpr int32_t kBacklogSlider = 2;

}  // namespace

// There is one slot for a press, not a list: a second press before the next step replaces the
// first.
void TScnPlay::MouseDown(int button, uint8_t shift, int32_t x, int32_t y) {
  if (SwallowNextPress) {
    // The press that follows a load belongs to the screen that loaded the game.
    SwallowNextPress = false;
    // A press still queued from before the load is dropped too, or it would act on the loaded
    // scene.
    ClickQueued = false;
    return;
  }
  QueuedButton = uint8_t(button);
  ShiftState = shift;
  PointerX = x;
  PointerY = y;
  ClickQueued = true;
}

// The pointer position is shared with MouseDown, so a queued press is handled where the pointer is
// at the step, which may differ from where the button went down.
void TScnPlay::MouseMove(uint8_t shift, int32_t x, int32_t y) {
  PointerX = x;
  PointerY = y;
  ShiftState = shift;
  MoveQueued = true;
}

void TScnPlay::MouseUp(int button, uint8_t shift, int32_t x, int32_t y) {
  if (BacklogOpen && ScrollBar) ScrollBar->MouseUp(this, button, shift, x, y);
}

// All moves since the last step count as one, at the newest position. The flag is cleared before
// the Running test, so a move made while stopped is not kept for later.
void TScnPlay::HandleMove() {
  if (!MoveQueued) return;
  MoveQueued = false;
  if (!Running) return;
  if (BacklogOpen) {
    if (ScrollBar) {
      // The value from before the move tells whether the drag changed the first entry shown; only
      // then is the page drawn again, while the bar is redrawn for every move it takes.
      const int32_t first = ScrollBar->GetSliderValue(kBacklogSlider);
      if (ScrollBar->MouseMove(this, ShiftState, PointerX, PointerY)) {
        if (ScrollBar->GetSliderValue(kBacklogSlider) != first) DrawBacklogPage();
        ScrollBar->Draw();
        Dirty = true;
        return;
      }
    }
    if (HoverVoiceIcon(PointerX, PointerY)) Dirty = true;
    return;
  }
  // Tested after the backlog branch, so that the backlog still follows the pointer while the
  // player is suspended.
  if (Suspended) return;
  if (ScriptMenu && ScriptMenu->MouseMove(this, ShiftState, PointerX, PointerY)) {
    Dirty = true;
    if (ScriptMenu2) ScriptMenu2->Draw();  // the first menu drew over it
  }
  if (ScriptMenu2 && ScriptMenu2->MouseMove(this, ShiftState, PointerX, PointerY)) Dirty = true;
  HoverTest(PointerX, PointerY);
}

// The order of the tests decides who gets the press, and each early return uses it up: a press
// during a transition is lost, not held until the transition ends.
void TScnPlay::HandleClick() {
  if (!ClickQueued) return;
  ClickQueued = false;
  if (!Running) return;
  const int button = QueuedButton;

  if (Mode == PlayFrameAnimation) {
    if (button == kRight) {
      EndFrameAnimation();
      Mode = PlayRun;
    }
    return;
  }
  if (BacklogOpen) {
    if (button == kRight) {
      CloseBacklog();
    } else if (ScrollBar && ScrollBar->MouseDown(this, button, ShiftState, PointerX, PointerY)) {
      ScrollBar->Draw();
      Dirty = true;
    } else {
      ReplayHoveredVoiceIcon();
    }
    return;
  }
  if (Suspended) return;
  // While skipping, a right press only stops the skip; hiding the window takes another one.
  if (button == kRight && SkipOn) {
    SetSkip(false);
    return;
  }
  if (Mode == PlayTransition || Mode == PlayEffect) return;

  // The script menus see every press first; their selections jump and advance themselves.
  if (ScriptMenu) ScriptMenu->MouseDown(this, button, ShiftState, PointerX, PointerY);
  if (ScriptMenu2) ScriptMenu2->MouseDown(this, button, ShiftState, PointerX, PointerY);

  if (button == kLeft) {
    // The press that brings the window back does nothing else, so no text is passed unseen.
    if (WindowHiddenByUser) {
      ToggleWindowHidden();
      return;
    }
    if (HoveredButton) {
      // A non-zero answer from the host keeps the button from being selected, and the press does
      // not advance the text either.
      if (auto veto = OnButtonClick; veto && veto(HoveredButton) != 0) return;
      SelectButton(HoveredButton);
      return;
    }
    if (HoveredLinkWord) {
      if (auto f = OnLinkWordClick) f(HoveredLinkWord->Text);
      return;
    }
    Advance();
    return;
  }
  // Right or middle press.
  if (GalleryMode || ScriptMenu) return;
  if (button == kRight && Mode != PlayChoice && CurrentPage && CurrentPage->LayoutIndex == 0) ToggleWindowHidden();
}

// An open backlog blocks every key here, but KeyUp does not test for it, so letting go of Control
// still ends the skip.
void TScnPlay::KeyDown(uint16_t key, uint8_t) {
  if (!Running || BacklogOpen) return;
  if (key == kKeyControl) {
    if (WindowHiddenByUser) return;
    StartSkipByKey();
    // This runs even when StartSkipByKey declines, so Control at a wait moves past it on unread
    // text as well.
    if (Mode == PlayClickWait || Mode == PlayPageWait || Mode == PlayCornerWait) Advance();
    return;
  }
  if (Mode == PlayChoice) {
    if (key == kKeyDown || key == kKeyPad2)
      FocusNextButton();
    else if (key == kKeyUp || key == kKeyPad8)
      FocusPrevButton();
    else if (key == kKeyReturn || key == kKeyPad0)
      SelectButton(FocusedButton);
    return;
  }
  if ((key == kKeyReturn || key == kKeySpace) && !WindowHiddenByUser) Advance();
}

void TScnPlay::KeyUp(uint16_t key, uint8_t) {
  if (Running && key == kKeyControl) StopSkipByKey();
}

void TScnPlay::StartSkipByKey() {
  // Tested before StopVoice, so that a refused skip leaves the voice playing.
  if (SkipReadOnly && !TextRead) return;
  StopVoice();
  SetSkip(true);
  NotifyWindowState();
}

void TScnPlay::StopSkipByKey() {
  SetSkip(false);
  NotifyWindowState();
}

void TScnPlay::WheelDown() {
  if (!Running) return;
  if (BacklogOpen) {
    if (!ScrollBar) return;
    ScrollBar->SetSliderValue(kBacklogSlider, ScrollBar->GetSliderValue(kBacklogSlider) + 1);
    DrawBacklogPage();
    ScrollBar->Draw();
    return;
  }
  if (!Suspended && !WindowHiddenByUser) Advance();
}

void TScnPlay::WheelUp() {
  if (!BacklogOpen || !ScrollBar) return;
  const int32_t first = ScrollBar->GetSliderValue(kBacklogSlider);
  // At the first entry there is nothing above to show, so neither page nor bar is redrawn; from 3
  // one notch goes to 2.
  if (first <= 0) return;
  ScrollBar->SetSliderValue(kBacklogSlider, first - 1);
  DrawBacklogPage();
  ScrollBar->Draw();
}
