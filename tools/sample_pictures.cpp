// The sample game's pictures, described in code: backgrounds, event pictures, characters, the
// rule picture and the title pictures of the picture archive; the message-window pictures,
// the menus' picture sets, the name plates, the faces and the cursor of the data archive.
// Labels are rendered with the installed IPA fonts through the platform's glyph layer.
#include <cmath>
#include <string>
#include <vector>

#include "sample_canvas.h"
#include "sample_game.h"
#include "support/bal_writer.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"

namespace sample {

namespace {

using platform::GlyphSource;
using testsupport::PictureSpec;

using namespace colours;
constexpr Colour kWindowFill = kPanel;
constexpr Colour kWindowEdge = kEdge;

// ---- picture archive ----

// The greenhouse in the morning: sky, glass panes in an arched frame, beds of plants.
Canvas GreenhouseMorning() {
  Canvas c(800, 600);
  c.VerticalGradient(0, 0, 800, 420, Rgb(0xBFE4F2), kCream);
  c.Disc(640, 90, 46, Rgb(0xFFF3B0));
  c.Disc(640, 90, 70, Rgb(0xFFF3B0, 60));
  c.VerticalGradient(0, 420, 800, 180, Rgb(0x8FBF7A), Rgb(0x5E8F4E));
  // The glass house: a translucent body with an arched roof, white frames.
  c.Rect(90, 170, 620, 300, Rgb(0xE8FFF4, 70));
  c.Ellipse(400, 170, 310, 110, Rgb(0xE8FFF4, 70));
  c.Rect(90, 170, 620, 4, Rgb(0xFFFFFF, 200));
  for (int x = 90; x <= 710; x += 62) c.Rect(x - 2, 170, 4, 300, Rgb(0xFFFFFF, 190));
  c.Rect(90, 300, 620, 3, Rgb(0xFFFFFF, 150));
  c.Rect(90, 466, 620, 6, Rgb(0x6B5A48));
  // Plants along the beds.
  for (int i = 0; i < 12; ++i) {
    const double x = 120 + i * 52;
    c.Rect(int(x) - 2, 380, 4, 86, kDarkLeaf);
    c.Ellipse(x, 380 - (i % 3) * 18, 26, 40, i % 2 ? kLeaf : kDarkLeaf);
    c.Ellipse(x + 14, 420, 18, 12, kLeaf);
    if (i % 3 == 1) c.Disc(x, 350 - (i % 3) * 18, 7, Rgb(0xF7A8C4));
  }
  c.SetOpaque();
  return c;
}

// The hill at dusk, with the first stars: 40 rows taller than the screen, so that the scene
// can raise it into place and the screen stays covered all the way.
Canvas HillAtDusk() {
  Canvas c(800, 640);
  c.VerticalGradient(0, 0, 800, 640, Rgb(0x2A2150), Rgb(0xF09A5A));
  c.Disc(330, 430, 56, Rgb(0xFFD08A));  // setting behind the hill
  for (int i = 0; i < 40; ++i) {
    const double x = std::fmod(i * 197.0, 800.0), y = std::fmod(i * 71.0, 220.0);
    c.Disc(x, y, i % 5 ? 1.2 : 2.0, Rgb(0xFFFFFF, uint8_t(120 + i * 3)));
  }
  c.Ellipse(180, 640, 520, 220, Rgb(0x26402E));
  c.Ellipse(680, 660, 420, 200, Rgb(0x1C3324));
  c.Rect(0, 560, 800, 80, Rgb(0x1C3324));
  // The greenhouse far away, lit from inside.
  c.Rect(160, 404, 90, 36, Rgb(0xFFE9A0, 210));
  c.Ellipse(205, 404, 45, 18, Rgb(0xFFE9A0, 210));
  c.SetOpaque();
  return c;
}

// The reading room of the greenhouse: shelves and a round window.
Canvas ReadingRoom() {
  Canvas c(800, 600);
  c.VerticalGradient(0, 0, 800, 600, Rgb(0xE9DCC0), Rgb(0xB89E78));
  c.Disc(400, 170, 110, Rgb(0x7A5C3E));
  c.Disc(400, 170, 100, Rgb(0xBFE4F2));
  c.Rect(396, 70, 8, 200, Rgb(0x7A5C3E));
  c.Rect(300, 166, 200, 8, Rgb(0x7A5C3E));
  for (int side = 0; side < 2; ++side) {
    const int x0 = side ? 560 : 40;
    c.Rect(x0, 60, 200, 440, Rgb(0x6B4A30));
    for (int shelf = 0; shelf < 5; ++shelf) {
      const int y = 80 + shelf * 84;
      c.Rect(x0 + 10, y, 180, 70, Rgb(0x4A3220));
      for (int b = 0; b < 9; ++b) {
        const uint32_t colours[] = {0x9E3B3B, 0x3B5E9E, 0x4E9A5A, 0xD9B44A, 0x7A4E9A};
        c.Rect(x0 + 14 + b * 20, y + 8 + (b * 7 + shelf) % 12, 16, 62 - (b * 7 + shelf) % 12,
               Rgb(colours[(b + shelf) % 5]));
      }
    }
  }
  c.Rect(0, 500, 800, 100, Rgb(0x8A6A48));
  c.SetOpaque();
  return c;
}

// Event picture: a sprout opening in a pot, framed like a photograph.
Canvas SproutEvent() {
  Canvas c(440, 330);
  c.RoundRect(0, 0, 440, 330, 18, Rgb(0xFFFFFF, 235));
  c.VerticalGradient(14, 14, 412, 302, Rgb(0xDFF5E6), Rgb(0xFFF6DC));
  c.Quad(150, 250, 290, 250, 270, 310, 170, 310, Rgb(0xB5653A));
  c.Rect(140, 240, 160, 16, Rgb(0xC97748));
  c.Rect(217, 130, 6, 112, kDarkLeaf);
  c.Ellipse(185, 135, 40, 18, kLeaf);
  c.Ellipse(255, 120, 40, 18, kLeaf);
  c.Disc(220, 100, 12, Rgb(0xF7A8C4));
  return c;
}

// A character standing: hair, face, body in simple shapes.
Canvas Character(Colour hair, Colour dress, bool longHair) {
  Canvas c(260, 470);
  if (longHair) c.RoundRect(58, 40, 144, 210, 60, hair);
  c.Triangle(60, 470, 200, 470, 130, 170, dress);
  c.RoundRect(70, 180, 120, 200, 40, dress);
  c.Rect(118, 150, 24, 40, Rgb(0xF6D2B8));
  c.Ellipse(130, 100, 58, 66, Rgb(0xF6D2B8));
  c.Ellipse(130, 60, 66, 42, hair);
  c.Disc(108, 108, 6, Rgb(0x30302E));
  c.Disc(152, 108, 6, Rgb(0x30302E));
  c.Ellipse(130, 138, 12, 4, Rgb(0xD07070));
  return c;
}

// A rule picture for the rule transitions: a spiral from dark to light.
Canvas SpiralRule() {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double dx = x - 400.0, dy = y - 300.0;
      const double a = std::atan2(dy, dx) / (2 * 3.14159265358979) + 0.5;
      const double r = std::sqrt(dx * dx + dy * dy) / 500.0;
      const uint8_t v = uint8_t(std::fmod(a * 0.5 + r, 1.0) * 255);
      c.Rect(x, y, 1, 1, {v, v, v, 255});
    }
  return c;
}

Canvas TitlePicture(GlyphSource* g) {
  Canvas c = GreenhouseMorning();
  c.Rect(0, 0, 800, 600, Rgb(0xFFFFFF, 90));
  c.CentredText(g, "ゆめみどり", 400, 120, 72, Rgb(0x2F6B3E), true);
  c.CentredText(g, "― 温室の七日間 ―", 400, 210, 26, Rgb(0x4A3220), true);
  c.SetOpaque();
  return c;
}

Canvas SettingsPicture(GlyphSource* g) {
  Canvas c(800, 600, Rgb(0x1E3A34));
  c.VerticalGradient(0, 0, 800, 600, Rgb(0x24483F), Rgb(0x10201C));
  c.Frame(30, 30, 740, 540, 20, 3, kMint);
  c.Text(g, "設定", 60, 50, 36, kCream);
  return c;
}

// ---- data archive ----

// The main message window: a translucent panel across the bottom of the screen.
Canvas MainWindow() {
  Canvas c(800, 176);
  c.RoundRect(6, 8, 788, 164, 16, kWindowFill);
  c.Frame(6, 8, 788, 164, 16, 2, kWindowEdge);
  c.Rect(252, 40, 2, 118, Rgb(0xA8E6C8, 90));  // beside the face
  return c;
}

// Name plates lie in the window's top part. The player repaints a plate's area from the scene
// before it draws a plate, and composes the empty plate "クリア" over the scene where no name
// shows: so every plate carries the window's own look of its area, the tab drawn on it.
constexpr int kPlateX = 262, kPlateY = 436, kPlateW = 200, kPlateH = 30;
constexpr int kWindowY = 424;  // "DATA\MainWin.bmp" on the screen
Canvas NamePlate(GlyphSource* g, const std::string& name) {
  Canvas c = MainWindow().Crop(kPlateX, kPlateY - kWindowY, kPlateW, kPlateH);
  if (name.empty()) return c;
  c.RoundRect(0, 1, kPlateW, kPlateH - 2, 10, Rgb(0x2F6B3E, 235));
  c.CentredText(g, name, kPlateW / 2, 4, 22, kCream);
  return c;
}

Canvas ChoicePanel() {
  Canvas c(452, 54);
  c.RoundRect(0, 0, 452, 54, 14, Rgb(0x14302A, 210));
  c.Frame(0, 0, 452, 54, 14, 2, kWindowEdge);
  return c;
}

// A face for the message window, 200 x 150.
Canvas Face(Colour hair, bool longHair) {
  Canvas c(200, 150);
  c.RoundRect(0, 0, 200, 150, 14, Rgb(0xFFF6DC, 60));
  if (longHair) c.RoundRect(46, 30, 108, 120, 40, hair);
  c.Ellipse(100, 82, 46, 52, Rgb(0xF6D2B8));
  c.Ellipse(100, 46, 54, 32, hair);
  c.Disc(82, 88, 5, Rgb(0x30302E));
  c.Disc(118, 88, 5, Rgb(0x30302E));
  c.Ellipse(100, 112, 10, 3, Rgb(0xD07070));
  return c;
}


struct MenuButton {
  std::string name;  // the item's name (after the prefix)
  std::string label;
  int x, y;
  bool selectable = false;  // also an S picture (toggles, radio buttons)
  bool disableable = false;  // also a D picture
};

// A picture set for a picture menu: for each button its N and F pictures (and S, D), named
// "N_" + name and so on, in the order of the buttons, which is the order of the menu's items.
std::vector<uint8_t> ButtonSet(GlyphSource* g, const std::vector<MenuButton>& buttons, int w, int h, int size,
                               const Canvas* base = nullptr, int baseX = 0, int baseY = 0) {
  std::vector<testsupport::MbfPicture> pictures;
  ButtonStyle style;
  style.textSize = size;
  for (const MenuButton& b : buttons) {
    std::vector<Look> looks = {Look::Normal, Look::Focus};
    if (b.selectable) looks.push_back(Look::Selected);
    if (b.disableable) looks.push_back(Look::Disabled);
    AddButtonPictures(pictures, g, b.name, b.label, b.x, b.y, w, h, looks, style);
  }
  testsupport::MbfOptions options;
  if (base) options.base = Bm(*base, 32, baseX, baseY);
  return testsupport::WriteMBF(pictures, options);
}

// The window menu: seven small buttons along the top edge of the message window, in the
// order backlog, skip, auto, voice replay, quick load, quick save, system menu.
std::vector<uint8_t> WindowMenu(GlyphSource* g) {
  // Item names, and labels short enough for the 37x22 buttons.
  const char* names[] = {"履歴", "スキップ", "オート", "ボイス", "Ｑロード", "Ｑセーブ", "メニュー"};
  const char* labels[] = {"履歴", "早送", "自動", "声", "Q読込", "Q保存", "MENU"};
  std::vector<MenuButton> buttons;
  for (int i = 0; i < 7; ++i) {
    MenuButton b{names[i], labels[i], 520 + i * 39, 434};
    b.selectable = i == 1 || i == 2;  // skip and auto are toggles
    b.disableable = i == 4;           // quick load waits for a quick save
    buttons.push_back(b);
  }
  return ButtonSet(g, buttons, 37, 22, 11);
}

// The system menu: a panel with load, exit, settings, save, title and close.
std::vector<uint8_t> SystemMenu(GlyphSource* g) {
  Canvas panel(300, 380);
  panel.RoundRect(0, 0, 300, 380, 20, kWindowFill);
  panel.Frame(0, 0, 300, 380, 20, 2, kWindowEdge);
  panel.CentredText(g, "システムメニュー", 150, 18, 22, kCream);
  const char* labels[] = {"ロード", "ゲーム終了", "設定", "セーブ", "タイトルへ", "閉じる"};
  std::vector<MenuButton> buttons;
  for (int i = 0; i < 6; ++i) {
    MenuButton b{labels[i], labels[i], 300, 170 + i * 50};
    b.disableable = i == 3;  // no saving during a recollection scene
    buttons.push_back(b);
  }
  return ButtonSet(g, buttons, 200, 40, 20, &panel, 250, 110);
}

// The title menu: start, load, continue, settings, extras, exit.
std::vector<uint8_t> TitleMenu(GlyphSource* g) {
  const char* labels[] = {"はじめから", "ロード", "つづきから", "設定", "おまけ", "終了"};
  std::vector<MenuButton> buttons;
  for (int i = 0; i < 6; ++i) {
    MenuButton b{labels[i], labels[i], 300, 290 + i * 48};
    b.disableable = i == 2;
    buttons.push_back(b);
  }
  return ButtonSet(g, buttons, 200, 40, 20);
}

// The backlog's scroll bar: up and down buttons and a vertical slider (item 2) whose track
// runs between its N picture (top) and its F picture (bottom).
std::vector<uint8_t> ScrollBar(GlyphSource* g) {
  std::vector<testsupport::MbfPicture> pictures;
  auto arrow = [&](bool up, bool focus) {
    Canvas c(28, 28);
    c.RoundRect(0, 0, 28, 28, 8, focus ? Rgb(0x4E9A5A, 235) : Rgb(0x14302A, 210));
    if (up) c.Triangle(14, 7, 5, 20, 23, 20, kCream);
    else c.Triangle(5, 8, 23, 8, 14, 21, kCream);
    return c;
  };
  Canvas knob(28, 60);
  knob.RoundRect(0, 0, 28, 60, 10, Rgb(0xA8E6C8, 230));
  // Item 0 scrolls toward the newest lines, item 1 toward the oldest.
  pictures.push_back({Sjis("N_下"), Bm(arrow(false, false), 32, 760, 552)});
  pictures.push_back({Sjis("F_下"), Bm(arrow(false, true), 32, 760, 552)});
  pictures.push_back({Sjis("N_上"), Bm(arrow(true, false), 32, 760, 20)});
  pictures.push_back({Sjis("F_上"), Bm(arrow(true, true), 32, 760, 20)});
  pictures.push_back({Sjis("NV_つまみ"), Bm(knob, 32, 760, 52)});
  pictures.push_back({Sjis("FV_つまみ"), Bm(knob, 32, 760, 488)});
  (void)g;
  return testsupport::WriteMBF(pictures);
}

// The name plates: "クリア" (the empty plate, first, so that its area is what each plate
// repaints), then one plate per speaker.
std::vector<uint8_t> NamePlates(GlyphSource* g) {
  std::vector<testsupport::MbfPicture> pictures;
  pictures.push_back({Sjis("クリア"), Bm(NamePlate(g, ""), 32, kPlateX, kPlateY)});
  for (const char* name : {"ミドリ", "ソラ"}) pictures.push_back({Sjis(name), Bm(NamePlate(g, name), 32, kPlateX, kPlateY)});
  return testsupport::WriteMBF(pictures);
}

// The click and page marks: a small triangle that bobs, sequence "クリック".
std::vector<uint8_t> CursorFile() {
  balwriter::Library lib;
  for (int shift = 0; shift < 3; ++shift) {
    std::vector<uint8_t> px(16 * 16, 0);
    for (int y = 0; y < 10; ++y)
      for (int x = y / 2 + 1; x < 15 - y / 2; ++x)
        if (y + shift + 2 < 16) px[size_t(y + shift + 2) * 16 + size_t(x)] = uint8_t(y < 2 ? 2 : 1);
    lib.Images.push_back(balwriter::Image8(16, 16, px, {0x000000, 0xA8E6C8, 0xFFF6DC}));
  }
  balwriter::Table table;
  table.Cells.push_back({Sjis("マーク"), {{0, 0, 0}}});
  table.Sequences.push_back({Sjis("クリック"),
                             {{balwriter::kImage, 0, 6},
                              {balwriter::kImage, 1, 6},
                              {balwriter::kImage, 2, 6},
                              {balwriter::kImage, 1, 6},
                              {balwriter::kLoop, 0, 0}}});
  return balwriter::WriteBal(table, lib);
}

}  // namespace

std::vector<Entry> MakePictureArchive(GlyphSource* glyphs) {
  std::vector<Entry> out;
  // Backgrounds in each picture format the game reads: BC, JPEG and BM.
  out.push_back({Sjis("BG\\温室朝"), Bc(GreenhouseMorning(), 24)});
  out.push_back({Sjis("BG\\丘夕"), Jpeg(HillAtDusk())});
  out.push_back({Sjis("BG\\書庫"), Bm(ReadingRoom(), 24)});
  // An event picture placed by its own position, and the two characters (with alpha).
  out.push_back({Sjis("EV\\芽吹き"), Bc(SproutEvent(), 32, 180, 40)});
  out.push_back({Sjis("CH\\ミドリ"), Bc(Character(Rgb(0x3E7A4A), Rgb(0xF2F0E6), true), 32, 80, 100)});
  out.push_back({Sjis("CH\\ソラ"), Bm(Character(Rgb(0x3A4A7A), Rgb(0x6A8CC8), false), 32, 470, 110)});
  // The rule picture of the rule transitions (8-bit grey levels).
  {
    Canvas rule = SpiralRule();
    PictureSpec s;
    s.width = 800;
    s.height = 600;
    s.bits = 8;
    s.pixels = rule.GreyIndexRows();
    out.push_back({Sjis("RULE\\渦"), testsupport::WriteBM(s)});
  }
  out.push_back({Sjis("SYS\\タイトル"), Bc(TitlePicture(glyphs), 24)});
  out.push_back({Sjis("SYS\\設定画面"), Bm(SettingsPicture(glyphs), 24)});
  return out;
}

std::vector<Entry> MakeDataPictures(GlyphSource* glyphs) {
  std::vector<Entry> out;
  out.push_back({"DATA\\MainWin.bmp", Bm(MainWindow(), 32)});
  out.push_back({"DATA\\N_SEL.BMP", Bm(ChoicePanel(), 32)});
  out.push_back({"DATA\\Cursor.bal", CursorFile()});
  out.push_back({"DATA\\WinMenu.mbf", WindowMenu(glyphs)});
  out.push_back({"DATA\\SysMenu.mbf", SystemMenu(glyphs)});
  out.push_back({Sjis("DATA\\タイトル.mbf"), TitleMenu(glyphs)});
  out.push_back({"DATA\\VscrBar.mbf", ScrollBar(glyphs)});
  out.push_back({"NAMES.mbf", NamePlates(glyphs)});
  // Faces, drawn at their own position in the message window's left part.
  out.push_back({"FACE\\midori.bmp", Bm(Face(Rgb(0x3E7A4A), true), 32, 36, 440)});
  out.push_back({"FACE\\sora.bmp", Bm(Face(Rgb(0x3A4A7A), false), 32, 36, 440)});
  return out;
}

}  // namespace sample
