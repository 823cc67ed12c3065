// Screen transitions, effects and strip reveals.
#include "player/scnplay.h"

// '~' [type]: the layers are composed into "Work"; a cut shows it at once.
void TScnPlay::DoTransitionRecord(const ScenarioRecord& r) {
  int16_t type = 0;
  r.S16(2, type);
  const bool cut = type == 0 || ScreenEffect == 2 || TransitionsOff;
  ComposeLayers();
  if (cut) CutToWork();  // the animated types are not built yet
}
void TScnPlay::TransitionStep() { Mode = ReturnMode; }
void TScnPlay::DoEffectRecord(const ScenarioRecord&) {}
void TScnPlay::EffectStep() { Mode = ReturnMode; }
void TScnPlay::RevealStep() { Mode = PlayRun; }
