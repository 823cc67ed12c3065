// Loading on the sample game, through the main routine and the real window: a damaged quick save
// is refused by the title's continue with a message and the title goes on working; in the game
// the window menu's quick save is taken back by its quick load, at the page it was made on.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

constexpr int kStartItem = 0, kContinueItem = 2;

bool WaitsForTheUser(const TScnPlay& p) {
  return p.Mode == PlayPageWait || p.Mode == PlayClickWait || p.Mode == PlayWaitClick;
}

TEST_F(SampleGameRun, ARefusedContinueLeavesTheTitleWorkingAndTheQuickLoadTakesBackTheQuickSave) {
  std::filesystem::create_directories(root + "/game/Saves");
  std::ofstream(root + "/game/Saves/Zarel20.Sav", std::ios::binary) << "ZRL1 and then nothing of a game";

  platform::Host host;
  ScriptedWindow window(host);
  FakeClock clock;
  FakeMessageBoxes messages;  // every box is answered with OK
  RecordingSound sound;
  platform::MountedOpticalDrives optical;
  platform::InstanceLock lock(root + "/ZAREL-Hollowfern");
  TShellServices services{window, host, clock, messages, sound, optical, root + "/Install.ini"};

  TMainForm*& f = MainForm;
  using Place = std::pair<std::string, size_t>;  // a wait: the scenario file and the read position in it
  auto place = [&] { return Place{f->FPlayer->ScenarioName, f->FPlayer->ReadOffset()}; };
  auto title = [&] { return f->FMode == smTitle && f->FSubState == 3 && f->FTitleMenu && !f->FTitleMenu->Locked; };
  auto waiting = [&] {
    return f->FMode == smGame && WaitsForTheUser(*f->FPlayer) && f->FWinMenu && f->FWinMenu->Active &&
           !f->FWinMenu->Locked;
  };
  // A move onto an item's centre (menus act on the item under the pointer), then a click.
  auto clickItem = [&](TMenuMan* menu, int index) {
    const TDIBUnit* n = menu ? menu->GetNormalPicture(index) : nullptr;
    ASSERT_NE(n, nullptr) << index;
    window.PushMove(n->X + n->Width / 2, n->Y + n->Height / 2);
    window.PushClick(n->X + n->Width / 2, n->Y + n->Height / 2);
  };

  Place saved{}, later{};
  bool continueEnabled = false, quickLoadShown = false;
  struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::deque<Step> steps = {
      {"title: continue from the damaged quick save", title,
       [&] {
         continueEnabled = f->FTitleMenu->IsItemEnabled(kContinueItem);
         clickItem(f->FTitleMenu.get(), kContinueItem);
       }},
      {"title, told the file cannot be loaded: start", [&] { return title() && messages.shown.size() == 1; },
       [&] { clickItem(f->FTitleMenu.get(), kStartItem); }},
      {"game: quick save", waiting,
       [&] {
         saved = place();
         clickItem(f->FWinMenu.get(), wcQuickSave);
       }},
      {"game: read on", [&] { return waiting() && f->FWinMenu->IsItemEnabled(wcQuickLoad); },
       [&] {
         window.PushMove(400, 300);  // off the menu, which acts on the item under the pointer
         window.PushClick(400, 300);
       }},
      {"game, a page later: quick load", [&] { return waiting() && place() != saved; },
       [&] {
         later = place();
         quickLoadShown = f->FWinMenu->IsItemEnabled(wcQuickLoad);
         clickItem(f->FWinMenu.get(), wcQuickLoad);
       }},
      {"game, back at the saved page: close", [&] { return waiting() && place() == saved; },
       [&] { window.PushClose(); }},
  };
  std::vector<std::string> done;
  int lastAction = -10;
  constexpr int kMaxFrames = 4000;
  window.afterFrame = [&](int frame) {
    if (!f || !f->FPlayer) return;
    if (frame >= kMaxFrames) {
      window.PushClose();
      return;
    }
    if (steps.empty() || frame < lastAction + 2) return;  // events are acted on by the next frame
    if (!steps.front().ready()) return;
    steps.front().act();
    done.push_back(steps.front().what);
    steps.pop_front();
    lastAction = frame;
  };

  EXPECT_EQ(WinMain(services, lock), 0);
  EXPECT_TRUE(steps.empty()) << "stopped before: " << steps.front().what;
  EXPECT_LT(window.frames, kMaxFrames);
  EXPECT_TRUE(continueEnabled) << "a quick save file enables the continue item";
  EXPECT_TRUE(quickLoadShown);
  EXPECT_NE(later, saved);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, shelltext::kCannotLoad);
  EXPECT_EQ(messages.shown[1].text, shelltext::kConfirmExit);
}

}  // namespace
