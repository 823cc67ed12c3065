/*
 * Reads the host's picture back through the Lock and Unlock of its implementation. Both pixel
 * readers check the bounds before locking and unlock before they return what they copied.
 */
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
  // Drops the top byte of the 32-bit pixel, so 0xFF102030 and 0x00102030 both read as 0x102030.
  return v & 0xFFFFFF;
}

bool HostProbe::OnWindowSurface(const Host& host) { return host.impl_->surface != nullptr; }

std::vector<uint32_t> HostProbe::TexturePixels(const Host& host, int left, int top, int right, int bottom) {
  if (left < 0 || top < 0 || right > Host::kWidth || bottom > Host::kHeight || left >= right || top >= bottom) return {};
  SDL_Rect r{left, top, right - left, bottom - top};
  uint8_t* at = nullptr;
  int pitch = 0;
  if (!host.impl_->Lock(r, at, pitch)) return {};
  std::vector<uint32_t> pixels(size_t(r.w) * size_t(r.h));
  // The source advances by `pitch`, which can be longer than the r.w * 4 bytes copied; the result
  // is packed without gaps.
  for (int y = 0; y < r.h; ++y) std::memcpy(&pixels[size_t(y) * size_t(r.w)], at + size_t(y) * size_t(pitch), size_t(r.w) * 4);
  host.impl_->Unlock();
  for (uint32_t& v : pixels) v &= 0xFFFFFF;
  return pixels;
}

}  // namespace platform
