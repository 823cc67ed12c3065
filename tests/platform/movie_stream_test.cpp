// The FFmpeg movie streams on small MPEG files written by the test, timed by a fake clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/movie.h"
#include "support/fake_clock.h"
#include "support/movie_writer.h"
#include "support/temp_folder.h"

using platform::MovieFrame;
using platform::MovieStep;

namespace {

constexpr int kW = 160, kH = 120, kFrames = 10;

// Picture f: grey level 20 * f + 20 in its top half, black below.
void DrawGrey(int f, uint8_t* bgr, int stride) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW * 3; ++x) bgr[size_t(y) * size_t(stride) + size_t(x)] = y < kH / 2 ? uint8_t(20 * f + 20) : 0;
}

class MovieStreamTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testsupport::TempFolder("zarel_movie");
    ASSERT_TRUE(folder_->Made());
    MovieSpec spec;
    spec.width = kW;
    spec.height = kH;
    spec.frames = kFrames;
    spec.draw = DrawGrey;
    ASSERT_TRUE(WriteMpegMovie(Path("grey.mpg"), spec));
    spec.sound = false;
    ASSERT_TRUE(WriteMpegMovie(Path("silent.mpg"), spec));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::string Path(const std::string& name) { return *folder_ / name; }

  std::unique_ptr<platform::MovieStream> Open(const std::string& name, MovieStep expect = MovieStep::None) {
    MovieStep failed = MovieStep::Stream;
    auto s = source->CreateStream(failed);
    EXPECT_EQ(failed, MovieStep::None);
    if (!s) return s;
    EXPECT_EQ(s->Open(Path(name)), expect);
    return s;
  }

  // Grey level at the middle of the top half and of the bottom half of a blitted picture.
  static std::pair<int, int> Levels(const std::vector<uint8_t>& pic, int w, int h, int stride) {
    auto at = [&](int x, int y) { return int(pic[size_t(h - 1 - y) * size_t(stride) + size_t(x) * 3 + 1]); };
    return {at(w / 2, h / 4), at(w / 2, 3 * h / 4)};
  }

  FakeClock clock;
  std::unique_ptr<platform::MovieSource> source = platform::CreateMovieSource(&clock);
  static testsupport::TempFolder* folder_;
};
testsupport::TempFolder* MovieStreamTest::folder_ = nullptr;

TEST_F(MovieStreamTest, PlaysEveryPictureInTimeThenEnds) {
  for (const char* name : {"grey.mpg", "silent.mpg"}) {
    SCOPED_TRACE(name);
    auto s = Open(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), kW);
    EXPECT_EQ(s->Height(), kH);
    EXPECT_EQ(s->Update(), MovieFrame::Busy);  // not running yet
    ASSERT_TRUE(s->Run());
    // Stretched to 800x600, bottom-up, with a row stride larger than the row.
    constexpr int W = 800, H = 600, stride = W * 3 + 4;
    std::vector<uint8_t> pic(size_t(stride) * H);
    std::vector<int> tops;
    int frames = 0;
    MovieFrame r = MovieFrame::Pending;
    for (; frames < 200 && r != MovieFrame::EndOfStream; ++frames) {
      r = s->Update();
      if (r == MovieFrame::Picture) {
        ASSERT_TRUE(s->Blit(pic.data(), W, H, stride));
        auto [top, bottom] = Levels(pic, W, H, stride);
        EXPECT_LT(bottom, 24);  // black stays black below, so the rows are not upside down
        tops.push_back(top);
      }
      clock.Advance(20);  // quicker than the 40 ms of a picture: some updates find nothing due
    }
    ASSERT_EQ(r, MovieFrame::EndOfStream);
    ASSERT_EQ(tops.size(), size_t(kFrames));
    for (int f = 0; f < kFrames; ++f) EXPECT_NEAR(tops[size_t(f)], 20 * f + 20, 12) << "picture " << f;
    // Ten pictures of 40 ms at 20 ms per update.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 23);
  }
}

TEST_F(MovieStreamTest, LateUpdatesSkipToThePictureDueAndRunStartsOver) {
  auto s = Open("grey.mpg");
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->Run());
  std::vector<uint8_t> pic(size_t(kW) * 3 * kH);
  ASSERT_EQ(s->Update(), MovieFrame::Picture);
  clock.Advance(205);  // picture 5 is due
  ASSERT_EQ(s->Update(), MovieFrame::Picture);
  ASSERT_TRUE(s->Blit(pic.data(), kW, kH, kW * 3));
  EXPECT_NEAR(Levels(pic, kW, kH, kW * 3).first, 120, 12);
  EXPECT_EQ(s->Update(), MovieFrame::Pending);
  s->Stop();
  EXPECT_EQ(s->Update(), MovieFrame::Busy);
  ASSERT_TRUE(s->Run());  // from the first picture again
  ASSERT_EQ(s->Update(), MovieFrame::Picture);
  ASSERT_TRUE(s->Blit(pic.data(), kW, kH, kW * 3));
  EXPECT_NEAR(Levels(pic, kW, kH, kW * 3).first, 20, 12);
}

TEST_F(MovieStreamTest, BadFilesFailAtOpenOrEndEarly) {
  {
    std::ofstream(Path("text.mpg")) << "not a movie at all, only some words";
  }
  auto missing = Open("absent.mpg", MovieStep::File);
  auto text = Open("text.mpg", MovieStep::File);
  ASSERT_TRUE(missing && text);
  EXPECT_FALSE(missing->Run());
  EXPECT_EQ(text->Update(), MovieFrame::Busy);
  std::vector<uint8_t> pic(size_t(kW) * 3 * kH);
  EXPECT_FALSE(text->Blit(pic.data(), kW, kH, kW * 3));

  // The first part of a real movie: it plays what is there and ends without a fault.
  std::ifstream in(Path("grey.mpg"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4000u);
  std::ofstream(Path("cut.mpg"), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
  MovieStep failed = MovieStep::Stream;
  auto cut = source->CreateStream(failed);
  ASSERT_TRUE(cut);
  const MovieStep opened = cut->Open(Path("cut.mpg"));
  if (opened != MovieStep::None) return;  // refused at open: also sound
  ASSERT_TRUE(cut->Run());
  MovieFrame r = MovieFrame::Pending;
  for (int i = 0; i < 100 && r != MovieFrame::EndOfStream; ++i, clock.Advance(40)) {
    r = cut->Update();
    if (r == MovieFrame::Picture) cut->Blit(pic.data(), kW, kH, kW * 3);
  }
  EXPECT_EQ(r, MovieFrame::EndOfStream);
}

}  // namespace
