// The SDL host on the dummy video driver: the window, the upload of presented rectangles and
// the mapping of SDL events to the window's events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/host_probe.h"

using namespace platform;

namespace {

// Records every event as a line of text.
class Recorder : public WindowEvents {
 public:
  void MouseDown(int b, ShiftState s, int x, int y) override { Log("down", b, s, x, y); }
  void MouseUp(int b, ShiftState s, int x, int y) override { Log("up", b, s, x, y); }
  void MouseMove(ShiftState s, int x, int y) override { Log("move", -1, s, x, y); }
  void MouseWheel(int d, ShiftState s, int x, int y) override { Log("wheel", d, s, x, y); }
  void DblClick() override { log.push_back("dblclick"); }
  void KeyDown(uint16_t k, ShiftState s) override { Log("keydown", k, s, 0, 0); }
  void KeyUp(uint16_t k, ShiftState s) override { Log("keyup", k, s, 0, 0); }
  void Activate() override { log.push_back("activate"); }
  void Deactivate() override { log.push_back("deactivate"); }
  bool CloseQuery() override {
    log.push_back("closequery");
    return allowClose;
  }
  void Close() override { log.push_back("close"); }
  void Paint() override { log.push_back("paint"); }
  bool Idle() override {
    ++idles;
    if (onIdle) onIdle();
    return false;
  }

  void Log(const char* what, int a, ShiftState s, int x, int y) {
    log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(s) + " " + std::to_string(x) +
                  "," + std::to_string(y));
  }
  std::vector<std::string> log;
  bool allowClose = false;
  int idles = 0;
  std::function<void()> onIdle;
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Create());
    id = SDL_GetWindowID(platform::HostProbe::Window(host));
    Recorder drain;
    host.ProcessEvents(drain);  // whatever the driver queued on creation
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  void PushKey(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = id;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void PushButton(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = id;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  Host host;
  Uint32 id = 0;
  Recorder rec;
};

std::string Line(const char* what, int a, ShiftState s, int x, int y) {
  return std::string(what) + " " + std::to_string(a) + " " + std::to_string(s) + " " + std::to_string(x) + "," +
         std::to_string(y);
}

}  // namespace

TEST_F(HostTest, PresentFlipsRowsAndClipsToTheScreen) {
  // A 800x600 bottom-up B,G,R picture whose every pixel tells its own top-down position.
  const int w = 800, h = 600, stride = w * 3;
  std::vector<uint8_t> pic(size_t(stride) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pic[size_t(h - 1 - y) * stride + size_t(x) * 3];
      p[0] = uint8_t(x);       // blue
      p[1] = uint8_t(y);       // green
      p[2] = uint8_t(x >> 8);  // red
    }
  host.Present(pic.data(), w, h, stride, 10, 20, 2, 2);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 10, 20), 0x00140Au);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 11, 21), 0x00150Bu);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 12, 20), 0u);  // outside the rectangle: untouched

  // A rectangle reaching past the right and bottom edges, and one before the top left.
  host.Present(pic.data(), w, h, stride, 790, 590, 40, 40);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 799, 599), uint32_t(0x03 << 16 | (599 & 255) << 8 | (799 & 255)));
  host.Present(pic.data(), w, h, stride, -5, -5, 8, 8);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 0, 0), 0u + 0);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 2, 2), 0x000202u);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 3, 3), 0u);

  // The whole picture, as a repaint sends it.
  host.Present(pic.data(), w, h, stride, 0, 0, w, h);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 400, 300), uint32_t(0x01 << 16 | (300 & 255) << 8 | (400 & 255)));
  // A rectangle read at once holds the same pixels, row by row, up to the bottom-right corner.
  const std::vector<uint32_t> corner = platform::HostProbe::TexturePixels(host, 797, 596, 800, 600);
  ASSERT_EQ(corner.size(), 12u);
  for (int y = 596; y < 600; ++y)
    for (int x = 797; x < 800; ++x)
      EXPECT_EQ(corner[size_t(y - 596) * 3 + size_t(x - 797)], platform::HostProbe::TexturePixel(host, x, y)) << x << "," << y;
  EXPECT_TRUE(platform::HostProbe::TexturePixels(host, 797, 596, 801, 600).empty());
  EXPECT_TRUE(platform::HostProbe::TexturePixels(host, 10, 10, 10, 20).empty());
  // Nothing left after clipping.
  host.Present(pic.data(), w, h, stride, 900, 0, 10, 10);
}

TEST_F(HostTest, CaptionAndDesktopSize) {
  host.SetCaption("\x81\x77\x82\xe4\x82\xdf\x82\xdd\x82\xc7\x82\xe8\x81\x78 Ver1.10");  // 『ゆめみどり』 Ver1.10
  EXPECT_STREQ(SDL_GetWindowTitle(platform::HostProbe::Window(host)),
               "\xe3\x80\x8e\xe3\x82\x86\xe3\x82\x81\xe3\x81\xbf\xe3\x81\xa9\xe3\x82\x8a\xe3\x80\x8f Ver1.10");
  int w = 0, h = 0;
  host.GetDesktopSize(w, h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  if (host.SetFullScreen(true)) {
    host.GetDesktopSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(host.SetFullScreen(false));
  }
}

TEST_F(HostTest, KeysBecomeVirtualKeyCodesWithTheirShiftState) {
  PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
  PushKey(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_SPACE, KMOD_RSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_DOWN, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_F1, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_VOLUMEUP, KMOD_NONE);  // no virtual key: not delivered
  EXPECT_TRUE(host.ProcessEvents(rec));
  std::vector<std::string> expected = {
      Line("keydown", 13, ssAlt, 0, 0),   Line("keydown", 17, ssCtrl, 0, 0), Line("keyup", 17, 0, 0, 0),
      Line("keydown", 32, ssShift, 0, 0), Line("keydown", 27, 0, 0, 0),      Line("keydown", 37, 0, 0, 0),
      Line("keydown", 40, 0, 0, 0),       Line("keydown", 65, 0, 0, 0),      Line("keydown", 13, 0, 0, 0),
      Line("keydown", 112, 0, 0, 0),
  };
  EXPECT_EQ(rec.log, expected);
}

TEST_F(HostTest, MouseButtonsMovesAndWheel) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20);
  {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = 15;
    e.motion.y = 25;
    SDL_PushEvent(&e);
  }
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 15, 25);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1, 2);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 3, 4);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 3, 4);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1, 2);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1, 2);  // no game button
  // The second click of a left double click: the double click, then the press with ssDouble.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 6);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 5, 6);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 5, 6);  // only the flag for other buttons
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 5, 6);
  for (int y : {1, -2}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
  }
  {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&e);
  }
  EXPECT_TRUE(host.ProcessEvents(rec));
  std::vector<std::string> expected = {
      Line("down", 0, ssLeft, 10, 20),
      Line("move", -1, ssLeft, 15, 25),
      Line("up", 0, 0, 15, 25),
      Line("down", 1, ssRight, 1, 2),
      Line("down", 2, ssRight | ssMiddle, 3, 4),
      Line("up", 2, ssRight, 3, 4),
      Line("up", 1, 0, 1, 2),
      "dblclick",
      Line("down", 0, ssLeft | ssDouble, 5, 6),
      Line("up", 0, 0, 5, 6),
      Line("down", 1, ssRight | ssDouble, 5, 6),
      Line("up", 1, 0, 5, 6),
      Line("wheel", 120, 0, 5, 6),
      Line("wheel", -240, 0, 5, 6),
      Line("wheel", -120, 0, 5, 6),
  };
  EXPECT_EQ(rec.log, expected);
}

TEST_F(HostTest, WindowEventsAndClosing) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);  // refused: the loop goes on
  EXPECT_TRUE(host.ProcessEvents(rec));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"activate", "paint", "deactivate", "closequery"}));

  rec.log.clear();
  rec.allowClose = true;
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushKey(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE);  // after the close: never delivered
  EXPECT_FALSE(host.ProcessEvents(rec));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"closequery", "close"}));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(HostTest, RunCallsIdleWhileTheQueueIsEmptyUntilTerminated) {
  rec.onIdle = [&] {
    if (rec.idles == 3) PushKey(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE);
    if (rec.idles == 5) host.Terminate();
  };
  host.Run(rec);
  EXPECT_EQ(rec.idles, 5);
  EXPECT_EQ(rec.log, (std::vector<std::string>{Line("keydown", 32, 0, 0, 0)}));
  EXPECT_TRUE(host.Terminated());
  host.Run(rec);  // a terminated loop does not start again
  EXPECT_EQ(rec.idles, 5);
}

// The picture of one colour, 0x123456, as the screen unit holds it.
std::vector<uint8_t> OneColour() {
  std::vector<uint8_t> pic(size_t(800) * 3 * 600);
  for (size_t i = 0; i < pic.size(); i += 3) {
    pic[i] = 0x56;
    pic[i + 1] = 0x34;
    pic[i + 2] = 0x12;
  }
  return pic;
}

// What the window shows at (x, y): its own surface's pixel, or the pixel the renderer drew there.
uint32_t ShownPixel(SDL_Window* window, int x, int y) {
  uint32_t px = 0xDEADBEEF;
  if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGB888, &px, 4) != 0) return 0xDEADBEEF;
  } else if (SDL_Surface* s = SDL_GetWindowSurface(window)) {
    if (x >= s->w || y >= s->h || s->format->format != SDL_PIXELFORMAT_RGB888) return 0xDEADBEEF;
    std::memcpy(&px, static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4, 4);
  }
  return px & 0xFFFFFFu;
}

TEST_F(HostTest, FullScreenSwitchesTheWindowAndKeepsPresenting) {
  SDL_Window* window = platform::HostProbe::Window(host);
  host.Show();  // a hidden window goes full screen only once it is shown
  host.ProcessEvents(rec);
  rec.log.clear();
  // The window's size is fixed: it is never resizable.
  EXPECT_EQ(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE), 0u);
  // At 800x600 the picture goes straight into the window's own surface; no renderer is made.
  EXPECT_TRUE(platform::HostProbe::OnWindowSurface(host));
  EXPECT_EQ(SDL_GetRenderer(window), nullptr);
  int desktopW = 0, desktopH = 0;
  host.GetDesktopSize(desktopW, desktopH);
  ASSERT_GT(desktopW, 800);  // the dummy display is larger than the game

  std::vector<uint8_t> pic = OneColour();
  host.Present(pic.data(), 800, 600, 2400, 0, 0, 800, 600);
  EXPECT_EQ(ShownPixel(window, 400, 300), 0x123456u);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(host.SetFullScreen(true));
    EXPECT_TRUE(host.IsFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, uint32_t(SDL_WINDOW_FULLSCREEN_DESKTOP));
    // On the larger display a renderer scales the picture, which came along.
    EXPECT_FALSE(platform::HostProbe::OnWindowSurface(host));
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    EXPECT_EQ(lw, 800);
    EXPECT_EQ(lh, 600);
    EXPECT_EQ(ShownPixel(window, 400, 300), 0x123456u) << "the picture before the switch is shown";
    int dw = 0, dh = 0;
    host.GetDesktopSize(dw, dh);
    EXPECT_EQ(dw, 800);  // the game's display while full screen
    EXPECT_EQ(dh, 600);
    pic[0] = uint8_t(round);  // a fresh upload each round
    host.Present(pic.data(), 800, 600, 2400, 0, 0, 800, 600);
    EXPECT_EQ(platform::HostProbe::TexturePixel(host, 400, 300), 0x123456u);
    EXPECT_EQ(ShownPixel(window, 400, 300), 0x123456u);

    ASSERT_TRUE(host.SetFullScreen(false));
    EXPECT_FALSE(host.IsFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE), 0u);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    EXPECT_EQ(ww, 800);
    EXPECT_EQ(wh, 600);
    EXPECT_TRUE(platform::HostProbe::OnWindowSurface(host));
    EXPECT_EQ(SDL_GetRenderer(window), nullptr) << "the renderer is gone before the surface is used";
    EXPECT_EQ(ShownPixel(window, 400, 300), 0x123456u) << "the picture came back";
    host.GetDesktopSize(dw, dh);
    EXPECT_EQ(dw, desktopW);  // the desktop's own size again
    EXPECT_EQ(dh, desktopH);
    host.Present(pic.data(), 800, 600, 2400, 0, 0, 800, 600);
    EXPECT_EQ(ShownPixel(window, 400, 300), 0x123456u);
  }
  host.ProcessEvents(rec);
  EXPECT_EQ(rec.log, std::vector<std::string>{}) << "switches made here keep the picture: no repaint";
}

TEST_F(HostTest, AResizeFromOutsideMovesThePictureBetweenSurfaceAndRenderer) {
  SDL_Window* window = platform::HostProbe::Window(host);
  std::vector<uint8_t> pic = OneColour();
  host.Present(pic.data(), 800, 600, 2400, 0, 0, 800, 600);

  // Larger: the surface's picture is gone with the resize, the renderer takes over, black, and
  // the game is asked to paint again. A present before the resize's event is handled already
  // goes to the renderer.
  SDL_SetWindowSize(window, 1600, 1000);
  host.Present(pic.data(), 800, 600, 2400, 10, 10, 1, 1);
  EXPECT_FALSE(platform::HostProbe::OnWindowSurface(host));
  ASSERT_NE(SDL_GetRenderer(window), nullptr);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 10, 10), 0x123456u);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 400, 300), 0u);
  EXPECT_TRUE(host.ProcessEvents(rec));
  EXPECT_EQ(rec.log, std::vector<std::string>{"paint"});
  host.Present(pic.data(), 800, 600, 2400, 0, 0, 800, 600);

  // Back to 800x600: the texture's picture goes along into the surface, nothing to paint.
  rec.log.clear();
  SDL_SetWindowSize(window, 800, 600);
  EXPECT_TRUE(host.ProcessEvents(rec));
  EXPECT_EQ(rec.log, std::vector<std::string>{});
  EXPECT_TRUE(platform::HostProbe::OnWindowSurface(host));
  EXPECT_EQ(SDL_GetRenderer(window), nullptr);
  EXPECT_EQ(ShownPixel(window, 400, 300), 0x123456u);
  EXPECT_EQ(ShownPixel(window, 799, 599), 0x123456u);
}

TEST_F(HostTest, WindowIsPlacedByItsOuterCorner) {
  int ow = 0, oh = 0;
  host.GetOuterSize(ow, oh);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(platform::HostProbe::Window(host), &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  EXPECT_EQ(ow, 800 + left + right);
  EXPECT_EQ(oh, 600 + top + bottom);
  host.SetOuterPosition(112, 84);
  int x = 0, y = 0;
  SDL_GetWindowPosition(platform::HostProbe::Window(host), &x, &y);
  EXPECT_EQ(x, 112 + left);  // the client area lies inside the border
  EXPECT_EQ(y, 84 + top);
}

TEST_F(HostTest, PointerIsInPictureCoordinates) {
  auto pushMove = [&](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  };
  // A window twice as wide as the picture and 5/3 as high: the picture is scaled by 5/3 and
  // letterboxed with bars of 133 pixels left and right; the renderer maps the pointer back.
  SDL_SetWindowSize(platform::HostProbe::Window(host), 1600, 1000);
  host.ProcessEvents(rec);
  rec.log.clear();
  pushMove(800, 500);
  pushMove(133 + 500, 250);
  EXPECT_TRUE(host.ProcessEvents(rec));
  EXPECT_EQ(rec.log, (std::vector<std::string>{Line("move", -1, 0, 400, 300), Line("move", -1, 0, 300, 150)}));
  SDL_SetWindowSize(platform::HostProbe::Window(host), 800, 600);
  host.ProcessEvents(rec);

  // Full screen, a point beyond the picture belongs to its nearest edge.
  ASSERT_TRUE(host.SetFullScreen(true));
  host.ProcessEvents(rec);
  rec.log.clear();
  pushMove(-50, 700);
  pushMove(900, -3);
  pushMove(400, 300);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 812, 300);
  EXPECT_TRUE(host.ProcessEvents(rec));
  EXPECT_EQ(rec.log, (std::vector<std::string>{Line("move", -1, 0, 0, 599), Line("move", -1, 0, 799, 0),
                                               Line("move", -1, 0, 400, 300), Line("down", 0, ssLeft, 799, 300)}));
  EXPECT_TRUE(host.SetFullScreen(false));
}
