// Screen transitions, effects and strip reveals.
#include "player/scnplay.h"

void TScnPlay::DoTransitionRecord(const ScenarioRecord&) {}
void TScnPlay::TransitionStep() { Mode = ReturnMode; }
void TScnPlay::DoEffectRecord(const ScenarioRecord&) {}
void TScnPlay::EffectStep() { Mode = ReturnMode; }
void TScnPlay::RevealStep() { Mode = PlayRun; }
