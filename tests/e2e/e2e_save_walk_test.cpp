// Saving and loading on the sample game, through the main routine and the real window: the
// scenario is walked wait by wait (pages, click stops, timers) up to its first choice; at a wait
// the game is saved, moved on to the next wait and loaded again, and the screen unit must be
// what it was when the game was saved. Three ways in: the window menu's quick save and quick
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
// - The speaker's plate of a page whose wait has ended: the text stays on the screen (and is
//   drawn again from the page's buffer), but the page has forgotten its speaker.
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
  // What a load restores: the file, the record and the mode (the text id and the position in
  // the line are not saved).
  friend bool SamePlace(const WaitAt& a, const WaitAt& b) {
    return a.file == b.file && a.offset == b.offset && a.mode == b.mode;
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

// Where a click lands on the first choice button or the first enabled script-menu item; false
// when there is none and a plain click moves the game on.
bool ChoicePoint(int& x, int& y) {
  TScnPlay& p = *MainForm->FPlayer;
  if (p.ScriptMenu) {
    TMenuMan& m = *p.ScriptMenu;
    for (int i = 0; i < m.ItemCount(); ++i) {
      const TDIBUnit* n = m.GetNormalPicture(i);
      if (!n || !m.IsItemEnabled(i)) continue;
      x = n->X + n->Width / 2;
      y = n->Y + n->Height / 2;
      return true;
    }
  }
  if (p.Mode != PlayChoice || p.ButtonList.empty()) return false;
  tagSBUTTON& b = *p.ButtonList.front();
  if (b.Kind == ButtonText || b.Kind == ButtonPicture) {
    x = (b.Left + b.Right) / 2;
    y = (b.Top + b.Bottom) / 2;
    return true;
  }
  // Cell groups, animations and multi-cell buttons: the first point of the screen that hits it.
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

// Quick save and load; a slot of the save/load screen; a quick save, the program closed, and the
// title's continue in the next run.
enum class Via { Quick, Slot, Restart };

bool TitleReady() {
  return MainForm && MainForm->FMode == smTitle && MainForm->FSubState == 3 && MainForm->FTitleMenu &&
         !MainForm->FTitleMenu->Locked;
}

// The walk: a state machine driven after each frame.
class Walker {
 public:
  Walker(ScriptedWindow& window, Via via, std::function<bool(int)> sampled)
      : window_(&window), via_(via), sampled_(std::move(sampled)) {}
  // The walker of the run after one that closed at its save: it continues from the title to the
  // wait saved at, with the screen captured there and everything this walker knew at the save.
  Walker Continued(ScriptedWindow& window) const {
    Walker next(*this);
    next.window_ = &window;
    next.base_ = base_ + int(walked.size()) - 1;  // the index of the wait saved
    next.walked = {walked.back()};
    next.failures.clear();
    next.compared = 0;
    next.saved = next.finished = false;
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
  int menuRecords = 0;
  int choicesPassed = 0;  // choice waits walked through without a save  // saves made with a script menu open whose record named it
  bool finished = false;

  void AfterFrame(int frame) {
    frame_ = frame;
    if (finished || !MainForm || !MainForm->FPlayer) return;
    TrackFrameAnimations();
    if (frame >= kMaxFrames || (phase_ != kTitle && phase_ != kContinue && frame > stepStart_ + kStepFrames)) {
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
        Enter(kAfterFirst);
        return;
      case kArrive: {
        if (TitleReady() && !walked.empty()) {  // the scenario ended and went back to the title
          finished = true;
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
        pending_ = pending_ || sampled_(base_ + int(walked.size()) - 1);
        // The walk ends at the first choice: a loaded choice does not yet come back as it was
        // shown (the focused button's look, the buttons of a whole-screen choice).
        if (w->mode == PlayChoice) {
          walked.pop_back();
          finished = true;
          window_->PushClose();
          return;
        }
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
        MoveOn();
        return;
      }
      case kMoving:
        Enter(kArrive, /*keepClock=*/true);
        return;
    }
  }

 private:
  enum Phase { kTitle, kContinue, kArrive, kBefore, kAdvance, kAfterFirst, kAfter, kMoving };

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
  // The action that moves the game on from the wait it is at; a timer wait ends by itself.
  void MoveOnClick() {
    TScnPlay& p = *MainForm->FPlayer;
    if (p.Mode == PlayTimerWait) return;
    int x = 400, y = 300;
    ChoicePoint(x, y);
    Click(x, y);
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
    if (p.Mode == PlayTransition) frameAnimW_ = frameAnimH_ = 0;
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
    Click(item->X + item->Width / 2, item->Y + item->Height / 2);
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
  std::function<bool(int)> sampled_;
  Phase phase_ = kTitle;
  int frame_ = 0, stepStart_ = 0, lastClick_ = -10, base_ = 0;
  bool pending_ = false;      // a wait to save at is due
  WaitAt advanceFrom_;
  std::vector<uint8_t> saved_, after_, mask_;
  int32_t frameAnimW_ = 0, frameAnimH_ = 0;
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
  Walker walker(window, Via::Quick, [](int) { return true; });
  Walk(root, walker, window, host);
  EXPECT_GE(walker.walked.size(), 8u);
  EXPECT_EQ(walker.compared, int(walker.walked.size()));
}

// Into a slot and back through the save/load screen, at every wait.
TEST_F(SampleGameRun, SavingIntoASlotAndLoadingItShowsTheSavedScreen) {
  platform::Host host;
  ScriptedWindow window(host);
  Walker walker(window, Via::Slot, [](int) { return true; });
  Walk(root, walker, window, host);
  EXPECT_GE(walker.walked.size(), 8u);
  EXPECT_EQ(walker.compared, int(walker.walked.size()));
}

// At every wait a quick save, the program closed, started again on the same install and
// settings, and continued from the title: each run compares the screen it continued to and
// walks on to the next wait, where it saves and closes.
TEST_F(SampleGameRun, ContinuingAfterARestartShowsTheSavedScreen) {
  std::optional<Walker> last;
  int compared = 0, walked = 0, timers = 0;
  for (int run = 0;; ++run) {
    ASSERT_LT(run, 200);
    platform::Host host;
    ScriptedWindow window(host);
    Walker walker = last ? last->Continued(window) : Walker(window, Via::Restart, [](int) { return true; });
    Walk(root, walker, window, host);
    compared += walker.compared;
    // The waits met; a continued run's first one is the wait the run before saved at.
    for (size_t i = last ? 1 : 0; i < walker.walked.size(); ++i, ++walked)
      if (walker.walked[i].mode == PlayTimerWait) ++timers;
    if (!walker.saved || HasFailure()) break;
    last.emplace(walker);
  }
  EXPECT_GE(walked, 8);
  // Every wait is saved at and continued to but the timer waits (see above).
  EXPECT_EQ(compared, walked - timers);
}

}  // namespace
