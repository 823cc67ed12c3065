/*
 * Lays the fields over a zeroed buffer at fixed offsets, so short strings stay zero-padded, and
 * cuts or extends the result last.
 */
#include "support/save_header_writer.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

std::vector<uint8_t> WriteSaveHeader(const SaveHeaderSpec& spec) {
  constexpr size_t kHeader = 392, kThumbnail = 160 * 120 * 3, kPreview = 72, kPreviewEnd = 328;
  std::vector<uint8_t> out(kHeader + kThumbnail, 0);
  std::memcpy(out.data(), spec.magic.data(), std::min<size_t>(spec.magic.size(), 4));
  std::memcpy(out.data() + 8, spec.title.data(), std::min<size_t>(spec.title.size(), 63));
  out[kPreview] = spec.count ? *spec.count : uint8_t(spec.previews.size());
  size_t pos = kPreview + 1;
  for (const SavePreviewRecord& r : spec.previews) {
    const size_t natural = r.text.size() + 3;
    // The count byte was set beforehand, so it can exceed the records that fit below offset 328.
    if (pos + natural > kPreviewEnd) break;
    out[pos] = r.length ? *r.length : uint8_t(natural);
    out[pos + 1] = r.code;
    std::memcpy(out.data() + pos + 2, r.text.data(), r.text.size());
    // The larger value wins: a 5-byte text takes 8 bytes, but 20 when its length says 20.
    pos += std::max<size_t>(natural, r.length.value_or(0));
  }
  for (size_t i = kHeader; i + 2 < out.size(); i += 3) {
    out[i] = uint8_t(spec.thumbnailRgb);
    out[i + 1] = uint8_t(spec.thumbnailRgb >> 8);
    out[i + 2] = uint8_t(spec.thumbnailRgb >> 16);
  }
  if (spec.size) out.resize(*spec.size, 0);
  return out;
}

}  // namespace testsupport
