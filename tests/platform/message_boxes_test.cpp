// The program's message boxes on the IPA fonts and the SDL dummy driver: the box's picture, its
// modal answers from keys and clicks over the game's window or in a window of its own, the
// game's picture coming back after it, and the line on stderr.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/host.h"
#include "support/host_probe.h"
#include "platform/message_box_drawing.h"
#include "platform/message_boxes_sdl.h"

using namespace platform;

namespace {

const std::string kTitle = "\x81\x77\x82\xe4\x82\xdf\x82\xdd\x82\xc7\x82\xe8\x81\x78";  // 『ゆめみどり』
// Ten characters of two bytes each in Shift-JIS, short enough to stay on one line of the box.
const std::string kCloseQuestion =
    "\x83\x51\x81\x5b\x83\x80\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42";  // ゲームを終了します。
// 画面モードが800x600ドット以上でないと起動できません「画面のプロパティ」で画面モードを変更してください。
const std::string kLong =
    "\x89\xe6\x96\xca\x83\x82\x81\x5b\x83\x68\x82\xaa" "800x600" "\x83\x68\x83\x62\x83\x67\x88\xc8\x8f\xe3\x82\xc5"
    "\x82\xc8\x82\xa2\x82\xc6\x8b\x4e\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x75\x89\xe6\x96\xca\x82\xcc"
    "\x83\x76\x83\x8d\x83\x70\x83\x65\x83\x42\x81\x76\x82\xc5\x89\xe6\x96\xca\x83\x82\x81\x5b\x83\x68\x82\xf0\x95\xcf"
    "\x8d\x58\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";

// Chosen to count neither as ink nor as caption text: green 0x80 and blue 0xC0 are not below 0x80,
// so Dark is false, and blue is not above 0xC0, the limit for light pixels.
constexpr uint32_t kGame = 0x3080C0;

bool Dark(uint32_t p) { return (p & 0xFF) < 0x80 && (p >> 8 & 0xFF) < 0x80 && (p >> 16 & 0xFF) < 0x80; }

// Here width is the length of a picture row in pixels, not that of r. Nothing is clipped, so r
// must lie wholly inside the picture.
int DarkIn(const std::vector<uint32_t>& px, int width, const BoxRect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += Dark(px[size_t(y) * width + x]);
  return n;
}

TEST(MessageBoxPicture, TextAndButtonLabelsAreDrawnWithTheFontsOverTheGame) {
  auto glyphs = CreateFontGlyphs();
  MessageBoxDrawer drawer(*glyphs);
  MessageBoxLayout l = drawer.Lay(kCloseQuestion, kTitle, MessageButtons::OkCancel, 800, 600, true);
  ASSERT_EQ(l.lines.size(), 1u);
  ASSERT_EQ(l.buttons.size(), 2u);
  // The order matters beyond this test: Push takes the front button as the first and the back one
  // as the second.
  EXPECT_EQ(l.buttons[0].answer, MessageAnswer::Ok);
  EXPECT_EQ(l.buttons[1].answer, MessageAnswer::Cancel);
  std::vector<uint32_t> px(800 * 600, kGame);
  drawer.Draw(l, px.data(), 800, 600, 0, -1);

  // Ten characters of ink on the text's line, and each label inside its button.
  const BoxRect line{l.textX, l.textY, drawer.TextWidth(kCloseQuestion), l.lineHeight};
  // More than 120 dark pixels, an average of over 12 for each character, so a line of blanks
  // fails.
  EXPECT_GT(DarkIn(px, 800, line), 10 * 12);
  for (const MessageBoxButton& b : l.buttons) {
    // Three pixels are taken off each side so that the button's frame is not counted as the ink of
    // its label.
    const BoxRect inside{b.rect.x + 3, b.rect.y + 3, b.rect.w - 6, b.rect.h - 6};
    EXPECT_GT(DarkIn(px, 800, inside), 15) << b.label;
  }
  // The caption in light letters on its bar; the game stays as it was away from the box.
  int light = 0;
  // Only the blue byte is tested, and it must exceed 0xC0.
  for (int y = l.captionBar.y; y < l.captionBar.y + l.captionBar.h; ++y)
    for (int x = l.captionBar.x; x < l.captionBar.x + l.captionBar.w; ++x) light += (px[y * 800 + x] & 0xFF) > 0xC0;
  EXPECT_GT(light, 30);
  EXPECT_EQ(px[10 * 800 + 10], kGame);
  // Eight rows below the box's bottom edge. The index stays inside the picture only while the box
  // ends above row 592.
  EXPECT_EQ(px[(l.box.y + l.box.h + 8) * 800 + l.box.x], kGame);

  // A long text is broken into lines that stay inside the box.
  MessageBoxLayout wide = drawer.Lay(kLong, kTitle, MessageButtons::Ok, 800, 600, true);
  EXPECT_GE(wide.lines.size(), 2u);
  // Each line is measured with the drawer's own fonts, and its right end may not pass the right
  // edge of the box.
  for (const std::string& s : wide.lines) EXPECT_LE(wide.textX + drawer.TextWidth(s), wide.box.x + wide.box.w);
  EXPECT_LE(wide.box.w, 800);
}

enum class Input { Enter, Escape, ClickFirst, ClickSecond, ReleaseOnlyOnFirst, PressFirstReleaseSecond, RightThenEnter };

struct BoxCase {
  const char* name;
  MessageButtons buttons;
  // All of these are queued before the box opens, and the first one that answers ends it. An input
  // meant to do nothing is therefore followed by one that does answer.
  std::vector<Input> inputs;
  MessageAnswer answer;
};

class MessageBoxAnswers : public ::testing::TestWithParam<BoxCase> {};

// Sends the press and its release. The events carry windowID 0, so the box has to accept input
// that names no window.
void PushKey(SDL_Keycode sym) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
}

// Aims at the middle of r, in the coordinates of the window that shows the box; a box in its own
// window needs r moved by the box's corner first.
void PushButton(Uint32 type, const BoxRect& r) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = r.x + r.w / 2;
  e.button.y = r.y + r.h / 2;
  SDL_PushEvent(&e);
}

// The layout must have at least one button. With a single one, as in an Ok box, first and second
// are the same rectangle.
void Push(const std::vector<Input>& inputs, const MessageBoxLayout& l) {
  const BoxRect first = l.buttons.front().rect, second = l.buttons.back().rect;
  for (Input in : inputs) {
    switch (in) {
      case Input::Enter: PushKey(SDLK_RETURN); break;
      case Input::Escape: PushKey(SDLK_ESCAPE); break;
      case Input::ClickFirst:
        PushButton(SDL_MOUSEBUTTONDOWN, first);
        PushButton(SDL_MOUSEBUTTONUP, first);
        break;
      case Input::ClickSecond:
        PushButton(SDL_MOUSEBUTTONDOWN, second);
        PushButton(SDL_MOUSEBUTTONUP, second);
        break;
      case Input::ReleaseOnlyOnFirst: PushButton(SDL_MOUSEBUTTONUP, first); break;
      case Input::PressFirstReleaseSecond:
        PushButton(SDL_MOUSEBUTTONDOWN, first);
        PushButton(SDL_MOUSEBUTTONUP, second);
        break;
      // The focus starts on the first button, so Right moves it to the second and Return chooses
      // that: No in a YesNo box.
      case Input::RightThenEnter:
        PushKey(SDLK_RIGHT);
        PushKey(SDLK_RETURN);
        break;
    }
  }
}

TEST_P(MessageBoxAnswers, OverTheGameWindowAndItsPictureComesBack) {
  const BoxCase& c = GetParam();
  Host host;
  ASSERT_TRUE(host.Create());
  host.Show();
  // The game's picture: one colour, bottom-up B,G,R.
  std::vector<uint8_t> pic(800 * 3 * 600);
  // Each pixel becomes the bytes C0, 80, 30. A row of 2400 bytes has no padding, so the buffer can
  // be filled in steps of three without regard to rows.
  for (size_t i = 0; i < pic.size(); i += 3) {
    pic[i] = kGame & 0xFF;
    pic[i + 1] = kGame >> 8 & 0xFF;
    pic[i + 2] = kGame >> 16;
  }
  host.Present(pic.data(), 800, 600, 800 * 3, 0, 0, 800, 600);
  // Drops what creating and showing the window queued. It has to come before Push, or the scripted
  // input would be lost as well.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  auto glyphs = CreateFontGlyphs();
  MessageBoxDrawer drawer(*glyphs);
  // This layout only tells where to click. It must be made from the same text, title, buttons and
  // size as the box that Show lays out, or the clicks miss their buttons.
  const MessageBoxLayout l = drawer.Lay(kCloseQuestion, kTitle, c.buttons, 800, 600, true);
  Push(c.inputs, l);
  // The last argument makes the box really run on the dummy driver; without it Show answers at
  // once and the queued input goes unused.
  SdlMessageBoxes boxes(kTitle, &host, true);
  testing::internal::CaptureStderr();
  // Show returns only once the box is answered, which is why its input was queued beforehand.
  EXPECT_EQ(boxes.Show(kCloseQuestion, kTitle, c.buttons), c.answer);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, SdlMessageBoxes::StderrLine(kCloseQuestion, kTitle) + "\n");
  // The check above relies on StderrLine itself; this one holds the line against fixed UTF-8
  // bytes, title, colon and text.
  EXPECT_EQ(err, "\xe3\x80\x8e\xe3\x82\x86\xe3\x82\x81\xe3\x81\xbf\xe3\x81\xa9\xe3\x82\x8a\xe3\x80\x8f: "
                 "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\xe3\x82\x92\xe7\xb5\x82\xe4\xba\x86\xe3\x81\x97\xe3\x81\xbe"
                 "\xe3\x81\x99\xe3\x80\x82\n");
  // Both centres were covered while the box was up, so the game's colour there shows that the
  // picture was restored.
  for (const BoxRect& r : {l.box, l.buttons.front().rect})
    EXPECT_EQ(platform::HostProbe::TexturePixel(host, r.x + r.w / 2, r.y + r.h / 2), kGame) << "the game's picture is back";
}

// The rows for ignored input end with an answer that tells the two apart: if the stray release
// over the first button counted, the result would be Yes instead of No. The names become part of
// the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MessageBoxAnswers,
    ::testing::Values(
        BoxCase{"EnterAnswersOk", MessageButtons::OkCancel, {Input::Enter}, MessageAnswer::Ok},
        BoxCase{"EscapeIsCancel", MessageButtons::OkCancel, {Input::Escape}, MessageAnswer::Cancel},
        BoxCase{"EscapeClosesAnOkBox", MessageButtons::Ok, {Input::Escape}, MessageAnswer::Ok},
        BoxCase{"EscapeDoesNothingWithoutCancel", MessageButtons::YesNo, {Input::Escape, Input::Enter},
                MessageAnswer::Yes},
        BoxCase{"ArrowMovesTheFocus", MessageButtons::YesNo, {Input::RightThenEnter}, MessageAnswer::No},
        BoxCase{"ClickOnOk", MessageButtons::OkCancel, {Input::ClickFirst}, MessageAnswer::Ok},
        BoxCase{"ClickOnCancel", MessageButtons::OkCancel, {Input::ClickSecond}, MessageAnswer::Cancel},
        BoxCase{"ClickOnNo", MessageButtons::YesNo, {Input::ClickSecond}, MessageAnswer::No},
        // A release without its press, or a press moved off its button, chooses nothing.
        BoxCase{"StrayReleaseIsNothing", MessageButtons::YesNo, {Input::ReleaseOnlyOnFirst, Input::ClickSecond},
                MessageAnswer::No},
        BoxCase{"PressMovedOffIsNothing", MessageButtons::YesNo,
                {Input::PressFirstReleaseSecond, Input::ClickSecond}, MessageAnswer::No}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxWindow, WithoutTheGameWindowABoxHasAWindowOfItsOwn) {
  // No Host starts the video driver here, so the test does, and the SDL_QuitSubSystem at the end
  // balances it.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  SdlMessageBoxes boxes(kTitle, nullptr, true);
  auto glyphs = CreateFontGlyphs();
  MessageBoxDrawer drawer(*glyphs);
  MessageBoxLayout l = drawer.Lay(kLong, kTitle, MessageButtons::OkCancel, 800, 600, false);
  const BoxRect ok = l.buttons.front().rect;
  // The box's window holds the box alone: its buttons lie at the box's place in it.
  PushButton(SDL_MOUSEBUTTONDOWN, {ok.x - l.box.x, ok.y - l.box.y, ok.w, ok.h});
  PushButton(SDL_MOUSEBUTTONUP, {ok.x - l.box.x, ok.y - l.box.y, ok.w, ok.h});
  testing::internal::CaptureStderr();
  // The empty title is replaced by the one given to the constructor, as the stderr line checked
  // next shows.
  EXPECT_EQ(boxes.Show(kLong, std::string(), MessageButtons::OkCancel), MessageAnswer::Ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), SdlMessageBoxes::StderrLine(kLong, kTitle) + "\n");

  // A close request ends the box with Cancel and stays queued for the program.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  testing::internal::CaptureStderr();
  EXPECT_EQ(boxes.Show(kCloseQuestion, kTitle, MessageButtons::OkCancel), MessageAnswer::Cancel);
  // The text is not needed, but the capture must be ended because gtest allows only one on stderr
  // at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(SDL_HasEvent(SDL_QUIT));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  // Boxes not scripted by a test show nothing on a driver nobody sees: they answer at once.
  SdlMessageBoxes unseen(kTitle, nullptr);
  testing::internal::CaptureStderr();
  // Nothing is queued, so a box that waited would never return. The answer is the declining one:
  // Cancel for OkCancel, No for YesNo.
  EXPECT_EQ(unseen.Show(kCloseQuestion, kTitle, MessageButtons::OkCancel), MessageAnswer::Cancel);
  EXPECT_EQ(unseen.Show(kCloseQuestion, kTitle, MessageButtons::YesNo), MessageAnswer::No);
  const std::string line = SdlMessageBoxes::StderrLine(kCloseQuestion, kTitle) + "\n";
  // The line is written once for each call, even though no box was shown.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
