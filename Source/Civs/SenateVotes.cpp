// The human player's senate: elections and votes.
#include "Civs/SenateVotes.h"

#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Rules/PoliticalParty.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>

namespace {
constexpr int32_t kStoryElectionKept = 15;
constexpr int32_t kStoryElectionLost = 16;
constexpr int32_t kSenateSeats = 100;

// A party's draw held to what is left (the record's draws can exceed it at low approval).
int32_t DrawShare(const classCivilization& civ, int32_t partyId, int32_t most, int32_t approval) {
    // The upper bound is held at 0 or more because std::clamp requires that it not lie below the
    // lower one.
    return std::clamp(civ.governmentRecord.DrawPartyVote(partyId, most, approval), 0, std::max(most, 0));
}
} // namespace

std::vector<int32_t> RollElectionShares(const classCivilization& civ, int32_t approval) {
    classGalaxy* galaxy = GetGalaxy();
    // A negative party count becomes 0, since the cast to size_t would otherwise ask for an
    // enormous vector.
    const int32_t partyCount = galaxy != nullptr ? std::max(galaxy->politicalPartyCount, 0) : 0;
    std::vector<int32_t> shares(static_cast<size_t>(partyCount), 0);
    // Party IDs index the result only when they lie inside it.
    auto slot = [&](int32_t id) -> int32_t* {
        return id >= 0 && id < partyCount ? &shares[static_cast<size_t>(id)] : nullptr;
    };
    std::vector<int32_t> existing;
    for (int32_t id = 0; id < partyCount; ++id) {
        if (galaxy->FindPoliticalParty(id) != nullptr) {
            existing.push_back(id);
        }
    }
    // Without an existing party the draw loop at the end could find no taker and would run
    // forever, so the shares go back as they are, all zero.
    if (existing.empty()) {
        return shares;
    }
    const int32_t own = civ.politicalPartyID;
    const int32_t opposing = civ.GetRivalParty();
    int32_t remaining = kSenateSeats;
    if (int32_t* entry = slot(own)) {
        *entry = DrawShare(civ, own, remaining, approval);
        remaining -= *entry;
    }
    // When both IDs are the same, a second draw would overwrite the first share after its seats
    // had already been taken from the rest, and the total would fall short of 100.
    if (int32_t* entry = slot(opposing); entry != nullptr && opposing != own) {
        *entry = DrawShare(civ, opposing, remaining, approval);
        remaining -= *entry;
    }
    // These draws run in ID order, each limited to what the earlier ones left, so a low ID draws
    // from a larger rest than a high one.
    for (int32_t id = 0; id < partyCount; ++id) {
        if (id == own || id == opposing) {
            continue;
        }
        const int32_t roll = DrawShare(civ, id, remaining, approval);
        shares[static_cast<size_t>(id)] = roll;
        remaining -= roll;
    }
    // The rest in random pieces to random parties; a drawn ID that names no party draws again.
    // Only IDs of existing parties are left to draw, so the loop ends.
    while (remaining > 0) {
        const int32_t id = RuntimeRand() % partyCount;
        if (galaxy->FindPoliticalParty(id) == nullptr) {
            continue;
        }
        // The added 1 keeps a piece from being empty, so the rest shrinks with each hit, and the
        // modulo keeps it from going below zero. With 30 seats left, a raw draw of 64 gives 4 + 1
        // = 5 and leaves 25.
        const int32_t more = RuntimeRand() % remaining + 1;
        shares[static_cast<size_t>(id)] += more;
        remaining -= more;
    }
    return shares;
}

// Changes the civilization's senate record, its party effects and its next election turn. Without
// a galaxy nothing is touched and the default result comes back, with both ruling IDs at -1.
SenateElection HoldSenateElection(classCivilization& civ) {
    SenateElection election;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return election;
    }
    // Has to be read before the new seats are stored, because UpdateRulingParty below can change
    // the answer.
    election.previousRuling = civ.GetPoliticalPartyID();
    election.shares = RollElectionShares(civ, civ.GetAverageApproval());
    if (!election.shares.empty()) {
        // The record must have room for a seat count per party before the seats are written. It is
        // grown here but not shrunk.
        if (civ.governmentRecord.GetPartyCount() < election.shares.size()) {
            civ.governmentRecord.Resize(static_cast<uint32_t>(election.shares.size()));
        }
        civ.SetPartySeats(election.shares.data(), static_cast<int32_t>(election.shares.size()));
        // The ruling party follows from the seats just stored, and the effects are computed after
        // it so that they belong to the new ruler.
        civ.governmentRecord.UpdateRulingParty();
        civ.governmentRecord.ComputePartyEffects();
    }
    election.ruling = civ.GetPoliticalPartyID();
    // Two similar names with different meanings: the field politicalPartyID is the civilization's
    // own party, while GetPoliticalPartyID() answers the party that rules the senate.
    election.passed = election.ruling == civ.politicalPartyID;
    civ.nextElectionTurn = galaxy->turn + kSenateElectionInterval;
    if (galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(election.passed ? kStoryElectionKept : kStoryElectionLost, galaxy->turn, -1, -1);
        event->AddPlayer(civ.slotIndex, -1);
        for (int32_t number : {election.ruling, election.previousRuling, civ.politicalPartyID}) {
            event->AddNumber(number, -1);
        }
        const int32_t named[3] = {election.ruling, election.previousRuling, civ.politicalPartyID};
        // The text index is the position in the list, so a party that is not found leaves a gap
        // and the other names still match their numbers.
        for (int32_t i = 0; i < 3; ++i) {
            if (const classPoliticalPartyType* party = galaxy->FindPoliticalParty(named[i])) {
                event->AddText(party->displayName, i);
            }
        }
        galaxy->storyGenerator->AddEvent(event);
    }
    return election;
}

int32_t SenateVoteThreshold(const classCivilization& civ) {
    return civ.politicalPartyID == civ.GetPoliticalPartyID() ? 50 : 51;
}

SenateVote CountSenateVote(const classCivilization& civ, int32_t kind, int32_t number) {
    SenateVote vote;
    // EstimateVotes fills the votes by party and returns the percentage. The comparison includes
    // the threshold, so exactly 50 percent passes while the own party rules and fails otherwise.
    vote.percentFor = civ.governmentRecord.EstimateVotes(vote.votes, kind, number);
    vote.passed = vote.percentFor >= SenateVoteThreshold(civ);
    return vote;
}
