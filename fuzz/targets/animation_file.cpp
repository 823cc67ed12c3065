// Animation files: arbitrary bytes through TBal::Load, then every table and library
// accessor the sprite drawing uses, reading every byte it would read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/bal.h"
#include "seeds.h"
#include "support/bal_writer.h"

namespace {

// Builds five files that differ only in version, 0 to 4, set alike on table and library. The
// images are added once before the loop and shared: an 8-bit picture, an empty slot and a 32-bit
// picture.
std::vector<std::vector<uint8_t>> Seeds() {
  using namespace balwriter;
  std::vector<std::vector<uint8_t>> seeds;
  Library lib;
  lib.Images.push_back(Image8(3, 2, {1, 2, 3, 4, 5, 6}, {0, 0xFF0000, 0x00FF00}, 0x30, -2, 4));
  lib.Images.push_back(NoImage());
  lib.Images.push_back(Image32(2, 2, {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 128, 0, 0, 0, 64}));
  for (int version = 0; version <= 4; ++version) {
    Table t;
    t.Version = version;
    t.Cells.push_back({"mark", {{0, 1, 2}, {2, -3, 0}}});
    t.Cells.push_back({"empty", {}});
    t.Sequences.push_back({"blink", {{kImage, 0, 3}, {kCell, 0, 2}, {kRandomWait, 5, 0}, {kLoop, 0, 0}}});
    t.Sequences.push_back({"once", {{kEraseWait, 0, 2}, {kHold, 0, 0}}});
    lib.Version = version;
    seeds.push_back(WriteBal(t, lib));
  }
  return seeds;
}

}  // namespace

ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = balwriter::HandleFromBytes(std::vector<uint8_t>(data, data + size));
  if (fd < 0) return 0;
  TBal* bal = new TBal;
  bal->Load(fd);  // closes the handle
  uint32_t sum = 0;
  const TAnm& anm = *bal->Anm;
  for (int s = 0; s < bal->SequenceCount; ++s) {
    // Each loaded name goes back through the name search, so the search runs over whatever names
    // the input held.
    sum += uint32_t(bal->IndexOfSequence(bal->SequenceNames[size_t(s)]));
    for (int f = 0; f < anm.FrameCount(s); ++f) sum += anm.GetFrame(s, f)->Operation;
  }
  for (int c = 0; c < bal->CellCount; ++c) {
    sum += uint32_t(bal->IndexOfCell(bal->CellNames[size_t(c)]));
    for (int p = 0; p < anm.PartCount(c); ++p) sum += anm.GetCellPart(c, p)->Image;
  }
  const TDBL& dbl = *bal->Dbl;
  // The bound is inclusive, so the accessors are also asked for index Count itself; this is why
  // each pointer is tested before use.
  for (int i = 0; i <= dbl.Count; ++i) {
    if (const tagDBLENTRY* e = dbl.GetEntry(i)) sum += uint32_t(e->X + e->Flags);
    if (const tagBITMAPINFOHEADER* h = dbl.GetInfoHeader(i)) sum += h->biSize;
    const tagBITMAPINFOHEADER* h = nullptr;
    const uint8_t* bits = dbl.GetBits(i, &h);
    if (!bits) continue;
    const int bytes = h->biBitCount / 8;
    // Rows are padded to a multiple of four bytes: 3 pixels at 8 bits take 3 bytes and a stride of
    // 4.
    const size_t stride = (size_t(h->biWidth) * size_t(bytes) + 3) & ~size_t(3);
    for (size_t k = 0; k < stride * size_t(h->biHeight); ++k) sum += bits[k];
    const uint8_t* colors = dbl.GetColors(i);
    // An 8-bit picture has 256 colours of four bytes; at 32 bits biClrUsed is used as a byte
    // count.
    const size_t colorBytes = h->biBitCount == 8 ? 1024 : (h->biBitCount == 32 ? h->biClrUsed : 0);
    for (size_t k = 0; k < colorBytes; ++k) sum += colors[k];
  }
  fuzzseeds::Keep(sum);
  // The extra reference is given back by the first Release. anm and dbl point into bal, so all
  // reading comes before this.
  bal->AddRef();
  bal->Release();
  bal->Release();
  return 0;
}
