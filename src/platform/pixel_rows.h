// The present's row conversion: 24-bit B,G,R pixels to the 32-bit pixels of the window's
// texture (B,G,R,0 in memory, 0x00RRGGBB as a number).
#pragma once

#include <cstdint>

#include "platform/cpu.h"

namespace platform {

using ExpandRowFn = void (*)(uint32_t* dst, const uint8_t* src, int count);

// The conversion in one form, or null when this processor does not run it. Every form writes the
// same pixels and reads no byte beyond the count's last pixel.
ExpandRowFn ExpandRowOf(VectorForm form);
// The conversion in the best form this processor runs.
void ExpandRow(uint32_t* dst, const uint8_t* src, int count);

}  // namespace platform
