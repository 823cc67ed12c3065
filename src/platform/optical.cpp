/*
 * Finds discs by reading the mount table afresh on each call to Roots(), so a disc mounted later
 * shows up on the next call. ParseMountInfo() picks the optical lines and undoes their escapes;
 * Roots() then sorts, drops duplicates, converts to Shift-JIS and adds the closing slash. A table
 * that cannot be opened gives no roots.
 */
#include "platform/optical.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/sjis.h"

namespace platform {
namespace {

// Mount points escape space, tab, newline and backslash as \ooo.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a space. Limiting the first digit to 3 keeps the
    // value within a byte; a backslash without three such digits is copied as it is.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
        s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> MountedOpticalDrives::ParseMountInfo(const std::string& text) {
  std::vector<std::string> points;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // id parent major:minor root mount-point options [optional fields...] - fstype source super-options
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string w;
    while (fields >> w) f.push_back(w);
    // The number of optional fields varies, so type and source are found from the dash, not by a
    // fixed index.
    auto dash = std::find(f.begin(), f.end(), "-");
    if (f.size() < 5 || dash == f.end() || dash - f.begin() < 5 || f.end() - dash < 3) continue;
    const std::string& type = dash[1];
    const std::string& source = dash[2];
    if (type == "iso9660" || type == "udf" || source.compare(0, 7, "/dev/sr") == 0) points.push_back(Unescape(f[4]));
  }
  return points;
}

std::vector<std::string> MountedOpticalDrives::Roots() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> points = ParseMountInfo(text.str());
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  std::vector<std::string> roots;
  for (const std::string& p : points) {
    std::string root = Utf8ToSjis(p);
    // A byte test is enough in Shift-JIS: '/' is 0x2F and trail bytes start at 0x40.
    if (root.empty() || root.back() != '/') root += '/';
    roots.push_back(root);
  }
  return roots;
}

}  // namespace platform
