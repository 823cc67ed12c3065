// Arbitrary bytes as a TX04 stream, decoded into exactly the room its header asks for.
#include <tuple>
#include <vector>

#include "platform/bytes.h"
#include "resources/tx04.h"
#include "seeds.h"
#include "support/picture_writer.h"

static std::vector<std::vector<uint8_t>> Seeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (auto [w, h, bits] : {std::tuple{20, 9, 24}, std::tuple{33, 4, 8}, std::tuple{8, 8, 32}}) {
    auto p = testsupport::PatternPixels(w, h, bits, uint32_t(w));
    seeds.push_back(testsupport::EncodeTX04(p.data(), testsupport::PictureStride(w, bits), h));
  }
  return seeds;
}
ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t capacity = 64;
  if (size >= 8) {
    int64_t area = int64_t(platform::GetS16(data + 4)) * platform::GetS16(data + 6);
    if (area > 0 && area <= (1 << 20)) capacity = size_t(area);
  }
  // Copied so that reading past the end of the stream is caught.
  std::vector<uint8_t> in(data, data + size);
  std::vector<uint8_t> out(capacity);
  DecodeTX04(in.data(), in.size(), out.data(), out.size());
  return 0;
}
