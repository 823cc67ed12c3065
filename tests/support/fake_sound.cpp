/*
 * Stands in for the sound library by writing down each call instead of making a sound. The RV_
 * operations turn their arguments into text and hand them to Record, which appends to `calls`;
 * they then return `result` or one of the scripted query values. Log, Count and Last read that
 * same list back, so they see the calls in the order they were made, queries included.
 */
#include "support/fake_sound.h"

#include <cstdlib>

namespace {
// Takes int64_t so that one helper serves both int and uint32_t: -1 stays "-1", and an offset of
// 4000000000 does not turn negative.
std::string N(int64_t v) { return std::to_string(v); }
}  // namespace

std::string FakeSoundLibrary::Call::str() const {
  std::string s = name + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += args[i];
  }
  return s + ")";
}

// The whole text must be a decimal number: strtoll leaves `end` at the first character it cannot
// use, so "200" gives 200, while "12.wav" stops at the dot and gives 0. A result of 0 can
// therefore also mean a bad index or a text argument.
int64_t FakeSoundLibrary::Call::intArg(size_t i) const {
  if (i >= args.size() || args[i].empty()) return 0;
  char* end = nullptr;
  long long v = std::strtoll(args[i].c_str(), &end, 10);
  return *end == '\0' ? v : 0;
}

std::vector<std::string> FakeSoundLibrary::Log() const {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.str());
  return out;
}

std::vector<std::string> FakeSoundLibrary::Log(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.name == name) out.push_back(c.str());
  return out;
}

size_t FakeSoundLibrary::Count(const std::string& name) const {
  size_t n = 0;
  for (const auto& c : calls) n += c.name == name;
  return n;
}

// Searches from the newest call back. The pointer leads into `calls`, so the next recorded call or
// Clear() can leave it dangling; copy what is needed before going on.
const FakeSoundLibrary::Call* FakeSoundLibrary::Last(const std::string& name) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void FakeSoundLibrary::Record(const char* name, std::initializer_list<std::string> args) {
  calls.push_back({name, std::vector<std::string>(args)});
}

// The pointer argument is not recorded, so the log shows "RV_Init()".
int FakeSoundLibrary::RV_Init(void*) {
  Record("RV_Init", {});
  return result;
}
int FakeSoundLibrary::RV_LoadWSM(const std::string& path) {
  Record("RV_LoadWSM", {path});
  return result;
}
int FakeSoundLibrary::RV_SetWSMVolume(int volume) {
  Record("RV_SetWSMVolume", {N(volume)});
  return result;
}
int FakeSoundLibrary::RV_SetWavVolume(int volume) {
  Record("RV_SetWavVolume", {N(volume)});
  return result;
}
int FakeSoundLibrary::RV_SetVoiceVolume(int volume) {
  Record("RV_SetVoiceVolume", {N(volume)});
  return result;
}
int FakeSoundLibrary::RV_SetWSMEnabled(int on) {
  Record("RV_SetWSMEnabled", {N(on)});
  return result;
}
// The switch follows `on` whatever `result` is, so a scripted failure still changes what
// RV_GetWavEnabled reports.
int FakeSoundLibrary::RV_SetWavEnabled(int on) {
  Record("RV_SetWavEnabled", {N(on)});
  wavEnabled = on != 0;
  return result;
}
int FakeSoundLibrary::RV_SetVoiceEnabled(int on) {
  Record("RV_SetVoiceEnabled", {N(on)});
  voiceEnabled = on != 0;
  return result;
}
int FakeSoundLibrary::RV_GetWavEnabled() {
  Record("RV_GetWavEnabled", {});
  return wavEnabled;
}
int FakeSoundLibrary::RV_GetVoiceEnabled() {
  Record("RV_GetVoiceEnabled", {});
  return voiceEnabled;
}
int FakeSoundLibrary::RV_LoadStaticWav(const std::string& path, uint32_t offset, uint32_t size,
                                       const std::string& key) {
  Record("RV_LoadStaticWav", {path, N(offset), N(size), key});
  return result;
}
int FakeSoundLibrary::RV_PlayStaticWav(const std::string& key, int volume) {
  Record("RV_PlayStaticWav", {key, N(volume)});
  return result;
}
int FakeSoundLibrary::RV_PlayWSM(int track) {
  Record("RV_PlayWSM", {N(track)});
  return result;
}
int FakeSoundLibrary::RV_FadeInWSM(int track, int seconds) {
  Record("RV_FadeInWSM", {N(track), N(seconds)});
  return result;
}
int FakeSoundLibrary::RV_FadeWSM(int from, int to, int step) {
  Record("RV_FadeWSM", {N(from), N(to), N(step)});
  return result;
}
int FakeSoundLibrary::RV_StopWSM() {
  Record("RV_StopWSM", {});
  return result;
}
int FakeSoundLibrary::RV_PlayWav(const std::string& path, const std::string& name, uint32_t offset, uint32_t size,
                                 int volume, int loop) {
  Record("RV_PlayWav", {path, name, N(offset), N(size), N(volume), N(loop)});
  return result;
}
int FakeSoundLibrary::RV_FadeOutWav(const std::string& name, int from, int to, int step) {
  Record("RV_FadeOutWav", {name, N(from), N(to), N(step)});
  return result;
}
int FakeSoundLibrary::RV_StopWavAll() {
  Record("RV_StopWavAll", {});
  return result;
}
int FakeSoundLibrary::RV_PlayVoice(const std::string& path, uint32_t offset, uint32_t size, int volume) {
  Record("RV_PlayVoice", {path, N(offset), N(size), N(volume)});
  return result;
}
int FakeSoundLibrary::RV_StopVoice() {
  Record("RV_StopVoice", {});
  return result;
}
// Answers from voicePlaying, which no operation here changes: playing or stopping a voice leaves
// it as the test set it.
int FakeSoundLibrary::RV_IsVoicePlaying() {
  Record("RV_IsVoicePlaying", {});
  return voicePlaying;
}
int FakeSoundLibrary::RV_Close() {
  Record("RV_Close", {});
  return result;
}
