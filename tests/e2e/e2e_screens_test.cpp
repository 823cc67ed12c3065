// The settings page and the yes/no dialogs on the sample game, through the main routine and the
// real window: from the title the settings open, a few settings are clicked, the back-to-title
// question is answered no, the page closes back to the title; the exit question is answered no
// (the title stays), then yes, which ends the program. The settings file written at the end
// holds the clicked values.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "resources/dibunit.h"
#include "shell/main.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"

namespace {

using e2e::RecordingSound;
using e2e::SampleGameRun;
using e2e::ScriptedWindow;

// The centre of an item's normal picture, where a click lands on it.
bool Centre(TMenuMan* menu, int index, int& x, int& y) {
  const TDIBUnit* n = menu ? menu->GetNormalPicture(index) : nullptr;
  if (!n) return false;
  x = n->X + n->Width / 2;
  y = n->Y + n->Height / 2;
  return true;
}

bool Checked(TMenuMan* menu, const char* name) { return menu && menu->IsItemChecked(menu->IndexOfItem(name)); }

TEST_F(SampleGameRun, SettingsAndDialogsFromTheTitle) {
  e2e::Program run(root);
  ScriptedWindow& window = run.window;
  FakeMessageBoxes& messages = run.messages;

  // Each step waits until the game is where it expects, then clicks one item (a move onto it
  // first: menus act on the item under the pointer). A step that never comes ends the run.
  struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<TMenuMan*()> menu;
    std::function<int(TMenuMan*)> item;
  };
  TMainForm*& f = MainForm;
  auto title = [&] { return f->FMode == smTitle && f->FSubState == 3 && f->FTitleMenu && !f->FTitleMenu->Locked; };
  auto settings = [&] { return f->FMode == smSettings && f->FSettingsMenu != nullptr; };
  auto dialog = [&] { return f->FMode == smDialog && f->FDialog != nullptr; };
  auto titleMenu = [&] { return f->FTitleMenu.get(); };
  auto settingsMenu = [&] { return f->FSettingsMenu.get(); };
  auto dialogMenu = [&] { return f->FDialog.get(); };
  auto index = [](int i) { return [i](TMenuMan*) { return i; }; };
  auto named = [](const char* name) { return [name](TMenuMan* m) { return m->IndexOfItem(name); }; };
  constexpr int kSettingsItem = 3, kExitItem = 5, kYes = 0, kNo = 1;

  std::deque<Step> steps = {
      {"title: settings", title, titleMenu, index(kSettingsItem)},
      {"settings: slowest text", settings, settingsMenu, named("speed_01")},
      {"settings: music volume 4", settings, settingsMenu, named("sound_04")},
      {"settings: longest auto wait", settings, settingsMenu, named("wait_10")},
      {"settings: effects off", settings, settingsMenu, named("effect1_off")},
      {"settings: back to title?", settings, settingsMenu, named("select_04")},
      {"title dialog: no", dialog, dialogMenu, index(kNo)},
      {"settings: close", settings, settingsMenu, named("select_01")},
      {"title: exit", title, titleMenu, index(kExitItem)},
      {"exit dialog: no", dialog, dialogMenu, index(kNo)},
      {"title: exit again", title, titleMenu, index(kExitItem)},
      {"exit dialog: yes", dialog, dialogMenu, index(kYes)},
  };
  std::vector<std::string> done;
  // What the page showed: the check marks on opening and after the clicks.
  bool openedWithDefaults = false, marksMoved = false, saveDisabled = false;
  int lastClick = -10;
  constexpr int kMaxFrames = 3000;
  window.afterFrame = [&](int frame) {
    if (!f || !f->FPlayer) return;
    if (frame >= kMaxFrames) {
      window.PushClose();  // the scripted box answers the platform's question
      return;
    }
    if (steps.empty() || frame < lastClick + 2) return;  // a click is acted on by the next frame
    const Step& s = steps.front();
    if (!s.ready()) return;
    TMenuMan* menu = s.menu();
    if (done.size() == 1) {
      openedWithDefaults = Checked(menu, "speed_03") && Checked(menu, "sound_07") && Checked(menu, "wait_04") &&
                           Checked(menu, "effect1_on") && Checked(menu, "screen_01");
      saveDisabled = !menu->IsItemEnabled(menu->IndexOfItem("select_02"));
    }
    if (done.size() == 5)
      marksMoved = Checked(menu, "speed_01") && !Checked(menu, "speed_03") && Checked(menu, "sound_04") &&
                   !Checked(menu, "sound_07") && Checked(menu, "wait_10") && Checked(menu, "effect1_off") &&
                   !Checked(menu, "effect1_on");
    int x = 0, y = 0;
    ASSERT_TRUE(Centre(menu, s.item(menu), x, y)) << s.what;
    window.PushMove(x, y);
    window.PushClick(x, y);
    done.push_back(s.what);
    steps.pop_front();
    lastClick = frame;
  };

  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_TRUE(steps.empty()) << "stopped before: " << steps.front().what;
  EXPECT_LT(window.frames, kMaxFrames);
  // Every set was found, and a yes in the exit dialog asks nothing more.
  for (const auto& m : messages.shown) ADD_FAILURE() << "message: " << m.text;
  EXPECT_TRUE(openedWithDefaults);
  EXPECT_TRUE(saveDisabled);
  EXPECT_TRUE(marksMoved);

  std::ifstream in(root + "/game/Saves/ZarelX.SAV", std::ios::binary);
  const std::vector<uint8_t> sys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(sys.size(), sysfile::kSize);
  using namespace sysfile;
  EXPECT_EQ(sys[kMessageSpeedOffset], 3);                      // speed_01, three frames a character
  EXPECT_EQ(platform::GetU16(sys.data() + kBgmVolumeOffset), 33);  // sound_04
  EXPECT_EQ(platform::GetU16(sys.data() + kAutoWaitOffset), 90);   // wait_10
  EXPECT_EQ(sys[kSoundOffOffset], kEffectsOff);                    // only the effects
  EXPECT_EQ(platform::GetU16(sys.data() + kSeVolumeOffset), 70);   // untouched
}

}  // namespace
