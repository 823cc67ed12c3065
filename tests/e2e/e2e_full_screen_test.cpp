// Full screen and the focus on a real X server with a window manager, through the main routine
// and the real window: Alt+Enter goes full screen, another window taking the focus brings the
// game back to its window, and coming back keeps the window; twice, since every loss of the
// focus must leave full screen. The settings file written at the end holds the window.
//
// It needs an X server and a window manager, so it is left out of the ordinary runs (DISABLED_):
// the CTest entry FullScreenFocusUnderX runs it through run_under_x.sh, which starts both, or
// reports a skip when it cannot.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "menus/tmenuman.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "shell/main.h"
#include "shell/texts.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"

namespace {

using e2e::RecordingSound;
using e2e::SampleGameRun;
using e2e::ScriptedWindow;

TEST_F(SampleGameRun, DISABLED_EveryLossOfTheFocusLeavesFullScreenUnderAWindowManager) {
  if (!std::getenv("ZAREL_UNDER_X")) GTEST_SKIP() << "needs an X server and a window manager (run_under_x.sh)";

  e2e::Program run(root);  // the close question is answered with OK
  platform::Host& host = run.host;
  ScriptedWindow& window = run.window;
  FakeMessageBoxes& messages = run.messages;

  TMainForm*& f = MainForm;
  SDL_Window* other = nullptr;  // the other program the reader turns to
  auto full = [&] { return host.IsFullScreen() && f->FFullScreen && f->FullScreenSetting() == 1; };
  auto windowed = [&] { return !host.IsFullScreen() && !f->FFullScreen && f->FullScreenSetting() == 0; };
  auto focused = [&] { return (SDL_GetWindowFlags(platform::HostProbe::Window(host)) & SDL_WINDOW_INPUT_FOCUS) != 0; };
  auto title = [&] { return f->FMode == smTitle && f->FSubState == 3 && focused(); };
  // A grid of the picture's pixels, wherever the window keeps it (its own surface in the window,
  // the scaled texture full screen on this larger display).
  auto picture = [&] {
    std::vector<uint32_t> px;
    for (int y = 7; y < 600; y += 37)
      for (int x = 5; x < 800; x += 41) px.push_back(platform::HostProbe::TexturePixel(host, x, y));
    return px;
  };
  std::vector<uint32_t> titlePicture;
  auto turnAway = [&] {
    if (!other) other = SDL_CreateWindow("other", 0, 0, 200, 200, 0);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    SDL_RaiseWindow(other);
  };
  struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  Uint32 backAt = 0;
  std::deque<Step> steps = {
      {"title: Alt+Enter", [&] { return title() && windowed(); },
       [&] {
         EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
         EXPECT_TRUE(platform::HostProbe::OnWindowSurface(host));
         titlePicture = picture();
         window.PushKey(SDLK_RETURN, KMOD_LALT);
       }},
      {"full screen: turn to another window", full,
       [&] {
         EXPECT_FALSE(platform::HostProbe::OnWindowSurface(host)) << "scaled to the 1024x768 display";
         EXPECT_EQ(picture(), titlePicture) << "the title came along into full screen";
         turnAway();
       }},
      {"windowed: come back", windowed,
       [&] {
         backAt = SDL_GetTicks();
         SDL_RaiseWindow(platform::HostProbe::Window(host));
       }},
      // Focused again, and a moment later still in the window.
      {"back: Alt+Enter again", [&] { return focused() && SDL_GetTicks() - backAt > 300; },
       [&] {
         EXPECT_TRUE(windowed()) << "coming back keeps the window";
         EXPECT_TRUE(platform::HostProbe::OnWindowSurface(host));
         EXPECT_EQ(picture(), titlePicture) << "the window shows the title again";
         window.PushKey(SDLK_RETURN, KMOD_LALT);
       }},
      {"full screen again: turn away again", full, turnAway},
      {"windowed again: close", windowed, [&] { window.PushClose(); }},
  };
  std::vector<std::string> done;
  constexpr Uint32 kStepMs = 5000;  // a window manager answers well within this
  Uint32 stepStart = SDL_GetTicks();
  bool gaveUp = false;
  window.afterFrame = [&](int) {
    SDL_Delay(1);  // the frames' own sleeps take no time on the fake clock
    if (!f || !f->FPlayer || gaveUp || steps.empty()) return;
    if (!steps.front().ready()) {
      if (SDL_GetTicks() - stepStart > kStepMs) {
        gaveUp = true;
        window.PushClose();
      }
      return;
    }
    steps.front().act();
    done.push_back(steps.front().what);
    steps.pop_front();
    stepStart = SDL_GetTicks();
  };

  EXPECT_EQ(run.Run(), 0);
  if (other) SDL_DestroyWindow(other);
  EXPECT_FALSE(gaveUp) << "stopped at: " << (steps.empty() ? "" : steps.front().what);
  EXPECT_TRUE(steps.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, shelltext::kConfirmExit);

  std::ifstream in(root + "/game/Saves/ZarelX.SAV", std::ios::binary);
  const std::vector<uint8_t> sys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(sys.size(), sysfile::kSize);
  EXPECT_EQ(sys[sysfile::kFullScreenOffset], 0) << "the window is kept for the next start";
}

}  // namespace
