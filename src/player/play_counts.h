// TPlayCounts: how often the player carried out each kind of scenario code since it was made.
// The player owns one (TScnPlay::Counts) and counts as it runs, in every build; nothing reads it
// during play. A test runs a game and then looks up the codes it expects, e.g.
//   const TPlayCounts& c = MainForm->FPlayer->Counts;
//   c.Records[uint8_t('G')], c.DotCommands[DotTimerWait], c.Of(c.Transitions, 60),
//   c.Of(c.InlineCodes, "/c"), c.Of(c.PartForms, "Aw"), c.Of(c.ButtonForms, "$M")
// Keys:
// - Records: the record code as an unsigned byte (0xFF is the end-of-file code), counted for
//   every record the interpreter takes, whatever it then does with it.
// - DotCommands: the '.' record's sub-command number, for every '.' record carried out.
// - Transitions, Effects: the '~' type and the '*' number as the record asks for them (a
//   transition cut short by skipping or by the transitions-off switch still counts).
// - InlineCodes, met while text is typed or drawn at once: "/c", "/p", "/n", "/r", "/l", "/?"
//   (any other '/' pair), "[" (ruby link word), "<" (ruby), "[L" (captured link word).
// - PartForms ('P'): "O", "O-", "A", "As", "Aw", "A-", "M", "MH", "M-", "M?" (another mode
//   letter, which does nothing); '-' is the removal form, the letter after the kind is the mode.
// - ButtonForms: '$' without arguments "$", the origin "$[", the removal "$-", the picture,
//   animation and cell-group buttons "$M", "$A", "$O", the text button "$T"; the text choice
//   "?" and the multi-cell button "B".
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct TPlayCounts {
  std::array<uint32_t, 256> Records{};
  std::array<uint32_t, 256> DotCommands{};
  std::map<int32_t, uint32_t> Transitions;
  std::map<int32_t, uint32_t> Effects;
  std::map<std::string, uint32_t> InlineCodes;
  std::map<std::string, uint32_t> PartForms;
  std::map<std::string, uint32_t> ButtonForms;

  template <typename Map, typename Key>
  static uint32_t Of(const Map& counts, const Key& key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
  }
  // An inline code: '/' and its letter, or the opening byte of a ruby form.
  void NoteInline(char lead, char code = 0) {
    if (lead != '/')
      ++InlineCodes[code ? std::string{lead, code} : std::string{lead}];
    else
      ++InlineCodes[std::string{'/', std::string_view("cpnrl").find(code) != std::string_view::npos ? code : '?'}];
  }
  // A 'P' record's form from its kind, mode letter and removal mark.
  void NotePart(uint8_t kind, uint8_t mode, bool remove) {
    std::string key{char(kind)};
    if (remove)
      key += '-';
    else if (kind == 'A' && (mode == 's' || mode == 'w'))
      key += char(mode);
    else if (kind == 'M' && mode != 0)
      key += mode == 'H' ? 'H' : '?';
    ++PartForms[key];
  }
  void Clear() { *this = TPlayCounts{}; }
};
