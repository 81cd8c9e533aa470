// Planet improvement planning of the computer players: once per planning turn each own planet may
// get one improvement queued on its surface, placed on the tile the surface's placement search
// gives, and sometimes paid for at once. The plain civilization takes the first record that fits;
// the General scores every record against the colony's lasting specialisation and four weights,
// and draws among them. Crazy, Diplomat and Dividez run the General's steps with the differences
// their family rules hold; the KeshVarin and the minor races have short planners of their own.
// Every planner also refreshes each own planet's guard rating, which the colony risk tests read.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/AIShipSupport.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

using namespace ai;

namespace {

// What the planners read of one improvement record, taken once per planning call.
struct RecordFacts {
    CPlanetImpDBRecord* record = nullptr;
    int32_t food = 0;
    int32_t industry = 0;
    int32_t research = 0;
    int32_t economic = 0;
    int32_t morale = 0;
    int32_t prestige = 0;
    int32_t manufacture = 0;
    int32_t researchBonus = 0;
    int32_t enhanceLevel = 0;
    int32_t foodProduction = 0;
    int32_t weight = 0; // "AI", signed
    int32_t kind = 0;
    int32_t specialId = 0;
    bool starport = false;
    bool fleetManager = false;

    // This is a range test on the kind, so it relies on the numeric order of the kind constants. A
    // new kind numbered between these two would count as unique, while AlreadyPlaced would still
    // answer false for it until it gets a case there.
    bool Unique() const { return kind >= kImprovementSuperProject && kind <= kImprovementTradeGood; }
    bool Never() const { return kind == kImprovementFifthKind; }
    // The three category tests can overlap, so their callers ask them in a fixed order:
    // industrial, scientific, economic. A record that gives both industry and research is
    // therefore handled as industrial throughout.
    bool Industrial() const { return industry > 0 || manufacture > 0; }
    bool Scientific() const { return research > 0 || researchBonus > 0; }
    bool Economic() const { return economic > 0 || food > 0 || morale > 0; }
};

// Negative values become 0, so later tests such as industry == 0 read as "gives none" and the
// figures can be added, squared and cast to unsigned. The "AI" weight is read without this,
// because its sign matters in Score.
int32_t PositiveValue(CPlanetImpDBRecord* record, const char* key) {
    return std::max(record->GetInt(key), 0);
}

// The order of the vector is part of the result: the plain civilization takes the first record
// that fits, and the scoring planners keep the earlier record on equal scores. Sorting it would
// change what gets built.
std::vector<RecordFacts> ReadRecords(CPlanetImpDBIterator& iterator) {
    std::vector<RecordFacts> records;
    for (CPlanetImpDBRecord* record = iterator.First(); record != nullptr; record = iterator.Next()) {
        RecordFacts f;
        f.record = record;
        f.food = PositiveValue(record, "Food");
        f.industry = PositiveValue(record, "Industry");
        f.research = PositiveValue(record, "Research");
        f.economic = PositiveValue(record, "EconomicBonus");
        f.morale = PositiveValue(record, "MoraleBonus");
        f.prestige = PositiveValue(record, "PrestigeBonus");
        f.manufacture = PositiveValue(record, "ManufactureBonus");
        f.researchBonus = PositiveValue(record, "ResearchBonus");
        f.enhanceLevel = PositiveValue(record, "EnhanceLevel");
        f.foodProduction = PositiveValue(record, "FoodProductionBonus");
        f.weight = record->GetInt("AI");
        f.kind = record->GetType();
        f.specialId = record->GetInt("SpecialID");
        f.starport = record->MatchesName("BasicStarport");
        f.fleetManager = record->MatchesName("OrbitalFleetManager");
        records.push_back(f);
    }
    return records;
}

// The records of the galaxy's database in its order; false when the database or its iterator
// cannot be had.
bool LoadRecords(std::vector<RecordFacts>& records) {
    classGalaxy* galaxy = GetGalaxy();
    CPlanetImpDatabase* database = galaxy ? galaxy->GetImprovementDatabase() : nullptr;
    CPlanetImpDBIterator* made = nullptr;
    // The iterator is created only when the database exists; made stays null otherwise. Callers
    // still run their planet loop after a false answer, because the guard ratings are refreshed
    // there.
    if (database == nullptr || !database->CreateIterator(&made) || made == nullptr) {
        return false;
    }
    // The iterator is released when this function returns, but every RecordFacts keeps its raw
    // record pointer for the rest of the planning call. The records must therefore outlive the
    // iterator.
    CoreRef<CPlanetImpDBIterator> iterator = CoreRef<CPlanetImpDBIterator>::Adopt(made);
    records = ReadRecords(*iterator.Get());
    return true;
}

// Unique improvements are looked up by their SpecialID in the list that belongs to their kind. Any
// other kind answers false, since nothing here limits it to one copy for the civilization.
bool AlreadyPlaced(const classCivilization& civ, const RecordFacts& r) {
    switch (r.kind) {
    case kImprovementSuperProject:
        return civ.HasBuiltSuperProject(r.specialId);
    case kImprovementGalacticAchievement:
        return civ.HasBuiltGalacticAchievement(r.specialId);
    case kImprovementTradeGood:
        return civ.HasBuiltTradeGood(r.specialId);
    default:
        return false;
    }
}

// An empty reference means the improvement could not be made, and every caller tests for it before
// use.
CoreRef<IPlanetImprovement> CreateFromRecord(const RecordFacts& r) {
    IPlanetImprovement* made = nullptr;
    if (!r.record->CreateImprovement(&made) || made == nullptr) {
        return {};
    }
    return CoreRef<IPlanetImprovement>::Adopt(made);
}

// Only the lower bounds are tested, since a negative coordinate stands for "no tile". It is not a
// full range check for positions computed in some other way.
bool OnSurface(SurfacePos pos) {
    return pos.x >= 0 && pos.y >= 0;
}

// Queues the improvement on the tile; true only when the surface took it.
bool QueueAt(CPlanetSurface& surface, SurfacePos pos, IPlanetImprovement* improvement) {
    if (!OnSurface(pos) || improvement == nullptr) {
        return false;
    }
    surface.QueueImprovement(pos, improvement);
    // Success is judged by reading the tile's queue entry back and comparing pointers. Callers pay
    // for an improvement only after this holds, so money is not spent on one that was never
    // queued.
    return surface.FindQueuedAt(pos) == improvement;
}

// Planet figures every planner reads.
struct PlanetFacts {
    classPlanet* planet = nullptr;
    classColony* colony = nullptr;
    CPlanetSurface* surface = nullptr;
    int32_t quality = 0;
    int32_t used = 0;
    int32_t free = 0;

    // The counts are a snapshot. Queueing does not update them, so a planner that places more than
    // once must call this again before it reads used or free. The free count goes negative when
    // the surface holds more improvements than the quality.
    void Count() {
        used = surface->CountImprovements();
        free = quality - used;
    }
};

// The own planet with a colony and its surface, or false. A colony's surface not yet made by the
// surface worker is made here: whether the worker has reached it depends on timing, and the plan
// must not (the same game plans the same, whatever the frames or a load).
bool TakePlanet(classPlanet* planet, PlanetFacts& facts) {
    classColony* colony = planet->GetColony();
    if (colony != nullptr) {
        // This must come before GetGeneratedSurface, which is tested for null just below; a planet
        // whose surface still cannot be had is left out of the plan.
        planet->BuildSurface();
    }
    CPlanetSurface* surface = colony ? colony->GetGeneratedSurface() : nullptr;
    if (surface == nullptr) {
        return false;
    }
    facts.planet = planet;
    facts.colony = colony;
    facts.surface = surface;
    facts.quality = planet->GetQuality();
    facts.Count();
    return true;
}

// Calls the planner for every planet the civilization owns, after refreshing its guard rating;
// the planner answers false to end the whole pass.
template <class PlanOne> void ForEachOwnPlanet(const classCivilization& civ, bool planning, PlanOne plan) {
    classGalaxy* galaxy = GetGalaxy();
    // Planets are visited by ascending id. The planners draw numbers and spend the treasury as
    // they go, so a planet with a lower id has first call on the money.
    for (int32_t id = 0; galaxy != nullptr && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || planet->GetOwner() != civ.slotIndex) {
            continue;
        }
        planet->guardRating = GuardRating(*planet);
        PlanetFacts facts;
        // The order of the tests matters. Without loaded records no surface is built, yet the
        // rating above has been refreshed. When the planner answers false, planets with higher ids
        // are neither planned nor rated again in this call.
        if (planning && TakePlanet(planet, facts) && !plan(facts)) {
            return;
        }
    }
}

// Replacement of a weaker improvement: the weakest own improvement giving the key, and the
// ratio of what the new one would give there to what stands there.
double ReplacementRatio(CPlanetSurface& surface, IPlanetImprovement& incoming, SurfacePos pos, std::string_view key) {
    const int32_t zero = 0;
    const int32_t code = surface.GetDistrictBonus(pos);
    const float multiplier = surface.GetDistrictBonusMultiplier(pos);
    IPlanetImprovement* standing = surface.GetImprovement(pos);
    // Only a finished improvement counts as standing; one still under construction is taken as
    // yielding 0. Both yields are figured with the same tile's bonus code and multiplier, so they
    // can be compared directly.
    const int32_t old = standing != nullptr && standing->GetState() == kImprovementBuilt
                            ? DistrictBonusYield(standing->GetInt(key, &zero), key, code, multiplier)
                            : 0;
    const int32_t now = DistrictBonusYield(incoming.GetInt(key, &zero), key, code, multiplier);
    // This keeps the division below away from zero. A new yield of 3 against 0 gives infinity and
    // 0 against 0 gives 0, while 6 against a standing 4 gives 1.5.
    if (old <= 0) {
        return now > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return static_cast<double>(now) / static_cast<double>(old);
}

// The key decides which standing improvement is at stake and, in the ratio test, which yield is
// compared. Callers chain calls with different keys and go on to the next one when this answers
// false.
bool ReplaceAt(CPlanetSurface& surface, IPlanetImprovement& incoming, std::string_view key, bool ratioTest = true) {
    const SurfacePos pos = surface.FindWeakestImprovement(key);
    if (!OnSurface(pos) || (ratioTest && ReplacementRatio(surface, incoming, pos, key) > 1.0)) {
        return false;
    }
    return QueueAt(surface, pos, &incoming);
}

// The production a colony puts into improvements per turn and has carried over.
int32_t ImprovementProduction(const classColony& colony) {
    return colony.socialSpending + colony.socialCarry;
}

// Without a free tile: a unique improvement or the fleet manager may take the tile of a weaker
// improvement where the colony has food or money to spare; a food improvement chosen with a high
// score may take the place of a prestige, industry or research building on a full surface.
void ReplaceWeaker(PlanetFacts& p, const RecordFacts& r, IPlanetImprovement& improvement, int64_t best) {
    classColony& colony = *p.colony;
    CPlanetSurface& surface = *p.surface;
    if (r.Unique() || r.fleetManager) {
        // A colony needs either more than 10 points of improvement production or a quality of at
        // least 10 before a tile is given up for a unique improvement or the fleet manager.
        if (ImprovementProduction(colony) > 10 || p.quality >= 10) {
            const int32_t people = static_cast<int32_t>(colony.population / 1000);
            // Food buildings are offered first, but only while the surface feeds more than the
            // colony's population in thousands. With 8,500 people the count is 8, so a total food
            // of 9 is enough to pass. Money buildings follow only when the winning score was above
            // 100.
            bool queued = people < surface.GetTotalFood() && ReplaceAt(surface, improvement, "Food");
            if (!queued && best > 100) {
                queued = ReplaceAt(surface, improvement, "EconomicBonus");
            }
            if (!queued && r.fleetManager) {
                queued = ReplaceAt(surface, improvement, "Research");
            }
            if (!queued && r.fleetManager && p.quality >= 10) {
                ReplaceAt(surface, improvement, "Research");
            }
        }
    } else if (best > 200 && p.used >= p.quality && r.food > 0) {
        // The ratio test is switched off, so a prestige building can give way whatever the new
        // improvement yields. Only if none could be replaced does the colony's own specialisation
        // name a second candidate; specialisation 2 has none.
        if (!ReplaceAt(surface, improvement, "PrestigeBonus", false)) {
            if (colony.planKind == 1) {
                ReplaceAt(surface, improvement, "Industry");
            } else if (colony.planKind == 3) {
                ReplaceAt(surface, improvement, "Research");
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The General's family

enum class Family { General, Crazy, Diplomat, Dividez };

// The four rule sets below fill these fields by position. A field added or moved here must be
// added or moved in every one of them, or the later numbers silently shift into the wrong rule.
struct FamilyRules {
    Family family;
    int32_t kBase;            // K = kBase / (planets + 1)
    int32_t poorBelow;        // quality below which a colony is a poor planet
    int32_t queueLimit;       // planned while fewer are queued
    int32_t passes;           // choice and placement per planet and turn
    int32_t uniqueMinQuality; // unique improvements only from this quality
    int32_t fleetManagerUsed; // used tiles above which the fleet manager gets its bonus
    int32_t moraleCutAbove;   // approval above which morale records are cut
    int32_t firstPurchase;    // the first purchase rule's multiple of the cost
};

// The minor race planner reads queueLimit from this set too, so changing it changes how much the
// minor races queue as well.
constexpr FamilyRules kGeneralRules{Family::General, 80, 5, 2, 1, 9, 9, 90, 20};
constexpr FamilyRules kCrazyRules{Family::Crazy, 150, 5, 3, 2, 8, 9, 90, 10};
constexpr FamilyRules kDiplomatRules{Family::Diplomat, 50, 5, 2, 1, 9, 6, 80, 20};
constexpr FamilyRules kDividezRules{Family::Dividez, 80, 7, 3, 1, 9, 9, 90, 15};

// Weights by specialisation 1-5: other, industry, economy, research. Specialisations 1-3 add K;
// industry of specialisation 1 adds rand() % 20 and research of specialisation 3 rand() % 30.
using WeightTable = std::array<std::array<int32_t, 4>, 5>;
// The columns have the same order as a colony's planTargets, which CategoryScore reads by index: 0
// for other, 1 for industry, 2 for economy and 3 for research.
constexpr WeightTable kGeneralWeights{
    {{25, 50, 35, 10}, {25, 40, 90, 10}, {15, 30, 10, 50}, {5, 35, 15, 20}, {10, 90, 0, 0}}};
constexpr WeightTable kCrazyWeights{
    {{25, 50, 10, 10}, {25, 40, 60, 0}, {5, 35, 0, 50}, {30, 50, 25, 30}, {20, 90, 20, 20}}};
constexpr WeightTable kDiplomatEarlyWeights{
    {{0, 50, 0, 0}, {10, 35, 90, 5}, {0, 35, 5, 50}, {10, 35, 25, 30}, {10, 90, 0, 0}}};
constexpr WeightTable kDiplomatLateWeights{
    {{25, 50, 20, 0}, {20, 15, 90, 5}, {15, 25, 15, 50}, {30, 50, 35, 30}, {20, 50, 10, 10}}};
constexpr WeightTable kDividezWeights{
    {{30, 50, 25, 10}, {25, 20, 90, 20}, {15, 25, 20, 30}, {10, 30, 15, 20}, {10, 50, 20, 20}}};
constexpr int32_t kDiplomatLateTurn = 50;
// A purchase costs this many times the improvement's remaining cost.
constexpr int64_t kBuyPrice = 6;

const WeightTable& WeightsOf(Family family) {
    switch (family) {
    case Family::Crazy:
        return kCrazyWeights;
    case Family::Diplomat:
        // The weights are looked up again at every planning call, so a Diplomat colony keeps its
        // specialisation but moves to the late row at turn 50. For specialisation 1 the base
        // weight for other improvements then goes from 0 to 25.
        return Turn() < kDiplomatLateTurn ? kDiplomatEarlyWeights : kDiplomatLateWeights;
    case Family::Dividez:
        return kDividezWeights;
    default:
        return kGeneralWeights;
    }
}

// Planets above quality 9 keep a few tiles free early in the game.
bool InReserve(Family family, int32_t free, int32_t turn) {
    switch (family) {
    case Family::Crazy:
        return false;
    case Family::Dividez:
        // The Dividez hold tiles back for longer: three until turn 149, two until turn 219 and one
        // until turn 299.
        return (free <= 3 && turn < 150) || (free < 3 && turn < 220) || (free < 2 && turn < 300);
    default:
        // Three tiles are kept until turn 89, two until turn 119 and one until turn 249. On turn
        // 100 a planet with 3 free tiles may build, and one with 2 must wait.
        return (free < 4 && turn < 90) || (free < 3 && turn < 120) || (free < 2 && turn < 250);
    }
}

// The order of the rules is what decides. A poor planet gets 5 even if it is the homeworld, and
// the last rule can overwrite the homeworld's 4.
int32_t ChooseSpecialisation(const FamilyRules& rules, const PlanetFacts& p) {
    int32_t t = static_cast<int32_t>(Draw() % 3 + 1);
    if (p.planet->IsHomeworld()) {
        t = 4;
    }
    if (p.quality < rules.poorBelow) {
        t = 5;
    }
    // Rich planets get a second chance at specialisation 2, which raises its odds from 1 in 3 to 5
    // in 9. A homeworld above quality 10 redraws as well and so ends with 1, 2 or 3, not 4.
    if (p.quality > 10 && t != 2) {
        t = static_cast<int32_t>(Draw() % 3 + 1);
    }
    return t;
}

void SetWeights(classColony& colony, const FamilyRules& rules, int32_t k) {
    const int32_t specialisation = colony.planKind;
    // The specialisation indexes the weight table, so a value outside 1 to 5 leaves the colony's
    // present weights alone.
    if (specialisation < 1 || specialisation > 5) {
        return;
    }
    const std::array<int32_t, 4>& row = WeightsOf(rules.family)[static_cast<size_t>(specialisation - 1)];
    // For a General with 4 planets K is 80 / 5 = 16. Specialisation 1 then gives 41 for other, 66
    // to 85 for industry after its draw, 51 for economy and 26 for research. The draw is repeated
    // at each call, so the weights wander a little from turn to turn.
    const int32_t base = specialisation <= 3 ? k : 0;
    colony.planTargets[0] = base + row[0];
    colony.planTargets[1] = base + row[1];
    colony.planTargets[2] = base + row[2];
    colony.planTargets[3] = base + row[3];
    if (specialisation == 1) {
        colony.planTargets[1] += static_cast<int32_t>(Draw() % 20);
    } else if (specialisation == 3) {
        colony.planTargets[3] += static_cast<int32_t>(Draw() % 30);
    }
}

// Tiles of the surface carrying any of the district bonus codes.
uint32_t CountBonusTiles(const CPlanetSurface& surface, std::initializer_list<int32_t> codes) {
    uint32_t count = 0;
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            const int32_t code = surface.GetDistrictBonus(x, y);
            count += std::find(codes.begin(), codes.end(), code) != codes.end() ? 1u : 0u;
        }
    }
    return count;
}

// The record points into the caller's vector, which must not grow or move while a choice is held.
// Because best starts at 0 and the planners ask for a strictly higher score, a record scoring 0 or
// less is never chosen.
struct ImprovementChoice {
    const RecordFacts* record = nullptr;
    int64_t best = 0;
};

// The planner keeps references to the civilization, the rules and the records, so all three must
// outlive it. K is worked out once, so it stays the same for every planet of the pass.
class FamilyPlanner {
public:
    FamilyPlanner(classCivilization& civ, const FamilyRules& rules, const std::vector<RecordFacts>& records)
        : m_civ(civ), m_rules(rules), m_records(records), m_k(rules.kBase / (std::max(civ.planetCount, 0) + 1)) {}

    // False ends the whole pass.
    bool Plan(PlanetFacts& p) {
        // Answering true here means "done with this planet, go on to the next". The colony's focus
        // and weights stay as they were, since the reserve is tested before either is set.
        if (p.quality > 9 && InReserve(m_rules.family, p.free, Turn())) {
            return true;
        }
        // Once more than 5 tiles are used, a Dividez planet is planned only when the draw of five
        // gives 2, about one turn in five.
        if (m_rules.family == Family::Dividez && p.used > 5 && DrawBelow(5) != 2) {
            return true;
        }
        classColony& colony = *p.colony;
        // More than half of the tiles must be free, and at least 3 of them: a planet of quality 10
        // needs 6. The focus is set again at each call, so it falls back to none when the surface
        // fills up.
        colony.focus = p.free >= 3 && 2 * p.free > p.quality && Year() >= 2229 ? kFocusSocial : kFocusNone;
        // 0 means that no specialisation has been chosen. It is drawn once and then kept, except
        // that CheckTile may change it for the Crazy.
        if (colony.planKind == 0) {
            colony.planKind = ChooseSpecialisation(m_rules, p);
        }
        SetWeights(colony, m_rules, m_k);
        for (int32_t pass = 0; pass < m_rules.passes; ++pass) {
            // The counts are taken afresh because the pass before may have queued something, and
            // so may Score while it looked at the records.
            p.Count();
            if (p.free <= 0 || p.surface->GetQueueLength() >= m_rules.queueLimit) {
                return true;
            }
            // From turn 51 on each pass has an even chance of ending the planning for all
            // remaining planets, not just this one. The draw comes after the room test, so full
            // planets do not use it up.
            if (m_rules.family == Family::Crazy && Turn() >= 51 && (Draw() & 1) != 0) {
                return false;
            }
            const ImprovementChoice choice = Choose(p);
            if (choice.record == nullptr) {
                DebugMessage("AI didn't find a good project");
                return true;
            }
            if (!Place(p, choice)) {
                return true;
            }
        }
        return true;
    }

private:
    ImprovementChoice Choose(PlanetFacts& p) {
        ImprovementChoice choice;
        for (const RecordFacts& r : m_records) {
            if (!r.record->CanBuild(p.planet, m_civ.slotIndex)) {
                continue;
            }
            int64_t n = 0;
            if (!Score(p, r, n)) {
                continue;
            }
            // The strict comparison gives ties to the earlier record. A record with a negative
            // "AI" weight ends at or below 0 outside the Crazy family and so drops out here.
            if (n > choice.best) {
                choice.best = n;
                choice.record = &r;
            }
        }
        return choice;
    }

    // The record's draw N; false when the record is not considered.
    bool Score(PlanetFacts& p, const RecordFacts& r, int64_t& n) {
        // The score is built in two steps. Bonuses that do not depend on the category gather in b;
        // CategoryScore then adds the colony's weight, applies the multipliers and returns s, from
        // which the final draw is made.
        const Family family = m_rules.family;
        classColony& colony = *p.colony;
        if (r.Unique() && (AlreadyPlaced(m_civ, r) || p.quality < m_rules.uniqueMinQuality)) {
            return false;
        }
        // An intelligence below 40 adds 0 to 99 points of noise to each record, which blurs the
        // differences between the weights. From 40 upwards b starts at 0.
        uint32_t b = m_civ.intelligence < 40 ? Draw() % 100 : 0;
        // Unless a later rule cuts the score, this bonus lifts the record's lowest possible draw
        // to 900 through the s / 5 part alone.
        if (p.planet->HasStarport() == 0 && r.starport) {
            b += 4500;
        }
        if (family == Family::Crazy &&
            (r.kind == kImprovementGalacticAchievement || r.kind == kImprovementSuperProject) && p.used > 4 &&
            p.quality > 9 && Draw() % 5 == 2) {
            b += 100;
        }
        if (family == Family::Diplomat && r.kind == kImprovementGalacticAchievement && p.used > 4 && p.quality > 9 &&
            Draw() % 4 == 2) {
            b += 100;
        }
        // The Diplomat needs only free tiles, the others a colony with more than 5 used tiles as
        // well. A unique record that falls into no category gets this weight a second time in
        // CategoryScore.
        const bool roomForUnique = family == Family::Diplomat ? p.free > 4 : p.used > 5 && p.free > 4;
        if (r.Unique() && roomForUnique) {
            b += static_cast<uint32_t>(colony.planTargets[0]);
        }
        if (r.fleetManager && p.used > m_rules.fleetManagerUsed && p.free > 3) {
            b += 100;
        }
        if (r.Never()) {
            b = 0;
        }
        const int32_t present = colony.CountImprovementsOfRecord(r.record, true);
        // At most two copies are allowed of a record that gives neither industry nor research.
        // Only the plain yields count here: a record with just a manufacture or research bonus is
        // limited too.
        if (present >= 2 && r.industry == 0 && r.research == 0) {
            return false;
        }
        // A Diplomat colony with more than 5 copies lets a further one through only when the draw
        // hits one value in 50.
        if (family == Family::Diplomat && present > 5 && Draw() % 50 != 20) {
            return false;
        }
        if (r.prestige > 0 && present != 0) {
            return false;
        }
        // The factor applies to b alone, not to the colony's weight. A record that has gathered no
        // bonus or noise has b = 0 and gains nothing from it.
        if (family == Family::Crazy) {
            if (r.morale > 0 && present == 0 && p.used > 2) {
                b *= 5;
            }
        } else if (r.economic > 0 && present == 0) {
            b *= 5;
        }
        // Scoring has a side effect here: a record with an enhance level is queued on its best
        // tile at once, whether or not it wins the choice. Score must therefore run once per
        // record and pass, and p.used does not show the addition until the next Count.
        if (r.enhanceLevel > 0) {
            if (CoreRef<IPlanetImprovement> upgrade = CreateFromRecord(r)) {
                QueueAt(*p.surface, p.surface->FindBestTile(upgrade.Get()), upgrade.Get());
            }
        }
        const uint32_t s = CategoryScore(p, r, b);
        // Part of the score is certain and the rest is luck: s = 100 gives a draw of 0 to 100 plus
        // 20. A weaker record can win, but a high s raises the floor as well as the ceiling.
        n = static_cast<int64_t>(DrawBelow(s + 1) + s / 5);
        if (r.weight != 0) {
            if (family == Family::Crazy) {
                // The Crazy damp the weight by what the colony already makes in the category. A
                // weight of 100 gives a factor of 6 at a value of 19 but only 1 at 199, because
                // the division drops the rest. A weight of 0 skips this step and leaves n
                // unscaled.
                n *= r.weight / (CategoryValue(colony, r) + 1) + 1;
            } else {
                n *= r.weight;
            }
        }
        return true;
    }

    uint32_t CategoryScore(PlanetFacts& p, const RecordFacts& r, uint32_t b) {
        const Family family = m_rules.family;
        const classColony& colony = *p.colony;
        // Scanning the whole surface for every record is costly, so the Dividez do it only when
        // the CPU usage setting is not 0.
        const bool effort = family == Family::Dividez && m_civ.GetCPUUsage() != 0;
        uint32_t s = 0;
        if (r.Industrial()) {
            s = b + static_cast<uint32_t>(colony.planTargets[1]);
            if (family == Family::Crazy) {
                s *= p.used < 4 ? 5 : 1;
            } else if (p.used < 4 && r.kind != kImprovementSuperProject) {
                s *= family == Family::Dividez ? 20 : 15;
            }
            if (effort) {
                // The tiles are added after the multiplier, so each one is worth a single point
                // and does little more than separate close scores.
                s += CountBonusTiles(*p.surface, {3, 8, 10});
            }
        } else if (r.Scientific()) {
            s = b + static_cast<uint32_t>(colony.planTargets[3]);
            s *= ResearchMultiplier(p, r);
            if (effort) {
                s += CountBonusTiles(*p.surface, {1, 6, 9});
            }
            if (family == Family::Dividez) {
                const int32_t value = colony.researchTotal;
                // Both rules can apply to the same planet. A Dividez homeworld with a research
                // total of 10 has its score quartered and then doubled: 800 becomes 200 and then
                // 400.
                if (value < 24) {
                    s /= 4;
                }
                if (p.planet->IsHomeworld() != 0 && value < 40) {
                    s *= 2;
                }
            }
        } else if (r.Economic()) {
            s = b + static_cast<uint32_t>(colony.planTargets[2]);
            if (colony.approval > m_rules.moraleCutAbove && r.morale > 0) {
                s = family == Family::Dividez ? Scaled(s, 0.8) : s / 2;
            }
            // The score is cleared for the whole record, so one that also gives money or morale is
            // dropped along with its food.
            if (colony.GetFoodSupply() > 10 && r.food > 0) {
                s = 0;
            }
            if (family == Family::Diplomat && r.food > 0 && p.used < 6) {
                s /= 2;
            }
            // The Dividez also doubles what its unhappy colonies need: morale while approval is
            // below 80, money while the colony's economic bonus is small.
            if (family == Family::Dividez && colony.approval < 80 &&
                (r.morale > 0 || (r.economic > 0 && colony.GetEconomicBonus() < 24))) {
                s *= 2;
            }
        } else {
            s = b + static_cast<uint32_t>(colony.planTargets[0]);
        }
        // This comes last so that no weight or multiplier can bring the score back. With s = 0 the
        // final draw is 0 as well, and Choose passes the record over.
        if (r.Never() || (family == Family::Crazy && r.kind == kImprovementSuperProject && p.used < 5)) {
            s = 0;
        }
        return s;
    }

    uint32_t ResearchMultiplier(PlanetFacts& p, const RecordFacts& r) {
        // The research push comes just after the industry push. For the General, industry is
        // multiplied up to 3 used tiles and research from 3 to 5, so the two overlap at exactly 3.
        switch (m_rules.family) {
        case Family::Crazy: {
            uint32_t m = p.used < 4 ? 5 : 1;
            // The improvement is made only because FindBestTile needs one to judge by; nothing is
            // queued here. With fewer than 4 used tiles and a tile of code 1 the factor is 5 * 3 =
            // 15.
            if (CoreRef<IPlanetImprovement> made = CreateFromRecord(r)) {
                const SurfacePos tile = p.surface->FindBestTile(made.Get());
                if (OnSurface(tile) && p.surface->GetDistrictBonus(tile) == 1) {
                    m *= 3;
                }
            }
            return m;
        }
        case Family::Diplomat:
            return p.used == 4 || p.used == 5 ? 8 : 1;
        case Family::Dividez:
            return p.used >= 3 && p.used <= 5 ? 8 : 1;
        default:
            return p.used >= 3 && p.used <= 5 ? 5 : 1;
        }
    }

    // The categories are asked in the same order as in CategoryScore and must stay so, or a record
    // would be weighted by one category and damped by another. Clamping at 0 keeps the divisor in
    // Score at 1 or more.
    static int32_t CategoryValue(const classColony& colony, const RecordFacts& r) {
        if (r.Industrial()) {
            return std::max(colony.industry, 0);
        }
        if (r.Scientific()) {
            return std::max(colony.researchTotal, 0);
        }
        if (r.Economic()) {
            return std::max(colony.GetEconomicBonus(), 0);
        }
        return 0;
    }

    // Whether the tile suits the choice; the Crazy re-specialises a colony whose tile asks for
    // another kind of improvement.
    SurfacePos CheckTile(PlanetFacts& p, const RecordFacts& r, SurfacePos tile) {
        // Having no tile and refusing the tile lead to the same place: either way Place goes on to
        // ReplaceWeaker.
        if (!OnSurface(tile)) {
            return tile;
        }
        const int32_t code = p.surface->GetDistrictBonus(tile);
        const SurfacePos refused;
        // Only a plain industry yield satisfies this tile; a record with just a manufacture bonus
        // is turned away. The same holds for code 1 and a record with just a research bonus.
        if (code == 3 && r.industry == 0) {
            if (m_rules.family == Family::Crazy) {
                // The new specialisation reaches the weights at the next SetWeights call. A second
                // pass in this call still scores with the old ones.
                p.colony->planKind = 1;
            }
            return refused;
        }
        if (code == 1 && r.research == 0) {
            if (m_rules.family == Family::Crazy) {
                p.colony->planKind = 3;
            }
            return refused;
        }
        if (m_rules.family == Family::Crazy) {
            const bool foodTile = (code == 2 || code == 7) && r.foodProduction == 0;
            const bool moraleTile = code == 4 && r.morale == 0;
            // The draw is made only when the tile does not suit the record, and it lets about 1 in
            // 15 such placements through.
            if ((foodTile || moraleTile) && Draw() % 15 != 0) {
                return refused;
            }
        }
        return tile;
    }

    // False when the improvement could not be made (the planet is done).
    bool Place(PlanetFacts& p, const ImprovementChoice& choice) {
        const RecordFacts& r = *choice.record;
        CoreRef<IPlanetImprovement> improvement = CreateFromRecord(r);
        if (!improvement) {
            return false;
        }
        const SurfacePos tile = CheckTile(p, r, p.surface->FindBestTile(improvement.Get()));
        // A tile that passed the check ends the placement even if the surface did not take the
        // improvement: nothing is paid and no replacement is tried.
        if (OnSurface(tile)) {
            if (QueueAt(*p.surface, tile, improvement.Get())) {
                Pay(p, r, *improvement.Get());
            }
            return true;
        }
        ReplaceWeaker(p, r, *improvement.Get(), choice.best);
        return true;
    }

    // Free production by intelligence, then at most one purchase rule.
    void Pay(PlanetFacts& p, const RecordFacts& r, IPlanetImprovement& improvement) {
        classColony& colony = *p.colony;
        const int32_t intelligence = m_civ.intelligence;
        if (intelligence > 65) {
            int32_t points = intelligence / 5;
            if (intelligence > 80) {
                // Each threshold the cost exceeds adds the full intelligence once more. With
                // intelligence 90 and a cost of 250 the points are 18 + 90 + 90 = 198.
                for (int32_t threshold : {100, 200, 300}) {
                    points += improvement.GetCost() > threshold ? intelligence : 0;
                }
            }
            colony.AdvanceImprovementConstruction(points);
        }
        // The cost is read after the free points have been spent, so it reflects any progress they
        // made, and nothing is bought when none is left. It is held in 64 bits so that the
        // multiples below cannot overflow.
        const int64_t cost = improvement.GetRemainingCost();
        if (cost <= 0) {
            return;
        }
        const int64_t treasury = m_civ.treasury;
        const int32_t used = p.used;
        auto buy = [&] {
            colony.AdvanceImprovementConstruction(static_cast<int32_t>(cost));
            m_civ.treasury -= static_cast<int32_t>(kBuyPrice * cost);
        };
        // Every rule asks for a larger multiple of the cost than the 6 a purchase takes, so buying
        // cannot empty the treasury. At the General's 20, a cost of 100 needs more than 2000 and
        // takes 600. A failed rule, its draw included, falls through to the next.
        if (m_rules.firstPurchase * cost < treasury && intelligence > 30 && (Draw() & 1) != 0 && used < 6) {
            buy();
        } else if (8 * cost < treasury && intelligence > 60 && used < 4) {
            buy();
        } else if (7 * cost < treasury && intelligence > 50 && used < 3 && Draw() % 3 == 2) {
            colony.AdvanceImprovementConstruction(static_cast<int32_t>(cost));
            std::string name;
            improvement.GetInternalName(name);
            m_civ.StartLease(2, static_cast<int32_t>(cost / 2), name.c_str());
        } else if (7 * cost < treasury && intelligence > 60 && r.industry > 0 && used < 3) {
            buy();
        }
    }

    classCivilization& m_civ;
    const FamilyRules& m_rules;
    const std::vector<RecordFacts>& m_records;
    int32_t m_k;
};

int32_t PlanFamily(classCivilization& civ, const FamilyRules& rules) {
    std::vector<RecordFacts> records;
    // A failed load does not end the call. The planner is still made, with an empty list, and the
    // loop runs for the guard ratings alone.
    const bool planning = LoadRecords(records);
    FamilyPlanner planner(civ, rules, records);
    ForEachOwnPlanet(civ, planning, [&](PlanetFacts& p) { return planner.Plan(p); });
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The short planners

void SetColonyWeights(classColony& colony, int32_t other, int32_t industry, int32_t economy, int32_t research) {
    colony.planTargets[0] = other;
    colony.planTargets[1] = industry;
    colony.planTargets[2] = economy;
    colony.planTargets[3] = research;
}

// Improvements on the surface's tiles (built or queued) that give "Industry", or that do not.
int32_t CountImprovementsOfCategory(const CPlanetSurface& surface, bool industrial) {
    const int32_t zero = 0;
    int32_t count = 0;
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            // Empty tiles are skipped in both modes, so the two counts of a surface add up to its
            // occupied tiles.
            if (IPlanetImprovement* improvement = surface.GetImprovement(x, y)) {
                count += (improvement->GetInt("Industry", &zero) > 0) == industrial ? 1 : 0;
            }
        }
    }
    return count;
}

// Queues the winner at its placement tile and answers it, or tries the replacement rules and
// answers null.
CoreRef<IPlanetImprovement> PlaceWinner(PlanetFacts& p, const ImprovementChoice& choice) {
    CoreRef<IPlanetImprovement> improvement = CreateFromRecord(*choice.record);
    if (!improvement) {
        return {};
    }
    // The improvement is handed back only when it was really queued on a tile of its own. One that
    // went in through replacement answers null, so the callers do not buy it.
    if (QueueAt(*p.surface, p.surface->FindBestTile(improvement.Get()), improvement.Get())) {
        return improvement;
    }
    ReplaceWeaker(p, *choice.record, *improvement.Get(), choice.best);
    return {};
}

// Pays the improvement's remaining cost at once, for price times the cost, when the treasury holds
// more than margin times the cost and the intelligence is at least 31.
void Buy(classCivilization& civ, classColony& colony, IPlanetImprovement& improvement, int64_t margin, int64_t price) {
    const int64_t cost = improvement.GetRemainingCost();
    // The margin must not be smaller than the price, or the purchase could push the treasury below
    // zero. The KeshVarin pass 5 for both, which the strict comparison still covers.
    if (cost > 0 && margin * cost < civ.treasury && civ.intelligence >= 31) {
        colony.AdvanceImprovementConstruction(static_cast<int32_t>(cost));
        civ.treasury -= static_cast<int32_t>(price * cost);
    }
}

bool PlanKeshVarinPlanet(classCivilization& civ, const std::vector<RecordFacts>& records, PlanetFacts& p) {
    classColony& colony = *p.colony;
    if (colony.planKind == 0) {
        colony.planKind = static_cast<int32_t>(Draw() % 3 + 1);
        // These weights are set once, with the specialisation, and act as limits on the share of
        // the surface in percent. The industry limits of 100 and 140 hold nothing back until
        // industrial improvements outnumber the quality by more than one, so in practice the 20
        // for the rest is what bites.
        if (colony.planKind == 2) {
            SetColonyWeights(colony, 20, 140, 20, 30);
        } else {
            SetColonyWeights(colony, 20, 100, 10, 0);
        }
    }
    const bool homeworld = p.planet->IsHomeworld() != 0;
    // A colony that is already building is left alone. The homeworld is the exception: while its
    // shipPurchased is 0 it is planned even with work under way.
    if (p.surface->GetCurrentConstruction() != nullptr && !(homeworld && colony.shipPurchased == 0)) {
        return true;
    }
    const int32_t industrial = CountImprovementsOfCategory(*p.surface, true);
    const int32_t others = CountImprovementsOfCategory(*p.surface, false);
    ImprovementChoice choice;
    for (const RecordFacts& r : records) {
        if (!r.record->CanBuild(p.planet, civ.slotIndex) || (r.Unique() && AlreadyPlaced(civ, r))) {
            continue;
        }
        uint32_t s = Draw() % 30;
        if (r.starport && p.planet->HasStarport() == 0) {
            s += homeworld ? 3000 : 1500;
        }
        if (r.Never()) {
            s = 0;
        }
        s += static_cast<uint32_t>(r.industry * r.industry);
        const bool c = r.industry > 0;
        // At quality 10 two improvements without industry make 18 percent and pass the limit of
        // 20, while three make 27 and clear the score. The added 1 keeps the divisor above zero on
        // a planet of quality 0.
        const int32_t share = (c ? industrial : others) * 100 / (p.quality + 1);
        if (share > (c ? colony.planTargets[1] : colony.planTargets[0])) {
            s = 0;
        }
        // The penalties for slow work build on each other. A score of 1000 with 120 turns becomes
        // 751, then 151, then 2.
        const int32_t turns = colony.GetImprovementBuildTurns(r.record, 0);
        if (turns >= 31) {
            s = Scaled(s, 0.75) + 1;
        }
        if (turns >= 51) {
            s = s / 5 + 1;
        }
        if (turns >= 101) {
            s = s / 100 + 1;
        }
        // The added 1 lets any buildable record win, even with a score of 0, so the choice is
        // empty only when nothing could be built. Industry records never draw below 51.
        const int64_t n = static_cast<int64_t>(DrawBelow(s + 1)) + 1 + (c ? 50 : 0);
        if (n > choice.best) {
            choice.best = n;
            choice.record = &r;
        }
    }
    if (choice.record != nullptr) {
        if (CoreRef<IPlanetImprovement> queued = PlaceWinner(p, choice)) {
            Buy(civ, colony, *queued.Get(), 5, 5);
        }
    }
    return true;
}

bool PlanMinorRacePlanet(classCivilization& civ, const std::vector<RecordFacts>& records, PlanetFacts& p) {
    classColony& colony = *p.colony;
    if (colony.planKind == 0) {
        colony.planKind = static_cast<int32_t>(Draw() % 3 + 1);
        switch (colony.planKind) {
        case 1:
            SetColonyWeights(colony, 20, static_cast<int32_t>(50 + Draw() % 20), 10, 20);
            break;
        case 2:
            SetColonyWeights(colony, 20, 40, 20, 30);
            break;
        default:
            SetColonyWeights(colony, 20, 40, 10, static_cast<int32_t>(30 + Draw() % 30));
            break;
        }
    }
    if (p.free <= 0 || p.surface->GetQueueLength() >= kGeneralRules.queueLimit) {
        return true;
    }
    const int32_t production = ImprovementProduction(colony);
    // Production below 11 counts as none, which takes away every bonus for unique improvements and
    // the fleet manager. With 20 an achievement gets 100, a super project 200, a trade good 300
    // and the fleet manager 600, or 1600 from quality 10.
    const uint32_t v = production >= 11 ? static_cast<uint32_t>(production) : 0;
    const int32_t people = static_cast<int32_t>(colony.population / 1000);
    const int32_t food = p.surface->GetTotalFood();
    ImprovementChoice choice;
    for (const RecordFacts& r : records) {
        if (!r.record->CanBuild(p.planet, civ.slotIndex) || (r.Unique() && AlreadyPlaced(civ, r))) {
            continue;
        }
        uint32_t s = r.starport && p.planet->HasStarport() == 0 ? 1500 : 0;
        if (v != 0) {
            if (r.kind == kImprovementGalacticAchievement) {
                s += 5 * v;
            } else if (r.kind == kImprovementSuperProject) {
                s += 5 * v + 100;
            } else if (r.kind == kImprovementTradeGood) {
                s += 10 * v + 100;
            }
            if (r.fleetManager) {
                s += 10 * v + 400 + (p.quality >= 10 ? 1000 : 0);
            }
        }
        if (r.Never()) {
            s = 0;
        }
        if (r.prestige > 0) {
            s += DrawBelow(static_cast<uint32_t>(r.prestige) + 20);
        }
        // Doubling alone would leave a score of 0 where it is, hence the added 10. The rule below
        // works the same way and the two stack: a record giving both morale and food goes from 0
        // to 10 to 30.
        if (colony.approval < 50 && r.morale > 0) {
            s = 2 * s + 10;
        }
        if (r.food > 0 && people == food) {
            s = 2 * s + 10;
        }
        // The yields are summed before squaring, which favours one building that gives several
        // things. Economic 10, research 5 and industry 5 make 15 and so add 225.
        const uint32_t yield = static_cast<uint32_t>(r.economic / 2 + r.research + r.industry);
        s += yield * yield;
        if (s > choice.best) {
            choice.best = s;
            choice.record = &r;
        }
    }
    if (choice.record != nullptr) {
        if (CoreRef<IPlanetImprovement> queued = PlaceWinner(p, choice)) {
            // The minor races buy only from great wealth: the treasury must exceed 40 times the
            // remaining cost, though the purchase takes 6 times.
            Buy(civ, colony, *queued.Get(), 40, kBuyPrice);
        }
    }
    return true;
}

// The planet planner is passed in as a function, and the civilization and records are bound to it
// here. The answer is always 0; the results lie in the surfaces, the colonies and the treasury.
template <class PlanOne> int32_t PlanShort(classCivilization& civ, PlanOne plan) {
    std::vector<RecordFacts> records;
    const bool planning = LoadRecords(records);
    ForEachOwnPlanet(civ, planning, [&](PlanetFacts& p) { return plan(civ, records, p); });
    return 0;
}

} // namespace

// The plain civilization: the first record that suits the colony's mood, food and a few draws.
int32_t classCivilization::PlanPlanetImprovements() {
    std::vector<RecordFacts> records;
    const bool planning = LoadRecords(records);
    ForEachOwnPlanet(*this, planning, [&](PlanetFacts& p) {
        // One construction at a time: a colony that is already building is passed over until the
        // work is done.
        if (p.surface->GetCurrentConstruction() != nullptr) {
            return true;
        }
        const classColony& colony = *p.colony;
        const int32_t people = static_cast<int32_t>(colony.population / 1000);
        const int32_t food = p.surface->GetTotalFood();
        for (const RecordFacts& r : records) {
            if (!r.record->CanBuild(p.planet, slotIndex)) {
                continue;
            }
            // Below an approval of 50 only morale records pass, above it only the others, and at
            // exactly 50 both do.
            if (r.morale > 0 ? colony.approval > 50 : colony.approval < 50) {
                continue;
            }
            // When the population in thousands equals the food, only food records pass. With food
            // to spare only the others do, and with too little food both kinds may be built.
            if (r.food > 0 ? people < food : people == food) {
                continue;
            }
            // A record without industry passes one draw in three, and so does one without an
            // economic bonus. A record with neither needs both draws, about 1 in 9, so the first
            // pick leans towards industry and money.
            if ((r.industry == 0 && Draw() % 3 != 0) || (r.economic == 0 && Draw() % 3 != 0)) {
                continue;
            }
            CoreRef<IPlanetImprovement> improvement = CreateFromRecord(r);
            if (!improvement) {
                continue;
            }
            // The planet is finished after this attempt, whether or not the surface took the
            // improvement; no later record is tried.
            QueueAt(*p.surface, p.surface->FindBestTile(improvement.Get()), improvement.Get());
            return true;
        }
        return true;
    });
    return 0;
}

int32_t classAICivilization_General::PlanPlanetImprovements() {
    return PlanFamily(*this, kGeneralRules);
}
// Of the four rule sets only this one makes two passes per planet, and only this family can end
// the planning before all planets have been visited.
int32_t classAICivilization_Crazy::PlanPlanetImprovements() {
    return PlanFamily(*this, kCrazyRules);
}
int32_t classAICivilization_Diplomat::PlanPlanetImprovements() {
    return PlanFamily(*this, kDiplomatRules);
}
int32_t classAICivilization_Dividez::PlanPlanetImprovements() {
    return PlanFamily(*this, kDividezRules);
}
// The two short planners use neither the family weight tables nor the record's "AI" weight, so
// tuning those leaves them unchanged.
int32_t classAICivilization_KeshVarin::PlanPlanetImprovements() {
    return PlanShort(*this, PlanKeshVarinPlanet);
}
int32_t classAICivilization_MinorRace::PlanPlanetImprovements() {
    return PlanShort(*this, PlanMinorRacePlanet);
}
