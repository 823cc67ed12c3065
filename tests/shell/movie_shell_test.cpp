// The shell's movies on the started main window: a real MPEG file played over frames of the frame
// loop, the window menu around a movie, missing and damaged files, the screen store and the cursor.
#include <gtest/gtest.h>

#include "graphics/movie.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "shell_fixture.h"
#include "support/fake_movie.h"
#include "support/movie_writer.h"

using platform::MovieFrame;

namespace {

class MovieShell : public ShellTest {
 protected:
  void Start() {
    InstallAll();
    Construct();
    form->FormCreate();
    form->FormShow();
    form->FMode = smGame;
    form->FWinMenu = MakeOwned<TMenuMan>(form->FBox.get());
    form->FWinMenu->SetActive(true);
  }
  // The scenario's host command; true when the movie started.
  bool PlayGameMovie() {
    form->HostCommand("Movie");
    return form->FMode == smMovie;
  }
  FakeMovieSource& UseFakeMovies() {
    auto fake = std::make_unique<FakeMovieSource>();
    FakeMovieSource& f = *fake;
    form->FMovies = std::move(fake);
    return f;
  }
  // The first pixel (blue) of each whole-window picture shown since `from`.
  std::vector<int> WholePictures(size_t from = 0) const {
    std::vector<int> out;
    for (size_t i = from; i < screen.shown.size(); ++i)
      if (screen.shown[i].w == 800 && screen.shown[i].h == 600) out.push_back(screen.shown[i].pixels[0]);
    return out;
  }
};

TEST_F(MovieShell, TheGameMoviePlaysToItsEndOverFramesAndTheGameGoesOn) {
  Start();
  MovieSpec spec;
  spec.width = 160;
  spec.height = 120;
  spec.frames = 10;
  spec.draw = [](int f, uint8_t* bgr, int stride) {
    for (int y = 0; y < 120; ++y) std::fill(bgr + y * stride, bgr + y * stride + 160 * 3, uint8_t(20 * f + 20));
  };
  ASSERT_TRUE(WriteMpegMovie(install + "/zarel_op.mpg", spec));
  form->FBox->Fill(nullptr, 7, 8, 9);  // the scene under the movie
  form->FBox->ScreenUnit->ResetDirtyRect();
  const size_t before = screen.shown.size();

  ASSERT_TRUE(PlayGameMovie());
  EXPECT_FALSE(form->FWinMenu->Active);
  int frames = 0;
  while (form->FMode == smMovie && frames < 100) {
    form->IdleFrame();
    ++frames;
    if (form->FMode == smMovie) {
      EXPECT_TRUE(form->FPlayer->Suspended);
    }
  }
  ASSERT_EQ(form->FMode, smGame);
  EXPECT_FALSE(form->FPlayer->Suspended);
  EXPECT_FALSE(form->FBox->MoviePlaying);
  EXPECT_FALSE(form->FBox->MovieOpen);
  // 400 ms of pictures at 33 ms a frame.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 16);

  // Every picture of the movie reached the window, stretched over all of it, in order. The last
  // one stays: it became the screen's, so the scene under the movie never shows again and what
  // follows starts from it.
  std::vector<int> shown = WholePictures(before);
  ASSERT_GE(shown.size(), 9u);
  for (int blue : shown) EXPECT_NE(blue, 9) << "the scene under the movie showed";
  EXPECT_NEAR(form->FBox->ScreenUnit->Pixels[0], 200, 12);
  EXPECT_NEAR(form->FBox->ScreenUnit->Pixels[size_t(form->FBox->ScreenUnit->Stride) * 599 + 799 * 3], 200, 12);
  while (shown.size() > 1 && shown.back() == shown[shown.size() - 2]) shown.pop_back();  // shown again whole
  EXPECT_NEAR(shown.front(), 20, 12);
  EXPECT_NEAR(shown.back(), 200, 12);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  EXPECT_TRUE(screen.inside);
  // The menu waits for the player's callbacks to come back.
  EXPECT_FALSE(form->FWinMenu->Active);
}

TEST_F(MovieShell, ARightPressEndsTheGameMovieAndALeftPressDoesNot) {
  Start();
  FakeMovieSource& movies = UseFakeMovies();
  movies.script.updates.assign(50, MovieFrame::Picture);
  Touch(install + "/zarel_op.mpg");
  ASSERT_TRUE(PlayGameMovie());
  EXPECT_TRUE(form->FPlayer->Suspended);
  form->IdleFrame();
  form->FormMouseDown(platform::mbLeft, 0, 10, 10);  // to the suspended player
  form->IdleFrame();
  ASSERT_TRUE(form->FBox->MoviePlaying);
  EXPECT_EQ(form->FMode, smMovie);
  const size_t before = screen.shown.size();

  form->FormMouseDown(platform::mbRight, 0, 10, 10);
  EXPECT_EQ(form->FMode, smGame);
  EXPECT_FALSE(form->FPlayer->Suspended);
  EXPECT_FALSE(form->FBox->MoviePlaying);
  EXPECT_FALSE(form->FBox->MovieOpen);
  EXPECT_FALSE(form->FBox->Movie->Output);
  EXPECT_TRUE(form->FWinMenu->Active);  // at once, unlike a movie that ends by itself
  EXPECT_EQ(movies.liveStreams, 0);
  EXPECT_GE(WholePictures(before).size(), 1u);  // the screen unit again

  // With no movie: only the menu changes.
  form->FWinMenu->SetActive(false);
  const size_t after = screen.shown.size();
  form->FinishMovie();
  EXPECT_TRUE(form->FWinMenu->Active);
  EXPECT_EQ(screen.shown.size(), after);
}

TEST_F(MovieShell, MissingOrDamagedMoviesAreSkipped) {
  Start();
  const std::string contents[] = {"", "these bytes are no movie", std::string(4096, '\0')};
  for (const std::string& c : contents) {
    SCOPED_TRACE(c.size());
    if (!c.empty()) std::ofstream(install + "/zarel_op.mpg", std::ios::binary) << c;
    EXPECT_FALSE(PlayGameMovie());
    EXPECT_EQ(form->FMode, smGame);
    EXPECT_FALSE(form->FBox->MovieOpen);
    EXPECT_FALSE(form->FBox->Movie && form->FBox->Movie->Output);
    EXPECT_TRUE(form->FWinMenu->Active);
    EXPECT_FALSE(form->FPlayer->Suspended);
  }
  EXPECT_FALSE(form->FBox->LastErrorText.empty());
  form->IdleFrame();  // the game goes on
  EXPECT_EQ(form->FMode, smGame);
}

TEST_F(MovieShell, ScreensAreStoredAndRestoredWhole) {
  Start();
  TDIBBox& box = *form->FBox;
  auto screenPixel = [&] { return box.ScreenUnit->Pixels[0]; };
  for (bool fade : {false, true}) {
    SCOPED_TRACE(fade);
    box.Fill(nullptr, 0, 0, 10);
    form->StoreScreen(fade);
    box.Fill(nullptr, 0, 0, 20);
    form->StoreScreen(fade);  // a second store keeps only the second picture
    box.Fill(nullptr, 0, 0, 30);
    box.ScreenUnit->ResetDirtyRect();
    form->RestoreScreen(fade);
    EXPECT_EQ(screenPixel(), 20);
    const tagDIRTYRECT r = box.ScreenUnit->DirtyRect;
    EXPECT_EQ(r.minX, 0);
    EXPECT_EQ(r.minY, 0);
    EXPECT_EQ(r.maxX, 799);
    EXPECT_EQ(r.maxY, 599);
  }
  // The two stores are apart.
  box.Fill(nullptr, 0, 0, 40);
  form->StoreScreen(true);
  form->RestoreScreen(false);
  EXPECT_EQ(screenPixel(), 20);
}

TEST_F(MovieShell, CursorsFollowTheSetting) {
  using platform::CursorShape;
  InstallAll();
  auto image = SysImage();
  image[sysfile::kCursorKindOffset] = 1;  // the standard arrow
  WriteSysFile(image);
  Construct();
  form->FormCreate();
  EXPECT_TRUE(host.cursors.empty());  // only the custom cursor is set at start-up
  form->ShowBusyCursor();
  form->ShowNormalCursor();
  form->CursorKind() = 0;
  form->ShowBusyCursor();
  form->ShowNormalCursor();
  EXPECT_EQ(host.cursors, (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow, CursorShape::Busy,
                                                     CursorShape::Custom}));
}

}  // namespace
