// The music room: music forced on, track buttons playing their track with one mark, "STOP",
// and the music kept when the user moves on to another extras screen.
#include "extras_fixture.h"

namespace {

// Drives the music room through button clicks and reads the result from three places: the recorded
// sound calls, the form's fields and the check marks of the extras menu. OpenRoom sets the
// sound-off byte before it clicks "BGM", so that entering the room has to deal with that setting.
// Tests that look at one click clear the sound log first, since opening the room makes music calls
// of its own.
class MusicRoomTest : public ExtrasTest {
 protected:
  TMainForm& OpenRoom(uint8_t soundOff = 0) {
    TMainForm& f = OpenExtras();
    f.SoundOff() = soundOff;
    Click("BGM");
    return f;
  }
  TMenuMan* Room() { return form->FExtrasMenu.get(); }
  // The calls on the music, without the menu sounds.
  std::vector<std::string> MusicCalls() {
    std::vector<std::string> out;
    for (const std::string& c : sound.Log())
      if (c.find("WSM") != std::string::npos) out.push_back(c);
    return out;
  }
  // Probes the buttons in ascending order, so comparing the result with {3} proves both that track
  // 3 is marked and that no other track is.
  std::vector<int> MarkedTracks() {
    std::vector<int> marked;
    for (int n = 1; n <= extras::kTrackButtons; ++n)
      if (Checked(Room(), extras::TrackButtonName(n))) marked.push_back(n);
    return marked;
  }
};

TEST_F(MusicRoomTest, EnteringStopsTheMusicAndSwitchesItOnEvenWhenTheSettingsSayOff) {
  TMainForm& f = OpenRoom(1);
  // The whole list is compared: the stop comes before the switch-on, and no track starts by
  // itself.
  EXPECT_EQ(MusicCalls(), (std::vector<std::string>{"RV_StopWSM()", "RV_SetWSMEnabled(1)"}));
  EXPECT_EQ(f.FExtrasScreen, 2);
  EXPECT_EQ(f.FMusicTrack, -1);
  EXPECT_EQ(f.FCgPageMenu, nullptr);
  EXPECT_TRUE(Checked(Room(), "BGM"));
  EXPECT_TRUE(Room()->RightClickCancel);
}

TEST_F(MusicRoomTest, ATrackButtonPlaysItsTrackAndCarriesTheOnlyMark) {
  TMainForm& f = OpenRoom();
  sound.Clear();
  Click("m03");
  EXPECT_EQ(sound.Log("RV_PlayWSM"), (std::vector<std::string>{"RV_PlayWSM(3)"}));
  EXPECT_EQ(MarkedTracks(), (std::vector<int>{3}));
  Click("m13");
  EXPECT_EQ(sound.Last("RV_PlayWSM")->intArg(0), 13);
  EXPECT_EQ(MarkedTracks(), (std::vector<int>{13}));
  EXPECT_EQ(f.FMusicTrack, 13);
}

TEST_F(MusicRoomTest, StopActsOnlyOnceATrackWasChosen) {
  TMainForm& f = OpenRoom();
  sound.Clear();
  Click("STOP");
  EXPECT_TRUE(MusicCalls().empty());

  Click("m03");
  sound.Clear();
  Click("STOP");
  EXPECT_EQ(MusicCalls(), (std::vector<std::string>{"RV_StopWSM()"}));
  EXPECT_TRUE(MarkedTracks().empty());
  // STOP removes the mark but keeps the track number, which is why the next STOP calls the music
  // again and the count since the clear reaches 2.
  EXPECT_EQ(f.FMusicTrack, 3);
  Click("STOP");
  EXPECT_EQ(sound.Count("RV_StopWSM"), 2u);
}

TEST_F(MusicRoomTest, AButtonWithoutATrackNumberPlaysNothing) {
  TMainForm& f = OpenRoom();
  Click("m03");
  sound.Clear();
  Click("deco");
  // The click changes the track number from 3 to 0, not back to -1, while the mark stays on track
  // 3.
  EXPECT_EQ(f.FMusicTrack, 0);
  EXPECT_TRUE(MusicCalls().empty());
  EXPECT_EQ(MarkedTracks(), (std::vector<int>{3}));
}

TEST_F(MusicRoomTest, OtherExtrasScreensKeepTheMusicPlaying) {
  TMainForm& f = OpenRoom();
  Click("m05");
  sound.Clear();
  Click("CG");
  EXPECT_EQ(f.FExtrasScreen, 1);
  Click(extras::kTabRecollection);
  EXPECT_EQ(f.FExtrasScreen, 3);
  for (const char* call : {"RV_StopWSM", "RV_PlayWSM", "RV_SetWSMEnabled"}) EXPECT_EQ(sound.Count(call), 0u) << call;
}

TEST_F(MusicRoomTest, TheTitleTabAndARightClickLeaveTheExtras) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right click" : "title tab");
    TMainForm& f = OpenRoom();
    if (right)
      RightClick();
    else
      Click(extras::kTabTitle);
    EXPECT_EQ(f.FMode, smTitle);
    EXPECT_EQ(f.FExtrasMenu, nullptr);
    // f dangles from here on; the next pass takes a new reference from OpenRoom.
    form.reset();
  }
}

}  // namespace
