// A civilization's twelve trade-route slots: how many it may use, founding and counting routes,
// the routes' income, cancelling them, the freighter's turn at an end, the route values the
// computer players and the status report read, and the routes inside the civilization's image.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/CouncilLaws.h"
#include "Rules/SuperAbilities.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Ships/TradeRoute.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a civilization's trade routes in a fixed row of slots whose route objects stay in place
// and are established or cancelled there. CreateTradeRoute fills the first free slot,
// CalcTradeRouteIncome prices a route and leaves the figure in its lastIncome, and the route value
// getters add up those stored figures without pricing anew. activeTradeRoutes and tradeIncome are
// caches that the counting, cancelling and summing methods overwrite. Founding and counting stop
// at GetMaxTradeRoutes(), while cancelling can reach the slots beyond it, so a route left above a
// lowered limit can still be ended.
constexpr int32_t kMostTradeRoutes = 12;
constexpr int32_t kEvilLeaningScore = 40;
constexpr int32_t kTradeGameOption = 3;
constexpr int32_t kFirstTimeTradeRoute = 10;
constexpr int32_t kTilesPerSector = 15;
constexpr int32_t kRichTreasury = 10000;

classCivilization* CivilizationOf(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->GetCivilization(slot) : nullptr;
}

// A missing planet gives -1, which is no civilization's slot, so comparisons with a slot index
// need no null check of their own.
int32_t PlanetOwner(const classPlanet* planet) {
    return planet != nullptr ? planet->GetOwner() : -1;
}

bool IsLivingCivilization(const classCivilization* civ) {
    return civ != nullptr && civ->dead == 0;
}

// Each living civilization other than the one given, in slot order.
template <class Visit> void ForEachOtherLiving(const classCivilization& self, Visit visit) {
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* other = CivilizationOf(slot);
        if (other != nullptr && other != &self && IsLivingCivilization(other)) {
            visit(*other);
        }
    }
}

// The income factor by the route's length measure.
float DistanceFactor(float d) {
    // Must stay sorted from the highest threshold down, since the first one exceeded wins. The
    // comparison is strict: 7.5 gives 1.1, but exactly 7 falls to the next step and gives 0.95. At
    // 2 or less the factor is 0.1.
    static constexpr std::pair<float, float> kSteps[] = {{15.0f, 1.3f}, {9.0f, 1.2f}, {7.0f, 1.1f},  {6.0f, 0.95f},
                                                         {5.0f, 0.75f}, {4.0f, 0.4f}, {3.0f, 0.25f}, {2.0f, 0.2f}};
    for (const auto& [above, factor] : kSteps) {
        if (d > above) {
            return factor;
        }
    }
    return 0.1f;
}

} // namespace

// The slot array keeps ownership of the route. An idle slot still returns its route object; null
// means the number is out of range.
classTradeRoute* classCivilization::GetTradeRoute(int32_t slot) const {
    return slot >= 0 && slot < kTradeRouteSlots ? tradeRoutes[static_cast<size_t>(slot)].get() : nullptr;
}

// The limit is worked out anew on each call, so it can drop below the number of routes already
// running. Methods that walk "the first n slots" index the array with it and rely on it staying
// between 0 and kMostTradeRoutes.
int32_t classCivilization::GetMaxTradeRoutes() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (mayTrade == 0 || galaxy == nullptr) {
        return 0;
    }
    // A negative ability bonus counts as 0 and does not eat into the base. A base of 10 with a
    // bonus of 5 is capped at 12.
    int32_t count =
        std::min(galaxy->GetTradeRouteBase() + std::max(0, GetAbilityBonus(kAbilityTradeRoutes)), kMostTradeRoutes);
    // The law binds only civilizations with an alignment score of 40 or less, and it can lower the
    // number but not raise it.
    if (IsLawInForce(kLawTradeRouteLimit) && alignmentScore <= kEvilLeaningScore) {
        count = std::min(count, GetLawValue(kLawTradeRouteLimit));
    }
    // Catches a negative base or law value, which the minimums above would let through.
    return std::clamp(count, 0, kMostTradeRoutes);
}

// Counts established routes within the current limit and refreshes the cached number even though
// the method is const. A civilization that may not trade gets 0, whatever its slots hold.
int32_t classCivilization::CountActiveTradeRoutes() const {
    int32_t count = 0;
    if (mayTrade != 0) {
        for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
            count += tradeRoutes[static_cast<size_t>(i)]->IsEstablished() ? 1 : 0;
        }
    }
    activeTradeRoutes = count;
    return count;
}

classTradeRoute* classCivilization::FindTradeRouteByFreighter(const classStarShip* ship) const {
    // Without this a null ship would match the first slot that has no freighter.
    if (ship == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
        if (tradeRoutes[static_cast<size_t>(i)]->freighter == ship) {
            return tradeRoutes[static_cast<size_t>(i)].get();
        }
    }
    return nullptr;
}

int32_t classCivilization::FindFreeTradeRouteSlot() const {
    for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
        // A slot is free when its route has no source planet. With a limit of 0 the loop does not
        // run and the answer is -1.
        if (tradeRoutes[static_cast<size_t>(i)]->source == nullptr) {
            return i;
        }
    }
    return -1;
}

classTradeRoute* classCivilization::CreateTradeRoute(classStarShip* ship, classPlanet* planet) {
    // The planet needs an owner with a civilization, so no route can be founded to an unowned
    // world.
    if (ship == nullptr || planet == nullptr || CivilizationOf(planet->GetOwner()) == nullptr) {
        return nullptr;
    }
    const int32_t slot = FindFreeTradeRouteSlot();
    if (slot < 0) {
        return nullptr;
    }
    classGalaxy* galaxy = GetGalaxy();
    // Announced once per galaxy and for the current player's ships alone; the flag is set before
    // the message is queued.
    if (galaxy != nullptr && ship->GetOwner() == g_currentPlayer &&
        galaxy->firstTimeEvents[kFirstTimeTradeRoute] == 0) {
        galaxy->firstTimeEvents[kFirstTimeTradeRoute] = 1;
        PopupHooks().QueueMiniEventMessage("mini_TradeRoute", GameText("EventScreen", "FirstTradeRoute"));
    }
    classTradeRoute* route = tradeRoutes[static_cast<size_t>(slot)].get();
    // Route and ship both note the slot number, so either can be traced back to the slot.
    route->slotIndex = slot;
    ship->nTradeRouteIndex = slot;
    route->Establish(ship, planet, slotIndex);
    // The map view gets this same notice for a new route as for a cancelled one.
    MapViewHooks().NotifyTradeRouteRemoved(slotIndex, slot);
    return route;
}

// Prices one route in steps: a base from population and map size, a percentage for abilities, a
// yearly bonus, the length factor, damping for the rich, and starbases last. The order matters
// because each step rounds down to a whole number. An early return of 0 leaves lastIncome as it
// was.
int32_t classCivilization::CalcTradeRouteIncome(classTradeRoute* route) {
    const classGalaxy* galaxy = GetGalaxy();
    if (route == nullptr || galaxy == nullptr || route->freighter == nullptr || !route->freighter->HasOrders()) {
        return 0;
    }
    const float sectors = std::sqrt(static_cast<float>(galaxy->GetSectorCount()));
    const int32_t progress = route->GetTripProgress();
    // The trip's progress is scaled by map size, and d is 1 with no progress. With 64 sectors the
    // root is 8; a progress of 1600 gives 4 * 1600 / 8 / 100 + 1 = 9, so d is 3 and DistanceFactor
    // returns 0.2.
    const float d = sectors > 0.0f ? std::sqrt(4.0f * static_cast<float>(progress) / sectors / 100.0f + 1.0f) : 1.0f;
    const int32_t population = (route->destination ? route->destination->GetPopulation() : 0) +
                               (route->source ? route->source->GetPopulation() : 0);
    // Whole hundreds of both planets' population count, so fewer than 100 together give a base of
    // 0. A sum of 3200 gives 32 to the power 0.4, which is 4; on a map with a root of 8, h is then
    // 4 * 8 / 2 = 16.
    const float base = std::pow(static_cast<float>(std::max(population, 0) / 100), 0.4f);
    const auto h = static_cast<int32_t>(base * sectors / 2.0f);
    int32_t a = GetAbilityBonus(kAbilityTrade);
    const classCivilization* sourceOwner = CivilizationOf(PlanetOwner(route->source));
    const classCivilization* destinationOwner = CivilizationOf(PlanetOwner(route->destination));
    if (sourceOwner != nullptr && destinationOwner != nullptr && sourceOwner->alignmentKind == kAlignmentGood &&
        destinationOwner->alignmentKind == kAlignmentGood) {
        a += 25;
    }
    // Multiplying before dividing keeps the small percentages: 16 with a bonus of 25 is 16 * 125 /
    // 100 = 20.
    int32_t v = static_cast<int32_t>(static_cast<uint32_t>(h) * static_cast<uint32_t>(a + 100) / 100u);
    int32_t year = route->creationYear;
    // A founding year outside the accepted range is replaced by the first year, so a bad value
    // cannot produce an absurd age.
    if (year > 3000 || year < kTradeRouteFirstYear) {
        year = kTradeRouteFirstYear;
    }
    const int32_t age = galaxy->year - year;
    v += 3 * age;
    // Traders earn 8 more per year of age, 11 in all. The game option is asked about only while a
    // game is in progress; otherwise the bonus applies regardless.
    if (GetSuperAbility() == kSuperAbilityTrader &&
        (!GameFolders().IsGameInProgress() || galaxy->GetGameOption(kTradeGameOption) != 0)) {
        v += 8 * age;
    }
    // The added 1 keeps a route with a base of 0 from earning nothing: 20 at a factor of 0.2
    // becomes 5, and 0 becomes 1.
    v = static_cast<int32_t>(DistanceFactor(d) * static_cast<float>(v) + 1.0f);
    // A treasury above 10000 damps the income, and large routes lose the bigger share: 100 becomes
    // 50.
    if (treasury > kRichTreasury) {
        v = static_cast<int32_t>(std::pow(static_cast<float>(v), 0.85f));
    }
    // The starbase bonus is taken from the damped figure, and the total is stored for the value
    // getters and for the sums that skip routes with a lastIncome of 0.
    route->lastIncome = v + route->freighter->GetEconomicStarbaseBonus(v);
    return route->lastIncome;
}

int32_t classCivilization::CalcTradeIncomeWith(classCivilization* other) {
    int32_t sum = 0;
    for (int32_t i = 0, n = GetMaxTradeRoutes(); other != nullptr && i < n; ++i) {
        classTradeRoute* route = tradeRoutes[static_cast<size_t>(i)].get();
        // A route that has not yet earned anything is passed over. The others are priced anew,
        // which also refreshes their lastIncome.
        if (route->lastIncome != 0 && PlanetOwner(route->destination) == other->slotIndex) {
            sum += CalcTradeRouteIncome(route);
        }
    }
    // tradeIncome is shared by the different sums and holds whichever was computed last, so a
    // caller after one particular sum should use the return value.
    tradeIncome = sum;
    return sum;
}

int32_t classCivilization::CalcTradeIncomeBetween(classCivilization* other) {
    int32_t sum = CalcTradeIncomeWith(other);
    for (int32_t i = 0, n = other != nullptr ? other->GetMaxTradeRoutes() : 0; i < n; ++i) {
        classTradeRoute* route = other->tradeRoutes[static_cast<size_t>(i)].get();
        if (route->lastIncome != 0 && PlanetOwner(route->destination) == slotIndex) {
            // Priced by the route's owner, because that civilization's abilities and treasury set
            // the income.
            sum += other->CalcTradeRouteIncome(route);
        }
    }
    // Replaces the one-way sum that CalcTradeIncomeWith has just stored.
    tradeIncome = sum;
    return sum;
}

int32_t classCivilization::CalcOwnTradeIncome() {
    int32_t sum = 0;
    for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
        classTradeRoute* route = tradeRoutes[static_cast<size_t>(i)].get();
        // Asks whether the route is established and not for its lastIncome, so a new route gets
        // its first price here.
        if (route->IsEstablished()) {
            sum += CalcTradeRouteIncome(route);
        }
    }
    // The law takes at least 1 from any income: at 10 percent, a sum of 5 would round to a cut of
    // 0, but 1 is taken and 4 remain.
    if (IsLawInForce(kLawTradeFederation) && sum != 0) {
        const uint32_t cut =
            static_cast<uint32_t>(sum) * static_cast<uint32_t>(GetLawValue(kLawTradeFederation)) / 100u;
        sum -= std::max<int32_t>(1, static_cast<int32_t>(cut));
    }
    tradeIncome = sum;
    return sum;
}

int32_t classCivilization::CalcForeignRouteIncome() {
    int32_t sum = 0;
    const int32_t n = GetMaxTradeRoutes();
    ForEachOtherLiving(*this, [&](classCivilization& other) {
        for (int32_t i = 0; i < n; ++i) {
            classTradeRoute* route = other.tradeRoutes[static_cast<size_t>(i)].get();
            if (route->lastIncome != 0 && PlanetOwner(route->destination) == slotIndex) {
                sum += other.CalcTradeRouteIncome(route);
            }
        }
    });
    tradeIncome = sum;
    return sum;
}

// Ends the routes from this civilization to the other, not those coming back. The destination is
// matched by its present owner, so a planet that has changed hands counts for its new one.
void classCivilization::CancelTradeRoutesTo(classCivilization* other) {
    if (other == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kTradeRouteSlots; ++i) {
        classTradeRoute* route = tradeRoutes[static_cast<size_t>(i)].get();
        if (route->destination != nullptr && route->destination->GetOwner() == other->slotIndex) {
            route->Cancel();
            MapViewHooks().NotifyTradeRouteRemoved(slotIndex, i);
        }
    }
    int32_t count = 0;
    for (const auto& route : tradeRoutes) {
        count += route->IsEstablished() ? 1 : 0;
    }
    activeTradeRoutes = count;
}

// The count is a number of slots from the front, not of running routes: with the first two slots
// idle, a count of 3 ends at most one route. Idle slots are cancelled and reported as well.
void classCivilization::CancelOwnTradeRoutes(int32_t count) {
    for (int32_t i = 0; i < std::min(count, kTradeRouteSlots); ++i) {
        tradeRoutes[static_cast<size_t>(i)]->Cancel();
        MapViewHooks().NotifyTradeRouteRemoved(slotIndex, i);
    }
    activeTradeRoutes = 0;
    for (const auto& route : tradeRoutes) {
        activeTradeRoutes += route->IsEstablished() ? 1 : 0;
    }
}

void classCivilization::EndTradeRoutesOfOthersHere() {
    classGalaxy* galaxy = GetGalaxy();
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxCivs; ++slot) {
        classCivilization* other = galaxy->GetCivilization(slot);
        if (other != nullptr && other != this && !other->IsDead()) {
            // Each of the others drops its routes leading here; this civilization's own outgoing
            // routes are untouched.
            other->CancelTradeRoutesTo(this);
        }
    }
}

void classCivilization::EndTradeRoutesUnderWarLaw() {
    if (!IsLawInForce(kLawWarTariff)) {
        return;
    }
    for (const auto& route : tradeRoutes) {
        const int32_t owner = PlanetOwner(route->destination);
        if (route->IsEstablished() && owner != slotIndex && GetRelation(owner) == kRelationWar) {
            // Ends every route to that enemy at once, so later slots leading to it are no longer
            // established when the loop reaches them. Cancelling leaves the route objects in the
            // array, which keeps the loop valid.
            CancelTradeRoutesTo(CivilizationOf(owner));
        }
    }
}

namespace {
// Cancels every route of the civilization whose chosen end is the planet (by id) and counts the rest.
template <class End> void CancelRoutesAt(classCivilization& civ, const classPlanet* planet, End end) {
    if (planet == nullptr) {
        return;
    }
    int32_t count = 0;
    for (int32_t i = 0; i < kTradeRouteSlots; ++i) {
        classTradeRoute* route = civ.tradeRoutes[static_cast<size_t>(i)].get();
        const classPlanet* at = end(*route);
        // Planets are compared by id and not by address. Routes that stay are counted in the same
        // pass, across all the slots.
        if (at != nullptr && at->GetId() == planet->GetId()) {
            route->Cancel();
            MapViewHooks().NotifyTradeRouteRemoved(civ.slotIndex, i);
        } else if (route->IsEstablished()) {
            ++count;
        }
    }
    civ.activeTradeRoutes = count;
}
} // namespace

void classCivilization::CancelTradeRoutesToPlanet(classPlanet* planet) {
    CancelRoutesAt(*this, planet, [](const classTradeRoute& route) { return route.destination; });
}

void classCivilization::CancelTradeRoutesFromPlanet(classPlanet* planet) {
    CancelRoutesAt(*this, planet, [](const classTradeRoute& route) { return route.source; });
}

// Drops the routes that end at the planet; those that start there are left to
// CancelRoutesFromPlanet.
void classCivilization::ForgetPlanet(classPlanet* planet) {
    CancelTradeRoutesToPlanet(planet);
}

void classCivilization::CancelRoutesFromPlanet(classPlanet* planet) {
    CancelTradeRoutesFromPlanet(planet);
}

int32_t classCivilization::UpdateTradeRoutes() {
    for (int32_t i = 0; i < kTradeRouteSlots; ++i) {
        classTradeRoute* route = tradeRoutes[static_cast<size_t>(i)].get();
        if (!route->IsEstablished()) {
            continue;
        }
        // A route runs from an own planet to another living civilization's: a conquered source, or
        // a destination taken by this civilization or left without a living owner, ends it.
        const int32_t sourceOwner = PlanetOwner(route->source);
        const int32_t destinationOwner = PlanetOwner(route->destination);
        if (sourceOwner != slotIndex || destinationOwner == slotIndex ||
            !IsLivingCivilization(CivilizationOf(destinationOwner))) {
            route->Cancel();
            MapViewHooks().NotifyTradeRouteRemoved(slotIndex, i);
        }
    }
    // The sweep above covers all slots, but the number returned counts those within the current
    // limit.
    return CountActiveTradeRoutes();
}

// Called with the planet the freighter has reached. It returns 0 when the ship serves no route or
// the route has no other end for that planet; otherwise the result is that of the order to fly
// there.
int32_t classCivilization::TurnFreighterAround(classStarShip* ship, classPlanet* planet) {
    classTradeRoute* route = FindTradeRouteByFreighter(ship);
    classPlanet* next = route != nullptr ? route->GetOtherEnd(planet) : nullptr;
    if (next == nullptr) {
        return 0;
    }
    // The old path goes first and the ship is put on the planet's own tile, so the next leg starts
    // from there. The sector is updated after the position because it follows from it.
    ship->ClearPath(true);
    ship->SetPosition(planet->GetPosition());
    ship->UpdateSector();
    return route->SendFreighterTo(next, false);
}

// An embargo by either side is enough to refuse. Whether a slot is free is not asked here;
// CreateTradeRoute finds that out.
bool classCivilization::MayOpenTradeRouteWith(const classCivilization* other) const {
    return IsLivingCivilization(other) && mayTrade != 0 && other->mayTrade != 0 &&
           GetRelation(other->slotIndex) != kRelationWar && embargo[static_cast<size_t>(other->slotIndex)] == 0 &&
           other->embargo[static_cast<size_t>(slotIndex)] == 0;
}

bool classCivilization::HasTradeRouteWith(const classCivilization* other) const {
    if (other == nullptr || other == this) {
        return false;
    }
    auto leadsTo = [](const classCivilization& from, int32_t owner) {
        for (int32_t i = 0, n = from.GetMaxTradeRoutes(); i < n; ++i) {
            const classTradeRoute& route = *from.tradeRoutes[static_cast<size_t>(i)];
            if (route.IsEstablished() && PlanetOwner(route.destination) == owner) {
                return true;
            }
        }
        return false;
    };
    // A route in either direction will do, but the other side's routes are looked at only while it
    // is living.
    return leadsTo(*this, other->slotIndex) || (IsLivingCivilization(other) && leadsTo(*other, slotIndex));
}

// Treats each route as a straight line between its planets' tiles and asks whether it passes
// through the sector's square of 15 by 15 tiles; sector 2, for example, covers tiles 30 to 44.
// Routes to a civilization at war with this one are left out.
bool classCivilization::RouteCrossesSector(int32_t sectorX, int32_t sectorY) const {
    if (mayTrade == 0) {
        return false;
    }
    const int32_t left = kTilesPerSector * sectorX;
    const int32_t right = left + kTilesPerSector - 1;
    const int32_t top = kTilesPerSector * sectorY;
    const int32_t bottom = top + kTilesPerSector - 1;
    auto within = [](int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; };
    for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
        const classTradeRoute& route = *tradeRoutes[static_cast<size_t>(i)];
        if (!route.IsEstablished() || GetRelation(PlanetOwner(route.destination)) == kRelationWar) {
            continue;
        }
        const int32_t x1 = route.source->GetTileX();
        const int32_t y1 = route.source->GetTileY();
        const int32_t x2 = route.destination->GetTileX();
        const int32_t y2 = route.destination->GetTileY();
        // Every route is tested: one whose sector box misses the sector passes the search on.
        if (!within(sectorX, std::min(x1, x2) / kTilesPerSector, std::max(x1, x2) / kTilesPerSector) ||
            !within(sectorY, std::min(y1, y2) / kTilesPerSector, std::max(y1, y2) / kTilesPerSector)) {
            continue;
        }
        // Upright and level lines are handled apart because the slope formulas below divide by dx
        // and dy. Such a line must span the sector from edge to edge: at x = 35, a route from y =
        // 10 to 50 crosses sector (2, 2), but one from 35 to 50 does not.
        if (x1 == x2) {
            if (within(x1, left, right) && std::min(y1, y2) <= top && std::max(y1, y2) >= bottom) {
                return true;
            }
            continue;
        }
        if (y1 == y2) {
            if (within(y1, top, bottom) && std::min(x1, x2) <= left && std::max(x1, x2) >= right) {
                return true;
            }
            continue;
        }
        const int32_t dx = x2 - x1;
        const int32_t dy = y2 - y1;
        // k is the line's height at x = 0, in whole tiles. From (10, 20) to (50, 40), dx is 40, dy
        // is 20 and k is 15; the line meets the top edge of sector (2, 2), y = 30, at x = 15 * 40
        // / 20 = 30, which lies within 30 to 44. The line has no ends in this formula, so the box
        // check above is what rules out sectors beyond the planets.
        const int32_t k = y1 - dy * x1 / dx;
        if (within((top - k) * dx / dy, left, right) ||
            within((top - k + kTilesPerSector - 1) * dx / dy, left, right) ||
            within((k * dx + dy * left) / dx, top, bottom) || (k * dx + dy * right) / dx == bottom) {
            return true;
        }
    }
    return false;
}

// Adds the stored incomes without pricing, so the value is as old as the last income calculation.
int32_t classCivilization::GetOwnRouteValue() const {
    int32_t sum = 0;
    for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
        const classTradeRoute& route = *tradeRoutes[static_cast<size_t>(i)];
        sum += route.IsEstablished() ? route.lastIncome : 0;
    }
    return sum;
}

int32_t classCivilization::GetForeignRouteValue() const {
    int32_t sum = 0;
    ForEachOtherLiving(*this, [&](const classCivilization& other) {
        // The other civilization's own limit decides how many of its slots are read.
        for (int32_t i = 0, n = other.GetMaxTradeRoutes(); i < n; ++i) {
            const classTradeRoute& route = *other.tradeRoutes[static_cast<size_t>(i)];
            if (route.IsEstablished() && PlanetOwner(route.destination) == slotIndex) {
                sum += route.lastIncome;
            }
        }
    });
    return sum;
}

int32_t classCivilization::GetRouteValueTo(int32_t slot) const {
    // Besides bounding the slot, this keeps -1 from matching a route whose destination is missing.
    if (slot < 0 || slot >= kMaxCivs) {
        return 0;
    }
    int32_t sum = 0;
    for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
        const classTradeRoute& route = *tradeRoutes[static_cast<size_t>(i)];
        if (route.IsEstablished() && PlanetOwner(route.destination) == slot) {
            sum += route.lastIncome;
        }
    }
    return sum;
}

void classCivilization::SaveTradeRoutes(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    // The number written must equal the number of blocks that follow. It does because the count
    // and the loop use the same limit and the same test; change one and the other has to follow.
    // An established route beyond the limit is neither counted nor saved.
    out.Int(CountActiveTradeRoutes());
    for (int32_t i = 0, n = mayTrade != 0 ? GetMaxTradeRoutes() : 0; i < n; ++i) {
        const classTradeRoute& route = *tradeRoutes[static_cast<size_t>(i)];
        if (route.IsEstablished()) {
            const uint32_t start = out.BeginBlock();
            route.Save(buffer);
            out.EndBlock(start);
        }
    }
}

bool classCivilization::LoadTradeRoute(uint32_t slot, const uint8_t* bytes, uint32_t size, int32_t version) {
    // The slot is unsigned, so this one comparison covers the whole range before the array is
    // indexed.
    if (slot >= static_cast<uint32_t>(kTradeRouteSlots)) {
        DebugError("Civilization image: more than %d trade routes.", kTradeRouteSlots);
        return false;
    }
    classTradeRoute& route = *tradeRoutes[slot];
    // Owner and slot are set before Load runs, so the route already knows its place while it reads
    // its image.
    route.ownerSlot = slotIndex;
    route.slotIndex = static_cast<int32_t>(slot);
    if (!route.Load(bytes, size, version)) {
        return false;
    }
    // A freighter owned by someone else is logged and handed to this civilization, and loading
    // goes on.
    if (route.freighter != nullptr && route.freighter->GetOwner() != slotIndex) {
        DebugError("Assertion failed: Source/civilization line 11017: trade route %u of %s carries a freighter of "
                   "slot %d.",
                   slot, name.c_str(), route.freighter->GetOwner());
        route.freighter->SetOwner(slotIndex);
    }
    return true;
}

// Adds up the percentages of the economic starbases whose range covers this ship and returns that
// share of the income, not the new total. Several bases in range add together.
int32_t classStarShip::GetEconomicStarbaseBonus(int32_t income) const {
    const classCivilization* owner = OwnerCivilization();
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (owner == nullptr || mapper == nullptr) {
        return 0;
    }
    const bool allies = IsLawInForce(kLawAlliedStarbases);
    int32_t sum = 0;
    for (const classStarShip* base : mapper->GetStarbases()) {
        const classStarbase* record = base->GetStarbase();
        // The range is inclusive: a base exactly at its range still counts.
        if (record == nullptr || base->IsDestroyed() || record->nType != kStarbaseEconomic ||
            static_cast<float>(base->GetDistanceTo(this, kMetricChebyshev)) > record->GetRange()) {
            continue;
        }
        const int32_t other = base->GetOwner();
        // Own bases always count; those of allies count only while the law on allied starbases is
        // in force.
        if (other == GetOwner() || (allies && owner->GetRelation(other) >= kRelationAllied)) {
            sum += record->GetTradeBonus();
        }
    }
    const int32_t bonus = income * sum / 100;
    // A bonus that rounds away becomes 1: an income of 30 at 3 percent gives 90 / 100 = 0, so 1 is
    // returned. With no income or no percentage it stays 0.
    return bonus == 0 && income != 0 && sum > 0 ? 1 : bonus;
}
