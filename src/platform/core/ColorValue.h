#pragma once
// A colour as the settings keep it and the forms show it: a signed 32-bit value with red in the low
// byte, then green and blue, and a high byte of 0; a high byte of 0x80 names a system colour by the
// index in its low byte. A value keeps this form everywhere and becomes a screen colour only when it
// is drawn, so a system colour follows the desktop's palette.
#include <cstdint>

using TColor = int32_t;

// The system's window background.
constexpr TColor clWindow = static_cast<TColor>(0x80000005u); // -2147483643
// No colour of its own: the element takes the colour of what it lies on.
constexpr TColor clNone = 0x1FFFFFFF;
