// What the saved-game writer and reader share: the section names, the width of a name field and
// the checksum that seals the file.
#pragma once

#include <cstdint>

class ImageWriter;

namespace savegame {

// Every section and definition sub-section starts with its name in a field of this many bytes.
constexpr uint32_t kNameBytes = 20;
// An object image is at least its length word.
constexpr uint32_t kMinImageBytes = 4;
// Fixed text fields of the file (the custom map path, the mod folder).
constexpr uint32_t kPathBytes = 260;
// The oldest version whose layout the reader knows; older files are read as far as they go.
constexpr int32_t kOldestSupportedVersion = 52;
// A version-66 file written on or after this moment holds the version-67 layout.
constexpr int32_t kLateVersion66Stamp[6] = {2008, 3, 6, 18, 23, 49};

constexpr const char* kCampaignData = "Campaign Data";
constexpr const char* kScenarioData = "Scenario Data";
constexpr const char* kCustomMap = "Custom Map";
constexpr const char* kDataDefs = "Data Defs";
constexpr const char* kGame = "Game";
constexpr const char* kGalaxy = "Galaxy";
constexpr const char* kFogOfWar = "FOW Map";
// An empty section, written in the player's phase once the computer players' pass of the turn has
// run: the turn's diplomacy is in the file. A reader that does not know it passes over its name.
constexpr const char* kTurnPlanned = "Turn Planned";
constexpr const char* kZoc = "ZOC Map";
constexpr const char* kPlanets = "Planets";
constexpr const char* kStars = "Stars";
constexpr const char* kAnomalies = "Anomalies";
constexpr const char* kResources = "Resources";
constexpr const char* kCrystals = "AscensionCrystals";
constexpr const char* kAsteroidFields = "AsteroidFields";
constexpr const char* kMiningBases = "AFMiningBases";
constexpr const char* kCivs = "Civs";
constexpr const char* kColonies = "Colonies";
constexpr const char* kRallyPoints = "RallyPoints";
constexpr const char* kShips = "Ships";
constexpr const char* kFleets = "Fleets";
constexpr const char* kTurnEventLog = "Turn Event Log";
constexpr const char* kTreaties = "Treaties";
constexpr const char* kEnd = "ENDGALAXYDATA";

// Writes a name as a zero-filled field of kNameBytes.
void WriteName(ImageWriter& out, const char* name);
// The checksum of the first n bytes (the buffer checksum the writer seals the file with).
uint32_t ChecksumOf(const uint8_t* bytes, uint32_t n);
// The buffer the next save starts with (the largest save of the run so far), and its reset to a
// first save's (for measuring one).
uint32_t SaveCapacity();
void ResetSaveCapacity();

} // namespace savegame
