// Saving and loading on the sample game, through the main routine and the real window: the
// scenario is walked wait by wait (pages, click stops, choices, script menus, timers, the corner
// wait) to its end; at a wait the game is saved, moved on to the next wait and loaded again, and
// the screen unit must be what it was when the game was saved. Three ways in: the window menu's quick save and quick
// load, a slot of the save/load screen, and the title's continue after the program was closed
// and started again.
//
// What may differ, and why:
// - Pixels that an animation changes from frame to frame (the click and page icons, animated
//   parts and buttons): a load starts every animation again at its first frame, so its phase is
//   not the one of the moment saved. They are found by watching the screen for some frames on
//   both sides and left out of the comparison; animated parts, which run again after a load, are
//   watched until they have run out.
// - The translucent pixels of the speaker's face and the blended edges of the speaker's plate
//   text: typing draws both again at every step, so those pixels deepen with the number of
//   steps since the window frame was last drawn, which no save holds; a load draws them once.
//   The face's opaque pixels are compared exactly; the text's pixels in its own colour must
//   stay close to it (a white or missing name is far).
// - What a frame animation left on the screen: no save holds frame animations, so a load
//   cannot draw its last frame again; its rectangle is left out until the next transition.
// - At a timer wait: the deadline is not in the save, so after a load the wait ends at the next
//   step; the screen is compared as the load drew it, before that step. The title's continue
//   runs that step before the walk sees the screen: the restart walk does not save there.
// - The window menu's quick-load item, which the first quick save of a run enables.
// - The looks of a script menu's items that '.33' disabled or '.27' checked, and the parts '.41'
//   drew onto it: the save holds the menu's name, whether it was active and the pointer, not the
//   state of its items, so the load shows them as the menu file has them.
// - What picture, cell-group and multi-cell buttons left on the screen when their choice was
//   made: clearing the buttons does not erase them, they stay until the next scene, and no
//   record holds them.
// - A multi-cell button ('B', the pots): it has no save record, so a load does not bring it
//   back; the walk moves on through the choice's other button.
// - The window menu where the screen did not show it ('.25' and '.9' take it away, '.24' draws
//   the window again without it): that is not in the save, and a load shows it with the window.
// - The whole screen after a screen effect ('*': the negative, the flashes, the mosaic) until
//   the next scene: the effect drew into the screen itself, which no record holds.
// - The pointer is put back where it was at the save before each load (after the click on the
//   title's continue item): a load focuses the button under the pointer, and the click that
//   moved the game on left it on a button.
// - After a continue, a cell-group button under the title's continue item: the load focused it
//   (the pointer was on the item), and once the pointer has left it its normal cells are drawn
//   over the focused ones, which blends otherwise than the normal cells alone.
// - The speaker's plate of a page whose wait has ended: the text stays on the screen (and is
//   drawn again from the page's buffer), but the page has forgotten its speaker.
// - Gallery mode ('.26', the album's pictures wait for a click after their transition) is not
//   in the save: in the same run a load keeps the player's, but after a continue in a new run
//   the album's remaining pictures go by without waiting, so the restart walk meets the album's
//   waits only up to the first one it continued from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "platform/instance_lock.h"
#include "platform/keys.h"
#include "platform/optical.h"
#include "player/choices.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "resources/mbf.h"
#include "save/save.h"
#include "save/save_panel.h"
#include "shell/main.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"

namespace {

using e2e::RecordingSound;
using e2e::SampleGameRun;
using e2e::ScriptedWindow;

// Frames watched on each side of a save for pixels that animations change.
constexpr int kWatchFrames = 8;
// Frames a step may take before the walk gives up on it.
constexpr int kStepFrames = 600;
// Frames a continued run may take to the next wait: a continue inside the album plays the rest
// of its pictures without waiting (see above).
constexpr int kContinuedStepFrames = 3000;
constexpr int kMaxFrames = 20000;
constexpr int kContinueItem = 2;
const char kClearPlate[] = "\x83\x4e\x83\x8a\x83\x41";  // クリア, the plate of no speaker
const char kNameLayout[] = "\x83\x43\x83\x78\x83\x93\x83\x67\x96\xbc\x91\x4f";  // イベント名前  // the title menu's third item

// Where the game waits for the reader: the file, the record, the mode, the text and the
// position in the line (two click stops of one line share their record).
struct WaitAt {
  std::string file;
  size_t offset = 0;
  int32_t mode = 0;
  uint32_t text = 0;
  int32_t charPos = 0;
  bool operator==(const WaitAt&) const = default;
  // What a load restores: the file, the record, the mode and the text id (the position in the
  // line is not saved).
  friend bool SamePlace(const WaitAt& a, const WaitAt& b) {
    return a.file == b.file && a.offset == b.offset && a.mode == b.mode && a.text == b.text;
  }
  std::string Describe() const {
    std::ostringstream s;
    s << "mode " << mode << " text " << text << " at " << offset << "+" << charPos;
    return s.str();
  }
};

std::optional<WaitAt> CurrentWait() {
  if (!MainForm || MainForm->FMode != smGame || !MainForm->FPlayer) return std::nullopt;
  const TScnPlay& p = *MainForm->FPlayer;
  if (p.Suspended || !p.Running) return std::nullopt;
  switch (p.Mode) {
    case PlayWaitClick:
    case PlayClickWait:
    case PlayPageWait:
    case PlayCornerWait:
    case PlayTimerWait:
    case PlayChoice:
      break;
    default:
      return std::nullopt;
  }
  return WaitAt{p.ScenarioName, p.ReadOffset(), p.Mode, p.TextId, p.Layout ? p.Layout->CharPos : 0};
}

// The compositor's screen unit, row by row.
std::vector<uint8_t> Grab() {
  const TDIBUnit* s = MainForm->FBox->ScreenUnit.get();
  const size_t row = size_t(s->Width) * size_t(s->BytesPerPixel);
  std::vector<uint8_t> out(row * size_t(s->Height));
  for (int y = 0; y < s->Height; ++y) std::memcpy(out.data() + row * size_t(y), s->ScanLine(y), row);
  return out;
}

// The colour bytes of two pixels are the same.
bool SamePixel(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Pixels (of `bpp` bytes) that differ between a and b are marked in `mask`.
void MarkChanges(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t bpp, std::vector<uint8_t>& mask) {
  mask.resize(a.size() / bpp, 0);
  for (size_t i = 0; i < mask.size(); ++i)
    if (!SamePixel(&a[i * bpp], &b[i * bpp])) mask[i] = 1;
}

bool Close(const uint8_t* a, const uint8_t* b, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > tolerance) return false;
  return true;
}

// The enabled and checked states of a script menu's items.
using ItemStates = std::vector<std::pair<bool, bool>>;

// The first enabled item of a script menu not checked yet (a book read is checked, so the
// shelf is read through to its way out); false when there is none. A menu that a load reopened
// shows its items as the menu file has them: `states` then gives them as they were at the save.
bool MenuPoint(const TMenuMan* menu, int& x, int& y, const ItemStates* states = nullptr) {
  if (!menu) return false;
  for (int i = 0; i < menu->ItemCount(); ++i) {
    const TDIBUnit* n = menu->GetNormalPicture(i);
    const bool known = states && size_t(i) < states->size();
    const bool enabled = known ? (*states)[size_t(i)].first : menu->IsItemEnabled(i);
    const bool checked = known ? (*states)[size_t(i)].second : menu->IsItemChecked(i);
    if (!n || !enabled || checked) continue;
    x = n->X + n->Width / 2;
    y = n->Y + n->Height / 2;
    return true;
  }
  return false;
}

// The first point of the screen that hits an animated, cell-group or multi-cell button.
bool HitPoint(const tagSBUTTON& b, int& x, int& y) {
  TDIBBox& box = *MainForm->FBox;
  for (int py = 0; py < box.ScreenHeight; py += 4)
    for (int px = 0; px < box.ScreenWidth; px += 4) {
      const bool hit = b.Kind == ButtonAnim        ? box.HitTestAnim(b.Anim.get(), px, py)
                       : b.Kind == ButtonCellGroup ? box.HitTestGroup(b.Bal, 0, b.X, b.Y, px, py)
                       : b.Kind == ButtonMultiCell ? box.HitPartOfGroup(b.Bal, b.Left, px, py) >= 0
                                                   : false;
      if (hit) {
        x = px;
        y = py;
        return true;
      }
    }
  return false;
}

// Where a click lands on the first choice button or script-menu item to choose; false when there
// is none and a plain click moves the game on.
bool ChoicePoint(int& x, int& y, const ItemStates* states = nullptr) {
  TScnPlay& p = *MainForm->FPlayer;
  if (MenuPoint(p.ScriptMenu.get(), x, y, states) || MenuPoint(p.ScriptMenu2.get(), x, y)) return true;
  if (p.Mode != PlayChoice || p.ButtonList.empty()) return false;
  // A button a load brings back: one with a save record.
  auto it = std::find_if(p.ButtonList.begin(), p.ButtonList.end(), [](const auto& b) { return b->Recorded; });
  tagSBUTTON& b = it != p.ButtonList.end() ? **it : *p.ButtonList.front();
  if (b.Kind == ButtonText || b.Kind == ButtonPicture) {
    x = (b.Left + b.Right) / 2;
    y = (b.Top + b.Bottom) / 2;
    return true;
  }
  return HitPoint(b, x, y);
}

// The first animated button of a choice, not chosen yet.
tagSBUTTON* AnimatedButton() {
  TScnPlay& p = *MainForm->FPlayer;
  if (p.Mode != PlayChoice || p.LastSelectedButton) return nullptr;
  for (auto& b : p.ButtonList)
    if (b->Kind == ButtonAnim && b->Anim) return b.get();
  return nullptr;
}

// Quick save and load; a slot of the save/load screen; a quick save, the program closed, and the
// title's continue in the next run.
enum class Via { Quick, Slot, Restart };

// A wait met, for the choice of the waits saved at.
struct WaitMet {
  const WaitAt& wait;
  const WaitAt* previous;  // the wait before it, none at the first
  bool afterAChoice;       // a choice or script menu came before it
};

bool EveryWait(const WaitMet&) { return true; }

bool TitleReady() {
  return MainForm && MainForm->FMode == smTitle && MainForm->FSubState == 3 && MainForm->FTitleMenu &&
         !MainForm->FTitleMenu->Locked;
}

// The walk: a state machine driven after each frame.
class Walker {
 public:
  Walker(ScriptedWindow& window, Via via, std::function<bool(const WaitMet&)> sampled)
      : window_(&window), via_(via), sampled_(std::move(sampled)) {}
  // The walker of the run after one that closed at its save: it continues from the title to the
  // wait saved at, with the screen captured there and everything this walker knew at the save.
  Walker Continued(ScriptedWindow& window) const {
    Walker next(*this);
    next.window_ = &window;
    next.walked = {walked.back()};
    next.failures.clear();
    next.compared = 0;
    next.saved = next.finished = next.ended = false;
    next.menuRecords = next.animChosen = 0;
    next.phase_ = kContinue;
    next.frame_ = next.stepStart_ = 0;
    next.lastClick_ = -10;
    return next;
  }
  bool saved = false;  // a restart run closed after its save

  // Results.
  std::vector<std::string> failures;
  std::vector<WaitAt> walked;  // every wait met, in order
  int compared = 0;
  int menuRecords = 0;    // saves made with a script menu open whose record named it
  int animChosen = 0;     // animated buttons of a loaded choice that a click chose
  bool finished = false;
  bool ended = false;  // the scenario ran to its end and the title came back

  void AfterFrame(int frame) {
    frame_ = frame;
    if (finished || !MainForm || !MainForm->FPlayer) return;
    TrackFrameAnimations();
    const int stepFrames = via_ == Via::Restart && phase_ == kArrive ? kContinuedStepFrames : kStepFrames;
    if (frame >= kMaxFrames || (phase_ != kTitle && phase_ != kContinue && frame > stepStart_ + stepFrames)) {
      Fail("no progress in phase " + std::to_string(phase_));
      return;
    }
    switch (phase_) {
      case kTitle: {
        if (!TitleReady()) return;
        const TDIBUnit* start = MainForm->FTitleMenu->GetNormalPicture(0);
        if (!start) return Fail("no start item");
        Click(start->X + start->Width / 2, start->Y + start->Height / 2);
        Enter(kArrive);
        return;
      }
      case kContinue:
        if (!TitleReady()) return;
        ClickContinue();
        window_->PushMove(pointerX_, pointerY_);  // off the continue item, to where it was at the save
        Enter(kAfterFirst);
        return;
      case kArrive: {
        if (TitleReady() && !walked.empty()) {  // the scenario ended and went back to the title
          finished = ended = true;
          window_->PushClose();
          return;
        }
        const auto w = CurrentWait();
        if (!w) return;
        if (!walked.empty() && *w == walked.back()) {
          Nudge(*w);
          return;
        }
        walked.push_back(*w);
        target_.reset();
        loadedMenu_ = false;
        pending_ = sampled_({walked.back(), walked.size() > 1 ? &walked[walked.size() - 2] : nullptr, choiceMet_}) || pending_;
        choiceMet_ = choiceMet_ || w->mode == PlayChoice;
        // A continue is compared after the step that ends a timer wait: the next wait is taken.
        if (!pending_ || (via_ == Via::Restart && w->mode == PlayTimerWait)) {
          MoveOn();
          return;
        }
        pending_ = false;
        saved_ = Grab();
        mask_.clear();
        Enter(kBefore);
        return;
      }
      case kBefore: {
        MarkChanges(saved_, Grab(), Bpp(), mask_);
        if (frame < stepStart_ + kWatchFrames) return;
        if (CurrentWait() != walked.back()) return Fail("the wait ended by itself while watched");
        Save();
        if (via_ == Via::Restart) {  // closed here; the next run continues from the title
          saved = true;
          finished = true;
          window_->PushClose();
          return;
        }
        advanceFrom_ = walked.back();
        MoveOnClick();
        Enter(kAdvance);
        return;
      }
      case kAdvance: {
        const auto w = CurrentWait();
        if (TitleReady()) {  // after the last wait: back from the title
          if (via_ == Via::Quick) ClickContinue();
          else Load();
          Enter(kAfterFirst);
          return;
        }
        if (!w) return;
        if (*w == advanceFrom_) {
          Nudge(*w);
          return;
        }
        window_->PushMove(pointerX_, pointerY_);
        Enter(kLoad);
        return;
      }
      case kLoad: {
        Load();
        if (advanceFrom_.mode == PlayTimerWait) {
          const auto now = Grab();
          Compare(now);
          MoveOn();
          return;
        }
        Enter(kAfterFirst);
        return;
      }
      case kAfterFirst: {
        const auto w = CurrentWait();
        if (!w) return;
        if (!SamePlace(*w, walked.back())) return Fail("loaded into " + w->Describe() + ", saved at " + walked.back().Describe());
        walked.back() = *w;  // the text id and line position as the load left them
        // A continued run takes its point to click only now: in a script menu the load reopened,
        // the item is chosen by the items' states at the save.
        loadedMenu_ = via_ == Via::Restart;
        MaskMenuItemStates();
        if (via_ == Via::Restart) MaskCellGroupUnderContinue();
        after_ = Grab();
        MarkChanges(after_, after_, Bpp(), mask_);
        Enter(kAfter);
        return;
      }
      case kAfter: {
        const auto now = Grab();
        MarkChanges(after_, now, Bpp(), mask_);
        if (frame < stepStart_ + kWatchFrames) return;
        // Animated parts run again from their first frame: compared once they have run out.
        const auto& anims = MainForm->FPlayer->Animations;
        if (std::any_of(anims.begin(), anims.end(), [](const auto& a) { return a->Frame != -1; }) &&
            frame < stepStart_ + kStepFrames / 2)
          return;
        Compare(now);
        if (tagSBUTTON* b = AnimatedButton()) {  // chosen as a reader clicks it
          int x = 0, y = 0;
          if (!HitPoint(*b, x, y)) return Fail("the animated button shows nowhere");
          Click(x, y);
          Enter(kChooseAnim);
          return;
        }
        MoveOn();
        return;
      }
      case kChooseAnim: {
        TScnPlay& p = *MainForm->FPlayer;
        tagSBUTTON* chosen = p.LastSelectedButton;
        if (!chosen) {
          if (frame >= lastClick_ + 3) Click(MainForm->FLastX, MainForm->FLastY);  // the press a load swallows
          return;
        }
        if (chosen->Kind != ButtonAnim || !chosen->Anim || chosen->Anim->Sequence != 2)
          return Fail("the animated button did not play its chosen sequence");
        ++animChosen;
        MoveOn();
        return;
      }
      case kMoving:
        Enter(kArrive, /*keepClock=*/true);
        return;
    }
  }

 private:
  enum Phase { kTitle, kContinue, kArrive, kBefore, kAdvance, kLoad, kAfterFirst, kAfter, kChooseAnim, kMoving };

  size_t Bpp() const { return size_t(MainForm->FBox->ScreenUnit->BytesPerPixel); }

  void Enter(Phase p, bool keepClock = false) {
    phase_ = p;
    if (!keepClock) stepStart_ = frame_;
  }
  void Fail(const std::string& what) {
    std::string where = walked.empty() ? "before the first wait" : "wait " + std::to_string(walked.size() - 1) +
                                                                      " (" + walked.back().Describe() + ")";
    failures.push_back(where + ": " + what);
    finished = true;
    window_->PushClose();
  }
  void Click(int x, int y) {
    window_->PushMove(x, y);
    window_->PushClick(x, y);
    lastClick_ = frame_;
  }
  // The action that moves the game on from the wait it is at; a timer wait ends by itself. The
  // point is taken when the wait is first met: a loaded menu has lost the checks of the books read.
  void MoveOnClick() {
    TScnPlay& p = *MainForm->FPlayer;
    if (p.Mode == PlayTimerWait) return;
    if (!target_) {
      int x = 400, y = 300;
      ChoicePoint(x, y, loadedMenu_ ? &menuItems_ : nullptr);
      target_ = {x, y};
    }
    Click(target_->first, target_->second);
  }
  // A click that did not move the game (the press a load swallows) is given again.
  void Nudge(const WaitAt& w) {
    if (w.mode == PlayTimerWait || frame_ < lastClick_ + 3) return;
    MoveOnClick();
  }
  void MoveOn() {
    MoveOnClick();
    Enter(kMoving);
    stepStart_ = frame_;
  }

  // Whether the screen saved shows the middle row of an opaque picture at its place.
  bool ShowsPicture(const TDIBUnit* pic) const {
    if (!pic || !pic->Pixels) return true;
    const size_t bpp = Bpp(), width = size_t(MainForm->FBox->ScreenWidth);
    const int y = pic->Height / 2;
    for (int x = 0; x < pic->Width; ++x) {
      const uint8_t* want = pic->ScanLine(y) + size_t(x) * size_t(pic->BytesPerPixel);
      const size_t at = (size_t(pic->Y + y) * width + size_t(pic->X + x)) * bpp;
      if (pic->BytesPerPixel == 4 && want[3] != 255) continue;
      if (at + 3 > saved_.size() || std::memcmp(&saved_[at], want, 3) != 0) return false;
    }
    return true;
  }

  // Where a button that is not erased drew: its rectangle, or the blocks of the screen it hits.
  static std::vector<tagRECT> Footprint(const tagSBUTTON& b) {
    if (b.Kind == ButtonPicture) return {{b.Left, b.Top, b.Right, b.Bottom}};
    std::vector<tagRECT> out;
    TDIBBox& box = *MainForm->FBox;
    for (int y = 0; y < box.ScreenHeight; y += 2)
      for (int x = 0; x < box.ScreenWidth; x += 2) {
        const bool hit = b.Kind == ButtonCellGroup ? box.HitTestGroup(b.Bal, 0, b.X, b.Y, x, y)
                                                   : box.HitPartOfGroup(b.Bal, b.Left, x, y) >= 0;
        if (hit) out.push_back({x - 2, y - 2, x + 3, y + 3});
      }
    return out;
  }

  // Marks the pixels of a rectangle of the screen as ones not compared.
  void MaskRect(int left, int top, int width, int height) {
    const TDIBUnit* s = MainForm->FBox->ScreenUnit.get();
    mask_.resize(size_t(s->Width) * size_t(s->Height), 0);
    for (int y = std::max(top, 0); y < std::min(top + height, s->Height); ++y)
      for (int x = std::max(left, 0); x < std::min(left + width, s->Width); ++x) mask_[size_t(y) * size_t(s->Width) + size_t(x)] = 1;
  }
  void MaskTranslucentFace() {
    const TScnPlay& p = *MainForm->FPlayer;
    const TDIBUnit* face = p.Layout ? p.Layout->FacePicture : nullptr;
    if (!face || !face->Pixels || face->BytesPerPixel != 4) return;
    for (int y = 0; y < face->Height; ++y)
      for (int x = 0; x < face->Width; ++x)
        if (face->ScanLine(y)[x * 4 + 3] != 255) MaskRect(face->X + x, face->Y + y, 1, 1);
  }

  // A frame animation draws its frames into "Bg" at (0, 0), where the last one stays until the
  // next transition; no save holds frame animations.
  void TrackFrameAnimations() {
    const TScnPlay& p = *MainForm->FPlayer;
    if (p.Mode == PlayEffect) effectSince_ = true;
    if (p.Mode == PlayTransition) {
      effectSince_ = false;
      frameAnimW_ = frameAnimH_ = 0;
      leftBehind_.clear();
    }
    for (const auto& b : p.ButtonList) {
      if (b->Kind == ButtonText || b->Kind == ButtonAnim) continue;  // erased with their choice
      const std::string key = std::to_string(b->Kind) + b->Name + "@" + std::to_string(b->X) + "," + std::to_string(b->Y);
      if (std::any_of(leftBehind_.begin(), leftBehind_.end(), [&](const auto& l) { return l.first == key; })) continue;
      leftBehind_.push_back({key, Footprint(*b)});
    }
    if (p.Mode != PlayFrameAnimation) return;
    frameAnimW_ = std::max(frameAnimW_, p.FrameAnimHeader.Width);
    frameAnimH_ = std::max(frameAnimH_, p.FrameAnimHeader.Height);
  }

  // The plate text of a speaker without name plates: pixels not in its own colour (6) are
  // left out, those in it are compared with a tolerance; its blended edges deepen like the face.
  void MaskPlateTextEdges() {
    TDIBBox& box = *MainForm->FBox;
    const tagTXTLAYOUT* layout = box.FindLayout(kNameLayout);
    if (!layout) return;
    const uint8_t* c = box.TextPalette[6];
    const tagRECT& r = layout->TextRect;
    const size_t bpp = Bpp();
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, box.ScreenHeight); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, box.ScreenWidth); ++x) {
        const uint8_t* px = &saved_[(size_t(y) * size_t(box.ScreenWidth) + size_t(x)) * bpp];
        if (Close(px, c, 2))
          near_.push_back(size_t(y) * size_t(box.ScreenWidth) + size_t(x));
        else
          MaskRect(x, y, 1, 1);
      }
  }

  // A page whose wait has ended keeps its text and its speaker's plate on the screen until new
  // text begins, but the page has forgotten its speaker: the plate area is not compared.
  void MaskForgottenPlate() {
    const TScnPlay& p = *MainForm->FPlayer;
    const tagWINPAGE* page = p.CurrentPage;
    if (!p.NamePlates || !page || page->RecordCount != 0 || page->WritePos == 0 || page->SpeakerName[0]) return;
    if (const TDIBUnit* clear = p.NamePlates->FindPicture(kClearPlate)) MaskRect(clear->X, clear->Y, clear->Width, clear->Height);
  }

  void Save() {
    TScnPlay& p = *MainForm->FPlayer;
    if (effectSince_) MaskRect(0, 0, MainForm->FBox->ScreenWidth, MainForm->FBox->ScreenHeight);
    if (MainForm->FWinMenu && !ShowsPicture(MainForm->FWinMenu->GetNormalPicture(0)))
      for (int i = 0; i < MainForm->FWinMenu->ItemCount(); ++i)
        if (const TDIBUnit* item = MainForm->FWinMenu->GetNormalPicture(i)) MaskRect(item->X, item->Y, item->Width, item->Height);
    // Buttons of an earlier choice, and the multi-cell buttons of this one.
    for (const auto& [key, rects] : leftBehind_) {
      const bool live = std::any_of(p.ButtonList.begin(), p.ButtonList.end(), [&](const auto& b) {
        return b->Kind != ButtonMultiCell && key == std::to_string(b->Kind) + b->Name + "@" + std::to_string(b->X) + "," + std::to_string(b->Y);
      });
      if (!live)
        for (const tagRECT& r : rects) MaskRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    pointerX_ = MainForm->FLastX;
    pointerY_ = MainForm->FLastY;
    menuItems_.clear();
    if (p.ScriptMenu)
      for (int i = 0; i < p.ScriptMenu->ItemCount(); ++i)
        menuItems_.push_back({p.ScriptMenu->IsItemEnabled(i), p.ScriptMenu->IsItemChecked(i)});
    MaskTranslucentFace();
    MaskForgottenPlate();
    near_.clear();
    MaskPlateTextEdges();
    MaskRect(0, 0, frameAnimW_, frameAnimH_);
    if (via_ != Via::Slot && MainForm->FWinMenu && !MainForm->FWinMenu->IsItemEnabled(wcQuickLoad))
      if (const TDIBUnit* item = MainForm->FWinMenu->GetNormalPicture(wcQuickLoad))
        MaskRect(item->X, item->Y, item->Width, item->Height);
    const std::string menuName = p.ScriptMenu ? p.ScriptMenu->Path : std::string();
    std::string file;
    if (via_ != Via::Slot) {
      MainForm->QuickSave();
      file = "Saves/Zarel20.Sav";
    } else {
      MainForm->OpenSaveLoadPanel(true);
      TSavePanel& panel = *MainForm->FSavePanel;
      panel.Page = 0;
      panel.ShowPage();
      panel.SelectSlot(0);
      panel.Execute();
      panel.KeyDown(platform::VK_ESCAPE);  // closed as the reader closes it
      file = "Saves/Zarel1.Sav";
    }
    // The script-menu record: the last 76 bytes name the menu that was open, or are zero.
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < save::FileSizeFor(0)) return Fail("no save file written");
    const char* rec = reinterpret_cast<const char*>(bytes.data() + bytes.size() - save::kMenuRecordSize);
    const std::string stored(rec, strnlen(rec, save::kMenuNameSize));
    if (stored != menuName) Fail("menu record \"" + stored + "\", open menu \"" + menuName + "\"");
    else if (!menuName.empty()) ++menuRecords;
  }

  // The items of the reopened script menu whose state differs from the one saved, and its parts.
  void MaskMenuItemStates() {
    const TMenuMan* m = MainForm->FPlayer->ScriptMenu.get();
    if (!m) return;
    for (int i = 0; i < m->ItemCount() && size_t(i) < menuItems_.size(); ++i) {
      const TDIBUnit* n = m->GetNormalPicture(i);
      if (n && menuItems_[size_t(i)] != std::pair<bool, bool>{m->IsItemEnabled(i), m->IsItemChecked(i)})
        MaskRect(n->X, n->Y, n->Width, n->Height);
    }
    for (int i = 0; const TDIBUnit* part = m->GetPartPicture(i); ++i) MaskRect(part->X, part->Y, part->Width, part->Height);
  }

  void Load() {
    if (via_ == Via::Quick) {
      MainForm->QuickLoad();
      return;
    }
    MainForm->OpenSaveLoadPanel(false);
    TSavePanel& panel = *MainForm->FSavePanel;
    panel.Page = 0;
    panel.ShowPage();
    panel.SelectSlot(0);
    panel.Execute();
  }

  void ClickContinue() {
    const TDIBUnit* item = MainForm->FTitleMenu->GetNormalPicture(kContinueItem);
    if (!item) return Fail("no continue item");
    continueX_ = item->X + item->Width / 2;
    continueY_ = item->Y + item->Height / 2;
    Click(continueX_, continueY_);
  }

  // A cell-group button under the continue item: the load focused it, and once the pointer
  // has left it its normal cells are drawn over its focused ones, which blend differently.
  void MaskCellGroupUnderContinue() {
    TDIBBox& box = *MainForm->FBox;
    for (const auto& b : MainForm->FPlayer->ButtonList)
      if (b->Kind == ButtonCellGroup && box.HitTestGroup(b->Bal, 0, b->X, b->Y, continueX_, continueY_))
        for (const tagRECT& r : Footprint(*b)) MaskRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }

  void Compare(const std::vector<uint8_t>& now) {
    ++compared;
    const size_t bpp = Bpp();
    const int width = MainForm->FBox->ScreenUnit->Width;
    size_t differing = 0;
    int left = width, top = 1 << 20, right = -1, bottom = -1;
    for (size_t i = 0; i < mask_.size(); ++i) {
      if (mask_[i] || SamePixel(&saved_[i * bpp], &now[i * bpp])) continue;
      // A pixel of the plate text in its colour: one that fewer draws left a little lighter.
      if (std::binary_search(near_.begin(), near_.end(), i) && Close(&saved_[i * bpp], &now[i * bpp], 128)) continue;
      ++differing;
      const int x = int(i % size_t(width)), y = int(i / size_t(width));
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    if (differing)
      failures.push_back("wait " + std::to_string(walked.size() - 1) + " (" + walked.back().Describe() + "): " +
                         std::to_string(differing) + " pixels differ in (" + std::to_string(left) + "," +
                         std::to_string(top) + ")-(" + std::to_string(right) + "," + std::to_string(bottom) + ")");
  }

  ScriptedWindow* window_;
  Via via_;
  std::function<bool(const WaitMet&)> sampled_;
  Phase phase_ = kTitle;
  int frame_ = 0, stepStart_ = 0, lastClick_ = -10;
  bool pending_ = false;      // a wait to save at is due
  bool choiceMet_ = false;    // a choice or script menu was walked
  WaitAt advanceFrom_;
  std::vector<uint8_t> saved_, after_, mask_;
  int32_t frameAnimW_ = 0, frameAnimH_ = 0;
  int32_t pointerX_ = 0, pointerY_ = 0;                // the pointer at the save
  int32_t continueX_ = 0, continueY_ = 0;              // where the title's continue item was clicked
  bool effectSince_ = false;                           // a screen effect since the last scene
  bool loadedMenu_ = false;                            // the script menu open was reopened by a continue
  std::optional<std::pair<int, int>> target_;          // where the click that moves on lands
  // Buttons that leave their drawing behind, met since the last scene, with where they drew.
  std::vector<std::pair<std::string, std::vector<tagRECT>>> leftBehind_;
  std::vector<std::pair<bool, bool>> menuItems_;      // enabled and checked items of the menu saved
  std::vector<size_t> near_;  // pixels of the plate text in its own colour, in order
};

// One run of the program with a walker.
void Walk(const std::string& root, Walker& walker, ScriptedWindow& window, platform::Host& host) {
  FakeClock clock;
  FakeMessageBoxes messages;  // the close question is answered with OK
  RecordingSound sound;
  platform::MountedOpticalDrives optical;
  platform::InstanceLock lock(root + "/ZAREL-Hollowfern");
  TShellServices services{window, host, clock, messages, sound, optical, root + "/Install.ini"};
  window.afterFrame = [&](int frame) { walker.AfterFrame(frame); };
  EXPECT_EQ(WinMain(services, lock), 0);
  for (const auto& f : walker.failures) ADD_FAILURE() << f;
  EXPECT_TRUE(walker.finished);
}

TEST_F(SampleGameRun, QuickSaveAdvanceQuickLoadAtEveryWaitShowsTheSavedScreen) {
  platform::Host host;
  ScriptedWindow window(host);
  Walker walker(window, Via::Quick, EveryWait);
  Walk(root, walker, window, host);
  EXPECT_GE(walker.walked.size(), 60u);
  EXPECT_EQ(walker.compared, int(walker.walked.size()));
  EXPECT_GE(walker.menuRecords, 3);  // the bookshelf, at each of its three visits
  EXPECT_EQ(walker.animChosen, 1);   // the bud of the back room
}

// Into a slot and back through the save/load screen, at every wait.
TEST_F(SampleGameRun, SavingIntoASlotAndLoadingItShowsTheSavedScreen) {
  platform::Host host;
  ScriptedWindow window(host);
  Walker walker(window, Via::Slot, EveryWait);
  Walk(root, walker, window, host);
  EXPECT_GE(walker.walked.size(), 60u);
  EXPECT_EQ(walker.compared, int(walker.walked.size()));
  EXPECT_GE(walker.menuRecords, 3);  // the bookshelf, at each of its three visits
  EXPECT_EQ(walker.animChosen, 1);   // the bud of the back room
}

// The restart walk saves at every wait it meets, but one run of the program for each wait is
// too slow for one test: the waits are split into stretches, each walked by a test of its own.
// A stretch's first run plays up to the stretch without saving; its last run plays on to the end
// without saving. The timer is walked through (see above).
struct RestartStretch {
  const char* name;
  int first, end;  // the waits met, counted from 0, saved at: first <= index < end
  int menuRecords, animChosen;  // the bookshelf's visits and the bud's choice inside the stretch
};

void PrintTo(const RestartStretch& s, std::ostream* out) { *out << s.name; }

class ContinuingAfterARestart : public SampleGameRun, public ::testing::WithParamInterface<RestartStretch> {};

// At each wait of the stretch a quick save, the program closed, started again on the same install
// and settings, and continued from the title: each run compares the screen it continued to and
// walks on to the next wait, where it saves and closes.
TEST_P(ContinuingAfterARestart, ShowsTheSavedScreen) {
  const RestartStretch& stretch = GetParam();
  int met = 0, toCompare = 0;
  auto inStretch = [&](const WaitMet& w) {
    const int index = met++;
    const bool in = index >= stretch.first && index < stretch.end;
    if (in && w.wait.mode != PlayTimerWait) ++toCompare;  // a timer's save is made at the wait after it
    return in;
  };
  std::optional<Walker> last;
  int runs = 0, compared = 0, walked = 0, menuRecords = 0, animChosen = 0;
  bool ended = false;
  for (;; ++runs) {
    ASSERT_LT(runs, 200);
    platform::Host host;
    ScriptedWindow window(host);
    Walker walker = last ? last->Continued(window) : Walker(window, Via::Restart, inStretch);
    Walk(root, walker, window, host);
    compared += walker.compared;
    menuRecords += walker.menuRecords;
    animChosen += walker.animChosen;
    ended = walker.ended;
    // The waits met; a continued run's first one is the wait the run before saved at.
    walked += int(walker.walked.size()) - (last ? 1 : 0);
    if (!walker.saved || HasFailure()) break;
    last.emplace(walker);
  }
  EXPECT_TRUE(ended);  // the last run went on to the scenario's end
  EXPECT_GE(walked, 45);
  EXPECT_EQ(compared, runs);  // every run after the first compared the wait it continued to
  EXPECT_EQ(compared, toCompare);  // every wait of the stretch
  EXPECT_GE(compared, 20);
  EXPECT_EQ(menuRecords, stretch.menuRecords);
  EXPECT_EQ(animChosen, stretch.animChosen);
}

INSTANTIATE_TEST_SUITE_P(SampleGameRun, ContinuingAfterARestart,
                         ::testing::Values(RestartStretch{"FirstHalf", 0, 25, 3, 0},
                                           RestartStretch{"SecondHalf", 25, 1000, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
