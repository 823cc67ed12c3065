// Writes compiled scenario files: one named function per record kind, labels and text,
// plus raw and damaged records (wrong lengths, missing final 0, arguments cut short),
// and packs the files into a scenario archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ScenarioAssembler {
 public:
  using Bytes = std::vector<uint8_t>;

  // --- records (strings are Shift-JIS bytes and get their final 0) ---
  ScenarioAssembler& Nop();
  ScenarioAssembler& Notify(int16_t value);
  ScenarioAssembler& TextId(uint32_t id);
  ScenarioAssembler& Text(const std::string& text);
  ScenarioAssembler& PageEnd();
  ScenarioAssembler& Layout(const std::string& name);
  ScenarioAssembler& Layer(int16_t layer, int16_t x, int16_t y, const std::string& picture);
  ScenarioAssembler& Transition(int16_t type);
  ScenarioAssembler& Effect(int16_t number);
  ScenarioAssembler& Title(const std::string& title);
  ScenarioAssembler& Part(char kind, char mode, const std::string& name);
  ScenarioAssembler& Flag(char sign, int16_t index);
  ScenarioAssembler& Register(char op, int16_t index, int16_t value);
  ScenarioAssembler& HostCommand(const std::string& name);
  ScenarioAssembler& MultiCellButton(int16_t reg, const std::string& name, const std::string& target,
                                     const std::string& label);
  ScenarioAssembler& Speaker(const std::string& name, const std::string& face);
  ScenarioAssembler& Wait(int16_t frames);
  ScenarioAssembler& Sound(int16_t volume, int8_t loop, const std::string& name);
  ScenarioAssembler& Music(char sub, int16_t track);
  ScenarioAssembler& Jump(const std::string& target);  // "@file", "@file:label" or "label"
  ScenarioAssembler& Call(const std::string& target);
  ScenarioAssembler& FileEnd();    // '@'
  ScenarioAssembler& FileEndFF();  // 0xFF
  // '$': position, label, target, then `tail`: a kind byte ('M', 'A', 'O') and a name, or a layout name.
  ScenarioAssembler& Button(int16_t x, int16_t y, const std::string& label, const std::string& target,
                            const std::string& tail);
  ScenarioAssembler& ButtonOrigin(int16_t x, int16_t y, int16_t stepX, int16_t stepY);  // '$' '['
  ScenarioAssembler& ClearButtons();                                                    // '$' alone
  ScenarioAssembler& Choice(const std::string& text, const std::string& target);
  ScenarioAssembler& Voice(const Bytes& reference20);
  ScenarioAssembler& Label(const std::string& name);

  // --- '.' sub-commands ---
  ScenarioAssembler& Dot(uint8_t sub, const Bytes& args = {});
  ScenarioAssembler& DotText(uint8_t sub, const std::string& text);  // a name argument with its 0
  ScenarioAssembler& IfFlag(char sign, int16_t index, bool negate = false);
  ScenarioAssembler& IfRegister(char kind, char op, char op2, int16_t reg, int16_t b, bool negate = false);
  ScenarioAssembler& IfSeenForm(const std::string& file, bool negate = false);  // the '@' form
  ScenarioAssembler& Else();
  ScenarioAssembler& Endif();
  ScenarioAssembler& Return();  // '.6'
  ScenarioAssembler& Stop();    // '.0'
  ScenarioAssembler& MenuValue(int16_t value);
  ScenarioAssembler& TimerStart();
  ScenarioAssembler& TimerWait(int32_t ms);

  // --- raw and damaged records ---
  ScenarioAssembler& Raw(const Bytes& bytes);
  // A record with the right length byte.
  ScenarioAssembler& Record(uint8_t code, const Bytes& args);
  // A record whose length byte says `length` whatever follows.
  ScenarioAssembler& RecordWithLength(uint8_t length, uint8_t code, const Bytes& args);
  // A string record whose final 0 is missing.
  ScenarioAssembler& Unterminated(uint8_t code, const std::string& text);
  // A record with a long filler argument, `length` bytes in all (2-255).
  ScenarioAssembler& Filler(uint8_t code, size_t length);
  // The length byte 0 that ends the data.
  ScenarioAssembler& End();

  const Bytes& Data() const { return data_; }
  size_t Size() const { return data_.size(); }

  // Argument helpers.
  static Bytes S16(int16_t v);
  static Bytes S32(int32_t v);
  static Bytes Str(const std::string& s);  // with its final 0

 private:
  ScenarioAssembler& Put(uint8_t code, const Bytes& args);
  Bytes data_;
};

struct ScenarioFile {
  std::string name;  // "folder\name" or a bare name
  std::vector<uint8_t> bytes;
};

// A scenario archive holding the files (and any other entries, such as "FlgTbl").
std::vector<uint8_t> BuildScenarioArchive(const std::vector<ScenarioFile>& files);
bool WriteScenarioArchive(const std::string& path, const std::vector<ScenarioFile>& files);

}  // namespace testsupport
