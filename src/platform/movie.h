// Movie files: demuxing and decoding of the pictures, the sound played by itself while the movie
// runs, and the stretch of the latest picture into the window's picture. The compositor drives
// a stream once per frame; behind an interface so that tests can script what a stream reports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Clock;

// The step of setting up or opening a stream that failed (None: everything was made).
enum class MovieStep {
  None,
  Stream,         // the stream object itself
  Setup,          // its initialisation for reading
  VideoOutput,    // the output of its pictures
  SoundOutput,    // the output of its sound
  File,           // the file does not open or is no movie
  VideoStream,    // the file holds no picture stream
  MediaStream,    // no decoder for the pictures, or pictures of an unusable size
  Sample,         // the picture to decode into
  SampleSurface,  // the buffers of that picture
};

// What one call of MovieStream::Update found.
enum class MovieFrame {
  Picture,      // a new picture is due and decoded
  Pending,      // the next picture is not due yet
  Busy,         // the stream does not run
  EndOfStream,  // the last picture has had its time
};

class MovieStream {
 public:
  virtual ~MovieStream() = default;
  // Opens a movie file (a game path, as platform::OpenRead takes it); the step that failed, or None.
  virtual MovieStep Open(const std::string& path) = 0;
  // Size of the pictures after a successful Open (0 before).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Starts the movie from its beginning: its clock and its sound. False when it cannot.
  virtual bool Run() = 0;
  // Stops the clock and the sound where they are.
  virtual void Stop() = 0;
  // Decodes up to the picture due now by the stream's clock; at most one new picture per call.
  virtual MovieFrame Update() = 0;
  // Stretches the latest decoded picture into a bottom-up B,G,R picture of width x height
  // (`pixels` is its first byte, the bottom row). False, and nothing written, without a picture.
  virtual bool Blit(uint8_t* pixels, int width, int height, int stride) = 0;
};

class MovieSource {
 public:
  virtual ~MovieSource() = default;
  // A new stream with its sound output, or null with the failed step in `failed`.
  virtual std::unique_ptr<MovieStream> CreateStream(MovieStep& failed) = 0;
};

// Streams decoded with FFmpeg; the sound goes to an SDL audio device of its own, opened for each
// stream (a movie plays without sound when no device opens). Pictures are timed by `clock`, not
// owned; null: the machine's steady clock.
std::unique_ptr<MovieSource> CreateMovieSource(Clock* clock = nullptr);

}  // namespace platform
