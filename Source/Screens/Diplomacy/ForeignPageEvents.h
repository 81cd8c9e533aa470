// What the foreign affairs screen's pages tell the frame that owns them, so that a page needs
// nothing of the frame's class.
#pragma once

#include <cstdint>

// A page tells its owner the civilization it settled on (p1: its slot, -1 for none).
constexpr uint32_t kEventChosenCivilization = 0x042B;
