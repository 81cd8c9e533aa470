// What the computer players' planning files share: the draws of the planner's stream, the
// galaxy's calendar, the human player's civilization and the category and relation constants.
#pragma once

#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"

#include <cstdint>

namespace ai {

// Race categories as the planning reads them: the civilization's own constants.
constexpr int32_t kCategoryMinorRace = kCivTypeMinorRace;
constexpr int32_t kCategoryMajor = kCivTypeMajor;
constexpr int32_t kCategoryMonsters = kCivTypeMonsters;
constexpr int32_t kRaceKeshVarin = 23;
constexpr int32_t kFirstYear = 2227;

// One draw of the calling thread's stream, 0-32767.
inline uint32_t Draw() {
    return static_cast<uint32_t>(RuntimeRand());
}
// rand() % n with an unsigned n. The draw is always made, so the sequence of draws stays what
// the rules give; a bound of 0, which would divide by zero, answers 0.
inline uint32_t DrawBelow(uint32_t n) {
    uint32_t r = Draw();
    return n == 0 ? 0 : r % n;
}

inline int32_t Turn() {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->turn : 0;
}
inline int32_t Year() {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->year : kFirstYear;
}
inline int32_t Month() {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->month : 1;
}
inline int32_t SectorsAcross() {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->sectorsAcross : 0;
}
inline int32_t GameOption(int32_t index) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetGameOption(index) : 0;
}

inline bool IsHuman(const classCivilization* civ) {
    return civ != nullptr && civ->slotIndex == g_currentPlayer;
}
inline uint32_t Might(const classCivilization* civ) {
    return civ ? static_cast<uint32_t>(civ->militaryMight) : 0;
}
inline int32_t Slot(const classCivilization* civ) {
    return civ ? civ->slotIndex : -1;
}
// Whether the galaxy has a story generator (every story call tests it).
inline CStoryGenerator* Story() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->storyGenerator : nullptr;
}
// Whether the colony has a ship on order. A finished ship that went into orbit leaves its design's
// name behind with no cost; that name is no order the planning keeps (left alone, the colony would
// build the same design over and over until its orbit is full).
bool HasShipOrder(const classColony& colony);
// The value scaled by a fraction, converted to double and truncated toward zero.
inline uint32_t Scaled(uint32_t value, double factor) {
    double v = static_cast<double>(value) * factor;
    return v <= 0.0 ? 0u : v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

} // namespace ai

namespace ai {

// The focus triples of the planning record: weapon preference and focus in the order beam,
// missile, mass driver; defence preference and focus in the order shield, point defence, armor.
inline std::array<uint32_t, 3>& WeaponPreference(classCivilization& civ) {
    return civ.planningTriples[0];
}
inline std::array<uint32_t, 3>& DefencePreference(classCivilization& civ) {
    return civ.planningTriples[1];
}
inline std::array<uint32_t, 3>& WeaponFocus(classCivilization& civ) {
    return civ.planningTriples[2];
}
inline std::array<uint32_t, 3>& DefenceFocus(classCivilization& civ) {
    return civ.planningTriples[3];
}
constexpr size_t kLineBeam = 0;
constexpr size_t kLineMissile = 1;
constexpr size_t kLineMassDriver = 2;
constexpr size_t kDefenceShield = 0;
constexpr size_t kDefencePointDefence = 1;
constexpr size_t kDefenceArmor = 2;

} // namespace ai
