// The extras on the sample game through the main routine and the real window, as a reader reaches
// them: the title's extras item, the gallery and the recollection locked at first; then the story
// played past the recollection scene's mark and left for the title; the scene replayed and back
// on its page, which unlocks its picture in the gallery; the viewer through the picture and its
// two variants and back; the music room playing and stopping a track; and back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e_harness.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "sample_game.h"
#include "shell/main.h"
#include "shell/texts.h"

namespace {

using e2e::Program;
using e2e::SampleGameRun;
using e2e::StepScript;
using sample::Sjis;

constexpr int kTitleExtras = 4;  // the title menu's items, in file order
constexpr int kTitleStart = 0;

TMainForm& F() { return *MainForm; }
TScnPlay& P() { return *MainForm->FPlayer; }
bool Title() { return F().FMode == smTitle && F().FSubState == 3 && F().FTitleMenu && !F().FTitleMenu->Locked; }
// The extras screen `screen` (1 gallery, 2 music room, 3 recollection) is built and waits.
bool Extras(int screen) { return F().FMode == smExtras && F().FExtrasScreen == screen && F().FExtrasMenu; }
bool Enabled(TMenuMan* menu, const std::string& name) {
  return menu && menu->IndexOfItem(name) >= 0 && menu->IsItemEnabled(menu->IndexOfItem(name));
}
bool Checked(TMenuMan* menu, const std::string& name) {
  return menu && menu->IndexOfItem(name) >= 0 && menu->IsItemChecked(menu->IndexOfItem(name));
}
uint64_t Screen(const platform::Host& host) { return e2e::Digest(host, 0, 0, 800, 600); }

// The first page of the gallery holds "ev01,ab" (the sprout and its two variants) and "ev02"
// (the hill, never shown in the story); its thumbnails stand 160x120 from (60, 200) and (240, 200).
constexpr int kHillThumbX = 240 + 20, kHillThumbY = 200 + 20;  // inside the cover's panel

TEST_F(SampleGameRun, ExtrasFromTheTitleUnlockByPlayingAndComeBack) {
  Program run(root);
  StepScript s(run.window, 8000);
  const std::string sprout = "ev01,ab", hill = "ev02", scene = "1", otherScene = "2";
  const std::string tabGallery = "CG", tabMusic = "BGM", tabRecollection = Sjis("回想"), tabTitle = Sjis("タイトル");
  const std::string mark = Sjis("＋回想A1");

  // What the reader saw, noted at each step and checked after the run.
  bool keysLeftTheTitle = false;
  bool sproutLockedAtFirst = false, hillLockedAtFirst = false, lockedThumbOpenedNothing = false;
  uint32_t coverPixel = 0;
  bool sceneLockedAtFirst = false, lockedSceneStartedNothing = false, otherSceneLocked = false;
  bool markSeen = false, sceneUnlocked = false, replayed = false;
  std::string replayedName;
  int recollectionPageAfter = 0;
  bool page2Shown = false, page2Locked = false;
  bool sproutUnlocked = false, hillStillLocked = false;
  uint64_t pageView = 0, pageViewAfter = 0;
  std::vector<uint64_t> viewerScreens;
  size_t viewerCount = 0;
  bool page2Checked = false, ev03Locked = false;
  size_t callsAtMusicRoom = 0, callsAtTrack = 0;
  bool musicAtEntry = true, trackPlaying = false, trackMarked = false, stillPlaying = true;
  size_t callsAtLeaving = 0;
  bool titleAgain = false;

  auto click = [&](TMenuMan* menu, const std::string& name) { return s.ClickItem(menu, name); };

  // 1. Picture menus take no keys: the arrows and Enter leave the title as it is. The title's
  // extras item by a click: the gallery, with nothing seen yet.
  s.Once("title: keys", Title, [&] {
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_SPACE}) run.window.PushKey(k);
  });
  s.Once("title: extras", Title, [&] {
    keysLeftTheTitle = F().FMode == smTitle && F().FTitleMenu;
    s.ClickItem(F().FTitleMenu.get(), kTitleExtras);
  });
  s.Once("gallery: a locked picture", [] { return Extras(1) && F().FCgPageMenu; }, [&] {
    sproutLockedAtFirst = !Enabled(F().FCgPageMenu.get(), sprout);
    hillLockedAtFirst = !Enabled(F().FCgPageMenu.get(), hill);
    coverPixel = platform::HostProbe::TexturePixel(run.host, kHillThumbX, kHillThumbY);
    run.window.PushMove(kHillThumbX, kHillThumbY);
    run.window.PushClick(kHillThumbX, kHillThumbY);
  });
  s.Once("gallery: the locked picture opened nothing; to the recollection", [] { return Extras(1); }, [&] {
    lockedThumbOpenedNothing = F().FMode == smExtras;
    click(F().FExtrasMenu.get(), tabRecollection);
  });
  s.Once("recollection: a locked scene", [] { return Extras(3); }, [&] {
    sceneLockedAtFirst = !Enabled(F().FExtrasMenu.get(), scene);
    click(F().FExtrasMenu.get(), scene);
  });
  s.Once("recollection: nothing started; back to the title", [] { return Extras(3); }, [&] {
    lockedSceneStartedNothing = F().FMode == smExtras && !P().Running;
    click(F().FExtrasMenu.get(), tabTitle);
  });

  // 2. The story up to the scene's mark, then back to the title through the system menu.
  s.Once("title: start", Title, [&] { s.ClickItem(F().FTitleMenu.get(), kTitleStart); });
  s.Add("read until the scene's mark was passed", [] { return F().FMode == smGame && e2e::WaitsForTheUser(P()); },
        [&, last = std::pair<uint32_t, size_t>{}]() mutable {
          if (P().IsScenarioSeen(mark)) return markSeen = true;
          const std::pair<uint32_t, size_t> at{P().TextId, P().ReadOffset()};
          if (at != last) {
            last = at;
            run.window.PushClick(400, 300);
          }
          return false;
        });
  s.Once("window menu: system menu",
         [] { return F().FMode == smGame && e2e::WaitsForTheUser(P()) && F().FWinMenu && !F().FWinMenu->Locked; },
         [&] { s.ClickItem(F().FWinMenu.get(), wcSystemMenu); });
  s.Once("system menu: title", [] { return F().FSysMenu && F().FSysMenu->Visible && F().FSysMenu->Active; },
         [&] { s.ClickItem(F().FSysMenu.get(), scTitle); });
  s.Once("title dialog: yes", [] { return F().FMode == smDialog && F().FDialog; },
         [&] { s.ClickItem(F().FDialog.get(), 0); });

  // 3. The scene, unlocked, replays and hands back to its page.
  s.Once("title: extras again", Title, [&] { s.ClickItem(F().FTitleMenu.get(), kTitleExtras); });
  s.Once("gallery: to the recollection", [] { return Extras(1); },
         [&] { click(F().FExtrasMenu.get(), tabRecollection); });
  s.Once("recollection: the next page", [] { return Extras(3); }, [&] { click(F().FExtrasMenu.get(), "NEXT"); });
  s.Once("recollection page 2: back", [] { return Extras(3) && F().FRecollectionPage == 2; }, [&] {
    page2Shown = Checked(F().FExtrasMenu.get(), tabRecollection);
    page2Locked = !Enabled(F().FExtrasMenu.get(), scene) && !Enabled(F().FExtrasMenu.get(), otherScene);
    click(F().FExtrasMenu.get(), "PREV");
  });
  s.Once("recollection page 1: the unlocked scene", [] { return Extras(3) && F().FRecollectionPage == 1; }, [&] {
    sceneUnlocked = Enabled(F().FExtrasMenu.get(), scene);
    otherSceneLocked = !Enabled(F().FExtrasMenu.get(), otherScene);
    click(F().FExtrasMenu.get(), scene);
  });
  s.Add("replay the scene", [] { return F().FMode == smRecollection || Extras(3); },
        [&, last = std::pair<uint32_t, size_t>{}]() mutable {
          if (F().FMode != smRecollection) return replayed;  // back on the recollection page
          replayed = true;
          replayedName = P().ScenarioName;
          if (!e2e::WaitsForTheUser(P())) return false;
          const std::pair<uint32_t, size_t> at{P().TextId, P().ReadOffset()};
          if (at != last) {
            last = at;
            run.window.PushClick(400, 300);
          }
          return false;
        });

  // 4. The gallery now offers the scene's picture: the viewer shows it and its variants.
  s.Once("recollection: back on its page; to the gallery", [] { return Extras(3); }, [&] {
    recollectionPageAfter = F().FRecollectionPage;
    click(F().FExtrasMenu.get(), tabGallery);
  });
  s.Once("gallery: point at the unlocked picture", [] { return Extras(1) && F().FCgPageMenu; }, [&] {
    sproutUnlocked = Enabled(F().FCgPageMenu.get(), sprout);
    hillStillLocked = !Enabled(F().FCgPageMenu.get(), hill);
    const TDIBUnit* n = F().FCgPageMenu->GetNormalPicture(F().FCgPageMenu->IndexOfItem(sprout));
    ASSERT_NE(n, nullptr);
    run.window.PushMove(n->X + n->Width / 2 - 1, n->Y + n->Height / 2);
    run.window.PushMove(n->X + n->Width / 2, n->Y + n->Height / 2);
  });
  s.Once("gallery: open the viewer", [] { return Extras(1); }, [&] {
    pageView = Screen(run.host);
    click(F().FCgPageMenu.get(), sprout);
  });
  // Every press goes on, whatever its button: left, right, left, then back to the page.
  s.Add("viewer: every picture", [] { return F().FMode == smCgViewer || Extras(1); }, [&] {
    if (F().FMode != smCgViewer) return true;
    viewerCount = F().FViewerList->size();
    viewerScreens.push_back(Screen(run.host));
    run.window.PushClick(300, 300, viewerScreens.size() == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    return false;
  });
  s.Once("gallery: back on the page; the second page", [] { return Extras(1); }, [&] {
    pageViewAfter = Screen(run.host);
    click(F().FExtrasMenu.get(), "P2");
  });
  s.Once("gallery page 2; to the music room", [] { return Extras(1) && F().FCgPage == 2 && F().FCgPageMenu; }, [&] {
    page2Checked = Checked(F().FExtrasMenu.get(), "P2") && !Checked(F().FExtrasMenu.get(), "P1");
    ev03Locked = !Enabled(F().FCgPageMenu.get(), "ev03");
    click(F().FExtrasMenu.get(), tabMusic);
  });

  // 5. The music room plays a track and stops it; a right click leaves for the title.
  s.Once("music room: the second track", [] { return Extras(2); }, [&] {
    callsAtMusicRoom = run.sound.calls.size();
    musicAtEntry = run.sound.MusicPlaying();
    click(F().FExtrasMenu.get(), "m02");
  });
  s.Once("music room: stop", [] { return Extras(2) && F().FMusicTrack == 2; }, [&] {
    callsAtTrack = run.sound.calls.size();
    trackPlaying = run.sound.MusicPlaying();
    trackMarked = Checked(F().FExtrasMenu.get(), "m02") && !Checked(F().FExtrasMenu.get(), "m01");
    click(F().FExtrasMenu.get(), "STOP");
  });
  // Its mark cleared:
  s.Once("music room: a right click leaves", [] { return Extras(2) && !Checked(F().FExtrasMenu.get(), "m02"); }, [&] {
    stillPlaying = run.sound.MusicPlaying();
    callsAtLeaving = run.sound.calls.size();
    run.window.PushClick(400, 300, SDL_BUTTON_RIGHT);
  });
  s.Once("title: shown again", Title, [&] { titleAgain = true; });

  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(s.Finished()) << "stopped before: " << s.Pending();

  EXPECT_TRUE(keysLeftTheTitle);
  // Before the story: every picture and the scene locked, and choosing them does nothing.
  EXPECT_TRUE(sproutLockedAtFirst);
  EXPECT_TRUE(hillLockedAtFirst);
  EXPECT_TRUE(lockedThumbOpenedNothing);
  EXPECT_LT((coverPixel >> 16) & 0xFF, 0x60u) << std::hex << coverPixel;  // the dark grey cover
  EXPECT_TRUE(sceneLockedAtFirst);
  EXPECT_TRUE(lockedSceneStartedNothing);
  // The story passed the mark; the scene replayed and came back to page 1 of the recollection.
  EXPECT_TRUE(markSeen);
  EXPECT_TRUE(page2Shown);
  EXPECT_TRUE(page2Locked);
  EXPECT_TRUE(sceneUnlocked);
  EXPECT_TRUE(otherSceneLocked);
  EXPECT_TRUE(replayed);
  EXPECT_EQ(replayedName, Sjis("回想A1"));
  EXPECT_EQ(recollectionPageAfter, 1);
  // The scene's picture opened in the viewer: three different pictures, then the page as it was.
  EXPECT_TRUE(sproutUnlocked);
  EXPECT_TRUE(hillStillLocked);
  EXPECT_EQ(viewerCount, 3u);
  ASSERT_EQ(viewerScreens.size(), 3u);
  EXPECT_NE(viewerScreens[0], pageView);
  EXPECT_NE(viewerScreens[0], viewerScreens[1]);
  EXPECT_NE(viewerScreens[1], viewerScreens[2]);
  EXPECT_EQ(pageViewAfter, pageView);
  EXPECT_TRUE(page2Checked);
  EXPECT_TRUE(ev03Locked);
  // The music room: silent on entry, the chosen track played and marked, then stopped.
  EXPECT_FALSE(musicAtEntry);
  auto called = [&](size_t from, size_t to, const std::string& what) {
    return std::any_of(run.sound.calls.begin() + long(from), run.sound.calls.begin() + long(to),
                       [&](const auto& c) { return c.first == what && c.second != 0; });
  };
  EXPECT_TRUE(called(callsAtMusicRoom, callsAtTrack, "RV_PlayWSM 2"));
  EXPECT_TRUE(trackPlaying);
  EXPECT_TRUE(trackMarked);
  EXPECT_FALSE(stillPlaying);
  // Back at the title, which plays its own track.
  EXPECT_TRUE(titleAgain);
  EXPECT_TRUE(called(callsAtLeaving, run.sound.calls.size(), "RV_PlayWSM 1"));
  // Every file was there: the only message is the question before closing.
  ASSERT_EQ(run.messages.shown.size(), 1u);
  EXPECT_EQ(run.messages.shown[0].text, shelltext::kConfirmExit);
}

// The unlocks outlive the run: the settings file written as the program closes carries the
// scene's mark into the next start, whose recollection offers the scene at once.
TEST_F(SampleGameRun, ASceneReachedInOneRunIsOfferedInTheNext) {
  const std::string mark = Sjis("＋回想A1");
  bool markSeen = false, lockedBefore = false, offeredAfterRestart = false;
  {
    Program run(root);
    StepScript s(run.window, 3000);
    s.Once("title: extras", Title, [&] { s.ClickItem(F().FTitleMenu.get(), kTitleExtras); });
    s.Once("gallery: to the recollection", [] { return Extras(1); },
           [&] { s.ClickItem(F().FExtrasMenu.get(), Sjis("回想")); });
    s.Once("recollection: back to the title", [] { return Extras(3); }, [&] {
      lockedBefore = !Enabled(F().FExtrasMenu.get(), "1");
      s.ClickItem(F().FExtrasMenu.get(), Sjis("タイトル"));
    });
    s.Once("title: start", Title, [&] { s.ClickItem(F().FTitleMenu.get(), kTitleStart); });
    s.Add("read until the scene's mark was passed", [] { return F().FMode == smGame && e2e::WaitsForTheUser(P()); },
          [&] {
            if (P().IsScenarioSeen(mark)) return markSeen = true;
            run.window.PushClick(400, 300);
            return false;
          });
    EXPECT_EQ(run.Run(), 0);  // closed in the game: the close question is answered yes
    EXPECT_TRUE(s.Finished()) << "stopped before: " << s.Pending();
  }
  {
    Program run(root);
    StepScript s(run.window, 1000);
    s.Once("title: extras", Title, [&] { s.ClickItem(F().FTitleMenu.get(), kTitleExtras); });
    s.Once("gallery: to the recollection", [] { return Extras(1); },
           [&] { s.ClickItem(F().FExtrasMenu.get(), Sjis("回想")); });
    s.Once("recollection: the scene", [] { return Extras(3); },
           [&] { offeredAfterRestart = Enabled(F().FExtrasMenu.get(), "1"); });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(s.Finished()) << "stopped before: " << s.Pending();
  }
  EXPECT_TRUE(lockedBefore);
  EXPECT_TRUE(markSeen);
  EXPECT_TRUE(offeredAfterRestart);
}

}  // namespace
