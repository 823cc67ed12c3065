// The instance lock, the install-folder entry and the optical-drive list, on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "platform/registry.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::InstanceLock;

namespace {


// Binary mode keeps the CRLF and byte-order mark of the ini cases as written. The stream is a
// temporary, so the file is closed and complete when the statement ends, and a second call on the
// same path replaces the old text.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// ゆめみどり in Shift-JIS and in UTF-8; Folder is ASCII in both.
const std::string kKeySjis = "\x82\xe4\x82\xdf\x82\xdd\x82\xc7\x82\xe8";
// The ini files hold this form while ReadString is asked with kKeySjis, so a value is found only
// if the two encodings are brought together.
const std::string kKeyUtf8 = "\xe3\x82\x86\xe3\x82\x81\xe3\x81\xbf\xe3\x81\xa9\xe3\x82\x8a";

}  // namespace

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
  testsupport::TempFolder dir{"zarel-platform"};
  std::string path = dir.Path() + "/ZAREL-Hollowfern";
  InstanceLock first(path), second(path);
  EXPECT_EQ(first.Acquire(), InstanceLock::Result::Acquired);
  // A separate open of the same file is a separate lock holder, as a second process would be.
  EXPECT_EQ(second.Acquire(), InstanceLock::Result::AlreadyRunning);
  first.Release();
  // The object that was just refused is asked again, so a refusal must leave it able to take the
  // lock later.
  EXPECT_EQ(second.Acquire(), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, RefusedInAChildProcessWhileTheParentHoldsIt) {
  testsupport::TempFolder dir{"zarel-platform"};
  std::string path = dir.Path() + "/ZAREL-Hollowfern";
  InstanceLock lock(path);
  ASSERT_EQ(lock.Acquire(), InstanceLock::Result::Acquired);
  pid_t child = ::fork();
  if (child == 0) {
    // The child makes its own InstanceLock and reports through its exit status, since a gtest
    // failure recorded here would not reach the parent. Leaving by _exit keeps the destructors of
    // the copied lock and dir from running in the child.
    InstanceLock again(path);
    ::_exit(again.Acquire() == InstanceLock::Result::AlreadyRunning ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(InstanceLock, NeverFollowsASymbolicLinkAndFailsWithoutAPath) {
  testsupport::TempFolder dir{"zarel-platform"};
  std::string target = dir.Path() + "/elsewhere", link = dir.Path() + "/ZAREL-Hollowfern";
  // The target exists, so the Failed below cannot come from a dangling link.
  WriteText(target, "keep");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  InstanceLock lock(link);
  EXPECT_EQ(lock.Acquire(), InstanceLock::Result::Failed);
  InstanceLock none("");
  EXPECT_EQ(none.Acquire(), InstanceLock::Result::Failed);
}

TEST(InstanceLock, LockFileLivesInTheRuntimeFolderElseTheCache) {
  // The environment belongs to the whole process, so both variables are saved for the tests that
  // follow. EXPECT goes on after a failure, which lets the restoring lines at the end run.
  std::string oldRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  testsupport::TempFolder dir{"zarel-platform"};
  ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
  EXPECT_EQ(platform::InstanceLockPath(), "/run/user/1234/ZAREL-Hollowfern");
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(platform::InstanceLockPath(), dir.Path() + "/.cache/ZAREL-Hollowfern");
  // Nothing in the test makes .cache, so asking for the path has to create it.
  EXPECT_TRUE(fs::is_directory(dir.Path() + "/.cache"));
  if (oldRuntime.empty()) ::unsetenv("XDG_RUNTIME_DIR"); else ::setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
  ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(RegIniFile, ReadsTheInstallFolderEntry) {
  testsupport::TempFolder dir{"zarel-platform"};
  std::string ini = dir.Path() + "/Install.ini";
  // The text is UTF-8 and the expected value Shift-JIS: e3 82 86 in the file comes back as 82 e4.
  // The default "(none)" is returned when the key is absent from [Folder], whereas a key with
  // nothing after its = gives the empty string.
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "[Folder]\n" + kKeyUtf8 + "=/games/yume\n", "/games/yume"},
      {"byte-order mark, CRLF, spaces", "\xef\xbb\xbf[Folder]\r\n " + kKeyUtf8 + " = /games/yume \r\n", "/games/yume"},
      {"key in another section", "[Other]\n" + kKeyUtf8 + "=/wrong\n[Folder]\nx=1\n", "(none)"},
      {"other keys and comments first", "; note\n[Folder]\nOther=/no\n" + kKeyUtf8 + "=/yes\n", "/yes"},
      {"Japanese value", "[Folder]\n" + kKeyUtf8 + "=/\xe3\x82\x86\n", "/\x82\xe4"},
      {"empty value", "[Folder]\n" + kKeyUtf8 + "=\n", ""},
  };
  for (const Case& c : cases) {
    WriteText(ini, c.text);
    EXPECT_EQ(platform::RegIniFile(ini).ReadString("Folder", kKeySjis, "(none)"), c.expected) << c.what;
  }
  EXPECT_EQ(platform::RegIniFile(dir.Path() + "/missing.ini").ReadString("Folder", kKeySjis, "(none)"), "(none)");
}

TEST(RegIniFile, PathFollowsXdgConfigHome) {
  std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(platform::InstallIniPath(), "/cfg/Hollowfern/Install.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(platform::InstallIniPath(), "/home/someone/.config/Hollowfern/Install.ini");
  if (old.empty()) ::unsetenv("XDG_CONFIG_HOME"); else ::setenv("XDG_CONFIG_HOME", old.c_str(), 1);
  ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(MountedOpticalDrives, FindsOpticalMountsSortedWithEscapesUndone) {
  testsupport::TempFolder dir{"zarel-platform"};
  std::string info = dir.Path() + "/mountinfo";
  // /mnt/image, on a loop device, qualifies by its type iso9660; /media/odd, of type auto, by its
  // source /dev/sr2. The type has to be looked for after the lone dash, because the optional
  // fields before it vary: master:5 in one row, none in the next. The last two rows are malformed
  // and must be passed over.
  WriteText(info,
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "40 22 11:0 / /media/zz\\040disc ro,nosuid master:5 - iso9660 /dev/sr0 ro\n"
            "41 22 11:1 / /media/aa ro - udf /dev/sr1 ro\n"
            "42 22 7:0 / /mnt/image ro - iso9660 /dev/loop0 ro\n"
            "43 22 11:2 / /media/odd ro - auto /dev/sr2 ro\n"
            "44 22 0:5 / /proc rw - proc proc rw\n"
            "garbage line\n"
            "45 22 0:6 / /short - \n");
  std::vector<std::string> roots = platform::MountedOpticalDrives(info).Roots();
  // The order is that of the paths, not of the file, where zz comes first. Octal \040 has become a
  // space, and each root ends in a slash.
  std::vector<std::string> expected = {"/media/aa/", "/media/odd/", "/media/zz disc/", "/mnt/image/"};
  EXPECT_EQ(roots, expected);
  EXPECT_TRUE(platform::MountedOpticalDrives(dir.Path() + "/none").Roots().empty());
}
