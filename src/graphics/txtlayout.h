// tagTXTLAYOUT: a named text area of the compositor, with its font, grid, spacings,
// alignment, colours, text rectangle, glyph cache and drawing cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/fontcash.h"
#include "resources/dibunit.h"

struct tagTXTLAYOUT {
  tagTXTLAYOUT();
  ~tagTXTLAYOUT();  // frees the glyph cache when it owns it
  tagTXTLAYOUT(const tagTXTLAYOUT&) = delete;
  tagTXTLAYOUT& operator=(const tagTXTLAYOUT&) = delete;

  std::string Name;
  std::unique_ptr<TFont> Font;  // face name and Height = -size
  int32_t X = 0;  // relative to the window picture when there is one
  int32_t Y = 0;
  int32_t Lines = 0;
  int32_t Columns = 0;
  int32_t LineSpacing = 0;
  int32_t CharSpacing = 0;
  int32_t CharPos = 0;
  int32_t Line = 0;
  int32_t LineStartX = 0;
  int32_t PenX = 0;  // top-left corner of the next character's cell
  int32_t PenY = 0;
  int32_t CellWidth = 0;
  int32_t CellHeight = 0;
  int32_t Align = 0;  // 0 left, 2 centred
  int16_t Index = 0;
  int16_t MainColor = 0;
  int16_t OutlineColor = 0;
  int16_t EdgeColor = 0;
  tagRECT TextRect;  // right and bottom exclusive
  std::string NamePlateText;
  TDIBUnit* WindowPicture = nullptr;  // from the picture cache, not owned
  int32_t WindowX = 0;
  int32_t WindowY = 0;
  TDIBUnit* FacePicture = nullptr;
  TDIBUnit* NamePlatePicture = nullptr;
  const char* Text = nullptr;  // not owned
  const TFont* SavedFont = nullptr;  // set between BeginDraw and EndDraw
  int32_t Descent = 0;
  TDIBUnit* Target = nullptr;
  TDIBUnit* RubyPicture = nullptr;  // nothing sets it
  TFontCash* GlyphCache = nullptr;
  bool OwnsCache = false;
};

// One row of the built-in layouts.
struct tagLAYOUTROW {
  const char* Name;
  int32_t Size;
  int32_t X, Y;
  int32_t Columns, Lines;
  int32_t CharSpacing, LineSpacing;
  int32_t Align;
  int16_t OutlineColor, EdgeColor;
  const char* Picture;  // window picture file, null for none
  int32_t PictureX, PictureY;
  const char* Face;  // not used: every layout takes the user's face
};

// Ended by a row whose name is null.
extern const tagLAYOUTROW TextLayoutTable[9];

// ASCII letters upper-cased, the second bytes of two-byte characters left alone.
std::string SjisUpperCase(const std::string& s);
