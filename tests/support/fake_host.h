// A window host without a window: records the caption, full-screen switches, window moves and
// whether it was shown; Run delivers nothing but idle calls, as many as `idleCalls` (or until Terminate).
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

class FakeHost : public platform::Window {
 public:
  bool Create() override {
    created = true;
    return createSucceeds;
  }
  void Show() override { shown = true; }
  void SetCaption(const std::string& c) override { caption = c; }
  void GetDesktopSize(int& w, int& h) override {
    w = fullScreen ? 800 : desktopWidth;
    h = fullScreen ? 600 : desktopHeight;
  }
  bool IsFullScreen() const override { return fullScreen; }
  bool SetFullScreen(bool on) override {
    fullScreenCalls.push_back(on);
    if (on && refuseFullScreen) {
      calls.push_back("full screen refused");
      return false;
    }
    calls.push_back(on ? "full screen" : "window");
    fullScreen = on;
    return true;
  }
  void GetOuterSize(int& w, int& h) override {
    w = 800 + 2 * borderWidth;
    h = 600 + captionHeight + borderWidth;
  }
  void SetOuterPosition(int left, int top) override {
    calls.push_back("at " + std::to_string(left) + "," + std::to_string(top));
  }
  void SetCursor(platform::CursorShape shape) override { cursors.push_back(shape); }
  void Terminate() override { terminated = true; }
  bool Terminated() const override { return terminated; }
  void Run(platform::WindowEvents& events) override {
    ran = true;
    for (int i = 0; i < idleCalls && !terminated; ++i) idleResults.push_back(events.Idle());
    if (!terminated && closeAtEnd && events.CloseQuery()) events.Close();
  }

  bool createSucceeds = true;
  int desktopWidth = 1920, desktopHeight = 1080;
  bool refuseFullScreen = false;       // the display refuses 800x600
  int borderWidth = 3, captionHeight = 22;  // the window's frame around the client area
  int idleCalls = 0;
  bool closeAtEnd = true;  // the user closes the window once the idle calls are done

  bool created = false, shown = false, ran = false, terminated = false, fullScreen = false;
  std::string caption;
  std::vector<bool> fullScreenCalls;
  std::vector<std::string> calls;  // "full screen", "full screen refused", "window", "at LEFT,TOP"
  std::vector<platform::CursorShape> cursors;
  std::vector<bool> idleResults;
};
