// Ships and fleets the galaxy makes: by design name for an owner, and from the blocks of a saved
// game; and the orbit fleets given up at the end of a turn phase.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/FileVersions.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"

#include <algorithm>

namespace {
// A refused image leaves a half-read ship (no design, a place never checked): it is taken off the
// map and deleted rather than played on and saved again as a ship the file never held.
void DiscardUnreadShip(classGalaxy& galaxy, classStarShip* ship) {
    ship->RemoveFromList(galaxy.shipList);
    galaxy.ShipListChanged();
    if (ship->pOrbitPlanet != nullptr) {
        ship->pOrbitPlanet->RemoveOrbitingShip(ship);
    }
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->RemoveShip(ship);
    }
    delete ship;
}
} // namespace

classStarShip* classGalaxy::NewShip(const char* designName, int32_t owner, classPlanet* planet) {
    const classShipTypes* design = nullptr;
    if (designName != nullptr && *designName != '\0') {
        for (QVLinkedList* node = shipTypes; node != nullptr && design == nullptr; node = node->GetNext()) {
            const auto* candidate = static_cast<const classShipTypes*>(node);
            if (!candidate->hidden && candidate->name == designName) {
                design = candidate;
            }
        }
        if (design == nullptr) {
            if (owner == g_currentPlayer) {
                DebugMessage("WARNING: NewShip created a ship without a ship class");
                design = FindShipType(designName, 1, 0);
            } else if (classCivilization* civ = GetCivilization(owner)) {
                design = civ->FindOwnShipType(designName);
            }
        }
    }
    return CreateShip(design, owner, planet);
}

CFleet* classGalaxy::CreateFleetForLoad(MemBuffer& block) {
    return CreateFleetForLoad(block, GetSaveVersion());
}

classStarShip* classGalaxy::CreateShipForLoad(MemBuffer& block) {
    return CreateShipForLoad(block, GetSaveVersion());
}

CFleet* classGalaxy::CreateFleetForLoad(MemBuffer& block, int32_t version) {
    auto* fleet = new CFleet;
    fleet->SetSectorMapper(GetGlobalSectorMapper());
    fleet->AddToList(shipList);
    fleet->nAbilities = kShipAbilityFleet;
    // A fleet whose image is refused and that took no member is no fleet of the file: left out
    // like a refused ship. One that took members keeps them.
    if (!fleet->LoadFromBlock(block, version) && fleet->GetMemberCount() == 0 && fleet->GetMembers().empty()) {
        DebugError("Loading: fleet %d is left out; its image cannot be read.", fleet->GetId());
        DiscardUnreadShip(*this, fleet);
        return nullptr;
    }
    // Linked before its image gave it its id.
    ShipListChanged();
    fleet->SetUniqueKey(FormatText("Fleet%lu", fleet->nFleetID));
    return fleet;
}

classStarShip* classGalaxy::CreateShipForLoad(MemBuffer& block, int32_t version) {
    // A loaded ship takes the id of its image: the id counters stay as the file set them, so the
    // ships built after the load are numbered as in the game that was saved.
    const int32_t shipIds = nextShipId;
    classStarShip* ship = CreateShip(nullptr, -1, nullptr);
    nextShipId = shipIds;
    if (ship == nullptr) {
        return nullptr;
    }
    if (!ship->LoadFromBlock(block, version)) {
        DebugError("Loading: ship %d is left out; its image cannot be read.", ship->GetId());
        DiscardUnreadShip(*this, ship);
        return nullptr;
    }
    // Linked before its image gave it its id.
    ShipListChanged();
    // Only a fleet object may carry the fleet ability: the rest of the game takes a ship with
    // that bit for a fleet, so a ship record claiming it keeps its ship and loses the claim.
    if ((ship->nAbilities & kShipAbilityFleet) != 0) {
        DebugError("Loading: ship %d claims to be a fleet; it is read as a ship.", ship->GetId());
        ship->nAbilities &= ~kShipAbilityFleet;
    }
    if (ICivilizationRules* civ = CivilizationAt(ship->GetOwner())) {
        ship->SetUniqueKey(FormatText("Ship%lu", ship->GetId()));
        if (const classShipTypes* design = ship->GetDesign()) {
            std::string thumbnail;
            design->GetThumbnailPath(ship->GetStylePrefix(), civ->Race().raceID, thumbnail);
            ship->SetThumbnailPath(thumbnail);
        }
    }
    return ship;
}

void classGalaxy::DisbandOrbitFleets() {
    for (classPlanet* planet : orbitFleetPlanets) {
        if (CFleet* fleet = planet->GetOrbitFleet()) {
            // A fleet a battle already broke up (one member or none left) is gone.
            if (fleet->IsFleet()) {
                fleet->Disband();
            }
            planet->SetOrbitFleet(nullptr);
        }
    }
    orbitFleetPlanets.clear();
}

int32_t classGalaxy::QueueShipMove(classStarShip* ship) {
    if (ship == nullptr || !ship->CanMove()) {
        return 0;
    }
    if (std::find(moveQueue.begin(), moveQueue.end(), ship) != moveQueue.end()) {
        return 1;
    }
    // Autopilot ships wait at the back; a ship under the player's hand goes first.
    if (ship->bAutoPilot != 0) {
        moveQueue.push_back(ship);
    } else {
        moveQueue.push_front(ship);
    }
    return 1;
}
