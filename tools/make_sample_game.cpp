// Builds the sample game's install folder: make_sample_game <folder>.
// For now the data files are present and valid but hold next to nothing: the scenario archive
// its two name tables, the data archive the menu sounds, the message window's pictures and an
// empty cursor animation; the game's content comes later.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/arcg_writer.h"
#include "support/bal_writer.h"
#include "support/picture_writer.h"
#include "support/sound_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_game <install folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "make_sample_game: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  const std::vector<uint8_t> emptyArchive = testsupport::BuildArcg({});
  const std::vector<uint8_t> scenarioArchive =
      testsupport::BuildArcg({{"", "FlgTbl", std::vector<uint8_t>(1, 0)}, {"", "RegTbl", std::vector<uint8_t>(1, 0)}});
  testsupport::PictureSpec messageWindow, choicePanel;
  messageWindow.width = 800;
  messageWindow.height = 176;
  messageWindow.pixels.assign(size_t(testsupport::PictureStride(800, 24)) * 176, 0x30);
  choicePanel.width = 360;
  choicePanel.height = 44;
  choicePanel.pixels.assign(size_t(testsupport::PictureStride(360, 24)) * 44, 0x50);
  const std::vector<uint8_t> dataArchive = testsupport::BuildArcg({
      {"SE", "A1_19288", MakeToneWav(880.0, 60)},  // click
      {"SE", "A1_19290", MakeToneWav(660.0, 40)},  // focus
      {"DATA", "MainWin.bmp", testsupport::WriteBM(messageWindow)},
      {"DATA", "N_SEL.BMP", testsupport::WriteBM(choicePanel)},
      {"DATA", "Cursor.bal", balwriter::WriteBal({}, {})},
  });
  struct File {
    const char* name;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"Zarel.scb", scenarioArchive},
      {"Zarel.arc", dataArchive},
      {"Zarel.BMX", emptyArchive},  // picture archive
      {"Zarel.VPK", {}},            // voice pack
      {"Zarel.WSM", WriteMusicFile({})},  // music file
  };
  for (const File& f : files) {
    std::string path = folder + "/" + f.name;
    if (!testsupport::WriteBytes(path, f.bytes)) {
      std::fprintf(stderr, "make_sample_game: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
