// The plain rows: byte copies, depth conversion, halving, the per-byte forms of the blends, and
// the entry points that run the blends in the best form the processor has.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "graphics/blend_rows.h"
#include "graphics/dibbox.h"

// Works on single rows of pixels, or on blocks of glyph rows, with colour in the first three bytes
// of each pixel. The functions in exact are the plain per-byte forms, gathered in kPlainRows.
// Rows() picks one RowSet for the processor on first use, and the public functions of the same
// names pass their arguments on to it. BlendRowTable first checks that the caller's rows are the
// standard table's, and otherwise stays with the plain form. Callers must supply rows long enough
// for the count, as lengths are not checked here.
void CopyRowBytes(uint8_t* dst, const uint8_t* src, int32_t n) {
  if (n > 0) std::memcpy(dst, src, size_t(n));
}

// A pixel size other than 3 is taken as 4. Equal sizes are copied whole, fourth byte included, and
// the rows must not overlap then; between sizes only the colour bytes move, so a 4-byte
// destination keeps its old fourth byte.
void ConvertRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstBytes, int32_t srcBytes) {
  if (count <= 0) return;
  const bool d3 = dstBytes == 3, s3 = srcBytes == 3;
  if (d3 && s3) {
    std::memcpy(dst, src, size_t(count) * 3);
  } else if (!d3 && !s3) {
    std::memcpy(dst, src, size_t(count) * 4);
  } else {
    const int32_t ds = d3 ? 3 : 4, ss = s3 ? 3 : 4;
    for (int32_t i = 0; i < count; ++i, dst += ds, src += ss) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
}

// Halves each colour byte, rounding down, so 255 becomes 127. A fourth byte in the destination is
// not written.
void HalfRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstBytes, int32_t srcBytes) {
  if (count <= 0) return;
  if (dstBytes == 3 && srcBytes == 3) {
    // With 3-byte pixels on both sides there are no gaps, so the row is one run of count * 3
    // bytes.
    for (int32_t i = 0; i < count * 3; ++i) dst[i] = uint8_t((src[i] & 0xFE) >> 1);
    return;
  }
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, src += srcBytes) {
    dst[0] = uint8_t((src[0] & 0xFE) >> 1);
    dst[1] = uint8_t((src[1] & 0xFE) >> 1);
    dst[2] = uint8_t((src[2] & 0xFE) >> 1);
  }
}

namespace {

// Draws one row of glyph levels: 0 leaves the pixel alone, 1 paints the edge colour unblended, and
// higher levels blend the text colour over what is already in dst.
void GlyphRow(uint8_t* dst, const uint8_t* levels, int32_t count, int32_t bytes, const uint8_t* colour,
              const uint8_t* edge, const TBlendTable& T) {
  for (int32_t c = 0; c < count; ++c, dst += bytes) {
    const uint8_t v = levels[c];
    if (v == 0) continue;
    if (v == 1) {
      // Without an edge colour a level 1 pixel stays wholly untouched, its fourth byte too.
      if (!edge) continue;
      dst[0] = edge[0];
      dst[1] = edge[1];
      dst[2] = edge[2];
    } else {
      // Level 32 gives a weight of 128 to the colour and 127 to the background. Levels above 63
      // count as 63, so the weight stops at 252 and the row index stays inside the table.
      const int a = 4 * std::min<int>(v, 63);
      const uint8_t* ta = T[a];
      const uint8_t* tb = T[255 - a];
      dst[0] = uint8_t(ta[colour[0]] + tb[dst[0]]);
      dst[1] = uint8_t(ta[colour[1]] + tb[dst[1]]);
      dst[2] = uint8_t(ta[colour[2]] + tb[dst[2]]);
    }
    // Only pixels painted above get here, so a 4-byte destination becomes opaque just where the
    // glyph has drawn.
    if (bytes == 4) dst[3] = 255;
  }
}

}  // namespace

namespace exact {

// Blends 4-byte src pixels over dst by their own alpha. The destination's fourth byte, if it has
// one, is left as it was.
void AlphaRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstExtra, const TBlendTable& T) {
  const int32_t ds = 3 + dstExtra;
  for (int32_t i = 0; i < count; ++i, dst += ds, src += 4) {
    const uint8_t a = src[3];
    if (a == 0) continue;
    const uint8_t* ra = T[a];
    const uint8_t* rb = T[255 - a];
    // With the table values CanonicalRows computes, the two terms are at most a and 255 - a, so
    // the sum fits a byte. For a = 128, 200 over 100 gives 100 + 50 = 150.
    dst[0] = uint8_t(ra[src[0]] + rb[dst[0]]);
    dst[1] = uint8_t(ra[src[1]] + rb[dst[1]]);
    dst[2] = uint8_t(ra[src[2]] + rb[dst[2]]);
  }
}

// Takes any two rows of 256 entries, one for src and one for bg. Their sum is cut to a byte, so
// rows that add up to more than 255 wrap around.
void BlendRowTable(const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst, const uint8_t* bg,
                   int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  for (int32_t i = 0; i < count; ++i, src += srcStep, dst += dstStep, bg += bgStep) {
    dst[0] = uint8_t(rowA[src[0]] + rowB[bg[0]]);
    dst[1] = uint8_t(rowA[src[1]] + rowB[bg[1]]);
    dst[2] = uint8_t(rowA[src[2]] + rowB[bg[2]]);
  }
}

// Divides by 256 instead of 255 and drops the fraction of each product separately, so results
// differ from the table blends: at alpha 255 a source of 255 becomes 254, and at alpha 128 white
// over white gives 127 + 126 = 253.
void BlendRowMMX(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                 int32_t bgStep, int32_t alpha, int32_t count) {
  const int32_t a = alpha, b = 255 - alpha;
  for (int32_t i = 0; i < count; ++i, src += srcStep, dst += dstStep, bg += bgStep) {
    dst[0] = uint8_t((a * src[0] >> 8) + (b * bg[0] >> 8));
    dst[1] = uint8_t((a * src[1] >> 8) + (b * bg[1] >> 8));
    dst[2] = uint8_t((a * src[2] >> 8) + (b * bg[2] >> 8));
  }
}

// Lays pic over bg by the alpha of pic and writes the result to dst. dst may be bg itself, as
// AlphaRow uses it, because each byte is read before it is written. A fourth byte in dst is not
// touched.
void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T) {
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, bg += bgBytes, pic += 4) {
    const uint8_t a = pic[3];
    if (a == 0) {
      dst[0] = bg[0];
      dst[1] = bg[1];
      dst[2] = bg[2];
      continue;
    }
    const uint8_t* ra = T[a];
    const uint8_t* rb = T[255 - a];
    dst[0] = uint8_t(ra[pic[0]] + rb[bg[0]]);
    dst[1] = uint8_t(ra[pic[1]] + rb[bg[1]]);
    dst[2] = uint8_t(ra[pic[2]] + rb[bg[2]]);
  }
}

// The mask gives each pixel its own alpha, shifted by level: mask 100 with level 55 blends at 155.
// From level 255 up the row is all src, from -255 down all bg.
void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T) {
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, src += srcBytes, bg += bgBytes) {
    // Added in 64 bits so that an extreme level cannot overflow before the clamp.
    const int64_t sum = int64_t(mask[i]) + level;
    const int a = int(std::clamp<int64_t>(sum, 0, 255));
    const uint8_t* ra = T[a];
    const uint8_t* rb = T[255 - a];
    dst[0] = uint8_t(ra[src[0]] + rb[bg[0]]);
    dst[1] = uint8_t(ra[src[1]] + rb[bg[1]]);
    dst[2] = uint8_t(ra[src[2]] + rb[bg[2]]);
  }
}

// Chooses src or bg whole for each pixel, without blending. Both comparisons are strict, so a mask
// value equal to the threshold shows bg in either direction.
void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes) {
  for (int32_t i = 0; i < count; ++i, dst += dstBytes, src += srcBytes, bg += bgBytes) {
    const uint32_t m = mask[i];
    const uint8_t* p = (reverse ? m > threshold : m < threshold) ? src : bg;
    dst[0] = p[0];
    dst[1] = p[1];
    dst[2] = p[2];
  }
}

// dstStep is signed, so the destination rows may run upwards in memory, while the levels go
// forward by pitch.
void GlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count, int32_t rows,
               int32_t bytes, const uint8_t* colour, const uint8_t* edge, const TBlendTable& T) {
  if (bytes != 3 && bytes != 4) return;
  for (int32_t r = 0; r < rows; ++r)
    GlyphRow(dst + r * dstStep, levels + size_t(r) * pitch, count, bytes, colour, edge, T);
}

// Names exact::GlyphRows explicitly, so that the plain form does not go through Rows() and end up
// in another form.
void OutlinedGlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                       int32_t rows, int32_t bytes, const uint8_t* outline, const uint8_t* colour,
                       const uint8_t* edge, const TBlendTable& T) {
  OutlinedGlyphPasses(exact::GlyphRows, dst, dstStep, levels, pitch, count, rows, bytes, outline, colour, edge, T);
}

}  // namespace exact

// Draws the glyph four times in the outline colour, at the left, right, upper and lower neighbours
// of position (1, 1), then once at (1, 1) in its own colour. The face must come last to cover the
// outline. The destination needs room for count + 2 pixels and rows + 2 rows. The outline passes
// have no edge colour, so level 1 pixels draw nothing in them.
void OutlinedGlyphPasses(GlyphRowsForm glyphRows, uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels,
                         size_t pitch, int32_t count, int32_t rows, int32_t bytes, const uint8_t* outline,
                         const uint8_t* colour, const uint8_t* edge, const TBlendTable& T) {
  if (count <= 0 || rows <= 0 || (bytes != 3 && bytes != 4)) return;
  const ptrdiff_t right = bytes, down = dstStep;
  glyphRows(dst + down + 2 * right, dstStep, levels, pitch, count, rows, bytes, outline, nullptr, T);
  glyphRows(dst + 2 * down + right, dstStep, levels, pitch, count, rows, bytes, outline, nullptr, T);
  glyphRows(dst + down, dstStep, levels, pitch, count, rows, bytes, outline, nullptr, T);
  glyphRows(dst + right, dstStep, levels, pitch, count, rows, bytes, outline, nullptr, T);
  glyphRows(dst + down + right, dstStep, levels, pitch, count, rows, bytes, colour, edge, T);
}

namespace {

// Gives the plain blend the signature the row set needs; the alpha goes unused because the two
// rows already hold the weights.
void PlainBlendRowOfTable(int32_t, const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst,
                          const uint8_t* bg, int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  exact::BlendRowTable(rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
}

// The entries are matched to the members of RowSet by position, so their order must follow its
// declaration.
const RowSet kPlainRows = {PlainBlendRowOfTable, exact::BlendRowMMX, exact::CompositeRow, exact::RuleBlendRow,
                           exact::RuleWipeRow,   exact::GlyphRows,   exact::OutlinedGlyphRows};

// The table rows T[a] for the alpha they stand for, to tell whether a caller's rows are the table's.
struct CanonicalRows {
  // Products are divided by 255 and rounded to nearest: T[1][127] is 0 and T[1][128] is 1. Row 255
  // returns its index unchanged and row 0 is all zero.
  uint8_t T[256][256];
  CanonicalRows() {
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) T[a][b] = uint8_t((a * b + 127) / 255);
  }
};

// Built on the first call and kept for the rest of the run.
const CanonicalRows& Canonical() {
  static const CanonicalRows rows;
  return rows;
}

}  // namespace

// Returns null for a form the processor cannot run, so callers must test the result before using
// it.
const RowSet* RowsOf(RowForm form) {
  if (!platform::ProcessorRuns(form)) return nullptr;
  switch (form) {
    case RowForm::Plain: return &kPlainRows;
    case RowForm::Avx2: return &kAvx2Rows;
    case RowForm::Avx512: return &kAvx512Rows;
  }
  return nullptr;
}

// Tries the widest form first and keeps the choice for the whole run, so the processor is asked
// only on the first call.
const RowSet& Rows() {
  static const RowSet* const best = [] {
    for (RowForm f : {RowForm::Avx512, RowForm::Avx2})
      if (const RowSet* r = RowsOf(f)) return r;
    return &kPlainRows;
  }();
  return *best;
}

void AlphaRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstExtra, const TBlendTable& T) {
  // A transparent pixel leaves dst as it is, which is also what the blend gives for alpha 0.
  Rows().CompositeRow(dst, dst, src, count, 3 + dstExtra, 3 + dstExtra, T);
}

// Gives the number of bytes a blend may treat as one run, or 0 when the pixels must be taken one
// by one. All three steps must be equal, and either 3 or 6.
size_t VectorSpanOf(const uint8_t* src, const uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                    int32_t bgStep, int32_t count) {
  if (count <= 0 || srcStep != dstStep || bgStep != dstStep || (dstStep != 3 && dstStep != 6)) return 0;
  // At step 6 every other pixel is used and the run ends with the last pixel's three bytes: 4
  // pixels span 21 bytes, not 24.
  const size_t n = dstStep == 3 ? size_t(count) * 3 : size_t(count) * 6 - 3;
  const uintptr_t d = reinterpret_cast<uintptr_t>(dst);
  // An input that starts below dst and reaches into it would have later bytes changed by earlier
  // writes, so reading a whole block ahead would give another result. An input at dst itself or
  // above it passes.
  for (const uint8_t* p : {src, bg})
    if (const uintptr_t q = reinterpret_cast<uintptr_t>(p); q < d && q + n > d) return 0;
  return n;
}

// Turns the strict comparisons of RuleWipeRow into one test against a byte limit: threshold 100
// becomes limit 99, and reversed it stays 100 with the answer inverted.
WipeTest WipeTestOf(uint32_t threshold, bool reverse) {
  // m < t is m <= t - 1; m > t is not m <= t. Thresholds outside 1..255 (0..254 reversed)
  // select the same picture everywhere.
  WipeTest w;
  w.invert = reverse;
  if (!reverse) {
    if (threshold == 0) w.kind = WipeTest::NoSource;
    else if (threshold > 255) w.kind = WipeTest::AllSource;
    else w.limit = uint8_t(threshold - 1);
  } else {
    // No mask byte is above 255, so nothing is selected. There is no reversed threshold that
    // selects everything, since a mask of 0 is never above it.
    if (threshold >= 255) w.kind = WipeTest::NoSource;
    else w.limit = uint8_t(threshold);
  }
  return w;
}

// Compares contents, not addresses, so a caller's own copy of the table matches too. The range
// test must come first, as alpha indexes the table.
bool IsTableRowPair(const uint8_t* rowA, const uint8_t* rowB, int32_t alpha) {
  return alpha >= 0 && alpha <= 255 && std::memcmp(rowA, Canonical().T[alpha], 256) == 0 &&
         std::memcmp(rowB, Canonical().T[255 - alpha], 256) == 0;
}

// The caller vouches that the rows belong to alpha; nothing is compared here, unlike in
// BlendRowTable.
void BlendRowOfTable(int32_t alpha, const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst,
                     const uint8_t* bg, int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  Rows().BlendRowOfTable(alpha, rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
}

// Finds the alpha from the row itself: the last entry of table row a is (a * 255 + 127) / 255,
// which is a again, so row 128 ends in 128.
void BlendRowTable(const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst, const uint8_t* bg,
                   int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  // The vector forms compute the table's values, so they run only for the table's own rows.
  const int alpha = rowA[255];
  // The last entry alone proves nothing about the others, so both rows are compared in full.
  if (IsTableRowPair(rowA, rowB, alpha))
    Rows().BlendRowOfTable(alpha, rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
  else
    exact::BlendRowTable(rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
}

void BlendRowMMX(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                 int32_t bgStep, int32_t alpha, int32_t count) {
  Rows().BlendRowMMX(src, dst, bg, srcStep, dstStep, bgStep, alpha, count);
}

void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T) {
  Rows().CompositeRow(dst, bg, pic, count, dstBytes, bgBytes, T);
}

void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T) {
  Rows().RuleBlendRow(dst, src, bg, mask, count, level, dstBytes, srcBytes, bgBytes, T);
}

void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes) {
  Rows().RuleWipeRow(dst, src, bg, mask, count, threshold, reverse, dstBytes, srcBytes, bgBytes);
}

void GlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count, int32_t rows,
               int32_t bytes, const uint8_t* colour, const uint8_t* edge, const TBlendTable& T) {
  Rows().GlyphRows(dst, dstStep, levels, pitch, count, rows, bytes, colour, edge, T);
}

// Hands over the whole glyph in one call, so a single form draws both outline and face.
void OutlinedGlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                       int32_t rows, int32_t bytes, const uint8_t* outline, const uint8_t* colour,
                       const uint8_t* edge, const TBlendTable& T) {
  Rows().OutlinedGlyphRows(dst, dstStep, levels, pitch, count, rows, bytes, outline, colour, edge, T);
}
