// The scenario player's fuzz run, shared by two targets: arbitrary bytes as the first file of a
// scenario archive, run for a bounded number of frames with clicks, keys and the wheel fed in on
// a fixed schedule, with a silent sound library. A second file ("sub") gives jumps and calls
// somewhere to go; small picture and data archives give layers, windows, faces, cursors and
// sound effects something to load.
//
// The including target sets kRender first: true runs the player on a compositor with the
// built-in text layouts and scripted glyphs (everything drawn); false runs the record walker
// alone, on a player without a compositor, many times faster.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "graphics/txtlayout.h"
#include "platform/messages.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "screens/title.h"
#include "seeds.h"
#include "support/arcg_writer.h"
#include "support/bal_writer.h"
#include "support/fake_glyphs.h"
#include "support/fake_sound.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"
#include "support/scenario_assembler.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"

namespace {

using testsupport::ScenarioAssembler;
using Bytes = std::vector<uint8_t>;

// Frames of one run; a click every few of them lets waits end.
constexpr int kSteps = 200;
// Records one frame may run. A loop without a wait runs the whole bound every frame, and at
// the program's bound of 65536 a loop of picture loads or file jumps takes minutes.
constexpr int kRecordsPerStep = 256;
constexpr int32_t kGlyphCache = 32;
// Half the game's screen: each run makes and clears every work surface, and the time goes there.
constexpr int32_t kScreenWidth = 400, kScreenHeight = 300;

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kEvent = "\x83\x43\x83\x78\x83\x93\x83\x67";                       // イベント
const std::string kSub = "\x83\x54\x83\x75";                                         // サブ
const std::string kClick = "\x83\x4e\x83\x8a\x83\x62\x83\x4e";                       // クリック
const std::string kA = "\x82\xa0", kI = "\x82\xa2", kKanji = "\x8a\xbf\x8e\x9a";     // あ い 漢字

Bytes Picture(int32_t w, int32_t h, int bits, int16_t x = 0, int16_t y = 0, bool bc = false) {
  testsupport::PictureSpec spec;
  spec.width = w;
  spec.height = h;
  spec.bits = bits;
  spec.x = x;
  spec.y = y;
  return bc ? testsupport::WriteBC(spec) : testsupport::WriteBM(spec);
}

Bytes CursorFile() {
  balwriter::Table table;
  table.Sequences.push_back({kClick, {{balwriter::kImage, 0, 2}, {balwriter::kLoop, 0, 0}}});
  table.Sequences.push_back({"A1", {{balwriter::kImage, 1, 3}, {balwriter::kHold, 0, 0}}});
  table.Cells.push_back({"C1", {{0, 1, 2}}});
  balwriter::Library lib;
  lib.Images.push_back(balwriter::Image8(4, 4, Bytes(16, 1), {0x000000, 0xFF0000}));
  lib.Images.push_back(balwriter::Image32(2, 2, Bytes(16, 200)));
  return balwriter::WriteBal(table, lib);
}

// The second scenario file: labels to jump to, a called part that returns, an end.
Bytes SubFile() {
  ScenarioAssembler a;
  a.Label("a").TextId(9000).Text(kA + kI).PageEnd().FileEnd();
  a.Label("b").Flag('+', 3).Register('+', 2, 1).Return();
  a.Label("c").Jump("@main").End();
  return a.Data();
}

// Archives on disk for the whole fuzzing run; the scenario archive is written for each input.
struct Files {
  testsupport::TempFolder folder{"zarel_fuzz_player"};
  std::string dir = folder.Path(), scenario, pictures, data, voices;

  Files() {
    scenario = dir + "/Zarel.scb";
    pictures = dir + "/Zarel.BMX";
    data = dir + "/Zarel.arc";
    voices = dir + "/Zarel.VPK";
    testsupport::WriteBytes(pictures, testsupport::BuildArcg({
                                          {"EV", "A01", Picture(40, 30, 24, 10, 20)},
                                          {"EV", "A02", Picture(24, 16, 32, 380, 290)},
                                          {"BG", "B01", Picture(32, 32, 24, 0, 0, true)},
                                          {"BG", "B02", Picture(16, 8, 8)},
                                          {"EFF", "R01", Picture(64, 48, 8)},
                                          {"", "BAD", testsupport::Bytes("BM not a picture")},
                                      }));
    const std::vector<testsupport::MbfPicture> set = {{kA, Picture(20, 10, 32, 15, 200)},
                                                      {"n", Picture(30, 12, 32, 40, 40)},
                                                      {"f", Picture(30, 12, 24, 40, 40)}};
    testsupport::WriteBytes(data, testsupport::BuildArcg({
                                      {"DATA", "Cursor.bal", CursorFile()},
                                      {"DATA", "MainWin.bmp", Picture(400, 88, 32, 0, 212)},
                                      {"DATA", "N_SEL.BMP", Picture(120, 16, 32)},
                                      {"DATA", "SET1.mbf", testsupport::WriteMBF(set)},
                                      {"DATA", "ANIM.bal", CursorFile()},
                                      {"DATA", "ANIM", CursorFile()},
                                      {"FACE", "F01.bmp", Picture(12, 12, 32, 350, 220)},
                                      {"SE", "S01", MakeToneWav(440, 10)},
                                  }));
    testsupport::WriteBytes(voices, Bytes(256, 0x55));
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Message boxes answered at once and only counted: a scenario may show the same message in
// every record of a loop.
class QuietMessages : public platform::MessageBoxes {
 public:
  platform::MessageAnswer Show(const std::string&, const std::string&, platform::MessageButtons buttons) override {
    ++shown;
    return buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::Yes : platform::MessageAnswer::Ok;
  }
  int shown = 0;
};

std::unique_ptr<TArcLoad> OpenArchive(const std::string& path, QuietMessages& messages) {
  auto arc = std::make_unique<TArcLoad>(&messages);
  if (!arc->Open(path)) return nullptr;
  return arc;
}

// The player's layouts from the program's table (the settings and save-screen layouts after it
// left out), at half the size to fit the half-size screen, and a framed "サブ"; one font size,
// since every glyph cache costs its run time.
tagLAYOUTROW HalfSize(tagLAYOUTROW row) {
  row.Size = 10;
  row.X /= 2;
  row.Y /= 2;
  row.LineSpacing /= 2;
  row.PictureX /= 2;
  row.PictureY /= 2;
  return row;
}
const tagLAYOUTROW kSubLayout = {"\x83\x54\x83\x75", 10, 5, 5, 8, 1, 0, 0, 0, 14, 8, "N_SEL.BMP", 150, 50, nullptr};  // サブ

void Layouts(TDIBBox& box, TArcLoad& data) {
  box.MainFont->Name = kGothic;
  box.MainFont->Height = -10;
  box.CreateMainFontCache(kGlyphCache);
  for (const tagLAYOUTROW* row = TextLayoutTable; row->Name && std::string(row->Name) != titlescreen::kSettingsLayout; ++row)
    box.AddTextLayout(HalfSize(*row), kGothic, &data, kGlyphCache);
  box.AddTextLayout(kSubLayout, kGothic, &data, kGlyphCache);
}

// One frame's input from the fixed schedule.
void FeedInput(TScnPlay& p, int step) {
  const int32_t x = (step * 37) % kScreenWidth, y = (step * 53) % kScreenHeight;
  if (step % 4 == 3) p.MouseDown(0, 0, x, y);
  if (step % 7 == 2) p.MouseMove(0, x, y);
  if (step % 41 == 40) p.MouseDown(1, 0, kScreenWidth / 2, kScreenHeight / 2);
  if (step % 29 == 28) p.KeyDown(0x0D, 0);
  if (step % 31 == 30) p.KeyDown(0x28, 0);
  if (step % 67 == 20) p.KeyDown(0x11, 0);
  if (step % 67 == 30) p.KeyUp(0x11, 0);
  if (step % 53 == 52) {
    p.WheelUp();
    p.WheelDown();
  }
  if (step % 4 == 0) p.MouseUp(0, 0, x, y);
  // The window menu's backlog item; a right click closes the view again.
  if (step % 89 == 60 && p.Running && !p.Suspended) p.OpenBacklog();
}

// ---------------------------------------------------------------- seeds

ScenarioAssembler::Bytes VoiceRef(uint8_t kind, uint32_t size, uint32_t offset) {
  Bytes ref(20, 0);
  ref[8] = 3;
  ref[10] = kind;
  for (int i = 0; i < 4; ++i) {
    ref[size_t(12 + i)] = uint8_t(size >> (8 * i));
    ref[size_t(16 + i)] = uint8_t(offset >> (8 * i));
  }
  return ref;
}

// A short page before and after each record, so the record runs inside a real scene.
Bytes Around(const std::function<void(ScenarioAssembler&)>& body) {
  ScenarioAssembler a;
  a.TextId(1).Text(kA).PageEnd();
  body(a);
  a.TextId(2).Text(kI).PageEnd().End();
  return a.Data();
}

std::vector<Bytes> Seeds() {
  using A = ScenarioAssembler;
  std::vector<std::function<void(A&)>> kinds = {
      [](A& a) { a.Nop().Notify(5); },
      [](A& a) { a.TextId(70000).Text("/c" + kA + "/p" + kI + "/n/r/l[12" + kA + kI + "]" + kKanji + "<21" + kA + ">"); },
      [](A& a) { a.Layout(kSub).TextId(3).Text(kKanji).PageEnd().Layout("-" + kSub).Layout(""); },
      [](A& a) { a.Layout("\x83\x43\x83\x78\x83\x93\x83\x67\x96\xbc\x91\x4f").TextId(4).Text(kA).Text(kI).PageEnd().Layout(kEvent); },
      [](A& a) { a.Layer(0, 0, 0, "EV\\A01").Layer(1, 5, 5, "BG\\B01").Layer(2, 0, 0, "BG\\B02").Transition(1); },
      [](A& a) { a.Layer(0, 0, 0, "EV\\A02").Layer(10, 0, 0, "EFF\\R01").Transition(60).Layer(1, 0, 0, "").Transition(0); },
      [](A& a) { a.Layer(0, 0, 0, "BAD").Layer(3, 0, 0, "missing").Transition(23); },
      [](A& a) { a.Effect(1).Effect(2).Effect(3); },
      [](A& a) { a.Title("T").Flag('+', 1).Flag('-', 1).Register('=', 2, 7).Register('+', 2, -9).Register('-', 5000, 1); },
      [](A& a) { a.Part('O', 'x', "C1").Part('A', 'L', "A1").Part('M', 'x', "SET1").Part('A', 'W', "-A1"); },
      [](A& a) { a.HostCommand("OpenMenu").HostCommand("AutoSave").HostCommand(""); },
      [](A& a) { a.Button(50, 50, "L0", "@sub:a", "AANIM").MultiCellButton(3, "ANIM.C1", "@sub:a", "L1")
                     .MultiCellButton(4, "CURSOR.C1", "x", "L2").Dot(DotChoiceWait); },
      [](A& a) { a.Speaker(kA, "F01").TextId(5).Text(kI).PageEnd().Speaker("", "").Speaker(kKanji, "none"); },
      [](A& a) { a.Wait(0).Wait(3).Wait(-2); },
      [](A& a) { a.Sound(80, 1, "S01.wav").Sound(-5, 0, "S01.wav").Sound(0, 0, "").Sound(50, 0, "none"); },
      [](A& a) { a.Music('x', 3).Music('>', 3).Music('<', 4).Music('x', 0); },
      [](A& a) { a.Jump("x").Label("x").Jump("@sub:a").Call("@sub:b").Jump("nolabel").Call("@nofile"); },
      [](A& a) { a.Call("@sub:b").Call("@sub:a").FileEndFF(); },
      [](A& a) { a.ButtonOrigin(100, 100, 0, 40).Button(10, 10, "L1", "@sub:a", "MDATA\\SET1.mbf").Button(10, 50, "L2", "x", "\x91\x49\x91\xf0\x83\x70\x83\x6c\x83\x8b")
                     .Button(10, 90, "L3", "@sub:c", "OCURSOR")
                     .Button(0, 0, "-L1", "", "").Dot(DotChoiceWait).ClearButtons(); },
      [](A& a) { a.Choice(kA, "@sub:a").Choice(kI, "@sub:c").Dot(DotChoiceWait); },
      [](A& a) { a.Voice(VoiceRef(0, 16, 8)).Voice(VoiceRef(0xFF, 0, 0)).TextId(6).Text(kA).PageEnd(); },
      [](A& a) { a.IfFlag('+', 1).Text(kA).Else().Text(kI).Endif().IfRegister('R', '<', '=', 2, 3, true).Endif(); },
      [](A& a) { a.IfSeenForm("sub").Endif().Dot(DotIfSeen, A::Str("main")).Endif().Dot(DotIfNotSeen, A::Str("sub")); },
      [](A& a) { a.MenuValue(3).TimerStart().TimerWait(50).TimerWait(2000000); },
      [](A& a) { a.Dot(DotHideWindow).Dot(DotShowWindow).Dot(DotTransitionsOff).Layer(0, 0, 0, "EV\\A01").Transition(1)
                     .Dot(DotTransitionsOn).Dot(DotReopenWindow).Dot(DotWindowFade); },
      [](A& a) { a.DotText(DotPreloadSet, "DATA\\SET1.mbf").DotText(DotReleaseSet, "DATA\\SET1.mbf").DotText(DotOpenMenu, "DATA\\SET1.mbf")
                     .DotText(DotCheckItem, "x").DotText(DotUncheckItems, "*x").DotText(DotDisableItem, "ALL")
                     .DotText(DotMenuPart, "x").Dot(DotCloseMenu); },
      [](A& a) { a.Dot(DotGalleryMode, {1}).Dot(DotReplayMode, {1}).Dot(DotReplayReturn).DotText(DotMovie, "m")
                     .DotText(DotFrameAnimation, "DATA\\ANIM.bal").Dot(DotLayerSwap).Dot(DotCornerWait); },
      [](A& a) { a.Layer(0, 0, 0, "EV\\A01").Transition(0).Dot(DotMoveLayer, Bytes{50, 0, 20, 0, 5, 0, 3, 0})
                     .Dot(DotAnimationWait).Dot(DotHideWindows); },
      [](A& a) { a.Filler(':', 200).RecordWithLength(40, 9, A::Str(kA)).Unterminated(9, kKanji).Record(0x80, {1, 2}); },
      [](A& a) { a.Stop(); },
  };
  std::vector<Bytes> seeds;
  for (const auto& k : kinds) seeds.push_back(Around(k));

  // A scene like the sample game's: a background, a speaker with a voice, pages, a choice
  // that jumps, a call that returns, flags and an IF, the end.
  A s;
  s.Title("scene").Music('x', 1).Layer(0, 0, 0, "BG\\B01").Layer(1, 100, 80, "EV\\A01").Transition(1);
  for (uint32_t id = 10; id < 14; ++id) {
    s.TextId(id).Speaker(kA, "F01");
    if (id % 2) s.Voice(VoiceRef(0, 32, uint32_t(id * 4)));
    s.Text(kKanji + kA + "/c" + kI).PageEnd();
  }
  s.Sound(100, 0, "S01.wav").Call("@sub:b").IfFlag('+', 3).TextId(20).Text(kI + kI).PageEnd().Endif();
  s.Choice(kA, "left").Choice(kI, "@sub:a").Dot(DotChoiceWait);
  s.Label("left").Layer(0, 0, 0, "EV\\A02").Transition(17).TextId(21).Text(kA).PageEnd().Wait(5).FileEnd();
  seeds.push_back(s.End().Data());
  return seeds;
}

}  // namespace


inline int RunScenario(const uint8_t* data, size_t size) {
  Files& files = TheFiles();
  if (files.dir.empty()) return 0;
  if (!testsupport::WriteScenarioArchive(files.scenario, {{"main", Bytes(data, data + size)}, {"sub", SubFile()}}))
    return 0;

  std::srand(1);  // the row jitter of one transition type draws from rand
  QuietMessages messages;
  FakeSoundLibrary sound;
  FakeGlyphs glyphs;
  glyphs.fallback = FakeGlyphs::Block(6, 6, 63, 1, 10, 8);
  {
    // The compositor outlives the player, which hands its units back to it.
    std::unique_ptr<TDIBBox> box;
    auto dataArchive = OpenArchive(files.data, messages);
    if (!dataArchive) return 0;
    if (kRender) {
      box = std::make_unique<TDIBBox>();
      box->Glyphs = &glyphs;
      box->CreateScreen(kScreenWidth, kScreenHeight);
      Layouts(*box, *dataArchive);
    }
    TScnPlay player;
    player.Messages = &messages;
    player.Sound = &sound;
    if (box) player.AttachBox(box.get());
    player.ScenarioArchive = OpenArchive(files.scenario, messages);
    player.DataArchive = std::move(dataArchive);
    player.PictureArchive = OpenArchive(files.pictures, messages);
    player.SetVoicePack(files.voices);
    // The settings the user may have chosen, picked by the input so that each input always
    // runs with the same ones.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    const int32_t speeds[] = {1, 0, 3, 1};
    player.SetTextSpeed(speeds[hash & 3]);
    player.SetAutoTextSpeed(int32_t(hash >> 2 & 3));
    player.SetAutoPageWait(int32_t(hash >> 4 & 7));
    player.SetScreenEffect(int32_t(hash >> 7 & 3));
    player.SetSkipMode((hash >> 9 & 1) != 0);
    player.StartupLatch = true;
    player.RecordsPerStep = kRecordsPerStep;
    player.OnHostCommand = [](const std::string&) { return 0; };
    player.OnMovie = [](const std::string&) { return 0; };
    player.OnFileChange = [](const std::string&) { return 0; };
    player.OnSkipModeCancel = [](int32_t) { return 1; };
    player.OnScenarioEnd = [](int32_t) {};

    if (player.StartScenario("main")) {
      if (hash >> 10 & 1) player.SetAutoMode(true);
      for (int step = 0; step < kSteps && player.Running; ++step) {
        FeedInput(player, step);
        player.Step(true);
        sound.Clear();  // the fakes' records only grow
        glyphs.calls.clear();
      }
    }
    player.StopScenario();
  }
  return 0;
}
