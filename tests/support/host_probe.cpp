#include "support/host_probe.h"

#include <cstring>

#include "platform/host_impl.h"

namespace platform {

SDL_Window* HostProbe::Window(const Host& host) { return host.impl_->window; }

uint32_t HostProbe::TexturePixel(const Host& host, int x, int y) {
  if (x < 0 || y < 0 || x >= Host::kWidth || y >= Host::kHeight) return 0;
  // The window's surface or the streaming texture, wherever the picture is now.
  SDL_Rect r{x, y, 1, 1};
  uint8_t* at = nullptr;
  int pitch = 0;
  if (!host.impl_->Lock(r, at, pitch)) return 0;
  uint32_t v = 0;
  std::memcpy(&v, at, 4);
  host.impl_->Unlock();
  return v & 0xFFFFFF;
}

bool HostProbe::OnWindowSurface(const Host& host) { return host.impl_->surface != nullptr; }

}  // namespace platform
