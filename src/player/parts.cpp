// Overlay parts drawn over the screen.
#include "player/scnplay.h"

void TScnPlay::DoPartRecord(const ScenarioRecord&) {}
