// The install-folder entry. Where the game was registered under "Software\Hollowfern\Install",
// section "Folder", the entry lives in $XDG_CONFIG_HOME/Hollowfern/Install.ini (default ~/.config),
// a UTF-8 file of [sections] and key=value lines.
#pragma once

#include <string>

namespace platform {

// The path of Install.ini for this user; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string InstallIniPath();

class RegIniFile {
 public:
  explicit RegIniFile(std::string iniPath) : path_(std::move(iniPath)) {}
  // The value of `key` in `section` (both Shift-JIS), converted to Shift-JIS; `fallback` when the
  // file, the section or the key is missing.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;

 private:
  std::string path_;
};

}  // namespace platform
