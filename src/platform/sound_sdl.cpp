/*
 * Plays music, effects and voices through SDL_mixer, reading each sound whole from a byte range of
 * a file. Effects and voices go through ReadFileRange() and Decode() into chunks played on mixer
 * channels: the voice has a reserved one, effects share those from 1 up. Music goes through
 * Play(), which streams from a buffer that must live as long as the music object. Loudness is the
 * product of a channel level and a sound level, both kept here so that either can change while a
 * sound plays. Nothing is told when a sound ends; finished effects are cleared out by
 * SweepEffects() at later effect calls.
 */
#include "platform/sound_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/bytes.h"
#include "platform/files.h"

namespace platform {

namespace {

int Clamp100(int v) { return std::clamp(v, 0, 100); }

// Channel volume x sound volume (both 0-100) onto the mixer's 0-128, rounded.
int MixVolume(int channel, int sound) { return (Clamp100(channel) * Clamp100(sound) * MIX_MAX_VOLUME + 5000) / 10000; }

// Length of a fade from `from` to `to` percent by `step` percent every 50 ms; 0 = at once.
int FadeMs(int from, int to, int step) {
  if (step == 0 || from <= to) return 0;
  const int64_t span = int64_t(from) - to, stride = std::abs(int64_t(step));
  // The step count is rounded up: 100 to 0 by 30 takes (100 + 29) / 30 = 4 steps. The 64-bit types
  // keep the subtraction and the absolute value from overflowing at the ends of the int range.
  return int((span + stride - 1) / stride * SdlSoundLibrary::kFadeStepMs);
}

// Decodes WAV or Ogg Vorbis bytes into a mixer chunk (the chunk owns its samples).
Mix_Chunk* Decode(const std::vector<uint8_t>& bytes) {
  // SDL takes the size as an int, so larger data is refused before the cast.
  if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
  if (DetectSound(bytes.data(), bytes.size()) == SoundKind::None) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  // The 1 makes the mixer close `rw`, on failure as well. The samples are decoded before this
  // returns, so `bytes` may go away afterwards.
  return Mix_LoadWAV_RW(rw, 1);
}

}  // namespace

// All or nothing: a range that does not lie inside the file, or a read that ends early, returns
// false with `out` empty.
bool ReadFileRange(const std::string& path, uint64_t offset, uint64_t size, std::vector<uint8_t>& out) {
  out.clear();
  const int fd = OpenRead(path);
  if (fd < 0) return false;
  bool ok = false;
  const int64_t fileSize = FileSize(fd);
  // The offset is checked first so that the subtraction cannot wrap. In a file of 100 bytes,
  // offset 90 with size 20 fails because 20 > 10.
  if (fileSize >= 0 && offset <= uint64_t(fileSize) && size <= uint64_t(fileSize) - offset &&
      SeekFile(fd, int64_t(offset)) == int64_t(offset)) {
    out.resize(size_t(size));
    size_t got = 0;
    while (got < out.size()) {
      // One call may return fewer bytes than asked for, so the loop goes on until the range is
      // full; each request is at most 1 MiB.
      const int n = ReadFile(fd, out.data() + got, int64_t(std::min<size_t>(out.size() - got, 1u << 20)));
      if (n <= 0) break;
      got += size_t(n);
    }
    ok = got == out.size();
  }
  CloseFile(fd);
  if (!ok) out.clear();
  return ok;
}

void SdlSoundLibrary::ChunkFree::operator()(Mix_Chunk* c) const {
  if (c) Mix_FreeChunk(c);  // the mixer stops every channel that still plays it
}

SdlSoundLibrary::SdlSoundLibrary() = default;

// Closing here, before the members are destroyed, frees the chunks while the mixer is still open.
SdlSoundLibrary::~SdlSoundLibrary() { RV_Close(); }

int SdlSoundLibrary::RV_Init(void*) {
  // A second call keeps the open device and what is playing.
  if (open_) return 1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return 0;
  Mix_Init(MIX_INIT_OGG);  // without it Ogg data simply does not decode
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) < 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);  // the voice channel
  std::fill(std::begin(channelVolume_), std::end(channelVolume_), 100);
  // The volume calls below do their work only while Ready(), so the library counts as open before
  // them. They hand the stored levels to the newly opened mixer.
  open_ = true;
  RV_SetWavVolume(wavVolume_);
  RV_SetVoiceVolume(voiceVolume_);
  ApplyMusicVolume();
  return 1;
}

int SdlSoundLibrary::RV_Close() {
  if (!open_) return 0;
  // Playback stops first, then chunks and music are freed, and only then is the mixer closed,
  // since freeing them calls into it.
  Mix_HaltChannel(-1);
  HaltMusic();
  effects_.clear();
  kept_.clear();
  voice_.reset();
  tracks_.clear();
  musicPath_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  return 1;
}

// ---- music ----

int SdlSoundLibrary::RV_LoadWSM(const std::string& path) {
  if (!Ready()) return 0;
  // The old music and table go before anything is checked, so a failed load leaves no track to
  // play.
  HaltMusic();
  tracks_.clear();
  musicPath_ = path;
  if (path.empty()) return 0;
  std::vector<uint8_t> head;
  const int fd = OpenRead(path);
  if (fd < 0) return 0;
  const int64_t fileSize = FileSize(fd);
  CloseFile(fd);
  if (fileSize < int64_t(kMusicHeaderSize) || !ReadFileRange(path, 0, kMusicHeaderSize, head)) return 0;
  // The track count follows the magic and version, 4 bytes each. It is bounded before it sizes the
  // second read, which takes header and table together for ParseMusicTable().
  const uint32_t count = GetU32(head.data() + 8);
  if (count > kMusicMaxTracks || MusicTableBytes(count) > uint64_t(fileSize)) return 0;
  if (!ReadFileRange(path, 0, MusicTableBytes(count), head)) return 0;
  return ParseMusicTable(head.data(), head.size(), uint64_t(fileSize), tracks_) ? 1 : 0;
}

void SdlSoundLibrary::HaltMusic() {
  if (!music_) return;
  Mix_HaltMusic();  // also ends a fade, so that freeing does not wait for it
  Mix_FreeMusic(music_);
  music_ = nullptr;
  // The buffer is emptied after the music is freed, because the music object reads from it.
  musicBytes_.clear();
}

void SdlSoundLibrary::ApplyMusicVolume() {
  // Switched-off music keeps running at volume 0, so switching it on again picks it up where it
  // has got to by then.
  if (Ready()) Mix_VolumeMusic(musicOn_ ? MixVolume(musicVolume_, musicLevel_) : 0);
}

int SdlSoundLibrary::Play(int track, int fadeMs) {
  if (!Ready()) return 0;
  // The current music ends even when the new track turns out to be missing or unreadable.
  HaltMusic();
  const auto it = std::find_if(tracks_.begin(), tracks_.end(),
                               [&](const MusicTrack& t) { return track > 0 && t.number == uint32_t(track); });
  if (it == tracks_.end()) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadFileRange(musicPath_, it->offset, it->size, bytes)) return 0;
  const SoundKind kind = DetectSound(bytes.data(), bytes.size());
  if (kind == SoundKind::None) return 0;
  // The loop start is applied to WAV data only. The appended chunk makes the data longer, so the
  // size check comes after it.
  if (kind == SoundKind::Wav) bytes = WavWithLoop(std::move(bytes), it->loopStart);
  if (bytes.size() > size_t(INT_MAX)) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return 0;
  Mix_Music* m = Mix_LoadMUSType_RW(rw, kind == SoundKind::Wav ? MUS_WAV : MUS_OGG, 1);
  if (!m) return 0;
  musicLevel_ = 100;
  // Set before playback starts, so that the first samples already have the right loudness.
  ApplyMusicVolume();
  const int r = fadeMs > 0 ? Mix_FadeInMusic(m, -1, fadeMs) : Mix_PlayMusic(m, -1);
  if (r < 0) {
    Mix_FreeMusic(m);
    return 0;
  }
  music_ = m;
  musicBytes_ = std::move(bytes);  // the vector's buffer does not move with it
  return 1;
}

int SdlSoundLibrary::RV_PlayWSM(int track) { return Play(track, 0); }

int SdlSoundLibrary::RV_FadeInWSM(int track, int seconds) {
  // The limit of 600 seconds gives at most 600000 ms, well within an int; negative values become
  // 0, which starts at full level.
  return Play(track, std::clamp(seconds, 0, 600) * 1000);
}

int SdlSoundLibrary::RV_FadeWSM(int from, int to, int step) {
  if (!Ready() || !music_ || !Mix_PlayingMusic()) return 0;
  from = Clamp100(from);
  if (to > 0) {
    musicLevel_ = Clamp100(to);
    ApplyMusicVolume();
    return 1;
  }
  // The mixer's fade-out runs down from the current volume, so `from` is applied as the level
  // first.
  musicLevel_ = from;
  ApplyMusicVolume();
  const int ms = FadeMs(from, 0, step);
  if (ms == 0)
    HaltMusic();
  else
    Mix_FadeOutMusic(ms);
  return 1;
}

int SdlSoundLibrary::RV_StopWSM() {
  if (!Ready()) return 0;
  HaltMusic();
  return 1;
}

int SdlSoundLibrary::RV_SetWSMVolume(int volume) {
  if (!Ready()) return 0;
  musicVolume_ = Clamp100(volume);
  ApplyMusicVolume();
  return 1;
}

int SdlSoundLibrary::RV_SetWSMEnabled(int on) {
  if (!Ready()) return 0;
  musicOn_ = on != 0;
  ApplyMusicVolume();
  return 1;
}

// ---- effects ----

void SdlSoundLibrary::SweepEffects() {
  for (auto it = effects_.begin(); it != effects_.end();) {
    const int ch = it->second.channel;
    // A channel whose effect has ended may already play something else, such as a kept sound, so
    // being busy is not enough: the chunk on it must be this effect's own.
    const bool alive = ch > 0 && Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk.get();
    it = alive ? std::next(it) : effects_.erase(it);
  }
}

// Takes the first idle effect channel and returns its number, or -1. The caller keeps owning the
// chunk and must hold it for as long as it plays.
int SdlSoundLibrary::StartEffect(Mix_Chunk* chunk, int volume, bool loop) {
  for (int ch = 1; ch < kChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    // The sound's own volume is remembered per channel so that RV_SetWavVolume() can work out the
    // product again later.
    channelVolume_[ch] = Clamp100(volume);
    Mix_Volume(ch, MixVolume(wavVolume_, channelVolume_[ch]));
    return Mix_PlayChannel(ch, chunk, loop ? -1 : 0) == ch ? ch : -1;
  }
  return -1;  // every effect channel is busy
}

int SdlSoundLibrary::RV_PlayWav(const std::string& path, const std::string& name, uint32_t offset, uint32_t size,
                                int volume, int loop) {
  if (!Ready()) return 0;
  SweepEffects();
  // The earlier effect of this name ends before the new one is read, so it stays stopped even if
  // the channel is off or loading fails.
  if (auto it = effects_.find(name); it != effects_.end()) effects_.erase(it);  // freeing stops it
  if (!wavOn_) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadFileRange(path, offset, size, bytes)) return 0;
  Chunk chunk(Decode(bytes));
  if (!chunk) return 0;
  const int ch = StartEffect(chunk.get(), volume, loop != 0);
  if (ch < 0) return 0;
  // Moving the chunk hands over ownership without changing its address, so the channel goes on
  // playing the same data.
  effects_[name] = Effect{std::move(chunk), ch, Clamp100(volume)};
  return 1;
}

int SdlSoundLibrary::RV_FadeOutWav(const std::string& name, int from, int to, int step) {
  if (!Ready()) return 0;
  SweepEffects();
  const auto it = effects_.find(name);
  if (it == effects_.end()) return 0;
  const int ch = it->second.channel;
  if (to > 0) {
    channelVolume_[ch] = it->second.volume * Clamp100(to) / 100;
    Mix_Volume(ch, MixVolume(wavVolume_, channelVolume_[ch]));
    return 1;
  }
  from = Clamp100(from);
  // Percentages are relative to the effect's own volume: volume 80 with `from` 50 starts the fade
  // at 40.
  channelVolume_[ch] = it->second.volume * from / 100;
  Mix_Volume(ch, MixVolume(wavVolume_, channelVolume_[ch]));
  const int ms = FadeMs(from, 0, step);
  if (ms == 0)
    effects_.erase(it);
  else
    Mix_FadeOutChannel(ch, ms);  // the mixer halts the channel at the end; the sweep frees it
  return 1;
}

int SdlSoundLibrary::RV_StopWavAll() {
  if (!Ready()) return 0;
  // This also stops kept sounds, which have no entry in effects_; their chunks stay in kept_ and
  // can be played again.
  for (int ch = 1; ch < kChannels; ++ch) Mix_HaltChannel(ch);
  effects_.clear();
  return 1;
}

int SdlSoundLibrary::RV_LoadStaticWav(const std::string& path, uint32_t offset, uint32_t size,
                                      const std::string& key) {
  if (!Ready()) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadFileRange(path, offset, size, bytes)) return 0;
  Chunk chunk(Decode(bytes));
  if (!chunk) return 0;
  // Reached only after decoding, so a failed load leaves the previous sound under the key.
  // Replacing it frees the old chunk and stops it wherever it plays.
  kept_[key] = std::move(chunk);
  return 1;
}

int SdlSoundLibrary::RV_PlayStaticWav(const std::string& key, int volume) {
  if (!Ready() || !wavOn_) return 0;
  const auto it = kept_.find(key);
  if (it == kept_.end()) return 0;
  // No entry is made in effects_, so repeated plays overlap on separate channels sharing one
  // chunk, and RV_FadeOutWav() cannot find them.
  return StartEffect(it->second.get(), volume, false) > 0 ? 1 : 0;
}

int SdlSoundLibrary::RV_SetWavVolume(int volume) {
  if (!Ready()) return 0;
  wavVolume_ = Clamp100(volume);
  // Idle channels are set too. Each product starts from the stored sound volume, so lowering and
  // raising the level loses nothing.
  for (int ch = 1; ch < kChannels; ++ch) Mix_Volume(ch, MixVolume(wavVolume_, channelVolume_[ch]));
  return 1;
}

int SdlSoundLibrary::RV_SetWavEnabled(int on) {
  if (!Ready()) return 0;
  wavOn_ = on != 0;
  // Unlike music, effects are stopped rather than muted, so switching the channel on again does
  // not bring them back.
  if (!wavOn_) RV_StopWavAll();
  return 1;
}

int SdlSoundLibrary::RV_GetWavEnabled() { return Ready() && wavOn_ ? 1 : 0; }

// ---- voices ----

int SdlSoundLibrary::RV_PlayVoice(const std::string& path, uint32_t offset, uint32_t size, int volume) {
  if (!Ready()) return 0;
  // The old voice is halted and freed first, so it ends even when voices are off or the new one
  // cannot be loaded.
  Mix_HaltChannel(kVoiceChannel);
  voice_.reset();
  if (!voiceOn_) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadFileRange(path, offset, size, bytes)) return 0;
  Chunk chunk(Decode(bytes));
  if (!chunk) return 0;
  channelVolume_[kVoiceChannel] = Clamp100(volume);
  Mix_Volume(kVoiceChannel, MixVolume(voiceVolume_, channelVolume_[kVoiceChannel]));
  if (Mix_PlayChannel(kVoiceChannel, chunk.get(), 0) != kVoiceChannel) return 0;
  // Kept only once playback has started; on the failing paths the local chunk frees itself.
  voice_ = std::move(chunk);
  return 1;
}

int SdlSoundLibrary::RV_StopVoice() {
  if (!Ready()) return 0;
  Mix_HaltChannel(kVoiceChannel);
  voice_.reset();
  return 1;
}

int SdlSoundLibrary::RV_IsVoicePlaying() {
  if (!Ready() || !voiceOn_ || !voice_) return 0;
  // voice_ stays set after the voice has run out, so the mixer is asked whether it still plays
  // this chunk.
  return Mix_Playing(kVoiceChannel) && Mix_GetChunk(kVoiceChannel) == voice_.get() ? 1 : 0;
}

int SdlSoundLibrary::RV_SetVoiceVolume(int volume) {
  if (!Ready()) return 0;
  voiceVolume_ = Clamp100(volume);
  Mix_Volume(kVoiceChannel, MixVolume(voiceVolume_, channelVolume_[kVoiceChannel]));
  return 1;
}

int SdlSoundLibrary::RV_SetVoiceEnabled(int on) {
  if (!Ready()) return 0;
  voiceOn_ = on != 0;
  if (!voiceOn_) RV_StopVoice();
  return 1;
}

int SdlSoundLibrary::RV_GetVoiceEnabled() { return Ready() && voiceOn_ ? 1 : 0; }

// ---- observation ----

bool SdlSoundLibrary::MusicPlaying() const { return Ready() && music_ && Mix_PlayingMusic(); }

// A volume of -1 asks the mixer for the current value without changing it.
int SdlSoundLibrary::MusicMixVolume() const { return Ready() ? Mix_VolumeMusic(-1) : 0; }

double SdlSoundLibrary::MusicPosition() const { return Ready() && music_ ? Mix_GetMusicPosition(music_) : -1; }

bool SdlSoundLibrary::EffectPlaying(const std::string& name) const {
  const auto it = effects_.find(name);
  if (!Ready() || it == effects_.end()) return false;
  const int ch = it->second.channel;
  // Ended effects stay in the map until the next sweep, so finding the name does not prove that it
  // still plays.
  return Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk.get();
}

int SdlSoundLibrary::EffectMixVolume(const std::string& name) const {
  const auto it = effects_.find(name);
  if (!Ready() || it == effects_.end()) return 0;
  return Mix_Volume(it->second.channel, -1);
}

int SdlSoundLibrary::EffectsPlaying() const {
  if (!Ready()) return 0;
  int n = 0;
  // Counts busy channels instead of entries, so kept sounds are included and the voice is not.
  for (int ch = 1; ch < kChannels; ++ch) n += Mix_Playing(ch) ? 1 : 0;
  return n;
}

}  // namespace platform
