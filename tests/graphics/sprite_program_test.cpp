// The frame program of animation instances, tick by tick.
#include <gtest/gtest.h>

#include "sprite_support.h"

using namespace spritetest;
using balwriter::Frame;

namespace {

// What one StepAnim call must leave behind. The frame usually names the next record already:
// {true, 1, kRed} means that record 0 was drawn and record 1 is due once its ticks are over.
struct Tick {
  bool running;    // StepAnim's result
  int32_t frame;   // the instance's frame afterwards
  // kGrey means the erase source was put back; kBlack means nothing was drawn yet on the fresh
  // screen.
  uint32_t shown;  // the screen pixel under the instance afterwards
};

// A frame program and the state expected after each successive call. A frame is a code, an
// argument and its ticks. An image with zero ticks still lasts one tick, while one with 2 ticks
// stays for two calls.
struct ProgramCase {
  const char* name;
  std::vector<Frame> frames;
  std::vector<Tick> ticks;
};

// A code StepAnim does not know. Its record does not advance the frame, so with one tick it is
// read again at each call, and with zero ticks the instance stops at frame -1.
constexpr uint16_t kUnknown = 9;

// Images 0 red, 1 green, 2 blue (2x2, opaque indexes); cell 0 is image 1.
const std::vector<ProgramCase> kPrograms = {
    {"ImagesLastTheirTicks",
     {{balwriter::kImage, 0, 2}, {balwriter::kImage, 1, 0}, {balwriter::kEnd, 0, 0}},
     {{true, 1, kRed}, {true, 1, kRed}, {true, 2, kGreen}, {false, -1, kGreen}, {false, -1, kGreen}}},
    {"LoopRestartsAtFrameZero",
     {{balwriter::kImage, 0, 0}, {balwriter::kImage, 1, 0}, {balwriter::kLoop, 0, 0}},
     {{true, 1, kRed}, {true, 2, kGreen}, {true, 1, kRed}, {true, 2, kGreen}}},
    {"LoopOnItsOwnFrameStops",
     {{balwriter::kImage, 0, 0}, {balwriter::kImage, 1, 0}, {balwriter::kLoop, 2, 0}},
     {{true, 1, kRed}, {true, 2, kGreen}, {false, -1, kGreen}}},
    {"LoopBeyondTheSequenceStops",
     {{balwriter::kImage, 0, 0}, {balwriter::kImage, 1, 0}, {balwriter::kLoop, 3, 0}},
     {{true, 1, kRed}, {true, 2, kGreen}, {false, -1, kGreen}}},
    {"LoopWaitsItsTicksBeforeFrameZero",
     {{balwriter::kImage, 0, 0}, {balwriter::kLoop, 0, 2}},
     {{true, 1, kRed}, {true, 0, kRed}, {true, 0, kRed}, {true, 1, kRed}}},
    {"HoldKeepsThePicture",
     {{balwriter::kImage, 0, 0}, {balwriter::kHold, 0, 0}, {balwriter::kImage, 1, 0}},
     {{true, 1, kRed}, {false, 1, kRed}, {false, 1, kRed}}},
    {"EraseAndWait",
     {{balwriter::kImage, 0, 0}, {balwriter::kEraseWait, 0, 2}, {balwriter::kImage, 1, 0}},
     {{true, 1, kRed}, {true, 2, kGrey}, {true, 2, kGrey}, {true, 3, kGreen}}},
    {"Erase",
     {{balwriter::kImage, 0, 0}, {balwriter::kErase, 0, 0}, {balwriter::kEnd, 0, 0}},
     {{true, 1, kRed}, {true, 2, kGrey}, {false, -1, kGrey}}},
    {"RandomWaitOneToArgument",  // the generator gives 5: 1 + 5 % 3 = 3 ticks
     {{balwriter::kImage, 0, 0}, {balwriter::kRandomWait, 3, 0}, {balwriter::kImage, 1, 0}},
     {{true, 1, kRed}, {true, 2, kRed}, {true, 2, kRed}, {true, 2, kRed}, {true, 3, kGreen}}},
    {"RandomWaitOfOneIsOneTick",
     {{balwriter::kImage, 0, 0}, {balwriter::kRandomWait, 1, 9}, {balwriter::kImage, 1, 0}},
     {{true, 1, kRed}, {true, 2, kRed}, {true, 3, kGreen}}},
    {"RandomWaitOfZeroIsOneTick",
     {{balwriter::kImage, 0, 0}, {balwriter::kRandomWait, 0, 9}, {balwriter::kImage, 1, 0}},
     {{true, 1, kRed}, {true, 2, kRed}, {true, 3, kGreen}}},
    {"CellRecord",
     {{balwriter::kCell, 0, 2}, {balwriter::kImage, 2, 0}},
     {{true, 1, kGreen}, {true, 1, kGreen}, {true, 2, kBlue}}},
    {"UnknownCodeIsReadAgainAfterItsTicks",
     {{balwriter::kImage, 0, 0}, {kUnknown, 0, 1}, {balwriter::kImage, 1, 0}},
     {{true, 1, kRed}, {true, 1, kRed}, {true, 1, kRed}, {true, 1, kRed}}},
    // Programs that would go round within one tick for ever are stopped.
    {"UnknownCodeWithoutTicksStops",
     {{balwriter::kImage, 0, 0}, {kUnknown, 0, 0}},
     {{true, 1, kRed}, {false, -1, kRed}}},
    {"LoopIntoALoopStops",
     {{balwriter::kLoop, 1, 0}, {balwriter::kImage, 0, 0}},
     {{false, -1, kBlack}, {false, -1, kBlack}}},
    {"UnknownCodeAtFrameZeroStops",
     {{kUnknown, 0, 0}, {balwriter::kLoop, 0, 0}},
     {{false, -1, kBlack}}},
};

class SpriteProgram : public SpriteFixture, public ::testing::WithParamInterface<ProgramCase> {};

// Steps a single instance through the case's frames, so each row of ticks depends on the state the
// row before it left.
TEST_P(SpriteProgram, RunsTickByTick) {
  const ProgramCase& c = GetParam();
  balwriter::Library library;
  library.Images = {Solid8(kRed), Solid8(kGreen), Solid8(kBlue)};
  balwriter::Table table;
  // The only part is image 1 at offset 0,0, so the cell record, though its argument is 0, shows
  // green and not the red of image 0.
  table.Cells.push_back({"one", {{1, 0, 0}}});
  table.Sequences.push_back({"seq", c.frames});
  TBal* bal = AddFile(table, library);
  // A fixed number makes the random waits repeatable: argument 3 gives 1 + 5 % 3 = 3 ticks,
  // argument 1 gives 1 + 5 % 1 = 1. Argument 0 cannot be a divisor, and the table expects one tick
  // for it.
  box.AnimRandom = [] { return 5; };

  SOANM anim;
  anim.SetBal(bal);
  // A 2x2 picture at 10,20 has its bottom right pixel at 11,21, the one read below.
  anim.X = 10;
  anim.Y = 20;
  for (size_t i = 0; i < c.ticks.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i + 1));
    // Some rows repeat the last tick because a stopped instance must go on giving false with its
    // frame and picture unchanged.
    EXPECT_EQ(box.StepAnim(&anim), c.ticks[i].running);
    EXPECT_EQ(anim.Frame, c.ticks[i].frame);
    EXPECT_EQ(At(11, 21), c.ticks[i].shown);
  }
}

// The case names become parts of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Opcodes, SpriteProgram, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// Each instance is unfit to run for a different reason. StepAnim must return false before it
// draws, so the screen stays black and the dirty rectangle empty.
TEST_F(SpriteFixture, StoppedOrOutOfRangeInstancesDoNothing) {
  balwriter::Library library;
  library.Images = {Solid8(kRed)};
  balwriter::Table table;
  table.Sequences.push_back({"seq", {{balwriter::kImage, 0, 0}}});
  TBal* bal = AddFile(table, library);

  SOANM none;  // no file
  EXPECT_FALSE(box.StepAnim(&none));
  SOANM beyond;
  beyond.SetBal(bal);
  // The table has one sequence, so index 1 is just past the end.
  beyond.Sequence = 1;
  EXPECT_FALSE(box.StepAnim(&beyond));
  SOANM stopped;
  stopped.SetBal(bal);
  // The value StepAnim leaves in Frame when a program stops.
  stopped.Frame = -1;
  EXPECT_FALSE(box.StepAnim(&stopped));
  SOANM past;
  past.SetBal(bal);
  past.Frame = 1;
  EXPECT_FALSE(box.StepAnim(&past));
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_TRUE(Screen().DirtyRect.IsEmpty());
}

// A 32-bit image at half alpha shows whether it was erased before being drawn again: drawn
// over itself it gets brighter, drawn over the erase source it stays the same.
TEST_F(SpriteFixture, TheShownRecordIsDrawnAgainWithoutErasing) {
  // Black instead of the fixture's grey, so that a picture drawn after an erase blends with the
  // same colour as the first one did on the black screen.
  FillUnit(*erase, kBlack);
  balwriter::Library library;
  library.Images = {balwriter::Image32(1, 1, {255, 255, 255, 128})};
  balwriter::Table table;
  // The second step of this sequence loops back to the very record on show. In the next sequence
  // it reaches another record with equal contents, which shows that the record decides about the
  // erase, not the image number.
  table.Sequences.push_back({"same", {{balwriter::kImage, 0, 0}, {balwriter::kLoop, 0, 0}}});
  table.Sequences.push_back({"other", {{balwriter::kImage, 0, 0}, {balwriter::kImage, 0, 0}, {balwriter::kLoop, 0, 0}}});
  TBal* bal = AddFile(table, library);

  SOANM same;
  same.SetBal(bal);
  SOANM other;
  other.SetBal(bal);
  other.Sequence = 1;
  // The offset keeps the two instances from blending into each other.
  other.X = 5;
  const uint32_t once = 0x808080;   // T[128][255]
  // The second white layer keeps 127/255 of the 128 below it, about 64, and 128 + 64 = 192 = 0xC0.
  const uint32_t twice = 0xC0C0C0;  // T[128][255] + T[127][128]
  for (int i = 0; i < 2; ++i) {
    box.StepAnim(&same);
    box.StepAnim(&other);
  }
  EXPECT_EQ(At(0, 0), twice) << "the loop reached the shown record again: no erase";
  EXPECT_EQ(At(5, 0), once) << "a different record erased first";
}

TEST_F(SpriteFixture, ResetErasesAndRestarts) {
  balwriter::Library library;
  library.Images = {Solid8(kRed), Solid8(kGreen)};
  balwriter::Table table;
  // The parts lie at x 0 and x 4, so an erase limited to the first part would leave the pixel at
  // 4,0 green.
  table.Cells.push_back({"pair", {{0, 0, 0}, {1, 4, 0}}});
  table.Sequences.push_back({"seq", {{balwriter::kCell, 0, 0}, {balwriter::kEnd, 0, 0}}});
  TBal* bal = AddFile(table, library);

  SOANM anim;
  anim.SetBal(bal);
  box.StepAnim(&anim);
  // The end record stops the program without erasing, so both parts are still on the screen.
  EXPECT_FALSE(box.StepAnim(&anim));
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(4, 0), kGreen);

  box.ResetAnim(&anim);
  EXPECT_EQ(At(0, 0), kGrey) << "every part of the cell is erased";
  EXPECT_EQ(At(4, 0), kGrey);
  EXPECT_EQ(anim.Shown, nullptr);
  EXPECT_EQ(anim.Frame, 0);
  EXPECT_EQ(anim.Wait, 0);
  // The ended program had stopped for good; a true result shows that the reset made it runnable
  // again from its first record.
  EXPECT_TRUE(box.StepAnim(&anim));
  EXPECT_EQ(At(4, 0), kGreen);
}

}  // namespace
