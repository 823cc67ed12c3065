// TDIBUnit: the one pixel container. Rows are bottom-up with 4-byte aligned strides,
// kept with their bitmap header and colour table, as a device-independent bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct tagBITMAPINFOHEADER {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// The header followed by room for 256 colour entries (blue, green, red, 0) or the three masks of 32-bit pictures.
struct tagBITMAPINFO {
  tagBITMAPINFOHEADER bmiHeader;
  uint8_t bmiColors[256 * 4] = {};
};

// Inclusive bounds of changed pixels; (2000, 2000, 0, 0) is empty.
struct tagDIRTYRECT {
  int32_t minX = 2000;
  int32_t minY = 2000;
  int32_t maxX = 0;
  int32_t maxY = 0;
  bool IsEmpty() const { return minX > maxX || minY > maxY; }
};

struct tagRECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;   // exclusive
  int32_t bottom = 0;  // exclusive
};

// What the compositor's clipping writes into the units of a draw: the destination position,
// the clipped source rectangle and the clipped destination rectangle.
struct tagCLIPRECORD {
  int32_t destX = 0;
  int32_t destY = 0;
  tagRECT source;
  tagRECT dest;
};

class TDIBUnit {
 public:
  TDIBUnit();
  ~TDIBUnit();
  TDIBUnit(const TDIBUnit&) = delete;
  TDIBUnit& operator=(const TDIBUnit&) = delete;

  void SetUseDIBSection(bool on);
  void Allocate(int32_t width, int32_t height, int32_t bits);
  std::unique_ptr<TDIBUnit> Clone() const;
  std::unique_ptr<TDIBUnit> ScaledCopy(int32_t width, int32_t height) const;

  uint8_t* ScanLine(int32_t y);
  const uint8_t* ScanLine(int32_t y) const;
  uint8_t* ColorTable() { return Info.bmiColors; }
  const uint8_t* ColorTable() const { return Info.bmiColors; }
  tagBITMAPINFO* BitmapInfo() { return &Info; }
  const tagBITMAPINFO* BitmapInfo() const { return &Info; }
  uint16_t BitCount() const { return Info.bmiHeader.biBitCount; }
  void Clear();

  void ResetDirtyRect() { DirtyRect = tagDIRTYRECT(); }
  void IncludeDirtyRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void IncludeDirtyBounds(tagDIRTYRECT bounds);

  // Picture records ("BM", "BC", JPEG) read from an open file handle at its position.
  // A record that cannot be read leaves the unit as it was.
  void LoadFromHandle(int handle);
  void LoadFromHandleSized(int handle, uint32_t size);
  void LoadFromHandleAndClose(int handle);

  // Bytes of pixel memory behind Pixels (stride x height plus the spare bytes).
  size_t PixelCapacity() const { return Block.size(); }
  bool UsesDIBSection() const { return HasDIBSection; }

  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;
  int32_t BytesPerPixel = 0;
  int32_t FourthByte = 0;  // 1 when each pixel carries its alpha byte
  tagBITMAPINFO Info;
  uint8_t AlphaFlag = 0;    // the fourth byte is straight alpha to blend with
  uint8_t DIBSectionRequest = 0;
  uint8_t* Pixels = nullptr;  // first byte of the bottom row
  std::string Name;
  std::string Name2;
  int32_t X = 0;
  int32_t Y = 0;
  tagCLIPRECORD Clip;
  tagDIRTYRECT DirtyRect;

 private:
  // Gives the unit zeroed storage for its current stride and height plus `spare` bytes.
  void AllocateBlock(size_t spare);
  // Width, height and header of a 24-bit unit without alpha; no pixels yet.
  void Describe24Bit(int32_t width, int32_t height);
  void ReleaseStorage();
  // The one picture loader behind the three entry points (picload.cpp).
  void LoadRecord(int handle, uint32_t size, bool close);
  void LoadJpeg(int handle, int64_t start, uint32_t size, bool close);

  std::vector<uint8_t> Block;
  bool HasDIBSection = false;
};
