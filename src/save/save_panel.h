// TSavePanel: the save/load screen. Twelve pages of four slots over the dimmed game screen,
// each slot showing the thumbnail, date, title and preview lines of one save file. It is built
// from the save menu "Data\SaveMenu.mbf" (headings, mode buttons, "EXEC", "BACK", "P1".."P12")
// and one page menu per page whose four items are the slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/dibbox.h"
#include "platform/keys.h"

class TDIBUnit;
class TMenuMan;
class TScnPlay;

// Sizes and offsets of a save file that the screen reads: the header, then the thumbnail.
constexpr size_t kSaveHeaderSize = 392;
constexpr size_t kSaveTitleOffset = 8;
constexpr size_t kSaveTitleSize = 64;
constexpr size_t kSavePreviewOffset = 72;
constexpr size_t kSavePreviewSize = 256;
constexpr int32_t kThumbnailWidth = 160;
constexpr int32_t kThumbnailHeight = 120;
constexpr size_t kThumbnailSize = size_t(kThumbnailWidth) * kThumbnailHeight * 3;
static_assert(kThumbnailSize == 57600);
static_assert(kSavePreviewOffset + kSavePreviewSize + 64 == kSaveHeaderSize);

class TSavePanel {
 public:
  static constexpr int32_t kPages = 12;
  static constexpr int32_t kSlots = 4;

  TSavePanel();  // player and compositor from MainForm
  ~TSavePanel();
  TSavePanel(const TSavePanel&) = delete;
  TSavePanel& operator=(const TSavePanel&) = delete;

  void Open(bool save);
  void Close();
  void Idle();

  bool KeyDown(uint16_t key);
  bool MouseMove(void* sender, platform::ShiftState shift, int32_t x, int32_t y);
  bool MouseDown(void* sender, int32_t button, platform::ShiftState shift, int32_t x, int32_t y);
  void DblClick();

  void DrawHeading(TMenuMan* menu);
  void SaveMenuSelect(int32_t index);
  void SlotSelect(int32_t index);
  void SelectSlot(int32_t slot);
  void ShowPage();
  int32_t FindNewestSave();
  void DrawSlot(int32_t slot, int32_t file);
  void Execute();

  // "Saves\Zarel" + number + ".Sav".
  static std::string SaveFileName(int32_t file);
  // The file number of a slot of a page: page x 4 + slot + 1.
  static int32_t FileNumber(int32_t page, int32_t slot) { return page * kSlots + slot + 1; }
  // A last-write time as "yyyy/mm/dd hh:nn".
  static std::string FormatFileAge(uint32_t age);

  // --- data model, in order of declaration ---
  TScnPlay* Player = nullptr;  // not owned
  TDIBBox* Box = nullptr;      // not owned
  std::unique_ptr<TDIBUnit> Thumbnail;
  Owned<TMenuMan> SaveMenu;
  Owned<TMenuMan> PageMenu;
  bool IsOpen = false;
  bool SaveMode = false;
  uint8_t Header[kSaveHeaderSize] = {};
  int32_t NewestFile = 0;
  int32_t Page = 0;
  int32_t Selected = -1;
  uint8_t Empty[kSlots] = {};
  std::unique_ptr<TDIBUnit> ScreenCopy;

 private:
  // Reads the header of a save file into Header; true when the file holds a whole header that
  // starts with "ZRL1". With `thumbnail` the thumbnail that follows goes into Thumbnail, and
  // `age` receives the file's last-write time (-1 when unknown).
  bool ReadSaveHeader(int32_t file, bool thumbnail, int32_t& age);
  // One line of a slot's text, drawn into both of its pictures.
  void DrawSlotLine(TDIBUnit* normal, TDIBUnit* focus, const char* layoutName, int32_t line, const std::string& text,
                    int16_t colour);
  int32_t ExecIndex() const;
  void CloseByUser();
};
