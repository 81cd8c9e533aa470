// One trade-route slot of a civilization: two planets linked by a freighter that shuttles between
// them and earns the route's income. A civilization owns twelve of these; a slot is empty until a
// freighter founds a route and empty again once the route ends. The civilization's operations on
// its routes (founding, income, cancelling, counting) are in CivilizationTradeRoutes.cpp.
#pragma once

#include <cstdint>

class MemBuffer;
class classPlanet;
class classStarShip;

// The year an empty slot carries and the earliest year a route's age counts from.
constexpr int32_t kTradeRouteFirstYear = 2227;

class classTradeRoute {
public:
    // An empty slot (the pointers cleared, then the end reported).
    classTradeRoute();
    // Destroys a freighter that only the route holds (none in the galaxy's ship list has its id).
    ~classTradeRoute();
    classTradeRoute(const classTradeRoute&) = delete;
    classTradeRoute& operator=(const classTradeRoute&) = delete;

    // Source, destination and freighter are all set.
    bool IsEstablished() const;
    // Takes the freighter onto the route to the destination: its home planet becomes the source,
    // the founding date is stored and the freighter starts from the source.
    void Establish(classStarShip* ship, classPlanet* planet, int32_t owner);
    // Restores the freighter on the source planet, repaired and heading for the destination
    // (unless the two owners are at war); false (and the route ended) without freighter or ends.
    bool RestartFreighter();
    // Releases the freighter for good, then ends the route.
    void Cancel();
    // Tells the owner's player of the end, puts a living freighter beside the nearer end and
    // empties the slot.
    void ReportEnded();
    // 2 x the tile distance between the planets (-1 without both); scaled gives it / 100.
    int32_t GetRouteLength(bool scaled);
    // How far the freighter has come on its way there and back.
    int32_t GetTripProgress();
    // The end after the one the freighter heads for (null when it heads for neither).
    classPlanet* GetOtherEnd(const classPlanet* end) const;

    // Saved image (only established routes are written): the planet ids, the freighter's id and
    // its own length-prefixed image, the last income and the founding year.
    void Save(MemBuffer& buffer) const;
    // Reads an image written by Save; false when it is cut short or its freighter image is unreadable.
    bool Load(const uint8_t* bytes, uint32_t size, int32_t version);

    classPlanet* source = nullptr;
    classPlanet* destination = nullptr;
    classStarShip* freighter = nullptr;
    classPlanet* currentEnd = nullptr;
    int32_t freighterId = -1;
    int32_t lastIncome = 0;
    int32_t roundTripLength = -1;
    int32_t tripProgress = 0;
    int32_t creationYear = kTradeRouteFirstYear;
    int32_t creationMonth = 0;
    int32_t creationDay = 0;
    int32_t creationTurn = 0;
    // The civilization slot that owns the route (-1 for a slot not yet given to one).
    int32_t ownerSlot = -1;
    // The slot index within the owner's twelve.
    int32_t slotIndex = -1;
    // Sends the freighter to the end (the destination kept within its range when asked), marking a
    // human player's freighter for the move queue, and sets it on the first step of its path so
    // that it moves from next turn; answers a plotting error.
    int32_t SendFreighterTo(classPlanet* end, bool withinRange);
};
