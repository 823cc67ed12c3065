// A sound library that plays nothing and records every call in order, with its arguments.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/sound.h"

class FakeSoundLibrary : public platform::SoundLibrary {
 public:
  struct Call {
    std::string name;               // "RV_PlayWav"
    std::vector<std::string> args;  // in order; integers in decimal, strings as passed
    // "RV_PlayWav(Zarel.arc, A1.wav, 16, 200, 100, 0)"; "RV_StopWSM()" without arguments.
    std::string str() const;
    int64_t intArg(size_t i) const;  // an integer argument (0 when it is missing or not a number)
  };

  // Results of the queries. The switches follow RV_SetWavEnabled / RV_SetVoiceEnabled
  // (1 when set non-zero, else 0); tests may set them directly at any time.
  int voicePlaying = 0;
  int wavEnabled = 1;
  int voiceEnabled = 1;
  int result = 1;  // what every other call returns

  std::vector<Call> calls;

  std::vector<std::string> Log() const;                    // every call as str()
  std::vector<std::string> Log(const std::string& name) const;  // the calls of one operation
  size_t Count(const std::string& name) const;
  const Call* Last(const std::string& name) const;  // null when never called
  void Clear() { calls.clear(); }

  int RV_Init(void* window) override;
  int RV_LoadWSM(const std::string& path) override;
  int RV_SetWSMVolume(int volume) override;
  int RV_SetWavVolume(int volume) override;
  int RV_SetVoiceVolume(int volume) override;
  int RV_SetWSMEnabled(int on) override;
  int RV_SetWavEnabled(int on) override;
  int RV_SetVoiceEnabled(int on) override;
  int RV_GetWavEnabled() override;
  int RV_GetVoiceEnabled() override;
  int RV_LoadStaticWav(const std::string& path, uint32_t offset, uint32_t size, const std::string& key) override;
  int RV_PlayStaticWav(const std::string& key, int volume) override;
  int RV_PlayWSM(int track) override;
  int RV_FadeInWSM(int track, int seconds) override;
  int RV_FadeWSM(int from, int to, int step) override;
  int RV_StopWSM() override;
  int RV_PlayWav(const std::string& path, const std::string& name, uint32_t offset, uint32_t size, int volume,
                 int loop) override;
  int RV_FadeOutWav(const std::string& name, int from, int to, int step) override;
  int RV_StopWavAll() override;
  int RV_PlayVoice(const std::string& path, uint32_t offset, uint32_t size, int volume) override;
  int RV_StopVoice() override;
  int RV_IsVoicePlaying() override;
  int RV_Close() override;

 private:
  void Record(const char* name, std::initializer_list<std::string> args);
};
