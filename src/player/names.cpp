// Speaker name plates and faces.
#include "player/scnplay.h"

void TScnPlay::DoSpeakerRecord(const ScenarioRecord&) {}
