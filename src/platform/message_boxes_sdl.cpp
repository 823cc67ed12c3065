#include "platform/message_boxes_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/glyphs.h"
#include "platform/host.h"
#include "platform/message_box_drawing.h"
#include "platform/sjis.h"

namespace platform {
namespace {

// The answer of a box closed without a button: never a yes or an OK that would start something
// the user did not ask for.
MessageAnswer Dismissed(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel: return MessageAnswer::Cancel;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::Ok: break;
  }
  return MessageAnswer::Ok;
}

// What Esc answers; none in a yes/no box, which has no Cancel.
std::optional<MessageAnswer> EscapeAnswer(MessageButtons buttons) {
  if (buttons == MessageButtons::YesNo) return std::nullopt;
  return Dismissed(buttons);
}

// The modal loop of one box: events until a button is chosen. `redraw` shows the box with the
// focused and hovered buttons; `ownWindow` is the box's own window (0 over the game).
MessageAnswer RunBox(const MessageBoxLayout& layout, MessageButtons kind, Uint32 ownWindow,
                     const std::function<void(int focused, int hovered)>& redraw) {
  int focused = 0, hovered = -1, pressed = -1;
  SDL_Keycode armed = SDLK_UNKNOWN;  // a key pressed while the box is up; its release answers
  redraw(focused, hovered);
  const int count = int(layout.buttons.size());
  SDL_Event e;
  for (;;) {
    if (!SDL_WaitEvent(&e)) return Dismissed(kind);
    switch (e.type) {
      case SDL_QUIT:
        SDL_PushEvent(&e);  // the request to quit stays for the program's own loop
        return Dismissed(kind);
      case SDL_WINDOWEVENT:
        if (ownWindow && e.window.windowID == ownWindow && e.window.event == SDL_WINDOWEVENT_CLOSE)
          return Dismissed(kind);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          redraw(focused, hovered);
        break;
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
          case SDLK_SPACE:
          case SDLK_ESCAPE:
            if (!e.key.repeat) armed = e.key.keysym.sym;
            break;
          case SDLK_LEFT:
          case SDLK_RIGHT:
          case SDLK_TAB: {
            const bool back = e.key.keysym.sym == SDLK_LEFT || (e.key.keysym.mod & KMOD_SHIFT);
            focused = (focused + (back ? count - 1 : 1)) % count;
            redraw(focused, hovered);
            break;
          }
          default: break;
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym != armed) break;
        armed = SDLK_UNKNOWN;
        if (e.key.keysym.sym == SDLK_ESCAPE) {
          if (auto a = EscapeAnswer(kind)) return *a;
          break;
        }
        return layout.buttons[size_t(focused)].answer;
      case SDL_MOUSEMOTION: {
        const int at = layout.ButtonAt(e.motion.x, e.motion.y);
        if (at != hovered) {
          hovered = at;
          redraw(focused, hovered);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) pressed = layout.ButtonAt(e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        if (pressed >= 0 && layout.ButtonAt(e.button.x, e.button.y) == pressed)
          return layout.buttons[size_t(pressed)].answer;
        pressed = -1;
        break;
      default: break;
    }
  }
}

// The arrow while a box is up, whatever cursor the game showed.
class ArrowWhileShown {
 public:
  ArrowWhileShown() : kept_(SDL_GetCursor()), arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) {
    if (arrow_) SDL_SetCursor(arrow_);
  }
  ~ArrowWhileShown() {
    if (kept_) SDL_SetCursor(kept_);
    if (arrow_) SDL_FreeCursor(arrow_);
  }
  ArrowWhileShown(const ArrowWhileShown&) = delete;
  ArrowWhileShown& operator=(const ArrowWhileShown&) = delete;

 private:
  SDL_Cursor* kept_;
  SDL_Cursor* arrow_;
};

// A video driver that shows nothing to anybody: no box could ever be answered there.
bool ShowsNothing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

void Move(MessageBoxLayout& l, int dx, int dy) {
  auto move = [&](BoxRect& r) {
    r.x += dx;
    r.y += dy;
  };
  move(l.box);
  move(l.captionBar);
  for (auto& b : l.buttons) move(b.rect);
  l.textX += dx;
  l.textY += dy;
}

}  // namespace

SdlMessageBoxes::SdlMessageBoxes(std::string title, Host* host, bool scripted)
    : title_(std::move(title)), host_(host), scripted_(scripted) {}

SdlMessageBoxes::~SdlMessageBoxes() = default;

std::string SdlMessageBoxes::StderrLine(const std::string& text, const std::string& caption) {
  // A run without a display, or a launcher's log, keeps a trace of every message.
  std::string line = SjisToUtf8(caption) + ": " + SjisToUtf8(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

MessageAnswer SdlMessageBoxes::Show(const std::string& text, const std::string& caption, MessageButtons buttons) {
  const std::string shownCaption = caption.empty() ? title_ : caption;
  std::fprintf(stderr, "%s\n", StderrLine(text, shownCaption).c_str());
  std::fflush(stderr);

  if (!glyphs_) glyphs_ = CreateFontGlyphs();
  MessageBoxDrawer drawer(*glyphs_);

  if (host_ && host_->WindowShown()) {
    if (!scripted_ && ShowsNothing()) return Dismissed(buttons);
    // Over the game: the box is drawn over the picture last presented, which comes back after.
    MessageBoxLayout layout = drawer.Lay(text, shownCaption, buttons, Host::kWidth, Host::kHeight, true);
    std::vector<uint32_t> game(size_t(Host::kWidth) * Host::kHeight), frame(game.size());
    host_->ReadPicture(game.data());
    ArrowWhileShown arrow;
    const MessageAnswer answer = RunBox(layout, buttons, 0, [&](int focused, int hovered) {
      frame = game;
      drawer.Draw(layout, frame.data(), Host::kWidth, Host::kHeight, focused, hovered);
      host_->ShowInPlace(frame.data());
    });
    host_->ShowInPlace(game.data());
    return answer;
  }

  // A window of its own, the size of the box, with the caption as its title.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Dismissed(buttons);
  if (!scripted_ && ShowsNothing()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Dismissed(buttons);
  }
  MessageAnswer answer = Dismissed(buttons);
  MessageBoxLayout layout = drawer.Lay(text, shownCaption, buttons, Host::kWidth, Host::kHeight, false);
  Move(layout, -layout.box.x, -layout.box.y);
  const int w = layout.box.w, h = layout.box.h;
  SDL_Window* window = SDL_CreateWindow(SjisToUtf8(shownCaption).c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
  if (texture) {
    SDL_RaiseWindow(window);
    std::vector<uint32_t> frame(size_t(w) * size_t(h));
    ArrowWhileShown arrow;
    answer = RunBox(layout, buttons, SDL_GetWindowID(window), [&](int focused, int hovered) {
      drawer.Draw(layout, frame.data(), w, h, focused, hovered);
      SDL_UpdateTexture(texture, nullptr, frame.data(), w * 4);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    });
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return answer;
}

}  // namespace platform
