// The human player's senate at the election window: a regular election's new shares, the count
// of a vote (war or a change of government) and the threshold a vote must reach. Draws come from
// the model's own random stream; the window only shows the results.
#pragma once

#include <cstdint>
#include <vector>

class classCivilization;

// Senate vote kinds of SenateRecord::EstimateVotes.
constexpr int32_t kSenateVoteWar = 1;
constexpr int32_t kSenateVoteGovernment = 2;
// Turns from one regular election to the next.
constexpr int32_t kSenateElectionInterval = 25;

// A regular election's new shares, one per party ID (the galaxy's party count of them): the own
// party's draw, the opposing party's draw within what is left, each other party's within what is
// left then, and the rest handed out in random pieces to random parties. They add up to 100
// whenever the galaxy has a party; with none the result is empty. Nothing is stored.
std::vector<int32_t> RollElectionShares(const classCivilization& civ, int32_t approval);

struct SenateElection {
    std::vector<int32_t> shares;
    int32_t previousRuling = -1;
    int32_t ruling = -1;
    // Whether the civilization's own party rules the senate afterwards.
    bool passed = false;
};
// Holds the election: the shares rolled with the civilization's average approval are stored, the
// largest share rules (the lower party ID on equal shares), the party effects follow, the next
// election is set 25 turns on, and the story of the election (15 kept or won, 16 lost) is told.
SenateElection HoldSenateElection(classCivilization& civ);

// 50 while the civilization's own party rules its senate, else 51.
int32_t SenateVoteThreshold(const classCivilization& civ);

struct SenateVote {
    // Each party's votes in favour, by party ID.
    std::vector<int32_t> votes;
    // The percentage in favour (the sum of the votes).
    int32_t percentFor = 0;
    bool passed = false;
};
// Counts one vote of the kind (number: the kind's figure, -1 without one).
SenateVote CountSenateVote(const classCivilization& civ, int32_t kind, int32_t number);
