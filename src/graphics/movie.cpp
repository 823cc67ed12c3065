// Movie playback of the compositor: the output on the window, the stream, and the per-frame update.
#include "graphics/movie.h"

#include <algorithm>
#include <cstring>

#include "graphics/dibbox.h"
#include "platform/screen.h"

namespace {

constexpr int32_t kMaxOutputSide = 4096;

const char* StepText(platform::MovieStep step) {
  using platform::MovieStep;
  switch (step) {
    case MovieStep::None: break;
    case MovieStep::Stream: return movie_text::kStream;
    case MovieStep::Setup: return movie_text::kSetup;
    case MovieStep::VideoOutput: return movie_text::kVideoOutput;
    case MovieStep::SoundOutput: return movie_text::kSoundOutput;
    case MovieStep::File: return movie_text::kFile;
    case MovieStep::VideoStream: return movie_text::kVideoStream;
    case MovieStep::MediaStream: return movie_text::kMediaStream;
    case MovieStep::Sample: return movie_text::kSample;
    case MovieStep::SampleSurface: return movie_text::kSampleSurface;
  }
  return "";
}

}  // namespace

tagMOVIESTATE& TDIBBox::MovieState() {
  if (!Movie) Movie = MakeOwned<tagMOVIESTATE>();
  return *Movie;
}

void TDIBBox::SetMovieSource(platform::MovieSource* source) { MovieState().Source = source; }

bool TDIBBox::InitDirectDraw(platform::Screen* window, int32_t width, int32_t height) {
  tagMOVIESTATE& m = MovieState();
  if (m.Output) ReleaseDirectDraw();
  m.Window = window;
  if (!window) {
    LastErrorText = movie_text::kPrimary;
    ReleaseDirectDraw();
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxOutputSide || height > kMaxOutputSide) {
    LastErrorText = movie_text::kOffScreen;
    ReleaseDirectDraw();
    return false;
  }
  ScreenWidth = width;
  ScreenHeight = height;
  m.OffStride = (width * 3 + 3) & ~3;
  m.OffWidth = width;
  m.OffHeight = height;
  m.OffScreen.assign(size_t(m.OffStride) * size_t(height), 0);  // black
  m.Output = true;
  return true;
}

bool TDIBBox::ReleaseDirectDraw() {
  tagMOVIESTATE& m = MovieState();
  // The movie's last picture becomes the screen's, so that whatever follows (the next screen, a
  // cross-fade) starts from what the window shows, not from the screen under the movie.
  TDIBUnit* screen = ScreenUnit.get();
  if (m.Shown && screen && screen->Pixels && screen->BytesPerPixel == 3 && screen->Width == m.OffWidth &&
      screen->Height == m.OffHeight && m.OffScreen.size() >= size_t(m.OffStride) * size_t(m.OffHeight)) {
    for (int32_t r = 0; r < m.OffHeight; ++r)
      std::memcpy(screen->Pixels + size_t(r) * size_t(screen->Stride), m.OffScreen.data() + size_t(r) * size_t(m.OffStride),
                  size_t(m.OffWidth) * 3);
  }
  m.Shown = false;
  m.OffScreen.clear();
  m.OffScreen.shrink_to_fit();
  m.OffWidth = m.OffHeight = m.OffStride = 0;
  m.Output = false;
  return true;
}

bool TDIBBox::CreateMovieStream() {
  tagMOVIESTATE& m = MovieState();
  if (m.Stream) return true;
  if (!m.Source) {
    if (!m.OwnSource) m.OwnSource = platform::CreateMovieSource();
    m.Source = m.OwnSource.get();
  }
  platform::MovieStep failed = platform::MovieStep::Stream;
  m.Stream = m.Source->CreateStream(failed);
  if (!m.Stream) {
    LastErrorText = StepText(failed == platform::MovieStep::None ? platform::MovieStep::Stream : failed);
    return false;
  }
  return true;
}

bool TDIBBox::OpenMovie(const char* fileName) {
  if (MoviePlaying || MovieOpen) return false;
  if (!CreateMovieStream()) return false;
  tagMOVIESTATE& m = MovieState();
  const platform::MovieStep step = m.Stream->Open(fileName ? fileName : "");
  if (step == platform::MovieStep::File || step == platform::MovieStep::None) {
    if (step == platform::MovieStep::File) {
      LastErrorText = movie_text::kFile;
      m.Stream.reset();  // nothing was opened: the next movie starts from a new stream
      return false;
    }
    MovieOpen = true;
    m.SampleReady = true;
    SampleRect = tagRECT{0, 0, m.Stream->Width(), m.Stream->Height()};
    return true;
  }
  // The file opened but its pictures cannot be shown. Closing it here keeps the next movie
  // from being refused as if this one were still open.
  LastErrorText = StepText(step);
  MovieOpen = true;
  CloseMovie();
  return false;
}

void TDIBBox::RunMovie() {
  if (MoviePlaying || !MovieOpen) return;
  tagMOVIESTATE& m = MovieState();
  MoviePlaying = m.Stream && m.Stream->Run();
}

void TDIBBox::StopMovie() {
  if (!MoviePlaying) return;
  if (Movie && Movie->Stream) Movie->Stream->Stop();
  CloseMovie();
  MoviePlaying = false;
}

void TDIBBox::CloseMovie() {
  if (!MovieOpen) return;
  tagMOVIESTATE& m = MovieState();
  if (MoviePlaying) {
    if (m.Stream) m.Stream->Stop();
    MoviePlaying = false;
  }
  m.Stream.reset();
  m.SampleReady = false;
  MovieOpen = false;
}

void TDIBBox::UpdateMovie() {
  if (!MoviePlaying) return;
  tagMOVIESTATE& m = MovieState();
  if (!m.Stream) return;
  switch (m.Stream->Update()) {
    case platform::MovieFrame::Pending:
    case platform::MovieFrame::Busy: return;  // the window keeps its picture this frame
    case platform::MovieFrame::EndOfStream:
      MoviePlaying = false;
      CloseMovie();
      ReleaseDirectDraw();
      return;
    case platform::MovieFrame::Picture: break;
  }
  // The whole client area, at its own place: the window's picture counts from its top left.
  MovieDestRect = tagRECT{0, 0, ScreenWidth, ScreenHeight};
  if (!m.Output || !m.Window || !m.SampleReady) return;  // no output: the stream still runs
  const int32_t w = std::min(ScreenWidth, m.OffWidth), h = std::min(ScreenHeight, m.OffHeight);
  if (w <= 0 || h <= 0) return;
  if (m.Stream->Blit(m.OffScreen.data(), m.OffWidth, m.OffHeight, m.OffStride)) {
    m.Window->Present(m.OffScreen.data(), m.OffWidth, m.OffHeight, m.OffStride, 0, 0, w, h);
    m.Shown = true;
  }
}
