/*
 * Sets up and tears down the compositor, keeps its named work units and hands finished pixels to
 * the window. The constructor fills the tables that blending and text read, and CreateScreen must
 * follow before anything can be shown. Drawing then gathers in the screen unit's dirty rectangle
 * until PaintDirty presents that part and resets it. PaintAll presents a unit directly and needs
 * no dirty rectangle.
 */
#include "graphics/dibbox.h"

#include <algorithm>

#include "platform/screen.h"

namespace {

// Text colours, blue, green, red, 0.
constexpr uint8_t kTextPalette[16][4] = {
    {1, 1, 1, 0},       {255, 0, 0, 0},     {0, 0, 255, 0},     {255, 0, 255, 0},
    {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    {24, 24, 24, 0},    {0, 255, 255, 0},   {0, 255, 255, 0},   {255, 63, 63, 0},
    {160, 160, 160, 0}, {175, 255, 255, 0}, {40, 40, 40, 0},    {255, 255, 255, 0},
};

}  // namespace

bool HasMMX() { return true; }

TDIBBox::TDIBBox() {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) BlendTable[a][b] = uint8_t((a * b + 127) / 255);
  std::copy(&kTextPalette[0][0], &kTextPalette[0][0] + sizeof(kTextPalette), &TextPalette[0][0]);
  GlyphBuffer.assign(4096, 0);
  for (int i = 0; i < 16; ++i)
    TextColorRefs[i] = uint32_t(TextPalette[i][2]) | uint32_t(TextPalette[i][1]) << 8 |
                       uint32_t(TextPalette[i][0]) << 16;
  InitText();
}

TDIBBox::~TDIBBox() {
  HasPen = false;
  HasHollowBrush = false;
  PictureCache.clear();
  ScreenUnit.reset();
  NamedUnit.clear();
  // Cleared before the layouts it may point into are freed.
  CurrentLayout = nullptr;
  Layouts.clear();
  GlyphBits = nullptr;
  GlyphBuffer.clear();
  BalList.clear();
  MBFList.clear();
  MainGlyphCache.reset();
  // The movie is closed and its set-up released while the Movie state still exists.
  CloseMovie();
  ReleaseDirectDraw();
  Movie.reset();
  MainFont.reset();
  DefaultLayout.reset();
}

void TDIBBox::CreateScreen(int32_t width, int32_t height) {
  if (ScreenUnit) return;  // the screen unit is made once and never replaced
  ScreenWidth = width;
  ScreenHeight = height;
  ScreenUnit = std::make_unique<TDIBUnit>();
  ScreenUnit->SetUseDIBSection(true);
  ScreenUnit->Allocate(width, height, 24);
}

void TDIBBox::SetUseMMX(bool enable) { UseMMX = enable && HasMMX(); }

void TDIBBox::PaintDirty(platform::Screen& screen) {
  if (!ScreenUnit) return;
  const tagDIRTYRECT r = ScreenUnit->DirtyRect;
  // Empty bounds mean nothing was drawn since the last reset.
  if (r.maxX < r.minX) return;
  // The size comes from the bounds as they stand, before left and top are raised to 0.
  int32_t w = std::min(r.maxX - r.minX + 1, ScreenWidth);
  int32_t h = std::min(r.maxY - r.minY + 1, ScreenHeight);
  const int32_t x = std::max(r.minX, 0);
  const int32_t y = std::max(r.minY, 0);
  // What lies beyond the screen is not copied.
  const int32_t limitW = std::min(ScreenWidth, ScreenUnit->Width);
  const int32_t limitH = std::min(ScreenHeight, ScreenUnit->Height);
  // A rectangle starting at x 790 on a screen 800 wide is cut to 10 columns.
  w = std::min(w, limitW - x);
  h = std::min(h, limitH - y);
  if (w > 0 && h > 0 && ScreenUnit->Pixels)
    screen.Present(ScreenUnit->Pixels, ScreenUnit->Width, ScreenUnit->Height, ScreenUnit->Stride, x, y, w, h);
  // Also reset when nothing was left to present, so bounds outside the screen do not linger.
  ScreenUnit->ResetDirtyRect();
}

void TDIBBox::PaintAll(platform::Screen& screen, TDIBUnit* unit) {
  // The height is 0 until a screen size has been set.
  if (ScreenHeight == 0) return;
  unit = Screenify(unit);
  // Only 24-bit units can be shown, and never more of them than they hold.
  if (!unit || !unit->Pixels || unit->BytesPerPixel != 3) return;
  const int32_t w = std::min(ScreenWidth, unit->Width);
  const int32_t h = std::min(ScreenHeight, unit->Height);
  if (w <= 0 || h <= 0) return;
  screen.Present(unit->Pixels, unit->Width, unit->Height, unit->Stride, 0, 0, w, h);
}

// The list owns the unit, and the returned pointer stays valid as the list grows, until DeleteUnit
// or destruction. Names are not checked for duplicates.
TDIBUnit* TDIBBox::CreateUnit(int32_t width, int32_t height, const std::string& name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->Allocate(width, height, 24);
  unit->Name = name;
  NamedUnit.push_back(std::move(unit));
  return NamedUnit.back().get();
}

TDIBUnit* TDIBBox::CreateDCUnit(int32_t width, int32_t height, const std::string& name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->SetUseDIBSection(true);
  unit->Allocate(width, height, 24);
  unit->Name = name;
  NamedUnit.push_back(std::move(unit));
  return NamedUnit.back().get();
}

// The pointer is looked up before it is used, so one that is not in the list, such as the screen
// unit, is ignored.
void TDIBBox::DeleteUnit(TDIBUnit* unit) {
  if (!unit) return;
  auto it = std::find_if(NamedUnit.begin(), NamedUnit.end(), [unit](const auto& p) { return p.get() == unit; });
  if (it == NamedUnit.end()) return;
  // EraseSource does not own its unit and would otherwise be left dangling.
  if (EraseSource == unit) EraseSource = nullptr;
  NamedUnit.erase(it);
}
