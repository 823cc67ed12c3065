// The program as a desktop session or a launcher runs it, on the sample game: the real binary
// under SDL's dummy drivers ended by SIGTERM, its exit code and its line on stderr after a
// failed start, and a run killed outright after the reader earned a read mark.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "e2e_harness.h"
#include "menus/tmenuman.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "shell/main.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"

namespace {

using namespace std::chrono_literals;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until `done` holds, looking every 50 ms for at most `limit`.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

bool ReadMarkSet(const std::string& sysFile, uint32_t id) {
  const std::string image = ReadWhole(sysFile);
  const size_t at = sysfile::kReadMarksOffset + id / 8;
  return image.size() == sysfile::kSize && image.compare(0, 4, "ZRL0") == 0 && ((uint8_t(image[at]) >> (id % 8)) & 1);
}

class ProgramRun : public e2e::SampleGameRun {
 protected:
  void TearDown() override {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    SampleGameRun::TearDown();
  }

  // Starts the program with its Install.ini (when `installed`) and its lock under the test's
  // folder, no display to show a box on, and stderr into a file.
  void Start(bool installed) {
    const std::string config = root + "/config";
    std::filesystem::create_directories(config + "/Hollowfern");
    if (installed) std::filesystem::copy_file(root + "/Install.ini", config + "/Hollowfern/Install.ini");
    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      const int err = ::open((root + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, 2);
      ::execl(ZAREL_PROGRAM, ZAREL_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  // The exit code once the program ended by itself within `limit`; -1 otherwise.
  int ExitCode(std::chrono::milliseconds limit) {
    int status = 0;
    bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string SysFile() const { return root + "/game/Saves/ZarelX.SAV"; }

  pid_t pid = -1;
};

}  // namespace

TEST_F(ProgramRun, SigtermClosesAsTheCloseBoxDoesWithoutTheQuestion) {
  std::filesystem::remove_all(root + "/game/Saves");
  Start(true);
  // The start-up makes the folder "Saves" once the window exists; the first frames run soon after.
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(root + "/game/Saves"); }, 60s));
  std::this_thread::sleep_for(500ms);
  ASSERT_FALSE(std::filesystem::exists(SysFile())) << "nothing earned yet: no write before the close";
  ::kill(pid, SIGTERM);
  EXPECT_EQ(ExitCode(30s), 0);
  const std::string image = ReadWhole(SysFile());
  EXPECT_EQ(image.size(), sysfile::kSize);
  EXPECT_EQ(image.compare(0, 4, "ZRL0"), 0);
}

TEST_F(ProgramRun, AFailedStartEndsWithCode1AndOneLineOnStderr) {
  Start(false);  // no Install.ini: not installed
  EXPECT_EQ(ExitCode(30s), 1);
  const std::string err = ReadWhole(root + "/stderr.txt");
  // 正しくインストールされていません, the message's two lines joined into one
  EXPECT_NE(err.find("\xe6\xad\xa3\xe3\x81\x97\xe3\x81\x8f\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x83\x88\xe3\x83\xbc"
                     "\xe3\x83\xab\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"),
            std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The reader starts the game and reads its first page; the run is then killed outright. The read
// mark is in the settings file all the same, written a few seconds after it was earned.
TEST_F(ProgramRun, AReadMarkEarnedIsKeptWhenTheRunIsKilled) {
  const std::string earned = root + "/earned";
  pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    platform::Host host;
    e2e::ScriptedWindow window(host);
    FakeClock clock;  // the frames' sleeps take no time: the write interval passes in a few frames
    FakeMessageBoxes messages;
    e2e::RecordingSound sound;
    platform::MountedOpticalDrives optical;
    platform::InstanceLock lock(root + "/ZAREL-Hollowfern");
    TShellServices services{window, host, clock, messages, sound, optical, root + "/Install.ini"};
    bool started = false, noted = false;
    window.afterFrame = [&](int) {
      if (!MainForm || !MainForm->FPlayer) return;
      if (MainForm->FMode == smTitle && MainForm->FSubState == 3 && MainForm->FTitleMenu && !started) {
        const TDIBUnit* start = MainForm->FTitleMenu->GetNormalPicture(0);
        if (!start) return;
        started = true;
        window.PushMove(start->X + start->Width / 2, start->Y + start->Height / 2);
        window.PushClick(start->X + start->Width / 2, start->Y + start->Height / 2);
        return;
      }
      const TScnPlay& p = *MainForm->FPlayer;
      if (noted || MainForm->FMode != smGame || p.Mode != PlayPageWait) return;
      if (!((p.ReadMarks[p.TextId / 8] >> (p.TextId % 8)) & 1)) return;
      noted = true;
      std::ofstream(earned) << p.TextId;  // the game now only waits for the next click
    };
    WinMain(services, lock);
    ::_exit(0);
  }
  ASSERT_TRUE(WaitFor([&] { return !ReadWhole(earned).empty(); }, 60s)) << "the first page was never reached";
  const uint32_t id = uint32_t(std::stoul(ReadWhole(earned)));
  EXPECT_TRUE(WaitFor([&] { return ReadMarkSet(SysFile(), id); }, 30s));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
  EXPECT_TRUE(ReadMarkSet(SysFile(), id)) << "text " << id;
}
