// Typing of text lines into the message window.
#include "graphics/dibbox.h"
#include "graphics/txtlayout.h"
#include "platform/sjis.h"
#include "player/scnplay.h"

// Until lines are typed glyph by glyph, a line ends at once and the records go on.
void TScnPlay::TypingStep() { Mode = PlayRun; }
void TScnPlay::StartTextLine(tagWINPAGE*) {}
void TScnPlay::FreeLinkWords() {}

// A stored line drawn at once at the layout's position: two-byte characters are drawn, the end
// or a '/' stops, other single bytes are skipped. Ruby markup is not read yet.
void TScnPlay::DrawTextLine(tagTXTLAYOUT* layout, const char* text) {
  if (!Box || !layout || !text) return;
  if (!Box->BeginDraw(nullptr, layout, 0, 0)) return;
  for (const char* p = text; *p && *p != '/';) {
    const uint8_t b = uint8_t(*p);
    if (platform::IsSjisLead(b) && p[1]) {
      Box->DrawChar(layout, uint16_t(b << 8 | uint8_t(p[1])));
      p += 2;
    } else {
      ++p;
    }
  }
  Box->EndDraw(layout);
}
