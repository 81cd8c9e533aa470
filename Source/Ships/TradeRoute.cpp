// A trade-route slot: founding, the freighter's shuttle between the two planets, the route's end
// and its saved image (written inside the owning civilization's image).
#include "Ships/TradeRoute.h"

#include "Civs/CivMessage.h"
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kMessageRouteEstablished = 25;
constexpr int32_t kMessageRouteBroken = 26;
// One tile width; it serves both as the limit for counting as beside the source and as the
// sideways offset when a released freighter is set down.
constexpr float kBesideDistance = 100.0f;
constexpr float kTileSize = 100.0f;

// The -1 for no planet is the same mark that ResolvePlanet skips on loading.
int32_t PlanetIdOf(const classPlanet* planet) {
    return planet != nullptr ? planet->GetId() : -1;
}

// The planet of a saved id: -1 leaves the field as it is, an id outside the table gives none.
void ResolvePlanet(int32_t id, classPlanet*& field) {
    if (id == -1) {
        return;
    }
    const classGalaxy* galaxy = GetGalaxy();
    field = galaxy != nullptr && id >= 0 && id < kMaxPlanets ? galaxy->planets[static_cast<size_t>(id)] : nullptr;
}

// The larger of the two axis differences, so a diagonal step counts as one: tiles (2,3) and (7,5)
// are 5 apart. Both planets must be set.
int32_t TileDistance(const classPlanet* a, const classPlanet* b) {
    return std::max(std::abs(a->GetTileX() - b->GetTileX()), std::abs(a->GetTileY() - b->GetTileY()));
}

int32_t TileDistance(const classStarShip* ship, const classPlanet* planet) {
    return std::max(std::abs(ship->GetTileX() - planet->GetTileX()), std::abs(ship->GetTileY() - planet->GetTileY()));
}

// Judged from the first planet's owner. A missing galaxy, an unowned planet or an owner outside
// the table counts as no war.
bool OwnersAtWar(const classPlanet* a, const classPlanet* b) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(a->GetOwner()) : nullptr;
    return civ != nullptr && b->GetOwner() >= 0 && b->GetOwner() < kMaxCivs &&
           civ->GetRelation(b->GetOwner()) == kRelationWar;
}

classCivilization* HumanPlayer() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->GetCivilization(g_currentPlayer) : nullptr;
}

void AddHumanMessage(int32_t type, const std::string& text) {
    if (classCivilization* human = HumanPlayer()) {
        classCivMessage message;
        message.type = type;
        message.SetText(text.c_str());
        human->AddToMessageHistory(message, true);
    }
}

} // namespace

// The pointers are already null from their initializers, so no message goes out and no ship is
// touched; the call just puts the remaining fields at their empty values.
classTradeRoute::classTradeRoute() {
    ReportEnded();
}

// A freighter always lives in the galaxy's ship list (the route's reader puts it there too), so
// the galaxy frees it; the route only lets go of it.
classTradeRoute::~classTradeRoute() = default;

bool classTradeRoute::IsEstablished() const {
    return source != nullptr && destination != nullptr && freighter != nullptr;
}

classPlanet* classTradeRoute::GetOtherEnd(const classPlanet* end) const {
    if (end == nullptr) {
        return nullptr;
    }
    if (end == source) {
        return destination;
    }
    return end == destination ? source : nullptr;
}

// The ship, its id and both ends have to be stored before RestartFreighter, which empties the slot
// again when one of them is missing. The owner slot stays set even then.
void classTradeRoute::Establish(classStarShip* ship, classPlanet* planet, int32_t owner) {
    ownerSlot = owner;
    freighter = ship;
    freighterId = ship != nullptr ? ship->GetId() : -1;
    source = ship != nullptr ? ship->GetHomePlanet() : nullptr;
    destination = planet;
    if (ship != nullptr) {
        ship->SetOnTradeRoute(1);
        ship->SetActive(1);
    }
    if (const classGalaxy* galaxy = GetGalaxy()) {
        // The first day of the current week: week 1 gives day 1, week 3 gives day 15.
        creationDay = (galaxy->week - 1) * 7 + 1;
        creationMonth = galaxy->month;
        creationYear = galaxy->year;
        creationTurn = galaxy->turn;
    }
    RestartFreighter();
    // Called for its side effect: it stores roundTripLength, which GetTripProgress relies on.
    GetRouteLength(false);
    // The ends are tested again because a failed restart has cleared them by now; the parameter is
    // used for the owner since the freighter field may be null too.
    if (ship != nullptr && ship->GetOwner() == g_currentPlayer && source != nullptr && destination != nullptr) {
        const classGalaxy* galaxy = GetGalaxy();
        const classCivilization* destinationOwner =
            galaxy != nullptr ? galaxy->GetCivilization(destination->GetOwner()) : nullptr;
        AddHumanMessage(kMessageRouteEstablished,
                        FormatText(GameText("Dialog", "TradeRouteEstablished").c_str(), source->GetName().c_str(),
                                   destinationOwner != nullptr ? destinationOwner->displayName.c_str() : "",
                                   destination->GetName().c_str()));
    }
}

// Needs a freighter and a non-null end. The target is stored before plotting, so after a plotting
// error the freighter still has its new heading but has not moved.
int32_t classTradeRoute::SendFreighterTo(classPlanet* end, bool withinRange) {
    currentEnd = end;
    freighter->pTargetPlanet = end;
    freighter->SetDestination(end->GetPosition(), withinRange);
    if (freighter->GetOwner() == g_currentPlayer) {
        freighter->bAIMove = 1;
    }
    // If setting the destination left the ship without orders, there is no path to plot, and that
    // is not an error.
    if (!freighter->HasOrders()) {
        return 0;
    }
    const int32_t error = freighter->PlotPathToDestination();
    if (error != 0) {
        return error;
    }
    if (const ShipPathStep* step = freighter->GetPathHead()) {
        // The clamp keeps the index within entries 0 to 8 of the direction table.
        const ShipDirection& move = kShipDirections[static_cast<size_t>(std::clamp(step->direction, 0, 8))];
        const int32_t column = freighter->GetTileX() + move.columnStep;
        const int32_t row = freighter->GetTileY() + move.rowStep;
        // The half tile puts the ship in the middle of its new tile: column 4 gives x = 450.
        freighter->SetPosition(Vec3{static_cast<float>(column) * kTileSize + kTileSize / 2,
                                    static_cast<float>(row) * kTileSize + kTileSize / 2, 0.0f});
        freighter->UpdateSector();
    }
    // One step is all that is taken now. The rest of the path is dropped and the remaining moves
    // are zeroed, while the destination set above stays.
    freighter->ClearPath(true);
    freighter->nMovesLeft = 0;
    return 0;
}

// The two failures differ: a missing freighter or end empties the slot through ReportEnded, while
// a missing galaxy or source owner returns false and leaves the route as it was.
bool classTradeRoute::RestartFreighter() {
    if (freighter == nullptr || source == nullptr || destination == nullptr) {
        ReportEnded();
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->GetCivilization(source->GetOwner()) == nullptr) {
        return false;
    }
    freighter->SetDestroyed(0);
    freighter->SetPosition(source->GetPosition());
    freighter->UpdateSector();
    // Old orders and path go before the new destination is set, so nothing from an earlier trip is
    // followed.
    freighter->ClearOrders(0);
    freighter->ClearPath(true);
    freighter->nDamage = 0;
    freighter->nHitPoints = freighter->CalcMaxHitPoints();
    // During a war the repaired freighter waits at the source without orders, and the restart
    // still counts as done.
    if (!OwnersAtWar(source, destination)) {
        SendFreighterTo(destination, true);
    }
    return true;
}

// The freighter has to be retired first, because ReportEnded forgets the pointer.
void classTradeRoute::Cancel() {
    if (freighter != nullptr) {
        freighter->RetireFreighter();
    }
    ReportEnded();
}

// The order matters: the message needs the planets' names and the freighter's placement needs
// their positions, so the pointers are cleared last. With an empty slot it just resets the fields.
void classTradeRoute::ReportEnded() {
    if (source != nullptr && source->GetOwner() == g_currentPlayer && HumanPlayer() != nullptr) {
        AddHumanMessage(kMessageRouteBroken,
                        FormatText(GameText("Dialog", "TradeRouteBrokenEvent").c_str(), source->GetName().c_str(),
                                   destination != nullptr ? destination->GetName().c_str() : ""));
    }
    freighterId = -1;
    // A destroyed freighter is neither moved nor changed; the route simply forgets it.
    if (freighter != nullptr && !freighter->IsDestroyed()) {
        freighter->nTradeRouteIndex = -1;
        // A freighter that leaves its route joins the ordinary ships again (and their section
        // of the saved game) instead of staying marked as a route's.
        freighter->SetOnTradeRoute(0);
        freighter->ClearOrders(0);
        classPlanet* near = nullptr;
        // The source is chosen within 100 units of it, otherwise the destination, whatever the
        // distance there. If the chosen end is null the ship stays where it is.
        if (source != nullptr && freighter->GetDistanceTo(source) <= kBesideDistance) {
            near = source;
        } else {
            near = destination;
        }
        if (near != nullptr) {
            Vec3 beside = near->GetPosition();
            beside.x += kBesideDistance;
            freighter->SetPosition(beside);
            freighter->UpdateSector();
        }
    }
    // ownerSlot and slotIndex are left alone, so the emptied slot still knows its place and can
    // take a new route.
    source = nullptr;
    destination = nullptr;
    freighter = nullptr;
    currentEnd = nullptr;
    lastIncome = 0;
    roundTripLength = -1;
    creationYear = kTradeRouteFirstYear;
}

// The stored value is the unscaled one in both cases. Planets 120 tiles apart store 240; the
// scaled answer is 2, as the integer division drops the rest.
int32_t classTradeRoute::GetRouteLength(bool scaled) {
    if (source == nullptr || destination == nullptr) {
        roundTripLength = -1;
        return -1;
    }
    roundTripLength = 2 * TileDistance(source, destination);
    return scaled ? roundTripLength / 100 : roundTripLength;
}

// Counts tiles since leaving the source. With planets 10 tiles apart the round trip is 20:
// outbound with 4 tiles to go gives 10 - 4 = 6, homebound with 3 to go gives 20 - 3 = 17. A target
// that is neither end gives 0.
int32_t classTradeRoute::GetTripProgress() {
    tripProgress = 0;
    if (freighter == nullptr || freighter->pTargetPlanet == nullptr) {
        return 0;
    }
    const int32_t d = TileDistance(freighter, freighter->pTargetPlanet);
    if (freighter->pTargetPlanet == source) {
        tripProgress = roundTripLength - d;
    } else if (freighter->pTargetPlanet == destination) {
        tripProgress = roundTripLength / 2 - d;
    }
    return tripProgress;
}

// Load reads the fields in this same order, so a change here needs the same change there. The
// route length is not written, as Load works it out again.
void classTradeRoute::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    out.Int(PlanetIdOf(source));
    out.Int(PlanetIdOf(destination));
    out.Int(PlanetIdOf(currentEnd));
    out.Int(freighterId);
    if (freighterId != -1) {
        if (freighter != nullptr) {
            freighter->Save(buffer);
        } else {
            // An id without a ship still needs a block, so a length of 0 stands in its place and
            // the reader stays in step.
            out.Int(0);
        }
    }
    out.Int(lastIncome);
    out.Int(creationYear);
}

// Meant for an empty slot with slotIndex already set, since a saved planet id of -1 leaves the
// field untouched. Missing ids or a cut freighter block fail; a missing income or year is filled
// in.
bool classTradeRoute::Load(const uint8_t* bytes, uint32_t size, int32_t version) {
    ImageReader in(bytes, size);
    int32_t sourceId = -1;
    int32_t destinationId = -1;
    int32_t endId = -1;
    int32_t shipId = -1;
    if (!in.Int(sourceId) || !in.Int(destinationId) || !in.Int(endId) || !in.Int(shipId)) {
        DebugError("Trade route image: the route's ids are cut short.");
        return false;
    }
    ResolvePlanet(sourceId, source);
    ResolvePlanet(destinationId, destination);
    ResolvePlanet(endId, currentEnd);
    freighterId = shipId;
    if (freighterId != -1) {
        const uint8_t* image = nullptr;
        uint32_t length = 0;
        if (!in.ReadBlock(image, length)) {
            DebugError("Trade route image: the freighter's image is cut short.");
            return false;
        }
        classGalaxy* galaxy = GetGalaxy();
        // An empty block, or no galaxy to hold the ship, leaves the route without a freighter, and
        // the end of this method then empties the slot.
        if (length != 0 && galaxy != nullptr) {
            MemBuffer block(&GetMemPool(MemPool::UIGame));
            block.Attach(image, length, false);
            freighter = galaxy->CreateShipForLoad(block, version);
            block.Detach();
        }
    }
    if (freighter != nullptr) {
        // ReportEnded sets this index back to -1 when the ship leaves the route.
        freighter->nTradeRouteIndex = slotIndex;
        freighter->SetOnTradeRoute(1);
        const classPlanet* heading = freighter->pTargetPlanet;
        if (!freighter->HasOrders() || (heading != source && heading != destination)) {
            // Sent on to the end it was heading for, or to the nearer end when that is unknown.
            if (currentEnd == nullptr && source != nullptr && destination != nullptr) {
                // Equal distances go to the source.
                currentEnd =
                    TileDistance(freighter, source) <= TileDistance(freighter, destination) ? source : destination;
            }
            if (currentEnd != nullptr) {
                freighter->pTargetPlanet = currentEnd;
                // Just the heading is restored here; unlike SendFreighterTo this plots no path and
                // takes no step, so loading does not move the ship.
                freighter->SetDestination(currentEnd->GetPosition(), false);
                if (freighter->GetOwner() == g_currentPlayer) {
                    freighter->bAIMove = 1;
                }
            }
        }
    }
    if (!in.Int(lastIncome)) {
        lastIncome = 0;
    }
    if (!in.Int(creationYear)) {
        const classGalaxy* galaxy = GetGalaxy();
        creationYear = galaxy != nullptr ? galaxy->year : kTradeRouteFirstYear;
    }
    GetRouteLength(false);
    // A route cannot run without its ship, so the slot is emptied, yet the image itself was
    // readable and the answer stays true.
    if (freighter == nullptr) {
        ReportEnded();
    }
    return true;
}
