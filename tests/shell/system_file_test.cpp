// The settings and unlock file: first start, damaged and short files, and what a close writes.
#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "platform/sjis.h"
#include "player/scnplay.h"
#include "shell_fixture.h"

using namespace sysfile;

// The tests place a settings file, or none, before the window is created, then compare the loaded
// image in FSysFile and the player's tables with it, and read the file back after a save or close.
class SystemFileTest : public ShellTest {
 protected:
  // InstallAll does not touch the Saves folder, so a settings file written before this call is the
  // one FormCreate finds.
  TMainForm& Created() {
    InstallAll();
    TMainForm& f = Construct();
    f.FormCreate();
    return f;
  }
  // Works on the window's image and on a file's bytes alike. It reads at fixed offsets without a
  // length, so the caller must make sure the whole image is there.
  static void ExpectDefaults(const uint8_t* image) {
    EXPECT_EQ(0, std::memcmp(image + kMagicOffset, "ZRL0", 4));
    EXPECT_EQ(image[kMessageSpeedOffset], 1);
    EXPECT_EQ(image[kTextOutlineOffset], 1);
    EXPECT_EQ(image[kSkipReadOnlyOffset], 0);
    EXPECT_EQ(image[kResetByteOffset], 2);
    for (size_t off : {kBgmVolumeOffset, kSeVolumeOffset, kVoiceVolumeOffset}) EXPECT_EQ(platform::GetU16(image + off), 70);
    EXPECT_EQ(platform::GetU16(image + kAutoWaitOffset), 30);
    EXPECT_EQ(platform::GetU16(image + kSpareOptionOffset), 30);
    EXPECT_EQ(platform::GetU16(image + kResetWordOffset), 200);
    EXPECT_NE(platform::GetU32(image + kMarkerWordOffset), 0u);  // the marker word's fixed value
    EXPECT_EQ(image[kStartClearedOffset], 0);
  }
};

TEST_F(SystemFileTest, FirstStartMakesTheFolderUsesDefaultsAndCloseWritesTheWholeFile) {
  TMainForm& f = Created();
  EXPECT_TRUE(std::filesystem::is_directory(install + "/Saves"));
  ExpectDefaults(f.FSysFile);
  EXPECT_EQ(f.FullScreenSetting(), 0);
  EXPECT_EQ(sound.Log("RV_SetWSMVolume"), std::vector<std::string>{"RV_SetWSMVolume(70)"});
  f.FormClose();
  std::vector<uint8_t> written = ReadSysFile();
  // This must stop the test on a short file, since ExpectDefaults would read past the end of the
  // vector.
  ASSERT_EQ(written.size(), sysfile::kSize);
  ExpectDefaults(written.data());
}

TEST_F(SystemFileTest, AFileOfAnotherKindIsReplacedByDefaults) {
  // Filling everything with 0x55 makes any byte carried over from the rejected file visible; the
  // magic differs from the accepted one only in its last character.
  std::vector<uint8_t> image(sysfile::kSize, 0x55);
  std::memcpy(image.data(), "ZRL1", 4);
  WriteSysFile(image);
  TMainForm& f = Created();
  ExpectDefaults(f.FSysFile);
  EXPECT_EQ(f.FSysFile[4], 0);
  EXPECT_EQ(f.FPlayer->ReadMarks[0], 0);  // the tables start empty
}

TEST_F(SystemFileTest, AShortFileReadsAsZerosAfterItsEnd) {
  std::vector<uint8_t> image = SysImage();
  image[kMessageSpeedOffset] = 3;
  std::fill(image.begin() + kSettingsSize, image.begin() + 600, 0xAB);
  image.resize(600);  // settings and the start of the picture table only
  WriteSysFile(image);
  TMainForm& f = Created();
  EXPECT_EQ(f.MessageSpeed(), 3);
  EXPECT_EQ(f.FSysFile[599], 0xAB);
  EXPECT_EQ(f.FSysFile[600], 0);
  // File byte 599 is the last one present, and in the table it has index 599 - kCgSeenOffset; the
  // scenario table checked next lies past the end and reads as 0.
  EXPECT_EQ(f.FPlayer->CgSeenTable[600 - kCgSeenOffset - 1], 0xAB);
  EXPECT_EQ(f.FPlayer->ScenarioSeenTable[0], 0);
  // The defaults would give 70 here. A valid magic is enough to keep the stored settings, even
  // when the file is cut short.
  EXPECT_EQ(platform::GetU16(f.FSysFile + kBgmVolumeOffset), 0);  // no reset: a stored 0 stays 0
}

TEST_F(SystemFileTest, WritingKeepsForeignBytesAndTakesThePlayersTables) {
  std::vector<uint8_t> image = SysImage();
  // These bytes must come through a load and a save unchanged, so the writer has to start from the
  // loaded image and not from a blank one.
  for (size_t off : {4, 90, 98, 132, 148}) image[off] = 0xC3;
  image[kStartClearedOffset] = 7;  // cleared at every start
  image[kSkipReadOnlyOffset] = 1;
  image[kReadMarksOffset + 5] = 0x20;
  const std::string face(63, 'F');
  // The source is 63 letters and the terminator that c_str adds, 64 bytes in all, so kFontFaceSize
  // must not exceed 64.
  std::memcpy(image.data() + kFontFaceOffset, face.c_str(), kFontFaceSize);
  WriteSysFile(image);
  TMainForm& f = Created();
  EXPECT_EQ(f.FSysFile[kStartClearedOffset], 0);
  EXPECT_TRUE(f.FPlayer->SkipReadOnly);
  // The file said 1 and the player now says false; the 0 expected in the written file shows that
  // the player's value wins over the loaded image.
  f.FPlayer->SkipReadOnly = false;
  f.FPlayer->ReadMarks[8191] = 0x80;
  f.FPlayer->CgSeenTable[3] = 9;
  f.FPlayer->CgSeenTable[700] = 9;  // beyond the stored half
  f.FPlayer->VoiceMuteBits[31] = 1;
  f.SaveSystemFile();
  std::vector<uint8_t> written = ReadSysFile();
  ASSERT_EQ(written.size(), sysfile::kSize);
  for (size_t off : {4, 90, 98, 132, 148}) EXPECT_EQ(written[off], 0xC3) << off;
  EXPECT_EQ(written[kStartClearedOffset], 0);
  EXPECT_EQ(written[kSkipReadOnlyOffset], 0);
  // This mark came from the old file and was not touched since, so saving must not lose earlier
  // marks when new ones are added.
  EXPECT_EQ(written[kReadMarksOffset + 5], 0x20);
  EXPECT_EQ(written[kReadMarksOffset + 8191], 0x80);
  EXPECT_EQ(written[kCgSeenOffset + 3], 9);
  EXPECT_EQ(written[kVoiceMuteOffset + 31], 1);
  EXPECT_EQ(platform::FieldString(written.data() + kFontFaceOffset, kFontFaceSize), face);
  EXPECT_FALSE(std::filesystem::exists(install + "/Saves/ZarelX.SAV.tmp"));
}

TEST_F(SystemFileTest, ADesktopAtTheLimitForcesFullScreen) {
  struct Case {
    int w, h;
    // One side at the limit is enough: 1024x600 is forced by its height and 800x768 by its width,
    // while 1024x768 exceeds both and stays windowed.
    uint8_t expected;
  } cases[] = {{800, 600, 1}, {1024, 600, 1}, {800, 768, 1}, {1024, 768, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The desktop size has to be set before the window is created, because the setting is checked
    // straight after start-up.
    host.desktopWidth = c.w;
    host.desktopHeight = c.h;
    TMainForm& f = Created();
    EXPECT_EQ(f.FullScreenSetting(), c.expected);
    f.FormClose();
    EXPECT_EQ(ReadSysFile()[kFullScreenOffset], c.expected);
    form.reset();
    // Each round must be a first start. With the folder left in place, the last case, which
    // expects 0, would begin with the 1 stored by the case before it.
    std::filesystem::remove_all(install + "/Saves");
  }
}
