// The version numbers written into the files the game saves.
#pragma once

#include <cstdint>

// The width of a saved game's section and sub-section names.
inline constexpr uint32_t kSectionNameBytes = 20;

// Saved games and campaign progress files.
constexpr int32_t GetSaveVersion() {
    return 74;
}
// Ship design and template files.
constexpr int32_t GetShipDesignFileVersion() {
    return 26;
}
// Race configuration files.
constexpr int32_t GetRaceConfigFileVersion() {
    return 27;
}
