// Picture menus: following the pointer, focus, selection and sliders.
//
// Closures run inside these calls and may delete or reload the menu: each call reads what it
// still needs before it fires one, and stops at once when the menu is gone.
#include <cmath>
#include <cstdint>

#include "menus/tmenuman.h"
#include "resources/dibunit.h"
#include "resources/mbf.h"

namespace {

// trunc(v) as an i32; values beyond the i32 range (reachable only with ranges far beyond any
// slider of the game) saturate instead of overflowing.
int32_t TruncToI32(double v) {
  // Only NaN differs from itself. Converting it, or a value outside the range, to an integer is
  // undefined, hence the tests before the cast.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(std::trunc(v));
}

int64_t KnobStart(const tagMENUITEM* item) { return int64_t(item->TrackStart) + int64_t(item->KnobOffset); }

}  // namespace

// Takes the first enabled, visible item under the point, in list order, and returns true only if
// the focus changed. A picture at 100 with width 50 covers 100 to 149. Moving straight from one
// item to another reports the entry but no leaving, and checked items cause neither event.
bool TMenuMan::HitTest(int32_t x, int32_t y) {
  if (!Active || !Visible || Locked || !Set || Set->Count() < 1) return false;
  LastX = x;
  LastY = y;
  LastName.clear();

  tagMENUITEM* hit = nullptr;
  for (auto& holder : Items) {
    tagMENUITEM* item = holder.get();
    if (!item->Enabled || !item->Visible) continue;
    TDIBUnit* area = item->PicN ? item->PicN : item->PicF;
    if (!area) continue;
    int64_t left = area->X;
    int64_t top = area->Y;
    if (item->Kind & mkVertical) top = KnobStart(item);
    if (item->Kind & mkHorizontal) left = KnobStart(item);
    if (left <= x && x < left + area->Width && top <= y && y < top + area->Height) {
      hit = item;
      break;
    }
  }

  const int32_t focus = hit ? hit->Index : -1;
  if (focus == Focus) return false;
  const tagMENUITEM* left = ItemAt(Focus);
  // Read before Focus is overwritten and before the redraw, whose handler may replace the items.
  const bool leftChecked = left && left->Checked;
  Focus = focus;

  // What the events need, read before the redraw (its OnDrawn may reload the menu).
  const bool enteredChecked = hit && hit->Checked;
  std::string enteredName = hit ? hit->Name : std::string();
  std::weak_ptr<int> alive = Life;
  if (FocusHighlight) {
    Draw();
    if (alive.expired()) return true;
  }

  if (hit) {
    LastName = enteredName;
    if (!enteredChecked) {
      if (!Fire(OnSound, nullptr, int32_t(msFocus))) return true;
      Fire(OnFocus, nullptr, focus);
    }
  } else if (!leftChecked) {
    if (!Fire(OnSound, nullptr, int32_t(msLeave))) return true;
    Fire(OnLeave, nullptr, int32_t(-1));
  }
  return true;
}

bool TMenuMan::MouseMove(void*, uint32_t, int32_t x, int32_t y) {
  bool moved = false;
  std::weak_ptr<int> alive = Life;
  if (tagMENUITEM* item = Dragged) {
    if (item->Kind & mkVertical) {
      // The vertical knob takes y directly, and the value is cut, not rounded: 51 pixels into the
      // track at Scale 2 gives 25.
      int32_t p = y < item->TrackStart ? item->TrackStart : y;
      if (p > item->TrackEnd) p = item->TrackEnd;
      if (item->Scale != 0) {
        item->SliderValue = TruncToI32((double(p) - item->TrackStart) / item->Scale);
        item->Dirty = 1;
        UpdateSliderKnob(item);
        moved = true;
      }
    } else if (item->Kind & mkHorizontal) {
      // GrabX keeps the knob under the pointer where it was caught. With a track from 100 to 300,
      // Scale 2, GrabX 5 and x 156, p is 151 and the value 25.5 + 0.5 = 26, which puts the knob at
      // 152.
      const int64_t wanted = int64_t(x) - GrabX;
      int64_t p = wanted < item->TrackStart ? item->TrackStart : wanted;
      if (p > item->TrackEnd) p = item->TrackEnd;
      if (item->Scale != 0) {
        item->SliderValue = TruncToI32((double(p) - item->TrackStart) / item->Scale + 0.5);
        item->Dirty = 1;
        UpdateSliderKnob(item);
        moved = true;
      }
    }
    // The slider event may have deleted the menu, and HitTest would still use it.
    if (alive.expired()) return moved;
  }
  const bool changed = HitTest(x, y);
  return moved || changed;
}

// Acts on Focus as the last HitTest left it; the position only serves to start a drag.
bool TMenuMan::MouseDown(void*, int32_t button, uint32_t, int32_t x, int32_t y) {
  if (!Active || !Visible || Locked) return false;
  Dragged = nullptr;

  if (button == 1 && RightClickCancel) {
    LastName = "CANCEL";
    Focus = kMenuCancelled;
    if (!Fire(OnSound, nullptr, int32_t(msCancel))) return true;
    if (OnSelect) {
      Focus = -1;
      Fire(OnSelect, nullptr, kMenuCancelled);
    }
    return true;
  }
  if (button != 0) return false;

  if (Items.empty()) {
    LastName = "all";
    Focus = -1;
    Fire(OnSelect, nullptr, kMenuNoItems);
    return true;
  }

  tagMENUITEM* item = ItemAt(Focus);
  if (!item) return false;

  if (item->Kind & (mkVertical | mkHorizontal)) {
    Dragged = item;
    GrabX = x - item->LastX;
    GrabY = y - item->LastY;
    item->GrabX = GrabX;
    item->GrabY = GrabY;
    return true;
  }

  // Without OnSelect a press neither toggles nor sounds, yet counts as handled. Checked flips
  // before the closures run, so they see the new state, and the index is copied because the sound
  // handler may reload the menu.
  if (OnSelect) {
    LastName = item->Name;
    if (item->Toggle) item->Checked = !item->Checked;
    const int32_t chosen = Focus;
    if (!Fire(OnSound, nullptr, int32_t(msChosen))) return true;
    Fire(OnSelect, nullptr, chosen);
  }
  return true;
}

bool TMenuMan::MouseUp(void*, int32_t, uint32_t, int32_t, int32_t) {
  Dragged = nullptr;
  return false;
}

// Takes the travel from the slider's own pictures: S at y 100 and N at y 300 give a track from 100
// to 300. The start values are crossed over so that the first picture within -2000 to 2000 sets
// both ends.
void TMenuMan::UpdateSliderTrack(tagMENUITEM* item) {
  int32_t start = 2000;
  int32_t end = -2000;
  const bool vertical = item->Kind & mkVertical;
  const bool horizontal = item->Kind & mkHorizontal;
  if (vertical || horizontal) {
    for (const TDIBUnit* picture : {item->PicS, item->PicN, item->PicF}) {
      if (!picture) continue;
      const int32_t at = vertical ? picture->Y : picture->X;
      if (at < start) start = at;
      if (at > end) end = at;
    }
  }
  item->TrackStart = start;
  item->TrackEnd = end;
  UpdateSliderKnob(item);
}

void TMenuMan::UpdateSliderKnob(tagMENUITEM* item) {
  // Without a track or a value range nothing maps: no scale, so drags are ignored, and the knob
  // rests at the track start. A scale left from an earlier range would let a drag set values
  // beyond the maximum.
  int32_t knob = 0;
  if (item->TrackEnd == item->TrackStart || item->SliderMax == item->SliderMin) {
    item->Scale = 0;
  } else {
    // Pixels per value unit: 200 pixels over values 0 to 100 give 2, so value 25 puts the knob 50
    // pixels along the track.
    item->Scale = (double(item->TrackEnd) - double(item->TrackStart)) /
                  (double(item->SliderMax) - double(item->SliderMin));
    knob = TruncToI32(double(item->SliderValue) * item->Scale + 0.5);
  }
  // Values that fall on the same pixel raise no event: at Scale 0.2, 500 and 502 both give 100.
  if (knob == item->KnobOffset) return;
  item->KnobOffset = knob;
  item->Dirty = 1;
  // Comes last, since the handler may delete the menu; a caller that goes on afterwards has to
  // watch Life, as MouseMove does.
  Fire(OnSliderChange, nullptr, item->ChangeIndex);
}

// The minimum cannot pass the current maximum, which starts at 0, so for a range of 10 to 50 the
// maximum has to be set first.
void TMenuMan::SetSliderMin(int32_t i, int32_t v) {
  tagMENUITEM* item = ItemAt(i);
  if (!item) return;
  if (v > item->SliderMax) v = item->SliderMax;
  if (v != item->SliderMin) {
    item->SliderMin = v;
    item->Dirty = 1;
  }
  UpdateSliderTrack(item);
}

void TMenuMan::SetSliderMax(int32_t i, int32_t v) {
  tagMENUITEM* item = ItemAt(i);
  if (!item) return;
  if (v < item->SliderMin) v = item->SliderMin;
  if (v != item->SliderMax) {
    item->SliderMax = v;
    item->Dirty = 1;
  }
  UpdateSliderTrack(item);
}

// The value is limited to the range set so far, and the track is not measured here, so the range
// setters have to be called before this.
void TMenuMan::SetSliderValue(int32_t i, int32_t v) {
  tagMENUITEM* item = ItemAt(i);
  if (!item) return;
  if (v < item->SliderMin) v = item->SliderMin;
  if (v > item->SliderMax) v = item->SliderMax;
  if (v != item->SliderValue) {
    item->SliderValue = v;
    item->Dirty = 1;
  }
  UpdateSliderKnob(item);
}

int32_t TMenuMan::GetSliderMax(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item ? item->SliderMax : 0;
}

int32_t TMenuMan::GetSliderValue(int32_t i) const {
  const tagMENUITEM* item = ItemAt(i);
  return item ? item->SliderValue : 0;
}
