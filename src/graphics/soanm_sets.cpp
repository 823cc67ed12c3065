// The compositor's list of picture sets, looked up by the file-name part of their entry names.
#include <algorithm>

#include "graphics/dibbox.h"
#include "resources/bal.h"
#include "resources/mbf.h"

namespace {

bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// What follows the last backslash that is not the second byte of a two-byte character.
std::string FileNamePart(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const uint8_t c = uint8_t(path[i]);
    if (IsLeadByte(c))
      ++i;
    else if (c == '\\')
      start = i + 1;
  }
  return path.substr(std::min(start, path.size()));
}

}  // namespace

TMBF* TDIBBox::AddMBF(const std::string& path, int handle, const std::string& name) {
  auto* set = new TMBF();
  set->Load(path, handle);
  set->Name = FileNamePart(name);
  MBFList.push_back(AdoptOwned(set));
  return set;
}

TMBF* TDIBBox::FindMBF(const std::string& name) {
  for (auto& set : MBFList)
    if (SameTextIgnoringCase(set->Name, name)) return set.get();
  return nullptr;
}

void TDIBBox::DeleteMBF(TMBF* set) {
  auto it = std::find_if(MBFList.begin(), MBFList.end(), [set](const Owned<TMBF>& s) { return s.get() == set; });
  if (it != MBFList.end()) MBFList.erase(it);
}
