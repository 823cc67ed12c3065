// Picture menus: building a menu from a picture set, its state setters and its drawing.
#include "menus/tmenuman.h"

#include "graphics/dibbox.h"
#include "resources/dibunit.h"
#include "resources/mbf.h"

namespace {

constexpr size_t kMaxNameBytes = 128;

}  // namespace

TMenuMan::TMenuMan(TDIBBox* box) : Box(box) {}

TMenuMan::~TMenuMan() {
  if (OnDestroy) {
    // The handler runs from a copy, so it may replace OnDestroy, and it still finds the items in
    // place because members are destroyed after this body.
    TMenuNotifyEvent handler = OnDestroy;
    handler(this);
  }
}

// Items and parts point into the set's pictures, so they are dropped together with it.
void TMenuMan::Clear() {
  Dragged = nullptr;
  Items.clear();
  Parts.clear();
  Set.reset();
  Background = nullptr;
}

// Sorts the set's pictures into items and parts by their names. Pictures whose names match after
// the prefix become one item: N_OK, S_OK and N_EXIT give item 0 OK, with two pictures, and item 1
// EXIT. Closures and DrawTarget survive a reload.
void TMenuMan::Load(const std::string& path, int handle) {
  Clear();
  Set = std::make_unique<TMBF>();
  Set->Load(path, handle);
  Background = Set->Base.get();
  Path = path;

  // Pictures of a set loaded on demand stay valid while the set lives, like those of a set
  // loaded whole, so items keep pointers to the set's units either way.
  const int32_t count = Set->Count();
  for (int32_t i = 0; i < count; ++i) {
    TDIBUnit* picture = Set->PictureAt(i);
    if (!picture) continue;
    const std::string& full = picture->Name;
    // The prefix tests and the substr calls below need at least three characters; SV_ alone gives
    // an empty name.
    if (full.size() < 3) continue;
    const char kind = full[0];
    const char second = full[1];
    if (kind == 'S' || kind == 'D' || kind == 'N' || kind == 'F' || kind == 'O') {
      // N_OK is cut at 2 and SV_VOL at 3, so the underscore goes too, and SV_VOL and NV_VOL meet
      // in one item VOL.
      const size_t from = (second == 'V' || second == 'H') ? 3 : 2;
      const std::string name = full.substr(from, kMaxNameBytes);
      tagMENUITEM* item = nullptr;
      for (auto& it : Items) {
        if (it->Name == name) {
          item = it.get();
          break;
        }
      }
      if (!item) {
        auto created = std::make_unique<tagMENUITEM>();
        created->Index = int32_t(Items.size());
        created->ChangeIndex = created->Index;
        created->Name = name;
        item = created.get();
        Items.push_back(std::move(created));
      }
      TDIBUnit* kept = picture;
      switch (kind) {
        case 'S':
          item->PicS = kept;
          item->Kind |= mkSelected;
          break;
        case 'D':
          item->PicD = kept;
          item->Kind |= mkDisabled;
          break;
        case 'N':
          item->PicN = kept;
          item->Kind |= mkNormal;
          break;
        case 'F':
          item->PicF = kept;
          item->Kind |= mkFocused;
          break;
        default:
          item->PicO = kept;
          item->Kind |= mkOverlay;
          break;
      }
      if (second == 'H') item->Kind |= mkHorizontal;
      if (second == 'V') item->Kind |= mkVertical;
    } else if (kind == 'P') {
      auto part = std::make_unique<tagPARTSITEM>();
      part->Picture = picture;
      part->Name = full.substr(2, kMaxNameBytes);
      part->Index = int32_t(Parts.size());
      Parts.push_back(std::move(part));
    }
  }

  // Selected and focused pictures stand in for each other. Kind is left alone and still tells
  // which pictures the set really had.
  for (auto& item : Items) {
    if (!item->PicF)
      item->PicF = item->PicS;
    else if (!item->PicS)
      item->PicS = item->PicF;
  }

  Focus = -1;
  Dragged = nullptr;
  Active = 1;
  Visible = 1;
  Locked = 0;
}

// The knob's place along the track, kept within the coordinates a unit can be drawn at.
static int32_t KnobPosition(int32_t start, int32_t offset) {
  const int64_t p = int64_t(start) + int64_t(offset);
  if (p > INT32_MAX) return INT32_MAX;
  if (p < INT32_MIN) return INT32_MIN;
  return int32_t(p);
}

// Paints the background, then the items in list order, so a later item covers an earlier one.
// Focused is worked out afresh from Focus here, so code that moves the focus sets only Focus.
void TMenuMan::Draw() {
  if (!Active || !Visible) return;
  if (Background) {
    if (DrawTarget)
      Box->AlphaComposite(nullptr, DrawTarget, Background, Background->X, Background->Y);
    else
      Box->DrawUnit(nullptr, Background, Background->X, Background->Y);
  }
  for (auto& holder : Items) {
    tagMENUITEM* item = holder.get();
    if (!item->Visible) continue;
    item->Focused = item->Index == Focus;
    TDIBUnit* picture;
    // A disabled item shows D whatever its other states, and nothing if D is missing. A
    // highlighted item shows S when checked, else F, and N if that picture is missing. Otherwise S
    // marks selected or checked items and N the rest.
    if (!item->Enabled) {
      picture = item->PicD;
    } else if (FocusHighlight && item->Focused) {
      picture = item->Checked ? item->PicS : item->PicF;
      if (!picture) picture = item->PicN;
    } else {
      picture = (item->Selected || item->Checked) ? item->PicS : item->PicN;
    }
    if (picture) {
      int32_t x = picture->X;
      int32_t y = picture->Y;
      if (item->Kind & mkVertical) y = KnobPosition(item->TrackStart, item->KnobOffset);
      if (item->Kind & mkHorizontal) x = KnobPosition(item->TrackStart, item->KnobOffset);
      // This needs the place of the previous draw, so LastX and LastY are updated only after it.
      // MouseDown also reads them to learn where the knob was grabbed.
      if ((item->Kind & (mkVertical | mkHorizontal)) && Background && item->LastX >= 0)
        Box->EraseUnit(nullptr, Background, picture, item->LastX, item->LastY);
      if (DrawTarget && !Background)
        Box->AlphaComposite(nullptr, DrawTarget, picture, x, y);
      else
        Box->DrawUnit(nullptr, picture, x, y);
      item->LastX = x;
      item->LastY = y;
      item->Dirty = 0;
    }
    if (item->Focused && item->PicO) {
      TDIBUnit* overlay = item->PicO;
      if (DrawTarget)
        Box->AlphaComposite(nullptr, DrawTarget, overlay, overlay->X, overlay->Y);
      else
        Box->DrawUnit(nullptr, overlay, overlay->X, overlay->Y);
      item->Dirty = 0;
    }
  }
  // Comes last because the handler may delete the menu.
  Fire(OnDrawn, this);
}

void TMenuMan::DrawBackground() {
  if (Background) Box->DrawUnit(nullptr, Background, Background->X, Background->Y);
}

void TMenuMan::DrawPart(const std::string& name) {
  for (auto& part : Parts) {
    if (part->Name != name) continue;
    if (part->Picture) Box->DrawUnit(nullptr, part->Picture, part->Picture->X, part->Picture->Y);
    return;
  }
}

// Paints the part into the background picture itself, so later calls of Draw show it again.
void TMenuMan::DrawPartOnBackground(const std::string& name) {
  if (!Background) return;
  for (auto& part : Parts) {
    if (part->Name != name) continue;
    if (part->Picture) Box->DrawUnit(Background, part->Picture, part->Picture->X, part->Picture->Y);
    return;
  }
}

// Focus is dropped on unlocking as well, without an OnLeave, so the next HitTest over an item
// counts as a new entry.
void TMenuMan::SetLocked(bool on) {
  Locked = on;
  Focus = -1;
}

// Callers pass Focus here unchecked, and it may be -1 or kMenuCancelled, so a null result is a
// normal case.
tagMENUITEM* TMenuMan::ItemAt(int32_t i) const {
  if (i < 0 || i >= int32_t(Items.size())) return nullptr;
  return Items[size_t(i)].get();
}

std::string TMenuMan::GetItemName(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item ? item->Name : std::string();
}

int32_t TMenuMan::IndexOfItem(const std::string& name) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i]->Name == name) return int32_t(i);
  return -1;
}

// Marks the item dirty only on a real change and does not redraw; Draw clears the mark once it
// paints the item.
void TMenuMan::SetItemEnabled(int32_t i, bool on) {
  tagMENUITEM* item = ItemAt(i);
  if (!item) return;
  if (item->Enabled != on) item->Dirty = 1;
  item->Enabled = on;
}

bool TMenuMan::IsItemEnabled(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item && item->Enabled;
}

void TMenuMan::SetItemChecked(int32_t i, bool on) {
  tagMENUITEM* item = ItemAt(i);
  if (!item) return;
  if (item->Checked != on) item->Dirty = 1;
  item->Checked = on;
}

bool TMenuMan::IsItemChecked(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item && item->Checked;
}

// Checked is cleared whichever way Toggle goes, so an initial check has to be set after this call.
void TMenuMan::SetItemToggle(int32_t i, bool on) {
  tagMENUITEM* item = ItemAt(i);
  if (!item) return;
  item->Toggle = on;
  item->Checked = 0;
}

// Works like radio buttons: all items lose the selection first, so passing false leaves none
// selected. A bad index returns before anything is cleared.
void TMenuMan::SetItemSelected(int32_t i, bool on) {
  tagMENUITEM* chosen = ItemAt(i);
  if (!chosen) return;
  for (auto& item : Items) {
    item->Selected = 0;
    item->Focused = 0;
  }
  chosen->Selected = on;
}

bool TMenuMan::IsItemDirty(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item && item->Dirty;
}

TDIBUnit* TMenuMan::GetPicture(int32_t i) { return Set ? Set->PictureAt(i) : nullptr; }

TDIBUnit* TMenuMan::GetNormalPicture(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item ? item->PicN : nullptr;
}

TDIBUnit* TMenuMan::GetFocusPicture(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item ? item->PicF : nullptr;
}

TDIBUnit* TMenuMan::GetPartPicture(int32_t i) const {
  if (i < 0 || i >= int32_t(Parts.size())) return nullptr;
  return Parts[size_t(i)]->Picture;
}
