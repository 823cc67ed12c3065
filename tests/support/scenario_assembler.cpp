/*
 * Builds scenario bytes by appending records to one growing buffer, so the order of calls is the
 * order in the file. The named functions turn their arguments into little-endian numbers and
 * zero-ended strings, join them and pass them to Put, which adds the length and the code; the '.'
 * commands go through Dot first. Raw and RecordWithLength append without Put's length check. End
 * is a separate call, and the finished bytes are then packed under their names as archive entries.
 */
#include "scenario_assembler.h"

#include <stdexcept>

#include "arcg_writer.h"

namespace testsupport {

using Buf = std::vector<uint8_t>;

namespace {
// Joins the parts in order with nothing between them, so the order at each call is the field order
// in the record.
Buf Cat(std::initializer_list<Buf> parts) {
  Buf out;
  for (const Buf& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Buf B(uint8_t v) { return Buf{v}; }
}  // namespace

// Low byte first: 258 gives 2, 1, and -2 gives 0xFE, 0xFF.
Buf ScenarioAssembler::S16(int16_t v) { return {uint8_t(v), uint8_t(uint16_t(v) >> 8)}; }
Buf ScenarioAssembler::S32(int32_t v) {
  const uint32_t u = uint32_t(v);
  return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}
// A zero byte inside the string is copied like any other, so a reader that stops at the first zero
// would see the string end there.
Buf ScenarioAssembler::Str(const std::string& s) {
  Buf out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// The length byte counts itself and the code as well as the arguments: Notify(258) appends 4, 1,
// 2, 1.
ScenarioAssembler& ScenarioAssembler::Put(uint8_t code, const Buf& args) {
  // One byte holds the length, so the arguments may take 253 bytes at most. The check comes before
  // the first append, which leaves the data unchanged when it throws.
  if (args.size() + 2 > 255) throw std::length_error("scenario record longer than 255 bytes");
  data_.push_back(uint8_t(args.size() + 2));
  data_.push_back(code);
  data_.insert(data_.end(), args.begin(), args.end());
  return *this;
}

ScenarioAssembler& ScenarioAssembler::Nop() { return Put(0, {}); }
ScenarioAssembler& ScenarioAssembler::Notify(int16_t v) { return Put(1, S16(v)); }
// The cast to signed keeps the bit pattern, so ids above 0x7FFFFFFF are written unchanged.
ScenarioAssembler& ScenarioAssembler::TextId(uint32_t id) { return Put(7, S32(int32_t(id))); }
ScenarioAssembler& ScenarioAssembler::Text(const std::string& t) { return Put(9, Str(t)); }
ScenarioAssembler& ScenarioAssembler::PageEnd() { return Put(10, {}); }
ScenarioAssembler& ScenarioAssembler::Layout(const std::string& n) { return Put('L', Str(n)); }
ScenarioAssembler& ScenarioAssembler::Layer(int16_t layer, int16_t x, int16_t y, const std::string& pic) {
  return Put('G', Cat({S16(layer), S16(x), S16(y), Str(pic)}));
}
ScenarioAssembler& ScenarioAssembler::Transition(int16_t type) { return Put('~', S16(type)); }
ScenarioAssembler& ScenarioAssembler::Effect(int16_t n) { return Put('*', S16(n)); }
ScenarioAssembler& ScenarioAssembler::Title(const std::string& t) { return Put('&', Str(t)); }
ScenarioAssembler& ScenarioAssembler::Part(char kind, char mode, const std::string& name) {
  return Put('P', Cat({B(uint8_t(kind)), B(uint8_t(mode)), Str(name)}));
}
ScenarioAssembler& ScenarioAssembler::Flag(char sign, int16_t index) {
  return Put('F', Cat({B(uint8_t(sign)), S16(index)}));
}
ScenarioAssembler& ScenarioAssembler::Register(char op, int16_t index, int16_t value) {
  return Put('R', Cat({B(uint8_t(op)), S16(index), S16(value)}));
}
ScenarioAssembler& ScenarioAssembler::HostCommand(const std::string& n) { return Put('>', Str(n)); }
ScenarioAssembler& ScenarioAssembler::MultiCellButton(int16_t reg, const std::string& name,
                                                      const std::string& target, const std::string& label) {
  return Put('B', Cat({S16(reg), Str(name), Str(target), Str(label)}));
}
ScenarioAssembler& ScenarioAssembler::Speaker(const std::string& name, const std::string& face) {
  return Put('%', Cat({Str(name), Str(face)}));
}
ScenarioAssembler& ScenarioAssembler::Wait(int16_t frames) { return Put('C', S16(frames)); }
ScenarioAssembler& ScenarioAssembler::Sound(int16_t volume, int8_t loop, const std::string& name) {
  // The zero byte after the loop value keeps the name at argument offset 4.
  return Put('W', Cat({S16(volume), B(uint8_t(loop)), B(0), Str(name)}));
}
ScenarioAssembler& ScenarioAssembler::Music(char sub, int16_t track) {
  return Put('M', Cat({B(uint8_t(sub)), S16(track)}));
}
ScenarioAssembler& ScenarioAssembler::Jump(const std::string& target) { return Put('!', Str(target)); }
// Shares its code with Jump; the extra '!' before the target is what tells them apart.
ScenarioAssembler& ScenarioAssembler::Call(const std::string& target) { return Put('!', Cat({B('!'), Str(target)})); }
ScenarioAssembler& ScenarioAssembler::FileEnd() { return Put('@', {}); }
ScenarioAssembler& ScenarioAssembler::FileEndFF() { return Put(0xFF, {}); }
ScenarioAssembler& ScenarioAssembler::Button(int16_t x, int16_t y, const std::string& label, const std::string& target,
                                             const std::string& tail) {
  return Put('$', Cat({S16(x), S16(y), Str(label), Str(target), Str(tail)}));
}
ScenarioAssembler& ScenarioAssembler::ButtonOrigin(int16_t x, int16_t y, int16_t sx, int16_t sy) {
  // The '[' stands where Button has the low byte of x, so a Button whose x is 91, or any x with
  // that low byte, starts with the same argument byte.
  return Put('$', Cat({B('['), S16(x), S16(y), S16(sx), S16(sy)}));
}
ScenarioAssembler& ScenarioAssembler::ClearButtons() { return Put('$', {}); }
ScenarioAssembler& ScenarioAssembler::Choice(const std::string& text, const std::string& target) {
  return Put('?', Cat({Str(text), Str(target)}));
}
ScenarioAssembler& ScenarioAssembler::Voice(const Buf& ref) {
  Buf args = ref;
  // The reference takes exactly 20 bytes: shorter ones are padded with zeros and longer ones cut,
  // so the record is always 22 bytes long.
  args.resize(20, 0);
  return Put('#', args);
}
ScenarioAssembler& ScenarioAssembler::Label(const std::string& n) { return Put(':', Str(n)); }

// The sub-command becomes the first argument byte, so Else() is the record 3, '.', 3, and at most
// 252 bytes remain for the other arguments.
ScenarioAssembler& ScenarioAssembler::Dot(uint8_t sub, const Buf& args) { return Put('.', Cat({B(sub), args})); }
ScenarioAssembler& ScenarioAssembler::DotText(uint8_t sub, const std::string& t) { return Dot(sub, Str(t)); }
ScenarioAssembler& ScenarioAssembler::IfFlag(char sign, int16_t index, bool negate) {
  // Negation changes the sub-command from 1 to 2 and leaves the condition bytes alone. IfFlag('+',
  // 5) becomes 7, '.', 1, 'F', '+', 5, 0.
  return Dot(negate ? 2 : 1, Cat({B('F'), B(uint8_t(sign)), S16(index)}));
}
ScenarioAssembler& ScenarioAssembler::IfRegister(char kind, char op, char op2, int16_t reg, int16_t b, bool negate) {
  return Dot(negate ? 2 : 1, Cat({B('R'), B(uint8_t(kind)), B(uint8_t(op)), B(uint8_t(op2)), S16(reg), S16(b)}));
}
ScenarioAssembler& ScenarioAssembler::IfSeenForm(const std::string& file, bool negate) {
  return Dot(negate ? 2 : 1, Cat({B('@'), Str(file)}));
}
ScenarioAssembler& ScenarioAssembler::Else() { return Dot(3); }
ScenarioAssembler& ScenarioAssembler::Endif() { return Dot(4); }
ScenarioAssembler& ScenarioAssembler::Return() { return Dot(6); }
ScenarioAssembler& ScenarioAssembler::Stop() { return Dot(0); }
ScenarioAssembler& ScenarioAssembler::MenuValue(int16_t v) { return Dot(29, S16(v)); }
ScenarioAssembler& ScenarioAssembler::TimerStart() { return Dot(16); }
ScenarioAssembler& ScenarioAssembler::TimerWait(int32_t ms) { return Dot(17, S32(ms)); }

// Adds neither length nor code, so the bytes must bring their own when they are meant as records.
ScenarioAssembler& ScenarioAssembler::Raw(const Buf& bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}
ScenarioAssembler& ScenarioAssembler::Record(uint8_t code, const Buf& args) { return Put(code, args); }
// The stated length is not compared with the arguments: length 10 with 3 argument bytes appends 5
// bytes in all.
ScenarioAssembler& ScenarioAssembler::RecordWithLength(uint8_t length, uint8_t code, const Buf& args) {
  data_.push_back(length);
  data_.push_back(code);
  data_.insert(data_.end(), args.begin(), args.end());
  return *this;
}
ScenarioAssembler& ScenarioAssembler::Unterminated(uint8_t code, const std::string& text) {
  // Put still counts the length from the bytes present, so only the string's end is damaged and
  // the next record starts where the length says.
  return Put(code, Buf(text.begin(), text.end()));
}
ScenarioAssembler& ScenarioAssembler::Filler(uint8_t code, size_t length) {
  // Tested before the subtraction below, which would wrap round to a huge size for a length of 0
  // or 1.
  if (length < 2 || length > 255) throw std::length_error("filler record length out of range");
  return Put(code, Buf(length - 2, 'x'));
}
ScenarioAssembler& ScenarioAssembler::End() {
  // Written directly because Put cannot make it: its smallest length byte is 2. Later calls would
  // still append after this zero.
  data_.push_back(0);
  return *this;
}

std::vector<uint8_t> BuildScenarioArchive(const std::vector<ScenarioFile>& files) {
  std::vector<ArcgEntry> entries;
  // The bytes go in as given, with no end byte added, so a file needs its own End() call to have
  // one.
  for (const ScenarioFile& f : files) entries.push_back(EntryNamed(f.name, f.bytes));
  return BuildArcg(entries);
}

bool WriteScenarioArchive(const std::string& path, const std::vector<ScenarioFile>& files) {
  return WriteBytes(path, BuildScenarioArchive(files));
}

}  // namespace testsupport
