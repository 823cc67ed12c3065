// The window the game runs in: one 800x600 client area, its events and its message loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/keys.h"
#include "platform/screen.h"

struct SDL_Window;

namespace platform {

// Receives the window's events, one call per event, on the main thread.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void MouseDown(int button, ShiftState shift, int x, int y) = 0;
  virtual void MouseUp(int button, ShiftState shift, int x, int y) = 0;
  virtual void MouseMove(ShiftState shift, int x, int y) = 0;
  // `delta` is kWheelDelta per notch, positive away from the user (up).
  virtual void MouseWheel(int delta, ShiftState shift, int x, int y) = 0;
  // A double click of the left button; its press arrives right after it with ssDouble.
  virtual void DblClick() = 0;
  virtual void KeyDown(uint16_t key, ShiftState shift) = 0;
  virtual void KeyUp(uint16_t key, ShiftState shift) = 0;
  virtual void Activate() = 0;    // the window (and with it the application) gained the focus
  virtual void Deactivate() = 0;  // ... lost it
  // The user asks to close the window: true lets it close, then Close follows and the loop ends.
  // A program ended from outside (SIGTERM, SIGINT) gets Close alone: nobody is there to ask.
  virtual bool CloseQuery() = 0;
  virtual void Close() = 0;
  virtual void Paint() = 0;  // the window needs its whole picture again
  // The queue is empty. Returning false asks to be called again as soon as the queue is empty
  // again; true lets the loop wait for the next event first.
  virtual bool Idle() = 0;
};

// The pointer's shapes over the window. Custom is the application's own cursor number 1, which
// has no picture of its own and shows as the arrow.
enum class CursorShape { Arrow, Busy, Custom };

// What the main window asks of its host.
class Window {
 public:
  virtual ~Window() = default;
  virtual bool Create() = 0;  // the window, not yet shown; false when there is no display
  virtual void Show() = 0;
  virtual void SetCaption(const std::string& caption) = 0;  // Shift-JIS
  // While full screen the desktop is 800x600, as the game's own display mode would make it.
  virtual void GetDesktopSize(int& width, int& height) = 0;
  virtual bool IsFullScreen() const = 0;
  // Full screen: the whole display shows the 800x600 picture, borderless; false when the display
  // refuses and nothing changed. Off: back to the bordered 800x600 window and the desktop's mode.
  // The switch is done when the call returns; it sends no deactivation of its own.
  virtual bool SetFullScreen(bool on) = 0;
  // The window's outer size, border included, and the move of its outer top-left corner to
  // (left, top) of the desktop. A host whose window has no border of its own keeps these.
  virtual void GetOuterSize(int& width, int& height) {
    width = 800;
    height = 600;
  }
  virtual void SetOuterPosition(int /*left*/, int /*top*/) {}
  virtual void SetCursor(CursorShape /*shape*/) {}
  // Ends the message loop at its next turn (and keeps Run from starting one).
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
  // Runs the message loop until the window closes or Terminate is called.
  virtual void Run(WindowEvents& events) = 0;
};

// The SDL window with one streaming texture of 800x600. Pictures presented through Screen are
// copied into the texture (rows flipped) and the texture is shown, letterboxed when full screen.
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
  // Shows the texture again as it is (after the window was uncovered).
  void ShowTexture();
  // Reads back the texture's pixel at (x, y) as 0xRRGGBB; for tests of the upload.
  uint32_t TexturePixel(int x, int y) const;
  // The picture the window shows into `out`: 800x600 pixels 0xRRGGBB, rows top-down.
  void ReadPicture(uint32_t* out) const;
  // Shows `pixels` (as ReadPicture gives them) in the window, as a presented picture would be.
  void ShowInPlace(const uint32_t* pixels);
  // The window exists and is on the screen.
  bool WindowShown() const;
  SDL_Window* SdlWindow() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
