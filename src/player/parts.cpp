// Overlay parts: cell groups of animation files, sprite animations and pictures of picture
// sets that the 'P' record puts straight onto the screen, over what the layers composed.
// Each part it adds is recorded in the saved state so that a loaded game shows it again;
// the next transition repaints the screen from "Bg" and takes the parts out of view.
#include <algorithm>
#include <cstring>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "platform/sjis.h"
#include "player/scnplay.h"
#include "resources/bal.h"
#include "resources/mbf.h"

namespace {

constexpr int16_t kCellPart = 0, kPicturePart = 1, kAnimationPart = 2;
constexpr int32_t kMaxParts = int32_t(SavedStateBlock::kPartRecords);

// The text cut to what a name field keeps: at most 63 bytes, never half a character.
std::string FieldText(const std::string& text) { return platform::SjisCut(text, tagOVERLAYPART::kNameSize - 1); }

void PutField(char* field, const std::string& text) { platform::PutSjisField(field, tagOVERLAYPART::kNameSize, text); }

// A stored name field; one without its final 0 ends at the field's end.
std::string FieldOf(const char* field) { return platform::FieldString(field, tagOVERLAYPART::kNameSize); }

// The text before the first dot and the text after it; false when there is no dot.
bool SplitAtDot(const std::string& arg, std::string& before, std::string& after) {
  const size_t dot = arg.find('.');
  if (dot == std::string::npos) {
    before = arg;
    after.clear();
    return false;
  }
  before = arg.substr(0, dot);
  after = arg.substr(dot + 1);
  return true;
}

}  // namespace

// 'P' [kind][mode letter][argument]: a leading '-' in the argument asks for removal.
void TScnPlay::DoPartRecord(const ScenarioRecord& r) {
  uint8_t kind = 0, mode = 0;
  if (!r.U8(2, kind) || !r.U8(3, mode)) return;  // no mode letter: nothing
  std::string arg = r.Str(4);
  const bool remove = !arg.empty() && arg[0] == '-';
  if (remove) arg.erase(0, 1);
  Counts.NotePart(kind, mode, remove);
  switch (kind) {
    case 'O':
      AddCellPart(arg, remove);
      break;
    case 'A':
      AddAnimationPart(arg, remove, mode);
      break;
    case 'M':
      AddPicturePart(arg, remove, mode);
      break;
    default:
      break;
  }
}

namespace {

// Appends a record when the table has room; a part beyond the 21 that the table holds is
// shown but not recorded.
void AppendPart(SavedStateBlock& state, const std::string& set, const std::string& item, int16_t type) {
  if (state.PartCount < 0 || state.PartCount >= kMaxParts) return;
  tagOVERLAYPART& rec = state.Parts[state.PartCount];
  PutField(rec.SetName, set);
  PutField(rec.ItemName, item);
  rec.Reserved1 = 0;
  rec.Reserved2 = 0;
  rec.Type = type;
  ++state.PartCount;
}

}  // namespace

void TScnPlay::AddCellPart(const std::string& arg, bool remove) {
  std::string file, group;
  SplitAtDot(arg, file, group);
  TBal* bal = Box ? Box->FindBal(file) : nullptr;
  if (!bal) return;
  if (remove) {
    Box->EraseGroupByName(nullptr, Bg, bal, group, 0, 0);  // the record stays
  } else {
    AppendPart(State, file, group, kCellPart);
    Box->DrawGroupByName(nullptr, bal, group, 0, 0);
  }
  Dirty = true;
}

SOANM* TScnPlay::NewPartAnimation(TBal* bal, int32_t sequence, const std::string& name) {
  auto anim = std::unique_ptr<SOANM, SoanmDelete>(new SOANM());
  anim->SetBal(bal);
  anim->SetName(name);
  anim->Sequence = sequence;
  anim->Wait = -1;
  anim->Shown = nullptr;
  anim->Frame = 0;
  anim->X = 0;
  anim->Y = 0;
  SOANM* made = anim.get();
  Animations.push_back(std::move(anim));
  return made;
}

TBal* TScnPlay::LoadPartAnimationFile(const std::string& file) {
  if (!DataArchive || !DataArchive->Find("PAnm\\" + file + ".bal")) return nullptr;
  TBal* bal = new TBal();
  bal->Load(DataArchive->Handle);  // closes the handle
  DataArchive->Detach();
  return bal;
}

void TScnPlay::AddAnimationPart(const std::string& arg, bool remove, uint8_t mode) {
  std::string file, sequence;
  if (!SplitAtDot(arg, file, sequence)) return;
  const std::string instance = platform::SjisFileName(arg);
  TBal* bal = Box ? Box->FindBal(file) : nullptr;
  TBal* loaded = nullptr;  // our own reference to a file loaded here
  if (!bal) {
    for (auto& anim : Animations) {
      if (anim->FullName != instance) continue;
      if (mode == 's') {
        anim->Frame = -1;
        return;
      }
      if (Box) Box->ResetAnim(anim.get());
      if (mode == 'w') {
        AwaitedAnimation = anim.get();
        Mode = PlayWaitAnimation;
      }
      SetSkip(false);
      Skipping = false;
      return;
    }
    loaded = LoadPartAnimationFile(file);
    if (!loaded) return;
    bal = loaded;
  }
  const int index = bal->IndexOfSequence(sequence);
  if (index >= 0 && !remove) {
    SOANM* anim = NewPartAnimation(bal, index, instance);
    std::string set, item;
    SplitAtDot(instance, set, item);
    AppendPart(State, set, item, kAnimationPart);
    if (mode == 'w') {
      AwaitedAnimation = anim;
      Mode = PlayWaitAnimation;
    }
    SetSkip(false);
    Skipping = false;
  }
  if (loaded) loaded->Release();  // an instance made above holds its own reference
}

void TScnPlay::AddPicturePart(const std::string& arg, bool remove, uint8_t mode) {
  if (!Box) return;
  if (arg.empty() && !remove) {
    // The last part comes off when it is a picture of a set.
    const int32_t count = std::clamp(State.PartCount, int32_t(0), kMaxParts);
    if (count == 0 || State.Parts[count - 1].Type != kPicturePart) return;
    State.PartCount = count - 1;
    const tagOVERLAYPART& last = State.Parts[count - 1];
    TMBF* set = Box->FindMBF(FieldOf(last.SetName));
    TDIBUnit* pic = set ? set->FindPicture(FieldOf(last.ItemName)) : nullptr;
    if (!pic) return;
    Box->EraseUnit(nullptr, Bg, pic, pic->X, pic->Y);
    Dirty = true;
    return;
  }
  std::string setName, name;
  SplitAtDot(arg, setName, name);
  TMBF* set = Box->FindMBF(setName);
  TDIBUnit* pic = set ? set->FindPicture(name) : nullptr;
  if (!pic) return;
  if (remove) {
    Box->EraseUnit(nullptr, Bg, pic, pic->X, pic->Y);
    Dirty = true;
    const int32_t count = std::clamp(State.PartCount, int32_t(0), kMaxParts);
    const std::string storedSet = FieldText(setName), storedName = FieldText(name);
    for (int32_t i = 0; i < count; ++i) {
      const tagOVERLAYPART& rec = State.Parts[i];
      if (rec.Type != kPicturePart || FieldOf(rec.ItemName) != storedName || FieldOf(rec.SetName) != storedSet)
        continue;
      for (int32_t j = i; j + 1 < count; ++j) State.Parts[j] = State.Parts[j + 1];
      State.Parts[count - 1] = tagOVERLAYPART();
      State.PartCount = count - 1;
      break;
    }
    return;
  }
  if (mode == 0) {
    AppendPart(State, setName, name, kPicturePart);
    Box->DrawUnit(nullptr, pic, pic->X, pic->Y);
    Dirty = true;
  } else if (mode == 'H') {
    RevealSet = setName;
    RevealName = name;
    RevealPos = 0;
    RevealKind = 'H';
    ReturnMode = Mode;
    Mode = PlayReveal;
  }
}

void TScnPlay::DrawRecordedParts() {
  if (!Box) return;
  const int32_t count = std::clamp(State.PartCount, int32_t(0), kMaxParts);
  for (int32_t i = 0; i < count; ++i) {
    const tagOVERLAYPART& rec = State.Parts[i];
    const std::string set = FieldOf(rec.SetName), item = FieldOf(rec.ItemName);
    if (rec.Type == kCellPart) {
      if (TBal* bal = Box->FindBal(set)) Box->DrawGroupByName(nullptr, bal, item, 0, 0);
    } else if (rec.Type == kPicturePart) {
      TMBF* mbf = Box->FindMBF(set);
      if (TDIBUnit* pic = mbf ? mbf->FindPicture(item) : nullptr) Box->DrawUnit(nullptr, pic, pic->X, pic->Y);
    } else if (rec.Type == kAnimationPart) {
      TBal* bal = Box->FindBal(set);
      TBal* loaded = bal ? nullptr : LoadPartAnimationFile(set);
      if (!bal) bal = loaded;
      if (!bal) continue;
      const int index = bal->IndexOfSequence(item);
      if (index >= 0) NewPartAnimation(bal, index, set + "." + item);
      if (loaded) loaded->Release();
    }
  }
  Dirty = true;
}
