// The program's start-up on the sample game, through the real main routine, window (dummy
// video), clock and sound library: from the call of the main routine to the first frame
// presented, and to the first frame of the title picture with its menu. The opening movie that
// comes before the title is part of the second figure. Each run closes the program once the
// title has been presented.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "platform/sound_sdl.h"
#include "sample_game.h"
#include "shell/main.h"
#include "support/fake_messages.h"
#include "support/host_probe.h"
#include "support/host_window.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sample game in a folder of its own, built once.
struct Install {
  Install() {
    if (!folder.Made()) return;
    root = folder.Path();
    std::string error;
    if (!sample::BuildSampleGame(root + "/game", error)) return;
    ok = testsupport::WriteInstallIni(root + "/Install.ini", root + "/game");
  }
  testsupport::TempFolder folder{"zarel-bench"};
  std::string root;
  bool ok = false;
};

// The real window, with a note of the first present and of the first present of the title
// picture, after which it asks the program to close.
class TimedWindow : public testsupport::HostWindow, public platform::Screen {
 public:
  using HostWindow::HostWindow;
  void Present(const uint8_t* pixels, int width, int height, int stride, int x, int y, int w, int h) override {
    host_.Present(pixels, width, height, stride, x, y, w, h);
    const Clock::time_point now = Clock::now();
    if (!firstFrame) firstFrame = now;
    if (!title && MainForm && MainForm->FMode == smTitle && MainForm->FSubState == 3) {
      title = now;
      testsupport::PushSdlClose(platform::HostProbe::Window(host_));
    }
  }
  std::optional<Clock::time_point> firstFrame, title;
};

void Run(benchmark::State& state, bool toTitle) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  static Install install;
  if (!install.ok) return state.SkipWithError("the sample game could not be built");
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return state.SkipWithError("no current folder");
  for (auto _ : state) {
    platform::Host host;
    TimedWindow window(host);
    platform::SystemClock clock;
    FakeMessageBoxes messages;  // the close question is answered with OK
    platform::SdlSoundLibrary sound;
    platform::MountedOpticalDrives optical;
    platform::InstanceLock lock(install.root + "/lock");
    TShellServices services{window, window, clock, messages, sound, optical, install.root + "/Install.ini"};
    const Clock::time_point start = Clock::now();
    WinMain(services, lock);
    const auto& end = toTitle ? window.title : window.firstFrame;
    if (!end) return state.SkipWithError("nothing was presented");
    state.SetIterationTime(std::chrono::duration<double>(*end - start).count());
    if (::chdir(cwd) != 0) return state.SkipWithError("cannot return to the first folder");
  }
}

void BM_startup_to_first_frame(benchmark::State& state) { Run(state, false); }
void BM_startup_to_title_picture(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_startup_to_first_frame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_startup_to_title_picture)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
