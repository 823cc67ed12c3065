// Per-pixel rows of the compositor beyond the public ones in dibbox.h: the composite of a
// 32-bit picture over a background and the rule rows of the transitions. Each has a plain
// per-byte form in `exact` that the fast form must match byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/dibbox.h"
#include "platform/cpu.h"

// dst := pic over bg with pic's own alpha: T[a][pic] + T[255 - a][bg] for each colour byte.
// pic is 32-bit; dst and bg step dstBytes and bgBytes (3 or 4); a fourth dst byte is kept.
void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T);
// a = clamp(mask + level, 0, 255); T[a][src] + T[255 - a][bg]. All three units step by their bytes.
void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T);
// The three colour bytes of src where the mask selects it (mask < threshold, or > with reverse,
// compared unsigned), else those of bg.
void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes);

// Whether rowA and rowB are the blend table's own rows for alpha and 255 - alpha, that is
// (alpha * x + 127) / 255 and ((255 - alpha) * x + 127) / 255.
bool IsTableRowPair(const uint8_t* rowA, const uint8_t* rowB, int32_t alpha);
// BlendRowTable for rows the caller has found to be the table's rows of alpha (IsTableRowPair),
// so that the check is made once per blend rather than once per row.
void BlendRowOfTable(int32_t alpha, const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst,
                     const uint8_t* bg, int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count);

// Rows of glyph levels (one byte per pixel, rows `pitch` apart) over `count` dst pixels of
// `bytes` (3 or 4) bytes per row (dst rows `dstStep` bytes apart, negative for bottom-up units):
// level 0 keeps the pixel; level 1 keeps it too, or takes the edge colour when edge is given;
// a level v of 2 or more blends colour with a = 4 * min(v, 63): T[a][colour] + T[255 - a][pixel].
// A written 4-byte pixel gets 255 in its fourth byte. colour and edge hold blue, green, red.
void GlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count, int32_t rows,
               int32_t bytes, const uint8_t* colour, const uint8_t* edge, const TBlendTable& T);
// An outlined glyph in one call: GlyphRows in `outline` without edge with the glyph one pixel
// right, one down, one left and one up, in this order, then in colour (and edge) at its place.
// dst is the pixel one left of and one above the glyph's corner; the (count + 2) x (rows + 2)
// pixels from it must lie in the unit.
void OutlinedGlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                       int32_t rows, int32_t bytes, const uint8_t* outline, const uint8_t* colour,
                       const uint8_t* edge, const TBlendTable& T);

using GlyphRowsForm = void (*)(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                               int32_t rows, int32_t bytes, const uint8_t* colour, const uint8_t* edge,
                               const TBlendTable& T);
// OutlinedGlyphRows as its five passes of a GlyphRows form.
void OutlinedGlyphPasses(GlyphRowsForm glyphRows, uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels,
                         size_t pitch, int32_t count, int32_t rows, int32_t bytes, const uint8_t* outline,
                         const uint8_t* colour, const uint8_t* edge, const TBlendTable& T);

namespace exact {
void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T);
void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T);
void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes);
void GlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count, int32_t rows,
               int32_t bytes, const uint8_t* colour, const uint8_t* edge, const TBlendTable& T);
void OutlinedGlyphRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                       int32_t rows, int32_t bytes, const uint8_t* outline, const uint8_t* colour,
                       const uint8_t* edge, const TBlendTable& T);
}  // namespace exact

// The forms the rows come in: the plain loops, AVX2, and AVX-512 (BW, VL and VBMI). Every form
// gives the same bytes as the plain one for every input; the vector forms compute the blend
// table's values (T must be the compositor's table) and leave shapes they do not cover, such as
// other pixel steps or overlapping units, to the plain loops.
using RowForm = platform::VectorForm;

struct RowSet {
  void (*BlendRowOfTable)(int32_t alpha, const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst,
                          const uint8_t* bg, int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count);
  void (*BlendRowMMX)(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                      int32_t bgStep, int32_t alpha, int32_t count);
  void (*CompositeRow)(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                       int32_t bgBytes, const TBlendTable& T);
  void (*RuleBlendRow)(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                       int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T);
  void (*RuleWipeRow)(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                      uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes);
  GlyphRowsForm GlyphRows;
  void (*OutlinedGlyphRows)(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* levels, size_t pitch, int32_t count,
                            int32_t rows, int32_t bytes, const uint8_t* outline, const uint8_t* colour,
                            const uint8_t* edge, const TBlendTable& T);
};

// The shapes the vector forms take, shared by all of them.
// The bytes from the first colour byte of a constant-alpha row of 24-bit pixels to its last that
// a vector form blends whole: every pixel (steps of 3) or every other one (steps of 6), src and
// bg each apart from dst or dst itself (the plain rows read each byte before writing the bytes
// after it, which a vector form matches unless a unit starts before dst and overlaps it).
// 0 leaves the row to the plain loop.
size_t VectorSpanOf(const uint8_t* src, const uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                    int32_t bgStep, int32_t count);
// The rule wipe's choice as one unsigned test of each mask byte: src where mask <= limit (where
// it is not, with invert); or the same picture for every pixel.
struct WipeTest {
  enum Kind { Compare, AllSource, NoSource } kind = Compare;
  uint8_t limit = 0;
  bool invert = false;
};
WipeTest WipeTestOf(uint32_t threshold, bool reverse);

// The rows of one form, or null when this processor cannot run it.
const RowSet* RowsOf(RowForm form);
// The rows of the best form this processor runs; the entry points above use them.
const RowSet& Rows();

// The vector forms, defined in their own files; they are only called where RowsOf allows them.
extern const RowSet kAvx2Rows;
extern const RowSet kAvx512Rows;
