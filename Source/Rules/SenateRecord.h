// A civilization's senate: the share each political party holds, the ruling party (the largest
// share), the civilization's own party, and the ability modifiers that follow from them.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class MemBuffer;

class SenateRecord {
public:
    // The shares become count zeros.
    void Resize(uint32_t count);
    uint32_t GetPartyCount() const { return partyCount; }
    // 0 for an id at or above the party count.
    int32_t GetShare(int32_t partyId) const;
    // Stores the value when the id is below the party count; answers the id.
    int32_t SetShare(int32_t partyId, int32_t value);
    // -1 for an id at or above the party count.
    void SetRulingParty(int32_t partyId);
    void SetOwnParty(int32_t partyId);
    int32_t GetRulingParty() const { return rulingParty; }
    int32_t GetOwnParty() const { return ownParty; }
    // The caller keeps the index below 38.
    int32_t GetPartyEffect(int32_t abilityIndex) const { return partyEffects[static_cast<size_t>(abilityIndex)]; }

    // The first party with the strictly largest share rules (party 0 when no share is positive).
    void UpdateRulingParty();
    // The own party's bonuses when it rules, else its penalties; plus the opposing party's
    // penalties when that party rules.
    void ComputePartyEffects();
    // One party's new share in an election (random draws of the runtime generator).
    int32_t DrawPartyVote(int32_t partyId, int32_t remainingShare, int32_t approval) const;
    // Estimated votes of each party into values (one per party); answers their sum.
    int32_t EstimateVotes(std::vector<int32_t>& values, int32_t kind, int32_t number) const;
    void ClearReserved();

    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image given without its length word; sizes larger than the record's tables are
    // refused (false, nothing changed past the shares).
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed);

    int32_t owner = -1;

private:
    uint32_t partyCount = 0;
    int32_t rulingParty = -1;
    int32_t ownParty = -1;
    std::vector<int32_t> shares;
    std::array<int32_t, kAbilityCount> partyEffects{};
    std::array<int32_t, kMaxCivs> reservedBlock{};
    int32_t reservedWord = 0;
};
