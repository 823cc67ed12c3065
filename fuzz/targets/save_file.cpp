// Save files: arbitrary bytes through the check of a file read back, and through the whole
// load into a player whose scenario archive holds the file the seed names.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "save/save.h"
#include "seeds.h"
#include "support/fake_messages.h"
#include "support/scenario_assembler.h"

namespace {

const std::string& Folder() {
  static const std::string dir = "/tmp/zarel_fuzz_save_" + std::to_string(::getpid());
  return dir;
}

// A real save file: a game that waits for a click in "main", one call deep.
std::vector<std::vector<uint8_t>> Seeds() {
  TScnPlay player;
  player.ScenarioName = "main";
  player.SaveTitle = "seed";
  player.CallStack.push_back({"main", 4});
  player.Mode = PlayClickWait;
  player.BuildSaveImage();
  return {player.SaveImage};
}

FakeMessageBoxes messages;

TScnPlay& Player() {
  static TScnPlay* player = [] {
    ::mkdir(Folder().c_str(), 0700);
    testsupport::ScenarioAssembler a;
    a.Wait(0).Wait(0).End();
    const std::string arc = Folder() + "/s.scb";
    testsupport::WriteScenarioArchive(arc, {{"main", a.Data()}});
    auto* p = new TScnPlay;
    p->ScenarioArchive = std::make_unique<TArcLoad>(&messages);
    p->ScenarioArchive->Open(arc);
    return p;
  }();
  return *player;
}

}  // namespace

ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  save::CheckSaveImage(data, size);
  TScnPlay& player = Player();
  const std::string file = Folder() + "/f.Sav";
  platform::WriteFileAtomic(file, data, size);
  player.LoadGame(file);
  messages.shown.clear();
  return 0;
}
