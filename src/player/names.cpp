// Speaker name plates and faces: the '%' record, the plate and face drawn with each typing
// step, and the name shown again after a load.
#include <cstring>
#include <memory>

#include "graphics/dibbox.h"
#include "graphics/txtlayout.h"
#include "platform/sjis.h"
#include "player/name_brackets.h"
#include "player/scnplay.h"
#include "resources/mbf.h"

namespace {

const char kNameSuffix[] = "\x96\xbc\x91\x4f";  // 名前
// イベント名前
const char kEventNameLayout[] = "\x83\x43\x83\x78\x83\x93\x83\x67\x96\xbc\x91\x4f";

using platform::SjisCut;

// Stores `text` in a NUL-ended name field of the page; the caller has cut it to fit.
template <size_t N>
void PutField(char (&field)[N], const std::string& text) {
  platform::PutSjisField(field, N, text);
}

// "【" + name + "】", the name cut so that the whole fits a page's name field.
std::string Bracketed(const std::string& name) {
  return InNameBrackets(SjisCut(name, tagWINPAGE::kSpeakerSize - 1 - 4));
}

}  // namespace

void TScnPlay::DoSpeakerRecord(const ScenarioRecord& r) {
  tagWINPAGE* page = CurrentPage;
  if (!page) return;
  tagTXTLAYOUT* layout = Box ? Box->LayoutAt(page->LayoutIndex) : nullptr;
  size_t next = 0;
  const std::string name = r.Str(2, &next);
  const std::string face = r.Str(next);

  // Takes the face off the screen and deletes it.
  auto dropFace = [&](bool erase) {
    if (!layout || !layout->FacePicture) return;
    TDIBUnit* pic = layout->FacePicture;
    if (erase) Box->EraseUnit(nullptr, Bg, pic, pic->X, pic->Y);
    Box->DeleteUnit(pic);
    layout->FacePicture = nullptr;
  };

  if (name.empty()) {
    dropFace(!Frameless && WindowShown);
    if (layout) {
      layout->NamePlatePicture = nullptr;
      layout->NamePlateText.clear();
    }
    PutField(page->SpeakerName, "");
    PutField(page->FaceName, "");
    return;
  }

  AddBacklogSpeaker(name);

  if (Frameless) {
    PutField(page->SpeakerName, Bracketed(name));
    AppendPageRecord(page, r);
    if (Box && layout) {
      Box->BeginText(layout, layout->Line, page->SpeakerName);
      layout->MainColor = 9;
      DrawTextLine(layout, page->SpeakerName);
      Box->NewLine(layout);
    }
    TypingCounter = 0;
    return;
  }

  if (NamePlates) {
    PutField(page->SpeakerName, SjisCut(name, tagWINPAGE::kSpeakerSize - 1));
    if (layout) layout->NamePlatePicture = NamePlates->FindPicture(name);
  } else {
    PutField(page->SpeakerName, Bracketed(name));
    if (layout) layout->NamePlateText = page->SpeakerName;
  }

  dropFace(true);
  if (face.empty()) {
    PutField(page->FaceName, "");
  } else {
    PutField(page->FaceName, SjisCut(face, tagWINPAGE::kFaceSize - 1));
    LoadFace(layout, face);
  }
}

void TScnPlay::LoadFace(tagTXTLAYOUT* layout, const std::string& face) {
  if (Frameless || !Box || !layout) return;
  if (!layout->FacePicture) {
    // Kept in the compositor's unit list, which frees it should no record delete it.
    Box->NamedUnit.push_back(std::make_unique<TDIBUnit>());
    layout->FacePicture = Box->NamedUnit.back().get();
    layout->FacePicture->Name = "FACE";
  }
  if (!DataArchive || !DataArchive->Find("FACE\\" + face + ".bmp")) return;
  layout->FacePicture->LoadFromHandleAndClose(DataArchive->Handle);
  DataArchive->Detach();
}

void TScnPlay::DrawWindowExtras() {
  tagTXTLAYOUT* layout = Layout;
  if (!Box || !layout) return;
  if (TDIBUnit* plate = layout->NamePlatePicture) {
    if (TDIBUnit* first = NamePlates ? NamePlates->PictureAt(0) : nullptr)
      Box->EraseUnit(nullptr, Bg, first, first->X, first->Y);
    Box->DrawUnit(nullptr, plate, plate->X, plate->Y);
  } else if (!layout->NamePlateText.empty()) {
    tagTXTLAYOUT* nameLayout = Box->FindLayout(layout->Name + kNameSuffix);
    if (nameLayout && !nameLayout->WindowPicture) {
      // Drawn at every typing step: over what lies under it, never over its own last drawing.
      const tagRECT& r = nameLayout->TextRect;
      if (ComposeUnderWindow(PlateTextBack, layout, {r.left, r.top, r.right - r.left, r.bottom - r.top}))
        Box->DrawUnit(nullptr, PlateTextBack.get(), r.left, r.top);
      Box->BeginText(nameLayout, 0, layout->NamePlateText.c_str());
      nameLayout->MainColor = 6;
      Box->DrawLayoutText(nullptr, nameLayout);
      nameLayout->Text = nullptr;  // the text belongs to the other layout
    }
  }
  if (TDIBUnit* face = layout->FacePicture) DrawFace(layout, face);
  Dirty = true;
}

void TScnPlay::DrawFace(tagTXTLAYOUT* layout, TDIBUnit* face) {
  if (!face->Pixels || face->Width <= 0 || face->Height <= 0) return;
  // The face is drawn at every typing step: a translucent one must be composed over the scene
  // and the window, never over its own last drawing.
  if (!ComposeUnderWindow(FaceBack, layout, {face->X, face->Y, face->Width, face->Height})) {
    Box->DrawUnit(nullptr, face, face->X, face->Y);  // partly off the scene: nothing to compose over
    return;
  }
  Box->DrawUnit(FaceBack.get(), face, 0, 0);
  Box->DrawUnit(nullptr, FaceBack.get(), face->X, face->Y);
}

// What lies under an area (x, y, width, height) of the screen while the window shows: the scene
// with the window picture over it, into `back`. False when the area leaves the scene.
bool TScnPlay::ComposeUnderWindow(std::unique_ptr<TDIBUnit>& back, tagTXTLAYOUT* layout, const tagRECT& area) {
  const int32_t x = area.left, y = area.top, w = area.right, h = area.bottom;
  if (!Bg || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > Bg->Width || y + h > Bg->Height) return false;
  if (!back || back->Width != w || back->Height != h) {
    back = std::make_unique<TDIBUnit>();
    back->Allocate(w, h, 24);
  }
  Box->CopyRect(back.get(), 0, 0, Bg, area);
  if (!Frameless && layout->WindowPicture)
    Box->DrawUnit(back.get(), layout->WindowPicture, layout->WindowX - x, layout->WindowY - y);
  return true;
}

void TScnPlay::RestoreSpeakerName(const std::string& name) {
  tagWINPAGE* page = CurrentPage;
  if (!page) return;
  if (!Frameless && !WindowShown) BeginWindowText(page);
  tagTXTLAYOUT* layout = Box ? Box->LayoutAt(page->LayoutIndex) : nullptr;
  PutField(page->SpeakerName, SjisCut(name, tagWINPAGE::kSpeakerSize - 1));
  if (Frameless || !WindowShown || !Box) return;

  // A name stored in brackets was shown as text, without plates, even where the plates are
  // there now (a set loaded after the speaker spoke).
  if (NamePlates && !IsBracketedName(name)) {
    if (TDIBUnit* plate = NamePlates->FindPicture(page->SpeakerName)) Box->DrawUnit(nullptr, plate, plate->X, plate->Y);
    Dirty = true;
    return;
  }
  if (tagTXTLAYOUT* nameLayout = Box->FindLayout(kEventNameLayout)) {
    if (TDIBUnit* pic = nameLayout->WindowPicture) Box->AlphaComposite(nullptr, Bg, pic, nameLayout->WindowX, nameLayout->WindowY);
    nameLayout->CharPos = 0;
    Box->BeginText(nameLayout, 0, name.c_str());
    nameLayout->MainColor = 6;  // the colour the plate text is typed in
    DrawTextLine(nameLayout, name.c_str());
    nameLayout->Text = nullptr;
  } else if (page->SpeakerName[0] && layout) {
    const std::string line = InNameBrackets(page->SpeakerName);
    Box->BeginText(layout, layout->Line, line.c_str());
    layout->MainColor = 9;
    DrawTextLine(layout, line.c_str());
    layout->Text = nullptr;
    Box->NewLine(layout);
    TypingCounter = 0;
  }
  Dirty = true;
}
