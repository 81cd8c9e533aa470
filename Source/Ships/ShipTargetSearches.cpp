// Searches the computer players' orders and the automatic modes pick their targets with: enemy
// ships to attack (in the own sector, to engage, anywhere), planets to invade, enemy starbases,
// the nearest ship of a civilization, troop transports to escort, asteroid fields and mining bases
// for a space truck's work, and the way home to the nearest own colony. Each search only reads,
// and answers null when nothing qualifies.
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/MiningBaseModule.h"
#include "Ships/Fleet.h"
#include "Ships/Starbase.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// War is tested by equality with this value; the search for a ship to engage uses a wider limit
// instead.
constexpr int32_t kSearchRelationWar = 1;
// The transport searches answer null for every other mode.
constexpr int32_t kEscortMode = 1;

// Every ship of the galaxy's list, in list order.
template <class Visit> void ForEachListedShip(Visit visit) {
    // Without a galaxy nothing is visited. The next ship is read after the visit, so a visitor
    // must not remove the ship it is given.
    const classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship = galaxy != nullptr ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        visit(*ship);
    }
}

uint32_t SearchDistance(const XRObject& from, const XRObject& to) {
    // The larger of the two tile offsets, so a diagonal step costs the same as a straight one:
    // offsets of 3 and -7 make 7.
    return static_cast<uint32_t>(
        std::max(std::abs(from.GetTileX() - to.GetTileX()), std::abs(from.GetTileY() - to.GetTileY())));
}

bool OwnerAtWarWith(const classStarShip& ship, int32_t other) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* owner = galaxy != nullptr ? galaxy->GetCivilization(ship.GetOwner()) : nullptr;
    // The slot is checked before the relation is read, because an unowned ship has -1 as its
    // owner.
    return owner != nullptr && other >= 0 && other < kMaxCivs && owner->GetRelation(other) == kSearchRelationWar;
}

// An own troop or spore carrier that is alive, orbits nothing and carries no weapons.
bool IsEscortableTransport(const classStarShip& searcher, const classStarShip& candidate) {
    // The attack asked for is the full one, with modules and the troop law's bonus, so a carrier
    // that gains attack from the law no longer qualifies.
    return candidate.GetOwner() == searcher.GetOwner() && !candidate.IsDestroyed() && candidate.CanInvade() &&
           candidate.pOrbitPlanet == nullptr && candidate.GetAttack(-1) == 0;
}

// The nearest transport among the candidates; a fleet member counts at twice its distance.
template <class Each> classStarShip* NearestTransport(const classStarShip& searcher, Each each) {
    // The caller supplies the walk and this function the choice, so the sector and the galaxy
    // search score alike. A fleet member 6 tiles away scores 12 and loses to a lone transport at
    // 11.
    classStarShip* best = nullptr;
    uint32_t bestScore = std::numeric_limits<uint32_t>::max();
    each([&](classStarShip& candidate) {
        if (&candidate == &searcher || !IsEscortableTransport(searcher, candidate)) {
            return;
        }
        uint32_t score = SearchDistance(searcher, candidate);
        if (candidate.IsInFleet()) {
            score *= 2;
        }
        // On equal scores the transport visited first stays chosen.
        if (best == nullptr || score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    });
    return best;
}

// The flag bits the enemy-ship searches take from their callers.
constexpr uint32_t kSearchStrengthFilter = 1u << 0;
// Adds a small random number to the score, so repeated searches may answer differently.
constexpr uint32_t kSearchJitter = 1u << 3;
constexpr uint32_t kSearchPreferPrey = 1u << 4;
constexpr uint32_t kSearchSectorRestriction = 1u << 8;
constexpr uint32_t kSearchStarbasesOnly = 1u << 12;
constexpr uint32_t kSearchWithin48 = 1u << 16;
constexpr uint32_t kSearchHomeSectorsOnly = 1u << 20;
constexpr uint32_t kSearchNear = 48;
constexpr int32_t kStarbaseAttackCheckIntelligence = 50;
constexpr int32_t kPreferPreyIntelligence = 40;

// The draw is made unsigned so that the remainders taken from it are never negative.
uint32_t SearchDraw() {
    return static_cast<uint32_t>(RuntimeRand());
}

uint32_t Truncated(uint32_t value, double factor) {
    // The fraction is dropped, so small scores fall together: with a factor of 0.33, 1 and 2 both
    // become 0 and 10 becomes 3.
    return static_cast<uint32_t>(static_cast<double>(value) * factor);
}

uint32_t NonNegative(int64_t value) {
    // A negative sum counts as 0; cast directly to unsigned it would turn into a huge strength.
    return value > 0 ? static_cast<uint32_t>(std::min<int64_t>(value, std::numeric_limits<uint32_t>::max())) : 0u;
}

// A fleet stands for its members: a candidate is a living fleet or a ship in no fleet.
bool PassesCandidateRule(const classStarShip& candidate) {
    // Members are passed over because their fleet is weighed in their place; weighing both would
    // count the same ships twice.
    return candidate.IsDestroyed() == 0 && (candidate.IsFleet() || candidate.GetFleetID() == -1);
}

// The defence of the planet a candidate orbits: a combined defender made for the question counts
// factor x (its hit points + its damage) and is gone at once; a defending ship counts as the
// search weighs it; 0 without a defender.
template <class Weigh> uint32_t OrbitDefence(const classStarShip& candidate, double factor, Weigh weigh) {
    classPlanet* planet = candidate.pOrbitPlanet;
    if (planet == nullptr) {
        return 0;
    }
    classStarShip* defender = nullptr;
    // A true answer means the defender was made for this call and belongs to the caller. Its hit
    // points must be read before it is released, and it must not be used afterwards.
    if (planet->GetOrbitalDefender(defender, 1)) {
        const int64_t hitPoints = static_cast<int64_t>(defender->CalcMaxHitPoints()) + defender->nDamage;
        classPlanet::ReleaseCombinedDefender(defender);
        return NonNegative(static_cast<int64_t>(factor * static_cast<double>(hitPoints)));
    }
    // Here the defender is a real ship that must not be released, or null when the planet has
    // none.
    return defender != nullptr ? weigh(*defender) : 0u;
}

// UpdateHitPoints rewrites the ship's hit points, which is why the ship is not const. A defence of
// 10, an attack of 20 and 40 hit points at a factor of 1.25 make 80.
uint32_t StrengthOf(classStarShip& ship, double hitPointFactor) {
    const double sum = static_cast<double>(ship.GetDefense(-1)) + static_cast<double>(ship.GetAttack(-1)) +
                       hitPointFactor * static_cast<double>(ship.UpdateHitPoints());
    return sum > 0.0 ? static_cast<uint32_t>(sum) : 0u;
}

uint32_t MemberCount(classStarShip* fleet) {
    // The cast gives null both for a null pointer and for a ship that is no fleet, and either
    // counts as 0 members.
    const auto* asFleet = dynamic_cast<const CFleet*>(fleet);
    return asFleet != nullptr ? asFleet->GetMemberCount() : 0u;
}

int32_t StarbaseValue(const classStarShip& ship, bool attack) {
    const classStarbase* base = ship.GetStarbase();
    if (base == nullptr) {
        return 0;
    }
    return attack ? base->GetStarbaseAttackValue() : base->GetStarbaseDefenseValue();
}

// The enemy weighed against the searcher as the sector searches weigh them: the target's
// strength T (its fleet's, a troop-carrying searcher's fleet counts it five times, the orbit's
// defence when greater) against the searcher's own O. Answers false when the candidate is to be
// skipped for its speed as a freighter on a route.
struct SectorStrength {
    uint32_t target = 0;
    uint32_t own = 0;
};

// Both sides are recounted on each call, so their stored hit points may change during a search.
bool WeighInSector(classStarShip& searcher, classStarShip& candidate, SectorStrength& out) {
    const uint32_t orbit =
        OrbitDefence(candidate, 0.8, [](classStarShip& defender) { return StrengthOf(defender, 1.0); });
    // A freighter on a route that is at least as fast as the searcher cannot be caught up with.
    // The answer comes before out is written, so the caller must not use the strengths then.
    if (candidate.IsOnTradeRoute() && candidate.nTotalMoves >= searcher.nTotalMoves) {
        return false;
    }
    classStarShip* targetFleet = candidate.GetFleet();
    // The target's hit points weigh a quarter more than the searcher's own: two equal ships with a
    // defence of 10, an attack of 20 and 40 hit points are held as 80 against 70.
    uint32_t target = StrengthOf(targetFleet != nullptr ? *targetFleet : candidate, 1.25);
    uint32_t own = NonNegative(static_cast<int64_t>(searcher.GetDefense(-1)) + searcher.GetAttack(-1) +
                               searcher.CalcMaxHitPoints());
    if (classStarShip* fleet = searcher.GetFleet()) {
        // The fleet's strength replaces the ship's own figure and is not added to it. Each member
        // counts 3 more.
        own = StrengthOf(*fleet, 1.0) + 3u * MemberCount(fleet);
        if (fleet->HasAbility(kShipAbilityTroops) != 0) {
            // A fleet with troops sees a target of 80 as 400, so it takes on far weaker enemies
            // than a plain war fleet does.
            target *= 5u;
        }
    }
    // The orbit's defence is taken as it is, without the fivefold weight, and counts only when it
    // is the larger of the two.
    out.target = std::max(target, orbit);
    out.own = own;
    return true;
}

// The preference for troop carriers and constructors that few own ships chase yet.
uint32_t PreferPrey(const classStarShip& candidate, int32_t ownSlot, uint32_t score, double troops,
                    double constructor) {
    // An owner outside the slot range has no count to read and is treated as having no chasers.
    const int32_t chasers =
        ownSlot >= 0 && ownSlot < kMaxCivs ? candidate.anTargetedBy[static_cast<size_t>(ownSlot)] : 0;
    // Lower scores win, so a factor below 1 draws the searcher in: 20 at a factor of 0.25 becomes
    // 5. A carrier that also constructs gets both factors, and 5 at 0.6 becomes 3.
    if (candidate.HasAbility(kShipAbilityTroops) != 0 && chasers < 5) {
        score = Truncated(score, troops);
    }
    if (candidate.HasAbility(kShipAbilityConstruct) != 0 && candidate.GetStarbase() == nullptr && chasers < 2) {
        score = Truncated(score, constructor);
    }
    return score;
}

std::vector<classStarShip*> ShipsInSectorOf(const classStarShip& ship) {
    // The ships are copied out first, so no iterator into the mapper is open while candidates are
    // weighed and combined defenders are made and released. Without a mapper the list is empty.
    std::vector<classStarShip*> found;
    if (const CSectorMapper* mapper = ship.GetSectorMapper()) {
        for (auto [it, end] = mapper->GetShipsInSector(ship.GetSectorKey()); it != end; ++it) {
            found.push_back(static_cast<classStarShip*>(it->second));
        }
    }
    return found;
}

} // namespace

classStarShip* classStarShip::FindEnemyStarbase() {
    classStarShip* best = nullptr;
    uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
    // The searcher's power is counted once, before the walk. A ship with no attack rates 0 and
    // finds nothing, since no rating lies below 1.5 times 0.
    const float power = GetPowerRating();
    ForEachListedShip([&](classStarShip& candidate) {
        // A searcher rated 8 considers only starbases rated below 12. The comparison is negated so
        // that a rating that is not a number is rejected as well. The cheap tests stand first and
        // spare most ships the rating.
        if (candidate.GetStarbase() == nullptr || candidate.IsDestroyed() ||
            !(candidate.GetPowerRating() < 1.5f * power) || !OwnerAtWarWith(*this, candidate.GetOwner()) ||
            !candidate.IsInOwnTerritoryRange(false)) {
            return;
        }
        const uint32_t distance = SearchDistance(*this, candidate);
        if (best == nullptr || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    });
    return best;
}

classStarShip* classStarShip::FindNearestShipOfCivilization(const classCivilization* civ, uint32_t limit) {
    if (civ == nullptr) {
        return nullptr;
    }
    classStarShip* best = nullptr;
    // Starting from the limit makes it exclusive: a ship exactly that far away is not found, and a
    // limit of 0 finds nothing.
    uint32_t bestDistance = limit;
    ForEachListedShip([&](classStarShip& candidate) {
        // The territory range is asked of the candidate, not of the searching ship.
        if (candidate.GetOwner() != civ->slotIndex || candidate.IsDestroyed() ||
            !candidate.IsInOwnTerritoryRange(false)) {
            return;
        }
        const uint32_t distance = SearchDistance(candidate, *this);
        if (distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    });
    return best;
}

classStarShip* classStarShip::FindTransportInSector(int32_t mode) {
    const CSectorMapper* mapper = GetSectorMapper();
    if (mode != kEscortMode || mapper == nullptr) {
        return nullptr;
    }
    return NearestTransport(*this, [&](auto visit) {
        // Only the ships of the searcher's own sector are offered; the scoring is left to
        // NearestTransport.
        for (auto [it, end] = mapper->GetShipsInSector(GetSectorKey()); it != end; ++it) {
            visit(*static_cast<classStarShip*>(it->second));
        }
    });
}

classStarShip* classStarShip::FindTransportInRange(int32_t mode) {
    if (mode != kEscortMode) {
        return nullptr;
    }
    return NearestTransport(*this, [&](auto visit) {
        ForEachListedShip([&](classStarShip& candidate) {
            // The transport test comes first so that the range is worked out only for ships that
            // could be chosen. NearestTransport repeats it and also drops the searcher itself.
            if (IsEscortableTransport(*this, candidate) &&
                IsTileInRange(candidate.GetTileX(), candidate.GetTileY(), true)) {
                visit(candidate);
            }
        });
    });
}

// Unlike the searches this changes the ship: it sets the target planet and lays a new path. A ship
// already in orbit is left as it is.
void ReturnToNearestColony(classStarShip* ship) {
    const classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr || ship->pOrbitPlanet != nullptr) {
        return;
    }
    classPlanet* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const classColony* colony : galaxy->colonies) {
        classPlanet* planet = colony != nullptr && colony->owner == ship->GetOwner() ? colony->planet : nullptr;
        // A colony with a full orbit is passed over, so a farther one with a free slot is chosen
        // instead.
        if (planet == nullptr || planet->CountFreeOrbitSlots() < 1) {
            continue;
        }
        const float distance = ship->GetDistanceToPoint(planet->GetPosition(), kMetricEuclidean);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = planet;
            nearestDistance = distance;
        }
    }
    // With no colony to go to, the ship keeps its old target and path.
    if (nearest == nullptr) {
        return;
    }
    ship->pTargetPlanet = nearest;
    // The old path is cleared before a new one is laid. A ship already on the planet's tile gets
    // the target alone, with no path.
    ship->ClearPath(true);
    if (ship->GetTileX() != nearest->GetTileX() || ship->GetTileY() != nearest->GetTileY()) {
        ship->HeadForTile(nearest->GetTileX(), nearest->GetTileY());
    }
}

// --- enemy ships and planets to invade

// The sector's enemy at war nearest to the ship, starbases and orbiting ships counting a third of
// their distance.
classStarShip* classStarShip::FindEnemyShipInSector(uint32_t flags) {
    classCivilization* owner = OwnerCivilization();
    if (owner == nullptr) {
        return nullptr;
    }
    const int32_t own = GetOwner();
    classStarShip* best = nullptr;
    // The lowest score wins. The start value is not compared, because the first ship that passes
    // is taken whatever it scores.
    uint32_t bestScore = 0;
    for (classStarShip* candidate : ShipsInSectorOf(*this)) {
        const int32_t other = candidate->GetOwner();
        // An inactive ship qualifies only while it orbits a planet. The tests that need no search
        // come first, then the range and whether the attack is allowed.
        if (candidate == this || !PassesCandidateRule(*candidate) || other == own || other < 0 ||
            owner->GetRelation(other) != kSearchRelationWar ||
            (!candidate->IsActive() && candidate->pOrbitPlanet == nullptr) ||
            !IsTileInRange(candidate->GetTileX(), candidate->GetTileY(), true) || IsAttackAllowed(candidate, 1) == 0) {
            continue;
        }
        const uint32_t distance = SearchDistance(*this, *candidate);
        uint32_t score = distance;
        if ((flags & kSearchStrengthFilter) != 0) {
            // An enemy more than one move faster and 11 or more tiles away is given up as too
            // quick: a ship with 5 moves drops one with 7, unless that one is in orbit.
            if (candidate->nTotalMoves > nTotalMoves + 1 && candidate->pOrbitPlanet == nullptr && distance >= 11) {
                continue;
            }
            SectorStrength strength;
            if (!WeighInSector(*this, *candidate, strength)) {
                continue;
            }
            // The enemy may be up to twice as strong: against an own strength of 70 a target of
            // 140 stays and 141 is dropped. Starbases are exempt and get the next test instead.
            if (2u * strength.own < strength.target && candidate->GetStarbase() == nullptr) {
                continue;
            }
            // Only players above 50 make this check; the others go for a starbase however strong
            // its attack. Twice the ship's own attack must reach the base's attack value.
            if (owner->intelligence > kStarbaseAttackCheckIntelligence && candidate->GetStarbase() != nullptr &&
                2 * GetAttack(-1) < StarbaseValue(*candidate, true)) {
                continue;
            }
        }
        if ((flags & kSearchJitter) != 0 &&
            !(candidate->GetStarbase() != nullptr && candidate->pOrbitPlanet != nullptr)) {
            // Adds 0 to 5 tiles. Only a starbase in orbit is left out of the draw.
            score += SearchDraw() % 6u;
        }
        if ((flags & kSearchPreferPrey) != 0 && owner->intelligence > kPreferPreyIntelligence) {
            score = PreferPrey(*candidate, own, score, 0.25, 0.6);
        }
        if (candidate->IsStarbase() || candidate->pOrbitPlanet != nullptr) {
            // This comes after the draw and the prey factor, so it shrinks them too: a distance of
            // 9 with 5 drawn makes 14, and a third of that is 4.
            score = Truncated(score, 0.33);
        }
        if (best == nullptr || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

// An enemy not friendlier than neutral to engage: first in the ship's sector, then, for the most
// intelligent players only, anywhere in the galaxy.
classStarShip* classStarShip::FindEnemyShipToEngage(uint32_t flags) {
    classCivilization* owner = OwnerCivilization();
    if (owner == nullptr) {
        return nullptr;
    }
    const int32_t own = GetOwner();
    classStarShip* best = nullptr;
    uint32_t bestScore = 0;
    // Both passes share these rules and the same best score.
    auto consider = [&](classStarShip* candidate) {
        const int32_t other = candidate->GetOwner();
        // Relations up to 5 are accepted here, where the sector search above asks for war. The
        // flag for starbases is also read only here and in the galaxy-wide search.
        if (candidate == this || !PassesCandidateRule(*candidate) || other == own || other < 0 ||
            owner->GetRelation(other) > 5 || (!candidate->IsActive() && candidate->pOrbitPlanet == nullptr) ||
            ((flags & kSearchStarbasesOnly) != 0 && !candidate->IsStarbase()) ||
            !IsTileInRange(candidate->GetTileX(), candidate->GetTileY(), true) || IsAttackAllowed(candidate, 1) == 0) {
            return;
        }
        const bool starbase = candidate->IsStarbase();
        uint32_t score = SearchDistance(*this, *candidate);
        if ((flags & kSearchStrengthFilter) != 0) {
            SectorStrength strength;
            if (!WeighInSector(*this, *candidate, strength)) {
                return;
            }
            // Stricter than the sector search: with an own strength of 100 a target of 120 stays
            // and 121 is dropped. Starbases are exempt.
            if (static_cast<double>(strength.target) > 1.2 * static_cast<double>(strength.own) && !starbase) {
                return;
            }
            // The base's attack and defence values together may be at most 2.5 times the ship's
            // own defence and attack; the strength of its fleet is not counted here.
            if (owner->intelligence > kPreferPreyIntelligence && starbase &&
                static_cast<double>(StarbaseValue(*candidate, true) + StarbaseValue(*candidate, false)) >
                    2.5 * (static_cast<double>(GetDefense(-1)) + GetAttack(-1))) {
                return;
            }
        }
        if ((flags & kSearchJitter) != 0 && !starbase) {
            // Adds 0 to 9 tiles, a wider spread than in the sector search, and no starbase takes
            // part.
            score += SearchDraw() % 10u;
        }
        if ((flags & kSearchPreferPrey) != 0 && owner->intelligence > kPreferPreyIntelligence) {
            score = PreferPrey(*candidate, own, score, 0.25, 0.6);
        }
        if (starbase) {
            score = Truncated(score, 0.25);
        }
        if (best == nullptr || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    };
    for (classStarShip* candidate : ShipsInSectorOf(*this)) {
        consider(candidate);
    }
    // The second pass runs only when the sector gave nothing, and from an intelligence of 80 up.
    // The candidates must still be in the ship's range.
    if (best == nullptr && owner->intelligence > 79) {
        ForEachListedShip([&](classStarShip& candidate) { consider(&candidate); });
    }
    return best;
}

namespace {

// The strength rule of the galaxy-wide search; false when the candidate is skipped.
bool PassesWideStrengthRule(classStarShip& searcher, classStarShip& candidate, const classCivilization& owner,
                            uint32_t distance) {
    const bool orbits = candidate.pOrbitPlanet != nullptr;
    // An enemy three or more moves faster and over 10 tiles away is given up, unless it orbits a
    // planet.
    if (candidate.nTotalMoves > searcher.nTotalMoves + 2 && !orbits && distance > 10) {
        return false;
    }
    // A faster trade ship is worth trying only when it stands on the searcher's own tile or is
    // held in orbit.
    if (candidate.nTotalMoves > searcher.nTotalMoves && !orbits && candidate.HasAbility(kShipAbilityTrade) != 0 &&
        distance != 0) {
        return false;
    }
    // For a defending ship the stored ratings are used as they are and only its hit points are
    // recounted. A combined defender counts three quarters of its hit points and damage.
    const uint32_t orbit = OrbitDefence(candidate, 0.75, [](classStarShip& defender) {
        const uint32_t sum = NonNegative(static_cast<int64_t>(defender.nTotalDefenseRating) +
                                         defender.nTotalAttackRating + defender.UpdateHitPoints());
        return sum > 1000u ? 1u : sum;
    });
    if (candidate.IsOnTradeRoute() && candidate.nTotalMoves >= searcher.nTotalMoves) {
        return false;
    }
    uint32_t target = 0;
    // A fleet's ratings are recounted and stored anew, starbase assistance included. A single ship
    // is judged by the ratings stored at its last count.
    if (candidate.IsFleet()) {
        target = NonNegative(static_cast<int64_t>(candidate.UpdateHitPoints()) + candidate.CalcTotalDefenseRating() +
                             candidate.CalcTotalAttackRating());
    } else {
        target = NonNegative(static_cast<int64_t>(candidate.nTotalAttackRating) + candidate.nTotalDefenseRating +
                             candidate.CalcMaxHitPoints());
        target = target > 1000u ? 0u : target;
    }
    target = std::max(target, orbit);
    uint32_t own = NonNegative(static_cast<int64_t>(searcher.nTotalAttackRating) + searcher.GetDefense(-1) +
                               searcher.CalcMaxHitPoints());
    classStarShip* fleet = searcher.GetFleet();
    // A member is judged by its fleet, with 5 more for each ship in it. The fleet's figures
    // replace the ship's own.
    if (fleet != nullptr && !searcher.IsFleet()) {
        own = NonNegative(static_cast<int64_t>(fleet->nTotalAttackRating) + fleet->nTotalDefenseRating +
                          fleet->UpdateHitPoints() + 5 * static_cast<int64_t>(MemberCount(fleet)));
    }
    // Troops in the fleet triple the target's strength, so the fleet looks for weaker enemies.
    // This also covers the orbit's defence, which was merged in just before.
    if (fleet != nullptr && fleet->HasAbility(kShipAbilityTroops) != 0) {
        target *= 3u;
    }
    const bool starbase = candidate.IsStarbase();
    // For players above 40 a starbase's attack value may be at most twice the searcher's stored
    // attack rating.
    if (owner.intelligence > kPreferPreyIntelligence && starbase &&
        StarbaseValue(candidate, true) > 2 * searcher.nTotalAttackRating) {
        return false;
    }
    // A fleet defending a home sector sees an enemy outside orbit at half its strength and so
    // accepts one up to twice as strong as elsewhere.
    if (owner.IsHomeSector(candidate.GetSectorKey()) != 0 && !orbits && searcher.IsFleet()) {
        target /= 2u;
    }
    // A starbase that got this far passes whatever its strength. For other ships, an own strength
    // of 100 accepts a target of 175 and refuses 176.
    return starbase || !(static_cast<double>(target) > 1.75 * static_cast<double>(own));
}

// Which of the candidate's seen marks the galaxy-wide search weighs.
int32_t SeenMarkSlot(int32_t searcherOwner, const classStarShip& candidate) {
    return searcherOwner != 0 && candidate.pOrbitPlanet == nullptr ? 1 : 0;
}

} // namespace

// An enemy at war anywhere in the galaxy, weighed by distance, what the owner has seen and the
// flags; the list of enemy ships made once per mission pass serves when it is there.
classStarShip* classStarShip::FindEnemyShip(uint32_t flags) {
    classCivilization* owner = OwnerCivilization();
    if (owner == nullptr) {
        return nullptr;
    }
    const int32_t own = GetOwner();
    const int32_t ownSector = GetSectorKey();
    const classGalaxy* galaxy = GetGalaxy();
    classStarShip* best = nullptr;
    uint32_t bestScore = 0;
    // The flag and sector tests come before the strength rule, which may recount ratings and make
    // a combined defender, so most ships are dropped before that cost.
    auto consider = [&](classStarShip& candidate) {
        const int32_t other = candidate.GetOwner();
        if (!PassesCandidateRule(candidate) || other == own || other < 0) {
            return;
        }
        const uint32_t distance = SearchDistance(*this, candidate);
        const int32_t sector = candidate.GetSectorKey();
        if ((flags & kSearchStarbasesOnly) != 0 && !candidate.IsStarbase()) {
            return;
        }
        if ((flags & kSearchWithin48) != 0 && distance > kSearchNear) {
            return;
        }
        if ((flags & kSearchHomeSectorsOnly) != 0 && owner->IsHomeSector(sector) == 0) {
            return;
        }
        if ((flags & kSearchSectorRestriction) != 0) {
            // A ship standing in an invasion target sector that is no home sector looks only at
            // enemies in that same sector. From anywhere else the enemy's sector must be an
            // invasion target or a home sector.
            if (owner->IsInvasionTargetSector(ownSector) != 0 && ownSector != sector &&
                owner->IsHomeSector(ownSector) == 0) {
                return;
            }
            if (owner->IsInvasionTargetSector(sector) == 0 && owner->IsHomeSector(sector) == 0) {
                return;
            }
        }
        const classCivilization* enemy = galaxy != nullptr ? galaxy->GetCivilization(other) : nullptr;
        // This reads the enemy's relation to the owner, and a later test reads the owner's
        // relation to the enemy. Both must be at war.
        if (enemy == nullptr || enemy->GetRelation(own) != kSearchRelationWar || IsAttackAllowed(&candidate, 1) == 0) {
            return;
        }
        // Up to an intelligence of 80 the owner must have explored the candidate's system.
        // Starbases are exempt.
        if (owner->intelligence <= 80 && owner->IsSystemExplored(&candidate) == 0 && !candidate.IsStarbase()) {
            return;
        }
        if ((flags & kSearchStrengthFilter) != 0 && !PassesWideStrengthRule(*this, candidate, *owner, distance)) {
            return;
        }
        // This stands after the strength rule, which may have recounted the candidate's hit
        // points, so a ship found to have none left is dropped here.
        if (candidate.GetOwner() == own || candidate.IsDestroyed() != 0 ||
            (!candidate.IsActive() && candidate.pOrbitPlanet == nullptr) ||
            !IsPositionInRange(static_cast<int32_t>(candidate.GetPosition().x),
                               static_cast<int32_t>(candidate.GetPosition().y), true) ||
            candidate.nHitPoints <= 0 || owner->GetRelation(other) != kSearchRelationWar) {
            return;
        }
        // The factors follow one another, each cut to a whole number: a distance of 20 without the
        // seen mark becomes 30, a troop carrier preferred at 0.8 makes it 24, and being faster
        // than the searcher doubles that to 48.
        uint32_t score = distance;
        if (candidate.GetExploredBy(SeenMarkSlot(own, candidate)) == 0) {
            score = Truncated(score, 1.5);
        }
        const bool starbase = candidate.IsStarbase();
        // Starbases and ships that can invade keep their exact score; the others get 0 to 5 more.
        if ((flags & kSearchJitter) != 0 && !starbase && !candidate.CanInvade()) {
            score += SearchDraw() % 6u;
        }
        if ((flags & kSearchPreferPrey) != 0 && owner->intelligence > kPreferPreyIntelligence) {
            score = PreferPrey(candidate, own, score, 0.8, 0.9);
        }
        if (starbase) {
            score = Truncated(score, 0.7);
        }
        if (candidate.nTotalMoves > nTotalMoves && candidate.pOrbitPlanet == nullptr) {
            score *= 2u;
        }
        if (best == nullptr || score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    };
    if (const std::vector<classStarShip*>* listed = owner->EnemyShipCandidates()) {
        // Each entry is dereferenced untested, so the list must hold no null pointer. Its ships
        // still pass through all the rules above, as the walk over the galaxy's list does.
        for (classStarShip* candidate : *listed) {
            consider(*candidate);
        }
    } else {
        ForEachListedShip(consider);
    }
    return best;
}

// The nearest undefended planet of an enemy at war in range that fewer than three own troop ships
// head for, judged safe by the owner's planners or chosen on a draw.
classPlanet* classStarShip::FindPlanetToInvade() {
    classCivilization* owner = OwnerCivilization();
    const classGalaxy* galaxy = GetGalaxy();
    if (owner == nullptr || galaxy == nullptr) {
        return nullptr;
    }
    const int32_t own = GetOwner();
    classPlanet* best = nullptr;
    uint32_t bestDistance = 0;
    // The count is held to kMaxPlanets so that the index stays within the planet table.
    for (int32_t id = 0; id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || !planet->IsActive() || planet->HasDefenses() != 0) {
            continue;
        }
        const int32_t other = planet->GetOwner();
        if (other < 0 || other == own || owner->GetRelation(other) != kSearchRelationWar ||
            planet->troopShipsHeading[static_cast<size_t>(own)] >= 3 ||
            !IsTileInRange(planet->GetTileX(), planet->GetTileY(), true)) {
            continue;
        }
        // A planet the planners reject is taken only on a draw above 300. With an intelligence of
        // 100 the draw runs from 0 to 399, so 99 values in 400 accept it; with 0 or 1 no value
        // does. The draw is made anew for each planet, so repeated calls can differ.
        if (owner->IsPlanetSafeToColonize(planet) == 0 &&
            SearchDraw() % static_cast<uint32_t>(std::max(owner->intelligence, 0) + 300) <= 300u) {
            continue;
        }
        const uint32_t distance = SearchDistance(*this, *planet);
        if (best == nullptr || distance < bestDistance) {
            best = planet;
            bestDistance = distance;
        }
    }
    return best;
}

// Marks the ships and planets in the ship's sector as explored by its owner. A ship without a
// valid owner marks nothing.
void classStarShip::MarkSectorExplored() {
    const CSectorMapper* mapper = GetSectorMapper();
    const int32_t owner = GetOwner();
    if (mapper == nullptr || owner < 0 || owner >= kMaxCivs) {
        return;
    }
    for (auto [it, end] = mapper->GetShipsInSector(GetSectorKey()); it != end; ++it) {
        it->second->SetExploredBy(owner, 1);
    }
    for (auto [it, end] = mapper->GetPlanetsInSector(GetSectorKey()); it != end; ++it) {
        it->second->SetExploredBy(owner, 1);
    }
}

namespace {
// The owner's planets in planet number order.
std::vector<const classPlanet*> PlanetsOfOwner(const classGalaxy* galaxy, int32_t owner) {
    std::vector<const classPlanet*> owned;
    // The galaxy is tested inside the loop condition, so without one the list comes back empty.
    for (int32_t id = 0; galaxy != nullptr && id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == owner) {
            owned.push_back(planet);
        }
    }
    return owned;
}

// The nearest of the planets (Chebyshev tiles); the first in the list on a tie.
const classPlanet* NearestOf(const XRObject& object, const std::vector<const classPlanet*>& planets) {
    // An empty list gives null, which the search for asteroid fields uses to tell that the owner
    // has no planet.
    const classPlanet* nearest = nullptr;
    int32_t best = 0;
    for (const classPlanet* planet : planets) {
        const int32_t distance = object.GetDistanceTo(planet, kMetricChebyshev);
        if (nearest == nullptr || distance < best) {
            nearest = planet;
            best = distance;
        }
    }
    return nearest;
}
} // namespace

const classPlanet* NearestPlanetOfOwner(const XRObject& object, int32_t owner) {
    // The planets are gathered anew on each call. A caller with many objects should gather them
    // once and use NearestOf, as the search for asteroid fields does.
    return NearestOf(object, PlanetsOfOwner(GetGalaxy(), owner));
}

namespace {
constexpr uint32_t kIndustrialMiningModule = 4;

bool ObjectInRange(const classStarShip& ship, const XRObject& object) {
    // Range is asked for the object's position, with its fractions cut, and not for its tile.
    return ship.IsPositionInRange(static_cast<int32_t>(object.GetPosition().x),
                                  static_cast<int32_t>(object.GetPosition().y), false);
}

bool MarkedBy(int32_t mark, int32_t owner) {
    return owner >= 0 && owner < kMaxCivs && mark != 0;
}

// Which asteroid field indices some ship works on (classGalaxy::IsAsteroidFieldTargeted for every
// field), from one walk of the ships instead of one walk per field.
std::vector<bool> TargetedAsteroidFields(const classGalaxy& galaxy) {
    // A negative count is raised to 0 first, since as a size it would become enormous.
    std::vector<bool> targeted(static_cast<size_t>(std::max(galaxy.asteroidFieldCount, 0)), false);
    for (const classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        const int32_t target = ship->GetConstructionTargetID();
        // A ship's construction target may lie outside the field numbers; such a target marks
        // nothing.
        if (target >= 0 && target < galaxy.asteroidFieldCount) {
            targeted[static_cast<size_t>(target)] = true;
        }
    }
    return targeted;
}

bool IsTargeted(const std::vector<bool>& targeted, int32_t index) {
    // An index outside the list counts as not worked on, so callers need no check of their own.
    return index >= 0 && static_cast<size_t>(index) < targeted.size() && targeted[static_cast<size_t>(index)];
}
} // namespace

CAsteroidField* classStarShip::FindAsteroidFieldToImprove(int32_t tileCheck, int32_t weighting) {
    classGalaxy* galaxy = GetGalaxy();
    const CSectorMapper* mapper = GetSectorMapper();
    // The mapper is required only for the tile check; without that check the search goes on and
    // skips the look for foreign ships.
    if (galaxy == nullptr || (mapper == nullptr && tileCheck != 0)) {
        return nullptr;
    }
    const CAsteroidFieldMiningBaseModule* industrial = galaxy->GetMiningBaseModule(kIndustrialMiningModule);
    const int32_t bonus = industrial ? industrial->GetBonus() : 0;
    const int32_t owner = GetOwner();
    CAsteroidField* chosen = nullptr;
    float bestScore = 0.0f;
    float bestDistance = 0.0f;
    // The owner's planets and the fields being worked are gathered once for every field.
    const std::vector<const classPlanet*> ownPlanets =
        weighting != 0 ? PlanetsOfOwner(galaxy, owner) : std::vector<const classPlanet*>{};
    const std::vector<bool> targeted = TargetedAsteroidFields(*galaxy);
    for (int32_t index = 0; index < std::min(galaxy->asteroidFieldCount, kMaxAsteroidFields); ++index) {
        CAsteroidField* field = galaxy->GetAsteroidField(index);
        if (field == nullptr || field->IsDestroyed() || !field->CanBeMinedBy(owner)) {
            continue;
        }
        // A field is kept only when the mapper names that very field for its tile.
        if (tileCheck != 0 && mapper->GetAsteroidFieldInTile(field->GetTileX(), field->GetTileY()) != field) {
            continue;
        }
        int32_t n = 1;
        // Foreign ships are looked for only at fields on the ship's own or a neighbouring tile;
        // farther fields are judged without that.
        if (mapper != nullptr && GetDistanceTo(field, kMetricChebyshev) <= 1 &&
            mapper->FindForeignShipAt(this, field->GetPosition(), n, 0) != nullptr) {
            continue;
        }
        if (!ObjectInRange(*this, *field) || MarkedBy(field->GetWorkMark(owner), owner)) {
            continue;
        }
        const classPlanet* planet = nullptr;
        if (weighting != 0) {
            const int32_t zone = ZoneOwnerAt(field->GetTileX(), field->GetTileY());
            planet = NearestOf(*field, ownPlanets);
            // The field must lie in the owner's zone or in nobody's, and the owner must have at
            // least one planet to measure from.
            if ((zone != -1 && zone != owner) || planet == nullptr) {
                continue;
            }
        }
        if (IsTargeted(targeted, field->GetId())) {
            continue;
        }
        const float distance = GetDistanceTo(field);
        // Without weighting the nearest field is chosen and the module's bonus plays no part.
        if (weighting == 0) {
            if (chosen == nullptr || distance < bestDistance) {
                chosen = field;
                bestDistance = distance;
            }
            continue;
        }
        // The first tile from the planet is free, so a field next to it loses nothing.
        const int32_t away = std::max(field->GetDistanceTo(planet, kMetricChebyshev) - 1, 0);
        // Each further tile costs a tenth of the bonus, down to at least 1: a bonus of 25 with the
        // planet 4 tiles away leaves 25 * 0.7, cut to 17. At a ship distance of 5 that scores 3.4.
        const int32_t weighed = static_cast<int32_t>(std::max(static_cast<float>(bonus) * (1.0f - 0.1f * away), 1.0f));
        // A field at distance 0 takes the full value, which also avoids a division by zero.
        const float score = distance > 0.0f ? static_cast<float>(weighed) / distance : static_cast<float>(weighed);
        // Scores within 0.0001 of each other count as equal, and the nearer field wins. Exact
        // comparison would let rounding decide between them.
        if (chosen == nullptr || score > bestScore + 0.0001f ||
            (std::fabs(score - bestScore) <= 0.0001f && distance < bestDistance)) {
            chosen = field;
            bestScore = score;
            bestDistance = distance;
        }
    }
    return chosen;
}

CAsteroidFieldMiningBase* classStarShip::FindMiningBaseToUpgrade(int32_t upgradableOnly, int32_t job) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    const int32_t owner = GetOwner();
    CAsteroidFieldMiningBase* chosen = nullptr;
    uint32_t bestScore = 0;
    float bestDistance = 0.0f;
    // The worked fields from one walk of the ships, not one walk per base.
    const std::vector<bool> targeted = TargetedAsteroidFields(*galaxy);
    for (int32_t index = 0; index < std::min(galaxy->asteroidFieldCount, kMaxAsteroidFields); ++index) {
        CAsteroidFieldMiningBase* base = galaxy->GetMiningBase(index);
        if (base == nullptr || base->IsDestroyed()) {
            continue;
        }
        const bool worked = IsTargeted(targeted, base->GetAsteroidFieldId());
        // A base that is being worked on is ruled out by the list, so the base itself is asked
        // only about the rest of its conditions.
        if (upgradableOnly != 0 && (worked || !base->CanUpgradeUnworked(0))) {
            continue;
        }
        const float distance = GetDistanceTo(base);
        // Job 0 takes the nearest base at once. Range, work mark and ownership are tested only for
        // other jobs.
        if (job == 0) {
            if (chosen == nullptr || distance < bestDistance) {
                chosen = base;
                bestDistance = distance;
            }
            continue;
        }
        if (!ObjectInRange(*this, *base) || MarkedBy(base->GetWorkMark(owner), owner) || worked ||
            base->GetOwner() != owner) {
            continue;
        }
        uint32_t score = 0;
        if (const CAsteroidFieldMiningBaseModule* next = base->GetNextModule()) {
            // The score is the turns to build plus the turns to get there: 6 turns to build and a
            // distance of 17.5 at 5 moves make 6 + 17 / 5 = 9. A ship without moves gets the
            // highest score, which avoids dividing by zero.
            score = nTotalMoves == 0
                        ? std::numeric_limits<uint32_t>::max()
                        : static_cast<uint32_t>(next->turnsToComplete + static_cast<int32_t>(distance) / nTotalMoves);
        }
        // The fewest turns win and the nearer base breaks a tie, so a ship that cannot move,
        // scoring its upgradable bases all alike, settles on the nearest of them.
        if (chosen == nullptr || score < bestScore || (score == bestScore && distance < bestDistance)) {
            chosen = base;
            bestScore = score;
            bestDistance = distance;
        }
    }
    return chosen;
}
