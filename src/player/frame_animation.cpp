// Full-screen frame animations ('.35'): a palette and up to 256 compressed 8-bit frames, each
// with its own display time, shown one after the other on "Bg" and the screen in play mode 16.
// One frame is held decoded ahead; the entry is looked up again for every frame, so no archive
// handle stays open between frames.
#include "graphics/dibbox.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "player/scnplay.h"
#include "resources/tx04.h"

void TScnPlay::StartFrameAnimation(const ScenarioRecord& r) {
  uint8_t letter = 0;
  r.U8(3, letter);
  StartFrameAnimation(r.Str(4), letter);
}

void TScnPlay::StartFrameAnimation(const std::string& name, uint8_t letter) {
  FrameAnimStream.clear();
  FrameAnimPixels.clear();
  FrameAnimLoop = letter == 'L';
  if (!DataArchive || !DataArchive->Find(name)) return;

  // A file too short for its header, or one that cannot be played, is left alone like a
  // missing one: the player goes on where it was.
  uint8_t bytes[tagFRAMEANIMHEADER::kSize];
  tagFRAMEANIMHEADER header;
  const bool whole = DataArchive->EntrySize >= sizeof bytes &&
                     DataArchive->Read(bytes, int(sizeof bytes)) == int(sizeof bytes);
  if (!whole || !ReadFrameAnimationHeader(bytes, sizeof bytes, header)) {
    DataArchive->Close();
    return;
  }
  FrameAnimName = name;
  FrameAnimEntryStart = DataArchive->EntryOffset;
  FrameAnimEntrySize = DataArchive->EntrySize;
  FrameAnimHeader = header;
  FrameAnimStream.assign(header.BufferSize(), 0);
  FrameAnimPixels.assign(header.BufferSize(), 0);

  ReadAnimationFrame(0);
  FrameAnimCurrent = 1;
  DrawAnimationFrame(Bg);
  if (Box) Box->DrawUnit(nullptr, Bg, 0, 0);
  ReadAnimationFrame(1);
  DataArchive->Close();
  Dirty = true;
  Present();
  Mode = PlayFrameAnimation;
  FrameAnimLastTime = Clock ? Clock->Now() : 0;
}

void TScnPlay::ReadAnimationFrame(uint32_t frame) {
  // A frame whose stream lies outside the entry or would not fit is not decoded: the frame
  // shown before it is shown again in its place.
  if (!FrameStreamUsable(FrameAnimHeader, frame, FrameAnimEntrySize) || FrameAnimStream.empty()) return;
  const tagFRAMEANIMFRAME& f = FrameAnimHeader.Frames[frame];
  if (platform::SeekFile(DataArchive->Handle, int64_t(FrameAnimEntryStart) + f.Offset) < 0) return;
  if (DataArchive->Read(FrameAnimStream.data(), int(f.Size)) != int(f.Size)) return;
  DecodeFrame(FrameAnimStream.data(), f.Size, FrameAnimPixels.data());
}

int TScnPlay::DecodeFrame(const uint8_t* stream, size_t size, uint8_t* pixels) {
  if (!stream || !pixels || FrameAnimPixels.empty()) return -1;
  return DecodeTX04(stream, size, pixels, FrameAnimPixels.size());
}

void TScnPlay::DrawAnimationFrame(TDIBUnit* unit) {
  if (FrameAnimPixels.empty()) return;
  DrawFramePixels(unit, FrameAnimHeader, FrameAnimPixels.data());
}

void TScnPlay::FrameAnimationStep() {
  if (FrameAnimPixels.empty()) {  // nothing held: a loaded game in this mode, say
    EndFrameAnimation();
    return;
  }
  const uint32_t time = FrameAnimHeader.Frames[FrameAnimCurrent].Time;
  // Without a clock every frame's time has come at the next step.
  const uint32_t now = Clock ? Clock->Now() : FrameAnimLastTime + 33 * time;
  if (now < FrameAnimLastTime + 33 * time) return;
  FrameAnimLastTime = now;
  if (FrameAnimCurrent >= FrameAnimHeader.FrameCount - 1) {
    if (!FrameAnimLoop) {
      EndFrameAnimation();  // the frame held decoded is not shown
      return;
    }
    FrameAnimCurrent = 0;
  }
  DrawAnimationFrame(Bg);
  if (Box) Box->DrawUnit(nullptr, Bg, 0, 0);
  Dirty = true;
  Present();
  ++FrameAnimCurrent;
  if (!DataArchive || !DataArchive->Find(FrameAnimName)) return;
  ReadAnimationFrame(FrameAnimCurrent);
  DataArchive->Close();
}

void TScnPlay::EndFrameAnimation() {
  FrameAnimStream = std::vector<uint8_t>();
  FrameAnimPixels = std::vector<uint8_t>();
  Mode = PlayRun;
}
