// The backlog ring of text lines.
#include <cstring>

#include "player/scnplay.h"

void TScnPlay::AppendBacklogText(const ScenarioRecord&) {}
void TScnPlay::AppendBacklogSeparator() {}
void TScnPlay::ClearBacklog() {
  std::memset(Backlog.get(), 0, kBacklogSize);
  BacklogWrite = 0;
  BacklogCount = 0;
}
