// Music, sound effects and voices.
#include <cstring>

#include "player/scnplay.h"

void TScnPlay::DoSoundRecord(const ScenarioRecord&) {}
void TScnPlay::DoMusicRecord(const ScenarioRecord&) {}
void TScnPlay::DoVoiceRecord(const ScenarioRecord&) {}
void TScnPlay::StopAllSound() {}
void TScnPlay::StopVoice() {}
bool TScnPlay::IsVoicePlaying() { return false; }
void TScnPlay::ClearVoiceReference() { std::memset(VoiceRef, 0, sizeof VoiceRef); }
