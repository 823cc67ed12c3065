// Key codes and shift states as the window delivers them: Windows virtual-key codes and the
// class library's shift-state set, so that the game's key handling reads as it always has.
#pragma once

#include <cstdint>

namespace platform {

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A' 65, '0' 48).
enum : uint16_t {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,  // Alt
  VK_PAUSE = 19,
  VK_CAPITAL = 20,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,  // Page Up
  VK_NEXT = 34,   // Page Down
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_NUMPAD0 = 96,  // to VK_NUMPAD9 = 105
  VK_MULTIPLY = 106,
  VK_ADD = 107,
  VK_SUBTRACT = 109,
  VK_DECIMAL = 110,
  VK_DIVIDE = 111,
  VK_F1 = 112,  // to VK_F12 = 123
};

// Shift state: the modifier keys and mouse buttons held, as a set of bits.
using ShiftState = uint32_t;
enum : ShiftState {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};

// Mouse buttons.
enum : int { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// One notch of the wheel.
constexpr int kWheelDelta = 120;

}  // namespace platform
