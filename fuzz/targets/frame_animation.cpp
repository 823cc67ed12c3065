// Arbitrary bytes as a frame-animation file: the header read, then every usable frame decoded
// and drawn into an 800x600 unit as the player does.
#include <vector>

#include "resources/dibunit.h"
#include "resources/frameanim.h"
#include "resources/tx04.h"
#include "seeds.h"
#include "support/frame_anim_writer.h"

static std::vector<std::vector<uint8_t>> Seeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (int32_t w : {5, 16, 33}) {
    testsupport::FrameAnimSpec spec;
    spec.width = w;
    spec.height = 7;
    spec.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    for (uint8_t i = 0; i < 3; ++i) {
      testsupport::AnimFrame f;
      f.indexes.assign(size_t(w) * 7, i);
      f.indexes[0] = 255;
      f.time = i;
      spec.frames.push_back(f);
    }
    seeds.push_back(testsupport::WriteFrameAnimation(spec));
  }
  return seeds;
}
ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);  // copied so that reads past the end are caught
  tagFRAMEANIMHEADER header;
  if (!ReadFrameAnimationHeader(file.data(), file.size(), header)) return 0;
  static TDIBUnit* unit = [] {
    auto* u = new TDIBUnit();
    u->Allocate(800, 600, 24);
    return u;
  }();
  std::vector<uint8_t> stream(header.BufferSize());
  std::vector<uint8_t> pixels(header.BufferSize());
  for (uint32_t i = 0; i < header.FrameCount; ++i) {
    if (!FrameStreamUsable(header, i, uint32_t(file.size()))) continue;
    const tagFRAMEANIMFRAME& f = header.Frames[i];
    stream.assign(file.begin() + f.Offset, file.begin() + f.Offset + f.Size);
    DecodeTX04(stream.data(), stream.size(), pixels.data(), pixels.size());
    DrawFramePixels(unit, header, pixels.data());
  }
  return 0;
}
