// Gamma ramps from brightness and contrast.
#include "Shell/GammaRamp.h"

#include "Shell/ShellState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {
// Adding a half and flooring rounds to the nearest whole number; the caller clamps to 0..m first,
// so the 16-bit cast cannot wrap.
uint16_t RampEntry(double value) {
    return static_cast<uint16_t>(static_cast<int32_t>(std::floor(value + 0.5)));
}
} // namespace

GammaRamp IdentityGammaRamp() {
    GammaRamp ramp;
    // Multiplying by 257 repeats the byte in both halves of the entry, so 0 stays 0 and 255
    // becomes exactly 65535.
    for (int32_t i = 0; i < 256; ++i) {
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257);
    }
    return ramp;
}

GammaRamp BuildGammaRamp(float brightness, float contrast, bool byteRamp) {
    // Values outside -1..1 would put entries beyond the ramp's range (and wrap at 16 bits).
    const double b = std::clamp(static_cast<double>(brightness), -1.0, 1.0);
    const double c = std::clamp(static_cast<double>(contrast), -1.0, 1.0);
    const double m = byteRamp ? 255.0 : 65535.0;
    // The ramp is a line from (start, y0) to (end, y1); under positive contrast, below and above
    // are the flat values on either side of it.
    double start = 0, end = 255, y0 = 0, y1 = m, below = 0, above = m;
    // Positive contrast narrows the input range and so steepens the line: at c = 1 it runs from
    // 63.75 to 191.25, cut to p = 63 and q = 191.
    if (c > 0) {
        double t = 63.75 * c;
        start = t;
        end = 255 - t;
    } else if (c < 0) {
        double t = 63.75 * c;
        y0 = -t;
        y1 = m + t;
    }
    // Positive brightness lifts the dark end and leaves the bright end: b = 0.5 on a 255 ramp
    // starts the line at 127.5. Negative brightness lowers the bright end instead, as t is then
    // negative.
    if (b > 0) {
        double t = m * b;
        below = t;
        y0 += t;
    } else if (b < 0) {
        double t = m * b;
        y1 += t;
        above = m + t;
    }
    GammaRamp ramp;
    const int32_t p = static_cast<int32_t>(start), q = static_cast<int32_t>(end);
    for (int32_t i = 0; i < 256; ++i) {
        double value;
        if (c == 0) {
            value = y0 + (i / 255.0) * (y1 - y0);
        } else if (i < p) {
            value = below;
        } else if (i < q) {
            value = y0 + (static_cast<double>(i - p) / (q - p)) * (y1 - y0);
        } else {
            value = above;
        }
        // Brightness and contrast add up, so the line can leave the range: b = 1 with c = -1 on a
        // 255 ramp puts y0 at 318.75.
        uint16_t entry = RampEntry(std::clamp(value, 0.0, m));
        if (byteRamp) {
            entry = static_cast<uint16_t>((entry & 0xFF) * 257);
        }
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = entry;
    }
    return ramp;
}

gfx::Result ApplyGamma(float brightness, float contrast, bool /*calibrate*/) {
    ShellState& shell = Shell();
    if (shell.window == nullptr) {
        return gfx::kFail;
    }
    if (!shell.initialRampRead) {
        GammaRamp initial;
        // Set before the read, so a failed read is not tried again and later calls never measure a
        // ramp that this function itself has set.
        shell.initialRampRead = true;
        if (SDL_GetWindowGammaRamp(shell.window, initial.red.data(), initial.green.data(), initial.blue.data()) == 0) {
            auto small = [](const std::array<uint16_t, 256>& a) {
                return std::all_of(a.begin(), a.end(), [](uint16_t v) { return v <= 255; });
            };
            shell.byteRamp = small(initial.red) && small(initial.green) && small(initial.blue);
        }
    }
    GammaRamp ramp = BuildGammaRamp(brightness, contrast, shell.byteRamp);
    if (SDL_SetWindowGammaRamp(shell.window, ramp.red.data(), ramp.green.data(), ramp.blue.data()) != 0) {
        return gfx::kFail;
    }
    return gfx::kOk;
}
