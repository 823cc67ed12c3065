// A main window on fakes with the extras' picture sets in its data archive, event pictures in
// its picture archive and recollection scenes in its scenario archive. Every button is a 20x20
// picture at a place of its own; Click() points at a button and presses it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "graphics/dibbox.h"
#include "menus/tmenuman.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "screens/extras.h"
#include "shell/shell_fixture.h"
#include "support/mbf_writer.h"
#include "support/scenario_assembler.h"

class ExtrasTest : public ShellTest {
 protected:
  struct Button {
    std::string name;  // the item name
    int16_t x, y;
    bool disabled = true;  // the set also has its D picture
  };

  // A picture of one colour at a screen position.
  static std::vector<uint8_t> Solid(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r, int16_t x, int16_t y) {
    testsupport::PictureSpec spec;
    spec.width = w;
    spec.height = h;
    spec.x = x;
    spec.y = y;
    const int32_t stride = testsupport::PictureStride(w, 24);
    spec.pixels.assign(size_t(stride) * h, 0);
    for (int32_t row = 0; row < h; ++row)
      for (int32_t i = 0; i < w; ++i) {
        uint8_t* p = spec.pixels.data() + size_t(row) * stride + size_t(i) * 3;
        p[0] = b, p[1] = g, p[2] = r;
      }
    return testsupport::WriteBM(spec);
  }

  // A menu set: the N pictures of every button first (in button order), then their D pictures,
  // then `more`; the base picture of the given size and place.
  std::vector<uint8_t> MenuSet(const std::vector<Button>& buttons, std::vector<testsupport::MbfPicture> more = {},
                               int16_t baseY = 0, int32_t baseHeight = 600) {
    std::vector<testsupport::MbfPicture> pictures;
    for (const Button& b : buttons) pictures.push_back({"N_" + b.name, Solid(20, 20, 200, 200, 200, b.x, b.y)});
    for (const Button& b : buttons)
      if (b.disabled) pictures.push_back({"D_" + b.name, Solid(20, 20, 50, 50, 50, b.x, b.y)});
    for (auto& p : more) pictures.push_back(std::move(p));
    testsupport::MbfOptions options;
    options.base = Solid(800, baseHeight, 10, 20, 30, 0, baseY);
    for (const Button& b : buttons) places[b.name] = {b.x, b.y};
    return testsupport::WriteMBF(pictures, options);
  }

  static std::vector<Button> Tabs(int16_t y) {
    return {{"CG", 10, y, false},
            {"BGM", 40, y, false},
            {extras::kTabRecollection, 70, y, false},
            {extras::kTabTitle, 100, y, false}};
  }

  // The data archive of the shell fixture with the extras' sets; the picture archive with the
  // event pictures; the scenario archive with the recollection scenes.
  void InstallExtras() {
    InstallAll();
    std::vector<testsupport::ArcgEntry> data = DataEntries();

    // Gallery: tabs and page buttons in the top strip, the cover as its first part.
    std::vector<Button> top = Tabs(10);
    for (int n = 1; n <= 9; ++n) top.push_back({"P" + std::to_string(n), int16_t(200 + 30 * n), 10, false});
    top.push_back({"PX", 520, 10, false});  // a page button of no page
    data.push_back({"DATA", "CGmode.mbf", MenuSet(top, {{"P_Cover", Solid(20, 20, 0, 0, 255, 0, 0)}}, 0, 144)});
    // Page 1: a picture with variants, a single picture, one never seen, and a decoration.
    // Thumbnails have no D picture, so that the cover over an unseen one shows.
    data.push_back({"DATA", "CG_P1.mbf",
                    MenuSet({{"ev05,ab", 100, 200, false},
                             {"ev07", 200, 200, false},
                             {"ev09", 300, 200, false},
                             {"deco", 400, 200, false}},
                            {}, 144, 456)});
    // Page 2: a picture whose variant is missing from the archive.
    data.push_back({"DATA", "CG_P2.mbf", MenuSet({{"ev07,z", 200, 300, false}}, {}, 144, 456)});
    data.push_back({"DATA", "CG_P9.mbf", MenuSet({{"ev09", 300, 200, false}}, {}, 144, 456)});

    // Music room.
    std::vector<Button> music = Tabs(10);
    for (int n = 1; n <= 13; ++n) music.push_back({extras::TrackButtonName(n), int16_t(30 * n), 100, false});
    music.push_back({"STOP", 500, 100, false});
    music.push_back({"deco", 400, 200, false});
    data.push_back({"DATA", MusicFile(), MenuSet(music)});

    // Recollection pages.
    for (int page = 1; page <= 2; ++page) {
      std::vector<Button> b = Tabs(10);
      b.push_back({"NEXT", 700, 10, false});
      b.push_back({"PREV", 730, 10, false});
      b.push_back({"1", 100, 200});
      b.push_back({"3", 200, 200});
      b.push_back({"0", 300, 200});
      b.push_back({"deco", 400, 200});
      data.push_back({"DATA", RecollectionFile(page), MenuSet(b)});
    }
    testsupport::WriteBytes(install + "/Zarel.arc", testsupport::BuildArcg(data, {}, &dataLayout));

    std::vector<testsupport::ArcgEntry> pics;
    for (const char* name : {"ev05", "ev05_a", "ev05_b", "ev07", "ev09"})
      pics.push_back({"EV", name, Solid(800, 600, uint8_t(pics.size() * 40 + 40), 0, 0, 0, 0)});
    testsupport::WriteBytes(install + "/Zarel.BMX", testsupport::BuildArcg(pics));

    // Scenes end at once; "＋回想A3" marks scene 3 of page 1 and "＋回想B1" scene 1 of page 2.
    testsupport::ScenarioAssembler end;
    end.FileEnd();
    std::vector<testsupport::ScenarioFile> scenes{{"FlgTbl", {0}}, {"RegTbl", {0}}};
    for (const std::string& n : {std::string(extras::kScenePage1) + "1", std::string(extras::kScenePage1) + "3",
                                 std::string(extras::kScenePage2) + "1", std::string(extras::kScenePage2) + "3",
                                 std::string(extras::kSceneSeenPage1) + "1", std::string(extras::kSceneSeenPage1) + "3",
                                 std::string(extras::kSceneSeenPage2) + "1", std::string(extras::kSceneSeenPage2) + "3"})
      scenes.push_back({n, end.Data()});
    testsupport::WriteScenarioArchive(install + "/Zarel.scb", scenes);
  }

  static std::string MusicFile() { return std::string(extras::kMusicMenu).substr(5); }
  static std::string RecollectionFile(int page) {
    return std::string(page == 2 ? extras::kRecollectionMenu2 : extras::kRecollectionMenu1).substr(5);
  }

  // A created and shown window in the extras, the gallery open.
  TMainForm& OpenExtras() {
    InstallExtras();
    TMainForm& f = Construct();
    f.FormCreate();
    f.FormShow();
    f.OpenExtras(0);
    sound.Clear();
    messages.shown.clear();
    return f;
  }

  // Marks a picture seen as showing it in layer 0 would.
  void SeeCg(const std::string& name) {
    TScnPlay& p = *form->FPlayer;
    const int index = p.PictureArchive->IndexOf("EV\\" + name);
    ASSERT_GE(index, 0) << name;
    p.PictureArchive->Close();
    p.MarkCgSeen("EV\\" + name, index);
  }
  void SeeScenario(const std::string& name) {
    TScnPlay& p = *form->FPlayer;
    p.MarkScenarioSeen(name, p.ScenarioIndex(name));
  }

  // Points at a button and presses it, through the window's events. A move that takes the focus
  // off a button of the first menu ends there, so a second move reaches the second menu.
  void Click(const std::string& name, int button = 0) {
    const auto it = places.find(name);
    ASSERT_NE(it, places.end()) << name;
    const int x = it->second.first + 5, y = it->second.second + 5;
    form->FormMouseMove(0, x, y);
    form->FormMouseMove(0, x + 1, y);
    form->FormMouseDown(button, 0, x + 1, y);
  }
  void RightClick() { form->FormMouseDown(1, 0, 790, 590); }

  static int32_t Item(TMenuMan* menu, const std::string& name) { return menu ? menu->IndexOfItem(name) : -1; }
  static bool Checked(TMenuMan* menu, const std::string& name) { return menu->IsItemChecked(Item(menu, name)); }
  static bool Enabled(TMenuMan* menu, const std::string& name) { return menu->IsItemEnabled(Item(menu, name)); }

  // The B value of a screen pixel (counted from the top left).
  int ScreenBlue(int x, int y) {
    const uint8_t* p = form->FBox->PixelAt(form->FBox->ScreenUnit.get(), x, y);
    return p ? p[0] : -1;
  }

  std::map<std::string, std::pair<int16_t, int16_t>> places;
};
