// The compositor's movie operations over scripted streams: set-up, open, run, the per-frame
// results, the end of the stream, stopping, closing, and the texts of failed set-ups.
#include <gtest/gtest.h>

#include <string>

#include "graphics/dibbox.h"
#include "graphics/movie.h"
#include "support/fake_movie.h"
#include "support/fake_screen.h"

using platform::MovieFrame;
using platform::MovieStep;

namespace {

class MoviePlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    box.CreateScreen(800, 600);
    box.ScreenUnit->ResetDirtyRect();
    box.SetMovieSource(&movies);
  }
  // The shell's order: output, open, run.
  bool Start(const char* name = "zarel_op.mpg") {
    box.InitDirectDraw(&screen, 800, 600);
    if (!box.OpenMovie(name)) {
      box.ReleaseDirectDraw();
      return false;
    }
    box.RunMovie();
    return true;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : movies.calls) n += c == call;
    return n;
  }

  FakeMovieSource movies;  // outlives the compositor, which closes what still plays
  FakeScreen screen;
  TDIBBox box;
};

TEST_F(MoviePlayback, PlaysToItsEndStraightToTheWindow) {
  movies.script.updates = {MovieFrame::Picture, MovieFrame::Pending, MovieFrame::Busy, MovieFrame::Picture};
  ASSERT_TRUE(Start());
  EXPECT_TRUE(box.MovieOpen);
  EXPECT_TRUE(box.MoviePlaying);
  EXPECT_EQ(box.SampleRect.right, 320);
  EXPECT_EQ(box.SampleRect.bottom, 240);
  box.RunMovie();  // already playing: not started again
  EXPECT_EQ(Count("run"), 1);

  std::vector<int> levels;  // grey level of the whole window after each frame (-1: nothing shown)
  for (int frame = 0; frame < 5; ++frame) {
    const size_t before = screen.shown.size();
    box.UpdateMovie();
    if (screen.shown.size() == before) {
      levels.push_back(-1);
      continue;
    }
    const FakeScreen::Shown& s = screen.shown.back();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.w, 800);  // a 320x240 movie fills the whole client area
    EXPECT_EQ(s.h, 600);
    levels.push_back(s.pixels.front());
    EXPECT_EQ(s.pixels.front(), s.pixels.back());
  }
  EXPECT_EQ(levels, (std::vector<int>{10, -1, -1, 20, -1}));
  EXPECT_TRUE(screen.inside);
  EXPECT_EQ(Count("blit 800x600"), 2);
  // The fifth update found the end: everything is back to idle after that one call.
  EXPECT_FALSE(box.MoviePlaying);
  EXPECT_FALSE(box.MovieOpen);
  EXPECT_EQ(movies.liveStreams, 0);
  EXPECT_EQ(box.MovieDestRect.right, 800);
  // The screen unit took no part.
  EXPECT_GT(box.ScreenUnit->DirtyRect.minX, box.ScreenUnit->DirtyRect.maxX);
  // Nothing more happens once it ended.
  box.UpdateMovie();
  EXPECT_EQ(Count("update"), 5);
}

TEST_F(MoviePlayback, OpenRunStopAndCloseOnlyActWhereTheyShould) {
  box.RunMovie();  // nothing open
  box.StopMovie();
  box.CloseMovie();
  EXPECT_FALSE(box.MoviePlaying);
  EXPECT_TRUE(movies.calls.empty());

  ASSERT_TRUE(Start("a.mpg"));
  EXPECT_FALSE(box.OpenMovie("b.mpg"));  // one at a time, and the first plays on
  EXPECT_EQ(Count("create"), 1);
  EXPECT_TRUE(box.MoviePlaying);

  box.StopMovie();
  EXPECT_FALSE(box.MoviePlaying);
  EXPECT_FALSE(box.MovieOpen);
  EXPECT_EQ(movies.liveStreams, 0);
  const int stops = Count("stop");
  EXPECT_GE(stops, 1);
  box.StopMovie();
  EXPECT_EQ(Count("stop"), stops);

  // The output stays after a stop: the next movie opens a new stream and shows on it.
  movies.script.updates = {MovieFrame::Picture};
  ASSERT_TRUE(box.OpenMovie("b.mpg"));
  box.RunMovie();
  EXPECT_EQ(movies.streamsMade, 2);
  box.UpdateMovie();
  EXPECT_EQ(screen.shown.size(), 1u);

  // Closing a playing movie stops it first.
  box.CloseMovie();
  EXPECT_FALSE(box.MoviePlaying);
  EXPECT_FALSE(box.MovieOpen);
  EXPECT_GT(Count("stop"), stops);
  EXPECT_EQ(movies.liveStreams, 0);
}

TEST_F(MoviePlayback, FailedSetUpsStoreTheirTextsAndLeaveNothingOpen) {
  struct Case {
    MovieStep create, open;
    const char* text;
  } cases[] = {
      {MovieStep::Stream, MovieStep::None, movie_text::kStream},
      {MovieStep::Setup, MovieStep::None, movie_text::kSetup},
      {MovieStep::SoundOutput, MovieStep::None, movie_text::kSoundOutput},
      {MovieStep::None, MovieStep::File, movie_text::kFile},
      {MovieStep::None, MovieStep::VideoStream, movie_text::kVideoStream},
      {MovieStep::None, MovieStep::MediaStream, movie_text::kMediaStream},
      {MovieStep::None, MovieStep::Sample, movie_text::kSample},
      {MovieStep::None, MovieStep::SampleSurface, movie_text::kSampleSurface},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    movies.script.createFails = c.create;
    movies.script.openFails = c.open;
    box.LastErrorText.clear();
    EXPECT_FALSE(Start());
    EXPECT_EQ(box.LastErrorText, c.text);
    EXPECT_FALSE(box.MovieOpen);
    EXPECT_FALSE(box.MoviePlaying);
    EXPECT_EQ(movies.liveStreams, 0);
  }
  // A good movie after all of them plays.
  movies.script = {};
  movies.script.updates = {MovieFrame::Picture};
  ASSERT_TRUE(Start());
  box.UpdateMovie();
  EXPECT_EQ(screen.shown.size(), 1u);
}

TEST_F(MoviePlayback, WithoutAnOutputTheMovieStillRunsToItsEnd) {
  EXPECT_FALSE(box.InitDirectDraw(nullptr, 800, 600));
  EXPECT_EQ(box.LastErrorText, movie_text::kPrimary);
  EXPECT_FALSE(box.InitDirectDraw(&screen, 0, 600));
  EXPECT_EQ(box.LastErrorText, movie_text::kOffScreen);
  movies.script.updates = {MovieFrame::Picture, MovieFrame::Picture};
  ASSERT_TRUE(box.OpenMovie("a.mpg"));
  box.RunMovie();
  for (int i = 0; i < 3; ++i) box.UpdateMovie();
  EXPECT_TRUE(screen.shown.empty());
  EXPECT_FALSE(box.MoviePlaying);
  EXPECT_FALSE(box.MovieOpen);
}

TEST_F(MoviePlayback, OutputSetsTheScreenSize) {
  EXPECT_TRUE(box.InitDirectDraw(&screen, 640, 480));
  EXPECT_EQ(box.ScreenWidth, 640);
  EXPECT_EQ(box.ScreenHeight, 480);
  EXPECT_TRUE(box.InitDirectDraw(&screen, 800, 600));  // made again over the first
  EXPECT_EQ(box.ScreenWidth, 800);
  EXPECT_TRUE(box.ReleaseDirectDraw());
  EXPECT_TRUE(box.ReleaseDirectDraw());
}

TEST(MoviePlaybackFiles, AMissingFileOnTheRealStreamsFailsToOpen) {
  TDIBBox box;
  FakeScreen screen;
  box.CreateScreen(800, 600);
  EXPECT_TRUE(box.InitDirectDraw(&screen, 800, 600));
  EXPECT_FALSE(box.OpenMovie("no_such_folder\\zarel_op.mpg"));
  EXPECT_EQ(box.LastErrorText, movie_text::kFile);
  EXPECT_FALSE(box.MovieOpen);
  EXPECT_FALSE(box.OpenMovie(nullptr));
  EXPECT_EQ(box.LastErrorText, movie_text::kFile);
}

}  // namespace
