// Work surfaces, picture layers and the scene: 'G' records fill layers, a '~' record composes
// them into "Work", and the scene is emptied for a new game, a load and a layer-0 picture.
#include <cstring>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "platform/messages.h"
#include "platform/sjis.h"
#include "player/scnplay.h"
#include "resources/mbf.h"

namespace {

// 存在しないＣＧ:
const char kMissingPicture[] = "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2\x82\x62\x82\x66:";


}  // namespace

// Deleting needs the complete SOANM type, which this file gets from soanm.h.
void TScnPlay::SoanmDelete::operator()(SOANM* anim) const { delete anim; }

void TScnPlay::CreateWorkSurfaces() {
  if (!Box) return;
  Bg = Box->CreateDCUnit(ScreenWidth, ScreenHeight, "Bg");
  Msg = Box->CreateUnit(ScreenWidth, ScreenHeight, "Msg");
  Work = Box->CreateUnit(ScreenWidth, ScreenHeight, "Work");
  Fade = Box->CreateUnit(ScreenWidth, ScreenHeight, "Fade");
  ClearLayers();
  Box->EraseSource = Bg;
  Layout = Box->CurrentLayout;
}

// The rule picture is left to the compositor, which frees every unit it holds.
void TScnPlay::FreeWorkSurfaces() {
  if (!Box) return;
  // Only the units go; the records in State.Layers stay as they are, unlike with FreeLayer.
  for (TDIBUnit*& unit : LayerUnits) {
    Box->DeleteUnit(unit);
    unit = nullptr;
  }
  for (TDIBUnit** unit : {&Bg, &Msg, &Work, &Fade}) {
    Box->DeleteUnit(*unit);
    *unit = nullptr;
  }
}

void TScnPlay::DoLayerRecord(const ScenarioRecord& r) {
  int16_t layer = 0, x = 0, y = 0;
  // The name starts at byte 8, right after the three numbers; a record too short for them changes
  // nothing.
  if (!r.S16(2, layer) || !r.S16(4, x) || !r.S16(6, y)) return;
  const std::string name = r.Str(8);
  // Only layers 0-7 can be emptied; the rule picture stays until another one is loaded.
  if (name.empty()) {
    FreeLayer(layer);
    return;
  }
  if (layer < 0 || layer > kRuleLayer || layer == 8 || layer == 9) return;
  LoadLayer(name, x, y, layer);
}

// A number out of range or a slot without a unit returns before the record is touched, so callers
// that need the record cleared must do it themselves.
void TScnPlay::FreeLayer(int32_t layer) {
  if (layer < 0 || layer >= kLayerCount || !LayerUnits[layer]) return;
  if (Box) Box->DeleteUnit(LayerUnits[layer]);
  LayerUnits[layer] = nullptr;
  State.Layers[layer].State = 0;
}

void TScnPlay::ClearLayers() {
  for (int32_t i = 0; i < kLayerCount; ++i) {
    FreeLayer(i);
    // Needed besides FreeLayer, which skips slots without a unit: a record can be marked used with
    // no picture behind it.
    State.Layers[i].State = 0;
  }
  State.UsedLayerCount = 0;
}

// Returns the new unit, which the compositor owns, or null when refused. A name that is not found
// leaves the layer's old picture in place.
TDIBUnit* TScnPlay::LoadLayer(const std::string& name, int32_t x, int32_t y, int32_t layer) {
  // Refused before anything is looked up or freed.
  if (layer < 0 || (layer >= kLayerCount && layer != kRuleLayer)) return nullptr;
  if (!Box || !PictureArchive) return nullptr;
  if (!PictureArchive->Find(name)) {
    if (Messages) Messages->ShowMessage(kMissingPicture + name);
    return nullptr;
  }
  // Find leaves the entry's handle, size and index in the archive; they are used before Close,
  // which each path below must reach.
  const int handle = PictureArchive->Handle;
  const uint32_t size = PictureArchive->EntrySize;
  if (layer == 0) MarkCgSeen(name, PictureArchive->EntryIndex);

  if (layer == kRuleLayer) {
    if (RuleMask) Box->DeleteUnit(RuleMask);
    RuleMask = Box->LoadUnit(handle, "EFF");
    PictureArchive->Close();
    // The rule picture's record sits right behind those of the picture layers, at index
    // kLayerCount, not at kRuleLayer.
    tagLAYERINFO& rec = State.Layers[kLayerCount];
    platform::PutSjisField(rec.Name, sizeof rec.Name, name);
    rec.State = 1;
    rec.X = int16_t(x);
    rec.Y = int16_t(y);
    return RuleMask;
  }

  // A layer-0 picture starts a new scene: menus, link words, buttons, animations and all higher
  // layers go. A script must therefore load layer 0 before the others, or they are lost.
  if (layer == 0) {
    DeleteScriptMenus();
    FreeLinkWords();
    ClearButtons();
    FreeAnimations();
    State.PartCount = 0;
    State.AnimationCount = 0;
    State.ButtonCount = 0;
    for (int32_t i = 1; i < kLayerCount; ++i) {
      FreeLayer(i);
      State.Layers[i].State = 0;
    }
  }

  if (LayerUnits[layer]) Box->DeleteUnit(LayerUnits[layer]);
  LayerUnits[layer] = Box->LoadUnitSized(handle, size, "PIC" + std::to_string(layer));
  PictureArchive->Close();
  tagLAYERINFO& rec = State.Layers[layer];
  rec.State = 1;
  rec.X = int16_t(x);
  rec.Y = int16_t(y);
  platform::PutSjisField(rec.Name, sizeof rec.Name, name);

  // Windows are drawn anew after the next transition.
  for (tagWINPAGE& page : State.Pages) {
    page.Flags &= ~tagWINPAGE::kDrawn;
    std::memset(page.FaceName, 0, sizeof page.FaceName);
  }
  return LayerUnits[layer];
}

// Layers are drawn in rising order, so a higher number covers a lower one. A leaveOut that is no
// layer number, such as -1, leaves none out. Work is not cleared first.
void TScnPlay::ComposeLayers(int32_t leaveOut) {
  if (!Box || !Work) return;
  for (int32_t i = 0; i < kLayerCount; ++i) {
    TDIBUnit* unit = LayerUnits[i];
    if (!unit || i == leaveOut) continue;
    const tagLAYERINFO& rec = State.Layers[i];
    // The record's position is added to the unit's own offset: 100 in the record and 20 in the
    // unit draw at 120.
    Box->DrawUnit(Work, unit, rec.X + unit->X, rec.Y + unit->Y);
  }
}

void TScnPlay::ShowPicture(const std::string& name) {
  if (!Box || !PictureArchive) return;
  if (!PictureArchive->Find(name)) {
    if (Messages) Messages->ShowMessage(kMissingPicture + name);
    return;
  }
  // The unit lives only for this one draw to the screen and gets no layer or record, so
  // ComposeLayers will not show it again.
  TDIBUnit* unit = Box->LoadUnitSized(PictureArchive->Handle, PictureArchive->EntrySize, "PIC");
  PictureArchive->Close();
  Box->DrawUnit(nullptr, unit, 0, 0);
  Box->DeleteUnit(unit);
  Dirty = true;
}

void TScnPlay::DrawBgOverScreen() {
  if (!Box) return;
  Box->DrawUnit(nullptr, Bg, 0, 0);
  Dirty = true;
}

void TScnPlay::ClearScene() {
  if (Box && Bg && Bg->Pixels) {
    // Stride rather than width, so that the padding at the end of each row is cleared too.
    std::memset(Bg->Pixels, 0, size_t(Bg->Stride) * size_t(Bg->Height));
    Box->DrawUnit(nullptr, Bg, 0, 0);
  }
  WindowShown = false;
  if (auto f = OnWindowVisibleChange) f(false);
  State.UsedLayerCount = 0;
  State.PartCount = 0;
  State.AnimationCount = 0;
  State.ButtonCount = 0;
  for (tagWINPAGE& page : State.Pages) page.Flags &= ~tagWINPAGE::kDrawn;
  ClearLayers();
  if (Box) Dirty = true;  // without a compositor nothing was drawn
}

void TScnPlay::FreeAnimations() {
  Animations.clear();
  State.AnimationCount = 0;
  // Cleared along with the list, so that it cannot point to an animation that is gone.
  AwaitedAnimation = nullptr;
}

// '.42': [target x][target y][step x][step y], each i16.
void TScnPlay::MoveLayer(const ScenarioRecord& r) {
  int16_t tx = 0, ty = 0, sx = 0, sy = 0;
  r.S16(3, tx);
  r.S16(5, ty);
  r.S16(7, sx);
  r.S16(9, sy);
  MoveTargetX = tx;
  MoveTargetY = ty;
  MoveStepX = sx;
  MoveStepY = sy;
  // MoveLayerStep puts this mode back when the move ends.
  ReturnMode = Mode;
  Mode = PlayMoveLayer;
}

namespace {

// One axis of the layer move: the step is added until it would pass the target, where it stops.
void MoveAxis(int16_t& pos, int32_t target, int32_t& step) {
  const int32_t next = pos + step;
  // With step 20 and target 100, 90 would become 110, so it stops at 100 and the step becomes 0.
  // From 80 it lands on 100 exactly and keeps its step; the next call stops it. A step pointing
  // away from the target jumps there at once.
  if ((step < 0 && next < target) || (step > 0 && next > target)) {
    pos = int16_t(target);
    step = 0;
  } else {
    pos = int16_t(next);
  }
}

}  // namespace

void TScnPlay::MoveLayerStep() {
  // Both steps are 0 only on the call after the last draw, so the final position is already on the
  // screen. The move drew nowhere else, so Work and Bg take their copy from there now.
  if (MoveStepX == 0 && MoveStepY == 0) {
    if (Box) {
      Box->CopyUnit(Work, nullptr);
      Box->CopyUnit(Bg, nullptr);
    }
    if (auto f = OnWindowVisibleChange) f(WindowShown);
    Mode = ReturnMode;
    return;
  }
  TDIBUnit* unit = LayerUnits[0];
  if (!unit) {
    Mode = ReturnMode;
    return;
  }
  tagLAYERINFO& rec = State.Layers[0];
  MoveAxis(rec.X, MoveTargetX, MoveStepX);
  MoveAxis(rec.Y, MoveTargetY, MoveStepY);
  if (Box) Box->DrawUnit(nullptr, unit, rec.X + unit->X, rec.Y + unit->Y);
  Dirty = true;
}

// Swapping layers needs two or more layers in use, and the used-layer count is always 0.
void TScnPlay::LayerSwap() {}

void TScnPlay::MarkCgSeen(const std::string& name, int32_t index) {
  // The search respects double-byte characters, whose second byte can equal a backslash. Only
  // pictures directly in EV count, in either case: "ev\a" passes, "EV\x\a" does not.
  const size_t cut = platform::SjisFindLastOf(name, "\\");
  if (cut == std::string::npos || SjisUpperCase(name.substr(0, cut + 1)) != "EV\\") return;
  if (index < 0 || size_t(index) >= kCgSeenSize) return;
  // The entry is a check byte made from name and index, not a plain 1; the name is upper-cased so
  // that its spelling in the script does not matter.
  CgSeenTable[index] = SeenCheckByte(SjisUpperCase(name), index);
}
