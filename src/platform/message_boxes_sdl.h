// The program's message boxes: SDL message boxes over the main window.
#pragma once

#include <string>

#include "platform/messages.h"

namespace platform {

class Host;

class SdlMessageBoxes : public MessageBoxes {
 public:
  // `title` (Shift-JIS) is the caption of boxes shown without one, as the application's title.
  // The boxes belong to the host's window once it exists (`host` may be null).
  SdlMessageBoxes(std::string title, const Host* host) : title_(std::move(title)), host_(host) {}

  MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) override;

 private:
  std::string title_;
  const Host* host_;
};

}  // namespace platform
