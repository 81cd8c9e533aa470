// The other objects of a new map: the planets' surface bonuses, anomalies (and their respawn
// during the game), space resources, asteroid field groups around stars and the objects of new
// mining bases.
#include "Galaxy/Galaxy.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/QVLinkedList.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rules/ResourceType.h"

#include <cmath>
#include <new>
#include <set>
#include <vector>

namespace {
// Fills a new map with planet bonuses, anomalies, resources and asteroid fields, and refills empty
// anomaly slots during the game. Random placement draws a free tile from the mapper's occupied
// marks, puts the object there and stores it at the index that is its id. Those marks are shared
// between steps, so a placed object's tile is marked before the next tile is drawn. Bonuses need
// no tiles: they are drawn over a list of planets, and an entry leaves the list when its capacity
// is used up.
struct BonusRecipient {
    classPlanet* planet = nullptr;
    int32_t capacity = 0;
};

// Shares of the surface bonus kinds 0-10 among the recipients; the last two go to one planet each.
constexpr float kBonusKindShares[kTerrainMixCount] = {0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f};
// This kind and the next have share 0, so the loop over the shares gives none of them;
// DistributePlanetBonuses places them afterwards.
constexpr int32_t kForerunnerLibrary = 9;
constexpr int32_t kForerunnerMine = 10;

// One bonus of the kind for the recipient at the index; the recipient leaves when it is full.
void GiveBonusTo(std::vector<BonusRecipient>& recipients, size_t index, int32_t kind, bool single) {
    BonusRecipient& recipient = recipients[index];
    // A single kind is set to exactly 1, while the others count up from what the planet already
    // has.
    recipient.planet->SetTerrainMix(kind, single ? 1 : recipient.planet->GetTerrainMix(kind) + 1);
    if (--recipient.capacity <= 0) {
        // The erase moves later entries down and ends the reference taken above. Callers must draw
        // a new index and check for an empty list before the next call.
        recipients.erase(recipients.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

int32_t CountResourceTypes(QVLinkedList* head) {
    int32_t count = 0;
    for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        ++count;
    }
    return count;
}

// Moves a new map object to the tile's centre and files it in its sector.
void PutObjectOnTile(XRObject* object, int32_t column, int32_t row) {
    object->MoveToTile(column, row);
    object->UpdateSector();
}

// A new anomaly or resource on a random free tile of the map (where the search leaves its result
// when none is free), with the tiles around it taken.
void PutObjectOnFreeTile(CSectorMapper& mapper, XRObject* object) {
    int32_t column = 0;
    int32_t row = 0;
    mapper.GetRandomFreeTile(-1, column, row);
    mapper.MarkTilesOccupied(column, row, 1);
    PutObjectOnTile(object, column, row);
}
} // namespace

// Each draw picks a list entry, not a planet, so a planet entered twice has twice the chance. The
// work ends early once every entry is full.
void classGalaxy::DistributePlanetBonuses(uint32_t minQuality) {
    std::vector<BonusRecipient> recipients;
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && static_cast<uint32_t>(planet->GetQuality()) >= minQuality) {
            // The capacity equals the quality, so this entry of a planet of quality 12 takes up to
            // 12 bonuses.
            recipients.push_back({planet, planet->GetQuality()});
        }
    }
    // Start systems weigh more: their first planet for slots 0-10, all five for the last two.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        // A start planet may already be in the list from the loop above; its second entry has a
        // capacity of its own. The minimum quality is not asked here.
        const classStar* star = reservedStartStars[static_cast<size_t>(slot)];
        if (star == nullptr) {
            continue;
        }
        const int32_t positions = slot <= 10 ? 1 : kStarOrbitSlots;
        for (int32_t position = 0; position < positions; ++position) {
            classPlanet* planet = star->GetPlanet(position);
            if (planet == nullptr) {
                continue;
            }
            // The first position gets 10 without a roll. The others roll, and a roll of 0 leaves
            // them out. The rolls use the random stream, so changing which positions roll changes
            // the galaxy a seed gives.
            if (position == 0) {
                recipients.push_back({planet, 10});
            } else if (const int32_t capacity = RollPlanetQuality(); capacity > 0) {
                recipients.push_back({planet, capacity});
            }
        }
    }
    if (recipients.empty()) {
        return;
    }

    // Taken before any draw, so entries that leave the list do not lower the numbers of later
    // kinds.
    const auto total = static_cast<float>(recipients.size());
    for (int32_t kind = 0; kind < kTerrainMixCount; ++kind) {
        const float share = kBonusKindShares[kind];
        // With 40 recipients a share of 0.3 gives 12 bonuses and 0.1 gives 4. With 5 recipients
        // 0.1 comes to 0.5, cut to 0 and raised to 1.
        const int32_t times = share > 0.0f ? std::max(static_cast<int32_t>(total * share), 1) : 0;
        for (int32_t i = 0; i < times; ++i) {
            GiveBonusTo(recipients, DrawIndex(recipients.size()), kind, false);
            if (recipients.empty()) {
                return;
            }
        }
    }

    // The size is read after the draws, so 12 entries must still have capacity left.
    if (sectorsAcross >= 5 && recipients.size() >= 12) {
        const size_t first = DrawIndex(recipients.size());
        GiveBonusTo(recipients, first, kForerunnerLibrary, true);
        // The second pick compares list positions; a one-entry list whose only position was the
        // first pick's has no other to offer.
        if (!recipients.empty() && !(recipients.size() == 1 && first == 0)) {
            // The redraw comes to an end because at least 11 entries remain: 12 were required and
            // the first pick removes at most one.
            size_t second = first;
            while (second == first) {
                second = DrawIndex(recipients.size());
            }
            GiveBonusTo(recipients, second, kForerunnerMine, true);
        }
    }
}

// The count grows with the map's width to the power 2.5 and is cut to a whole number before the
// division. For 4 sectors the power is 32: setting 0 gives 39, then 13; setting 1 gives 71, then
// 35; setting 2 gives 103 undivided. The array's size caps the result.
int32_t classGalaxy::CalcAnomalyCount() const {
    int32_t count =
        static_cast<int32_t>(std::pow(static_cast<double>(sectorsAcross), 2.5) * (anomalySetting + 1.2) + 1.0);
    if (anomalySetting == 0) {
        count /= 3;
    } else if (anomalySetting == 1) {
        count /= 2;
    }
    return std::min(count, kMaxAnomalies);
}

// Fills the empty slots below the calculated count and leaves existing anomalies alone. The count
// stays even if some slots could not be filled, and RespawnAnomalies and CreateAnomalyAt later use
// it as their limit.
void classGalaxy::CreateAnomalies() {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    // One rebuild serves the whole loop, since each placement adds its own marks. CreateResources,
    // which CreateRandomMap runs next, does no rebuild and goes on from these marks.
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    anomalyCount = CalcAnomalyCount();
    DebugMessage("Num Anomalies: %lu", static_cast<unsigned long>(anomalyCount));
    if (anomalyTypeCount == 0) {
        DebugMessage("Error. No Anomaly Types available.");
        return;
    }
    for (int32_t i = 0; i < anomalyCount; ++i) {
        if (anomalies[static_cast<size_t>(i)] != nullptr) {
            continue;
        }
        AnomalyType* type = DrawAnomalyTypeByRarity();
        if (type == nullptr) {
            // No definition slot holds a type: nothing can be placed.
            DebugMessage("Error. No Anomaly Types available.");
            return;
        }
        classAnomaly* anomaly = NewAnomaly(nullptr, 1);
        if (anomaly == nullptr) {
            DebugMessage("Failed to create anomaly %d", i);
            continue;
        }
        anomaly->SetId(i);
        anomaly->AssignDefinition(type);
        PutObjectOnFreeTile(*mapper, anomaly);
        anomalies[static_cast<size_t>(i)] = anomaly;
    }
}

// Builds the anomaly only; the caller gives it an id, a type and a tile and stores it. The number
// in the name is the total anomalyCount, not the slot, so it is the same throughout one
// CreateAnomalies run. Null means that memory ran out.
classAnomaly* classGalaxy::NewAnomaly(const char* /*name*/, int32_t activate) {
    auto* anomaly = new (std::nothrow) classAnomaly;
    if (anomaly == nullptr) {
        DebugMessage("Anomaly Op New Failed");
        return nullptr;
    }
    anomaly->SetSectorMapper(GetGlobalSectorMapper());
    if (activate) {
        anomaly->SetActive(1);
    }
    anomaly->SetName(FormatText("%s %lu", GameString("Common", "Anomaly"), static_cast<unsigned long>(anomalyCount)));
    return anomaly;
}

// A divisor of 0 skips the chance draw and goes straight on; otherwise the draw must give 0. New
// anomalies go only into empty slots below anomalyCount, so the total never grows past that.
void classGalaxy::RespawnAnomalies(int32_t chanceDivisor) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr || (chanceDivisor != 0 && DrawUpTo(chanceDivisor) != 0)) {
        return;
    }
    // The bound follows the map's width: 10 sectors give 12 / 2 - 1 = 5.
    const int32_t wanted = DrawUpTo((sectorsAcross + 2) / 2 - 1);
    if (wanted == 0) {
        return;
    }
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    // Rally point tiles are marked as well, to keep new anomalies off them.
    mapper->MarkRallyPointTiles(-1, 0);
    int32_t made = 0;
    const int32_t count = std::min(anomalyCount, kMaxAnomalies);
    for (int32_t j = 0; j < count; ++j) {
        // A reference into the array, so the assignment below stores the anomaly and the test at
        // the loop's end sees it.
        classAnomaly*& slot = anomalies[static_cast<size_t>(j)];
        if (slot != nullptr) {
            continue;
        }
        int32_t column = 0;
        int32_t row = 0;
        // The free tile is searched first, then the type drawn.
        if (mapper->GetRandomFreeTile(-1, column, row)) {
            AnomalyType* type = PickRandomAnomalyType();
            classAnomaly* anomaly = type != nullptr ? NewAnomaly(nullptr, 0) : nullptr;
            if (anomaly != nullptr) {
                anomaly->SetId(j);
                anomaly->AssignDefinition(type);
                PutObjectOnTile(anomaly, column, row);
                anomaly->IsHidden(g_currentPlayer);
                slot = anomaly;
                MapViewHooks().NotifyMapViewObject(1031, anomaly);
                // Marked before the next round, so a second anomaly cannot draw the same tile.
                mapper->MarkTilesOccupied(column, row, 0);
                ++made;
            }
        }
        // A slot still empty here means no free tile, type or memory was found, and the search
        // stops instead of trying the next slot.
        if (slot == nullptr || made >= wanted) {
            break;
        }
    }
    // Rebuilt so that the marks of the rally points do not stay behind for the next user.
    mapper->RebuildOccupiedTiles(-1, 0, -1);
}

// Uses the first empty slot and makes one attempt. With no empty slot nothing is created. The tile
// is not checked for being free, so that is up to the caller.
void classGalaxy::CreateAnomalyAt(int32_t column, int32_t row) {
    const int32_t count = std::min(anomalyCount, kMaxAnomalies);
    for (int32_t i = 0; i < count; ++i) {
        if (anomalies[static_cast<size_t>(i)] != nullptr) {
            continue;
        }
        AnomalyType* type = PickRandomAnomalyType();
        if (type == nullptr) {
            return;
        }
        classAnomaly* anomaly = NewAnomaly(nullptr, 1);
        if (anomaly == nullptr) {
            return;
        }
        anomaly->SetId(i);
        anomaly->AssignDefinition(type);
        PutObjectOnTile(anomaly, column, row);
        anomalies[static_cast<size_t>(i)] = anomaly;
        return;
    }
}

// Replaces the resources with two for each sector of the map's width: 10 sectors give 20, and 16
// or more give 30, within the array's size.
void classGalaxy::CreateResources() {
    for (classResource*& resource : resources) {
        delete resource;
        resource = nullptr;
    }
    resourceCount = std::min(2 * sectorsAcross >= 32 ? 30 : 2 * sectorsAcross, kMaxResources);
    const int32_t typeCount = CountResourceTypes(resourceTypes);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (typeCount == 0 || mapper == nullptr) {
        // The old resources are already deleted at this point, so the count has to drop to 0 with
        // them.
        resourceCount = 0;
        return;
    }
    // The first typeCount resources take every type once; later ones differ from the one before.
    std::vector<char> used(static_cast<size_t>(typeCount), 0);
    for (int32_t i = 0; i < resourceCount; ++i) {
        if (std::find(used.begin(), used.end(), 0) == used.end()) {
            // Only a single type marks every index; it may follow itself.
            std::fill(used.begin(), used.end(), 0);
        }
        size_t index = DrawIndex(used.size());
        // This ends because the reset above makes sure at least one index is unmarked.
        while (used[index]) {
            index = DrawIndex(used.size());
        }
        // With three types, the third draw takes the last unused one and then clears the marks,
        // leaving only its own. The fourth can therefore be either of the other two.
        if (i + 1 >= typeCount) {
            std::fill(used.begin(), used.end(), 0);
        }
        used[index] = 1;
        // Type ids are taken to run from 1 to typeCount. A missing id leaves a null slot that
        // resourceCount still includes, so readers of the array must expect nulls.
        classResourceType* type = FindResourceType(static_cast<int32_t>(index) + 1);
        if (type == nullptr) {
            DebugMessage("No resource type has the id %lu; resource %lu left out",
                         static_cast<unsigned long>(index + 1), static_cast<unsigned long>(i));
            continue;
        }
        classResource* resource = NewResource();
        resource->SetResourceType(type);
        resource->SetId(i);
        PutObjectOnFreeTile(*mapper, resource);
        resources[static_cast<size_t>(i)] = resource;
    }
}

// Plain new throws when memory runs out, so the caller needs no null check, unlike with
// NewAnomaly. The caller sets type, id and tile.
classResource* classGalaxy::NewResource() {
    auto* resource = new classResource;
    resource->SetActive(1);
    resource->SetSectorMapper(GetGlobalSectorMapper());
    resource->SetName(
        FormatText("%s %lu", GameString("Common", "Resource"), static_cast<unsigned long>(resourceCount)));
    return resource;
}

// For 9 sectors the power is 27: setting 0 gives 33 fields and setting 1 gives 60, before the cap.
int32_t classGalaxy::CalcAsteroidFieldCount() const {
    const auto count =
        static_cast<int32_t>(std::pow(static_cast<double>(sectorsAcross), 1.5) * (asteroidFieldSetting + 1.2) + 1.0);
    return std::min(count, kMaxAsteroidFields);
}

// Adds groups around randomly drawn stars until the wanted number is reached. With 60 fields
// calculated and 4 active majors, 48 are wanted here. Existing fields count towards that number
// and are stepped over.
void classGalaxy::CreateAsteroidFieldGroups(int32_t activeMajors) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    // Three fields of every start system come later, with the home planets.
    const int32_t wanted = CalcAsteroidFieldCount() - 3 * activeMajors;
    if (wanted <= 0 || starCount <= 0) {
        return;
    }
    // A star is entered once it has passed the other tests, and insert refuses a repeat, so no
    // star gets two groups in one run.
    std::set<const classStar*> used;
    int32_t i = 0;
    while (i < wanted) {
        if (asteroidFields[static_cast<size_t>(i)] != nullptr) {
            ++i;
            continue;
        }
        const int32_t fields = 2 + DrawUpTo(2);
        // A group that would not fit whole ends the filling, so slightly fewer fields than wanted
        // can result.
        if (i + fields > wanted) {
            return;
        }
        classStar* star = nullptr;
        // The limit of 100 draws keeps the search from running forever when no suitable star is
        // left.
        for (int32_t attempt = 0; attempt < 100 && star == nullptr; ++attempt) {
            classStar* drawn =
                stars[static_cast<size_t>(DrawIndex(static_cast<size_t>(std::min(starCount, kMaxStars))))];
            // A predefined star system keeps to the fields its definition gives it.
            if (drawn != nullptr && drawn->IsActive() && !drawn->IsDestroyed() &&
                drawn->GetCustomSystemName().empty() && used.insert(drawn).second) {
                star = drawn;
            }
        }
        if (star == nullptr) {
            return;
        }
        std::string baseName = star->GetName() + " " + GameString("Common", "AsteroidField");
        baseName.resize(std::min<size_t>(baseName.size(), 49));
        // Advances by the fields really placed. If there were none, the same index is tried with
        // another star, and the used set keeps this from repeating endlessly.
        i += CreateAsteroidFieldGroup(star, i, baseName.c_str(), fields, 0);
    }
}

namespace {
// What one group needs, bundled for PlaceAsteroidFieldGroup. The base name is only borrowed and
// must outlive the call. With drawRocks false the fields keep the asteroid count NewAsteroidField
// gave them.
struct FieldGroupPlan {
    classStar* star = nullptr;
    int32_t first = 0;
    const char* baseName = nullptr;
    int32_t count = 0;
    int32_t numberOffset = 0;
    bool drawRocks = false;
};
} // namespace

// The fields of one group from its first tile on, each next to the one before.
static int32_t PlaceAsteroidFieldGroup(classGalaxy& galaxy, const FieldGroupPlan& plan, PathTile tile) {
    // Both callers have already checked that the mapper exists.
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // The group shrinks to the room left: with 5 places free, a group of 8 becomes 5.
    const int32_t limit = std::min(plan.count, kMaxAsteroidFields - galaxy.asteroidFieldCount);
    int32_t made = 0;
    for (int32_t g = 0; g < limit; ++g) {
        // The index counts fields made, not rounds, so a failed allocation leaves no gap in the
        // array.
        const int32_t index = plan.first + made;
        if (index < 0 || index >= kMaxAsteroidFields) {
            break;
        }
        CAsteroidField* field = galaxy.NewAsteroidField();
        if (field == nullptr) {
            DebugMessage("Failed to allocate memory for asteroid field %d", index);
            continue;
        }
        field->SetId(index);
        field->SetStar(plan.star);
        if (plan.drawRocks) {
            field->SetAsteroidCount(5 + DrawUpTo(9));
        }
        // Marked before the next tile is searched, so the next field cannot land on this one.
        mapper->MarkTilesOccupied(tile.column, tile.row, 0);
        PutObjectOnTile(field, tile.column, tile.row);
        field->SetName(FormatText("%s %lu", plan.baseName, static_cast<unsigned long>(g + plan.numberOffset + 1)));
        // The array owns its fields, so an earlier one at this index is freed before it is
        // replaced; deleting null does nothing.
        delete galaxy.asteroidFields[static_cast<size_t>(index)];
        galaxy.asteroidFields[static_cast<size_t>(index)] = field;
        ++galaxy.asteroidFieldCount;
        ++made;
        // No tile is searched after the last field, which spares a needless search. If a search
        // fails, the fields already placed stay and are counted in the result.
        if (g + 1 < limit) {
            PathTile next;
            if (!mapper->PickRandomFreeTileNear(next, tile, 1, SectorClippedRect(*mapper, tile.column, tile.row, 1),
                                                0)) {
                DebugMessage("Could not finish creating asteroid field group: %s - too many blocked tiles",
                             plan.baseName);
                break;
            }
            tile = next;
        }
    }
    return made;
}

// Returns the number of fields made, 0 if the group could not start. The occupied marks are used
// as they stand, so they must be current before the call.
int32_t classGalaxy::CreateAsteroidFieldGroup(classStar* star, int32_t first, const char* baseName, int32_t count,
                                              int32_t numberOffset) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (star == nullptr || baseName == nullptr || count <= 0 || mapper == nullptr) {
        return 0;
    }
    const PathTile centre{star->GetTileX(), star->GetTileY()};
    PathTile tile;
    // Without a free tile 4 or 5 steps from the star the group has nowhere to start.
    if (!mapper->PickRandomFreeTileNear(tile, centre, 5, SectorClippedRect(*mapper, centre.column, centre.row, 3), 4)) {
        return 0;
    }
    return PlaceAsteroidFieldGroup(*this, FieldGroupPlan{star, first, baseName, count, numberOffset, true}, tile);
}

// Puts the first field on the given tile without checking that it is free; later ones are searched
// beside it as in a random group. A count of 0 or less gives no fields, since the loop does not
// run.
int32_t classGalaxy::CreateAsteroidFieldGroupAt(classStar* star, int32_t first, const char* baseName, int32_t count,
                                                int32_t column, int32_t row, int32_t numberOffset) {
    if (star == nullptr || baseName == nullptr || GetGlobalSectorMapper() == nullptr) {
        return 0;
    }
    return PlaceAsteroidFieldGroup(*this, FieldGroupPlan{star, first, baseName, count, numberOffset, false},
                                   PathTile{column, row});
}

// The id and name are provisional: PlaceAsteroidFieldGroup overwrites both. The field is neither
// stored nor counted here, so the caller owns it.
CAsteroidField* classGalaxy::NewAsteroidField() {
    auto* field = new (std::nothrow) CAsteroidField;
    if (field == nullptr) {
        DebugMessage("Asteroid Field Op New Failed");
        return nullptr;
    }
    field->SetId(asteroidFieldCount);
    field->SetSectorMapper(GetGlobalSectorMapper());
    field->SetAsteroidCount(RollAsteroidCount());
    field->SetActive(1);
    field->SetName(
        FormatText("%s %lu", GameString("Common", "AsteroidField"), static_cast<unsigned long>(asteroidFieldCount)));
    return field;
}

// The base starts with id -1 and is neither stored nor counted here, which is left to the caller.
// With a miningBaseCount of 4 its name carries the number 5. Null means that memory ran out.
CAsteroidFieldMiningBase* classGalaxy::NewMiningBase() {
    auto* base = new (std::nothrow) CAsteroidFieldMiningBase;
    if (base == nullptr) {
        DebugMessage("Asteroid Field Mining Base Op New Failed");
        return nullptr;
    }
    base->SetId(-1);
    base->SetSectorMapper(GetGlobalSectorMapper());
    base->SetActive(1);
    base->SetName(FormatText("%s %lu", GameString("Common", "AsteroidFieldMiningBase"),
                             static_cast<unsigned long>(miningBaseCount + 1)));
    return base;
}
