// The compositor's list of picture sets, looked up by the file-name part of their entry names.
#include <algorithm>

#include "graphics/dibbox.h"
#include "platform/sjis.h"
#include "resources/bal.h"
#include "resources/mbf.h"

TMBF* TDIBBox::AddMBF(const std::string& path, int handle, const std::string& name) {
  auto* set = new TMBF();
  set->Load(path, handle);
  set->Name = platform::SjisFileName(name);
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
