// A short digest of the model at one moment, for telling whether two runs of one seed took the same
// course: each civilization's treasury, research, planets and ships, every ship's tile and damage,
// the planets' owners and populations and the random streams' positions. Two runs that agree turn
// by turn agree here; the first turn whose digest differs names where to look.
#pragma once

#include <cstdint>
#include <string>

class classGalaxy;

struct TurnDigest {
    int32_t turn = 0;
    // The random streams' states (main, computer-player planner, culture worker).
    uint32_t mainStream = 0, plannerStream = 0, cultureStream = 0;
    // Hashes of every ship (id, owner, tile, damage, moves left) and every owned planet (id, owner,
    // population), in the galaxy's order.
    uint64_t shipsHash = 0, planetsHash = 0;
    // One entry per living civilization: "slot:treasury/research/progress/techs/planets/ships".
    std::string civilizations;

    // One line: "turn N streams M,P,C ships H planets H civs ...".
    std::string Line() const;
    bool operator==(const TurnDigest&) const = default;
};

TurnDigest MakeTurnDigest(const classGalaxy& galaxy);

// Every ship and owned planet, one a line, for finding what differs once two digests do.
std::string DescribeTurnDigestObjects(const classGalaxy& galaxy);
