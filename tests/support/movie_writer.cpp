/*
 * Encodes a short movie with FFmpeg into an MPEG program stream. WriteMpegMovie checks the spec,
 * creates the output context and leaves the work to Write, which opens the encoders, writes the
 * header, then makes pictures and tone in turn and hands them to Encode. Encode passes the
 * finished packets on to the muxer. At the end the encoders are drained before the trailer is
 * written.
 */
#include "movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Owns the codec context and the frame; the stream belongs to the output context and is freed with
// it.
struct Encoder {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  ~Encoder() {
    avcodec_free_context(&codec);
    av_frame_free(&frame);
  }
};

// Sends one frame (null: the end) and writes every packet the encoder hands back.
bool Encode(AVFormatContext* out, Encoder& e, AVFrame* frame, AVPacket* packet) {
  if (avcodec_send_frame(e.codec, frame) < 0) return false;
  for (;;) {
    const int r = avcodec_receive_packet(e.codec, packet);
    // EAGAIN means the encoder wants another frame, EOF that it is drained after the null frame;
    // both end the loop as success.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    // The encoder counts in its own time base, the muxer in the stream's, which writing the header
    // may have changed. With a 90 kHz stream, picture 3 at 25 fps becomes 3 * 90000 / 25 = 10800.
    av_packet_rescale_ts(packet, e.codec->time_base, e.stream->time_base);
    packet->stream_index = e.stream->index;
    if (av_interleaved_write_frame(out, packet) < 0) return false;
  }
}

bool Write(AVFormatContext* out, const std::string& path, const MovieSpec& spec) {
  Encoder video, sound;
  const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!vc || !(video.codec = avcodec_alloc_context3(vc)) || !(video.stream = avformat_new_stream(out, nullptr)))
    return false;
  video.codec->width = spec.width;
  video.codec->height = spec.height;
  video.codec->time_base = AVRational{1, spec.fps};
  video.codec->framerate = AVRational{spec.fps, 1};
  video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  video.codec->bit_rate = 1000000;
  video.codec->gop_size = 10;
  video.codec->max_b_frames = 0;
  // Must be set before avcodec_open2, which needs to know where the codec headers go.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(video.codec, vc, nullptr) < 0) return false;
  avcodec_parameters_from_context(video.stream->codecpar, video.codec);
  video.stream->time_base = video.codec->time_base;

  if (spec.sound) {
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!ac || !(sound.codec = avcodec_alloc_context3(ac)) || !(sound.stream = avformat_new_stream(out, nullptr)))
      return false;
    sound.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    sound.codec->sample_rate = 44100;
    sound.codec->bit_rate = 128000;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&sound.codec->ch_layout, &stereo);
    sound.codec->time_base = AVRational{1, 44100};
    if (avcodec_open2(sound.codec, ac, nullptr) < 0) return false;
    avcodec_parameters_from_context(sound.stream->codecpar, sound.codec);
    sound.stream->time_base = sound.codec->time_base;
  }

  if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(out, nullptr) < 0) return false;

  AVPacket* packet = av_packet_alloc();
  SwsContext* sws = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGR24, spec.width, spec.height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  bool ok = packet && sws;
  video.frame = av_frame_alloc();
  ok = ok && video.frame;
  if (ok) {
    video.frame->format = AV_PIX_FMT_YUV420P;
    video.frame->width = spec.width;
    video.frame->height = spec.height;
    ok = av_frame_get_buffer(video.frame, 0) >= 0;
  }
  if (ok && sound.codec) {
    sound.frame = av_frame_alloc();
    ok = sound.frame != nullptr;
    if (ok) {
      sound.frame->format = AV_SAMPLE_FMT_S16;
      // The encoder sets frame_size when it is opened: 1152 samples per channel for MP2.
      sound.frame->nb_samples = sound.codec->frame_size;
      sound.frame->sample_rate = 44100;
      av_channel_layout_copy(&sound.frame->ch_layout, &sound.codec->ch_layout);
      ok = av_frame_get_buffer(sound.frame, 0) >= 0;
    }
  }

  const int stride = spec.width * 3;
  std::vector<uint8_t> bgr(size_t(stride) * size_t(spec.height));
  const int64_t totalSamples = int64_t(spec.frames) * 44100 / spec.fps;
  int64_t samplesDone = 0;
  for (int f = 0; ok && f < spec.frames; ++f) {
    if (spec.draw) {
      spec.draw(f, bgr.data(), stride);
    } else {
      // Grey rises from 0 to 255 over the movie: with 25 frames, picture 12 gets 12 * 255 / 24 =
      // 127. The max keeps a movie of one frame from dividing by zero.
      std::fill(bgr.begin(), bgr.end(), uint8_t(f * 255 / std::max(1, spec.frames - 1)));
    }
    // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
    // buffer of its own before it is overwritten.
    ok = av_frame_make_writable(video.frame) >= 0;
    const uint8_t* src[1] = {bgr.data()};
    const int srcStride[1] = {stride};
    ok = ok && sws_scale(sws, src, srcStride, 0, spec.height, video.frame->data, video.frame->linesize) == spec.height;
    video.frame->pts = f;
    ok = ok && Encode(out, video, video.frame, packet);
    // The tone up to the end of this picture.
    const int64_t until = int64_t(f + 1) * 44100 / spec.fps;
    // `until` is counted from the start of the movie, so rounding does not add up. Sound goes out
    // in whole frames: at 25 fps the first picture ends at sample 1764 and gets two frames of
    // 1152, up to 2304; the second goes on from there to 4608.
    while (ok && sound.codec && samplesDone < until && samplesDone < totalSamples) {
      ok = av_frame_make_writable(sound.frame) >= 0;
      auto* s = reinterpret_cast<int16_t*>(sound.frame->data[0]);
      for (int i = 0; ok && i < sound.frame->nb_samples; ++i) {
        const auto v = int16_t(8000 * std::sin(2 * M_PI * 440.0 * double(samplesDone + i) / 44100.0));
        s[2 * i] = s[2 * i + 1] = v;
      }
      sound.frame->pts = samplesDone;
      samplesDone += sound.frame->nb_samples;
      ok = ok && Encode(out, sound, sound.frame, packet);
    }
  }
  ok = ok && Encode(out, video, nullptr, packet);
  if (sound.codec) ok = ok && Encode(out, sound, nullptr, packet);
  // The trailer call stands first in the expression so that it also runs after a failed frame.
  ok = av_write_trailer(out) >= 0 && ok;
  sws_freeContext(sws);
  av_packet_free(&packet);
  avio_closep(&out->pb);
  return ok;
}

}  // namespace

bool WriteMpegMovie(const std::string& path, const MovieSpec& spec) {
  if (spec.width <= 0 || spec.height <= 0 || spec.fps <= 0 || spec.frames <= 0) return false;
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mpeg", path.c_str()) < 0 || !out) return false;
  const bool ok = Write(out, path, spec);
  // Write can return early with the file still open; after its normal end pb is already null.
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}
