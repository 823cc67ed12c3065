/*
 * Builds the named text layouts of the compositor, with the glyph caches and window pictures they
 * use. InitText runs first and provides the glyph source, main font and default layout the other
 * steps rely on. CreateBuiltInLayouts then makes the main cache and passes the table rows to
 * AddTextLayout, which fills a layout, finds or loads its picture, computes its rectangle and
 * attaches a cache. Layouts with equal face and height share one cache, and OwnsCache tells which
 * layout must delete it.
 */
#include "graphics/txtlayout.h"

#include <algorithm>

#include "graphics/dibbox.h"
#include "platform/files.h"
#include "platform/glyphs.h"
#include "platform/sjis.h"
#include "resources/arcload.h"

namespace {

// ＭＳ ゴシック
constexpr char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
// 設定
constexpr char kSettingsLayout[] = "\x90\xdd\x92\xe8";

bool SameFont(const TFont& a, const TFont& b) { return a.Name == b.Name && a.Height == b.Height; }

}  // namespace

// The null row stops the loop in CreateBuiltInLayouts, so a new row goes before it and the array
// size changes here and in the header.
const tagLAYOUTROW TextLayoutTable[9] = {
    // イベント
    {"\x83\x43\x83\x78\x83\x93\x83\x67", 20, 266, 46, 26, 3, 0, 6, 0, 14, 8, "MainWin.bmp", 0, 424, kGothic},
    // イベント名前
    {"\x83\x43\x83\x78\x83\x93\x83\x67\x96\xbc\x91\x4f", 20, 266, 442, 12, 1, 0, 6, 0, 14, 8, nullptr, 0, 424, kGothic},
    // 選択パネル
    {"\x91\x49\x91\xf0\x83\x70\x83\x6c\x83\x8b", 22, 6, 15, 20, 1, 0, 0, 2, 14, 8, "N_SEL.BMP", 0, 0, kGothic},
    // 選択パネルF
    {"\x91\x49\x91\xf0\x83\x70\x83\x6c\x83\x8b\x46", 22, 6, 15, 20, 1, 0, 0, 2, 14, 8, "N_SEL.BMP", 0, 0, kGothic},
    {"History", 24, 20, 30, 25, 20, 0, 1, 0, 0, 8, nullptr, 0, 0, kGothic},
    // 設定
    {kSettingsLayout, 20, 92, 352, 12, 1, 1, 3, 0, 14, 8, nullptr, 0, 0, kGothic},
    {"FileT", 22, 230, 15, 18, 2, 0, 2, 0, 14, 8, nullptr, 0, 0, kGothic},
    {"FileM", 18, 220, 72, 26, 3, -1, 2, 0, 14, 8, nullptr, 0, 0, kGothic},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr},
};

std::string SjisUpperCase(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(out[i]);
    if (platform::IsSjisLead(b)) {
      // The second byte of a pair may equal an ASCII letter: 83 62 ends in the code of 'b', and
      // changing that to 42 would make another character.
      ++i;
    } else if (b >= 'a' && b <= 'z') {
      out[i] = static_cast<char>(b - 'a' + 'A');
    }
  }
  return out;
}

tagTXTLAYOUT::tagTXTLAYOUT() : Font(std::make_unique<TFont>()) {}

tagTXTLAYOUT::~tagTXTLAYOUT() {
  if (OwnsCache) delete GlyphCache;
}

// Creates only what is missing, so a second call keeps the fonts and a glyph source set from
// outside, but it always goes back to the default layout. That one is not in Layouts, hence index
// -1.
void TDIBBox::InitText() {
  if (!OwnGlyphs) {
    OwnGlyphs = Owned<platform::GlyphSource>(platform::CreateFontGlyphs().release(),
                                             OwnedDelete<platform::GlyphSource>{[](platform::GlyphSource* p) { delete p; }});
  }
  if (!Glyphs) Glyphs = OwnGlyphs.get();
  if (!MainFont) MainFont = MakeOwned<TFont>();
  if (!DefaultLayout) {
    DefaultLayout = MakeOwned<tagTXTLAYOUT>();
    DefaultLayout->Name = "Default";
  }
  CurrentLayout = DefaultLayout.get();
  CurrentLayoutIndex = -1;
}

tagTXTLAYOUT* TDIBBox::NewTextLayout() {
  Layouts.push_back(MakeOwned<tagTXTLAYOUT>());
  tagTXTLAYOUT* layout = Layouts.back().get();
  layout->Index = static_cast<int16_t>(Layouts.size() - 1);
  CalcLayoutRect(layout);
  return layout;
}

void TDIBBox::FreeLayouts() {
  // The current layout may be among those about to be deleted, so the pointer moves away first.
  if (CurrentLayout != DefaultLayout.get()) {
    CurrentLayout = DefaultLayout.get();
    CurrentLayoutIndex = -1;
  }
  Layouts.clear();
}

int32_t TDIBBox::LayoutCount() const { return static_cast<int32_t>(Layouts.size()); }

tagTXTLAYOUT* TDIBBox::LayoutAt(int32_t index) {
  if (index < 0 || index >= LayoutCount()) return nullptr;
  return Layouts[index].get();
}

tagTXTLAYOUT* TDIBBox::FindLayout(const std::string& name) {
  for (auto& l : Layouts)
    if (l->Name == name) return l.get();
  return nullptr;
}

void TDIBBox::SelectLayout(tagTXTLAYOUT* layout) {
  CurrentLayout = layout;
  CurrentLayoutIndex = -1;
  for (size_t i = 0; i < Layouts.size(); ++i)
    if (Layouts[i].get() == layout) CurrentLayoutIndex = static_cast<int32_t>(i);
}

// The rectangle is the character grid plus room for descenders, clipped to the screen. The first
// built-in row with its picture gives left 266, top 46 + 424 = 470, right 266 + 26 * 20 = 786 and
// bottom 470 + 3 * 26 + 6 + 4 = 558 plus the descent, before clipping.
void TDIBBox::CalcLayoutRect(tagTXTLAYOUT* layout) {
  if (!layout) return;
  platform::TextMetrics tm;
  if (!Glyphs || !Glyphs->Metrics(layout->Font->Name, layout->Font->Height, tm)) tm = platform::TextMetrics();
  layout->CellWidth = std::min(tm.tmMaxCharWidth, tm.tmHeight);
  layout->CellHeight = tm.tmHeight;
  layout->Descent = tm.tmDescent;
  const int32_t W = ScreenWidth, H = ScreenHeight;
  const int32_t size = -layout->Font->Height;
  int32_t left, top, right, bottom;
  if (layout->WindowPicture) {
    left = std::min(W, layout->X + layout->WindowX);
    top = std::min(H, layout->Y + layout->WindowY);
    right = left + layout->Columns * (size + layout->CharSpacing) + layout->CharSpacing;
    bottom = top + layout->Lines * (size + layout->LineSpacing) + layout->LineSpacing + layout->Descent + 4;
  } else {
    left = std::min(W, layout->X);
    top = std::min(H, layout->Y);
    right = layout->X + layout->Columns * (size + layout->CharSpacing);
    bottom = layout->Y + layout->Lines * (size + layout->LineSpacing) + layout->Descent + 4;
  }
  // All four edges are brought into the screen, so a layout wholly outside it gets an empty
  // rectangle, not a reversed one.
  right = std::min(std::max(right, 0), W);
  bottom = std::min(std::max(bottom, 0), H);
  left = std::max(left, 0);
  top = std::max(top, 0);
  layout->TextRect = {left, top, right, bottom};
}

void TDIBBox::CreateMainFontCache(int32_t capacity) {
  MainGlyphCache.reset();
  MainGlyphCache = MakeOwned<TFontCash>(Glyphs);
  MainGlyphCache->SetFont(*MainFont);
  MainGlyphCache->SetCapacity(capacity);
  // Layouts in the main font may still point at the cache deleted above or own a private one; both
  // change over to the new cache.
  for (auto& l : Layouts) {
    if (!SameFont(*l->Font, *MainFont)) continue;
    if (l->OwnsCache) delete l->GlyphCache;
    l->GlyphCache = MainGlyphCache.get();
    l->OwnsCache = false;
  }
}

// Looks for a cache with the same face and height, first the main one, then another layout's,
// before making a new one. The capacity counts only for a new cache.
void TDIBBox::AttachFontCache(tagTXTLAYOUT* layout, int32_t capacity) {
  if (!layout) return;
  TFontCash* shared = nullptr;
  if (MainGlyphCache && SameFont(*layout->Font, MainGlyphCache->Font)) {
    shared = MainGlyphCache.get();
  } else {
    for (auto& l : Layouts) {
      if (l.get() == layout || !l->GlyphCache || !SameFont(*l->Font, *layout->Font)) continue;
      shared = l->GlyphCache;
      break;
    }
  }
  if (shared) {
    // If this layout owns a cache that another borrows, the search finds that same cache through
    // the borrower. Deleting it here would leave both with a freed pointer.
    if (shared == layout->GlyphCache) return;
    if (layout->OwnsCache) delete layout->GlyphCache;
    layout->GlyphCache = shared;
    layout->OwnsCache = false;
    return;
  }
  if (layout->OwnsCache) delete layout->GlyphCache;
  layout->GlyphCache = new TFontCash(Glyphs);
  layout->GlyphCache->SetFont(*layout->Font);
  layout->GlyphCache->SetCapacity(capacity);
  layout->OwnsCache = true;
}

// The cache has to be given the new face too, or it would go on serving glyphs of the old one.
void TDIBBox::SetLayoutFontName(tagTXTLAYOUT* layout, const std::string& face) {
  if (!layout) return;
  layout->Font->Name = face;
  if (layout->GlyphCache) layout->GlyphCache->SetFont(*layout->Font);
}

void TDIBBox::ClearMainFontCache() {
  if (MainGlyphCache) MainGlyphCache->Forget();
}

// Requests one gray glyph in the main font as a test. A failure turns AntiAliasText off; success
// leaves it as it was.
bool TDIBBox::CheckGlyphOutline() {
  if (!ScreenUnit) return false;
  platform::GlyphMetrics m;
  std::vector<uint8_t> bits;
  if (!Glyphs || !Glyphs->Glyph(MainFont->Name, MainFont->Height, 0x8140, platform::GlyphFormat::Gray, m, bits)) {
    AntiAliasText = false;
    return false;
  }
  return true;
}

TDIBUnit* TDIBBox::LoadPicture(int handle, const std::string& name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->LoadFromHandleAndClose(handle);
  unit->X = 0;
  unit->Y = 0;
  unit->Name = SjisUpperCase(name);
  PictureCache.push_back(std::move(unit));
  return PictureCache.back().get();
}

TDIBUnit* TDIBBox::LoadPictureFile(const std::string& path) {
  int handle = platform::OpenRead(path);
  if (handle < 0) return nullptr;
  // The file name without its folder: after the last backslash or slash that is not a trail byte.
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(path[i]);
    // 5C, the backslash code, can be a second byte, as in 83 5C, so pairs are skipped whole.
    // DATA\MainWin.bmp gives start 5 and the name MainWin.bmp.
    if (platform::IsSjisLead(b)) {
      ++i;
    } else if (b == '\\' || b == '/') {
      start = i + 1;
    }
  }
  return LoadPicture(handle, path.substr(start));
}

TDIBUnit* TDIBBox::FindPicture(const std::string& name) {
  const std::string key = SjisUpperCase(name);
  for (auto& p : PictureCache)
    if (SjisUpperCase(p->Name) == key) return p.get();
  return nullptr;
}

// Layouts keep plain pointers to these pictures in WindowPicture, so those must not be used
// afterwards until they are set again.
void TDIBBox::ClearPictureCache() { PictureCache.clear(); }

void TDIBBox::CreateBuiltInLayouts(const std::string& face, TArcLoad* dataArchive) {
  MainFont->Name = face;
  MainFont->Height = -28;
  CreateMainFontCache(1024);
  // Starting with no layouts, the sizes 20, 22, 24 and 18 each create a cache at their first row,
  // and the other four rows share those.
  for (const tagLAYOUTROW* row = TextLayoutTable; row->Name; ++row)
    AddTextLayout(*row, face, dataArchive, std::string(row->Name) == kSettingsLayout ? 32 : 1024);
}

tagTXTLAYOUT* TDIBBox::AddTextLayout(const tagLAYOUTROW& row, const std::string& face, TArcLoad* dataArchive,
                                     int32_t cacheSize) {
  tagTXTLAYOUT* l = NewTextLayout();
  l->Name = row.Name;
  l->Font->Name = face;
  l->Font->Height = -row.Size;
  l->X = row.X;
  l->Y = row.Y;
  l->Lines = row.Lines;
  l->Columns = row.Columns;
  l->LineSpacing = row.LineSpacing;
  l->CharSpacing = row.CharSpacing;
  l->Align = row.Align;
  l->EdgeColor = row.EdgeColor;
  l->OutlineColor = row.OutlineColor;
  if (row.Picture) {
    const std::string picture = row.Picture;
    TDIBUnit* unit = FindPicture(picture);
    if (!unit) {
      if (dataArchive && dataArchive->Find("DATA\\" + picture)) {
        unit = LoadPicture(dataArchive->Handle, picture);
        dataArchive->Detach();
      } else {
        unit = LoadPictureFile("DATA\\" + picture);
      }
    }
    l->WindowX = row.PictureX;
    l->WindowY = row.PictureY;
    // A picture found in neither place leaves this null, and the layout is then placed without the
    // window offset.
    l->WindowPicture = unit;
  }
  CalcLayoutRect(l);
  AttachFontCache(l, cacheSize);
  return l;
}
