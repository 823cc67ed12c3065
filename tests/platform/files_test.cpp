#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/hostile_folder.h"
#include "support/temp_folder.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Made());
    root = folder.Path();
    ::mkdir((root + "/Saves").c_str(), 0755);
    ::mkdir((root + "/\xe3\x82\x86\xe3\x82\x81").c_str(), 0755);  // ゆめ, UTF-8 on disk
    Write(root + "/Saves/Zarel20.Sav", "save");
    Write(root + "/\xe3\x82\x86\xe3\x82\x81/Zarel.ARC", "arc");
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testsupport::TempFolder folder{"zarel-files"};
  std::string root;
};

TEST_F(FilesTest, GamePathsFindFilesWithoutRegardToCase) {
  struct Case {
    std::string game, disk;
  } cases[] = {
      {"\\Saves\\Zarel20.Sav", "/Saves/Zarel20.Sav"},
      {"\\saves\\ZAREL20.SAV", "/Saves/Zarel20.Sav"},
      {"/SAVES/zarel20.sav", "/Saves/Zarel20.Sav"},
      {"\\\x82\xe4\x82\xdf\\zarel.arc", "/\xe3\x82\x86\xe3\x82\x81/Zarel.ARC"},  // ゆめ in Shift-JIS
      {"\\Saves\\Zarel21.Sav", "/Saves/Zarel21.Sav"},                          // missing: kept as given
      {"\\NoFolder\\X.bin", "/NoFolder/X.bin"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ResolvePath(root + c.game), root + c.disk) << c.game;
  EXPECT_TRUE(platform::FileExists(root + "\\SAVES\\zarel20.sav"));
  EXPECT_FALSE(platform::FileExists(root + "\\Saves"));
  EXPECT_TRUE(platform::FolderExists(root + "\\saves"));
}

TEST_F(FilesTest, HandlesReadSeekAndReportTheirSize) {
  int fd = platform::OpenRead(root + "\\\x82\xe4\x82\xdf\\ZAREL.arc");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(platform::FileSize(fd), 3);
  EXPECT_EQ(platform::SeekFile(fd, 1), 1);
  char buf[8] = {};
  EXPECT_EQ(platform::ReadFile(fd, buf, 8), 2);
  EXPECT_STREQ(buf, "rc");
  EXPECT_EQ(platform::ReadFile(fd, buf, 8), 0);
  EXPECT_EQ(platform::SeekFile(fd, -1), -1);
  EXPECT_NE(platform::FileDosDateTime(fd), -1);
  platform::CloseFile(fd);
  EXPECT_EQ(platform::OpenRead(root + "\\Saves"), -1) << "a folder is not a file";
  EXPECT_EQ(platform::ReadFile(-1, buf, 1), -1);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeOrKeepsTheOldFile) {
  const std::string path = root + "\\saves\\ZarelX.SAV";
  ASSERT_TRUE(platform::WriteFileAtomic(path, "first", 5));
  ASSERT_TRUE(platform::WriteFileAtomic(path, "second", 6));
  EXPECT_EQ(Read(root + "/Saves/ZarelX.SAV"), "second");
  // A folder that does not exist cannot take the temporary file: nothing is written, nothing is lost.
  EXPECT_FALSE(platform::WriteFileAtomic(root + "\\Missing\\ZarelX.SAV", "x", 1));
  // A temporary name that cannot be created leaves the old file as it was.
  ::mkdir((root + "/Saves/Zarel20.Sav.tmp").c_str(), 0755);
  EXPECT_FALSE(platform::WriteFileAtomic(root + "\\Saves\\Zarel20.Sav", "new", 3));
  EXPECT_EQ(Read(root + "/Saves/Zarel20.Sav"), "save");
}

// One atomic write, run only under strace by the test below.
TEST(TracedWrite, DISABLED_OneAtomicWrite) {
  if (const char* dir = std::getenv("ZAREL_TRACE_DIR")) platform::WriteFileAtomic(std::string(dir) + "/traced.bin", "x", 1);
}

// The rename reaches the disk only with its folder: the folder is synced after it. Seen in the
// system calls the write makes.
TEST_F(FilesTest, AtomicWriteSyncsTheFolderAfterTheRename) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  const std::string log = root + "/trace.log";
  const std::string command = "ZAREL_TRACE_DIR='" + root + "' strace -f -qq -e trace=fsync,rename,renameat,renameat2 -o '" +
                              log + "' '" + exe +
                              "' --gtest_also_run_disabled_tests --gtest_filter=TracedWrite.DISABLED_OneAtomicWrite >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "strace cannot trace here";
  std::ifstream in(log);
  bool renamed = false, syncedAfter = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("rename") != std::string::npos && line.find("traced.bin\"") != std::string::npos &&
        line.find("= 0") != std::string::npos)
      renamed = true;
    else if (renamed && line.find("fsync(") != std::string::npos && line.find("= 0") != std::string::npos)
      syncedAfter = true;
  }
  EXPECT_TRUE(renamed) << Read(log);
  EXPECT_TRUE(syncedAfter) << Read(log);
}

// Every name that leads out of the install folder, or is no regular file, reads as missing, and
// none of them holds the caller up (a FIFO would block a plain open for ever).
TEST_F(FilesTest, NamesLeadingOutOrNotFilesAreMissing) {
  testsupport::HostileFolder folder("v.wav");
  ASSERT_TRUE(folder.Ready());
  testsupport::HostileFolder::Write(folder.install + "/inside.wav", "in");
  ::symlink("inside.wav", (folder.install + "/inlink").c_str());
  ::alarm(20);  // a blocked open fails the test instead of hanging it
  for (const auto& n : folder.Names()) {
    SCOPED_TRACE(n.kind + ": " + n.game);
    const bool relative = n.game[0] != '/' && n.game[0] != '\\';
    if (n.out) {
      EXPECT_EQ(platform::ConfinedPath(n.game), "");
    }
    if (!relative) continue;  // absolute paths are the program's own; game names are refused above
    EXPECT_EQ(platform::OpenRead(n.game), -1);
    EXPECT_FALSE(platform::FileExists(n.game));
    // A write inside the folder may replace a FIFO; it never goes out.
    if (n.out) {
      EXPECT_FALSE(platform::WriteFileAtomic(n.game, "hostile", 7));
    }
  }
  ::alarm(0);
  for (const char* f : {"/outside/v.wav", "/v.wav"})
    EXPECT_NE(Read(folder.root + f), "hostile") << f;
  EXPECT_EQ(Read(folder.root + "/outside/v.wav"), "outside");
  // Links that stay inside and names in any case still work.
  EXPECT_EQ(platform::ConfinedPath("INLINK"), "inlink");
  const int fd = platform::OpenRead("inlink");
  EXPECT_GE(fd, 0);
  platform::CloseFile(fd);
  EXPECT_TRUE(platform::FileExists("Inside.WAV"));
  EXPECT_TRUE(platform::WriteFileAtomic("folder\\new.bin", "n", 1));
  EXPECT_EQ(Read(folder.install + "/folder/new.bin"), "n");
}

}  // namespace
