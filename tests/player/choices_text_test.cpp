// Text buttons: placing, drawing, highlighting by pointer and keys, selecting, removing,
// clearing and their save records.
#include <cstring>

#include "choices_support.h"

namespace {

using namespace choicetest;
using Asm = testsupport::ScenarioAssembler;

// '[' origin (200, 100) step (0, 60), three text buttons, then the choice wait; the targets
// set flags 1, 2 and 3.
Asm ThreeButtons(const std::string& secondTarget = "two") {
  Asm a;
  a.ButtonOrigin(200, 100, 0, 60)
      .Button(0, 0, kYes, "one", kPanel)
      .Button(0, 0, kNo, secondTarget, kPanel)
      .Button(0, 0, "third", "three", kPanel)
      .Dot(DotChoiceWait)
      .Flag('+', 9)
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

TEST_F(ChoicesTest, TextButtonsStepDownFromTheOriginAndAreSaved) {
  Start(ThreeButtons());
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 3u);
  ASSERT_EQ(player.State.ButtonCount, 3);
  const char* labels[] = {kYes.c_str(), kNo.c_str(), "third"};
  const char* targets[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const tagSBUTTON& b = *Button(size_t(i));
    EXPECT_EQ(b.Kind, ButtonText);
    EXPECT_EQ(b.X, 200);
    EXPECT_EQ(b.Y, 100 + 60 * i);
    EXPECT_EQ(b.Left, 200);
    EXPECT_EQ(b.Top, 100 + 60 * i);
    EXPECT_EQ(b.Right, 200 + kPanelW);
    EXPECT_EQ(b.Bottom, 100 + 60 * i + kPanelH);
    const tagBUTTONSAVE& s = player.State.Buttons[i];
    EXPECT_STREQ(s.Name, kPanel.c_str());
    EXPECT_STREQ(s.Label, labels[i]);
    EXPECT_STREQ(s.Target, targets[i]);
    EXPECT_EQ(s.X, 200);
    EXPECT_EQ(s.Y, 100 + 60 * i);
    EXPECT_EQ(s.Left, 200);
    EXPECT_EQ(s.Top, 100 + 60 * i);
    EXPECT_EQ(s.Right, 200 + kPanelW);
    EXPECT_EQ(s.Bottom, 100 + 60 * i + kPanelH);
    EXPECT_EQ(s.Kind, 0);
    // Drawn in their normal picture: the panel with the label in colour 15, none in colour 6.
    EXPECT_EQ(At(b.Left + 1, b.Top + 1), kPanelColour);
    EXPECT_GT(ScreenColourIn(b, kText15), 0u);
    EXPECT_EQ(ScreenColourIn(b, kText6), 0u);
    EXPECT_GT(CountColour(*b.FocusedPicture, kText6), 0u);
    EXPECT_EQ(CountColour(*b.FocusedPicture, kText15), 0u);
  }
  EXPECT_EQ(player.ChoiceTexts, (std::vector<std::string>{kYes, kNo, "third"}));
  EXPECT_EQ(player.TextButtonY, 280);  // moved on by one step per button
  EXPECT_EQ(box.TextColorIndex, 15);
  // The stored block carries the records at their offsets.
  std::vector<uint8_t> block(SavedStateBlock::kSize);
  WriteStateBlock(player.State, block.data());
  const uint8_t* second = block.data() + SavedStateBlock::kButtonsOffset + tagBUTTONSAVE::kSize;
  EXPECT_EQ(std::memcmp(second + state_layout::kButtonLabel, kNo.c_str(), kNo.size() + 1), 0);
  EXPECT_EQ(platform::GetS16(second + state_layout::kButtonY), 160);
  EXPECT_EQ(platform::GetS32(block.data() + SavedStateBlock::kButtonCountOffset), 3);
}

TEST_F(ChoicesTest, PointerMovesTheHighlightFromButtonToButton) {
  Start(ThreeButtons());
  RunToChoice();
  tagSBUTTON* first = Button(0);
  tagSBUTTON* second = Button(1);
  player.HoverTest(250, 110);
  EXPECT_EQ(player.HoveredButton, first);
  EXPECT_EQ(player.FocusedButton, first);
  EXPECT_GT(ScreenColourIn(*first, kText6), 0u);
  EXPECT_EQ(ScreenColourIn(*first, kText15), 0u);
  player.HoverTest(260, 112);  // the same button: no new sound
  EXPECT_EQ(StaticSounds(), (std::vector<std::string>{"RV_PlayStaticWav(focus, 50)"}));

  sound.Clear();
  player.HoverTest(250, 170);
  EXPECT_EQ(player.FocusedButton, second);
  EXPECT_EQ(StaticSounds(), (std::vector<std::string>{"RV_PlayStaticWav(focus, 50)"}));
  EXPECT_EQ(ScreenColourIn(*first, kText6), 0u);  // back to normal
  EXPECT_GT(ScreenColourIn(*first, kText15), 0u);
  EXPECT_GT(ScreenColourIn(*second, kText6), 0u);

  // Edges are outside (the test is exclusive); off every button the focus goes.
  player.HoverTest(200, 170);
  EXPECT_EQ(player.FocusedButton, nullptr);
  EXPECT_EQ(player.HoveredButton, nullptr);
  EXPECT_GT(ScreenColourIn(*second, kText15), 0u);
  EXPECT_EQ(ScreenColourIn(*second, kText6), 0u);
}

TEST_F(ChoicesTest, HoverIsIgnoredWhileSuspendedOrInTransitionsAndVetoedByTheHost) {
  Start(ThreeButtons());
  RunToChoice();
  for (int32_t mode : {int32_t(PlayTransition), int32_t(PlayWaitAnimation), int32_t(PlayEffect)}) {
    player.Mode = mode;
    player.HoverTest(250, 110);
    EXPECT_EQ(player.FocusedButton, nullptr) << mode;
  }
  player.Mode = PlayChoice;
  player.Suspended = true;
  player.HoverTest(250, 110);
  EXPECT_EQ(player.FocusedButton, nullptr);
  player.Suspended = false;
  player.OnButtonHover = [](tagSBUTTON*) { return 1; };
  player.HoverTest(250, 110);
  EXPECT_EQ(player.FocusedButton, nullptr);
  EXPECT_TRUE(StaticSounds().empty());
}

TEST_F(ChoicesTest, KeysWalkTheButtonsRoundAndEnterSelects) {
  Start(ThreeButtons());
  RunToChoice();
  player.FocusPrevButton();  // none hovered: the last
  EXPECT_EQ(player.FocusedButton, Button(2));
  player.FocusNextButton();  // after the last: the first
  EXPECT_EQ(player.FocusedButton, Button(0));
  player.FocusNextButton();
  EXPECT_EQ(player.FocusedButton, Button(1));
  player.FocusPrevButton();
  player.FocusPrevButton();  // before the first: the last
  EXPECT_EQ(player.FocusedButton, Button(2));
  player.UnfocusButton();
  player.FocusNextButton();  // none hovered: the first
  EXPECT_EQ(player.FocusedButton, Button(0));
  EXPECT_EQ(sound.Count("RV_PlayStaticWav"), 6u);
  EXPECT_GT(ScreenColourIn(*Button(0), kText6), 0u);
  EXPECT_EQ(ScreenColourIn(*Button(2), kText6), 0u);
}

TEST_F(ChoicesTest, SelectingJumpsToTheTargetAndRestoresTheScreen) {
  Start(ThreeButtons());
  RunToChoice();
  const int left = Button(1)->Left, top = Button(1)->Top, right = Button(1)->Right, bottom = Button(1)->Bottom;
  player.HoverTest(250, 170);
  sound.Clear();
  player.SelectButton(player.HoveredButton);
  EXPECT_EQ(StaticSounds(), (std::vector<std::string>{"RV_PlayStaticWav(click, 50)"}));
  EXPECT_TRUE(player.ButtonList.empty());
  EXPECT_EQ(player.State.ButtonCount, 0);
  EXPECT_TRUE(player.ChoiceTexts.empty());
  EXPECT_EQ(player.HoveredButton, nullptr);
  EXPECT_EQ(ScreenColourIn(left, top, right, bottom, kWorkColour), size_t(kPanelW * kPanelH));  // "Work" is back
  EXPECT_EQ(player.Mode, PlayRun);
  player.Step(false);
  EXPECT_EQ(player.Flags[2], 1);
  EXPECT_EQ(player.Flags[1], 0);
  EXPECT_EQ(player.Flags[9], 0);
}

TEST_F(ChoicesTest, NothingIsSelectedWithoutAHoveredButton) {
  Start(ThreeButtons());
  RunToChoice();
  player.SelectButton(player.HoveredButton);
  EXPECT_EQ(player.ButtonList.size(), 3u);
  EXPECT_EQ(player.Mode, PlayChoice);
  EXPECT_TRUE(StaticSounds().empty());
}

// A target that names no label clears the buttons and play goes on after the choice wait.
TEST_F(ChoicesTest, SelectingAMissingLabelGoesOnAfterTheWait) {
  Start(ThreeButtons("nowhere"));
  RunToChoice();
  player.FocusNextButton();
  player.FocusNextButton();
  player.SelectButton(player.HoveredButton);
  EXPECT_TRUE(player.ButtonList.empty());
  player.Step(false);
  EXPECT_EQ(player.Flags[9], 1);
  EXPECT_EQ(player.Flags[2], 0);
}

TEST_F(ChoicesTest, RemovingALabelTakesOnlyTheFirstSuchButton) {
  Asm a;
  a.ButtonOrigin(100, 50, 0, 60)
      .Button(0, 0, "same", "one", kPanel)
      .Button(0, 0, "same", "two", kPanel)
      .Button(0, 0, "other", "three", kPanel)
      .Button(0, 0, "-same", "", "")
      .Dot(DotChoiceWait)
      .End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 2u);
  EXPECT_EQ(Button(0)->Target, "two");
  EXPECT_EQ(Button(1)->Target, "three");
  EXPECT_EQ(player.State.ButtonCount, 2);
  // The first button's place shows "Work" again; the others stay drawn.
  EXPECT_EQ(At(101, 51), kWorkColour);
  EXPECT_EQ(At(101, 111), kPanelColour);
  EXPECT_EQ(At(101, 171), kPanelColour);
}

TEST_F(ChoicesTest, ClearingRecordRestoresTheScreenAndTheChoiceResetsTheOrigin) {
  Asm a;
  a.ButtonOrigin(100, 50, 10, 60)
      .Button(0, 0, "a", "one", kPanel)
      .Choice("b", "two")
      .ClearButtons()
      .Dot(DotChoiceWait)
      .End();
  Start(a);
  RunToChoice();
  EXPECT_TRUE(player.ButtonList.empty());
  EXPECT_EQ(player.State.ButtonCount, 0);
  EXPECT_EQ(player.TextButtonX, 0);
  EXPECT_EQ(player.TextButtonY, 0);
  EXPECT_EQ(player.TextButtonStepY, 60);
  EXPECT_EQ(At(101, 51), kWorkColour);
}

TEST_F(ChoicesTest, TextChoiceWithoutItsLayoutMakesNothing) {
  Asm a;
  a.Button(0, 0, "a", "one", kPanel).Choice("b", "two").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  EXPECT_EQ(player.ButtonList.size(), 1u);
  EXPECT_EQ(player.State.ButtonCount, 1);
  EXPECT_STREQ(player.State.Buttons[1].Label, "");
}

TEST_F(ChoicesTest, MissingLayoutDiscardsTheButtonAndItsSaveRecord) {
  Asm a;
  a.Button(5, 6, "a", "one", "NoSuchLayout").Button(0, 0, "b", "two", kPanel).Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  EXPECT_EQ(player.State.ButtonCount, 1);
  EXPECT_STREQ(player.State.Buttons[0].Label, "b");
}

// More buttons than save records: the buttons work, the count stops at the last record.
TEST_F(ChoicesTest, ButtonsBeyondTheSaveRecordsAreNotSaved) {
  Asm a;
  for (int i = 0; i < 70; ++i)
    a.Button(0, 0, std::string("b").append(std::to_string(i)), std::string("t").append(std::to_string(i)), kPanel);
  a.Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  EXPECT_EQ(player.ButtonList.size(), 70u);
  EXPECT_EQ(player.State.ButtonCount, 64);
  EXPECT_STREQ(player.State.Buttons[63].Label, "b63");
  player.FocusPrevButton();
  EXPECT_EQ(player.FocusedButton, Button(69));
  // A removed button's record goes; the later records move up (the last buttons have none).
  player.RemoveButton("b1");
  EXPECT_EQ(player.State.ButtonCount, 63);
  EXPECT_STREQ(player.State.Buttons[0].Label, "b0");
  EXPECT_STREQ(player.State.Buttons[1].Label, "b2");
  EXPECT_STREQ(player.State.Buttons[62].Label, "b63");
  EXPECT_EQ(player.State.Buttons[63].Label[0], 0);
}

// Texts longer than their save fields are cut before the character that does not fit.
TEST_F(ChoicesTest, LongTextsAreCutInTheSaveRecord) {
  std::string label = "x";
  while (label.size() < 70) label += kYes;  // "x" then two-byte characters
  const std::string target(140, 't');
  Asm a;
  a.Button(0, 0, label, target, kPanel).End();
  Start(a);
  player.Step(false);
  const tagBUTTONSAVE& s = player.State.Buttons[0];
  EXPECT_EQ(std::strlen(s.Label), 63u);  // 1 + 31 characters
  EXPECT_EQ(std::string(s.Label), label.substr(0, 63));
  EXPECT_EQ(std::strlen(s.Target), 127u);
  ASSERT_EQ(player.ButtonList.size(), 1u);
  EXPECT_EQ(Button(0)->Label, label);  // the button keeps the whole text
}

TEST_F(ChoicesTest, ShortOriginRecordChangesNothing) {
  Asm a;
  a.ButtonOrigin(100, 50, 0, 60).Record('$', {'[', 1, 0, 2}).End();
  Start(a);
  player.Step(false);
  EXPECT_EQ(player.TextButtonX, 100);
  EXPECT_EQ(player.TextButtonStepY, 60);
}

TEST_F(ChoicesTest, ButtonRecordStopsSkipping) {
  Asm a;
  a.Button(0, 0, "a", "one", kPanel).Dot(DotChoiceWait).End();
  Start(a);
  player.SetSkip(true);
  ASSERT_TRUE(player.SkipOn);
  RunToChoice();
  EXPECT_FALSE(player.SkipOn);
}

// A new layer-0 picture clears the buttons as a clearing record does: the screen under the text
// buttons comes back from "Work" and the labels leave the choice-text list (which save headers show).
TEST_F(ChoicesTest, LayerZeroClearsTheButtonsAndTheirLabels) {
  Pictures({{"", "scene", SolidBM(8, 8, 0, 0, 0x808080)}});
  Asm a;
  a.ButtonOrigin(200, 100, 0, 60).Button(0, 0, kYes, "one", kPanel).Layer(0, 0, 0, "scene").Wait(0).End();
  Start(a);
  player.Step(false);
  ASSERT_NE(player.LayerUnits[0], nullptr);
  EXPECT_TRUE(player.ButtonList.empty());
  EXPECT_TRUE(player.ChoiceTexts.empty());
  EXPECT_EQ(At(201, 101), kWorkColour);
}

TEST_F(ChoicesTest, NewScenarioFreesTheButtonsWithoutDrawing) {
  Start(ThreeButtons());
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 3u);
  player.ResetSceneState();
  EXPECT_TRUE(player.ButtonList.empty());
  EXPECT_EQ(player.State.ButtonCount, 0);
  EXPECT_EQ(At(201, 101), kPanelColour);  // left on the screen
}

}  // namespace
