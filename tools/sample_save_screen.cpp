// The save/load screen's picture sets: the save menu "DATA\SaveMenu.mbf" and the twelve page
// menus "DATA\ファイルP1.mbf".."DATA\ファイルP12.mbf". Every picture is opaque, so that menus
// drawn again and again over the dimmed screen keep their look.
#include <string>
#include <vector>

#include "sample_canvas.h"
#include "sample_game.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"

namespace sample {

namespace {

using platform::GlyphSource;

using namespace colours;

std::vector<uint8_t> Opaque(const Canvas& c, int x, int y) { return Bm(c, 24, x, y); }

void AddButton(std::vector<testsupport::MbfPicture>& out, GlyphSource* g, const std::string& name,
               const std::string& label, int x, int y, int w, int h, const std::vector<Look>& looks) {
  ButtonStyle style;
  style.radius = 6;
  style.opaque = true;
  style.textSize = 18;
  AddButtonPictures(out, g, name, label, x, y, w, h, looks, style);
}

// The heading part of a mode: its name at the top of the column beside the slots.
Canvas Heading(GlyphSource* g, const std::string& label) {
  Canvas c(116, 44, kNight);
  c.CentredText(g, label, 58, 8, 26, kCream);
  c.Rect(6, 40, 104, 2, kGold);
  return c;
}

// The page buttons first, so that item i is the button of page i + 1, then the mode buttons,
// "EXEC" and "BACK", then the two headings; all in a column at the right of the slots.
std::vector<uint8_t> SaveMenu(GlyphSource* g) {
  std::vector<testsupport::MbfPicture> p;
  for (int i = 0; i < 12; ++i)
    AddButton(p, g, std::string("P").append(std::to_string(i + 1)), std::to_string(i + 1), 684 + (i % 2) * 58,
              140 + (i / 2) * 36, 54, 32,
              {Look::Normal, Look::Focus, Look::Selected, Look::Disabled});
  AddButton(p, g, "SAVE", "セーブ", 684, 52, 112, 34, {Look::Normal, Look::Selected, Look::Disabled});
  AddButton(p, g, "LOAD", "ロード", 684, 90, 112, 34, {Look::Normal, Look::Selected, Look::Disabled});
  AddButton(p, g, "EXEC", "決定", 684, 496, 112, 40, {Look::Normal, Look::Focus, Look::Disabled});
  AddButton(p, g, "BACK", "戻る", 684, 546, 112, 40, {Look::Normal, Look::Focus});
  p.push_back({Sjis("P_SAVE"), Opaque(Heading(g, "セーブ"), 682, 4)});
  p.push_back({Sjis("P_LOAD"), Opaque(Heading(g, "ロード"), 682, 4)});
  return testsupport::WriteMBF(p);
}

// A slot, 680 x 149: room for the date and title lines from x 230 and the preview lines from
// x 220 below them, and the thumbnail at (10, 59), whose lowest rows the slot's height cuts off.
// The focus picture is also the checked one.
Canvas Slot(GlyphSource* g, int file, bool focus) {
  Canvas c(680, 149, kNight);
  c.RoundRect(2, 2, 676, 145, 10, focus ? kDarkLeaf : Rgb(0x14302A));
  c.Frame(2, 2, 676, 145, 10, focus ? 3 : 1, focus ? kGold : kMint);
  c.Rect(8, 57, 164, 90, kNight);
  c.Text(g, "No." + std::to_string(file), 14, 16, 18, focus ? kCream : kMint);
  return c;
}

std::vector<uint8_t> PageMenu(GlyphSource* g, int page) {
  std::vector<testsupport::MbfPicture> p;
  for (int s = 0; s < 4; ++s) {
    const int x = 0, y = 2 + s * 149, file = page * 4 + s + 1;
    const std::string name = "slot" + std::to_string(s + 1);
    p.push_back({"N_" + name, Opaque(Slot(g, file, false), x, y)});
    p.push_back({"F_" + name, Opaque(Slot(g, file, true), x, y)});
  }
  return testsupport::WriteMBF(p);
}

}  // namespace

std::vector<Entry> MakeSaveScreenMenus(GlyphSource* glyphs) {
  std::vector<Entry> out;
  out.push_back({"DATA\\SaveMenu.mbf", SaveMenu(glyphs)});
  for (int page = 0; page < 12; ++page)
    out.push_back({Sjis("DATA\\ファイルP" + std::to_string(page + 1) + ".mbf"), PageMenu(glyphs, page)});
  return out;
}

}  // namespace sample
