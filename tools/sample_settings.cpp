// The sample game's settings page and yes/no dialogs (data archive).
//
// Settings: "DATA\コンフィグ.mbf" is one full-screen page. Its opaque base holds the headings and
// the frame of the font sample, which the screen draws on line 0 of the layout "設定" (20 pixels
// high, 12 cells, at (92, 352)) between the font buttons. Every button of a group has an S
// picture, the check mark the screen sets; save and load also have a D picture (disabled over
// the title).
//
// Dialogs: "DATA\終了ダイアログ.mbf" and "DATA\タイトルダイアログ.mbf" have a full-screen base that
// darkens the frozen screen and carries the question on a panel; item 0 is the yes answer.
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

// Segment n (1-10) of a volume or wait bar: a column growing with n; the whole cell is its hit area.
Canvas VolumeSegment(int n, int w, int h, Look st) {
  Canvas c(w, h);
  Colour fill = Rgb(0x4E9A5A, 200);
  if (st == Look::Focus) fill = kCream;
  if (st == Look::Selected) fill = kGold;
  const int bar = h * (4 + n) / 14;
  c.RoundRect(3, h - bar, w - 6, bar, 3, fill);
  return c;
}

struct Pictures {
  GlyphSource* g;
  std::vector<testsupport::MbfPicture> list;

  // N, F and S pictures of a labelled button (and D when it can be disabled).
  void Labelled(const std::string& name, const std::string& label, int x, int y, int w, int h,
                bool disableable = false) {
    std::vector<Look> looks = {Look::Normal, Look::Focus, Look::Selected};
    if (disableable) looks.push_back(Look::Disabled);
    AddButtonPictures(list, g, name, label, x, y, w, h, looks);
  }
  // The ten segments "prefix01" .. "prefix10" of a volume or wait bar.
  void Bar(const std::string& prefix, int x, int y) {
    for (int n = 1; n <= 10; ++n) {
      const std::string name = prefix + (n < 10 ? "0" : "") + std::to_string(n);
      const int cx = x + (n - 1) * kSegmentStep;
      list.push_back({Sjis("N_" + name), Bm(VolumeSegment(n, kSegment, kSegmentHeight, Look::Normal), 32, cx, y)});
      list.push_back({Sjis("F_" + name), Bm(VolumeSegment(n, kSegment, kSegmentHeight, Look::Focus), 32, cx, y)});
      list.push_back({Sjis("S_" + name), Bm(VolumeSegment(n, kSegment, kSegmentHeight, Look::Selected), 32, cx, y)});
    }
  }
  static constexpr int kSegment = 30, kSegmentStep = 33, kSegmentHeight = 30;
};

// Headings of the page: the left column from x 44, the right one from 428.
void Heading(Canvas& c, GlyphSource* g, const std::string& text, int x, int y) { c.Text(g, text, x, y, 18, kMint); }

Canvas SettingsBase(GlyphSource* g) {
  Canvas c(800, 600);
  c.VerticalGradient(0, 0, 800, 600, Rgb(0x24483F), Rgb(0x10201C));
  c.Rect(0, 0, 800, 84, Rgb(0x0C1A16));
  c.Rect(0, 84, 800, 2, kEdge);
  c.Text(g, "設定", 40, 22, 36, kCream, true);
  c.Text(g, "右クリックでも戻ります", 560, 40, 16, Rgb(0xA8E6C8, 180));
  for (int x : {24, 408}) {
    c.RoundRect(x, 100, 368, 376, 16, kPanel);
    c.Frame(x, 100, 368, 376, 16, 2, kEdge);
  }
  Heading(c, g, "文字の速さ", 44, 112);
  Heading(c, g, "オート待ち時間", 44, 184);
  c.Text(g, "短い", 44, 244, 12, Rgb(0xA8E6C8, 180));
  c.Text(g, "長い", 350, 244, 12, Rgb(0xA8E6C8, 180));
  Heading(c, g, "スキップ", 44, 262);
  Heading(c, g, "書体", 44, 326);
  c.RoundRect(88, 346, 248, 32, 6, Rgb(0x0C1A16));  // the font sample's frame
  c.Frame(88, 346, 248, 32, 6, 1, Rgb(0xA8E6C8, 120));
  Heading(c, g, "画面効果", 44, 396);
  Heading(c, g, "音楽", 428, 112);
  Heading(c, g, "効果音", 428, 184);
  Heading(c, g, "音声", 428, 256);
  Heading(c, g, "表示", 428, 330);
  Heading(c, g, "マウスカーソル", 428, 400);
  c.SetOpaque();
  return c;
}

std::vector<uint8_t> SettingsMenu(GlyphSource* g) {
  Pictures p{g, {}};
  const char* speeds[] = {"遅い", "普通", "速い", "瞬間"};
  for (int i = 0; i < 4; ++i) p.Labelled("speed_0" + std::to_string(i + 1), speeds[i], 44 + i * 84, 138, 78, 32);
  p.Bar("wait_", 44, 210);
  p.Labelled("skip_01", "既読のみ", 44, 288, 150, 32);
  p.Labelled("skip_02", "すべて", 202, 288, 150, 32);
  p.Labelled("font_up", "←", 44, 346, 40, 32);  // the previous face
  p.Labelled("font_dw", "→", 340, 346, 40, 32);  // the next face
  p.Labelled("effect3_01", "簡略", 44, 422, 150, 32);
  p.Labelled("effect3_02", "通常", 202, 422, 150, 32);
  // Sound: an on/off pair beside each heading, the volume bar below it.
  const char* groups[] = {"sound_", "effect1_", "effect2_"};
  for (int i = 0; i < 3; ++i) {
    const std::string prefix = groups[i];
    const int y = 108 + i * 72;
    p.Labelled(prefix + "on", "ON", 600, y, 70, 28);
    p.Labelled(prefix + "off", "OFF", 680, y, 70, 28);
    p.Bar(prefix, 428, y + 34);
  }
  p.Labelled("screen_01", "ウィンドウ", 428, 356, 160, 32);
  p.Labelled("screen_02", "フルスクリーン", 596, 356, 160, 32);
  p.Labelled("CUR_N", "標準", 428, 426, 160, 32);
  p.Labelled("CUR_S", "ゲーム用", 596, 426, 160, 32);
  // The ways out along the bottom.
  p.Labelled("select_02", "セーブ", 44, 500, 160, 44, true);
  p.Labelled("select_03", "ロード", 228, 500, 160, 44, true);
  p.Labelled("select_04", "タイトルへ", 412, 500, 160, 44);
  p.Labelled("select_01", "戻る", 596, 500, 160, 44);
  testsupport::MbfOptions options;
  options.base = Bm(SettingsBase(g), 24);
  return testsupport::WriteMBF(p.list, options);
}

// A yes/no dialog: the frozen screen darkened, the question on a panel, yes first.
std::vector<uint8_t> Dialog(GlyphSource* g, const std::string& question, const std::string& note) {
  Canvas base(800, 600, Rgb(0x000000, 110));
  base.RoundRect(180, 190, 440, 210, 18, Rgb(0x14302A, 240));
  base.Frame(180, 190, 440, 210, 18, 2, kEdge);
  base.CentredText(g, question, 400, 226, 24, kCream);
  base.CentredText(g, note, 400, 266, 16, kMint);
  Pictures p{g, {}};
  p.Labelled("はい", "はい", 220, 320, 160, 48);
  p.Labelled("いいえ", "いいえ", 420, 320, 160, 48);
  testsupport::MbfOptions options;
  options.base = Bm(base, 32);
  return testsupport::WriteMBF(p.list, options);
}

}  // namespace

std::vector<Entry> MakeSettingsMenus(GlyphSource* glyphs) {
  std::vector<Entry> out;
  out.push_back({Sjis("DATA\\コンフィグ.mbf"), SettingsMenu(glyphs)});
  out.push_back({Sjis("DATA\\終了ダイアログ.mbf"), Dialog(glyphs, "ゲームを終了しますか？", "設定と既読の記録は保存されます")});
  out.push_back({Sjis("DATA\\タイトルダイアログ.mbf"), Dialog(glyphs, "タイトルに戻りますか？", "保存していない進み具合は失われます")});
  return out;
}

}  // namespace sample
