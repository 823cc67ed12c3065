// An install folder made the current folder, beside files that lie outside it, and the names a
// hostile game could use to reach them or to hold the program up: a climb out with "..", an
// absolute path, links that lead out, a FIFO, a folder. Each of them must read as a missing file.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

class HostileFolder {
 public:
  struct Name {
    std::string kind;  // what the name is, for failure messages
    std::string game;  // the name as game data gives it (backslashes)
    bool out;          // it leads out of the folder (else it is inside but no regular file)
  };

  // `file` is the name of the file the game would look for; every hostile name ends in it or
  // stands in its place.
  explicit HostileFolder(const std::string& file = "voice.wav") : file_(file) {
    char tmpl[] = "/tmp/zarel-hostile-XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    root = tmpl;
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) oldCwd = cwd;
    install = root + "/game";
    const std::string outside = root + "/outside";
    std::filesystem::create_directories(install + "/fifo");
    std::filesystem::create_directories(install + "/folder/" + file);
    std::filesystem::create_directories(outside);
    Write(outside + "/" + file, "outside");
    Write(root + "/" + file, "beside");
    ::symlink(outside.c_str(), (install + "/linkdir").c_str());
    ::symlink((outside + "/" + file).c_str(), (install + "/linkfile").c_str());
    ::symlink(("../outside/" + file).c_str(), (install + "/relink").c_str());
    ::mkfifo((install + "/fifo/" + file).c_str(), 0600);
    if (::chdir(install.c_str()) != 0) install.clear();
  }
  ~HostileFolder() {
    if (!oldCwd.empty() && ::chdir(oldCwd.c_str()) != 0) std::abort();
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  HostileFolder(const HostileFolder&) = delete;
  HostileFolder& operator=(const HostileFolder&) = delete;

  bool Ready() const { return !install.empty(); }

  // Names that must all be refused as missing; each reaches a file or a folder that exists.
  std::vector<Name> Names() const {
    return {
        {"parent", "..\\" + file_, true},
        {"parent inside", "folder\\..\\..\\" + file_, true},
        {"absolute", root + "/outside/" + file_, true},
        {"absolute backslash", "\\" + root.substr(1) + "\\outside\\" + file_, true},
        {"folder link out", "linkdir\\" + file_, true},
        {"file link out", "linkfile", true},
        {"relative link out", "relink", true},
        {"fifo", "fifo\\" + file_, false},
        {"folder", "folder\\" + file_, false},
    };
  }

  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  std::string root, install, oldCwd;

 private:
  std::string file_;
};

}  // namespace testsupport
