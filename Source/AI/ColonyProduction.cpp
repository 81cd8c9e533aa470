// Scored colony production of the computer players: which ship each colony orders, drawn among
// twenty role slots whose scores many small rules build up, and whether the treasury pays to
// finish it at once. The General's rules are written out whole; the personalities run the same
// steps with the differences their families keep, the KeshVarin with a short rule set of its own.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <cmath>

using namespace ai;

namespace {

// Each ChooseColonyBuild override passes one of these to ChooseBuild, and it selects the branches
// in scoring, adjusting and buying. MinorRace shares most Dividez branches through dividezLike,
// but it gets no ColonyShip score. KeshVarin has no value here because its override has its own
// body.
enum class BuildFamily { General, Crazy, Diplomat, Dividez, MinorRace };

// The values do double duty: they index Scores and are the role numbers passed to GetRoleDesign
// and BuildShip, so they cannot be renumbered on their own. Numbers without a scoring rule keep a
// score of 0 and so cannot win the draw.
enum BuildSlot : size_t {
    kSlotDefender = 1,
    kSlotAttacker = 2,
    kSlotTransport = 3,
    kSlotFighter = 4,
    kSlotBattleship = 5,
    kSlotColonyShip = 7,
    kSlotFreighter = 8,
    kSlotSpareSlot = 9,
    kSlotConstructor = 10,
    kSlotCruiser = 11,
    kSlotEscort = 12,
    kSlotDreadnought = 15,
    kSlotHeavyFighter = 16,
    kSlotScout = 17,
    kSlotSpaceMiner = 18,
    kSlotSporeTransport = 19,
};

using Scores = std::array<uint32_t, kDesignRoles>;

// What every rule reads, taken once per colony.
struct ColonyView {
    classColony* colony = nullptr;
    classPlanet* planet = nullptr;
    bool built = false;
    bool defended = false;
    // Set when EvalColonyRisk answers nonzero, which means the guards are strong enough, not that
    // the colony is in danger.
    bool guarded = false;
    uint32_t occupied = 0;
    uint32_t freeSlots = 0;
    uint32_t own = 0;
    uint32_t rating = 0;
    uint32_t enemy = 0;
    uint32_t maxpop = 0;
    uint32_t upkeep = 0;
    uint32_t routes = 0;
    uint32_t maxRoutes = 0;
    uint32_t militarism = 0;
    uint32_t majors = 0;
    uint32_t planets = 0;
    uint32_t production = 0;
    uint32_t mightClass = 0;
    uint32_t rank = 0;
    uint32_t friendly = 0;
    uint32_t transports = 0;
    uint32_t escorts = 0;
    // Read both as a yes/no and as a quantity: the transport rules compare the transport count
    // with it and with twice its value, so it must not be reduced to a bool.
    uint32_t flag = 0;
    uint32_t targets = 0;
    int32_t year = kFirstYear;
    int32_t turn = 0;
    uint32_t width = 0;
    uint32_t asteroidFields = 0;
};

// Takes a fresh snapshot for each colony, so the counts CountOrder changed for an earlier colony
// show up here. The colony must not be null. A null planet is tolerated and yields no free slots,
// but both callers return before that case.
ColonyView ViewColony(classAICivilization_General& civ, classColony* colony) {
    ColonyView v;
    classGalaxy* galaxy = GetGalaxy();
    v.colony = colony;
    v.planet = colony->planet;
    v.built = HasShipOrder(*colony);
    v.defended = v.planet != nullptr && v.planet->HasDefenses() != 0;
    v.guarded = civ.EvalColonyRisk(colony) != 0;
    v.freeSlots = v.planet ? static_cast<uint32_t>(v.planet->CountFreeOrbitSlots()) : 0;
    // Assumes ten orbit slots per planet, as the Diplomat's EvalColonyRisk does: 7 free slots give
    // 3 occupied. The subtraction is unsigned, so the free count must not exceed 10.
    v.occupied = 10u - v.freeSlots;
    v.own = Might(&civ);
    v.rating = static_cast<uint32_t>(civ.GetMilitaryStrengthRating());
    v.enemy = static_cast<uint32_t>(civ.enemiesMight);
    v.maxpop = v.planet ? v.planet->GetMaxPopulation() : 0;
    v.upkeep = civ.GetShipMaintenancePercent();
    v.routes = static_cast<uint32_t>(civ.CountActiveTradeRoutes());
    v.maxRoutes = static_cast<uint32_t>(civ.GetMaxTradeRoutes());
    v.militarism = static_cast<uint32_t>(civ.tendencies[1]);
    v.majors = galaxy ? static_cast<uint32_t>(galaxy->CountLivingMajorCivilizations()) : 0;
    v.planets = static_cast<uint32_t>(civ.planetCount);
    v.production = static_cast<uint32_t>(colony->militarySpending);
    v.mightClass = static_cast<uint32_t>(civ.militaryRating);
    v.rank = static_cast<uint32_t>(civ.GetStatisticRank(0));
    v.friendly = static_cast<uint32_t>(civ.CountFriendlyMajors());
    v.transports = civ.transportCount;
    v.escorts = civ.escortCount;
    v.flag = static_cast<uint32_t>(civ.undefendedEnemyPlanetFlag);
    v.targets = civ.colonyTargetCount;
    v.year = Year();
    v.turn = Turn();
    v.width = static_cast<uint32_t>(SectorsAcross());
    v.asteroidFields = galaxy ? static_cast<uint32_t>(galaxy->asteroidFieldCount) : 0;
    return v;
}

bool HasOrbitalFleetManager(const classColony* colony) {
    CPlanetSurface* surface = colony ? colony->GetGeneratedSurface() : nullptr;
    return surface != nullptr && surface->FindImprovement("OrbitalFleetManager", kImprovementBuilt) != nullptr;
}

// Factors from successive rules compound, so a slot raised by 2.0 and later by 1.5 ends near three
// times its score. A score of 0 stays 0, which lets AdjustScores clear a slot before its factors
// run. A slot listed twice would be multiplied twice.
void Multiply(Scores& s, std::initializer_list<size_t> slots, double factor) {
    for (size_t j : slots) {
        s[j] = Scaled(s[j], factor);
    }
}

// The build scores of the General family before the factors (steps 4 to 6).
void AddBuildScores(Scores& S, const ColonyView& v, const classCivilization& civ, BuildFamily f) {
    // The rules in this function add to the scores, so their order among themselves does not
    // matter. The exception is the last assignment, which copies the finished Transport score and
    // must stay behind every rule that raises it.
    const bool general = f == BuildFamily::General;
    const bool crazy = f == BuildFamily::Crazy;
    const bool diplomat = f == BuildFamily::Diplomat;
    const bool dividezLike = f == BuildFamily::Dividez || f == BuildFamily::MinorRace;
    const bool minor = f == BuildFamily::MinorRace;
    // Crazy and the General test the might class, the others the military rank.
    const bool top = general || crazy ? v.mightClass == 1 : v.rank == 1;
    const uint32_t ownColony = civ.ownColonyShipCount;
    const uint32_t ownCons = civ.ownConstructorCount;
    const uint32_t ownScouts = civ.ownScoutCount;
    const uint32_t ownFreighters = civ.ownFreighterCount;
    const uint32_t ownMiners = civ.ownSpaceMinerCount;
    const uint32_t free = civ.freeResourceCount;
    const bool noCruiser = civ.GetRoleDesign(kSlotCruiser) == nullptr;
    const uint32_t T = v.transports;

    // Colony ship
    if (!minor) {
        // The target count comes from the census, which sets it to 0 when idle colony ships
        // already cover the targets, and each ColonyShip order lowers it. In the first year, with
        // a target open and no colony ship owned, these two lines alone give 50 + 180 = 230.
        S[kSlotColonyShip] += v.year == kFirstYear && ownColony == 0 ? 50 : 0;
        S[kSlotColonyShip] += v.targets > 0 && v.year == kFirstYear ? 180 : 0;
        if (f == BuildFamily::Dividez) {
            // The bonuses fall away as the fleet catches up with the targets. With 7 targets and 2
            // colony ships on turn 5, the lines give 100 + 50 + 70 + 70 = 290, plus 100 up to
            // 2229. With 3 ships the first and last drop out and 120 remains, plus the same 100.
            S[kSlotColonyShip] += ownColony < 3 && v.turn < 10 ? 100 : 0;
            S[kSlotColonyShip] += v.targets > ownColony ? 50 : 0;
            S[kSlotColonyShip] += v.targets > 0 && v.year <= 2229 ? 100 : 0;
            S[kSlotColonyShip] += ownColony * 2 < v.targets ? 70 : 0;
            S[kSlotColonyShip] += ownColony * 3 < v.targets ? 70 : 0;
        } else {
            S[kSlotColonyShip] += v.targets > 0 && v.year < 2230 ? 100 : 0;
            S[kSlotColonyShip] += v.targets > 0 ? 50 : 0;
            S[kSlotColonyShip] += v.targets > ownColony ? 50 : 0;
        }
    }
    // Defender
    S[kSlotDefender] += !v.defended && v.year != kFirstYear ? 50 : 0;
    // This outweighs the other Defender additions: an undefended colony facing an enemy after the
    // first year starts at 750. The later checks can still clear it, for instance when fewer than
    // five orbit slots are free.
    S[kSlotDefender] += !v.defended && v.enemy != 0 ? 700 : 0;
    if (!v.guarded) {
        const bool c1 = v.own > 100 && v.defended && noCruiser;
        const bool c2 = v.own > 10;
        const bool c3 = v.defended && v.own != 0;
        // The tenth is a whole-number division: with own might 95 the bound is 9, so an enemy
        // might of 10 is enough. Below 10 the bound is 0 and any enemy might passes.
        const bool c4 = v.defended && v.enemy > v.own / 10;
        if (crazy) {
            // The conditions stack. With own might 200, enemy might 30, a defended colony and no
            // Cruiser design, Crazy adds 90 + 50 + 50 + 80 = 270, while the Dividez branch below
            // adds 20 for each, 80 in all. The Diplomat raises Cruiser and Battleship instead, and
            // the General has no branch here.
            S[kSlotDefender] += (c1 ? 90 : 0) + (c2 ? 50 : 0) + (c3 ? 50 : 0) + (c4 ? 80 : 0);
        } else if (diplomat) {
            S[kSlotCruiser] += v.enemy == 0 ? 60 : 0;
            S[kSlotBattleship] += v.own > 100 && v.defended && noCruiser ? 90 : 0;
        } else if (dividezLike) {
            S[kSlotCruiser] += v.enemy == 0 ? 20 : 0;
            S[kSlotDefender] += 20u * ((c1 ? 1 : 0) + (c2 ? 1 : 0) + (c3 ? 1 : 0) + (c4 ? 1 : 0));
        }
    }
    // Cruiser
    S[kSlotCruiser] += v.maxpop >= 10 && !v.guarded && v.defended ? (dividezLike ? 35 : 55) : 0;
    S[kSlotCruiser] += !crazy && v.maxpop > 13 && !v.guarded && v.defended ? 25 : 0;
    // Constructor
    uint32_t& N = S[kSlotConstructor];
    // The quarter is rounded down, so own might 200 needs an enemy below 50. With own might under
    // 4 the bound is 0 and the rule cannot pass, even without an enemy. The free resource count
    // shrinks with each Constructor ordered earlier in the turn.
    N += free > 0 && v.enemy < v.own / 4 ? (crazy ? 60 : 30) : 0;
    N += diplomat && free > 0 && v.enemy < v.own / 4 && v.turn > 400 && v.defended ? 80 : 0;
    N += top && v.own > 200 && v.enemy < 150 ? (crazy ? 50 : 30) : 0;
    if (dividezLike) {
        N += free > 0 && v.rating > 100 && v.own > 200 && v.enemy < 150 ? 30 : 0;
        N += v.enemy == 0 && v.rating > 150 && ownCons == 0 ? 30 : 0;
    }
    N += top && v.rating > 200 && ownCons == 0 ? (general ? 200 : crazy ? 90 : 30) : 0;
    N += (crazy || diplomat) && v.rating > 100 && v.enemy == 0 && v.defended ? (crazy ? 80 : 30) : 0;
    N += top && v.rating > 150 ? 20 : 0;
    N += dividezLike && top && free > 0 && ownCons == 0 ? 50 : 0;
    N += top && v.rating > 150 && v.enemy < 50 ? 20 : 0;
    N += top && v.own > 200 && v.rating > 220 ? 50 : 0;
    if (!minor) {
        // Crazy holds this bonus back while colony targets remain, so that its Constructor score
        // does not grow at the expense of the ColonyShip.
        N += top && v.own > 200 && v.enemy < 10 && (!crazy || v.targets == 0) ? 60 : 0;
        if (f == BuildFamily::Dividez) {
            N += free > 0 && ownCons == 0 && v.defended ? 30 : 0;
        } else {
            N += free > 0 && ownCons == 0 && v.guarded ? 20 : 0;
        }
    }
    N += diplomat && free > 0 && ownCons == 0 && v.defended ? 20 : 0;
    N += free > 3 && ownCons == 0 ? (crazy ? 20 : 10) : 0;
    N += v.friendly > 0 ? 10 : 0;
    N += ownCons == 0 ? 25 : 0;
    // A base of 5 alone cannot win, because a draw must exceed the 5 that Choice starts with,
    // unless a rich treasury scales the draw. With no enemy and no Constructor the base, the 25
    // above and the 30 below already make 60.
    N += 5;
    N += v.enemy == 0 ? 30 : 0;
    // Attacker
    S[kSlotFighter] += crazy ? 10 : 0;
    S[kSlotAttacker] += crazy || diplomat ? 0 : 10;
    S[kSlotAttacker] += v.rating > 100 && v.guarded ? (crazy ? 35 : 25) : 0;
    S[kSlotAttacker] += v.rating > 100 && v.defended ? 25 : 0;
    S[kSlotAttacker] += v.rating > (diplomat ? 50u : 100u) ? 25 : 0;
    if (!diplomat) {
        S[kSlotAttacker] += 20 + (v.maxpop >= 10 ? 15 : 0);
    }
    // AdjustScores applies no factor to the Fighter, so the points added in this function are all
    // it brings to the draw. The other warships can be multiplied several times after this.
    S[kSlotFighter] += v.rating == 0 ? 200 : 0;
    // Transport, escort
    const bool crazyTransports = crazy || diplomat;
    // The rules overlap on purpose of weight: a General colony that is defended but not guarded,
    // with no transports, 4 planets, own might 200 and no flag, gets 90 + 90 + 50 + 50 + 80 + 1 =
    // 361. With 3 transports the same colony gets 50 + 1 = 51.
    uint32_t& X = S[kSlotTransport];
    if (crazyTransports) {
        X += T == 0 ? 90 : 0;
        X += T == 0 && v.defended ? 90 : 0;
    } else {
        X += T == 0 && v.defended ? 90 : 0;
        X += general && T < 3 && v.defended ? 90 : 0;
    }
    if (dividezLike) {
        X += T == 0 && v.defended && v.rating > 150 ? 190 : 0;
        X += T == 0 && v.defended && v.enemy < v.own ? 90 : 0;
    }
    X += T == 0 && v.guarded ? (dividezLike ? 190 : 90) : 0;
    X += T < v.planets && (general ? v.defended : v.guarded) ? 50 : 0;
    // Escorts follow transports: none of this applies until a transport exists, and the larger
    // bonus lasts while transports outnumber escorts at a defended colony.
    S[kSlotEscort] += T > 0 ? 20 : 0;
    S[kSlotEscort] += T > v.escorts && v.defended ? 90 : 0;
    X += T < 3 && v.defended ? 50 : 0;
    X += T < 3 && v.defended && T < v.planets && v.own > 100 ? 80 : 0;
    X += v.flag != 0 ? 10 : 0;
    X += v.defended && T < v.flag ? 90 : 0;
    X += T < 3 && v.guarded ? 50 : 0;
    X += T < 2 * v.flag && v.guarded ? 20 : 0;
    X += T < v.flag && v.enemy != 0 && v.enemy < v.own && (general || v.guarded) ? 35 : 0;
    X += 1;
    // Fighters
    S[kSlotFighter] += 5;
    S[kSlotHeavyFighter] += v.occupied < 5 ? 25 : 0;
    // With an enemy, Crazy puts 50 to 80 points into the Fighter alone. The other families spread
    // theirs over Fighter, HeavyFighter and Attacker, and small or poor colonies lean to the
    // Fighter.
    if (v.enemy != 0) {
        if (crazy) {
            S[kSlotFighter] += (v.maxpop < 10 ? 15 : 0) + 25 + (v.production < 10 ? 15 : 0) + 25;
        } else {
            S[kSlotFighter] += v.maxpop < 10 ? 15 : 0;
            S[kSlotHeavyFighter] += 15;
            S[kSlotFighter] += v.production < 10 ? 15 : 0;
            S[kSlotAttacker] += 15;
        }
    }
    S[crazy ? kSlotFighter : kSlotHeavyFighter] += v.occupied < 7 ? 10 : 0;
    // Battleship
    uint32_t& B = S[kSlotBattleship];
    // Occupied orbit slots raise the score in stages that add up. A General colony with 7
    // occupied, maximum population 12, might class 1, guards and no enemy gets 40 + 40 + 10 + 25 +
    // 25 + 15 + 25 = 180.
    B += v.occupied > 2 ? (general ? 40 : diplomat ? 20 : 10) : 0;
    B += v.occupied > 6 ? (general ? 40 : diplomat ? 30 : 20) : 0;
    B += diplomat && v.occupied > 5 && v.rank != 1 ? 45 : 0;
    B += 10;
    B += v.enemy != 0 ? 10 : 0;
    B += top ? 25 : 0;
    B += top && v.enemy != 0 ? 25 : 0;
    B += general && v.maxpop >= 10 && v.occupied > 2 ? 25 : 0;
    B += v.maxpop >= 10 ? 15 : 0;
    B += v.maxpop >= 10 && top && (diplomat ? v.defended : v.guarded) ? (diplomat ? 35 : 25) : 0;
    B += v.maxpop > 10 && v.enemy != 0 && v.defended ? 15 : 0;
    // Dreadnought
    uint32_t& R = S[kSlotDreadnought];
    // The population thresholds overlap. With an enemy, a defended colony of maximum population 14
    // collects 10 + 20 + 20 + 20 = 70 before the bonuses for position and rating, one of 11 only
    // 30.
    R += 10;
    R += v.maxpop >= 10 && v.enemy != 0 && v.defended ? 20 : 0;
    R += v.maxpop > 13 && v.enemy != 0 && v.defended ? 20 : 0;
    R += v.maxpop >= 10 && top && (general || v.guarded) ? 30 : 0;
    R += v.maxpop > 12 && v.enemy != 0 ? 20 : 0;
    R += v.rating > 100 ? 10 : 0;
    // Freighter
    uint32_t& G = S[kSlotFreighter];
    const bool noTrade = ownFreighters == 0 && v.routes == 0;
    // A freighter in hand counts like a route already taken. With a maximum of 4, two routes and
    // two freighters leave no room, which keeps the colonies from building more freighters than
    // routes.
    const bool roomForRoutes = ownFreighters + v.routes < v.maxRoutes;
    if (crazy) {
        G += noTrade && v.enemy == 0 ? 35 : 0;
        G += noTrade && v.enemy == 0 && v.defended ? 35 : 0;
    }
    G += noTrade && v.friendly > 0 ? 25 : 0;
    G += noTrade && v.friendly > 0 && v.enemy == 0 ? 35 : 0;
    G += roomForRoutes && v.friendly > 0 ? 35 : 0;
    G += roomForRoutes && v.friendly > 0 && v.enemy == 0 ? 55 : 0;
    // Once its colony targets are covered, a peaceful Diplomat is pushed hard to trade. With a
    // friendly major, a defended colony, no freighter and no route, the sum is 25 + 35 + 35 + 55 +
    // 475, plus 25 from the rule after the scouts, or 650.
    G += diplomat && roomForRoutes && v.friendly > 0 && v.enemy == 0 && v.defended && v.targets == 0 ? 475 : 0;
    // Scout
    uint32_t& P = S[kSlotScout];
    const int32_t p1Turn = general ? 400 : dividezLike ? 50 : 100;
    P += ownScouts == 0 && v.enemy == 0 && v.turn < p1Turn && v.guarded ? 150 : 0;
    // The early rules overlap to get the first scouts out. On turn 3 with no scout, no enemy and a
    // map 9 sectors wide, an unguarded General colony gets 150 + 200 + 80 = 430. From turn 12 on,
    // the 200 is gone.
    P += ownScouts < 2 && v.enemy == 0 && v.turn < 5 ? 150 : 0;
    P += ownScouts == 0 && v.turn < 12 ? 200 : 0;
    P += ownScouts < 2 && v.enemy == 0 && v.guarded && (!diplomat || v.turn < 150) ? 100 : 0;
    if (!crazy) {
        P += ownScouts < v.width / 3 && (dividezLike ? v.turn < 100 : v.guarded) ? 50 : 0;
    }
    P += ownScouts < v.width / 2 && v.enemy == 0 && (!diplomat || v.guarded) && (!dividezLike || v.turn < 100) ? 80 : 0;
    G += roomForRoutes && v.enemy == 0 && v.friendly > 0 ? 25 : 0;
    // Space miner
    uint32_t& M = S[kSlotSpaceMiner];
    if (general) {
        M += v.asteroidFields > 0 && ownMiners == 0 && (v.defended || v.enemy == 0) ? 40 : 0;
    } else {
        // The families other than the General ask for defences even in peace, and Crazy counts the
        // bonus twice for 60 points.
        const uint32_t once = v.asteroidFields > 0 && ownMiners == 0 && v.defended ? 30 : 0;
        M += crazy ? 2 * once : once;
    }
    if (dividezLike) {
        M += v.asteroidFields > 10 && ownMiners == 0 && v.defended && v.turn > 100 ? 20 : 0;
        // This rule still holds with one miner in service, unlike the ones above. A defended
        // Dividez colony with 25 asteroid fields, rating 160 and turn 120 gets 30 + 20 + 200 = 250
        // for the first miner and 200 for the second.
        M += v.asteroidFields > 20 && ownMiners < 2 && v.defended && v.rating > 150 ? 200 : 0;
    }

    // Step 5: the spore transport takes the transport score.
    S[kSlotSporeTransport] = S[kSlotTransport];
}

// Step 6, the zeroing of step 7 and the factors of step 8.
void AdjustScores(Scores& S, const ColonyView& v, classCivilization& civ, BuildFamily f) {
    // Works in three stages whose order matters: scores are first lent between slots, then slots
    // are cleared, then factors apply. Lending comes before the design check, so an Attacker score
    // still helps the Battleship when there is no Attacker design. The SporeTransport was copied
    // earlier and gets neither the Transport's factors nor its limits.
    const bool general = f == BuildFamily::General;
    const bool crazy = f == BuildFamily::Crazy;
    const bool diplomat = f == BuildFamily::Diplomat;
    const bool dividezLike = f == BuildFamily::Dividez || f == BuildFamily::MinorRace;
    if (general) {
        if (v.defended && v.maxpop >= 10 && civ.GetMilitaryStrengthRating() < 300) {
            S[kSlotDreadnought] += S[kSlotBattleship] / 2;
        }
    } else if (crazy) {
        if (v.maxpop >= 10) {
            S[kSlotBattleship] += S[kSlotAttacker];
            S[kSlotDreadnought] += S[kSlotAttacker];
        }
    } else if (diplomat) {
        // The draw happens only when the first two tests pass. Reordering the conditions would
        // change how many random numbers are used and so shift the choices that follow.
        if (v.maxpop >= 10 && v.defended && DrawBelow(2) == 1) {
            S[kSlotBattleship] += S[kSlotAttacker] / 2 + S[kSlotHeavyFighter];
            S[kSlotDreadnought] += S[kSlotAttacker] / 2 + S[kSlotHeavyFighter];
        }
    } else {
        // This must run before the HeavyFighter is added below. Battleship 50, Attacker 30 and
        // HeavyFighter 20 give 3 * 50 + 30 = 180 and then 200. In the other order the HeavyFighter
        // would be tripled too, and the result would be 260.
        if (v.maxpop >= 10 && v.rank == 1) {
            S[kSlotBattleship] = 3 * S[kSlotBattleship] + S[kSlotAttacker];
            S[kSlotDreadnought] = 3 * S[kSlotDreadnought] + S[kSlotAttacker];
        }
        if (v.turn < 10) {
            S[kSlotConstructor] /= 3;
        }
        if (v.maxpop >= 10) {
            S[kSlotAttacker] += S[kSlotHeavyFighter];
            S[kSlotBattleship] += S[kSlotHeavyFighter];
            S[kSlotDreadnought] += S[kSlotHeavyFighter];
        }
    }

    for (size_t j = 0; j < S.size(); ++j) {
        if (civ.GetRoleDesign(static_cast<uint32_t>(j)) == nullptr) {
            S[j] = 0;
        }
    }
    if (civ.ownConstructorCount > v.width) {
        S[kSlotConstructor] = 0;
    }
    if (v.routes > v.maxRoutes) {
        S[kSlotFreighter] = 0;
    }
    // Both limits must be passed. On a map 9 wide with a flag of 12, ten transports keep their
    // score and it takes thirteen to clear it.
    if (v.transports > v.width && v.transports > v.flag) {
        S[kSlotTransport] = 0;
    }
    // More than five occupied slots stop the ships listed here. Factors cannot bring a cleared
    // score back, not even the hundredfold Defender factor further down.
    if (v.freeSlots < 5) {
        S[kSlotDefender] = S[kSlotEscort] = S[kSlotTransport] = S[kSlotCruiser] = 0;
    }

    // The list refers to an array that lives as long as this variable, so it may be passed to
    // Multiply here but must not be returned or stored elsewhere. Fighter and Cruiser are not in
    // it and so miss the factors that use it.
    const std::initializer_list<size_t> warships = {kSlotHeavyFighter, kSlotBattleship, kSlotAttacker,
                                                    kSlotDreadnought};
    // Several warship factors wait for one transport per planet, so that the fleet does not crowd
    // out the transports.
    const bool enoughTransports = v.transports >= v.planets;
    if (diplomat && v.rating < 80) {
        Multiply(S, {kSlotHeavyFighter, kSlotBattleship, kSlotAttacker, kSlotDreadnought, kSlotTransport}, 5.0);
    }
    if (dividezLike && v.rating < 90) {
        Multiply(S, {kSlotTransport}, 2.0);
        Multiply(S, warships, 6.0);
    }
    // The fourth root keeps the effect mild: militarism 5 gives a factor of about 1.5 and 16 gives
    // 2.
    if (v.militarism > 4) {
        Multiply(S, {kSlotHeavyFighter, kSlotBattleship, kSlotAttacker, kSlotDreadnought, kSlotTransport},
                 std::pow(static_cast<double>(v.militarism), 0.25));
    }
    // Stacks with the factors for a weak military. A General with rating 60, rank 1, enough
    // transports, no enemy and no militarism or threat factor ends with warships at 2 * 6 = 12
    // times their score.
    if (v.rating < 175 && enoughTransports) {
        Multiply(S, warships, 2.0);
    }
    if (diplomat) {
        // The Diplomat reacts when the enemy is stronger than it is. The others react earlier, at
        // more than four fifths of their own might: against 100, an enemy of 81 passes and one of
        // 80 does not.
        if (v.enemy > v.own) {
            Multiply(S, {kSlotHeavyFighter}, 2.0);
            Multiply(S, {kSlotBattleship, kSlotAttacker, kSlotDreadnought}, 3.0);
        }
    } else if (static_cast<double>(v.enemy) * 1.25 > static_cast<double>(v.own)) {
        Multiply(S, warships, 2.0);
        if (dividezLike) {
            Multiply(S, {kSlotDefender}, 2.0);
        }
    }
    if (v.rank > 1 && enoughTransports) {
        if (diplomat) {
            Multiply(S, {kSlotBattleship, kSlotAttacker}, 2.0);
            Multiply(S, {kSlotDreadnought}, 3.0);
            Multiply(S, {kSlotHeavyFighter}, 1.5);
        } else {
            Multiply(S, {kSlotHeavyFighter, kSlotBattleship, kSlotAttacker}, 1.5);
            Multiply(S, {kSlotDreadnought}, 1.22);
        }
    }
    // With 6 living majors the bound is 6 / 2 + 1 = 4, so rank 5 and worse get this on top of the
    // factor above.
    if (v.rank > v.majors / 2 + 1 && enoughTransports) {
        Multiply(S, warships, 1.5);
    }
    if (v.enemy > 50) {
        Multiply(S, {kSlotEscort, kSlotTransport, kSlotHeavyFighter, kSlotBattleship, kSlotAttacker, kSlotDreadnought},
                 1.5);
        if (dividezLike) {
            Multiply(S, {kSlotDefender}, 1.5);
        }
    }
    // An undefended Dividez or MinorRace colony gives up warships, escorts and transports for a
    // Defender. The threat factors after this leave the cleared scores at 0.
    if (dividezLike && !v.defended) {
        S[kSlotEscort] = S[kSlotTransport] = S[kSlotHeavyFighter] = S[kSlotBattleship] = S[kSlotAttacker] =
            S[kSlotDreadnought] = 0;
        S[kSlotDefender] = Scaled(S[kSlotDefender], 100.0);
    }
    if (civ.threatLevel > 20) {
        // A threat of 50 gives x = 1.5, so warships rise by half while the Transport falls to
        // 0.75. The Transport breaks even at a threat of 100.
        const double x = static_cast<double>(civ.threatLevel) / 100.0 + 1.0;
        Multiply(S, {kSlotTransport}, x / 2.0);
        Multiply(S, warships, x);
        if (!general && !diplomat) {
            Multiply(S, {kSlotDefender}, x);
        }
    }
    if (general && v.rating < 80) {
        Multiply(S, {kSlotTransport}, 3.0);
        Multiply(S, warships, 6.0);
    }
    // The reductions for weak colonies compound. With production 8 and maximum population 8, a
    // General Battleship score of 240 goes to 180 here, to 60 by the population rule and to 30 by
    // the last one.
    if (v.production < 80) {
        Multiply(S, {kSlotBattleship, kSlotDreadnought}, diplomat ? 0.5 : 0.75);
    }
    if (civ.grossIncome < civ.CalcColonyMaintenance() && civ.treasury < 5000) {
        S[kSlotColonyShip] /= 3;
    }
    if (v.maxpop < 10) {
        const uint32_t divisor = diplomat ? 2 : 3;
        S[kSlotBattleship] /= divisor;
        S[kSlotDreadnought] /= divisor;
    }
    if (v.production < 10) {
        S[kSlotBattleship] /= 2;
        S[kSlotDreadnought] /= 2;
    }
    // Diplomat, Dividez and MinorRace do not send out a colony ship while an enemy warship is
    // near. It stands last so that no factor follows it.
    if (!general && !crazy && v.planet != nullptr && civ.IsEnemyWarshipNear(v.planet->GetSectorKey()) != 0) {
        S[kSlotColonyShip] = 0;
        S[kSlotSpareSlot] = 0;
    }
}

// A slot of -1 means that no draw beat the starting value of 5. Callers must test for it before
// using the slot as an index.
struct Choice {
    int32_t slot = -1;
    uint32_t best = 5;
};

// Step 9: a draw per slot with a design, scaled up for a rich and clever civilization.
Choice DrawChoice(const Scores& S, const classCivilization& civ) {
    // Drawing from 0 up to the score lets a weak slot win now and then, while a strong one usually
    // does. Ties keep the lower slot number because the comparison is strict.
    Choice c;
    const auto I = static_cast<uint32_t>(civ.intelligence);
    for (size_t j = 0; j < S.size(); ++j) {
        uint32_t d = civ.GetRoleDesign(static_cast<uint32_t>(j)) != nullptr ? DrawBelow(S[j] + 1) : 0;
        const int32_t t = civ.treasury;
        // The factors are equal for all slots, so they hardly change who wins. They raise best,
        // which RushPurchase tests. With treasury 12000 and intelligence 80 they are 3 * 5 * 5 =
        // 75, so a draw of 2 becomes 150 and passes the bound of 140.
        if (t > 2000) {
            d = Scaled(d, I / 40 + 1);
        }
        if (t > 8000 && I > 40) {
            d = Scaled(d, I / 20 + 1);
        }
        if (t > 10000 && I > 70) {
            d = Scaled(d, I / 20 + 1);
        }
        if (t > 20000 && I > 40) {
            d = Scaled(d, I / 20 + 1);
        }
        if (d > c.best) {
            c.best = d;
            c.slot = static_cast<int32_t>(j);
        }
    }
    return c;
}

// Pays k x the rest of the order from the treasury and completes it.
void Purchase(classCivilization& civ, classColony* colony, int64_t k) {
    // The price covers what is still missing: cost 500, progress 200 and k = 6 take 6 * 300 =
    // 1800. The product is formed in 64 bits so that it cannot overflow before the subtraction.
    // Whether to pay at all is decided by the caller.
    const int64_t rem = static_cast<int64_t>(colony->shipCost) - colony->shipProgress;
    if (rem <= 0) {
        return;
    }
    civ.treasury = static_cast<int32_t>(static_cast<int64_t>(civ.treasury) - k * rem);
    colony->shipProgress = colony->shipCost;
}

// The first purchase rule that matches pays.
void RushPurchase(classCivilization& civ, classColony* colony, const Choice& c, const ColonyView& v, BuildFamily f) {
    if (colony->shipProgress >= colony->shipCost) {
        return;
    }
    const int64_t T = civ.treasury;
    const int64_t cost = colony->shipCost;
    const int32_t I = civ.intelligence;
    const int32_t choice = c.slot;
    const uint32_t best = c.best;
    const bool diplomat = f == BuildFamily::Diplomat;
    const bool dividez = f == BuildFamily::Dividez;
    // These bounds serve the ColonyShip rule, which looks at neither the drawn value nor the
    // ship's cost. Crazy and MinorRace take the last value, 1000.
    const int64_t u5Treasury = f == BuildFamily::General ? 500 : diplomat ? 800 : dividez ? 300 : 1000;
    const int64_t u5Price = diplomat || dividez ? 4 : 6;
    const int32_t u7Turn = dividez || f == BuildFamily::MinorRace ? 50 : 20;
    // The order of the rules sets the price, since the first match ends the chain. With best 150,
    // cost 300 and treasury 7000, the bound is 20 * 300 = 6000, so this rule pays 4 or 6 times the
    // rest. A Scout is kept out here and can reach the cheaper last rule.
    if (best > 140 && T > 20 * cost && choice != kSlotScout && I > 50) {
        Purchase(civ, colony, diplomat ? 4 : 6);
    } else if (best > 150 && T > 10 * cost && I > 50 && v.year == kFirstYear) {
        Purchase(civ, colony, diplomat ? 5 : 6);
    } else if (best > 150 && T > 20 * cost && choice == kSlotDefender && I > 30) {
        Purchase(civ, colony, 6);
    } else if (I > 80 && best > 150 && T > 10 * cost && choice == kSlotDefender) {
        Purchase(civ, colony, 6);
    } else if (I >= 80 && choice == kSlotColonyShip && T > u5Treasury) {
        Purchase(civ, colony, u5Price);
    } else if (I >= 80 && choice == kSlotTransport && T > (diplomat ? 5000 : 1000)) {
        Purchase(civ, colony, 4);
    } else if (I > 50 && v.turn < u7Turn && choice == kSlotScout && T > 1000) {
        Purchase(civ, colony, 4);
    }
}

// The counters the order changes for the colonies after this one in the turn: one colony target
// and one free resource fewer, one transport more (a spore transport counts only for the General).
void CountOrder(classCivilization& civ, int32_t slot, bool sporeTransportCounts) {
    // The target count is unsigned: lowered below 0 it would read as billions of targets and turn
    // every later colony of the turn to colony ships.
    if (slot == kSlotColonyShip && civ.colonyTargetCount > 0) {
        --civ.colonyTargetCount;
    }
    // ViewColony reads this count again for the next colony, so after one Transport order the
    // rules for having none no longer apply there.
    if (slot == kSlotTransport || (sporeTransportCounts && slot == kSlotSporeTransport)) {
        ++civ.transportCount;
    }
    // The test keeps the unsigned count from wrapping below 0. Each order uses up one free
    // resource, so later colonies stop seeing one once enough Constructors are ordered.
    if (slot == kSlotConstructor && civ.freeResourceCount > 0) {
        --civ.freeResourceCount;
    }
}

// Runs the steps in a fixed order: snapshot, early exits, scores, adjustment, draw, order,
// counters and purchase. The scores must start at zero because the rules add to them.
void ChooseBuild(classAICivilization_General& civ, classColony* colony, BuildFamily f) {
    if (colony == nullptr || colony->planet == nullptr) {
        return;
    }
    const ColonyView v = ViewColony(civ, colony);
    // A defended colony keeps its running order unless colony targets are open before 2229, when
    // it may choose again in favour of a colony ship. An undefended colony always goes on to
    // choose.
    if (v.built && v.defended && (v.targets == 0 || v.year >= 2229)) {
        return;
    }
    const uint32_t upkeepBound = f == BuildFamily::Dividez || f == BuildFamily::MinorRace ? 65 : 50;
    if (v.upkeep > upkeepBound && civ.treasury < 1000 && v.defended) {
        return;
    }
    Scores S{};
    AddBuildScores(S, v, civ, f);
    AdjustScores(S, v, civ, f);
    Choice c = DrawChoice(S, civ);
    if (c.slot < 0) {
        return;
    }
    // Doubling the first Transport's value affects the purchase, not the choice, which is already
    // made: a draw of 75 becomes 150 and clears the bounds of 140.
    if (c.slot == kSlotTransport && v.transports == 0) {
        c.best *= 2;
    }
    // For families with a bound of 50 the earlier test has already returned, so the upkeep part
    // matters for Dividez and MinorRace at 61 to 65 percent. Above a rating of 400, a defended
    // colony may order a Constructor and nothing else.
    if ((v.upkeep > 60 && civ.treasury < 1000 && v.defended && c.slot != kSlotFreighter) ||
        (v.rating > 400 && v.defended && c.slot != kSlotConstructor)) {
        return;
    }
    const auto role = static_cast<uint32_t>(c.slot);
    const int32_t ordered = colony->BuildShip(civ.GetRoleDesign(role), c.slot);
    CountOrder(civ, c.slot, f == BuildFamily::General);
    // A refused order leaves the colony's last cost behind: paying for it would take money for no
    // ship, so only an order the colony took is bought.
    if (ordered != 0) {
        RushPurchase(civ, colony, c, v, f);
    }
}

// The guard test of the General family: the guards' power against the population.
int32_t GuardedWithin(const classColony* colony, uint32_t limit) {
    // The added 5000 makes even an empty colony need guards. At population 10000 and a limit of
    // 1000, a guard rating of 15 gives 15000 / 15 = 1000 and passes, while a limit of 750 asks for
    // 20. The zero test must come before the division.
    const classPlanet* planet = colony ? colony->planet : nullptr;
    if (planet == nullptr || planet->guardRating == 0) {
        return 0;
    }
    const uint32_t P = static_cast<uint32_t>(planet->GetPopulation()) + 5000u;
    return P / planet->guardRating <= limit ? 1 : 0;
}

// The strength of the strongest rival's strongest ship, or the fallback without one.
uint32_t RivalShipStrength(const classCivilization& civ, uint32_t fallback) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* rival = galaxy ? CivilizationOfSlot(galaxy->FindStrongestRival(civ.slotIndex)) : nullptr;
    const classStarShip* ship = rival ? rival->FindStrongestShip(0) : nullptr;
    // A missing galaxy, rival or ship all end here. The callers pass small fallbacks, so that
    // without a known rival ship the comparison seldom counts against the guards.
    if (ship == nullptr) {
        return fallback;
    }
    return static_cast<uint32_t>(ship->GetDefense(-1)) + static_cast<uint32_t>(ship->GetAttack(-1));
}

} // namespace

bool ai::HasShipOrder(const classColony& colony) {
    return colony.shipDesignName[0] != '\0' && colony.shipCost > 0;
}

// Maintenance 120 against income 199 gives 12000 / 200 = 60 percent. The added 1 keeps the
// division defined at zero income.
uint32_t classCivilization::GetShipMaintenancePercent() const {
    return static_cast<uint32_t>(CalcShipMaintenance()) * 100u / (static_cast<uint32_t>(grossIncome) + 1u);
}

// The census calls this after it has counted ships, resources and targets, because the scores read
// those counts. Colonies are handled one after another, and the orders of earlier ones affect
// later ones. ChooseColonyBuild is the step each personality replaces.
int32_t classAICivilization_General::ManageColonyProduction() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return 0;
    }
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        if (colony.planet == nullptr) {
            return;
        }
        int32_t t = 0;
        const bool ordered = HasShipOrder(colony);
        // Without these conditions t stays 0 and a defended colony simply keeps its order. The
        // same happens when the ordered design cannot be found.
        if (GetCPUUsage() > 0 && intelligence > 50 && ordered) {
            classShipTypes* design = galaxy->FindShipType(colony.shipDesignName, 0, 0);
            t = design ? colony.GetShipBuildTurns(design, 0) : 0;
        }
        // Compared unsigned: a colony without production (-1 turns) never finishes its order and
        // chooses again.
        if (!ordered || colony.planet->HasDefenses() == 0 || static_cast<uint32_t>(t) >= 15u) {
            ChooseColonyBuild(&colony);
        }
    });
    return 0;
}

void classAICivilization_General::ChooseColonyBuild(classColony* colony) {
    ChooseBuild(*this, colony, BuildFamily::General);
}
void classAICivilization_Crazy::ChooseColonyBuild(classColony* colony) {
    ChooseBuild(*this, colony, BuildFamily::Crazy);
}
void classAICivilization_Diplomat::ChooseColonyBuild(classColony* colony) {
    ChooseBuild(*this, colony, BuildFamily::Diplomat);
}
void classAICivilization_Dividez::ChooseColonyBuild(classColony* colony) {
    ChooseBuild(*this, colony, BuildFamily::Dividez);
}
void classAICivilization_MinorRace::ChooseColonyBuild(classColony* colony) {
    ChooseBuild(*this, colony, BuildFamily::MinorRace);
}

// Answers 1 for a colony with enough guards and 0 otherwise, in all the overrides. ViewColony
// stores it as guarded, so reversing the sense would turn the scoring around.
int32_t classAICivilization_General::EvalColonyRisk(classColony* colony) {
    return GuardedWithin(colony, 1000);
}
int32_t classAICivilization_KeshVarin::EvalColonyRisk(classColony* colony) {
    return GuardedWithin(colony, 750);
}
int32_t classAICivilization_MinorRace::EvalColonyRisk(classColony* colony) {
    return GuardedWithin(colony, 750);
}
int32_t classAICivilization_Dividez::EvalColonyRisk(classColony* colony) {
    const classPlanet* planet = colony ? colony->planet : nullptr;
    if (planet == nullptr || planet->guardRating == 0) {
        return 0;
    }
    const uint32_t ratio = (static_cast<uint32_t>(planet->GetPopulation()) + 5000u) / planet->guardRating;
    // An OrbitalFleetManager makes the test stricter. At population 10000, a guard rating of 6
    // gives 2500 and passes without one, but with one it takes 19, since 15000 / 18 = 833 is still
    // over 800.
    if (HasOrbitalFleetManager(colony) && ratio > 800) {
        return 0;
    }
    return ratio <= 2500 ? 1 : 0;
}
int32_t classAICivilization_Crazy::EvalColonyRisk(classColony* colony) {
    const classPlanet* planet = colony ? colony->planet : nullptr;
    if (planet == nullptr) {
        return 0;
    }
    const uint32_t G = planet->guardRating;
    const uint32_t s = RivalShipStrength(*this, 4);
    const uint32_t maxpop = planet->GetMaxPopulation();
    // Population counts in thousands here. Maximum population 12 and population 12000 give 24,
    // doubled to 48 for the large planet and tripled to 144 for a homeworld.
    uint32_t need = maxpop + static_cast<uint32_t>(planet->GetPopulation()) / 1000u;
    need *= maxpop > 10 ? 2u : 1u;
    need *= planet->IsHomeworld() != 0 ? 3u : 1u;
    const bool manager = HasOrbitalFleetManager(colony);
    if (G > 0 && s > 10 * G && manager) {
        return 0;
    }
    if (!manager && G > need) {
        return 1;
    }
    if (G == 0) {
        return 0;
    }
    // The zero test above protects this division. At population 12000, a guard rating of 15 gives
    // 1133 and passes. With a manager the ratio may not exceed 1000, so it takes 17, and the
    // rival's ship must not exceed ten times that rating.
    const uint32_t ratio = (static_cast<uint32_t>(planet->GetPopulation()) + 5000u) / G;
    if (manager && ratio > 1000) {
        return 0;
    }
    return ratio <= 1200 ? 1 : 0;
}
int32_t classAICivilization_Diplomat::EvalColonyRisk(classColony* colony) {
    const classPlanet* planet = colony ? colony->planet : nullptr;
    // Fewer than four occupied orbit slots of ten count as unguarded, whatever the guard rating
    // is.
    if (planet == nullptr || 10 - planet->CountFreeOrbitSlots() < 4) {
        return 0;
    }
    const uint32_t G = planet->guardRating;
    const uint32_t s = RivalShipStrength(*this, 10);
    // Measures guards against the rival's ship, not the population. For strength 100, a rating of
    // 10 passes without a manager but fails with one, because 100 > 50. A rating of 4 fails either
    // way, because 100 > 80.
    if ((s > 5 * G && HasOrbitalFleetManager(colony)) || s > 20 * G || G == 0) {
        return 0;
    }
    return 1;
}

// Shares the snapshot, draw, counters and Purchase with the other personalities but scores by its
// own rules. None of them adds to ColonyShip, Freighter, SpaceMiner or SporeTransport, so those
// stay at 0 and cannot be drawn.
void classAICivilization_KeshVarin::ChooseColonyBuild(classColony* colony) {
    if (colony == nullptr || colony->planet == nullptr) {
        return;
    }
    const ColonyView v = ViewColony(*this, colony);
    // Past this point a running order implies an undefended colony, which is why the test after
    // the draw lets nothing but a Defender replace it.
    if (v.built && v.defended) {
        return;
    }
    if (v.upkeep > 50 && treasury < 2000 && v.defended) {
        return;
    }
    Scores S{};
    const uint32_t own = v.own;
    const uint32_t enemy = v.enemy;
    S[kSlotDefender] += !v.defended && v.year != kFirstYear ? 50 : 0;
    S[kSlotDefender] += !v.defended ? 500 : 0;
    S[kSlotDefender] += !v.guarded ? 20 : 0;
    if (!v.guarded) {
        S[kSlotCruiser] += v.defended ? 20 : 0;
        S[kSlotCruiser] += v.defended && enemy > own / 10 ? 60 : 0;
    }
    S[kSlotConstructor] += freeResourceCount > 0 && enemy < own / 4 ? 30 : 0;
    S[kSlotConstructor] += 20;
    S[kSlotConstructor] += enemy == 0 ? 30 : 0;
    S[kSlotAttacker] += 10;
    // The rating steps add up: a rating of 40 brings the Attacker to 10 + 25 + 25 + 25 = 85, 70
    // brings it to 60, and 100 or more leaves 10.
    S[kSlotAttacker] += v.rating < 100 ? 25 : 0;
    S[kSlotAttacker] += v.rating < 50 ? 25 : 0;
    S[kSlotAttacker] += v.rating < 100 ? 25 : 0;
    S[kSlotAttacker] += v.maxpop >= 10 ? 15 : 0;
    S[kSlotTransport] += v.transports == 0 ? 80 : 0;
    S[kSlotTransport] += v.transports < 3 ? 50 : 0;
    S[kSlotTransport] += v.flag > v.transports ? 35 : 0;
    S[kSlotTransport] += 1;
    S[kSlotTransport] += v.flag != 0 ? 10 : 0;
    S[kSlotEscort] += v.transports > 0 ? 20 : 0;
    S[kSlotEscort] += v.transports > v.escorts ? 100 : 0;
    S[kSlotFighter] += 5;
    S[kSlotFighter] += v.occupied < 5 ? 25 : 0;
    if (enemy != 0) {
        S[kSlotFighter] += v.maxpop < 10 ? 15 : 0;
        S[kSlotHeavyFighter] += 15;
        S[kSlotFighter] += v.production < 10 ? 5 : 0;
        S[kSlotAttacker] += 15;
    }
    S[kSlotHeavyFighter] += v.occupied < 7 ? 20 : 0;
    // One colony in five gets this bonus on average. The draw is made for every colony that
    // reaches this line, so moving it would shift the random numbers used after it.
    S[kSlotBattleship] += DrawBelow(5) == 2 ? 50 : 0;
    S[kSlotBattleship] += v.occupied > 2 ? 20 : 0;
    S[kSlotBattleship] += v.occupied > 6 ? 50 : 0;
    S[kSlotBattleship] += 15;
    S[kSlotBattleship] += enemy != 0 ? 10 : 0;
    if (v.maxpop > 10) {
        S[kSlotBattleship] += 15;
        S[kSlotBattleship] += enemy != 0 ? 15 : 0;
    }
    S[kSlotDreadnought] += 10;
    S[kSlotDreadnought] += v.year > 2230 ? 30 : 0;
    S[kSlotDreadnought] += v.maxpop > 10 && enemy != 0 ? 10 : 0;
    S[kSlotDreadnought] += v.maxpop > 13 && enemy != 0 ? 20 : 0;
    S[kSlotDreadnought] += v.maxpop > 12 && enemy != 0 ? 20 : 0;
    S[kSlotBattleship] += v.rating > 100 ? 30 : 0;
    S[kSlotScout] += ownScoutCount == 0 && enemy == 0 ? 150 : 0;
    S[kSlotScout] += ownScoutCount < 2 && enemy == 0 ? 100 : 0;
    S[kSlotScout] += ownScoutCount < v.width / 3 && enemy == 0 ? 80 : 0;

    for (size_t j : {kSlotColonyShip, kSlotDefender, kSlotTransport, kSlotCruiser, kSlotBattleship, kSlotAttacker,
                     kSlotDreadnought, kSlotFighter, kSlotHeavyFighter, kSlotEscort, kSlotScout, kSlotFreighter,
                     kSlotConstructor}) {
        if (GetRoleDesign(static_cast<uint32_t>(j)) == nullptr) {
            S[j] = 0;
        }
    }
    // Past this might the three heavier types stop, while Attacker and Fighter keep their scores.
    if (own > 800) {
        S[kSlotBattleship] = S[kSlotDreadnought] = S[kSlotHeavyFighter] = 0;
    }
    if (ownConstructorCount > v.width) {
        S[kSlotConstructor] = 0;
    }
    if (v.routes > 2 * v.maxRoutes) {
        S[kSlotFreighter] = 0;
    }
    if (v.freeSlots < 5) {
        S[kSlotDefender] = S[kSlotEscort] = S[kSlotTransport] = S[kSlotCruiser] = 0;
    }
    // The militarism factor raises the Attacker and the Transport, and the Battleship and the
    // Dreadnought once each as with the other personalities; the HeavyFighter keeps its score.
    if (v.militarism > 4) {
        Multiply(S, {kSlotBattleship, kSlotAttacker, kSlotDreadnought, kSlotTransport},
                 std::pow(static_cast<double>(v.militarism), 0.25));
    }
    if (v.maxpop < 10) {
        S[kSlotBattleship] /= 3;
        S[kSlotDreadnought] /= 3;
    }
    if (v.production < 10) {
        S[kSlotBattleship] /= 2;
        S[kSlotDreadnought] /= 2;
    }
    const Choice c = DrawChoice(S, *this);
    if (c.slot < 0 || (v.built && c.slot != kSlotDefender)) {
        return;
    }
    if (v.upkeep > 60 && treasury < 1000 && v.defended && c.slot != kSlotFreighter) {
        return;
    }
    const int32_t ordered = colony->BuildShip(GetRoleDesign(static_cast<uint32_t>(c.slot)), c.slot);
    CountOrder(*this, c.slot, false);
    // In the first year a Defender is finished at twice the remaining cost, below the 4 to 6 times
    // RushPurchase charges: an untouched order of 300 costs 600. Testing the order first avoids
    // paying for one the colony refused.
    if (ordered != 0 && c.slot == kSlotDefender && intelligence > 20 && v.year == kFirstYear) {
        Purchase(*this, colony, 2);
    }
}
