// The sample game's extras: the event pictures the gallery shows (picture archive) and the
// picture sets of the gallery, the music room and the recollection (data archive).
//
// Gallery: "DATA\CGmode.mbf" is the strip along the top (800x144: the tabs, the page buttons
// "P1" and "P2", the cover as its first part); each page set ("CG_P1.mbf", "CG_P2.mbf") has
// its base at (0, 144) below it and one N picture per thumbnail first, in item order, so that
// the cover lands on the thumbnail of an unseen picture.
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

// ---- event pictures, drawn at any size (the thumbnails are the same drawings, smaller) ----

enum class Event { Sprout, SproutDusk, Flower, Hill, Night };

Canvas EventPicture(GlyphSource* g, Event e, int w, int h) {
  const double s = w / 800.0;
  auto X = [&](double v) { return int(v * s); };
  Canvas c(w, h);
  switch (e) {
    case Event::Sprout:
    case Event::Flower: c.VerticalGradient(0, 0, w, h, Rgb(0xDFF5E6), kCream); break;
    case Event::SproutDusk: c.VerticalGradient(0, 0, w, h, Rgb(0x3A2E60), Rgb(0xF0A060)); break;
    case Event::Hill: c.VerticalGradient(0, 0, w, h, Rgb(0x9FD4F0), Rgb(0xFFF0C8)); break;
    case Event::Night: c.VerticalGradient(0, 0, w, h, Rgb(0x0A1030), Rgb(0x2A3870)); break;
  }
  if (e == Event::Hill || e == Event::Night) {
    c.Ellipse(X(300), X(700), X(620), X(260), e == Event::Night ? Rgb(0x14241A) : Rgb(0x5E8F4E));
    for (int i = 0; e == Event::Night && i < 50; ++i)
      c.Disc(X((i * 173) % 800), X((i * 61) % 320), i % 4 ? 1.0 : 2.0, Rgb(0xFFFFFF, 200));
    if (e == Event::Hill) {
      c.Ellipse(X(330), X(420), X(26), X(80), Rgb(0x3E7A4A));
      c.Ellipse(X(420), X(425), X(26), X(76), Rgb(0x3A4A7A));
    }
  } else {
    // A pot with a sprout; the flower opens in the last variant.
    c.Quad(X(300), X(430), X(500), X(430), X(470), X(560), X(330), X(560), Rgb(0xB5653A));
    c.Rect(X(285), X(415), X(230), X(26), Rgb(0xC97748));
    c.Rect(X(395), X(230), X(10), X(190), kDarkLeaf);
    c.Ellipse(X(350), X(250), X(56), X(24), kLeaf);
    c.Ellipse(X(450), X(225), X(56), X(24), kLeaf);
    if (e == Event::Flower)
      for (int i = 0; i < 6; ++i) c.Disc(X(400 + (i % 3 - 1) * 26), X(180 + (i / 3) * 26), X(24), Rgb(0xF7A8C4));
    else
      c.Disc(X(400), X(200), X(16), Rgb(0xF7A8C4));
  }
  const char* captions[] = {"芽吹きの朝", "芽吹きの夕べ", "ゆめみどりの花", "丘の上で", "星の夜"};
  c.CentredText(g, captions[int(e)], w / 2, X(40), X(40), e == Event::Night || e == Event::SproutDusk ? kCream : kDarkLeaf,
                true);
  c.SetOpaque();
  return c;
}

struct EventEntry {
  const char* name;  // "EV\" + name in the picture archive
  Event event;
};
constexpr EventEntry kEvents[] = {
    {"ev01", Event::Sprout}, {"ev01_a", Event::SproutDusk}, {"ev01_b", Event::Flower},
    {"ev02", Event::Hill},   {"ev03", Event::Night},
};

// ---- menu pictures ----

struct MenuButton {
  std::string name;  // the item's name, UTF-8
  std::string label;
  int x, y, w, h;
  bool selectable = false;   // an S picture: the check mark of tabs, pages and tracks
  bool disableable = false;  // a D picture: locked scenes
};

void AddButton(GlyphSource* g, std::vector<testsupport::MbfPicture>& pictures, const MenuButton& b) {
  std::vector<Look> looks = {Look::Normal, Look::Focus};
  if (b.selectable) looks.push_back(Look::Selected);
  if (b.disableable) looks.push_back(Look::Disabled);
  AddButtonPictures(pictures, g, b.name, b.label, b.x, b.y, b.w, b.h, looks);
}

// The four tabs every extras menu carries, along the top.
void AddTabs(GlyphSource* g, std::vector<testsupport::MbfPicture>& pictures) {
  const char* names[] = {"CG", "BGM", "回想", "タイトル"};
  const char* labels[] = {"ギャラリー", "音楽鑑賞", "シーン回想", "タイトルへ"};
  for (int i = 0; i < 4; ++i) AddButton(g, pictures, {names[i], labels[i], 24 + i * 150, 24, 140, 40, true});
}

std::vector<uint8_t> Set(std::vector<testsupport::MbfPicture> pictures, const Canvas& base, int x, int y) {
  testsupport::MbfOptions options;
  options.base = Bm(base, 24, x, y);  // opaque
  return testsupport::WriteMBF(pictures, options);
}

// A full-screen background of the extras with its heading.
Canvas Backdrop(GlyphSource* g, const std::string& heading, int h = 600) {
  Canvas c(800, h);
  c.VerticalGradient(0, 0, 800, h, Rgb(0x24483F), Rgb(0x10201C));
  c.Rect(0, 0, 800, 84, Rgb(0x0C1A16));
  c.Rect(0, 84, 800, 2, kEdge);
  if (!heading.empty()) c.Text(g, heading, 40, 100, 30, kCream, true);
  c.SetOpaque();
  return c;
}

std::vector<uint8_t> GalleryStrip(GlyphSource* g) {
  std::vector<testsupport::MbfPicture> pictures;
  AddTabs(g, pictures);
  for (int n = 1; n <= 2; ++n)
    AddButton(g, pictures,
              {std::string("P").append(std::to_string(n)), std::to_string(n), 640 + (n - 1) * 60, 96, 50, 36, true});
  // The cover of thumbnails not yet seen: the first part.
  Canvas cover(160, 120);
  cover.RoundRect(0, 0, 160, 120, 10, Rgb(0x303838));
  cover.Frame(0, 0, 160, 120, 10, 2, Rgb(0x808080));
  cover.CentredText(g, "？", 80, 36, 48, Rgb(0x909090));
  pictures.push_back({"P_Cover", Bm(cover, 32)});
  return Set(pictures, Backdrop(g, "ギャラリー", 144), 0, 0);
}

// A page of thumbnails: names of the items, each with the event it shows.
std::vector<uint8_t> GalleryPage(GlyphSource* g, const std::vector<std::pair<std::string, Event>>& thumbs) {
  std::vector<testsupport::MbfPicture> pictures;
  auto place = [](size_t i) { return std::pair<int, int>{60 + int(i % 4) * 180, 200 + int(i / 4) * 160}; };
  for (int focus = 0; focus < 2; ++focus)
    for (size_t i = 0; i < thumbs.size(); ++i) {
      Canvas t = EventPicture(g, thumbs[i].second, 160, 120);
      t.Frame(0, 0, 160, 120, 4, focus ? 4 : 2, focus ? kCream : kEdge);
      const auto [x, y] = place(i);
      pictures.push_back({(focus ? "F_" : "N_") + thumbs[i].first, Bm(t, 32, x, y)});
    }
  Canvas base(800, 456);
  base.VerticalGradient(0, 0, 800, 456, Rgb(0x1C3A33), Rgb(0x10201C));
  base.SetOpaque();
  return Set(pictures, base, 0, 144);
}

std::vector<uint8_t> MusicRoom(GlyphSource* g) {
  std::vector<testsupport::MbfPicture> pictures;
  AddTabs(g, pictures);
  const char* titles[] = {"01　ゆめみどり", "02　温室の朝", "03　夕暮れの丘"};
  for (int n = 1; n <= 3; ++n)
    AddButton(g, pictures, {"m0" + std::to_string(n), titles[n - 1], 220, 170 + (n - 1) * 64, 360, 48, true});
  AddButton(g, pictures, {"STOP", "停止", 320, 400, 160, 44});
  return Set(pictures, Backdrop(g, "音楽鑑賞"), 0, 0);
}

// A recollection page: its scene buttons (by number), and the button to the other page.
std::vector<uint8_t> RecollectionPage(GlyphSource* g, int page) {
  std::vector<testsupport::MbfPicture> pictures;
  AddTabs(g, pictures);
  const char* scenes[2][2] = {{"芽吹きの朝", "花の咲く夕べ"}, {"七日後の約束", "星の夜"}};
  for (int n = 1; n <= 2; ++n)
    AddButton(g, pictures, {std::to_string(n), scenes[page - 1][n - 1], 220, 180 + (n - 1) * 70, 360, 52, false, true});
  if (page == 1)
    AddButton(g, pictures, {"NEXT", "次のページ", 600, 520, 160, 44});
  else
    AddButton(g, pictures, {"PREV", "前のページ", 40, 520, 160, 44});
  return Set(pictures, Backdrop(g, "シーン回想　" + std::to_string(page) + "／2"), 0, 0);
}

}  // namespace

std::vector<Entry> MakeEventPictures(GlyphSource* glyphs) {
  std::vector<Entry> out;
  for (const EventEntry& e : kEvents)
    out.push_back({std::string("EV\\") + e.name, Jpeg(EventPicture(glyphs, e.event, 800, 600))});
  return out;
}

std::vector<Entry> MakeExtrasMenus(GlyphSource* glyphs) {
  std::vector<Entry> out;
  out.push_back({"DATA\\CGmode.mbf", GalleryStrip(glyphs)});
  out.push_back({"DATA\\CG_P1.mbf", GalleryPage(glyphs, {{"ev01,ab", Event::Sprout}, {"ev02", Event::Hill}})});
  out.push_back({"DATA\\CG_P2.mbf", GalleryPage(glyphs, {{"ev03", Event::Night}})});
  out.push_back({Sjis("DATA\\音楽鑑賞.mbf"), MusicRoom(glyphs)});
  out.push_back({Sjis("DATA\\回想1.mbf"), RecollectionPage(glyphs, 1)});
  out.push_back({Sjis("DATA\\回想2.mbf"), RecollectionPage(glyphs, 2)});
  return out;
}

}  // namespace sample
