// Temporary folders for tests, benchmarks and fuzz targets, the current folder kept across a run
// of the program (which makes its install folder the current one), and the install record that
// points the program at a folder.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

// A new folder /tmp/<prefix>-XXXXXX, removed with all it holds when the object goes. Path() is
// empty when the folder could not be made.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "zarel") {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  bool Made() const { return !path_.empty(); }
  // The path of a name inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The current folder when the object was made; Restore goes back to it.
class CurrentFolder {
 public:
  CurrentFolder() {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) path_ = cwd;
  }
  bool Known() const { return !path_.empty(); }
  bool Restore() const { return !path_.empty() && ::chdir(path_.c_str()) == 0; }

 private:
  std::string path_;
};

// Install.ini recording the game's install folder (ゆめみどり in UTF-8 is the key of the entry).
inline bool WriteInstallIni(const std::string& iniPath, const std::string& folder) {
  std::ofstream out(iniPath);
  out << "[Folder]\n\xe3\x82\x86\xe3\x82\x81\xe3\x81\xbf\xe3\x81\xa9\xe3\x82\x8a=" << folder << "\n";
  return bool(out);
}

// A temporary install of the game: the folder root/game recorded in root/Install.ini, with the
// current folder kept to go back to.
struct TempInstall {
  explicit TempInstall(const std::string& prefix) : folder(prefix) {}
  // The install folder made and recorded; false when anything failed.
  bool Make() const {
    std::error_code ec;
    std::filesystem::create_directories(install, ec);
    return cwd.Known() && folder.Made() && !ec && WriteInstallIni(ini, install);
  }

  TempFolder folder;
  CurrentFolder cwd;
  const std::string root = folder.Path(), install = root + "/game", ini = root + "/Install.ini";
};

}  // namespace testsupport
