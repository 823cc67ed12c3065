// Waits: how many steps each wait lasts in auto mode, with clicks and while skipping; the wait
// icons; skipping read text only; the speed setters; the cursor file.
#include <unistd.h>

#include <cstring>

#include "support/arcg_writer.h"
#include "support/fake_sound.h"
#include "support/picture_writer.h"
#include "waits_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGrey = 0x404040;

TEST_F(WaitsTest, AutoClickWaitEndsEightFramesAfterItsIconIsPlaced) {
  Asm a;
  a.Flag('+', 1).Wait(0).End();
  Begin(a);
  FillUnit(*box->ScreenUnit, kGrey);
  layout->PenX = 200;
  layout->PenY = 450;
  layout->CharPos = 4;
  player.Mode = PlayClickWait;
  player.SetAutoMode(true);

  player.Step(true);
  EXPECT_EQ(PixelOf(*box->ScreenUnit, 208 + 1, 450 + 1), kRed);  // just right of the text
  EXPECT_EQ(box->EraseSource, msg);
  EXPECT_EQ(StepsUntilLeft(PlayClickWait), 8);
  EXPECT_EQ(player.Mode, PlayRun);
  EXPECT_EQ(player.ClickIcon->Frame, -1);
  EXPECT_EQ(PixelOf(*box->ScreenUnit, 209, 451), kGrey);  // erased to what lay under it
  EXPECT_EQ(player.Flags[1], 0);  // the records go on at the next step
  player.Step(true);
  EXPECT_EQ(player.Flags[1], 1);
}

TEST_F(WaitsTest, ClickIconOfAFullLineStandsAtTheStartOfTheNextLine) {
  Asm a;
  a.Wait(0).End();
  Begin(a);
  layout->LineStartX = 120;
  layout->PenX = 680;
  layout->PenY = 450;
  layout->CharPos = 40;  // twice the 20 columns
  player.Mode = PlayClickWait;
  player.Step(true);
  EXPECT_EQ(player.ClickIcon->X, 128);
  EXPECT_EQ(player.ClickIcon->Y, 450 + 4 + 28);
  // Without auto mode the wait never ends by itself.
  EXPECT_EQ(StepsUntilLeft(PlayClickWait, 100), -1);
}

TEST_F(WaitsTest, AutoPageWaitEndsTwiceTheSettingInStepsAfterItsIcon) {
  Asm a;
  a.Wait(0).End();
  Begin(a);
  player.SetAutoPageWait(30);
  player.SetAutoTextSpeed(7);
  player.CurrentPage->RecordCount = 3;
  std::strcpy(player.CurrentPage->SpeakerName, "A");
  layout->NamePlateText = "A";
  player.Mode = PlayPageWait;
  player.SetAutoMode(true);

  player.Step(true);
  EXPECT_EQ(player.PageIcon->X, box->ColumnX(layout, 19));
  EXPECT_EQ(player.PageIcon->Y, box->LineY(layout, 2));
  EXPECT_EQ(PixelOf(*box->ScreenUnit, player.PageIcon->X + 1, player.PageIcon->Y + 1), kRed);
  EXPECT_EQ(StepsUntilLeft(PlayPageWait), 30);
  EXPECT_EQ(player.Mode, PlayRun);
  EXPECT_EQ(player.TypingSpeed, 7);
  EXPECT_EQ(player.PageIcon->Frame, -1);
  EXPECT_EQ(player.CurrentPage->RecordCount, 0);
  EXPECT_EQ(player.CurrentPage->SpeakerName[0], 0);
  EXPECT_TRUE(layout->NamePlateText.empty());
}

// A voice that outlasts the page wait's countdown holds the page until the first step without it.
TEST_F(WaitsTest, AutoWaitsHoldWhileTheVoicePlays) {
  FakeSoundLibrary sound;
  Asm a;
  a.Wait(0).Flag('+', 1).Wait(0).End();
  Begin(a);
  player.Sound = &sound;
  player.SetAutoPageWait(30);
  player.SetAutoMode(true);
  player.Mode = PlayPageWait;
  sound.voicePlaying = 1;
  for (int i = 0; i < 45; ++i) player.Step(true);
  EXPECT_EQ(player.Mode, PlayPageWait);
  sound.voicePlaying = 0;
  player.Step(true);
  EXPECT_EQ(player.Mode, PlayRun);

  // 'C' 0 in auto mode times its 4 steps only once the voice has ended.
  player.Step(true);
  ASSERT_EQ(player.Mode, PlayWaitClick);
  sound.voicePlaying = 1;
  for (int i = 0; i < 10; ++i) player.Step(true);
  EXPECT_EQ(player.Mode, PlayWaitClick);
  sound.voicePlaying = 0;
  EXPECT_EQ(StepsUntilLeft(PlayWaitClick), 1);
  EXPECT_EQ(StepsUntilLeft(PlayTimedWait), 4);
}

TEST_F(WaitsTest, PageWaitWhileSkippingEndsWithoutAnIcon) {
  Asm a;
  a.Wait(0).End();
  Begin(a);
  player.CurrentPage->RecordCount = 2;
  player.Mode = PlayPageWait;
  player.SetSkip(true);
  player.Step(false);
  EXPECT_NE(player.Mode, PlayPageWait);
  EXPECT_EQ(player.PageIcon->Frame, -1);
  EXPECT_EQ(player.CurrentPage->RecordCount, 0);
}

TEST_F(WaitsTest, CornerWaitOutlastsAutoModeAndAClickTakesItsIconAway) {
  Asm a;
  a.Wait(0).End();
  Begin(a);
  FillUnit(*box->ScreenUnit, kGrey);
  player.Mode = PlayCornerWait;
  player.SetAutoMode(true);
  EXPECT_EQ(StepsUntilLeft(PlayCornerWait, 60), -1);
  EXPECT_EQ(player.PageIcon->X, 752);
  EXPECT_EQ(player.PageIcon->Y, 552);
  EXPECT_EQ(PixelOf(*box->ScreenUnit, 753, 553), kRed);

  player.MouseDown(0, 0, 10, 10);
  player.Step(true);
  EXPECT_EQ(player.Mode, PlayWaitClick);  // advanced and ran on into the next 'C' 0
  EXPECT_EQ(player.PageIcon->Frame, -1);
  EXPECT_EQ(PixelOf(*box->ScreenUnit, 753, 553), kGrey);  // "Msg" held the screen without it
}

// The host captures the screen into "Msg" while a wait icon shows (the save/load screen and the
// dialogs open over a wait): the icon still erases itself to what lay under it, and the capture
// does not hold it.
TEST_F(WaitsTest, ACaptureWhileAWaitIconShowsLeavesItOutOfMsg) {
  for (const int32_t mode : {PlayClickWait, PlayPageWait, PlayCornerWait}) {
    SCOPED_TRACE(mode);
    Asm a;
    a.Wait(0).End();
    Begin(a);
    FillUnit(*box->ScreenUnit, kGrey);
    FillUnit(*msg, kGrey);
    layout->PenX = 200;
    layout->PenY = 450;
    player.Mode = mode;
    player.Step(true);
    SOANM* icon = (mode == PlayClickWait ? player.ClickIcon : player.PageIcon).get();
    const int x = icon->X + 1, y = icon->Y + 1;
    ASSERT_EQ(PixelOf(*box->ScreenUnit, x, y), kRed);
    std::memset(box->ScreenUnit->ScanLine(20), 0x55, 3);  // beside the icon the capture takes the screen
    player.CaptureScreen();
    EXPECT_EQ(PixelOf(*msg, 0, 20), 0x555555u);
    EXPECT_EQ(PixelOf(*msg, x, y), kGrey);
    EXPECT_EQ(PixelOf(*box->ScreenUnit, x, y), kRed);  // still on the screen
    player.MouseDown(0, 0, 10, 10);
    player.Step(true);
    EXPECT_EQ(icon->Frame, -1);
    EXPECT_EQ(PixelOf(*box->ScreenUnit, x, y), kGrey);
  }
}

struct TimedCase {
  const char* name;
  int16_t frames;  // the 'C' record's argument
  bool autoMode;
  bool skip;
  int clickBeforeStep;  // 0: no click
  int steps;            // steps after the record's step until play runs on
};

class TimedWaitTest : public WaitsTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWaitTest, LastsItsSteps) {
  const TimedCase& c = GetParam();
  Asm a;
  a.Wait(c.frames).Flag('+', 1).Wait(0).End();
  Begin(a);
  player.SetAutoMode(c.autoMode);
  if (c.skip) player.SetSkip(true);
  player.Step(true);  // runs up to the wait
  ASSERT_EQ(player.Flags[1], 0);
  int n = 0;
  while (player.Mode != PlayRun && n < 100) {
    ++n;
    if (n == c.clickBeforeStep) player.MouseDown(0, 0, 1, 1);
    player.Step(true);
  }
  EXPECT_EQ(n, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TimedWaitTest,
    ::testing::Values(TimedCase{"Five", 5, false, false, 0, 5},
                      TimedCase{"FiveClickedAtTheThirdStep", 5, false, false, 3, 4},
                      TimedCase{"ClickedAtOnce", 5, false, false, 1, 2},
                      TimedCase{"NegativeCountsUp", -3, false, false, 0, 3},
                      TimedCase{"ZeroInAutoModeAfterNoVoice", 0, true, false, 0, 5},
                      TimedCase{"ZeroInAutoModeWhileSkipping", 0, true, true, 0, 5},
                      TimedCase{"ZeroWhileSkipping", 0, false, true, 0, 1},
                      TimedCase{"FiveWhileSkippingStillCounts", 5, false, true, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaitsTest, AdvanceAtAPageWaitStartsAnEmptyPage) {
  Asm a;
  a.Flag('+', 2).Wait(0).End();
  Begin(a);
  player.Step(true);
  player.CurrentPage->RecordCount = 4;
  std::strcpy(player.CurrentPage->SpeakerName, "B");
  layout->Line = 2;
  layout->CharPos = 8;
  layout->NamePlateText = "B";
  player.SetTextSpeed(5);
  player.Mode = PlayPageWait;
  player.Step(true);  // the icon is up
  ASSERT_NE(player.PageIcon->Frame, -1);
  player.Advance();
  EXPECT_EQ(player.Mode, PlayRun);
  EXPECT_EQ(player.PageIcon->Frame, -1);
  EXPECT_EQ(player.CurrentPage->RecordCount, 0);
  EXPECT_EQ(player.CurrentPage->SpeakerName[0], 0);
  EXPECT_EQ(layout->Line, 0);
  EXPECT_EQ(layout->CharPos, 0);
  EXPECT_TRUE(layout->NamePlateText.empty());
  EXPECT_EQ(player.TypingSpeed, 5);
}

TEST_F(WaitsTest, AdvanceWhileTypingFinishesTheLine) {
  Asm a;
  a.Wait(0).End();
  Begin(a);
  player.Mode = PlayTyping;
  player.TypingSpeed = 3;
  player.Advance();
  EXPECT_EQ(player.Mode, PlayTyping);
  EXPECT_TRUE(player.Skipping);
  EXPECT_EQ(player.TypingSpeed, 0);
}

// Skipping read text only stops at the first text that has not been read.
TEST_F(WaitsTest, SkipOfReadTextStopsAtUnreadText) {
  Asm a;
  a.TextId(1).Text("a").PageEnd().TextId(2).Flag('+', 3).Text("b").PageEnd().End();
  Begin(a);
  player.ReadMarks[0] = 0x02;  // text 1 was read before
  player.SetSkipMode(true);
  player.StartupLatch = true;
  player.Step(true);
  ASSERT_TRUE(player.TextRead);
  player.SetSkip(true);
  ASSERT_TRUE(player.SkipOn);
  for (int i = 0; i < 10 && player.SkipOn; ++i) player.Step(false);
  EXPECT_FALSE(player.SkipOn);
  EXPECT_FALSE(player.TextRead);
  EXPECT_EQ(player.TextId, 2u);
  EXPECT_EQ(player.Flags[3], 1);  // the records after the text id ran up to the text
  // Skipping cannot start again on the unread text.
  player.SetSkip(true);
  EXPECT_FALSE(player.SkipOn);
}

TEST_F(WaitsTest, SkipSwitchesOnlyWhileRunningAndNotifies) {
  int notes = 0;
  player.OnWindowState = [&](TScnPlay*) { ++notes; };
  player.SetSkip(true);
  EXPECT_FALSE(player.SkipOn);  // nothing is running
  Asm a;
  a.Wait(0).End();
  Begin(a);
  player.WindowShown = true;
  player.CurrentPage->LayoutIndex = 0;
  player.SetSkip(true);
  player.SetSkip(true);  // already on: no second note
  EXPECT_TRUE(player.SkipOn);
  EXPECT_EQ(notes, 1);
  player.SetSkip(false);
  EXPECT_FALSE(player.SkipOn);
  EXPECT_EQ(notes, 2);
  // Before the start-up latch the read-only option does not refuse.
  player.SkipReadOnly = true;
  player.TextRead = false;
  player.SetSkip(true);
  EXPECT_TRUE(player.SkipOn);
}

TEST_F(WaitsTest, AnimationTickAdvancesSceneAnimationsAndStopsEndedOnes) {
  Asm a;
  a.Wait(0).End();
  Begin(a);
  auto make = [&](int32_t sequence) {
    std::unique_ptr<SOANM, TScnPlay::SoanmDelete> anim(new SOANM());
    anim->SetBal(player.CursorBal);
    anim->Sequence = sequence;
    anim->X = 10;
    anim->Y = 10;
    return anim;
  };
  player.Animations.push_back(make(0));
  player.Animations.push_back(make(5));  // no such sequence: it cannot run
  player.Dirty = false;
  for (int32_t mode : {int32_t(PlayTransition), int32_t(PlayEffect)}) {
    player.Mode = mode;
    player.AnimateTick();
    EXPECT_EQ(player.Animations[0]->Frame, 0);
    EXPECT_FALSE(player.Dirty);
  }
  player.Mode = PlayWaitClick;
  player.AnimateTick();
  EXPECT_EQ(player.Animations[0]->Frame, 1);
  EXPECT_EQ(player.Animations[1]->Frame, -1);
  EXPECT_TRUE(player.Dirty);
  EXPECT_EQ(PixelOf(*box->ScreenUnit, 11, 11), kRed);
}

TEST(WaitSetters, ClampSpeeds) {
  struct Case {
    int32_t in, out;
  } cases[] = {{250, 100}, {101, 100}, {100, 100}, {50, 50}, {0, 0}, {-1, -1}, {-2, 0}, {-5, 0}};
  for (const Case& c : cases) {
    TScnPlay p;
    p.TypingCounter = 9;
    p.Skipping = true;
    p.SetTextSpeed(c.in);
    EXPECT_EQ(p.TextSpeed, c.out) << c.in;
    EXPECT_EQ(p.TypingCounter, 0);
    EXPECT_FALSE(p.Skipping);
    p.SetAutoTextSpeed(c.in);
    EXPECT_EQ(p.AutoTextSpeed, c.out);
    p.SetAutoPageWait(c.in);
    EXPECT_EQ(p.AutoPageWait, c.out);
    p.SetSpareOption(c.in);
    EXPECT_EQ(p.SpareOption, c.out);
  }
}

TEST_F(WaitsTest, CursorIconsPlayTheClickSequenceAndStartStopped) {
  Asm a;
  a.Wait(0).End();
  Begin(a);
  ASSERT_NE(player.CursorBal, nullptr);
  EXPECT_EQ(player.CursorBal, box->FindBal("CURSOR"));
  ASSERT_NE(player.ClickIcon, nullptr);
  ASSERT_NE(player.PageIcon, nullptr);
  EXPECT_EQ(player.ClickIcon->FullName, kClick);
  EXPECT_EQ(player.PageIcon->FullName, "\x83\x79\x81\x5b\x83\x57\x91\x97\x82\xe8");  // ページ送り
  EXPECT_EQ(player.ClickIcon->Sequence, 0);
  EXPECT_EQ(player.PageIcon->Sequence, 0);
  EXPECT_EQ(player.ClickIcon->Frame, -1);
  // A new game stops icons that were showing and keeps them.
  SOANM* click = player.ClickIcon.get();
  click->Frame = 3;
  ASSERT_TRUE(player.StartScenario("main"));
  EXPECT_EQ(player.ClickIcon.get(), click);
  EXPECT_EQ(click->Frame, -1);
}

// Without "CURSOR" in the compositor the file comes from the data archive; a file without the
// sequence gives no click icon, and the page icon plays nothing.
TEST(WaitCursors, LoadFromTheDataArchiveWithoutTheSequence) {
  WaitsCompositor holder;
  TScnPlay player;
  player.AttachBox(holder.box.get());
  balwriter::Table table;
  table.Sequences.push_back({"other", {{balwriter::kLoop, 0, 0}}});
  const auto bal = balwriter::WriteBal(table, {});
  const std::string path = ::testing::TempDir() + "waits_" + std::to_string(::getpid()) + "_data.arc";
  ASSERT_TRUE(testsupport::WriteBytes(path, testsupport::BuildArcg({{"DATA", "Cursor.bal", bal}})));
  FakeMessageBoxes messages;
  auto arc = std::make_unique<TArcLoad>(&messages);
  ASSERT_TRUE(arc->Open(path));
  player.DataArchive = std::move(arc);
  player.LoadCursors();
  ASSERT_NE(player.CursorBal, nullptr);
  EXPECT_EQ(holder.box->FindBal("CURSOR"), player.CursorBal);
  EXPECT_EQ(player.DataArchive->Handle, -1);
  EXPECT_EQ(player.ClickIcon, nullptr);
  ASSERT_NE(player.PageIcon, nullptr);
  EXPECT_EQ(player.PageIcon->Sequence, -1);
  EXPECT_TRUE(messages.shown.empty());
  ::unlink(path.c_str());
}

// A scene animation drawn under the message window gets the window picture back over its cell,
// once per cell drawn: a frame that only waits leaves the screen as it is.
TEST_F(WaitsTest, TheWindowPictureGoesBackOverACellDrawnUnderIt) {
  balwriter::Table table;
  table.Sequences.push_back({"walk", {{balwriter::kImage, 0, 3}, {balwriter::kLoop, 0, 0}}});
  balwriter::Library lib;
  std::vector<uint8_t> red;
  for (int i = 0; i < 64; ++i) red.insert(red.end(), {0x00, 0x00, 0xFF, 0xFF});
  lib.Images.push_back(balwriter::Image32(8, 8, red));
  TBal* bal = box->AddBal(balwriter::HandleFromBytes(balwriter::WriteBal(table, lib)), "SCENE");
  ASSERT_NE(bal, nullptr);
  // A half-transparent blue window picture of 40 x 40 at (12, 12): over the cell's lower right part.
  testsupport::PictureSpec spec;
  spec.width = 40;
  spec.height = 40;
  spec.bits = 32;
  for (int i = 0; i < 40 * 40; ++i) spec.pixels.insert(spec.pixels.end(), {0xFF, 0x00, 0x00, 0x80});
  TDIBUnit window;
  window.LoadFromHandleAndClose(balwriter::HandleFromBytes(testsupport::WriteBM(spec)));
  ASSERT_EQ(window.BytesPerPixel, 4);

  Asm a;
  a.Wait(0).End();
  Begin(a);
  player.Step(false);
  ASSERT_EQ(player.Mode, PlayWaitClick);
  FillUnit(*box->ScreenUnit, 0);
  layout->WindowPicture = &window;
  layout->WindowX = 12;
  layout->WindowY = 12;
  player.WindowShown = true;
  std::unique_ptr<SOANM, TScnPlay::SoanmDelete> anim(new SOANM());
  anim->SetBal(bal);
  anim->X = 10;
  anim->Y = 10;
  player.Animations.push_back(std::move(anim));

  player.Step(true);
  EXPECT_EQ(PixelOf(*box->ScreenUnit, 10, 10), 0xFF0000u);  // the cell outside the window
  const uint32_t under = PixelOf(*box->ScreenUnit, 13, 13);
  EXPECT_GT(under & 0xFF, 0x40u) << std::hex << under;  // the window's blue over the red
  EXPECT_LT(under >> 16, 0xC0u) << std::hex << under;
  EXPECT_GT(under >> 16, 0x40u) << std::hex << under;
  EXPECT_EQ(PixelOf(*box->ScreenUnit, 30, 30), 0u);  // the window is not drawn beyond the cell
  for (int tick = 0; tick < 2; ++tick) {
    player.Step(true);  // the frame waits: nothing drawn
    EXPECT_EQ(PixelOf(*box->ScreenUnit, 13, 13), under);
  }
}

}  // namespace
