#include "platform/message_boxes_sdl.h"

#include <SDL.h>

#include <cstdio>

#include "platform/host.h"
#include "platform/sjis.h"

namespace platform {

MessageAnswer SdlMessageBoxes::Show(const std::string& text, const std::string& caption, MessageButtons buttons) {
  std::string utf8Text = SjisToUtf8(text);
  std::string utf8Caption = SjisToUtf8(caption.empty() ? title_ : caption);
  // Every message also leaves one line on the terminal, so that a run without a display, or a
  // launcher's log, keeps a trace of it.
  std::string line = utf8Caption + ": " + utf8Text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "%s\n", line.c_str());

  // The answer a box gets when it is closed without a button, or cannot be shown at all:
  // never a yes or an OK that would start something the user did not ask for.
  MessageAnswer dismissed = MessageAnswer::Ok;
  SDL_MessageBoxButtonData data[2];
  int count = 0;
  switch (buttons) {
    case MessageButtons::Ok:
      data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                 int(MessageAnswer::Ok), "OK"};
      count = 1;
      break;
    case MessageButtons::OkCancel:
      data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(MessageAnswer::Ok), "OK"};
      data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(MessageAnswer::Cancel),
                 "\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab"};  // キャンセル
      count = 2;
      dismissed = MessageAnswer::Cancel;
      break;
    case MessageButtons::YesNo:
      data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(MessageAnswer::Yes), "\xe3\x81\xaf\xe3\x81\x84"};  // はい
      data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(MessageAnswer::No),
                 "\xe3\x81\x84\xe3\x81\x84\xe3\x81\x88"};  // いいえ
      count = 2;
      dismissed = MessageAnswer::No;
      break;
  }

  SDL_MessageBoxData box{};
  box.flags = buttons == MessageButtons::Ok ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
  box.window = host_ ? host_->SdlWindow() : nullptr;
  box.title = utf8Caption.c_str();
  box.message = utf8Text.c_str();
  box.numbuttons = count;
  box.buttons = data;
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return dismissed;  // no display: the terminal has it
  if (pressed < 0) return dismissed;
  return MessageAnswer(pressed);
}

}  // namespace platform
