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

// A rectangle for CopyRect: x, y, width, height.
tagRECT Area(int32_t x, int32_t y, int32_t w, int32_t h) {
  tagRECT r;
  r.left = x;
  r.top = y;
  r.right = w;
  r.bottom = h;
  return r;
}

// Row offsets of type 43: -16 to 15, fresh from rand for each transition.
void FillRowShift(int32_t* table, int32_t n) {
  for (int32_t i = 0; i < n; ++i) table[i] = std::rand() % 32 - 16;
}

// The wave of type 38, 2048 + 4096 sin; the period is 255 entries, so entry 255 lies just below 2048 again.
void FillWave(int32_t* table, int32_t n) {
  for (int32_t i = 0; i < n; ++i) table[i] = int32_t(std::sin(i * 6.283184 / 255) * 4096 + 2048);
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
  const bool cut = type == 0 || ScreenEffect == 2 || TransitionsOff || !surfaces;
  // The layer zooms leave their layer out of "Work" and draw it themselves.
  int32_t leaveOut = -1;
  if (!cut && (type == 23 || type == 24)) {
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
  const bool fast = SkipOn;
  switch (TransType) {
    case 5:
      TransValue = 76;
      TransTarget = 256;
      TransStep = (256 - 76) / (fast ? 3 : 8);
      break;
    case 7:
    case 11:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
      TransPos = 0;
      break;
    case 22:
      TransValue = 102;
      TransTarget = 256;
      TransValue2 = 0;
      TransDivisor = fast ? 3 : 8;
      TransStep = (256 - 102) / TransDivisor;
      TransStep2 = 256 / TransDivisor;
      Box->CopyUnit(Msg, Bg);
      break;
    case 23:
    case 24:
      TransValue = 1024;
      TransTarget = 256;
      TransValue2 = 0;
      TransDivisor = fast || ScreenEffect >= 1 ? 8 : 16;
      TransStep = (256 - 1024) / TransDivisor;
      break;
    case 25:
    case 26:
    case 27:
      TransStep = fast ? 128 : 16 << (TransType - 25);
      BlendMode = 3;
      break;
    case 29:
      TransValue = 0;
      TransValue2 = 0;
      TransTarget = ScreenHeight;
      TransStep = ScreenHeight / (fast ? 4 : 16);
      TransStep2 = 16;
      Box->CopyUnit(Msg, Bg);
      break;
    case 38:
      TransValue = 0;
      TransTarget = 255;
      TransStep = fast ? 16 : 8;
      TransValue2 = 8;
      TransStep2 = fast ? 64 : 32;
      FillWave(Wave, kWaveEntries);
      break;
    case 40:
      TransValue = 0;
      TransTarget = 255;
      TransStep = fast ? 16 : 8;
      TransValue2 = 33;
      TransStep2 = fast ? -2 : -1;
      break;
    case 41:
    case 42:
      TransValue = 0;
      TransTarget = 255;
      TransStep = fast ? 16 : 8;
      TransValue2 = 2;
      TransStep2 = fast ? 2 : 1;
      break;
    case 43:
      TransValue = 0;
      TransTarget = 255;
      TransStep = fast ? 64 : 16;
      FillRowShift(RowShift, kRowShiftEntries);
      break;
    case 60:
      TransValue = 0;
      TransTarget = 255;
      TransStep = fast ? 64 : 16;
      break;
    case 61:
      TransValue = 256;
      TransTarget = 0;
      TransStep = fast ? -64 : -16;
      break;
    case 62:
      TransValue = 255;
      TransTarget = -256;
      TransStep = fast ? -64 : -16;
      break;
    case 63:
      TransValue = -256;
      TransTarget = 255;
      TransStep = fast ? 64 : 16;
      break;
    default:  // crossfade at the default speed, skipping or not
      TransStep = 64;
      BlendMode = 3;
      break;
  }
}

void TScnPlay::TransitionStep() {
  if (!Box || !Bg || !Work || !Msg || !Fade) {
    Mode = GalleryMode ? PlayWaitClick : ReturnMode;
    return;
  }
  Dirty = true;
  const int32_t W = ScreenWidth, H = ScreenHeight;
  // Copies a rectangle of "Work" to the same place on the screen.
  auto copy = [&](int32_t x, int32_t y, int32_t w, int32_t h) { Box->CopyRect(nullptr, x, y, Work, Area(x, y, w, h)); };
  // The end test of the crossfade and the rule types, in the direction of the step.
  auto reached = [&] { return TransStep > 0 ? TransValue >= TransTarget : TransValue <= TransTarget; };

  switch (TransType) {
    case 5: {  // zoom into the centre of the new picture
      TransValue += TransStep;
      if (TransValue >= TransTarget) return EndTransition();
      const int32_t w = W * TransValue / 256, h = H * TransValue / 256;
      StretchOver(nullptr, Work, (W - w) / 2, (H - h) / 2, w, h);
      return;
    }
    case 7: {  // single rows from the top and from the bottom
      if (TransPos > Bg->Height) return EndTransition();
      for (int32_t k = 0; k < 10; ++k) {
        copy(0, TransPos + 2 * k, Work->Width, 1);
        copy(0, (Bg->Height - 1 - TransPos) - 2 * k, Work->Width, 1);
      }
      TransPos += 20;
      return;
    }
    case 11: {  // comb wipe down
      if (TransPos >= Work->Height) return EndTransition();
      for (int32_t k = 0; k < 10; ++k) {
        const int32_t y = TransPos + 20 * k;
        if (y >= Work->Height) break;
        copy(0, y, Work->Width, 20 - 2 * k);
      }
      TransPos += 24;
      return;
    }
    case 13: {  // comb wipe right; band and narrowing follow skipping frame by frame
      const int32_t b = SkipOn ? 48 : 24, c = SkipOn ? 4 : 2;
      if (TransPos >= Work->Width) return EndTransition();
      for (int32_t k = 0; c * k < b; ++k) {
        const int32_t x = TransPos + b * k;
        if (x >= Work->Width) break;
        copy(x, 0, b - c * k, Work->Height);
      }
      TransPos += b;
      return;
    }
    case 16: {  // single columns from the left and from the right
      const int32_t e = SkipOn ? 4 : 2;
      if (TransPos > Bg->Width) return EndTransition();
      for (int32_t k = 0; k < 10; ++k) {
        copy(TransPos + e * k, 0, 1, Work->Height);
        copy((Bg->Width - 1 - TransPos) - e * k, 0, 1, Work->Height);
      }
      TransPos += 10 * e;
      return;
    }
    case 17:  // wipe down
      if (TransPos >= Bg->Height) return EndTransition();
      copy(0, TransPos, Work->Width, 20);
      TransPos += 20;
      return;
    case 18:  // wipe up
      TransPos += 20;
      if (TransPos > Bg->Height) return EndTransition();
      copy(0, Bg->Height - TransPos, Work->Width, 20);
      return;
    case 19:  // wipe right
      if (TransPos >= Bg->Width) return EndTransition();
      copy(TransPos, 0, 20, Work->Height);
      TransPos += 20;
      return;
    case 20:  // wipe left
      TransPos += 20;
      if (TransPos > Bg->Width) return EndTransition();
      copy(Bg->Width - TransPos, 0, 20, Work->Height);
      return;
    case 22: {  // zoom into the new picture while it fades in over the old one
      TransValue += TransStep;
      TransValue2 += TransStep2;
      // A fade that cannot progress (its set-up never ran) ends rather than run for ever.
      if (TransValue2 >= 256 || TransStep2 <= 0) return EndTransition();
      const int32_t w = W * TransValue / 256, h = H * TransValue / 256;
      StretchOver(Bg, Work, (W - w) / 2, (H - h) / 2, w, h);
      Box->Blend(nullptr, Bg, Msg, 0, 0, TransValue2, 3);
      return;
    }
    case 23:
    case 24: {  // the top layer shrinks from four times its size into place
      TDIBUnit* L = ZoomLayer >= 0 && ZoomLayer < kLayerCount ? LayerUnits[ZoomLayer] : nullptr;
      TransValue += TransStep;
      if (!L) return EndTransition();  // no layer to zoom: the composed picture at once
      if (TransValue <= 256) {
        Box->DrawUnit(Work, L, L->X, L->Y);
        return EndTransition();
      }
      std::unique_ptr<TDIBUnit> scaled =
          L->ScaledCopy(int32_t(int64_t(L->Width) * TransValue / 256), int32_t(int64_t(L->Height) * TransValue / 256));
      Box->DrawUnit(nullptr, Work, 0, 0);
      int32_t x = 0, y = 0;
      if (TransType == 23) {
        x = int32_t(int64_t(L->X - W / 2) * TransValue / 256 + W / 2);
        y = int32_t(int64_t(L->Y - H / 2) * TransValue / 256 + H / 2);
      } else {
        x = L->X + L->Width / 2 - scaled->Width / 2;
        y = L->Y + L->Height / 2 - scaled->Height / 2;
      }
      Box->DrawUnit(nullptr, scaled.get(), x, y);
      return;
    }
    case 29:  // the old screen slides down while the new one fades in
      TransValue += TransStep;
      TransValue2 += TransStep2;
      if (TransValue2 >= 256 || TransStep2 <= 0) return EndTransition();
      Box->DrawUnit(Msg, Bg, 0, TransValue);
      Box->Blend(nullptr, Work, Msg, 0, 0, TransValue2, 3);
      return;
    case 38:  // the old screen waves ever wider while the new one fades in
      TransValue2 += TransStep2;
      TransValue += TransStep;
      if (TransValue >= TransTarget) return EndTransition();
      for (int32_t y = 0; y < H; ++y) Box->ShiftRow(Msg, Bg, y, Wave[y % kWaveEntries] * TransValue2 / 4096);
      Box->Blend(nullptr, Work, Msg, 0, 0, TransValue, 3);
      return;
    case 40:  // the new picture fades in from coarse blocks to fine
      TransValue += TransStep;
      if (TransValue >= TransTarget) return EndTransition();
      Box->Mosaic(Msg, Work, TransValue2);
      TransValue2 += TransStep2;
      Box->Blend(nullptr, Msg, Bg, 0, 0, TransValue, 3);
      return;
    case 41:  // the old picture breaks into blocks, then the new one fades in over it
      if (TransValue2 > 8) {
        TransValue += TransStep;
        if (TransValue >= TransTarget) return EndTransition();
      } else if (TransStep2 <= 0) {
        return EndTransition();  // blocks that never grow: the set-up never ran
      }
      Box->Mosaic(Msg, Bg, TransValue2);
      TransValue2 += TransStep2;
      Box->Blend(nullptr, Work, Msg, 0, 0, TransValue, 3);
      return;
    case 42:  // old blocks grow while new blocks shrink, crossfading
      TransValue += TransStep;
      if (TransValue >= TransTarget) return EndTransition();
      Box->Mosaic(Msg, Bg, TransValue2);
      Box->Mosaic(Fade, Work, 33 - TransValue2);
      TransValue2 += TransStep2;
      Box->Blend(nullptr, Fade, Msg, 0, 0, TransValue, 3);
      return;
    case 43: {  // the old rows jitter while the new picture fades in
      TransValue += TransStep;
      if (TransValue >= TransTarget) return EndTransition();
      const int32_t r = std::rand() % kRowShiftEntries;
      for (int32_t y = 0; y < H; ++y) Box->ShiftRow(Msg, Bg, y, RowShift[(r + y) % kRowShiftEntries]);
      Box->Blend(nullptr, Work, Msg, 0, 0, TransValue, 3);
      return;
    }
    case 60:  // rule wipe, low rule values first
    case 61:  // rule wipe, high rule values first
      TransValue += TransStep;
      if (reached() || !RuleMask) return EndTransition();
      if (TransType == 60)
        Box->RuleWipe(nullptr, Work, Bg, RuleMask, TransValue);
      else
        Box->RuleWipeReverse(nullptr, Work, Bg, RuleMask, TransValue);
      return;
    case 62:  // soft rule: the old picture fades out in rule order
    case 63:  // soft rule: the new picture fades in in rule order
      TransValue += TransStep;
      if (reached() || !RuleMask) return EndTransition();
      if (TransType == 62)
        Box->RuleBlendSwapped(nullptr, Bg, Work, RuleMask, TransValue, 0);
      else
        Box->RuleBlend(nullptr, Work, Bg, RuleMask, TransValue, 0);
      return;
    default:  // crossfade
      TransValue += TransStep;
      if (reached()) {
        TransValue = TransTarget;
        return EndTransition();
      }
      Box->Blend(nullptr, Work, Bg, 0, 0, TransValue, BlendMode);
      return;
  }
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
