// Movie streams on FFmpeg. The pictures are decoded on the caller's thread, one due picture per
// Update; the sound is decoded as it is demuxed and queued on an SDL audio device, which plays it
// on SDL's own thread. The stream's clock starts at Run; picture times count from the first picture.
#include "platform/movie.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace platform {
namespace {

constexpr int kMaxPictureSide = 4096;     // larger pictures are refused as damaged
constexpr int kSoundRate = 44100;         // the sound device plays 16-bit stereo at this rate
constexpr int kSoundBytesPerSecond = kSoundRate * 4;
constexpr uint32_t kSoundLeadBytes = kSoundBytesPerSecond * 3 / 10;  // queued ahead of the clock
constexpr size_t kMaxQueuedPackets = 512;  // picture packets held while the sound is read ahead
constexpr double kMaxPictureGap = 5.0;     // a longer jump between pictures counts as one frame

class FfmpegStream : public MovieStream {
 public:
  explicit FfmpegStream(Clock& clock) : clock_(clock) {}
  ~FfmpegStream() override { Close(); }
  FfmpegStream(const FfmpegStream&) = delete;
  FfmpegStream& operator=(const FfmpegStream&) = delete;

  // The stream's own set-up: its packets and frames, and the sound device when one opens.
  MovieStep Init() {
    packet_ = av_packet_alloc();
    shown_ = av_frame_alloc();
    next_ = av_frame_alloc();
    soundFrame_ = av_frame_alloc();
    if (!packet_ || !shown_ || !next_ || !soundFrame_) return MovieStep::Setup;
    OpenSoundDevice();
    return MovieStep::None;
  }

  MovieStep Open(const std::string& path) override {
    if (format_) return MovieStep::File;
    // Opened as every game file is (confined to the install folder, a regular file, without
    // waiting); FFmpeg reads the file so opened through its descriptor's name.
    const int fd = OpenRead(path);
    if (fd < 0) return MovieStep::File;
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    const int result = avformat_open_input(&format_, opened.c_str(), nullptr, nullptr);
    CloseFile(fd);
    if (result < 0) {
      format_ = nullptr;
      return MovieStep::File;
    }
    if (avformat_find_stream_info(format_, nullptr) < 0) return MovieStep::File;
    video_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video_ < 0) return MovieStep::VideoStream;
    const AVStream* vs = format_->streams[video_];
    pictureDecoder_ = OpenDecoder(vs);
    if (!pictureDecoder_) return MovieStep::MediaStream;
    width_ = pictureDecoder_->width;
    height_ = pictureDecoder_->height;
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxPictureSide || height_ > kMaxPictureSide) {
      width_ = height_ = 0;
      return MovieStep::MediaStream;
    }
    timeBase_ = av_q2d(vs->time_base);
    if (!(timeBase_ > 0)) timeBase_ = 1.0 / 90000;
    const AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    frameTime_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
    frameTime_ = std::clamp(frameTime_, 1.0 / 240, 1.0);
    OpenSound();
    return MovieStep::None;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  bool Run() override {
    if (!format_ || !pictureDecoder_) return false;
    if (readAny_) Rewind();
    start_ = clock_.Now();
    running_ = true;
    if (device_) {
      SDL_ClearQueuedAudio(device_);
      SDL_PauseAudioDevice(device_, 0);
    }
    return true;
  }

  void Stop() override {
    running_ = false;
    if (device_) {
      SDL_PauseAudioDevice(device_, 1);
      SDL_ClearQueuedAudio(device_);
    }
  }

  MovieFrame Update() override {
    if (!running_) return MovieFrame::Busy;
    ReadSoundAhead();
    const double now = double(uint32_t(clock_.Now() - start_)) / 1000.0;
    bool fresh = false;
    for (;;) {
      if (!haveNext_ && !DecodePicture()) break;
      if (haveShown_ && nextTime_ > now) break;
      std::swap(shown_, next_);
      haveShown_ = true;
      haveNext_ = false;
      shownTime_ = nextTime_;
      fresh = true;
    }
    if (fresh) return MovieFrame::Picture;
    if (picturesEnded_ && !haveNext_ && (!haveShown_ || now >= shownTime_ + frameTime_))
      return MovieFrame::EndOfStream;
    return MovieFrame::Pending;
  }

  bool Blit(uint8_t* pixels, int width, int height, int stride) override {
    if (!haveShown_ || !pixels || width <= 0 || height <= 0 || stride < width * 3) return false;
    const AVFrame* f = shown_;
    if (f->width <= 0 || f->height <= 0 || f->width > kMaxPictureSide || f->height > kMaxPictureSide)
      return false;
    scaler_ = sws_getCachedContext(scaler_, f->width, f->height, AVPixelFormat(f->format), width, height,
                                   AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    // The top row of the picture is the last row in memory: write upwards from there.
    uint8_t* dst[4] = {pixels + size_t(height - 1) * size_t(stride), nullptr, nullptr, nullptr};
    const int dstStride[4] = {-stride, 0, 0, 0};
    return sws_scale(scaler_, f->data, f->linesize, 0, f->height, dst, dstStride) == height;
  }

 private:
  static AVCodecContext* OpenDecoder(const AVStream* s) {
    const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    if (avcodec_parameters_to_context(c, s->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
      avcodec_free_context(&c);
      return nullptr;
    }
    return c;
  }

  void OpenSoundDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return;
    sdlAudio_ = true;
    SDL_AudioSpec want{};
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the device's format
  }

  // The sound of the file, when it has one, the device opened and its decoder works.
  void OpenSound() {
    if (!device_) return;
    sound_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (sound_ < 0) return;
    soundDecoder_ = OpenDecoder(format_->streams[sound_]);
    if (!soundDecoder_ || soundDecoder_->sample_rate <= 0 || soundDecoder_->ch_layout.nb_channels <= 0) {
      DropSound();
      return;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &soundDecoder_->ch_layout,
                            soundDecoder_->sample_fmt, soundDecoder_->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
      DropSound();
    }
  }

  void DropSound() {
    avcodec_free_context(&soundDecoder_);
    swr_free(&resampler_);
    sound_ = -1;
  }

  // Back to the first packet: decoders flushed, held packets and pictures dropped.
  void Rewind() {
    avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0);
    avcodec_flush_buffers(pictureDecoder_);
    if (soundDecoder_) avcodec_flush_buffers(soundDecoder_);
    if (resampler_) swr_init(resampler_);
    DropQueuedPackets();
    haveShown_ = haveNext_ = false;
    demuxEnded_ = picturesEnded_ = flushed_ = false;
    haveOrigin_ = false;
    readAny_ = false;
  }

  void DropQueuedPackets() {
    for (AVPacket* p : queued_) av_packet_free(&p);
    queued_.clear();
  }

  // Reads the next packet of the file: sound goes to the device at once, pictures are returned
  // in `packet_` (true). False at the end of the file or on a read error.
  bool ReadPicturePacket() {
    while (!demuxEnded_) {
      if (av_read_frame(format_, packet_) < 0) {
        demuxEnded_ = true;
        break;
      }
      readAny_ = true;
      if (packet_->stream_index == video_) return true;
      if (packet_->stream_index == sound_) PlaySoundPacket(packet_);
      av_packet_unref(packet_);
    }
    return false;
  }

  // Keeps the sound a little ahead of the clock, holding the picture packets read meanwhile.
  void ReadSoundAhead() {
    if (!device_ || sound_ < 0) return;
    while (!demuxEnded_ && queued_.size() < kMaxQueuedPackets && SDL_GetQueuedAudioSize(device_) < kSoundLeadBytes) {
      if (!ReadPicturePacket()) break;
      AVPacket* held = av_packet_clone(packet_);
      av_packet_unref(packet_);
      if (!held) break;
      queued_.push_back(held);
    }
  }

  void PlaySoundPacket(const AVPacket* p) {
    if (avcodec_send_packet(soundDecoder_, p) < 0) return;  // damaged sound is left out
    while (avcodec_receive_frame(soundDecoder_, soundFrame_) == 0) {
      const int out = swr_get_out_samples(resampler_, soundFrame_->nb_samples);
      if (out > 0) {
        soundBuffer_.resize(size_t(out) * 4);
        uint8_t* dst[1] = {soundBuffer_.data()};
        const int got = swr_convert(resampler_, dst, out, const_cast<const uint8_t**>(soundFrame_->extended_data),
                                    soundFrame_->nb_samples);
        if (got > 0) SDL_QueueAudio(device_, soundBuffer_.data(), uint32_t(got) * 4);
      }
      av_frame_unref(soundFrame_);
    }
  }

  // Decodes the next picture into `next_` with its time; false once there are no more.
  bool DecodePicture() {
    while (!picturesEnded_) {
      const int r = avcodec_receive_frame(pictureDecoder_, next_);
      if (r == 0) {
        nextTime_ = PictureTime(next_);
        haveNext_ = true;
        return true;
      }
      if (r != AVERROR(EAGAIN)) {
        picturesEnded_ = true;
        break;
      }
      if (!queued_.empty()) {
        AVPacket* p = queued_.front();
        queued_.pop_front();
        avcodec_send_packet(pictureDecoder_, p);  // a damaged packet only loses its picture
        av_packet_free(&p);
      } else if (ReadPicturePacket()) {
        avcodec_send_packet(pictureDecoder_, packet_);
        av_packet_unref(packet_);
      } else if (!flushed_) {
        avcodec_send_packet(pictureDecoder_, nullptr);  // the last pictures held by the decoder
        flushed_ = true;
      } else {
        picturesEnded_ = true;
      }
    }
    return false;
  }

  // Seconds from the first picture. A picture without a time, or one that jumps backwards or far
  // ahead (a damaged file), follows the previous picture by one frame.
  double PictureTime(const AVFrame* f) {
    const int64_t ts = f->best_effort_timestamp;
    const double follow = haveOrigin_ ? lastTime_ + frameTime_ : 0.0;
    double t = follow;
    if (ts != AV_NOPTS_VALUE) {
      const double raw = double(ts) * timeBase_;
      if (!haveOrigin_) {
        origin_ = raw;
        haveOrigin_ = true;
        t = 0.0;
      } else {
        t = raw - origin_;
        if (!(t >= lastTime_) || t > lastTime_ + kMaxPictureGap) t = follow;
      }
    }
    haveOrigin_ = true;
    lastTime_ = t;
    return t;
  }

  void Close() {
    DropQueuedPackets();
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    swr_free(&resampler_);
    avcodec_free_context(&soundDecoder_);
    avcodec_free_context(&pictureDecoder_);
    if (format_) avformat_close_input(&format_);
    av_frame_free(&shown_);
    av_frame_free(&next_);
    av_frame_free(&soundFrame_);
    av_packet_free(&packet_);
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }

  Clock& clock_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* pictureDecoder_ = nullptr;
  AVCodecContext* soundDecoder_ = nullptr;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* shown_ = nullptr;  // the latest picture that was due
  AVFrame* next_ = nullptr;   // decoded, waiting for its time
  AVFrame* soundFrame_ = nullptr;
  std::deque<AVPacket*> queued_;
  std::vector<uint8_t> soundBuffer_;
  SDL_AudioDeviceID device_ = 0;
  bool sdlAudio_ = false;
  int video_ = -1, sound_ = -1;
  int width_ = 0, height_ = 0;
  double timeBase_ = 0, frameTime_ = 1.0 / 25;
  double origin_ = 0, lastTime_ = 0, nextTime_ = 0, shownTime_ = 0;
  bool haveOrigin_ = false, haveShown_ = false, haveNext_ = false;
  bool demuxEnded_ = false, picturesEnded_ = false, flushed_ = false, readAny_ = false;
  bool running_ = false;
  uint32_t start_ = 0;
};

class FfmpegSource : public MovieSource {
 public:
  explicit FfmpegSource(Clock* clock) : clock_(clock ? *clock : own_) {}
  std::unique_ptr<MovieStream> CreateStream(MovieStep& failed) override {
    auto s = std::make_unique<FfmpegStream>(clock_);
    failed = s->Init();
    if (failed != MovieStep::None) return nullptr;
    return s;
  }

 private:
  SystemClock own_;
  Clock& clock_;
};

}  // namespace

std::unique_ptr<MovieSource> CreateMovieSource(Clock* clock) {
  av_log_set_level(AV_LOG_QUIET);  // damaged files are reported by results, not on the terminal
  return std::make_unique<FfmpegSource>(clock);
}

}  // namespace platform
