// The fast rows of every vector form the processor runs against their plain forms over every
// (alpha, src, dst) combination; a form the processor lacks is reported as skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graphics/blend_rows.h"
#include "graphics/dibbox.h"

namespace {

const TBlendTable& Table() {
  static TDIBBox box;
  return box.BlendTable;
}

// The rows of one form, checked against the plain loops.
class BlendRows : public ::testing::TestWithParam<RowForm> {
 protected:
  void SetUp() override {
    rows_ = RowsOf(GetParam());
    if (!rows_) GTEST_SKIP() << "this processor does not run this form";
  }
  const RowSet& R() const { return *rows_; }

 private:
  const RowSet* rows_ = nullptr;
};
using RuleRows = BlendRows;
using GlyphRows = BlendRows;
using OutlinedGlyphRows = BlendRows;

std::string FormName(const ::testing::TestParamInfo<RowForm>& info) {
  switch (info.param) {
    case RowForm::Plain: return "Plain";
    case RowForm::Avx2: return "Avx2";
    case RowForm::Avx512: return "Avx512";
  }
  return "Unknown";
}

TEST(BlendArithmetic, ShiftFormOfTheTableDivision) {
  // With 127 added before the shifts the form falls one short, at T[1][128] for one.
  EXPECT_EQ(((128 + 127) + ((128 + 127) >> 8)) >> 8, 0);
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const int x = a * b;
      ASSERT_EQ((x + 127) / 255, ((x + 128) + ((x + 128) >> 8)) >> 8) << a << " " << b;
    }
}

// 65536 colour bytes holding every (src, bg) pair: byte i is src i % 256 over bg i / 256.
constexpr int kPairPixels = 65536 / 3 + 1;

TEST_P(BlendRows, ConstantAlphaRowsMatchExhaustively) {
  const auto& T = Table();
  const size_t n = size_t(kPairPixels) * 3;
  std::vector<uint8_t> src(n), bg(n), fast(n), plain(n);
  for (size_t i = 0; i < n; ++i) src[i] = uint8_t(i), bg[i] = uint8_t(i >> 8);
  for (int a = 0; a < 256; ++a) {
    R().BlendRowOfTable(a, T[a], T[255 - a], src.data(), fast.data(), bg.data(), 3, 3, 3, kPairPixels);
    exact::BlendRowTable(T[a], T[255 - a], src.data(), plain.data(), bg.data(), 3, 3, 3, kPairPixels);
    ASSERT_EQ(fast, plain) << "table row, alpha " << a;
    for (size_t i = 0; i < 65536; ++i) ASSERT_EQ(plain[i], T[a][src[i]] + T[255 - a][bg[i]]);
    R().BlendRowMMX(src.data(), fast.data(), bg.data(), 3, 3, 3, a, kPairPixels);
    exact::BlendRowMMX(src.data(), plain.data(), bg.data(), 3, 3, 3, a, kPairPixels);
    ASSERT_EQ(fast, plain) << "fast row, alpha " << a;
    for (size_t i = 0; i < 65536; ++i) ASSERT_EQ(plain[i], (a * src[i] >> 8) + ((255 - a) * bg[i] >> 8));
  }
  // 255 over 255 gives 254 on the fast rows, 255 on the table rows.
  const uint8_t white[3] = {255, 255, 255};
  uint8_t out[3];
  R().BlendRowMMX(white, out, white, 3, 3, 3, 255, 1);
  EXPECT_EQ(out[0], 254);
  R().BlendRowOfTable(255, T[255], T[0], white, out, white, 3, 3, 3, 1);
  EXPECT_EQ(out[0], 255);
  // In-place blending (bg is dst) gives the same bytes.
  std::vector<uint8_t> inplace = bg;
  R().BlendRowOfTable(77, T[77], T[178], src.data(), inplace.data(), inplace.data(), 3, 3, 3, kPairPixels);
  exact::BlendRowTable(T[77], T[178], src.data(), plain.data(), bg.data(), 3, 3, 3, kPairPixels);
  EXPECT_EQ(inplace, plain);
}

TEST(BlendArithmetic, TableValueByMultiplyHigh) {
  // (a * b + 128) * 257 >> 16, the vector rows' form of the table value.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) ASSERT_EQ((a * b + 127) / 255, (a * b + 128) * 257 >> 16) << a << " " << b;
}

// The checkerboard rows (steps of two pixels) over every (alpha, src, bg) combination: written
// pixel k carries colour bytes 3k..3k+2 of the 65536 pairs, and the pixels in between must keep
// dst's own bytes.
TEST_P(BlendRows, CheckerboardRowsMatchExhaustively) {
  const auto& T = Table();
  const int count = kPairPixels;
  const size_t n = size_t(count) * 6;
  std::vector<uint8_t> src(n), bg(n), before(n), fast(n), plain(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t k = i / 6 * 3 + i % 3;  // the pair of a written byte
    src[i] = uint8_t(k), bg[i] = uint8_t(k >> 8), before[i] = uint8_t(i * 7 + 1);
  }
  for (int a = 0; a < 256; ++a) {
    fast.assign(before.begin(), before.end()), plain.assign(before.begin(), before.end());
    R().BlendRowOfTable(a, T[a], T[255 - a], src.data(), fast.data(), bg.data(), 6, 6, 6, count);
    exact::BlendRowTable(T[a], T[255 - a], src.data(), plain.data(), bg.data(), 6, 6, 6, count);
    ASSERT_EQ(fast, plain) << "table row, alpha " << a;
    fast.assign(before.begin(), before.end()), plain.assign(before.begin(), before.end());
    R().BlendRowMMX(src.data(), fast.data(), bg.data(), 6, 6, 6, a, count);
    exact::BlendRowMMX(src.data(), plain.data(), bg.data(), 6, 6, 6, a, count);
    ASSERT_EQ(fast, plain) << "fast row, alpha " << a;
  }
  for (size_t i = 3; i < n; i += 6) ASSERT_EQ(plain[i], before[i]) << i;
}

// The entry points run the best form for the table's own rows and the plain loop for others.
TEST(BlendRowEntries, TableRowsAreFoundOnce) {
  const auto& T = Table();
  const size_t n = size_t(kPairPixels) * 3;
  std::vector<uint8_t> src(n), bg(n), fast(n), plain(n);
  for (size_t i = 0; i < n; ++i) src[i] = uint8_t(i), bg[i] = uint8_t(i >> 8);
  for (int a = 0; a < 256; ++a) ASSERT_TRUE(IsTableRowPair(T[a], T[255 - a], a));
  for (int a : {0, 1, 77, 128, 254, 255}) {
    BlendRowTable(T[a], T[255 - a], src.data(), fast.data(), bg.data(), 3, 3, 3, kPairPixels);
    exact::BlendRowTable(T[a], T[255 - a], src.data(), plain.data(), bg.data(), 3, 3, 3, kPairPixels);
    ASSERT_EQ(fast, plain) << "alpha " << a;
  }
  EXPECT_FALSE(IsTableRowPair(T[10], T[245], 11));
  EXPECT_FALSE(IsTableRowPair(T[10], T[244], 10));
}

// Every row at widths 1..150 and at each start offset 0..63 of every buffer, with guard bytes on
// both sides: the fast forms equal the plain ones and write nothing outside the row.
TEST_P(BlendRows, OddWidthsAndMisalignedStarts) {
  const auto& T = Table();
  std::mt19937 rng(11);
  constexpr size_t kGuard = 40;
  const int maxCount = 150;
  const size_t size = size_t(maxCount) * 6 + 2 * kGuard + 64;
  std::vector<uint8_t> src(size), bg(size), mask(size), before(size), pic(size_t(maxCount) * 4 + 64);
  for (auto* v : {&src, &bg, &mask, &before, &pic})
    for (auto& x : *v) x = uint8_t(rng());
  struct Row {
    const char* name;
    int step;  // 3 every pixel, 6 the checkerboard
    int kind;  // 0 table, 1 fast, 2 soft rule, 3 composite
  };
  const Row rows[] = {{"table", 3, 0},     {"table checkerboard", 6, 0}, {"fast", 3, 1},
                      {"fast checkerboard", 6, 1}, {"soft rule", 3, 2}, {"composite", 3, 3}};
  for (const Row& row : rows)
    for (int count = 1; count <= maxCount; ++count)
      for (int off = 0; off < 64; ++off) {
        // dst, src and bg start at different offsets from 64-byte boundaries.
        const size_t od = kGuard + size_t(off), os = kGuard + size_t(off * 7 % 64), ob = kGuard + size_t(off * 13 % 64);
        std::vector<uint8_t> fast = before, plain = before;
        for (bool f : {true, false}) {
          uint8_t* d = (f ? fast : plain).data() + od;
          const uint8_t* sp = src.data() + os;
          const uint8_t* bp = bg.data() + ob;
          const int s = row.step;
          if (row.kind == 0)
            f ? R().BlendRowOfTable(77, T[77], T[178], sp, d, bp, s, s, s, count)
              : exact::BlendRowTable(T[77], T[178], sp, d, bp, s, s, s, count);
          else if (row.kind == 1)
            f ? R().BlendRowMMX(sp, d, bp, s, s, s, 201, count) : exact::BlendRowMMX(sp, d, bp, s, s, s, 201, count);
          else if (row.kind == 2)
            f ? R().RuleBlendRow(d, sp, bp, mask.data() + off, count, -40, 3, 3, 3, T)
              : exact::RuleBlendRow(d, sp, bp, mask.data() + off, count, -40, 3, 3, 3, T);
          else
            f ? R().CompositeRow(d, bp, pic.data() + off * 11 % 64, count, 3, 3, T)
              : exact::CompositeRow(d, bp, pic.data() + off * 11 % 64, count, 3, 3, T);
        }
        ASSERT_EQ(fast, plain) << row.name << ", count " << count << ", offset " << off;
        const size_t span = row.step == 3 ? size_t(count) * 3 : size_t(count) * 6 - 3;
        for (size_t i = 0; i < size; ++i)
          if (i < od || i >= od + span) {
            ASSERT_EQ(fast[i], before[i]) << row.name << " " << count << " " << i;
          }
      }
}

// In place (bg is dst) and with src overlapping dst from either side, the rows give what the
// plain rows give on the same buffer.
TEST_P(BlendRows, OverlappingUnitsGiveThePlainResult) {
  const auto& T = Table();
  std::mt19937 rng(5);
  std::vector<uint8_t> start(2000);
  for (auto& x : start) x = uint8_t(rng());
  for (int step : {3, 6})
    for (int shift : {0, 3, -3, 45, -45, 96, -96}) {
      const int count = 200;
      for (int kind = 0; kind < 2; ++kind) {
        std::vector<uint8_t> fast = start, plain = start;
        for (bool f : {true, false}) {
          uint8_t* base = (f ? fast : plain).data() + 500;
          uint8_t* d = base;
          const uint8_t* sp = base + shift;
          const uint8_t* bp = base;  // in place
          if (kind == 0)
            f ? R().BlendRowOfTable(60, T[60], T[195], sp, d, bp, step, step, step, count)
              : exact::BlendRowTable(T[60], T[195], sp, d, bp, step, step, step, count);
          else
            f ? R().BlendRowMMX(sp, d, bp, step, step, step, 60, count)
              : exact::BlendRowMMX(sp, d, bp, step, step, step, 60, count);
        }
        ASSERT_EQ(fast, plain) << "step " << step << ", shift " << shift << ", kind " << kind;
      }
    }
}

TEST(BlendRowEntries, RowsOtherThanTheTablesAreHonoured) {
  uint8_t rowA[256], rowB[256];
  for (int i = 0; i < 256; ++i) rowA[i] = uint8_t(i / 2), rowB[i] = uint8_t(i / 3);
  rowA[255] = 40;  // looks like alpha 40 but is not the table's row
  std::vector<uint8_t> src(300), bg(300), fast(300), plain(300);
  for (int i = 0; i < 300; ++i) src[i] = uint8_t(i * 7), bg[i] = uint8_t(i * 11);
  BlendRowTable(rowA, rowB, src.data(), fast.data(), bg.data(), 3, 3, 3, 100);
  exact::BlendRowTable(rowA, rowB, src.data(), plain.data(), bg.data(), 3, 3, 3, 100);
  EXPECT_EQ(fast, plain);
}

TEST_P(BlendRows, PerPixelAlphaRowsMatchExhaustively) {
  const auto& T = Table();
  // Pixel i of the picture: colours i, i + 85 and i + 170 (each byte takes every value in every
  // run of 256 pixels, a different one in each channel), alpha i / 256.
  const int count = 65536;
  std::vector<uint8_t> pic(size_t(count) * 4);
  for (int i = 0; i < count; ++i) {
    uint8_t* p = &pic[size_t(i) * 4];
    p[0] = uint8_t(i), p[1] = uint8_t(i + 85), p[2] = uint8_t(i + 170);
    p[3] = uint8_t(i >> 8);
  }
  for (int bytes : {3, 4}) {
    std::vector<uint8_t> bg(size_t(count) * bytes), fast(bg.size()), plain(bg.size());
    for (int b = 0; b < 256; ++b) {
      for (size_t i = 0; i < bg.size(); ++i) bg[i] = uint8_t(b + (bytes == 4 && i % 4 == 3 ? 91 : 0));
      std::fill(fast.begin(), fast.end(), uint8_t(0x5A));
      std::fill(plain.begin(), plain.end(), uint8_t(0x5A));
      R().CompositeRow(fast.data(), bg.data(), pic.data(), count, bytes, bytes, T);
      exact::CompositeRow(plain.data(), bg.data(), pic.data(), count, bytes, bytes, T);
      ASSERT_EQ(fast, plain) << "composite, " << bytes << " bytes, bg " << b;
      // Drawn in place with the picture's alpha.
      fast = bg, plain = bg;
      R().CompositeRow(fast.data(), fast.data(), pic.data(), count, bytes, bytes, T);
      exact::AlphaRow(plain.data(), pic.data(), count, bytes - 3, T);
      ASSERT_EQ(fast, plain) << "alpha row, " << bytes << " bytes, bg " << b;
    }
  }
}

TEST_P(RuleRows, SoftRuleMatchesExhaustively) {
  const auto& T = Table();
  const int count = 65536;
  std::vector<uint8_t> src(size_t(count) * 3), mask(count), bg(src.size()), fast(src.size()), plain(src.size());
  for (int i = 0; i < count; ++i) {
    src[size_t(i) * 3] = src[size_t(i) * 3 + 1] = src[size_t(i) * 3 + 2] = uint8_t(i);
    mask[size_t(i)] = uint8_t(i >> 8);
  }
  for (int b = 0; b < 256; ++b) {
    std::fill(bg.begin(), bg.end(), uint8_t(b));
    R().RuleBlendRow(fast.data(), src.data(), bg.data(), mask.data(), count, 0, 3, 3, 3, T);
    exact::RuleBlendRow(plain.data(), src.data(), bg.data(), mask.data(), count, 0, 3, 3, 3, T);
    ASSERT_EQ(fast, plain) << "bg " << b;
  }
  std::fill(bg.begin(), bg.end(), uint8_t(33));
  for (int level : {-2147483647 - 1, -300, -256, -255, -1, 1, 100, 255, 256, 300, 2147483647}) {
    R().RuleBlendRow(fast.data(), src.data(), bg.data(), mask.data(), count, level, 3, 3, 3, T);
    exact::RuleBlendRow(plain.data(), src.data(), bg.data(), mask.data(), count, level, 3, 3, 3, T);
    ASSERT_EQ(fast, plain) << "level " << level;
  }
}

// Rows longer than one step whose length is not a multiple of it, apart and in place: the
// plain row's bytes, and nothing written past the row's last colour byte.
TEST_P(RuleRows, SoftRuleRowEndsApartAndInPlace) {
  const auto& T = Table();
  std::mt19937 rng(11);
  enum Units { Apart, DstIsBg, DstIsSrc };
  for (int count : {64, 65, 100, 127, 128, 150, 800, 801})
    for (Units units : {Apart, DstIsBg, DstIsSrc}) {
      const size_t n = size_t(count) * 3;
      std::vector<uint8_t> src(n), bg(n), mask(static_cast<size_t>(count)), start(n + 1, 0xEE);
      for (auto& v : src) v = uint8_t(rng());
      for (auto& v : bg) v = uint8_t(rng());
      for (auto& v : mask) v = uint8_t(rng());
      for (size_t i = 0; i < n; ++i) start[i] = units == DstIsSrc ? src[i] : units == DstIsBg ? bg[i] : uint8_t(rng());
      std::vector<uint8_t> fast = start, plain = start;
      for (bool f : {true, false}) {
        uint8_t* d = (f ? fast : plain).data();
        const uint8_t* sp = units == DstIsSrc ? d : src.data();
        const uint8_t* bp = units == DstIsBg ? d : bg.data();
        f ? R().RuleBlendRow(d, sp, bp, mask.data(), count, 30, 3, 3, 3, T)
          : exact::RuleBlendRow(d, sp, bp, mask.data(), count, 30, 3, 3, 3, T);
      }
      ASSERT_EQ(fast, plain) << count << " pixels, units " << units;
      EXPECT_EQ(fast[n], 0xEE) << count << " pixels, units " << units;
    }
}

TEST_P(RuleRows, WipeMatchesForEveryThreshold) {
  const int count = 256 * 3 + 5;
  std::mt19937 rng(7);
  std::vector<uint8_t> src(size_t(count) * 3), bg(src.size()), mask(count), fast(src.size()), plain(src.size());
  for (auto& v : src) v = uint8_t(rng());
  for (auto& v : bg) v = uint8_t(rng());
  for (int i = 0; i < count; ++i) mask[size_t(i)] = uint8_t(i * 37);
  for (int64_t t = -2; t <= 258; ++t)
    for (bool reverse : {false, true}) {
      R().RuleWipeRow(fast.data(), src.data(), bg.data(), mask.data(), count, uint32_t(t), reverse, 3, 3, 3);
      exact::RuleWipeRow(plain.data(), src.data(), bg.data(), mask.data(), count, uint32_t(t), reverse, 3, 3, 3);
      ASSERT_EQ(fast, plain) << t << " " << reverse;
    }
}

// Every count from 1 to 70, in buffers that end right after the row: nothing past the last
// colour byte is written (a guard byte follows) and the results match the plain forms.
TEST_P(BlendRows, ShortRowsStayInside) {
  const auto& T = Table();
  std::mt19937 rng(3);
  for (int count = 1; count <= 70; ++count) {
    const size_t n3 = size_t(count) * 3;
    std::vector<uint8_t> src(n3), bg(n3), mask(static_cast<size_t>(count)), pic(static_cast<size_t>(count) * 4);
    for (auto& v : src) v = uint8_t(rng());
    for (auto& v : bg) v = uint8_t(rng());
    for (auto& v : mask) v = uint8_t(rng());
    for (auto& v : pic) v = uint8_t(rng());
    auto run = [&](auto fn) {
      std::vector<uint8_t> a(n3 + 1, 0xEE), b(n3 + 1, 0xEE);
      fn(a.data(), true);
      fn(b.data(), false);
      EXPECT_EQ(a, b) << count;
      EXPECT_EQ(a[n3], 0xEE) << count;
    };
    run([&](uint8_t* d, bool f) {
      f ? R().BlendRowOfTable(90, T[90], T[165], src.data(), d, bg.data(), 3, 3, 3, count)
        : exact::BlendRowTable(T[90], T[165], src.data(), d, bg.data(), 3, 3, 3, count);
    });
    run([&](uint8_t* d, bool f) {
      f ? R().BlendRowMMX(src.data(), d, bg.data(), 3, 3, 3, 90, count)
        : exact::BlendRowMMX(src.data(), d, bg.data(), 3, 3, 3, 90, count);
    });
    run([&](uint8_t* d, bool f) {
      f ? R().CompositeRow(d, bg.data(), pic.data(), count, 3, 3, T) : exact::CompositeRow(d, bg.data(), pic.data(), count, 3, 3, T);
    });
    run([&](uint8_t* d, bool f) {
      f ? R().RuleBlendRow(d, src.data(), bg.data(), mask.data(), count, 10, 3, 3, 3, T)
        : exact::RuleBlendRow(d, src.data(), bg.data(), mask.data(), count, 10, 3, 3, 3, T);
    });
    run([&](uint8_t* d, bool f) {
      f ? R().RuleWipeRow(d, src.data(), bg.data(), mask.data(), count, 128, false, 3, 3, 3)
        : exact::RuleWipeRow(d, src.data(), bg.data(), mask.data(), count, 128, false, 3, 3, 3);
    });
  }
}

// Every (level, colour, pixel) combination: row r of 256 pixels holds the levels 0..255 over
// the pixel value r, and every colour value is drawn, with and without the edge colour, into
// bottom-up rows of 3- and 4-byte pixels.
TEST_P(GlyphRows, MatchExhaustively) {
  const auto& T = Table();
  const int count = 256, rows = 256;
  const size_t pitch = 260;
  std::vector<uint8_t> levels(pitch * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < count; ++c) levels[size_t(r) * pitch + size_t(c)] = uint8_t(c);
  const uint8_t edge[3] = {7, 200, 91};
  for (int bytes : {3, 4}) {
    const size_t stride = size_t(count) * size_t(bytes) + 4;
    std::vector<uint8_t> start(stride * rows);
    for (int r = 0; r < rows; ++r)
      for (size_t i = 0; i < stride; ++i) start[size_t(r) * stride + i] = uint8_t(r + (i % 4 == 3 ? 40 : i % 4 * 85));
    for (bool withEdge : {false, true})
      for (int v = 0; v < 256; ++v) {
        const uint8_t colour[3] = {uint8_t(v), uint8_t(255 - v), uint8_t(v ^ 0xA5)};
        std::vector<uint8_t> fast = start, plain = start;
        // The first row drawn is the last in memory, as in a bottom-up unit.
        const ptrdiff_t step = -ptrdiff_t(stride);
        const size_t last = stride * (rows - 1);
        R().GlyphRows(fast.data() + last, step, levels.data(), pitch, count, rows, bytes, colour,
                      withEdge ? edge : nullptr, T);
        exact::GlyphRows(plain.data() + last, step, levels.data(), pitch, count, rows, bytes, colour,
                         withEdge ? edge : nullptr, T);
        ASSERT_EQ(fast, plain) << bytes << " bytes, colour " << v << ", edge " << withEdge;
      }
  }
}

// The drawn values themselves, and rows of every width up to 140 at any start: nothing outside
// the row is written.
TEST_P(GlyphRows, ValuesAndRowEdges) {
  const auto& T = Table();
  const uint8_t white[3] = {255, 255, 255}, edge[3] = {1, 2, 3};
  uint8_t px[4 * 4] = {0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 50, 60, 70, 9};
  const uint8_t lv[4] = {32, 1, 63, 0};
  R().GlyphRows(px, 0, lv, 4, 4, 1, 4, white, edge, T);
  EXPECT_EQ(px[0], 128);  // level 32 is alpha 128: white over black
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(px[4], 1);  // the edge ring takes the edge colour exactly
  EXPECT_EQ(px[6], 3);
  EXPECT_EQ(px[8], T[252][255]);
  EXPECT_EQ(px[12], 50);  // level 0: untouched, fourth byte too
  EXPECT_EQ(px[15], 9);
  std::mt19937 rng(13);
  std::vector<uint8_t> levels(200), before(200 * 4 + 128);
  for (auto& x : levels) x = uint8_t(rng() % 70);
  for (auto& x : before) x = uint8_t(rng());
  for (int bytes : {3, 4})
    for (int count = 1; count <= 140; ++count)
      for (int off : {0, 1, 7, 33}) {
        std::vector<uint8_t> fast = before, plain = before;
        R().GlyphRows(fast.data() + 40 + off, 0, levels.data(), 0, count, 1, bytes, white, edge, T);
        exact::GlyphRows(plain.data() + 40 + off, 0, levels.data(), 0, count, 1, bytes, white, edge, T);
        ASSERT_EQ(fast, plain) << bytes << " " << count << " " << off;
        for (size_t i = 0; i < fast.size(); ++i)
          if (i < size_t(40 + off) || i >= size_t(40 + off + count * bytes)) {
            ASSERT_EQ(fast[i], before[i]);
          }
      }
}

// Each of the five passes of an outlined glyph over every (level, colour, pixel) combination. The
// glyph's levels lie on the centres of a tiling by plus shapes (the pixels with (p + 2q) % 5 == 0)
// and its other pixels have none, so every pixel takes exactly one pass: the one of the plus it
// lies in. Centre n has the level n % 256 and its plus the pixel value n / 256 (a byte per
// channel), so each pass meets every (level, pixel) pair; every colour value is drawn, every
// other one with the edge colour (which only level 1 takes, whatever the colour).
TEST_P(OutlinedGlyphRows, EveryPassMatchesExhaustively) {
  const auto& T = Table();
  const int count = 30, rows = 11000;  // 66,000 centres; as wide as the vector forms draw in one sweep
  const int width = count + 2, height = rows + 2;
  const size_t pitch = 64;
  std::vector<uint8_t> levels(pitch * rows, 0);
  std::vector<int> value(size_t(width) * height, 77);  // the pixel value of each plus
  int n = 0;
  for (int q = 1; q <= rows; ++q)
    for (int p = 1; p <= count; ++p) {
      if ((p + 2 * q) % 5 != 0) continue;
      levels[size_t(q - 1) * pitch + size_t(p - 1)] = uint8_t(n);
      for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) value[size_t(q + dy) * width + p + dx] = n >> 8 & 255;
      ++n;
    }
  ASSERT_GE(n, 65536);
  const uint8_t edge[3] = {7, 200, 91};
  for (int bytes : {3, 4}) {
    const size_t stride = size_t(width) * size_t(bytes) + 4;
    std::vector<uint8_t> start(stride * height, 40);
    for (int q = 0; q < height; ++q)
      for (int p = 0; p < width; ++p)
        for (int ch = 0; ch < 3; ++ch) start[size_t(q) * stride + size_t(p * bytes + ch)] = uint8_t(value[size_t(q) * width + p] + 85 * ch);
    std::vector<uint8_t> fast(start.size()), plain(start.size());
    for (int v = 0; v < 256; ++v) {
      const uint8_t outline[3] = {uint8_t(v), uint8_t(255 - v), uint8_t(v ^ 0xA5)};
      const uint8_t colour[3] = {uint8_t(255 - v), uint8_t(v ^ 0x5A), uint8_t(v)};
      const uint8_t* e = v % 2 ? edge : nullptr;
      std::copy(start.begin(), start.end(), fast.begin());
      std::copy(start.begin(), start.end(), plain.begin());
      const ptrdiff_t step = -ptrdiff_t(stride);  // bottom-up
      const size_t last = stride * (height - 1);
      R().OutlinedGlyphRows(fast.data() + last, step, levels.data(), pitch, count, rows, bytes, outline, colour, e, T);
      exact::OutlinedGlyphRows(plain.data() + last, step, levels.data(), pitch, count, rows, bytes, outline, colour, e,
                               T);
      ASSERT_EQ(fast, plain) << bytes << " bytes, colour " << v;
    }
  }
}

// Levels that overlap from pass to pass, on glyphs of every width up to 140 (beyond one vector of
// levels) and of one to four rows at any start: the same bytes as the plain passes, and nothing
// written outside the glyph and the pixel around it.
TEST_P(OutlinedGlyphRows, StackedPassesAndShapes) {
  const auto& T = Table();
  std::mt19937 rng(29);
  const size_t pitch = 144;
  std::vector<uint8_t> levels(pitch * 4);
  for (auto& x : levels) x = uint8_t(rng() % 4 == 0 ? rng() % 256 : rng() % 70);
  const uint8_t outline[3] = {10, 20, 250}, colour[3] = {255, 240, 3}, edge[3] = {1, 2, 3};
  for (int bytes : {3, 4}) {
    const size_t stride = 142 * size_t(bytes) + 70;
    std::vector<uint8_t> before(stride * 8);
    for (auto& x : before) x = uint8_t(rng());
    for (int count = 1; count <= 140; ++count)
      for (int rows = 1; rows <= 4; ++rows) {
        const size_t off = size_t(count % 37);
        const size_t corner = stride * size_t(rows + 2) + off;  // the region's first row, bottom-up
        std::vector<uint8_t> fast = before, plain = before;
        const uint8_t* e = count % 2 ? edge : nullptr;
        R().OutlinedGlyphRows(fast.data() + corner, -ptrdiff_t(stride), levels.data(), pitch, count, rows, bytes,
                              outline, colour, e, T);
        exact::OutlinedGlyphRows(plain.data() + corner, -ptrdiff_t(stride), levels.data(), pitch, count, rows, bytes,
                                 outline, colour, e, T);
        ASSERT_EQ(fast, plain) << bytes << " bytes, " << count << " x " << rows;
        for (size_t i = 0; i < fast.size(); ++i) {
          const size_t row = i / stride, at = i % stride;
          const bool inRegion = row >= 1 && row <= size_t(rows + 2) && at >= off && at < off + size_t(count + 2) * bytes;
          if (!inRegion) {
            ASSERT_EQ(fast[i], before[i]) << bytes << " bytes, " << count << " x " << rows << " at " << i;
          }
        }
      }
  }
}

// The vector forms; the plain form is the reference they are checked against.
const RowForm kForms[] = {RowForm::Avx2, RowForm::Avx512};
INSTANTIATE_TEST_SUITE_P(Forms, BlendRows, ::testing::ValuesIn(kForms), FormName);
INSTANTIATE_TEST_SUITE_P(Forms, RuleRows, ::testing::ValuesIn(kForms), FormName);
INSTANTIATE_TEST_SUITE_P(Forms, GlyphRows, ::testing::ValuesIn(kForms), FormName);
INSTANTIATE_TEST_SUITE_P(Forms, OutlinedGlyphRows, ::testing::ValuesIn(kForms), FormName);

}  // namespace
