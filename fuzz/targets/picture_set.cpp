// Arbitrary bytes as an "MBF0" picture set, loaded and every picture asked for.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "resources/mbf.h"
#include "seeds.h"
#include "support/mbf_writer.h"
#include "support/picture_writer.h"

// Loads an in-memory file as a picture set, asks for its pictures, and writes to them while the
// set is still alive. The three seeds hold the same pictures: one plain, one with a base picture
// and one with a different totalSize.
static std::vector<std::vector<uint8_t>> Seeds() {
  auto picture = [](int w, int h, int bits, bool bc) {
    testsupport::PictureSpec s;
    s.width = w;
    s.height = h;
    s.bits = bits;
    return bc ? testsupport::WriteBC(s) : testsupport::WriteBM(s);
  };
  std::vector<testsupport::MbfPicture> pictures = {
      {"on", picture(6, 3, 24, true)}, {"off", picture(5, 2, 32, false)}, {"bar", picture(4, 4, 8, true)}};
  testsupport::MbfOptions withBase, onDemand;
  withBase.base = picture(8, 4, 24, false);
  onDemand.totalSize = 0x480000;
  return {testsupport::WriteMBF(pictures), testsupport::WriteMBF(pictures, withBase),
          testsupport::WriteMBF(pictures, onDemand)};
}
ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = ::memfd_create("set", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size && ::write(fd, data, size) != ssize_t(size)) {
    ::close(fd);
    return 0;
  }
  ::lseek(fd, 0, SEEK_SET);
  {
    TMBF set;
    // Load gets a duplicate handle, so fd stays this function's own to close at the end.
    set.Load("/proc/self/fd/" + std::to_string(fd), ::dup(fd));
    std::vector<TDIBUnit*> held;
    // The second round repeats each request, and the pointers of both rounds are kept, so the
    // writes below reach pictures handed out before later requests and the name search.
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < set.Count(); ++i) held.push_back(set.PictureAt(i));
    set.FindPicture("off");
    for (TDIBUnit* u : held)
      if (u && u->Height > 0) u->ScanLine(0)[0] ^= 1;  // held pictures stay valid
  }
  ::close(fd);
  return 0;
}
