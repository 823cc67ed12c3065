// The compositor's movie output. A movie does not go through the screen unit: each due picture
// is stretched into the output picture and handed straight to the window's picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/movie.h"

namespace platform {
class Screen;
}

// The texts a failed movie set-up leaves in TDIBBox::LastErrorText (Shift-JIS); nothing shows them.
namespace movie_text {
// DirectDrawの初期化に失敗
inline constexpr char kOutput[] = "DirectDraw\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x82\xc9\x8e\xb8\x94s";
// プライマリサーフェスが作成できない
inline constexpr char kPrimary[] =
    "\x83v\x83\x89\x83" "C\x83}\x83\x8a\x83T\x81[\x83t\x83" "F\x83X\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xc8\x82\xa2";
// 描画用サーフェスが作成できない
inline constexpr char kOffScreen[] =
    "\x95`\x89\xe6\x97p\x83T\x81[\x83t\x83" "F\x83X\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xc8\x82\xa2";
// IAMMultiMediaインタフェースの取得に失敗
inline constexpr char kStream[] =
    "IAMMultiMedia\x83" "C\x83\x93\x83^\x83t\x83" "F\x81[\x83X\x82\xcc\x8e\xe6\x93\xbe\x82\xc9\x8e\xb8\x94s";
// ストリームのセットアップに失敗
inline constexpr char kSetup[] =
    "\x83X\x83g\x83\x8a\x81[\x83\x80\x82\xcc\x83Z\x83" "b\x83g\x83" "A\x83" "b\x83v\x82\xc9\x8e\xb8\x94s";
// プライマリビデオストリームが追加できません
inline constexpr char kVideoOutput[] =
    "\x83v\x83\x89\x83" "C\x83}\x83\x8a\x83r\x83" "f\x83I\x83X\x83g\x83\x8a\x81[\x83\x80\x82\xaa\x92\xc7\x89\xc1"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// デフォルトサウンドレンダラが追加できません
inline constexpr char kSoundOutput[] =
    "\x83" "f\x83t\x83H\x83\x8b\x83g\x83T\x83" "E\x83\x93\x83h\x83\x8c\x83\x93\x83_\x83\x89\x82\xaa\x92\xc7\x89\xc1"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// ストリームファイルが開けません
inline constexpr char kFile[] =
    "\x83X\x83g\x83\x8a\x81[\x83\x80\x83t\x83@\x83" "C\x83\x8b\x82\xaa\x8aJ\x82\xaf\x82\xdc\x82\xb9\x82\xf1";
// プライマリビデオストリームインターフェイスが取得できません
inline constexpr char kVideoStream[] =
    "\x83v\x83\x89\x83" "C\x83}\x83\x8a\x83r\x83" "f\x83I\x83X\x83g\x83\x8a\x81[\x83\x80\x83" "C\x83\x93\x83^\x81[\x83t"
    "\x83" "F\x83" "C\x83X\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// DirectDrawメディアストリームインターフェイスが取得できません
inline constexpr char kMediaStream[] =
    "DirectDraw\x83\x81\x83" "f\x83" "B\x83" "A\x83X\x83g\x83\x8a\x81[\x83\x80\x83" "C\x83\x93\x83^\x81[\x83t\x83"
    "F\x83" "C\x83X\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// ストリームサンプルの作成ができません
inline constexpr char kSample[] =
    "\x83X\x83g\x83\x8a\x81[\x83\x80\x83T\x83\x93\x83v\x83\x8b\x82\xcc\x8d\xec\x90\xac\x82\xaa\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1";
// サンプルからDirectDrawSurfaceが取得できません
inline constexpr char kSampleSurface[] =
    "\x83T\x83\x93\x83v\x83\x8b\x82\xa9\x82\xe7" "DirectDrawSurface\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1";
}  // namespace movie_text

struct tagMOVIESTATE {
  // Where streams come from (not owned); the FFmpeg streams, owned, when nobody set another.
  platform::MovieSource* Source = nullptr;
  std::unique_ptr<platform::MovieSource> OwnSource;
  // The output, from InitDirectDraw to ReleaseDirectDraw: the window's picture the movie is shown
  // on, and the picture each due frame is stretched into, bottom-up B,G,R, black at set-up.
  platform::Screen* Window = nullptr;
  bool Output = false;
  std::vector<uint8_t> OffScreen;
  bool Shown = false;  // a picture of the movie reached the window
  int32_t OffWidth = 0;
  int32_t OffHeight = 0;
  int32_t OffStride = 0;
  // The stream, from CreateMovieStream to CloseMovie, and whether its pictures can be shown.
  std::unique_ptr<platform::MovieStream> Stream;
  bool SampleReady = false;
};
