// Typing of text lines into the message window: the inline codes, ruby markup, link words
// and their hover underline, and the two drawers that show stored text at once.
#include <algorithm>
#include <cstring>

#include "graphics/dibbox.h"
#include "graphics/txtlayout.h"
#include "platform/sjis.h"
#include "player/scnplay.h"

namespace {

// Turns a record's text into characters on the window, either a few per tick or all at once.
// Stepwise typing keeps its place in the layout: StartTextLine hands the text over, and each
// TypeStep reads on from CharPos, draws between BeginDraw and EndDraw, and stores the new
// position, until a code or the end of the text changes Mode. The drawers for stored text read the
// same codes but do not wait between characters. Link words found on the way are collected in
// LinkWords with their screen rectangles, which the hover methods test against the pointer and
// underline.
constexpr int32_t kLinkColour = 5;
constexpr int32_t kTextColour = 15;
// Ruby buffers hold one element more and start zeroed, so a zero still follows a full reading of
// 31 characters.
constexpr size_t kMaxRuby = 31;
constexpr int32_t kFastLimit = 256;  // double-byte characters per step at speed 0 or skipping

bool IsLead(char c) { return platform::IsSjisLead(uint8_t(c)); }
// The high byte comes first: bytes 0x82 0xA0 give 0x82A0. Callers check beforehand that the second
// byte is not the terminator.
uint16_t CodeAt(const char* t, size_t pos) { return uint16_t(uint8_t(t[pos]) << 8 | uint8_t(t[pos + 1])); }
// In Shift-JIS these ranges take in full-width letters, hiragana and katakana. Full-width digits
// (0x824F to 0x8258) lie below them and so end a reading.
bool IsRubyChar(uint16_t code) { return (code >= 0x8260 && code <= 0x82FF) || (code >= 0x8340 && code <= 0x839F); }

// Collects ruby characters from pos up to the closing byte, which is consumed. A character
// outside the ruby ranges, a single byte, the 32nd character or the end of the text ends the
// collection where it stands. Returns the number collected.
int32_t CollectRuby(const char* t, size_t& pos, char close, uint16_t (&codes)[kMaxRuby + 1]) {
  int32_t n = 0;
  for (;;) {
    if (t[pos] == close) {
      ++pos;
      break;
    }
    if (!IsLead(t[pos]) || t[pos + 1] == 0) break;
    const uint16_t code = CodeAt(t, pos);
    // pos stays on the refused character, so the caller goes on reading there and the closing byte
    // is still ahead.
    if (!IsRubyChar(code) || size_t(n) == kMaxRuby) break;
    codes[n++] = code;
    pos += 2;
  }
  return n;
}

// The digits after "[" (d1 1-9, d2 0-9) or "<" (both 1-9); false when they do not fit.
bool ReadDigits(const char* t, size_t pos, bool zeroD2, int32_t& d1, int32_t& d2) {
  // The second byte is read only when the first is not the terminator, so a text that ends after
  // the bracket is not read past its end.
  const char a = t[pos], b = a ? t[pos + 1] : 0;
  if (a < '1' || a > '9') return false;
  // "[20" is accepted and gives d1 = 2, d2 = 0, a link word of two characters with no ruby drawn.
  // "<20" is refused.
  if (b < (zeroD2 ? '0' : '1') || b > '9') return false;
  d1 = a - '0';
  d2 = b - '0';
  return true;
}

// The text to read: the layout's text from its character position, or an empty text when the
// position lies outside it.
const char* TextFrom(const tagTXTLAYOUT* layout, size_t& pos) {
  static const char kEmpty[1] = {0};
  // A position equal to the length is still valid: it points at the terminator, and the caller
  // finds the end of the text at once.
  if (!layout->Text || layout->CharPos < 0 || size_t(layout->CharPos) > std::strlen(layout->Text)) {
    pos = 0;
    return kEmpty;
  }
  pos = size_t(layout->CharPos);
  return layout->Text;
}

}  // namespace

void TScnPlay::StartTextLine(tagWINPAGE* page) {
  tagTXTLAYOUT* layout = PageLayout(page);
  if (!layout || !Box) return;
  // The text starts two bytes into the record. The first of them is the length byte by which
  // RedrawWindows walks stored records.
  Box->BeginText(layout, layout->Line, reinterpret_cast<const char*>(CurrentText.Data()) + 2);
}

// Closes the BeginDraw of the calling drawer. The position must be written back here, or the next
// step would type the same characters again.
void TScnPlay::EndTypedRun(tagTXTLAYOUT* layout, size_t pos) {
  layout->CharPos = int32_t(pos);
  Box->EndDraw(layout);
  Dirty = true;
}

// While skipping, reading runs straight on and OnTextPause is not called.
void TScnPlay::PauseOrSkip(PlayMode wait) {
  if (Skipping) {
    Mode = PlayRun;
    return;
  }
  Mode = wait;
  // The handler is called through a copy, so it may replace OnTextPause while it runs.
  if (auto f = OnTextPause) f(this);
}

// Expects pos just after the two digits. Draws the reading, then the next d1 double-byte
// characters as a link word, all in one call, so the count may pass the step's limit. Returns
// false when the text ends before d1 characters were found; the part drawn so far is still
// recorded as a link word.
bool TScnPlay::TypeRubyWord(tagTXTLAYOUT* layout, const char* t, size_t& pos, int32_t d1, int32_t d2,
                            int32_t& counted) {
  uint16_t ruby[kMaxRuby + 1] = {};
  CollectRuby(t, pos, ']', ruby);
  if (d2 > 0) Box->DrawRuby(layout, ruby, d1, d2);
  const int16_t kept = layout->MainColor;
  layout->MainColor = kLinkColour;
  auto word = std::make_unique<LINKWORDS>();
  // The pen before the first base character gives the left and top edges; the pen after the last
  // one gives the right edge.
  word->Left = layout->PenX;
  word->Top = layout->PenY;
  bool ended = false;
  for (int32_t remaining = d1; remaining > 0;) {
    const char c = t[pos];
    if (c == 0 || (IsLead(c) && t[pos + 1] == 0)) {
      ended = true;
      break;
    }
    if (IsLead(c)) {
      word->Text.append(t + pos, 2);
      ++counted;
      Box->DrawChar(layout, CodeAt(t, pos));
      pos += 2;
      --remaining;
    } else {
      // Single bytes between the base characters are dropped and do not count towards d1.
      ++pos;
    }
  }
  word->Right = layout->PenX;
  // A negative font height moves the bottom down: PenY 100, Descent 4 and Height -24 give 130.
  // HighlightLinkWord takes the added 2 off again to place its line, here at 128.
  word->Bottom = layout->PenY + layout->Descent + -layout->Font->Height + 2;
  LinkWords.push_back(std::move(word));
  layout->MainColor = kept;
  return !ended;
}

// Types the next part of the current page's text. A positive speed is a number of calls to let
// pass: at 3, three calls return and the fourth types one character. Speed 0 types a large batch
// per call, and -1, which the speed setters let through, types one character on each call.
void TScnPlay::TypeStep() {
  if (TypingSpeed > 0) {
    if (TypingCounter++ < TypingSpeed) return;
    TypingCounter = 0;
  }
  tagWINPAGE* page = CurrentPage;
  tagTXTLAYOUT* layout = page && Box ? PageLayout(page) : nullptr;
  if (!layout) {
    // Without a layout there is nothing to type, and staying in the typing mode would hold the
    // scenario here.
    Mode = PlayRun;
    return;
  }
  Layout = layout;
  const int32_t limit = TypingSpeed == 0 || Skipping ? kFastLimit : 1;
  Box->BeginDraw(nullptr, layout, 0, 0);
  // A link colour left on the layout by an unfinished word is kept; otherwise the text colour is
  // set anew for each step.
  if (layout->MainColor != kLinkColour) layout->MainColor = int16_t(Frameless ? kTextColour : TextColor);

  size_t pos = 0;
  const char* t = TextFrom(layout, pos);
  // Only records the end; the caller has to leave the loop itself.
  auto endOfText = [&] {
    ++layout->Line;
    Mode = PlayRun;
  };
  int32_t counted = 0;
  bool stop = false;
  // Only double-byte characters count. Single bytes and codes ahead of the next one are handled in
  // the same step, and after a last character the end of the text is found by the following step.
  while (!stop && counted < limit) {
    const char c = t[pos];
    if (c == 0) {
      endOfText();
      break;
    }
    if (IsLead(c)) {
      if (t[pos + 1] == 0) {  // a lead byte without its second byte ends the text
        ++pos;
        endOfText();
        break;
      }
      ++counted;
      Box->DrawChar(layout, CodeAt(t, pos));
      pos += 2;
      continue;
    }
    if (c == '/') {
      const char code = t[pos + 1];
      if (code == 0) {  // a '/' that ends the text is passed over
        ++pos;
        continue;
      }
      // Moving past the code before acting on it lets typing resume behind it after a wait.
      pos += 2;
      Counts.NoteInline('/', code);
      switch (code) {
        case 'c':
          ++layout->Line;
          PauseOrSkip(PlayClickWait);
          stop = true;
          break;
        // The flag stays set until BeginWindowText starts the next page. When skipping, the page's
        // records are dropped at once, since no page wait will come to clear them.
        case 'p':
          page->Flags |= tagWINPAGE::kPageEnded;
          page->NoWait = 0;
          if (Skipping) page->RecordCount = 0;
          PauseOrSkip(PlayPageWait);
          stop = true;
          break;
        case 'n':
          page->Flags |= tagWINPAGE::kPageEnded;
          page->NoWait = 1;
          Mode = PlayRun;
          stop = true;
          break;
        // Enters the page wait even while skipping; PageWaitStep then ends it by itself.
        case 'r':
          Mode = PlayPageWait;
          layout->NamePlateText.clear();
          stop = true;
          break;
        // Ends this step only. Mode stays on typing, so the next step goes on behind the code.
        case 'l':
          stop = true;
          break;
        default:
          break;
      }
      continue;
    }
    if (c == '[') {
      int32_t d1 = 0, d2 = 0;
      if (!ReadDigits(t, pos + 1, true, d1, d2)) {
        ++pos;  // the next step types what follows the '[' as text
        break;
      }
      Counts.NoteInline('[');
      pos += 3;
      if (!TypeRubyWord(layout, t, pos, d1, d2, counted)) {
        endOfText();
        break;
      }
      continue;
    }
    if (c == '<') {
      int32_t d1 = 0, d2 = 0;
      if (!ReadDigits(t, pos + 1, false, d1, d2)) {
        ++pos;
        break;
      }
      Counts.NoteInline('<');
      pos += 3;
      uint16_t ruby[kMaxRuby + 1] = {};
      CollectRuby(t, pos, '>', ruby);
      // Only the reading is drawn here. Its base characters follow as ordinary text and count
      // towards the limit, unlike the "[" form, which draws them itself.
      Box->DrawRuby(layout, ruby, d1, d2);
      continue;
    }
    Box->DrawChar(layout, uint8_t(c));
    ++pos;
  }
  // Each way out of the loop comes through here, so the drawing begun above is closed and the
  // position stored.
  EndTypedRun(layout, pos);
}

void TScnPlay::FinishTyping() {
  if (Mode != PlayTyping) return;
  const int32_t kept = TypingSpeed;
  // Speed 0 passes by the call counter and raises the limit to 256 for a single step. The speed is
  // put back afterwards because later lines use it.
  TypingSpeed = 0;
  TypeStep();
  TypingSpeed = kept;
}

// Draws the layout's text from CharPos to its end or to a "/c", "/p" or "/l". It changes Mode,
// which RedrawWindows saves and restores around it.
void TScnPlay::DrawTextRecord(tagTXTLAYOUT* layout) {
  if (!layout || !Box) return;
  Box->BeginDraw(nullptr, layout, 0, 0);
  size_t pos = 0;
  const char* t = TextFrom(layout, pos);
  for (;;) {
    const char c = t[pos];
    if (c == 0 || (IsLead(c) && t[pos + 1] == 0)) {
      if (c) ++pos;
      Mode = PlayRun;
      ++layout->Line;
      // Line has already been raised: in a window of 3 lines, finishing the third makes it 3 and
      // brings the click wait. A layout record coming next does the same for a window that is not
      // full.
      if (layout->Line >= layout->Lines || PeekNextCode() == uint8_t(ScnCommand::Layout)) {
        if (auto f = OnTextPause) f(this);
        Mode = PlayWaitClick;
      }
      break;
    }
    if (IsLead(c)) {
      // Characters beyond the buffer are still drawn but left out of the word's text.
      if (CaptureFlag == 'L' && CapturePos + 2 < kCaptureSize) {
        std::memcpy(CaptureBuffer + CapturePos, t + pos, 2);
        CapturePos += 2;
      }
      Box->DrawChar(layout, CodeAt(t, pos));
      pos += 2;
      continue;
    }
    if (c == '/') {
      const char code = t[pos + 1];
      if (code == 0) {
        ++pos;
        continue;
      }
      pos += 2;
      if (code == 'c' || code == 'p' || code == 'l') {
        // The line ends here as it did when it was typed, so the next record starts below it.
        Mode = PlayRun;
        ++layout->Line;
        break;
      }
      continue;
    }
    if (c == '[') {
      if (t[pos + 1] == 'L') {
        Counts.NoteInline('[', 'L');
        // The capture is kept in members, so a word still open at the end of one record can be
        // closed by a "]" in the next.
        CapturePos = 0;
        layout->MainColor = kLinkColour;
        CaptureFlag = 'L';
        CaptureWord = std::make_unique<LINKWORDS>();
        CaptureWord->Left = layout->PenX;
        CaptureWord->Top = layout->PenY;
      }
      pos += t[pos + 1] ? 2 : 1;
      continue;
    }
    if (c == ']') {
      ++pos;
      layout->MainColor = kTextColour;
      if (CaptureFlag && CaptureWord) {
        CaptureWord->Text.assign(CaptureBuffer, CapturePos);
        CaptureWord->Right = layout->PenX;
        CaptureWord->Bottom = layout->PenY + -layout->Font->Height + 2;
        // Ownership passes to LinkWords and CaptureWord becomes null, so a stray "]" adds nothing.
        LinkWords.push_back(std::move(CaptureWord));
      }
      CaptureFlag = 0;
      continue;
    }
    Box->DrawChar(layout, uint8_t(c));
    ++pos;
  }
  EndTypedRun(layout, pos);
}

// Draws in the layout's present colour, which the caller sets, and stops at the first "/" whatever
// follows it. Mode, Line and CharPos are not set here.
void TScnPlay::DrawTextLine(tagTXTLAYOUT* layout, const char* text) {
  if (!layout || !Box || !text) return;
  Box->BeginDraw(nullptr, layout, 0, 0);
  const char* t = text;
  size_t pos = 0;
  int32_t counted = 0;
  for (;;) {
    const char c = t[pos];
    if (c == 0 || c == '/') break;
    if (IsLead(c)) {
      if (t[pos + 1] == 0) break;
      Box->DrawChar(layout, CodeAt(t, pos));
      pos += 2;
      continue;
    }
    if (c == '[' || c == '<') {
      int32_t d1 = 0, d2 = 0;
      if (!ReadDigits(t, pos + 1, c == '[', d1, d2)) break;
      Counts.NoteInline(c);
      pos += 3;
      if (c == '[') {
        if (!TypeRubyWord(layout, t, pos, d1, d2, counted)) break;
      } else {
        uint16_t ruby[kMaxRuby + 1] = {};
        CollectRuby(t, pos, '>', ruby);
        Box->DrawRuby(layout, ruby, d1, d2);
      }
      continue;
    }
    ++pos;  // single bytes are not drawn here
  }
  Box->EndDraw(layout);
  Dirty = true;
}

// A stored line drawn again: as the line drawer, with a captured link word ("[L" to "]") in the
// link colour as typing drew it and the text after the word drawn too; a pause ("/l") was typed
// past, so the line goes on after it.
void TScnPlay::DrawStoredLine(tagTXTLAYOUT* layout, const std::string& text) {
  if (!layout) return;
  std::string run;
  auto drawRun = [&] {
    DrawTextLine(layout, run.c_str());
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLead(c) && i + 1 < text.size()) {
      // Both bytes are taken together because a second byte can equal a bracket: 0x83 0x5B is one
      // character whose second byte is "[".
      run.append(text, i, 2);
      ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == 'l') {
      ++i;
    } else if (c == '/') {
      break;
    } else if (c == '[' && i + 1 < text.size() && text[i + 1] == 'L') {
      drawRun();
      layout->MainColor = kLinkColour;
      ++i;
    } else if (c == ']' && layout->MainColor == kLinkColour) {
      drawRun();
      layout->MainColor = kTextColour;
    } else {
      // Ruby codes land here too, including a "]" met outside the link colour, and are left for
      // DrawTextLine to interpret.
      run += c;
    }
  }
  drawRun();
}

// Reduces a text to its readable characters: codes and ruby readings go, base characters stay.
// Unlike the drawers it does not stop at "/c" or "/p" but keeps the text behind them.
std::string TScnPlay::ShownText(const char* t) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    const char c = t[pos];
    if (c == 0 || (IsLead(c) && t[pos + 1] == 0)) break;
    if (IsLead(c)) {
      out.append(t + pos, 2);
      pos += 2;
      continue;
    }
    int32_t d1 = 0, d2 = 0;
    uint16_t ruby[kMaxRuby + 1] = {};
    if (c == '/') {
      pos += t[pos + 1] ? 2 : 1;
    } else if (c == '[' && ReadDigits(t, pos + 1, true, d1, d2)) {
      // A ruby word: its reading, then d1 base characters (single bytes among them are passed over).
      pos += 3;
      CollectRuby(t, pos, ']', ruby);
      for (int32_t remaining = d1; remaining > 0 && t[pos] != 0;) {
        if (!IsLead(t[pos])) {
          ++pos;
          continue;
        }
        if (t[pos + 1] == 0) break;
        out.append(t + pos, 2);
        pos += 2;
        --remaining;
      }
    } else if (c == '<' && ReadDigits(t, pos + 1, false, d1, d2)) {
      pos += 3;
      CollectRuby(t, pos, '>', ruby);
    } else if (c == '[') {
      pos += t[pos + 1] == 'L' ? 2 : 1;  // the start of a link word
    } else if (c == ']' || c == '<') {
      ++pos;
    } else {
      out.push_back(c);
      ++pos;
    }
  }
  return out;
}

void TScnPlay::FreeLinkWords() {
  LinkWords.clear();
  CaptureWord.reset();
  CaptureFlag = 0;
  CapturePos = 0;
  // The pointer refers to an element of LinkWords, so it must not outlive the clearing above.
  HoveredLinkWord = nullptr;
  if (LinkUnderlay && Box) Box->DeleteUnit(LinkUnderlay);
  LinkUnderlay = nullptr;
}

void TScnPlay::HoverLinkWord(int32_t x, int32_t y) {
  LINKWORDS* hit = nullptr;
  // The edges themselves do not count: a word from 100 to 148 is hit at 101 to 147. If words
  // overlap, the first one recorded wins.
  for (const auto& w : LinkWords)
    if (w->Left < x && x < w->Right && w->Top < y && y < w->Bottom) {
      hit = w.get();
      break;
    }
  if (hit == HoveredLinkWord) return;
  // The old underline has to go first, while LinkUnderlay still holds the picture from under the
  // old word.
  UnhighlightLinkWord();
  HoveredLinkWord = hit;
  HighlightLinkWord();
}

void TScnPlay::HighlightLinkWord() {
  if (!HoveredLinkWord || !Box) return;
  const LINKWORDS& w = *HoveredLinkWord;
  if (LinkUnderlay) Box->DeleteUnit(LinkUnderlay);
  // Both edges are included, so 100 to 148 is 49 wide. The minimum of 1 keeps the unit's size
  // positive.
  const int32_t width = std::max(w.Right - w.Left + 1, 1), height = std::max(w.Bottom - w.Top + 1, 1);
  LinkUnderlay = Box->CreateUnit(width, height, "LinkWord");
  // The screen is saved before the line is drawn; otherwise putting it back would bring the
  // underline back.
  Box->GetRect(LinkUnderlay, nullptr, tagRECT{w.Left, w.Top, w.Left + width, w.Top + height});
  LinkUnderlay->X = w.Left;
  LinkUnderlay->Y = w.Top;
  Box->HorzLine(nullptr, w.Left, w.Bottom - 2, w.Right - w.Left + 1, 0xFFFF00);  // yellow
  Dirty = true;
}

void TScnPlay::UnhighlightLinkWord() {
  if (!HoveredLinkWord) return;
  if (LinkUnderlay && Box) {
    Box->DrawUnit(nullptr, LinkUnderlay, LinkUnderlay->X, LinkUnderlay->Y);
    Box->DeleteUnit(LinkUnderlay);
    LinkUnderlay = nullptr;
    Dirty = true;
  }
  HoveredLinkWord = nullptr;
}
