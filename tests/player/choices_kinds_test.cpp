// Picture buttons from a picture set, animation buttons, cell-group buttons and multi-cell
// buttons: making, highlighting, selecting and their save records.
#include "choices_support.h"

namespace {

using namespace choicetest;
using Asm = testsupport::ScenarioAssembler;

constexpr uint32_t kNormal = 0x0000C0;   // picture 1 of the set
constexpr uint32_t kFocused = 0xC00000;  // picture 0 of the set

// A set whose focused picture 0 and normal picture 1 stand at (10, 20), 50 x 30.
std::vector<uint8_t> ButtonSet() {
  return testsupport::WriteMBF({{"on", SolidBM(50, 30, 10, 20, kFocused)}, {"off", SolidBM(50, 30, 10, 20, kNormal)}});
}

TEST_F(ChoicesTest, PictureButtonFromASet) {
  Data({{"", "Sel.mbf", ButtonSet()}});
  Asm a;
  a.Button(100, 200, "go", "there", "MSel.mbf").Dot(DotChoiceWait).Label("there").Flag('+', 4).Wait(0).End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  tagSBUTTON& b = *Button(0);
  EXPECT_EQ(b.Kind, ButtonPicture);
  EXPECT_EQ(b.Name, "Sel.mbf");
  EXPECT_EQ(b.Left, 110);
  EXPECT_EQ(b.Top, 220);
  EXPECT_EQ(b.Right, 160);
  EXPECT_EQ(b.Bottom, 250);
  EXPECT_EQ(box.MBFList.size(), 1u);
  EXPECT_EQ(At(110, 220), kNormal);
  EXPECT_EQ(At(159, 249), kNormal);
  EXPECT_EQ(At(109, 220), kWorkColour);
  // The save record: name, label, target, the record's position, no rectangle, kind 4.
  const tagBUTTONSAVE& s = player.State.Buttons[0];
  EXPECT_EQ(player.State.ButtonCount, 1);
  EXPECT_STREQ(s.Name, "Sel.mbf");
  EXPECT_STREQ(s.Label, "go");
  EXPECT_STREQ(s.Target, "there");
  EXPECT_EQ(s.X, 100);
  EXPECT_EQ(s.Y, 200);
  EXPECT_EQ(s.Left | s.Top | s.Right | s.Bottom, 0);
  EXPECT_EQ(s.Kind, 4);

  player.HoverTest(110, 230);  // on the left edge: outside
  EXPECT_EQ(player.FocusedButton, nullptr);
  player.HoverTest(111, 230);
  EXPECT_EQ(player.FocusedButton, &b);
  EXPECT_EQ(At(111, 230), kFocused);
  player.HoverTest(5, 5);
  EXPECT_EQ(At(111, 230), kNormal);

  player.FocusNextButton();
  player.SelectButton(player.HoveredButton);
  EXPECT_TRUE(player.ButtonList.empty());
  EXPECT_TRUE(box.MBFList.empty());  // the set goes with the button
  EXPECT_EQ(At(111, 230), kFocused);  // a picture button's drawing stays
  player.Step(false);
  EXPECT_EQ(player.Flags[4], 1);
}

// A button under the pointer ends the hover test: a link word beneath it is not highlighted.
TEST_F(ChoicesTest, AButtonUnderThePointerHidesTheLinkWordBeneath) {
  Data({{"", "Sel.mbf", ButtonSet()}});
  Asm a;
  a.Button(100, 200, "go", "there", "MSel.mbf").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  auto word = std::make_unique<LINKWORDS>();
  word->Left = 100, word->Top = 200, word->Right = 300, word->Bottom = 300;
  LINKWORDS* w = word.get();
  player.LinkWords.push_back(std::move(word));
  player.MouseMove(0, 120, 230);
  player.Step(false);
  EXPECT_EQ(player.FocusedButton, Button(0));
  EXPECT_EQ(player.HoveredLinkWord, nullptr);
  player.MouseMove(0, 250, 280);
  player.Step(false);
  EXPECT_EQ(player.FocusedButton, nullptr);
  EXPECT_EQ(player.HoveredLinkWord, w);
}

// A button that is not made gives its save record back: a later live button takes it, so that
// a loaded game rebuilds the live one.
TEST_F(ChoicesTest, MissingSetDiscardsThePictureButtonAndItsRecord) {
  Data({{"", "Other.mbf", ButtonSet()}});
  Asm a;
  a.Button(100, 200, "go", "there", "MSel.mbf").Button(1, 2, "b", "t", "MOther.mbf").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  EXPECT_EQ(player.State.ButtonCount, 1);
  EXPECT_STREQ(player.State.Buttons[0].Name, "Other.mbf");
  EXPECT_EQ(player.State.Buttons[0].Kind, 4);
  // The archive reports the missing entry (this data archive has no cursor file either).
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().text.find("Sel.mbf"), std::string::npos);
}

TEST_F(ChoicesTest, SetWithoutItsNormalPictureMakesNoButton) {
  Data({{"", "One.mbf", testsupport::WriteMBF({{"on", SolidBM(5, 5, 0, 0, kFocused)}})}});
  Asm a;
  a.Button(0, 0, "go", "there", "MOne.mbf").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  EXPECT_TRUE(player.ButtonList.empty());
  EXPECT_TRUE(box.MBFList.empty());
}

TEST_F(ChoicesTest, CellGroupButtonDrawsGroupZeroAndFocusesWithGroupOne) {
  box.AddBal(balwriter::HandleFromBytes(TwoCellFile()), "Cells");
  Asm a;
  a.Button(5, 5, "c", "x", "OCells").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  EXPECT_EQ(Button(0)->Kind, ButtonCellGroup);
  EXPECT_EQ(player.State.Buttons[0].Kind, 1);
  EXPECT_EQ(At(105, 105), 0xFF0000u);  // cell 0's part at (100, 100) + (5, 5)
  EXPECT_EQ(At(305, 305), kWorkColour);
  player.HoverTest(306, 306);
  EXPECT_EQ(player.FocusedButton, nullptr);  // only group 0 is hit-tested
  player.HoverTest(106, 106);
  EXPECT_EQ(player.FocusedButton, Button(0));
  EXPECT_EQ(At(305, 305), 0xFF0000u);  // cell 1 drawn over
  EXPECT_EQ(At(325, 305), 0x00FF00u);
}

// The file of a cell-group or multi-cell button: the compositor's, else "DATA\" + name from the
// data archive; without either the button is dropped, without a message.
TEST_F(ChoicesTest, CellButtonsTakeTheirFileFromTheCompositorOrTheDataArchive) {
  struct Case {
    const char* name;
    std::vector<testsupport::ArcgEntry> data;
    size_t buttons;
  };
  const Case cases[] = {
      {"InTheDataArchive", {{"DATA", "Cells", TwoCellFile()}}, 2},
      {"InAnotherFolder", {{"", "Cells", TwoCellFile()}}, 0},
      {"Nowhere", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.BalList.clear();
    Data(c.data);
    Asm a;
    a.Button(5, 5, "c", "x", "OCells").MultiCellButton(7, "Cells.b", "go", "l").Dot(DotChoiceWait).End();
    Start(a);
    RunToChoice();
    EXPECT_EQ(player.ButtonList.size(), c.buttons);
    EXPECT_EQ(player.State.ButtonCount, c.buttons ? 1 : 0);
    EXPECT_EQ(box.BalList.size(), c.buttons ? 1u : 0u);  // the two share the file
    EXPECT_EQ(At(105, 105), c.buttons ? 0xFF0000u : kWorkColour);
    for (const auto& m : messages.shown) EXPECT_EQ(m.text.find("Cells"), std::string::npos) << m.text;
    player.FreeButtons();
  }
}

// Animation buttons are drawn by the steps' animation tick, found under the pointer by what
// they show, and chosen by a click, all through Step.
TEST_F(ChoicesTest, AnimationButtonFromTheDataArchiveRunsItsSequences) {
  Data({{"DATA", "Star", TwoCellFile()}});
  Asm a;
  a.Button(0, 0, "s", ".stay", "AStar").Button(0, 0, "t", ".stay", "AStar").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 2u);
  EXPECT_EQ(box.BalList.size(), 1u);  // the second found the first's file
  tagSBUTTON& b = *Button(0);
  ASSERT_TRUE(b.Anim);
  EXPECT_EQ(b.Anim->Sequence, 0);
  EXPECT_EQ(b.Anim->Wait, -1);
  EXPECT_EQ(player.State.Buttons[0].Kind, 2);
  EXPECT_STREQ(player.State.Buttons[0].Name, "Star");
  EXPECT_EQ(At(100, 100), kWorkColour);  // drawn by the animation tick
  int presents = 0;
  player.OnPresent = [&](TScnPlay*) { ++presents; };
  player.Step(true);
  EXPECT_EQ(At(100, 100), 0xFF0000u);
  EXPECT_EQ(presents, 1);

  player.MouseMove(0, 101, 101);
  player.Step(true);
  EXPECT_EQ(player.FocusedButton, &b);
  EXPECT_EQ(b.Anim->Sequence, 1);
  EXPECT_EQ(At(305, 305), 0xFF0000u);  // the focused sequence's cell, drawn in the same step
  sound.Clear();
  player.MouseDown(0, 0, 101, 101);  // a '.' target: the buttons stay
  player.Step(true);
  EXPECT_EQ(StaticSounds(), (std::vector<std::string>{"RV_PlayStaticWav(click, 50)"}));
  EXPECT_EQ(b.Anim->Sequence, 2);
  EXPECT_EQ(player.LastSelectedButton, &b);
  EXPECT_EQ(player.ButtonList.size(), 2u);
  EXPECT_EQ(player.Mode, PlayChoice);
  // No animation button takes the focus until the buttons are cleared.
  player.MouseMove(0, 101, 101);
  player.Step(true);
  EXPECT_EQ(player.FocusedButton, nullptr);

  player.ClearButtons();
  EXPECT_EQ(player.LastSelectedButton, nullptr);
  EXPECT_EQ(At(100, 100), kWorkColour);  // erased from "Bg"
  EXPECT_EQ(box.EraseSource, player.Bg);
}

TEST_F(ChoicesTest, AClickOnAnAnimationButtonJumpsToItsTarget) {
  Data({{"DATA", "Star", TwoCellFile()}});
  Asm a;
  a.Button(0, 0, "s", "there", "AStar").Dot(DotChoiceWait).Label("there").Flag('+', 4).Wait(0).End();
  Start(a);
  RunToChoice();
  player.MouseMove(0, 101, 101);
  player.Step(true);  // not drawn before this tick: nothing under the pointer yet
  EXPECT_EQ(player.FocusedButton, nullptr);
  player.MouseMove(0, 101, 101);
  player.Step(true);
  ASSERT_EQ(player.FocusedButton, Button(0));
  player.MouseDown(0, 0, 101, 101);
  player.Step(true);
  EXPECT_EQ(player.Flags[4], 1);
  EXPECT_TRUE(player.ButtonList.empty());
  EXPECT_EQ(player.Mode, PlayWaitClick);
}

TEST_F(ChoicesTest, MultiCellButtonWritesThePartUnderThePointer) {
  box.AddBal(balwriter::HandleFromBytes(TwoCellFile()), "Map");
  Asm a;
  a.MultiCellButton(7, "Map.b", "go", "l").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  ASSERT_EQ(player.ButtonList.size(), 1u);
  tagSBUTTON& b = *Button(0);
  EXPECT_EQ(b.Kind, ButtonMultiCell);
  EXPECT_EQ(b.Left, 1);
  EXPECT_EQ(b.Right, -1);
  EXPECT_EQ(player.State.ButtonCount, 0);  // no save record
  EXPECT_EQ(At(345, 305), 0x0000FFu);      // the cell drawn at (0, 0)
  player.HoverTest(345, 305);
  EXPECT_EQ(player.FocusedButton, &b);
  EXPECT_EQ(player.Registers[7], 2);
  EXPECT_EQ(b.Left, 2);  // the part index becomes its cell index
}

TEST_F(ChoicesTest, MultiCellButtonFocusedByKeysFirstWritesMinusOne) {
  box.AddBal(balwriter::HandleFromBytes(TwoCellFile()), "Map");
  Asm a;
  a.MultiCellButton(7, "Map.b", "go", "l").Dot(DotChoiceWait).End();
  Start(a);
  RunToChoice();
  tagSBUTTON& b = *Button(0);
  player.FocusNextButton();
  EXPECT_EQ(player.Registers[7], -1);
  EXPECT_EQ(b.Left, -1);
  player.UnfocusButton();
  player.HoverTest(345, 305);  // the cell index names no cell now
  EXPECT_EQ(player.FocusedButton, nullptr);
}

TEST_F(ChoicesTest, MultiCellButtonChecksItsRecord) {
  box.AddBal(balwriter::HandleFromBytes(TwoCellFile()), "Map");
  struct Case {
    int16_t reg;
    const char* name;
    size_t buttons;
  } cases[] = {
      {7, "Map.zz", 1},    // no such cell: index -1, nothing drawn, never hit
      {7, "None.b", 0},    // no such file
      {7, "Map", 1},       // no cell name
      {-3, "Map.b", 1},    // a register outside the table is not written
      {5000, "Map.b", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Asm a;
    a.MultiCellButton(c.reg, c.name, "go", "l").Dot(DotChoiceWait).End();
    Start(a);
    RunToChoice();
    EXPECT_EQ(player.ButtonList.size(), c.buttons);
    player.HoverTest(345, 305);
    player.ClearButtons();
  }
  for (int16_t v : player.Registers) EXPECT_EQ(v, 0);
}

}  // namespace
