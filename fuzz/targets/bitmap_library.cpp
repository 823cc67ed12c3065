// Bitmap libraries: arbitrary bytes through TDBL::Load, then every accessor, reading every
// byte of headers, colours and rows that drawing an image reads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/dbl.h"
#include "seeds.h"
#include "support/bal_writer.h"

namespace {

// Builds one library for each version 0 to 2, mixing pictures of both depths with an empty slot,
// and then a library without images, for which the read loop still asks for index 0.
std::vector<std::vector<uint8_t>> Seeds() {
  using namespace balwriter;
  std::vector<std::vector<uint8_t>> seeds;
  for (int version : {0, 1, 2}) {
    Library lib;
    lib.Version = version;
    lib.Images.push_back(Image8(5, 3, std::vector<uint8_t>(15, 7), {0, 0x123456}, 0, 3, 3, 16));
    lib.Images.push_back(NoImage(1, 1));
    lib.Images.push_back(Image32(3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    lib.Images.push_back(Image8(1, 1, {0}, {}, 0x30));
    seeds.push_back(WriteDb0(lib));
  }
  seeds.push_back(WriteDb0(Library{}));
  return seeds;
}

}  // namespace

ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = balwriter::HandleFromBytes(std::vector<uint8_t>(data, data + size));
  if (fd < 0) return 0;
  TDBL dbl;
  // Load leaves the handle open, so it is closed here afterwards.
  dbl.Load(fd);
  ::close(fd);
  uint32_t sum = 0;
  for (int i = 0; i <= dbl.Count; ++i) {
    if (const tagDBLENTRY* e = dbl.GetEntry(i)) sum += uint32_t(e->Y + e->HasImage);
    if (const tagBITMAPINFOHEADER* h = dbl.GetInfoHeader(i)) sum += uint32_t(h->biWidth);
    const tagBITMAPINFOHEADER* h = nullptr;
    // The header comes from GetColors here, and is used only once GetBits has shown that there is
    // a picture.
    const uint8_t* colors = dbl.GetColors(i, &h);
    const uint8_t* bits = dbl.GetBits(i);
    if (!bits) continue;
    // Counted in bytes: 256 entries of four for 8-bit pictures, biClrUsed as it stands for 32-bit
    // ones, none otherwise.
    const size_t colorBytes = h->biBitCount == 8 ? 1024 : (h->biBitCount == 32 ? h->biClrUsed : 0);
    for (size_t k = 0; k < colorBytes; ++k) sum += colors[k];
    // A row 5 pixels wide at 8 bits is padded from 5 to 8 bytes, so 3 rows are 24 bytes.
    const size_t stride = (size_t(h->biWidth) * size_t(h->biBitCount / 8) + 3) & ~size_t(3);
    for (size_t k = 0; k < stride * size_t(h->biHeight); ++k) sum += bits[k];
  }
  fuzzseeds::Keep(sum);
  return 0;
}
