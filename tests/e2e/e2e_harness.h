// What the end-to-end tests share: the real sound library with a record of its calls, the real
// window driven by a script that looks at the game after every idle call and pushes SDL events,
// and a fixture that copies the sample game into a temporary install folder.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menus/tmenuman.h"
#include "platform/host.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "platform/sound_sdl.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "sample_game.h"
#include "shell/main.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"
#include "support/host_probe.h"
#include "support/host_window.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"

namespace e2e {

// The real sound library, with a record of the calls that load and play data.
class RecordingSound : public platform::SdlSoundLibrary {
 public:
  int RV_LoadWSM(const std::string& path) override {
    return Note("RV_LoadWSM " + path, SdlSoundLibrary::RV_LoadWSM(path));
  }
  int RV_LoadStaticWav(const std::string& path, uint32_t offset, uint32_t size, const std::string& key) override {
    return Note("RV_LoadStaticWav " + key, SdlSoundLibrary::RV_LoadStaticWav(path, offset, size, key));
  }
  int RV_PlayWSM(int track) override {
    return Note("RV_PlayWSM " + std::to_string(track), SdlSoundLibrary::RV_PlayWSM(track));
  }
  int RV_PlayWav(const std::string& path, const std::string& name, uint32_t offset, uint32_t size, int volume,
                 int loop) override {
    return Note("RV_PlayWav " + name, SdlSoundLibrary::RV_PlayWav(path, name, offset, size, volume, loop));
  }
  int RV_PlayVoice(const std::string& path, uint32_t offset, uint32_t size, int volume) override {
    return Note("RV_PlayVoice", SdlSoundLibrary::RV_PlayVoice(path, offset, size, volume));
  }
  // Each call with what the library answered.
  std::vector<std::pair<std::string, int>> calls;

 private:
  int Note(const std::string& what, int result) {
    calls.emplace_back(what, result);
    return result;
  }
};

// The real window; after each idle call of its message loop the script looks at the game and
// may push events, which the loop delivers before the next frame.
class ScriptedWindow : public testsupport::HostWindow {
 public:
  using HostWindow::HostWindow;
  void Run(platform::WindowEvents& events) override {
    Relay relay(events, *this);
    host_.Run(relay);
  }

  std::function<void(int frame)> afterFrame;  // called after every idle call
  int frames = 0;

  // Points are given in the game's 800x600 and pushed where they lie in the window (full
  // screen scales and letterboxes the picture; SDL maps the window's points back).
  void PushClick(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    WindowPoint(x, y);
    testsupport::PushSdlClick(platform::HostProbe::Window(host_), x, y, button);
  }
  void PushMove(int x, int y) {
    WindowPoint(x, y);
    testsupport::PushSdlMove(platform::HostProbe::Window(host_), x, y);
  }
  // A move onto the centre of a picture (a menu item's, say), then a click there; false when
  // there is no picture.
  bool PushClickOn(const TDIBUnit* picture) {
    if (!picture) return false;
    const int x = picture->X + picture->Width / 2, y = picture->Y + picture->Height / 2;
    PushMove(x, y);
    PushClick(x, y);
    return true;
  }
  // Notches of the wheel: positive away from the user.
  void PushWheel(int notches) { testsupport::PushSdlWheel(platform::HostProbe::Window(host_), notches); }
  // A key pressed and let go.
  void PushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) { testsupport::PushSdlKey(platform::HostProbe::Window(host_), sym, mod); }
  void PushClose() { testsupport::PushSdlClose(platform::HostProbe::Window(host_)); }

 private:
  void WindowPoint(int& x, int& y) const {
    SDL_Renderer* renderer = SDL_GetRenderer(platform::HostProbe::Window(host_));
    if (!renderer) return;
    int wx = x, wy = y;
    SDL_RenderLogicalToWindow(renderer, float(x) + 0.5f, float(y) + 0.5f, &wx, &wy);
    x = wx;
    y = wy;
  }
  class Relay : public platform::WindowEvents {
   public:
    Relay(platform::WindowEvents& inner, ScriptedWindow& owner) : inner_(inner), owner_(owner) {}
    void MouseDown(int b, platform::ShiftState s, int x, int y) override { inner_.MouseDown(b, s, x, y); }
    void MouseUp(int b, platform::ShiftState s, int x, int y) override { inner_.MouseUp(b, s, x, y); }
    void MouseMove(platform::ShiftState s, int x, int y) override { inner_.MouseMove(s, x, y); }
    void MouseWheel(int d, platform::ShiftState s, int x, int y) override { inner_.MouseWheel(d, s, x, y); }
    void DblClick() override { inner_.DblClick(); }
    void KeyDown(uint16_t k, platform::ShiftState s) override { inner_.KeyDown(k, s); }
    void KeyUp(uint16_t k, platform::ShiftState s) override { inner_.KeyUp(k, s); }
    void Activate() override { inner_.Activate(); }
    void Deactivate() override { inner_.Deactivate(); }
    bool CloseQuery() override { return inner_.CloseQuery(); }
    void Close() override { inner_.Close(); }
    void Paint() override { inner_.Paint(); }
    bool Idle() override {
      const bool done = inner_.Idle();
      ++owner_.frames;
      if (owner_.afterFrame) owner_.afterFrame(owner_.frames);
      return done;
    }

   private:
    platform::WindowEvents& inner_;
    ScriptedWindow& owner_;
  };
};

// A copy of the sample game that the build made (ZAREL_SAMPLE_GAME, read only to the tests) in
// `folder`, which must not exist yet; false with the reason in `error` when it cannot be made.
inline bool CopySampleGame(const std::string& folder, std::string& error) {
  const std::filesystem::path built(ZAREL_SAMPLE_GAME);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(built / "Zarel.scb", ec)) {
    error = "no sample game in " + built.string() + ": build the target e2e_tests_sample_game";
    return false;
  }
  std::filesystem::copy(built, folder, std::filesystem::copy_options::recursive, ec);
  if (ec) error = "cannot copy " + built.string() + " to " + folder + ": " + ec.message();
  return !ec;
}

// The sample game copied into a temporary install folder, recorded in root/Install.ini; the
// current folder is put back after the test (the game makes its install folder the current one).
class SampleGameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cwd.Known());
    ASSERT_TRUE(folder.Made());
    root = folder.Path();
    std::string error;
    ASSERT_TRUE(CopySampleGame(root + "/game", error)) << error;
    ASSERT_TRUE(testsupport::WriteInstallIni(root + "/Install.ini", root + "/game"));
  }
  void TearDown() override { ASSERT_TRUE(cwd.Restore()); }

  testsupport::TempFolder folder{"zarel-e2e"};
  testsupport::CurrentFolder cwd;
  std::string root;
};

// The whole program on the sample game: the real window and sound library, the fake clock (the
// frames' sleeps take no time) and scripted message boxes. Run calls the main routine.
struct Program {
  explicit Program(const std::string& root)
      : lock(root + "/ZAREL-Hollowfern"), services{window, host, clock, messages, sound, optical, root + "/Install.ini"} {}
  int Run() { return WinMain(services, lock); }

  platform::Host host;
  ScriptedWindow window{host};
  FakeClock clock;
  FakeMessageBoxes messages;
  RecordingSound sound;
  platform::MountedOpticalDrives optical;
  platform::InstanceLock lock;
  TShellServices services;
};

// A digest of the presented pixels of a rectangle (right and bottom exclusive).
inline uint64_t Digest(const platform::Host& host, int left, int top, int right, int bottom) {
  const std::vector<uint32_t> pixels = platform::HostProbe::TexturePixels(host, left, top, right, bottom);
  if (pixels.empty()) ADD_FAILURE() << "no pixels in " << left << "," << top << " to " << right << "," << bottom;
  uint64_t h = 1469598103934665603ull;
  for (uint32_t v : pixels) h = (h ^ v) * 1099511628211ull;
  return h;
}

inline uint64_t ScreenDigest(const platform::Host& host) { return Digest(host, 0, 0, 800, 600); }

// The title screen is built and its menu is up.
inline bool TitleBuilt() { return MainForm && MainForm->FMode == smTitle && MainForm->FSubState == 3 && MainForm->FTitleMenu; }

// The end of a frame script's run: once `now` holds the window is asked to close, once. True
// when the frame has nothing more to do.
inline bool CloseWhen(ScriptedWindow& window, bool& closing, bool now) {
  if (closing) return true;
  if (!now) return false;
  closing = true;
  window.PushClose();
  return true;
}

inline bool WaitsForTheUser(const TScnPlay& p) {
  return p.Mode == PlayPageWait || p.Mode == PlayClickWait || p.Mode == PlayWaitClick;
}

// Steps taken in order: each acts once its condition holds, and is done when its action says
// so (an action may act on several frames, e.g. click until a page is reached). One action
// runs at most every other frame, so the events it pushed are delivered and acted on before the
// next step looks. After the last step, or after maxFrames, the window is asked to close.
class StepScript {
 public:
  using Ready = std::function<bool()>;
  using Act = std::function<bool()>;  // true: the step is done
  StepScript(ScriptedWindow& window, int maxFrames) : window_(window), maxFrames_(maxFrames) {
    window_.afterFrame = [this](int frame) { Frame(frame); };
  }
  void Add(std::string what, Ready ready, Act act) { steps_.push_back({std::move(what), std::move(ready), std::move(act)}); }
  // A step that acts once.
  void Once(std::string what, Ready ready, std::function<void()> act) {
    Add(std::move(what), std::move(ready), [act = std::move(act)] {
      act();
      return true;
    });
  }
  bool Finished() const { return steps_.empty(); }
  std::string Pending() const { return steps_.empty() ? std::string() : steps_.front().what; }
  int Frames() const { return window_.frames; }
  // Moves onto the centre of the menu item's normal picture, then clicks it with the button.
  // Menus act on the item under the pointer; two moves, as a hand makes many: where two menus
  // share the pointer, the first move may only take the focus off the other one.
  bool ClickItem(TMenuMan* menu, int index, Uint8 button = SDL_BUTTON_LEFT) {
    const TDIBUnit* n = menu && index >= 0 ? menu->GetNormalPicture(index) : nullptr;
    if (!n) {
      ADD_FAILURE() << "no item " << index << " at step: " << Pending();
      return false;
    }
    const int x = n->X + n->Width / 2, y = n->Y + n->Height / 2;
    window_.PushMove(x - 1, y);
    window_.PushMove(x, y);
    window_.PushClick(x, y, button);
    return true;
  }
  bool ClickItem(TMenuMan* menu, const std::string& name) { return ClickItem(menu, menu ? menu->IndexOfItem(name) : -1); }

 private:
  struct Step {
    std::string what;
    Ready ready;
    Act act;
  };
  void Frame(int frame) {
    if (closing_ || !MainForm || !MainForm->FPlayer) return;
    if (steps_.empty() || frame >= maxFrames_) {
      closing_ = true;
      window_.PushClose();
      return;
    }
    if (frame < lastAct_ + 2 || !steps_.front().ready()) return;
    lastAct_ = frame;
    if (steps_.front().act()) steps_.pop_front();
  }

  ScriptedWindow& window_;
  int maxFrames_;
  std::deque<Step> steps_;
  int lastAct_ = -10;
  bool closing_ = false;
};

}  // namespace e2e
