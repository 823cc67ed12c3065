#include "platform/host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/host_impl.h"
#include "platform/pixel_rows.h"
#include "platform/sjis.h"

namespace platform {
namespace {

// SDL key symbol -> virtual-key code; 0 for keys the game never sees.
uint16_t VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return uint16_t('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return uint16_t('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return uint16_t(VK_F1 + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return uint16_t(VK_NUMPAD0 + 1 + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
  }
}

ShiftState ModifierState(Uint16 mod) {
  ShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_ALT) s |= ssAlt;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  return s;
}

ShiftState ButtonBit(int button) {
  switch (button) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
    default: return 0;
  }
}

int GameButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return mbLeft;
    case SDL_BUTTON_RIGHT: return mbRight;
    case SDL_BUTTON_MIDDLE: return mbMiddle;
    default: return -1;
  }
}

ShiftState MotionButtons(Uint32 mask) {
  ShiftState s = 0;
  if (mask & SDL_BUTTON_LMASK) s |= ssLeft;
  if (mask & SDL_BUTTON_RMASK) s |= ssRight;
  if (mask & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

}  // namespace

ShiftState Host::Impl::Mods() const { return ModifierState(Uint16(SDL_GetModState())); }

void Host::Impl::ClientPoint(int& x, int& y) const {
  if (!fullScreen) return;
  x = std::clamp(x, 0, kWidth - 1);
  y = std::clamp(y, 0, kHeight - 1);
}

bool Host::Impl::WantsSurface() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return surfaceUsable && w == kWidth && h == kHeight;
}

void Host::Impl::DropRenderer() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  texture = nullptr;
  renderer = nullptr;
}

bool Host::Impl::Place(const uint32_t* picture) {
  surface = nullptr;
  if (WantsSurface()) {
    DropRenderer();
    SDL_Surface* s = SDL_GetWindowSurface(window);
    // Only a surface that takes the rows as the texture does (B,G,R,unused in memory) and is the
    // picture's size; anything else is left to the renderer, which converts.
    if (s && s->format->format == SDL_PIXELFORMAT_RGB888 && s->w == kWidth && s->h == kHeight &&
        s->pitch >= kWidth * 4) {
      surface = s;
    } else {
      surfaceUsable = false;
    }
  }
  if (!surface && !renderer) {
    renderer = SDL_CreateRenderer(window, renderDriver, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!texture) {
      DropRenderer();
      return false;
    }
  }
  return Write(picture);
}

bool Host::Impl::Read(uint32_t* out) {
  const SDL_Rect all{0, 0, kWidth, kHeight};
  uint8_t* at = nullptr;
  int pitch = 0;
  if (!Lock(all, at, pitch)) return false;
  for (int row = 0; row < kHeight; ++row)
    std::memcpy(out + size_t(row) * kWidth, at + size_t(row) * size_t(pitch), size_t(kWidth) * 4);
  Unlock();
  return true;
}

bool Host::Impl::Write(const uint32_t* picture) {
  const SDL_Rect all{0, 0, kWidth, kHeight};
  uint8_t* at = nullptr;
  int pitch = 0;
  if (!Lock(all, at, pitch)) return false;
  for (int row = 0; row < kHeight; ++row) {
    uint8_t* out = at + size_t(row) * size_t(pitch);
    if (picture)
      std::memcpy(out, picture + size_t(row) * kWidth, size_t(kWidth) * 4);
    else
      std::memset(out, 0, size_t(kWidth) * 4);
  }
  Unlock();
  return true;
}

void Host::Impl::Refit() {
  if (WantsSurface() == (surface != nullptr)) return;
  // The surface of the old size is gone with the resize; a texture keeps its picture.
  std::vector<uint32_t> picture;
  if (!surface) {
    picture.resize(size_t(kWidth) * kHeight);
    if (!Read(picture.data())) picture.clear();
  }
  if (picture.empty()) repaint = true;
  Place(picture.empty() ? nullptr : picture.data());
  Show(nullptr);
}

bool Host::Impl::Lock(const SDL_Rect& r, uint8_t*& at, int& pitch) {
  // A resize not yet handled has invalidated the surface: the picture moves first.
  if (surface && !WantsSurface()) Refit();
  if (surface) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    pitch = surface->pitch;
    at = static_cast<uint8_t*>(surface->pixels) + size_t(r.y) * size_t(pitch) + size_t(r.x) * 4;
    return true;
  }
  void* out = nullptr;
  if (!texture || SDL_LockTexture(texture, &r, &out, &pitch) != 0) return false;
  at = static_cast<uint8_t*>(out);
  return true;
}

void Host::Impl::Unlock() {
  if (surface) {
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else if (texture) {
    SDL_UnlockTexture(texture);
  }
}

void Host::Impl::Show(const SDL_Rect* r) {
  if (surface) {
    if (r)
      SDL_UpdateWindowSurfaceRects(window, r, 1);
    else
      SDL_UpdateWindowSurface(window);
    return;
  }
  if (!renderer || !texture) return;
  // The texture covers the whole window; full screen, the bars beside it are cleared.
  if (fullScreen) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

Host::Host() : impl_(std::make_unique<Impl>()) {}

Host::~Host() {
  if (impl_->arrow) SDL_FreeCursor(impl_->arrow);
  if (impl_->busy) SDL_FreeCursor(impl_->busy);
  impl_->DropRenderer();
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Host::SetCursor(CursorShape shape) {
  if (!impl_->videoStarted) return;
  const bool busy = shape == CursorShape::Busy;
  SDL_Cursor*& c = busy ? impl_->busy : impl_->arrow;
  if (!c) c = SDL_CreateSystemCursor(busy ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
  if (c) SDL_SetCursor(c);
}

namespace {

// The index of the render driver `renderer` runs on; -1 (the first that works) when not found.
int DriverIndex(SDL_Renderer* renderer) {
  SDL_RendererInfo made, info;
  if (SDL_GetRendererInfo(renderer, &made) != 0) return -1;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, made.name) == 0) return i;
  return -1;
}

}  // namespace

bool Host::Create() {
  if (impl_->window) return true;
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The close box asks the game first; SDL must not turn it into a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window's surface is the display's own memory, never a renderer of SDL's hidden behind it,
  // so that the renderer of the scaled picture can take the window when it needs it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zarel: no display: %s\n", SDL_GetError());
    return false;
  }
  impl_->videoStarted = true;
  impl_->window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_HIDDEN);
  // A first renderer, made while the window is hidden, settles which render driver the scaled
  // picture uses: SDL remakes the window for it now, never later on the screen, and the same
  // driver is asked for again whenever the renderer comes back.
  SDL_Renderer* probe = nullptr;
  if (impl_->window) probe = SDL_CreateRenderer(impl_->window, -1, 0);
  if (!probe && impl_->window) probe = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (probe) {
    impl_->renderDriver = DriverIndex(probe);
    impl_->renderer = probe;
  }
  // The picture starts black.
  if (!probe || !impl_->Place(nullptr)) {
    std::fprintf(stderr, "zarel: cannot create the window: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

void Host::Show() {
  if (!impl_->window) return;
  SDL_ShowWindow(impl_->window);
  SDL_RaiseWindow(impl_->window);
  impl_->Refit();  // a hidden window takes the full screen asked for only now
  ShowPicture();
}

void Host::SetCaption(const std::string& caption) {
  if (impl_->window) SDL_SetWindowTitle(impl_->window, SjisToUtf8(caption).c_str());
}

void Host::GetDesktopSize(int& width, int& height) {
  // While the game is full screen its display is 800x600 as far as the game can tell.
  if (impl_->fullScreen) {
    width = kWidth;
    height = kHeight;
    return;
  }
  SDL_DisplayMode mode;
  int display = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : 0;
  if (display < 0) display = 0;
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = height = 0;
  }
}

bool Host::IsFullScreen() const { return impl_->fullScreen; }

bool Host::SetFullScreen(bool on) {
  if (!impl_->window) return false;
  // The picture is taken out first: a change of the window's size invalidates its surface.
  std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
  ReadPicture(picture.data());
  // Full screen keeps the desktop's own mode: on a display of another size the renderer's
  // 800x600 logical size scales the picture to it and letterboxes it, and maps the pointer back.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  impl_->fullScreen = on;
  if (!on) SDL_SetWindowSize(impl_->window, kWidth, kHeight);
  impl_->Place(picture.data());
  ShowPicture();
  return true;
}

void Host::GetOuterSize(int& width, int& height) {
  width = kWidth;
  height = kHeight;
  if (!impl_->window) return;
  SDL_GetWindowSize(impl_->window, &width, &height);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(impl_->window, &top, &left, &bottom, &right) == 0) {
    width += left + right;
    height += top + bottom;
  }
}

void Host::SetOuterPosition(int left, int top) {
  if (!impl_->window) return;
  // SDL places the client area; the border lies around it.
  int borderTop = 0, borderLeft = 0;
  if (SDL_GetWindowBordersSize(impl_->window, &borderTop, &borderLeft, nullptr, nullptr) != 0)
    borderTop = borderLeft = 0;
  SDL_SetWindowPosition(impl_->window, left + borderLeft, top + borderTop);
}

void Host::Terminate() { impl_->terminated = true; }
bool Host::Terminated() const { return impl_->terminated; }

void Host::Present(const uint8_t* pixels, int width, int height, int stride, int x, int y, int w, int h) {
  if (!pixels || width <= 0 || height <= 0) return;
  // Clip to the picture and to the window's picture.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min({x + w, width, int(kWidth)}), y1 = std::min({y + h, height, int(kHeight)});
  if (x0 >= x1 || y0 >= y1) return;
  // The rows go straight into the picture's memory (the window's surface or the texture),
  // flipped (the picture is bottom-up) and spread to four bytes a pixel.
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  uint8_t* out = nullptr;
  int pitch = 0;
  if (!impl_->Lock(r, out, pitch)) return;
  for (int row = y0; row < y1; ++row)
    ExpandRow(reinterpret_cast<uint32_t*>(out + size_t(row - y0) * size_t(pitch)),
              pixels + size_t(height - 1 - row) * size_t(stride) + size_t(x0) * 3, x1 - x0);
  impl_->Unlock();
  impl_->Show(&r);
}

void Host::ShowPicture() { impl_->Show(nullptr); }

void Host::ReadPicture(uint32_t* out) const {
  if (!impl_->Read(out)) std::fill(out, out + size_t(kWidth) * kHeight, 0u);
}

void Host::ShowInPlace(const uint32_t* pixels) {
  if (impl_->Write(pixels)) ShowPicture();
}

bool Host::WindowShown() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_SHOWN) != 0;
}

bool Host::Impl::Handle(const SDL_Event& e, WindowEvents& events) {
  switch (e.type) {
    case SDL_QUIT:
      // SIGTERM or SIGINT (a logout, a shutdown, kill): nobody is there to answer the close
      // question, so the window closes as after a yes.
      events.Close();
      return false;
    case SDL_WINDOWEVENT:
      // Only the game's own window tells the game that it gained or lost the focus.
      if (window && e.window.windowID != SDL_GetWindowID(window)) return true;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (events.CloseQuery()) {
            events.Close();
            return false;
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED: events.Paint(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Made larger or smaller from outside: the picture moves to where the new size wants
          // it, and the game paints it again, since a surface does not outlive a resize.
          Refit();
          if (repaint) {
            repaint = false;
            events.Paint();
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.Activate(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: events.Deactivate(); break;
        default: break;
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      uint16_t vk = VirtualKey(e.key.keysym.sym);
      if (!vk) return true;
      ShiftState s = ModifierState(e.key.keysym.mod) | buttons;
      if (e.type == SDL_KEYDOWN)
        events.KeyDown(vk, s);
      else
        events.KeyUp(vk, s);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = GameButton(e.button.button);
      if (b < 0) return true;
      int x = e.button.x, y = e.button.y;
      ClientPoint(x, y);
      lastX = x;
      lastY = y;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        buttons |= ButtonBit(b);
        ShiftState s = Mods() | buttons;
        // Every second click of a series is a double click, as on the desktop the game was made for;
        // only the left button's double click is an event of its own.
        if (e.button.clicks >= 2 && e.button.clicks % 2 == 0) {
          s |= ssDouble;
          if (b == mbLeft) events.DblClick();
        }
        events.MouseDown(b, s, x, y);
      } else {
        buttons &= ~ButtonBit(b);
        events.MouseUp(b, Mods() | buttons, x, y);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      int x = e.motion.x, y = e.motion.y;
      ClientPoint(x, y);
      lastX = x;
      lastY = y;
      events.MouseMove(Mods() | MotionButtons(e.motion.state), x, y);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches) events.MouseWheel(notches * kWheelDelta, Mods() | buttons, lastX, lastY);
      return true;
    }
    default: return true;
  }
}

bool Host::ProcessEvents(WindowEvents& events) {
  SDL_Event e;
  while (!impl_->terminated && SDL_PollEvent(&e)) {
    if (!impl_->Handle(e, events)) return false;
  }
  return !impl_->terminated;
}

void Host::Run(WindowEvents& events) {
  bool wait = false;
  while (!impl_->terminated) {
    if (wait) SDL_WaitEvent(nullptr);  // leaves the event in the queue
    if (!ProcessEvents(events)) break;
    wait = events.Idle();
  }
}

}  // namespace platform
