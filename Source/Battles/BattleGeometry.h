// Geometry the battle presentations share: the display scale of a ship graphic's hull class and
// the yaw and pitch that point a weapon effect from one point to another.
#pragma once

#include <cstdint>

// Hull classes of ship graphics, found by name in the hull's name.
constexpr int32_t kHullTiny = 0;
constexpr int32_t kHullSmall = 1;
constexpr int32_t kHullMedium = 2;
constexpr int32_t kHullLarge = 3;
constexpr int32_t kHullHuge = 4;
constexpr int32_t kHullGigantic = 5;
constexpr int32_t kHullCargo = 6;
constexpr int32_t kHullNone = 7;

float HullScaleFactor(int32_t hullClass);
// The hull class named in a hull's name ("Tiny", "Small", ...), kHullNone when none is.
int32_t HullClassFromName(const char* hullName);

// Yaw: the angle of (dx, dz) in [0, 2 pi); pitch: asin(dy / |d|), 0 for a zero-length direction.
void DirectionToAngles(const float from[3], const float to[3], float& yaw, float& pitch);
