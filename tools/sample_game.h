// The sample game: a small visual novel of our own, built from source into an install folder.
//
// Each part of the content is made by its own file:
//   sample_pictures.cpp  backgrounds, event pictures, characters and the rule picture (picture
//                        archive); window pictures, menus, faces, name plates, the cursor (data archive)
//   sample_save_screen.cpp  the save/load screen's save menu and page menus (data archive)
//   sample_sounds.cpp    music tracks, sound effects, menu sounds and voices (generated tones)
//   sample_effects.cpp   the overlay parts and the frame animation (data archive)
//   sample_choices.cpp   the script menus' and buttons' pictures and animation file (data archive)
//   sample_scenario.cpp  the scenario, in Japanese, written with the scenario assembler
//   sample_extras.cpp    the gallery's event pictures and the extras screens' menus
//   sample_settings.cpp  the settings page and the yes/no dialogs
//   sample_movies.cpp    the game's movie and the title's opening movie (MPEG, drawn frame by frame)
//   sample_game.cpp      the archives and files of the install folder
// docs/sample-game.md tells how to extend it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class GlyphSource;
}

namespace sample {

// An archive entry: "folder\name" or a bare name, Shift-JIS.
struct Entry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Shift-JIS bytes of a UTF-8 text.
std::string Sjis(const std::string& utf8);

// A voice of the voice pack as the scenario addresses it.
struct Voice {
  uint32_t offset = 0;
  uint32_t size = 0;
  uint8_t character = 0;  // index into the voice mute bits
};

struct Sounds {
  std::vector<Entry> effects;           // data-archive entries "SE\..."
  std::vector<uint8_t> voicePack;       // "Zarel.VPK"
  std::map<std::string, Voice> voices;  // by the key the scenario uses ("midori01")
  std::vector<uint8_t> music;           // "Zarel.WSM"
};

// Music track numbers.
enum Track : int16_t { kTrackTitle = 1, kTrackMorning = 2, kTrackEvening = 3 };

Sounds MakeSounds();

// Picture-archive entries ("BG\...", "EV\...", "CH\...", "SYS\...", "RULE\...").
std::vector<Entry> MakePictureArchive(platform::GlyphSource* glyphs);
// Data-archive pictures: "DATA\MainWin.bmp", "DATA\N_SEL.BMP", the menus' picture sets,
// "NAMES.mbf", "FACE\....bmp" and "DATA\Cursor.bal".
std::vector<Entry> MakeDataPictures(platform::GlyphSource* glyphs);
// The extras (tools/sample_extras.cpp): the event pictures "EV\ev01" .. of the gallery
// (picture archive), and the picture sets of the gallery, the music room and the recollection
// (data archive).
std::vector<Entry> MakeEventPictures(platform::GlyphSource* glyphs);
std::vector<Entry> MakeExtrasMenus(platform::GlyphSource* glyphs);
// The save/load screen's menus: "DATA\SaveMenu.mbf" and "DATA\ファイルP1.mbf".."DATA\ファイルP12.mbf".
std::vector<Entry> MakeSaveScreenMenus(platform::GlyphSource* glyphs);
// The settings page "DATA\コンフィグ.mbf" and the yes/no dialogs "DATA\終了ダイアログ.mbf" and
// "DATA\タイトルダイアログ.mbf" (tools/sample_settings.cpp, data archive).
std::vector<Entry> MakeSettingsMenus(platform::GlyphSource* glyphs);
// Data-archive entries of the overlay parts and the frame animation: "PAnm\蛍.bal" (a sprite
// animation part), "花.mbf" (a picture part, preloaded) and "ANIM\開花" (a frame animation).
std::vector<Entry> MakeEffectData();
// What the choices and script menus show (tools/sample_choices.cpp, data archive): the
// bookshelf menu "DATA\本棚.mbf", the answers "DATA\約束.mbf", the back room's animation file
// "DATA\種" and the picture buttons "DATA\じょうろ.mbf" and "DATA\きりふき.mbf".
std::vector<Entry> MakeChoiceData(platform::GlyphSource* glyphs);
// Scenario-archive entries: the scenario files and the name tables "FlgTbl" and "RegTbl".
std::vector<Entry> MakeScenario(const Sounds& sounds);

// The name of the first scenario file, which the game starts.
std::string FirstScenarioFile();

// Writes the two movies "zarel_op.mpg" and "selka_op.mpg" into the folder, each whole or not at all.
bool WriteMovies(const std::string& folder, std::string& error);

// A file written whole or not at all: `write` makes a temporary file beside `path` (false when
// it could not), which is then renamed over `path`. On failure nothing is left behind and
// `error` says what went wrong.
bool WriteWhole(const std::filesystem::path& path, const std::function<bool(const std::filesystem::path& temp)>& write,
                std::string& error);

// Writes the install folder: "Zarel.scb", "Zarel.arc", "Zarel.BMX", "Zarel.VPK", "Zarel.WSM" and
// the two movies.
// Each file is written to a temporary name and renamed, so a failure leaves no half-written file.
// False with a reason in `error` when a file cannot be written.
bool BuildSampleGame(const std::string& folder, std::string& error);

}  // namespace sample
