// The record interpreter: the action of PlayRun.
#include <cstring>

#include "player/scnplay.h"

namespace {

// What RunRecords tells Step: look at the state again at once, or the frame's work is done.
constexpr bool kStepAgain = true;
constexpr bool kEndFrame = false;

}  // namespace

bool TScnPlay::RunRecords() {
  tagWINPAGE* page = CurrentPage;
  ScenarioRecord r;
  for (;;) {
    if (RecordBudget <= 0) return kEndFrame;  // a loop without a wait: go on at the next step
    --RecordBudget;

    // The stream ends at a length byte 0, at the end of the file, or at a record cut off by it.
    const size_t length = ReadPos < FileBytes ? Buffer[ReadPos] : 0;
    if (length == 0 || length > FileBytes - ReadPos) {
      EndOfData();
      return kEndFrame;
    }
    r.Assign(Buffer.get() + ReadPos, length);
    ReadPos += length;
    ++Counts.Records[uint8_t(r.Code())];

    // A record cut short of its arguments does nothing, and the next one runs.
    switch (r.Code()) {
      case ScnCommand::Notify:
        DoNotifyRecord(r);
        break;
      case ScnCommand::TextId:
        DoTextIdRecord(r, page);
        break;
      case ScnCommand::Text:
        DoTextRecord(r, page);
        return kEndFrame;
      case ScnCommand::PageEnd:
        if (Frameless) break;
        DoPageEndRecord(page);
        return kStepAgain;
      case ScnCommand::Layout:
        if (Frameless) DrawBgOverScreen();
        DoLayoutRecord(r.Str(2));
        page = CurrentPage;
        break;
      case ScnCommand::Dot:
        if (r.Size() < 3) break;
        if (!DoDotCommand(r)) return kStepAgain;
        if (!Running) return kEndFrame;  // a condition's search ran off the end and stopped the scenario
        break;
      case ScnCommand::Layer:
        if (r.Size() >= 8) DoLayerRecord(r);
        break;
      case ScnCommand::Transition:
        if (r.Size() < 4) break;
        DoTransitionRecord(r);
        return kEndFrame;
      case ScnCommand::Effect:
        if (r.Size() < 4) break;
        DoEffectRecord(r);
        return kEndFrame;
      case ScnCommand::Title:
        SaveTitle = r.Str(2);
        break;
      case ScnCommand::Part:
        if (r.Size() <= 3) break;  // no mode letter: nothing
        DoPartRecord(r);
        if (Mode == PlayWaitAnimation) return kEndFrame;
        break;
      case ScnCommand::Flag:
        DoFlagRecord(r);
        break;
      case ScnCommand::Register:
        DoRegisterRecord(r);
        break;
      case ScnCommand::HostCommand:
        if (DoHostCommandRecord(r) == 0) return kStepAgain;
        break;
      case ScnCommand::MultiCellButton:
        if (r.Size() >= 4) DoAnimButtonRecord(r);
        break;
      case ScnCommand::Speaker:
        DoSpeakerRecord(r);
        break;
      case ScnCommand::Wait:
        if (r.Size() < 4) break;
        DoWaitRecord(r);
        return kEndFrame;
      case ScnCommand::Sound:
        if (r.Size() < 6) break;
        DoSoundRecord(r);
        return kEndFrame;
      case ScnCommand::Music:
        if (r.Size() < 5) break;
        DoMusicRecord(r);
        return kEndFrame;
      case ScnCommand::Jump:
        JumpOrCall(r);
        break;
      case ScnCommand::FileEnd:
      case ScnCommand::FileEndAlt:
        ReturnOrEnd();
        return kEndFrame;
      case ScnCommand::Button:
        DoButtonRecord(r);
        break;
      case ScnCommand::Choice:
        DoTextChoiceRecord(r);
        break;
      case ScnCommand::Voice:
        if (r.Size() < 2 + 20) break;
        DoVoiceRecord(r);
        return kStepAgain;
      default:  // 0, labels and unknown codes
        break;
    }
  }
}

// The end of the data ends the scenario.
void TScnPlay::EndOfData() {
  // Skipping goes off while the player still runs (a stopped player ignores SetSkip), and so
  // does this frame's flag, which the host's frame loop reads.
  SetSkip(false);
  Skipping = false;
  Running = false;
  Mode = PlayEnded;
  CallScenarioEnd();
}

// [i16 value] for the host.
void TScnPlay::DoNotifyRecord(const ScenarioRecord& r) {
  int16_t v;
  if (r.S16(2, v))
    if (auto f = OnScriptNotify) f(v);
}

// [u32 text id]: the read mark of the text that follows, and the window page it goes to; a
// framed page starts afresh with it.
void TScnPlay::DoTextIdRecord(const ScenarioRecord& r, tagWINPAGE*& page) {
  uint32_t id;
  if (!r.U32(2, id)) return;
  TextId = id;
  TextColor = 15;
  MarkTextId(id);
  if (!page) {
    if (State.WindowCount <= 0)
      page = AddWindowPage(nullptr);
    else if (State.CurrentWindow >= 0 && size_t(State.CurrentWindow) < SavedStateBlock::kWindowSlots)
      page = &State.Pages[State.CurrentWindow];
  }
  if (page && !Frameless) page->RecordCount = 0;
  CurrentPage = page;
}

// [text]: into the backlog and the window page, and typing starts.
void TScnPlay::DoTextRecord(const ScenarioRecord& r, tagWINPAGE* page) {
  CurrentText = r;
  AddBacklogLine(r.Str(2));
  Mode = PlayTyping;
  if (page) {
    if (page->RecordCount == 0) BeginWindowText(page);
    AppendPageRecord(page, r);
    StartTextLine(page);
  }
  TypingCounter = 0;
}

// The end of a framed page: a separator in the backlog and the page wait, unless the page
// asked for none.
void TScnPlay::DoPageEndRecord(tagWINPAGE* page) {
  AddBacklogLine("/");
  if (page) {
    page->Flags |= tagWINPAGE::kPageEnded;
    if (!page->NoWait)
      Mode = PlayPageWait;
    else
      page->NoWait = 0;
  }
  if (auto f = OnTextPause) f(this);
}

// [i16 n]: 0 waits for a click, else n frames.
void TScnPlay::DoWaitRecord(const ScenarioRecord& r) {
  int16_t n = 0;
  r.S16(2, n);
  Countdown = n;
  Mode = n == 0 ? PlayWaitClick : PlayTimedWait;
}

// The end of a file ('@') or a return ('.6'): back from the newest call, or, with none open, the
// scenario ends.
void TScnPlay::ReturnOrEnd() {
  if (!CallStack.empty())
    ReturnFromCall();
  else
    Mode = PlayEnded;
}

uint8_t TScnPlay::PeekNextCode() const {
  if (ReadPos >= FileBytes) return 0;
  const size_t length = Buffer[ReadPos];
  if (length < 2 || length > FileBytes - ReadPos) return 0;
  return Buffer[ReadPos + 1];
}

int32_t TScnPlay::NextTextLayoutIndex() const {
  size_t pos = ReadPos;
  while (pos < FileBytes) {
    const size_t length = Buffer[pos];
    if (length == 0 || length > FileBytes - pos) break;
    if (length >= 2) {
      const int8_t code = int8_t(Buffer[pos + 1]);
      if (code == ScnCommand::Text) return State.CurrentWindow;
      if (code == ScnCommand::Layout) {
        ScenarioRecord r;
        r.Assign(Buffer.get() + pos, length);
        return LayoutIndexByName(r.Str(2));
      }
    }
    pos += length;
  }
  return -1;
}
