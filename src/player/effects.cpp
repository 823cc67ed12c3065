// Screen effects of the '*' record (shake, negative, flashes, mosaic pulse) in play mode 17,
// the strip reveal of a picture in play mode 14, and the window fade of '.25'. All of them
// draw from "Bg" onto the screen and leave the message window not shown.
#include "graphics/dibbox.h"
#include "player/scnplay.h"
#include "resources/mbf.h"

namespace {

enum : int32_t {
  kShake = 0,
  kNegative = 1,
  kShowBackground = 2,
  kWhiteFlash = 3,
  kRedFlash = 4,
  kBlueFlash = 5,
  kMosaicPulse = 6,
};

// One offset pair per shaken frame.
constexpr int32_t kShakeOffsets[6][2] = {{-2, -8}, {0, 8}, {2, -4}, {0, 4}, {-2, -2}, {0, 2}};
constexpr int32_t kMosaicFrames = 30;
constexpr int32_t kStripWidth = 16;
constexpr int32_t kStrips = 15;

}  // namespace

// '*' [i16 effect number].
void TScnPlay::DoEffectRecord(const ScenarioRecord& r) {
  int16_t number = 0;
  r.S16(2, number);
  ++Counts.Effects[number];
  TransType = number;
  for (tagWINPAGE& page : State.Pages) page.Flags &= ~tagWINPAGE::kDrawn;
  TransValue = 0;
  TransTarget = 6;
  WindowShown = false;
  WindowDrawn = false;
  if (auto f = OnWindowVisibleChange) f(false);
  ReturnMode = PlayRun;
  Mode = PlayEffect;
}

void TScnPlay::EffectStep() {
  TDIBUnit* screen = Box ? Box->ScreenUnit.get() : nullptr;
  auto wholeScreenDirty = [&] {
    if (screen) screen->IncludeDirtyRect(0, 0, screen->Width, screen->Height);
    Dirty = true;
  };
  auto end = [&] {
    WindowShown = false;
    Mode = ReturnMode;
    if (auto f = OnWindowVisibleChange) f(false);
    HoverTest(PointerX, PointerY);
    Dirty = true;
  };
  // Without a compositor there is nothing to draw, and an unknown effect would never end.
  if (!screen || !Bg || !Work) return end();

  switch (TransType) {
    case kShake:
      if (TransValue < TransTarget) {
        const int32_t* d = kShakeOffsets[TransValue % 6];
        StretchOver(nullptr, Bg, 8 + d[0], 8 + d[1], Bg->Width - 16, Bg->Height - 16);
        ++TransValue;
        wholeScreenDirty();
        return;
      }
      Box->DrawUnit(nullptr, Bg, 0, 0);
      return end();
    case kNegative:
      Box->Invert(Bg);  // "Bg" stays inverted until it is next rebuilt
      Box->DrawUnit(nullptr, Bg, 0, 0);
      return end();
    case kShowBackground:
      Box->DrawUnit(nullptr, Bg, 0, 0);
      wholeScreenDirty();
      return end();
    case kWhiteFlash:
    case kRedFlash:
    case kBlueFlash: {
      static constexpr uint8_t kColours[3][3] = {{255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
      const uint8_t* c = kColours[TransType - kWhiteFlash];
      Box->Fill(nullptr, c[0], c[1], c[2]);
      wholeScreenDirty();
      return end();
    }
    case kMosaicPulse:
      if (TransValue < kMosaicFrames) {
        ++TransValue;
        const int32_t size = TransValue < 16 ? TransValue : 32 - TransValue;
        Box->Mosaic(Work, Bg, size);  // size 1 leaves "Work" as it was
        Box->DrawUnit(nullptr, Work, 0, 0);
        Dirty = true;
        return;
      }
      Box->DrawUnit(nullptr, Bg, 0, 0);
      return end();
    default:  // an unknown effect draws nothing and ends at once
      return end();
  }
}

void TScnPlay::RevealStep() {
  TMBF* set = Box && RevealKind == 'H' ? Box->FindMBF(RevealSet) : nullptr;
  TDIBUnit* pic = set ? set->FindPicture(RevealName) : nullptr;
  if (!pic) {
    Mode = PlayRun;
    return;
  }
  if (RevealPos >= pic->Width) return EndReveal();
  DrawRevealStrips();
}

// Up to 15 strips, strip k from column position + 16k, 16 - k pixels wide, each at its place
// on the screen: the picture comes into view behind a comb of narrowing strips.
void TScnPlay::DrawRevealStrips() {
  TMBF* set = Box ? Box->FindMBF(RevealSet) : nullptr;
  TDIBUnit* pic = set ? set->FindPicture(RevealName) : nullptr;
  if (!pic) return;
  for (int32_t k = 0; k < kStrips; ++k) {
    const int32_t column = RevealPos + kStripWidth * k;
    if (column >= pic->Width) break;
    Box->CopyRect(nullptr, pic->X + column, pic->Y, pic, tagRECT{column, 0, kStripWidth - k, pic->Height});
  }
  Dirty = true;
  RevealPos += kStripWidth;
}

void TScnPlay::EndReveal() { Mode = ReturnMode; }

// '.25': the screen, still showing the window, changes into "Work" by the last transition's step.
void TScnPlay::WindowFadeOff() {
  if (ScreenEffect == 2 || TransitionsOff || !Box || !Bg || !Work) {
    if (Box) {
      Box->CopyUnit(Bg, Work);
      Box->DrawUnit(nullptr, Bg, 0, 0);
    }
    RemoveSubWindow();
    RedrawWindows();
    Dirty = true;
    WindowShown = false;
    WindowDrawn = false;
    if (auto f = OnWindowVisibleChange) f(false);
    ReopenWindowAfterTransition = false;
    Mode = PlayRun;
    return;
  }
  TransValue = 0;
  TransTarget = 255;
  TransStep = ScreenEffect == 1 ? 64 : 8;
  BlendMode = 1;
  WindowShown = false;
  WindowDrawn = false;
  if (auto f = OnWindowVisibleChange) f(false);
  ReturnMode = PlayRun;
  Mode = PlayTransition;
}
