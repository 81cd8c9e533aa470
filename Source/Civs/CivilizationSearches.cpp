// Searches and counts a civilization makes over the galaxy's tables on its own behalf, its
// withdrawal from the council, the choice of an invasion tactic and the war-time squadron's size.
#include "Civs/Civilization.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/InvasionTactic.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cmath>
#include "Core/ModelHooks.h"
#include "Ships/Starbase.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include <string>

namespace {

constexpr int32_t kStoryLeftCouncil = 8;
// Exclusive bound: a morale of 29 counts as unhappy, 30 does not.
constexpr int32_t kUnhappyMorale = 30;
constexpr int32_t kWealthyEnough = 1000;
// The least the treasury must still hold after paying for a tactic; see kRefusedScore for what
// happens below it.
constexpr int32_t kTacticReserve = 50;
constexpr int32_t kTacticDraws = 1000;
// Stands in for a real score when a tactic is absent or unaffordable. It is meant to lie far below
// ordinary scores, so that the comparison with the average in ChooseInvasionTactic drops the
// tactic.
constexpr int32_t kRefusedScore = -9999;

// Visits the ships in list order and does nothing without a galaxy. The next link is read after
// the callback returns, so a callback must not delete or unlink the ship it is given. There is no
// early exit: a return inside the callback merely moves on to the next ship.
template <class Each> void ForEachShip(Each each) {
    classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship = galaxy ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        each(*ship);
    }
}

} // namespace

// Not const, unlike most of its neighbours: the fresh count is also stored in colonyCount. Without
// a galaxy both the stored and the returned count are 0.
int32_t classCivilization::CountColonies() {
    classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        // Colonies and planets share one id, and an id without a colony holds null, so the gaps
        // must be skipped.
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        count += colony != nullptr && colony->owner == slotIndex ? 1 : 0;
    }
    colonyCount = count;
    return count;
}

// Destroyed ships can still be in the galaxy's list, so they are left out unless includeDestroyed
// is nonzero.
int32_t classCivilization::CountShipsOfDesign(int32_t designId, int32_t includeDestroyed) const {
    int32_t count = 0;
    ForEachShip([&](const classStarShip& ship) {
        if (ship.GetOwner() == slotIndex && ship.nShipTypeID == designId &&
            (includeDestroyed != 0 || !ship.IsDestroyed())) {
            ++count;
        }
    });
    return count;
}

int32_t classCivilization::CountUnhappyPlanets() const {
    classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == slotIndex) {
            const int32_t morale = planet->GetMorale();
            // A negative morale is not treated as unhappiness; the values counted are 0 to 29.
            count += morale >= 0 && morale < kUnhappyMorale ? 1 : 0;
        }
    }
    return count;
}

int32_t classCivilization::CountRallyPoints() const {
    classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    for (QVLinkedList* node = galaxy ? galaxy->rallyPointList : nullptr; node != nullptr; node = node->GetNext()) {
        const auto* point = static_cast<const XRObject*>(node);
        count += point->GetOwner() == slotIndex && !point->IsDestroyed() ? 1 : 0;
    }
    return count;
}

int32_t classCivilization::CountOwnedSectors() const {
    classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    // The map is square, so sectorsAcross bounds rows and columns alike; kMaxSectors also keeps
    // both indices inside the table.
    for (int32_t row = 0; galaxy != nullptr && row < galaxy->sectorsAcross && row < kMaxSectors; ++row) {
        for (int32_t column = 0; column < galaxy->sectorsAcross && column < kMaxSectors; ++column) {
            count += galaxy->sectorOwner[row][column] == slotIndex ? 1 : 0;
        }
    }
    return count;
}

// The sector is given column first, in the order MakeSectorKey takes it, whereas the sectorOwner
// table is indexed row first. Swapping the two would query another sector.
bool classCivilization::HasPlanetInSector(int32_t sectorColumn, int32_t sectorRow) const {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    auto [first, last] = mapper->GetPlanetsInSector(mapper->MakeSectorKey(sectorColumn, sectorRow));
    for (auto it = first; it != last; ++it) {
        if (it->second->GetOwner() == slotIndex) {
            return true;
        }
    }
    return false;
}

// Gathers the candidates first and draws once, so that no colony is favoured by its place in the
// table.
classPlanet* classCivilization::GetRandomColonyPlanet() const {
    classGalaxy* galaxy = GetGalaxy();
    std::vector<classPlanet*> planets;
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == slotIndex) {
            planets.push_back(galaxy->planets[static_cast<size_t>(id)]);
        }
    }
    // An empty list must leave here, since the draw below takes a remainder by its size.
    if (planets.empty()) {
        return nullptr;
    }
    return planets[static_cast<size_t>(RuntimeRand()) % planets.size()];
}

// Answers with the lowest-numbered own colony of the group, or failing that with the most
// industrious own colony, which is tracked during the same pass. Null means there is no galaxy or
// no colony at all. A miss has a side effect: the ranking is redone, so a later call with the same
// group may give a different planet.
classPlanet* classCivilization::FindPlanetInColonyGroup(int32_t group) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    const classColony* mostIndustrious = nullptr;
    for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        if (colony == nullptr || colony->owner != slotIndex) {
            continue;
        }
        if (colonyGroups[static_cast<size_t>(id)] == group) {
            return galaxy->planets[static_cast<size_t>(id)];
        }
        // The strict comparison lets the lower planet id win a tie in industry.
        if (mostIndustrious == nullptr || colony->industry > mostIndustrious->industry) {
            mostIndustrious = colony;
        }
    }
    // No colony of the group: the groups are numbered again for the next look-ups (not searched
    // again now), and the most industrious colony answers.
    galaxy->RankCivColonies(slotIndex);
    return mostIndustrious != nullptr ? galaxy->planets[static_cast<size_t>(mostIndustrious->planetId)] : nullptr;
}

// Distance is Chebyshev, the larger of the two axis differences: a point 3 tiles across and 7 down
// is 7 away. Among equally near points the first in the list wins, and null means the civilization
// has no standing rally point.
XRObject* classCivilization::FindNearestRallyPoint(int32_t tileX, int32_t tileY) const {
    classGalaxy* galaxy = GetGalaxy();
    XRObject* nearest = nullptr;
    int32_t best = 0;
    for (QVLinkedList* node = galaxy ? galaxy->rallyPointList : nullptr; node != nullptr; node = node->GetNext()) {
        auto* point = static_cast<XRObject*>(node);
        if (point->GetOwner() != slotIndex || point->IsDestroyed()) {
            continue;
        }
        const int32_t distance =
            point->GetTileDistance(point->GetTileX(), point->GetTileY(), tileX, tileY, kMetricChebyshev);
        if (nearest == nullptr || distance < best) {
            nearest = point;
            best = distance;
        }
    }
    return nearest;
}

classStarShip* classCivilization::FindStrongestShip(int32_t includeDestroyed) const {
    classStarShip* strongest = nullptr;
    // Starts below zero so that a ship rated 0 can still be chosen when nothing better exists.
    float best = -1.0f;
    ForEachShip([&](classStarShip& ship) {
        if (ship.GetOwner() != slotIndex || ship.IsStarbase() || (ship.IsDestroyed() && includeDestroyed == 0)) {
            return;
        }
        const float rating = ship.GetPowerRating();
        if (rating > best) {
            best = rating;
            strongest = &ship;
        }
    });
    return strongest;
}

// Gives each eligible ship in turn a one in four chance and keeps the first that succeeds. Ships
// early in the list are therefore favoured, and null does not prove there are no candidates: with
// two of them the chances are 1/4, 3/16 and 9/16 for none.
classStarShip* classCivilization::PickRandomIdleWarship() const {
    constexpr int32_t kArmed = 4;
    classStarShip* picked = nullptr;
    ForEachShip([&](classStarShip& ship) {
        // ForEachShip cannot be stopped, so once a ship is picked this test makes the remaining
        // visits do nothing. The attack must exceed kArmed: a ship with an attack of exactly 4 is
        // passed over.
        if (picked != nullptr || ship.GetOwner() != slotIndex || ship.IsDestroyed() || ship.IsStarbase() ||
            ship.bOnTradeRoute != 0 || ship.IsFleet() || ship.IsInFleet() || ship.GetAttack(-1) <= kArmed) {
            return;
        }
        if (RuntimeRand() % 4 == 1) {
            picked = &ship;
        }
    });
    return picked;
}

// Walks the ship list as a ring for up to kSteps ships, giving an own ship a one in ten chance at
// each visit. If no draw succeeds, the last own ship seen is returned, so a civilization with a
// ship among those visited gets one. Destroyed ships and starbases are not filtered out here.
classStarShip* classCivilization::PickRandomOwnShip() const {
    constexpr int32_t kSteps = 1000;
    classGalaxy* galaxy = GetGalaxy();
    classStarShip* head = galaxy ? galaxy->GetFirstShip() : nullptr;
    if (head == nullptr) {
        return nullptr;
    }
    classStarShip* lastOwn = nullptr;
    classStarShip* ship = head;
    for (int32_t step = 0; step < kSteps; ++step) {
        if (ship->GetOwner() == slotIndex) {
            if (RuntimeRand() % 10 == 1) {
                return ship;
            }
            lastOwn = ship;
        }
        // Past the end the walk starts over at the head, so a short list is gone through many
        // times before the steps run out.
        ship = ship->GetNext() ? static_cast<classStarShip*>(ship->GetNext()) : head;
    }
    return lastOwn;
}

// Weighs military strength double: ratings of 100 military and 50 economic give 250. The search
// starts from 0, so a rival valued at 0 is not chosen, and null is possible.
classCivilization* classCivilization::FindStrongestOtherMajor() const {
    classCivilization* chosen = nullptr;
    uint32_t best = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = CivilizationOfSlot(slot);
        if (!IsLiving(civ) || civ == this) {
            continue;
        }
        const uint32_t value =
            static_cast<uint32_t>(2 * civ->GetMilitaryStrengthRating() + civ->GetEconomicStrengthRating());
        if (value > best) {
            chosen = civ;
            // The halving comes after the current player has been chosen and changes just the mark
            // that later slots must beat. With more than two civilizations eliminated, a player
            // valued at 800 sets the mark at 400, and a later rival at 500 takes the place.
            best = slot == g_currentPlayer && civ->civsEliminated > 2 ? static_cast<uint32_t>(value * 0.5) : value;
        }
    }
    return chosen;
}

void classCivilization::LeaveDavudiVizuzid() {
    // Cleared ahead of the galaxy check, so the right to trade is lost even when the rest cannot
    // be done.
    mayTrade = 0;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    CancelOwnTradeRoutes(kTradeRouteSlots);
    EndTradeRoutesOfOthersHere();
    // The law records belong to the galaxy rather than to one civilization, so the withdrawal of
    // another slot leaves them in force.
    if (slotIndex == g_currentPlayer) {
        for (UpLawRecord& law : galaxy->upLaws) {
            law.fill(0);
        }
    }
    // The event is created just when there is a generator to hand it to.
    if (galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryLeftCouncil, galaxy->turn, -1, -1);
        event->AddPlayer(slotIndex, -1);
        event->AddPlayer(-1, -1);
        galaxy->storyGenerator->AddEvent(event);
    }
}

// Scores each tactic but the default by its expected bonus less its harm to the planet and its
// price, then draws at random among those scoring at least the average. The default tactic, entry
// 0, is the answer whenever no choice is worthwhile or none succeeds. Null is returned when there
// is no galaxy or no tactic table.
classInvasionTactic* classCivilization::ChooseInvasionTactic(int32_t attackers, int32_t defenders,
                                                             uint32_t attackStrength, uint32_t defenseStrength,
                                                             classPlanet* planet) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->invasionTacticCount <= 0) {
        return nullptr;
    }
    classInvasionTactic* const fallback = galaxy->invasionTactics[0];
    const int32_t n = std::min(galaxy->invasionTacticCount, kMaxInvasionTactics);
    // A table of the default tactic alone offers no choice.
    if (defenders == 0 || (2 * attackers > defenders && attackStrength > defenseStrength) ||
        treasury < kWealthyEnough || n < 2 || planet == nullptr) {
        // The default serves when nobody defends, when the attack already has the upper hand, or
        // when money is short. The upper hand needs both conditions: 60 attackers against 100
        // defenders pass the first, since 120 exceeds 100, but the attack strength must also be
        // greater.
        return fallback;
    }
    const uint32_t quality = static_cast<uint32_t>(planet->GetEffectiveQuality());
    const uint32_t influence = static_cast<uint32_t>(planet->GetBaseInfluence());
    const uint32_t improvements = static_cast<uint32_t>(planet->CountImprovements());
    const uint32_t approval = static_cast<uint32_t>(planet->CalcApproval());
    // Entry 0 keeps its score of 0 and is not scored in the loop, yet it counts in the divisor of
    // the average.
    std::vector<int32_t> scores(static_cast<size_t>(n), 0);
    int32_t sum = 0;
    for (int32_t i = 1; i < n; ++i) {
        const classInvasionTactic* tactic = galaxy->invasionTactics[static_cast<size_t>(i)];
        int32_t& score = scores[static_cast<size_t>(i)];
        if (tactic == nullptr) {
            score = kRefusedScore;
            continue;
        }
        // The middle of the bonus range serves as a percentage: 20 to 40 gives 30, so a strength
        // of 200 adds 60 to the score.
        const uint32_t h = static_cast<uint32_t>(tactic->bonusValueMin + tactic->bonusValueMax) / 2u;
        switch (tactic->bonusType) {
        case 1:
        case 2:
            score += static_cast<int32_t>(h * attackStrength / 100u);
            break;
        case 3:
        case 4:
            score += static_cast<int32_t>(h * defenseStrength / 100u);
            break;
        case 5:
            // The approving share of the defenders is taken first, then the bonus percentage, then
            // the root, which damps large populations. With a bonus of 50, an approval of 80 and
            // 1000 defenders: 800, then 400, then 20 points.
            score += static_cast<int32_t>(
                std::sqrt(static_cast<double>(h * (approval * static_cast<uint32_t>(defenders) / 100u) / 100u)));
            break;
        default:
            break;
        }
        const int32_t cost = tactic->GetCost(this);
        // The middle of the penalty range is applied as a percentage of what the planet has, in
        // whole numbers. A range of 10 to 30 on a quality of 10 gives 20 * 10 / 100 = 2; small
        // products round down to no penalty.
        const uint32_t qualityPenalty =
            static_cast<uint32_t>(tactic->planetQualityPenaltyMin + tactic->planetQualityPenaltyMax) / 2u * quality /
            100u;
        const uint32_t influencePenalty =
            static_cast<uint32_t>(tactic->influencePenaltyMin + tactic->influencePenaltyMax) / 2u * influence / 100u;
        const uint32_t improvementPenalty =
            static_cast<uint32_t>(tactic->improvementPenaltyMin + tactic->improvementPenaltyMax) / 2u * improvements /
            100u;
        // Lost quality weighs ten times as much as lost influence or improvements, and the price
        // counts by half its root. A quality penalty of 2 and a cost of 400 take off 20 + 10
        // points.
        score -= static_cast<int32_t>(10u * qualityPenalty + influencePenalty + improvementPenalty) +
                 static_cast<int32_t>(std::sqrt(static_cast<double>(cost)) / 2.0);
        // Overrides whatever score was reached. With a treasury of 1000, a cost of 950 leaves
        // exactly the reserve and passes, while 960 is refused.
        if (treasury - cost < kTacticReserve) {
            score = kRefusedScore;
        }
        sum += score;
    }
    // Refused tactics pull the average down, which lets weaker affordable ones qualify. If all are
    // refused, dividing by n, one more than the number scored, still keeps the average above
    // kRefusedScore: with n = 5 it is -39996 / 5 = -7999, and the default is used.
    const int32_t average = sum / n;
    for (int32_t draw = 1; draw <= kTacticDraws; ++draw) {
        // Yields 1 to n - 1, so the default is not drawn. The earlier exit for n < 2 keeps the
        // divisor from being zero.
        const uint32_t j = static_cast<uint32_t>(RuntimeRand()) % static_cast<uint32_t>(n - 1) + 1u;
        // A tactic above the average has no advantage over one that just reaches it; the second
        // draw turns down about one success in three.
        if (scores[j] >= average && RuntimeRand() % 3 != 1) {
            // A success on the very last draw still gives the default.
            return draw == kTacticDraws ? fallback : galaxy->invasionTactics[j];
        }
    }
    return fallback;
}

// Adds up a quarter of the hit points plus defense and attack for every commissioned, armed ship.
// A ship with 40 hit points, defense 3 and attack 5 adds 10 + 3 + 5 = 18. Fleet objects are
// skipped, but ships are not excluded for being in a fleet.
uint32_t classCivilization::CalcDominatorMight() {
    uint32_t might = 0;
    ForEachShip([&](classStarShip& ship) {
        if (ship.GetOwner() == slotIndex && !ship.IsDestroyed() && ship.bCommissioned != 0 && !ship.IsFleet() &&
            (ship.nAbilities & kShipAbilityAttack) != 0 && !ship.IsStarbase()) {
            // The ship's full hit points: its level and its owner's and home's bonuses count.
            might += static_cast<uint32_t>(ship.CalcMaxHitPoints() / 4 + ship.GetDefense(-1) + ship.GetAttack(-1));
        }
    });
    return might;
}

// Sizes the squadron so that its designs together match about a fifth of the given might, using
// the same weighting as CalcDominatorMight. A might of 900 and a design worth 18 give 900 / 5 / 18
// = 10 ships. The result stays between 2 and 100, so even a might of 0 asks for two ships.
int32_t classCivilization::DominatorSquadronSize(uint32_t might, const classShipTypes& design) {
    constexpr int32_t kSmallest = 2;
    constexpr int32_t kLargest = 100;
    const float strength =
        design.GetAttack(-1) + design.GetDefense(-1) + static_cast<float>(design.currentStats.hitPoints / 4);
    // The fraction is dropped, so a design worth less than 1 counts as having no strength.
    const uint32_t s = static_cast<uint32_t>(strength);
    // A design without strength would divide by nothing: no squadron is made of it.
    if (s == 0) {
        return 0;
    }
    const uint32_t n = might / 5u / s;
    return static_cast<int32_t>(std::clamp<uint32_t>(n, kSmallest, kLargest));
}

namespace {

// Whether the galaxy's index of built improvements of one kind files the name on a planet of
// the slot (the placed improvement belongs to the planet's owner).
bool OwnsIndexedImprovement(const std::map<std::string, ImprovementLocation>& index, const char* name, int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name == nullptr) {
        return false;
    }
    auto found = index.find(name);
    // The stored planet index is checked against the table's bounds before it is used; an entry
    // outside them counts as not owned.
    if (found == index.end() || found->second.planetIndex < 0 || found->second.planetIndex >= kMaxPlanets) {
        return false;
    }
    const classPlanet* planet = galaxy->planets[static_cast<size_t>(found->second.planetIndex)];
    return planet != nullptr && planet->GetOwner() == slot;
}

} // namespace

bool classCivilization::OwnsGalacticAchievement(const char* improvementName) const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && OwnsIndexedImprovement(galaxy->wondersByName, improvementName, slotIndex);
}

// Looks the improvement up among the civilization's own objects instead of the galaxy's index. The
// answer is false both when it is not owned or not on a surface and when an agent occupies its
// tile, so false alone does not tell these cases apart.
bool classCivilization::OwnsAgentFreeAchievement(const char* name) {
    IPlanetImprovement* improvement = FindOwnedObjectByName(name);
    IPlanetSurface* surface = improvement ? improvement->GetSurface() : nullptr;
    if (surface == nullptr) {
        return false;
    }
    const SurfacePos pos = improvement->GetPosition();
    return !surface->HasAgent(pos.x, pos.y);
}

bool classCivilization::OwnsTradeGood(const char* improvementName) const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && OwnsIndexedImprovement(galaxy->tradeGoodsByName, improvementName, slotIndex);
}

int32_t classCivilization::GetPopulation() const {
    const classGalaxy* galaxy = GetGalaxy();
    int32_t sum = 0;
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == slotIndex) {
            sum += colony->population;
        }
    }
    return sum;
}

// Name and owner must both match, since another civilization's design may bear the same name. The
// first match in list order is returned.
const classShipTypes* classCivilization::FindOwnShipType(const char* name) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name == nullptr) {
        return nullptr;
    }
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* design = static_cast<const classShipTypes*>(node);
        if (design->name == name && design->GetOwnerIndex() == slotIndex) {
            return design;
        }
    }
    return nullptr;
}

// Considers own colonies on tiles outside the civilization's own zone of control; bit 1 of options
// also drops those in the zone of a civilization it is at war with. Each candidate gets a random
// number and the highest wins.
classColony* classCivilization::PickColonyOutsideZone(int32_t options) const {
    const classGalaxy* galaxy = GetGalaxy();
    classColony* chosen = nullptr;
    int32_t best = -1;
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (colony == nullptr || planet == nullptr || colony->owner != slotIndex) {
            continue;
        }
        const int32_t tileOwner = galaxy->GetZocOwner(planet->GetTileX(), planet->GetTileY());
        // The range test comes before GetRelation because a tile's owner may be no civilization
        // slot; such a tile does not rule the colony out.
        if (tileOwner == slotIndex ||
            ((options & 1) != 0 && tileOwner >= 0 && tileOwner < kMaxCivs && GetRelation(tileOwner) == kRelationWar)) {
            continue;
        }
        const int32_t draw = RuntimeRand() % 1000;
        if (draw > best) {
            best = draw;
            chosen = colony;
        }
    }
    // The winning number must also exceed 500, so a lone candidate is turned down about half the
    // time. More candidates make a result likelier.
    return best > 500 ? chosen : nullptr;
}

// Returns the first match by planet id, which need not be the nearest. The limit is exclusive, and
// bit 1 of options skips colonies of civilizations at war with this one.
classColony* classCivilization::FindForeignColonyWithin(uint32_t distance, int32_t options) const {
    const classGalaxy* galaxy = GetGalaxy();
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (colony == nullptr || planet == nullptr || colony->owner == slotIndex) {
            continue;
        }
        if ((options & 1) != 0 && colony->owner >= 0 && colony->owner < kMaxCivs &&
            GetRelation(colony->owner) == kRelationWar) {
            continue;
        }
        // The conversion to unsigned turns a negative distance into a huge one, which then fails
        // the comparison.
        const auto away = static_cast<uint32_t>(
            galaxy->GetDistanceFromCivilization(slotIndex, planet->GetTileX(), planet->GetTileY()));
        if (away < distance) {
            return colony;
        }
    }
    return nullptr;
}

// Takes the first star in table order whose distance lies strictly between 70% and 100% of the
// given one. For 15 the lower edge is 10.5, so distances 11 to 14 qualify.
classStar* classCivilization::FindStarInDistanceBand(int32_t distance) const {
    const classGalaxy* galaxy = GetGalaxy();
    for (int32_t i = 0; galaxy != nullptr && i < galaxy->starCount && i < kMaxStars; ++i) {
        classStar* star = galaxy->stars[static_cast<size_t>(i)];
        if (star == nullptr) {
            continue;
        }
        const int32_t away = galaxy->GetDistanceFromCivilization(slotIndex, star->GetTileX(), star->GetTileY());
        if (static_cast<uint32_t>(away) < static_cast<uint32_t>(distance) &&
            static_cast<double>(away) > 0.7 * static_cast<double>(distance)) {
            return star;
        }
    }
    return nullptr;
}

void classCivilization::ReplaceShipTypeInBuildQueues(classShipTypes* oldDesign, classShipTypes* newDesign,
                                                     int32_t mode) {
    const bool human = slotIndex == g_currentPlayer;
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        if (colony.hasStarport == 0 || !colony.IsBuildingDesign(oldDesign)) {
            return;
        }
        colony.BuildShip(newDesign, mode);
        // The map view is told after the order has changed, and just for the current player's
        // colonies.
        if (human && colony.planet != nullptr) {
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, colony.planet);
        }
    });
}

// Counts starbases, not ships in general, and leaves out those tied to a resource or a crystal. A
// nonzero excludeMobile drops mobile starbases too.
int32_t classCivilization::CountOwnShipsAt(int32_t sectorKey, int32_t excludeMobile) const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (auto [it, end] = mapper->GetStarbasesInSector(sectorKey); it != end; ++it) {
        const auto* base = static_cast<const classStarShip*>(it->second);
        const classStarbase* record = base->GetStarbase();
        if (base->GetOwner() != slotIndex || base->IsDestroyed() || record == nullptr || record->pResource != nullptr ||
            record->pCrystal != nullptr) {
            continue;
        }
        if (excludeMobile != 0 && base->IsMobileStarbase(true)) {
            continue;
        }
        ++count;
    }
    return count;
}

void classCivilization::ReassignRallyPoint(XRObject* oldPoint, XRObject* newPoint) {
    classGalaxy* galaxy = GetGalaxy();
    // A null old point has to be refused: it would match every active ship that has no rally
    // point, and the loop would clear their orders.
    if (galaxy == nullptr || oldPoint == nullptr) {
        return;
    }
    int32_t outOfRange = 0;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->IsDestroyed() || ship->GetOwner() != slotIndex || !ship->IsActive() || ship->IsStarbase() ||
            ship->pTargetRallyPoint != oldPoint) {
            continue;
        }
        // Orders are cleared before the new point is tested, so a ship that cannot reach it loses
        // its old course as well and is merely counted.
        ship->ClearOrders(1);
        if (newPoint == nullptr) {
            continue; // sent to no rally point: the ship only stops, and nothing is out of range
        }
        if (ship->IsPositionInRange(static_cast<int32_t>(newPoint->GetPosition().x),
                                    static_cast<int32_t>(newPoint->GetPosition().y), false)) {
            ship->SetDestination(newPoint->GetPosition(), false);
            ship->pTargetRallyPoint = newPoint;
            ship->bAIMove = 1;
        } else {
            ++outOfRange;
        }
    }
    // One message after the loop reports the total, instead of one message for each ship left
    // behind.
    if (outOfRange > 0) {
        std::string text;
        FormatString(text, GameString("ErrorMessages", "RallyPointOutOfRange"), outOfRange);
        PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(), text, std::string(), false, -1.0f, -1.0f, 0.0f);
    }
}
