// Scenario files in the script buffer: loading, jumps, calls and returns, labels,
// starting and stopping a scenario.
#include <cstring>

#include "player/scnplay.h"

bool TScnPlay::ReadScenarioEntry(const std::string& name, std::vector<uint8_t>& data, int32_t& index) {
  if (!ScenarioArchive || name.empty()) return false;
  TArcLoad& arc = *ScenarioArchive;
  if (!arc.Find(name)) return false;
  const uint32_t size = arc.EntrySize;
  index = arc.EntryIndex;
  if (size > kMaxScenarioFileSize) {
    arc.Close();
    return false;
  }
  data.resize(size);
  const int got = size ? arc.Read(data.data(), int(size)) : 0;
  arc.Close();
  return got == int(size);
}

void TScnPlay::TakeFile(const std::vector<uint8_t>& data) {
  // The buffer only grows: a file larger than it gets a block of exactly its size.
  if (size_t(Capacity) < data.size()) {
    Buffer = std::make_unique<uint8_t[]>(data.size());
    Capacity = int32_t(data.size());
  }
  if (!data.empty()) std::memcpy(Buffer.get(), data.data(), data.size());
  FileBytes = data.size();
  ReadPos = 0;
}

int64_t TScnPlay::FindLabel(const uint8_t* file, size_t size, const std::string& label) {
  size_t pos = 0;
  while (pos < size) {
    const size_t length = file[pos];
    if (length == 0 || length > size - pos) break;
    if (length >= 2 && int8_t(file[pos + 1]) == ScnCommand::Label) {
      // The label is the argument up to its 0 or the record's end; case matters.
      const uint8_t* arg = file + pos + 2;
      const size_t room = length - 2;
      const void* nul = std::memchr(arg, 0, room);
      const size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - arg) : room;
      if (n == label.size() && std::memcmp(arg, label.data(), n) == 0) return int64_t(pos + length);
    }
    pos += length;
  }
  return -1;
}

bool TScnPlay::JumpTo(const std::string& target) {
  ClearVoiceReference();
  if (target.empty()) return false;
  if (target[0] != '@') {
    const int64_t at = FindLabel(Buffer.get(), FileBytes, target);
    if (at < 0) return false;  // play goes on after the jump record
    ReadPos = size_t(at);
    return true;
  }

  const size_t colon = target.find(':', 1);
  const std::string name = target.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
  const std::string label = colon == std::string::npos ? std::string() : target.substr(colon + 1);

  // The file is read and its label found before anything changes, so that a missing file
  // or label leaves the player in the old file with its name.
  std::vector<uint8_t> data;
  int32_t index = 0;
  if (!ReadScenarioEntry(name, data, index)) return false;
  int64_t start = 0;
  if (!label.empty()) {
    start = FindLabel(data.data(), data.size(), label);
    if (start < 0) return false;
  }

  ScenarioName = name;
  if (auto f = OnFileChange) f(name);
  if (SaveTitle.empty()) SaveTitle = name;
  TakeFile(data);
  ReadPos = size_t(start);
  MarkScenarioSeen(name, index);
  SetSuspended(false);
  return true;
}

void TScnPlay::JumpOrCall(const ScenarioRecord& r) {
  uint8_t second = 0;
  const bool call = r.U8(2, second) && second == '!';
  const std::string target = r.Str(call ? 3 : 2);
  if (!call) {
    JumpTo(target);
    return;
  }
  if (CallStack.size() >= kMaxCallDepth) return;  // too deep: the call is not made
  tagCALLDATA entry{ScenarioName, int32_t(ReadPos)};
  // The entry is kept only when the jump was made, so that a missing file or label leaves
  // no return that nothing called.
  if (JumpTo(target)) CallStack.push_back(std::move(entry));
}

void TScnPlay::ReturnFromCall() {
  ClearVoiceReference();
  if (CallStack.empty()) {
    Mode = PlayEnded;
    return;
  }
  const tagCALLDATA entry = CallStack.back();
  if (entry.FileName.empty()) {  // an entry without a file goes back to the host
    CallStack.pop_back();
    if (auto f = OnCallReturn) f(0);
    return;
  }
  std::vector<uint8_t> data;
  int32_t index = 0;
  if (!ReadScenarioEntry(entry.FileName, data, index)) return;  // the entry stays; play goes on here

  ScenarioName = entry.FileName;
  if (SaveTitle.empty()) SaveTitle = ScenarioName;
  TakeFile(data);
  // An offset outside the file (from a damaged save) returns to the file's end.
  ReadPos = entry.Offset >= 0 && size_t(entry.Offset) <= FileBytes ? size_t(entry.Offset) : FileBytes;
  CallStack.pop_back();
  Suspended = false;
}

void TScnPlay::FreeCallStack() { CallStack.clear(); }

bool TScnPlay::LoadScenarioFile(const std::string& name) {
  TextRead = false;
  SkipOn = false;
  BacklogOpen = false;
  Countdown = 0;

  std::vector<uint8_t> data;
  int32_t index = 0;
  if (!ReadScenarioEntry(name, data, index)) return false;
  ScenarioName = name;
  TakeFile(data);
  MarkScenarioSeen(name, index);
  ResetSceneState();
  Mode = PlayRun;
  SetSuspended(false);
  Running = true;
  return true;
}

void TScnPlay::ResetSceneState() {
  TextButtonX = TextButtonY = TextButtonStepX = TextButtonStepY = 0;
  TransitionsOff = false;
  ReopenWindowAfterTransition = false;
  FreeButtons(false);
}

void TScnPlay::NewGameReset() {
  Suspended = true;
  WindowHiddenByUser = false;
  TextRead = false;
  SkipOn = false;
  AutoMode = false;
  WindowDrawn = false;
  BacklogOpen = false;
  GalleryMode = false;
  ReplayMode = false;
  ClickQueued = false;
  ClearHistory();
  MusicTrack = 0;
  FreePreloadedSets();
  TextColor = 15;
  SwallowNextPress = false;
  ChoiceTexts.clear();
  VoicePlayingFlag = false;
  ClearVoiceReference();
  MenuValue = 0;
  if (auto f = OnWindowToggle) f(false);
  State = SavedStateBlock{};
  CurrentPage = nullptr;
  OnButtonHover = nullptr;
  OnButtonClick = nullptr;
  FreeLinkWords();
  Layout = nullptr;
  SaveTitle.clear();
  ClearScene();
  FreeCallStack();
  LoadCursors();
  OpenWindowPage(nullptr);
}

bool TScnPlay::StartScenario(const std::string& name) {
  NewGameReset();
  return LoadScenarioFile(name);
}

void TScnPlay::StopScenario() {
  SetSkip(false);  // while still running: a stopped player ignores it
  Skipping = false;
  Mode = PlayEnded;
  FreeAnimations();
  FreeLinkWords();
  FreeButtons(true);
  StopAllSound();
  MusicTrack = 0;
  FreePreloadedSets();
  CallScenarioEnd();
  Running = false;
  DeleteScriptMenus();
  MenuValue = 0;
  if (auto f = OnMenuValue) f(0);
}
