// Choice buttons under the pointer and the keys: hover, focus, selection, clearing.
#include <algorithm>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "menus/tmenuman.h"
#include "platform/sound.h"
#include "player/choices.h"
#include "player/scnplay.h"
#include "resources/mbf.h"

namespace {

// The set's picture `index` at its own position moved by the button's.
TDIBUnit* SetPicture(const tagSBUTTON& b, int index, int32_t& x, int32_t& y) {
  // x and y are written only when there is a picture, so callers preset them and draw only on a
  // non-null result.
  TDIBUnit* picture = b.PictureSet ? b.PictureSet->PictureAt(index) : nullptr;
  if (picture) {
    x = picture->X + b.X;
    y = picture->Y + b.Y;
  }
  return picture;
}

// Only rewinds the animation's state and draws nothing; the frames advance when
// TickButtonAnimations steps it. Choice buttons use sequence 0 for normal, 1 for focused and 2 for
// selected.
void PlayAnimSequence(SOANM* anim, int32_t sequence) {
  if (!anim) return;
  anim->Sequence = sequence;
  anim->Frame = 0;
  anim->Wait = -1;
}

}  // namespace

// Buttons are tried in list order and the first hit takes the focus, so where two overlap the
// earlier one wins. The rectangle tests leave out the edges: with Left 100 and Right 200, x hits
// from 101 to 199.
void TScnPlay::HoverTest(int32_t x, int32_t y) {
  if (Suspended || Mode == PlayTransition || Mode == PlayWaitAnimation || Mode == PlayEffect) return;
  for (auto& owned : ButtonList) {
    tagSBUTTON* b = owned.get();
    bool hit = false;
    switch (b->Kind) {
      case ButtonText:
        if (b->Left < x && x < b->Right && b->Top < y && y < b->Bottom) {
          // A nonzero answer from the handler ends the whole test: this button gains no focus, and
          // one focused earlier keeps it.
          if (auto f = OnButtonHover; f && f(b) != 0) return;
          hit = true;
        }
        break;
      case ButtonCellGroup:
        hit = Box && Box->HitTestGroup(b->Bal, 0, b->X, b->Y, x, y);
        break;
      case ButtonAnim:
        // Once an animated button has been selected, no animated button reacts to the pointer
        // until LastSelectedButton is reset.
        hit = !LastSelectedButton && Box && Box->HitTestAnim(b->Anim.get(), x, y);
        break;
      case ButtonMultiCell:
        // For this kind Left and Right are not edges: Right is the part under the pointer,
        // negative for none, and Left is the part stored when the button last took the focus.
        b->Right = Box ? Box->HitPartOfGroup(b->Bal, b->Left, x, y) : -1;
        hit = b->Right >= 0;
        break;
      case ButtonPicture:
        hit = b->Left < x && x < b->Right && b->Top < y && y < b->Bottom;
        break;
      default:
        break;
    }
    if (hit) {
      FocusButton(b);  // the first match ends the test: no link word is looked at
      return;
    }
  }
  if (!ButtonList.empty()) UnfocusButton();
  if (!WindowHiddenByUser) HoverLinkWord(x, y);
}

void TScnPlay::FocusButton(tagSBUTTON* button) {
  if (!button) return;
  if (FocusedButton) {
    // Pointer moves within the focused button end here, so the focus sound is not repeated.
    if (FocusedButton == button) return;
    UnfocusButton();
  }
  if (Sound) Sound->RV_PlayStaticWav("focus", kMenuSoundVolume);
  HoveredButton = FocusedButton = button;
  if (!Box) return;
  switch (button->Kind) {
    case ButtonText:
      Box->AlphaComposite(nullptr, Work, button->FocusedPicture.get(), button->X, button->Y);
      Dirty = true;
      break;
    case ButtonCellGroup:
      Box->DrawGroup(nullptr, button->Bal, 1, button->X, button->Y);
      Dirty = true;
      break;
    case ButtonAnim:
      PlayAnimSequence(button->Anim.get(), 1);
      break;
    case ButtonMultiCell:
      // The script register receives the part number found by HoverTest; a register number outside
      // the table is skipped.
      if (button->Register >= 0 && size_t(button->Register) < kRegisterCount)
        Registers[button->Register] = int16_t(button->Right);
      button->Left = button->Right;
      break;
    case ButtonPicture: {
      int32_t px = 0, py = 0;
      // Picture 0 of the set is the focused look and picture 1 the normal one. The background is
      // put back at the picture's place before it is drawn.
      if (TDIBUnit* focused = SetPicture(*button, 0, px, py)) {
        Box->EraseUnit(nullptr, Box->EraseSource, focused, px, py);
        Box->DrawUnit(nullptr, focused, px, py);
      }
      Dirty = true;
      break;
    }
    default:
      break;
  }
}

void TScnPlay::UnfocusButton() {
  if (!FocusedButton) return;
  // Redraw first: the pointer cleared on the next line is what names the button to restore.
  DrawButtonNormal(FocusedButton);
  FocusedButton = HoveredButton = nullptr;
}

void TScnPlay::DrawButtonNormal(tagSBUTTON* button) {
  if (!button || !Box) return;
  switch (button->Kind) {
    case ButtonText:
      Box->AlphaComposite(nullptr, Work, button->NormalPicture.get(), button->X, button->Y);
      Dirty = true;
      break;
    case ButtonCellGroup:
      Box->DrawGroup(nullptr, button->Bal, 0, button->X, button->Y);
      Dirty = true;
      break;
    case ButtonAnim:
      // An animation already in sequence 0 runs on instead of jumping back to its first frame.
      if (button->Anim && button->Anim->Sequence != 0) PlayAnimSequence(button->Anim.get(), 0);
      break;
    case ButtonPicture: {
      int32_t px = 0, py = 0;
      if (TDIBUnit* normal = SetPicture(*button, 1, px, py)) {
        Box->EraseUnit(nullptr, Box->EraseSource, normal, px, py);
        Box->DrawUnit(nullptr, normal, px, py);
      }
      Dirty = true;
      break;
    }
    default:  // a multi-cell button keeps its drawing
      break;
  }
}

// Returns the list size when no button is hovered, which the two key handlers take as "start from
// an end".
size_t TScnPlay::HoveredIndex() const {
  for (size_t i = 0; i < ButtonList.size(); ++i)
    if (ButtonList[i].get() == HoveredButton) return i;
  return ButtonList.size();
}

void TScnPlay::FocusNextButton() {
  if (ButtonList.empty()) return;
  const size_t i = HoveredIndex();
  // With three buttons, index 2 wraps to 0; with none hovered the first is taken.
  FocusButton(ButtonList[i < ButtonList.size() ? (i + 1) % ButtonList.size() : 0].get());
}

void TScnPlay::FocusPrevButton() {
  if (ButtonList.empty()) return;
  const size_t i = HoveredIndex();
  const size_t n = ButtonList.size();
  // Adding n before subtracting keeps the unsigned index from wrapping below zero: with three
  // buttons, 0 gives (0 + 3 - 1) % 3 = 2. With none hovered the last is taken.
  FocusButton(ButtonList[i < n ? (i + n - 1) % n : n - 1].get());
}

void TScnPlay::SelectButton(tagSBUTTON* button) {
  if (!button) return;
  if (Sound) Sound->RV_PlayStaticWav("click", kMenuSoundVolume);
  // Copied because ClearButtons destroys the button, and its Target with it, before the jump.
  const std::string target = button->Target;
  HoveredButton = FocusedButton = nullptr;
  FinishTyping();
  if (button->Kind == ButtonAnim) {
    PlayAnimSequence(button->Anim.get(), 2);
    LastSelectedButton = button;
  }
  // A target starting with a dot also leaves Mode and the read position alone.
  if (!target.empty() && target[0] == '.') return;  // the buttons stay
  ClearButtons();
  JumpTo(target);  // a missing label leaves the read position after the choice wait
  Mode = PlayWaitClick;
  Advance();
}

void TScnPlay::ReleaseButton(tagSBUTTON* button) {
  button->NormalPicture.reset();
  button->FocusedPicture.reset();
  if (button->PictureSet && Box) Box->DeleteMBF(button->PictureSet);
  button->PictureSet = nullptr;
}

void TScnPlay::ClearButtons() {
  ChoiceTexts.clear();
  for (auto& owned : ButtonList) {
    tagSBUTTON* b = owned.get();
    if (Box) {
      // The erase needs NormalPicture for its area, so it has to come before ReleaseButton frees
      // it.
      if (b->Kind == ButtonText && b->NormalPicture) {
        Box->EraseUnit(nullptr, Work, b->NormalPicture.get(), b->X, b->Y);
        Dirty = true;
      } else if (b->Kind == ButtonAnim && b->Anim) {
        Box->EraseSource = Bg;
        Box->EraseAnim(b->Anim.get());
        Dirty = true;
      }
    }
    ReleaseButton(b);
  }
  ButtonList.clear();
  // These point into the list just emptied and would dangle if kept.
  HoveredButton = FocusedButton = LastSelectedButton = nullptr;
  State.ButtonCount = 0;
}

void TScnPlay::RemoveButton(const std::string& label) {
  auto it = std::find_if(ButtonList.begin(), ButtonList.end(), [&](const auto& b) { return b->Label == label; });
  if (it != ButtonList.end()) {
    tagSBUTTON* b = it->get();
    // Restored where the button was drawn, as the clearing of all buttons does.
    if (Box && b->Kind == ButtonText && b->NormalPicture) {
      Box->EraseUnit(nullptr, Work, b->NormalPicture.get(), b->X, b->Y);
      Dirty = true;
    }
    ReleaseButton(b);
    if (FocusedButton == b) FocusedButton = nullptr;
    if (LastSelectedButton == b) LastSelectedButton = nullptr;
    // The records cover only buttons marked Recorded, so the record's index is the number of
    // recorded buttons ahead of this one: for recorded, unrecorded, recorded, the third has record
    // 1. This must be counted before the erase invalidates the iterator.
    if (b->Recorded) DropButtonRecord(size_t(std::count_if(ButtonList.begin(), it, [](const auto& o) { return o->Recorded; })));
    ButtonList.erase(it);
  }
  HoveredButton = nullptr;
  if (ButtonList.empty()) FocusedButton = nullptr;
}

// The records of the later buttons move up, so that a loaded game rebuilds the live buttons.
void TScnPlay::DropButtonRecord(size_t index) {
  const size_t count = size_t(std::clamp(State.ButtonCount, int32_t(0), int32_t(SavedStateBlock::kButtonRecords)));
  if (index >= count) return;
  // With four records and index 1, records 2 and 3 move to 1 and 2, slot 3 is blanked and the
  // count becomes 3.
  for (size_t j = index; j + 1 < count; ++j) State.Buttons[j] = State.Buttons[j + 1];
  State.Buttons[count - 1] = tagBUTTONSAVE{};
  State.ButtonCount = int32_t(count - 1);
}

// Unlike ClearButtons this erases nothing, so the buttons' drawings stay on the picture.
void TScnPlay::FreeButtons() {
  for (auto& owned : ButtonList) ReleaseButton(owned.get());
  ButtonList.clear();
  HoveredButton = FocusedButton = nullptr;
  State.ButtonCount = 0;
}

void TScnPlay::FreeButtons(bool restoreScreen) {
  if (restoreScreen)
    ClearButtons();
  else
    FreeButtons();
}

void TScnPlay::TickButtonAnimations() {
  if (!Box) return;
  bool any = false;
  for (auto& owned : ButtonList)
    if (owned->Kind == ButtonAnim && owned->Anim) {
      Box->StepAnim(owned->Anim.get());
      any = true;
    }
  if (any) Dirty = true;
}
