// The SDL window the game runs in: the real platform::Window and platform::Screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "platform/window.h"

namespace platform {

// The SDL window and its 800x600 picture. Pictures presented through Screen are copied into it
// (rows flipped): into the window's own surface while the window is 800x600, else into a
// streaming texture that a renderer scales to the window, letterboxed.
class Host : public Window, public Screen {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  Host();
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool Create() override;
  void Show() override;
  void SetCaption(const std::string& caption) override;
  void GetDesktopSize(int& width, int& height) override;
  bool IsFullScreen() const override;
  bool SetFullScreen(bool on) override;
  void GetOuterSize(int& width, int& height) override;
  void SetOuterPosition(int left, int top) override;
  void SetCursor(CursorShape shape) override;
  void Terminate() override;
  bool Terminated() const override;
  void Run(WindowEvents& events) override;

  void Present(const uint8_t* pixels, int width, int height, int stride, int x, int y, int w, int h) override;

  // Delivers every queued event; false once the window closed or Terminate was called.
  bool ProcessEvents(WindowEvents& events);
  // Shows the picture again as it is (after the window was uncovered).
  void ShowPicture();
  // The picture the window shows into `out`: 800x600 pixels 0xRRGGBB, rows top-down.
  void ReadPicture(uint32_t* out) const;
  // Shows `pixels` (as ReadPicture gives them) in the window, as a presented picture would be.
  void ShowInPlace(const uint32_t* pixels);
  // The window exists and is on the screen.
  bool WindowShown() const;

 private:
  friend struct HostProbe;  // tests/support/host_probe.h: the SDL window and texture of a test's host
  struct Impl;              // host_impl.h
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
