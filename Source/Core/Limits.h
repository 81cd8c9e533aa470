// The sizes of the game's tables: how many civilizations, stars, planets and other objects a
// galaxy holds, and the widths of the per-civilization and per-ability tables. Every table and
// saved image of the model takes its size from here.
#pragma once

#include <cstdint>

// Civilization slots 0-35; slot 36 stands for "no civilization" or the observed slot.
constexpr int32_t kMaxCivs = 36;
// Major races take slots 0-12; minor races start at slot 13.
constexpr int32_t kMaxMajorCivs = 13;
constexpr int32_t kMaxStars = 1000;
constexpr int32_t kMaxPlanets = 5000;
constexpr int32_t kMaxColonies = 5000;
constexpr int32_t kMaxAnomalies = 300;
constexpr int32_t kMaxAnomalyTypes = 300;
constexpr int32_t kMaxResources = 100;
constexpr int32_t kMaxAsteroidFields = 500;
constexpr int32_t kMaxMiningBases = 500;
constexpr int32_t kMaxCrystals = 5;
// Sectors across the largest galaxy.
constexpr int32_t kMaxSectors = 22;
constexpr int32_t kMaxUpLaws = 110;
constexpr int32_t kMaxFirstTimeEvents = 50;
constexpr int32_t kMaxStarNames = 1000;
constexpr int32_t kStarNameSize = 255;
constexpr int32_t kMaxRandomEventDefs = 1000;
constexpr int32_t kMaxDVIssues = 500;
constexpr int32_t kMaxInvasionTactics = 100;
constexpr int32_t kEventStateWords = 1000;
constexpr int32_t kSpecialTechCount = 14;
// Abilities of races, technologies, parties and civilizations.
constexpr int32_t kAbilityCount = 38;
// Improvement bonus values of a colony.
constexpr int32_t kColonyBonusCount = 40;
constexpr int32_t kGameOptionCount = 7;
constexpr int32_t kTurnScratchBytes = 20000;

// The byte width of a per-civilization table of 4-byte values in a saved image.
constexpr uint32_t kCivTableBytes = kMaxCivs * 4;

// --- civilizations
// History series of a civilization, each holding one value per turn.
constexpr int32_t kHistoryTypes = 13;
constexpr int32_t kHistoryTurns = 10000;
// Entries of each history series in a saved image (sampled when the game is longer).
constexpr int32_t kSavedHistoryEntries = 1000;
// Trade-route slots of a civilization.
constexpr int32_t kTradeRouteSlots = 12;
// Trade-good bonus records (one per trade-good special id).
constexpr int32_t kBonusRecordCount = 50;
constexpr int32_t kStatisticCount = 9;
constexpr int32_t kBonusLevelCount = 10;
// Computer-player design tables: roles, and models per role.
constexpr int32_t kDesignRoles = 20;
constexpr int32_t kDesignModels = 4;
// Text fields of a civilization message.
constexpr int32_t kMessageTextBytes = 260;
