// The sample game's scenario, written with the scenario assembler. The text is UTF-8 here and
// becomes Shift-JIS when the records are written.
//
// Story: ミドリ keeps the greenhouse on the hill; her friend ソラ comes by on the morning a
// seed they planted together finally opens.
//
// Files: "スタート" (the morning and the frame of the story, with the first choice), "書庫" (the
// reading room and its bookshelf menu) and "温室の奥" (the back room, with picture, animation,
// cell-group and multi-cell buttons), both called from "スタート"; then, by the choice's flag,
// "夕暮れ" (the hill at dusk: the album "アルバム" of every transition and effect, the flower,
// the second menu, the memory "思い出" told in replay mode) or "星空" (a short night). The
// recollection's scene "回想A1" and its mark "＋回想A1" (called from "スタート").
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sjis.h"

#include "sample_game.h"
#include "support/scenario_assembler.h"

namespace sample {

namespace {

using testsupport::ScenarioAssembler;

ScenarioAssembler::Bytes Cat(std::initializer_list<ScenarioAssembler::Bytes> parts) {
  ScenarioAssembler::Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Flags and registers the story keeps.
constexpr int16_t kFlagSawSprout = 1;  // the sprout was seen in the morning
constexpr int16_t kFlagWatered = 2;    // ソラ watered the sprout (the first choice)
constexpr int16_t kFlagReadGuide = 3;  // the picture book was read (the bookshelf)
constexpr int16_t kFlagReadDiary = 4;  // the diary was read
constexpr int16_t kRegVisits = 1;      // how many times ソラ came by
constexpr int16_t kRegDay = 2;         // the day of the story
constexpr int16_t kRegPot = 3;         // the pot under the pointer (the multi-cell button)

// Transition types.
enum : int16_t {
  kCut = 0, kCrossFade = 1, kZoom = 5, kRows = 7, kCombDown = 11, kCombRight = 13, kColumns = 16,
  kWipeDown = 17, kWipeUp = 18, kWipeRight = 19, kWipeLeft = 20, kZoomFade = 22, kLayerZoom = 23,
  kLayerZoomInPlace = 24, kFadeSlow = 25, kFadeMedium = 26, kFadeFast = 27, kSlide = 29, kWave = 38,
  kMosaicIn = 40, kMosaicOut = 41, kMosaicFade = 42, kRandomRows = 43, kRule = 60, kRuleReverse = 61,
  kSoftRuleOldFirst = 62, kSoftRule = 63,
};

// Screen effects.
enum : int16_t { kShake = 0, kNegative = 1, kShowBackground = 2, kWhiteFlash = 3, kRedFlash = 4, kBlueFlash = 5,
                 kMosaicPulse = 6 };

// The main window's text layout: 26 full-width columns, 3 lines.
constexpr int kWindowColumns = 26;
constexpr int kWindowLines = 3;

// Half-width cells a line takes on the screen: inline codes and ruby take none. A "[L" word is
// typed as it stands, so it counts whole.
int LineCells(const std::string& sjis) {
  int cells = 0;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const uint8_t c = uint8_t(sjis[i]);
    if (c == '/' && i + 1 < sjis.size()) {
      ++i;
    } else if ((c == '<' || c == '[') && i + 2 < sjis.size() && std::isdigit(uint8_t(sjis[i + 1])) &&
               std::isdigit(uint8_t(sjis[i + 2]))) {
      const size_t close = sjis.find(c == '<' ? '>' : ']', i);
      i = close == std::string::npos ? sjis.size() : close;  // the ruby text is not drawn
    } else if (platform::IsSjisLead(c) && i + 1 < sjis.size()) {
      cells += 2;
      ++i;
    } else {
      cells += 1;
    }
  }
  return cells;
}

// A text line for the main window; throws when it would run off the window.
std::string Line(const std::string& utf8) {
  std::string sjis = Sjis(utf8);
  if (LineCells(sjis) > 2 * kWindowColumns) throw std::length_error("text line wider than the window: " + utf8);
  return sjis;
}

bool EndsWithPageWait(const std::string& text) {
  return text.size() >= 2 && text[text.size() - 2] == '/' && (text.back() == 'r' || text.back() == 'p');
}

// Writes the records of the story; every page gets its text id, so read marks work.
class Story {
 public:
  Story(const Sounds& sounds, uint32_t& nextId) : sounds_(sounds), nextId_(nextId) {}

  ScenarioAssembler& a() { return a_; }

  // A page of narration: no name plate, no face; one text record per line.
  Story& Narration(const std::string& text) { return Page({text}); }
  Story& Page(const std::vector<std::string>& lines) {
    a_.TextId(nextId_++).Speaker("", "");
    return Lines(lines);
  }
  // A spoken page: the voice first (the speaker's backlog entry takes it), then the name plate and
  // face, then the lines. `voice` is the key of a voice of the pack, or "".
  Story& SayLines(const std::string& name, const std::string& face, const std::string& voice,
                  const std::vector<std::string>& lines) {
    a_.TextId(nextId_++);
    if (!voice.empty()) a_.Voice(VoiceReference(voice));
    a_.Speaker(Sjis(name), face);
    return Lines(lines);
  }
  Story& Say(const std::string& name, const std::string& face, const std::string& voice, const std::string& text) {
    return SayLines(name, face, voice, {text});
  }
  // A background: layer 0 loaded and shown with a transition.
  Story& Scene(const std::string& picture, int16_t transition, int16_t y = 0) {
    a_.Layer(0, 0, y, Sjis(picture)).Transition(transition);
    return *this;
  }
  // A text button of the choice layout, placed by the button origin.
  Story& TextButton(const std::string& label, const std::string& target) {
    const std::string layout = Sjis("選択パネル");
    if (layout[0] == 'M' || layout[0] == 'A' || layout[0] == 'O') throw std::invalid_argument("layout read as a kind");
    return Button(0, 0, label, target, layout);
  }
  // A picture ('M'), animation ('A') or cell-group ('O') button at (x, y).
  Story& KindButton(char kind, int16_t x, int16_t y, const std::string& label, const std::string& target,
                    const std::string& name) {
    return Button(x, y, label, target, std::string(1, kind).append(Sjis(name)));
  }

 private:
  Story& Lines(const std::vector<std::string>& lines) {
    if (lines.empty() || lines.size() > size_t(kWindowLines)) throw std::length_error("a page has 1 to 3 lines");
    for (const std::string& l : lines) a_.Text(Line(l));
    // A line ending in a page wait ("/r", "/p") ends the page itself: a page end would wait again.
    if (!EndsWithPageWait(lines.back())) a_.PageEnd();
    return *this;
  }

 public:
  // The '$' record that removes the button of that label.
  Story& RemoveButton(const std::string& label) {
    a_.Button(0, 0, Sjis("-" + label), "", "");
    return *this;
  }

 private:
  // A '$' record whose x reads as the origin record ('[' in its low byte) or whose label reads as
  // a removal would not be a button.
  Story& Button(int16_t x, int16_t y, const std::string& label, const std::string& target, const std::string& tail) {
    if ((uint16_t(x) & 0xFF) == '[') throw std::invalid_argument("button x reads as the origin record");
    if (!label.empty() && label[0] == '-') throw std::invalid_argument("button label reads as a removal");
    a_.Button(x, y, Sjis(label), Sjis(target), tail);
    return *this;
  }

  // The 20-byte voice reference of a pack voice: 8 bytes carried, the character, 0, 0 (a
  // pack voice, not a file of its own), 0, the size and the offset in the pack.
  ScenarioAssembler::Bytes VoiceReference(const std::string& key) const {
    const Voice& v = sounds_.voices.at(key);
    ScenarioAssembler::Bytes ref(20, 0);
    const std::string tag = key.substr(0, 8);
    std::copy(tag.begin(), tag.end(), ref.begin());
    ref[8] = v.character;
    for (int i = 0; i < 4; ++i) {
      ref[size_t(12 + i)] = uint8_t(v.size >> (8 * i));
      ref[size_t(16 + i)] = uint8_t(v.offset >> (8 * i));
    }
    return ref;
  }

  const Sounds& sounds_;
  uint32_t& nextId_;
  ScenarioAssembler a_;
};

ScenarioAssembler::Bytes S16s(std::initializer_list<int16_t> values) {
  ScenarioAssembler::Bytes out;
  for (int16_t v : values) {
    const ScenarioAssembler::Bytes b = ScenarioAssembler::S16(v);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}
ScenarioAssembler::Bytes Byte(uint8_t b) { return {b}; }

// The first file: the morning in the greenhouse, and the frame of the story.
std::vector<uint8_t> Start(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.Nop().Notify(0);  // nothing, and a notice the host does not listen to
  a.Title(Sjis("第一話　温室の朝"));
  a.DotText(18, "NAMES.mbf");  // the name plates
  a.Register('=', kRegDay, 1).Register('+', kRegVisits, 1);
  a.Layout(Sjis("イベント"));
  a.Music(' ', kTrackMorning);
  s.Scene("BG\\温室朝", kCut);

  s.Page({"丘の上の温室に、朝の光が差しこんでいる。", "ガラスの屋根が、しずくできらきらと光った。"});
  a.IfRegister('V', '=', ' ', kRegDay, 1);  // only on the first day
  s.Narration("今日は、種をまいてから七日目。");
  a.Endif();
  a.Sound(80, 0, "water.wav");
  s.Say("ミドリ", "midori", "midori01", "「おはよう。今日も水やりから始めよう」");
  // A click stop ends its record: the line after it is a record of its own.
  s.Page({"じょうろの水が、土の上に細い線を描いていく。/c", "ふと、鉢のひとつに目が止まった。"});
  s.Say("ミドリ", "midori", "midori02", "「あれ……？　この鉢、土が少し盛り上がってる」");

  // The sprout, shown over the greenhouse.
  a.Layer(1, 0, 0, Sjis("EV\\芽吹き")).Transition(kCrossFade);
  a.Flag('+', kFlagSawSprout);
  a.Call(Sjis("@＋回想A1"));  // from here on the recollection offers this scene
  a.Wait(30);
  s.Page({"小さな緑が、土を押しのけて顔を出していた。", "[22めぶ]芽吹きの朝だ。"});
  a.Sound(100, 0, "door.wav");
  s.Say("ソラ", "sora", "sora01", "「ミドリー！　来たよー！」");
  s.Say("ミドリ", "midori", "midori03", "「ソラ、見て！　あの種、やっと芽が出たの」");
  // The question stays on show while the choice waits: its page ends without a wait.
  s.Say("ソラ", "sora", "sora02", "「ほんとだ！　ねえ、水をあげてもいい？」/n");
  a.Choice(Sjis("水をあげる"), Sjis("水"));  // a text choice: no layout of its name, so no button
  a.ButtonOrigin(174, 150, 0, 70);
  s.TextButton("水をあげる", "水").TextButton("そっと見守る", "見守る").TextButton("肥料をあげる", "肥料");
  s.RemoveButton("肥料をあげる");  // too early for that: it goes at once
  a.Dot(5);
  a.Label(Sjis("水"));
  a.Flag('+', kFlagWatered);
  a.Sound(60, 1, "water.wav");  // the water runs until it fades out
  s.Say("ソラ", "sora", "", "「よーし。ちょっとだけね」");
  a.Sound(-60, 0, "water.wav");
  a.Jump(Sjis("続き"));
  a.Label(Sjis("見守る"));
  a.Flag('-', kFlagWatered);
  s.Say("ミドリ", "midori", "", "「今日は、そっとしておこうか」");
  a.Label(Sjis("続き"));
  s.Narration("二人は芽の名前を調べに、書庫へ向かった。");

  // Off to the reading room and the back room, then on to the evening.
  a.Call(Sjis("@書庫"));
  a.Label("back");
  a.Call(Sjis("@温室の奥"));
  a.IfFlag('+', kFlagSawSprout, true);  // never: the sprout was seen
  s.Narration("芽はまだ出ていない。");
  a.Endif();
  a.IfFlag('+', kFlagWatered).Jump(Sjis("@夕暮れ")).Else().Jump(Sjis("@星空")).Endif();
  a.FileEnd().End();
  return a.Data();
}

// The reading room: the two friends look the plant up, then browse the bookshelf.
std::vector<uint8_t> ReadingRoom(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.Layer(10, 0, 0, Sjis("RULE\\渦"));
  a.Layer(0, 0, 0, Sjis("BG\\書庫"));
  a.Layer(1, 0, 0, Sjis("CH\\ミドリ"));
  a.Layer(2, 0, 0, Sjis("CH\\ソラ"));
  a.Transition(kRule);
  s.Page({"温室の奥の書庫には、古い図鑑が並んでいる。", "二人は背表紙を指でなぞりながら、", "あの種の名前を探した。"});
  s.SayLines("ソラ", "sora", "sora02", {"「あった。<14ゆめみどり>夢見鳥……じゃなくて、/s", "ゆめみどり草だって」/r"});
  a.DotText(31, Sjis("スタート"));  // always true here: the story began there
  a.TimerStart().TimerWait(500);
  a.Endif();
  s.Narration("七日目の夕方に、一度だけ花を開くという。");
  s.Say("ソラ", "sora", "sora03", "「ねえ、ほかの本も見てみようよ」");

  // The bookshelf: a book per item; books read are checked, the missing map disabled.
  a.Label(Sjis("棚"));
  a.DotText(20, Sjis("本棚.mbf"));
  a.DotText(33, Sjis("地図"));
  a.DotText(28, "ALL");
  a.IfFlag('+', kFlagReadGuide).DotText(27, Sjis("図鑑")).Endif();
  a.IfFlag('+', kFlagReadDiary).DotText(27, Sjis("日記")).DotText(41, Sjis("しおり")).Endif();
  a.MenuValue(1);
  a.Dot(5);
  a.Label(Sjis("図鑑")).Dot(21);
  a.Flag('+', kFlagReadGuide);
  s.SayLines("ソラ", "sora", "", {"「図鑑には、花の絵がたくさん載ってる。", "ゆめみどり草は……白と桃色の花だって」"});
  a.Jump(Sjis("棚"));
  a.Label(Sjis("日記")).Dot(21);
  a.Flag('+', kFlagReadDiary);
  s.SayLines("ミドリ", "midori", "midori04", {"「おばあちゃんの日記だ。", "『花は、待つ人のところに咲く』……/lだって」"});
  a.Jump(Sjis("棚"));
  a.Label(Sjis("地図")).Dot(21);  // disabled: never chosen
  a.Jump(Sjis("棚"));
  a.Label(Sjis("戻る")).Dot(21);
  s.Narration("本を棚に戻して、二人は温室の奥へ戻った。");
  a.FileEnd().End();  // back to the caller
  return a.Data();
}

// The back room of the greenhouse: a pot for ソラ's new seeds, and a tool for the water.
std::vector<uint8_t> BackRoom(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.Layer(0, 0, 0, Sjis("BG\\温室朝"));
  a.Layer(1, 0, 0, "").Layer(2, 0, 0, "");
  a.Transition(kSlide);
  a.IfFlag('+', kFlagWatered);
  s.Narration("水をもらった芽は、少し背が伸びた気がする。");
  a.Else();
  s.Narration("芽は、静かに朝の光を浴びている。");
  a.Endif();
  a.IfSeenForm(Sjis("書庫"));  // seen: the reading room came first
  s.Narration("書庫から戻ると、温室はもう暖かかった。");
  a.Endif();
  a.DotText(32, Sjis("夕暮れ"));  // not seen yet on the first way through
  s.Narration("温室の奥には、まだ何も植えていない鉢が三つ。");
  a.Endif();
  s.Say("ミドリ", "midori", "", "「芽が出たお祝いに、水やりの道具を選ぼう」");
  s.Narration("どれにしよう？/n");
  // Two picture buttons and the bud, an animation button whose target only opens it. The bud
  // brings the animation file of the room, which the pots and the card below draw from.
  s.KindButton('M', 180, 250, "じょうろ", "じょうろ", "DATA\\じょうろ.mbf");
  s.KindButton('M', 470, 250, "きりふき", "きりふき", "DATA\\きりふき.mbf");
  s.KindButton('A', 368, 140, "つぼみ", ".つぼみ", "種");
  a.Dot(5);
  a.Label(Sjis("じょうろ"));
  s.Say("ミドリ", "midori", "midori05", "「たっぷりあげようね」");
  a.Jump(Sjis("種"));
  a.Label(Sjis("きりふき"));
  s.Say("ソラ", "sora", "sora05", "「霧みたいに、やさしくね」");
  a.Label(Sjis("種"));
  a.ClearButtons();
  s.Scene("BG\\温室朝", kCut);  // picture buttons leave their drawing behind: the scene again
  s.Say("ソラ", "sora", "sora04", "「そうだ、新しい種を持ってきたんだ」");
  s.Narration("どの鉢にまこう？/n");
  // The pots are one multi-cell button: the pot under the pointer goes into a register.
  a.MultiCellButton(kRegPot, Sjis("種.鉢"), Sjis("まく"), Sjis("鉢"));
  s.KindButton('O', 330, 370, "また今度", "また今度", "種");  // the card: a cell-group button
  a.Dot(5);
  a.Label(Sjis("まく"));
  const char* pots[] = {"素焼きの鉢に、種をそっと埋めた。", "銀色の鉢に、種をそっと埋めた。", "青い鉢に、種をそっと埋めた。"};
  for (int16_t pot = 0; pot < 3; ++pot) {
    a.IfRegister('V', '=', ' ', kRegPot, pot);
    s.Narration(pots[pot]);
    a.Endif();
  }
  a.Part('O', 0, Sjis("種.芽"));  // the marker the seeds get
  s.Narration("芽の絵の札を立てて、目印にした。");
  a.Wait(0);  // a last look at the pots before they go
  a.Part('O', 0, Sjis("-種.芽"));
  a.Jump(Sjis("終わり"));
  a.Label(Sjis("また今度"));
  s.Narration("種は、また今度まくことにした。");
  a.Label(Sjis("終わり"));
  s.Scene("BG\\温室朝", kFadeFast);  // the pots and the card go
  a.Return();  // back to the caller
  a.End();
  return a.Data();
}

// The photographs of the week, in ソラ's old camera: each shown by another transition, and in
// gallery mode, so that every picture waits for a click. Then the camera's odd buttons.
std::vector<uint8_t> Album(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.Dot(25);  // the window fades out
  a.Dot(9);   // and the window's own menu goes with it
  a.Dot(44);
  a.Dot(26, Byte(1));
  // The sprout's photograph zooms in over the greenhouse, twice.
  a.Layer(0, 0, 0, Sjis("BG\\温室朝")).Layer(1, 0, 0, Sjis("EV\\芽吹き"));
  a.Transition(kLayerZoom).Transition(kLayerZoomInPlace);
  a.Layer(1, 0, 0, "");
  struct Photo {
    const char* picture;
    int16_t transition;
  };
  const Photo photos[] = {
      {"EV\\ev01", kZoom},         {"EV\\ev01_a", kRows},       {"EV\\ev01_b", kCombDown},
      {"BG\\書庫", kCombRight},     {"EV\\ev02", kColumns},      {"EV\\ev03", kWipeDown},
      {"BG\\温室朝", kWipeUp},      {"EV\\ev01", kWipeRight},    {"EV\\ev02", kWipeLeft},
      {"BG\\書庫", kZoomFade},      {"EV\\ev01_b", kFadeSlow},   {"EV\\ev03", kFadeMedium},
      {"EV\\ev02", kFadeFast},      {"BG\\温室朝", kSlide},      {"EV\\ev01_a", kWave},
      {"EV\\ev01", kMosaicIn},      {"EV\\ev02", kMosaicOut},    {"BG\\書庫", kMosaicFade},
      {"EV\\ev03", kRandomRows},
  };
  for (const Photo& p : photos) s.Scene(p.picture, p.transition);
  a.Layer(10, 0, 0, Sjis("RULE\\渦"));
  s.Scene("EV\\ev01_b", kRuleReverse).Scene("BG\\温室朝", kSoftRuleOldFirst).Scene("EV\\ev02", kSoftRule);
  // Transitions off: the next one is a cut, whatever its type.
  a.Dot(13);
  s.Scene("EV\\ev01", kFadeSlow);
  a.Dot(14);
  a.Dot(26, Byte(0));
  a.Dot(10);
  s.Say("ソラ", "sora", "", "「最後のは、今朝の芽。よく撮れてるでしょ」");
  s.Narration("古いカメラには、おかしなボタンがいくつもある。");
  a.Effect(kNegative);
  s.Say("ソラ", "sora", "", "「これは、色が反対になるボタン」");
  a.Effect(kNegative);
  a.Effect(kRedFlash).Effect(kShowBackground);
  s.Say("ミドリ", "midori", "", "「わっ、赤く光った」");
  a.Effect(kBlueFlash).Effect(kShowBackground);
  s.Say("ソラ", "sora", "", "「こっちは青。夜の写真用なんだって」");
  a.Effect(kMosaicPulse);
  s.Say("ミドリ", "midori", "", "「……ぼやけたよ？」");
  s.Say("ソラ", "sora", "", "「それは、ただの故障」");
  // Back on the hill.
  s.Scene("BG\\丘夕", kCrossFade, -40);
  a.FileEnd().End();
  return a.Data();
}

// The last scene: the hill at dusk, when the flower opens.
std::vector<uint8_t> Dusk(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.Title(Sjis("第一話　夕暮れの丘"));
  a.HostCommand("Movie");  // the game's movie: the sun goes down over the hill
  a.Music('<', kTrackEvening);
  // The hill, taller than the screen, rises into place: layer 0 moves up 40 pixels.
  s.Scene("BG\\丘夕", kZoomFade);
  a.Dot(42, S16s({0, -40, 0, -2}));
  s.Page({"夕方、二人は鉢を抱えて丘に登った。", "空が、少しずつ茜色に染まっていく。"});
  s.Say("ソラ", "sora", "sora04", "「待ってるあいだに、この一週間の写真、見る？」");
  a.Call(Sjis("@アルバム"));
  // The flower opens: a white flash, the petals unfolding where it stands, then the hill
  // again and the flower itself revealed in strips and kept as a part; fireflies play over
  // the hill until they go out.
  s.Narration("そのとき、鉢の上で何かが動いた。");
  a.DotText(18, Sjis("花.mbf"));
  a.Effect(kWhiteFlash).Effect(kShowBackground);
  a.Dot(35, Cat({{uint8_t('x')}, ScenarioAssembler::Str(Sjis("ANIM\\開花"))}));
  a.Transition(kCut);  // the last petals go with the background they were drawn into
  a.Part('M', 'H', Sjis("花.花"));
  a.Part('M', 0, Sjis("花.花"));
  a.Part('A', 'w', Sjis("蛍.舞う"));
  a.Dot(43);  // no animation left to wait for: goes on at once
  a.Effect(kShake);
  // The fireflies once more, stopped, and stopped by the removal form.
  a.Part('A', 0, Sjis("蛍.舞う")).Part('A', 's', Sjis("蛍.舞う")).Part('A', 's', Sjis("-蛍.舞う"));
  s.Say("ミドリ", "midori", "midori06", "「咲いた……！」/p");
  s.Say("ミドリ", "midori", "", "「また、一緒に見に来てくれる？」/n");
  // The second menu: two answers over the hill.
  a.DotText(22, Sjis("DATA\\約束.mbf"));
  a.Dot(5);
  a.Label(Sjis("約束する")).Dot(23);
  s.Say("ソラ", "sora", "sora05", "「うん。約束」");
  a.Jump(Sjis("結び"));
  a.Label(Sjis("考える")).Dot(23);
  s.Say("ソラ", "sora", "", "「……うん。やっぱり、約束する」");
  a.Label(Sjis("結び"));
  // A memory, told in replay mode: it returns at its replay point.
  a.Dot(30, Byte(1));
  a.Call(Sjis("@思い出"));
  a.Dot(30, Byte(0));
  s.Scene("BG\\丘夕", kFadeSlow, -40);
  a.Part('M', 0, Sjis("花.花"));
  a.Music('>', kTrackEvening);
  // The night falls behind the last page, which ends without a wait: with the sub-window switch
  // the windows are drawn again at the end of the transition, and the captured link word "[L",
  // typed as it stands, becomes a link word.
  s.Page({"帰り道、振り返ると温室に灯りがともっていた。", "星の下で、[L温室]が光っている。", "――第一話　おわり/n"});
  a.Dot(24);
  s.Scene("EV\\ev03", kFadeSlow);
  a.Dot(40);  // the page mark waits in the corner for a last click
  a.Sound(0, 0, "");  // every effect stops
  a.Music(' ', 0);    // and the music
  a.Part('M', 0, Sjis("-花.花"));  // the flower closes for the night
  a.DotText(19, Sjis("花.mbf"));
  a.Stop();  // the end: back to the title
  a.FileEnd().End();
  return a.Data();
}

// The other evening, when the sprout was left alone: a short night on the hill.
std::vector<uint8_t> Night(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.Music(' ', kTrackEvening);
  s.Scene("EV\\ev03", kCrossFade);
  s.Page({"その夜、芽はまだ眠ったままだった。", "二人は丘の上で、星を数えた。"});
  s.Say("ソラ", "sora", "", "「明日は、咲くかな」");
  s.Say("ミドリ", "midori", "", "「きっとね」");
  s.Narration("――第一話　おわり");
  a.Music(' ', 0);
  a.Stop();
  a.FileEnd().End();
  return a.Data();
}

// A memory of the day the seed was planted; in replay mode it returns at its replay point.
std::vector<uint8_t> Memory(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  s.Scene("EV\\ev02", kFadeMedium);
  s.Narration("七日前、二人でこの種をまいた日のこと。");
  s.Say("ミドリ", "midori", "", "「ちゃんと芽が出るかな」");
  a.Dot(36);  // the replay ends here
  s.Say("ソラ", "sora", "", "「出るよ。ミドリが育てるんだもん」");
  a.Return();
  a.End();
  return a.Data();
}

// Scenes of the recollection: "回想A1" replays the sprout, with the event picture in layer 0
// (which the gallery then counts as seen); "＋回想A1" is only entered, to mark the scene reached.
std::vector<uint8_t> SproutScene(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.DotText(18, "NAMES.mbf");
  a.Layout(Sjis("イベント"));
  a.Music(' ', kTrackMorning);
  s.Scene("EV\\ev01", kCrossFade);
  s.Narration("小さな緑が、土を押しのけて顔を出していた。");
  s.Say("ミドリ", "midori", "", "「やっと会えたね」");
  a.FileEnd().End();
  return a.Data();
}

std::vector<uint8_t> SceneMark() {
  ScenarioAssembler a;
  a.FileEndFF().End();  // back to the caller at once
  return a.Data();
}

// Name tables of the flags and registers: one name per line, in index order.
std::vector<uint8_t> NameTable(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += Sjis(n) + "\r\n";
  return {text.begin(), text.end()};
}

}  // namespace

std::string FirstScenarioFile() { return Sjis("スタート"); }

std::vector<Entry> MakeScenario(const Sounds& sounds) {
  uint32_t id = 1;
  std::vector<Entry> out;
  out.push_back({FirstScenarioFile(), Start(sounds, id)});
  out.push_back({Sjis("書庫"), ReadingRoom(sounds, id)});
  out.push_back({Sjis("温室の奥"), BackRoom(sounds, id)});
  out.push_back({Sjis("夕暮れ"), Dusk(sounds, id)});
  out.push_back({Sjis("アルバム"), Album(sounds, id)});
  out.push_back({Sjis("思い出"), Memory(sounds, id)});
  out.push_back({Sjis("星空"), Night(sounds, id)});
  out.push_back({Sjis("回想A1"), SproutScene(sounds, id)});
  out.push_back({Sjis("＋回想A1"), SceneMark()});
  out.push_back({"FlgTbl", NameTable({"未使用", "芽を見た", "水をあげた", "図鑑を読んだ", "日記を読んだ"})});
  out.push_back({"RegTbl", NameTable({"未使用", "訪問回数", "日数", "選んだ鉢"})});
  return out;
}

}  // namespace sample
