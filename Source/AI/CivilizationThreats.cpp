// Threat assessment and weapon focus of the computer players: what the civilization has and lacks,
// and which weapon and defence lines its designs and research favour against its main opponent.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <cmath>
#include <cstdlib>

using namespace ai;

namespace {

constexpr uint32_t kUnsetPreference = 0xFFFFFFFFu;
constexpr uint32_t kFirstPreference = 12;
constexpr uint32_t kBeamOnlyPreference = 50;
// A ship's own class numbers: weapons 0 mass driver, 1 beam, 2 missile; defences 0 armor,
// 1 shield, 2 point defence.
constexpr int32_t kShipMassDriver = 0;
constexpr int32_t kShipBeam = 1;
constexpr int32_t kShipMissile = 2;
constexpr int32_t kShipArmor = 0;
constexpr int32_t kShipShield = 1;
constexpr int32_t kShipPointDefence = 2;

// The planner's stream for a civilization's first weapon preference: seeded from the game and the
// slot, so that a game replays the same choices from its seed.
uint32_t FocusSeed(const classCivilization& civ) {
    const classGalaxy* galaxy = GetGalaxy();
    const uint32_t game = galaxy ? static_cast<uint32_t>(galaxy->gameId) : 0;
    return game * 2654435761u ^ (static_cast<uint32_t>(civ.slotIndex) + 1u) * 40503u;
}

// The opponent whose warships the focus answers: the strongest enemy when it has at least a
// third of the own might, else the strongest rival.
classCivilization* FocusOpponent(classCivilization& civ) {
    const int32_t s = civ.FindStrongestEnemy();
    classCivilization* enemy = s == -1 ? nullptr : CivilizationOfSlot(s);
    if (enemy != nullptr && Might(enemy) >= Might(&civ) / 3) {
        return enemy;
    }
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? CivilizationOfSlot(galaxy->FindStrongestRival(civ.slotIndex)) : nullptr;
}

// Lines in focus order: beam, missile, mass driver.
struct LineSums {
    std::array<uint32_t, 3> attack{};
    std::array<uint32_t, 3> defence{}; // shield, point defence, armor
    uint32_t count = 0;
};

// The ship's attack and defence per class are whole numbers already (the ship answers int32), so
// the sums lose nothing; only the averages divide.
void AddShip(LineSums& sums, const classStarShip& ship) {
    sums.attack[kLineBeam] += static_cast<uint32_t>(ship.GetAttack(kShipBeam));
    sums.attack[kLineMissile] += static_cast<uint32_t>(ship.GetAttack(kShipMissile));
    sums.attack[kLineMassDriver] += static_cast<uint32_t>(ship.GetAttack(kShipMassDriver));
    sums.defence[kDefenceShield] += static_cast<uint32_t>(ship.GetDefense(kShipShield));
    sums.defence[kDefencePointDefence] += static_cast<uint32_t>(ship.GetDefense(kShipPointDefence));
    sums.defence[kDefenceArmor] += static_cast<uint32_t>(ship.GetDefense(kShipArmor));
    ++sums.count;
}

void FocusOnOpponent(classCivilization& civ) {
    classCivilization* opponent = FocusOpponent(civ);
    classGalaxy* galaxy = GetGalaxy();
    if (opponent == nullptr || galaxy == nullptr) {
        return;
    }
    LineSums theirs;
    LineSums own;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->IsFleet() || ship->GetAttack(-1) == 0) {
            continue;
        }
        if (ship->GetOwner() == opponent->slotIndex) {
            AddShip(theirs, *ship);
        } else if (ship->GetOwner() == civ.slotIndex) {
            AddShip(own, *ship);
        }
    }
    if (theirs.count != 0) {
        for (uint32_t& v : theirs.attack) {
            v /= theirs.count;
        }
        for (uint32_t& v : theirs.defence) {
            v /= theirs.count;
        }
    }
    std::array<uint32_t, 3> ownAverage{};
    if (own.count != 0) {
        for (size_t k = 0; k < 3; ++k) {
            ownAverage[k] = own.attack[k] / own.count + 1;
        }
    }
    const double ownTotal = static_cast<double>(ownAverage[0]) + ownAverage[1] + ownAverage[2];
    const double theirTotal = static_cast<double>(theirs.attack[0]) + theirs.attack[1] + theirs.attack[2];
    civ.militaryFocus = ownTotal * 1.25 < theirTotal ? 1 : 0;

    auto& defence = DefenceFocus(civ);
    defence[kDefenceShield] = 2 * theirs.attack[kLineBeam];
    defence[kDefenceArmor] = 2 * theirs.attack[kLineMassDriver];
    defence[kDefencePointDefence] = 2 * theirs.attack[kLineMissile];

    // The defence that stops each line: shield for beams, point defence for missiles, armor for
    // mass drivers.
    const size_t stopper[3] = {kDefenceShield, kDefencePointDefence, kDefenceArmor};
    const auto& preference = WeaponPreference(civ);
    size_t best = kLineBeam;
    float bestScore = -1000.0f;
    std::array<uint32_t, 3> v{};
    for (size_t k = 0; k < 3; ++k) {
        const float x = static_cast<float>(ownAverage[k]);
        const float score = static_cast<float>(preference[k]) * 1.5f + std::pow(x, 0.99f) -
                            static_cast<float>(theirs.defence[stopper[k]]);
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
        v[k] = score > 0.0f ? static_cast<uint32_t>(std::sqrt(x)) : 0;
    }
    auto& focus = WeaponFocus(civ);
    if (Year() > 2230) {
        for (size_t k = 0; k < 3; ++k) {
            focus[k] = preference[k] / 3 + v[k];
        }
        focus[best] = static_cast<uint32_t>((std::fabs(bestScore) + 2.0f) * 3.0f + static_cast<float>(focus[best]));
    } else {
        for (size_t k = 0; k < 3; ++k) {
            focus[k] = v[k] / 2 + preference[k] * 2;
        }
    }
}

// The lasting weapon preference: one line drawn at random, beams only where neither mass drivers
// nor missiles are open to the civilization. The draws come from the given source.
template <class DrawFn>
void DrawFirstPreference(classCivilization& civ, int32_t dropsBefore, int32_t dropsAfter, DrawFn draw) {
    for (int32_t i = 0; i < dropsBefore; ++i) {
        draw();
    }
    WeaponPreference(civ).fill(0);
    DefencePreference(civ).fill(0);
    for (int32_t i = 0; i < dropsAfter; ++i) {
        draw();
    }
    WeaponPreference(civ)[static_cast<uint32_t>(draw()) % 3] += kFirstPreference;
    if (!civ.IsTechNamedAllowed("Mass Driver Theory") && !civ.IsTechNamedAllowed("Missile Weapon Theory")) {
        WeaponPreference(civ)[kLineBeam] = kBeamOnlyPreference;
    }
}

} // namespace

void classCivilization::ChooseWeaponFocus() {
    if (WeaponPreference(*this)[kLineBeam] == kUnsetPreference) {
        // The first choice draws from a stream of its own, seeded from the game and the slot, so
        // the calling thread's stream (the main one for event warships) is left where it was.
        RuntimeRandom own(FocusSeed(*this));
        DrawFirstPreference(*this, 1, 0, [&own] { return own.Next(); });
    }
    FocusOnOpponent(*this);
}

void classAICivilization_Dividez::ChooseWeaponFocus() {
    if (WeaponPreference(*this)[kLineBeam] == kUnsetPreference) {
        DrawFirstPreference(*this, 1, 2, [] { return Draw(); });
    }
    FocusOnOpponent(*this);
}

namespace {

// The constants in which the Dividez census differs.
struct CensusRules {
    int32_t resourceDivisor;
    int32_t resourceExtra;
    uint32_t nearQualityBonus;
    int32_t refitPeriod;
};
constexpr CensusRules kPlainCensus{2, 2, 10, 50};
constexpr CensusRules kDividezCensus{3, 8, 3, 20};

void CountFreeResources(classCivilization& civ, const classGalaxy& galaxy, const CensusRules& rules) {
    const float reach = static_cast<float>(galaxy.sectorsAcross * 15) / static_cast<float>(rules.resourceDivisor) +
                        static_cast<float>(rules.resourceExtra);
    for (const classResource* resource : galaxy.resources) {
        if (resource == nullptr) {
            continue;
        }
        const auto d = static_cast<uint32_t>(
            galaxy.GetDistanceFromCivilization(civ.slotIndex, resource->GetTileX(), resource->GetTileY()));
        if (reach >= static_cast<float>(d) && resource->GetOwner() == -1) {
            ++civ.freeResourceCount;
        }
    }
}

// Own ships by kind; answers the colony ships without a target.
uint32_t CountOwnShips(classCivilization& civ, const classGalaxy& galaxy) {
    uint32_t idleColonyShips = 0;
    const int32_t slot = civ.slotIndex;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != slot || ship->IsDestroyed()) {
            continue;
        }
        if (ship->CanColonize()) {
            if (ship->pTargetPlanet != nullptr) {
                ++ship->pTargetPlanet->colonyShipsHeading[static_cast<size_t>(slot)];
            } else {
                ++idleColonyShips;
            }
        }
        civ.ownSpaceMinerCount += ship->IsSpaceTruck() ? 1u : 0u;
        civ.ownScoutCount += ship->nRole == kRoleUnarmed ? 1u : 0u;
        civ.ownConstructorCount += ship->CanConstructStarbase() && ship->GetStarbase() == nullptr ? 1u : 0u;
        civ.ownColonyShipCount += ship->CanColonize() ? 1u : 0u;
        civ.ownFreighterCount += ship->CanTrade() ? 1u : 0u;
        if (ship->pTargetShip != nullptr && ship->pTargetShip->IsActive()) {
            ++ship->pTargetShip->anTargetedBy[static_cast<size_t>(slot)];
        }
    }
    return idleColonyShips;
}

// Colony targets within the colony ship's reach and the needs per planet environment.
void CountColonyTargets(classCivilization& civ, classGalaxy& galaxy, const classShipTypes& colonyDesign,
                        const CensusRules& rules) {
    const int32_t slot = civ.slotIndex;
    const uint32_t reach = static_cast<uint32_t>(colonyDesign.GetTotalRange()) + 2u;
    auto& needs = civ.colonizationNeeds;
    for (int32_t id = 0; id < galaxy.planetCount && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        if (planet == nullptr) {
            continue;
        }
        const int32_t owner = planet->GetOwner();
        const int32_t kind = planet->GetType();
        if ((planet->GetExploredBy(slot) != 0 || civ.intelligence > 80) && planet->GetQuality() > 1 &&
            planet->IsColonised() == 0 && (owner == -1 || owner == slot) &&
            planet->colonyShipsHeading[static_cast<size_t>(slot)] == 0) {
            const auto d =
                static_cast<uint32_t>(galaxy.GetDistanceFromCivilization(slot, planet->GetTileX(), planet->GetTileY()));
            if (d < reach) {
                if (civ.CanColonizePlanet(planet, 0)) {
                    ++needs[0];
                } else if (kind > 1 && kind < 7) {
                    needs[static_cast<size_t>(kind)] += 1;
                    if (planet->GetQuality() > 10 && d < 12) {
                        needs[static_cast<size_t>(kind)] += rules.nearQualityBonus;
                    }
                    needs[1] += 1;
                }
            }
        }
        if (owner == slot && kind > 1 && kind < 7) {
            needs[static_cast<size_t>(kind)] += 100;
        }
        if (owner == slot && planet->IsColonised() != 0 && planet->GetQuality() == 0) {
            galaxy.RemoveColony(id);
        }
    }
}

int32_t RunCensus(classCivilization& civ, const CensusRules& rules) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || civ.civType == kCategoryMonsters || civ.civType == 1) {
        return 0;
    }
    civ.colonizationNeeds.fill(0);
    civ.freeResourceCount = 0;
    civ.ownScoutCount = 0;
    civ.ownConstructorCount = 0;
    civ.ownFreighterCount = 0;
    civ.ownColonyShipCount = 0;
    civ.ownSpaceMinerCount = 0;
    CountFreeResources(civ, *galaxy, rules);
    const auto slot = static_cast<size_t>(civ.slotIndex);
    for (int32_t id = 0; id < galaxy->planetCount && id < kMaxPlanets; ++id) {
        if (classPlanet* planet = galaxy->planets[static_cast<size_t>(id)]) {
            planet->colonyShipsHeading[slot] = 0;
        }
    }
    const uint32_t idleColonyShips = CountOwnShips(civ, *galaxy);
    const classShipTypes* colonyDesign = civ.GetRoleDesign(kRoleColonyShip);
    if (colonyDesign != nullptr) {
        CountColonyTargets(civ, *galaxy, *colonyDesign, rules);
    }
    civ.colonyTargetCount = civ.colonizationNeeds[0];
    if (idleColonyShips >= civ.colonyTargetCount) {
        civ.colonyTargetCount = 0;
    }
    civ.colonizationNeeds[0] = civ.colonyTargetCount;
    // The starbase entries of the needs table belong to this assessment too. They read only the
    // starbase counts, routes, colonies and wars, which none of the steps after them change, so
    // they are filled here with the other needs.
    civ.UpdateStarbaseNeeds();
    if (colonyDesign == nullptr) {
        civ.PickReferenceColony();
    }
    civ.ManageColonyProduction();
    civ.PlanPlanetImprovements();
    if ((galaxy->turn + 1) % rules.refitPeriod == 0 && civ.intelligence >= 65) {
        civ.UpgradeObsoleteShips();
    }
    return 0;
}

} // namespace

int32_t classCivilization::AssessThreats() {
    return RunCensus(*this, kPlainCensus);
}
int32_t classAICivilization_Dividez::AssessThreats() {
    return RunCensus(*this, kDividezCensus);
}
