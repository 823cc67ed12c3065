// The record interpreter: the action of PlayRun.
#include <cstring>

#include "player/scnplay.h"

bool TScnPlay::RunRecords() {
  tagWINPAGE* page = CurrentPage;
  ScenarioRecord r;
  for (;;) {
    if (RecordBudget <= 0) return false;  // a loop without a wait: go on at the next step
    --RecordBudget;

    // The stream ends at a length byte 0, at the end of the file, or at a record cut off by it.
    const size_t length = ReadPos < FileBytes ? Buffer[ReadPos] : 0;
    if (length == 0 || length > FileBytes - ReadPos) {
      // Skipping goes off while the player still runs (a stopped player ignores SetSkip), and so
      // does this frame's flag, which the host's frame loop reads.
      SetSkip(false);
      Skipping = false;
      Running = false;
      Mode = PlayEnded;
      CallScenarioEnd();
      return false;
    }
    r.Assign(Buffer.get() + ReadPos, length);
    ReadPos += length;
    ++Counts.Records[uint8_t(r.Code())];

    switch (r.Code()) {
      case ScnCommand::Notify: {
        int16_t v;
        if (r.S16(2, v))
          if (auto f = OnScriptNotify) f(v);
        break;
      }
      case ScnCommand::TextId: {
        uint32_t id;
        if (!r.U32(2, id)) break;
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
        break;
      }
      case ScnCommand::Text:
        CurrentText = r;
        AddBacklogLine(r.Str(2));
        Mode = PlayTyping;
        if (page) {
          if (page->RecordCount == 0) BeginWindowText(page);
          AppendPageRecord(page, r);
          StartTextLine(page);
        }
        TypingCounter = 0;
        return false;
      case ScnCommand::PageEnd:
        if (Frameless) break;
        AddBacklogLine("/");
        if (page) {
          page->Flags |= tagWINPAGE::kPageEnded;
          if (!page->NoWait)
            Mode = PlayPageWait;
          else
            page->NoWait = 0;
        }
        if (auto f = OnTextPause) f(this);
        return true;
      case ScnCommand::Layout:
        if (Frameless) DrawBgOverScreen();
        DoLayoutRecord(r.Str(2));
        page = CurrentPage;
        break;
      case ScnCommand::Dot:
        if (r.Size() < 3) break;
        if (!DoDotCommand(r)) return true;
        if (!Running) return false;  // a condition's search ran off the end and stopped the scenario
        break;
      case ScnCommand::Layer:
        if (r.Size() >= 8) DoLayerRecord(r);
        break;
      case ScnCommand::Transition:
        if (r.Size() < 4) break;
        DoTransitionRecord(r);
        return false;
      case ScnCommand::Effect:
        if (r.Size() < 4) break;
        DoEffectRecord(r);
        return false;
      case ScnCommand::Title:
        SaveTitle = r.Str(2);
        break;
      case ScnCommand::Part:
        if (r.Size() <= 3) break;  // no mode letter: nothing
        DoPartRecord(r);
        if (Mode == PlayWaitAnimation) return false;
        break;
      case ScnCommand::Flag:
        DoFlagRecord(r);
        break;
      case ScnCommand::Register:
        DoRegisterRecord(r);
        break;
      case ScnCommand::HostCommand:
        if (DoHostCommandRecord(r) == 0) return true;
        break;
      case ScnCommand::MultiCellButton:
        if (r.Size() >= 4) DoAnimButtonRecord(r);
        break;
      case ScnCommand::Speaker:
        DoSpeakerRecord(r);
        break;
      case ScnCommand::Wait: {
        int16_t n;
        if (!r.S16(2, n)) break;
        Countdown = n;
        Mode = n == 0 ? PlayWaitClick : PlayTimedWait;
        return false;
      }
      case ScnCommand::Sound:
        if (r.Size() < 6) break;
        DoSoundRecord(r);
        return false;
      case ScnCommand::Music:
        if (r.Size() < 5) break;
        DoMusicRecord(r);
        return false;
      case ScnCommand::Jump:
        JumpOrCall(r);
        break;
      case ScnCommand::FileEnd:
      case ScnCommand::FileEndAlt:
        if (!CallStack.empty())
          ReturnFromCall();
        else
          Mode = PlayEnded;
        return false;
      case ScnCommand::Button:
        DoButtonRecord(r);
        break;
      case ScnCommand::Choice:
        DoTextChoiceRecord(r);
        break;
      case ScnCommand::Voice:
        if (r.Size() < 2 + 20) break;
        DoVoiceRecord(r);
        return true;
      default:  // 0, labels and unknown codes
        break;
    }
  }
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
