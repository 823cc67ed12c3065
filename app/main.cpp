// The program: the real window, clock, message boxes, sound and disc drives, then the main routine.
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/instance_lock.h"
#include "platform/message_boxes_sdl.h"
#include "platform/optical.h"
#include "platform/registry.h"
#include "platform/sound_sdl.h"
#include "shell/main.h"
#include "shell/texts.h"

int main() {
  platform::Host host;
  platform::SystemClock clock;
  platform::SdlMessageBoxes messages(shelltext::kAppTitle, &host);
  platform::SdlSoundLibrary sound;
  platform::MountedOpticalDrives optical;
  platform::InstanceLock lock(platform::InstanceLockPath());
  TShellServices services{host, host, clock, messages, sound, optical, platform::InstallIniPath()};
  return WinMain(services, lock);
}
