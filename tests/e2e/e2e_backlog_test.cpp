// The backlog on the sample game, through the main routine and the real window: after ten pages
// (and the first choice, taken by the keys) the window menu's backlog item opens it on the newest page; the wheel and the bar's two buttons
// scroll it and back, and the screen each time comes back to what it showed, pixel for pixel:
// neither the knob nor a long line leaves a trail.
#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "e2e_harness.h"
#include "menus/tmenuman.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "shell/main.h"
#include "shell/texts.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"

namespace {

using e2e::RecordingSound;
using e2e::SampleGameRun;
using e2e::ScriptedWindow;

constexpr int kSlider = 2;  // the bar's slider: its value is the first entry shown

bool Bright(uint32_t pixel) { return ((pixel >> 8) & 0xFF) > 0xB0; }

}  // namespace

TEST_F(SampleGameRun, TheBacklogOpensOnTheNewestPageAndScrollsWithoutTrails) {
  e2e::Program run(root);  // the close question is answered with OK
  platform::Host& host = run.host;
  ScriptedWindow& window = run.window;
  FakeMessageBoxes& messages = run.messages;

  constexpr int kPages = 10;
  constexpr int kMaxFrames = 4000;
  constexpr int kRestX = 795, kRestY = 595;  // a place where the pointer touches nothing
  TMainForm*& f = MainForm;
  auto player = [&]() -> TScnPlay& { return *f->FPlayer; };
  auto bar = [&]() -> TMenuMan& { return *f->FPlayer->ScrollBar; };
  auto value = [&] { return bar().GetSliderValue(kSlider); };

  bool startClicked = false, backlogClicked = false;
  int pageWaits = 0, clickedFrame = -1;
  std::pair<uint32_t, size_t> lastWait{0, 0};
  // Once the backlog is open: what it showed, then the steps that scroll it, one every few frames.
  int opened = -1, maximum = -1, entries = 0;
  uint64_t newest = 0;
  uint32_t knobAtNewest = 0;
  struct Check {
    std::string what;
    int value;  // the slider's value expected after the step
    bool same;  // the screen is the newest page again
  };
  std::vector<Check> checks;
  std::vector<std::string> failures;
  std::deque<std::function<void()>> steps;
  int nextStep = 0;
  bool closing = false;
  // The player takes the pointer's input once per frame: the move onto the item, the click and
  // the move away each get frames of their own.
  auto clickItem = [&](int item, int times) {
    auto centre = [&, item](int& x, int& y) {
      const TDIBUnit* n = bar().GetNormalPicture(item);
      if (!n) return false;
      x = n->X + n->Width / 2, y = n->Y + n->Height / 2;
      return true;
    };
    steps.push_back([&, centre] {
      int x, y;
      if (centre(x, y)) window.PushMove(x, y);
      else failures.push_back("a bar item without a picture");
    });
    for (int i = 0; i < times; ++i)
      steps.push_back([&, centre] {
        int x, y;
        if (centre(x, y)) window.PushClick(x, y);
      });
    steps.push_back([&] { window.PushMove(kRestX, kRestY); });
  };
  auto expect = [&](const std::string& what, int v, bool same) {
    steps.push_back([&, what, v, same] {
      const uint64_t now = e2e::ScreenDigest(host);
      if (value() != v) failures.push_back(what + ": slider " + std::to_string(value()) + ", not " + std::to_string(v));
      if (same && now != newest) failures.push_back(what + ": the screen differs from the newest page");
      if (!same && now == newest) failures.push_back(what + ": the screen did not change");
      checks.push_back({what, v, same});
    });
  };

  window.afterFrame = [&](int frame) {
    if (e2e::CloseWhen(window, closing, frame >= kMaxFrames)) return;
    if (!f || !f->FPlayer) return;
    if (e2e::TitleBuilt() && !startClicked) {
      startClicked = true;
      ASSERT_TRUE(window.PushClickOn(f->FTitleMenu->GetNormalPicture(0)));
      return;
    }
    if (f->FMode != smGame) return;
    TScnPlay& p = player();
    if (opened < 0) {
      if (p.BacklogOpen) {
        // Open: the pointer goes where it touches nothing, and the next frames look at the page.
        opened = frame;
        window.PushMove(kRestX, kRestY);
        nextStep = frame + 3;
        maximum = bar().GetSliderMax(kSlider);
        entries = p.BacklogCount;
        steps.push_back([&] {
          newest = e2e::ScreenDigest(host);
          knobAtNewest = platform::HostProbe::TexturePixel(host, 774, 540);
          checks.push_back({"opened", maximum, true});
          if (value() != maximum) failures.push_back("opened at " + std::to_string(value()));
        });
        steps.push_back([&] { window.PushWheel(1), window.PushWheel(1), window.PushWheel(1); });
        expect("three notches up", maximum - 3, false);
        steps.push_back([&] {
          if (Bright(platform::HostProbe::TexturePixel(host, 774, 540))) failures.push_back("the knob stays drawn at the bottom");
          window.PushWheel(-1), window.PushWheel(-1), window.PushWheel(-1);
        });
        expect("three notches down", maximum, true);
        clickItem(1, 2);
        expect("two clicks on the bar's item 1", maximum - 2, false);
        clickItem(0, 2);
        expect("two clicks on the bar's item 0", maximum, true);
        steps.push_back([&] { window.PushWheel(-1); });  // at the newest page the wheel goes no further
        expect("one notch down at the end", maximum, true);
        return;
      }
      if (backlogClicked) return;
      // Reading: a click at every wait until the tenth page waits.
      if (clickedFrame >= 0 && frame <= clickedFrame + 1) return;
      if (p.Mode == PlayChoice) {  // the story's first choice: its first button, by the keys
        window.PushKey(SDLK_DOWN);
        window.PushKey(SDLK_RETURN);
        clickedFrame = frame;
        return;
      }
      const bool waits = p.Mode == PlayPageWait || p.Mode == PlayClickWait || p.Mode == PlayWaitClick;
      if (!waits) return;
      const std::pair<uint32_t, size_t> at{p.TextId, p.ReadOffset()};
      if (at == lastWait) return;
      lastWait = at;
      if (p.Mode == PlayPageWait) ++pageWaits;
      if (pageWaits < kPages) {
        clickedFrame = frame;
        window.PushClick(400, 300);
        return;
      }
      // The window menu's first item opens the backlog.
      backlogClicked = true;
      ASSERT_TRUE(window.PushClickOn(f->FWinMenu ? f->FWinMenu->GetNormalPicture(0) : nullptr));
      return;
    }
    if (frame < nextStep) return;
    if (steps.empty()) {
      closing = true;
      window.PushClose();
      return;
    }
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
    nextStep = frame + 3;
  };

  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(MainForm, nullptr);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, shelltext::kConfirmExit);
  EXPECT_LT(window.frames, kMaxFrames) << "the run did not get through its steps";

  ASSERT_EQ(pageWaits, kPages);
  ASSERT_GE(opened, 0) << "the backlog did not open";
  EXPECT_GT(entries, 20);  // more than one page of the backlog
  EXPECT_GT(maximum, 3);
  EXPECT_TRUE(Bright(knobAtNewest)) << std::hex << knobAtNewest;  // the knob at the bottom of its track
  EXPECT_EQ(checks.size(), 6u);
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}
