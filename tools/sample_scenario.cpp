// The sample game's scenario, written with the scenario assembler. The text is UTF-8 here and
// becomes Shift-JIS when the records are written.
//
// Story: ミドリ keeps the greenhouse on the hill; her friend ソラ comes by on the morning a
// seed they planted together finally opens.
//
// Files: "スタート" (the first scene and the frame of the story), "書庫" (the reading room,
// called from "スタート" and returning to it) and "夕暮れ" (the last scene, jumped to); the
// recollection's scene "回想A1" and its mark "＋回想A1" (called from "スタート").
#include <string>
#include <vector>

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
constexpr int16_t kRegVisits = 1;      // how many times ソラ came by
constexpr int16_t kRegDay = 2;         // the day of the story

// Transition types.
constexpr int16_t kCut = 0;
constexpr int16_t kCrossFade = 1;
constexpr int16_t kRule = 60;

// Screen effects.
constexpr int16_t kShake = 0;
constexpr int16_t kShowBackground = 2;
constexpr int16_t kWhiteFlash = 3;

// Writes the records of the story; every line gets its text id, so read marks work.
class Story {
 public:
  Story(const Sounds& sounds, uint32_t& nextId) : sounds_(sounds), nextId_(nextId) {}

  ScenarioAssembler& a() { return a_; }

  // A line of narration: no name plate, no face.
  Story& Narration(const std::string& text) {
    a_.TextId(nextId_++).Speaker("", "").Text(Sjis(text)).PageEnd();
    return *this;
  }
  // A spoken line: name plate, face and voice (the key of a voice of the pack, or "").
  Story& Say(const std::string& name, const std::string& face, const std::string& voice, const std::string& text) {
    a_.TextId(nextId_++).Speaker(Sjis(name), face);
    if (!voice.empty()) a_.Voice(VoiceReference(voice));
    a_.Text(Sjis(text)).PageEnd();
    return *this;
  }
  // Several lines of one page, each its own text record; the page ends after the last.
  Story& Page(const std::vector<std::string>& lines) {
    a_.TextId(nextId_++).Speaker("", "");
    for (const std::string& l : lines) a_.Text(Sjis(l));
    a_.PageEnd();
    return *this;
  }
  // A background: layer 0 loaded and shown with a transition.
  Story& Scene(const std::string& picture, int16_t transition) {
    a_.Layer(0, 0, 0, Sjis(picture)).Transition(transition);
    return *this;
  }

 private:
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

// The first file: the morning in the greenhouse.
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
  s.Narration("じょうろの水が、土の上に細い線を描いていく。/cふと、鉢のひとつに目が止まった。");
  s.Say("ミドリ", "midori", "midori02", "「あれ……？　この鉢、土が少し盛り上がってる」");

  // The sprout, shown over the greenhouse.
  a.Layer(1, 0, 0, Sjis("EV\\芽吹き")).Transition(kCrossFade);
  a.Flag('+', kFlagSawSprout);
  a.Call(Sjis("@＋回想A1"));  // from here on the recollection offers this scene
  a.Wait(30);
  s.Narration("小さな緑が、土を押しのけて顔を出していた。[22めぶ]芽吹きの朝だ。");
  a.Sound(100, 0, "door.wav");
  s.Say("ソラ", "sora", "sora01", "「ミドリー！　来たよー！」");
  s.Say("ミドリ", "midori", "midori03", "「ソラ、見て！　あの種、やっと芽が出たの」/n");
  a.PageEnd();  // the page above ended with "/n": this page end does not wait

  // Off to the reading room, then back here.
  a.Call(Sjis("@書庫"));
  a.Label("back");
  a.IfFlag('+', kFlagSawSprout).Jump(Sjis("@夕暮れ")).Else();
  s.Narration("芽はまだ出ていない。");
  a.Endif();
  a.FileEnd().End();
  return a.Data();
}

// The reading room: the two friends look the plant up in an old book.
std::vector<uint8_t> ReadingRoom(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.Layer(10, 0, 0, Sjis("RULE\\渦"));
  a.Layer(0, 0, 0, Sjis("BG\\書庫"));
  a.Layer(1, 0, 0, Sjis("CH\\ミドリ"));
  a.Layer(2, 0, 0, Sjis("CH\\ソラ"));
  a.Transition(kRule);
  s.Page({"温室の奥の書庫には、古い図鑑が並んでいる。", "二人は背表紙を指でなぞりながら、あの種の名前を探した。"});
  s.Say("ソラ", "sora", "sora02", "「あった。<14ゆめみどり>夢見鳥……じゃなくて、ゆめみどり草だって」/r");
  a.IfSeenForm(Sjis("スタート"));  // always true here: the story began there
  a.TimerStart().TimerWait(500);
  a.Endif();
  s.Narration("七日目の夕方に、一度だけ花を開くという。");
  a.FileEnd().End();  // back to the caller
  return a.Data();
}

// The last scene: the hill at dusk.
std::vector<uint8_t> Dusk(const Sounds& sounds, uint32_t& id) {
  Story s(sounds, id);
  ScenarioAssembler& a = s.a();
  a.HostCommand("Movie");  // the game's movie: the sun goes down over the hill
  a.Music('<', kTrackEvening);
  // The hill comes in from below: layer 0 starts 40 pixels low and slides up into place.
  a.Layer(0, 0, 40, Sjis("BG\\丘夕")).Transition(kCrossFade);
  a.Dot(42, Cat({ScenarioAssembler::S16(0), ScenarioAssembler::S16(0), ScenarioAssembler::S16(0),
                 ScenarioAssembler::S16(-2)}));
  // The flower opens: a white flash, the petals unfolding, then the flower itself revealed in
  // strips and kept as a part; fireflies play over the hill until they go out.
  a.DotText(18, Sjis("花.mbf"));
  a.Effect(kWhiteFlash).Effect(kShowBackground);
  a.Dot(35, Cat({{uint8_t('x')}, ScenarioAssembler::Str(Sjis("ANIM\\開花"))}));
  a.Part('M', 'H', Sjis("花.花"));
  a.Part('M', 0, Sjis("花.花"));
  a.Part('A', 'w', Sjis("蛍.舞う"));
  a.Effect(kShake);
  s.Page({"帰り道、振り返ると温室に灯りがともっていた。"});
  s.Say("ソラ", "sora", "", "「七日後、また来るね」");
  s.Say("ミドリ", "", "", "「うん。約束」");
  a.Music('>', kTrackEvening);
  s.Narration("――第一話　おわり");
  a.Dot(40);  // the page mark waits in the corner for a last click
  a.Sound(0, 0, "");  // every effect stops
  a.Music(' ', 0);    // and the music
  a.FileEnd().End();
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
  a.FileEnd().End();  // back to the caller at once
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
  out.push_back({Sjis("夕暮れ"), Dusk(sounds, id)});
  out.push_back({Sjis("回想A1"), SproutScene(sounds, id)});
  out.push_back({Sjis("＋回想A1"), SceneMark()});
  out.push_back({"FlgTbl", NameTable({"未使用", "芽を見た"})});
  out.push_back({"RegTbl", NameTable({"未使用", "訪問回数", "日数"})});
  return out;
}

}  // namespace sample
