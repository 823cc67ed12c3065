// Script menus opened, followed, chosen and closed by the scenario, and the item commands.
#include "layers_fixture.h"
#include "menus/tmenuman.h"
#include "support/fake_sound.h"
#include "support/mbf_writer.h"

namespace {

using testsupport::MbfPicture;

// Drives scenario-script menus through an attached player and checks what the player, the screen,
// the host hooks and the sound library show afterwards. A test packs menu sets with Menu, hands
// them to the player's data archive with Data, then opens a menu either from an assembled script
// or by calling the player directly. Click and Move pass input and run one step, so their results
// can be read as soon as they return. Host commands, menu values and sound calls pile up in the
// fixture's members, and a test clears them before the part it wants to measure.
class ScriptMenuTest : public AttachedPlayerTest {
 protected:
  void SetUp() override {
    AttachedPlayerTest::SetUp();
    player->Sound = &sound;
    // Each host command is logged by name in the order it arrives and answered with 0, so tests
    // can compare whole sequences such as focus, unfocus and close.
    player->OnHostCommand = [this](const std::string& name) {
      commands.push_back(name);
      return 0;
    };
    player->OnMenuValue = [this](int32_t v) { values.push_back(v); };
  }

  // Two items "Go" at (30, 40) and "Stay" at (30, 60), 10x10 each, over an optional base.
  std::vector<uint8_t> Menu(std::optional<testsupport::PictureSpec> base = {}) {
    // The prefix gives a picture its role: "N_" is an item's normal look, "F_" its focused look,
    // and "P_" a part that DrawMenuPart finds by the name after the prefix. "Stay" has no focused
    // picture.
    std::vector<MbfPicture> pictures = {
        {"N_Go", testsupport::WriteBM(Solid(10, 10, 24, 0, 0, 200, 30, 40))},
        {"F_Go", testsupport::WriteBM(Solid(10, 10, 24, 0, 200, 0, 30, 40))},
        {"N_Stay", testsupport::WriteBM(Solid(10, 10, 24, 200, 0, 0, 30, 60))},
        {"P_Mark", testsupport::WriteBM(Solid(2, 2, 24, 7, 7, 7, 0, 0))},
    };
    testsupport::MbfOptions options;
    // Without a base the set carries no background of its own, and the menu then draws over the
    // scene already in "Bg".
    if (base) options.base = testsupport::WriteBM(*base);
    return testsupport::WriteMBF(pictures, options);
  }

  void Data(const std::vector<uint8_t>& menu, const std::vector<uint8_t>& menu2 = {}) {
    std::vector<testsupport::ArcgEntry> entries = {{"Data", "Menu.mbf", menu}};
    // An empty second set adds no entry, so tests with one menu get an archive that holds just
    // "Menu.mbf".
    if (!menu2.empty()) entries.push_back({"Data", "Menu2.mbf", menu2});
    player->DataArchive = OpenArchive("data.arc", entries);
  }

  // A press or a move takes effect at the next step.
  void Click(int32_t x, int32_t y) {
    player->MouseDown(0, 0, x, y);
    player->Step(false);
  }
  void Move(int32_t x, int32_t y) {
    player->MouseMove(0, x, y);
    player->Step(false);
  }

  FakeSoundLibrary sound;
  std::vector<std::string> commands;
  std::vector<int32_t> values;
};

TEST_F(ScriptMenuTest, ChosenItemJumpsToItsLabelAndTheScenarioClosesTheMenu) {
  Data(Menu());
  Asm a;
  // "Stay" stands before "Go" and ends in a stop, so flag 1 can be set just by a jump to "Go", and
  // flag 2 would betray a wrong jump or a fall through the choice.
  a.DotText(20, "Menu.mbf").Dot(5).Label("Stay").Flag('+', 2).Stop().Label("Go").Flag('+', 1).MenuValue(7).Dot(21);
  a.Wait(0);
  Run(a);
  ASSERT_NE(player->ScriptMenu, nullptr);
  EXPECT_EQ(player->ScriptMenu->Path, "Menu.mbf");
  EXPECT_EQ(player->Mode, PlayChoice);
  // Point (35, 45) lies inside "Go", which covers 30 to 39 across and 40 to 49 down, so it shows
  // the normal picture's colour.
  EXPECT_EQ(Pixel(nullptr, 35, 45), (std::vector<int>{0, 0, 200}));

  Move(35, 45);
  EXPECT_EQ(player->ScriptMenu->Focus, 0);
  EXPECT_EQ(Pixel(nullptr, 35, 45), (std::vector<int>{0, 200, 0}));  // drawn focused
  EXPECT_EQ(commands, (std::vector<std::string>{"MenuFocus"}));
  EXPECT_EQ(sound.Log("RV_PlayStaticWav"), (std::vector<std::string>{"RV_PlayStaticWav(focus, 50)"}));
  // (200, 200) is outside both items, so the focus is lost and the host is told. The next move
  // takes it back before the press.
  Move(200, 200);
  EXPECT_EQ(commands.back(), "MenuUnFocus");
  Move(35, 45);

  commands.clear();
  sound.Clear();
  Click(35, 45);
  EXPECT_EQ(sound.Log("RV_PlayStaticWav"), (std::vector<std::string>{"RV_PlayStaticWav(click, 50)"}));
  // One step carries the script from the jump through the flag, the menu value and the close to
  // the wait, so all of these can be checked after a single click.
  EXPECT_EQ(player->Flags[1], 1);
  EXPECT_EQ(player->Flags[2], 0);
  EXPECT_EQ(player->ScriptMenu, nullptr);
  EXPECT_EQ(commands, (std::vector<std::string>{"MenuClose"}));
  // The host hears the script's 7 first and then the return to 0.
  EXPECT_EQ(values, (std::vector<int32_t>{7, 0}));
  EXPECT_EQ(player->MenuValue, 0);
  EXPECT_EQ(player->Mode, PlayWaitClick);
}

TEST_F(ScriptMenuTest, MenuWithoutItsOwnBackgroundDrawsOverTheSceneAndClosingRestoresIt) {
  Data(Menu());
  // Fill takes the colour components in the opposite order to Pixel: 50, 60, 70 is read back as
  // 70, 60, 50.
  box.Fill(player->Bg, 50, 60, 70);
  // Layers, a drawn page with a face name and buttons are planted here so that the checks below
  // prove that opening clears them, rather than finding them empty from the start.
  player->State.UsedLayerCount = 3;
  player->State.Pages[0].Flags = tagWINPAGE::kDrawn;
  player->State.Pages[0].FaceName[0] = 'a';
  player->State.ButtonCount = 2;
  player->OpenScriptMenu("Menu.mbf");
  ASSERT_NE(player->ScriptMenu, nullptr);
  EXPECT_EQ(player->ScriptMenu->GetBackground(), player->Bg);
  EXPECT_EQ(player->State.UsedLayerCount, 0);
  EXPECT_EQ(player->State.ButtonCount, 0);
  EXPECT_EQ(player->State.Pages[0].Flags & tagWINPAGE::kDrawn, 0u);
  EXPECT_EQ(player->State.Pages[0].FaceName[0], 0);
  EXPECT_FALSE(player->WindowShown);
  EXPECT_EQ(Pixel(player->Work, 100, 100), (std::vector<int>{70, 60, 50}));  // "Bg" kept in "Work"
  EXPECT_EQ(Pixel(nullptr, 100, 100), (std::vector<int>{70, 60, 50}));

  box.Fill(player->Bg, 1, 1, 1);  // whatever the menu left in "Bg", closing brings "Work" back
  // Closing copies "Work" over "Bg" and redraws. (35, 45) was covered by "Go", so the scene's
  // colour there shows that the item is gone too.
  player->CloseScriptMenu();
  EXPECT_EQ(Pixel(player->Bg, 100, 100), (std::vector<int>{70, 60, 50}));
  EXPECT_EQ(Pixel(nullptr, 35, 45), (std::vector<int>{70, 60, 50}));
}

TEST_F(ScriptMenuTest, BackgroundsLargeAndSmall) {
  struct Case {
    const char* what;
    int32_t w, h;
    // At 800x600 the base hides the whole scene, so the layers can be dropped. A 100x80 panel
    // leaves the scene visible around it, so the layers must survive.
    bool coversScreen;
  } cases[] = {{"whole screen", 800, 600, true}, {"panel", 100, 80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is set up again for each case, so that the panel case does not start from the
    // state the whole-screen case left.
    SetUp();
    Data(Menu(Solid(c.w, c.h, 24, 9, 8, 7)));
    box.Fill(player->Bg, 50, 60, 70);
    player->State.UsedLayerCount = 2;
    player->State.Pages[1].Flags = tagWINPAGE::kDrawn;
    player->OpenScriptMenu("Menu.mbf");
    ASSERT_NE(player->ScriptMenu, nullptr);
    EXPECT_EQ(player->State.UsedLayerCount, c.coversScreen ? 0 : 2);
    EXPECT_EQ(player->State.Pages[1].Flags & tagWINPAGE::kDrawn, c.coversScreen ? 0u : tagWINPAGE::kDrawn);
    // A covering menu has no separate draw target, while a panel is composed into "Bg".
    EXPECT_EQ(player->ScriptMenu->DrawTarget, c.coversScreen ? nullptr : player->Bg);
    // "Work" holds the menu's background, or the scene it is composed over.
    EXPECT_EQ(Pixel(player->Work, 5, 5), c.coversScreen ? (std::vector<int>{9, 8, 7}) : (std::vector<int>{70, 60, 50}));
    EXPECT_EQ(Pixel(nullptr, 5, 5), (std::vector<int>{9, 8, 7}));
    TearDown();
  }
}

TEST_F(ScriptMenuTest, OpeningAgainReplacesTheMenuAndAMissingEntryLeavesNone) {
  Data(Menu());
  player->OpenScriptMenu("Menu.mbf");
  player->OpenScriptMenu("Menu.mbf");
  EXPECT_NE(player->ScriptMenu, nullptr);
  // One close is reported for two openings: the second opening closes the first menu, and the new
  // one stays open.
  EXPECT_EQ(commands, (std::vector<std::string>{"MenuClose"}));

  commands.clear();
  player->OpenScriptMenu("None.mbf");
  // The old menu is closed before the new entry is looked up, so a failed lookup leaves no menu
  // instead of the previous one.
  EXPECT_EQ(player->ScriptMenu, nullptr);
  EXPECT_EQ(commands, (std::vector<std::string>{"MenuClose"}));
  EXPECT_EQ(messages.shown.size(), 1u);  // the archive's missing-entry message
}

TEST_F(ScriptMenuTest, GalleryAndReplayModesDisableWhatWasNotSeen) {
  // "Go" names a picture seen in layer 0 and a scenario file entered; "Stay" neither.
  Pictures({{"", "Go", testsupport::WriteBM(Solid(4, 4, 24, 1, 2, 3))},
            {"", "Stay", testsupport::WriteBM(Solid(4, 4, 24, 1, 2, 3))}});
  Data(Menu());
  // Picture names are compared in upper case, so the check byte is made from "GO" and stored at
  // index 0, the place of "Go" in the picture archive. The scenario mark further down uses the
  // exact name "Go".
  player->CgSeenTable[0] = TScnPlay::SeenCheckByte("GO", 0);
  Asm other;
  other.Wait(0);
  const std::string path = TempPath("seen.scb");
  ASSERT_TRUE(testsupport::WriteScenarioArchive(path, {{"Go", other.Data()}, {"Stay", other.Data()}}));
  player->ScenarioArchive = std::make_unique<TArcLoad>(&messages);
  ASSERT_TRUE(player->ScenarioArchive->Open(path));
  player->MarkScenarioSeen("Go", 0);

  struct Case {
    bool gallery, replay;
    bool goEnabled, stayEnabled;
  } cases[] = {{false, false, true, true}, {true, false, true, false}, {false, true, true, false}};
  // The modes are set before the menu is opened, and it is opened anew for each case. With both
  // modes off, nothing is disabled, seen or not.
  for (const Case& c : cases) {
    player->GalleryMode = c.gallery;
    player->ReplayMode = c.replay;
    player->OpenScriptMenu("Menu.mbf");
    ASSERT_NE(player->ScriptMenu, nullptr);
    EXPECT_EQ(player->ScriptMenu->IsItemEnabled(0), c.goEnabled);
    EXPECT_EQ(player->ScriptMenu->IsItemEnabled(1), c.stayEnabled);
  }
  // A disabled item takes no press: nothing is chosen.
  player->ScriptMenu->HitTest(35, 65);
  // (35, 65) is inside "Stay", which the last case, replay mode, left disabled, so the focus stays
  // at -1.
  EXPECT_EQ(player->ScriptMenu->Focus, -1);
}

TEST_F(ScriptMenuTest, ItemCommandsActOnTheFirstMenu) {
  // Items named so that a prefix and a name containing it further on differ.
  const auto set = testsupport::WriteMBF({
      {"N_opt1", testsupport::WriteBM(Solid(4, 4, 24, 1, 1, 1, 0, 0))},
      {"N_opt2", testsupport::WriteBM(Solid(4, 4, 24, 1, 1, 1, 10, 0))},
      {"N_xopt", testsupport::WriteBM(Solid(4, 4, 24, 1, 1, 1, 20, 0))},
  });
  Data(set);
  struct Case {
    const char* uncheck;
    // "*opt" clears names that begin with "opt", so "xopt" keeps its check. A plain name clears
    // its exact match, "ALL" clears every item, and an empty or unknown name clears none.
    std::vector<bool> checked;  // opt1, opt2, xopt after all three were checked
  } cases[] = {
      {"ALL", {false, false, false}},
      {"*opt", {false, false, true}},
      {"opt2", {true, false, true}},
      {"none", {true, true, true}},
      {"", {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uncheck);
    player->OpenScriptMenu("Menu.mbf");
    // Reopening the menu and checking all three items gives each case the same start. "missing"
    // matches no item and must change nothing.
    for (const char* n : {"opt1", "opt2", "xopt", "missing"}) player->CheckMenuItem(n);
    player->UncheckMenuItems(c.uncheck);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(player->ScriptMenu->IsItemChecked(i), c.checked[size_t(i)]) << i;
  }
  player->DisableMenuItem("opt2");
  EXPECT_FALSE(player->ScriptMenu->IsItemEnabled(1));
  EXPECT_TRUE(player->ScriptMenu->IsItemEnabled(0));

  // Without a menu they do nothing.
  player->DeleteScriptMenus();
  player->CheckMenuItem("opt1");
  player->UncheckMenuItems("ALL");
  player->DisableMenuItem("opt1");
  player->DrawMenuPart("Mark");
}

TEST_F(ScriptMenuTest, PartIsDrawnOntoTheMenuBackground) {
  Data(Menu(Solid(100, 80, 24, 9, 8, 7)));
  player->OpenScriptMenu("Menu.mbf");
  ASSERT_NE(player->ScriptMenu, nullptr);
  player->DrawMenuPart("Mark");
  // The part is 2x2 at (0, 0), so (1, 1) turns from the base colour 9, 8, 7 to 7, 7, 7.
  EXPECT_EQ(Pixel(player->ScriptMenu->GetBackground(), 1, 1), (std::vector<int>{7, 7, 7}));
  player->DrawMenuPart("Other");  // no such part: nothing
}

TEST_F(ScriptMenuTest, SecondMenuJumpsAndStopScenarioDeletesBoth) {
  Data(Menu(), Menu(Solid(100, 80, 24, 9, 8, 7)));
  box.Fill(player->Bg, 50, 60, 70);
  Asm a;
  // Record 22 opens the second menu and 20 the first, while 23 closes the second. The script then
  // waits in the choice, where a press on either menu can pick the label.
  a.DotText(22, "Data\\Menu2.mbf").DotText(20, "Menu.mbf").Dot(5).Label("Stay").Flag('+', 4).Dot(23).Wait(0);
  Run(a);
  ASSERT_NE(player->ScriptMenu2, nullptr);
  ASSERT_NE(player->ScriptMenu, nullptr);
  EXPECT_EQ(player->ScriptMenu2->Path, "Data\\Menu2.mbf");
  EXPECT_EQ(Pixel(player->Bg, 5, 5), (std::vector<int>{9, 8, 7}));  // its background went into "Bg"

  // A press goes to both menus; the first has no item there, the second chooses "Stay".
  player->DeleteScriptMenus();
  commands.clear();
  // Deleting the menus did not end the script's choice, so an item chosen in the reopened second
  // menu still finds its label "Stay".
  player->OpenScriptMenu2("Data\\Menu2.mbf");
  Move(35, 65);
  Click(35, 65);
  EXPECT_EQ(player->Flags[4], 1);
  EXPECT_EQ(player->ScriptMenu2, nullptr);  // '.23'

  player->OpenScriptMenu("Menu.mbf");
  player->OpenScriptMenu2("Data\\Menu2.mbf");
  player->StopScenario();
  EXPECT_EQ(player->ScriptMenu, nullptr);
  EXPECT_EQ(player->ScriptMenu2, nullptr);
  EXPECT_EQ(commands.back(), "MenuClose");
}

TEST_F(ScriptMenuTest, CancelAndEmptyMenusJumpToTheirOwnLabels) {
  // A right press on a menu that allows it reports "CANCEL"; a press on a menu without items "all".
  Data(Menu(), testsupport::WriteMBF({}, {}));
  Asm a;
  // Two choices follow each other, each with one label: "CANCEL" leads to flag 5 and into the
  // second choice, which waits for "all".
  a.DotText(20, "Menu.mbf").Dot(5).Label("CANCEL").Flag('+', 5).Dot(5).Label("all").Flag('+', 6).Wait(0);
  Run(a);
  ASSERT_NE(player->ScriptMenu, nullptr);
  player->ScriptMenu->RightClickCancel = 1;
  // The first argument is the button: 1 is the right one, 0 the left one that Click uses.
  player->MouseDown(1, 0, 0, 0);
  player->Step(false);
  EXPECT_EQ(player->Flags[5], 1);
  EXPECT_EQ(player->Flags[6], 0);

  player->DeleteScriptMenus();
  player->OpenScriptMenu2("Data\\Menu2.mbf");
  // The second set has no items, so even a press at (0, 0) counts as choosing "all".
  Click(0, 0);
  EXPECT_EQ(player->Flags[6], 1);
}

}  // namespace
