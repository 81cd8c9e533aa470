// Planet operations that reach through to the colony and the surface: default files, revenue and
// upkeep, the first improvements, the ship waiting for orbit, agents on tiles, and the defender of
// the orbit.
#include "Galaxy/Planet.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Foundation/FormatString.h"

#include <algorithm>
#include <array>
#include <new>

namespace {
// The logistics ability of the owner.
constexpr int32_t kPlanetLogisticsAbility = 28;
// The quality bands of ordinary planets.
constexpr int32_t kPoorQualityTop = 4;
constexpr int32_t kMediumQualityTop = 8;
constexpr int32_t kGoodQualityTop = 15;

// A ship without a design weighs 0 and so uses up none of the limit.
int32_t LogisticsOf(const classStarShip* ship) {
    return ship->pShipType ? ship->pShipType->logistics : 0;
}

// The counter of fleetCounters that numbers fleets galaxy-wide.
constexpr size_t kOrbitFleetNumberCounter = 0;

// The orbit's ships summed into one ship for a quick question about the planet's defence: it has
// no design, so it answers the attack and defence it was given per class.
class CombinedOrbitDefender : public classStarShip {
public:
    // Never on the map (the warships' searches make and delete one for each planet they weigh):
    // neither it nor its cursor tells the map view of moves, hiding or its end.
    CombinedOrbitDefender() {
        MarkOffMap();
        if (pDestinationCursor) {
            pDestinationCursor->MarkOffMap();
        }
    }
    // Called once for each ship that joins. Hit points and total ratings go into the ordinary ship
    // fields, while the values per class go into the arrays that the overrides below read.
    void Add(classStarShip& ship) {
        nHitPoints += ship.nHitPoints;
        nBaseHitPoints += ship.nBaseHitPoints;
        nTotalAttackRating += ship.CalcTotalAttackRating();
        nTotalDefenseRating += ship.CalcTotalDefenseRating();
        for (int32_t c = 0; c < 3; ++c) {
            const auto k = static_cast<size_t>(c);
            m_attack[k] += ship.GetAttack(c);
            m_defense[k] += ship.GetDefense(c);
            m_baseAttack[k] += ship.GetBaseAttack(c);
            m_baseDefense[k] += ship.GetBaseDefense(c);
        }
    }
    int32_t GetAttack(int32_t weaponClass) const override { return ByClass(m_attack, weaponClass); }
    int32_t GetDefense(int32_t defenseClass) const override { return ByClass(m_defense, defenseClass); }
    int32_t GetBaseAttack(int32_t weaponClass) const override { return ByClass(m_baseAttack, weaponClass); }
    int32_t GetBaseDefense(int32_t defenseClass) const override { return ByClass(m_baseDefense, defenseClass); }

private:
    // Class 0-2 alone; any other class the sum of the three.
    static int32_t ByClass(const std::array<int32_t, 3>& values, int32_t c) {
        // With attacks 5, 3 and 2, class 1 answers 3, while class 3 or -1 answers 10.
        return c >= 0 && c < 3 ? values[static_cast<size_t>(c)] : values[0] + values[1] + values[2];
    }
    std::array<int32_t, 3> m_attack{};
    std::array<int32_t, 3> m_defense{};
    std::array<int32_t, 3> m_baseAttack{};
    std::array<int32_t, 3> m_baseDefense{};
};
} // namespace

// Special planet types choose by type alone; the rest choose by quality. The picked names are set
// in one place at the end, so each case only has to fill the two strings.
void classPlanet::ChooseDefaultFiles() {
    std::string texture;
    std::string heightMap;
    switch (m_type) {
    case kPlanetBarren:
        PickBarrenPlanetTextures(texture, heightMap);
        break;
    case kPlanetRadioactive:
        PickRadioactivePlanetTextures(texture, heightMap);
        break;
    case kPlanetOceanic:
        PickOceanicPlanetTextures(texture, heightMap);
        break;
    case kPlanetToxic:
        PickToxicPlanetTextures(texture, heightMap);
        break;
    case kPlanetHeavyGravity:
        PickHeavyGravityPlanetTextures(texture, heightMap);
        break;
    default:
        // Quality 0 or less picks nothing, and both names are set empty below.
        if (m_quality <= 0) {
            break;
        }
        // Quality 1 to 4 is poor, 5 to 8 medium, 9 to 15 good, and 16 or more great.
        if (m_quality <= kPoorQualityTop) {
            PickPoorPlanetTextures(texture, heightMap);
        } else if (m_quality <= kMediumQualityTop) {
            PickMediumPlanetTextures(texture, heightMap);
        } else if (m_quality <= kGoodQualityTop) {
            PickGoodPlanetTextures(texture, heightMap);
        } else {
            PickGreatPlanetTextures(texture, heightMap);
        }
        break;
    }
    SetTextureFile(texture.c_str());
    SetTerrainFile(heightMap.c_str());
}

int32_t classPlanet::GetRevenue() const {
    const classColony* colony = GetColony();
    return colony ? colony->taxRevenue : 0;
}

int32_t classPlanet::GetUpkeep() const {
    const classColony* colony = GetColony();
    return colony ? colony->expenses : 0;
}

uint32_t classPlanet::GetMaxPopulation() const {
    const classColony* colony = GetColony();
    return colony ? colony->GetPopulationLimit() : 0;
}

void classPlanet::BuildInitialImprovements(int32_t skip) {
    classColony* colony = GetColony();
    if (!skip && colony != nullptr) {
        colony->PlaceInitialColony();
    }
}

void classPlanet::AcceptColonyShip() {
    if (classColony* colony = GetColony()) {
        colony->AcceptWaitingShip();
    }
}

// A default SurfacePos means not found. The output is reset to it first, so a planet without a
// surface or a null name also leaves it in that state.
bool classPlanet::FindAgentTile(SurfacePos& tile, const char* improvementName) {
    tile = SurfacePos{};
    CPlanetSurface* surface = GetSurface();
    if (surface == nullptr || improvementName == nullptr) {
        return false;
    }
    // The name "None" asks the surface for a tile of its own choice; any other name asks for that
    // improvement's tile. The string view compares the characters, not the pointers.
    tile = std::string_view(improvementName) == "None" ? surface->FindAgentTile()
                                                       : surface->GetImprovementTile(improvementName);
    return tile != SurfacePos{};
}

void classPlanet::RemoveAgentAt(SurfacePos tile) {
    if (m_surface) {
        m_surface->RemoveAgentAt(tile);
    }
}

// The limit decides how much logistics may defend together, and 1 means that no group forms. The
// owner's HyperionFleetManager is asked first and outranks the planet's own buildings.
int32_t classPlanet::GetLogisticsLimit() const {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy ? galaxy->GetCivilization(m_owner) : nullptr;
    if (civ == nullptr) {
        return 1;
    }
    const float ability = static_cast<float>(civ->GetAbilityBonus(kPlanetLogisticsAbility));
    const float none = 0.0f;
    if (IPlanetImprovement* manager = civ->FindOwnedObjectByName("HyperionFleetManager")) {
        // The cast drops the fraction, and the 1 is added after it: ability 10 with a limit factor
        // of 0.5 gives 6 here, and 5 for the planet's own buildings below.
        return static_cast<int32_t>(ability * manager->GetFloat("F_LogisticLimit", &none)) + 1;
    }
    // The command center is tried before the manager, and the first one found built sets the
    // limit; the two are not added together.
    for (const char* name : {"OrbitalFleetCommandCenter", "OrbitalFleetManager"}) {
        IPlanetImprovement* found = m_surface ? m_surface->FindImprovement(name, kImprovementBuilt) : nullptr;
        if (found != nullptr) {
            return static_cast<int32_t>(ability * found->GetFloat("F_LogisticLimit", &none));
        }
    }
    return 1;
}

// True means that the defender is a temporary ship made for this question, which the caller must
// hand to ReleaseCombinedDefender. False means a ship in orbit, a fleet, or null when no ship can
// defend; those must not be released that way.
bool classPlanet::GetOrbitalDefender(classStarShip*& defender, int32_t combine) {
    defender = nullptr;
    std::vector<classStarShip*> ships;
    for (classStarShip* ship : m_orbitSlots) {
        if (ship != nullptr && ship->nHitPoints > 0 && ship->pShipType != nullptr) {
            ships.push_back(ship);
        }
    }
    if (ships.empty()) {
        return false;
    }
    // Strongest first, since both grouping methods treat the front ship as the strongest and fill
    // the limit in this order. The stable sort keeps ships of equal power in slot order, so the
    // same orbit gives the same choice.
    std::stable_sort(ships.begin(), ships.end(), [](const classStarShip* a, const classStarShip* b) {
        return a->GetPowerRating() > b->GetPowerRating();
    });
    classStarShip* strongest = ships.front();
    const int32_t limit = GetLogisticsLimit();
    if (limit < 2) {
        defender = strongest;
        return false;
    }
    if (combine) {
        defender = MakeCombinedDefender(ships, limit);
        return true;
    }
    defender = FormOrbitFleet(ships, limit);
    return false;
}

// The ships themselves are only read and stay in their slots. The caller owns the result. The list
// must not be empty, because its front ship is compared in the loop.
classStarShip* classPlanet::MakeCombinedDefender(const std::vector<classStarShip*>& ships, int32_t limit) {
    auto* combined = new CombinedOrbitDefender();
    combined->SetOwner(m_owner);
    combined->pHomeColony = GetColony();
    combined->pOrbitPlanet = this;
    combined->SetSectorMapper(m_sectorMapper);
    combined->SetPosition(m_position);
    combined->UpdateSector();
    int32_t capacity = limit;
    for (classStarShip* ship : ships) {
        const int32_t logistics = LogisticsOf(ship);
        // The strongest ship joins even when it alone exceeds the limit. Later ships that do not
        // fit are passed over without ending the search: with limit 6 and logistics 4, 3 and 2,
        // the 4 joins, the 3 is skipped and the 2 still fits.
        if (ship != ships.front() && logistics > capacity) {
            continue;
        }
        capacity -= logistics;
        combined->Add(*ship);
    }
    return combined;
}

// Puts the ships into a real fleet that stays in the galaxy's ship list, unlike the temporary ship
// of MakeCombinedDefender. Without a galaxy or memory for a fleet the strongest ship answers
// alone.
classStarShip* classPlanet::FormOrbitFleet(const std::vector<classStarShip*>& ships, int32_t limit) {
    classGalaxy* galaxy = GetGalaxy();
    classStarShip* strongest = ships.front();
    if (galaxy == nullptr) {
        return strongest;
    }
    // The previous fleet is disbanded first so that its ships are free again; the loop below skips
    // those still in a fleet.
    if (CFleet* previous = GetOrbitFleet()) {
        if (previous->IsFleet()) {
            previous->Disband();
        }
        m_orbitFleet = nullptr;
    }
    auto* fleet = new (std::nothrow) CFleet(1);
    if (fleet == nullptr) {
        return strongest;
    }
    // The counter is raised after it is read, and the same number goes into the fleet's id and its
    // unique key.
    const int32_t number = galaxy->fleetCounters[kOrbitFleetNumberCounter]++;
    fleet->nFleetID = number;
    fleet->SetId(galaxy->nextShipId++);
    fleet->SetUniqueKey(FormatText("Fleet%lu", static_cast<unsigned long>(number)));
    fleet->SetActive(0);
    fleet->AddToList(galaxy->shipList);
    galaxy->ShipLinked(fleet);
    fleet->SetSectorMapper(strongest->GetSectorMapper());
    fleet->SetName(strongest->GetName());
    fleet->SetOwner(strongest->GetOwner());
    fleet->SetPosition(strongest->GetPosition());
    int32_t capacity = limit;
    for (classStarShip* ship : ships) {
        // A ship another fleet holds would be taken from that fleet behind its back.
        if (ship->IsInFleet()) {
            continue;
        }
        const int32_t logistics = LogisticsOf(ship);
        // Capacity is used up only when the fleet accepts the ship. The strongest ship gets no
        // exception here: with limit 5 and logistics 6, 3 and 2, the 6 is left out and the other
        // two join.
        if (logistics <= capacity && fleet->AddShip(ship, 1, 1) != 0) {
            capacity -= logistics;
        }
    }
    if (fleet->GetMemberCount() == 0) {
        if (strongest->IsInFleet()) {
            // Nothing could join: the strongest ship defends alone.
            fleet->Destroy(0);
            return strongest;
        }
        // The strongest ship is free but did not join in the loop, so it is added without regard
        // to the limit rather than leaving the fleet empty.
        fleet->AddShip(strongest, 1, 1);
    }
    // Stored only after the fleet has been kept, so the planet does not point to one that was
    // destroyed just above.
    m_orbitFleet = fleet;
    galaxy->NoteOrbitFleetPlanet(this);
    return fleet;
}

// The counterpart of a true answer from GetOrbitalDefender. The ship is taken out of the sector
// mapper before the delete, so that the mapper keeps no pointer to freed memory.
void classPlanet::ReleaseCombinedDefender(classStarShip* defender) {
    if (defender == nullptr) {
        return;
    }
    if (CSectorMapper* mapper = defender->GetSectorMapper()) {
        mapper->RemoveShip(defender);
    }
    delete defender;
}

CFleet* classPlanet::GetOrbitFleet() const {
    // Null both when no fleet is set and when the stored object is not a CFleet.
    return dynamic_cast<CFleet*>(m_orbitFleet);
}

// Replaces the pointer only; a fleet stored before is neither disbanded nor deleted.
void classPlanet::SetOrbitFleet(CFleet* fleet) {
    m_orbitFleet = fleet;
}
