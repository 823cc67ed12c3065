// Script menus and host commands.
#include "menus/tmenuman.h"
#include "player/scnplay.h"

// [length]['>'][command name]: the host's result, -1 without a name or a host.
int32_t TScnPlay::DoHostCommandRecord(const ScenarioRecord& r) {
  if (r.Size() < 3) return -1;
  if (!OnHostCommand) return -1;
  auto f = OnHostCommand;
  return f(r.Str(2));
}

void TScnPlay::OpenScriptMenu(const std::string&) {}
void TScnPlay::CloseScriptMenu() {
  MenuValue = 0;
  if (auto f = OnMenuValue) f(0);
}
void TScnPlay::OpenScriptMenu2(const std::string&) {}
void TScnPlay::CloseScriptMenu2() {}
void TScnPlay::RedrawScriptMenus() {}
void TScnPlay::DeleteScriptMenus() {}
void TScnPlay::CheckMenuItem(const std::string&) {}
void TScnPlay::UncheckMenuItems(const std::string&) {}
void TScnPlay::DisableMenuItem(const std::string&) {}
void TScnPlay::DrawMenuPart(const std::string&) {}

Owned<TMenuMan> TScnPlay::LoadMenu(const std::string& name) {
  if (!Box || !DataArchive || !DataArchive->Find(name)) return nullptr;
  const int handle = DataArchive->Handle;
  DataArchive->Detach();  // the set's loader closes the handle
  auto menu = MakeOwned<TMenuMan>(Box);
  menu->Load(DataArchive->Path, handle);
  return menu;
}
