// Picture records: "BM" bitmaps, "BC" bitmaps with TX04-compressed rows, and JPEG files,
// read from an open file handle at its position into an empty unit.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "resources/dibunit.h"
#include "resources/tx04.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kSpare = 1024;  // bytes after a loaded picture's rows, room for the decoder's last code
// Pictures beyond these are refused as damaged: the game's largest are a few screens wide.
constexpr int32_t kMaxSide = 16384;
constexpr int64_t kMaxPixelBytes = int64_t(64) << 20;

int32_t StrideFor(int32_t width, int32_t bytesPerPixel) { return (width * bytesPerPixel + 3) & ~3; }

// Bytes left in the file after `position`, so that no buffer is sized beyond what the file can give.
int64_t BytesLeft(int handle, int64_t position) {
  int64_t size = platform::FileSize(handle);
  return size < 0 || size < position ? 0 : size - position;
}

tagBITMAPINFOHEADER ParseInfoHeader(const uint8_t* p) {
  tagBITMAPINFOHEADER h;
  h.biSize = platform::GetU32(p + 0);
  h.biWidth = platform::GetS32(p + 4);
  h.biHeight = platform::GetS32(p + 8);
  h.biPlanes = platform::GetU16(p + 12);
  h.biBitCount = platform::GetU16(p + 14);
  h.biCompression = platform::GetU32(p + 16);
  h.biSizeImage = platform::GetU32(p + 20);
  h.biXPelsPerMeter = platform::GetS32(p + 24);
  h.biYPelsPerMeter = platform::GetS32(p + 28);
  h.biClrUsed = platform::GetU32(p + 32);
  h.biClrImportant = platform::GetU32(p + 36);
  return h;
}

}  // namespace

void TDIBUnit::LoadFromHandle(int handle) { LoadRecord(handle, 0, false); }
void TDIBUnit::LoadFromHandleSized(int handle, uint32_t size) { LoadRecord(handle, size, false); }
void TDIBUnit::LoadFromHandleAndClose(int handle) { LoadRecord(handle, 0, true); }

void TDIBUnit::LoadRecord(int handle, uint32_t size, bool close) {
  auto finish = [&] {
    if (close) platform::CloseFile(handle);
  };
  const int64_t start = platform::TellFile(handle);
  uint8_t fileHeader[kFileHeaderSize];
  if (start < 0 || platform::ReadFile(handle, fileHeader, kFileHeaderSize) != int(kFileHeaderSize)) return finish();
  if (std::memcmp(fileHeader + 6, "JFIF", 4) == 0) return LoadJpeg(handle, start, size, close);
  const bool bc = fileHeader[0] == 'B' && fileHeader[1] == 'C';
  const bool bm = fileHeader[0] == 'B' && fileHeader[1] == 'M';
  if (!bc && !bm) return finish();

  uint8_t infoBytes[kInfoHeaderSize];
  if (platform::ReadFile(handle, infoBytes, kInfoHeaderSize) != int(kInfoHeaderSize)) return finish();
  const tagBITMAPINFOHEADER header = ParseInfoHeader(infoBytes);
  int32_t bpp = 0;
  switch (header.biBitCount) {
    case 8: bpp = 1; break;
    case 16: bpp = 2; break;
    case 24: bpp = 3; break;
    case 32: bpp = 4; break;
    default: return finish();  // other depths are not supported
  }
  // Only bottom-up pictures of a sane size; anything else is a damaged record.
  if (header.biWidth < 1 || header.biHeight < 1 || header.biWidth > kMaxSide || header.biHeight > kMaxSide)
    return finish();
  const int32_t stride = StrideFor(header.biWidth, bpp);
  const int64_t pixelBytes = int64_t(stride) * header.biHeight;
  if (pixelBytes > kMaxPixelBytes) return finish();

  const uint32_t recordSize = platform::GetU32(fileHeader + 2);
  const uint32_t pixelOffset = platform::GetU32(fileHeader + 10);
  // The pixels must be backed by the file: "BM" rows lie in it whole; a "BC" stream cannot
  // produce more than 128 bytes per stream byte (255 from a two-byte code), plus the two first.
  const int64_t available = BytesLeft(handle, start + int64_t(pixelOffset));
  if (bm && pixelBytes > available) return finish();
  if (bc && pixelBytes > 2 + 128 * std::min<int64_t>(available, recordSize)) return finish();

  ReleaseStorage();
  Info = tagBITMAPINFO();
  Info.bmiHeader = header;
  Width = header.biWidth;
  Height = header.biHeight;
  BytesPerPixel = bpp;
  Stride = stride;
  FourthByte = bpp == 4 ? 1 : 0;
  AlphaFlag = bpp == 4 ? 1 : 0;
  X = 0;
  Y = 0;
  if (bpp >= 3) {
    X = platform::GetS16(fileHeader + 6);
    Y = platform::GetS16(fileHeader + 8);
  }

  platform::SeekFile(handle, start + int64_t(kFileHeaderSize) + int64_t(header.biSize));
  if (bpp == 1) {
    size_t colourBytes = header.biClrUsed == 0 ? 1024 : size_t(std::min<uint64_t>(uint64_t(header.biClrUsed) * 4, 1024));
    platform::ReadFile(handle, Info.bmiColors, int64_t(colourBytes));
  } else if (bpp == 4) {
    platform::PutU32(Info.bmiColors + 0, 0xFF0000);
    platform::PutU32(Info.bmiColors + 4, 0xFF00);
    platform::PutU32(Info.bmiColors + 8, 0xFF);
  }

  const int64_t pixelStart = start + int64_t(pixelOffset);
  platform::SeekFile(handle, pixelStart);
  AllocateBlock(kSpare);

  if (bc) {
    // The stream lies in the record after the pixel offset; short reads leave the rest unread.
    const int64_t wanted = recordSize > pixelOffset ? int64_t(recordSize - pixelOffset) : 0;
    std::vector<uint8_t> stream(size_t(std::min(wanted, BytesLeft(handle, pixelStart))));
    int got = stream.empty() ? 0 : platform::ReadFile(handle, stream.data(), int64_t(stream.size()));
    if (close)
      platform::CloseFile(handle);
    else
      platform::SeekFile(handle, start + int64_t(recordSize));
    if (got > 0) DecodeTX04(stream.data(), size_t(got), Pixels, Block.size());
    if (bpp > 1) UndoRowDeltas(Pixels, Width, Height, Stride, bpp);
    return;
  }
  platform::ReadFile(handle, Pixels, pixelBytes);
  finish();
}

void TDIBUnit::LoadJpeg(int handle, int64_t start, uint32_t size, bool close) {
  // Without a size there is no telling where the data ends: nothing is loaded.
  std::vector<uint8_t> data(size_t(std::min<int64_t>(size, BytesLeft(handle, start))));
  int got = 0;
  if (!data.empty() && platform::SeekFile(handle, start) == start)
    got = platform::ReadFile(handle, data.data(), int64_t(data.size()));
  if (close)
    platform::CloseFile(handle);
  else
    platform::SeekFile(handle, start + int64_t(size));
  if (got <= 0) return;

  platform::JpegPicture picture;
  if (!platform::DecodeJpeg(data.data(), size_t(got), kMaxPixelBytes / 3, picture)) return;
  const int32_t stride = StrideFor(picture.width, 3);
  if (picture.width > kMaxSide || picture.height > kMaxSide || int64_t(stride) * picture.height > kMaxPixelBytes)
    return;

  ReleaseStorage();
  Describe24Bit(picture.width, picture.height);
  X = 0;
  Y = 0;
  AllocateBlock(kSpare);
  const size_t rowBytes = size_t(Width) * 3;
  for (int32_t y = 0; y < Height; ++y) std::memcpy(ScanLine(y), picture.rows.data() + size_t(y) * rowBytes, rowBytes);
}
