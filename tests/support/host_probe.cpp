#include "support/host_probe.h"

#include <cstring>

#include "platform/host_impl.h"

namespace platform {

SDL_Window* HostProbe::Window(const Host& host) { return host.impl_->window; }

uint32_t HostProbe::TexturePixel(const Host& host, int x, int y) {
  SDL_Texture* texture = host.impl_->texture;
  if (x < 0 || y < 0 || x >= Host::kWidth || y >= Host::kHeight || !texture) return 0;
  // A streaming texture keeps its pixels in memory of its own, which a lock hands out.
  SDL_Rect r{x, y, 1, 1};
  void* at = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &r, &at, &pitch) != 0) return 0;
  uint32_t v = 0;
  std::memcpy(&v, at, 4);
  SDL_UnlockTexture(texture);
  return v & 0xFFFFFF;
}

}  // namespace platform
