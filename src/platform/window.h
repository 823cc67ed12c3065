// The window the game runs in, as the program above the platform layer sees it: one 800x600
// client area, its events, its pointer and its message loop. platform/host.h is the SDL window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keys.h"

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

}  // namespace platform
