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

  ZAREL_SOUND_LIBRARY_OVERRIDES

 private:
  void Record(const char* name, std::initializer_list<std::string> args);
};
