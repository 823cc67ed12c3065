// Script menus and host commands. The first script menu ('.20') is the scenario's full menu with
// sounds, focus reports and the gallery and replay filters; the second ('.22') is a plain one.
// Choosing an item of either jumps to the label named like the item; the scenario closes the
// menu itself after the label.
#include "graphics/dibbox.h"
#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "platform/sound.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"

// [length]['>'][command name]: the host's result, -1 without a name or a host.
int32_t TScnPlay::DoHostCommandRecord(const ScenarioRecord& r) {
  if (r.Size() < 3) return -1;
  if (!OnHostCommand) return -1;
  auto f = OnHostCommand;
  return f(r.Str(2));
}

void TScnPlay::MarkPagesNotDrawn() {
  for (tagWINPAGE& page : State.Pages) {
    page.Flags &= ~tagWINPAGE::kDrawn;
    page.FaceName[0] = 0;
  }
  WindowShown = false;
}

void TScnPlay::OpenScriptMenu(const std::string& name) {
  ScriptMenu.reset();  // reports "MenuClose" for the menu it replaces
  ScriptMenuName.clear();
  Owned<TMenuMan> menu = LoadMenu("Data\\" + name);
  if (!menu) return;

  FreeButtons(true);
  State.PartCount = 0;
  State.AnimationCount = 0;
  State.ButtonCount = 0;

  Layout = Box->LayoutCount() > 0 ? Box->LayoutAt(0) : nullptr;
  WindowShown = false;
  WindowDrawn = false;
  if (auto f = OnWindowVisibleChange) f(false);
  Dirty = true;

  menu->Path = name;
  ScriptMenuName = name;  // what a save keeps to open the menu again
  menu->OnSelect = [this](TMenuMan* s, int32_t i) { ScriptMenuSelect(s, i); };
  menu->OnFocus = [this](TMenuMan* s, int32_t i) { ScriptMenuFocus(s, i); };
  menu->OnLeave = [this](TMenuMan* s, int32_t i) { ScriptMenuLeave(s, i); };
  menu->OnDestroy = [this](TMenuMan* m) { ScriptMenuClose(m); };
  menu->OnSound = [this](TMenuMan* s, int32_t e) { ScriptMenuSound(s, e); };
  ScriptMenu = std::move(menu);

  if (GalleryMode) DisableUnseenCgItems();
  if (ReplayMode) DisableUnseenScenarioItems();

  TMenuMan* m = ScriptMenu.get();
  TDIBUnit* back = m->GetBackground();
  if (back && Bg && back->Width >= Bg->Width && back->Height >= Bg->Height) {
    // A menu that covers the whole screen: the scene and its windows are gone.
    MarkPagesNotDrawn();
    State.UsedLayerCount = 0;
    Box->DrawUnit(Work, back, back->X, back->Y);
  } else if (back) {
    Box->CopyUnit(Work, Bg);
    m->DrawTarget = Bg;  // the menu's own background is composed over the scene
  } else {
    Box->CopyUnit(Work, Bg);
    MarkPagesNotDrawn();
    State.UsedLayerCount = 0;
    m->SetBackground(Bg);
  }

  // The hit test may report a focus whose handler replaces the menu: look it up again after.
  m->HitTest(PointerX, PointerY);
  if (ScriptMenu) ScriptMenu->Draw();
  Present();
}

void TScnPlay::CloseScriptMenu() {
  if (ScriptMenu) {
    if (Box) {
      Box->CopyUnit(Bg, Work);
      DrawBgOverScreen();
    }
    ScriptMenu.reset();
  }
  ScriptMenuName.clear();
  MenuValue = 0;
  if (auto f = OnMenuValue) f(0);
}

void TScnPlay::OpenScriptMenu2(const std::string& name) {
  ScriptMenu2.reset();
  if (!Box || !DataArchive || !DataArchive->Find(name)) return;
  Dirty = true;
  const int handle = DataArchive->Handle;
  DataArchive->Detach();  // the set's loader closes the handle
  ScriptMenu2 = MakeOwned<TMenuMan>(Box);
  TMenuMan* m = ScriptMenu2.get();
  m->Load(DataArchive->Path, handle);
  m->Path = name;
  m->OnSelect = [this](TMenuMan* s, int32_t i) { ScriptMenu2Select(s, i); };
  if (TDIBUnit* back = m->GetBackground()) {
    State.UsedLayerCount = 0;
    Box->DrawUnit(Bg, back, back->X, back->Y);
    DrawBgOverScreen();
    ClearLayers();
  }
  m->HitTest(PointerX, PointerY);
  Present();
}

void TScnPlay::CloseScriptMenu2() { ScriptMenu2.reset(); }

void TScnPlay::RedrawScriptMenus() {
  if (ScriptMenu) ScriptMenu->Draw();
  if (ScriptMenu2) ScriptMenu2->Draw();
}

void TScnPlay::DeleteScriptMenus() {
  ScriptMenu.reset();
  ScriptMenuName.clear();
  ScriptMenu2.reset();
}

void TScnPlay::CheckMenuItem(const std::string& name) {
  if (!ScriptMenu) return;
  const int32_t i = ScriptMenu->IndexOfItem(name);
  if (i >= 0) ScriptMenu->SetItemChecked(i, true);
}

// "ALL" unchecks every item, "*" and a prefix every item whose name begins with it.
void TScnPlay::UncheckMenuItems(const std::string& name) {
  if (!ScriptMenu || name.empty()) return;
  TMenuMan& m = *ScriptMenu;
  if (name == "ALL" || name[0] == '*') {
    const std::string prefix = name == "ALL" ? std::string() : name.substr(1);
    for (int32_t i = 0; i < m.ItemCount(); ++i)
      if (m.GetItemName(i).compare(0, prefix.size(), prefix) == 0) m.SetItemChecked(i, false);
    return;
  }
  const int32_t i = m.IndexOfItem(name);
  if (i >= 0) m.SetItemChecked(i, false);
}

void TScnPlay::DisableMenuItem(const std::string& name) {
  if (!ScriptMenu) return;
  const int32_t i = ScriptMenu->IndexOfItem(name);
  if (i >= 0) ScriptMenu->SetItemEnabled(i, false);
}

void TScnPlay::DrawMenuPart(const std::string& name) {
  if (ScriptMenu) ScriptMenu->DrawPartOnBackground(name);
}

// The item's name is the label; "CANCEL" and "all" come from a cancel and an empty menu. A name
// without a label leaves the read position where it was.
void TScnPlay::ScriptMenuSelect(TMenuMan*, int32_t) {
  if (!ScriptMenu) return;
  const std::string target = ScriptMenu->LastName;
  JumpTo(target);
  Mode = PlayWaitClick;
  Advance();
}

void TScnPlay::ScriptMenuFocus(TMenuMan*, int32_t) {
  if (auto f = OnHostCommand) f("MenuFocus");
}

void TScnPlay::ScriptMenuLeave(TMenuMan*, int32_t) {
  if (auto f = OnHostCommand) f("MenuUnFocus");
}

void TScnPlay::ScriptMenuClose(TMenuMan*) {
  if (auto f = OnHostCommand) f("MenuClose");
}

void TScnPlay::ScriptMenuSound(TMenuMan*, int32_t event) {
  if (!Sound) return;
  if (event == msChosen) Sound->RV_PlayStaticWav("click", kMenuSoundVolume);
  if (event == msFocus) Sound->RV_PlayStaticWav("focus", kMenuSoundVolume);
}

void TScnPlay::ScriptMenu2Select(TMenuMan*, int32_t) {
  if (!ScriptMenu2) return;
  const std::string target = ScriptMenu2->LastName;
  DrawBgOverScreen();
  JumpTo(target);
  Mode = PlayWaitClick;
  Advance();
}

Owned<TMenuMan> TScnPlay::LoadMenu(const std::string& name) {
  if (!Box || !DataArchive || !DataArchive->Find(name)) return nullptr;
  const int handle = DataArchive->Handle;
  DataArchive->Detach();  // the set's loader closes the handle
  auto menu = MakeOwned<TMenuMan>(Box);
  menu->Load(DataArchive->Path, handle);
  return menu;
}
