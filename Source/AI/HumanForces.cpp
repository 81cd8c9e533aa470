// How a computer civilization weighs the human player's forces near it: the threat assessment
// that the trust factor reads, and the trespass check that warns about (or goes to war over)
// human ships and starbases inside its territory.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Galaxy/Planet.h"
#include "Ships/Fleet.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

using namespace ai;

namespace {

// Both methods walk the galaxy's ships, pick out the human player's, and measure how close these
// lie to this civilization's planets and territory. The assessment turns the counts into a result
// of zero or less, lower being worse, and separately fills threatLevel. The trespass check adds to
// a count that lasts between calls, and warns or schedules war once it passes a limit. Planet
// distances come from a helper built once per call for each side, and a warning about a particular
// ship can also enter the story.
constexpr uint32_t kAnnounceTrespassWarning = 69;
constexpr uint32_t kAnnounceBuildupWarning = 70;
constexpr uint32_t kAnnounceCultureBaseWarning = 71;
constexpr uint32_t kAnnounceOutpostWarning = 72;
constexpr int32_t kWarCodeTrespass = 7;
constexpr int32_t kStoryNoticedShipBuildup = 33;
constexpr int32_t kStoryNoticedCultureStarbase = 34;
constexpr int32_t kStoryNoticedMilitaryStarbase = 35;

// The tiles of one civilization's planets, gathered once so that many distance questions do not
// walk the planet table each: answers what classGalaxy::GetDistanceToNearestPlanetOf answers.
class NearestPlanet {
public:
    // Takes a snapshot: a planet that changes owner later is not noticed, so an instance should
    // live no longer than one pass over the ships.
    NearestPlanet(const classGalaxy& galaxy, int32_t slot) {
        const int32_t count = std::min(galaxy.planetCount, kMaxPlanets);
        for (int32_t i = 0; i < count; ++i) {
            const classPlanet* planet = galaxy.planets[static_cast<size_t>(i)];
            if (planet != nullptr && planet->GetOwner() == slot) {
                m_tiles.emplace_back(planet->GetTileX(), planet->GetTileY());
            }
        }
    }
    uint32_t To(int32_t column, int32_t row) const {
        uint32_t nearest = std::numeric_limits<uint32_t>::max();
        for (const auto& [x, y] : m_tiles) {
            // The larger of the two offsets counts, so a planet 3 columns and 5 rows away is at
            // distance 5.
            nearest = std::min(nearest, static_cast<uint32_t>(std::max(std::abs(x - column), std::abs(y - row))));
        }
        // Without planets this is the largest value, so tests for being near fail and the other
        // side counts as closer.
        return nearest;
    }

private:
    std::vector<std::pair<int32_t, int32_t>> m_tiles;
};

// How far a tile lies from a civilization's territory, as the unsigned rules compare it.
uint32_t TerritoryDistance(const classGalaxy& galaxy, int32_t slot, int32_t column, int32_t row) {
    // A negative distance becomes a huge one here and so fails tests such as dT < 8.
    return static_cast<uint32_t>(galaxy.GetDistanceFromCivilization(slot, column, row));
}

int32_t StarbaseTypeOf(const classStarShip& ship) {
    const classStarbase* base = ship.GetStarbase();
    // The -1 doubles as the mark of an ordinary ship, which the armed ship count in
    // AssessHumanThreat relies on.
    return base != nullptr ? base->nType : -1;
}

// A noticed ship or starbase enters the story with both civilizations' might, at its tile.
void LogNoticed(int32_t storyId, const classCivilization& observer, const classCivilization& owner,
                const classStarShip& ship, bool withName) {
    CStoryGenerator* story = Story();
    if (story == nullptr) {
        return;
    }
    // Created only once a story is known to exist, then handed over by AddEvent. The entries go in
    // a fixed order: observer, owner, ship name or id, observer's might, owner's might.
    auto* event = new CStoryEvent(storyId, Turn(), ship.GetTileX(), ship.GetTileY());
    event->AddPlayer(observer.slotIndex, -1);
    event->AddPlayer(owner.slotIndex, -1);
    if (withName) {
        event->AddText(ship.GetName(), -1);
    } else {
        event->AddNumber(ship.GetId(), -1);
    }
    event->AddNumber(static_cast<int32_t>(Might(&observer)), -1);
    event->AddNumber(static_cast<int32_t>(Might(&owner)), -1);
    story->AddEvent(event);
}

} // namespace

// Collects weighted counts over the human's ships, then subtracts from r for each condition that
// holds, a true comparison counting as 1. threatLevel is reset first, so it is 0 after an early
// return too.
int32_t classCivilization::AssessHumanThreat() {
    threatLevel = 0;
    if (intelligence < 20) {
        return 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* H = HumanCivilization();
    if (galaxy == nullptr || H == nullptr || H == this) {
        return 0;
    }
    const NearestPlanet own(*galaxy, slotIndex);
    const NearestPlanet human(*galaxy, H->slotIndex);
    uint32_t A = 0, B = 0, C8 = 0, Cn = 0, D4 = 0, Db = 0, W = 0;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != H->slotIndex || ship->IsDestroyed()) {
            continue;
        }
        const int32_t column = ship->GetTileX();
        const int32_t row = ship->GetTileY();
        const uint32_t dS = own.To(column, row);
        const uint32_t dH = human.To(column, row);
        const uint32_t dT = TerritoryDistance(*galaxy, slotIndex, column, row);
        const bool inZone = galaxy->GetZocOwner(column, row) == slotIndex;
        const int32_t baseType = StarbaseTypeOf(*ship);
        // Invaders that are idle and not in orbit. One in the own zone with dS = 3 and dH = 10
        // adds 6 to both A and B.
        if (ship->GetOrbitObject() == nullptr && ship->CanInvade() && !ship->HasOrders()) {
            B += inZone && dS < 12 && dH > dS;
            if (dS < 4) {
                A += 1;
                if (inZone) {
                    A += 5;
                    B += 5;
                }
            }
        }
        if (ship->IsActive() && baseType == kStarbaseMilitary) {
            C8 += dT < 8;
            Cn += dT < dH;
        }
        // The distance bands overlap: with dS = 3 and dH = 9 a culture base adds 2 + 1 + 1 = 4 to
        // Db, with dS = 7 just 1.
        if (ship->IsActive() && baseType == kStarbaseCulture) {
            if (dS < 4) {
                D4 += 1;
                Db += dH > dS ? 2 : 0;
            }
            Db += dS < 5;
            Db += dS < 10 && dH > dS;
        }
        if (inZone && baseType == -1 && ship->IsActive() && !ship->HasOrders() && ship->GetAttack(-1) > 0) {
            if (dT < 12 || dH > dT) {
                // A fleet counts by its members, the nearness bonuses once per fleet: four ships
                // at dT = 2 add 4 + 1 + 2 = 7.
                W += ship->IsFleet() ? static_cast<const CFleet*>(ship)->GetMemberCount() : 1;
            }
            W += dT < 6;
            W += dT < 3 ? 2 : 0;
        }
    }

    // Negative values are raised to 0 before the conversion; unsigned, they would become huge
    // limits.
    const auto P = static_cast<uint32_t>(std::max(planetCount, 0));
    const auto K = static_cast<uint32_t>(std::max(planetsLostTo[static_cast<size_t>(H->slotIndex)], 0));
    const auto n = static_cast<uint32_t>(std::max(SectorsAcross(), 0));
    const auto E = static_cast<uint32_t>(enemiesMight);
    const uint32_t Sm = Might(this);
    const uint32_t Hm = Might(H);
    const int32_t sS = GetMilitaryStrengthRating();
    const int32_t sH = H->GetMilitaryStrengthRating();
    const int32_t eliminated = H->civsEliminated;
    int32_t r = 0;
    // With no planets P is 0 and this holds even when A is 0.
    r -= A >= P;
    r -= static_cast<double>(B) >= 0.8 * static_cast<double>(P);
    // Holds until the human is a quarter stronger: 90 against 110 passes, as 112.5 > 110.
    r -= static_cast<double>(Sm) * 1.25 > static_cast<double>(Hm) && (B > 0 || Cn > 0);
    if (Db > 0) {
        r -= 1 + (K > 0);
    }
    r -= K > 0;
    if (intelligence >= 80) {
        // Stacks on the deductions above. K = 2 and Db = 3 cost 2 * (1 + 1 + 1) = 6 here, on top
        // of 3 before.
        r -= 2 * ((K > 0 && Db > 0) + (K > 0) + (K > 1) + (K > 3));
    }
    r -= (Db > 4) + (Db > 7) + (Db >= P);
    r -= (Cn > 0) + (A >= P) + (A > n / 2);
    r -= (A > 0 || W > 3) && eliminated > 1;
    r -= (A > 0 || W > 4) && eliminated > 3;
    r -= A > n;
    r -= A > 2 && Sm > E + Hm;
    r -= A > 6 && sS > sH;
    // Steps add up: A = 3 with W = 0 gives 5 + 10 + 10 = 25. Six eliminated civilizations add 30
    // and another 30 below.
    threatLevel += (A > 0 || W > 0) ? 5 : 0;
    threatLevel += (A > 1 || W > 3) ? 10 : 0;
    threatLevel += (A > 2 || W > 6) ? 10 : 0;
    threatLevel += (A > 3 || W > 8) ? 20 : 0;
    threatLevel += 10 * ((eliminated > 0) + (eliminated > 1) + (eliminated > 2));
    threatLevel += 15 * ((eliminated > 4) + (eliminated > 5));
    r -= (W > 2) + (W > 5) + (W > 12);
    r -= A > 2 && sS > sH && E < 30;
    const bool stronger = sS > sH;
    r -= D4 > n;
    // Integer division: n = 12 puts the limits at 2 and 4, while under 6 sectors the first limit
    // is 0 and a single base passes.
    r -= (D4 > n / 6 && stronger) + (D4 > n / 3 && stronger);
    r -= (C8 > n / 6 && stronger) + (C8 > n / 4 && stronger);
    r -= D4 > n && stronger;
    // Halving rounds toward zero, -9 to -4, and comes before the relation test, so a halved result
    // may no longer be low enough to be softened there.
    if (intelligence < 55) {
        r /= 2;
    }
    if (GetRelation(H->slotIndex) > 6 && r < -6) {
        // Softens a strongly negative result under good relations: -9 becomes -5.4, cut to -5.
        r = static_cast<int32_t>(static_cast<double>(r) * 0.6);
    }
    return r;
}

// Counts human ships inside the own zone, adds to trespassCount and gives at most one warning per
// call. Both noticed pointers are cleared first, so they are null after an early return.
void classCivilization::CheckTrespassers() {
    noticedOutpost = nullptr;
    noticedBase = nullptr;
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* H = HumanCivilization();
    if (galaxy == nullptr || H == nullptr || H == this) {
        return;
    }
    const int32_t relation = GetRelation(H->slotIndex);
    if (relation == kRelationWar || relation > 7) {
        return;
    }
    const NearestPlanet own(*galaxy, slotIndex);
    const NearestPlanet human(*galaxy, H->slotIndex);
    uint32_t nearCount = 0, closeCount = 0, outposts = 0, bases = 0;
    classStarShip* strongest = nullptr;
    int32_t strongestAttack = 0;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != H->slotIndex || ship->IsDestroyed() || ship->GetOrbitObject() != nullptr) {
            continue;
        }
        const int32_t column = ship->GetTileX();
        const int32_t row = ship->GetTileY();
        if (galaxy->GetZocOwner(column, row) != slotIndex) {
            continue;
        }
        const uint32_t dTS = TerritoryDistance(*galaxy, slotIndex, column, row);
        const uint32_t dTH = TerritoryDistance(*galaxy, H->slotIndex, column, row);
        const uint32_t dPS = own.To(column, row);
        const uint32_t dPH = human.To(column, row);
        if (ship->CanInvade() && !ship->HasOrders()) {
            nearCount += dTS < 8 && dTS < dTH;
            closeCount += dTS < 5;
        }
        const int32_t attack = ship->GetAttack(-1);
        if (attack > 5 && !ship->HasOrders()) {
            nearCount += dPS < 8 && dPS < dTH;
            // A ship this close counts again, so a single armed one can add 2 to nearCount, or 3
            // if it can also invade.
            if (dPS < 5) {
                ++nearCount;
                if (strongest == nullptr || attack > strongestAttack) {
                    strongest = ship;
                    strongestAttack = attack;
                }
            }
        }
        const int32_t baseType = StarbaseTypeOf(*ship);
        if (baseType == kStarbaseMilitary && dTS < 10 && dPH > dTS) {
            ++outposts;
            // Set together with its counter, so it is not null whenever outposts is above 0; the
            // last match stays. noticedBase follows the same rule with bases.
            noticedOutpost = ship;
        }
        if (baseType == kStarbaseCulture && dPS < 8 && dPH > dPS) {
            ++bases;
            noticedBase = ship;
        }
    }

    // A reference, so the additions last into later calls. Many close or near ships add 1 or 2 per
    // call and need several calls to pass 4.
    int32_t& count = trespassCount[static_cast<size_t>(H->slotIndex)];
    const auto planets = static_cast<uint32_t>(std::max(planetCount, 0));
    // The 10 passes the limit of 4 at once. closeCount > 0 is needed because planets / 2 is 0 for
    // a civilization with one planet or none.
    count += closeCount > 0 && closeCount >= planets / 2 && Might(this) > Might(H) ? 10 : 0;
    count += closeCount > 2;
    count += nearCount > 10;

    const int32_t year = Year();
    // At most once a year; until the year changes the count keeps growing.
    if (trespassWarningYear != year && count > 4) {
        if (closeCount > 1) {
            if (intelligence < 80) {
                Announce(kAnnounceTrespassWarning);
            } else {
                // At intelligence 80 and above, two or more close invaders lead to a scheduled war
                // in place of a warning.
                ScheduleWarDeclaration(H);
                pendingWar[static_cast<size_t>(H->slotIndex)] = kWarCodeTrespass;
            }
        } else {
            Announce(kAnnounceBuildupWarning);
            if (strongest != nullptr) {
                LogNoticed(kStoryNoticedShipBuildup, *this, *H, *strongest, false);
            }
        }
        // Starts the count afresh, and the return keeps a starbase warning out of the same call.
        count = 0;
        trespassWarningYear = year;
        return;
    }
    const auto width = static_cast<uint32_t>(std::max(SectorsAcross(), 0));
    // The draw comes last, so it is used up only when a warning is due, and then passes on one
    // value in twenty. With width 9 the limit is 9 / 5 = 1, so two bases are needed, which also
    // means noticedBase is set.
    if (starbaseWarningYear != year && bases > width / 5 && Draw() % 20 == 1) {
        Announce(kAnnounceCultureBaseWarning);
        starbaseWarningYear = year;
        LogNoticed(kStoryNoticedCultureStarbase, *this, *H, *noticedBase, true);
        return;
    }
    // Shares its year with the culture warning, so the two cannot both appear in one year. It is
    // still tried when the culture draw above misses.
    if (starbaseWarningYear != year && outposts > width / 8 && Draw() % 20 == 1) {
        Announce(kAnnounceOutpostWarning);
        starbaseWarningYear = year;
        LogNoticed(kStoryNoticedMilitaryStarbase, *this, *H, *noticedOutpost, true);
    }
}
