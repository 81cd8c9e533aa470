// Hull scale factors and weapon-effect angles.
#include "Battles/BattleGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

// Turns a hull name into a class, a class into a display scale, and two points into a yaw and a
// pitch. The functions keep no state, so they can be called in any order. What HullClassFromName
// returns can go straight into HullScaleFactor, where Large, Cargo and kHullNone fall to the
// default of 1.0.
float HullScaleFactor(int32_t hullClass) {
    switch (hullClass) {
    case kHullTiny:
        return 0.3f;
    case kHullSmall:
        return 0.35f;
    case kHullMedium:
        return 0.5f;
    case kHullHuge:
    case kHullGigantic:
        return 1.5f;
    default:
        return 1.0f;
    }
}

int32_t HullClassFromName(const char* hullName) {
    if (hullName == nullptr) {
        return kHullNone;
    }
    static const char* const kNames[] = {"Tiny", "Small", "Medium", "Large", "Huge", "Gigantic", "Cargo"};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kNames)); ++i) {
        // The index is returned as the class, so the table must stay in the order of the kHull
        // constants. The match is case-sensitive, may sit anywhere in the name, and the earliest
        // table entry wins.
        if (std::strstr(hullName, kNames[i]) != nullptr) {
            return i;
        }
    }
    return kHullNone;
}

void DirectionToAngles(const float from[3], const float to[3], float& yaw, float& pitch) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float dx = to[0] - from[0];
    const float dy = to[1] - from[1];
    const float dz = to[2] - from[2];
    // Dividing by a dx near zero is avoided here; a dz of 0 also lands on 3 pi / 2.
    if (std::fabs(dx) < 0.0001f) {
        yaw = dz > 0.0f ? kPi / 2.0f : 3.0f * kPi / 2.0f;
    } else {
        // atan only covers -pi/2 to pi/2, so the signs pick the quadrant: dx = -1, dz = 1 gives
        // -pi/4, and adding pi gives 3 pi / 4.
        yaw = std::atan(dz / dx);
        if (dx < 0.0f) {
            // Straight along -x (dz exactly 0) points at pi as well: the direction's own angle.
            yaw += kPi;
        } else if (dz < 0.0f) {
            yaw += 2.0f * kPi;
        }
    }
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Rounding could push the ratio just past 1, where asin gives NaN, hence the clamp.
    pitch = length > 0.0f ? std::asin(std::clamp(dy / length, -1.0f, 1.0f)) : 0.0f;
}
