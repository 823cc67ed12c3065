/*
 * Pins the byte layout that WriteStateBlock and ReadStateBlock share: a SavedStateBlock flattened
 * to 37452 bytes and rebuilt from them. One test sets fields and looks at raw offsets, one sends
 * random bytes through a read and a write, and one checks that a reset player serialises to zeros.
 * Together they tie down positions, padding and the cleared state, so moving or resizing a field
 * breaks at least one of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/bytes.h"
#include "player/scnplay.h"
#include "player/state_block.h"

namespace {

using platform::GetS16;
using platform::GetS32;
using platform::GetU32;
using B = SavedStateBlock;

// Values go into the last element of each array, so an offset matches only if the element size and
// the count before it are right too.
TEST(StateBlock, FieldsLandAtTheirOffsets) {
  B b;
  b.CurrentWindow = 1;
  b.SavedPlayMode = 12;
  b.UsedLayerCount = 3;
  b.WindowCount = 4;
  b.PartCount = 21;
  b.AnimationCount = 6;
  b.ButtonCount = 64;
  b.CallEntriesPlusOne = 2;
  b.MenuValue = -9;
  std::strcpy(b.Layers[8].Name, "EFF\\rule");
  b.Layers[8].State = 1;
  b.Layers[8].X = -3;
  b.Layers[8].Y = 700;
  b.Pages[7].LayoutIndex = -1;
  b.Pages[7].Slot = 7;
  std::strcpy(b.Pages[7].FaceName, "face");
  b.Pages[7].Flags = 3;
  b.Pages[7].RecordCount = 5;
  b.Pages[7].NoWait = 1;
  std::strcpy(b.Pages[7].SpeakerName, "who");
  b.Pages[7].Buffer[0] = 0xAB;
  b.Pages[7].Buffer[tagWINPAGE::kBufferSize - 1] = 0xCD;
  b.Pages[7].WritePos = 2051;
  std::strcpy(b.Parts[20].SetName, "set");
  std::strcpy(b.Parts[20].ItemName, "item");
  b.Parts[20].Type = 2;
  std::strcpy(b.Buttons[63].Name, "name");
  std::strcpy(b.Buttons[63].Label, "label");
  std::strcpy(b.Buttons[63].Target, "@file:label");
  b.Buttons[63].X = 1;
  b.Buttons[63].Y = 2;
  b.Buttons[63].Left = 3;
  b.Buttons[63].Top = 4;
  b.Buttons[63].Right = 5;
  b.Buttons[63].Bottom = 6;
  b.Buttons[63].Kind = 4;

  // The 0xEE fill exposes skipped bytes: the gaps at 810 and 21194 and the unset part fields at
  // 128 and 130 must be written as 0.
  std::vector<uint8_t> out(B::kSize, 0xEE);
  WriteStateBlock(b, out.data());
  const uint8_t* p = out.data();
  EXPECT_EQ(GetS32(p + 0), 1);
  EXPECT_EQ(GetS32(p + 4), 12);
  EXPECT_EQ(GetS32(p + 8), 3);
  EXPECT_EQ(GetS32(p + 12), 4);
  EXPECT_EQ(GetS32(p + 16), 21);
  EXPECT_EQ(GetS32(p + 20), 6);
  EXPECT_EQ(GetS32(p + 24), 64);
  EXPECT_EQ(GetS32(p + 28), 2);
  EXPECT_EQ(GetS32(p + 32), -9);
  // Nine layers of 86 bytes end at 36 + 774 = 810; two padding bytes bring the pages to 812.
  const uint8_t* layer = p + 36 + 8 * 86;
  EXPECT_STREQ(reinterpret_cast<const char*>(layer), "EFF\\rule");
  EXPECT_EQ(GetS16(layer + 80), 1);
  EXPECT_EQ(GetS16(layer + 82), -3);
  EXPECT_EQ(GetS16(layer + 84), 700);
  EXPECT_EQ(GetS16(p + 810), 0);
  const uint8_t* page = p + 812 + 7 * 2196;
  EXPECT_EQ(GetS16(page + 0), -1);
  EXPECT_EQ(GetS16(page + 2), 7);
  EXPECT_STREQ(reinterpret_cast<const char*>(page + 4), "face");
  EXPECT_EQ(GetU32(page + 68), 3u);
  EXPECT_EQ(GetS32(page + 72), 5);
  EXPECT_EQ(page[76], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(page + 77), "who");
  // The single byte at 76 puts the name and the buffer at odd offsets. The buffer's last byte, 141
  // + 2050 = 2191, directly precedes WritePos.
  EXPECT_EQ(page[141], 0xAB);
  EXPECT_EQ(page[141 + 2050], 0xCD);
  EXPECT_EQ(GetU32(page + 2192), 2051u);
  const uint8_t* part = p + 18380 + 20 * 134;
  EXPECT_STREQ(reinterpret_cast<const char*>(part), "set");
  EXPECT_STREQ(reinterpret_cast<const char*>(part + 64), "item");
  EXPECT_EQ(GetS16(part + 128), 0);
  EXPECT_EQ(GetS16(part + 130), 0);
  EXPECT_EQ(GetS16(part + 132), 2);
  EXPECT_EQ(GetS16(p + 21194), 0);
  const uint8_t* button = p + 21196 + 63 * 254;
  EXPECT_STREQ(reinterpret_cast<const char*>(button), "name");
  EXPECT_STREQ(reinterpret_cast<const char*>(button + 48), "label");
  EXPECT_STREQ(reinterpret_cast<const char*>(button + 112), "@file:label");
  // The six coordinates hold 1 to 6 in order, so swapped fields would show; the seventh value is
  // Kind.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetS16(button + 240 + 2 * i), i == 6 ? 4 : i + 1);
  EXPECT_EQ(button + 254, p + 37452);
}

// Any 37452 bytes read back are written back unchanged, every byte of padding included.
TEST(StateBlock, ReadThenWriteIsByteForByte) {
  // The fixed seed makes a failure repeatable. Random bytes give counts out of range and names
  // without a terminator, so reading must neither clamp values nor stop at a string's 0.
  std::mt19937 rng(7);
  std::vector<uint8_t> in(B::kSize);
  for (uint8_t& v : in) v = uint8_t(rng());
  auto b = std::make_unique<B>();
  ReadStateBlock(*b, in.data());
  std::vector<uint8_t> out(B::kSize);
  WriteStateBlock(*b, out.data());
  EXPECT_EQ(in, out);
}

TEST(StateBlock, NewGameResetZeroesEveryByte) {
  auto player = std::make_unique<TScnPlay>();
  std::vector<uint8_t> in(B::kSize, 0x5A);
  // Starting from 0x5A everywhere, a field the reset forgets stays nonzero, and so does padding or
  // text after a terminator. A field reset to -1 would fail as well.
  ReadStateBlock(player->State, in.data());
  player->NewGameReset();
  std::vector<uint8_t> out(B::kSize, 0xFF);
  WriteStateBlock(player->State, out.data());
  EXPECT_EQ(out, std::vector<uint8_t>(B::kSize, 0));
}

}  // namespace
