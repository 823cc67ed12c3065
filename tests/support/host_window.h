// The SDL host as the program's window, every call handed on as it is; tests and benchmarks
// derive from it to look at the message loop or at what is presented.
#pragma once

#include <string>

#include "platform/host.h"

namespace testsupport {

class HostWindow : public platform::Window {
 public:
  explicit HostWindow(platform::Host& host) : host_(host) {}
  bool Create() override { return host_.Create(); }
  void Show() override { host_.Show(); }
  void SetCaption(const std::string& c) override { host_.SetCaption(c); }
  void GetDesktopSize(int& w, int& h) override { host_.GetDesktopSize(w, h); }
  bool IsFullScreen() const override { return host_.IsFullScreen(); }
  bool SetFullScreen(bool on) override { return host_.SetFullScreen(on); }
  void Terminate() override { host_.Terminate(); }
  bool Terminated() const override { return host_.Terminated(); }
  void Run(platform::WindowEvents& events) override { host_.Run(events); }

 protected:
  platform::Host& host_;
};

}  // namespace testsupport
