/*
 * Keeps a bitmap in one zero-filled block, with rows stored bottom-up and padded to 4 bytes.
 * SetUseDIBSection must come before Allocate, which fixes the size and decides whether a spare row
 * follows the image. ScanLine turns a top-down row number into an address, and ScaledCopy relies
 * on its clamping. Clone and ScaledCopy return independent units with their own storage. The dirty
 * rectangle is kept apart from the pixels and only grows here.
 */
#include "resources/dibunit.h"

#include <algorithm>
#include <cstring>

namespace {
// Rounds up to a multiple of 4: 5 pixels of 3 bytes give 15, then 18 & ~3 = 16.
int32_t StrideFor(int32_t width, int32_t bytesPerPixel) { return (width * bytesPerPixel + 3) & ~3; }
}  // namespace

TDIBUnit::TDIBUnit() = default;
TDIBUnit::~TDIBUnit() = default;

void TDIBUnit::SetUseDIBSection(bool on) {
  // The choice affects the block's size, so it is ignored once the unit has a section or a width.
  if (HasDIBSection || Width != 0) return;
  DIBSectionRequest = on ? 1 : 0;
}

void TDIBUnit::AllocateBlock(size_t spare) {
  Block.assign(size_t(Stride) * size_t(Height) + spare, 0);
  // A block of zero bytes leaves Pixels null, which the other methods take as having no storage.
  Pixels = Block.empty() ? nullptr : Block.data();
}

// Width, Height and Stride stay as they were, so afterwards only the null Pixels shows that there
// are no rows to access.
void TDIBUnit::ReleaseStorage() {
  Block.clear();
  Block.shrink_to_fit();
  Pixels = nullptr;
  HasDIBSection = false;
}

void TDIBUnit::Describe24Bit(int32_t width, int32_t height) {
  Width = width;
  Height = height;
  AlphaFlag = 0;
  FourthByte = 0;
  BytesPerPixel = 3;
  Stride = StrideFor(width, 3);
  Info = tagBITMAPINFO();
  Info.bmiHeader.biSize = 40;
  Info.bmiHeader.biWidth = width;
  Info.bmiHeader.biHeight = height;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 24;
  // Counts the image rows only, not the spare row that Allocate may add.
  Info.bmiHeader.biSizeImage = uint32_t(Stride) * uint32_t(height);
}

void TDIBUnit::Allocate(int32_t width, int32_t height, int32_t bits) {
  // A unit that already has a width keeps its size and pixels.
  if (Width != 0) return;
  (void)bits;  // every caller asks for 24 bits (the save screen passes 3): the unit is always 24-bit
  if (width < 0 || height < 0) return;
  Describe24Bit(width, height);
  // A DIB section has no spare row; a movable block has one.
  HasDIBSection = DIBSectionRequest != 0;
  AllocateBlock(HasDIBSection ? 0 : size_t(Stride));
}

std::unique_ptr<TDIBUnit> TDIBUnit::Clone() const {
  auto copy = std::make_unique<TDIBUnit>();
  copy->Width = Width;
  copy->Height = Height;
  copy->BytesPerPixel = BytesPerPixel;
  copy->FourthByte = FourthByte;
  copy->Stride = Stride;
  copy->AlphaFlag = AlphaFlag;
  copy->Info = Info;
  copy->DIBSectionRequest = DIBSectionRequest;
  // Storage follows the request flag, so the copy may differ from the source in having a spare
  // row. Only the image rows are copied below.
  copy->HasDIBSection = DIBSectionRequest != 0;
  copy->AllocateBlock(copy->HasDIBSection ? 0 : size_t(Stride));
  if (Pixels && copy->Pixels) std::memcpy(copy->Pixels, Pixels, size_t(Stride) * size_t(Height));
  copy->X = X;
  copy->Y = Y;
  return copy;
}

std::unique_ptr<TDIBUnit> TDIBUnit::ScaledCopy(int32_t W, int32_t H) const {
  auto copy = std::make_unique<TDIBUnit>();
  if (W < 0 || H < 0) return copy;
  copy->Width = W;
  copy->Height = H;
  copy->BytesPerPixel = BytesPerPixel;
  copy->FourthByte = FourthByte;
  copy->AlphaFlag = AlphaFlag;
  copy->Stride = StrideFor(W, BytesPerPixel);
  copy->Info = Info;
  copy->Info.bmiHeader.biWidth = W;
  copy->Info.bmiHeader.biHeight = H;
  copy->Info.bmiHeader.biSizeImage = uint32_t(copy->Stride) * uint32_t(H);
  copy->AllocateBlock(size_t(copy->Stride));
  copy->X = X;
  copy->Y = Y;
  // Without source pixels the result still has the requested size, filled with zeros.
  if (Height <= 0 || Width <= 0 || !Pixels) return copy;

  const int32_t w = Width, h = Height, bpp = BytesPerPixel;
  // Nearest-pixel scaling with integer error counters. Rows step before the copy and columns after
  // it: doubling 2 x 2 to 4 x 4 gives s = 0, 1, 1, 2, where ScanLine clamps 2 to 1, while the
  // columns come out as 0, 0, 1, 1. Over a full row ex loses w a total of W times and gains W a
  // total of w times, so it is back at W without a reset.
  int32_t ey = H, s = 0, ex = W;
  for (int32_t j = 0; j < H; ++j) {
    ey -= h;
    while (ey <= 0) {
      ey += H;
      ++s;
    }
    const uint8_t* src = ScanLine(s);
    const uint8_t* rowEnd = src + size_t(w) * size_t(bpp);
    uint8_t* dst = copy->ScanLine(j);
    for (int32_t k = 0; k < W; ++k) {
      std::memcpy(dst, src, size_t(bpp));
      dst += bpp;
      ex -= w;
      while (ex <= 0) {
        ex += W;
        // The walk never leaves the row: the last step after the last pixel is not taken.
        if (src + bpp < rowEnd) src += bpp;
      }
    }
  }
  return copy;
}

uint8_t* TDIBUnit::ScanLine(int32_t y) {
  return const_cast<uint8_t*>(static_cast<const TDIBUnit*>(this)->ScanLine(y));
}

const uint8_t* TDIBUnit::ScanLine(int32_t y) const {
  if (Height <= 0 || !Pixels) return nullptr;
  // Out-of-range rows use the nearest edge row. With a height of 4, y = 0 lies three strides into
  // the block, and y = 9 becomes 3, at its start.
  y = std::clamp(y, 0, Height - 1);
  return Pixels + size_t(Height - 1 - y) * size_t(Stride);
}

void TDIBUnit::Clear() {
  if (Pixels) std::memset(Pixels, 0, size_t(Stride) * size_t(Height));
}

void TDIBUnit::IncludeDirtyRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  DirtyRect.minX = std::min(DirtyRect.minX, x);
  DirtyRect.minY = std::min(DirtyRect.minY, y);
  // Maxima are inclusive, hence the - 1: x = 10 with w = 5 reaches 14.
  DirtyRect.maxX = std::max(DirtyRect.maxX, x + w - 1);
  DirtyRect.maxY = std::max(DirtyRect.maxY, y + h - 1);
}

// The bounds in b are already inclusive, so they merge without the - 1 adjustment.
void TDIBUnit::IncludeDirtyBounds(tagDIRTYRECT b) {
  DirtyRect.minX = std::min(DirtyRect.minX, b.minX);
  DirtyRect.minY = std::min(DirtyRect.minY, b.minY);
  DirtyRect.maxX = std::max(DirtyRect.maxX, b.maxX);
  DirtyRect.maxY = std::max(DirtyRect.maxY, b.maxY);
}
