// Overlay parts: cell groups, sprite animations and pictures of sets drawn over the screen by
// 'P' records, removed again, recorded in the saved state and drawn again from it.
#include <cstring>
#include <string>
#include <vector>

#include "graphics/soanm.h"
#include "resources/bal.h"
#include "resources/tanmr.h"
#include "layers_fixture.h"
#include "support/bal_writer.h"
#include "support/mbf_writer.h"

namespace {

using testsupport::WriteBM;

// ファイルが見つかりません:
const std::string kNotFound = "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1:";

const std::vector<int> kGrey = {10, 10, 10};
const std::vector<int> kRed = {0, 0, 255};     // the cell group
const std::vector<int> kGreen = {0, 255, 0};   // the animation's picture
const std::vector<int> kBlue = {200, 40, 40};  // picture p1
const std::vector<int> kTeal = {90, 90, 20};   // picture p2

balwriter::Image SolidImage(uint32_t rgb, int w, int h) {
  return balwriter::Image8(w, h, std::vector<uint8_t>(size_t(w * h), 1), {0x000000, rgb});
}

// An animation file: cell "mark" of a red 4x4 image at 100,100; sequences "go" and "hop" that
// show a green 4x4 image at 0,0 and hold it.
std::vector<uint8_t> AnimationFile(uint32_t cellColour = 0xFF0000) {
  balwriter::Library lib;
  lib.Images.push_back(SolidImage(cellColour, 4, 4));
  lib.Images.push_back(SolidImage(0x00FF00, 4, 4));
  balwriter::Table table;
  table.Cells.push_back({"mark", {{0, 100, 100}}});
  table.Sequences.push_back({"go", {{balwriter::kImage, 1, 5}, {balwriter::kHold, 0, 0}}});
  table.Sequences.push_back({"hop", {{balwriter::kImage, 1, 5}, {balwriter::kHold, 0, 0}}});
  return balwriter::WriteBal(table, lib);
}

class PartsTest : public AttachedPlayerTest {
 protected:
  void SetUp() override {
    AttachedPlayerTest::SetUp();
    box.AddBal(balwriter::HandleFromBytes(AnimationFile()), "CELLS");
    auto data = OpenArchive("data.arc", {
        {"PAnm", "walk.bal", AnimationFile()},
        {"PAnm\\sub", "walk.bal", AnimationFile()},
        {"DATA", "PARTS.mbf", testsupport::WriteMBF({
             {"p1", WriteBM(Solid(20, 10, 24, 200, 40, 40, 200, 50))},
             {"p2", WriteBM(Solid(20, 10, 24, 90, 90, 20, 300, 50))},
         })},
    });
    ASSERT_TRUE(data->Find("DATA\\PARTS.mbf"));
    box.AddMBF(data->Path, data->Handle, "PARTS");
    data->Detach();
    player->DataArchive = std::move(data);
    box.Fill(player->Bg, 10, 10, 10);
    box.DrawUnit(nullptr, player->Bg, 0, 0);
  }

  void P(char kind, char mode, const std::string& arg) {
    Asm a;
    a.Part(kind, mode, arg);
    ScenarioRecord r;
    r.Assign(a.Data().data(), a.Data().size());
    player->DoPartRecord(r);
  }

  // The recorded parts as "type:set.item".
  std::vector<std::string> Recorded() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < player->State.PartCount; ++i) {
      const tagOVERLAYPART& p = player->State.Parts[i];
      out.push_back(std::to_string(p.Type) + ":" + p.SetName + "." + p.ItemName);
    }
    return out;
  }

  std::vector<std::string> Instances() const {
    std::vector<std::string> out;
    for (const auto& a : player->Animations) out.push_back(a->FullName);
    return out;
  }

  using Names = std::vector<std::string>;
};

TEST_F(PartsTest, CellGroupIsDrawnErasedAndItsRecordStays) {
  P('O', 0, "cells.mark");  // the file is found without regard to case
  EXPECT_EQ(Pixel(nullptr, 101, 101), kRed);
  EXPECT_EQ(Pixel(nullptr, 99, 99), kGrey);
  EXPECT_EQ(Recorded(), Names{"0:cells.mark"});
  EXPECT_TRUE(player->Dirty);

  P('O', 0, "-CELLS.mark");
  EXPECT_EQ(Pixel(nullptr, 101, 101), kGrey);
  EXPECT_EQ(Recorded(), Names{"0:cells.mark"});

  P('O', 0, "CELLS.nothing");  // recorded, nothing drawn
  P('O', 0, "NOFILE.mark");    // no file: nothing at all
  EXPECT_EQ(Pixel(nullptr, 101, 101), kGrey);
  EXPECT_EQ(Recorded(), (Names{"0:cells.mark", "0:CELLS.nothing"}));
}

TEST_F(PartsTest, PicturesAreDrawnAtTheirPositionAndRemovedByName) {
  P('M', 0, "PARTS.p1");
  P('M', 0, "PARTS.p2");
  P('M', 0, "PARTS.missing");
  P('M', 0, "PARTS.P1");  // picture names are case-sensitive
  EXPECT_EQ(Pixel(nullptr, 200, 50), kBlue);
  EXPECT_EQ(Pixel(nullptr, 219, 59), kBlue);
  EXPECT_EQ(Pixel(nullptr, 220, 50), kGrey);
  EXPECT_EQ(Pixel(nullptr, 300, 50), kTeal);
  P('O', 0, "CELLS.mark");
  EXPECT_EQ(Recorded(), (Names{"1:PARTS.p1", "1:PARTS.p2", "0:CELLS.mark"}));

  // Removal by name takes exactly that record out; the later ones keep their order.
  P('M', 'x', "-PARTS.p1");
  EXPECT_EQ(Pixel(nullptr, 200, 50), kGrey);
  EXPECT_EQ(Pixel(nullptr, 300, 50), kTeal);
  EXPECT_EQ(Recorded(), (Names{"1:PARTS.p2", "0:CELLS.mark"}));

  // An empty argument removes the last part only when it is a picture.
  P('M', 0, "");
  EXPECT_EQ(Recorded(), (Names{"1:PARTS.p2", "0:CELLS.mark"}));
  P('M', 0, "PARTS.p1");
  P('M', 0, "");
  EXPECT_EQ(Pixel(nullptr, 200, 50), kGrey);
  EXPECT_EQ(Recorded(), (Names{"1:PARTS.p2", "0:CELLS.mark"}));

  // Other mode letters add nothing.
  P('M', 'q', "PARTS.p1");
  P('Z', 0, "PARTS.p1");
  EXPECT_EQ(Pixel(nullptr, 200, 50), kGrey);
  EXPECT_EQ(Recorded().size(), 2u);
}

TEST_F(PartsTest, RevealOfAPictureIsNotRecorded) {
  player->Mode = PlayRun;
  P('M', 'H', "PARTS.p1");
  EXPECT_EQ(player->Mode, PlayReveal);
  EXPECT_EQ(player->ReturnMode, PlayRun);
  EXPECT_EQ(player->RevealPos, 0);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(Pixel(nullptr, 200, 50), kGrey);  // the reveal draws from its first step
}

TEST_F(PartsTest, AnimationPartsStartRestartAndStop) {
  player->SkipOn = true;
  player->Running = true;
  P('A', 0, "walk.go");  // loaded from "PAnm\walk.bal"
  EXPECT_EQ(Instances(), Names{"walk.go"});
  EXPECT_EQ(Recorded(), Names{"2:walk.go"});
  EXPECT_FALSE(player->SkipOn);
  SOANM* walk = player->Animations[0].get();
  EXPECT_EQ(walk->Frame, 0);
  EXPECT_EQ(walk->Wait, -1);
  EXPECT_EQ(walk->Bal->RefCount, 1);  // the instance holds the only reference

  player->Mode = PlayRun;
  player->AnimateTick();
  EXPECT_EQ(Pixel(nullptr, 1, 1), kGreen);

  // The same argument again restarts the instance and records nothing.
  P('A', 0, "walk.go");
  EXPECT_EQ(Instances(), Names{"walk.go"});
  EXPECT_EQ(Recorded(), Names{"2:walk.go"});
  EXPECT_EQ(walk->Frame, 0);
  EXPECT_EQ(Pixel(nullptr, 1, 1), kGrey);  // its picture erased from "Bg"

  P('A', 's', "walk.go");
  EXPECT_EQ(walk->Frame, -1);

  // '-' never makes an instance, but restarts an existing one.
  P('A', 0, "-walk.hop");
  EXPECT_EQ(Instances(), Names{"walk.go"});
  P('A', 0, "-walk.go");
  EXPECT_EQ(walk->Frame, 0);

  // 's' on a name without an instance starts one; the folder is not part of its name.
  P('A', 's', "sub\\walk.hop");
  EXPECT_EQ(Instances(), (Names{"walk.go", "walk.hop"}));
  EXPECT_EQ(Recorded(), (Names{"2:walk.go", "2:walk.hop"}));
  EXPECT_EQ(player->Animations[1]->Frame, 0);

  // A file of the compositor gives a new instance every time.
  P('A', 0, "CELLS.go");
  P('A', 0, "CELLS.go");
  EXPECT_EQ(Instances(), (Names{"walk.go", "walk.hop", "CELLS.go", "CELLS.go"}));
  EXPECT_EQ(Recorded().size(), 4u);

  // Nothing without a dot, a sequence or a file.
  messages.shown.clear();
  P('A', 0, "walk");
  P('A', 0, "walk.none");
  P('A', 0, "nope.go");
  EXPECT_EQ(Instances().size(), 4u);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kNotFound + "PAnm\\nope.bal");
}

TEST_F(PartsTest, AwaitedAnimationPartsWaitForTheirEnd) {
  player->Mode = PlayRun;
  P('A', 'w', "walk.go");
  EXPECT_EQ(player->Mode, PlayWaitAnimation);
  ASSERT_EQ(player->Animations.size(), 1u);
  EXPECT_EQ(player->AwaitedAnimation, player->Animations[0].get());

  player->Mode = PlayRun;
  player->AwaitedAnimation = nullptr;
  P('A', 'w', "walk.go");  // a restart waits too
  EXPECT_EQ(player->Mode, PlayWaitAnimation);
  EXPECT_EQ(player->AwaitedAnimation, player->Animations[0].get());
}

TEST_F(PartsTest, TheInterpreterStopsOnlyForAnAwaitedAnimation) {
  Asm a;
  a.Part('A', 'w', "walk.go").Part('M', 0, "PARTS.p1").End();
  Run(a);
  EXPECT_EQ(player->Mode, PlayWaitAnimation);
  EXPECT_EQ(Recorded(), Names{"2:walk.go"});

  Asm b;
  b.Part('M', 0, "PARTS.p1").Raw({3, 'P', 'M'}).Part('M', 0, "PARTS.p2").Wait(0).End();
  Run(b);
  EXPECT_EQ(Pixel(nullptr, 200, 50), kBlue);
  EXPECT_EQ(Pixel(nullptr, 300, 50), kTeal);
}

TEST_F(PartsTest, ATableOf21PartsTakesNoMoreRecordsButStillDraws) {
  for (int i = 0; i < 21; ++i) P('M', 0, "PARTS.p2");
  EXPECT_EQ(player->State.PartCount, 21);
  P('M', 0, "PARTS.p1");
  EXPECT_EQ(player->State.PartCount, 21);
  EXPECT_EQ(Pixel(nullptr, 200, 50), kBlue);
  EXPECT_EQ(std::string(player->State.Parts[20].ItemName), "p2");
  EXPECT_EQ(player->State.Gap2[0], 0);

  // Names longer than a field are cut to 63 bytes, and removal compares the cut names.
  player->State.PartCount = 0;
  const std::string longName(70, 'x');
  P('O', 0, "CELLS." + longName);
  EXPECT_EQ(std::string(player->State.Parts[0].ItemName), longName.substr(0, 63));
}

TEST_F(PartsTest, PartsComeBackFromTheSavedState) {
  P('O', 0, "CELLS.mark");
  P('M', 0, "PARTS.p1");
  P('A', 0, "walk.go");
  P('M', 0, "PARTS.p2");
  P('M', 0, "-PARTS.p2");
  std::vector<uint8_t> block(SavedStateBlock::kSize);
  WriteStateBlock(player->State, block.data());

  // A fresh scene: the parts are gone from the screen and the animation list.
  player->FreeAnimations();
  player->ClearScene();
  box.Fill(player->Bg, 10, 10, 10);
  box.DrawUnit(nullptr, player->Bg, 0, 0);
  EXPECT_EQ(player->State.PartCount, 0);

  ReadStateBlock(player->State, block.data());
  player->DrawRecordedParts();
  EXPECT_EQ(Recorded(), (Names{"0:CELLS.mark", "1:PARTS.p1", "2:walk.go"}));
  EXPECT_EQ(Pixel(nullptr, 101, 101), kRed);
  EXPECT_EQ(Pixel(nullptr, 200, 50), kBlue);
  EXPECT_EQ(Pixel(nullptr, 300, 50), kGrey);
  EXPECT_EQ(Instances(), Names{"walk.go"});
  EXPECT_EQ(player->Animations[0]->Frame, 0);

  // A count beyond the table is not trusted past its 21 records, and adds nothing.
  player->State.PartCount = 5000;
  player->DrawRecordedParts();
  P('M', 0, "PARTS.p2");
  EXPECT_EQ(player->State.PartCount, 5000);
  EXPECT_EQ(player->State.Gap2[0], 0);
}

TEST_F(PartsTest, ATransitionTakesPartsOffTheScreenButNotOutOfTheTable) {
  box.Fill(player->Work, 10, 10, 10);
  Asm a;
  a.Part('M', 0, "PARTS.p1").Part('O', 0, "CELLS.mark").Wait(0).Transition(0).End();
  Run(a);
  EXPECT_EQ(Pixel(nullptr, 200, 50), kBlue);
  player->Advance();
  player->Step(false);
  EXPECT_EQ(Pixel(nullptr, 200, 50), kGrey);
  EXPECT_EQ(Pixel(nullptr, 101, 101), kGrey);
  EXPECT_EQ(Recorded(), (Names{"1:PARTS.p1", "0:CELLS.mark"}));
}

}  // namespace
