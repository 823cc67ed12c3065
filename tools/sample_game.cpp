// The install folder of the sample game: its five data files and two movies, each written whole or not at all.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/glyphs.h"
#include "platform/sjis.h"
#include "sample_game.h"
#include "support/arcg_writer.h"

namespace sample {

namespace {

// Makes the sample game's install folder by building all archive bytes in memory before writing
// any of them. The Make functions return named entries, BuildSampleGame gathers these into
// scenario, data and picture lists, and Archive packs each list. WriteBytes then passes the bytes
// through WriteWhole, which the movies use too. A failure travels up as false with its text in the
// caller's error string, and the first one ends the build.
std::vector<uint8_t> Archive(const std::vector<Entry>& entries) {
  std::vector<testsupport::ArcgEntry> arcg;
  for (const Entry& e : entries) arcg.push_back(testsupport::EntryNamed(e.name, e.bytes));
  return testsupport::BuildArcg(arcg);
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  return WriteWhole(
      path,
      [&](const std::filesystem::path& temp) {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the last buffered bytes, so a full disk shows in the stream state tested
        // next; the destructor would hide it. The file must also be closed before WriteWhole
        // renames it.
        out.close();
        return bool(out);
      },
      error);
}

}  // namespace

bool WriteWhole(const std::filesystem::path& path, const std::function<bool(const std::filesystem::path& temp)>& write,
                std::string& error) {
  std::filesystem::path temp = path;
  // Appends to the whole name, so "Zarel.arc" becomes "Zarel.arc.part" in the same folder and the
  // rename need not cross file systems.
  temp += ".part";
  std::error_code ec;
  if (!write(temp)) {
    // The error_code overload doesn't throw if the writer failed before creating the file.
    std::filesystem::remove(temp, ec);
    error = "cannot write " + temp.string();
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "cannot rename " + temp.string() + " to " + path.string();
    return false;
  }
  return true;
}

std::string Sjis(const std::string& utf8) { return platform::Utf8ToSjis(utf8); }

bool BuildSampleGame(const std::string& folder, std::string& error) {
  try {
    std::error_code ec;
    // Returns false for a folder that already exists, so ec decides, not the result.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot create " + folder;
      return false;
    }
    std::unique_ptr<platform::GlyphSource> glyphs = platform::CreateFontGlyphs();
    // Made once: the scenario addresses voices by offset and size within this same voice pack.
    const Sounds sounds = MakeSounds();

    std::vector<Entry> data = MakeDataPictures(glyphs.get());
    const std::vector<Entry> extras = MakeExtrasMenus(glyphs.get());
    data.insert(data.end(), extras.begin(), extras.end());
    const std::vector<Entry> settings = MakeSettingsMenus(glyphs.get());
    data.insert(data.end(), settings.begin(), settings.end());
    std::vector<Entry> pictures = MakePictureArchive(glyphs.get());
    const std::vector<Entry> events = MakeEventPictures(glyphs.get());
    pictures.insert(pictures.end(), events.begin(), events.end());
    const std::vector<Entry> saveScreen = MakeSaveScreenMenus(glyphs.get());
    data.insert(data.end(), saveScreen.begin(), saveScreen.end());
    data.insert(data.end(), sounds.effects.begin(), sounds.effects.end());
    const std::vector<Entry> choices = MakeChoiceData(glyphs.get());
    data.insert(data.end(), choices.begin(), choices.end());
    const std::vector<Entry> effects = MakeEffectData();
    data.insert(data.end(), effects.begin(), effects.end());

    const std::filesystem::path dir(folder);
    struct File {
      const char* name;
      std::vector<uint8_t> bytes;
    };
    // A throw while assembling or packing happens here, before any file is replaced.
    const File files[] = {
        {"Zarel.scb", Archive(MakeScenario(sounds))},
        {"Zarel.arc", Archive(data)},
        {"Zarel.BMX", Archive(pictures)},
        {"Zarel.VPK", sounds.voicePack},
        {"Zarel.WSM", sounds.music},
    };
    // If "Zarel.BMX" fails, the .scb and .arc before it stay replaced and the later files are not
    // attempted.
    for (const File& f : files)
      if (!WriteBytes(dir / f.name, f.bytes, error)) return false;
    return WriteMovies(folder, error);
  } catch (const std::exception& e) {  // a record too long for the assembler, or no memory
    error = e.what();
    return false;
  }
}

}  // namespace sample
