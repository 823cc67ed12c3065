// Save files: what the writer puts where, a game saved during play and loaded into a fresh
// player, and damaged files that the loader refuses without touching the game.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "player/choices_support.h"
#include "save/save.h"

using platform::GetS16;
using platform::GetU32;
using platform::GetS32;
using platform::PutS32;
using platform::PutU32;

namespace {

using namespace choicetest;

const std::string kLongTitle(80, 'T');

testsupport::ScenarioAssembler ThreeButtons() {
  testsupport::ScenarioAssembler a;
  a.ButtonOrigin(200, 100, 0, 60)
      .Button(0, 0, kYes, "one", kPanel)
      .Button(0, 0, kNo, "two", kPanel)
      .Button(0, 0, "third", "three", kPanel)
      .Dot(DotChoiceWait)
      .Wait(0)
      .Label("one")
      .Flag('+', 1)
      .Wait(0)
      .Label("two")
      .Flag('+', 2)
      .Wait(0)
      .Label("three")
      .Flag('+', 3)
      .Wait(0)
      .End();
  return a;
}

class SaveTest : public ChoicesTest {
 protected:
  void SetUp() override {
    ChoicesTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string base = ::testing::TempDir() + "save_" + std::to_string(::getpid()) + "_" + info->name();
    savePath = base + ".Sav";
    picturePath = base + ".bmx";
    ASSERT_TRUE(testsupport::WriteBytes(
        picturePath, testsupport::BuildArcg({{"", "BG01", SolidBM(50, 40, 10, 20, 0xC02010)}})));
  }
  void TearDown() override {
    ::unlink(savePath.c_str());
    ::unlink(picturePath.c_str());
    ChoicesTest::TearDown();
  }

  std::unique_ptr<TArcLoad> Open(const std::string& p) {
    auto arc = std::make_unique<TArcLoad>(&messages);
    EXPECT_TRUE(arc->Open(p));
    return arc;
  }

  // The three text buttons on a scene with one layer, registers, flags and a backlog.
  void PlayToChoice() {
    Start(ThreeButtons());
    RunToChoice();
    player.PictureArchive = Open(picturePath);
    tagLAYERINFO& layer = player.State.Layers[0];
    std::strcpy(layer.Name, "BG01");
    layer.State = 1;
    layer.X = 100;
    layer.Y = 200;
    player.Registers[5] = -77;
    player.Flags[3] = 1;
    player.AddBacklogLine("line one");
    player.AddBacklogLine("/");
    player.SaveTitle = "Chapter";
  }

  std::vector<uint8_t> FileBytes() {
    std::ifstream f(savePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  std::string savePath, picturePath;
};

// Where the state block stands in the file.
constexpr size_t kState = save::kStateOffset;

TEST_F(SaveTest, FileLayoutOfAGameWithoutCalls) {
  PlayToChoice();
  player.SaveTitle = kLongTitle;
  player.MusicTrack = 4;
  player.SaveGame(savePath);
  const auto f = FileBytes();
  ASSERT_EQ(f.size(), save::FileSizeFor(0));
  EXPECT_EQ(std::memcmp(&f[save::kMagicOffset], "ZRL1", 4), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[save::kTitleOffset])), std::string(save::kTitleSize - 1, 'T'));
  // The preview: three choice labels, length byte, code 9, text, zero; one more zero.
  const uint8_t* p = &f[save::kPreviewOffset];
  EXPECT_EQ(p[0], 3);
  size_t off = 1;
  for (const std::string& label : {kYes, kNo, std::string("third")}) {
    EXPECT_EQ(p[off], label.size() + 3);
    EXPECT_EQ(p[off + 1], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + off + 2)), label);
    off += label.size() + 3;
  }
  EXPECT_EQ(p[off], 0);
  EXPECT_EQ(std::memcmp(&f[save::kPaletteOffset], box.TextPalette, save::kPaletteSize), 0);
  EXPECT_EQ(GetS16(&f[save::kRegistersOffset + 2 * 5]), -77);
  EXPECT_EQ(GetS16(&f[save::kRegistersOffset + 2 * (save::kRegisterCount - 1)]), 4);  // the music track
  EXPECT_EQ(player.Registers[1023], 4);
  EXPECT_EQ(f[save::kFlagsOffset + 3], 1);
  EXPECT_EQ(GetU32(&f[save::kBacklogCountOffset]), uint32_t(player.BacklogCount));
  EXPECT_EQ(GetS32(&f[kState + SavedStateBlock::kSavedPlayModeOffset]), PlayChoice);
  EXPECT_EQ(GetS32(&f[kState + SavedStateBlock::kButtonCountOffset]), 3);
  EXPECT_EQ(GetS32(&f[kState + SavedStateBlock::kCallEntriesOffset]), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[save::kPositionOffset]), "main");
  EXPECT_EQ(GetS32(&f[save::kPositionOffset + save::kFileNameSize]), int32_t(player.ReadOffset()));
  EXPECT_TRUE(std::all_of(f.end() - save::kMenuRecordSize, f.end(), [](uint8_t b) { return b == 0; }));  // no script menu
  // The thumbnail is "Msg" scaled down: a screen of one colour gives that colour.
  testsupport::FillUnit(*player.Msg, 0x405060, 255);
  player.SaveGame(savePath);
  const auto g = FileBytes();
  EXPECT_EQ(g[save::kThumbOffset], 0x60);
  EXPECT_EQ(g[save::kThumbOffset + 1], 0x50);
  EXPECT_EQ(g[save::kThumbOffset + 2], 0x40);
  EXPECT_EQ(g[save::kThumbOffset + save::kThumbSize - 1], 0x40);
}

TEST_F(SaveTest, CallStackRecordsOldestFirst) {
  PlayToChoice();
  player.CallStack.push_back({"first", 12});
  player.CallStack.push_back({"second", 34});
  player.SaveGame(savePath);
  const auto f = FileBytes();
  ASSERT_EQ(f.size(), save::FileSizeFor(2));
  EXPECT_EQ(GetS32(&f[kState + SavedStateBlock::kCallEntriesOffset]), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[save::kCallStackOffset]), "first");
  EXPECT_EQ(GetS32(&f[save::kCallStackOffset + save::kFileNameSize]), 12);
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[save::kCallStackOffset + save::kPlaceRecordSize]), "second");
  EXPECT_EQ(GetS32(&f[save::kCallStackOffset + save::kPlaceRecordSize + save::kFileNameSize]), 34);
}

// A save that cannot be written tells the reader and leaves the file that was there whole.
TEST_F(SaveTest, AFailedSaveIsToldAndKeepsTheOldFile) {
  PlayToChoice();
  player.Messages = &messages;
  const std::string missing = ::testing::TempDir() + "no_such_folder_" + std::to_string(::getpid());
  ASSERT_TRUE(testsupport::WriteBytes(savePath, {'o', 'l', 'd'}));
  ::mkdir((savePath + ".tmp").c_str(), 0755);  // the temporary file cannot be made, as on a full disk
  for (const std::string& file : {missing + "/x.Sav", savePath}) {
    SCOPED_TRACE(file);
    messages.shown.clear();
    EXPECT_FALSE(player.SaveGame(file));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, save::kSaveFailed);
    EXPECT_EQ(player.Mode, PlayChoice);  // the game goes on
  }
  EXPECT_NE(::access(missing.c_str(), F_OK), 0);
  EXPECT_EQ(FileBytes(), (std::vector<uint8_t>{'o', 'l', 'd'}));
  ::rmdir((savePath + ".tmp").c_str());
  messages.shown.clear();
  EXPECT_TRUE(player.SaveGame(savePath));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SaveTest, RoundTripIntoAFreshPlayer) {
  PlayToChoice();
  player.SaveGame(savePath);

  TScnPlay fresh;
  fresh.Messages = &messages;
  fresh.AttachBox(&box);
  fresh.ScenarioArchive = Open(path);
  fresh.PictureArchive = Open(picturePath);
  fresh.Sound = &sound;
  testsupport::FillUnit(*fresh.Msg, 0x405060, 255);  // a screen of the run before
  ASSERT_TRUE(fresh.LoadGame(savePath));

  // The wait icons erase themselves from "Msg": it holds the loaded screen.
  const TDIBUnit& screen = *box.ScreenUnit;
  for (int y = 0; y < screen.Height; ++y)
    ASSERT_EQ(std::memcmp(fresh.Msg->ScanLine(y), screen.ScanLine(y), size_t(screen.Width) * 3), 0) << "row " << y;
  EXPECT_EQ(fresh.ScenarioName, "main");
  EXPECT_EQ(fresh.ReadOffset(), player.ReadOffset());
  EXPECT_EQ(fresh.Mode, PlayChoice);
  EXPECT_TRUE(fresh.Running);
  EXPECT_FALSE(fresh.Suspended);
  EXPECT_TRUE(fresh.SwallowNextPress);
  EXPECT_EQ(fresh.SaveTitle, "Chapter");
  EXPECT_EQ(fresh.Registers[5], -77);
  EXPECT_EQ(fresh.Flags[3], 1);
  EXPECT_EQ(fresh.BacklogCount, player.BacklogCount);
  EXPECT_EQ(fresh.BacklogWrite, player.BacklogWrite);
  EXPECT_EQ(std::memcmp(fresh.Backlog.get(), player.Backlog.get(), TScnPlay::kBacklogSize), 0);
  // The layer is drawn into "Bg" at its record's place plus the picture's own.
  ASSERT_NE(fresh.LayerUnits[0], nullptr);
  EXPECT_EQ(PixelOf(*fresh.Bg, 111, 221), 0xC02010u);
  EXPECT_EQ(PixelOf(*fresh.Bg, 105, 221), 0u);
  // The choices are on screen again and react as before.
  ASSERT_EQ(fresh.ButtonList.size(), 3u);
  EXPECT_EQ(fresh.ChoiceTexts, (std::vector<std::string>{kYes, kNo, "third"}));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fresh.ButtonList[i]->Left, player.ButtonList[i]->Left);
    EXPECT_EQ(fresh.ButtonList[i]->Top, player.ButtonList[i]->Top);
    EXPECT_EQ(fresh.ButtonList[i]->Target, player.ButtonList[i]->Target);
  }
  const tagSBUTTON& first = *fresh.ButtonList[0];
  EXPECT_GT(ScreenColourIn(first, kText15), 0u);
  fresh.SelectButton(fresh.ButtonList[1].get());
  for (int i = 0; i < 4; ++i) fresh.Step(false);
  EXPECT_EQ(fresh.Flags[2], 1);  // "two" sets flag 2
}

TEST_F(SaveTest, AfterALoadTheMusicOfRegister1023Plays) {
  PlayToChoice();
  player.MusicTrack = 5;
  player.SaveGame(savePath);
  player.MusicTrack = 0;
  ASSERT_TRUE(player.LoadGame(savePath));
  EXPECT_EQ(player.MusicTrack, 5);
}

// A quick load stops the game first, as the window menu's does: the animations, buttons and
// preloaded sets go before the file is read.
void QuickLoad(TScnPlay& player, const std::string& path) {
  player.StopScenario();
  ASSERT_TRUE(player.LoadGame(path));
}

// Presses until one is taken (the first press after a load is swallowed) and steps.
void ClickAt(TScnPlay& player, int32_t x, int32_t y) {
  player.MouseMove(0, x, y);
  for (int i = 0; i < 2; ++i) {
    player.MouseDown(0, 0, x, y);
    player.Step(false);
  }
}

TEST_F(SaveTest, TheOpenScriptMenuIsSavedAndOpenedAgainActiveOrNot) {
  // Items "Go" at (30, 40) and "Stay" at (30, 60), 10 x 10, red normal, green focused.
  Data({{"Data", "Menu.mbf",
         testsupport::WriteMBF({{"N_Go", SolidBM(10, 10, 30, 40, 0xC00000)},
                                {"F_Go", SolidBM(10, 10, 30, 40, 0x00C000)},
                                {"N_Stay", SolidBM(10, 10, 30, 60, 0xC00000)}})}});
  testsupport::ScenarioAssembler a;
  a.DotText(20, "Menu.mbf").Dot(DotChoiceWait).Label("Go").Flag('+', 1).Wait(0).Label("Stay").Flag('+', 2).Wait(0);
  Start(a);
  RunToChoice();
  player.MouseMove(0, 35, 45);
  player.Step(false);
  player.SaveGame(savePath);
  auto f = FileBytes();
  const uint8_t* rec = &f[f.size() - save::kMenuRecordSize];
  EXPECT_STREQ(reinterpret_cast<const char*>(rec), "Menu.mbf");
  EXPECT_EQ(rec[save::kMenuActiveOffset], 1);
  EXPECT_EQ(GetS32(rec + save::kMenuXOffset), 35);
  EXPECT_EQ(GetS32(rec + save::kMenuYOffset), 45);

  player.MouseMove(0, 300, 300);  // away from the menu: the load takes the stored point
  player.Step(false);
  QuickLoad(player, savePath);
  ASSERT_NE(player.ScriptMenu, nullptr);
  EXPECT_EQ(player.ScriptMenuName, "Menu.mbf");
  EXPECT_EQ(player.ScriptMenu->Focus, 0);
  EXPECT_EQ(At(35, 45), 0x00C000u);  // drawn focused
  EXPECT_EQ(At(35, 65), 0xC00000u);
  EXPECT_EQ(player.Mode, PlayChoice);
  ClickAt(player, 35, 45);
  EXPECT_EQ(player.Flags[1], 1);  // chosen again after the load

  // Saved inactive, it comes back drawn but choosing nothing.
  f[f.size() - save::kMenuRecordSize + save::kMenuActiveOffset] = 0;
  ASSERT_TRUE(testsupport::WriteBytes(savePath, f));
  player.Flags[1] = 0;
  QuickLoad(player, savePath);
  ASSERT_NE(player.ScriptMenu, nullptr);
  EXPECT_FALSE(player.ScriptMenu->Active);
  EXPECT_EQ(At(35, 45), 0x00C000u);
  ClickAt(player, 35, 45);
  EXPECT_EQ(player.Flags[1], 0);
  // A menu closed by the scenario leaves the record empty.
  player.CloseScriptMenu();
  player.SaveGame(savePath);
  const auto g = FileBytes();
  EXPECT_TRUE(std::all_of(g.end() - 76, g.end(), [](uint8_t b) { return b == 0; }));
}

// A menu over the whole screen takes the message window away; a load opens the menu again
// and leaves the window off, as it was, until text begins.
TEST_F(SaveTest, AWindowThatAWholeScreenMenuTookAwayStaysOffAfterALoad) {
  testsupport::MbfOptions options;
  options.base = SolidBM(800, 600, 0, 0, 0x405060);
  Data({{"Data", "Shelf.mbf", testsupport::WriteMBF({{"N_Go", SolidBM(10, 10, 300, 300, 0xC00000)}}, options)}});
  testsupport::ScenarioAssembler a;
  a.TextId(1).Text("hi").DotText(20, "Shelf.mbf").Dot(DotChoiceWait).Label("Go").Flag('+', 1).Wait(0);
  Start(a);
  for (int i = 0; i < 200 && player.Mode != PlayChoice; ++i) player.Step(false);
  ASSERT_EQ(player.Mode, PlayChoice);
  ASSERT_EQ(player.State.WindowCount, 1);
  EXPECT_EQ(At(100, 20), 0x405060u);  // the menu's background where the window was
  player.SaveGame(savePath);

  QuickLoad(player, savePath);
  ASSERT_NE(player.ScriptMenu, nullptr);
  EXPECT_FALSE(player.WindowShown);
  EXPECT_EQ(At(100, 20), 0x405060u);
  EXPECT_EQ(At(305, 305), 0xC00000u);
  ClickAt(player, 305, 305);
  EXPECT_EQ(player.Flags[1], 1);
}

// The save holds no text id: it is the one in front of the page's text in the file, which a
// jump may have brought from a place before later text ids.
TEST_F(SaveTest, TheTextIdOfThePageOnTheScreenComesBackWithItsReadMark) {
  testsupport::ScenarioAssembler a;
  a.Jump("B")
      .Label("A").TextId(3).Text("three").Jump("C")
      .Label("B").TextId(4).Text("four").Jump("A")
      .Label("C").Dot(DotChoiceWait).Wait(0);
  Start(a);
  for (int i = 0; i < 200 && player.Mode != PlayChoice; ++i) player.Step(false);
  ASSERT_EQ(player.Mode, PlayChoice);
  ASSERT_EQ(player.TextId, 3u);
  player.SaveGame(savePath);
  for (const bool read : {true, false}) {
    if (!read) player.ReadMarks[0] = 0;
    player.TextId = 0;
    player.TextRead = !read;
    QuickLoad(player, savePath);
    EXPECT_EQ(player.TextId, 3u);
    EXPECT_EQ(player.TextRead, read);
  }
}

// The save does not hold the second script menu; the '.22' that opened it and no '.23' closed
// lies before the read position, and the load opens it again, so that it can be chosen on.
TEST_F(SaveTest, TheSecondScriptMenuOpenAtTheSaveIsOpenedAgain) {
  Data({{"", "Two.mbf", testsupport::WriteMBF({{"N_Go", SolidBM(10, 10, 30, 40, 0xC00000)}})},
        {"", "Old.mbf", testsupport::WriteMBF({{"N_Old", SolidBM(10, 10, 60, 40, 0x00C000)}})}});
  testsupport::ScenarioAssembler a;
  a.DotText(DotOpenMenu2, "Old.mbf").Dot(DotCloseMenu2).DotText(DotOpenMenu2, "Two.mbf").Dot(DotChoiceWait)
      .Label("Go").Dot(DotCloseMenu2).Flag('+', 1).Wait(0);
  Start(a);
  RunToChoice();
  player.SaveGame(savePath);
  QuickLoad(player, savePath);
  ASSERT_NE(player.ScriptMenu2, nullptr);
  EXPECT_EQ(player.ScriptMenu2->Path, "Two.mbf");
  EXPECT_EQ(At(35, 45), 0xC00000u);
  EXPECT_NE(At(65, 45), 0x00C000u);  // the menu closed before it stays closed
  ClickAt(player, 35, 45);
  EXPECT_EQ(player.Flags[1], 1);
  EXPECT_EQ(player.ScriptMenu2, nullptr);
}

TEST_F(SaveTest, AnimatedButtonsPartsAndPreloadedSetsComeBackAfterAQuickLoad) {
  // "Star": an animated button over cell "a" (100, 100); "Fly": a part animation file; "Pics": a
  // preloaded set with a picture part at (400, 300).
  Data({{"DATA", "Star", TwoCellFile()},
        {"PAnm", "Fly.bal", TwoCellFile()},
        {"", "Pics.mbf", testsupport::WriteMBF({{"pic", SolidBM(20, 20, 400, 300, 0x3060C0)}})}});
  testsupport::ScenarioAssembler a;
  a.DotText(DotPreloadSet, "Pics.mbf")
      .Part('M', 0, "Pics.pic")
      .Part('A', 0, "Fly.focus")
      .Button(0, 0, "star", "chosen", "AStar")
      .Dot(DotChoiceWait)
      .Label("chosen")
      .Flag('+', 4)
      .Wait(0);
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  player.SaveGame(savePath);

  QuickLoad(player, savePath);
  EXPECT_EQ(player.PreloadedSets, (std::vector<std::string>{"Pics"}));  // released again by a stop
  EXPECT_EQ(At(405, 305), 0x3060C0u);
  ASSERT_EQ(player.Animations.size(), 1u);
  EXPECT_EQ(player.Animations[0]->FullName, "Fly.focus");
  EXPECT_EQ(player.Animations[0]->Sequence, 1);
  ASSERT_EQ(player.ButtonList.size(), 1u);
  tagSBUTTON& star = *player.ButtonList[0];
  ASSERT_TRUE(star.Anim);
  EXPECT_EQ(star.Anim->Wait, -1);  // runs from the next tick
  player.TickButtonAnimations();
  EXPECT_EQ(At(100, 100), 0xFF0000u);
  ClickAt(player, 101, 101);
  for (int i = 0; i < 4; ++i) player.Step(false);
  EXPECT_EQ(player.Flags[4], 1);  // the game goes on from the animated button
}

// A game continued in a new run: its compositor has not loaded the animation file that the
// first choice's animated button brought, which the cell-group and multi-cell buttons of the
// second choice draw from; they take it from the data archive.
TEST_F(SaveTest, CellButtonsOfAGameContinuedInANewRunFindTheirFile) {
  Data({{"DATA", "Star", TwoCellFile()}});
  testsupport::ScenarioAssembler a;
  a.Button(0, 0, "star", "on", "AStar")
      .Dot(DotChoiceWait)
      .Label("on")
      .Wait(0)
      .Button(5, 5, "card", "x", "OStar")
      .MultiCellButton(7, "Star.b", "x", "pots")
      .Dot(DotChoiceWait)
      .Label("x")
      .Wait(0);
  Start(a);
  RunToChoice();
  player.SelectButton(Button(0));
  ASSERT_NE(player.Mode, PlayChoice);
  player.SaveGame(savePath);
  auto newRun = [&] {
    player.StopScenario();
    box.BalList.clear();  // a new run's compositor has loaded no animation file
    ASSERT_TRUE(player.LoadGame(savePath));
  };

  newRun();
  ClickAt(player, 400, 300);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 2u);
  EXPECT_EQ(Button(0)->Kind, ButtonCellGroup);
  EXPECT_EQ(Button(1)->Kind, ButtonMultiCell);
  EXPECT_EQ(At(105, 105), 0xFF0000u);  // the card: cell 0 at (100, 100) + (5, 5)
  EXPECT_EQ(At(345, 305), 0x0000FFu);  // the pots: cell 1 at (0, 0)

  // Saved at that choice: the card comes back (the pots have no record).
  player.SaveGame(savePath);
  newRun();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  EXPECT_EQ(Button(0)->Kind, ButtonCellGroup);
  EXPECT_EQ(At(105, 105), 0xFF0000u);
  for (const auto& m : messages.shown) EXPECT_EQ(m.text.find("Star"), std::string::npos) << m.text;
}

TEST_F(SaveTest, RemovedAndDiscardedButtonsStayGoneAfterALoad) {
  testsupport::ScenarioAssembler a;
  a.ButtonOrigin(200, 100, 0, 60)
      .Button(0, 0, "one", "x", kPanel)
      .Button(0, 0, "lost", "x", "NoSuchLayout")
      .Button(0, 0, "two", "y", kPanel)
      .Button(0, 0, "three", "y", kPanel)
      .Button(0, 0, "-one", "", "")
      .Dot(DotChoiceWait)
      .Wait(0);
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 2u);
  const int32_t top = player.ButtonList[0]->Top;
  player.SaveGame(savePath);
  QuickLoad(player, savePath);
  ASSERT_EQ(player.ButtonList.size(), 2u);
  EXPECT_EQ(player.ButtonList[0]->Label, "two");
  EXPECT_EQ(player.ButtonList[1]->Label, "three");
  EXPECT_EQ(player.ButtonList[0]->Top, top);  // where it was made, not where "one" was
  EXPECT_EQ(player.ChoiceTexts, (std::vector<std::string>{"two", "three"}));
}

struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
};

TEST_F(SaveTest, DamagedFilesAreRefusedAndTheGameGoesOn) {
  PlayToChoice();
  player.SaveGame(savePath);
  const auto good = FileBytes();
  auto at = [](std::vector<uint8_t>& f, size_t off, int32_t v) { PutS32(&f[off], v); };
  const size_t st = save::kStateOffset;
  using B = SavedStateBlock;
  const size_t page0 = st + B::kPagesOffset;  // window slot 0
  const Damage cases[] = {
      {"empty file", [](auto& f) { f.clear(); }},
      {"short header", [](auto& f) { f.resize(300); }},
      {"one byte short", [](auto& f) { f.pop_back(); }},
      {"one byte long", [](auto& f) { f.push_back(0); }},
      {"wrong magic", [](auto& f) { f[save::kMagicOffset + 3] = '0'; }},
      {"call depth past the end", [&](auto& f) { at(f, st + B::kCallEntriesOffset, 3); }},
      {"call depth zero", [&](auto& f) { at(f, st + B::kCallEntriesOffset, 0); }},
      {"call depth negative", [&](auto& f) { at(f, st + B::kCallEntriesOffset, -5); }},
      {"window count past the slots", [&](auto& f) { at(f, st + B::kWindowCountOffset, int32_t(B::kWindowSlots) + 1); }},
      {"current window outside the count", [&](auto& f) { at(f, st + B::kWindowCountOffset, 1); at(f, st + B::kCurrentWindowOffset, 1); }},
      {"part count past the records", [&](auto& f) { at(f, st + B::kPartCountOffset, int32_t(B::kPartRecords) + 1); }},
      {"button count past the records", [&](auto& f) { at(f, st + B::kButtonCountOffset, int32_t(B::kButtonRecords) + 1); }},
      {"button count negative", [&](auto& f) { at(f, st + B::kButtonCountOffset, -1); }},
      {"unknown play mode", [&](auto& f) { at(f, st + B::kSavedPlayModeOffset, 55); }},
      {"backlog count past the ring", [](auto& f) { PutU32(&f[save::kBacklogCountOffset], uint32_t(save::kBacklogEntries) + 1); }},
      {"page records past the buffer", [&](auto& f) { at(f, st + B::kWindowCountOffset, 1); at(f, page0 + state_layout::kPageRecords, 1000); }},
      {"page write position past the buffer", [&](auto& f) { at(f, st + B::kWindowCountOffset, 1); PutU32(&f[page0 + state_layout::kPageWritePos], 4000); }},
      {"read offset past the file", [&](auto& f) { at(f, save::kPositionOffset + save::kFileNameSize, 1 << 20); }},
      {"read offset negative", [&](auto& f) { at(f, save::kPositionOffset + save::kFileNameSize, -1); }},
      {"file name without its end", [](auto& f) { std::memset(&f[save::kPositionOffset], 'a', save::kFileNameSize); }},
      {"scenario file not in the archive", [](auto& f) { std::memcpy(&f[save::kPositionOffset], "nofile", 7); }},
      {"title without its end", [](auto& f) { std::memset(&f[save::kTitleOffset], 'x', save::kTitleSize); }},
      {"layer name without its end", [&](auto& f) { std::memset(&f[st + B::kLayersOffset], 'x', tagLAYERINFO::kNameSize); }},
  };
  player.Registers[5] = 12;
  const size_t offset = player.ReadOffset();
  const size_t buttons = player.ButtonList.size();
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    auto bad = good;
    d.apply(bad);
    ASSERT_TRUE(testsupport::WriteBytes(savePath, bad));
    EXPECT_FALSE(player.LoadGame(savePath));
    EXPECT_EQ(player.Registers[5], 12);
    EXPECT_EQ(player.ReadOffset(), offset);
    EXPECT_EQ(player.ButtonList.size(), buttons);
    EXPECT_EQ(player.Mode, PlayChoice);
    EXPECT_EQ(player.ScenarioName, "main");
  }
  ::unlink(savePath.c_str());
  EXPECT_FALSE(player.LoadGame(savePath));  // a missing file
  EXPECT_EQ(player.ButtonList.size(), buttons);
}

}  // namespace
