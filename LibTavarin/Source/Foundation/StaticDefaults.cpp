// The process-wide objects, made before the main code runs.
#include "Foundation/StaticDefaults.h"

#include "Foundation/CoreRandom.h"
#include "Foundation/CycleStopwatch.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/MemPools.h"
#include "Foundation/Semaphores.h"
#include "Foundation/TickCounter.h"

#include <iterator>

// Holds constant key and style tables, and one function-local static object that owns the
// process-wide objects. The getters that return references go through Objects(), so the first
// caller, even an initializer in another source file, builds the whole set; a namespace-scope
// reference builds it at start if nobody asked earlier. Members are made in declaration order and
// destroyed in reverse, so moving one changes both start and shutdown. The keys below must stand
// in the order of ImprovementKey: the enum fixes the array size, so a dropped line would shift
// later keys and leave a null at the end.
const char* const kImprovementPropertyKeys[kImprovementKeyCount] = {
    "G_Factory",
    "ManufactureBonus",
    "MoraleBonus",
    "EconomicBonus",
    "PrestigeBonus",
    "PlanetaryDefenseBonus",
    "StarshipQualityBonus",
    "StarshipHPBonus",
    "ResearchBonus",
    "ResistBonus",
    "ShipSpeedBonus",
    "PopulationGrowthBonus",
    "FoodProductionBonus",
    "Industry",
    "PlanetQualityChange",
    "Research",
    "Maintenance",
    "Food",
    "Cost",
    "S_Name",
    "S_InternalName",
    "S_Type",
    "S_IconName",
    "S_QueryGraphicName",
    "EnhanceLevel",
    "AbilityType",
    "AbilityAmount",
    "F_AbilityFactor",
    "SpecialID",
    "TechRequirementID",
    "S_TechRequirement",
    "AI",
    "S_Description",
    "S_BriefDescription",
    "PlacementLimit",
    "S_UpgradeTarget",
    "Indestructable",
    "S_DataUpdateRequired",
    "CanHaveAgents",
    "S_InvasionMovie1",
    "S_InvasionMovie2",
    "S_InvasionMovie3",
    "S_InvasionMovie4",
    "S_InvasionSound",
};

namespace {
constexpr const char* kZoduru = "Zoduru Zazazidu Style";
constexpr const char* kDividez = "Dividez Empire Style";
constexpr const char* kVodadoda = "Vodadoda Resistance Style";
constexpr const char* kZeriru = "Zeriru Empire Style";
constexpr const char* kZuzeza = "Zuzeza Confederation Style";
constexpr const char* kVuz = "Vuz Adadevovur Style";
constexpr const char* kVodo = "Dominion of Vodo Style";
constexpr const char* kVorev = "Vorev Legion Style";
constexpr const char* kRedivo = "Redivo Empire Style";
constexpr const char* kRavavuz = "Ravavuz Refuge Style";
constexpr const char* kKeshVarins = "KeshVarins Style";

// Indexed by slot. The ten-style run from kZoduru to kRavavuz starts at slots 0, 11 and 24 with
// single styles between, so a style cannot be computed from the slot number. Adding an entry also
// raises kCivilizationSlotCount.
constexpr const char* kDefaultShipStyles[] = {
    kZoduru,  kDividez, kVodadoda, kZeriru,  kZuzeza,   kVuz,        kVodo,    kVorev,   kRedivo,   // 0-8
    kRavavuz, kZoduru,  kZoduru,   kDividez, kVodadoda, kZeriru,     kZuzeza,  kVuz,     kVodo,     // 9-17
    kVorev,   kRedivo,  kRavavuz,  kZoduru,  kVorev,    kKeshVarins, kZoduru,  kDividez, kVodadoda, // 18-26
    kZeriru,  kZuzeza,  kVuz,      kVodo,    kVorev,    kRedivo,     kRavavuz, kZoduru,  kVuz,      // 27-35
};

// The two bool members exist for their initializers: the comma operator runs the call, drops its
// result and yields true, which gives a plain function call a place in the member order.
struct ProcessObjects {
    // The memory pools are made first, so that they are torn down last and their reports end the log.
    bool poolsMade = (GetMemPool(MemPool::UIGame), true);
    EventSem frameEvent;
    TickCounter shellTicks{true};
    TickCounter windowTicks{true};
    // A temporary generator supplies only the seed.
    CCoreRandomSimple terrainRandom{CCoreRandomSimple().MakeSeed()};
    FileRegistry graphicsFiles;
    FileRegistry battleFiles;
    FileRegistry windowFiles;
    // The calibration runs once before the program-wide stopwatch is made.
    bool cycleCounterCalibrated = (CalibrateCycleCounter(), true);
    CycleStopwatch stopwatch{CycleStopwatch::kMilliseconds};
};

ProcessObjects& Objects() {
    // Built once, even when several threads arrive together. A member's constructor must not call
    // one of the getters below, because re-entering this initialization is undefined behaviour.
    static ProcessObjects objects;
    return objects;
}

// Made before the main code runs, like the memory pools.
[[maybe_unused]] ProcessObjects& g_objectsMade = Objects();
} // namespace

const int32_t kCivilizationSlotCount = static_cast<int32_t>(std::size(kDefaultShipStyles));

// Slot 35 gives the kVuz style, while -1 and 36 give null.
const char* GetDefaultShipStyleName(int32_t slot) {
    return (slot >= 0 && slot < kCivilizationSlotCount) ? kDefaultShipStyles[slot] : nullptr;
}

EventSem& GetFrameEvent() {
    return Objects().frameEvent;
}

TickCounter& GetShellTickCounter() {
    return Objects().shellTicks;
}

TickCounter& GetWindowTickCounter() {
    return Objects().windowTicks;
}

CCoreRandomSimple& GetTerrainRandom() {
    return Objects().terrainRandom;
}

FileRegistry& GetGraphicsFileRegistry() {
    return Objects().graphicsFiles;
}

FileRegistry& GetBattleFileRegistry() {
    return Objects().battleFiles;
}

FileRegistry& GetWindowFileRegistry() {
    return Objects().windowFiles;
}

CycleStopwatch& GetProgramStopwatch() {
    return Objects().stopwatch;
}
