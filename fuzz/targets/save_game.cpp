// Save files loaded into a player as the program has it: a compositor with the built-in text
// layouts, and the sample game's scenario, picture and data archives, so that the load reaches
// the layers, script menus, message windows, parts and buttons it redraws. The seeds are saves
// of the sample game at its waits; a few frames run after each load.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "platform/files.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "sample_game.h"
#include "screens/title.h"
#include "seeds.h"
#include "support/fake_glyphs.h"
#include "support/fake_messages.h"
#include "support/fake_sound.h"

namespace {

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

// The sample game in a folder of this run, removed at its end: a copy of the one the build made
// (ZAREL_SAMPLE_GAME), or built here when there is none.
struct BuiltGame {
  std::string dir = "/tmp/zarel_fuzz_save_game_" + std::to_string(::getpid());
  BuiltGame() {
    std::error_code ec;
    const std::filesystem::path built(ZAREL_SAMPLE_GAME);
    if (std::filesystem::is_regular_file(built / "Zarel.scb", ec)) {
      std::filesystem::copy(built, dir, std::filesystem::copy_options::recursive, ec);
      if (!ec) return;
      std::filesystem::remove_all(dir, ec);
    }
    std::string error;
    if (!sample::BuildSampleGame(dir, error)) dir.clear();
  }
  ~BuiltGame() {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
};

const std::string& Folder() {
  static const BuiltGame game;
  return game.dir;
}

// A player on a compositor, with the sample game's archives, as the program sets it up.
struct Game {
  FakeMessageBoxes messages;
  FakeSoundLibrary sound;
  FakeGlyphs glyphs;
  std::unique_ptr<TDIBBox> box;
  std::unique_ptr<TScnPlay> player;

  Game() {
    glyphs.fallback = FakeGlyphs::Block(8, 8, 63, 1, 14, 10);
    box = std::make_unique<TDIBBox>();
    box->Glyphs = &glyphs;
    box->CreateScreen(800, 600);
    player = std::make_unique<TScnPlay>();
    player->Messages = &messages;
    player->Sound = &sound;
    player->AttachBox(box.get());
    const std::string dir = Folder();
    player->ScenarioArchive = std::make_unique<TArcLoad>(&messages);
    player->ScenarioArchive->Open(dir + "/Zarel.scb");
    player->LoadFlagTables();
    player->PictureArchive = std::make_unique<TArcLoad>(&messages);
    player->PictureArchive->Open(dir + "/Zarel.BMX");
    player->DataArchive = std::make_unique<TArcLoad>(&messages);
    player->DataArchive->Open(dir + "/Zarel.arc");
    box->CreateBuiltInLayouts(kGothic, player->DataArchive.get());
    player->OnHostCommand = [](const std::string&) { return 0; };
    player->OnMovie = [](const std::string&) { return 0; };
    player->OnFileChange = [](const std::string&) { return 0; };
    player->OnScenarioEnd = [](int32_t) {};
    player->RecordsPerStep = 256;
  }
  ~Game() {
    player.reset();  // before the compositor, which owns the units it hands out
    box.reset();
  }
  void Frames(int count, bool click) {
    for (int i = 0; i < count; ++i) {
      if (click && i % 3 == 2) {
        player->MouseDown(0, 0, 400, 300);
        player->MouseUp(0, 0, 400, 300);
      }
      player->Step(true);
      sound.Clear();
      glyphs.calls.clear();
    }
  }
};

// Saves of the sample game taken at several points of its first scene.
std::vector<std::vector<uint8_t>> Seeds() {
  std::vector<std::vector<uint8_t>> seeds;
  if (Folder().empty()) return seeds;
  Game game;
  if (!game.player->StartScenario(titlescreen::kFirstScenario)) return seeds;
  for (int point = 0; point < 6 && game.player->Running; ++point) {
    game.Frames(40, true);
    game.player->CaptureScreen();
    game.player->BuildSaveImage();
    seeds.push_back(game.player->SaveImage);
  }
  return seeds;
}

}  // namespace

ZAREL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (Folder().empty()) return 0;
  static Game* game = new Game;  // kept for the whole run, as the program keeps its player
  const std::string file = Folder() + "/f.Sav";
  if (!platform::WriteFileAtomic(file, data, size)) return 0;
  if (game->player->LoadGame(file)) game->Frames(8, true);
  game->messages.shown.clear();
  return 0;
}
