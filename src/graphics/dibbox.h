// TDIBBox: the software compositor. It owns the 800x600 screen unit and its dirty rectangle,
// the blend table and the text palette, the named work units, and the lists and caches that
// the text, sprite and movie code hang off the same object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/dibunit.h"

namespace platform {
class Screen;
class MovieSource;
class GlyphSource;
struct GlyphMetrics;
}
class TArcLoad;

// Types owned by the compositor and defined by the text, sprite and movie code.
struct tagTXTLAYOUT;
struct tagLAYOUTROW;
class TFont;
class TFontCash;
class TBal;
class TMBF;
class SOANM;
struct tagMOVIESTATE;

// An owning pointer whose deleter is fixed by whoever creates the object, so that the
// compositor can own objects whose types it only declares.
template <class T>
struct OwnedDelete {
  void (*Free)(T*) = nullptr;
  void operator()(T* p) const {
    if (Free) Free(p);
  }
};
template <class T>
using Owned = std::unique_ptr<T, OwnedDelete<T>>;

template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(new T(std::forward<Args>(args)...), OwnedDelete<T>{[](T* p) { delete p; }});
}

// Takes over a pointer made with new by the caller, where the type is complete.
template <class T>
Owned<T> AdoptOwned(T* p) {
  return Owned<T>(p, OwnedDelete<T>{[](T* q) { delete q; }});
}

// The glyph-outline transform, as 16.16 fixed-point values.
struct tagMAT2 {
  int32_t eM11 = 65536;
  int32_t eM12 = 0;
  int32_t eM21 = 0;
  int32_t eM22 = 65536;
};

// The pen RoundRect draws with: a style (0 solid), a width in pixels and a colour value
// (red in bits 0-7, green 8-15, blue 16-23).
struct tagPEN {
  int32_t Style = 0;
  int32_t Width = 1;
  uint32_t Color = 0;
};

struct tagSCREENCLIP {
  tagRECT Rect;      // only right and bottom are used
  bool On = false;
};

using TBlendTable = uint8_t[256][256];

// Whether the processor has the fast blend instructions; always yes, so that results are the
// same on every machine.
bool HasMMX();

// Row functions. Steps and counts are in bytes or pixels as named; counts are at least 1.
void CopyRowBytes(uint8_t* dst, const uint8_t* src, int32_t n);
void ConvertRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstBytes, int32_t srcBytes);
void HalfRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstBytes, int32_t srcBytes);
void AlphaRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstExtra, const TBlendTable& T);
void BlendRowTable(const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst, const uint8_t* bg,
                   int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count);
void BlendRowMMX(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                 int32_t bgStep, int32_t alpha, int32_t count);

// Plain per-byte forms of the rows, kept as the reference the fast forms are checked against.
namespace exact {
void AlphaRow(uint8_t* dst, const uint8_t* src, int32_t count, int32_t dstExtra, const TBlendTable& T);
void BlendRowTable(const uint8_t* rowA, const uint8_t* rowB, const uint8_t* src, uint8_t* dst, const uint8_t* bg,
                   int32_t srcStep, int32_t dstStep, int32_t bgStep, int32_t count);
void BlendRowMMX(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int32_t srcStep, int32_t dstStep,
                 int32_t bgStep, int32_t alpha, int32_t count);
}  // namespace exact

class TDIBBox {
 public:
  TDIBBox();
  ~TDIBBox();
  TDIBBox(const TDIBBox&) = delete;
  TDIBBox& operator=(const TDIBBox&) = delete;

  // --- core and presentation ---
  void CreateScreen(int32_t width, int32_t height);
  void SetUseMMX(bool enable);
  // Hands the dirty rectangle, clipped to the screen, to the window's picture and resets it.
  void PaintDirty(platform::Screen& screen);
  // Shows a whole unit (null: the screen unit) at 0,0; the dirty rectangle is left alone.
  void PaintAll(platform::Screen& screen, TDIBUnit* unit);
  TDIBUnit* CreateUnit(int32_t width, int32_t height, const std::string& name);
  TDIBUnit* CreateDCUnit(int32_t width, int32_t height, const std::string& name);
  TDIBUnit* LoadUnit(int handle, const std::string& name);
  TDIBUnit* LoadUnitSized(int handle, uint32_t size, const std::string& name);
  void DeleteUnit(TDIBUnit* unit);

  // --- blits, blends and pixel operations (null units: see each operation) ---
  uint8_t* PixelAt(TDIBUnit* unit, int32_t x, int32_t y);
  bool Clip(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y);
  void DrawUnit(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y);
  void DrawUnitHalf(TDIBUnit* dst, TDIBUnit* src, int32_t x, int32_t y);
  void DrawRectHalf(TDIBUnit* dst, TDIBUnit* src, tagDIRTYRECT rect);  // inclusive bounds
  void CopyRect(TDIBUnit* dst, int32_t dx, int32_t dy, TDIBUnit* src, tagRECT area);  // area: x, y, width, height
  void CopyUnit(TDIBUnit* dst, TDIBUnit* src);
  void CopyPixels(TDIBUnit* dst, TDIBUnit* src);
  void GetRect(TDIBUnit* dst, TDIBUnit* src, tagRECT rect);
  void EraseUnit(TDIBUnit* dst, TDIBUnit* bg, TDIBUnit* pic, int32_t x, int32_t y);
  void AlphaComposite(TDIBUnit* dst, TDIBUnit* bg, TDIBUnit* pic, int32_t x, int32_t y);
  void BlendOverLastCell(TDIBUnit* pic, int32_t x, int32_t y);
  void Blend(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, int32_t x, int32_t y, int32_t alpha, int32_t mode);
  void Fill(TDIBUnit* unit, uint8_t red, uint8_t green, uint8_t blue);
  void Invert(TDIBUnit* unit);
  void HorzLine(TDIBUnit* dst, int32_t x, int32_t y, int32_t length, uint32_t colour);
  void SetPen(int32_t style, int32_t width, uint32_t colour);
  void SetHollowBrush();
  void RoundRect(const tagRECT* rect, int32_t cornerWidth, int32_t cornerHeight);

  // --- transition primitives ---
  void RuleWipe(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t threshold);
  void RuleWipeReverse(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t threshold);
  void RuleBlend(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t level);
  void RuleBlendSwapped(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t level);
  void Mosaic(TDIBUnit* dst, TDIBUnit* src, int32_t size);
  void ShiftRow(TDIBUnit* dst, TDIBUnit* src, int32_t row, int32_t offset);

  // --- sprite animations (soanm.cpp); a null unit means the screen unit ---
  TBal* AddBal(int handle, const std::string& name);  // listed even when the load failed
  TBal* FindBal(const std::string& name);             // without regard to case
  TMBF* AddMBF(const std::string& path, int handle, const std::string& name);
  TMBF* FindMBF(const std::string& name);
  void DeleteMBF(TMBF* set);
  bool StepAnim(SOANM* anim);  // one tick; true while the instance runs
  void ResetAnim(SOANM* anim);
  void EraseAnim(SOANM* anim);
  // Copies the area of the instance's shown picture from `background` into `unit` (null: the
  // screen); the picture stays shown.
  void EraseAnimOnto(TDIBUnit* unit, TDIBUnit* background, const SOANM* anim);
  bool HitTestAnim(SOANM* anim, int32_t px, int32_t py);
  void DrawImage(TDIBUnit* unit, TBal* bal, int32_t image, int32_t x, int32_t y);
  void DrawImage32(TDIBUnit* unit, const tagBITMAPINFOHEADER* header, const uint8_t* pixels, int32_t X, int32_t Y);
  void EraseImage(TDIBUnit* unit, TDIBUnit* background, TBal* bal, int32_t image, int32_t x, int32_t y);
  void DrawGroupByName(TDIBUnit* unit, TBal* bal, const std::string& cell, int32_t x, int32_t y);
  void DrawGroup(TDIBUnit* unit, TBal* bal, int32_t cell, int32_t x, int32_t y);
  void EraseGroupByName(TDIBUnit* unit, TDIBUnit* background, TBal* bal, const std::string& cell, int32_t x,
                        int32_t y);
  bool HitTestGroup(TBal* bal, int32_t cell, int32_t x, int32_t y, int32_t px, int32_t py);
  int32_t HitPartOfGroup(TBal* bal, int32_t cell, int32_t px, int32_t py);
  bool HitImage(TBal* bal, int32_t image, int32_t x, int32_t y, int32_t px, int32_t py);

  // --- text layouts and picture cache ---
  void InitText();  // the main font, the built-in layout "Default" and the glyph source; called at construction
  tagTXTLAYOUT* NewTextLayout();
  void FreeLayouts();
  int32_t LayoutCount() const;
  tagTXTLAYOUT* LayoutAt(int32_t index);
  tagTXTLAYOUT* FindLayout(const std::string& name);
  void SelectLayout(tagTXTLAYOUT* layout);
  void CalcLayoutRect(tagTXTLAYOUT* layout);
  void CreateMainFontCache(int32_t capacity);
  void AttachFontCache(tagTXTLAYOUT* layout, int32_t capacity);
  void SetLayoutFontName(tagTXTLAYOUT* layout, const std::string& face);
  void ClearMainFontCache();
  bool CheckGlyphOutline();
  TDIBUnit* LoadPicture(int handle, const std::string& name);
  TDIBUnit* LoadPictureFile(const std::string& path);
  TDIBUnit* FindPicture(const std::string& name);
  void ClearPictureCache();
  // The main font (the face, height -28, a cache of 1024) and the layouts of TextLayoutTable
  // with their window pictures from the data archive (null: from disk) and glyph caches.
  void CreateBuiltInLayouts(const std::string& face, TArcLoad* dataArchive);
  // One layout of a table row in the face, its window picture found as above, with a glyph
  // cache of `cacheSize`.
  tagTXTLAYOUT* AddTextLayout(const tagLAYOUTROW& row, const std::string& face, TArcLoad* dataArchive,
                              int32_t cacheSize);

  // --- text drawing (texts are NUL-ended Shift-JIS; null units mean the screen unit) ---
  void BeginText(tagTXTLAYOUT* layout, int32_t line, const char* text);
  static int32_t CountDoubleBytes(const char* text);
  bool BeginDraw(TDIBUnit* unit, tagTXTLAYOUT* layout, int32_t dx, int32_t dy);
  void EndDraw(tagTXTLAYOUT* layout);
  int32_t DrawChar(tagTXTLAYOUT* layout, uint16_t code);
  void NewLine(tagTXTLAYOUT* layout);
  void DrawLayoutText(TDIBUnit* unit, tagTXTLAYOUT* layout);
  int32_t DrawRuby(tagTXTLAYOUT* layout, const uint16_t* codes, int32_t d1, int32_t count);
  int32_t ColumnX(tagTXTLAYOUT* layout, int32_t column);
  int32_t LineY(tagTXTLAYOUT* layout, int32_t line);
  // Draw GlyphBits with the layout's cell height; false when the glyph's corner lies outside the unit.
  bool BlitGlyph(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x, int32_t y);
  bool BlitGlyphEdge(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x, int32_t y);

  // --- movie playback (movie.cpp): the pictures go straight to the window, not through the screen unit ---
  bool InitDirectDraw(platform::Screen* window, int32_t width, int32_t height);  // also sets the screen size
  bool ReleaseDirectDraw();  // always true
  bool CreateMovieStream();
  bool OpenMovie(const char* fileName);  // a Shift-JIS game path; null counts as ""
  void RunMovie();
  void StopMovie();
  void CloseMovie();
  void UpdateMovie();  // once per frame: the next due picture, or the end of the movie
  // Where movie streams come from (not owned); unset: FFmpeg streams, made at the first movie.
  void SetMovieSource(platform::MovieSource* source);

  // --- data model, in order of declaration ---
  // Screen size: 0 until CreateScreen; the movie set-up writes it again.
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  // Named work units, owned; found by pointer, the name is a label.
  std::vector<std::unique_ptr<TDIBUnit>> NamedUnit;
  // Glyph-outline transform (identity) and the glyph being drawn with its 4096-byte buffer.
  tagMAT2 GlyphMatrix;
  const uint8_t* GlyphBits = nullptr;
  std::vector<uint8_t> GlyphBuffer;
  // Text layouts, owned, in creation order.
  std::vector<Owned<tagTXTLAYOUT>> Layouts;
  // The pen and brush of RoundRect: none at construction.
  tagPEN Pen;
  bool HasPen = false;
  bool HasHollowBrush = false;
  // Current layout and its index in Layouts (-1: not listed); the built-in layout "Default".
  int32_t CurrentLayoutIndex = -1;
  tagTXTLAYOUT* CurrentLayout = nullptr;
  Owned<tagTXTLAYOUT> DefaultLayout;
  // Inclusive bounds of the last 32-bit animation cell drawn.
  tagDIRTYRECT LastCellRect;
  // One colour value (red | green << 8 | blue << 16) per TextPalette entry.
  uint32_t TextColorRefs[16] = {};
  // Window pictures of the layouts, owned.
  std::vector<std::unique_ptr<TDIBUnit>> PictureCache;
  // Text switches.
  bool AntiAliasText = false;
  bool TextOutline = true;
  bool TextEdge = false;
  // Movie state.
  Owned<tagMOVIESTATE> Movie;
  tagRECT SampleRect;
  bool MoviePlaying = false;
  bool MovieOpen = false;
  tagRECT MovieDestRect;
  // Selects the fast constant-alpha blend rows.
  bool UseMMX = false;
  // The frame being composed, owned; the unit sprites erase from, not owned.
  std::unique_ptr<TDIBUnit> ScreenUnit;
  TDIBUnit* EraseSource = nullptr;
  // Source of the random waits of animation frames, like rand (0 or more); unset: rand.
  std::function<int()> AnimRandom;
  // Main font; animation files and picture sets, owned.
  Owned<TFont> MainFont;
  std::vector<Owned<TBal>> BalList;
  std::vector<Owned<TMBF>> MBFList;
  // BlendTable[a][b] = (a * b + 127) / 255.
  TBlendTable BlendTable = {};
  // 16 text colours as blue, green, red, 0.
  uint8_t TextPalette[16][4] = {};
  tagSCREENCLIP ScreenClip;
  // Text colour and edge colour, indexes into TextPalette; the main glyph cache, owned.
  int32_t TextColorIndex = 15;
  int32_t EdgeColorIndex = 0;
  Owned<TFontCash> MainGlyphCache;
  // The text of the last movie set-up failure.
  std::string LastErrorText;
  // Where glyphs and font metrics come from (not owned; the installed fonts unless a test sets
  // another source before the fonts are set up), and the installed fonts' source, owned.
  platform::GlyphSource* Glyphs = nullptr;
  Owned<platform::GlyphSource> OwnGlyphs;

 private:
  TDIBUnit* Screenify(TDIBUnit* unit) { return unit ? unit : ScreenUnit.get(); }
  // Both units with null as the screen; false unless they are two units of colour pixels.
  bool ColourPair(TDIBUnit*& dst, TDIBUnit*& src);
  bool IsScreen(const TDIBUnit* unit) const { return unit && unit == ScreenUnit.get(); }
  // A clipped draw: w x h pixels from (sx, sy) of the source to (dx, dy) of the destination.
  struct tagCLIPAREA {
    int32_t sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
  };
  bool ComputeClip(const TDIBUnit* dst, const TDIBUnit* src, int32_t x, int32_t y, tagCLIPAREA& area) const;
  void CommitClip(TDIBUnit* dst, TDIBUnit* src, const tagCLIPAREA& area);
  void GrowDirty(int32_t x, int32_t y, int32_t w, int32_t h);
  bool BlitGlyphCommon(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x, int32_t y,
                       bool edge);
  // The four outline blits and the glyph's own in one sweep, where none of them is clipped; false,
  // with nothing drawn, where they must be made one by one.
  bool BlitOutlinedGlyph(tagTXTLAYOUT* layout, const platform::GlyphMetrics& m, TDIBUnit* unit, int32_t x, int32_t y);
  void DrawMonoChar(tagTXTLAYOUT* layout, TDIBUnit* unit, uint16_t code, int32_t x, int32_t y, int32_t colour);
  void RuleCommon(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, TDIBUnit* mask, int32_t value, int kind);
  tagMOVIESTATE& MovieState();  // made at first use
};
