// The sample game played through as a reader plays it: the real main routine with the real window
// (SDL's dummy video driver), the real sound library and fonts, the sample game built into a
// temporary install folder and the fake clock. From the title's start item to the end and back at
// the title: a click at every wait, the text choice and the tools chosen with the arrow keys and
// Enter, the bookshelf's books, the pots and the promise chosen with the mouse.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "graphics/dibbox.h"
#include "graphics/soanm.h"
#include "graphics/txtlayout.h"
#include "menus/tmenuman.h"
#include "platform/instance_lock.h"
#include "platform/optical.h"
#include "player/choices.h"
#include "player/scnplay.h"
#include "resources/dibunit.h"
#include "resources/mbf.h"
#include "sample_game.h"
#include "shell/main.h"
#include "shell/texts.h"
#include "support/fake_clock.h"
#include "support/fake_messages.h"

namespace {

using e2e::RecordingSound;
using e2e::SampleGameRun;
using e2e::ScriptedWindow;
using sample::Sjis;

// A choice the reader makes: the button or menu item, and whether by keys or by the mouse.
struct Pick {
  std::string label;  // UTF-8: a button's label or a menu item's name
  bool byKeys;
};

// In the order the story asks.
const Pick kPicks[] = {
    {"水をあげる", true},   // the first choice: text buttons
    {"図鑑", false},        // the bookshelf menu, three times
    {"日記", false},
    {"戻る", false},
    {"つぼみ", false},      // the bud: an animation button that opens and stays
    {"きりふき", true},     // a picture button
    {"鉢", false},          // the pots: a multi-cell button, at the blue pot
    {"約束する", false},    // the second menu
};
constexpr int kBluePot[] = {555, 300};  // tools/sample_choices.cpp: the third part of "鉢"

struct Colour3 {
  int r, g, b;
};
Colour3 Rgb(uint32_t pixel) { return {int(pixel >> 16) & 0xFF, int(pixel >> 8) & 0xFF, int(pixel) & 0xFF}; }

// The codes the story must carry out, each at least once, from the player's own counts.
// Left out, as they do nothing a reader could see in this program:
//   sub-commands 7, 8, 15, 38 and 45 and above (nothing), 11 and 12 (a host option the host
//   leaves unset), 34 (a movie hook the host leaves unset), 37 (the layer swap, no effect with
//   the used-layer count always 0), 39 (no effect);
//   part form "M?" (a picture part with another mode letter does nothing);
//   in text, the end of a line (every line has one) and a "]" outside a word (a plain character).
// The text choice '?' is in the table and makes no button: the built-in layouts hold no layout
// "SELECT" + a number for it; the story's choices are the '$' text buttons that follow it.
const uint8_t kRecordKinds[] = {0,   1,   7,   9,   10,  'L', '.', 'G', '~', '*', '&', 'P', 'F', 'R',
                                '>', 'B', '%', 'C', 'W', 'M', '!', '@', 0xFF, '$', '?', '#', ':'};
const uint8_t kSubCommands[] = {0,  1,  2,  3,  4,  5,  6,  9,  10, 13, 14, 16, 17, 18, 19, 20, 21, 22,
                                23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 40, 41, 42, 43, 44};
// 1 stands for every type without a step of its own (a cross fade).
const int32_t kTransitionTypes[] = {0,  1,  5,  7,  11, 13, 16, 17, 18, 19, 20, 22, 23, 24,
                                    25, 26, 27, 29, 38, 40, 41, 42, 43, 60, 61, 62, 63};
const int32_t kEffects[] = {0, 1, 2, 3, 4, 5, 6};
const char* const kInlineCodes[] = {"/c", "/p", "/n", "/r", "/l", "/?", "[", "<", "[L"};
const char* const kPartForms[] = {"O", "O-", "A", "As", "Aw", "A-", "M", "MH", "M-"};
const char* const kButtonForms[] = {"$", "$[", "$-", "$M", "$A", "$O", "$T", "?", "B"};

bool Voiced(TScnPlay& p) {
  for (int32_t i = 0; i < p.BacklogCount; ++i) {
    const uint8_t* e = p.BacklogEntry(i);
    if (!e || e[0] != '%') continue;
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(e, 0, TScnPlay::kBacklogEntrySize));
    if (nul && nul + 1 < e + TScnPlay::kBacklogEntrySize && nul[1] == '#') return true;
  }
  return false;
}

TEST_F(SampleGameRun, WalkthroughFromTheTitleToTheEnd) {
  e2e::Program run(root);  // the close question is answered with OK
  platform::Host& host = run.host;
  ScriptedWindow& window = run.window;
  FakeMessageBoxes& messages = run.messages;

  constexpr int kMaxFrames = 20000;
  bool started = false, inGame = false, backAtTitle = false, closing = false;
  int actedFrame = -100;
  size_t pick = 0;
  std::set<std::string> scenarios;    // every scenario file played
  std::vector<uint64_t> textWaits;    // the message window's look at each text wait
  std::pair<uint32_t, size_t> lastWait{0, 0};
  int galleryWaits = 0;               // clicks that went on after an album picture
  bool platesShown = false, voiced = false;
  bool menuDisabledMap = false, menuCheckedGuide = false;
  uint32_t hillTop = 0, hillCorner = 0;
  int16_t pot = -1;
  uint8_t watered = 0;
  TPlayCounts counts;  // the player's counts, as the story ended
  // The bud: its sequence once focused under the pointer, and whether the click opened it.
  int32_t budFocused = -1;
  bool budChosen = false;
  // The buttons of the first choice, by label, and the movie of the evening as it played.
  std::vector<std::string> firstChoice;
  std::set<uint64_t> moviePictures;
  bool movieFromTheStory = false;

  window.afterFrame = [&](int frame) {
    if (e2e::CloseWhen(window, closing, frame >= kMaxFrames || backAtTitle)) return;
    if (!MainForm || !MainForm->FPlayer) return;
    if (!started) {
      if (!e2e::TitleBuilt()) return;
      started = true;
      ASSERT_TRUE(window.PushClickOn(MainForm->FTitleMenu->GetNormalPicture(0)));
      return;
    }
    if (MainForm->FMode == smTitle && inGame) {
      backAtTitle = true;
      counts = MainForm->FPlayer->Counts;
      return;
    }
    if (MainForm->FMode == smMovie && inGame && MainForm->FBox->MoviePlaying) {
      movieFromTheStory = MainForm->FPlayer->ScenarioName == Sjis("夕暮れ");
      moviePictures.insert(e2e::ScreenDigest(host));
    }
    if (MainForm->FMode != smGame) return;
    inGame = true;
    TScnPlay& p = *MainForm->FPlayer;
    scenarios.insert(p.ScenarioName);
    if (frame <= actedFrame + 1) return;  // an action is taken at the next frame
    auto act = [&] { actedFrame = frame; };

    if (p.Mode == PlayChoice) {
      ASSERT_LT(pick, std::size(kPicks)) << "a choice the walkthrough does not know";
      if (pick == 0 && firstChoice.empty())
        for (auto& b : p.ButtonList) firstChoice.push_back(b->Label);
      const Pick& want = kPicks[pick];
      const std::string label = Sjis(want.label);
      // A script menu: the item's picture is where to click.
      for (TMenuMan* menu : {p.ScriptMenu.get(), p.ScriptMenu2.get()}) {
        if (!menu) continue;
        const int32_t item = menu->IndexOfItem(label);
        ASSERT_GE(item, 0) << want.label;
        if (menu == p.ScriptMenu.get()) {
          menuDisabledMap = menuDisabledMap || !menu->IsItemEnabled(menu->IndexOfItem(Sjis("地図")));
          if (want.label == "戻る") menuCheckedGuide = menu->IsItemChecked(menu->IndexOfItem(Sjis("図鑑")));
        }
        const TDIBUnit* pic = menu->GetNormalPicture(item);
        ASSERT_NE(pic, nullptr);
        const int x = pic->X + pic->Width / 2, y = pic->Y + pic->Height / 2;
        window.PushMove(x, y);
        window.PushMove(x + 1, y);
        window.PushClick(x + 1, y);
        ++pick;
        return act();
      }
      // Buttons: the one of that label.
      tagSBUTTON* button = nullptr;
      for (auto& b : p.ButtonList)
        if (b->Label == label) button = b.get();
      ASSERT_NE(button, nullptr) << want.label;
      if (pick > 0 && kPicks[pick - 1].label == "つぼみ")
        for (auto& b : p.ButtonList)
          if (b->Label == Sjis("つぼみ")) budChosen = b->Anim && b->Anim->Sequence == 2 && p.LastSelectedButton == b.get();
      if (want.byKeys) {
        if (p.HoveredButton == button) {
          window.PushKey(SDLK_RETURN);
          ++pick;
        } else {
          window.PushKey(SDLK_DOWN);
        }
        return act();
      }
      if (button->Kind == ButtonAnim) {
        // Drawn only by the frames' animation tick, and found under the pointer by what it shows:
        // a point of it that no button before it in the list covers.
        if (!button->Anim || !button->Anim->Shown) return;
        if (p.HoveredButton != button) {
          int hx = -1, hy = -1;
          for (int y = 0; y < 600 && hx < 0; y += 2)
            for (int x = 0; x < 800 && hx < 0; x += 2) {
              if (!MainForm->FBox->HitTestAnim(button->Anim.get(), x, y)) continue;
              bool covered = false;
              for (auto& b : p.ButtonList) {
                if (b.get() == button) break;
                covered = covered || (b->Left <= x && x <= b->Right && b->Top <= y && y <= b->Bottom);
              }
              if (!covered) hx = x, hy = y;
            }
          ASSERT_GE(hx, 0) << "the bud shows nowhere";
          window.PushMove(hx, hy);
          return act();
        }
        budFocused = button->Anim->Sequence;
        window.PushClick(p.PointerX, p.PointerY);
        ++pick;
        return act();
      }
      int x = (button->Left + button->Right) / 2, y = (button->Top + button->Bottom) / 2;
      if (button->Kind == ButtonMultiCell) x = kBluePot[0], y = kBluePot[1];
      window.PushMove(x, y);
      window.PushClick(x, y);
      ++pick;
      return act();
    }

    if (p.Mode != PlayPageWait && p.Mode != PlayClickWait && p.Mode != PlayWaitClick && p.Mode != PlayCornerWait)
      return;
    const std::pair<uint32_t, size_t> at{p.TextId, p.ReadOffset()};
    if (at == lastWait && p.Mode != PlayWaitClick) return;  // the click did not move on yet
    lastWait = at;
    if (p.Mode == PlayPageWait || p.Mode == PlayClickWait) {
      textWaits.push_back(e2e::Digest(host, 20, 440, 780, 590));
      if (p.Layout && p.Layout->NamePlatePicture && p.NamePlates) platesShown = true;
    } else if (p.GalleryMode) {
      ++galleryWaits;
    }
    if (p.ScenarioName == Sjis("夕暮れ") && hillTop == 0) {
      hillTop = platform::HostProbe::TexturePixel(host, 400, 10);     // the hill raised into place: the night sky
      hillCorner = platform::HostProbe::TexturePixel(host, 100, 80);  // where nothing but the sky is
    }
    pot = p.Registers[3];
    watered = p.Flags[2];
    voiced = voiced || Voiced(p);
    window.PushClick(400, 300);
    act();
  };

  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(MainForm, nullptr);

  EXPECT_TRUE(backAtTitle) << "the story did not come back to the title";
  EXPECT_LT(window.frames, kMaxFrames);
  // Every file the player asked for was there: the only message was the question before closing.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, shelltext::kConfirmExit);

  // Every choice was made, and the story took the ways chosen.
  EXPECT_EQ(pick, std::size(kPicks));
  for (const char* file : {"スタート", "書庫", "温室の奥", "夕暮れ", "アルバム", "思い出"})
    EXPECT_TRUE(scenarios.count(Sjis(file))) << file;
  EXPECT_FALSE(scenarios.count(Sjis("星空")));  // the way of the sprout left alone
  EXPECT_EQ(watered, 1);
  EXPECT_EQ(pot, 2);
  EXPECT_EQ(budFocused, 1);  // its focused sequence
  EXPECT_TRUE(budChosen);    // the click played its chosen sequence; its '.' target kept the buttons
  EXPECT_TRUE(menuDisabledMap);
  EXPECT_TRUE(menuCheckedGuide);
  // The first choice shows its two text buttons (the third one went at once, the '?' made none).
  EXPECT_EQ(firstChoice, (std::vector<std::string>{Sjis("水をあげる"), Sjis("そっと見守る")}));
  // The evening's movie played in the story, picture after picture.
  EXPECT_TRUE(movieFromTheStory);
  EXPECT_GE(moviePictures.size(), 10u);

  // The album waited for a click after each of its pictures.
  EXPECT_GE(galleryWaits, 25);
  // Name plates showed, and the backlog kept a voice to replay.
  EXPECT_TRUE(platesShown);
  EXPECT_TRUE(voiced);
  // Each text wait showed new text: no page needed two clicks, no click stop hid its line.
  ASSERT_GT(textWaits.size(), 30u);
  for (size_t i = 1; i < textWaits.size(); ++i) EXPECT_NE(textWaits[i], textWaits[i - 1]) << "text wait " << i;
  // On the hill, the sky is on top (no band of the screen before it) and the corner holds no
  // petals of the flower's animation.
  const Colour3 top = Rgb(hillTop), corner = Rgb(hillCorner);
  EXPECT_GT(top.b, top.g) << std::hex << hillTop;
  EXPECT_LT(top.r, 0x80) << std::hex << hillTop;
  EXPECT_LT(corner.r, 0xA0) << std::hex << hillCorner;

  // Every code ran.
  for (uint8_t code : kRecordKinds) EXPECT_GT(counts.Records[code], 0u) << "record " << int(code);
  for (uint8_t sub : kSubCommands) EXPECT_GT(counts.DotCommands[sub], 0u) << "sub-command " << int(sub);
  for (int32_t type : kTransitionTypes) EXPECT_GT(TPlayCounts::Of(counts.Transitions, type), 0u) << "transition " << type;
  for (int32_t effect : kEffects) EXPECT_GT(TPlayCounts::Of(counts.Effects, effect), 0u) << "effect " << effect;
  for (const char* code : kInlineCodes)
    EXPECT_GT(TPlayCounts::Of(counts.InlineCodes, std::string(code)), 0u) << "inline code " << code;
  for (const char* form : kPartForms)
    EXPECT_GT(TPlayCounts::Of(counts.PartForms, std::string(form)), 0u) << "part " << form;
  for (const char* form : kButtonForms)
    EXPECT_GT(TPlayCounts::Of(counts.ButtonForms, std::string(form)), 0u) << "button " << form;
}

}  // namespace
