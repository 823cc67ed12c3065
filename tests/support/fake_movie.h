// Movie streams that report what a test scripts: the step that fails, the results of Update one
// per call, and pictures of one colour that change with every new picture. Every call is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie.h"

class FakeMovieSource : public platform::MovieSource {
 public:
  struct Script {
    platform::MovieStep createFails = platform::MovieStep::None;
    platform::MovieStep openFails = platform::MovieStep::None;
    bool runSucceeds = true;
    int width = 320, height = 240;
    // Results of Update, one per call; EndOfStream once they run out.
    std::deque<platform::MovieFrame> updates;
  };

  std::unique_ptr<platform::MovieStream> CreateStream(platform::MovieStep& failed) override;

  Script script;
  std::vector<std::string> calls;  // "create", "open PATH", "run", "stop", "update", "blit WxH", "free"
  int streamsMade = 0;
  int liveStreams = 0;
};

class FakeMovieStream : public platform::MovieStream {
 public:
  explicit FakeMovieStream(FakeMovieSource& source) : source_(source) { ++source_.liveStreams; }
  ~FakeMovieStream() override {
    --source_.liveStreams;
    source_.calls.push_back("free");
  }
  platform::MovieStep Open(const std::string& path) override {
    source_.calls.push_back("open " + path);
    if (source_.script.openFails == platform::MovieStep::None) open_ = true;
    return source_.script.openFails;
  }
  int Width() const override { return open_ ? source_.script.width : 0; }
  int Height() const override { return open_ ? source_.script.height : 0; }
  bool Run() override {
    source_.calls.push_back("run");
    return source_.script.runSucceeds;
  }
  void Stop() override { source_.calls.push_back("stop"); }
  platform::MovieFrame Update() override {
    source_.calls.push_back("update");
    auto& u = source_.script.updates;
    if (u.empty()) return platform::MovieFrame::EndOfStream;
    const platform::MovieFrame r = u.front();
    u.pop_front();
    if (r == platform::MovieFrame::Picture) ++pictures_;
    return r;
  }
  // Fills the picture with grey level 10 times the number of pictures decoded so far.
  bool Blit(uint8_t* pixels, int width, int height, int stride) override {
    source_.calls.push_back("blit " + std::to_string(width) + "x" + std::to_string(height));
    if (pictures_ == 0) return false;
    for (int r = 0; r < height; ++r)
      for (int i = 0; i < width * 3; ++i) pixels[size_t(r) * size_t(stride) + size_t(i)] = uint8_t(pictures_ * 10);
    return true;
  }

 private:
  FakeMovieSource& source_;
  bool open_ = false;
  int pictures_ = 0;
};

inline std::unique_ptr<platform::MovieStream> FakeMovieSource::CreateStream(platform::MovieStep& failed) {
  calls.push_back("create");
  failed = script.createFails;
  if (failed != platform::MovieStep::None) return nullptr;
  ++streamsMade;
  return std::make_unique<FakeMovieStream>(*this);
}
