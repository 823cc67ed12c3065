// Choices and buttons: the '$', '?' and 'B' records that make them, and their save records.
// Focus, selection and clearing are in buttons.cpp.
#include "player/choices.h"

#include <cstring>
#include <string>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "platform/sjis.h"
#include "player/scnplay.h"
#include "resources/bal.h"
#include "resources/mbf.h"

tagSBUTTON::tagSBUTTON() = default;
tagSBUTTON::~tagSBUTTON() = default;

void TScnPlay::ButtonDelete::operator()(tagSBUTTON* button) const { delete button; }

namespace {

using platform::PutSjisField;

}  // namespace

tagBUTTONSAVE* TScnPlay::TakeButtonSaveRecord() {
  const int32_t index = State.ButtonCount;
  if (index < 0 || size_t(index) >= SavedStateBlock::kButtonRecords) return nullptr;
  State.ButtonCount = index + 1;
  tagBUTTONSAVE* record = &State.Buttons[index];
  *record = tagBUTTONSAVE{};
  return record;
}

void TScnPlay::AddButton(std::unique_ptr<tagSBUTTON> button) { ButtonList.emplace_back(button.release()); }

// '$': [i16 x][i16 y][label][target][kind letter and name, or a layout name]; or '[' and the
// text-button origin and step; or a label "-" + text that removes a button; or nothing.
void TScnPlay::DoButtonRecord(const ScenarioRecord& r) {
  SetSkip(false);
  NotifyWindowState();
  if (r.Size() <= 3) {
    ++Counts.ButtonForms["$"];
    ClearButtons();
    return;
  }
  uint8_t b2 = 0, b6 = 0;
  r.U8(2, b2);
  if (b2 == '[') {
    ++Counts.ButtonForms["$["];
    int16_t ox, oy, sx, sy;
    if (!r.S16(3, ox) || !r.S16(5, oy) || !r.S16(7, sx) || !r.S16(9, sy)) return;  // cut short: nothing
    TextButtonX = ox;
    TextButtonY = oy;
    TextButtonStepX = sx;
    TextButtonStepY = sy;
    ChoiceTexts.clear();
    if (Box && Work) Box->CopyUnit(Work, nullptr);
    return;
  }
  if (r.U8(6, b6) && b6 == '-') {
    ++Counts.ButtonForms["$-"];
    RemoveButton(r.Str(7));
    return;
  }

  int16_t x = 0, y = 0;
  r.S16(2, x);
  r.S16(4, y);
  size_t next = 0;
  auto button = std::make_unique<tagSBUTTON>();
  button->X = x;
  button->Y = y;
  button->Label = r.Str(6, &next);
  button->Target = r.Str(next, &next);
  const std::string tail = r.Str(next);
  const char kind = tail.empty() ? 0 : tail[0];
  ++Counts.ButtonForms[kind == 'M' || kind == 'A' || kind == 'O' ? std::string{'$', kind} : "$T"];
  // Beyond the last save record the button still works but is not saved.
  tagBUTTONSAVE* save = TakeButtonSaveRecord();
  if (save) {
    PutSjisField(save->Label, sizeof save->Label, button->Label);
    PutSjisField(save->Target, sizeof save->Target, button->Target);
    save->X = int16_t(x);
    save->Y = int16_t(y);
  }
  if (!Box) return;

  static constexpr char kLetters[] = "MAO";  // a picture set, an animation, a cell group
  const int32_t kinds[] = {ButtonPicture, ButtonAnim, ButtonCellGroup};
  const char* letter = kind ? std::strchr(kLetters, kind) : nullptr;
  button->Recorded = save != nullptr;
  bool made = false;
  if (letter) {
    button->Name = tail.substr(1);
    button->Kind = kinds[letter - kLetters];
    if (save) {
      PutSjisField(save->Name, sizeof save->Name, button->Name);
      save->Kind = int16_t(button->Kind);
    }
    made = PlaceButton(std::move(button));
  } else {
    button->Name = tail;
    if (save) PutSjisField(save->Name, sizeof save->Name, tail);
    made = MakeTextButton(std::move(button), save);
  }
  // A button that could not be made gives its record back, so that a loaded game does not
  // rebuild it in place of a later one.
  if (!made && save) State.ButtonCount = int32_t(save - State.Buttons);
}

TBal* TScnPlay::ButtonAnimationFile(const std::string& name) {
  TBal* bal = Box->FindBal(name);
  if (!bal && DataArchive && DataArchive->Find("DATA\\" + name)) {
    bal = Box->AddBal(DataArchive->Handle, name);
    DataArchive->Detach();  // the file closed the handle
  }
  return bal;
}

// The file a cell-group or multi-cell button draws from is normally loaded by an earlier
// animated button; a game continued after a restart may not have met that button, so the
// file is also taken from "DATA\" + name when the archive holds it (silently absent otherwise).
TBal* TScnPlay::CellButtonFile(const std::string& name) {
  if (TBal* bal = Box->FindBal(name)) return bal;
  if (!DataArchive || DataArchive->IndexOf("DATA\\" + name) < 0) return nullptr;
  return ButtonAnimationFile(name);
}

bool TScnPlay::PlaceButton(std::unique_ptr<tagSBUTTON> button) {
  switch (button->Kind) {
    case ButtonPicture: {
      if (!DataArchive || !DataArchive->Find(button->Name)) return false;
      TMBF* set = Box->AddMBF(DataArchive->Path, DataArchive->Handle, button->Name);
      DataArchive->Detach();  // the set closed the handle
      TDIBUnit* normal = set ? set->PictureAt(1) : nullptr;
      if (!normal) {  // a set without its normal picture makes no button
        if (set) Box->DeleteMBF(set);
        return false;
      }
      button->PictureSet = set;
      const int32_t px = normal->X + button->X, py = normal->Y + button->Y;
      Box->DrawUnit(nullptr, normal, px, py);
      button->Left = px;
      button->Top = py;
      button->Right = px + normal->Width;
      button->Bottom = py + normal->Height;
      break;
    }
    case ButtonAnim: {
      TBal* bal = ButtonAnimationFile(button->Name);
      if (!bal) return false;
      button->Bal = bal;
      button->Anim = std::make_unique<SOANM>();
      button->Anim->SetBal(bal);
      button->Anim->SetName(button->Name);
      button->Anim->X = button->X;
      button->Anim->Y = button->Y;
      button->Anim->Sequence = 0;
      button->Anim->Frame = 0;
      button->Anim->Wait = -1;  // runs from the next animation tick
      break;
    }
    case ButtonCellGroup: {
      TBal* bal = CellButtonFile(button->Name);
      if (!bal) return false;
      button->Bal = bal;
      Box->DrawGroup(nullptr, bal, 0, button->X, button->Y);
      break;
    }
    default:
      return false;
  }
  Dirty = true;
  AddButton(std::move(button));
  return true;
}

// A text button in the layout named by the button: its window picture with the label, placed
// at the picture's position plus the text-button origin, which then moves on by its step.
bool TScnPlay::MakeTextButton(std::unique_ptr<tagSBUTTON> button, tagBUTTONSAVE* save) {
  tagTXTLAYOUT *layout = nullptr, *focusLayout = nullptr;
  if (!TextButtonLayouts(button->Name, layout, focusLayout)) return false;

  button->X = layout->WindowX + TextButtonX;
  button->Y = layout->WindowY + TextButtonY;
  if (save) {
    save->X = int16_t(button->X);
    save->Y = int16_t(button->Y);
  }
  TextButtonX = int16_t(TextButtonX + TextButtonStepX);
  TextButtonY = int16_t(TextButtonY + TextButtonStepY);

  DrawTextButtonPictures(*button, layout, focusLayout);

  button->Left = button->X;
  button->Top = button->Y;
  button->Right = button->X + button->NormalPicture->Width;
  button->Bottom = button->Y + button->NormalPicture->Height;
  button->Kind = ButtonText;
  if (save) {
    save->Left = int16_t(button->Left);
    save->Top = int16_t(button->Top);
    save->Right = int16_t(button->Right);
    save->Bottom = int16_t(button->Bottom);
    save->Kind = ButtonText;
  }
  tagSBUTTON* made = button.get();
  AddButton(std::move(button));
  UnfocusButton();
  Box->AlphaComposite(nullptr, Work, made->NormalPicture.get(), made->X, made->Y);
  Dirty = true;
  return true;
}

bool TScnPlay::TextButtonLayouts(const std::string& name, tagTXTLAYOUT*& layout, tagTXTLAYOUT*& focusLayout) {
  layout = Box->FindLayout(name);
  if (!layout) return false;
  focusLayout = Box->FindLayout(name + "F");
  if (!focusLayout) focusLayout = layout;  // without its focus layout the button uses its own twice
  return layout->WindowPicture && focusLayout->WindowPicture;  // else nothing to draw the label into
}

// The label in colour 6 on the button layout's window picture (focused) and in colour 15 on
// the focus layout's (normal); the label joins the choice texts.
void TScnPlay::DrawTextButtonPictures(tagSBUTTON& button, tagTXTLAYOUT* layout, tagTXTLAYOUT* focusLayout) {
  button.Layout = layout;
  button.NormalPicture = layout->WindowPicture->Clone();
  button.FocusedPicture = focusLayout->WindowPicture->Clone();
  Box->BeginText(layout, 0, button.Label.c_str());
  layout->MainColor = 6;
  Box->DrawLayoutText(button.FocusedPicture.get(), layout);
  layout->Text = nullptr;  // the label goes with the button
  Box->BeginText(focusLayout, 0, button.Label.c_str());
  focusLayout->MainColor = 15;
  Box->DrawLayoutText(button.NormalPicture.get(), focusLayout);
  focusLayout->Text = nullptr;

  ChoiceTexts.push_back(button.Label);
  Box->TextColorIndex = 15;
}

void TScnPlay::RebuildButton(const tagBUTTONSAVE& rec) {
  auto button = std::make_unique<tagSBUTTON>();
  button->Name = platform::FieldString(rec.Name, sizeof rec.Name);
  button->Label = platform::FieldString(rec.Label, sizeof rec.Label);
  button->Target = platform::FieldString(rec.Target, sizeof rec.Target);
  button->X = rec.X;
  button->Y = rec.Y;
  button->Left = rec.Left;
  button->Top = rec.Top;
  button->Right = rec.Right;
  button->Bottom = rec.Bottom;
  button->Kind = rec.Kind;
  button->Recorded = true;
  if (rec.Kind != ButtonText) {
    PlaceButton(std::move(button));
    return;
  }
  tagTXTLAYOUT *layout = nullptr, *focusLayout = nullptr;
  if (!TextButtonLayouts(button->Name, layout, focusLayout)) return;
  DrawTextButtonPictures(*button, layout, focusLayout);
  tagSBUTTON* made = button.get();
  AddButton(std::move(button));
  if (Work) Box->AlphaComposite(nullptr, Work, made->NormalPicture.get(), made->X, made->Y);
}

// '?': [label][target]: a text button in the layout "SELECT" + its number, at the origin 0, 0.
void TScnPlay::DoTextChoiceRecord(const ScenarioRecord& r) {
  ++Counts.ButtonForms["?"];
  SetSkip(false);
  NotifyWindowState();
  if (r.Size() <= 3) {
    ClearButtons();
    return;
  }
  auto button = std::make_unique<tagSBUTTON>();
  TextButtonX = 0;
  TextButtonY = 0;
  size_t next = 0;
  button->Label = r.Str(2, &next);
  button->Target = r.Str(next);
  button->Name = "SELECT" + std::to_string(int64_t(State.ButtonCount) + 1);
  // The built-in layouts have no such name, so this normally makes no button and takes no
  // save record.
  if (!Box || !Box->FindLayout(button->Name)) return;
  tagBUTTONSAVE* save = TakeButtonSaveRecord();
  if (save) {
    PutSjisField(save->Name, sizeof save->Name, button->Name);
    PutSjisField(save->Label, sizeof save->Label, button->Label);
    PutSjisField(save->Target, sizeof save->Target, button->Target);
  }
  button->Recorded = save != nullptr;
  if (!MakeTextButton(std::move(button), save) && save) State.ButtonCount = int32_t(save - State.Buttons);
}

// 'B': [i16 register][file "." cell][target][label]: a button made of one cell of an animation
// file. It has no save record.
void TScnPlay::DoAnimButtonRecord(const ScenarioRecord& r) {
  ++Counts.ButtonForms["B"];
  int16_t reg = 0;
  r.S16(2, reg);
  size_t next = 0;
  auto button = std::make_unique<tagSBUTTON>();
  button->Register = reg;
  button->Name = r.Str(4, &next);
  button->Target = r.Str(next, &next);
  button->Label = r.Str(next);
  button->Kind = ButtonMultiCell;
  if (!Box) return;
  const size_t dot = button->Name.find('.');
  const std::string file = button->Name.substr(0, dot);
  const std::string cell = dot == std::string::npos ? std::string() : button->Name.substr(dot + 1, 256);
  TBal* bal = CellButtonFile(file);
  if (!bal) return;
  button->Bal = bal;
  button->Left = bal->IndexOfCell(cell);
  button->Right = -1;
  const int32_t index = button->Left;
  AddButton(std::move(button));
  Box->DrawGroup(nullptr, bal, index, 0, 0);
  Dirty = true;
  UnfocusButton();
}
