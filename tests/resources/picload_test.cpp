#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"
#include "resources/dibunit.h"
#include "support/arcg_writer.h"
#include "support/picture_writer.h"

using testsupport::PictureSpec;

namespace {

constexpr int64_t kLead = 7;  // records are read from the middle of a file

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

class PictureLoadTest : public ::testing::Test {
 protected:
  // Writes kLead bytes, the record and a trailer; returns a handle positioned at the record.
  int Open(const std::vector<uint8_t>& record, bool trailer = true) {
    std::vector<uint8_t> file(record);
    file.insert(file.begin(), kLead, 0x99);
    if (trailer) file.insert(file.end(), 300, 0x77);
    path = ::testing::TempDir() + "picload_" + std::to_string(::getpid()) + ".bin";
    EXPECT_TRUE(testsupport::WriteBytes(path, file));
    int fd = platform::OpenRead(path);
    EXPECT_EQ(platform::SeekFile(fd, kLead), kLead);
    return fd;
  }
  void TearDown() override { ::unlink(path.c_str()); }
  static void ExpectEmpty(const TDIBUnit& u) {
    EXPECT_EQ(u.Width, 0);
    EXPECT_EQ(u.Height, 0);
    EXPECT_EQ(u.Pixels, nullptr);
  }
  std::string path;
};

TEST_F(PictureLoadTest, BitmapsOfEveryDepth) {
  for (bool bc : {false, true}) {
    for (int bits : {8, 16, 24, 32}) {
      SCOPED_TRACE(testing::Message() << (bc ? "BC " : "BM ") << bits);
      PictureSpec spec;
      spec.width = 13;
      spec.height = 9;
      spec.bits = bits;
      spec.x = -5;
      spec.y = 300;
      spec.pixels = testsupport::PatternPixels(13, 9, bits, uint32_t(bits));
      auto record = bc ? testsupport::WriteBC(spec) : testsupport::WriteBM(spec);
      int fd = Open(record);
      TDIBUnit u;
      u.LoadFromHandle(fd);
      const int32_t stride = testsupport::PictureStride(13, bits);
      ASSERT_EQ(u.Width, 13);
      ASSERT_EQ(u.Height, 9);
      EXPECT_EQ(u.Stride, stride);
      EXPECT_EQ(u.BytesPerPixel, bits / 8);
      EXPECT_EQ(u.BitCount(), bits);
      EXPECT_EQ(u.FourthByte, bits == 32 ? 1 : 0);
      EXPECT_EQ(u.AlphaFlag, bits == 32 ? 1 : 0);
      EXPECT_EQ(u.X, bits >= 24 ? -5 : 0);
      EXPECT_EQ(u.Y, bits >= 24 ? 300 : 0);
      EXPECT_GE(u.PixelCapacity(), size_t(stride) * 9 + 1024);
      EXPECT_EQ(std::vector<uint8_t>(u.Pixels, u.Pixels + stride * 9), spec.pixels);
      if (bits == 32) {
        EXPECT_EQ(platform::GetU32(u.ColorTable()), 0xFF0000u);
        EXPECT_EQ(platform::GetU32(u.ColorTable() + 4), 0xFF00u);
        EXPECT_EQ(platform::GetU32(u.ColorTable() + 8), 0xFFu);
      }
      if (bits == 8) {
        EXPECT_EQ(u.ColorTable()[4 * 200], 200) << "a full grey ramp of 256 colours";
      }
      // A "BM" record leaves the handle right after its rows, a "BC" one at its start plus its size.
      const int64_t pixelOffset = platform::GetU32(record.data() + 10);
      EXPECT_EQ(platform::TellFile(fd),
                kLead + (bc ? int64_t(platform::GetU32(record.data() + 2)) : pixelOffset + stride * 9));
      EXPECT_TRUE(IsOpen(fd));
      platform::CloseFile(fd);
    }
  }
}

TEST_F(PictureLoadTest, ColoursUsedLimitTheColourTable) {
  for (uint32_t used : {16u, 0u, 300u}) {
    SCOPED_TRACE(used);
    PictureSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.bits = 8;
    spec.colorsUsed = used;
    for (uint32_t i = 0; i < (used ? used : 256); ++i) spec.palette.insert(spec.palette.end(), {1, 2, 3, 0});
    int fd = Open(testsupport::WriteBM(spec));
    TDIBUnit u;
    u.LoadFromHandleAndClose(fd);
    EXPECT_FALSE(IsOpen(fd));
    ASSERT_EQ(u.Width, 4);
    const size_t read = used == 16 ? 64 : 1024;  // never more than 1024 bytes
    for (size_t i = 0; i < 1024; i += 4) EXPECT_EQ(u.ColorTable()[i], i < read ? 1 : 0) << i;
  }
}

TEST_F(PictureLoadTest, CompressedRowsAreUndeltaed) {
  PictureSpec spec;
  spec.width = 3;
  spec.height = 1;
  spec.bits = 24;
  spec.pixels = {0x10, 0x20, 0x30, 0x11, 0x21, 0x31, 0x12, 0x22, 0x32, 0, 0, 0};
  auto record = testsupport::WriteBC(spec);
  // Stored as differences: 10 20 30, 01 01 01, 01 01 01.
  const auto stream = record.begin() + long(platform::GetU32(record.data() + 10));
  EXPECT_EQ(std::vector<uint8_t>(stream, stream + 4), testsupport::Bytes("TX04"));
  int fd = Open(record);
  TDIBUnit u;
  u.LoadFromHandleAndClose(fd);
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(std::vector<uint8_t>(u.Pixels, u.Pixels + 12), spec.pixels);
}

TEST_F(PictureLoadTest, Jpeg) {
  const int w = 48, h = 32;
  std::vector<uint8_t> bgr(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &bgr[(size_t(y) * w + x) * 3];
      p[0] = y < h / 2 ? 0 : 255;  // top half red, bottom half blue
      p[1] = uint8_t(x * 4);
      p[2] = y < h / 2 ? 255 : 0;
    }
  const auto jpeg = testsupport::WriteJPEG(w, h, bgr, 95);
  ASSERT_EQ(std::memcmp(jpeg.data() + 6, "JFIF", 4), 0);

  int fd = Open(jpeg);
  TDIBUnit u;
  u.LoadFromHandleSized(fd, uint32_t(jpeg.size()));
  ASSERT_EQ(u.Width, w);
  ASSERT_EQ(u.Height, h);
  EXPECT_EQ(u.BytesPerPixel, 3);
  EXPECT_EQ(u.Stride, w * 3);
  EXPECT_EQ(u.BitCount(), 24);
  EXPECT_EQ(u.Info.bmiHeader.biSizeImage, uint32_t(w * 3 * h));
  EXPECT_EQ(u.X, 0);
  EXPECT_EQ(platform::TellFile(fd), kLead + int64_t(jpeg.size()));
  EXPECT_TRUE(IsOpen(fd));
  platform::CloseFile(fd);
  for (int y : {2, h - 3})
    for (int x : {3, 20, 40}) {
      const uint8_t* got = u.ScanLine(y) + x * 3;
      const uint8_t* want = &bgr[(size_t(y) * w + x) * 3];
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 12) << x << "," << y << " channel " << c;
    }

  // Without a size nothing is loaded; both other entry points pass none.
  fd = Open(jpeg);
  TDIBUnit unsized;
  unsized.LoadFromHandle(fd);
  ExpectEmpty(unsized);
  platform::CloseFile(fd);
  fd = Open(jpeg);
  unsized.LoadFromHandleAndClose(fd);
  ExpectEmpty(unsized);
  EXPECT_FALSE(IsOpen(fd));

  // Data that ends early still gives the picture; data that cannot be decoded gives nothing.
  size_t scan = 2;
  while (scan + 1 < jpeg.size() && !(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA)) ++scan;
  auto cut = jpeg;
  cut.resize(scan + (jpeg.size() - scan) / 2);  // half of the entropy-coded data
  fd = Open(cut);
  TDIBUnit partial;
  partial.LoadFromHandleSized(fd, uint32_t(cut.size()));
  EXPECT_EQ(partial.Width, w);
  platform::CloseFile(fd);

  auto broken = jpeg;
  for (size_t i = 20; i < broken.size(); ++i) broken[i] = uint8_t(i * 7);
  fd = Open(broken);
  TDIBUnit bad;
  bad.LoadFromHandleSized(fd, uint32_t(broken.size()));
  ExpectEmpty(bad);
  EXPECT_EQ(platform::TellFile(fd), kLead + int64_t(broken.size()));
  platform::CloseFile(fd);

  // A size beyond the end of the file reads what there is.
  fd = Open(jpeg);
  TDIBUnit past;
  past.LoadFromHandleSized(fd, 0xFFFFFFF0u);
  EXPECT_EQ(past.Width, w);
  platform::CloseFile(fd);
}

// Records that cannot be read leave a new unit empty; the handle is closed only when asked.
TEST_F(PictureLoadTest, BadRecordsLeaveTheUnitEmpty) {
  PictureSpec spec;
  spec.width = 6;
  spec.height = 4;
  const auto good = testsupport::WriteBM(spec);
  using Patch = void (*)(std::vector<uint8_t>&);
  struct Case {
    const char* what;
    Patch patch;
    int64_t position;  // where LoadFromHandle leaves the handle, from the record start
  };
  const Case cases[] = {
      {"neither BM nor BC", [](auto& b) { b[1] = 'X'; }, 14},
      {"shorter than the file header", [](auto& b) { b.resize(10); }, 10},
      {"shorter than the bitmap header", [](auto& b) { b.resize(30); }, 30},
      {"bit count 4", [](auto& b) { platform::PutU16(&b[28], 4); }, 54},
      {"bit count 1", [](auto& b) { platform::PutU16(&b[28], 1); }, 54},
      {"width 0", [](auto& b) { platform::PutS32(&b[18], 0); }, 54},
      {"negative width", [](auto& b) { platform::PutS32(&b[18], -6); }, 54},
      {"height 0", [](auto& b) { platform::PutS32(&b[22], 0); }, 54},
      {"top-down rows", [](auto& b) { platform::PutS32(&b[22], -4); }, 54},
      {"absurd width", [](auto& b) { platform::PutS32(&b[18], 0x7FFFFFFF); }, 54},
      {"absurd height", [](auto& b) { platform::PutS32(&b[22], 1 << 20); }, 54},
      {"absurd area", [](auto& b) { platform::PutS32(&b[18], 16000), platform::PutS32(&b[22], 16000); }, 54},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = good;
    c.patch(bytes);
    const bool cut = c.position == 10 || c.position == 30;  // these end the file
    int fd = Open(bytes, !cut);
    TDIBUnit u;
    u.LoadFromHandle(fd);
    ExpectEmpty(u);
    EXPECT_EQ(platform::TellFile(fd), kLead + c.position);
    platform::CloseFile(fd);
    fd = Open(bytes, !cut);
    u.LoadFromHandleAndClose(fd);
    ExpectEmpty(u);
    EXPECT_FALSE(IsOpen(fd));
  }
  // A file that ends inside the header.
  testsupport::WriteBytes(path, {'B', 'M', 1, 2});
  int fd = platform::OpenRead(path);
  TDIBUnit u;
  u.LoadFromHandle(fd);
  ExpectEmpty(u);
  EXPECT_TRUE(IsOpen(fd));
  platform::CloseFile(fd);
}

// Damaged data after a sound header: the unit gets its size, the pixels what could be read.
TEST_F(PictureLoadTest, DamagedPixelDataStaysInBounds) {
  PictureSpec spec;
  spec.width = 20;
  spec.height = 10;
  spec.bits = 24;
  const auto bc = testsupport::WriteBC(spec);
  const uint32_t pixelOffset = platform::GetU32(bc.data() + 10);
  using Patch = void (*)(std::vector<uint8_t>&, uint32_t);
  const Patch patches[] = {
      [](auto& b, uint32_t) { b.erase(b.end() - 20, b.end()); },                  // stream cut short
      [](auto& b, uint32_t o) { b[o + 3] = '3'; },                                // wrong version
      [](auto& b, uint32_t o) { platform::PutS16(&b[o + 4], 32000); },            // W x H beyond the unit
      [](auto& b, uint32_t o) { platform::PutS16(&b[o + 6], -3); },               // negative H
      [](auto& b, uint32_t o) { b[o + 10] = 0x3F; },                              // copy before the start
      [](auto& b, uint32_t) { platform::PutU32(&b[2], 0xFFFFFFFF); },             // record size past the file
      [](auto& b, uint32_t) { platform::PutU32(&b[2], 20); },                     // record size before the stream
      [](auto& b, uint32_t) { platform::PutU32(&b[14], 0xFFFFFFF0); },            // bitmap header size past the file
  };
  for (size_t k = 0; k < std::size(patches); ++k) {
    SCOPED_TRACE(k);
    auto bytes = bc;
    patches[k](bytes, pixelOffset);
    int fd = Open(bytes);
    TDIBUnit u;
    u.LoadFromHandleAndClose(fd);
    EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(u.Width, 20);
    EXPECT_EQ(u.Height, 10);
    EXPECT_GE(u.PixelCapacity(), size_t(u.Stride) * 10 + 1024);
  }
}

// Pixels that the file cannot hold are refused before anything is allocated for them.
TEST_F(PictureLoadTest, PixelsBeyondTheFileAreRefused) {
  PictureSpec spec;
  spec.width = 20;
  spec.height = 10;
  auto bm = testsupport::WriteBM(spec);
  bm.resize(bm.size() - 1);
  int fd = Open(bm, false);
  TDIBUnit u;
  u.LoadFromHandle(fd);
  ExpectEmpty(u);
  platform::CloseFile(fd);

  // A "BC" picture far larger than any stream of its size could decode to.
  auto bc = testsupport::WriteBC(spec);
  platform::PutS32(&bc[18], 4000);
  platform::PutS32(&bc[22], 4000);
  fd = Open(bc);
  u.LoadFromHandleAndClose(fd);
  ExpectEmpty(u);
  EXPECT_FALSE(IsOpen(fd));

  // A stream that would start past the end of the file.
  bc = testsupport::WriteBC(spec);
  platform::PutU32(&bc[10], 0xFFFFFF00);
  fd = Open(bc);
  u.LoadFromHandle(fd);
  ExpectEmpty(u);
  platform::CloseFile(fd);
}

}  // namespace
