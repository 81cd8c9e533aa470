// What the soak checks of the game after every turn, read from the model through its const view
// and queries (never changing it):
// - plans: every living computer civilization with a colony has chosen its research (unless it
//   knows all there is, or a swap of technologies in the turn's diplomacy, which follows its
//   plans, handed it the one it was researching) and given orders: a ship some colony builds, or a ship with a
//   destination or a mission;
// - ships: a ship that had a destination before End Turn and has the same one after is nearer to it
//   (in tiles) or there, unless it had no moves left at End Turn;
// - references: the ships the map and the turn name (selected, active, moving, queued to move) are
//   ships of the galaxy, not freed ones;
// - a loaded game: its names and counters are the saved game's.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SoakFailure {
    // The invariant broken, and what broke it (a civilization, a ship): one key is told once a game.
    std::string invariant;
    std::string key;
    std::string detail;
};

// What a saved game is compared by once it is loaded back.
struct SoakGameRecord {
    int32_t turn = 0, week = 0, month = 0, year = 0;
    int32_t nextShipId = 0;
    // Per slot: the civilization's names, its colonies and known technologies.
    std::map<int32_t, std::string> civNames;
    std::map<int32_t, int32_t> civColonies;
    std::map<int32_t, int32_t> civTechs;
    // The human player's budget and research.
    int32_t treasury = 0, research = -1, militaryShare = 0, socialShare = 0, researchShare = 0, taxRate = 0;
    // Every ship by id: its name, owner and tile; the human player's ships also with their destination.
    std::map<int32_t, std::string> ships;

    // Reads the running game (the workers idle).
    static SoakGameRecord Read();
    // The differences, one line each; empty when the loaded game is the saved one.
    static std::vector<std::string> Differences(const SoakGameRecord& saved, const SoakGameRecord& loaded);
};

class SoakChecks {
public:
    // Before End Turn, with the workers idle: where each ship with a destination is and is bound.
    void BeforeEndTurn();
    // After each frame while the turn plays (the workers idle): marks a ship that another owner's
    // ship came beside on its way, on its destination or on a tile of its path next to it. Such a
    // meeting can end a ship's orders in a step, and the other ship may have gone on by the
    // turn's end.
    void WatchTheTurn();
    // After the next turn has come to the player, with the workers idle: every check, failures added.
    void AfterTurn(std::vector<SoakFailure>& failures);
    // A game was loaded: the ships marked before belong to another game.
    void Forget() {
        m_marks.clear();
        m_knownBefore.clear();
    }

    // How many times each invariant was checked (a civilization, a ship, a reference, a load).
    void Count(const std::string& invariant, int64_t times = 1) { m_counts[invariant] += times; }
    const std::map<std::string, int64_t>& Counts() const { return m_counts; }

private:
    struct ShipMark {
        int32_t owner = -1;
        int32_t tileX = 0, tileY = 0;
        int32_t destX = -1, destY = -1;
        int32_t movesLeft = 0;
        // The anomaly it was sent to survey, by index, or -1.
        int32_t anomaly = -1;
        std::string name;
        // Where the turn's driver had it, for a failure's report.
        std::string before;
        // The tile its first step enters, what stood there at End Turn ("nothing" when empty) and
        // whether that was another owner's ship.
        int32_t aheadX = -1, aheadY = -1;
        std::string ahead;
        bool foreignShipAhead = false;
        // The tiles its planned path enters, in order.
        std::vector<std::pair<int32_t, int32_t>> path;
        // The anomalies on its tile and on its path (by index), and the tiles they stood on.
        std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> anomaliesOnTheWay;
        // Another owner's ship stood on its destination or on its path next to it during the turn.
        bool metForeignShip = false;
    };
    void CheckPlans(std::vector<SoakFailure>& failures);
    // Whether the civilization swapped technologies with another during the turn.
    bool SwappedTechnologies(int32_t slot) const;
    void CheckShipProgress(std::vector<SoakFailure>& failures);
    void CheckReferences(std::vector<SoakFailure>& failures);

    std::map<int32_t, ShipMark> m_marks;
    std::map<std::string, int64_t> m_counts;
    // The technologies each civilization knew at End Turn, by slot.
    std::map<int32_t, std::set<int32_t>> m_knownBefore;
};

// The turn engine's state in one line, for a stall's report: the phase, the requests, the workers'
// done flags, the move queue, the popups and End Turn.
std::string SoakTurnState();
