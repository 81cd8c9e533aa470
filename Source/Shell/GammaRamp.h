// The screen's gamma ramp built from the options' brightness and contrast, and applied to the
// window's display.
#pragma once

#include "Platform/Gfx/GfxResult.h"

#include <array>
#include <cstdint>

struct GammaRamp {
    std::array<uint16_t, 256> red{}, green{}, blue{};
};

// The identity ramp at 16 bits (entry i = i * 257).
GammaRamp IdentityGammaRamp();
// The ramp for a brightness and contrast, each clamped to -1..1; byteRamp gives a driver that
// reports 8-bit entries (the ramp is built to 255 and each entry then scaled by 257).
GammaRamp BuildGammaRamp(float brightness, float contrast, bool byteRamp);
// Reads the display's ramp on the first call, builds the new one and sets it on the window's
// display; kFail when the display takes no gamma ramp.
gfx::Result ApplyGamma(float brightness, float contrast, bool calibrate);
