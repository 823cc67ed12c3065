// Full-screen frame animations.
#include "player/scnplay.h"

void TScnPlay::StartFrameAnimation(const ScenarioRecord&) {}
void TScnPlay::FrameAnimationStep() { Mode = PlayRun; }
void TScnPlay::EndFrameAnimation() {}
