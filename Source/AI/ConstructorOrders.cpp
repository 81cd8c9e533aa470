// Where a computer civilization's constructor goes: six scores (military, economic, culture,
// mining and ascension sites, and adding modules to an own starbase) drawn and weighed, the best
// one taken. The personalities differ only in numbers, which a table of rules per class holds.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

using namespace ai;

namespace {

// Gives one idle constructor ship a job, written into the ship as a starbase kind and a
// destination tile. The class methods at the end pass their own rules to one shared routine. That
// routine searches for places and draws a score for them, works out a score for upgrading an own
// starbase, and compares the two. Places found while scoring are used again when the order is
// written, so a step that replaces a place has to run after the search that first sets it. A
// result of 1 means an order was written, 0 that the ship was left as it was.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr int32_t kSectorTilesAcross = 15;

// One step of the upgrade score: when r is above the threshold (always for a threshold below 0)
// the score grows by the value or is multiplied by it.
struct UpgradeStep {
    float threshold;
    bool multiply;
    double value;
};

// The numbers in which the personalities' constructor orders differ.
struct ConstructorRules {
    bool scanResourceSlotsOnly = false;
    // Added once for each limit the nearest distance lies under, so a close site collects several:
    // with the base numbers a distance of 10 earns 500 + 250 + 120 + 50 = 920.
    std::array<uint32_t, 4> miningAdditions{}; // d < 20, 40, 100, 200
    std::array<double, 5> miningFactors{};     // d < 8, 12, 20, 40, 60
    double weakerFactor = 0.2;                 // own might below the enemy's
    bool miningZeroWithoutSite = false;        // Dividez
    bool ascension = true;
    enum class Economic { Base, OwnedPlanet, Diplomat, Dividez } economic = Economic::Base;
    // An upper bound for a random draw, not a score: a larger range improves the odds of the
    // economic site without making it win.
    uint32_t economicRange = 100;
    bool foreignAny = false; // KeshVarin and minor races
    // The search limit is a draw below the range plus the base, and a colony must lie strictly
    // under it. The Diplomat's 6 and 4 give limits from 4 to 9, so a colony at distance 3 passes
    // whatever is drawn.
    uint32_t foreignLimitRange = 10, foreignLimitBase = 1;
    uint32_t foreignScore = 100; // 0: no score
    uint32_t zoneScore = 100;    // 0: no score (the flag is still cleared)
    enum class Frontier { None, Culture, Economic } frontier = Frontier::None;
    uint32_t frontierScore = 0;
    bool frontierAfterEconomic = false; // Diplomat: drawn after the economic site
    enum class Military { Base, Dividez } military = Military::Base;
    uint32_t militaryRange = 100;
    bool ratioStarbasesPerFitted = false; // KeshVarin and minor races
    float upgradeThreshold = 0.3f;
    uint32_t upgradeRange = 150;
    // Steps run in list order on the score the previous one left: an addition before a multiplier
    // is scaled by it, one after it is not.
    std::vector<UpgradeStep> withoutFreeResources;
    std::vector<UpgradeStep> then;
    enum class MiningRule { TimesTen, SetTen, None } miningRule = MiningRule::TimesTen;
    // The order settles ties, because a later candidate must be strictly higher to take over. A
    // number missing from the list cannot win, whatever its score.
    std::vector<int32_t> candidates{1, 2, 3, 5}; // after military (0)
    // How far the economic tile search reaches from its centre to each side: 6 spans x - 6 to x +
    // 6.
    int32_t box = 6;
    bool secondChoiceFallsThrough = false; // Crazy, Dividez: C2, else C3, else C4
    int32_t militaryKind = kStarbaseMilitary;
};

// Built on the first call and shared by reference. The other rule sets begin as copies of it, so a
// number changed here also reaches the classes that do not override it.
const ConstructorRules& BaseRules() {
    static const ConstructorRules rules = [] {
        ConstructorRules r;
        r.miningAdditions = {500, 250, 120, 50};
        r.miningFactors = {2, 1.5, 1.25, 1.1, 1.05};
        r.withoutFreeResources = {{1, false, 100}, {2, false, 200}};
        r.then = {{2, true, 2}, {3, false, 100}, {4, true, 1.5}, {5, true, 1.5}};
        return r;
    }();
    return rules;
}

ConstructorRules CrazyRules() {
    ConstructorRules r = BaseRules();
    r.miningAdditions = {200, 50, 20, 0};
    r.miningFactors = {4, 2.5, 2.25, 1.1, 1.05};
    r.economic = ConstructorRules::Economic::OwnedPlanet;
    r.economicRange = 250;
    r.foreignLimitRange = 16;
    r.foreignScore = 20;
    r.zoneScore = 300;
    r.frontier = ConstructorRules::Frontier::Culture;
    r.frontierScore = 450;
    r.militaryRange = 150;
    r.upgradeThreshold = 0.2f;
    // Assigning replaces the base list as a whole; the list applied afterwards is not set here and
    // keeps the base steps.
    r.withoutFreeResources = {{1, false, 100}, {2, false, 400}};
    r.secondChoiceFallsThrough = true;
    return r;
}

ConstructorRules DiplomatRules() {
    ConstructorRules r = BaseRules();
    r.miningAdditions = {200, 50, 20, 0};
    r.miningFactors = {10, 5.5, 4.25, 2.1, 1.05};
    r.weakerFactor = 0.1;
    r.economic = ConstructorRules::Economic::Diplomat;
    r.economicRange = 450;
    r.foreignLimitRange = 6;
    r.foreignLimitBase = 4;
    r.foreignScore = 350;
    r.zoneScore = 250;
    r.frontier = ConstructorRules::Frontier::Economic;
    r.frontierScore = 650;
    r.frontierAfterEconomic = true;
    r.militaryRange = 150;
    r.upgradeThreshold = 0.2f;
    // The low thresholds make upgrades attractive early: r = 1.2 passes all three steps and adds
    // 600, where the base list would add 100.
    r.withoutFreeResources = {{0.25f, false, 100}, {0.5f, false, 200}, {1, false, 300}};
    r.then = {{0.5f, true, 2}, {0.8f, false, 100}, {1, true, 1.5}, {2, true, 1.5}};
    r.box = 4;
    return r;
}

ConstructorRules DividezRules() {
    ConstructorRules r = BaseRules();
    r.miningAdditions = {200, 50, 20, 0};
    r.miningFactors = {12, 10.5, 8.25, 5.1, 2.05};
    r.weakerFactor = 0.5;
    r.miningZeroWithoutSite = true;
    r.economic = ConstructorRules::Economic::Dividez;
    r.foreignLimitRange = 5;
    r.foreignLimitBase = 3;
    r.foreignScore = 50;
    r.frontier = ConstructorRules::Frontier::Culture;
    r.frontierScore = 650;
    r.military = ConstructorRules::Military::Dividez;
    r.upgradeThreshold = 0.2f;
    r.upgradeRange = 100;
    r.withoutFreeResources = {{0.5f, false, 100}, {1, false, 100}, {2, false, 200}, {3, false, 400}};
    r.then = {{1.5f, true, 2}, {3, false, 100}, {4, true, 1.5}, {6, true, 1.5}};
    r.miningRule = ConstructorRules::MiningRule::SetTen;
    r.secondChoiceFallsThrough = true;
    return r;
}

ConstructorRules KeshVarinRules() {
    ConstructorRules r = BaseRules();
    r.scanResourceSlotsOnly = true;
    r.miningAdditions = {0, 0, 0, 0};
    r.ascension = false;
    r.foreignAny = true;
    r.foreignLimitRange = 16;
    r.ratioStarbasesPerFitted = true;
    r.upgradeThreshold = 0.25f;
    r.upgradeRange = 100;
    r.withoutFreeResources = {{0.5f, false, 100}, {1, false, 100}};
    // The threshold of -1 applies its factor at whatever r got this far. With r = 0.5 and a draw
    // of 40: doubled to 80, no addition, then 80 * 1.5 = 120.
    r.then = {{0.33f, true, 2}, {3, false, 100}, {-1, true, 1.5}, {2, true, 1.5}};
    r.miningRule = ConstructorRules::MiningRule::None;
    r.candidates = {1, 2, 3};
    // A military win therefore puts a culture starbase near the own colony; the default case of
    // the switch uses this kind.
    r.militaryKind = kStarbaseCulture;
    return r;
}

ConstructorRules MinorRaceRules() {
    // Starts from the KeshVarin numbers, so changes there carry over, including the culture kind
    // for a military win. Culture sites are unscored and also left out of the candidates.
    ConstructorRules r = KeshVarinRules();
    r.foreignScore = 0;
    r.zoneScore = 0;
    r.candidates = {1, 3};
    return r;
}

// A score scaled by a fraction: through double, truncated to 64 bits, the low 32 bits kept.
uint32_t ScoreTimes(uint32_t score, double factor) {
    // Converting a double too large for uint32_t directly would be undefined, while narrowing from
    // 64 bits wraps: 3000000000 times 2 is 6000000000, of which 1705032704 is kept.
    return static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(score) * factor));
}

uint32_t DistanceBetween(const XRObject& a, const XRObject& b) {
    const int32_t d = a.GetDistanceTo(&b, kMetricChebyshev);
    // A negative distance becomes the largest value, which cannot be below a best distance, so
    // such an object is not chosen.
    return d < 0 ? kNone : static_cast<uint32_t>(d);
}

bool InSupplyRange(const classStarShip& ship, const XRObject& object) {
    const Vec3& p = object.GetPosition();
    return ship.IsPositionInRange(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), false);
}

int32_t SectorKeyOf(const XRObject& object) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    return mapper ? mapper->GetSectorKeyOfTile(object.GetTileX(), object.GetTileY()) : -1;
}

// A random free tile of the object's sector; false when the sector has none.
bool FreeTileInSectorOf(const XRObject& object, int32_t& column, int32_t& row) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    return mapper != nullptr && mapper->GetRandomFreeTile(SectorKeyOf(object), column, row) != 0;
}

// The ship's speed before bonuses: its design's moves per turn.
uint32_t DesignSpeed(const classStarShip& ship) {
    // Without the clamp a negative speed would turn into a huge unsigned limit for the frontier
    // search.
    return ship.pShipType != nullptr ? static_cast<uint32_t>(std::max(ship.pShipType->currentStats.speed, 0)) : 0u;
}

// Sets just the kind and the tile; pTargetResource and pTargetCrystal are left to the caller.
void SendTo(classStarShip& ship, int32_t kind, int32_t column, int32_t row) {
    ship.nStarbaseKindOrdered = kind;
    ship.nDestTileX = column;
    ship.nDestTileY = row;
}

// Each search leaves a place beside its score (resource, crystal, frontier, P1, C2, C3 or P0), and
// the switch at the end turns the winner's place into a tile. Random draws are taken along the
// way, so reordering the searches changes which draw each one gets. A null ship, one that has
// orders and one that is itself a starbase are refused before anything is drawn.
int32_t OrderConstructorWith(classCivilization& civ, classStarShip* ship, const ConstructorRules& rules) {
    classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr || ship->HasOrders() || ship->IsStarbase()) {
        return 0;
    }
    const bool weaker = Might(&civ) < static_cast<uint32_t>(civ.enemiesMight);
    uint32_t military = 0, economic = 0, culture = 0, mining = 0, ascension = 0;

    // Mining site: the nearest unowned resource in supply range; the score compounds once per
    // occupied slot from the one where a near resource was found.
    classResource* resource = nullptr;
    if (civ.freeResourceCount != 0) {
        mining = DrawBelow(120);
        uint32_t best = kNone;
        const int32_t slots = rules.scanResourceSlotsOnly ? galaxy->GetResourceSlotCount() : kMaxResources;
        // The second bound keeps the index inside the resources array even if the slot count is
        // larger.
        for (int32_t i = 0; i < slots && i < kMaxResources; ++i) {
            classResource* slot = galaxy->resources[static_cast<size_t>(i)];
            if (slot == nullptr) {
                continue;
            }
            const uint32_t d = DistanceBetween(*ship, *slot);
            // The range check comes last, so it runs just for an unowned resource that would
            // become the nearest. Of equally near ones the first stays.
            if (slot->GetOwner() == -1 && d < best && InSupplyRange(*ship, *slot)) {
                resource = slot;
                best = d;
            }
            // The tests use best, not d, so after a find the later occupied slots raise the score
            // again. One pass with base numbers, distance 10 and a draw of 50: 50 + 920 = 970,
            // times 1.5 is 1455, times 1.25 gives 1818, times 1.1 gives 1999, times 1.05 gives
            // 2098, truncated at each step.
            const uint32_t limits[4] = {20, 40, 100, 200};
            for (size_t k = 0; k < 4; ++k) {
                mining += best < limits[k] ? rules.miningAdditions[k] : 0;
            }
            const uint32_t near[5] = {8, 12, 20, 40, 60};
            for (size_t k = 0; k < 5; ++k) {
                if (best < near[k]) {
                    mining = ScoreTimes(mining, rules.miningFactors[k]);
                }
            }
            // Also repeated per occupied slot, found site or not. At 0.2 a score of 99 with no
            // additions falls to 19, 3 and then 0 within three slots.
            if (weaker) {
                mining = ScoreTimes(mining, rules.weakerFactor);
            }
        }
        // The draw above is made before a site is known; this keeps it from winning with nowhere
        // to go.
        if (rules.miningZeroWithoutSite && resource == nullptr) {
            mining = 0;
        }
    }

    // Ascension site: the nearest unowned crystal in supply range.
    CAscensionCrystal* crystal = nullptr;
    if (rules.ascension && civ.GetMilitaryStrengthRating() > 130 && Turn() > 100 && galaxy->crystalCount > 0) {
        uint32_t best = kNone;
        for (int32_t i = 0; i < galaxy->crystalCount; ++i) {
            CAscensionCrystal* each = galaxy->GetAscensionCrystal(i);
            if (each == nullptr) {
                continue;
            }
            const uint32_t d = DistanceBetween(*ship, *each);
            if (each->GetOwner() == -1 && d < best && InSupplyRange(*ship, *each)) {
                crystal = each;
                best = d;
            }
        }
        // Drawn after the search, so without a reachable crystal the score stays 0 and cannot win.
        if (crystal != nullptr) {
            ascension = DrawBelow(500);
        }
    }

    // The frontier star of the Crazy, Diplomat and Dividez.
    classStar* frontier = nullptr;
    bool frontierDrawn = false;
    classPlanet* P1 = nullptr;
    classColony* C2 = nullptr;
    classColony* C3 = nullptr;
    // Selects the place for a culture win: C2, the foreign colony, while true; C3, the own colony
    // in a foreign zone, once cleared.
    bool foreign = true;
    // Passes on one draw value in ten. It clears the places already found for its kind of site, so
    // that the switch falls back to the frontier star, and adds its bonus to their score. It must
    // run after those searches, since they assign both and would overwrite its work.
    auto drawFrontier = [&] {
        if (rules.frontier == ConstructorRules::Frontier::None || DrawBelow(10) != 1) {
            return;
        }
        frontierDrawn = true;
        // The search takes a star closer than the speed but beyond 0.7 of it: speed 10 accepts
        // distances 8 and 9, speed 4 only 3, and speed 0 finds nothing.
        frontier = civ.FindFrontierStar(DesignSpeed(*ship));
        const bool noOwnBase = frontier != nullptr && civ.CountOwnShipsAt(SectorKeyOf(*frontier), 0) == 0;
        if (rules.frontier == ConstructorRules::Frontier::Economic) {
            P1 = nullptr;
            if (noOwnBase) {
                economic += DrawBelow(rules.frontierScore);
            }
        } else {
            C2 = nullptr;
            C3 = nullptr;
            if (noOwnBase) {
                culture += DrawBelow(rules.frontierScore);
                foreign = false;
            }
        }
    };

    // Economic site near a planet of a random colony group.
    P1 = civ.FindPlanetInColonyGroup(static_cast<int32_t>(DrawBelow(5)) + 1);
    // This rule accepts a group planet only if the civilization owns it; otherwise the economic
    // score stays 0.
    if (rules.economic == ConstructorRules::Economic::OwnedPlanet && P1 != nullptr && P1->GetOwner() != civ.slotIndex) {
        P1 = nullptr;
    }
    if (P1 != nullptr) {
        const int32_t bases = civ.CountOwnShipsAt(SectorKeyOf(*P1), 0);
        // With four or more counted in the sector the score stays 0. For the Diplomat with fewer
        // than two, a draw below 450 plus 300 gives 300 to 749; for Dividez an empty sector earns
        // a second draw, below 600.
        if (bases < 4) {
            economic = DrawBelow(rules.economicRange);
            if (rules.economic == ConstructorRules::Economic::Diplomat && bases < 2) {
                economic += 300;
            } else if (rules.economic == ConstructorRules::Economic::Dividez && bases == 0) {
                economic += DrawBelow(600);
            }
        }
    }
    if (rules.frontierAfterEconomic) {
        drawFrontier();
    }

    // Culture site at a foreign colony near the territory.
    const uint32_t limit = DrawBelow(rules.foreignLimitRange) + rules.foreignLimitBase;
    // The argument 1 leaves out owners this civilization is at war with; the Any variant considers
    // them too.
    C2 = rules.foreignAny ? civ.FindNearbyForeignColonyAny(limit) : civ.FindNearbyForeignColony(limit, 1);
    // Testing foreignScore here avoids a draw below 0 for rules without this score.
    if (C2 != nullptr && C2->planet != nullptr && InSupplyRange(*ship, *C2->planet) && rules.foreignScore != 0) {
        culture = DrawBelow(rules.foreignScore);
    }
    // Culture site at an own colony inside a foreign zone.
    C3 = rules.foreignAny ? civ.FindColonyInForeignZoneAny() : civ.FindColonyInForeignZone(1);
    // The search returns a colony only when its best draw exceeds 500, so even a suitable colony
    // is often passed over. The distance test lets through at most 22.
    if (C3 != nullptr && C3->planet != nullptr && static_cast<double>(DistanceBetween(*ship, *C3->planet)) < 22.5 &&
        civ.CountOwnShipsAt(SectorKeyOf(*C3->planet), 0) < 3) {
        if (rules.zoneScore != 0) {
            culture += DrawBelow(rules.zoneScore);
        }
        // From here a culture win goes to C3, even if most of the score came from C2.
        foreign = false;
    }
    if (!rules.frontierAfterEconomic) {
        drawFrontier();
    }

    // Military site near a random own colony.
    classPlanet* P0 = civ.GetRandomColonyPlanet();
    if (P0 != nullptr) {
        const int32_t bases = civ.CountOwnShipsAt(SectorKeyOf(*P0), 0);
        if (rules.military == ConstructorRules::Military::Dividez) {
            // Nothing before turn 101. With fewer than two in the sector both draws add up, to 648
            // at most.
            if (Turn() > 100 && bases < 3) {
                military = DrawBelow(350);
                if (bases < 2) {
                    military += DrawBelow(300);
                }
            }
        } else if (bases < 3) {
            military = DrawBelow(rules.militaryRange);
        }
    }

    // Upgrade: modules still open per starbase (starbases per fitted module for the smaller
    // civilizations).
    const float r =
        rules.ratioStarbasesPerFitted
            ? static_cast<float>(civ.GetNumStarbases(-1)) / static_cast<float>(civ.starbaseModuleCount + 1)
            : static_cast<float>(civ.starbaseBuildableModules + 1) / static_cast<float>(civ.GetNumStarbases(-1) + 1);
    // The + 1 in the divisor avoids a division by zero. Five open modules and two starbases give r
    // = 6 / 3 = 2; in the other form three starbases and five fitted modules give 3 / 6 = 0.5.
    uint32_t u = 0;
    if (r > rules.upgradeThreshold) {
        u = DrawBelow(rules.upgradeRange);
        // Tests the same r for each step, so the effects pile up. Base rules without free
        // resources, r = 3.5, draw 80: + 100 and + 200 make 380, doubled is 760, + 100 is 860, and
        // the steps at 4 and 5 do not apply.
        auto apply = [&](const std::vector<UpgradeStep>& steps) {
            for (const UpgradeStep& step : steps) {
                if (step.threshold < 0 || r > step.threshold) {
                    u = step.multiply ? ScoreTimes(u, step.value) : u + static_cast<uint32_t>(step.value);
                }
            }
        };
        if (civ.freeResourceCount == 0) {
            apply(rules.withoutFreeResources);
        }
        apply(rules.then);
        if (static_cast<uint32_t>(civ.enemiesMight) > Might(&civ)) {
            u = ScoreTimes(u, 2);
        }
        // Comes last so that it acts on the finished score. TimesTen strengthens the upgrade,
        // while SetTen discards it for 10, which lets a site scoring 11 or more win.
        if (mining > 100 && rules.miningRule == ConstructorRules::MiningRule::TimesTen) {
            u = ScoreTimes(u, 10);
        } else if (mining > 100 && rules.miningRule == ConstructorRules::MiningRule::SetTen) {
            u = 10;
        }
    }

    // The best site, the military one unless another is strictly higher.
    uint32_t best = military;
    int32_t choice = 0;
    for (int32_t candidate : rules.candidates) {
        // Ascension is the fallback of this chain, so a new candidate number needs its own branch
        // here and its own case below.
        const uint32_t score = candidate == 1   ? economic
                               : candidate == 2 ? culture
                               : candidate == 3 ? mining
                                                : ascension;
        if (score > best) {
            best = score;
            choice = candidate;
        }
    }
    // A tie goes to the upgrade, also at 0 against 0. The switch is thus reached only with a
    // winning score of at least 1.
    if (best <= u) {
        classStarShip* base = civ.ChooseStarbaseToUpgrade();
        if (base == nullptr) {
            return 0;
        }
        // The ship takes over the chosen base's kind and flies to the base's own tile.
        SendTo(*ship, base->nStarbaseKindOrdered, base->GetTileX(), base->GetTileY());
        return 1;
    }

    // The kind is drawn first as the rules give; a search that finds no tile orders nothing,
    // so a random kind (a terror star among them) is never sent to an undefined place.
    Draw();
    int32_t column = -1;
    int32_t row = -1;
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    switch (choice) {
    case 1: {
        // P1 goes first; the frontier star serves when the frontier step has cleared P1.
        const XRObject* centre = P1 != nullptr ? static_cast<const XRObject*>(P1) : frontier;
        if (centre == nullptr || mapper == nullptr) {
            return 0;
        }
        const int32_t x = centre->GetTileX();
        const int32_t y = centre->GetTileY();
        if (mapper->PickRandomFreeTileInRect(column, row, x - rules.box, y - rules.box, x + rules.box, y + rules.box) ==
            0) {
            return 0;
        }
        SendTo(*ship, kStarbaseEconomic, column, row);
        // Drops a resource left from an earlier mining order.
        ship->pTargetResource = nullptr;
        return 1;
    }
    case 5:
        if (crystal == nullptr) {
            return 0;
        }
        SendTo(*ship, kStarbaseAscension, crystal->GetTileX(), crystal->GetTileY());
        ship->pTargetCrystal = crystal;
        return 1;
    case 3:
        if (resource == nullptr) {
            return 0;
        }
        // A mining base belongs on the resource itself, so no free tile is searched for.
        SendTo(*ship, kStarbaseMining, resource->GetTileX(), resource->GetTileY());
        ship->pTargetResource = resource;
        return 1;
    case 2: {
        const XRObject* site = nullptr;
        // A frontier draw has cleared C2 and C3, which is how this chain reaches the frontier
        // star.
        if (rules.secondChoiceFallsThrough) {
            site = foreign && C2 != nullptr ? static_cast<const XRObject*>(C2->planet)
                   : C3 != nullptr          ? static_cast<const XRObject*>(C3->planet)
                                            : frontier;
        } else {
            site = foreign ? (C2 != nullptr ? C2->planet : nullptr) : (C3 != nullptr ? C3->planet : nullptr);
        }
        if (site == nullptr || !FreeTileInSectorOf(*site, column, row)) {
            return 0;
        }
        SendTo(*ship, kStarbaseCulture, column, row);
        ship->pTargetResource = nullptr;
        return 1;
    }
    default:
        // Military can only win with a score above 0, which requires P0; the null test is a guard,
        // and a full sector is the usual way to end without an order.
        if (P0 == nullptr || !FreeTileInSectorOf(*P0, column, row)) {
            return 0;
        }
        SendTo(*ship, rules.militaryKind, column, row);
        ship->pTargetResource = nullptr;
        return 1;
    }
}

} // namespace

// Walks the galaxy's ships and keeps the own starbase with the highest weighted draw. Returns null
// if none can take a module or all weights are 0, and the caller then gives no order.
classStarShip* classCivilization::ChooseStarbaseToUpgrade() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    classStarShip* best = nullptr;
    uint32_t bestScore = 0;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        classStarbase* base = ship->GetStarbase();
        if (ship->GetOwner() != slotIndex || base == nullptr) {
            continue;
        }
        const uint32_t g = galaxy->GetDistanceToNearestPlanetOf(slotIndex, ship->GetTileX(), ship->GetTileY());
        const int32_t h = base->CountBuildableModules(true);
        // Integer division turns a tile into a sector index: tile 44 lies in sector 2.
        const int32_t sx = ship->nDestTileX / kSectorTilesAcross;
        const int32_t sy = ship->nDestTileY / kSectorTilesAcross;
        const bool route = RouteCrossesSector(sx, sy);
        // The doublings multiply. An economic base on a route, with a planet in the sector, g = 5
        // and h = 12 turns a draw of 40 into 80, 160, 320 and 640.
        uint32_t m = DrawBelow(100);
        const int32_t type = base->nType;
        m *= HasPlanetInSector(sx, sy) ? 2 : 1;
        m *= type == kStarbaseMining ? 2 : 1;
        m *= type == kStarbaseEconomic && route ? 2 : 1;
        m *= g < 7 && type != kStarbaseCulture ? 2 : 1;
        if ((type == kStarbaseCulture && g > 15) || (type == kStarbaseEconomic && g > 15 && !route)) {
            m = 0;
        }
        // Both tests hold above 20, so such a base gets 4 * 2 = 8 times its draw.
        m *= h > 20 ? 4 : 1;
        m *= h > 10 ? 2 : 1;
        // Stands after the draw, so a base with nothing to build still uses one; moving it up
        // would shift the draws of the bases behind it.
        if (h == 0) {
            continue;
        }
        if (m > bestScore) {
            best = ship;
            bestScore = m;
        }
    }
    return best;
}

int32_t classCivilization::OrderConstructor(classStarShip* ship) {
    return OrderConstructorWith(*this, ship, BaseRules());
}
int32_t classAICivilization_Crazy::OrderConstructor(classStarShip* ship) {
    // Built on this class's first call and reused, so the lists are not allocated again per order.
    static const ConstructorRules rules = CrazyRules();
    return OrderConstructorWith(*this, ship, rules);
}
int32_t classAICivilization_Diplomat::OrderConstructor(classStarShip* ship) {
    static const ConstructorRules rules = DiplomatRules();
    return OrderConstructorWith(*this, ship, rules);
}
int32_t classAICivilization_Dividez::OrderConstructor(classStarShip* ship) {
    static const ConstructorRules rules = DividezRules();
    return OrderConstructorWith(*this, ship, rules);
}
int32_t classAICivilization_KeshVarin::OrderConstructor(classStarShip* ship) {
    static const ConstructorRules rules = KeshVarinRules();
    return OrderConstructorWith(*this, ship, rules);
}
int32_t classAICivilization_MinorRace::OrderConstructor(classStarShip* ship) {
    static const ConstructorRules rules = MinorRaceRules();
    return OrderConstructorWith(*this, ship, rules);
}
