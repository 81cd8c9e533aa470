// Senate records: shares, the ruling party, party effects, election draws and the saved image.
#include "Rules/SenateRecord.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/SavedImage.h"
#include "Rules/PoliticalParty.h"

#include <algorithm>

// Keeps one share per party, indexed by party id, and derives the ruling party, ability modifiers
// and vote figures from them. The table must be sized first, because the setters turn away ids at
// or above the party count; sizing it leaves the ruling and own party as they are. The ruling
// party has to be settled before the effects are computed, since those depend on who rules.
// Election draws and estimates only return figures and leave the record unchanged. Saving and
// loading follow the same field order and must change together.
void SenateRecord::Resize(uint32_t count) {
    partyCount = count;
    shares.assign(count, 0);
}

// A negative id gives 0 too, so the -1 that stands for no party can be passed in unchecked.
int32_t SenateRecord::GetShare(int32_t partyId) const {
    return (partyId >= 0 && static_cast<uint32_t>(partyId) < partyCount) ? shares[static_cast<size_t>(partyId)] : 0;
}

// The id comes back even when it was out of range and nothing was stored, so the answer is no sign
// of success. The value is stored without clamping.
int32_t SenateRecord::SetShare(int32_t partyId, int32_t value) {
    if (partyId >= 0 && static_cast<uint32_t>(partyId) < partyCount) {
        shares[static_cast<size_t>(partyId)] = value;
    }
    return partyId;
}

// An id out of range clears the ruling party to -1 instead of keeping the previous one.
void SenateRecord::SetRulingParty(int32_t partyId) {
    rulingParty = (partyId >= 0 && static_cast<uint32_t>(partyId) < partyCount) ? partyId : -1;
}

void SenateRecord::SetOwnParty(int32_t partyId) {
    ownParty = (partyId >= 0 && static_cast<uint32_t>(partyId) < partyCount) ? partyId : -1;
}

// Ties go to the lowest id, because a later party must be strictly larger: shares of 20, 45 and 45
// make party 1 rule. With no parties at all, the default id 0 is out of range and the result is
// -1.
void SenateRecord::UpdateRulingParty() {
    int32_t bestShare = 0;
    int32_t bestId = 0;
    for (uint32_t id = 0; id < partyCount; ++id) {
        if (shares[id] > bestShare) {
            bestShare = shares[id];
            bestId = static_cast<int32_t>(id);
        }
    }
    SetRulingParty(bestId);
}

// Works from the own party and the opposing party named in its definition. If the own party is 2,
// its opponent 5 and party 5 rules, each modifier is the sum of both parties' penalties; if party
// 3 rules, only the penalties of party 2 count.
void SenateRecord::ComputePartyEffects() {
    classGalaxy* galaxy = GetGalaxy();
    const classPoliticalPartyType* own = galaxy != nullptr ? galaxy->FindPoliticalParty(ownParty) : nullptr;
    int32_t opposingId = own != nullptr ? own->opposingId : -1;
    const classPoliticalPartyType* opposing =
        (galaxy != nullptr && opposingId != -1) ? galaxy->FindPoliticalParty(opposingId) : nullptr;
    // The loop adds to the table, so old effects must go first. Without a galaxy or a known own
    // party the table stays at zero.
    partyEffects.fill(0);
    for (int32_t i = 0; i < 38; ++i) {
        if (own != nullptr && ownParty == rulingParty) {
            partyEffects[static_cast<size_t>(i)] += own->GetBonus(i);
        } else if (own != nullptr) {
            partyEffects[static_cast<size_t>(i)] += own->GetPenalty(i);
        }
        if (opposing != nullptr && opposingId == rulingParty) {
            partyEffects[static_cast<size_t>(i)] += opposing->GetPenalty(i);
        }
    }
}

int32_t SenateRecord::DrawPartyVote(int32_t partyId, int32_t remainingShare, int32_t approval) const {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->FindPoliticalParty(partyId) == nullptr) {
        return 0;
    }
    const classPoliticalPartyType* own = galaxy->FindPoliticalParty(ownParty);
    int32_t opposingId = own != nullptr ? own->opposingId : -1;
    // Without a known opposing party no party gets a vote, not even the own one.
    if (opposingId == -1 || galaxy->FindPoliticalParty(opposingId) == nullptr) {
        return 0;
    }
    // An approval of 0 would be a zero divisor in the own party's draw below.
    if (approval == 0) {
        approval = 1;
    }
    // The own party draws below its approval up to 30, so 30 gives 0 to 29; above that it loses at
    // most 19 points, so 31 gives 12 to 31.
    if (partyId == ownParty) {
        return approval <= 30 ? RuntimeRand() % approval : approval - RuntimeRand() % 20;
    }
    // Any other party draws below the share still to be given out: 40 left gives 0 to 39. With
    // nothing left the result is 0 and no random number is used.
    if (partyId != opposingId) {
        return static_cast<uint32_t>(remainingShare) > 0
                   ? static_cast<int32_t>(static_cast<uint32_t>(RuntimeRand()) % static_cast<uint32_t>(remainingShare))
                   : 0;
    }
    // The opposing party gains from low approval: 10 gives 71 to 90, while 60 falls to the next
    // case and gives 0 to 39.
    if (approval < 30) {
        return 100 - RuntimeRand() % 20 - approval;
    }
    if (approval != 100) {
        return RuntimeRand() % (100 - approval);
    }
    // An approval of 100 would divide by zero above. The number is still drawn, so the generator
    // advances one step as it does for other approvals.
    RuntimeRand();
    return 0;
}

int32_t SenateRecord::EstimateVotes(std::vector<int32_t>& values, int32_t kind, int32_t number) const {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || owner < 0 || owner >= kMaxCivs || galaxy->civs[static_cast<size_t>(owner)] == nullptr) {
        return 0;
    }
    const classPoliticalPartyType* own = galaxy->FindPoliticalParty(ownParty);
    int32_t opposingId = own != nullptr ? own->opposingId : -1;
    int32_t base;
    if (kind == 1) {
        base = 50;
    } else if (kind == 2) {
        // The span is worked out in 64 bits: in 32 it overflows for large numbers (to 0 for the
        // largest). A span not above 0 (a negative number) leaves the draw whole, as an unsigned
        // span larger than any draw does.
        const int64_t span = int64_t{number} * 10 + 10;
        const int32_t draw = RuntimeRand();
        // A number of 3 makes the span 40 and the base 0 to 39. For -1 the span would be 0, so the
        // base is drawn from 0 to 9 instead.
        base = number == -1 ? draw % 10 : (span > 0 ? static_cast<int32_t>(draw % span) : draw);
    } else {
        base = RuntimeRand() % 80 + 10;
    }
    // The vector only grows; a longer one keeps its extra entries.
    if (values.size() < static_cast<size_t>(galaxy->politicalPartyCount)) {
        values.resize(static_cast<size_t>(galaxy->politicalPartyCount), 0);
    }
    int32_t sum = 0;
    for (int32_t id = 0; id < galaxy->politicalPartyCount; ++id) {
        // An id without a party keeps whatever value the caller passed in and is left out of the
        // sum.
        if (galaxy->FindPoliticalParty(id) == nullptr) {
            continue;
        }
        int32_t draw = RuntimeRand();
        int32_t estimate = draw % 10;
        // The own party is put at 91 to 100 percent and the opposing one at 0 to 9. The rest lie
        // around the base: 50 gives 40 to 59.
        if (id == ownParty) {
            estimate = 100 - estimate;
        } else if (id != opposingId) {
            estimate = draw % 20 + base - 10;
        }
        // A base below 10 can make the estimate negative and a large one can pass 100.
        estimate = std::clamp(estimate, 0, 100);
        // The estimate is a percentage of the party's share, rounded down: 95 percent of 33 is 31.
        values[static_cast<size_t>(id)] = estimate * GetShare(id) / 100;
        sum += values[static_cast<size_t>(id)];
    }
    return sum;
}

void SenateRecord::ClearReserved() {
    reservedBlock.fill(0);
    reservedWord = 0;
}

// Each table is preceded by its size in bytes, not its number of entries. The share size comes
// from the party count, which must therefore match the length of the share vector.
uint32_t SenateRecord::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<int32_t>(owner);
    out.Value<int32_t>(rulingParty);
    out.Value<int32_t>(ownParty);
    out.Value<uint32_t>(partyCount * 4);
    for (int32_t share : shares) {
        out.Value<int32_t>(share);
    }
    out.Value<uint32_t>(static_cast<uint32_t>(partyEffects.size() * 4));
    for (int32_t effect : partyEffects) {
        out.Value<int32_t>(effect);
    }
    out.Value<uint32_t>(static_cast<uint32_t>(reservedBlock.size() * 4));
    for (int32_t word : reservedBlock) {
        out.Value<int32_t>(word);
    }
    out.Value<int32_t>(reservedWord);
    return out.EndBlock(start);
}

bool SenateRecord::Load(const uint8_t* data, uint32_t length, uint32_t* consumed) {
    ImageReader reader(data, length);
    bool ok = reader.Int(owner) && reader.Int(rulingParty) && reader.Int(ownParty);
    int32_t shareBytes = 0;
    // The size is checked against the bytes left before it is used, so a damaged image cannot
    // cause a huge allocation.
    ok = ok && reader.Int(shareBytes) && shareBytes >= 0 && static_cast<uint32_t>(shareBytes) <= reader.Remaining();
    if (ok) {
        Resize(static_cast<uint32_t>(shareBytes) / 4);
        for (int32_t& share : shares) {
            reader.Int(share);
        }
        // Twelve bytes make three shares; a size that is no multiple of 4 has its odd bytes
        // skipped to keep the next field in place.
        reader.Skip(static_cast<uint32_t>(shareBytes) % 4);
    }
    // The effect and reserved tables have fixed room; an image claiming more is refused.
    auto readTable = [&reader, &ok](int32_t* table, size_t count) {
        int32_t bytes = 0;
        // A failure here also stops the table and the word that follow, through the shared flag.
        if (!ok || !reader.Int(bytes) || bytes < 0 || static_cast<size_t>(bytes) > count * 4) {
            ok = false;
            return;
        }
        // A shorter table is accepted: 20 bytes fill five entries and the rest stay 0.
        std::fill(table, table + count, 0);
        for (int32_t i = 0; i < bytes / 4; ++i) {
            reader.Int(table[i]);
        }
    };
    readTable(partyEffects.data(), partyEffects.size());
    readTable(reservedBlock.data(), reservedBlock.size());
    ok = ok && reader.Int(reservedWord);
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return ok;
}
