// The title on the sample game, through the main routine and the real window: the opening
// movie's last picture stays until the title is drawn, the title menu's translucent buttons look
// the same after the pointer has passed over each of them, and after the exit question is
// answered no the menu follows the pointer where the answer left it, so a click without a move
// acts on the item under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_harness.h"
#include "menus/tmenuman.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "resources/dibunit.h"
#include "shell/main.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"

namespace {

using e2e::RecordingSound;
using e2e::SampleGameRun;
using e2e::ScriptedWindow;

constexpr int kItems = 6, kLoadItem = 1, kExitItem = 5;
// Inside the exit dialog's no button and the title's load item below it.
constexpr int kNoX = 450, kNoY = 350;

TEST_F(SampleGameRun, TitleButtonsStayAsDrawnAndFollowThePointerAfterTheDialog) {
  e2e::Program run(root);
  platform::Host& host = run.host;
  ScriptedWindow& window = run.window;

  TMainForm*& f = MainForm;
  auto title = [&] { return f->FMode == smTitle && f->FSubState == 3 && f->FTitleMenu && !f->FTitleMenu->Locked; };
  // What the window shows over an item's normal picture.
  auto shown = [&](int item) {
    std::vector<uint32_t> px;
    const TDIBUnit* n = f->FTitleMenu->GetNormalPicture(item);
    for (int y = n->Y; y < n->Y + n->Height; ++y)
      for (int x = n->X; x < n->X + n->Width; ++x) px.push_back(platform::HostProbe::TexturePixel(host, x, y));
    return px;
  };
  auto centre = [&](TMenuMan* m, int item, int& x, int& y) {
    const TDIBUnit* n = m->GetNormalPicture(item);
    x = n->X + n->Width / 2;
    y = n->Y + n->Height / 2;
  };

  // A few pixels across the window.
  auto sample = [&] {
    std::vector<uint32_t> px;
    for (int y = 5; y < 600; y += 59)
      for (int x = 5; x < 800; x += 79) px.push_back(platform::HostProbe::TexturePixel(host, x, y));
    return px;
  };
  bool movieSeen = false, betweenShown = false;
  std::vector<uint32_t> lastMoviePicture;
  std::vector<std::vector<uint32_t>> before;
  std::vector<int> changed;  // items that no longer look as first drawn
  int phase = 0, item = 0, wait = 0, focusAfterDialog = -2;
  TShellMode afterClick = smNone;
  window.afterFrame = [&](int frame) {
    if (!f || !f->FPlayer) return;
    if (frame > 3000) phase = 99;
    if (wait > 0) {
      --wait;
      return;
    }
    int x = 0, y = 0;
    switch (phase) {
      case 0:  // the movie's last picture stays until the title is up; then each item as first drawn
        if (f->FBox->MoviePlaying) {
          movieSeen = true;
          lastMoviePicture = sample();
          return;
        }
        if (!title()) {
          if (movieSeen && sample() != lastMoviePicture) betweenShown = true;
          return;
        }
        for (int i = 0; i < kItems; ++i) before.push_back(shown(i));
        phase = 1;
        return;
      case 1:  // onto an item, then away from every item
        centre(f->FTitleMenu.get(), item, x, y);
        window.PushMove(x, y);
        phase = 2;
        return;
      case 2:
        window.PushMove(40 + item, 40);
        phase = 3;
        return;
      case 3:
        if (shown(item) != before[size_t(item)]) changed.push_back(item);
        phase = ++item < kItems ? 1 : 4;
        return;
      case 4:  // the exit question
        centre(f->FTitleMenu.get(), kExitItem, x, y);
        window.PushMove(x, y);
        window.PushClick(x, y);
        phase = 5;
        return;
      case 5:  // answered no with the pointer over the load item
        if (f->FMode != smDialog || !f->FDialog) return;
        window.PushMove(kNoX, kNoY);
        window.PushClick(kNoX, kNoY);
        phase = 6;
        wait = 2;
        return;
      case 6:
        if (!title()) return;
        focusAfterDialog = f->FTitleMenu->Focus;
        if (shown(kExitItem) != before[kExitItem]) changed.push_back(kExitItem);  // not lit any more
        window.PushClick(kNoX, kNoY);  // no move
        phase = 7;
        wait = 2;
        return;
      case 7:
        afterClick = f->FMode;
        phase = 99;
        return;
      default:
        window.PushClose();  // the scripted box answers the close question
        phase = 100;
        return;
    }
  };

  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(phase, 100);
  EXPECT_TRUE(movieSeen);
  EXPECT_FALSE(betweenShown) << "something showed between the opening movie and the title";
  EXPECT_EQ(before.size(), size_t(kItems));
  EXPECT_TRUE(changed.empty()) << "item " << (changed.empty() ? -1 : changed.front()) << " changed";
  EXPECT_EQ(focusAfterDialog, kLoadItem);
  EXPECT_EQ(afterClick, smSaveLoad) << "a click without a move opens the load screen";
}

}  // namespace
