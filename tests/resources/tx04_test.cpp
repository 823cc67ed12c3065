/*
 * Checks the TX04 decoder against hand-written code streams with known output, damaged streams
 * that must give 0 or -1, and pictures that are encoded and decoded back to the same bytes. A
 * decode that succeeds returns width times height, even when the last code writes beyond that
 * point, so the output buffers are made larger than the picture. Undoing the row deltas is a
 * separate step that works in place on pixel bytes, and it is tested without the decoder.
 */
#include "resources/tx04.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/picture_writer.h"

namespace {

// Both sizes go in low byte first. A negative one keeps its bits, so H = -1 is stored as FF FF and
// reaches the decoder as a negative height.
std::vector<uint8_t> Stream(int16_t W, int16_t H, std::vector<uint8_t> body) {
  const uint8_t head[] = {'T', 'X', '0', '4', uint8_t(W), uint8_t(W >> 8), uint8_t(H), uint8_t(H >> 8)};
  body.insert(body.begin(), std::begin(head), std::end(head));
  return body;
}

// `expected` may be longer than W * H: the last vector has W * H = 3 but lists nine bytes, because
// its final code runs on past the picture.
struct Vector {
  const char* what;
  int16_t W, H;
  std::vector<uint8_t> body;  // the two first bytes, then codes
  std::vector<uint8_t> expected;
};

TEST(DecodeTX04, Vectors) {
  const Vector vectors[] = {
      {"run from i - 1", 4, 1, {0x10, 0x20, 0x00}, {0x10, 0x20, 0x20, 0x20}},
      {"far copy: b1 takes no part", 8, 1, {1, 2, 0xE3, 3, 4, 5, 6, 0xC5, 0x7F, 0x03}, {1, 2, 3, 4, 5, 6, 1, 2, 3}},
      {"zero count appends nothing", 4, 1, {1, 2, 0x07, 0x00, 0x00}, {1, 2, 2, 2}},
      {"far copy of zero bytes", 4, 1, {1, 2, 0xC0, 0x55, 0x00, 0xE1, 7, 8}, {1, 2, 7, 8}},
      {"zero bytes from before the start", 4, 1, {1, 2, 0xDF, 0x00, 0x00, 0xE1, 7, 8}, {1, 2, 7, 8}},
      {"zero count from before the start", 4, 1, {1, 2, 0x3F, 0x00, 0xE1, 7, 8}, {1, 2, 7, 8}},
      {"near copy with a count byte", 12, 1, {5, 6, 0x0F, 10}, {5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6}},
      {"near copy from i - 2", 6, 1, {5, 6, 0x0A}, {5, 6, 5, 6, 5, 6}},
      {"literals", 5, 1, {1, 2, 0xE2, 3, 4, 5}, {1, 2, 3, 4, 5}},
      // W = 2: the row before is i - 10 + d; with d = 8 that is i - 2.
      {"row before", 2, 3, {1, 2, 0xE1, 3, 4, 0x60}, {1, 2, 3, 4, 3, 4}},
      // two rows before: i - (2W + 8) + d; W = 2, d = 10 gives i - 2.
      {"two rows before with a count byte", 2, 4, {1, 2, 0xA8, 0xAB, 4}, {1, 2, 1, 2, 1, 2, 1, 2}},
      {"the crossing code is completed", 3, 1, {9, 8, 0x06}, {9, 8, 8, 8, 8, 8, 8, 8, 8}},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.what);
    auto s = Stream(v.W, v.H, v.body);
    // The 16 spare bytes give a code that crosses the end of the picture room to finish. The 0xEE
    // filling shows up in the comparison if a byte was never written.
    std::vector<uint8_t> out(v.expected.size() + 16, 0xEE);
    EXPECT_EQ(DecodeTX04(s.data(), s.size(), out.data(), out.size()), v.W * v.H);
    // Bytes after the expected ones are not compared, so a vector says nothing about how far its
    // last code went beyond them.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + long(v.expected.size())), v.expected);
  }
}

TEST(DecodeTX04, RefusesBadStreams) {
  std::vector<uint8_t> out(64, 0xEE);
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    size_t capacity;
    int result;
  };
  // The two kinds of refusal differ: "TX03" gives 0, while "TX14" and the damaged streams give -1.
  // Sizes are checked against the capacity, as 8 * 9 = 72 does not fit in 64. In "codes end early"
  // the two first bytes and a run of two make only 4 of the 8 bytes.
  const Case cases[] = {
      {"wrong magic", {'T', 'X', '1', '4', 4, 0, 1, 0, 1, 2, 0}, 64, -1},
      {"wrong version", {'T', 'X', '0', '3', 4, 0, 1, 0, 1, 2, 0}, 64, 0},
      {"shorter than the magic", {'T', 'X'}, 64, -1},
      {"no first bytes", {'T', 'X', '0', '4', 4, 0, 1, 0, 1}, 64, -1},
      {"zero width", Stream(0, 4, {1, 2}), 64, -1},
      {"negative height", Stream(4, -1, {1, 2}), 64, -1},
      {"larger than the output", Stream(8, 9, {1, 2, 0x07, 70}), 64, -1},
      {"codes end early", Stream(8, 1, {1, 2, 0x00}), 64, -1},
      {"literal runs past the stream", Stream(8, 1, {1, 2, 0xE5, 1, 2}), 64, -1},
      {"missing count byte", Stream(8, 1, {1, 2, 0x07}), 64, -1},
      {"far copy without its bytes", Stream(8, 1, {1, 2, 0xC0, 1}), 64, -1},
      {"copy before the start", Stream(8, 1, {1, 2, 0x10}), 64, -1},
      {"row copy before the start", Stream(8, 2, {1, 2, 0x40}), 64, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeTX04(c.stream.data(), c.stream.size(), out.data(), c.capacity), c.result);
  }
  // The crossing code stops at the capacity.
  auto s = Stream(3, 1, {9, 8, 0x07, 200});
  // One byte more than the capacity passed below, as a guard. The run of 200 has room for just two
  // bytes after 9 and 8, the fifth byte must stay 0xEE, and the result is still W * H = 3.
  std::vector<uint8_t> tight(5, 0xEE);
  EXPECT_EQ(DecodeTX04(s.data(), s.size(), tight.data(), 4), 3);
  EXPECT_EQ(tight, (std::vector<uint8_t>{9, 8, 8, 8, 0xEE}));
}

TEST(DecodeTX04, EncoderRoundTripsWithEveryCodeClass) {
  for (auto [width, height, bits] : {std::tuple{37, 23, 24}, std::tuple{64, 40, 32}, std::tuple{50, 30, 8},
                                     std::tuple{1, 5, 16}, std::tuple{300, 4, 24}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height << "x" << bits);
    const int32_t stride = testsupport::PictureStride(width, bits);
    auto pixels = testsupport::PatternPixels(width, height, bits, uint32_t(width));
    testsupport::Tx04Stats stats;
    auto s = testsupport::EncodeTX04(pixels.data(), stride, height, &stats);
    // Spare room for a last code that crosses the end; it is cut off again before the comparison
    // with the pixels.
    std::vector<uint8_t> out(pixels.size() + 256, 0);
    ASSERT_EQ(DecodeTX04(s.data(), s.size(), out.data(), out.size()), int(pixels.size()));
    out.resize(pixels.size());
    EXPECT_EQ(out, pixels);
    // The 1 x 5 picture is too small to demand all the code classes of it. For the others, a class
    // that the encoder never used would leave its decoder branch untested by the round trip.
    if (width >= 37) {
      EXPECT_GT(stats.literals, 0u);
      EXPECT_GT(stats.nearCopies, 0u);
      EXPECT_GT(stats.farCopies, 0u);
      EXPECT_GT(stats.rowCopies, 0u);
      EXPECT_GT(stats.twoRowCopies, 0u);
      EXPECT_GT(stats.countBytes, 0u);
      EXPECT_LT(s.size(), pixels.size());
    }
  }
}

TEST(UndoRowDeltas, AddsThePixelToTheLeft) {
  // One 24-bit row of three pixels: 10 20 30, 01 01 01, 01 01 01.
  std::vector<uint8_t> row = {0x10, 0x20, 0x30, 1, 1, 1, 1, 1, 1, 0xAA, 0xBB, 0xCC};
  // The sums build on the pixel already restored: 0x10 + 1 = 0x11, then 0x11 + 1 = 0x12. Three
  // pixels of three bytes fill 9 of the 12 bytes in the row, and the padding after them must not
  // change.
  UndoRowDeltas(row.data(), 3, 1, 12, 3);
  EXPECT_EQ(row, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x11, 0x21, 0x31, 0x12, 0x22, 0x32, 0xAA, 0xBB, 0xCC}));
  std::vector<uint8_t> wrap = {0xFF, 0xFF, 2, 0};
  // Bytes are added separately and wrap without a carry: 0xFF + 2 gives 1, and 0xFF + 0 stays
  // 0xFF. Adding whole 16-bit pixels would carry and give 1, 0 instead.
  UndoRowDeltas(wrap.data(), 2, 1, 4, 2);
  EXPECT_EQ(wrap, (std::vector<uint8_t>{0xFF, 0xFF, 1, 0xFF}));
}

}  // namespace
