/*
 * Checks how scenario layer records become pictures on screen: loading and replacing layer units,
 * composing them into Work, clearing the scene, marking pictures as seen and moving layer 0. A
 * typical test assembles records, calls Run, then uses Advance to leave a click wait and Step to
 * go on to the next stop. Waits, cuts and the frames of a move end a step, so the Step calls have
 * to match the records. Results are read from player state, the compositor's units and single
 * pixels of flat-coloured pictures.
 */
#include <cstring>

#include "graphics/soanm.h"
#include "layers_fixture.h"

namespace {

using testsupport::WriteBC;
using testsupport::WriteBM;

// A missing picture gives two messages, the first starting with this text and the second with
// kMissingCg; the picture's name follows directly in both.
const std::string kNotFound =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1:";
const std::string kMissingCg = "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2\x82\x62\x82\x66:";  // 存在しないＣＧ:

class LayersTest : public AttachedPlayerTest {
 protected:
  // The base SetUp has to run first because it creates the player that Pictures fills. The order
  // inside a folder matters too: "bg" is entry 0 of EV and "bg2" entry 1, and the seen-table test
  // relies on those indexes.
  void SetUp() override {
    AttachedPlayerTest::SetUp();
    Pictures({
        {"EV", "bg", WriteBM(Solid(800, 600, 24, 10, 20, 30))},
        {"EV", "bg2", WriteBM(Solid(800, 600, 24, 200, 0, 0))},
        {"BG", "small", WriteBM(Solid(100, 100, 24, 1, 2, 3))},
        {"CH", "bc", WriteBC(Solid(200, 100, 24, 40, 50, 60, 100, 50))},  // stands at 100, 50 by itself
        {"CH", "jpeg", Jpeg(64, 64, 0, 0, 250)},
        {"CH", "alpha", WriteBM(Solid(50, 50, 32, 0, 250, 0, 0, 0, 128))},
        {"RULE", "r1", WriteBM(Solid(800, 600, 8, 7, 0, 0))},
        {"RULE", "r2", WriteBM(Solid(800, 600, 8, 9, 0, 0))},
    });
  }
  // Records 0 to 7 belong to the layers; the rule picture, number 10 in a scenario, has record 8.
  const tagLAYERINFO& Rec(int i) { return player->State.Layers[i]; }
};

TEST_F(LayersTest, SurfacesAreScreenSizedUnitsOfTheCompositor) {
  for (TDIBUnit* u : {player->Bg, player->Msg, player->Work, player->Fade}) {
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(HasUnit(u));
    EXPECT_EQ(u->Width, 800);
    EXPECT_EQ(u->Height, 600);
    EXPECT_EQ(u->BitCount(), 24);
  }
  EXPECT_EQ(player->Bg->Name, "Bg");
  EXPECT_TRUE(player->Bg->UsesDIBSection());
  EXPECT_EQ(player->Work->Name, "Work");
  EXPECT_EQ(box.EraseSource, player->Bg);
  EXPECT_EQ(player->ThumbBytes, 57600);
}

TEST_F(LayersTest, PicturesOfEveryFormatAreComposedIntoWorkInLayerOrder) {
  Asm a;
  // Layer 2 is loaded before layer 1, so the JPEG can lie over the BC picture only if composing
  // follows layer numbers and not record order. The JPEG covers 120 to 183 across and 60 to 123
  // down, which is why 183,123 and 184,124 are sampled below.
  a.Layer(0, 0, 0, "EV\\bg").Layer(2, 120, 60, "CH\\jpeg").Layer(1, 10, 20, "CH\\bc").Layer(3, 0, 0, "CH\\alpha");
  a.Layer(4, 700, 500, "BG\\small").Wait(0).Transition(0).Wait(0).End();
  Run(a);
  ASSERT_EQ(player->Mode, PlayWaitClick);
  EXPECT_EQ(player->LayerUnits[1]->Name, "PIC1");
  EXPECT_EQ(player->LayerUnits[2]->Name, "PIC2");
  // Nothing reaches the screen or "Work" before the '~' record.
  EXPECT_EQ(Pixel(nullptr, 400, 300), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Pixel(player->Work, 400, 300), (std::vector<int>{0, 0, 0}));

  player->Advance();
  player->Step(false);  // the cut ends the step
  player->Step(false);
  ASSERT_EQ(player->Mode, PlayWaitClick);
  TDIBUnit* work = player->Work;
  EXPECT_EQ(Pixel(work, 60, 5), (std::vector<int>{10, 20, 30}));       // layer 0 only
  EXPECT_EQ(Pixel(work, 110, 70), (std::vector<int>{40, 50, 60}));     // BC at its own 100,50 plus 10,20
  EXPECT_EQ(Pixel(work, 109, 70), (std::vector<int>{10, 20, 30}));
  EXPECT_TRUE(Near(Pixel(work, 150, 100), {0, 0, 250}));               // JPEG over the BC picture
  EXPECT_TRUE(Near(Pixel(work, 183, 123), {0, 0, 250}));
  EXPECT_EQ(Pixel(work, 184, 124), (std::vector<int>{40, 50, 60}));
  // The alpha picture is blended over layer 0: T[128][250] + T[127][20] for green.
  const std::vector<int> blended = Pixel(work, 10, 10);
  // Each product is rounded on its own before the sum: 32127 / 255 gives 125 and 2667 / 255 gives
  // 10, so green is 135.
  EXPECT_EQ(blended[1], (128 * 250 + 127) / 255 + (127 * 20 + 127) / 255);
  EXPECT_EQ(Pixel(work, 750, 550), (std::vector<int>{1, 2, 3}));       // clipped at the screen's edge
  // The cut makes "Work" the background and the screen.
  for (auto [x, y] : {std::pair{60, 5}, {10, 10}, {110, 70}, {150, 100}, {750, 550}}) {
    EXPECT_EQ(Pixel(player->Bg, x, y), Pixel(work, x, y));
    EXPECT_EQ(Pixel(nullptr, x, y), Pixel(work, x, y));
  }
  EXPECT_FALSE(player->WindowShown);
}

TEST_F(LayersTest, WorkKeepsWhatLayerZeroLeavesUncovered) {
  Asm a;
  a.Layer(0, 0, 0, "EV\\bg").Transition(0).Layer(0, 0, 0, "BG\\small").Transition(0).Wait(0).End();
  Run(a);
  // Run stopped at the first cut; this step does the second. Work is not cleared in between, so
  // 150,150, outside the 100x100 picture, still shows the first background.
  player->Step(false);
  EXPECT_EQ(Pixel(player->Work, 50, 50), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Pixel(player->Work, 150, 150), (std::vector<int>{10, 20, 30}));
}

TEST_F(LayersTest, LayerZeroClearsTheScene) {
  Asm a;
  a.Layer(1, 5, 6, "CH\\bc").Layer(2, 0, 0, "CH\\jpeg").Layer(10, 0, 0, "RULE\\r1").Wait(0);
  a.Layer(0, 3, 4, "EV\\bg").Wait(0).End();
  Run(a);
  TDIBUnit* rule = player->RuleMask;
  ASSERT_NE(rule, nullptr);
  ASSERT_NE(player->LayerUnits[1], nullptr);
  // A scene with parts, buttons and animations, and windows that were drawn with a face.
  player->State.PartCount = 3;
  player->State.ButtonCount = 2;
  player->State.AnimationCount = 1;
  player->Animations.emplace_back(new SOANM());
  // This points into Animations, so clearing the scene must reset it along with the list or it
  // would dangle.
  player->AwaitedAnimation = player->Animations.back().get();
  player->State.Pages[0].Flags = tagWINPAGE::kDrawn | tagWINPAGE::kPageEnded;
  std::strcpy(player->State.Pages[0].FaceName, "f1");

  player->Advance();
  player->Step(false);
  ASSERT_NE(player->LayerUnits[0], nullptr);
  EXPECT_EQ(player->LayerUnits[0]->Name, "PIC0");
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(player->LayerUnits[i], nullptr) << i;
    EXPECT_EQ(Rec(i).State, 0) << i;
  }
  // Null layer pointers alone would not show that the units are gone, so the compositor's own list
  // is searched as well.
  for (const auto& u : box.NamedUnit) EXPECT_TRUE(u->Name != "PIC1" && u->Name != "PIC2") << u->Name;
  EXPECT_STREQ(Rec(1).Name, "CH\\bc");  // an emptied layer keeps its name and position
  EXPECT_EQ(Rec(1).X, 5);
  EXPECT_EQ(player->State.PartCount, 0);
  EXPECT_EQ(player->State.ButtonCount, 0);
  EXPECT_EQ(player->State.AnimationCount, 0);
  EXPECT_TRUE(player->Animations.empty());
  EXPECT_EQ(player->AwaitedAnimation, nullptr);
  EXPECT_EQ(player->State.Pages[0].Flags, tagWINPAGE::kPageEnded);
  EXPECT_STREQ(player->State.Pages[0].FaceName, "");
  EXPECT_EQ(player->RuleMask, rule);  // the rule picture stays
  EXPECT_EQ(Rec(0).State, 1);
  EXPECT_EQ(Rec(0).X, 3);
  EXPECT_EQ(Rec(0).Y, 4);
  EXPECT_STREQ(Rec(0).Name, "EV\\bg");
}

TEST_F(LayersTest, OtherLayersAndTheRulePictureTouchNothingElse) {
  Asm a;
  a.Layer(0, 0, 0, "EV\\bg").Layer(1, 0, 0, "CH\\bc").Wait(0);
  // The second rule picture must replace the first, and the empty name must free layer 1 alone.
  // Neither is a layer-0 load, so layer 0 and the part count set below have to survive.
  a.Layer(10, 1, 2, "RULE\\r1").Layer(10, 3, 4, "RULE\\r2").Layer(2, 0, 0, "CH\\jpeg").Layer(1, 0, 0, "").Wait(0).End();
  Run(a);
  TDIBUnit* layer0 = player->LayerUnits[0];
  player->State.PartCount = 2;
  player->Advance();
  player->Step(false);
  EXPECT_EQ(player->LayerUnits[0], layer0);
  EXPECT_EQ(player->LayerUnits[1], nullptr);
  EXPECT_EQ(Rec(1).State, 0);
  EXPECT_NE(player->LayerUnits[2], nullptr);
  EXPECT_EQ(player->State.PartCount, 2);
  ASSERT_NE(player->RuleMask, nullptr);
  EXPECT_EQ(player->RuleMask->Name, "EFF");
  EXPECT_EQ(player->RuleMask->BitCount(), 8);
  EXPECT_EQ(player->RuleMask->Pixels[0], 9);  // the second rule picture replaced the first
  int effs = 0;
  for (const auto& u : box.NamedUnit) effs += u->Name == "EFF";
  EXPECT_EQ(effs, 1);
  EXPECT_STREQ(Rec(8).Name, "RULE\\r2");
  EXPECT_EQ(Rec(8).State, 1);
  EXPECT_EQ(Rec(8).X, 3);
  EXPECT_EQ(Rec(8).Y, 4);
}

TEST_F(LayersTest, MissingPictureShowsTwoMessagesAndPlayGoesOn) {
  Asm a;
  // Layer 1 already holds a picture when its replacement is missing, so the old unit, name and
  // position must stay. The flag record after the two failures shows that the scenario was not
  // stopped by them.
  a.Layer(1, 7, 8, "CH\\bc").Layer(1, 0, 0, "CH\\nothing").Layer(0, 0, 0, "EV\\gone").Flag('+', 5).Wait(0).End();
  Run(a);
  ASSERT_EQ(messages.shown.size(), 4u);
  EXPECT_EQ(messages.shown[0].text, kNotFound + "CH\\nothing");
  EXPECT_EQ(messages.shown[1].text, kMissingCg + "CH\\nothing");
  EXPECT_EQ(messages.shown[3].text, kMissingCg + "EV\\gone");
  EXPECT_EQ(player->Flags[5], 1);
  ASSERT_NE(player->LayerUnits[1], nullptr);  // a missing layer-0 picture clears nothing either
  EXPECT_EQ(player->LayerUnits[1]->Width, 200);
  EXPECT_STREQ(Rec(1).Name, "CH\\bc");
  EXPECT_EQ(Rec(1).X, 7);
  EXPECT_EQ(Rec(0).State, 0);
}

TEST_F(LayersTest, LayerNumbersOutsideTheLayersAreRefusedBeforeAnythingIsFreed) {
  // The values sit around both valid ranges, 0 to 7 and 10. Number 8 is refused although record 8
  // exists, because that record is reached only through number 10.
  for (int16_t layer : {-1, 8, 9, 11, 300}) {
    SCOPED_TRACE(layer);
    Asm a;
    a.Layer(0, 0, 0, "EV\\bg").Layer(3, 0, 0, "CH\\bc").Layer(10, 0, 0, "RULE\\r1");
    a.Layer(layer, 0, 0, "EV\\bg2").Layer(layer, 0, 0, "").Layer(layer, 0, 0, "CH\\missing").Wait(0).End();
    messages.shown.clear();
    Run(a);
    // Even "CH\missing" gives no message, so the number is checked before the picture is looked
    // up.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_NE(player->LayerUnits[3], nullptr);
    EXPECT_EQ(Rec(3).State, 1);
    EXPECT_NE(player->RuleMask, nullptr);
    // The first byte is blue: 10 comes from "bg", while a wrongly accepted "bg2" would give 200.
    EXPECT_EQ(player->LayerUnits[0]->Pixels[0], 10);
  }
  // An empty name for the rule picture's number leaves the rule picture.
  Asm a;
  a.Layer(10, 0, 0, "RULE\\r1").Layer(10, 0, 0, "").Wait(0).End();
  Run(a);
  EXPECT_NE(player->RuleMask, nullptr);
  EXPECT_EQ(Rec(8).State, 1);
}

TEST_F(LayersTest, LongNamesAreCutAtACharacterInTheRecord) {
  // 78 bytes of folder and letters, then a two-byte character: 80 bytes, one more than the field holds.
  const std::string name = "EV\\" + std::string(75, 'a') + "\x82\xa0";
  ASSERT_EQ(name.size(), 80u);
  Pictures({{"EV", name.substr(3), WriteBM(Solid(800, 600, 24, 1, 1, 1))}});
  ASSERT_NE(player->LoadLayer(name, 0, 0, 0), nullptr);
  // Cutting at 79 bytes would keep the lead byte 0x82 without its second half, so the whole
  // character is dropped and 78 bytes remain.
  EXPECT_EQ(std::string(Rec(0).Name), name.substr(0, 78));
  EXPECT_EQ(Rec(0).Name[79], 0);
}

TEST_F(LayersTest, PicturesOfTheEventFolderAreMarkedSeen) {
  Asm a;
  // "small" is entry 0 of BG and "bg" is entry 0 of EV. Slot 0 would therefore be marked if either
  // the folder or the layer number were not checked.
  a.Layer(0, 0, 0, "BG\\small").Layer(0, 0, 0, "ev\\bg2").Layer(1, 0, 0, "EV\\bg").Wait(0).End();
  Run(a);
  // "ev\bg2" is entry 1 of its folder; the check byte is taken from the upper-cased name.
  EXPECT_EQ(player->CgSeenTable[1], TScnPlay::SeenCheckByte("EV\\BG2", 1));
  EXPECT_EQ(player->CgSeenTable[0], 0);  // layer 1 and the other folder mark nothing
}

TEST_F(LayersTest, ClearSceneEmptiesScreenLayersAndCounts) {
  Asm a;
  a.Layer(0, 0, 0, "EV\\bg").Layer(5, 9, 9, "CH\\bc").Layer(10, 0, 0, "RULE\\r1").Transition(0).Wait(0).End();
  Run(a);
  ASSERT_EQ(Pixel(nullptr, 1, 1), (std::vector<int>{10, 20, 30}));
  player->WindowShown = true;
  player->State.PartCount = 4;
  player->State.ButtonCount = 4;
  player->State.WindowCount = 1;
  player->State.Pages[0].Flags = tagWINPAGE::kDrawn;
  std::vector<bool> visible;
  // Attached only after WindowShown was set by hand, so the list holds just what ClearScene
  // reports.
  player->OnWindowVisibleChange = [&](bool shown) { visible.push_back(shown); };
  player->ClearScene();
  EXPECT_EQ(Pixel(nullptr, 1, 1), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Pixel(player->Bg, 799, 599), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(player->WindowShown);
  EXPECT_EQ(visible, std::vector<bool>{false});
  EXPECT_EQ(player->State.PartCount, 0);
  EXPECT_EQ(player->State.ButtonCount, 0);
  EXPECT_EQ(player->State.Pages[0].Flags, 0u);
  EXPECT_EQ(player->LayerUnits[0], nullptr);
  EXPECT_EQ(player->LayerUnits[5], nullptr);
  EXPECT_EQ(Rec(5).State, 0);
  EXPECT_EQ(Rec(5).X, 9);
  EXPECT_NE(player->RuleMask, nullptr);
  EXPECT_TRUE(player->Dirty);
}

TEST_F(LayersTest, ShowPictureDrawsAtTheCornerWhateverThePictureSays) {
  const size_t units = box.NamedUnit.size();
  player->ShowPicture("CH\\bc");
  EXPECT_EQ(Pixel(nullptr, 0, 0), (std::vector<int>{40, 50, 60}));
  EXPECT_EQ(Pixel(nullptr, 199, 99), (std::vector<int>{40, 50, 60}));
  EXPECT_EQ(Pixel(nullptr, 200, 100), (std::vector<int>{0, 0, 0}));
  // The picture's unit is temporary: the count is back where it was before the call.
  EXPECT_EQ(box.NamedUnit.size(), units);
  EXPECT_TRUE(player->Dirty);
  player->ShowPicture("CH\\none");
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, kMissingCg + "CH\\none");
}

// '.42': target x, target y, step x, step y.
using Asm = testsupport::ScenarioAssembler;

Asm& MoveLayer(Asm& a, int16_t tx, int16_t ty, int16_t sx, int16_t sy) {
  Asm::Bytes args;
  for (int16_t v : {tx, ty, sx, sy}) {
    const Asm::Bytes b = Asm::S16(v);
    args.insert(args.end(), b.begin(), b.end());
  }
  return a.Dot(42, args);
}

struct MoveCase {
  int16_t startX, startY, targetX, targetY, stepX, stepY;
  std::vector<std::pair<int, int>> frames;  // layer 0's position after each frame of the move
};

// LayersTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LayerMoveTest : public LayersTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(LayerMoveTest, PositionPerFrame) {
  const MoveCase& c = GetParam();
  Asm a;
  a.Layer(0, c.startX, c.startY, "EV\\bg");
  MoveLayer(a, c.targetX, c.targetY, c.stepX, c.stepY).Flag('+', 1).Wait(0).End();
  Run(a);  // the '.42' record and the first frame of the move
  std::vector<std::pair<int, int>> frames;
  // The frame that puts the layer on its target still leaves PlayMoveLayer set, so that position
  // is recorded too, and one more step restores the mode. The limit of 50 ends the loop if a move
  // never finishes.
  for (int n = 0; n < 50 && player->Mode == PlayMoveLayer; ++n) {
    frames.emplace_back(player->State.Layers[0].X, player->State.Layers[0].Y);
    player->Step(false);
  }
  EXPECT_EQ(frames, c.frames);
  EXPECT_EQ(player->Mode, PlayRun);  // back to the mode the move started from
  EXPECT_EQ(player->Flags[1], 0);    // the records after it wait for the next step
  player->Step(false);
  EXPECT_EQ(player->Flags[1], 1);
  // Layer 0 alone is drawn at its final place; the screen became "Work" and "Bg".
  const auto [x, y] = frames.empty() ? std::pair{int(c.startX), int(c.startY)} : frames.back();
  if (!frames.empty()) {
    // A negative position puts the picture's corner off screen, so the sample is clamped: -25,-50
    // is read at 1,1 and 100,0 at 101,1.
    EXPECT_EQ(Pixel(nullptr, std::max(x, 0) + 1, std::max(y, 0) + 1), (std::vector<int>{10, 20, 30}));
  }
  for (auto [px, py] : {std::pair{1, 1}, {790, 590}, {400, 10}}) {
    EXPECT_EQ(Pixel(player->Work, px, py), Pixel(nullptr, px, py));
    EXPECT_EQ(Pixel(player->Bg, px, py), Pixel(nullptr, px, py));
  }
}

// An axis takes its target once a step would pass it. In the first case x goes to -40 and -80, and
// the next step would reach -120, so it becomes -100 and the move ends.
INSTANTIATE_TEST_SUITE_P(
    Moves, LayerMoveTest,
    ::testing::Values(MoveCase{0, 0, -100, 0, -40, 0, {{-40, 0}, {-80, 0}, {-100, 0}}},
                      MoveCase{0, 0, 50, 0, 20, 0, {{20, 0}, {40, 0}, {50, 0}}},
                      // reaching the target exactly stops only at the next frame
                      MoveCase{0, 0, 40, 0, 20, 0, {{20, 0}, {40, 0}, {40, 0}}},
                      // each axis stops on its own target
                      MoveCase{0, 0, -25, -50, -10, -25, {{-10, -25}, {-20, -50}, {-25, -50}}},
                      MoveCase{20, 30, 20, -10, 0, -20, {{20, 10}, {20, -10}, {20, -10}}},
                      // a step away from the target ends on it at once
                      MoveCase{0, 0, 100, 0, -10, 0, {{100, 0}}},
                      MoveCase{0, 0, 0, 0, 0, 0, {}}));

TEST_F(LayersTest, MoveWithoutStepsCopiesTheScreenIntoWorkAndBg) {
  Asm a;
  // The first wait gives the test a chance to paint the screen by hand. No layer has that colour,
  // so finding it in Work and Bg proves a copy of the screen.
  a.Wait(0);
  MoveLayer(a, 100, 100, 0, 0).Wait(0).End();
  Run(a);
  box.Fill(nullptr, 7, 8, 9);
  std::vector<bool> visible;
  player->WindowShown = true;
  player->OnWindowVisibleChange = [&](bool shown) { visible.push_back(shown); };
  player->Advance();
  player->Step(false);
  // Fill takes red, green, blue while Pixel returns blue first, hence the reversed order.
  EXPECT_EQ(Pixel(player->Work, 300, 300), (std::vector<int>{9, 8, 7}));
  EXPECT_EQ(Pixel(player->Bg, 300, 300), (std::vector<int>{9, 8, 7}));
  EXPECT_EQ(visible, std::vector<bool>{true});
  EXPECT_EQ(player->Mode, PlayRun);
}

}  // namespace
