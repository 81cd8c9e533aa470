// The process-wide objects and constant texts that exist before the main code runs and are torn
// down, in reverse order, after it ends. The memory pools live in MemPools.h and the debug log's
// file name and mutex in DebugLog.h; the window library makes its own display-mode record and
// desktop root.
#pragma once

#include <cstdint>

class CCoreRandomSimple;
class CycleStopwatch;
class EventSem;
class FileRegistry;
class TickCounter;

// Picture folders, relative to the working folder, as the screens and graphics name them.
inline constexpr const char* kImprovementQueryFolder = ".\\gfx\\Improvements\\query\\";
inline constexpr const char* kImprovementFolder = ".\\Gfx\\Improvements\\";
inline constexpr const char* kImprovementIconFolder = ".\\gfx\\Improvements\\icons\\";
inline constexpr const char* kTerrainFolder = ".\\gfx\\Terrain\\";
inline constexpr const char* kGfxFolder = ".\\gfx\\";
inline constexpr const char* kPlanetBonusFolder = "Gfx\\PlanetBonuses\\";
// The folder-name suffix the shell hands to the planet and ship graphics.
inline constexpr const char* kExpansionFolderSuffix = "\\XR2VornOriel";

// The screen size the display settings start with.
inline constexpr int32_t kDefaultScreenWidth = 800;
inline constexpr int32_t kDefaultScreenHeight = 600;

// The property keys of planet improvement records, by index (the prefix G_, S_ or F_ gives a
// property's type to the improvement code).
enum class ImprovementKey : int32_t {
    Factory,
    ManufactureBonus,
    MoraleBonus,
    EconomicBonus,
    PrestigeBonus,
    PlanetaryDefenseBonus,
    StarshipQualityBonus,
    StarshipHPBonus,
    ResearchBonus,
    ResistBonus,
    ShipSpeedBonus,
    PopulationGrowthBonus,
    FoodProductionBonus,
    Industry,
    PlanetQualityChange,
    Research,
    Maintenance,
    Food,
    Cost,
    Name,
    InternalName,
    Type,
    IconName,
    QueryGraphicName,
    EnhanceLevel,
    AbilityType,
    AbilityAmount,
    AbilityFactor,
    SpecialID,
    TechRequirementID,
    TechRequirement,
    AI,
    Description,
    BriefDescription,
    PlacementLimit,
    UpgradeTarget,
    Indestructable,
    DataUpdateRequired,
    CanHaveAgents,
    InvasionMovie1,
    InvasionMovie2,
    InvasionMovie3,
    InvasionMovie4,
    InvasionSound,
    Count
};
inline constexpr int32_t kImprovementKeyCount = static_cast<int32_t>(ImprovementKey::Count);
extern const char* const kImprovementPropertyKeys[kImprovementKeyCount];
inline const char* ImprovementPropertyKey(ImprovementKey key) {
    return kImprovementPropertyKeys[static_cast<int32_t>(key)];
}

// The ship style a civilization created in a slot starts with; null for any other slot. The table
// covers every civilization slot of the model, so its length is the slot count.
extern const int32_t kCivilizationSlotCount;
const char* GetDefaultShipStyleName(int32_t slot);

// Posted by the shell's frame loop (manual reset, clear at start).
EventSem& GetFrameEvent();
// The shell's frame tick and the window library's tick, both in event mode.
TickCounter& GetShellTickCounter();
TickCounter& GetWindowTickCounter();
// The generator of the planet terrain graphics, seeded from MakeSeed at start.
CCoreRandomSimple& GetTerrainRandom();
// The file registries of the planet and ship graphics, the battle processes and the window library.
FileRegistry& GetGraphicsFileRegistry();
FileRegistry& GetBattleFileRegistry();
FileRegistry& GetWindowFileRegistry();
// The program-wide stopwatch (milliseconds) of the screens that time their work; the cycle
// counter is calibrated once before it is made.
CycleStopwatch& GetProgramStopwatch();
