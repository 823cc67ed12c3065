// Window and full screen: every switch from each state, with the host calls it makes, and the
// stored choice kept in step.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "player/scnplay.h"
#include "shell_fixture.h"

namespace {

enum class Event { AltEnter, Activate, Deactivate, FirstFrame, Close };

const char* EventName(Event e) {
  switch (e) {
    case Event::AltEnter: return "Alt+Enter";
    case Event::Activate: return "activate";
    case Event::Deactivate: return "deactivate";
    case Event::FirstFrame: return "first frame";
    case Event::Close: return "close";
  }
  return "?";
}

// The display state before or after an event: the host's mode and the window's fields.
struct DisplayState {
  bool hostFull;     // the host is full screen
  bool fullScreen;   // FFullScreen
  bool switching;    // FSwitchingDisplay
  uint8_t setting;   // FullScreenSetting
};

constexpr DisplayState kWindowed{false, false, false, 0};
constexpr DisplayState kFull{true, true, false, 1};
constexpr DisplayState kFullOnWindow{false, true, false, 1};  // the window stayed although full screen was set

std::string Describe(const DisplayState& s) {
  return std::string(s.hostFull ? "host full" : "host window") + (s.fullScreen ? ", FFullScreen" : "") +
         (s.switching ? ", switching" : "") + ", setting " + std::to_string(s.setting);
}

}  // namespace

class DisplayModesTest : public ShellTest {
 protected:
  // A created and shown window that has run its first frame in the window.
  TMainForm& Started() {
    InstallAll();
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    f.IdleFrame();
    host.calls.clear();
    clock.sleeps.clear();
    return f;
  }
  void Put(TMainForm& f, const DisplayState& s) {
    host.fullScreen = s.hostFull;
    f.FFullScreen = s.fullScreen;
    f.FSwitchingDisplay = s.switching;
    f.FullScreenSetting() = s.setting;
  }
  DisplayState Take(TMainForm& f) {
    return {host.fullScreen, f.FFullScreen, f.FSwitchingDisplay, f.FullScreenSetting()};
  }
  void Raise(TMainForm& f, Event e) {
    TFormEvents events(f, application);
    switch (e) {
      case Event::AltEnter: events.KeyDown(platform::VK_RETURN, platform::ssAlt); break;
      case Event::Activate: events.Activate(); break;
      case Event::Deactivate: events.Deactivate(); break;
      case Event::FirstFrame:
        f.FMode = smStartUp;
        f.IdleFrame();
        break;
      case Event::Close: events.Close(); break;
    }
  }
};

TEST_F(DisplayModesTest, EveryEventFromEveryState) {
  struct Case {
    int desktopWidth, desktopHeight;
    DisplayState before;
    Event event;
    bool refuse;  // the display refuses 800x600
    DisplayState after;
    std::vector<std::string> calls;
  } cases[] = {
      // A 1024x768 desktop; the window of 806x625 outside is centred at 109,71 (143/2 truncated).
      {1024, 768, kWindowed, Event::AltEnter, false, kFull, {"full screen"}},
      {1024, 768, kWindowed, Event::AltEnter, true, kWindowed, {"full screen refused"}},
      {1024, 768, kFull, Event::AltEnter, false, kWindowed, {"window", "at 109,71"}},
      {1024, 768, kWindowed, Event::Activate, false, kWindowed, {}},
      {1024, 768, kWindowed, Event::Deactivate, false, kWindowed, {}},
      // A switch sends no deactivation of its own: every one leaves full screen and stores the window.
      {1024, 768, kFull, Event::Deactivate, false, kWindowed, {"window", "at 109,71"}},
      // A guard left from a switch under way only goes down.
      {1024, 768, {true, true, true, 1}, Event::Deactivate, false, kFull, {}},
      // Full screen the desktop is the game's 800x600: an activation while full screen stays there.
      {1024, 768, kFull, Event::Activate, false, kFull, {"full screen"}},
      {1024, 768, kFull, Event::Activate, true, kFull, {"full screen refused"}},
      {1024, 768, kFullOnWindow, Event::Activate, false, kWindowed, {"window", "at 109,71"}},
      // The first frame applies the stored choice.
      {1024, 768, {false, false, false, 1}, Event::FirstFrame, false, kFull, {"full screen"}},
      {1024, 768, {false, false, false, 1}, Event::FirstFrame, true, {false, false, false, 1}, {"full screen refused"}},
      {1024, 768, kWindowed, Event::FirstFrame, false, kWindowed, {}},
      // Closing gives the desktop its own mode back and keeps the choice for the next start.
      {1024, 768, kFull, Event::Close, false, {false, true, false, 1}, {"window"}},
      {1024, 768, kWindowed, Event::Close, false, kWindowed, {}},
      // A desktop of at most 800x600 (either side at the limit) always plays full screen.
      {800, 600, kWindowed, Event::Activate, false, kFull, {"full screen"}},
      {800, 600, kFull, Event::AltEnter, false, kFull, {"window", "full screen"}},
      {800, 600, kFull, Event::Deactivate, false, kFull, {"window", "full screen"}},
      {800, 600, kFull, Event::Deactivate, true, {false, true, false, 1}, {"window", "full screen refused"}},
      {1280, 600, kFull, Event::AltEnter, false, kFull, {"window", "full screen"}},
      {1024, 600, kWindowed, Event::Activate, false, kFull, {"full screen"}},
      {800, 768, kWindowed, Event::Activate, false, kFull, {"full screen"}},
      // A desktop just larger than the game but smaller than the window's outside: the
      // centring divides toward zero, (801 - 806) / 2 = -2 and (601 - 625) / 2 = -12.
      {801, 601, kFull, Event::AltEnter, false, kWindowed, {"window", "at -2,-12"}},
  };
  TMainForm& f = Started();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight) + ", " + Describe(c.before) +
                 ", " + EventName(c.event) + (c.refuse ? ", refused" : ""));
    host.desktopWidth = c.desktopWidth;
    host.desktopHeight = c.desktopHeight;
    host.refuseFullScreen = c.refuse;
    Put(f, c.before);
    host.calls.clear();
    clock.sleeps.clear();
    Raise(f, c.event);
    DisplayState got = Take(f);
    EXPECT_EQ(Describe(got), Describe(c.after));
    EXPECT_EQ(host.calls, c.calls);
    // Alt+Enter holds the input for a second after its switch.
    EXPECT_EQ(std::count(clock.sleeps.begin(), clock.sleeps.end(), 1000u), c.event == Event::AltEnter ? 1 : 0);
    if (!c.refuse && !c.calls.empty() && c.calls.back() != "window") {
      // The last switch leaves the desktop size as the game sees it.
      int w = 0, h = 0;
      host.GetDesktopSize(w, h);
      EXPECT_EQ(f.FDesktopWidth, w);
      EXPECT_EQ(f.FDesktopHeight, h);
    }
    if (c.event == Event::Close) {
      EXPECT_EQ(ReadSysFile().at(sysfile::kFullScreenOffset), c.after.setting);
    }
  }
}

// The host's switch brings no focus change: the reader's own leaving is the first deactivation.
TEST_F(DisplayModesTest, LeavingTheGameWhileFullScreenStoresTheWindowEveryTime) {
  host.desktopWidth = 1024;
  host.desktopHeight = 768;
  TMainForm& f = Started();
  TFormEvents events(f, application);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    events.KeyDown(platform::VK_RETURN, platform::ssAlt);
    EXPECT_EQ(Describe(Take(f)), Describe(kFull));
    events.Deactivate();  // the user goes to another program
    EXPECT_EQ(Describe(Take(f)), Describe(kWindowed));
    events.Activate();  // and comes back: the window stays
    EXPECT_EQ(Describe(Take(f)), Describe(kWindowed));
  }
  EXPECT_EQ(host.calls, (std::vector<std::string>{"full screen", "window", "at 109,71", "full screen", "window",
                                                  "at 109,71"}));
  EXPECT_EQ(f.FStartDesktopWidth, 1024);
  EXPECT_EQ(f.FStartDesktopHeight, 768);
  events.Close();
  EXPECT_EQ(ReadSysFile().at(sysfile::kFullScreenOffset), 0);
}

TEST_F(DisplayModesTest, SwitchingToTheWindowRereadsTheStartDesktop) {
  host.desktopWidth = 1024;
  host.desktopHeight = 768;
  TMainForm& f = Started();
  f.SetFullScreen();
  host.desktopWidth = 1600;  // the user changed the desktop meanwhile
  host.desktopHeight = 900;
  f.SetWindowed();
  EXPECT_EQ(f.FStartDesktopWidth, 1600);
  EXPECT_EQ(f.FStartDesktopHeight, 900);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"full screen", "window", "at 397,137"}));
}

TEST_F(DisplayModesTest, DeactivationStopsSkipping) {
  TMainForm& f = Started();
  for (bool switching : {false, true}) {
    SCOPED_TRACE(switching);
    f.FPlayer->Running = true;  // a game in progress, skipping
    f.FPlayer->SkipOn = true;
    f.FSwitchingDisplay = switching;
    f.AppDeactivate();
    EXPECT_FALSE(f.FPlayer->SkipOn);
  }
}
