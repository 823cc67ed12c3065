// Turning the pictures of a set into items, sliders and parts; the state setters.
#include <gtest/gtest.h>

#include "menu_support.h"
#include "resources/mbf.h"
#include "support/arcg_writer.h"

using namespace menutest;

namespace {

TEST_F(MenuFixture, PictureNamesMakeItemsAndSliders) {
  // Items are numbered in the order their names first appear, so these five pictures give two
  // items: Bar as 0 from its SV and NV pictures, Start as 1 from its S, N and F pictures.
  auto menu = LoadMenu({Pic("SV_Bar", 4, 4, 10, 100), Pic("NV_Bar", 4, 4, 10, 300), Pic("S_Start", 8, 4, 50, 50),
                        Pic("N_Start", 8, 4, 50, 50), Pic("F_Start", 8, 4, 50, 50)});
  ASSERT_EQ(menu->ItemCount(), 2);
  const tagMENUITEM& bar = *menu->Items[0];
  const tagMENUITEM& start = *menu->Items[1];
  EXPECT_EQ(bar.Name, "Bar");
  // Kind is a set of bits, one for each sort of picture found. Bar and Start share 0x05 for N and
  // S; Bar adds 0x20 for the vertical V, while Start adds 0x08 for F. Bar's borrowed PicF sets no
  // bit.
  EXPECT_EQ(bar.Kind, 0x25u);
  EXPECT_EQ(bar.PicF, bar.PicS) << "an item without F takes S";
  EXPECT_EQ(start.Name, "Start");
  EXPECT_EQ(start.Kind, 0x0Du);
  EXPECT_EQ(start.Index, 1);
  EXPECT_EQ(start.ChangeIndex, 1);
  EXPECT_EQ(menu->GetNormalPicture(1)->Name, "N_Start");
  EXPECT_EQ(menu->GetFocusPicture(1)->Name, "F_Start");
  EXPECT_TRUE(start.Visible && start.Enabled);
  EXPECT_FALSE(start.Focused || start.Selected || start.Checked || start.Toggle);
  EXPECT_EQ(bar.SliderMax, 0);
  // The track stays 0 even though both end pictures are loaded, because it is SetSliderMax that
  // works it out. A slider needs that call before values or drags can move its knob.
  EXPECT_EQ(bar.TrackStart, 0) << "Load sets no slider track";
  EXPECT_EQ(menu->Focus, -1);
  EXPECT_TRUE(menu->Active && menu->Visible && !menu->Locked);
}

TEST_F(MenuFixture, NamingRules) {
  // The x position serves as a tag here, telling the checks below which picture ended up in which
  // slot.
  auto menu = LoadMenu({
      Pic("N_", 1, 1, 0, 0),          // two bytes: skipped
      Pic("N_a", 1, 1, 0, 0),         // name "a"
      Pic("N_A", 1, 1, 1, 0),         // names are byte-exact: a second item
      Pic("NH_Vol", 1, 1, 2, 0),      // horizontal slider "Vol"
      Pic("D-a", 1, 1, 3, 0),         // any second byte separates
      Pic("O_a", 1, 1, 4, 0),         // overlay
      Pic("F_a", 1, 1, 5, 0),         // F without S: S takes F
      Pic("N_a", 1, 1, 6, 0),         // a later N replaces the earlier one
      Pic("X_other", 1, 1, 7, 0),     // reachable only through GetPicture
      Pic("P_Title", 1, 1, 8, 0),     // a part
      Pic("n_lower", 1, 1, 9, 0),     // letters are upper-case only
      Pic("PxHead", 1, 1, 11, 0),
  });
  ASSERT_EQ(menu->ItemCount(), 3);
  EXPECT_EQ(menu->GetItemName(0), "a");
  EXPECT_EQ(menu->GetItemName(1), "A");
  EXPECT_EQ(menu->GetItemName(2), "Vol");
  const tagMENUITEM& a = *menu->Items[0];
  // The kind lists only what the set itself supplied. PicS is filled from F, yet no bit for S
  // appears.
  EXPECT_EQ(a.Kind, uint32_t(mkNormal | mkDisabled | mkOverlay | mkFocused));
  // Both N_a pictures belong to one item; x 6 shows that the second took the place of the one at x
  // 0.
  EXPECT_EQ(a.PicN->X, 6);
  EXPECT_EQ(a.PicD->X, 3);
  EXPECT_EQ(a.PicS, a.PicF);
  EXPECT_EQ(menu->Items[2]->Kind, uint32_t(mkNormal | mkHorizontal));
  EXPECT_EQ(menu->IndexOfItem("Vol"), 2);
  EXPECT_EQ(menu->IndexOfItem("vol"), -1);

  ASSERT_EQ(menu->Parts.size(), 2u);
  EXPECT_EQ(menu->Parts[0]->Name, "Title");
  // PxHead becomes Head, so the second byte is dropped whatever it is. Parts are counted apart
  // from items, hence index 1.
  EXPECT_EQ(menu->Parts[1]->Name, "Head");
  EXPECT_EQ(menu->Parts[1]->Index, 1);
  EXPECT_EQ(menu->GetPartPicture(0)->X, 8);
  // GetPicture counts the pictures of the set, skipped ones included: N_ is 0, X_other is 8 and
  // PxHead is 11, which makes 12 the first index past the end.
  EXPECT_EQ(menu->GetPicture(8)->Name, "X_other");
  EXPECT_EQ(menu->GetPicture(12), nullptr);
}

TEST_F(MenuFixture, BaseBecomesTheBackgroundAndLoadingAgainReplacesEverything) {
  testsupport::MbfOptions withBase;
  withBase.base = SolidBM(20, 10, 5, 6, kBlue);
  auto menu = LoadMenu({Pic("N_One", 2, 2, 0, 0), Pic("P_Part", 2, 2, 0, 0)}, withBase);
  ASSERT_NE(menu->GetBackground(), nullptr);
  EXPECT_EQ(menu->GetBackground()->Width, 20);
  EXPECT_EQ(menu->ItemCount(), 1);
  // Locked on purpose, so that the second Load has a state to reset as well as pictures to
  // replace.
  menu->SetLocked(true);

  const std::string path = files.Write(testsupport::WriteMBF({Pic("N_Two", 2, 2, 0, 0), Pic("N_Three", 2, 2, 0, 0)}));
  menu->Load(path, platform::OpenRead(path));
  EXPECT_EQ(menu->Path, path);
  EXPECT_EQ(menu->GetBackground(), nullptr);
  ASSERT_EQ(menu->ItemCount(), 2);
  EXPECT_EQ(menu->GetItemName(0), "Two");
  EXPECT_TRUE(menu->Parts.empty());
  EXPECT_FALSE(menu->Locked);
}

TEST_F(MenuFixture, ASetThatDoesNotLoadLeavesAnEmptyActiveMenu) {
  // The -1 stands for a file that could not be opened. The 0 is only a marker, swapped below for a
  // real handle on 64 bytes that are no picture set.
  for (int handle : {-1, 0}) {
    auto menu = std::make_unique<TMenuMan>(&box);
    if (handle == 0) {
      const std::string path = files.Write(std::vector<uint8_t>(64, 'z'));
      handle = platform::OpenRead(path);
    }
    menu->Load("nowhere", handle);
    EXPECT_EQ(menu->ItemCount(), 0);
    EXPECT_EQ(menu->GetBackground(), nullptr);
    EXPECT_TRUE(menu->Active && menu->Visible);
    Watch(*menu);
    EXPECT_FALSE(menu->HitTest(1, 1));
    menu->Draw();
    // With no items a press needs no focus: it is taken, reports 100 under the name "all" and
    // plays no sound.
    EXPECT_TRUE(menu->MouseDown(nullptr, 0, 0, 1, 1));
    EXPECT_EQ(menu->LastName, "all");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"drawn", "select 100"}));
  }
}

TEST_F(MenuFixture, StateSetters) {
  auto menu = LoadMenu({Pic("N_A", 2, 2, 0, 0), Pic("N_B", 2, 2, 0, 0), Pic("N_C", 2, 2, 0, 0)});
  menu->SetItemChecked(1, true);
  EXPECT_TRUE(menu->IsItemChecked(1));
  EXPECT_TRUE(menu->IsItemDirty(1));
  menu->SetItemEnabled(0, true);
  EXPECT_FALSE(menu->IsItemDirty(0)) << "no change, not dirty";
  menu->SetItemEnabled(0, false);
  EXPECT_TRUE(menu->IsItemDirty(0));
  EXPECT_FALSE(menu->IsItemEnabled(0));

  // Cleared by hand so that the later check on item 2 can only fail through SetItemSelected.
  menu->Items[2]->Dirty = 0;
  menu->SetItemToggle(1, true);
  EXPECT_FALSE(menu->IsItemChecked(1)) << "making an item toggle unchecks it";
  EXPECT_TRUE(menu->Items[1]->Toggle);

  menu->Items[0]->Selected = 1;
  menu->Items[0]->Focused = 1;
  // Selection is exclusive: choosing item 2 strips both Selected and Focused from item 0, and does
  // so without marking item 2 for a redraw.
  menu->SetItemSelected(2, true);
  EXPECT_FALSE(menu->Items[0]->Selected || menu->Items[0]->Focused);
  EXPECT_TRUE(menu->Items[2]->Selected);
  EXPECT_FALSE(menu->IsItemDirty(2));

  menu->Focus = 1;
  menu->SetLocked(false);
  EXPECT_EQ(menu->Focus, -1) << "SetLocked clears the focus either way";

  // With items 0 to 2, these are the nearest indices outside on either side.
  for (int bad : {-1, 3}) {  // out of range: ignored, getters give nothing
    menu->SetItemChecked(bad, true);
    menu->SetItemSelected(bad, true);
    menu->SetSliderValue(bad, 5);
    EXPECT_FALSE(menu->IsItemChecked(bad));
    EXPECT_TRUE(menu->IsItemEnabled(bad) == false);
    EXPECT_EQ(menu->GetItemName(bad), "");
    EXPECT_EQ(menu->GetSliderValue(bad), 0);
    EXPECT_EQ(menu->GetNormalPicture(bad), nullptr);
    EXPECT_EQ(menu->GetPartPicture(bad), nullptr);
  }
  EXPECT_TRUE(menu->Items[2]->Selected) << "a bad index leaves the selection alone";
}

TEST_F(MenuFixture, DestructorReportsFirst) {
  auto menu = LoadMenu({Pic("N_A", 2, 2, 0, 0)});
  menu->SavedScreen = std::make_unique<TDIBUnit>();
  TMenuMan* seen = nullptr;
  size_t itemsThen = 0;
  // The owner still gets a usable menu here, so the destructor has to call OnDestroy before it
  // releases the items.
  menu->OnDestroy = [&](TMenuMan* m) {
    seen = m;
    itemsThen = m->Items.size();
  };
  // Kept because reset empties the unique_ptr; afterwards it is only compared as an address, never
  // followed.
  TMenuMan* raw = menu.get();
  menu.reset();
  EXPECT_EQ(seen, raw);
  EXPECT_EQ(itemsThen, 1u) << "the menu is still whole while its owner is told";
}

}  // namespace
