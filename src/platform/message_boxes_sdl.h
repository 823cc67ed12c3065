// The program's message boxes: SDL message boxes over the main window.
#pragma once

#include <string>

#include "platform/messages.h"

struct SDL_Window;

namespace platform {

class SdlMessageBoxes : public MessageBoxes {
 public:
  // `title` (Shift-JIS) is the caption of boxes shown without one, as the application's title.
  explicit SdlMessageBoxes(std::string title) : title_(std::move(title)) {}
  // The window the boxes belong to; none before the window exists.
  void SetParent(SDL_Window* parent) { parent_ = parent; }

  MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) override;

 private:
  std::string title_;
  SDL_Window* parent_ = nullptr;
};

}  // namespace platform
