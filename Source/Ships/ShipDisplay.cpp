// What the map and the windows need to show a ship: its role, the overlay picture of its role,
// its models, whether the human player sees it, and its footprint in the human player's sensor
// grid.
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

namespace {
// The overlay size by how many colonists or troops the ship carries.
int32_t CargoOverlaySize(int32_t cargo) {
    // Each limit belongs to the larger size: 49 aboard gives 16, 50 gives 20, 99 still gives 20
    // and 100 gives 24.
    return cargo < 50 ? 16 : (cargo < 100 ? 20 : 24);
}

// Each format has one %lu, which GetShipRoleOverlayImage fills with its variant. The default also
// serves the -1 passed for a ship that counts as a starbase but has no starbase record.
const char* StarbaseOverlayFormat(int32_t type) {
    switch (type) {
    case kStarbaseMilitary:
        return "Overlays\\Starbase_Mill_%lu.png";
    case kStarbaseEconomic:
        return "Overlays\\Starbase_Res_%lu.png";
    case kStarbaseCulture:
        return "Overlays\\Starbase_So_%lu.png";
    case kStarbaseMining:
        return "Overlays\\Starbase_Mine_%lu.png";
    case kStarbaseTerrorStar:
        return "Overlays\\Starbase_Terror_%lu.png";
    case kStarbaseAscension:
        return "Overlays\\Ascention_Base_%lu.png";
    default:
        return "Overlays\\Starbase_%lu.png";
    }
}
} // namespace

// Fills in a role only while nRole is 0 or -1, so a role set earlier stays even if the ship's
// abilities change. The tests run from most to least specific and the first match wins: a ship
// that carries troops and can also colonize becomes a troop transport.
void classStarShip::ClassifyRole() {
    if (nRole != 0 && nRole != -1) {
        return;
    }
    if (HasAbility(kShipAbilityTroops)) {
        nRole = kRoleTroopTransport;
    } else if (CanColonize()) {
        nRole = kRoleColonyShip;
    } else if (CanTrade()) {
        nRole = kRoleFreighter;
    } else if (CanConstructStarbase()) {
        nRole = kRoleConstructor;
    } else if (IsSpaceTruck()) {
        nRole = kRoleSpaceTruck;
    } else {
        const int32_t attack = GetAttack(-1);
        const int32_t defense = GetDefense(-1);
        if (attack > 0 || defense > 0) {
            // A tie goes to the warship: attack 5 and defense 5 gives kRoleWarship, attack 0 and
            // defense 3 gives kRoleDefender.
            nRole = attack < defense ? kRoleDefender : kRoleWarship;
        } else {
            nRole = kRoleUnarmed;
        }
    }
}

// The answer refers to the ship's own strOverlayImage, so the next call for the same ship
// overwrites it; copy it to keep it. A null ship gives an empty string and leaves size untouched.
const std::string& GetShipRoleOverlayImage(classStarShip* ship, uint32_t variant, int32_t* size) {
    static const std::string kNone;
    if (ship == nullptr) {
        return kNone;
    }
    const int32_t attack = ship->GetAttack(-1);
    const int32_t defense = ship->GetDefense(-1);
    const char* format = nullptr;
    // Stands for the branches below that set no size, such as constructors, survey ships,
    // starbases, defenders and fighters.
    int32_t drawn = 16;
    if (ship->HasAbility(kShipAbilityMonster)) {
        format = "Overlays\\Monster_%lu.png";
        drawn = attack < 50 ? 16 : (attack < 75 ? 20 : 24);
    } else if (ship->IsSporeShip()) {
        format = "Overlays\\SporeShip_%lu.png";
        drawn = ship->IsFleet() ? 24 : 20;
    } else if (ship->HasAbility(kShipAbilityTroops)) {
        format = "Overlays\\Transport_%lu.png";
        drawn = CargoOverlaySize(ship->nCargo);
    } else if (ship->CanColonize()) {
        format = "Overlays\\Colony_%lu.png";
        drawn = CargoOverlaySize(ship->nCargo);
    } else if (ship->CanTrade()) {
        format = "Overlays\\Cargo_%lu.png";
        drawn = ship->IsOnTradeRoute() ? 16 : 20;
    } else if (ship->CanConstructStarbase()) {
        format = "Overlays\\Construct_%lu.png";
    } else if (ship->HasAbility(kShipAbilitySurvey)) {
        format = "Overlays\\Survey_%lu.png";
    } else if (ship->IsSpaceTruck()) {
        format = "Overlays\\SpaceTruck_%lu.png";
        drawn = ship->nTruckJobTurns > 0 ? 16 : 20;
    } else if (ship->IsStarbase()) {
        format = StarbaseOverlayFormat(ship->GetStarbase() ? ship->GetStarbase()->nType : -1);
    } else if (attack <= 0 || attack < defense) {
        // Reached with no attack, or with less attack than defense. Attack 2 and defense 6 draws a
        // defender, 0 and 0 a scout; 6 and 6 goes on to the cost test, where 300 is still a
        // fighter and 301 a capital ship.
        format = defense > 0 && attack < defense ? "Overlays\\Defender_%lu.png" : "Overlays\\Scout_%lu.png";
    } else if (ship->GetCost() > 300) {
        format = "Overlays\\Capital_%lu.png";
        drawn = 24;
    } else {
        format = "Overlays\\Fighter_%lu.png";
    }
    ship->strOverlayImage = FormatText(format, variant);
    if (size != nullptr) {
        *size = drawn;
    }
    return ship->strOverlayImage;
}

// A starbase holding a resource stays visible once its tile has been explored, while other foreign
// ships need current sensor range. Ships of the human player are visible wherever they are.
// Without a sector mapper the two grid tests answer hidden.
int32_t classStarShip::IsHidden(int32_t) {
    const CSectorMapper* mapper = GetSectorMapper();
    const classResource* resource = pStarbase ? pStarbase->pResource : nullptr;
    if (IsStarbase() && resource != nullptr) {
        m_hiddenCache = mapper && mapper->GetSensorGrid().IsExplored(GetTileX(), GetTileY()) ? 0 : 1;
        // The resource is asked too, but its answer is not used: the starbase's own result rests
        // on the explored test alone.
        const_cast<classResource*>(resource)->IsHidden(GetOwner());
        return m_hiddenCache;
    }
    if (IsHumanPlayers()) {
        m_hiddenCache = 0;
    } else {
        m_hiddenCache = mapper && mapper->GetSensorGrid().IsInSensorRange(GetTileX(), GetTileY()) ? 0 : 1;
    }
    return m_hiddenCache;
}

// Applies the rules of IsHidden to a given point instead of the ship's tile. It writes the same
// m_hiddenCache, so the cache holds the answer to whichever question was asked last.
int32_t classStarShip::IsPointHidden(const Vec3& point, int32_t) {
    const CSectorMapper* mapper = GetSectorMapper();
    // Tiles are 100 units wide and the fraction is dropped before dividing: x 250.7 becomes 250
    // and lands in column 2.
    const int32_t column = static_cast<int32_t>(point.x) / 100;
    const int32_t row = static_cast<int32_t>(point.y) / 100;
    classResource* resource = pStarbase ? pStarbase->pResource : nullptr;
    if (IsStarbase() && resource != nullptr) {
        m_hiddenCache = mapper && mapper->GetSensorGrid().IsExplored(column, row) ? 0 : 1;
        resource->IsPointHidden(point, GetOwner());
        return m_hiddenCache;
    }
    if (IsHumanPlayers()) {
        m_hiddenCache = 0;
    } else {
        m_hiddenCache = mapper && mapper->GetSensorGrid().IsInSensorRange(column, row) ? 0 : 1;
    }
    return m_hiddenCache;
}

// The stamp tile remembers where the ship's footprint lies in the sensor grid, with -1 meaning
// none. Moving needs the old stamp to lift the footprint from there, so the stamp is updated only
// after the call.
void classStarShip::UpdateSensorCoverage(int32_t remove) {
    if (!remove) {
        MoveSensorFootprint(GetOwner(), GetSensorRange(), GetTileX(), GetTileY(), m_stampTileX, m_stampTileY);
        m_stampTileX = GetTileX();
        m_stampTileY = GetTileY();
    } else if (m_stampTileX != -1 && m_stampTileY != -1) {
        RemoveSensorFootprint(this);
        // With the stamp back at -1, a second removal does nothing, so the same footprint is not
        // taken out twice.
        m_stampTileX = -1;
        m_stampTileY = -1;
    }
    CheckOnScreen(g_currentPlayer);
    // A ship that has slipped into fog or left the map must not stay selected.
    if (IsSelected() && (IsHiddenByFog() || !IsActive())) {
        MapViewHooks().DeselectShip(this);
    }
}

std::string classStarShip::GetModelName() const {
    if (IsStarbase() && pStarbase) {
        return pStarbase->strModelName;
    }
    return GetDesignModel();
}

std::string classStarShip::GetDesignModel() const {
    return pShipType ? pShipType->model : std::string();
}

// Null when the ship has no style, so a caller has to test the pointer before using it as text.
const char* classStarShip::GetStylePrefix() const {
    return pShipStyle ? pShipStyle->GetPrefix().c_str() : nullptr;
}
