// The whole program on the sample game: the main routine with the real window (SDL's dummy
// video driver), the real sound library (dummy audio), the real fonts and the sample game built
// into a temporary install folder. A scripted event source pushes SDL events into the window's
// queue: a click on the title's start item, a click whenever the game waits for one, then a
// request to close, which the scripted message box answers with OK. The clock is the fake one, so the frames' sleeps take no time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "platform/sound_sdl.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "sample_game.h"
#include "e2e_harness.h"
#include "shell/main.h"
#include "shell/texts.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"
#include "support/host_probe.h"

namespace {

using e2e::RecordingSound;
using e2e::SampleGameRun;
using e2e::ScriptedWindow;

bool ReadMarked(const TScnPlay& p, uint32_t id) { return (p.ReadMarks[id >> 3] >> (id & 7)) & 1; }

struct Area {
  int left, top, right, bottom;  // exclusive right and bottom
};
// The lines of the main message window (its picture stands along the bottom of the screen).
constexpr Area kTextArea{20, 440, 780, 590};

uint64_t AreaDigest(const platform::Host& host, const Area& a) { return e2e::Digest(host, a.left, a.top, a.right, a.bottom); }
using e2e::WaitsForTheUser;

}  // namespace

TEST_F(SampleGameRun, StartsFindsEveryFileReadsTheFirstPagesAndClosesCleanly) {
  e2e::Program run(root);  // the close question is answered with OK
  platform::Host& host = run.host;
  ScriptedWindow& window = run.window;
  RecordingSound& sound = run.sound;
  FakeMessageBoxes& messages = run.messages;

  // The script: each time the game waits for the user, note the text on show and click; after
  // kClicks clicks ask to close. A game that stops reacting is closed after a bounded run.
  constexpr int kClicks = 8;
  constexpr int kMaxFrames = 3000;
  std::vector<uint32_t> waitedAt;  // the text id on show at each wait met
  std::pair<uint32_t, size_t> lastWait;
  std::vector<int> waitFrames;     // the frame of each wait met
  std::vector<uint64_t> textArea;  // a digest of the message window's area at each wait
  std::string scenario;
  bool closing = false;
  bool allMarked = true;  // every page waited at was marked read
  uint32_t firstSky = 0;  // the window's pixel in the sky of the first background, at the first page
  int clickedFrame = -1;
  bool startClicked = false;
  size_t titleMusic = 0;  // the sound calls made before the start was clicked
  TPlayCounts counts;     // what the player ran, taken before closing
  window.afterFrame = [&](int frame) {
    if (e2e::CloseWhen(window, closing, frame >= kMaxFrames)) return;
    if (!MainForm || !MainForm->FPlayer) return;
    // The title screen, once built: a click on its start item begins the game (the menu acts
    // on the item under the pointer: a move onto it first).
    if (e2e::TitleBuilt() && !startClicked) {
      startClicked = true;
      titleMusic = sound.calls.size();
      ASSERT_TRUE(window.PushClickOn(MainForm->FTitleMenu->GetNormalPicture(0)));
      return;
    }
    if (MainForm->FMode != smGame) return;
    const TScnPlay& p = *MainForm->FPlayer;
    scenario = p.ScenarioName;
    // A click is acted on at the next frame; wait until the game has moved before the next.
    if (clickedFrame >= 0 && frame <= clickedFrame + 1) return;
    if (!WaitsForTheUser(p)) return;
    // A click stop inside a line keeps its text id: a wait is known by the id and the record.
    const std::pair<uint32_t, size_t> at{p.TextId, p.ReadOffset()};
    if (!waitedAt.empty() && lastWait == at) return;  // the click did not advance yet
    lastWait = at;
    waitedAt.push_back(p.TextId);
    waitFrames.push_back(frame);
    textArea.push_back(AreaDigest(host, kTextArea));
    if (waitedAt.size() == 1) firstSky = platform::HostProbe::TexturePixel(host, 400, 40);
    allMarked = allMarked && ReadMarked(p, p.TextId);
    if (int(waitedAt.size()) > kClicks) {
      counts = p.Counts;
      closing = true;
      window.PushClose();
      return;
    }
    clickedFrame = frame;
    window.PushClick(400, 300);
  };

  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(MainForm, nullptr);

  // Start-up found every file: the only message was the question before closing.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, shelltext::kConfirmExit);
  EXPECT_LT(window.frames, kMaxFrames) << "the game stopped waiting for clicks";

  // The music file and both menu sounds were accepted by the real sound library (-1: never asked).
  auto answer = [&](const std::string& call) {
    for (const auto& [what, result] : sound.calls)
      if (what == call) return result;
    return -1;
  };
  EXPECT_NE(answer("RV_LoadWSM Zarel.WSM"), 0);
  EXPECT_NE(answer("RV_LoadStaticWav click"), 0);
  EXPECT_NE(answer("RV_LoadStaticWav focus"), 0);
  // The first scene's music is a track of the music file.
  EXPECT_EQ(answer("RV_PlayWSM " + std::to_string(sample::kTrackMorning)), 1);

  // The title played its music, and its start item began the game.
  EXPECT_TRUE(startClicked);
  ASSERT_LE(titleMusic, sound.calls.size());
  std::vector<std::string> beforeStart;
  for (size_t i = 0; i < titleMusic; ++i) beforeStart.push_back(sound.calls[i].first);
  EXPECT_NE(std::find(beforeStart.begin(), beforeStart.end(), "RV_PlayWSM " + std::to_string(sample::kTrackTitle)),
            beforeStart.end());

  // The first scenario file ran; its first pages were shown one after the other, each click
  // moving on to a later one.
  EXPECT_EQ(scenario, sample::FirstScenarioFile());
  ASSERT_EQ(waitedAt.size(), size_t(kClicks + 1));
  for (size_t i = 1; i < waitedAt.size(); ++i) EXPECT_GE(waitedAt[i], waitedAt[i - 1]);
  EXPECT_GT(waitedAt.back(), waitedAt.front() + 2);
  EXPECT_EQ(waitedAt.front(), 1u);
  EXPECT_TRUE(allMarked);
  // Each line was typed over several frames and left the message window looking different.
  for (size_t i = 1; i < waitFrames.size(); ++i) {
    EXPECT_GE(waitFrames[i], waitFrames[i - 1] + 2) << "wait " << i;
    EXPECT_NE(textArea[i], textArea[i - 1]) << "wait " << i;
  }
  // The window shows the greenhouse's morning sky, a light blue, above the message window.
  EXPECT_GT(firstSky & 0xFF, 0xC0u) << std::hex << firstSky;
  EXPECT_GT((firstSky >> 8) & 0xFF, 0xC0u) << std::hex << firstSky;
  EXPECT_GT(firstSky >> 16, 0x90u) << std::hex << firstSky;

  // The player counted what it ran on the way: the first file's opening records, its cut and
  // cross fade, the click stop and the ruby link word of the first pages.
  for (char code : {'\x07', '\x09', '\x0a', '&', 'L', 'M', 'G', '~', '%', '#', 'W', 'C', 'F', 'R', '!'})
    EXPECT_GT(counts.Records[uint8_t(code)], 0u) << int(code);
  EXPECT_GT(counts.DotCommands[DotPreloadSet], 0u);
  EXPECT_GT(counts.DotCommands[DotIf], 0u);
  EXPECT_GT(TPlayCounts::Of(counts.Transitions, 0), 0u);
  EXPECT_GT(TPlayCounts::Of(counts.Transitions, 1), 0u);
  EXPECT_GT(TPlayCounts::Of(counts.InlineCodes, "/c"), 0u);
  EXPECT_GT(TPlayCounts::Of(counts.InlineCodes, "["), 0u);
  EXPECT_EQ(counts.Records[uint8_t('?')], 0u);
}
