// Message boxes: the modal boxes the game shows with its fixed Japanese texts.
#pragma once

#include <string>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Texts and captions are Shift-JIS. The program shows real boxes; tests script the answers.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) = 0;
  // The class library's ShowMessage: text only, one OK button.
  void ShowMessage(const std::string& text) { Show(text, std::string(), MessageButtons::Ok); }
};

}  // namespace platform
