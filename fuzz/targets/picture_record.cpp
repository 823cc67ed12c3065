// Arbitrary bytes as a picture record, through the three loader entry points.
#include <sys/mman.h>
#include <unistd.h>

#include "resources/dibunit.h"
#include "seeds.h"
#include "support/picture_writer.h"

// Loads the same in-memory file three times, each time into a fresh unit and after a rewind,
// because a load moves the file position. The seeds are a BM and a BC record at each of four
// depths, and one JPEG.
static std::vector<std::vector<uint8_t>> Seeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (int bits : {8, 16, 24, 32}) {
    testsupport::PictureSpec s;
    s.width = 9;
    s.height = 5;
    s.bits = bits;
    s.x = 3;
    s.y = 4;
    seeds.push_back(testsupport::WriteBM(s));
    seeds.push_back(testsupport::WriteBC(s));
  }
  std::vector<uint8_t> bgr(16 * 8 * 3);
  for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = uint8_t(i * 5);
  seeds.push_back(testsupport::WriteJPEG(16, 8, bgr, 80));
  return seeds;
}
ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = ::memfd_create("picture", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size && ::write(fd, data, size) != ssize_t(size)) {
    ::close(fd);
    return 0;
  }
  {
    ::lseek(fd, 0, SEEK_SET);
    TDIBUnit u;
    u.LoadFromHandle(fd);
  }
  {
    ::lseek(fd, 0, SEEK_SET);
    TDIBUnit u;
    u.LoadFromHandleSized(fd, uint32_t(size));
    // Writing to the last row shows that the memory covers the full height.
    if (u.Height > 0) u.ScanLine(u.Height - 1)[0] ^= 1;
  }
  {
    // The duplicate is the one the loader closes, so fd stays valid for the close below.
    int copy = ::dup(fd);
    ::lseek(copy, 0, SEEK_SET);
    TDIBUnit u;
    u.LoadFromHandleAndClose(copy);
  }
  ::close(fd);
  return 0;
}
