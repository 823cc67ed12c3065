// Typing of text lines into the message window.
#include "player/scnplay.h"

// Until lines are typed glyph by glyph, a line ends at once and the records go on.
void TScnPlay::TypingStep() { Mode = PlayRun; }
void TScnPlay::StartTextLine(tagWINPAGE*) {}
void TScnPlay::FreeLinkWords() {}
