// Per-pixel rows of the compositor beyond the public ones in dibbox.h: the composite of a
// 32-bit picture over a background and the rule rows of the transitions. Each has a plain
// per-byte form in `exact` that the fast form must match byte for byte.
#pragma once

#include <cstdint>

#include "graphics/dibbox.h"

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

namespace exact {
void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T);
void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T);
void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes);
}  // namespace exact

// Whether the vector forms run on this processor (AVX2); otherwise the entry points use the
// plain forms.
bool HasFastRows();
