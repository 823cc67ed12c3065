/*
 * Lays out a message box and paints it into a 32-bit pixel buffer, with Shift-JIS text drawn glyph
 * by glyph. Lay measures the text, breaks it into lines and places the box, caption bar and
 * buttons; Draw then paints that layout, and ButtonAt finds the button under a point. Measuring
 * and drawing both go through Advance, so widths and painted text agree. Lay also fills
 * textMetrics_, from which DrawText takes its baseline, so it has to run before Draw.
 */
#include "platform/message_box_drawing.h"

#include <algorithm>

#include "platform/sjis.h"

namespace platform {
namespace {

constexpr char kGothicFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
constexpr char kCancel[] = "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b";                  // キャンセル
constexpr char kYes[] = "\x82\xcd\x82\xa2";                                               // はい
constexpr char kNo[] = "\x82\xa2\x82\xa2\x82\xa6";                                       // いいえ

constexpr int kPad = 18;          // inside the frame, around the text and the buttons
constexpr int kCaptionH = 26;
constexpr int kLineGap = 6;
constexpr int kButtonH = 28;
constexpr int kButtonMinW = 88;
constexpr int kButtonGap = 12;
constexpr int kMinTextW = 240;
constexpr int kMaxTextW = 560;

constexpr uint32_t kFrame = 0x404040;
constexpr uint32_t kFace = 0xF2F2F2;
constexpr uint32_t kCaptionFace = 0x2D4A7A;
constexpr uint32_t kCaptionText = 0xFFFFFF;
constexpr uint32_t kText = 0x101010;
constexpr uint32_t kButtonFace = 0xE2E2E2;
constexpr uint32_t kButtonHover = 0xD6E6FA;
constexpr uint32_t kButtonBorder = 0x7A7A7A;
constexpr uint32_t kFocusBorder = 0x2D6ACF;

bool Lead(char c) { return IsSjisLead(uint8_t(c)); }

// The rectangle is clipped to the picture. One wholly off to the left or right gives x1 below x0,
// and the max in the loop turns that into an empty range instead of a reversed one.
void Fill(uint32_t* pixels, int width, int height, const BoxRect& r, uint32_t colour) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
  for (int y = y0; y < y1; ++y) std::fill(pixels + size_t(y) * width + x0, pixels + size_t(y) * width + std::max(x0, x1), colour);
}

void Frame(uint32_t* pixels, int width, int height, const BoxRect& r, int thickness, uint32_t colour) {
  Fill(pixels, width, height, {r.x, r.y, r.w, thickness}, colour);
  Fill(pixels, width, height, {r.x, r.y + r.h - thickness, r.w, thickness}, colour);
  Fill(pixels, width, height, {r.x, r.y, thickness, r.h}, colour);
  Fill(pixels, width, height, {r.x + r.w - thickness, r.y, thickness, r.h}, colour);
}

// Halves the brightness of the pixels of a rectangle: the box's shadow over what lies behind it.
void Shade(uint32_t* pixels, int width, int height, const BoxRect& r) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t& p = pixels[size_t(y) * width + x];
      // The mask clears the bit that each channel's shift drops into the channel below: 0x010000
      // would otherwise become 0x008000, green out of red.
      p = (p >> 1) & 0x7F7F7F;
    }
}

uint32_t Mix(uint32_t under, uint32_t colour, int level) {  // level 0-64
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const int a = int(under >> shift & 0xFF), b = int(colour >> shift & 0xFF);
    // Adding 32 rounds to nearest; level 0 keeps the pixel and 64 gives the full colour. For 242
    // under 16 at level 32: (7744 + 512 + 32) / 64 = 129.
    out |= uint32_t((a * (64 - level) + b * level + 32) / 64) << shift;
  }
  return out;
}

}  // namespace

// The index is the one Draw compares with `focused` and `hovered`, so the -1 for a miss highlights
// no button.
int MessageBoxLayout::ButtonAt(int x, int y) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].rect.Holds(x, y)) return int(i);
  return -1;
}

std::vector<MessageBoxButton> ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel: return {{MessageAnswer::Ok, "OK", {}}, {MessageAnswer::Cancel, kCancel, {}}};
    case MessageButtons::YesNo: return {{MessageAnswer::Yes, kYes, {}}, {MessageAnswer::No, kNo, {}}};
    case MessageButtons::Ok: break;
  }
  // Ok and any value outside the enum end here, so the list is never empty; Lay relies on that
  // when it counts the gaps between buttons.
  return {{MessageAnswer::Ok, "OK", {}}};
}

// Loads one character into metrics_ and bits_, replacing the previous one, and returns how far the
// pen moves. Without a glyph bits_ is left empty and metrics_ must not be relied on.
int MessageBoxDrawer::Advance(uint16_t code, bool withBits) {
  if (!glyphs_.Glyph(kGothicFace, -kTextSize, code, GlyphFormat::Gray, metrics_, bits_)) {
    bits_.clear();
    return code < 0x100 ? kTextSize / 2 : kTextSize;  // a character without a glyph keeps its place
  }
  if (!withBits) bits_.clear();
  return metrics_.gmCellIncX;
}

int MessageBoxDrawer::TextWidth(const std::string& text) {
  int w = 0;
  for (size_t i = 0; i < text.size();) {
    // A lead byte at the very end of the text has no partner and counts as a single byte. Lay and
    // DrawText split characters the same way, which keeps their widths equal.
    const bool two = Lead(text[i]) && i + 1 < text.size();
    const uint16_t code = two ? uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1])) : uint8_t(text[i]);
    w += Advance(code, false);
    i += two ? 2 : 1;
  }
  return w;
}

MessageBoxLayout MessageBoxDrawer::Lay(const std::string& text, const std::string& caption, MessageButtons kind,
                                       int areaW, int areaH, bool withCaptionBar) {
  if (!haveMetrics_) {
    haveMetrics_ = glyphs_.Metrics(kGothicFace, -kTextSize, textMetrics_);
    if (!haveMetrics_) {
      textMetrics_.tmHeight = kTextSize;
      textMetrics_.tmAscent = kTextSize * 7 / 8;
    }
  }
  MessageBoxLayout l;
  l.caption = caption;
  l.lineHeight = textMetrics_.tmHeight + kLineGap;
  // Leaves room for the padding and 16 pixels more: an area 800 wide gives 748, cut to 560, while
  // one 400 wide gives 348.
  const int maxText = std::clamp(areaW - 2 * kPad - 16, 40, kMaxTextW);

  // Lines: broken at line feeds and before a character that would pass the widest line.
  std::string line;
  int lineW = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      l.lines.push_back(line);
      line.clear();
      lineW = 0;
      ++i;
      continue;
    }
    // Carriage returns are dropped, so a CR LF pair makes one break.
    if (c == '\r') {
      ++i;
      continue;
    }
    const bool two = Lead(c) && i + 1 < text.size();
    const uint16_t code = two ? uint16_t(uint8_t(c) << 8 | uint8_t(text[i + 1])) : uint8_t(c);
    const int adv = Advance(code, false);
    // A character wider than the limit still goes onto an empty line, so no blank line is pushed
    // ahead of it.
    if (lineW + adv > maxText && !line.empty()) {
      l.lines.push_back(line);
      line.clear();
      lineW = 0;
    }
    line.append(text, i, two ? 2 : 1);
    lineW += adv;
    i += two ? 2 : 1;
  }
  // The last line is pushed even when empty: empty text gives one blank line, and a closing line
  // feed adds one.
  l.lines.push_back(line);

  int textW = 0;
  for (const std::string& s : l.lines) textW = std::max(textW, TextWidth(s));
  l.buttons = ButtonsOf(kind);
  int buttonsW = 0;
  for (MessageBoxButton& b : l.buttons) {
    // The label gets 12 pixels on each side: a label 60 wide needs 84 and takes the minimum 88,
    // one 80 wide takes 104.
    b.rect.w = std::max(kButtonMinW, TextWidth(b.label) + 24);
    b.rect.h = kButtonH;
    buttonsW += b.rect.w;
  }
  buttonsW += kButtonGap * int(l.buttons.size() - 1);
  if (withCaptionBar) textW = std::max(textW, TextWidth(caption) + 8);

  const int innerW = std::max({textW, buttonsW, kMinTextW});
  const int captionH = withCaptionBar ? kCaptionH : 0;
  // lineHeight includes the gap below a line, and the last line needs none.
  const int textH = int(l.lines.size()) * l.lineHeight - kLineGap;
  l.box.w = innerW + 2 * kPad;
  l.box.h = captionH + kPad + textH + kPad + kButtonH + kPad;
  // A box larger than the area starts at 0 and runs over the right or bottom edge, where the
  // drawing clips it.
  l.box.x = std::max(0, (areaW - l.box.w) / 2);
  l.box.y = std::max(0, (areaH - l.box.h) / 2);
  // The bar lies inside the one-pixel frame; its height of 25 and the frame's top row make up
  // kCaptionH.
  if (withCaptionBar) l.captionBar = {l.box.x + 1, l.box.y + 1, l.box.w - 2, kCaptionH - 1};
  // All lines share this left edge. With textW 200 and innerW 240 they start 20 pixels inside the
  // padding.
  l.textX = l.box.x + kPad + (innerW - textW) / 2;
  l.textY = l.box.y + captionH + kPad;
  int bx = l.box.x + (l.box.w - buttonsW) / 2;
  const int by = l.textY + textH + kPad;
  for (MessageBoxButton& b : l.buttons) {
    b.rect.x = bx;
    b.rect.y = by;
    bx += b.rect.w + kButtonGap;
  }
  return l;
}

void MessageBoxDrawer::DrawText(const std::string& text, int x, int top, uint32_t colour, uint32_t* pixels,
                                int width, int height) {
  const int baseline = top + textMetrics_.tmAscent;
  for (size_t i = 0; i < text.size();) {
    const bool two = Lead(text[i]) && i + 1 < text.size();
    const uint16_t code = two ? uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1])) : uint8_t(text[i]);
    i += two ? 2 : 1;
    const int adv = Advance(code, true);
    const uint32_t pitch = GlyphPitch(metrics_.gmBlackBoxX);
    // The glyph origin's y counts upward from the baseline, hence the subtraction: top 100, ascent
    // 14 and origin 12 put the first row at 102.
    const int gx = x + metrics_.gmptGlyphOrigin.x, gy = baseline - metrics_.gmptGlyphOrigin.y;
    // Empty bits_ must skip the loop, since metrics_ may then still describe an earlier character.
    for (uint32_t r = 0; !bits_.empty() && r < metrics_.gmBlackBoxY; ++r) {
      const int py = gy + int(r);
      if (py < 0 || py >= height) continue;
      for (uint32_t c = 0; c < metrics_.gmBlackBoxX; ++c) {
        const int px = gx + int(c);
        const size_t at = size_t(r) * pitch + c;
        if (px < 0 || px >= width || at >= bits_.size() || bits_[at] == 0) continue;
        uint32_t& p = pixels[size_t(py) * width + px];
        // Mix expects at most 64; a larger level would make the weight of the old pixel negative.
        p = Mix(p, colour, std::min<int>(bits_[at], 64));
      }
    }
    x += adv;
  }
}

void MessageBoxDrawer::Draw(const MessageBoxLayout& l, uint32_t* pixels, int width, int height, int focused,
                            int hovered) {
  const BoxRect& b = l.box;
  // The shadow goes first and darkens what is already there, so drawing again over the same pixels
  // darkens it further. The right strip alone covers the lower right corner, which keeps that from
  // being halved twice.
  Shade(pixels, width, height, {b.x + b.w, b.y + 5, 5, b.h});
  Shade(pixels, width, height, {b.x + 5, b.y + b.h, b.w - 5, 5});
  Fill(pixels, width, height, b, kFace);
  Frame(pixels, width, height, b, 1, kFrame);
  if (l.captionBar.w > 0) {
    Fill(pixels, width, height, l.captionBar, kCaptionFace);
    DrawText(l.caption, l.captionBar.x + 8, l.captionBar.y + (l.captionBar.h - kTextSize) / 2, kCaptionText, pixels,
             width, height);
  }
  for (size_t i = 0; i < l.lines.size(); ++i)
    DrawText(l.lines[i], l.textX, l.textY + int(i) * l.lineHeight, kText, pixels, width, height);
  for (size_t i = 0; i < l.buttons.size(); ++i) {
    const MessageBoxButton& button = l.buttons[i];
    Fill(pixels, width, height, button.rect, int(i) == hovered ? kButtonHover : kButtonFace);
    if (int(i) == focused)
      Frame(pixels, width, height, button.rect, 2, kFocusBorder);
    else
      Frame(pixels, width, height, button.rect, 1, kButtonBorder);
    const int tw = TextWidth(button.label);
    DrawText(button.label, button.rect.x + (button.rect.w - tw) / 2, button.rect.y + (button.rect.h - kTextSize) / 2,
             kText, pixels, width, height);
  }
}

}  // namespace platform
