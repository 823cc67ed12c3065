// The picture of a message box: its frame, caption, text and buttons, drawn with the program's
// own glyphs into 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/messages.h"

namespace platform {

struct BoxRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct MessageBoxButton {
  MessageAnswer answer;
  std::string label;  // Shift-JIS
  BoxRect rect;
};

// Where everything of one box lies, in the coordinates of the area it is centred in.
struct MessageBoxLayout {
  BoxRect box;
  BoxRect captionBar;  // empty when the box has no caption bar of its own (a window's title shows it)
  std::string caption;
  std::vector<std::string> lines;  // the text broken to the box's width (Shift-JIS)
  int textX = 0, textY = 0, lineHeight = 0;
  std::vector<MessageBoxButton> buttons;

  // The button at a point, -1 for none.
  int ButtonAt(int x, int y) const;
};

// The buttons of a kind of box, the default one first.
std::vector<MessageBoxButton> ButtonsOf(MessageButtons buttons);

class MessageBoxDrawer {
 public:
  static constexpr int kTextSize = 16;

  explicit MessageBoxDrawer(GlyphSource& glyphs) : glyphs_(glyphs) {}

  // Lays the box out centred in an area of areaW x areaH; the text is broken at line feeds and
  // where it would grow wider than the area allows.
  MessageBoxLayout Lay(const std::string& text, const std::string& caption, MessageButtons buttons, int areaW,
                       int areaH, bool withCaptionBar);

  // Draws the box into `pixels` (width x height, 0xRRGGBB, rows top-down). `focused` is the
  // button the keyboard answers with, `hovered` the one under the pointer (-1 for none).
  void Draw(const MessageBoxLayout& layout, uint32_t* pixels, int width, int height, int focused, int hovered);

  // Width in pixels of a Shift-JIS text in the box's font.
  int TextWidth(const std::string& text);

 private:
  // Advance of one character; its glyph is left in metrics_ and bits_.
  int Advance(uint16_t code, bool withBits);
  void DrawText(const std::string& text, int x, int top, uint32_t colour, uint32_t* pixels, int width, int height);

  GlyphSource& glyphs_;
  GlyphMetrics metrics_;
  std::vector<uint8_t> bits_;
  TextMetrics textMetrics_;
  bool haveMetrics_ = false;
};

}  // namespace platform
