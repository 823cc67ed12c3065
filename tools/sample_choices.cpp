// What the scenario's choices and script menus show (data archive):
//   "DATA\本棚.mbf"    the first script menu: the bookshelf, full screen, with a book per item
//                      (図鑑, 日記, 地図, 戻る; S_ marks a book read, D_ a book that is missing)
//                      and the part "しおり", a bookmark drawn onto its background
//   "DATA\約束.mbf"    the second script menu: two answers on their own, without a background
//   "DATA\種"          an animation file of the greenhouse's back room: a bud that sways when the
//                      pointer is on it and opens when chosen (an animation button), a name card
//                      in two looks (cell groups 0 and 1, a cell-group button), three pots in one
//                      cell (a multi-cell button) and a sprout (a cell part)
//   "DATA\じょうろ.mbf", "DATA\きりふき.mbf"  picture buttons: picture 0 focused, picture 1 normal
#include <cmath>
#include <string>
#include <vector>

#include "sample_canvas.h"
#include "sample_game.h"
#include "support/bal_writer.h"
#include "support/mbf_writer.h"

namespace sample {

namespace {

using namespace colours;
using platform::GlyphSource;

// ---- the bookshelf menu ----

Canvas Book(GlyphSource* g, const std::string& title, Colour cover, Look look) {
  Canvas c(120, 180);
  const Colour edge = look == Look::Focus ? kCream : look == Look::Selected ? kGold : Rgb(0x30302E);
  c.RoundRect(0, 0, 120, 180, 8, look == Look::Disabled ? Rgb(0x505050, 160) : cover);
  c.Frame(0, 0, 120, 180, 8, look == Look::Normal ? 2 : 4, edge);
  c.Rect(12, 0, 6, 180, Rgb(0x000000, 60));
  // The title down the cover, one character a line (three UTF-8 bytes each).
  for (size_t i = 0, y = 24; i < title.size(); i += 3, y += 30)
    c.CentredText(g, title.substr(i, 3), 64, int(y), 24, look == Look::Disabled ? Rgb(0x909090) : kCream, true);
  if (look == Look::Selected) c.CentredText(g, "読了", 64, 150, 14, kGold);
  return c;
}

std::vector<uint8_t> Bookshelf(GlyphSource* g) {
  Canvas base(800, 600);
  base.VerticalGradient(0, 0, 800, 600, Rgb(0x6B4A30), Rgb(0x3A2818));
  for (int y : {120, 340}) base.Rect(40, y + 190, 720, 14, Rgb(0x2A1C10));
  base.RoundRect(180, 24, 440, 56, 14, kPanel);
  base.CentredText(g, "どの本を開こう？", 400, 38, 26, kCream, true);
  base.SetOpaque();

  struct BookItem {
    const char* name;
    Colour cover;
    int x, y;
  };
  const BookItem books[] = {
      {"図鑑", Rgb(0x3B5E9E), 150, 120}, {"日記", Rgb(0x9E3B3B), 340, 120}, {"地図", Rgb(0x4E9A5A), 530, 120}};
  std::vector<testsupport::MbfPicture> pictures;
  for (const BookItem& b : books)
    for (Look look : {Look::Normal, Look::Focus, Look::Selected, Look::Disabled})
      pictures.push_back({Sjis(LookPrefix(look) + std::string(b.name)), Bm(Book(g, b.name, b.cover, look), 32, b.x, b.y)});
  AddButtonPictures(pictures, g, "戻る", "戻る", 320, 440, 160, 44, {Look::Normal, Look::Focus});
  // The bookmark that hangs from the diary once it was read.
  Canvas mark(16, 60);
  mark.Rect(0, 0, 16, 50, kGold);
  mark.Triangle(0, 50, 16, 50, 8, 60, kGold);
  pictures.push_back({Sjis("P_しおり"), Bm(mark, 32, 392, 300)});
  testsupport::MbfOptions options;
  options.base = Bm(base, 24);
  return testsupport::WriteMBF(pictures, options);
}

// ---- the second menu: two answers ----

std::vector<uint8_t> Promise(GlyphSource* g) {
  std::vector<testsupport::MbfPicture> pictures;
  AddButtonPictures(pictures, g, "約束する", "約束する", 210, 250, 180, 48, {Look::Normal, Look::Focus});
  AddButtonPictures(pictures, g, "考える", "少し考える", 410, 250, 180, 48, {Look::Normal, Look::Focus});
  return testsupport::WriteMBF(pictures);
}

// ---- the back room's animation file ----

balwriter::Image Image(const Canvas& c) { return balwriter::Image32(c.Width(), c.Height(), c.Pixels()); }

Canvas Bud(double tilt, bool open) {
  Canvas c(64, 80);
  c.Rect(30, 40, 4, 40, kDarkLeaf);
  c.Ellipse(20, 64, 12, 5, kLeaf);
  const double cx = 32 + tilt * 8, cy = 30;
  if (open) {
    for (int i = 0; i < 6; ++i) {
      const double a = i * 3.14159265 / 3;
      c.Ellipse(cx + std::cos(a) * 14, cy + std::sin(a) * 14, 10, 10, Rgb(0xF7C8DC));
    }
    c.Disc(cx, cy, 8, Rgb(0xFFE08A));
  } else {
    c.Ellipse(cx, cy, 10, 16, Rgb(0xF7A8C4));
    c.Ellipse(cx, cy + 10, 11, 7, kLeaf);
  }
  return c;
}

Canvas Card(GlyphSource* g, bool focus) {
  Canvas c(140, 44);
  c.RoundRect(0, 0, 140, 44, 10, focus ? Rgb(0x4E9A5A, 240) : Rgb(0xFFF6DC, 235));
  c.Frame(0, 0, 140, 44, 10, 2, focus ? kCream : kDarkLeaf);
  c.CentredText(g, "また今度", 70, 11, 22, focus ? kCream : kDarkLeaf);
  return c;
}

Canvas Pot(Colour clay) {
  Canvas c(110, 96);
  c.Quad(6, 20, 104, 20, 88, 96, 22, 96, clay);
  c.Rect(0, 10, 110, 16, Rgb(0x6B4A30));
  c.Ellipse(55, 14, 50, 6, Rgb(0x4A3220));
  return c;
}

Canvas Sprout() {
  Canvas c(40, 40);
  c.Rect(18, 14, 4, 26, kDarkLeaf);
  c.Ellipse(11, 14, 9, 5, kLeaf);
  c.Ellipse(29, 12, 9, 5, kLeaf);
  return c;
}

std::vector<uint8_t> BackRoomAnimation(GlyphSource* g) {
  balwriter::Library lib;
  lib.Images.push_back(Image(Bud(0, false)));   // 0 the bud
  lib.Images.push_back(Image(Bud(-1, false)));  // 1 swaying left
  lib.Images.push_back(Image(Bud(1, false)));   // 2 swaying right
  lib.Images.push_back(Image(Bud(0, true)));    // 3 open
  lib.Images.push_back(Image(Card(g, false)));  // 4 the card
  lib.Images.push_back(Image(Card(g, true)));   // 5 the card, focused
  lib.Images.push_back(Image(Pot(Rgb(0xB5653A))));  // 6-8 the pots
  lib.Images.push_back(Image(Pot(Rgb(0x8A8A92))));
  lib.Images.push_back(Image(Pot(Rgb(0x4A7AB0))));
  lib.Images.push_back(Image(Sprout()));  // 9
  balwriter::Table table;
  table.Cells.push_back({Sjis("札"), {{4, 0, 0}}});
  table.Cells.push_back({Sjis("札F"), {{5, 0, 0}}});
  table.Cells.push_back({Sjis("鉢"), {{6, 190, 250}, {7, 345, 250}, {8, 500, 250}}});
  table.Cells.push_back({Sjis("芽"), {{9, 380, 214}}});
  table.Sequences.push_back({Sjis("待つ"), {{balwriter::kImage, 0, 20}, {balwriter::kLoop, 0, 0}}});
  table.Sequences.push_back({Sjis("揺れる"),
                             {{balwriter::kImage, 1, 6}, {balwriter::kImage, 0, 6}, {balwriter::kImage, 2, 6},
                              {balwriter::kImage, 0, 6}, {balwriter::kLoop, 0, 0}}});
  table.Sequences.push_back({Sjis("咲く"), {{balwriter::kImage, 3, 1}, {balwriter::kEnd, 0, 0}}});
  return balwriter::WriteBal(table, lib);
}

// ---- picture buttons: a tool with its name ----

Canvas Tool(GlyphSource* g, const std::string& label, bool can, bool focus) {
  Canvas c(150, 110);
  c.RoundRect(0, 0, 150, 110, 16, focus ? Rgb(0x4E9A5A, 240) : kPanel);
  c.Frame(0, 0, 150, 110, 16, 2, focus ? kCream : kEdge);
  if (can) {
    c.RoundRect(40, 24, 56, 44, 8, Rgb(0x4A7AB0));
    c.Triangle(96, 34, 126, 20, 96, 50, Rgb(0x4A7AB0));
  } else {
    c.RoundRect(58, 30, 34, 40, 6, Rgb(0xC8E0F0));
    c.Rect(68, 16, 14, 14, Rgb(0x8A8A92));
  }
  c.CentredText(g, label, 75, 78, 20, focus ? kCream : kMint);
  return c;
}

std::vector<uint8_t> ToolButton(GlyphSource* g, const std::string& label, bool can, int x, int y) {
  return testsupport::WriteMBF({{Sjis("F_" + label), Bm(Tool(g, label, can, true), 32, x, y)},
                                {Sjis("N_" + label), Bm(Tool(g, label, can, false), 32, x, y)}});
}

}  // namespace

std::vector<Entry> MakeChoiceData(GlyphSource* glyphs) {
  std::vector<Entry> out;
  out.push_back({Sjis("DATA\\本棚.mbf"), Bookshelf(glyphs)});
  out.push_back({Sjis("DATA\\約束.mbf"), Promise(glyphs)});
  out.push_back({Sjis("DATA\\種"), BackRoomAnimation(glyphs)});
  out.push_back({Sjis("DATA\\じょうろ.mbf"), ToolButton(glyphs, "じょうろ", true, 0, 0)});
  out.push_back({Sjis("DATA\\きりふき.mbf"), ToolButton(glyphs, "きりふき", false, 0, 0)});
  return out;
}

}  // namespace sample
