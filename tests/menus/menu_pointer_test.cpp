// Focus, presses and releases with the closures they call; sliders; menus deleted by their
// own closures; a menu on a set loaded on demand.
#include <gtest/gtest.h>

#include "menu_support.h"
#include "resources/arcload.h"
#include "resources/mbf.h"

using namespace menutest;
using Events = std::vector<std::string>;

namespace {

// Buttons A, B and C in a row, 10x10 each at x 0, 20 and 40.
class MenuPointer : public MenuFixture {
 protected:
  // Only A has a focus picture, in green over the red normal one, so a pixel inside A shows
  // whether the highlight was drawn. Watch comes after the load, so the log holds only what a test
  // causes.
  MenuPointer() {
    menu = LoadMenu({Pic("N_A", 10, 10, 0, 0), Pic("N_B", 10, 10, 20, 0), Pic("N_C", 10, 10, 40, 0),
                     Pic("F_A", 10, 10, 0, 0, kGreen)});
    Watch(*menu);
  }
  std::unique_ptr<TMenuMan> menu;
};

// A change of focus reports in a fixed order: the redraw, then the sound, then OnFocus or OnLeave.
// Sound 1 goes with entering and sound 2 with leaving.
TEST_F(MenuPointer, FocusFollowsThePointer) {
  EXPECT_TRUE(menu->HitTest(5, 5));
  EXPECT_EQ(TakeEvents(), (Events{"drawn", "sound 1", "focus 0"}));
  EXPECT_EQ(menu->LastName, "A");
  EXPECT_EQ(At(5, 5), kGreen);

  // HitTest returns whether the focus changed, not whether an item lies under the pointer. The
  // position is stored either way.
  EXPECT_FALSE(menu->HitTest(9, 9)) << "still on A";
  EXPECT_EQ(menu->LastName, "") << "a hit test that changes nothing still clears the name";
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(menu->LastX, 9);

  // Left edges are inside: B covers x 20 to 29, so 20 enters it and 30, checked next, is already
  // out.
  EXPECT_TRUE(menu->HitTest(20, 9));
  EXPECT_EQ(TakeEvents(), (Events{"drawn", "sound 1", "focus 1"})) << "straight onto B: no leave";

  EXPECT_TRUE(menu->HitTest(30, 5)) << "right edges are outside";
  EXPECT_EQ(TakeEvents(), (Events{"drawn", "sound 2", "leave -1"}));
}

TEST_F(MenuPointer, LeavingAndCheckedItems) {
  menu->HitTest(25, 5);
  TakeEvents();
  EXPECT_TRUE(menu->HitTest(100, 100));
  EXPECT_EQ(TakeEvents(), (Events{"drawn", "sound 2", "leave -1"}));
  EXPECT_EQ(menu->Focus, -1);

  // A checked item still takes the focus and sets LastName; just its sound and closures are held
  // back.
  menu->SetItemChecked(2, true);
  EXPECT_TRUE(menu->HitTest(45, 5));
  EXPECT_EQ(TakeEvents(), Events{"drawn"}) << "entering a checked item only redraws";
  EXPECT_EQ(menu->LastName, "C");
  EXPECT_TRUE(menu->HitTest(100, 100));
  EXPECT_EQ(TakeEvents(), Events{"drawn"}) << "nor does leaving it fire anything";

  // This flag governs the redraw alone, so the sound and OnFocus still arrive.
  menu->FocusHighlight = 0;
  EXPECT_TRUE(menu->HitTest(5, 5));
  EXPECT_EQ(TakeEvents(), (Events{"sound 1", "focus 0"})) << "no redraw without focus highlight";
}

// Each condition is switched off in turn: enabled, visible, unlocked, active. The log is read once
// at the end, so it also proves that the refused calls reported nothing.
TEST_F(MenuPointer, OnlyUsableItemsOfAFollowingMenuAreHit) {
  menu->SetItemEnabled(0, false);
  menu->Items[1]->Visible = 0;
  EXPECT_FALSE(menu->HitTest(5, 5));
  EXPECT_FALSE(menu->HitTest(25, 5));
  menu->SetLocked(true);
  EXPECT_FALSE(menu->HitTest(45, 5));
  EXPECT_FALSE(menu->MouseDown(nullptr, 0, 0, 45, 5));
  // The 25 comes from the miss on the hidden B, which did store its position; the two calls at 45
  // under the lock did not.
  EXPECT_EQ(menu->LastX, 25) << "a locked menu stores nothing";
  menu->SetLocked(false);
  menu->SetActive(false);
  EXPECT_FALSE(menu->HitTest(45, 5));
  menu->SetActive(true);
  EXPECT_TRUE(menu->HitTest(45, 5));
  EXPECT_EQ(TakeEvents(), (Events{"drawn", "sound 1", "focus 2"}));
}

TEST_F(MenuPointer, PressesSelectTheFocusedItem) {
  // A press acts on the current focus, so a hit test has to come first.
  menu->HitTest(25, 5);
  TakeEvents();
  EXPECT_TRUE(menu->MouseDown(nullptr, 0, 0, 500, 500)) << "the focus decides, not the press position";
  EXPECT_EQ(TakeEvents(), (Events{"sound 0", "select 1"}));
  EXPECT_EQ(menu->LastName, "B");
  EXPECT_FALSE(menu->MouseUp(nullptr, 0, 0, 25, 5));

  bool checkedDuringSelect = false;
  menu->SetItemToggle(1, true);
  // This replaces the logging closure, so from here on presses leave no "select" in the log.
  menu->OnSelect = [&](TMenuMan*, int32_t i) { checkedDuringSelect = menu->IsItemChecked(i); };
  menu->MouseDown(nullptr, 0, 0, 25, 5);
  EXPECT_TRUE(checkedDuringSelect) << "a toggle flips before OnSelect runs";
  menu->MouseDown(nullptr, 0, 0, 25, 5);
  EXPECT_FALSE(menu->IsItemChecked(1));

  menu->OnSelect = nullptr;
  menu->LastName = "kept";
  // Drops the sounds of the two toggle presses, so that the log can show the next press to be
  // silent.
  TakeEvents();
  // Without OnSelect the press returns true but plays no sound and leaves LastName alone.
  EXPECT_TRUE(menu->MouseDown(nullptr, 0, 0, 25, 5)) << "taken even without OnSelect";
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(menu->LastName, "kept");

  menu->HitTest(100, 100);
  TakeEvents();
  EXPECT_FALSE(menu->MouseDown(nullptr, 0, 0, 100, 100)) << "nothing focused";
  EXPECT_FALSE(menu->MouseDown(nullptr, 2, 0, 100, 100)) << "middle button";
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MenuPointer, RightPressCancels) {
  menu->HitTest(5, 5);
  TakeEvents();
  EXPECT_FALSE(menu->MouseDown(nullptr, 1, 0, 5, 5)) << "right-click cancel is off";
  menu->RightClickCancel = 1;
  // The cancel is passed to OnSelect as 99, a number outside the items, and the focus is -1 once
  // the call is over.
  EXPECT_TRUE(menu->MouseDown(nullptr, 1, 0, 5, 5));
  EXPECT_EQ(TakeEvents(), (Events{"sound 3", "select 99"}));
  EXPECT_EQ(menu->LastName, "CANCEL");
  EXPECT_EQ(menu->Focus, -1);

  menu->OnSelect = nullptr;
  EXPECT_TRUE(menu->MouseDown(nullptr, 1, 0, 5, 5));
  // The focus is set to 99 for the cancel and goes back to -1 only when there is an OnSelect to
  // call. Code that uses Focus as an index must therefore check it against the item count.
  EXPECT_EQ(menu->Focus, 99) << "without OnSelect the cancel stays as the focus";
  EXPECT_FALSE(menu->MouseDown(nullptr, 0, 0, 5, 5)) << "99 is no item";
}

// Slider pictures: N at the track start, S at its end; the knob is the N picture.
class MenuSlider : public MenuFixture {
 protected:
  // Pan is item 0 with a track from x 100 to 300, Vol is item 1 with a track from y 100 to 300,
  // and One is item 2, whose lone N picture gives a track without length. The loop leaves out One,
  // so tests give it a maximum themselves.
  MenuSlider() {
    menu = LoadMenu({Pic("NH_Pan", 8, 8, 100, 50), Pic("SH_Pan", 8, 8, 300, 50), Pic("NV_Vol", 8, 8, 10, 100),
                     Pic("SV_Vol", 8, 8, 10, 300), Pic("NH_One", 8, 8, 500, 500)});
    Watch(*menu);
    for (int i : {0, 1}) menu->SetSliderMax(i, 10);
  }
  std::unique_ptr<TMenuMan> menu;
};

TEST_F(MenuSlider, ValuesMapOntoTheTrack) {
  const tagMENUITEM& pan = *menu->Items[0];
  EXPECT_EQ(pan.TrackStart, 100);
  EXPECT_EQ(pan.TrackEnd, 300);
  // Scale is pixels per step: (300 - 100) / 10 = 20. KnobOffset is the value times this, so 3
  // gives 60 and the full 10 gives 200.
  EXPECT_DOUBLE_EQ(pan.Scale, 20.0);
  TakeEvents();
  menu->SetSliderValue(0, 3);
  EXPECT_EQ(pan.KnobOffset, 60);
  EXPECT_EQ(TakeEvents(), Events{"slider 0"});
  menu->SetSliderValue(0, 3);
  EXPECT_TRUE(TakeEvents().empty()) << "no change, no report";

  // Values are clamped to the range, not refused: 50 becomes 10 and -4 becomes 0.
  menu->SetSliderValue(0, 50);
  EXPECT_EQ(menu->GetSliderValue(0), 10);
  EXPECT_EQ(pan.KnobOffset, 200);
  menu->SetSliderValue(0, -4);
  EXPECT_EQ(menu->GetSliderValue(0), 0);
  // Neither bound can cross the other. The minimum stops at 10, and the later try to lower the
  // maximum to 5 is held at 10 by that minimum.
  menu->SetSliderMin(0, 20);
  EXPECT_EQ(pan.SliderMin, 10) << "the minimum is capped at the maximum";
  menu->SetSliderMax(0, 5);
  EXPECT_EQ(menu->GetSliderMax(0), 10) << "the maximum is kept at least the minimum";

  const tagMENUITEM& one = *menu->Items[2];
  menu->SetSliderMax(2, 10);
  EXPECT_EQ(one.TrackStart, 500);
  EXPECT_EQ(one.Scale, 0.0) << "a track of one point has no scale";
  EXPECT_EQ(menu->Items[1]->TrackStart, 100) << "vertical tracks run along y";
}

TEST_F(MenuSlider, DragsMoveTheKnob) {
  menu->SetSliderValue(0, 3);
  menu->SetSliderValue(1, 3);
  // The hit area follows the place where the knob was last drawn, so a new value needs a Draw
  // before the pointer can find the knob. Pan then sits at 100 + 60 = 160.
  menu->Draw();
  ASSERT_EQ(menu->Items[0]->LastX, 160);
  TakeEvents();

  EXPECT_TRUE(menu->MouseMove(nullptr, 0, 162, 52)) << "the hit area follows the knob";
  EXPECT_EQ(menu->Focus, 0);
  // The knob covers x 160 to 167 and starts at y 50. Pressing at 165, 52 therefore grabs it 5 to
  // the right and 2 down, and that x offset is taken off during the drag.
  EXPECT_TRUE(menu->MouseDown(nullptr, 0, 0, 165, 52));
  EXPECT_EQ(menu->Dragged, menu->Items[0].get());
  EXPECT_EQ(menu->GrabX, 5);
  EXPECT_EQ(menu->Items[0]->GrabY, 2);
  TakeEvents();

  EXPECT_TRUE(menu->MouseMove(nullptr, 0, 176, 52));  // 171 on the track: 3.55 + 0.5
  EXPECT_EQ(menu->GetSliderValue(0), 4);
  EXPECT_EQ(menu->Items[0]->KnobOffset, 80);
  // Value 4 puts the knob at 180 to 187 while the pointer is at 176, so the same move that drags
  // the slider also ends its focus. The slider reports before the redraw.
  EXPECT_EQ(TakeEvents(), (Events{"slider 0", "drawn", "sound 2", "leave -1"})) << "the knob left the pointer";
  menu->MouseMove(nullptr, 0, 10, 52);
  EXPECT_EQ(menu->GetSliderValue(0), 0);
  // Pointer positions beyond either end of the track give the end values, 0 and 10.
  menu->MouseMove(nullptr, 0, 2000, 52);
  EXPECT_EQ(menu->GetSliderValue(0), 10);
  // The release ends the drag wherever it happens, yet returns false as if not taken.
  EXPECT_FALSE(menu->MouseUp(nullptr, 0, 0, 0, 0));
  EXPECT_EQ(menu->Dragged, nullptr);
  menu->MouseMove(nullptr, 0, 100, 52);
  EXPECT_EQ(menu->GetSliderValue(0), 10) << "the drag ended";

  // Vertical drags use neither the grab offset nor the rounding.
  menu->HitTest(12, 162);
  EXPECT_TRUE(menu->MouseDown(nullptr, 0, 0, 12, 165));
  // Here (171 - 100) / 20 = 3.55 is cut to 3, where the horizontal rounding would give 4.
  menu->MouseMove(nullptr, 0, 12, 171);
  EXPECT_EQ(menu->GetSliderValue(1), 3);
  // The raw position gives 79 / 20 = 3.95, cut to 3. The horizontal rule would take off the grab
  // of 5 and reach 3.7 + 0.5, which is 4.
  menu->MouseMove(nullptr, 0, 12, 179);
  EXPECT_EQ(menu->GetSliderValue(1), 3);
  // Right-click cancel is off, so this press does nothing else, but it still drops the drag.
  menu->MouseDown(nullptr, 1, 0, 12, 179);
  EXPECT_EQ(menu->Dragged, nullptr) << "any press ends a drag";

  // A slider without a scale ignores drags.
  menu->SetSliderMax(2, 10);
  menu->Draw();
  menu->HitTest(502, 502);
  menu->MouseDown(nullptr, 0, 0, 502, 502);
  EXPECT_EQ(menu->Dragged, menu->Items[2].get());
  // The drag has started, but a Scale of 0 cannot turn a position into a value. The pointer also
  // stays on the knob, so nothing changes and the move returns false.
  EXPECT_FALSE(menu->MouseMove(nullptr, 0, 503, 502));
  EXPECT_EQ(menu->GetSliderValue(2), 0);
}

// Each closure deletes the menu that calls it; the call must return without touching it.
struct DeletingCase {
  const char* name;
  // Puts kill into the closure under test. It runs before act, which makes the calls that fire
  // that closure and checks what the last one returns.
  void (*arm)(TMenuMan& menu, std::function<void()> kill);
  void (*act)(TMenuMan& menu);
};

const std::vector<DeletingCase> kDeleting = {
    {"OnSelect", [](TMenuMan& m, std::function<void()> k) { m.OnSelect = [k](TMenuMan*, int32_t) { k(); }; },
     [](TMenuMan& m) {
       m.HitTest(5, 5);
       EXPECT_TRUE(m.MouseDown(nullptr, 0, 0, 5, 5));
     }},
    {"OnSelectCancel", [](TMenuMan& m, std::function<void()> k) { m.OnSelect = [k](TMenuMan*, int32_t) { k(); }; },
     [](TMenuMan& m) {
       m.RightClickCancel = 1;
       EXPECT_TRUE(m.MouseDown(nullptr, 1, 0, 5, 5));
     }},
    {"OnFocus", [](TMenuMan& m, std::function<void()> k) { m.OnFocus = [k](TMenuMan*, int32_t) { k(); }; },
     [](TMenuMan& m) { EXPECT_TRUE(m.MouseMove(nullptr, 0, 5, 5)); }},
    {"OnLeave", [](TMenuMan& m, std::function<void()> k) { m.OnLeave = [k](TMenuMan*, int32_t) { k(); }; },
     [](TMenuMan& m) {
       m.HitTest(5, 5);
       EXPECT_TRUE(m.HitTest(100, 100));
     }},
    {"OnSoundOfFocus", [](TMenuMan& m, std::function<void()> k) { m.OnSound = [k](TMenuMan*, int32_t) { k(); }; },
     [](TMenuMan& m) { EXPECT_TRUE(m.HitTest(5, 5)); }},
    {"OnSoundOfPress",
     [](TMenuMan& m, std::function<void()> k) {
       // OnSound also runs when the hit test focuses the item. Killing on any code would delete
       // the menu before the press, so only the sound of the press counts.
       m.OnSound = [k](TMenuMan*, int32_t code) {
         if (code == msChosen) k();
       };
     },
     [](TMenuMan& m) {
       m.HitTest(5, 5);
       EXPECT_TRUE(m.MouseDown(nullptr, 0, 0, 5, 5));
     }},
    {"OnDrawnOfHitTest", [](TMenuMan& m, std::function<void()> k) { m.OnDrawn = [k](TMenuMan*) { k(); }; },
     [](TMenuMan& m) { EXPECT_TRUE(m.HitTest(5, 5)); }},
    {"OnSliderChange",
     [](TMenuMan& m, std::function<void()> k) { m.OnSliderChange = [k](TMenuMan*, int32_t) { k(); }; },
     [](TMenuMan& m) {
       // The knob covers x 60 to 63, so 62 grabs it at offset 2. The move to 150 gives (148 - 60)
       // / 10 + 0.5 = 9.3, hence value 9, and the change fires the closure.
       m.HitTest(62, 5);
       ASSERT_TRUE(m.MouseDown(nullptr, 0, 0, 62, 5));
       EXPECT_TRUE(m.MouseMove(nullptr, 0, 150, 5));
     }},
};

class MenuDeletedByItsClosure : public MenuFixture, public ::testing::WithParamInterface<DeletingCase> {};

TEST_P(MenuDeletedByItsClosure, ReturnsSafely) {
  auto menu = LoadMenu({Pic("N_A", 10, 10, 0, 0), Pic("NH_S", 4, 10, 60, 0), Pic("SH_S", 4, 10, 160, 0)});
  // A press without OnSelect plays no sound, so the case that deletes from the press sound needs
  // at least this empty closure. Cases about OnSelect replace it through arm.
  menu->OnSelect = [](TMenuMan*, int32_t) {};
  menu->SetSliderMax(1, 10);
  // The act goes through this pointer because the unique_ptr is null as soon as kill has run.
  TMenuMan* raw = menu.get();
  bool destroyed = false;
  menu->OnDestroy = [&](TMenuMan*) { destroyed = true; };
  // Deletes the menu while one of its own member functions is still on the stack. The closure
  // stored in the menu goes with it, so neither may be used once the call returns.
  GetParam().arm(*raw, [&] { menu.reset(); });
  GetParam().act(*raw);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(menu, nullptr);
}

// The case name becomes part of the test name, for which GoogleTest accepts only letters, digits
// and underscores, each name once.
INSTANTIATE_TEST_SUITE_P(Closures, MenuDeletedByItsClosure, ::testing::ValuesIn(kDeleting),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, AClosureMayReloadItsMenu) {
  auto menu = LoadMenu({Pic("N_A", 10, 10, 0, 0)});
  const std::string next = files.Write(testsupport::WriteMBF({Pic("N_X", 4, 4, 0, 0), Pic("N_Y", 4, 4, 8, 0)}));
  // The load replaces the items while the press on one of them is still running, so the press may
  // not go on using the old item after OnSelect.
  menu->OnSelect = [&](TMenuMan*, int32_t) { menu->Load(next, platform::OpenRead(next)); };
  menu->OnSound = [](TMenuMan*, int32_t) {};
  menu->HitTest(5, 5);
  EXPECT_TRUE(menu->MouseDown(nullptr, 0, 0, 5, 5));
  EXPECT_EQ(menu->ItemCount(), 2);
  EXPECT_EQ(menu->Focus, -1);
  // Y covers x 8 to 11 in the new set, so the hit test has to work on the new items.
  EXPECT_TRUE(menu->HitTest(9, 1));
  EXPECT_EQ(menu->LastName, "Y");
}

// A set of the on-demand size inside an archive: more pictures than its cache holds, so
// pictures are evicted while the menu draws and hit-tests its items.
TEST_F(MenuFixture, MenuOnAnOnDemandSet) {
  std::vector<MbfPicture> pictures;
  // Each item adds its N and then its F, so item i owns pictures 2i and 2i + 1, which the
  // GetPicture check below relies on.
  for (int i = 0; i < 6; ++i) {
    const std::string name = std::string(1, char('a' + i));
    pictures.push_back(Pic("N_" + name, 10, 10, int16_t(20 * i), 0, kRed));
    pictures.push_back(Pic("F_" + name, 10, 10, int16_t(20 * i), 0, kGreen));
  }
  testsupport::MbfOptions big;
  // The size given here is what makes the set load on demand; the twelve small pictures would not
  // reach it. The test asserts OnDemand before it relies on it.
  big.totalSize = 0x480000;
  const std::string archive =
      files.Write(testsupport::BuildArcg({{"DATA", "menu.mbf", testsupport::WriteMBF(pictures, big)}}));
  TArcLoad arc;
  ASSERT_TRUE(arc.Open(archive));
  ASSERT_TRUE(arc.Find("DATA\\menu.mbf"));
  TMenuMan menu(&box);
  menu.Load(arc.Path, arc.Handle);
  // Load is given the path and handle held by arc, so Detach has to wait until it has returned.
  arc.Detach();
  ASSERT_TRUE(menu.Set->OnDemand);
  ASSERT_EQ(menu.ItemCount(), 6);

  // The second round comes back to items whose pictures may have been evicted since the first, so
  // they have to be read again.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE("item " + std::to_string(i));
      EXPECT_TRUE(menu.HitTest(20 * i + 5, 5));
      // Looks at all six items each time, so a highlight left behind on the previous item fails as
      // well as one missing on the current item.
      for (int j = 0; j < 6; ++j) EXPECT_EQ(At(20 * j + 5, 5), j == i ? kGreen : kRed);
      EXPECT_EQ(menu.GetPicture(2 * i)->Name, "N_" + std::string(1, char('a' + i)));
    }
}

}  // namespace
