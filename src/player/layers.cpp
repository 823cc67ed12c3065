// Work surfaces, picture layers and the scene.
#include "player/scnplay.h"

void TScnPlay::CreateWorkSurfaces() {}
void TScnPlay::DoLayerRecord(const ScenarioRecord&) {}
void TScnPlay::DrawBgOverScreen() {}
void TScnPlay::ClearScene() { WindowShown = false; }
void TScnPlay::FreeSceneAnimations() {}
void TScnPlay::PreloadSet(const std::string&) {}
void TScnPlay::ReleaseSet(const std::string&) {}
void TScnPlay::ReleasePreloadedSets() { PreloadedSets.clear(); }
void TScnPlay::MoveLayer(const ScenarioRecord&) {}
void TScnPlay::MoveLayerStep() { Mode = ReturnMode; }
void TScnPlay::LayerSwap() {}
