// Screen transitions: a '~' record composes the layers into "Work" and changes the screen from
// "Bg" to "Work", at once or one frame per step in play mode 3; at the end "Work" becomes "Bg".
// Effects and strip reveals share the play-mode plumbing.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/dibbox.h"
#include "player/scnplay.h"

namespace {

bool IsColour(const TDIBUnit* u) {
  return u && u->Pixels && u->Width > 0 && u->Height > 0 && (u->BytesPerPixel == 3 || u->BytesPerPixel == 4);
}

// Row offsets of the random rows: -16 to 15, fresh from rand for each transition.
void FillRowShift(int32_t* table, int32_t n) {
  for (int32_t i = 0; i < n; ++i) table[i] = std::rand() % 32 - 16;
}

// The wave table, 2048 + 4096 sin; the period is 255 entries, so entry 255 lies just below 2048 again.
void FillWave(int32_t* table, int32_t n) {
  for (int32_t i = 0; i < n; ++i) table[i] = int32_t(std::sin(i * 6.283184 / 255) * 4096 + 2048);
}

// The transition types with a set-up or a step of their own; every other type is a crossfade
// at the default speed.
enum TransitionType : int32_t {
  kCut = 0,
  kZoom = 5,
  kRowsFromEdges = 7,
  kCombWipeDown = 11,
  kCombWipeRight = 13,
  kColumnsFromEdges = 16,
  kWipeDown = 17,
  kWipeUp = 18,
  kWipeRight = 19,
  kWipeLeft = 20,
  kZoomAndFade = 22,
  kLayerZoomAboutCentre = 23,
  kLayerZoomInPlace = 24,
  kCrossfade16 = 25,  // 16 a frame
  kCrossfade32 = 26,
  kCrossfade64 = 27,
  kSlide = 29,
  kWave = 38,
  kMosaicIn = 40,
  kMosaicOut = 41,
  kMosaicCrossfade = 42,
  kRandomRows = 43,
  kRuleWipe = 60,
  kReverseRuleWipe = 61,
  kSoftRuleOldFirst = 62,
  kSoftRule = 63,
};

bool IsLayerZoom(int32_t type) { return type == kLayerZoomAboutCentre || type == kLayerZoomInPlace; }

// --- set-ups: the running values of a type, at normal speed or while skipping ---

// The running value starts at `value` and goes towards `target` by `step` a frame.
void Run(TScnPlay& p, int32_t value, int32_t target, int32_t step) {
  p.TransValue = value;
  p.TransTarget = target;
  p.TransStep = step;
}

void RunSecond(TScnPlay& p, int32_t value, int32_t step) {
  p.TransValue2 = value;
  p.TransStep2 = step;
}

void SetUpDefaultCrossfade(TScnPlay& p, bool) {
  p.TransStep = 64;
  p.BlendMode = 3;
}

void SetUpZoom(TScnPlay& p, bool fast) { Run(p, 76, 256, (256 - 76) / (fast ? 3 : 8)); }

// The row, column and band types start at the edge.
void SetUpSweep(TScnPlay& p, bool) { p.TransPos = 0; }

void SetUpZoomAndFade(TScnPlay& p, bool fast) {
  p.TransDivisor = fast ? 3 : 8;
  Run(p, 102, 256, (256 - 102) / p.TransDivisor);
  RunSecond(p, 0, 256 / p.TransDivisor);
  p.Box->CopyUnit(p.Msg, p.Bg);
}

void SetUpLayerZoom(TScnPlay& p, bool fast) {
  p.TransDivisor = fast || p.ScreenEffect >= 1 ? 8 : 16;
  Run(p, 1024, 256, (256 - 1024) / p.TransDivisor);
  p.TransValue2 = 0;
}

// 16, 32 or 64 a frame by type.
void SetUpTimedCrossfade(TScnPlay& p, bool fast) {
  p.TransStep = fast ? 128 : 16 << (p.TransType - kCrossfade16);
  p.BlendMode = 3;
}

void SetUpSlide(TScnPlay& p, bool fast) {
  Run(p, 0, p.ScreenHeight, p.ScreenHeight / (fast ? 4 : 16));
  RunSecond(p, 0, 16);
  p.Box->CopyUnit(p.Msg, p.Bg);
}

void SetUpWave(TScnPlay& p, bool fast) {
  Run(p, 0, 255, fast ? 16 : 8);
  RunSecond(p, 8, fast ? 64 : 32);
  FillWave(p.Wave, TScnPlay::kWaveEntries);
}

void SetUpMosaicIn(TScnPlay& p, bool fast) {
  Run(p, 0, 255, fast ? 16 : 8);
  RunSecond(p, 33, fast ? -2 : -1);
}

// Mosaic out and the mosaic crossfade: the blocks grow from 2.
void SetUpGrowingMosaic(TScnPlay& p, bool fast) {
  Run(p, 0, 255, fast ? 16 : 8);
  RunSecond(p, 2, fast ? 2 : 1);
}

void SetUpRandomRows(TScnPlay& p, bool fast) {
  Run(p, 0, 255, fast ? 64 : 16);
  FillRowShift(p.RowShift, TScnPlay::kRowShiftEntries);
}

void SetUpRuleWipe(TScnPlay& p, bool fast) { Run(p, 0, 255, fast ? 64 : 16); }
void SetUpReverseRuleWipe(TScnPlay& p, bool fast) { Run(p, 256, 0, fast ? -64 : -16); }
void SetUpSoftRuleOldFirst(TScnPlay& p, bool fast) { Run(p, 255, -256, fast ? -64 : -16); }
void SetUpSoftRule(TScnPlay& p, bool fast) { Run(p, -256, 255, fast ? 64 : 16); }

// --- steps: one frame of a type; a step whose end test holds ends and draws nothing more ---

// Copies a rectangle of "Work" to the same place on the screen.
void CopyFromWork(TScnPlay& p, int32_t x, int32_t y, int32_t w, int32_t h) {
  p.Box->CopyRect(nullptr, x, y, p.Work, tagRECT{x, y, w, h});
}

// Adds the step: true when the running value has reached the target in the step's direction
// (the crossfade and the rule types).
bool StepReachesTarget(TScnPlay& p) {
  p.TransValue += p.TransStep;
  return p.TransStep > 0 ? p.TransValue >= p.TransTarget : p.TransValue <= p.TransTarget;
}

// Adds the step: true at or above the target.
bool StepReachesTargetFromBelow(TScnPlay& p) {
  p.TransValue += p.TransStep;
  return p.TransValue >= p.TransTarget;
}

// Stretches the centred rectangle of "Work" at the running zoom over the whole of dst.
void StretchWorkCentre(TScnPlay& p, TDIBUnit* dst) {
  const int32_t W = p.ScreenWidth, H = p.ScreenHeight;
  const int32_t w = W * p.TransValue / 256, h = H * p.TransValue / 256;
  p.StretchOver(dst, p.Work, (W - w) / 2, (H - h) / 2, w, h);
}

// Into the centre of the new picture.
void StepZoom(TScnPlay& p) {
  if (StepReachesTargetFromBelow(p)) return p.EndTransition();
  StretchWorkCentre(p, nullptr);
}

// Single rows from the top and from the bottom.
void StepRowsFromEdges(TScnPlay& p) {
  if (p.TransPos > p.Bg->Height) return p.EndTransition();
  for (int32_t k = 0; k < 10; ++k) {
    CopyFromWork(p, 0, p.TransPos + 2 * k, p.Work->Width, 1);
    CopyFromWork(p, 0, (p.Bg->Height - 1 - p.TransPos) - 2 * k, p.Work->Width, 1);
  }
  p.TransPos += 20;
}

void StepCombWipeDown(TScnPlay& p) {
  if (p.TransPos >= p.Work->Height) return p.EndTransition();
  for (int32_t k = 0; k < 10; ++k) {
    const int32_t y = p.TransPos + 20 * k;
    if (y >= p.Work->Height) break;
    CopyFromWork(p, 0, y, p.Work->Width, 20 - 2 * k);
  }
  p.TransPos += 24;
}

// Band and narrowing follow skipping frame by frame.
void StepCombWipeRight(TScnPlay& p) {
  const int32_t b = p.SkipOn ? 48 : 24, c = p.SkipOn ? 4 : 2;
  if (p.TransPos >= p.Work->Width) return p.EndTransition();
  for (int32_t k = 0; c * k < b; ++k) {
    const int32_t x = p.TransPos + b * k;
    if (x >= p.Work->Width) break;
    CopyFromWork(p, x, 0, b - c * k, p.Work->Height);
  }
  p.TransPos += b;
}

// Single columns from the left and from the right; their spacing follows skipping.
void StepColumnsFromEdges(TScnPlay& p) {
  const int32_t e = p.SkipOn ? 4 : 2;
  if (p.TransPos > p.Bg->Width) return p.EndTransition();
  for (int32_t k = 0; k < 10; ++k) {
    CopyFromWork(p, p.TransPos + e * k, 0, 1, p.Work->Height);
    CopyFromWork(p, (p.Bg->Width - 1 - p.TransPos) - e * k, 0, 1, p.Work->Height);
  }
  p.TransPos += 10 * e;
}

void StepWipeDown(TScnPlay& p) {
  if (p.TransPos >= p.Bg->Height) return p.EndTransition();
  CopyFromWork(p, 0, p.TransPos, p.Work->Width, 20);
  p.TransPos += 20;
}

void StepWipeUp(TScnPlay& p) {
  p.TransPos += 20;
  if (p.TransPos > p.Bg->Height) return p.EndTransition();
  CopyFromWork(p, 0, p.Bg->Height - p.TransPos, p.Work->Width, 20);
}

void StepWipeRight(TScnPlay& p) {
  if (p.TransPos >= p.Bg->Width) return p.EndTransition();
  CopyFromWork(p, p.TransPos, 0, 20, p.Work->Height);
  p.TransPos += 20;
}

void StepWipeLeft(TScnPlay& p) {
  p.TransPos += 20;
  if (p.TransPos > p.Bg->Width) return p.EndTransition();
  CopyFromWork(p, p.Bg->Width - p.TransPos, 0, 20, p.Work->Height);
}

// Zooms into the new picture while it fades in over the old one.
void StepZoomAndFade(TScnPlay& p) {
  p.TransValue += p.TransStep;
  p.TransValue2 += p.TransStep2;
  // A fade that cannot progress (its set-up never ran) ends rather than run for ever.
  if (p.TransValue2 >= 256 || p.TransStep2 <= 0) return p.EndTransition();
  StretchWorkCentre(p, p.Bg);
  p.Box->Blend(nullptr, p.Bg, p.Msg, 0, 0, p.TransValue2, 3);
}

// The top layer shrinks from four times its size into place; about the screen centre its
// position shrinks towards its own as well, in place it keeps its centre.
void StepLayerZoom(TScnPlay& p, bool aboutCentre) {
  TDIBUnit* L = p.ZoomLayer >= 0 && p.ZoomLayer < TScnPlay::kLayerCount ? p.LayerUnits[p.ZoomLayer] : nullptr;
  p.TransValue += p.TransStep;
  if (!L) return p.EndTransition();  // no layer to zoom: the composed picture at once
  if (p.TransValue <= 256) {
    p.Box->DrawUnit(p.Work, L, L->X, L->Y);
    return p.EndTransition();
  }
  const int32_t W = p.ScreenWidth, H = p.ScreenHeight, v = p.TransValue;
  std::unique_ptr<TDIBUnit> scaled =
      L->ScaledCopy(int32_t(int64_t(L->Width) * v / 256), int32_t(int64_t(L->Height) * v / 256));
  p.Box->DrawUnit(nullptr, p.Work, 0, 0);
  int32_t x = 0, y = 0;
  if (aboutCentre) {
    x = int32_t(int64_t(L->X - W / 2) * v / 256 + W / 2);
    y = int32_t(int64_t(L->Y - H / 2) * v / 256 + H / 2);
  } else {
    x = L->X + L->Width / 2 - scaled->Width / 2;
    y = L->Y + L->Height / 2 - scaled->Height / 2;
  }
  p.Box->DrawUnit(nullptr, scaled.get(), x, y);
}

void StepLayerZoomAboutCentre(TScnPlay& p) { StepLayerZoom(p, true); }
void StepLayerZoomInPlace(TScnPlay& p) { StepLayerZoom(p, false); }

// The old screen slides down while the new one fades in.
void StepSlide(TScnPlay& p) {
  p.TransValue += p.TransStep;
  p.TransValue2 += p.TransStep2;
  if (p.TransValue2 >= 256 || p.TransStep2 <= 0) return p.EndTransition();
  p.Box->DrawUnit(p.Msg, p.Bg, 0, p.TransValue);
  p.Box->Blend(nullptr, p.Work, p.Msg, 0, 0, p.TransValue2, 3);
}

// The old screen waves ever wider while the new one fades in.
void StepWave(TScnPlay& p) {
  p.TransValue2 += p.TransStep2;
  if (StepReachesTargetFromBelow(p)) return p.EndTransition();
  for (int32_t y = 0; y < p.ScreenHeight; ++y)
    p.Box->ShiftRow(p.Msg, p.Bg, y, p.Wave[y % TScnPlay::kWaveEntries] * p.TransValue2 / 4096);
  p.Box->Blend(nullptr, p.Work, p.Msg, 0, 0, p.TransValue, 3);
}

// The new picture fades in from coarse blocks to fine.
void StepMosaicIn(TScnPlay& p) {
  if (StepReachesTargetFromBelow(p)) return p.EndTransition();
  p.Box->Mosaic(p.Msg, p.Work, p.TransValue2);
  p.TransValue2 += p.TransStep2;
  p.Box->Blend(nullptr, p.Msg, p.Bg, 0, 0, p.TransValue, 3);
}

// The old picture breaks into blocks, then the new one fades in over it.
void StepMosaicOut(TScnPlay& p) {
  if (p.TransValue2 > 8) {
    if (StepReachesTargetFromBelow(p)) return p.EndTransition();
  } else if (p.TransStep2 <= 0) {
    return p.EndTransition();  // blocks that never grow: the set-up never ran
  }
  p.Box->Mosaic(p.Msg, p.Bg, p.TransValue2);
  p.TransValue2 += p.TransStep2;
  p.Box->Blend(nullptr, p.Work, p.Msg, 0, 0, p.TransValue, 3);
}

// Old blocks grow while new blocks shrink, crossfading.
void StepMosaicCrossfade(TScnPlay& p) {
  if (StepReachesTargetFromBelow(p)) return p.EndTransition();
  p.Box->Mosaic(p.Msg, p.Bg, p.TransValue2);
  p.Box->Mosaic(p.Fade, p.Work, 33 - p.TransValue2);
  p.TransValue2 += p.TransStep2;
  p.Box->Blend(nullptr, p.Fade, p.Msg, 0, 0, p.TransValue, 3);
}

// The old rows jitter while the new picture fades in.
void StepRandomRows(TScnPlay& p) {
  if (StepReachesTargetFromBelow(p)) return p.EndTransition();
  const int32_t r = std::rand() % TScnPlay::kRowShiftEntries;
  for (int32_t y = 0; y < p.ScreenHeight; ++y)
    p.Box->ShiftRow(p.Msg, p.Bg, y, p.RowShift[(r + y) % TScnPlay::kRowShiftEntries]);
  p.Box->Blend(nullptr, p.Work, p.Msg, 0, 0, p.TransValue, 3);
}

// Low rule values first.
void StepRuleWipe(TScnPlay& p) {
  if (StepReachesTarget(p) || !p.RuleMask) return p.EndTransition();
  p.Box->RuleWipe(nullptr, p.Work, p.Bg, p.RuleMask, p.TransValue);
}

// High rule values first.
void StepReverseRuleWipe(TScnPlay& p) {
  if (StepReachesTarget(p) || !p.RuleMask) return p.EndTransition();
  p.Box->RuleWipeReverse(nullptr, p.Work, p.Bg, p.RuleMask, p.TransValue);
}

// The old picture fades out in rule order.
void StepSoftRuleOldFirst(TScnPlay& p) {
  if (StepReachesTarget(p) || !p.RuleMask) return p.EndTransition();
  p.Box->RuleBlendSwapped(nullptr, p.Bg, p.Work, p.RuleMask, p.TransValue);
}

// The new picture fades in in rule order.
void StepSoftRule(TScnPlay& p) {
  if (StepReachesTarget(p) || !p.RuleMask) return p.EndTransition();
  p.Box->RuleBlend(nullptr, p.Work, p.Bg, p.RuleMask, p.TransValue);
}

// The crossfade ends on its target.
void StepCrossfade(TScnPlay& p) {
  if (StepReachesTarget(p)) {
    p.TransValue = p.TransTarget;
    return p.EndTransition();
  }
  p.Box->Blend(nullptr, p.Work, p.Bg, 0, 0, p.TransValue, p.BlendMode);
}

// A type's set-up (after the defaults of the record) and its step.
struct TransitionKind {
  int32_t type;
  void (*setUp)(TScnPlay&, bool skipping);
  void (*step)(TScnPlay&);
};

constexpr TransitionKind kTransitionKinds[] = {
    {kZoom, SetUpZoom, StepZoom},
    {kRowsFromEdges, SetUpSweep, StepRowsFromEdges},
    {kCombWipeDown, SetUpSweep, StepCombWipeDown},
    {kCombWipeRight, SetUpSweep, StepCombWipeRight},
    {kColumnsFromEdges, SetUpSweep, StepColumnsFromEdges},
    {kWipeDown, SetUpSweep, StepWipeDown},
    {kWipeUp, SetUpSweep, StepWipeUp},
    {kWipeRight, SetUpSweep, StepWipeRight},
    {kWipeLeft, SetUpSweep, StepWipeLeft},
    {kZoomAndFade, SetUpZoomAndFade, StepZoomAndFade},
    {kLayerZoomAboutCentre, SetUpLayerZoom, StepLayerZoomAboutCentre},
    {kLayerZoomInPlace, SetUpLayerZoom, StepLayerZoomInPlace},
    {kCrossfade16, SetUpTimedCrossfade, StepCrossfade},
    {kCrossfade32, SetUpTimedCrossfade, StepCrossfade},
    {kCrossfade64, SetUpTimedCrossfade, StepCrossfade},
    {kSlide, SetUpSlide, StepSlide},
    {kWave, SetUpWave, StepWave},
    {kMosaicIn, SetUpMosaicIn, StepMosaicIn},
    {kMosaicOut, SetUpGrowingMosaic, StepMosaicOut},
    {kMosaicCrossfade, SetUpGrowingMosaic, StepMosaicCrossfade},
    {kRandomRows, SetUpRandomRows, StepRandomRows},
    {kRuleWipe, SetUpRuleWipe, StepRuleWipe},
    {kReverseRuleWipe, SetUpReverseRuleWipe, StepReverseRuleWipe},
    {kSoftRuleOldFirst, SetUpSoftRuleOldFirst, StepSoftRuleOldFirst},
    {kSoftRule, SetUpSoftRule, StepSoftRule},
};

// Every type not in the table.
constexpr TransitionKind kDefaultCrossfade = {kCut, SetUpDefaultCrossfade, StepCrossfade};

const TransitionKind& KindOf(int32_t type) {
  for (const TransitionKind& kind : kTransitionKinds)
    if (kind.type == type) return kind;
  return kDefaultCrossfade;
}

}  // namespace

void TScnPlay::StretchOver(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!Box) return;
  if (!dst) dst = Box->ScreenUnit.get();
  if (dst == src || !IsColour(dst) || !IsColour(src)) return;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || int64_t(x) + w > src->Width || int64_t(y) + h > src->Height) return;
  const int32_t W = dst->Width, H = dst->Height;
  const int32_t db = dst->BytesPerPixel, sb = src->BytesPerPixel;
  // Destination pixel (i, j) takes source pixel (x + i * w / W, y + j * h / H).
  std::vector<size_t> column(static_cast<size_t>(W));
  for (int32_t i = 0; i < W; ++i) column[size_t(i)] = size_t(x + int64_t(i) * w / W) * size_t(sb);
  for (int32_t j = 0; j < H; ++j) {
    const uint8_t* s = src->ScanLine(int32_t(y + int64_t(j) * h / H));
    uint8_t* d = dst->ScanLine(j);
    for (int32_t i = 0; i < W; ++i, d += db) std::memcpy(d, s + column[size_t(i)], 3);
  }
  if (dst == Box->ScreenUnit.get()) dst->IncludeDirtyRect(0, 0, W, H);
}

// '~' [i16 type].
void TScnPlay::DoTransitionRecord(const ScenarioRecord& r) {
  int16_t type = 0;
  r.S16(2, type);
  ++Counts.Transitions[type];
  TransType = type;
  // Without a compositor there is nothing to animate, and every transition is a cut.
  const bool surfaces = Box && Bg && Work;
  const bool cut = type == kCut || ScreenEffect == 2 || TransitionsOff || !surfaces;
  // The layer zooms leave their layer out of "Work" and draw it themselves.
  int32_t leaveOut = -1;
  if (!cut && IsLayerZoom(type)) {
    ZoomLayer = 0;
    for (int32_t i = kLayerCount - 1; i >= 0; --i)
      if (LayerUnits[i]) {
        ZoomLayer = i;
        break;
      }
    leaveOut = ZoomLayer;
  }
  ComposeLayers(leaveOut);

  if (cut) {
    if (surfaces) {
      Box->DrawUnit(Bg, Work, 0, 0);
      Box->DrawUnit(nullptr, Bg, 0, 0);
      if (Frameless) RedrawWindows();
      Dirty = true;
    }
    WindowShown = false;
    WindowDrawn = false;
    if (auto f = OnWindowVisibleChange) f(false);
    Mode = GalleryMode ? PlayWaitClick : PlayRun;
    return;
  }

  TransValue = 0;
  TransTarget = 255;
  TransStep = 64;
  BlendMode = 1;
  WindowShown = false;
  WindowDrawn = false;
  if (auto f = OnWindowVisibleChange) f(false);
  SetUpTransition();
  ReturnMode = PlayRun;
  Mode = PlayTransition;
}

void TScnPlay::SetUpTransition() {
  Box->DrawUnit(nullptr, Bg, 0, 0);  // takes windows and parts off the screen
  Dirty = true;
  KindOf(TransType).setUp(*this, SkipOn);
}

void TScnPlay::TransitionStep() {
  if (!Box || !Bg || !Work || !Msg || !Fade) {
    Mode = GalleryMode ? PlayWaitClick : ReturnMode;
    return;
  }
  Dirty = true;
  KindOf(TransType).step(*this);
}

void TScnPlay::EndTransition() {
  if (Box) {
    Box->CopyUnit(Bg, Work);
    Box->DrawUnit(nullptr, Bg, 0, 0);
  }
  Dirty = true;
  RepaintPending = true;
  Mode = GalleryMode ? PlayWaitClick : ReturnMode;
  if (ReopenWindowAfterTransition) {
    RemoveSubWindow();
    RedrawWindows();
    ReopenWindowAfterTransition = false;
    return;
  }
  if (Frameless) {
    RedrawWindows();
    WindowShown = true;
    RepaintPending = true;
    if (auto f = OnWindowState) f(this);
    if (auto f = OnFileChange) f(ScenarioName);
    HoverTest(PointerX, PointerY);
  }
}
