// Reading in one process: the main window on the SDL host (dummy drivers) with the steady clock,
// an install folder made by the writers. A line is typed over frames into the message window,
// a click that travels from SDL through the host, the shell's routing and the player's queue
// ends the page wait, and the next line is typed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "player/scnplay.h"
#include "shell/main.h"
#include "support/arcg_writer.h"
#include "support/fake_messages.h"
#include "support/fake_optical.h"
#include "support/fake_sound.h"
#include "support/host_probe.h"
#include "support/picture_writer.h"
#include "support/scenario_assembler.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"

namespace {

// The main window picture's area, and the text area inside it.
constexpr int kWinTop = 424;
constexpr int kTextLeft = 266, kTextTop = 470, kTextRight = 800, kTextBottom = 560;

class E2EReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.Make());
    services.installIniPath = temp.ini;

    testsupport::ScenarioAssembler a;
    a.TextId(1).Text(kLine1).PageEnd().TextId(2).Text(kLine2).PageEnd().Stop().End();
    ASSERT_TRUE(testsupport::WriteScenarioArchive(install + "/Zarel.scb",
                                                  {{"main", a.Data()}, {"FlgTbl", {0}}, {"RegTbl", {0}}}));
    // The main window's picture: an opaque dark blue 800x176 frame (B,G,R,A).
    testsupport::PictureSpec win;
    win.width = 800;
    win.height = 176;
    win.bits = 32;
    win.pixels.assign(size_t(win.width) * 4 * win.height, 0);
    for (size_t i = 0; i < win.pixels.size(); i += 4) {
      win.pixels[i] = 0x60;
      win.pixels[i + 3] = 0xFF;
    }
    ASSERT_TRUE(testsupport::WriteBytes(install + "/Zarel.arc",
                                        testsupport::BuildArcg({{"DATA", "MainWin.bmp", testsupport::WriteBM(win)}})));
    ASSERT_TRUE(testsupport::WriteBytes(install + "/Zarel.BMX", testsupport::BuildArcg({})));
    std::ofstream(install + "/Zarel.VPK") << "x";
    std::ofstream(install + "/Zarel.WSM") << "x";
  }
  void TearDown() override {
    form.reset();
    ASSERT_TRUE(temp.cwd.Restore());
  }

  // One turn of the message loop: the queued events, then the idle frame.
  void Frame() {
    host.ProcessEvents(*events);
    events->Idle();
  }
  uint64_t TextAreaSum() {
    uint64_t sum = 0;
    for (int y = kTextTop; y < kTextBottom; ++y)
      for (int x = kTextLeft; x < kTextRight; ++x) sum = sum * 31 + platform::HostProbe::TexturePixel(host, x, y);
    return sum;
  }
  // Frames until the player waits at a page end; the number of distinct pictures of the text
  // area seen on the way, or -1 when no page wait came.
  int TypeUntilPageWait() {
    int changes = 0;
    uint64_t last = TextAreaSum();
    for (int n = 0; n < 300; ++n) {
      Frame();
      const uint64_t now = TextAreaSum();
      if (now != last) ++changes;
      last = now;
      if (form->FPlayer->Mode == PlayPageWait) return changes;
    }
    return -1;
  }
  void Click(int x, int y) { testsupport::PushSdlClick(platform::HostProbe::Window(host), x, y); }

  // あいうえお and かきくけこさしすせそ
  static inline const std::string kLine1 = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8";
  static inline const std::string kLine2 =
      "\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\x82\xb3\x82\xb5\x82\xb7\x82\xb9\x82\xbb";

  testsupport::TempInstall temp{"zarel-e2e"};
  const std::string& install = temp.install;
  platform::Host host;
  platform::SystemClock clock;
  FakeMessageBoxes messages;
  FakeSoundLibrary sound;
  FakeOpticalDrives optical;
  TShellServices services{host, host, clock, messages, sound, optical, std::string()};
  TApplication application{host};
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TFormEvents> events;
};

TEST_F(E2EReadingTest, LineIsTypedOverFramesAndAClickBringsTheNext) {
  ASSERT_TRUE(host.Create());
  form = std::make_unique<TMainForm>(services, application);
  form->FormCreate();
  ASSERT_FALSE(application.Terminated());
  host.Show();
  form->FormShow();
  events = std::make_unique<TFormEvents>(*form, application);
  Frame();  // the start-up step
  ASSERT_NE(form->FMode, smStartUp);

  // The game starts as the title's start item starts it.
  form->FMode = smGame;
  ASSERT_TRUE(form->FPlayer->StartScenario("main"));
  const int typed1 = TypeUntilPageWait();
  ASSERT_GT(typed1, 2) << "the first line is typed over several frames";
  EXPECT_EQ(form->FPlayer->TextId, 1u);
  EXPECT_EQ(platform::HostProbe::TexturePixel(host, 10, kWinTop + 10), 0x000060u);  // the window's frame is shown
  const uint64_t page1 = TextAreaSum();

  // Without a click the page wait stays.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(form->FPlayer->Mode, PlayPageWait);

  Click(400, 300);
  const int typed2 = TypeUntilPageWait();
  EXPECT_EQ(form->FPlayer->TextId, 2u);
  EXPECT_GT(typed2, 2) << "the second line is typed over several frames";
  EXPECT_NE(TextAreaSum(), page1);
}

}  // namespace
