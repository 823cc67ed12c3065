/*
 * Exercises how TDIBBox builds text layouts and ties each one to a rectangle, a glyph cache and a
 * window picture. The fixture writes two bitmaps into a temporary folder, makes it the working
 * directory and gives the box a fake glyph source and an 800 x 600 screen. Tests then either
 * create the built-in layouts or fill in a fresh one by hand and attach a cache to it. Layouts
 * with the same font share one cache, so several tests change one layout and look at another. The
 * working directory belongs to the whole process, which is why it is put back after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "graphics/dibbox.h"
#include "graphics/fontcash.h"
#include "graphics/txtlayout.h"
#include "resources/arcload.h"
#include "support/temp_folder.h"
#include "support/arcg_writer.h"
#include "support/fake_glyphs.h"
#include "support/picture_writer.h"

namespace {

const std::string kGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";                  // ＭＳ 明朝
const std::string kEvent = "\x83\x43\x83\x78\x83\x93\x83\x67";                       // イベント
// Built from kEvent, so it must stay below it: strings in one source file are initialised in order
// of definition.
const std::string kEventName = kEvent + "\x96\xbc\x91\x4f";                         // イベント名前
const std::string kSelect = "\x91\x49\x91\xf0\x83\x70\x83\x6c\x83\x8b";              // 選択パネル
const std::string kSelectF = kSelect + "F";                                          // 選択パネルF
const std::string kSettings = "\x90\xdd\x92\xe8";                                    // 設定

// An install folder with the two window pictures on disk, entered for the test.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before any assertion can fail, because TearDown runs even when SetUp stops early and
    // needs a path to return to.
    old = std::filesystem::current_path();
    ASSERT_TRUE(folder.Made());
    dir = folder.Path();
    std::filesystem::create_directories(dir / "DATA");
    testsupport::PictureSpec spec;
    spec.width = 800;
    spec.height = 176;
    ASSERT_TRUE(testsupport::WriteBytes((dir / "DATA" / "MainWin.bmp").string(), testsupport::WriteBM(spec)));
    spec.width = 452;
    spec.height = 52;
    ASSERT_TRUE(testsupport::WriteBytes((dir / "DATA" / "N_SEL.BMP").string(), testsupport::WriteBM(spec)));
    std::filesystem::current_path(dir);
    box.Glyphs = &glyphs;
    box.CreateScreen(800, 600);
  }
  void TearDown() override {
    // Members are destroyed after TearDown, so the process has already left the temporary folder
    // when its object goes away.
    std::filesystem::current_path(old);
  }

  testsupport::TempFolder folder{"zarel_text"};
  std::filesystem::path old, dir;
  // Declared before box, which keeps a pointer to it, so that it is destroyed after box.
  FakeGlyphs glyphs;
  TDIBBox box;
};

TEST_F(TextLayoutTest, BuiltInLayoutsFontsRectanglesAndSharedCaches) {
  box.CreateBuiltInLayouts(kGothic, nullptr);
  ASSERT_EQ(box.LayoutCount(), 8);
  EXPECT_EQ(box.LayoutAt(8), nullptr);
  EXPECT_EQ(box.LayoutAt(-1), nullptr);
  EXPECT_EQ(box.MainFont->Height, -28);
  EXPECT_EQ(box.MainGlyphCache->Capacity, 1024);

  // The right edge is left + columns * column step, and the bottom is top + lines * line step + 3
  // + 4. The step may differ from the font size: "FileM" has size 18 but steps 17 across and 20
  // down, giving 220 + 442 = 662 and 72 + 60 + 7 = 139. The rows stand in creation order, since
  // the loop compares their position with Index.
  struct Row {
    std::string name;
    int size;
    tagRECT rect;
  } rows[] = {
      {kEvent, 20, {266, 470, 786, 470 + 3 * 26 + 6 + 3 + 4}},
      {kEventName, 20, {266, 442, 266 + 12 * 20, 442 + 26 + 3 + 4}},
      {kSelect, 22, {6, 15, 6 + 20 * 22, 15 + 22 + 3 + 4}},
      {kSelectF, 22, {6, 15, 6 + 20 * 22, 15 + 22 + 3 + 4}},
      {"History", 24, {20, 30, 20 + 25 * 24, 30 + 20 * 25 + 3 + 4}},
      {kSettings, 20, {92, 352, 92 + 12 * 21, 352 + 23 + 3 + 4}},
      {"FileT", 22, {230, 15, 230 + 18 * 22, 15 + 2 * 24 + 3 + 4}},
      {"FileM", 18, {220, 72, 220 + 26 * 17, 72 + 3 * 20 + 3 + 4}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    tagTXTLAYOUT* l = box.FindLayout(rows[i].name);
    ASSERT_NE(l, nullptr) << i;
    EXPECT_EQ(l, box.LayoutAt(static_cast<int32_t>(i)));
    EXPECT_EQ(l->Index, static_cast<int16_t>(i));
    EXPECT_EQ(l->Font->Name, kGothic);
    EXPECT_EQ(l->Font->Height, -rows[i].size) << i;
    EXPECT_EQ(l->CellWidth, rows[i].size);
    EXPECT_EQ(l->CellHeight, rows[i].size);
    EXPECT_EQ(l->MainColor, 0);
    EXPECT_EQ(l->EdgeColor, 8);
    EXPECT_EQ(l->OutlineColor, i == 4 ? 0 : 14);
    EXPECT_EQ(l->TextRect.left, rows[i].rect.left) << i;
    EXPECT_EQ(l->TextRect.top, rows[i].rect.top) << i;
    EXPECT_EQ(l->TextRect.right, rows[i].rect.right) << i;
    EXPECT_EQ(l->TextRect.bottom, rows[i].rect.bottom) << i;
    ASSERT_NE(l->GlyphCache, nullptr);
    // The main font is 28 high and none of these layouts is, so none may borrow the main cache.
    EXPECT_NE(l->GlyphCache, box.MainGlyphCache.get());
  }
  auto layout = [&](const std::string& n) { return box.FindLayout(n); };
  // One cache exists per font size: 20 serves three layouts, 22 another three, 24 and 18 one each.
  // The first layout created with a size owns the cache and later ones only point to it.
  EXPECT_TRUE(layout(kEvent)->OwnsCache);
  EXPECT_EQ(layout(kEventName)->GlyphCache, layout(kEvent)->GlyphCache);
  EXPECT_EQ(layout(kSettings)->GlyphCache, layout(kEvent)->GlyphCache);
  EXPECT_FALSE(layout(kSettings)->OwnsCache);
  EXPECT_EQ(layout(kEvent)->GlyphCache->Capacity, 1024);
  EXPECT_TRUE(layout(kSelect)->OwnsCache);
  EXPECT_EQ(layout(kSelectF)->GlyphCache, layout(kSelect)->GlyphCache);
  EXPECT_EQ(layout("FileT")->GlyphCache, layout(kSelect)->GlyphCache);
  EXPECT_TRUE(layout("History")->OwnsCache);
  EXPECT_TRUE(layout("FileM")->OwnsCache);

  // Window pictures: one picture for the two selection layouts, none for "イベント名前".
  EXPECT_EQ(box.PictureCache.size(), 2u);
  EXPECT_EQ(layout(kEvent)->WindowPicture, box.FindPicture("mainwin.BMP"));
  EXPECT_EQ(layout(kEvent)->WindowPicture->Name, "MAINWIN.BMP");
  EXPECT_EQ(layout(kEvent)->WindowPicture->Width, 800);
  // The picture is 176 high and sits at the bottom of the screen: 600 - 176 = 424.
  EXPECT_EQ(layout(kEvent)->WindowY, 424);
  EXPECT_EQ(layout(kSelectF)->WindowPicture, layout(kSelect)->WindowPicture);
  EXPECT_EQ(layout(kEventName)->WindowPicture, nullptr);
  EXPECT_EQ(layout(kEventName)->WindowY, 0);

  // Layout names are matched with case, unlike picture names, which ignore case but need their
  // extension.
  EXPECT_EQ(box.FindLayout("history"), nullptr);
  EXPECT_EQ(box.FindPicture("N_SEL"), nullptr);
}

TEST_F(TextLayoutTest, PicturesComeFromTheDataArchiveFirst) {
  testsupport::PictureSpec spec;
  spec.width = 640;
  spec.height = 100;
  // The archived picture is 640 wide and the one on disk 800, so the width tells which source was
  // used.
  ASSERT_TRUE(testsupport::WriteBytes("Zarel.arc", testsupport::BuildArcg({{"DATA", "MainWin.bmp", testsupport::WriteBM(spec)}})));
  TArcLoad archive;
  ASSERT_TRUE(archive.Open("Zarel.arc"));
  box.CreateBuiltInLayouts(kGothic, &archive);
  EXPECT_EQ(box.FindLayout(kEvent)->WindowPicture->Width, 640);
  EXPECT_EQ(box.FindLayout(kSelect)->WindowPicture->Width, 452);  // not in the archive: from disk
  EXPECT_EQ(archive.Handle, -1);
}

TEST_F(TextLayoutTest, RectangleEdges) {
  tagTXTLAYOUT* l = box.NewTextLayout();
  l->Font->Name = kGothic;
  l->Font->Height = -20;
  l->X = 100;
  l->Y = 50;
  l->Lines = 2;
  // The line step falls back to the font height of 20 here, so two lines take 40.
  box.CalcLayoutRect(l);
  EXPECT_EQ(l->TextRect.left, 100);
  EXPECT_EQ(l->TextRect.right, 100);  // no columns
  EXPECT_EQ(l->TextRect.bottom, 50 + 40 + 3 + 4);

  TDIBUnit picture;
  l->WindowPicture = &picture;
  l->WindowX = 790;
  l->WindowY = 590;
  l->Columns = 4;
  // With a window picture the window position is added to X and Y: 790 + 100 and 590 + 50 both
  // pass the screen edge. All four sides are clamped, which leaves an empty rectangle in the
  // corner.
  box.CalcLayoutRect(l);
  EXPECT_EQ(l->TextRect.left, 800);
  EXPECT_EQ(l->TextRect.top, 600);
  EXPECT_EQ(l->TextRect.right, 800);
  EXPECT_EQ(l->TextRect.bottom, 600);
}

TEST_F(TextLayoutTest, SelectLayout) {
  box.CreateBuiltInLayouts(kGothic, nullptr);
  EXPECT_EQ(box.CurrentLayout->Name, "Default");
  EXPECT_EQ(box.CurrentLayoutIndex, -1);
  box.SelectLayout(box.FindLayout("History"));
  EXPECT_EQ(box.CurrentLayoutIndex, 4);
  tagTXTLAYOUT loose;
  box.SelectLayout(&loose);
  EXPECT_EQ(box.CurrentLayout, &loose);
  EXPECT_EQ(box.CurrentLayoutIndex, -1);
  // Selects a layout that outlives the test body, since CurrentLayout would otherwise keep
  // pointing at the local loose.
  box.SelectLayout(box.DefaultLayout.get());
}

TEST_F(TextLayoutTest, FaceChangeReachesTheLayoutsThatShareTheCache) {
  box.CreateBuiltInLayouts(kGothic, nullptr);
  glyphs.fallback = FakeGlyphs::Block(4, 4, 64);
  tagTXTLAYOUT* settings = box.FindLayout(kSettings);
  tagTXTLAYOUT* event = box.FindLayout(kEvent);
  platform::GlyphMetrics m;
  event->GlyphCache->GetGlyph(0x82A0, m);
  // This layout does not own its cache, yet the change goes through to it. The other layout
  // therefore draws in the new face while its own Font keeps the old name.
  box.SetLayoutFontName(settings, kMincho);
  EXPECT_EQ(settings->Font->Name, kMincho);
  EXPECT_EQ(event->Font->Name, kGothic);
  EXPECT_EQ(event->GlyphCache->FaceName, kMincho);
  // Drops the call made while filling the cache, so that exactly one new call proves the glyph was
  // rendered again.
  glyphs.calls.clear();
  event->GlyphCache->GetGlyph(0x82A0, m);  // forgotten, rendered again in the new face
  ASSERT_EQ(glyphs.calls.size(), 1u);
  EXPECT_EQ(glyphs.calls[0].face, kMincho);
}

TEST_F(TextLayoutTest, MainCacheIsSharedByLayoutsOfItsFont) {
  box.MainFont->Name = kGothic;
  box.MainFont->Height = -28;
  tagTXTLAYOUT* a = box.NewTextLayout();
  a->Font->Name = kGothic;
  a->Font->Height = -28;
  box.AttachFontCache(a, 16);
  EXPECT_TRUE(a->OwnsCache);
  // The main cache takes over a layout that already had its own cache for the same font; the
  // layout created afterwards joins it directly.
  box.CreateMainFontCache(64);
  EXPECT_EQ(a->GlyphCache, box.MainGlyphCache.get());
  EXPECT_FALSE(a->OwnsCache);
  tagTXTLAYOUT* b = box.NewTextLayout();
  b->Font->Name = kGothic;
  b->Font->Height = -28;
  box.AttachFontCache(b, 16);
  EXPECT_EQ(b->GlyphCache, box.MainGlyphCache.get());
}

TEST_F(TextLayoutTest, GlyphOutlineCheck) {
  box.MainFont->Name = kGothic;
  box.MainFont->Height = -28;
  box.AntiAliasText = true;
  EXPECT_FALSE(box.CheckGlyphOutline());  // the fake has no full-width space
  EXPECT_FALSE(box.AntiAliasText);
  // A single pixel without ink is enough: the check wants the glyph to be available, not to show
  // anything.
  glyphs.glyphs[0x8140] = FakeGlyphs::Block(1, 1, 0);
  box.AntiAliasText = true;
  EXPECT_TRUE(box.CheckGlyphOutline());
  EXPECT_TRUE(box.AntiAliasText);
  TDIBBox noScreen;
  noScreen.Glyphs = &glyphs;
  // The glyph is available by now, so the missing screen alone makes this fail.
  EXPECT_FALSE(noScreen.CheckGlyphOutline());
}

TEST_F(TextLayoutTest, MissingPictureFile) {
  EXPECT_EQ(box.LoadPictureFile("DATA\\None.bmp"), nullptr);
  TDIBUnit* p = box.LoadPictureFile("data\\n_sel.bmp");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name, "N_SEL.BMP");
  EXPECT_EQ(box.FindPicture("n_Sel.bmp"), p);
  box.ClearPictureCache();
  EXPECT_EQ(box.FindPicture("N_SEL.BMP"), nullptr);
}

}  // namespace
