/*
 * Checks how an image library is read into memory and how its entries, headers, colours and pixel
 * rows are found afterwards. Each library is written to bytes, loaded through a descriptor, and
 * then examined through the getters, whose pointers lead into the one Data buffer. Valid files are
 * tried with both entry sizes and at the largest image count. Damaged ones are loaded into a new
 * object and into one already filled, since a failed load must change neither.
 */
#include "resources/dbl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "platform/bytes.h"
#include "support/bal_writer.h"

namespace {

// The descriptor is closed here after Load, whatever the result, so callers have nothing to clean
// up.
bool LoadLibrary(TDBL& dbl, const std::vector<uint8_t>& bytes) {
  int fd = balwriter::HandleFromBytes(bytes);
  EXPECT_GE(fd, 0);
  bool ok = dbl.Load(fd);
  ::close(fd);
  return ok;
}

// Image 0: 8-bit 3x2 claiming 16 colours, opaque, at (-4, 9); image 1: no image;
// image 2: 32-bit 2x1.
balwriter::Library SampleLibrary(int version) {
  // The first image claims 16 colours but supplies two, so a reader that trusts the claimed count
  // to find the rows would miss them. The middle entry without an image checks that indexes still
  // count it.
  balwriter::Library lib;
  lib.Version = version;
  lib.Images.push_back(balwriter::Image8(3, 2, {1, 2, 3, 4, 5, 6}, {0x000000, 0x112233}, 0x30, -4, 9, 16));
  lib.Images.push_back(balwriter::NoImage(7, 8));
  lib.Images.push_back(balwriter::Image32(2, 1, {1, 2, 3, 255, 4, 5, 6, 128}, 1, 2));
  return lib;
}

}  // namespace

TEST(TDBL, NewLibraryIsEmpty) {
  TDBL dbl;
  EXPECT_EQ(dbl.Empty, 1);
  EXPECT_EQ(dbl.Version, 2);
  EXPECT_EQ(dbl.GetEntry(0), nullptr);
  EXPECT_EQ(dbl.GetInfoHeader(0), nullptr);
  EXPECT_EQ(dbl.GetBits(0), nullptr);
  EXPECT_EQ(dbl.GetColors(0), nullptr);
}

TEST(TDBL, LoadsEntriesAndImagesOfBothEntrySizes) {
  for (int version : {0, 2}) {
    SCOPED_TRACE(version);
    const std::vector<uint8_t> bytes = balwriter::WriteDb0(SampleLibrary(version));
    TDBL dbl;
    ASSERT_TRUE(LoadLibrary(dbl, bytes));
    EXPECT_EQ(dbl.Empty, 0);
    EXPECT_EQ(dbl.Version, version);
    ASSERT_EQ(dbl.Count, 3);

    // Version 0 stores 16-byte entries: 16 + 16 x 4 bytes come before the image data.
    const size_t before = version == 0 ? 16 + 16 * 4 : 16 + 32 * 4;
    // Data holds only what follows the entry table. With three images and the end entry, 80 bytes
    // are left out for version 0 and 144 for version 2.
    EXPECT_EQ(dbl.Data.size(), bytes.size() - before);
    EXPECT_EQ(0, std::memcmp(dbl.Data.data(), bytes.data() + before, dbl.Data.size()));

    const tagDBLENTRY* e = dbl.GetEntry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->X, -4);
    EXPECT_EQ(e->Y, 9);
    EXPECT_EQ(e->Flags, 0x30);
    EXPECT_EQ(e->Offset, 0) << "offsets count from the start of the image data";

    const tagBITMAPINFOHEADER* h = nullptr;
    const uint8_t* colors = dbl.GetColors(0, &h);
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->biWidth, 3);
    EXPECT_EQ(h->biHeight, 2);
    EXPECT_EQ(h->biBitCount, 8);
    EXPECT_EQ(h->biClrUsed, 16u);
    // The colours follow the 14-byte file header and the 40-byte info header of a bitmap.
    EXPECT_EQ(colors, dbl.Data.data() + 14 + 40);
    // Colours are stored as blue, green, red and a spare byte, so colour 1, 0x112233, starts at
    // byte 4 with 0x33 and has 0x11 at byte 6.
    EXPECT_EQ(colors[4], 0x33);
    EXPECT_EQ(colors[6], 0x11);
    // The rows follow 1024 colour bytes whatever colours-used says; the bottom row comes first.
    const uint8_t* bits = dbl.GetBits(0, &h);
    EXPECT_EQ(bits, colors + 1024);
    // Three pixels are padded to a 4-byte row: the bottom row 4,5,6 fills bytes 0 to 3, and the
    // top row 1,2,3 starts at byte 4.
    EXPECT_EQ(bits[0], 4);
    EXPECT_EQ(bits[4], 1);
    EXPECT_EQ(dbl.GetInfoHeader(0), h);

    // An entry without an image has its entry but neither rows nor colours.
    ASSERT_NE(dbl.GetEntry(1), nullptr);
    EXPECT_EQ(dbl.GetEntry(1)->X, 7);
    EXPECT_EQ(dbl.GetEntry(1)->HasImage, 0);
    EXPECT_EQ(dbl.GetBits(1), nullptr);
    EXPECT_EQ(dbl.GetColors(1), nullptr);

    // 32-bit rows follow the colours-used bytes (the three masks).
    const uint8_t* bits32 = dbl.GetBits(2, &h);
    ASSERT_NE(bits32, nullptr);
    EXPECT_EQ(h->biBitCount, 32);
    // Three masks of 4 bytes each put the rows 12 bytes after the colours.
    EXPECT_EQ(dbl.GetColors(2), bits32 - 12);
    EXPECT_EQ(bits32[7], 128);
    // The single row of two 4-byte pixels ends exactly where the data ends, so the size check must
    // accept an image that fits to the last byte.
    EXPECT_EQ(size_t(bits32 + 8 - dbl.Data.data()), dbl.Data.size());

    // The end entry exists but is not an image.
    EXPECT_EQ(dbl.GetEntry(3), nullptr);
    EXPECT_EQ(dbl.GetBits(3), nullptr);
    // Count leaves out the end entry, but Entries keeps it: three images give four entries.
    EXPECT_EQ(dbl.Entries.size(), 4u);
  }
}

TEST(TDBL, FullLibraryOf4095ImagesLoads) {
  // 4095 is the largest count accepted; 4096 is among the refused cases below. Only the last image
  // is real, so the highest index has to work too.
  balwriter::Library lib;
  lib.Images.assign(4095, balwriter::NoImage());
  lib.Images.back() = balwriter::Image8(1, 1, {0}, {});
  TDBL dbl;
  ASSERT_TRUE(LoadLibrary(dbl, balwriter::WriteDb0(lib)));
  EXPECT_EQ(dbl.Count, 4095);
  EXPECT_NE(dbl.GetBits(4094), nullptr);
}

// Every damaged library fails and leaves the library loaded before untouched.
TEST(TDBL, BadLibrariesKeepWhatWasHeld) {
  const balwriter::Library sample = SampleLibrary(2);
  const std::vector<uint8_t> good = balwriter::WriteDb0(sample);
  const size_t image0 = 16 + 32 * 4;  // first image in the file
  const size_t info0 = image0 + 14;   // its info header
  // Overwrites 32 bits in a copy of the good file, leaving every other field valid so that one
  // fault is tested at a time.
  auto patched = [&](size_t at, int32_t value) {
    std::vector<uint8_t> b = good;
    platform::PutS32(b.data() + at, value);
    return b;
  };
  // Rebuilds the whole file from a changed library, so its offsets agree with the changed
  // contents.
  auto library = [&](std::function<void(balwriter::Library&)> change) {
    balwriter::Library lib = sample;
    change(lib);
    return balwriter::WriteDb0(lib);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The offset sits at byte 12 of an entry; for the end entry, the fourth, that is 16 + 96 + 12 =
  // 124.
  const size_t endOffsetAt = 16 + 32 * 3 + 12;
  std::vector<Case> cases = {
      {"wrong magic", [&] { auto b = good; b[1] = 'C'; return b; }()},
      {"header cut short", {good.begin(), good.begin() + 10}},
      {"negative count", patched(8, -1)},
      {"count above 4095", patched(8, 4096)},
      {"huge count", patched(8, 0x7FFFFFFF)},
      {"entries cut short", {good.begin(), good.begin() + 100}},
      {"image data cut short", {good.begin(), good.end() - 1}},
      {"end before the entries", patched(endOffsetAt, 20)},
      {"end offset huge", patched(endOffsetAt, 0x7FFFFFF0)},
      {"image offset negative", patched(16 + 12, -100)},
      {"image offset past the data", patched(16 + 12, int32_t(good.size()))},
      {"info header too small", patched(info0, 12)},
      {"negative height", patched(info0 + 8, -2)},
      {"rows past the data", patched(info0 + 4, 3000)},
      {"rows of a huge width and height", [&] {
         // At 32 bits a row takes 4 x 0x7FFFFFFF bytes, and that many rows come to just under
         // 2^64, which overflows a signed 64-bit product. The size check must still refuse it.
         auto b = patched(info0 + 4, 0x7FFFFFFF);
         platform::PutS32(b.data() + info0 + 8, 0x7FFFFFFF);
         platform::PutU16(b.data() + info0 + 14, 32);
         return b;
       }()},
      {"colour bytes past the data",
       [&] { auto b = good; platform::PutU32(b.data() + b.size() - 8 - 12 - 40 + 32, 0x10000); return b; }()},
      {"unknown depth", [&] { auto b = good; platform::PutU16(b.data() + info0 + 14, 4); return b; }()},
      {"last image cut off by the end entry", library([](balwriter::Library& l) { l.Images.back().Stored.resize(40); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDBL fresh;
    EXPECT_FALSE(LoadLibrary(fresh, c.bytes));
    EXPECT_EQ(fresh.Empty, 1);
    EXPECT_EQ(fresh.GetEntry(0), nullptr);

    // The library held before differs from the sample in version, count, position and pixel value,
    // so anything taken over from the failed load would show.
    TDBL loaded;
    balwriter::Library other;
    other.Version = 3;
    other.Images.push_back(balwriter::Image8(1, 1, {9}, {}, 0, 55, 66));
    ASSERT_TRUE(LoadLibrary(loaded, balwriter::WriteDb0(other)));
    EXPECT_FALSE(LoadLibrary(loaded, c.bytes));
    EXPECT_EQ(loaded.Version, 3);
    ASSERT_EQ(loaded.Count, 1);
    EXPECT_EQ(loaded.GetEntry(0)->X, 55);
    EXPECT_EQ(loaded.GetBits(0)[0], 9);
  }
}

// An entry without an image may point anywhere; its header is only given when it lies in the data.
TEST(TDBL, EntryWithoutImageMayPointOutside) {
  std::vector<uint8_t> b = balwriter::WriteDb0(SampleLibrary(2));
  // Overwrites the offset of entry 1, which has no image. The same kind of offset in entry 0,
  // which has one, makes the load fail in the cases above.
  platform::PutS32(b.data() + 16 + 32 + 12, 0x7FFF0000);
  TDBL dbl;
  ASSERT_TRUE(LoadLibrary(dbl, b));
  EXPECT_NE(dbl.GetEntry(1), nullptr);
  EXPECT_EQ(dbl.GetInfoHeader(1), nullptr);
  EXPECT_EQ(dbl.GetBits(1), nullptr);
}
