// The sound library: music tracks of the music file, sound effects and voices read from
// byte ranges of files. The game calls it through this interface; the program uses
// SdlSoundLibrary (sound_sdl.h), tests a recording fake.
//
// Strings are Shift-JIS bytes. Paths are game paths (relative to the current directory,
// backslashes, any ASCII case) as platform::ResolvePath takes them. Every call returns an
// integer; callers read only the results of RV_GetWavEnabled, RV_GetVoiceEnabled and
// RV_IsVoicePlaying. Before RV_Init, after a failed RV_Init and after RV_Close every call is
// a harmless no-op returning 0.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class SoundLibrary {
 public:
  virtual ~SoundLibrary() = default;

  // Opens the audio device. `window` is an opaque handle kept for the callers' sake; the SDL
  // library does not use it (pass nullptr). 1 on success, 0 on failure.
  virtual int RV_Init(void* window) = 0;
  // Makes `path` the music file that track numbers refer to ("" = none). 1 when its header and
  // track table are valid, else 0 (then every track plays nothing).
  virtual int RV_LoadWSM(const std::string& path) = 0;

  // Channel loudness 0-100 (values outside are clamped), applied to what plays now and later.
  virtual int RV_SetWSMVolume(int volume) = 0;
  virtual int RV_SetWavVolume(int volume) = 0;
  virtual int RV_SetVoiceVolume(int volume) = 0;

  // Channel switches: non-zero on, 0 off. An off channel is silent (see sound_sdl.h for how).
  virtual int RV_SetWSMEnabled(int on) = 0;
  virtual int RV_SetWavEnabled(int on) = 0;
  virtual int RV_SetVoiceEnabled(int on) = 0;
  virtual int RV_GetWavEnabled() = 0;    // 1 while the effect channel is on, else 0
  virtual int RV_GetVoiceEnabled() = 0;  // 1 while the voice channel is on, else 0

  // Keeps the sound at `size` bytes from `offset` of the file `path` under `key` ("click",
  // "focus"), replacing what was kept under that key. 1 when it decoded, else 0.
  virtual int RV_LoadStaticWav(const std::string& path, uint32_t offset, uint32_t size, const std::string& key) = 0;
  // Plays the sound kept under `key` on the effect channel at `volume` 0-100.
  virtual int RV_PlayStaticWav(const std::string& key, int volume) = 0;

  // Plays music track `track` of the music file in a loop, replacing the current music.
  virtual int RV_PlayWSM(int track) = 0;
  // As RV_PlayWSM, fading in over `seconds` seconds (0 or less: at once).
  virtual int RV_FadeInWSM(int track, int seconds) = 0;
  // Fades the music from `from` to `to` percent of the music volume, `step` percent every
  // 50 ms (the sign of `step` is ignored; 0 means at once). A fade that ends at 0 or below
  // stops the music. RV_FadeWSM(100, 0, -5) fades out over one second.
  virtual int RV_FadeWSM(int from, int to, int step) = 0;
  virtual int RV_StopWSM() = 0;

  // Plays the effect at `size` bytes from `offset` of `path` under `name` at `volume` 0-100;
  // `loop` non-zero repeats it until it is stopped. Effects play side by side; a second effect
  // of the same name replaces the first.
  virtual int RV_PlayWav(const std::string& path, const std::string& name, uint32_t offset, uint32_t size,
                         int volume, int loop) = 0;
  // Fades out the effect playing under `name`; the arguments mean what they mean for RV_FadeWSM.
  virtual int RV_FadeOutWav(const std::string& name, int from, int to, int step) = 0;
  virtual int RV_StopWavAll() = 0;

  // Plays the voice at `size` bytes from `offset` of `path` at `volume` 0-100, replacing the
  // previous voice.
  virtual int RV_PlayVoice(const std::string& path, uint32_t offset, uint32_t size, int volume) = 0;
  virtual int RV_StopVoice() = 0;
  virtual int RV_IsVoicePlaying() = 0;  // 1 until the voice has ended or was stopped, else 0

  // Stops everything and closes the device; safe without RV_Init and when called twice.
  virtual int RV_Close() = 0;
};

// Every call of the library as an override, for a class that implements them all.
#define ZAREL_SOUND_LIBRARY_OVERRIDES                                                                \
  int RV_Init(void* window) override;                                                                \
  int RV_LoadWSM(const std::string& path) override;                                                  \
  int RV_SetWSMVolume(int volume) override;                                                          \
  int RV_SetWavVolume(int volume) override;                                                          \
  int RV_SetVoiceVolume(int volume) override;                                                        \
  int RV_SetWSMEnabled(int on) override;                                                             \
  int RV_SetWavEnabled(int on) override;                                                             \
  int RV_SetVoiceEnabled(int on) override;                                                           \
  int RV_GetWavEnabled() override;                                                                   \
  int RV_GetVoiceEnabled() override;                                                                 \
  int RV_LoadStaticWav(const std::string& path, uint32_t offset, uint32_t size,                      \
                       const std::string& key) override;                                             \
  int RV_PlayStaticWav(const std::string& key, int volume) override;                                 \
  int RV_PlayWSM(int track) override;                                                                \
  int RV_FadeInWSM(int track, int seconds) override;                                                 \
  int RV_FadeWSM(int from, int to, int step) override;                                               \
  int RV_StopWSM() override;                                                                         \
  int RV_PlayWav(const std::string& path, const std::string& name, uint32_t offset, uint32_t size,   \
                 int volume, int loop) override;                                                     \
  int RV_FadeOutWav(const std::string& name, int from, int to, int step) override;                   \
  int RV_StopWavAll() override;                                                                      \
  int RV_PlayVoice(const std::string& path, uint32_t offset, uint32_t size, int volume) override;    \
  int RV_StopVoice() override;                                                                       \
  int RV_IsVoicePlaying() override;                                                                  \
  int RV_Close() override;

}  // namespace platform
