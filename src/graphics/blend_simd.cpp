// The entry points of the blend rows.
#include "graphics/blend_rows.h"

bool HasFastRows() { return false; }

void AlphaRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstExtra, const TBlendTable& T) {
  exact::AlphaRow(dst, src, count, dstExtra, T);
}

void BlendRowTable(const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst, const uint8_t* bg,
                   int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count) {
  exact::BlendRowTable(rowA, rowB, src, dst, bg, srcStep, dstStep, bgStep, count);
}

void BlendRowMMX(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                 int32_t bgStep, int32_t alpha, int32_t count) {
  exact::BlendRowMMX(src, dst, bg, srcStep, dstStep, bgStep, alpha, count);
}

void CompositeRow(uint8_t* dst, const uint8_t* bg, const uint8_t* pic, int32_t count, int32_t dstBytes,
                  int32_t bgBytes, const TBlendTable& T) {
  exact::CompositeRow(dst, bg, pic, count, dstBytes, bgBytes, T);
}

void RuleBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                  int32_t level, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes, const TBlendTable& T) {
  exact::RuleBlendRow(dst, src, bg, mask, count, level, dstBytes, srcBytes, bgBytes, T);
}

void RuleWipeRow(uint8_t* dst, const uint8_t* src, const uint8_t* bg, const uint8_t* mask, int32_t count,
                 uint32_t threshold, bool reverse, int32_t dstBytes, int32_t srcBytes, int32_t bgBytes) {
  exact::RuleWipeRow(dst, src, bg, mask, count, threshold, reverse, dstBytes, srcBytes, bgBytes);
}
