// The galaxy module's start-up and shutdown.
#include "Galaxy/GalaxyModule.h"

#include "Foundation/QVPool.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Core/ModelHooks.h"
#include "Platform/Os/Paths.h"
#include "Rules/RaceDefinition.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/Tech.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {
// Builds the galaxy module's program-wide state at start-up and takes it down again at shutdown.
// One static holder keeps the tables, the movement pool and the technology lists, and the small
// accessors hand out references or pointers into it. InitGalaxyModule creates the galaxy before it
// fills the holder; ShutdownGalaxyModule stops the surface thread, frees the galaxy and then
// releases the pool and lists. ResetGalaxyModuleTables returns the holder to its defaults but
// leaves the race name table, which is not part of it, as it was.
struct ModuleTables {
    std::string creditsUnit;
    std::array<DirectionVector, 8> directions{};
    std::array<DirectionVector, 8> unitDirections{};
    std::array<float, 8> facingAngles{};
    std::array<DirectionVector, 4> screenSquare{};
    std::unique_ptr<QVPool> movementPool;
    std::vector<classTechIDList*> techIdLists;
};

// Both shutdown and reset come through here. Emptying the vector after the loop keeps a second
// call from reaching lists that were already deleted.
void FreeTechIdLists(ModuleTables& tables) {
    for (classTechIDList* list : tables.techIdLists) {
        list->DeleteAll();
    }
    tables.techIdLists.clear();
}

// The holder is built on the first call, so the accessors work before InitGalaxyModule too; they
// then give an empty text, zeroed tables and a null pool.
ModuleTables& Tables() {
    static ModuleTables tables;
    return tables;
}

// Race names in the order the table is filled, with their race ids.
struct RaceName {
    const char* name;
    int32_t id;
};
// The ids are not array positions: 18 comes before 17, and 21, 22, 24 and 25 do not occur. Code
// that needs a race id must take the stored one.
constexpr RaceName kRaceNames[] = {
    {"Zoduru Zazazidu", 0},
    {"Dividez Empire", 1},
    {"Vodadoda Republic", 2},
    {"Zeriru Empire", 3},
    {"Zuzeza Confederation", 4},
    {"Vuz Adadevovur", 5},
    {"Dominion of Vodo", 6},
    {"Vorev Legion", 7},
    {"Redivo Empire", 8},
    {"Ravavuz Refuge", 9},
    {"Zirude Clan", 10},
    {"Zerar", 11},
    {"Custom Race", 12},
    // The minor races of the base rules.
    {"Quellith", 13},
    {"Tarvossi", 14},
    {"Amberine Collective", 15},
    {"Skorrani", 16},
    {"Pellucid Choir", 18},
    {"Nhulvar", 17},
    {"Ostrakai", 19},
    {"Vintari Drift", 20},
    {"Kesh Varins", 23},
    {"Pirates", 26},
};

void FillDirectionTables(ModuleTables& tables) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // Same order as kNeighbourSteps, so the two must change together. The angle runs from +y
    // towards +x: step (0, 1) at index 4 has 0, and step (1, 0) at index 6 has pi / 2.
    constexpr float kAngles[8] = {kPi, 5 * kPi / 4, 3 * kPi / 2, 7 * kPi / 4, 0.0f, kPi / 4, kPi / 2, 3 * kPi / 4};
    for (int i = 0; i < 8; ++i) {
        float x = static_cast<float>(kNeighbourSteps[i][0]);
        float y = static_cast<float>(kNeighbourSteps[i][1]);
        float length = std::sqrt(x * x + y * y);
        tables.directions[static_cast<size_t>(i)] = {x, y, 0.0f};
        // No step is (0, 0), so the length is never zero. The diagonal (-1, -1) has length 1.414
        // and becomes about (-0.707, -0.707).
        tables.unitDirections[static_cast<size_t>(i)] = {x / length, y / length, 0.0f};
        tables.facingAngles[static_cast<size_t>(i)] = kAngles[i];
    }
    // These values stand if the hook leaves its arguments unchanged; the centre is then (400, 300)
    // and the square runs from (300, 200) to (500, 400).
    int32_t width = 800;
    int32_t height = 600;
    InterfaceHooks().GetScreenSize(width, height);
    float cx = static_cast<float>(width / 2);
    float cy = static_cast<float>(height / 2);
    tables.screenSquare = {DirectionVector{cx - 100, cy - 100, 0}, DirectionVector{cx + 100, cy - 100, 0},
                           DirectionVector{cx + 100, cy + 100, 0}, DirectionVector{cx - 100, cy + 100, 0}};
}
} // namespace

const std::string& CreditsUnitText() {
    return Tables().creditsUnit;
}
const std::array<DirectionVector, 8>& NeighbourDirections() {
    return Tables().directions;
}
const std::array<DirectionVector, 8>& NeighbourUnitDirections() {
    return Tables().unitDirections;
}
const std::array<float, 8>& NeighbourFacingAngles() {
    return Tables().facingAngles;
}
const std::array<DirectionVector, 4>& ScreenCentreSquare() {
    return Tables().screenSquare;
}
// The module keeps ownership. Shutdown and reset both destroy the pool, so a pointer kept across
// either is dead.
QVPool* MovementRecordPool() {
    return Tables().movementPool.get();
}

void InitGalaxyModule() {
    ModuleTables& tables = Tables();
    tables.creditsUnit = GameString("GalaxySetup", "bc");
    SetGalaxy(new classGalaxy());
    RegisterDefaultAbilityTags();
    // A later start-up finds the table filled and leaves it alone, including entries added in
    // between.
    if (RaceNameTable().empty()) {
        for (const RaceName& race : kRaceNames) {
            RaceNameTable().emplace(race.name, race.id);
        }
    }
    // Without a user folder (the default folders) nothing is created.
    std::string user = GameFolders().GetUserGameFolder();
    for (const char* folder :
         {"\\ships\\", "\\Larkmoor\\ships\\", "\\shiptemplates", "\\ShipStyles", "\\Larkmoor\\ShipStyles",
          "\\SandboxGames", "\\Gfx\\", "\\Gfx\\Logos\\", "\\Gfx\\Portraits\\", "\\Gfx\\Movies\\"}) {
        if (!user.empty()) {
            os::CreateFolders(user + folder);
        }
    }
    tables.movementPool = std::make_unique<QVPool>();
    tables.movementPool->SetElementSize(48);
    tables.movementPool->Grow();
    FillDirectionTables(tables);
}

void ShutdownGalaxyModule() {
    // Comes first so that the thread is no longer running while the galaxy is torn down.
    InterfaceHooks().StopPlanetSurfaceThread();
    if (classGalaxy* galaxy = GetGalaxy()) {
        // GetGalaxy still returns this object during KillGalaxy and the delete; the global pointer
        // is cleared only afterwards.
        galaxy->KillGalaxy();
        delete galaxy;
        SetGalaxy(nullptr);
    }
    ModuleTables& tables = Tables();
    if (tables.movementPool) {
        tables.movementPool->Clear();
        tables.movementPool.reset();
    }
    DestroyGlobalSectorMapper();
    FreeTechIdLists(tables);
    ResetShipConfigRegistry();
    InterfaceHooks().ReleaseCustomRaceAbilities();
}

void ResetGalaxyModuleTables() {
    ModuleTables& tables = Tables();
    if (tables.movementPool) {
        tables.movementPool->Clear();
    }
    // Must come before the assignment below, which would drop the raw list pointers without
    // deleting the lists.
    FreeTechIdLists(tables);
    tables = ModuleTables();
}

// The module owns the list. Callers must not delete it, because FreeTechIdLists will.
classTechIDList* NewTechIdList() {
    auto* list = new classTechIDList;
    Tables().techIdLists.push_back(list);
    return list;
}

size_t CountTechIdLists() {
    return Tables().techIdLists.size();
}
