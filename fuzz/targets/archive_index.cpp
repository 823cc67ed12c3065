// Arbitrary bytes as an "ARCG" archive: open it and look names up.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "resources/arcload.h"
#include "seeds.h"
#include "support/arcg_writer.h"

// Puts the input into an in-memory file, opens it as an archive by its /proc/self/fd path, then
// looks up a fixed list of names and reads from those it finds. The seeds are two archives of the
// same four entries, one with name slack, and one archive with a single entry.
static std::vector<std::vector<uint8_t>> Seeds() {
  using testsupport::ArcgEntry;
  using testsupport::Bytes;
  // The last name ends in byte 0x5C, the code of a backslash, here not meant as a folder
  // separator.
  std::vector<ArcgEntry> entries = {{"se", "a1_19288", Bytes("sound")},
                                    {"", "flgtbl", Bytes("flags")},
                                    {"data", "cursor.bal", Bytes("cursor")},
                                    {"data", "x\x83\x5C", Bytes("so")}};
  testsupport::ArcgOptions slack;
  slack.nameSlack = 3;
  return {testsupport::BuildArcg(entries), testsupport::BuildArcg(entries, slack),
          testsupport::BuildArcg({{"", "a", Bytes("A")}})};
}
ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = ::memfd_create("archive", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size && ::write(fd, data, size) != ssize_t(size)) {
    ::close(fd);
    return 0;
  }
  TArcLoad arc;
  if (arc.Open("/proc/self/fd/" + std::to_string(fd))) {
    for (const char* name : {"SE\\A1_19288", "FlgTbl", "a", "data\\x\x83\x5C", "\\", "data\\cursor.bal"}) {
      if (arc.IndexOf(name) >= 0) {
        char buf[16];
        arc.Read(buf, sizeof buf);
        arc.Close();
      }
    }
  }
  ::close(fd);
  return 0;
}
