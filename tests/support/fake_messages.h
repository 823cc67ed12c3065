// Message boxes with scripted answers that record what was shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/messages.h"

class FakeMessageBoxes : public platform::MessageBoxes {
 public:
  struct Shown {
    std::string text, caption;
    platform::MessageButtons buttons;
  };

  platform::MessageAnswer Show(const std::string& text, const std::string& caption,
                               platform::MessageButtons buttons) override {
    shown.push_back({text, caption, buttons});
    if (!answers.empty()) {
      auto a = answers.front();
      answers.pop_front();
      return a;
    }
    switch (buttons) {
      case platform::MessageButtons::YesNo: return platform::MessageAnswer::Yes;
      default: return platform::MessageAnswer::Ok;
    }
  }

  std::deque<platform::MessageAnswer> answers;  // the next answers; Ok or Yes when none are left
  std::vector<Shown> shown;
};
