// The sound library on SDL2_mixer.
//
// - Music: tracks of the music file (docs/formats.md) played as mixer music from memory. A WAV
//   track loops at its loop point; an Ogg track loops from its start (or at the LOOPSTART
//   comment it carries itself, which the mixer honours).
// - Effects and the kept sounds ("click", "focus") play on channels 1-31, side by side; voices
//   on channel 0, one at a time. Sound data is WAV or Ogg Vorbis, recognised by content.
// - Loudness: channel volume (0-100) x sound volume (0-100) mapped onto the mixer's 0-128.
// - Switches: music switched off keeps playing muted, so switching it on again brings the
//   current track back; effects and voices switched off stop at once, and while off nothing
//   starts on them (RV_PlayWav, RV_PlayStaticWav and RV_PlayVoice play nothing).
// - Fades: from / to are percents of the sound's volume, step percents every 50 ms. A fade to 0
//   or below runs on the mixer and stops the sound at its end; a fade that ends above 0 sets
//   that level at once. RV_FadeInWSM's second argument is the fade-in time in seconds.
//
// The mixer is one per process: keep one SdlSoundLibrary at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/music_file.h"
#include "platform/sound.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class SdlSoundLibrary : public SoundLibrary {
 public:
  SdlSoundLibrary();
  ~SdlSoundLibrary() override;
  SdlSoundLibrary(const SdlSoundLibrary&) = delete;
  SdlSoundLibrary& operator=(const SdlSoundLibrary&) = delete;

  ZAREL_SOUND_LIBRARY_OVERRIDES

  // What is heard now, for tests: whether music plays, its mixer volume (0-128) and position; whether an
  // effect of that name plays and the mixer volume of its channel; how many effect channels play.
  bool MusicPlaying() const;
  int MusicMixVolume() const;
  double MusicPosition() const;  // seconds into the track, -1 when unknown
  bool EffectPlaying(const std::string& name) const;
  int EffectMixVolume(const std::string& name) const;
  int EffectsPlaying() const;
  const std::vector<MusicTrack>& Tracks() const { return tracks_; }

  static constexpr int kChannels = 32;  // channel 0 voices, 1-31 effects
  static constexpr int kVoiceChannel = 0;
  static constexpr int kFadeStepMs = 50;

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;
  struct Effect {
    Chunk chunk;
    int channel = -1;
    int volume = 100;  // 0-100, as played
  };

  bool Ready() const { return open_; }
  void SweepEffects();  // frees the chunks of effects that have ended
  int StartEffect(Mix_Chunk* chunk, int volume, bool loop);
  void HaltMusic();
  void ApplyMusicVolume();
  int Play(int track, int fadeMs);

  bool open_ = false;
  int musicVolume_ = 100, wavVolume_ = 100, voiceVolume_ = 100;
  bool musicOn_ = true, wavOn_ = true, voiceOn_ = true;
  int musicLevel_ = 100;  // percent of the music volume a fade left the current track at

  std::string musicPath_;
  std::vector<MusicTrack> tracks_;
  Mix_Music* music_ = nullptr;
  std::vector<uint8_t> musicBytes_;  // the mixer reads the playing track from here

  std::map<std::string, Effect> effects_;
  std::map<std::string, Chunk> kept_;
  int channelVolume_[kChannels] = {};  // sound volume (0-100) that each channel was started with
  Chunk voice_;
};

// Reads `size` bytes at `offset` of the game path `path`; false (and nothing) when the file
// cannot be read or the range runs past its end.
bool ReadFileRange(const std::string& path, uint64_t offset, uint64_t size, std::vector<uint8_t>& out);

}  // namespace platform
