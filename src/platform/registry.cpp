/*
 * Looks up single values in a small ini file, reading it again on each ReadString(), so an edit
 * counts from the next call. The reader remembers the current section as it walks the lines and
 * stops at the first matching key.
 */
#include "platform/registry.h"

#include <cstdlib>
#include <fstream>

#include "platform/sjis.h"

namespace platform {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string InstallIniPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG specification asks, and HOME decides
  // instead.
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return std::string();
    base = std::string(home) + "/.config";
  }
  return base + "/Hollowfern/Install.ini";
}

std::string RegIniFile::ReadString(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return fallback;
  // The file is UTF-8, so the wanted names are converted once and compared in that form, case
  // included.
  const std::string wantSection = SjisToUtf8(section);
  const std::string wantKey = SjisToUtf8(key);
  std::string line, current;
  bool first = true;
  while (std::getline(in, line)) {
    if (first && line.compare(0, 3, "\xef\xbb\xbf") == 0) line.erase(0, 3);  // a byte-order mark
    first = false;
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      // An unclosed heading resets the section to empty, so the keys below it do not count towards
      // the section before.
      current = close == std::string::npos ? std::string() : Trim(t.substr(1, close - 1));
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos || current != wantSection) continue;
    // The split is at the first '=', so "a = b=c" gives key "a" and value "b=c".
    if (Trim(t.substr(0, eq)) == wantKey) return Utf8ToSjis(Trim(t.substr(eq + 1)));
  }
  return fallback;
}

}  // namespace platform
