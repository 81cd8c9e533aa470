// The lifted civilization colour of row texts.
#include "Screens/Empire/ReadableRowColour.h"

// Weighs the channels by brightness: pure green scores 149685 and is kept, while pure blue scores
// 29070 and becomes 0xFF7F7FFF.
uint32_t ReadableRowColour(uint32_t colour) {
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    if (r * 299 + g * 587 + b * 114 >= 110000) {
        return colour | 0xFF000000u;
    }
    auto lift = [](uint32_t c) { return (c + 255) / 2; };
    return 0xFF000000u | lift(r) << 16 | lift(g) << 8 | lift(b);
}
