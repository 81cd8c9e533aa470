// A civilization's abilities, ship counters, military might, statistics and ranks, ratings and
// the end-of-game summary records.
#include "Civs/Civilization.h"

#include "Civs/Treaty.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Marks a bonus record as a working trade good. StoreAbilityTotal counts only records of this
// kind, so LoseTradeGood can withdraw a good by changing the kind alone and leaving the rest of
// the record in place.
constexpr int32_t kTradeGoodBonusKind = 10;
// CountShipsByRole tests this mask after trade and troops but before comparing attack with
// defense, so one of these bits makes a ship special however well it is armed.
constexpr uint32_t kSpecialShipAbilities = kShipAbilityColony | kShipAbilityStealth | kShipAbilityDetectStealth |
                                           kShipAbilitySurvey | kShipAbilityDetonate | kShipAbilityMissile |
                                           kShipAbilityVampire | kShipAbilityHeal | kShipAbilityWraith |
                                           kShipAbilityAntiWraith | kShipAbilitySpaceTruck | kShipAbilitySpore;

// Guards the ability arrays: the getters answer 0 for an index outside them and the setters ignore
// it.
bool ValidAbility(int32_t index) {
    return index >= 0 && index < kAbilityCount;
}

// Whether a civilization counts in the ratings: it exists, lives and is not a minor race.
bool IsRated(const classCivilization* civ) {
    return IsLiving(civ) && civ->civType != kCivTypeMonsters;
}

// value x 100 / (sum + 1) x (humans + 1), the division unsigned; humans are the rated majors,
// counted in the same walk.
// Own as a percentage of the sum, times the major races plus one; worked out wide, so a might of
// tens of millions neither wraps nor overflows (the percentage of smaller figures is unchanged).
int32_t RatingOf(int32_t own, int64_t sum, int32_t humans) {
    // The added 1 keeps the divisor from being 0 when nobody has anything. With own 50, sum 199
    // and 3 majors the share is 5000 / 200 = 25 and the rating 25 x 4 = 100. The division
    // truncates before the multiplication, so a share below one percent rates 0 however many
    // majors there are.
    const int64_t share = static_cast<int64_t>(own) * 100 / (sum + 1);
    const int64_t rating = share * (humans + 1);
    // Clamped before narrowing, as a plain cast of a larger value would change it, possibly even
    // its sign.
    return static_cast<int32_t>(std::clamp<int64_t>(rating, INT32_MIN, INT32_MAX));
}

// The caller passes its own figure apart from valueOf, because the two may differ for the same
// civilization: see GetMilitaryStrengthRating. Each rated civilization adds to the sum, but only
// those of the major type raise the multiplier.
template <class Value> int32_t Rating(int32_t own, Value valueOf) {
    int64_t sum = 0;
    int32_t humans = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        if (IsRated(civ)) {
            sum += valueOf(*civ);
            humans += civ->civType == kCivTypeMajor ? 1 : 0;
        }
    }
    return RatingOf(own, sum, humans);
}

// A total rating: the value with the three assists of the starbases near the ship, truncated.
int32_t TotalRating(int32_t value, const std::array<float, 3>& assist) {
    // The fractions are added before the cut, so small assists can add up: 0.5 + 0.5 + 0.25 on a
    // value of 10 gives 11.25 and so 11, where truncating each assist first would give 10.
    return static_cast<int32_t>(assist[0] + assist[1] + assist[2] + static_cast<float>(value));
}

// A civilization's own military might as its rating counts it.
int32_t RatedMight(const classCivilization& civ) {
    // A might below 10 is rated as nothing: 9 becomes 0, while 10 stays 10.
    return civ.militaryMight < 10 ? 0 : civ.militaryMight;
}

} // namespace

int32_t classCivilization::GetInherentAbility(int32_t index) const {
    return ValidAbility(index) ? inherentAbilities[static_cast<size_t>(index)] : 0;
}

// Changes only the source value. GetAbilityBonus reads the cached total, so it doesn't see the
// change until RecalcAbility or RecalcAllAbilities has run; the same holds for SetAssignedAbility
// and AddAbilityBonus.
void classCivilization::SetInherentAbility(int32_t index, int32_t value) {
    if (ValidAbility(index)) {
        inherentAbilities[static_cast<size_t>(index)] = value;
    }
}

int32_t classCivilization::GetAssignedAbility(int32_t index) const {
    return ValidAbility(index) ? assignedAbilities[static_cast<size_t>(index)] : 0;
}

void classCivilization::SetAssignedAbility(int32_t index, int32_t value) {
    if (ValidAbility(index)) {
        assignedAbilities[static_cast<size_t>(index)] = value;
    }
}

// Answers the index it was given, not the new value, and does so even when the index is out of
// range and nothing was added.
int32_t classCivilization::AddAbilityBonus(int32_t index, int32_t delta) {
    if (index >= 0 && index < kAbilityCount) {
        assignedAbilities[static_cast<size_t>(index)] += delta;
    }
    return index;
}

// Empties both sources along with the cached totals, so the three agree without a recalculation.
// The trade good records are untouched and count again at the next one.
void classCivilization::ClearAbilities() {
    assignedAbilities.fill(0);
    abilityTotals.fill(0);
    inherentAbilities.fill(0);
}

namespace {

// What the slot's mining starbases on galactic resources add to each ability; the ship list is
// walked once for all of them.
std::array<int32_t, kAbilityCount> ResourceAbilityBonuses(int32_t slot) {
    std::array<int32_t, kAbilityCount> sums{};
    classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship = galaxy ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        const classStarbase* base = ship->GetStarbase();
        // A base without a resource isn't mining and adds nothing. The null test on the base has
        // to come before its pResource is read, since ordinary ships have no starbase part.
        if (ship->GetOwner() != slot || ship->IsDestroyed() || base == nullptr || base->pResource == nullptr) {
            continue;
        }
        for (int32_t index = 0; index < kAbilityCount; ++index) {
            sums[static_cast<size_t>(index)] += base->GetResourceAbilityBonus(index);
        }
    }
    return sums;
}

// The total of one ability: the race's and the assigned values, the working trade goods, the
// ruling party and the resources mined; cached and answered.
int32_t StoreAbilityTotal(classCivilization& civ, int32_t index, int32_t resourceBonus) {
    const size_t i = static_cast<size_t>(index);
    int32_t total = civ.inherentAbilities[i] + civ.assignedAbilities[i];
    for (const AbilityBonusRecord& record : civ.bonusRecords) {
        if (record.kind == kTradeGoodBonusKind && record.abilityIndex == index) {
            total += record.amount;
        }
    }
    total += civ.governmentRecord.GetPartyEffect(index);
    total += resourceBonus;
    civ.abilityTotals[i] = total;
    return total;
}

} // namespace

// Refreshing one ability costs the same walk over the ships as refreshing all of them, so
// RecalcAllAbilities is the better choice when several have changed.
int32_t classCivilization::RecalcAbility(int32_t index) {
    if (!ValidAbility(index)) {
        return 0;
    }
    return StoreAbilityTotal(*this, index, ResourceAbilityBonuses(slotIndex)[static_cast<size_t>(index)]);
}

void classCivilization::RecalcAllAbilities() {
    const std::array<int32_t, kAbilityCount> resources = ResourceAbilityBonuses(slotIndex);
    for (int32_t index = 0; index < kAbilityCount; ++index) {
        StoreAbilityTotal(*this, index, resources[static_cast<size_t>(index)]);
    }
}

// Combines the cached total with the galaxy-wide bonus. The latter is added at each read and never
// stored in the cache, so a change to it takes effect without a recalculation.
int32_t classCivilization::GetAbilityBonus(int32_t index) const {
    if (!ValidAbility(index)) {
        return 0;
    }
    // Trade routes are exempt from the lock; every other ability reads as 0 while it holds, though
    // the cached totals stay intact for when it ends.
    if (index != kAbilityTradeRoutes && AbilitiesLocked()) {
        return 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    const int32_t galaxyBonus = galaxy ? galaxy->abilityBonus[static_cast<size_t>(index)] : 0;
    return galaxyBonus + abilityTotals[static_cast<size_t>(index)];
}

// Weighs the damage each side could deal before the other falls and turns the enemy's surplus into
// extra attack. With attack 40, defense 10, 20 hit points against 50, 20 and 60: g = 20, h = 40,
// and c = 50 x 3 - 40 x 1 = 110. A courage of 5 then gives 550 / 100 = 5, and a courage of 20
// gives 22, cut to the cap of 40 / 4 = 10.
int32_t classCivilization::CalcCourageBonus(int32_t attack, int32_t defense, int32_t hitPoints, int32_t enemyAttack,
                                            int32_t enemyDefense, int32_t enemyHitPoints) {
    const int32_t k = GetAbilityBonus(kAbilityCourage);
    if (k <= 0 || attack <= 0) {
        return 0;
    }
    // The damage per exchange is at least 1 for both sides, which also keeps the two divisions
    // below from dividing by zero when a defense matches or exceeds the attack.
    const int32_t g = enemyDefense < attack ? attack - enemyDefense : 1;
    const int32_t h = defense < enemyAttack ? enemyAttack - defense : 1;
    const int32_t l = hitPoints / h;
    // Each side is credited with at least one exchange, even if its hit points wouldn't last
    // through it. A result of 0 or less means this side isn't the weaker one and gets no bonus.
    const int32_t c = enemyAttack * std::max(enemyHitPoints / g, 1) - attack * std::max(l, 1);
    if (c <= 0) {
        return 0;
    }
    // The cap is an integer quarter of the attack, so a ship with an attack below 4 gains nothing.
    return std::min(k * c / 100, attack / 4);
}

// The special id is the record's index, so registering the same good again overwrites its record
// and leaves the total as it was. RegisterSuperProject, by contrast, adds its amount on every
// call.
void classCivilization::RegisterTradeGood(int32_t specialId, int32_t abilityIndex, int32_t amount, float abilityFactor,
                                          const std::string& improvementName) {
    if (specialId < 0 || specialId >= kBonusRecordCount) {
        return;
    }
    AbilityBonusRecord& record = bonusRecords[static_cast<size_t>(specialId)];
    record.civilization = slotIndex;
    record.kind = kTradeGoodBonusKind;
    record.abilityIndex = abilityIndex;
    record.amount = amount;
    record.abilityFactor = abilityFactor;
    record.spare = 0.0f;
    record.name = improvementName;
    RecalcAllAbilities();
}

void classCivilization::RegisterSuperProject(int32_t abilityIndex, int32_t amount, const std::string& improvementName,
                                             int32_t planetId, int32_t tileX, int32_t tileY) {
    // Only the bonus depends on a valid ability. The place is recorded regardless, so
    // FindOwnImprovementNamed can still find a project that grants none.
    if (abilityIndex >= 0 && abilityIndex < kAbilityCount) {
        assignedAbilities[static_cast<size_t>(abilityIndex)] += amount;
    }
    namedImprovements.emplace(improvementName, NamedImprovement{tileX, tileY, planetId});
    RecalcAllAbilities();
}

// Changing the kind is what ends the bonus, as the amount and ability stay in the record. The
// recalculation must follow it, or the cached total would keep the lost amount.
void classCivilization::LoseTradeGood(int32_t specialId, int32_t newOwner) {
    if (specialId < 0 || specialId >= kBonusRecordCount) {
        return;
    }
    AbilityBonusRecord& record = bonusRecords[static_cast<size_t>(specialId)];
    record.civilization = newOwner;
    record.kind = -1;
    RecalcAllAbilities();
}

void classCivilization::LoseNamedImprovement(const std::string& improvementName, int32_t planetId, int32_t tileX,
                                             int32_t tileY, int32_t abilityIndex, int32_t amount, bool working) {
    // Several improvements can share a name, so the planet and tile decide which entry goes; at
    // most one is removed.
    auto [first, last] = namedImprovements.equal_range(improvementName);
    for (auto it = first; it != last; ++it) {
        if (it->first == improvementName && it->second.planetId == planetId && it->second.tileX == tileX &&
            it->second.tileY == tileY) {
            namedImprovements.erase(it);
            // Leaving the loop here is required, because the erased iterator can no longer be
            // advanced.
            break;
        }
    }
    // Only a finished improvement has had its amount added by UpdateImprovementsOfPlanet, so
    // taking it off for an unfinished one would push the assigned value too low.
    if (working && ValidAbility(abilityIndex)) {
        assignedAbilities[static_cast<size_t>(abilityIndex)] -= amount;
        RecalcAllAbilities();
    }
}

// The stored places serve only as hints on where to look. Each is checked against the tile as it
// is now, and the improvement must still bear the name, be built and belong to this civilization,
// so an outdated entry is passed over.
IPlanetImprovement* classCivilization::FindOwnImprovementNamed(const char* name) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name == nullptr) {
        return nullptr;
    }
    const auto [first, last] = namedImprovements.equal_range(name);
    for (auto it = first; it != last; ++it) {
        const NamedImprovement& where = it->second;
        // ApplyImprovementEffects stores kMaxPlanets for an improvement with no planet; this test
        // skips such an entry before it could index past the planet array.
        if (where.planetId < 0 || where.planetId >= kMaxPlanets) {
            continue;
        }
        classPlanet* planet = galaxy->planets[static_cast<size_t>(where.planetId)];
        CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
        IPlanetImprovement* improvement = surface ? surface->GetImprovement(where.tileX, where.tileY) : nullptr;
        std::string internalName;
        if (improvement != nullptr && improvement->GetInternalName(internalName) && internalName == name &&
            improvement->GetState() == kImprovementBuilt && improvement->GetOwner() == slotIndex) {
            return improvement;
        }
    }
    return nullptr;
}

// The galaxy looks up the wonder whoever owns it, and the owner is compared afterwards. Null
// therefore means either that no wonder was found or that another civilization has it.
// FindOwnedTradeGoodByName works the same way.
IPlanetImprovement* classCivilization::FindOwnedObjectByName(const char* name) const {
    classGalaxy* galaxy = GetGalaxy();
    IPlanetImprovement* wonder = galaxy && name ? galaxy->FindGalacticWonder(name) : nullptr;
    return wonder != nullptr && wonder->GetOwner() == slotIndex ? wonder : nullptr;
}

IPlanetImprovement* classCivilization::FindOwnedTradeGoodByName(const char* name) const {
    classGalaxy* galaxy = GetGalaxy();
    IPlanetImprovement* good = galaxy && name ? galaxy->FindTradeGood(name) : nullptr;
    return good != nullptr && good->GetOwner() == slotIndex ? good : nullptr;
}

// Sends an improvement to the bookkeeping for its type; other types are ignored. It doesn't check
// whether the improvement is finished or whose it is, so the caller must, as
// UpdateImprovementsOfPlanet does.
void classCivilization::ApplyImprovementEffects(IPlanetImprovement* improvement) {
    if (improvement == nullptr) {
        return;
    }
    const int32_t ability = improvement->GetAbilityType();
    const int32_t amount = improvement->GetAbilityAmount(0);
    std::string name;
    improvement->GetInternalName(name);
    switch (improvement->GetType()) {
    case kImprovementSuperProject: {
        const SurfacePos pos = improvement->GetPosition();
        classPlanet* planet = improvement->GetSurface() ? improvement->GetSurface()->GetPlanet() : nullptr;
        RegisterSuperProject(ability, amount, name, planet ? planet->GetId() : kMaxPlanets, pos.x, pos.y);
        break;
    }
    case kImprovementTradeGood: {
        const float noFactor = 0.0f;
        RegisterTradeGood(improvement->GetSpecialID(), ability, amount,
                          improvement->GetFloat("F_AbilityFactor", &noFactor), name);
        break;
    }
    case kImprovementGalacticAchievement:
        ApplyAbilityImprovement(ability, amount, name);
        // This achievement acts on the colonies as well as on an ability, and is recognised by its
        // internal name.
        if (name == "OrbitalTerraformer") {
            ApplyTerraformingToColonies();
        }
        break;
    default:
        break;
    }
}

// Whether effects are added or withdrawn depends on the planet's owner at the time of the call, so
// ownership must already have been changed. Called for the new owner it applies the finished
// improvements; called for any other civilization it takes them away, which presumes they had been
// applied there. The second argument is ignored.
void classCivilization::UpdateImprovementsOfPlanet(classPlanet* planet, int32_t) {
    CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
    if (surface == nullptr) {
        return;
    }
    const bool owns = planet->GetOwner() == slotIndex;
    int32_t width = 0;
    int32_t height = 0;
    surface->GetSize(width, height);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            IPlanetImprovement* improvement = surface->GetImprovement(x, y);
            const int32_t kind = improvement ? improvement->GetType() : 0;
            // Relies on the order of the type constants: the handled kinds lie between these two.
            // An empty tile yields 0, which has to stay below the first of them, because the lines
            // after this use the pointer without a null test.
            if (kind < kImprovementSuperProject || kind > kImprovementTradeGood) {
                continue;
            }
            const bool working = improvement->GetState() == kImprovementBuilt;
            if (owns) {
                if (working) {
                    ApplyImprovementEffects(improvement);
                }
                continue;
            }
            std::string name;
            improvement->GetInternalName(name);
            const int32_t ability = improvement->GetAbilityType();
            const int32_t amount = improvement->GetAbilityAmount(0);
            if (kind == kImprovementSuperProject) {
                // Called for unfinished projects too, so that a recorded place is dropped; the
                // last argument decides whether the amount comes off as well.
                LoseNamedImprovement(name, planet->GetId(), x, y, ability, amount, working);
            } else if (kind == kImprovementTradeGood && working) {
                LoseTradeGood(improvement->GetSpecialID(), planet->GetOwner());
            } else if (kind == kImprovementGalacticAchievement && working) {
                // The negated amount cancels what ApplyImprovementEffects added for the same
                // achievement.
                ApplyAbilityImprovement(ability, -amount, name);
            }
        }
    }
}

// Rebuilds the counters from nothing in one pass over the ships and one over the planets. They are
// zeroed before the galaxy is looked up, so without a galaxy they read 0 instead of keeping old
// figures.
void classCivilization::CountShipsByRole() {
    numTotalShips = 0;
    numAttackers = 0;
    numDefenders = 0;
    numSpecialShips = 0;
    numStarbases = 0;
    numStarbasesByType.fill(0);
    starbaseModuleCount = 0;
    starbaseBuildableModules = 0;
    numUndefendedPlanets = 0;
    numTransports = 0;
    numFreighters = 0;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != slotIndex || ship->IsDestroyed()) {
            continue;
        }
        ++numTotalShips;
        const uint32_t abilities = ship->nAbilities;
        // The first matching branch wins, so the order sets the priority: an armed ship with a
        // trade module is a freighter, and a troop ship with a special ability is a transport.
        // Each ship lands in exactly one group.
        if (ship->IsStarbase()) {
            ++numStarbases;
            // The starbases by type and the module sums the constructor orders weigh.
            if (classStarbase* base = ship->GetStarbase()) {
                if (base->nType >= 0 && base->nType < static_cast<int32_t>(numStarbasesByType.size())) {
                    ++numStarbasesByType[static_cast<size_t>(base->nType)];
                }
                starbaseModuleCount += base->CountModules();
                starbaseBuildableModules += base->CountBuildableModules(true);
            }
        } else if (abilities & kShipAbilityTrade) {
            ++numFreighters;
        } else if (abilities & kShipAbilityTroops) {
            ++numTransports;
        } else if (abilities & kSpecialShipAbilities) {
            ++numSpecialShips;
        } else if (ship->GetAttack(-1) < ship->GetDefense(-1) || ship->GetAttack(-1) <= 0) {
            ++numDefenders;
        } else {
            ++numAttackers;
        }
    }
    // The loop counted starbases among all ships; they come off only now that their number is
    // final. Twelve objects with three starbases leave 9 ships.
    numTotalShips -= numStarbases;
    for (int32_t id = 0; id < galaxy->planetCount && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == slotIndex && !planet->HasDefenses()) {
            ++numUndefendedPlanets;
        }
    }
}

// The total for -1 can exceed the sum over the types, since a base whose type lies outside the
// table is counted only in numStarbases.
int32_t classCivilization::GetNumStarbases(int32_t type) const {
    if (type == -1) {
        return numStarbases;
    }
    return type >= 0 && type < static_cast<int32_t>(numStarbasesByType.size())
               ? numStarbasesByType[static_cast<size_t>(type)]
               : 0;
}

// Adds up a value for each commissioned ship, then damps the sum by the fourth root of the number
// of warships plus one, so a growing fleet gains might more slowly than ships. The result is
// stored in militaryMight, which the ratings read without recalculating.
int32_t classCivilization::CalcMilitaryMight() {
    constexpr int32_t kRatingIntelligence = 65;
    constexpr int32_t kMobileStarbaseMight = 25;
    classGalaxy* galaxy = GetGalaxy();
    // A working spin control centre on a usable tile multiplies the might of the ships orbiting
    // its planet.
    double multiplier = 1.0;
    const classPlanet* spinPlanet = nullptr;
    if (IPlanetImprovement* centre = FindOwnImprovementNamed("SpinControlCenter")) {
        IPlanetSurface* surface = centre->GetSurface();
        const SurfacePos pos = centre->GetPosition();
        if (surface != nullptr && surface->GetTileLevel(pos) == 0) {
            const float none = 0.0f;
            // Never below 1, so a missing or small factor can't reduce the might of the ships in
            // orbit.
            multiplier = std::max(1.0, static_cast<double>(centre->GetFloat("F_MightMultiplier", &none)));
            spinPlanet = surface->GetPlanet();
        }
    }
    int64_t sum = 0;
    int32_t counted = 0;
    for (classStarShip* ship = galaxy ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != slotIndex || ship->IsDestroyed() || ship->IsFleet() || ship->bCommissioned == 0) {
            continue;
        }
        const int32_t attack = ship->GetAttack(-1);
        const int32_t defense = ship->GetDefense(-1);
        int32_t value = 0;
        if (ship->IsMobileStarbase(false)) {
            value = kMobileStarbaseMight;
        } else if (ship->nAbilities & kShipAbilityMissile) {
            // Each part is truncated by itself: defense 20 and attack 40 give 2 + 5 = 7.
            value = defense / 10 + attack / 8;
        } else if ((ship->nAbilities & kShipAbilityAttack) && !ship->IsStarbase()) {
            // Capable computer players rate a ship by its total ratings: its attack and defense
            // with the assistance of the military starbases near it. They are worked out here, as
            // CalcTotalAttackRating and CalcTotalDefenseRating do, without writing the ship's
            // cached ratings (the statistics are also counted for the screens).
            const bool totals = intelligence >= kRatingIntelligence;
            // A quarter of the current hit points plus both ratings: 40 hit points, defense 8 and
            // attack 12 without assists make 10 + 8 + 12 = 30.
            value = ship->nHitPoints / 4 + (totals ? TotalRating(defense, ship->GetStarbaseDefenseAssist()) : defense) +
                    (totals ? TotalRating(attack, ship->GetStarbaseAttackAssist()) : attack);
            // Only warships raise the divisor. Missiles and mobile starbases add to the sum
            // without damping it further.
            ++counted;
        }
        if (spinPlanet != nullptr && ship->pOrbitPlanet == spinPlanet) {
            value = static_cast<int32_t>(value * multiplier);
        }
        sum += value;
    }
    // Fifteen warships worth 30 each sum to 450; the fourth root of 16 is 2, so 450 / 2 x 2.5 =
    // 562.5 is stored as 562. The 1 added to the count keeps the divisor above zero when only
    // missiles or bases were summed.
    double might = sum == 0 ? 0.0 : static_cast<double>(sum) / std::pow(static_cast<double>(counted + 1), 0.25);
    militaryMight = static_cast<int32_t>(might * 2.5);
    return militaryMight;
}

// Also stores the sum in industrySum, the figure that UpdateStatistics and GetProductionShare use.
int32_t classCivilization::CalcTotalIndustry() {
    classGalaxy* galaxy = GetGalaxy();
    int32_t sum = 0;
    if (galaxy != nullptr) {
        for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
            const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
            if (colony != nullptr && colony->owner == slotIndex) {
                sum += colony->industry;
            }
        }
    }
    industrySum = sum;
    return sum;
}

// The index of each figure is fixed, as RankStatistics compares the same index across
// civilizations. Military might and gross income are stored in their own members on the way, so
// the strength ratings are current afterwards. The production figure uses the two sums as last
// stored, since CalcTotalIndustry isn't called here. The return value is the tech score.
int32_t classCivilization::UpdateStatistics() {
    statistics[0] = CalcMilitaryMight();
    statistics[1] = CountColonies();
    statistics[2] = GetApprovalRating();
    statistics[3] = GetRelationsRating();
    grossIncome = GetShareTreatyBonus(kTreatyShareEconomy) + CalcTourismIncome() + CalcTaxIncome() + CalcTradeIncome();
    statistics[4] = grossIncome;
    statistics[5] = GetTreasuryRating();
    statistics[6] = CalcInfluence();
    statistics[7] = colonySocialSum + industrySum;
    statistics[8] = GetTechScore();
    return statistics[8];
}

// Reads the statistics of the other majors, so those should have been updated first or the ranks
// mix old and new figures.
void classCivilization::RankStatistics() {
    int32_t living = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        living += IsLiving(CivilizationOfSlot(slot)) ? 1 : 0;
    }
    for (int32_t s = 0; s < kStatisticCount; ++s) {
        // Starts at the last place and moves up one for each living major with a strictly lower
        // figure. Among 50, 30, 20 and 10, the 50 ranks 4 - 3 = 1 and the 10 ranks 4. Ties share
        // the worse place: with 50, 50, 20 and 10 both leaders rank 2.
        int32_t rank = living;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = CivilizationOfSlot(slot);
            if (IsLiving(civ) && civ->statistics[static_cast<size_t>(s)] < statistics[static_cast<size_t>(s)]) {
                --rank;
            }
        }
        statisticRanks[static_cast<size_t>(s)] = rank;
    }
}

int32_t classCivilization::GetStatistic(int32_t index) const {
    return index >= 0 && index < kStatisticCount ? statistics[static_cast<size_t>(index)] : 0;
}

// An invalid index answers kMaxCivs, not 0, which would read as better than first place.
int32_t classCivilization::GetStatisticRank(int32_t index) const {
    return index >= 0 && index < kStatisticCount ? statisticRanks[static_cast<size_t>(index)] : kMaxCivs;
}

int32_t classCivilization::GetScoreRankPercent() const {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || slotIndex < 0 || slotIndex >= kMaxCivs) {
        return 0;
    }
    int32_t others = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        others += IsLiving(civ) && civ != this ? 1 : 0;
    }
    // The galaxy's stored rank as a percentage of the field, this civilization included: a rank of
    // 2 with four living rivals gives 200 / 5 = 40. Counting itself keeps the divisor above zero.
    return galaxy->civRank[static_cast<size_t>(slotIndex)] * 100 / (1 + others);
}

// Its own might enters the sum as rated, so that both sides of the division use the same figure;
// the others enter with their plain might, even when that is below 10.
int32_t classCivilization::GetMilitaryStrengthRating() const {
    const int32_t own = RatedMight(*this);
    return Rating(own, [this, own](const classCivilization& civ) { return &civ == this ? own : civ.militaryMight; });
}

int32_t classCivilization::GetInfluenceRating() const {
    return Rating(accumulatedInfluence, [](const classCivilization& civ) { return civ.accumulatedInfluence; });
}

int32_t classCivilization::GetEconomicStrengthRating() const {
    return Rating(grossIncome, [](const classCivilization& civ) { return civ.grossIncome; });
}

// Gives every slot twice its military rating plus its economic one, the same weighting
// FindStrongestEnemy uses, but gathers the sums once instead of walking all civilizations again
// for each rating. Slots that aren't rated keep 0.
std::array<int32_t, kMaxCivs> classCivilization::GetStrengthScores() {
    std::array<const classCivilization*, kMaxCivs> rated{};
    int32_t might = 0;
    int32_t income = 0;
    int32_t humans = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        if (IsRated(civ)) {
            rated[static_cast<size_t>(slot)] = civ;
            might += civ->militaryMight;
            income += civ->grossIncome;
            humans += civ->civType == kCivTypeMajor ? 1 : 0;
        }
    }
    std::array<int32_t, kMaxCivs> scores{};
    for (size_t slot = 0; slot < scores.size(); ++slot) {
        if (const classCivilization* civ = rated[slot]) {
            // Its own rating counts its own might as rated in place of the plain figure.
            const int32_t own = RatedMight(*civ);
            // The shared sum holds the plain might, so it is exchanged for the rated one: with a
            // total of 108 and an own might of 8, the sum becomes 108 - 8 + 0 = 100.
            const int32_t military = RatingOf(own, might - civ->militaryMight + own, humans);
            scores[slot] = 2 * military + RatingOf(civ->grossIncome, income, humans);
        }
    }
    return scores;
}

// One approvals object serves its own figure and those of all the others, so it must outlive the
// Rating call that uses it by reference.
int32_t classCivilization::GetApprovalRating() const {
    const CApprovalBySlot approvals;
    return Rating(approvals.Of(*this), [&](const classCivilization& civ) { return approvals.Of(civ); });
}

// A debt rates 0 outright. The debts of others count as 0 too, since negative figures would shrink
// the sum and inflate everyone's share.
int32_t classCivilization::GetTreasuryRating() const {
    if (treasury < 0) {
        return 0;
    }
    return Rating(treasury, [](const classCivilization& civ) { return std::max(civ.treasury, 0); });
}

int32_t classCivilization::GetRelationsRating() const {
    return Rating(SumRelationsTowardThis(), [](const classCivilization& civ) { return civ.SumRelationsTowardThis(); });
}

namespace {

// n x (own x 100 / (sum + 1)) over the civilizations rated for the graphs (dead exactly not 1).
template <class Value> int32_t GraphShare(const classCivilization& self, Value valueOf) {
    int32_t sum = 0;
    int32_t rated = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        // Unlike in Rating, the multiplier here is the number of all civilizations summed, not of
        // the majors plus one, so an even share comes out near 100: four with 25 each give 2500 /
        // 101 = 24, times 4 = 96.
        if (civ != nullptr && civ->dead != 1 && civ->civType != kCivTypeMonsters) {
            sum += valueOf(*civ);
            ++rated;
        }
    }
    return rated * (valueOf(self) * 100 / (sum + 1));
}

} // namespace

// A share of ratings, not of raw approval. Each value asked for is itself a walk over all
// civilizations, so the cost grows with the square of their number; GetTreasuryShare does the
// same.
int32_t classCivilization::GetApprovalShare() const {
    return GraphShare(*this, [](const classCivilization& civ) { return civ.GetApprovalRating(); });
}

int32_t classCivilization::GetTreasuryShare() const {
    return GraphShare(*this, [](const classCivilization& civ) { return civ.GetTreasuryRating(); });
}

int32_t classCivilization::GetProductionShare() const {
    return GraphShare(*this, [](const classCivilization& civ) { return civ.colonySocialSum + civ.industrySum; });
}

// Measures how the other living majors regard this one, with their relation toward it deciding,
// not the reverse. Each adds 20 to the divisor and earns up to 25 points, so the result can pass
// 100: a single rival at relation 6, above war, gives 2500 / 20 = 125. With no rivals left the
// answer is 0.
int32_t classCivilization::GetPopularity() const {
    uint32_t approval = 0;
    uint32_t out = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        if (!IsLiving(civ) || civ == this) {
            continue;
        }
        const int32_t r = civ->GetRelation(slotIndex);
        out += 20;
        approval += r > kRelationWar ? 15 : 0;
        approval += r > 4 ? 5 : 0;
        approval += r > 5 ? 5 : 0;
    }
    return out == 0 ? 0 : static_cast<int32_t>(approval * 100 / out);
}

int32_t classCivilization::FindStrongestEnemy() const {
    int32_t best = -1;
    int32_t bestValue = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        if (!IsLiving(civ) || civ == this || civ->GetRelation(slotIndex) != kRelationWar) {
            continue;
        }
        const int32_t value = 2 * civ->GetMilitaryStrengthRating() + civ->GetEconomicStrengthRating();
        // The test for -1 lets the first enemy in even if its value is 0. After that only a
        // strictly higher value replaces it, so a tie goes to the lower slot; with no war the
        // answer stays -1.
        if (best == -1 || value > bestValue) {
            best = slot;
            bestValue = value;
        }
    }
    return best;
}

// Hands out the stored row itself, so writing through the pointer changes the history. A type
// without a table gives null, which callers must check for.
int32_t* classCivilization::GetHistoryTable(int32_t type) {
    const int32_t index = HistoryTableIndex(type);
    return index < 0 ? nullptr : history[static_cast<size_t>(index)].data();
}

const int32_t* classCivilization::GetHistoryTable(int32_t type) const {
    const int32_t index = HistoryTableIndex(type);
    return index < 0 ? nullptr : history[static_cast<size_t>(index)].data();
}

// With a planet id it weighs that one colony without checking who owns it; with -1 it goes through
// all of this civilization's colonies. A nonzero skip leaves the records as they are.
void classCivilization::UpdateSummaryPlanets(int32_t planetId, int32_t skip) {
    classGalaxy* galaxy = GetGalaxy();
    if (skip != 0 || galaxy == nullptr) {
        return;
    }
    // Only planet ids are recorded, so the holder's figures are looked up afresh for each
    // comparison; -1 means no holder yet and the first colony takes the place. On a tie the
    // newcomer becomes most populous, but the most productive holder keeps its place.
    auto consider = [&](const classColony& colony) {
        const int32_t id = colony.planetId;
        const classColony* happiest = ColonyOfPlanet(summaryRecords.happiestPlanet);
        if (summaryRecords.happiestPlanet == -1 || (happiest && happiest->approval <= colony.turnApproval)) {
            summaryRecords.happiestPlanet = id;
        }
        const classColony* populous = ColonyOfPlanet(summaryRecords.mostPopulousPlanet);
        if (summaryRecords.mostPopulousPlanet == -1 || (populous && populous->population <= colony.population)) {
            summaryRecords.mostPopulousPlanet = id;
        }
        const classColony* productive = ColonyOfPlanet(summaryRecords.mostProductivePlanet);
        if (summaryRecords.mostProductivePlanet == -1 ||
            (productive && colony.researchTotal > productive->researchTotal)) {
            summaryRecords.mostProductivePlanet = id;
        }
    };
    if (planetId != -1) {
        if (const classColony* colony = ColonyOfPlanet(planetId)) {
            consider(*colony);
        }
        return;
    }
    for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == slotIndex) {
            consider(*colony);
        }
    }
}

// Keeps the best ship offered so far. The rating and name are copied into the records, so they
// outlast the ship, and a weaker ship never lowers them. Attack 10 and defense 7 rate 10 + 3 = 13.
void classCivilization::OfferPowerfulShip(const classStarShip& ship) {
    if (ship.IsFleet()) {
        return;
    }
    const int32_t value = ship.GetAttack(-1) + ship.GetDefense(-1) / 2;
    const bool attacker = (ship.nAbilities & kShipAbilityAttack) != 0;
    // The second condition lets an armed ship whose rating is 0 take the record while that still
    // stands at 0, where the strict comparison alone would turn it away.
    if (summaryRecords.mostPowerfulShipRating < value || (summaryRecords.mostPowerfulShipRating == 0 && attacker)) {
        summaryRecords.mostPowerfulShipRating = value;
        summaryRecords.mostPowerfulShipName = ship.GetName().substr(0, 254);
    }
}
