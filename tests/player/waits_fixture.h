// A player on a compositor with a text layout and the cursor animation file "CURSOR", whose
// sequence "クリック" shows a 4x4 red square for 2 ticks and then loops.
#pragma once

#include <gtest/gtest.h>

#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "player_fixture.h"
#include "support/bal_writer.h"
#include "support/pixels.h"

using testsupport::FillUnit;
using testsupport::PixelOf;

// The compositor outlives the player: the player's icons hold references to its cursor file.
struct WaitsCompositor {
  std::unique_ptr<TDIBBox> box = std::make_unique<TDIBBox>();
};

class WaitsTest : public WaitsCompositor, public PlayerTest {
 protected:
  static constexpr const char* kClick = "\x83\x4e\x83\x8a\x83\x62\x83\x4e";  // クリック

  WaitsTest() {
    box->CreateScreen(800, 600);
    AddCursor(kClick);
    layout = box->NewTextLayout();
    layout->Font->Height = -28;
    layout->X = 100;
    layout->Y = 400;
    layout->Columns = 20;
    layout->Lines = 3;
    layout->LineSpacing = 4;
    layout->CellWidth = 28;
    layout->CellHeight = 28;
    player.AttachBox(box.get());
    msg = player.Msg;
  }
  void AddCursor(const std::string& sequence) {
    balwriter::Table table;
    table.Sequences.push_back({sequence, {{balwriter::kImage, 0, 2}, {balwriter::kLoop, 0, 0}}});
    balwriter::Library lib;
    lib.Images.push_back(balwriter::Image8(4, 4, std::vector<uint8_t>(16, 1), {0x000000, 0xFF0000}));
    box->AddBal(balwriter::HandleFromBytes(balwriter::WriteBal(table, lib)), "CURSOR");
  }

  // Starts the scenario with the layout as the message window's layout.
  void Begin(const Asm& a) {
    Start(a);
    player.Layout = layout;
    if (!player.CurrentPage) player.CurrentPage = player.AddWindowPage(layout);
  }

  // Steps until the play mode leaves `mode`; the number of steps, or -1 after `limit`.
  int StepsUntilLeft(int32_t mode, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      player.Step(true);
      if (player.Mode != mode) return n;
    }
    return -1;
  }

  TDIBUnit* msg = nullptr;
  tagTXTLAYOUT* layout = nullptr;
};
