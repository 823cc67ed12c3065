// The brackets round a speaker's name where the player shows or keeps it as text: the name
// field of a window page, the backlog's speaker entries and the lines drawn again after a
// load. 【 and 】 in Shift-JIS, two bytes each.
#pragma once

#include <string>
#include <string_view>

inline constexpr char kOpenBracket[] = "\x81\x79";   // 【
inline constexpr char kCloseBracket[] = "\x81\x7a";  // 】

// "【" + name + "】"
inline std::string InNameBrackets(std::string_view name) {
  std::string s(kOpenBracket);
  s.append(name);
  s.append(kCloseBracket);
  return s;
}

// A stored name that begins with "【" was shown as text, never as a name plate.
inline bool IsBracketedName(std::string_view name) { return name.substr(0, 2) == kOpenBracket; }
