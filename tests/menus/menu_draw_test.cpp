// Which picture each item shows in each state, and how menus compose over what lies behind.
#include <gtest/gtest.h>

#include "menu_support.h"

using namespace menutest;

namespace {

// The cases fix an order of precedence. Disabled beats everything, then checked shows S even under
// focus, then focus with highlight shows F, then selected shows S, and N is left. Selected and
// checked thus differ only when the item is focused with highlight on. "DisabledAndFocused" is
// also checked, so it covers both at once.
struct StateCase {
  const char* name;
  bool enabled, selected, checked, focused, highlight;
  uint32_t shown;  // pixel of the item
};

// The item has N red, F green, S blue and D grey pictures at one place.
const std::vector<StateCase> kStates = {
    {"Normal", true, false, false, false, true, kRed},
    {"Selected", true, true, false, false, true, kBlue},
    {"Checked", true, false, true, false, true, kBlue},
    {"Focused", true, false, false, true, true, kGreen},
    {"FocusedAndSelected", true, true, false, true, true, kGreen},
    {"FocusedAndChecked", true, false, true, true, true, kBlue},
    {"Disabled", false, false, false, false, true, kGrey},
    {"DisabledAndFocused", false, false, true, true, true, kGrey},
    {"FocusedWithoutHighlight", true, false, false, true, false, kRed},
    {"SelectedFocusedWithoutHighlight", true, true, false, true, false, kBlue},
};

class MenuStates : public MenuFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStates, ShowsThePictureOfTheState) {
  const StateCase& c = GetParam();
  // The four state pictures form item 0, while the O picture lies elsewhere so that it can be
  // tested apart from them.
  auto menu = LoadMenu({Pic("N_It", 4, 4, 10, 10, kRed), Pic("F_It", 4, 4, 10, 10, kGreen),
                        Pic("S_It", 4, 4, 10, 10, kBlue), Pic("D_It", 4, 4, 10, 10, kGrey),
                        Pic("O_It", 2, 2, 50, 50, kWhite)});
  menu->SetItemEnabled(0, c.enabled);
  menu->Items[0]->Selected = c.selected;
  menu->SetItemChecked(0, c.checked);
  menu->FocusHighlight = c.highlight;
  // -1 means that no item has the focus. Draw works from this index and brings each item's Focused
  // flag into line, which is asserted below.
  menu->Focus = c.focused ? 0 : -1;
  menu->Draw();
  EXPECT_EQ(At(11, 11), c.shown);
  EXPECT_EQ(At(50, 50), c.focused ? kWhite : kBlack) << "the overlay follows the focus alone";
  EXPECT_EQ(menu->Items[0]->Focused, c.focused);
  EXPECT_FALSE(menu->IsItemDirty(0));
}

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(DrawStates, MenuStates, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, MissingPicturesFallBackOrDrawNothing) {
  auto menu = LoadMenu({Pic("N_Plain", 2, 2, 0, 0, kRed), Pic("N_Other", 2, 2, 10, 0, kRed),
                        Pic("S_Other", 2, 2, 10, 0, kBlue)});
  menu->Focus = 0;
  menu->Draw();
  EXPECT_EQ(At(0, 0), kRed) << "focused without F or S: N";
  menu->SetItemEnabled(0, false);
  menu->Items[1]->Visible = 0;
  // Clears the red left by the first draw, which would otherwise look like a newly drawn item.
  FillUnit(Screen(), kBlack);
  menu->Draw();
  EXPECT_EQ(At(0, 0), kBlack) << "disabled without D: nothing";
  EXPECT_EQ(At(10, 0), kBlack) << "invisible items are skipped";
}

TEST_F(MenuFixture, DrawsOnlyWhileActiveAndVisible) {
  auto menu = LoadMenu({Pic("N_A", 2, 2, 0, 0, kRed)});
  Watch(*menu);
  menu->SetVisible(false);
  menu->Draw();
  // Visibility is restored before the menu is made inactive, so each condition blocks drawing on
  // its own.
  menu->SetVisible(true);
  menu->SetActive(false);
  menu->Draw();
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_TRUE(TakeEvents().empty());
  menu->SetActive(true);
  menu->SetLocked(true);
  menu->Draw();
  EXPECT_EQ(At(0, 0), kRed) << "a locked menu still draws";
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"drawn"});
}

TEST_F(MenuFixture, ComposesOverTheDrawTarget) {
  TDIBUnit* behind = box.CreateUnit(800, 600, "Bg");
  FillUnit(*behind, kYellow);
  // The screen is white and the target yellow, so the colour of a half-transparent pixel tells
  // which of them it was mixed with.
  FillUnit(Screen(), kWhite);

  // Without a background, items are composed over the target.
  auto items = LoadMenu({{"N_A", SolidBM(2, 2, 0, 0, kBlue, 32, 128)}});
  items->DrawTarget = behind;
  items->Draw();
  // Blue is 128 from the item and 0 from yellow, 0x80; red and green are 0 from the item and 127
  // from yellow, 0x7F. Over white the blue byte would be 0xFF.
  EXPECT_EQ(At(0, 0), 0x7F7F80u) << "T[128][0|255] + T[127][255|0] over yellow, not over white";

  // With one, the background is composed over the target and items are drawn over the screen.
  testsupport::MbfOptions withBase;
  withBase.base = SolidBM(10, 10, 100, 100, kBlue, 32, 128);
  auto framed = LoadMenu({{"N_B", SolidBM(2, 2, 102, 102, kRed, 32, 128)}}, withBase);
  framed->DrawTarget = behind;
  framed->Draw();
  EXPECT_EQ(At(100, 100), 0x7F7F80u);
  // Over 0x7F7F80 red becomes 128 + 63 = 0xBF, while green keeps about half of 0x7F and blue about
  // half of 0x80.
  EXPECT_EQ(At(102, 102), 0xBF3F40u) << "half red over the composed background";

  framed->DrawTarget = nullptr;
  FillUnit(Screen(), kWhite);
  framed->Draw();
  EXPECT_EQ(At(100, 100), 0x7F7FFFu) << "without a target the background is drawn over the screen";
}

TEST_F(MenuFixture, SlidersDrawTheirKnobAlongTheTrack) {
  testsupport::MbfOptions withBase;
  withBase.base = SolidBM(800, 600, 0, 0, kGrey);
  auto menu = LoadMenu({Pic("NV_Bar", 4, 4, 10, 100, kRed), Pic("SV_Bar", 4, 4, 10, 300, kBlue),
                        Pic("NH_Pan", 4, 4, 400, 20, kGreen)},
                       withBase);
  menu->SetSliderMax(0, 10);
  // The S picture lies 200 below the N picture, and 3 of 10 steps along that distance is the 60
  // expected here.
  menu->SetSliderValue(0, 3);
  menu->Draw();
  EXPECT_EQ(At(11, 161), kRed) << "knob at track start 100 + offset 60";
  EXPECT_EQ(At(11, 101), kGrey);
  EXPECT_EQ(menu->Items[0]->LastY, 160);
  // Only the coordinate along the track falls to 0; the picture's own y of 20 stays.
  EXPECT_EQ(At(1, 21), kGreen) << "a slider whose track was never set is drawn at 0 + 0";
  EXPECT_EQ(At(401, 21), kGrey);
}

TEST_F(MenuFixture, PartsAreDrawnOnRequest) {
  testsupport::MbfOptions withBase;
  withBase.base = SolidBM(20, 20, 0, 0, kGrey);
  auto menu = LoadMenu({Pic("P_Head", 2, 2, 3, 4, kGreen), Pic("P_Head", 2, 2, 8, 8, kRed)}, withBase);
  menu->DrawPart("head");
  EXPECT_EQ(At(3, 4), kBlack) << "part names are byte-exact";
  menu->DrawPart("Head");
  EXPECT_EQ(At(3, 4), kGreen);
  EXPECT_EQ(At(8, 8), kBlack) << "the first part of that name only";
  // Draws into the background picture instead of the screen, so the part survives the clearing
  // below and returns with DrawBackground.
  menu->DrawPartOnBackground("Head");
  EXPECT_EQ(PixelOf(*menu->GetBackground(), 3, 4), kGreen);
  FillUnit(Screen(), kBlack);
  menu->DrawBackground();
  EXPECT_EQ(At(3, 4), kGreen);
  EXPECT_EQ(At(0, 0), kGrey);
}

}  // namespace
