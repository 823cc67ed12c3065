// Sprite animations: the compositor's lists of animation files and picture sets, drawing,
// erasing and hit-testing the images and cells of an animation file, and the frame program
// that plays one sequence of it (SOANM).
#include "graphics/soanm.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/dibbox.h"
#include "resources/bal.h"

namespace {

// Operation codes of frame records.
enum AnimOpcode : uint16_t {
  aoEnd = 0,
  aoImage = 1,
  aoCell = 2,
  aoLoop = 3,
  aoHold = 4,
  aoEraseWait = 5,
  aoRandomWait = 6,
  aoErase = 7,
};

// Saturates instead of wrapping, so a part offset added to a far-off position stays far off:
// 2147483647 + 10 gives 2147483647, not a negative coordinate that could land back in view.
int32_t ClampI32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Units that sprites can draw into: 24- and 32-bit ones.
bool Drawable(const TDIBUnit* unit) { return unit && unit->Pixels && unit->BytesPerPixel >= 3; }

// An image of an animation file's library put at (x, y): its entry, header and bits, and where
// its top left falls.
struct PlacedImage {
  const tagDBLENTRY* entry = nullptr;
  const tagBITMAPINFOHEADER* header = nullptr;
  const uint8_t* bits = nullptr;
  int64_t X = 0, Y = 0;
};
// False when the file has no library or its library lacks the image or its bits.
bool PlaceImage(const TBal* bal, int32_t image, int32_t x, int32_t y, PlacedImage& out) {
  if (!bal || !bal->Dbl) return false;
  out.entry = bal->Dbl->GetEntry(image);
  // GetBits also hands back the header through its second argument, which is why the header can
  // only be tested after this call. On failure the output may be partly filled, so callers leave
  // at once when the result is false.
  out.bits = bal->Dbl->GetBits(image, &out.header);
  if (!out.entry || !out.bits || !out.header) return false;
  // The entry carries its own offset, which is added to the caller's position. Widening to 64 bits
  // before the sum keeps extreme positions from overflowing.
  out.X = int64_t(x) + out.entry->X;
  out.Y = int64_t(y) + out.entry->Y;
  return true;
}

// The address of pixel (x, y), null outside the unit.
uint8_t* PixelAddress(TDIBUnit* unit, int64_t x, int64_t y) {
  if (!unit || !unit->Pixels || x < 0 || y < 0 || x >= unit->Width || y >= unit->Height) return nullptr;
  // Rows lie bottom-up in memory: in a unit 480 high, y = 0 is found 479 strides in and y = 479 at
  // the start of Pixels.
  return unit->Pixels + size_t(x) * size_t(unit->BytesPerPixel) + size_t(unit->Height - 1 - y) * size_t(unit->Stride);
}

const tagANMCELL* CellOf(const TBal* bal, int32_t cell) {
  // A negative index gives null, so the index of a name that was not found can be passed straight
  // in.
  if (!bal || !bal->Anm || cell < 0 || cell >= bal->Anm->CellCount()) return nullptr;
  return &bal->Anm->Cells[size_t(cell)];
}

}  // namespace

SOANM::SOANM() { SetName("0"); }

SOANM::~SOANM() {
  if (Bal) Bal->Release();
}

void SOANM::SetBal(TBal* bal) {
  Bal = bal;
  if (bal) bal->AddRef();
}

// With several dots only the last one counts: "a.b.c" gives Before "a.b" and After "c". A name
// that ends in a dot gets an empty After.
void SOANM::SetName(const std::string& name) {
  FullName = name;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    After = name;
    Before.clear();
  } else {
    After = name.substr(dot + 1);
    Before = name.substr(0, dot);
  }
}

// --- the lists ---

TBal* TDIBBox::AddBal(int handle, const std::string& name) {
  auto* bal = new TBal();
  bal->Load(handle);
  bal->Name = name;
  // The list takes the object over and the caller gets a plain pointer to it. Names are not
  // checked for duplicates; of two equal names FindBal returns the one added first.
  BalList.push_back(AdoptOwned(bal));
  return bal;
}

TBal* TDIBBox::FindBal(const std::string& name) {
  for (auto& bal : BalList)
    if (SameTextIgnoringCase(bal->Name, name)) return bal.get();
  return nullptr;
}

// --- the frame program ---

// One tick. Records that neither draw nor wait (a loop record, an unknown code) are followed
// within the tick; since the program's state repeats once a record is reached a second time in
// the same tick, at most frame-count + 1 records are run per tick, and a program that would go
// round for ever without drawing or waiting is stopped (frame -1), its picture left shown.
bool TDIBBox::StepAnim(SOANM* anim) {
  if (!anim || !anim->Bal || !anim->Bal->Anm) return false;
  TBal* bal = anim->Bal;
  const TAnm& table = *bal->Anm;
  const int32_t s = anim->Sequence;
  if (s < 0 || s >= bal->SequenceCount || anim->Frame < 0) return false;
  const int32_t n = table.FrameCount(s);
  // Looked up even while a wait is still running: a program that has moved past its last record,
  // or rests on a hold record, reports false here with nothing changed.
  const tagANMFRAME* current = table.GetFrame(s, anim->Frame);
  if (!current || current->Operation == aoHold) return false;

  int64_t budget = int64_t(n) + 1;
  bool advanced = false;
  while (!advanced && anim->Wait <= 0) {
    if (budget-- <= 0) {
      anim->Frame = -1;
      return false;
    }
    const tagANMFRAME* rec = table.GetFrame(s, anim->Frame);
    if (!rec) {  // only a record that moved the frame out of the sequence gets here
      anim->Frame = -1;
      return false;
    }
    // Taken before the switch so that a random wait can replace it. It also delays loop records:
    // with Ticks 5 a loop leaves the while with Frame 0, and record 0 runs five ticks later; with
    // Ticks 0 it runs within this same tick.
    anim->Wait = rec->Ticks;
    switch (rec->Operation) {
      case aoEnd:
        // Shown is kept, so the last picture stays on the screen, but HitTestAnim no longer
        // reports hits because Frame is negative.
        anim->Frame = -1;
        return false;
      case aoImage:
      case aoCell:
        // Records are compared by address. When the record already shown comes round again, its
        // picture is drawn over itself without restoring the background first; any other record
        // has the old picture erased before Shown is replaced.
        if (rec != anim->Shown) EraseAnim(anim);
        anim->Shown = rec;
        if (rec->Operation == aoImage)
          DrawImage(nullptr, bal, rec->Argument, anim->X, anim->Y);
        else
          DrawGroup(nullptr, bal, rec->Argument, anim->X, anim->Y);
        advanced = true;
        break;
      case aoLoop:
        // A loop record that names itself, or a record at or past the frame count, stops the
        // program: in a sequence of 4 records an argument of 4 ends it.
        if (rec->Argument == anim->Frame || rec->Argument >= n) {
          anim->Frame = -1;
          return false;
        }
        anim->Frame = 0;
        break;
      case aoHold:
        // The tick that reaches a hold record still reports true; later ticks find it as the
        // current record and report false. Frame stays on it and the picture remains.
        return true;
      case aoEraseWait:
        EraseAnim(anim);
        advanced = true;
        break;
      case aoRandomWait: {
        const int r = AnimRandom ? AnimRandom() : std::rand();
        // The cast to unsigned keeps the remainder from being negative. An argument of 5 gives 1
        // to 5 ticks, for example r = 7 gives 1 + 2 = 3. An argument of 0 is handled apart, as it
        // would divide by zero.
        anim->Wait = rec->Argument == 0 ? 1 : 1 + int32_t(uint32_t(r) % rec->Argument);
        advanced = true;
        break;
      }
      case aoErase:
        EraseAnim(anim);
        advanced = true;
        break;
      default:  // the same record is read again once its ticks have passed
        break;
    }
  }
  // A loop record has already set Frame to 0, and adding one there would skip record 0.
  if (advanced) anim->Frame += 1;
  // This tick counts as the first of the wait. A picture with Ticks 3 leaves 2 here, then 1, then
  // 0, and the next record runs on the third tick after the drawing. Ticks 0 and 1 both last a
  // single tick.
  anim->Wait -= 1;
  return true;
}

void TDIBBox::ResetAnim(SOANM* anim) {
  if (!anim) return;
  // Erasing comes first, while Shown still names the picture. Afterwards the next StepAnim runs
  // record 0 without waiting, even if the program had been stopped.
  EraseAnim(anim);
  anim->Frame = 0;
  anim->Wait = 0;
}

void TDIBBox::EraseAnim(SOANM* anim) {
  if (!anim || !anim->Shown) return;
  // The place to restore is worked out from the present X and Y, so they must still be those the
  // picture was drawn at. To move an animation, erase it before changing them.
  EraseAnimOnto(nullptr, EraseSource, anim);
  anim->Shown = nullptr;
}

// Leaves Shown as it is, unlike EraseAnim, so the picture can be removed from another unit while
// the animation still counts it as shown.
void TDIBBox::EraseAnimOnto(TDIBUnit* unit, TDIBUnit* background, const SOANM* anim) {
  if (!anim || !anim->Shown) return;
  const tagANMFRAME* shown = anim->Shown;
  if (shown->Operation == aoImage) {
    EraseImage(unit, background, anim->Bal, shown->Argument, anim->X, anim->Y);
  } else if (shown->Operation == aoCell) {
    if (const tagANMCELL* cell = CellOf(anim->Bal, shown->Argument))
      for (auto part = cell->Parts.rbegin(); part != cell->Parts.rend(); ++part)
        EraseImage(unit, background, anim->Bal, part->Image, ClampI32(int64_t(anim->X) + part->X),
                   ClampI32(int64_t(anim->Y) + part->Y));
  }
}

bool TDIBBox::HitTestAnim(SOANM* anim, int32_t px, int32_t py) {
  // The hit test goes by Shown and not by Frame, since Frame has normally moved on to the next
  // record by the time the picture is visible.
  if (!anim || !anim->Shown || anim->Frame < 0) return false;
  const tagANMFRAME* shown = anim->Shown;
  if (shown->Operation == aoImage) return HitImage(anim->Bal, shown->Argument, anim->X, anim->Y, px, py);
  if (shown->Operation != aoCell) return false;
  const tagANMCELL* cell = CellOf(anim->Bal, shown->Argument);
  if (!cell) return false;
  for (auto part = cell->Parts.rbegin(); part != cell->Parts.rend(); ++part)
    if (HitImage(anim->Bal, part->Image, ClampI32(int64_t(anim->X) + part->X), ClampI32(int64_t(anim->Y) + part->Y),
                 px, py))
      return true;
  return false;
}

// --- images ---

void TDIBBox::DrawImage(TDIBUnit* unit, TBal* bal, int32_t image, int32_t x, int32_t y) {
  unit = unit ? unit : ScreenUnit.get();
  PlacedImage placed;
  if (!Drawable(unit) || !PlaceImage(bal, image, x, y, placed)) return;
  const auto& [entry, header, bits, X, Y] = placed;
  // An image starting at X = -1 is dropped whole rather than cut. This also ensures that
  // PixelAddress returns an address for every row below.
  if (X < 0 || Y < 0 || X >= unit->Width || Y >= unit->Height) return;  // only right and bottom clip
  if (header->biBitCount == 32) {
    DrawImage32(unit, header, bits, int32_t(X), int32_t(Y));
    return;
  }
  if (header->biBitCount != 8) return;
  const tagBITMAPINFOHEADER* colorHeader = nullptr;
  const uint8_t* colors = bal->Dbl->GetColors(image, &colorHeader);
  if (!colors) return;

  const int64_t w = header->biWidth;
  const int64_t h = header->biHeight;
  const int64_t right = std::min<int64_t>(X + w, unit->Width);
  const int64_t bottom = std::min<int64_t>(Y + h, unit->Height);
  if (unit == ScreenUnit.get())
    unit->IncludeDirtyBounds({int32_t(X), int32_t(Y), int32_t(right), int32_t(bottom)});
  // Rows of 8-bit images are padded to a multiple of four bytes: a width of 5 takes 8 bytes.
  const int64_t pitch = (w + 3) & ~int64_t(3);
  // Both bits have to be set for colour index 0 to be painted; with only one of them, index 0
  // stays transparent.
  const bool opaque = (entry->Flags & 0x30) == 0x30;
  const int32_t bpp = unit->BytesPerPixel;
  for (int64_t row = 0; row < bottom - Y; ++row) {
    const uint8_t* src = bits + (h - 1 - row) * pitch;
    uint8_t* dst = PixelAddress(unit, X, Y + row);
    for (int64_t col = 0; col < right - X; ++col, dst += bpp) {
      const uint8_t v = src[col];
      if (v == 0 && !opaque) continue;
      // Colour entries are four bytes wide, of which three are copied. In a 32-bit unit the fourth
      // byte of the pixel keeps its old value.
      const uint8_t* c = colors + size_t(v) * 4;
      dst[0] = c[0];
      dst[1] = c[1];
      dst[2] = c[2];
    }
  }
}

void TDIBBox::DrawImage32(TDIBUnit* unit, const tagBITMAPINFOHEADER* header, const uint8_t* pixels, int32_t X,
                          int32_t Y) {
  unit = unit ? unit : ScreenUnit.get();
  if (!header || !pixels || !Drawable(unit)) return;
  const int64_t w = header->biWidth;
  const int64_t h = header->biHeight;
  if (w < 0 || h < 0) return;
  // Serves as the range test for the top left corner; the right and bottom edges are clipped
  // further down.
  if (!PixelAddress(unit, X, Y)) return;
  const int32_t lastX = ClampI32(int64_t(X) + w - 1);
  const int32_t lastY = ClampI32(int64_t(Y) + h - 1);
  if (unit == ScreenUnit.get()) unit->IncludeDirtyBounds({X, Y, lastX, lastY});
  // Records the full extent of the image, not clipped to the unit and with the last pixel
  // included: X = 10 and a width of 20 give 10 to 29. It is set for every target, while dirty
  // bounds are noted only for the screen.
  LastCellRect = {X, Y, lastX, lastY};
  const int64_t right = std::min<int64_t>(int64_t(X) + w, unit->Width);
  const int64_t bottom = std::min<int64_t>(int64_t(Y) + h, unit->Height);
  const int64_t pitch = 4 * w;
  const int32_t bpp = unit->BytesPerPixel;
  for (int64_t row = 0; row < bottom - Y; ++row) {
    const uint8_t* src = pixels + (h - 1 - row) * pitch;
    uint8_t* dst = PixelAddress(unit, X, Y + row);
    for (int64_t col = 0; col < right - X; ++col, src += 4, dst += bpp) {
      const uint8_t a = src[3];
      if (a == 0) continue;
      if (a == 255) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        continue;
      }
      // The two weights add up to 255: alpha 64 takes row 64 for the image and row 191 for the
      // target. The sum is cut to a byte, so the paired table values must not exceed 255 together.
      const uint8_t* rowA = BlendTable[a];
      const uint8_t* rowB = BlendTable[255 - a];
      for (int k = 0; k < 3; ++k) dst[k] = uint8_t(rowA[src[k]] + rowB[dst[k]]);
    }
  }
}

// The background must cover the unit: it is read at the unit's coordinates. A missing or
// smaller background erases nothing.
void TDIBBox::EraseImage(TDIBUnit* unit, TDIBUnit* background, TBal* bal, int32_t image, int32_t x, int32_t y) {
  unit = unit ? unit : ScreenUnit.get();
  PlacedImage placed;
  if (!unit || !PlaceImage(bal, image, x, y, placed)) return;
  const auto& [entry, header, bits, X, Y] = placed;
  const int64_t w = header->biWidth;
  const int64_t h = header->biHeight;
  // Noted before the range tests, so the area is marked even when no pixel is restored. Clamping
  // is needed because X and Y have not been checked yet.
  if (unit == ScreenUnit.get())
    unit->IncludeDirtyBounds({ClampI32(X), ClampI32(Y), ClampI32(X + w), ClampI32(Y + h)});
  if (X < 0 || Y < 0 || X >= unit->Width || Y >= unit->Height || !Drawable(unit)) return;
  if (!Drawable(background) || background->Width < unit->Width || background->Height < unit->Height) return;
  const int32_t bits8 = header->biBitCount;
  if (bits8 != 8 && bits8 != 32) return;
  const int64_t right = std::min<int64_t>(X + w, unit->Width);
  const int64_t bottom = std::min<int64_t>(Y + h, unit->Height);
  // This is the pitch of 8-bit rows. For 32-bit images src is never read: the whole rectangle is
  // restored, whatever the alpha of its pixels.
  const int64_t pitch = (w + 3) & ~int64_t(3);
  const int32_t bpp = unit->BytesPerPixel;
  const int32_t bgBpp = background->BytesPerPixel;
  for (int64_t row = 0; row < bottom - Y; ++row) {
    const uint8_t* src = bits + (h - 1 - row) * pitch;
    uint8_t* dst = PixelAddress(unit, X, Y + row);
    const uint8_t* from = PixelAddress(background, X, Y + row);
    for (int64_t col = 0; col < right - X; ++col, dst += bpp, from += bgBpp) {
      // A transparent image did not paint index 0, so whatever lies in its holes is left alone.
      if (bits8 == 8 && src[col] == 0) continue;
      dst[0] = from[0];
      dst[1] = from[1];
      dst[2] = from[2];
    }
  }
}

// Tests the rectangle only, so transparent pixels count as hits. The right and bottom edges are
// outside: X = 10 with a width of 20 is hit from 10 to 29.
bool TDIBBox::HitImage(TBal* bal, int32_t image, int32_t x, int32_t y, int32_t px, int32_t py) {
  PlacedImage placed;
  if (!PlaceImage(bal, image, x, y, placed)) return false;
  const auto& [entry, header, bits, X, Y] = placed;
  return X <= px && px < X + header->biWidth && Y <= py && py < Y + header->biHeight;
}

// --- cells ---

void TDIBBox::DrawGroupByName(TDIBUnit* unit, TBal* bal, const std::string& cell, int32_t x, int32_t y) {
  TDIBUnit* target = unit ? unit : ScreenUnit.get();
  if (!bal || !target || !target->UsesDIBSection()) return;
  const int index = bal->IndexOfCell(cell);
  if (index < 0) return;
  DrawGroup(target, bal, index, x, y);
}

// Parts are drawn from the last to the first, so that the first lies on top.
void TDIBBox::DrawGroup(TDIBUnit* unit, TBal* bal, int32_t cell, int32_t x, int32_t y) {
  const tagANMCELL* record = CellOf(bal, cell);
  if (!record) return;
  for (auto part = record->Parts.rbegin(); part != record->Parts.rend(); ++part)
    DrawImage(unit, bal, part->Image, ClampI32(int64_t(x) + part->X), ClampI32(int64_t(y) + part->Y));
}

void TDIBBox::EraseGroupByName(TDIBUnit* unit, TDIBUnit* background, TBal* bal, const std::string& cell, int32_t x,
                               int32_t y) {
  TDIBUnit* target = unit ? unit : ScreenUnit.get();
  if (!bal || !target || !target->UsesDIBSection()) return;
  const tagANMCELL* record = CellOf(bal, bal->IndexOfCell(cell));
  if (!record) return;
  for (auto part = record->Parts.rbegin(); part != record->Parts.rend(); ++part)
    EraseImage(target, background, bal, part->Image, ClampI32(int64_t(x) + part->X), ClampI32(int64_t(y) + part->Y));
}

bool TDIBBox::HitTestGroup(TBal* bal, int32_t cell, int32_t x, int32_t y, int32_t px, int32_t py) {
  const tagANMCELL* record = CellOf(bal, cell);
  if (!record) return false;
  for (const tagANMPART& part : record->Parts)
    if (HitImage(bal, part.Image, ClampI32(int64_t(x) + part.X), ClampI32(int64_t(y) + part.Y), px, py)) return true;
  return false;
}

// Here px and py are relative to the cell's own origin, as no position is added to the parts.
// Parts are tried from the first, which DrawGroup paints on top, so the index returned is that of
// the topmost part hit; -1 means none.
int32_t TDIBBox::HitPartOfGroup(TBal* bal, int32_t cell, int32_t px, int32_t py) {
  const tagANMCELL* record = CellOf(bal, cell);
  if (!record) return -1;
  for (size_t i = 0; i < record->Parts.size(); ++i)
    if (HitImage(bal, record->Parts[i].Image, record->Parts[i].X, record->Parts[i].Y, px, py)) return int32_t(i);
  return -1;
}
