// Fleets the galaxy forms (by the player, by rally points and by computer players), the strongest
// ship on a tile, and a free ship of a random design handed out by anomalies and events.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Turn/StoryGenerator.h"

#include <new>
#include <vector>

namespace {
// Fleets are formed along one path: FormFleetAtTile and FormFleetFromShips look for a fleet to
// reuse, have CreateFleet make one if there is none, add ships to it and pass it to
// FinishFormedFleet. WrapShipInFleet goes its own way and puts a single ship in a fresh fleet. New
// fleets draw their ids from nextShipId, the counter they share with ships, and their numbers from
// fleetCounters. The remaining two methods deal with single ships: FindStrongestShipAt compares
// power ratings on a tile, and GrantRandomShip draws a design and has NewShip build it.
constexpr int32_t kStoryFleetFormed = 114;
// The counter of fleetCounters that numbers fleets galaxy-wide; a fleet's id is a ship id.
constexpr size_t kFleetNumberCounter = 0;
// A free ship is a plain warship: nothing dearer than this, and none of these abilities.
constexpr int32_t kGrantedShipMaxCost = 120;
// The two masks are joined when a design is tested, so a single bit from either one is enough to
// refuse it.
constexpr uint32_t kGrantedShipRefusedWork = 0x67;       // colonise, trade, troops, survey, construct
constexpr uint32_t kGrantedShipRefusedKinds = 0x2050E00; // detonate, bombard, missile, starbase, monster, spore

// Tiles are 100 map units wide, so column 3, row 2 has its centre at (350, 250).
Vec3 FleetTileCentre(int32_t column, int32_t row) {
    return Vec3{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f};
}

// The cast is unchecked and relies on the list holding fleets only, so pass it what the mapper's
// CollectFleets calls return, not a general ship list.
CFleet* FindFleetNumbered(const std::vector<classStarShip*>& fleets, int32_t number) {
    for (classStarShip* candidate : fleets) {
        if (candidate->nFleetID == number) {
            return static_cast<CFleet*>(candidate);
        }
    }
    return nullptr;
}

// The first design of the list with that id that is not hidden.
classShipTypes* FirstShownDesignWithId(QVLinkedList* designs, int32_t id) {
    for (QVLinkedList* node = designs; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        if (design->designId == id && !design->hidden) {
            return design;
        }
    }
    return nullptr;
}

// A cost of exactly 120 still passes. Null is refused, so the result of FirstShownDesignWithId can
// be passed straight in.
bool IsGrantableDesign(classShipTypes* design, classCivilization& civ) {
    return design != nullptr && design->currentStats.cost <= kGrantedShipMaxCost &&
           (design->currentStats.abilityFlags & (kGrantedShipRefusedWork | kGrantedShipRefusedKinds)) == 0 &&
           civ.CanBuildShipType(design);
}
} // namespace

// Returns the owner's fleet with this number at the position, or makes one. The number -1 takes
// the next one from the galaxy-wide counter. A civilization without a positive logistics bonus
// gets null, as does an unknown owner, so callers must check the result.
CFleet* classGalaxy::CreateFleet(const Vec3& position, int32_t owner, int32_t number) {
    classCivilization* civ = GetCivilization(owner);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (civ == nullptr || mapper == nullptr || civ->GetAbilityBonus(kAbilityLogistics) <= 0) {
        return nullptr;
    }
    const int32_t slot = civ->GetSlot();
    if (number == -1) {
        number = fleetCounters[kFleetNumberCounter]++;
    }
    std::vector<classStarShip*> fleets;
    mapper->CollectFleetsAt(position, fleets, slot);
    CFleet* fleet = FindFleetNumbered(fleets, number);
    if (fleet == nullptr) {
        fleet = new (std::nothrow) CFleet;
        if (fleet == nullptr) {
            return nullptr;
        }
        fleet->SetSectorMapper(mapper);
        fleet->SetId(nextShipId++);
        // Code that adds to shipList calls ShipLinked straight afterwards, here and in the other
        // creation methods; keep the two together.
        fleet->AddToList(shipList);
        ShipLinked(fleet);
        fleet->nAbilities = kShipAbilityFleet;
        fleet->nFleetID = number;
        // Fleet number 7 gets the key "Fleet7"; the shown name puts the short empire name and the
        // localized word for fleet before the number.
        fleet->SetUniqueKey(FormatText("Fleet%lu", static_cast<unsigned long>(number)));
        fleet->SetName(FormatText("%s %s %lu", civ->Race().shortEmpireName.c_str(), GameString("Common", "Fleet"),
                                  static_cast<unsigned long>(number)));
        fleet->nCreationYear = year;
        fleet->SetActive(1);
    }
    // These steps run for a reused fleet too, so it ends up at exactly the position asked for.
    fleet->SetOwner(slot);
    fleet->SetPosition(position);
    fleet->UpdateSector();
    return fleet;
}

// Unlike CreateFleet, this neither asks for a logistics bonus nor looks for a fleet to reuse. The
// fleet takes over the ship's name, owner, position, mapper and battle log, and enters the ship
// list only once the ship is aboard.
CFleet* classGalaxy::WrapShipInFleet(classStarShip* ship) {
    if (ship == nullptr) {
        return nullptr;
    }
    // Kept from before AddShip and put back after it, so that joining the fleet cannot change the
    // moves the ship has left.
    const int32_t movesLeft = ship->nMovesLeft;
    const int32_t number = fleetCounters[kFleetNumberCounter]++;
    auto* fleet = new CFleet;
    fleet->SetSectorMapper(ship->GetSectorMapper());
    fleet->nFleetID = number;
    fleet->SetId(nextShipId++);
    fleet->nAbilities = kShipAbilityFleet;
    // This fleet starts inactive, while one made by CreateFleet starts active.
    fleet->SetActive(0);
    fleet->SetName(ship->GetName().c_str());
    fleet->SetOwner(ship->GetOwner());
    fleet->SetPosition(ship->GetPosition());
    fleet->UpdateSector();
    fleet->AddShip(ship, 1, 1);
    ship->SetMovesLeft(movesLeft);
    fleet->CopyBattleLog(*ship);
    fleet->SetUniqueKey(FormatText("Fleet%lu", static_cast<unsigned long>(number)));
    fleet->AddToList(shipList);
    ShipLinked(fleet);
    return fleet;
}

// An empty fleet is destroyed and null comes back, so callers must go on with the returned pointer
// and not the one they passed in.
CFleet* classGalaxy::FinishFormedFleet(CFleet* fleet, int32_t column, int32_t row) {
    if (fleet->GetMemberCount() == 0) {
        fleet->Destroy(0);
        return nullptr;
    }
    // A move is queued only while the owner's turn phase is running; outside it the fleet is
    // formed but stays put.
    if (fleet->CanMove() && IsCivsTurnPhase(fleet->GetOwner())) {
        QueueShipMove(fleet);
    }
    if (storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryFleetFormed, turn, column, row);
        event->AddPlayer(fleet->GetOwner(), -1);
        event->AddNumber(static_cast<int32_t>(fleet->GetMemberCount()), -1);
        event->AddText(fleet->GetName(), -1);
        storyGenerator->AddEvent(event);
    }
    return fleet;
}

CFleet* classGalaxy::FormFleetAtTile(int32_t column, int32_t row, int32_t owner, int32_t number) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    classCivilization* civ = GetCivilization(owner);
    if (mapper == nullptr || civ == nullptr) {
        return nullptr;
    }
    const int32_t slot = civ->GetSlot();
    std::vector<classStarShip*> fleets;
    mapper->CollectFleetsInTile(column, row, fleets, slot);
    CFleet* fleet = FindFleetNumbered(fleets, number);
    std::vector<classStarShip*> ships;
    // Checked before a fleet is made, so a tile without ships of this owner does not use up a
    // fleet number.
    if (mapper->GetShipsInTile(column, row, ships, slot, 1) == 0) {
        return nullptr;
    }
    if (fleet == nullptr) {
        // A fleet number nobody on the tile has gives a fleet with the next number.
        fleet = CreateFleet(FleetTileCentre(column, row), slot, -1);
        if (fleet == nullptr) {
            return nullptr;
        }
    }
    // Ships gather at the fleet's own position, which for a reused fleet need not be the tile
    // centre.
    fleet->GatherShipsAt(fleet->GetPosition(), 1, 0);
    return FinishFormedFleet(fleet, column, row);
}

CFleet* classGalaxy::FormFleetFromShips(int32_t column, int32_t row, const std::vector<classStarShip*>& ships,
                                        int32_t owner) {
    if (ships.empty()) {
        return nullptr;
    }
    classCivilization* civ = GetCivilization(owner);
    if (civ == nullptr) {
        return nullptr;
    }
    const int32_t slot = civ->GetSlot();
    CFleet* fleet = nullptr;
    // The first fleet in the list becomes the target and the others are added to it later. Its own
    // owner, not the owner argument, then decides which ships may join.
    for (classStarShip* ship : ships) {
        if (ship != nullptr && ship->IsFleet()) {
            fleet = static_cast<CFleet*>(ship);
            break;
        }
    }
    if (fleet == nullptr) {
        fleet = CreateFleet(FleetTileCentre(column, row), slot, -1);
        if (fleet == nullptr) {
            return nullptr;
        }
    }
    // The owner's listed ships join, their fleets merging in; the ones that cannot stay out.
    for (classStarShip* ship : ships) {
        if (ship != nullptr && ship != fleet && ship->GetOwner() == fleet->GetOwner()) {
            fleet->AddShip(ship);
        }
    }
    return FinishFormedFleet(fleet, column, row);
}

// Starbases and the ships of the excluded owner do not count. On a tie the ship listed first wins:
// ratings 5, 8, 8 give the first 8. Null means that no ship qualified.
classStarShip* classGalaxy::FindStrongestShipAt(int32_t column, int32_t row, int32_t excluded) const {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return nullptr;
    }
    std::vector<classStarShip*> ships;
    mapper->GetShipsInTile(column, row, ships, -1, 1);
    classStarShip* strongest = nullptr;
    float best = 0.0f;
    for (classStarShip* ship : ships) {
        if (ship->IsStarbase() || ship->GetOwner() == excluded) {
            continue;
        }
        const float rating = ship->GetPowerRating();
        // The null test lets the first candidate in whatever its rating, even zero.
        if (strongest == nullptr || rating > best) {
            strongest = ship;
            best = rating;
        }
    }
    return strongest;
}

classStarShip* classGalaxy::GrantRandomShip(int32_t slot) {
    classCivilization* civ = GetCivilization(slot);
    if (civ == nullptr) {
        return nullptr;
    }
    int32_t designCount = 0;
    // The count also limits the ids that can be drawn: with 40 designs only ids 0 to 39 are
    // considered, and a design with a higher id is never given.
    for (QVLinkedList* node = shipTypes; node != nullptr; node = node->GetNext()) {
        ++designCount;
    }
    // Each draw considers the first shown design whose id is the draw modulo the count. Drawing
    // goes on only while some id can give a ship; without one (or without designs) nothing is given.
    std::vector<classShipTypes*> grantable(static_cast<size_t>(designCount), nullptr);
    bool any = false;
    for (int32_t id = 0; id < designCount; ++id) {
        classShipTypes* design = FirstShownDesignWithId(shipTypes, id);
        if (IsGrantableDesign(design, *civ)) {
            grantable[static_cast<size_t>(id)] = design;
            any = true;
        }
    }
    // This return also covers an empty design list, where the modulo below would divide by zero.
    if (!any) {
        return nullptr;
    }
    // The loop ends because at least one entry is filled. Empty entries are drawn again, so with 3
    // grantable ids out of 10 a draw succeeds three times in ten, and no grantable id is favoured
    // for having empty neighbours.
    for (;;) {
        classShipTypes* design = grantable[static_cast<size_t>(RuntimeRand() % designCount)];
        if (design != nullptr) {
            return NewShip(design->name.c_str(), civ->GetSlot(), nullptr);
        }
    }
}
