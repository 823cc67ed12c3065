// Writer of "BAL0" animation files with their "ANM" animation tables (versions 0 to 4)
// and "DB0" bitmap libraries, for tests, fuzzers and the sample-game builder.
//
//   balwriter::Library lib;
//   lib.Images.push_back(balwriter::Image8(2, 2, {1, 0, 0, 1}, {0x000000, 0xFF0000}));
//   balwriter::Table table;
//   table.Cells.push_back({"mark", {{0, 0, 0}}});
//   table.Sequences.push_back({"blink", {{balwriter::kImage, 0, 10}, {balwriter::kLoop, 0, 0}}});
//   std::vector<uint8_t> file = balwriter::WriteBal(table, lib);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace balwriter {

// Operation codes of frame records.
enum : uint16_t { kEnd = 0, kImage = 1, kCell = 2, kLoop = 3, kHold = 4, kEraseWait = 5, kRandomWait = 6, kErase = 7 };

struct Frame {
  uint16_t Operation = 0;
  uint16_t Argument = 0;  // one byte in versions 0 to 2
  uint16_t Ticks = 0;
  // The fourth to eighth words; versions 0 to 2 store only the first three.
  std::array<uint16_t, 5> Rest = {4096, 4096, 0, 0, 0};
};

struct Part {
  uint16_t Image = 0;  // below 256 in versions 0 and 1
  int16_t X = 0;
  int16_t Y = 0;
};

struct Cell {
  std::string Name;  // up to 28 bytes (12 below version 4); shorter ones get a NUL
  std::vector<Part> Parts;
};

struct Sequence {
  std::string Name;  // up to 28 bytes
  std::vector<Frame> Frames;
};

struct Table {
  int Version = 4;  // 0 to 4; the digit character is '0' + Version
  std::vector<Cell> Cells;
  std::vector<Sequence> Sequences;
};

// One entry of a library. Stored holds the whole bitmap file image as written (empty for
// an entry without an image).
struct Image {
  int16_t X = 0;
  int16_t Y = 0;
  bool HasImage = true;
  uint16_t Flags = 0;  // 0x30: opaque, palette index 0 drawn
  std::vector<uint8_t> Stored;
};

struct Library {
  int Version = 2;  // 0 writes 16-byte entries, every other version 32-byte ones
  std::vector<Image> Images;
};

// An 8-bit image from palette indexes given top row first (width x height bytes) and up
// to 256 colours 0xRRGGBB; colorsUsed is what the info header claims (the table always
// holds 256 entries).
Image Image8(int width, int height, const std::vector<uint8_t>& indexes, const std::vector<uint32_t>& colors,
             uint16_t flags = 0, int16_t x = 0, int16_t y = 0, uint32_t colorsUsed = 256);
// A 32-bit image from B,G,R,A pixels given top row first; the three colour masks follow
// the header (colours-used 12).
Image Image32(int width, int height, const std::vector<uint8_t>& bgra, int16_t x = 0, int16_t y = 0);
// An entry without an image.
Image NoImage(int16_t x = 0, int16_t y = 0);

std::vector<uint8_t> WriteAnm(const Table& table);
std::vector<uint8_t> WriteDb0(const Library& library);
// The 32-byte "BAL0" header, then the table, then the library.
std::vector<uint8_t> WriteBal(const Table& table, const Library& library);

// A file handle (a memory file) holding the bytes, positioned at `position`;
// -1 when it cannot be made. The caller, or the loader it hands the handle to, closes it.
int HandleFromBytes(const std::vector<uint8_t>& bytes, int64_t position = 0);

}  // namespace balwriter
