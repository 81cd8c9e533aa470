// Small services of the galaxy that the rest of the game calls from everywhere: territory and tile
// questions, the eight map directions, design lookups and the folder of ship configuration files,
// option switches and accessors, the current player's messages and sounds, the planets created by
// a custom map, the tutorial list and the text buffer of the game report.
#include "Galaxy/Galaxy.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/RuleFiles.h"
#include "Rules/ShipTypes.h"

#include <pugixml.hpp>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <algorithm>
#include <limits>

namespace {
// Answers small questions about the galaxy and keeps its simple settings, from tile ownership and
// design lookups to options, popups and the tutorial list. Tile questions go to the global sector
// mapper, and each has a fixed answer for when there is none. The direction functions share the
// index order of kNeighbourSteps, with 8 standing for no direction. Planet scans walk the planet
// table up to the smaller of its count and its capacity and skip empty slots. Tutorials are read
// once, until ForgetTutorialList allows another read.
constexpr uint32_t kTutorialParseOptions = 976;
// The build-list tabs 0-2.
constexpr int32_t kBuildListTabs = 3;

// Gives -1, 0 or 1: for -3 it is 0 - 1, for 7 it is 1 - 0. GetDirectionIndex adds 1 to turn that
// into a table index.
int32_t Sign(int32_t value) {
    return (value > 0) - (value < 0);
}

// Shared by LoadTutorialList and ForgetTutorialList.
bool g_tutorialsLoaded = false;
} // namespace

// Without a sector mapper the answer is -1.
int32_t classGalaxy::GetZocOwner(int32_t column, int32_t row) const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    return mapper ? mapper->GetZocMap().GetOwner(column, row) : -1;
}

// Tries range 1, then 2 and so on, and takes the first tile found, so a smaller range wins over a
// larger one. The last range tried is the map's height in tiles: 4 sectors of 15 tiles give 60
// tries. A column of -1 means that nothing was found, both from the mapper and in the result here.
PathTile classGalaxy::FindFreeTileNear(int32_t column, int32_t row, int32_t civ) const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return PathTile{-1, -1};
    }
    const int32_t rows = static_cast<int32_t>(mapper->GetSectorsDown() * mapper->GetTilesPerSectorDown());
    for (int32_t range = 1; range <= rows; ++range) {
        const PathTile tile = mapper->FindFreeTileOutsideTerritory(column, row, range, civ);
        if (tile.column != -1) {
            return tile;
        }
    }
    return PathTile{-1, -1};
}

// A missing mapper and a tile outside the map both count as blocked, so a caller that only tests
// for 0 never moves onto a tile that does not exist.
int32_t IsTileBlocked(int32_t column, int32_t row) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        DebugMessage("Warning: No Sector Mapper in IsTileBlocked");
        return 1;
    }
    if (!mapper->IsTileInMap(column, row)) {
        return 1;
    }
    int32_t n = 1;
    return mapper->FindObjectInTile(column, row, n, 0) != nullptr ? 1 : 0;
}

// Only the signs count, not the distances, so every target off both axes is a diagonal: from (0,
// 0) to (1, 9) the signs are (-, -) and the result is 5. GetNearestDirectionIndex would choose 4
// for the same pair. From (5, 5) to (5, 4) the signs are (0, +), which gives 0, the step (0, -1).
int32_t GetDirectionIndex(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // By the signs of (x1 - x2, y1 - y2): (0,+) 0, (+,+) 1, (+,0) 2, (+,-) 3, (0,-) 4, (-,-) 5,
    // (-,0) 6, (-,+) 7, (0,0) 8.
    static constexpr int32_t kBySigns[3][3] = {
        // dy: -1, 0, +1
        {5, 6, 7}, // dx -1
        {4, 8, 0}, // dx 0
        {3, 2, 1}, // dx +1
    };
    return kBySigns[Sign(x1 - x2) + 1][Sign(y1 - y2) + 1];
}

// Compares the normalised offset with each of the eight unit steps and returns the index of the
// closest one.
int32_t GetNearestDirectionIndex(const Vec3& from, const Vec3& to) {
    const Vec3 offset{to.x - from.x, to.y - from.y, to.z - from.z};
    // Two equal points have no direction, and normalising a zero vector would divide by zero.
    if (Vec3Length(offset) == 0.0f) {
        return 8;
    }
    const Vec3 v = Vec3Normalize(offset);
    int32_t best = 8;
    float bestDistance = FLT_MAX;
    for (int32_t i = 0; i < 8; ++i) {
        // The diagonal steps are 1.414 long; unless scaled to length 1 they would lie too far from
        // v and lose to the straight ones.
        const Vec3 unit = Vec3Normalize(
            Vec3{static_cast<float>(kNeighbourSteps[i][0]), static_cast<float>(kNeighbourSteps[i][1]), 0.0f});
        const Vec3 difference{unit.x - v.x, unit.y - v.y, unit.z - v.z};
        const float d = Vec3Length(difference);
        // The strict comparison keeps the lower index when two directions are exactly as close.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Writes to out and returns the same object. The steps are not normalised, so diagonals keep a
// length of about 1.414. The index 8 of the direction functions falls under the out-of-range case
// and gives the default vector.
Vec3& GetDirectionVector(Vec3& out, int32_t index) {
    if (index < 0 || index >= 8) {
        out = Vec3{};
        return out;
    }
    out = Vec3{static_cast<float>(kNeighbourSteps[index][0]), static_cast<float>(kNeighbourSteps[index][1]), 0.0f};
    return out;
}

classShipTypes* classGalaxy::FindShipTypeById(int32_t id, bool includeHidden) const {
    for (QVLinkedList* node = shipTypes; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        // A hidden design that is not wanted does not end the search, so a visible one further on
        // with the same id is still found.
        if (design->designId == id && (includeHidden || !design->hidden)) {
            return design;
        }
    }
    return nullptr;
}

// Templates have a list of their own, and here the hidden flag is not looked at.
classShipTypes* classGalaxy::FindShipTemplateById(int32_t id) const {
    for (QVLinkedList* node = shipTemplates; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        if (design->designId == id) {
            return design;
        }
    }
    return nullptr;
}

// Works like FindShipTemplate but on the design list; the last argument tells the shared search
// which of the two kinds it is handling.
classShipTypes* classGalaxy::FindShipType(const char* name, uint8_t includeHidden, int32_t minRevision) const {
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    return FindShipTypeInList(shipTypes, name, includeHidden != 0, minRevision, false);
}

classShipTypes* classGalaxy::FindShipTemplate(const char* name, uint8_t includeHidden, int32_t minRevision) const {
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    return FindShipTypeInList(shipTemplates, name, includeHidden != 0, minRevision, true);
}

// The order of the tests decides: a design from a mod gets the mod's folder even if it is also
// user defined, and a null design gets the standard one. Every result ends in a separator, so a
// file name can be appended directly.
std::string classGalaxy::GetShipConfigFolder(const classShipTypes* design) const {
    if (design == nullptr) {
        return "./Data/ShipCfg/";
    }
    if (design->IsFromMod()) {
        return FormatText("%s\\Data\\ShipCfg\\", modFolder);
    }
    if (design->userDefined) {
        const std::string folder =
            design->isTemplate ? GameFolders().GetShipTemplateFolder() : GameFolders().GetShipDesignFolder();
        return FormatText("%s\\", folder);
    }
    return design->isTemplate ? "./Data/ShipTemplates/" : "./Data/ShipCfg/";
}

// The remainder is 0 to 9, so the count is 5 to 14; a draw of 23 gives 3 + 5 = 8.
int32_t classGalaxy::RollAsteroidCount() const {
    return RuntimeRand() % 10 + 5;
}

// An index out of range reads as 0, which a caller cannot tell from an option that is set to 0.
int32_t classGalaxy::GetGameOption(int32_t index) const {
    return index >= 0 && index < kGameOptionCount ? gameOptions[static_cast<size_t>(index)] : 0;
}

// Returns the index, not the value, and does so even when the index is out of range and nothing
// was stored.
int32_t classGalaxy::SetGameOption(int32_t index, int32_t value) {
    if (index >= 0 && index < kGameOptionCount) {
        gameOptions[static_cast<size_t>(index)] = value;
    }
    return index;
}

void classGalaxy::SetBuildListTab(int32_t tab) {
    if (tab >= 0 && tab < kBuildListTabs) {
        buildListTab = tab;
    }
}

// The return value is the requested tab even if it was refused, so it does not show whether
// quickBuildTab changed.
int32_t classGalaxy::SetQuickBuildTab(int32_t tab) {
    if (tab >= 0 && tab < kBuildListTabs) {
        quickBuildTab = tab;
    }
    return tab;
}

int32_t classGalaxy::SetAutosaveInterval(int32_t turns) {
    autosaveInterval = turns;
    // A shorter interval takes effect at once: with 8 turns left and a new interval of 5, the
    // countdown drops to 5. A longer interval leaves the running countdown alone.
    if (autosaveCountdown > turns) {
        autosaveCountdown = turns;
    }
    return turns;
}

// Each case only selects the member, and the single store after the switch writes it. An unknown
// option returns false and changes nothing.
bool classGalaxy::SetPlayerOption(int32_t option, int32_t value) {
    int32_t* kept = nullptr;
    switch (option) {
    case kOptionAutoTurn:
        kept = &autoTurn;
        break;
    case kOptionAutoFocus:
        kept = &autoFocus;
        break;
    case kOptionAutosaveInterval:
        // Goes through the setter so that the countdown is trimmed as well. It has to return here,
        // because kept is still null.
        SetAutosaveInterval(value);
        return true;
    case kOptionAutoLaunch:
        kept = &autoLaunch;
        break;
    case kOptionRallyPointsUseAutoLaunch:
        kept = &rallyPointsUseAutoLaunch;
        break;
    case kOptionMinDefendersInOrbit:
        kept = &minDefendersInOrbit;
        break;
    case kOptionAutoLaunchTransports:
        kept = &autoLaunchTransports;
        break;
    case kOptionAiMaxCpu:
        kept = &aiMaxCpu;
        break;
    case kOptionDesignShipsForPlayer:
        kept = &designShipsForPlayer;
        break;
    default:
        return false;
    }
    *kept = value;
    return true;
}

// Stores the sum as well as returning it; totalPopulation is only as fresh as the last call.
int32_t classGalaxy::UpdateTotalPopulation() {
    int32_t total = 0;
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        if (const classPlanet* planet = planets[static_cast<size_t>(id)]) {
            total += planet->GetPopulation();
        }
    }
    totalPopulation = total;
    return total;
}

void classGalaxy::ShowMapMessage(const std::string& picture, const std::string& message, const std::string& extra,
                                 const Vec3& position) const {
    PopupHooks().QueueMessageBoxAt(picture, message, extra, true, position.x, position.y, position.z);
}

int32_t classGalaxy::QueueRaceMessage(const char* picture, const char* message, const char* sound, int32_t raceId,
                                      int32_t first, int32_t second) const {
    // Without a message nothing is queued. A missing picture or sound does not stop the popup; it
    // is passed on as an empty string instead of null.
    if (message == nullptr) {
        return 0;
    }
    return PopupHooks().QueueRaceMessagePopup(picture ? picture : "", message, sound ? sound : "", raceId, first,
                                              second);
}

void classGalaxy::NoteOrbitFleetPlanet(classPlanet* planet) {
    if (planet != nullptr) {
        orbitFleetPlanets.insert(planet);
    }
}

// Takes from the end, so planets come out in reverse order of their adding. Null means that the
// list is empty and can end a caller's loop.
classPlanet* classGalaxy::PopCreatedPlanet() {
    if (createdPlanets.empty()) {
        return nullptr;
    }
    classPlanet* planet = createdPlanets.back();
    createdPlanets.pop_back();
    return planet;
}

void classGalaxy::ClearCreatedPlanets() {
    createdPlanets.clear();
    // clear keeps the vector's memory; this asks for it to be given back.
    createdPlanets.shrink_to_fit();
}

void LoadTutorialList() {
    if (g_tutorialsLoaded) {
        return;
    }
    // Set before the reading starts, so a file that fails to parse is not tried again by the next
    // call.
    g_tutorialsLoaded = true;
    IGameFolders& folders = GameFolders();
    FileRegistry registry;
    const std::string language = folders.GetLanguageDataFolder();
    registry.AddFiles(folders.GetBaseGamePath() + language + "Tutorials/*.xml", true, FileRegistry::kAllTypes);
    registry.AddFiles(language + "Tutorials/*.xml", true, FileRegistry::kAllTypes);
    pugi::xml_document parser;
    for (auto [it, end] = registry.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        // One document object serves all the files in turn, so the nodes passed to the hook are
        // good only during the callback.
        ParseXmlFile(it->second.path, parser, kTutorialParseOptions, [](pugi::xml_node root) {
            InterfaceHooks().ReadTutorialDocument(root);
            return 0;
        });
    }
}

// Only lets the next LoadTutorialList read the files again; what the hook has already received is
// not withdrawn.
void ForgetTutorialList() {
    g_tutorialsLoaded = false;
}

// Replaces the text in a caller's buffer. A notOwned other than 0 marks a buffer that must not be
// deleted here; once a new one has been allocated the flag is 0. An owned buffer must come from
// new[], since it is released with delete[].
bool SetTextBuffer(const char* text, char** buffer, int32_t* notOwned) {
    if (text == nullptr || buffer == nullptr || notOwned == nullptr) {
        return false;
    }
    const size_t length = std::strlen(text);
    // The length of the present text stands in for the capacity, which is not recorded. "battle"
    // can take "war" in place, but "fleet" after that allocates anew, because 3 is less than 5.
    if (*buffer != nullptr && std::strlen(*buffer) >= length) {
        std::memcpy(*buffer, text, length + 1);
        return true;
    }
    if (*notOwned == 0) {
        delete[] * buffer;
    }
    *buffer = nullptr;
    char* copy = new (std::nothrow) char[length + 1];
    // By now the old text is gone, so a failed allocation leaves the caller with a null buffer.
    if (copy == nullptr) {
        return false;
    }
    std::memcpy(copy, text, length + 1);
    *buffer = copy;
    *notOwned = 0;
    return true;
}

// Distance is the larger of the two axis differences, so a diagonal step counts as one: 3 columns
// and 7 rows away is 7. If the slot owns no planet the result is the largest uint32_t, which must
// be tested for before it is used in sums or cast to a signed type.
uint32_t classGalaxy::GetDistanceToNearestPlanetOf(int32_t slot, int32_t column, int32_t row) const {
    uint32_t nearest = std::numeric_limits<uint32_t>::max();
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t i = 0; i < count; ++i) {
        const classPlanet* planet = planets[static_cast<size_t>(i)];
        if (planet != nullptr && planet->GetOwner() == slot) {
            const int32_t dx = std::abs(planet->GetTileX() - column);
            const int32_t dy = std::abs(planet->GetTileY() - row);
            nearest = std::min(nearest, static_cast<uint32_t>(std::max(dx, dy)));
        }
    }
    return nearest;
}

// Two slots for each sector across, up to 30: 10 sectors give 20, while 15 or more give 30.
int32_t classGalaxy::GetResourceSlotCount() const {
    constexpr int32_t kMostSlots = 30;
    return std::min(2 * sectorsAcross, kMostSlots);
}

namespace {
constexpr int32_t kPhasePlayer = 0;
constexpr int32_t kPhaseComputers = 2;
} // namespace

// In the player phase only the current player's slot is on turn, in the computers' phase every
// other slot; in a phase that is neither, the answer is false for all.
bool classGalaxy::IsCivsTurnPhase(int32_t slot) const {
    if (turnPhase == kPhasePlayer) {
        return slot == g_currentPlayer;
    }
    return turnPhase == kPhaseComputers && slot != g_currentPlayer;
}

// Null means that no campaign is set, as opposed to one with an empty title. The pointer leads
// into campaignTitle and must not be kept past a change of that string.
const char* classGalaxy::GetCampaignName() const {
    return campaign ? campaignTitle.c_str() : nullptr;
}
