#include <cstring>

#include "graphics/txtlayout.h"
#include "layers_fixture.h"
#include "resources/mbf.h"
#include "support/mbf_writer.h"

namespace {

using testsupport::WriteBM;

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kEvent = "\x83\x43\x83\x78\x83\x93\x83\x67";                       // イベント
const std::string kEventName = kEvent + "\x96\xbc\x91\x4f";                         // イベント名前
const std::string kOpen = "\x81\x79", kClose = "\x81\x7a";                          // 【 】
const std::string kAlice = "\x83\x41\x83\x8a\x83\x58";                               // アリス
const std::string kNotFound =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1:";

// The built-in layouts with their window pictures, the faces, and a "NAMES" set whose first
// picture is the plate area.
class SpeakerTest : public AttachedPlayerTest {
 protected:
  void SetUp() override {
    AttachedPlayerTest::SetUp();
    glyphs.fallback = FakeGlyphs::Block(16, 16, 64, 0, 16);
    auto data = OpenArchive("data.arc", {
        {"DATA", "MainWin.bmp", WriteBM(Solid(800, 176, 32, 90, 90, 90))},
        {"DATA", "N_SEL.BMP", WriteBM(Solid(452, 52, 32, 90, 90, 90))},
        {"FACE", "a.bmp", WriteBM(Solid(100, 120, 24, 11, 22, 33, 20, 300))},
        {"FACE", "b.bmp", WriteBM(Solid(50, 60, 24, 44, 55, 66, 20, 300))},
        {"FACE", "c.bmp", WriteBM(Solid(40, 40, 32, 250, 0, 0, 36, 440, 128))},  // translucent, over the window
        {"DATA", "NAMES.mbf", testsupport::WriteMBF({
             {"clear", WriteBM(Solid(200, 30, 24, 1, 1, 1, 260, 430))},
             {kAlice, WriteBM(Solid(120, 30, 24, 77, 88, 99, 260, 430))},
         })},
    });
    box.CreateBuiltInLayouts(kGothic, data.get());
    ASSERT_TRUE(data->Find("DATA\\NAMES.mbf"));
    set = box.AddMBF(data->Path, data->Handle, "NAMES");
    data->Detach();
    ASSERT_EQ(set->Count(), 2);
    player->DataArchive = std::move(data);

    layout = box.FindLayout(kEvent);
    ASSERT_NE(layout, nullptr);
    box.Fill(player->Bg, 3, 2, 1);  // the background is B,G,R 1,2,3
    player->State.WindowCount = 1;
    page = &player->State.Pages[0];
    page->LayoutIndex = layout->Index;
    player->CurrentPage = page;
    player->Layout = layout;
    player->WindowShown = true;
    box.AntiAliasText = true;
    std::memcpy(box.TextPalette[6], "\x06\x06\xf6\x00", 4);
    std::memcpy(box.TextPalette[9], "\x09\xf9\x09\x00", 4);
  }

  void Speaker(const std::string& name, const std::string& face) {
    Asm a;
    a.Speaker(name, face);
    ScenarioRecord r;
    r.Assign(a.Data().data(), a.Data()[0]);
    player->DoSpeakerRecord(r);
  }

  std::string Entry(int i) { return std::string(reinterpret_cast<const char*>(player->Backlog.get()) + 64 * i, 64); }

  // Whether a pixel of about the colour (glyph levels round it) shows inside the rectangle.
  bool Shows(const tagRECT& r, const uint8_t* colour) {
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (Near(Pixel(nullptr, x, y), {colour[0], colour[1], colour[2]})) return true;
    return false;
  }

  TMBF* set = nullptr;
  tagTXTLAYOUT* layout = nullptr;
  tagWINPAGE* page = nullptr;
};

TEST_F(SpeakerTest, NamePlatePictureFromTheNamesSet) {
  player->NamePlates = set;
  Speaker(kAlice, "");
  EXPECT_STREQ(page->SpeakerName, kAlice.c_str());
  EXPECT_EQ(layout->NamePlatePicture, set->FindPicture(kAlice));
  EXPECT_TRUE(layout->NamePlateText.empty());
  EXPECT_EQ(player->BacklogCount, 1);
  EXPECT_EQ(Entry(0), "%" + kOpen + kAlice + kClose + std::string(64 - 11, '\0'));

  // Each typing step restores the first picture's area from "Bg" and draws the plate.
  box.Fill(nullptr, 200, 200, 200);
  player->DrawWindowExtras();
  EXPECT_EQ(Pixel(nullptr, 265, 435), (std::vector<int>{77, 88, 99}));
  EXPECT_EQ(Pixel(nullptr, 400, 435), (std::vector<int>{1, 2, 3}));      // the plate area from "Bg"
  EXPECT_EQ(Pixel(nullptr, 470, 435), (std::vector<int>{200, 200, 200}));  // beyond it
  EXPECT_TRUE(player->Dirty);

  // A name without a picture in the set shows no plate.
  Speaker("Bob", "");
  EXPECT_STREQ(page->SpeakerName, "Bob");
  EXPECT_EQ(layout->NamePlatePicture, nullptr);
  box.Fill(nullptr, 200, 200, 200);
  player->DrawWindowExtras();
  EXPECT_EQ(Pixel(nullptr, 265, 435), (std::vector<int>{200, 200, 200}));
}

TEST_F(SpeakerTest, NamePlateTextWithoutTheSet) {
  Speaker(kAlice, "");
  const std::string plate = kOpen + kAlice + kClose;
  EXPECT_STREQ(page->SpeakerName, plate.c_str());
  EXPECT_EQ(layout->NamePlateText, plate);
  EXPECT_EQ(layout->NamePlatePicture, nullptr);
  tagTXTLAYOUT* nameLayout = box.FindLayout(kEventName);
  ASSERT_NE(nameLayout, nullptr);
  // The screen as the window's opening leaves it: the window over the scene.
  box.AlphaComposite(nullptr, player->Bg, layout->WindowPicture, layout->WindowX, layout->WindowY);
  player->DrawWindowExtras();
  EXPECT_TRUE(Shows(nameLayout->TextRect, box.TextPalette[6]));
  EXPECT_FALSE(Shows(layout->TextRect, box.TextPalette[6]));
  // Every typing step draws the text again: its blended pixels stay as the first step drew them.
  const tagRECT& r = nameLayout->TextRect;
  auto area = [&] {
    std::vector<std::vector<int>> out;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) out.push_back(Pixel(nullptr, x, y));
    return out;
  };
  const auto first = area();
  for (int step = 0; step < 5; ++step) player->DrawWindowExtras();
  EXPECT_EQ(area(), first);
  EXPECT_EQ(Pixel(nullptr, r.right - 1, r.bottom - 1), (std::vector<int>{90, 90, 90})) << "the window under the text";
}

TEST_F(SpeakerTest, FaceIsDrawnReplacedAndRemoved) {
  Speaker(kAlice, "a");
  TDIBUnit* face = layout->FacePicture;
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Width, 100);
  EXPECT_STREQ(page->FaceName, "a");
  EXPECT_EQ(player->DataArchive->Handle, -1);
  box.Fill(nullptr, 200, 200, 200);
  player->DrawWindowExtras();
  EXPECT_EQ(Pixel(nullptr, 20, 300), (std::vector<int>{11, 22, 33}));  // at the picture's own position
  EXPECT_EQ(Pixel(nullptr, 119, 419), (std::vector<int>{11, 22, 33}));
  EXPECT_EQ(Pixel(nullptr, 120, 300), (std::vector<int>{200, 200, 200}));

  // The new face: the old one's area comes back from "Bg" at once.
  Speaker(kAlice, "b");
  ASSERT_NE(layout->FacePicture, nullptr);
  EXPECT_EQ(layout->FacePicture->Width, 50);
  EXPECT_STREQ(page->FaceName, "b");
  EXPECT_EQ(Pixel(nullptr, 100, 400), (std::vector<int>{1, 2, 3}));
  player->DrawWindowExtras();
  EXPECT_EQ(Pixel(nullptr, 20, 300), (std::vector<int>{44, 55, 66}));
  EXPECT_EQ(Pixel(nullptr, 100, 400), (std::vector<int>{1, 2, 3}));

  // A name with no face takes the face away; one unit of the compositor per face at most.
  Speaker(kAlice, "");
  EXPECT_EQ(layout->FacePicture, nullptr);
  EXPECT_STREQ(page->FaceName, "");
  EXPECT_EQ(Pixel(nullptr, 20, 300), (std::vector<int>{1, 2, 3}));
  for (const auto& u : box.NamedUnit) EXPECT_NE(u->Name, "FACE");

  // An empty name clears name, plate and face, and writes no backlog entry.
  Speaker(kAlice, "a");
  const int32_t entries = player->BacklogCount;
  Speaker("", "");
  EXPECT_EQ(player->BacklogCount, entries);
  EXPECT_EQ(layout->FacePicture, nullptr);
  EXPECT_TRUE(layout->NamePlateText.empty());
  EXPECT_STREQ(page->SpeakerName, "");
  EXPECT_STREQ(page->FaceName, "");
  EXPECT_EQ(Pixel(nullptr, 20, 300), (std::vector<int>{1, 2, 3}));
}

TEST_F(SpeakerTest, TranslucentFaceLooksTheSameAtEveryStep) {
  Speaker(kAlice, "c");
  ASSERT_NE(layout->FacePicture, nullptr);
  ASSERT_NE(layout->WindowPicture, nullptr);
  // The screen as the window's opening leaves it: the window over the scene.
  box.AlphaComposite(nullptr, player->Bg, layout->WindowPicture, layout->WindowX, layout->WindowY);
  player->DrawWindowExtras();
  const std::vector<int> first = Pixel(nullptr, 50, 450);
  EXPECT_TRUE(Near(first, {170, 45, 45})) << "half the face over the window's grey";
  for (int step = 0; step < 5; ++step) player->DrawWindowExtras();
  EXPECT_EQ(Pixel(nullptr, 50, 450), first);
  EXPECT_EQ(Pixel(nullptr, 30, 450), (std::vector<int>{90, 90, 90})) << "beside the face the window stays";
}

TEST_F(SpeakerTest, MissingFaceShowsTheArchiveMessageAndDrawsNothing) {
  Speaker(kAlice, "zz");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kNotFound + "FACE\\zz.bmp");
  ASSERT_NE(layout->FacePicture, nullptr);
  EXPECT_EQ(layout->FacePicture->Pixels, nullptr);
  box.Fill(nullptr, 200, 200, 200);
  player->DrawWindowExtras();
  EXPECT_EQ(Pixel(nullptr, 20, 300), (std::vector<int>{200, 200, 200}));
}

TEST_F(SpeakerTest, NoCurrentPageDoesNothing) {
  player->CurrentPage = nullptr;
  Speaker(kAlice, "a");
  EXPECT_EQ(player->BacklogCount, 0);
  EXPECT_EQ(layout->FacePicture, nullptr);
}

TEST_F(SpeakerTest, LongNamesAreCutAtACharacter) {
  std::string name;
  for (int i = 0; i < 31; ++i) name += kAlice.substr(0, 2);  // 62 bytes of two-byte characters
  Speaker(name, std::string(70, 'f'));
  // 【 + 29 characters + 】 = 62 bytes; the field holds 63 and its 0.
  EXPECT_EQ(std::string(page->SpeakerName), kOpen + name.substr(0, 58) + kClose);
  EXPECT_EQ(std::string(page->FaceName), std::string(63, 'f'));
  // The backlog entry keeps 57 bytes of a name without a voice: 28 characters.
  EXPECT_EQ(Entry(0).substr(0, 3 + 56 + 2 + 2), "%" + kOpen + name.substr(0, 56) + kClose + std::string(2, '\0'));

  player->NamePlates = set;
  Speaker(name + "x", "");
  EXPECT_EQ(std::string(page->SpeakerName), name + "x");  // 63 bytes fit
  Speaker(name + "\x82\xa0", "");
  EXPECT_EQ(std::string(page->SpeakerName), name);  // the 64th byte would split a character
}

TEST_F(SpeakerTest, FramelessWindowWritesTheNameAsALine) {
  tagTXTLAYOUT* history = box.FindLayout("History");
  ASSERT_NE(history, nullptr);
  page->LayoutIndex = history->Index;
  player->Layout = history;
  player->Frameless = true;
  box.BeginText(history, 2, "");
  Speaker(kAlice, "a");
  const std::string line = kOpen + kAlice + kClose;
  EXPECT_STREQ(page->SpeakerName, line.c_str());
  EXPECT_EQ(page->RecordCount, 1);
  EXPECT_EQ(page->Buffer[1], '%');
  EXPECT_EQ(history->FacePicture, nullptr);  // no face in a frameless window
  EXPECT_EQ(history->Line, 3);
  tagRECT row = history->TextRect;
  row.top = history->Y + 2 * (24 + history->LineSpacing);
  row.bottom = row.top + 24;
  EXPECT_TRUE(Shows(row, box.TextPalette[9]));
}

}  // namespace
