// Names shared by the three extras screens (gallery, music room, recollection): the tab
// buttons every extras menu carries and the menu files. Shift-JIS bytes; a literal is split
// where a plain letter follows a hex escape.
#pragma once

#include <cstdint>
#include <string>

namespace extras {

inline constexpr char kTabGallery[] = "CG";
inline constexpr char kTabMusic[] = "BGM";
inline constexpr char kTabRecollection[] = "\x89\xf1\x91\x7a";              // 回想
inline constexpr char kTabTitle[] = "\x83\x5e\x83\x43\x83\x67\x83\x8b";      // タイトル

inline constexpr char kGalleryMenu[] = "Data\\CGmode.mbf";
inline constexpr char kMusicMenu[] = "Data\\\x89\xb9\x8a\x79\x8a\xd3\x8f\xdc.mbf";  // 音楽鑑賞.mbf
inline constexpr char kRecollectionMenu1[] = "Data\\\x89\xf1\x91\x7a" "1.mbf";   // 回想1.mbf
inline constexpr char kRecollectionMenu2[] = "Data\\\x89\xf1\x91\x7a" "2.mbf";   // 回想2.mbf

// The scene of button n on page 1 is the scenario "回想A" + n, reached when "＋回想A" + n was
// entered; page 2 uses "回想B" and "＋回想B".
inline constexpr char kScenePage1[] = "\x89\xf1\x91\x7a" "A";
inline constexpr char kScenePage2[] = "\x89\xf1\x91\x7a" "B";
inline constexpr char kSceneSeenPage1[] = "\x81\x7b\x89\xf1\x91\x7a" "A";
inline constexpr char kSceneSeenPage2[] = "\x81\x7b\x89\xf1\x91\x7a" "B";

// The music room's buttons: "m01" .. "m13" play their track, "STOP" stops the music.
inline constexpr int32_t kTrackButtons = 13;
inline constexpr char kStop[] = "STOP";

// The gallery has nine pages; the viewer's pictures lie in the picture archive's folder "EV".
inline constexpr int32_t kGalleryPages = 9;
inline constexpr char kEventFolder[] = "EV\\";

// The value of an all-digit text of 1 to 9 characters; -1 for anything else.
inline int32_t DecimalValue(const std::string& s) {
  if (s.empty() || s.size() > 9) return -1;
  int32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "m" + two digits for a track button.
inline std::string TrackButtonName(int32_t n) {
  char name[8] = {'m', char('0' + n / 10 % 10), char('0' + n % 10), 0};
  return name;
}

}  // namespace extras
