// TDBL: the "DB0" bitmap library of an animation file: numbered images, each a whole
// bitmap file image kept as stored, with a drawing offset and flags.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/dibunit.h"

// One library entry. Offset counts from the start of the image data once loaded.
struct tagDBLENTRY {
  int16_t X = 0;
  int16_t Y = 0;
  uint16_t HasImage = 0;  // 0: the entry has no image
  uint16_t Flags = 0;     // both bits of 0x30 set: opaque, palette index 0 is drawn
  int32_t Offset = 0;
};

class TDBL {
 public:
  static constexpr int MaxImages = 4095;  // the entries and the end entry fill 4096 slots

  TDBL();
  ~TDBL();
  TDBL(const TDBL&) = delete;
  TDBL& operator=(const TDBL&) = delete;

  // Reads the library at the handle's position; never closes the handle. False for a wrong
  // magic and for a library whose count, offsets or images do not agree with the bytes read:
  // the library then keeps what it held.
  bool Load(int handle);

  // Null when the library is empty or i is not below the image count.
  const tagDBLENTRY* GetEntry(int i) const;
  // The parsed info header of image i; also null when its bytes do not lie inside the data.
  const tagBITMAPINFOHEADER* GetInfoHeader(int i) const;
  // Colour table right after the info header: 1024 bytes for 8 bits, colours-used bytes
  // for 32 bits, nothing for other depths. Null also when the entry has no image.
  const uint8_t* GetColors(int i, const tagBITMAPINFOHEADER** header = nullptr) const;
  // The bottom row of image i: rows of (width x bytes per pixel) rounded up to 4 bytes,
  // height of them, all inside the data. Null also when the entry has no image.
  const uint8_t* GetBits(int i, const tagBITMAPINFOHEADER** header = nullptr) const;

  uint8_t Empty = 1;  // set until a library has been loaded
  int32_t Count = 0;
  std::vector<uint8_t> Data;         // the stored images back to back
  uint8_t Header[16] = {};           // the part's header as read
  std::vector<tagDBLENTRY> Entries;  // Count entries and the end entry
  int32_t Version = 2;

 private:
  struct ImageInfo {
    bool HeaderInData = false;  // the file header and a 40-byte info header lie inside Data
    tagBITMAPINFOHEADER Info;
    size_t Colors = 0;  // offset of the colour table in Data
    size_t Bits = 0;    // offset of the bottom row in Data
  };
  std::vector<ImageInfo> Images;
};
