// The program's message boxes, drawn with its own glyphs: over the game inside its window while
// the window is on the screen, else in a small window of their own. Each message is also written
// to stderr as one line.
#pragma once

#include <memory>
#include <string>

#include "platform/messages.h"

namespace platform {

class GlyphSource;
class Host;

class SdlMessageBoxes : public MessageBoxes {
 public:
  // `title` (Shift-JIS) is the caption of boxes shown without one, as the application's title.
  // The boxes are drawn over the host's window while it is shown (`host` may be null). Under a
  // video driver that shows nothing (dummy, offscreen) a box is not shown and answers as one
  // closed without a button, unless `scripted`: tests of the boxes that push their own events.
  SdlMessageBoxes(std::string title, Host* host, bool scripted = false);
  ~SdlMessageBoxes() override;

  // Modal: returns once a button is chosen (Enter or Space for the focused one, a click on one,
  // Esc for Cancel, or for OK in a box with only that button). A box closed without a button, or
  // one that cannot be shown at all, answers Cancel, No, or OK when it has only that button.
  MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) override;

  // The line written to stderr for a message (UTF-8, without the line feed).
  static std::string StderrLine(const std::string& text, const std::string& caption);

 private:
  std::string title_;
  Host* host_;
  bool scripted_;
  std::unique_ptr<GlyphSource> glyphs_;
};

}  // namespace platform
