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
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/fake_messages.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "platform/sound_sdl.h"
#include "sample_game.h"
#include "shell/main.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sample game in a folder of its own, built once.
struct Install {
  Install() {
    char tmpl[] = "/tmp/zarel-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    root = tmpl;
    std::string error;
    if (!sample::BuildSampleGame(root + "/game", error)) return;
    std::ofstream(root + "/Install.ini") << "[Folder]\n\xe3\x82\x86\xe3\x82\x81\xe3\x81\xbf\xe3\x81\xa9\xe3\x82\x8a="
                                         << root << "/game\n";
    ok = true;
  }
  ~Install() {
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  std::string root;
  bool ok = false;
};

// The real window, with a note of the first present and of the first present of the title
// picture, after which it asks the program to close.
class TimedWindow : public platform::Window, public platform::Screen {
 public:
  explicit TimedWindow(platform::Host& host) : host_(host) {}
  bool Create() override { return host_.Create(); }
  void Show() override { host_.Show(); }
  void SetCaption(const std::string& c) override { host_.SetCaption(c); }
  void GetDesktopSize(int& w, int& h) override { host_.GetDesktopSize(w, h); }
  bool IsFullScreen() const override { return host_.IsFullScreen(); }
  bool SetFullScreen(bool on) override { return host_.SetFullScreen(on); }
  void Terminate() override { host_.Terminate(); }
  bool Terminated() const override { return host_.Terminated(); }
  void Run(platform::WindowEvents& events) override { host_.Run(events); }
  void Present(const uint8_t* pixels, int width, int height, int stride, int x, int y, int w, int h) override {
    host_.Present(pixels, width, height, stride, x, y, w, h);
    const Clock::time_point now = Clock::now();
    if (!firstFrame) firstFrame = now;
    if (!title && MainForm && MainForm->FMode == smTitle && MainForm->FSubState == 3) {
      title = now;
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(host_.SdlWindow());
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&e);
    }
  }
  std::optional<Clock::time_point> firstFrame, title;

 private:
  platform::Host& host_;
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
