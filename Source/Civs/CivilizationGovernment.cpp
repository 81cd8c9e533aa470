// A civilization's government and political party, the computer players' elections, and its
// ethical alignment with the cost and bonuses of choosing one and the names that go with it.
#include "Civs/Civilization.h"

#include "Galaxy/CouncilLaws.h"
#include "Civs/Lease.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Rules/PoliticalParty.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>

namespace {

constexpr int32_t kStoryGovernmentChanged = 14;
constexpr int32_t kStoryAlignmentChosen = 4;
// Added to the current turn at the end of RunElection. SetGovernment books the first election
// itself, one turn ahead.
constexpr int32_t kElectionInterval = 25;
// RunElection shares these out among the parties; InitPoliticalParty gives them all to a single
// one.
constexpr int32_t kSeats = 100;
constexpr const char* kPartyNotFound = "Political Party String Not Found";

// The weight of each ability when a computer player picks its party.
int32_t PartyChoiceWeight(int32_t ability) {
    // The caller multiplies by 1 + weight, so an ability of weight 0 still counts once: a bonus of
    // 10 becomes 210 for ability 0, 1010 for ability 3 and 10 for an unlisted one.
    switch (ability) {
    case 0:
        return 20;
    case 3:
    case 19:
        return 100;
    case 1:
    case 2:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 16:
        return 10;
    default:
        return 0;
    }
}

// Null both without a galaxy and for an unknown id, so callers need only one test.
const classPoliticalPartyType* FindParty(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->FindPoliticalParty(id) : nullptr;
}

} // namespace

// A uniform government law replaces the requested type before the comparison below, so while it is
// in force no other type can be set through here.
void classCivilization::SetGovernment(int32_t type) {
    if (IsLawInForce(kLawUniformGovernment)) {
        type = GetLawValue(kLawUniformGovernment);
    }
    if (type == government) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    const int32_t turn = galaxy ? galaxy->turn : 0;
    if (government == 0) {
        // Leaving type 0 books the first election: a change on turn 12 gives turn 13. A change
        // between two other types leaves the booked turn alone.
        nextElectionTurn = turn + 1;
    }
    if (type == 0) {
        // -1 stands for no election booked.
        nextElectionTurn = -1;
    }
    // Kept because the story event records the new type first and then the old one.
    const int32_t old = government;
    government = type;
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryGovernmentChanged, turn, -1, -1);
        event->AddPlayer(slotIndex, -1);
        event->AddNumber(type, -1);
        event->AddNumber(old, -1);
        galaxy->storyGenerator->AddEvent(event);
    }
}

// Gives the civilization a valid party and a fresh record in which that party rules with all 100
// seats. A party id that the galaxy knows is kept; the seat record is reset either way, so a call
// in mid-game wipes earlier election results.
void classCivilization::InitPoliticalParty() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    if (FindParty(politicalPartyID) == nullptr) {
        politicalPartyID = slotIndex == g_currentPlayer
                               ? GameFolders().Preferences().GetInt("Setup", "PoliticalParty", 0)
                               : ChooseRandomPoliticalParty();
        // The preference comes from a settings file and may name a party this galaxy does not
        // have; such an id falls back to party 0.
        if (politicalPartyID >= galaxy->politicalPartyCount || politicalPartyID < 0) {
            politicalPartyID = 0;
        }
    }
    // The record is sized before a share is stored in it, and the effects are computed last
    // because they build on the ruling party and shares set above.
    governmentRecord.Resize(static_cast<uint32_t>(std::max(galaxy->politicalPartyCount, 0)));
    governmentRecord.SetOwnParty(politicalPartyID);
    governmentRecord.SetRulingParty(politicalPartyID);
    governmentRecord.SetShare(politicalPartyID, kSeats);
    governmentRecord.ComputePartyEffects();
    governmentRecord.owner = slotIndex;
}

// Scores each party by its weighted ability bonuses with a random roll on every gain, so the party
// that suits best on paper is likely but not certain to win. Answers 0 when no party scores above
// 0.
int32_t classCivilization::ChooseRandomPoliticalParty() const {
    classGalaxy* galaxy = GetGalaxy();
    int32_t bestId = 0;
    int32_t bestScore = 0;
    for (QVLinkedList* node = galaxy ? galaxy->politicalParties : nullptr; node != nullptr; node = node->GetNext()) {
        const auto* party = static_cast<const classPoliticalPartyType*>(node);
        int32_t score = 0;
        for (int32_t ability = 0; ability < kAbilityCount; ++ability) {
            const int32_t b = party->GetBonus(ability) * (1 + PartyChoiceWeight(ability));
            // A gain is rolled from 0 up to its full value, while a penalty counts in full: a
            // bonus of 10 on ability 0 adds 0 to 210, a bonus of -5 on ability 3 takes off 505.
            score += b > 0 ? RuntimeRand() % (b + 1) : b;
        }
        // The strict comparison keeps the earlier party in the list on a tie.
        if (score > bestScore) {
            bestScore = score;
            bestId = party->id;
        }
    }
    return bestId;
}

int32_t classCivilization::GetPoliticalPartyID() const {
    return governmentRecord.GetRulingParty();
}

// Names the ruling party, which after a lost election differs from the civilization's own party in
// GetOwnPartyName. When the id is unknown the record is set up for later calls, but this call
// still answers the fallback text.
const char* classCivilization::GetPoliticalPartyName() {
    const classPoliticalPartyType* party = FindParty(governmentRecord.GetRulingParty());
    if (party == nullptr) {
        InitPoliticalParty();
        return kPartyNotFound;
    }
    return party->displayName;
}

const char* classCivilization::GetOwnPartyName() {
    const classPoliticalPartyType* party = FindParty(politicalPartyID);
    if (party == nullptr) {
        InitPoliticalParty();
        return kPartyNotFound;
    }
    return party->displayName;
}

// Answers -1 when the own party is unknown.
int32_t classCivilization::GetRivalParty() const {
    const classPoliticalPartyType* party = FindParty(politicalPartyID);
    return party ? party->opposingId : -1;
}

// The index in the array is the party id. A null array changes nothing.
void classCivilization::SetPartySeats(const int32_t* seats, int32_t count) {
    for (int32_t id = 0; seats != nullptr && id < count; ++id) {
        governmentRecord.SetShare(id, seats[id]);
    }
}

int32_t classCivilization::GetPartyBonus(int32_t abilityIndex) const {
    return abilityIndex >= 0 && abilityIndex < kAbilityCount ? governmentRecord.GetPartyEffect(abilityIndex) : 0;
}

// Draws seats for the own party, then its rival, then the others, hands out what is left at
// random, and lets governmentRecord settle who rules. Without a galaxy or a known own, ruling or
// rival party it returns early and books no new election.
void classCivilization::RunElection() {
    classGalaxy* galaxy = GetGalaxy();
    const classPoliticalPartyType* own = FindParty(politicalPartyID);
    if (galaxy == nullptr || own == nullptr) {
        return;
    }
    if (governmentRecord.GetRulingParty() == -1) {
        // Cannot change politicalPartyID here, since the own party was found above, so own stays
        // the right pointer.
        InitPoliticalParty();
    }
    // Taken before the vote, as UpdateRulingParty overwrites it and the message at the end
    // compares both.
    const int32_t ruledBefore = governmentRecord.GetRulingParty();
    const classPoliticalPartyType* ruling = FindParty(ruledBefore);
    const classPoliticalPartyType* rival = FindParty(own->opposingId);
    if (ruling == nullptr || rival == nullptr) {
        return;
    }
    DebugMessage("Election");
    DebugMessage("%s senate and their party in control is %d", name.c_str(), ruledBefore);
    DebugMessage("%s running for re-election...", ruling->displayName);

    const int32_t approval = GetAverageApproval();
    const int32_t partyCount = galaxy->politicalPartyCount;
    std::vector<int32_t> seats(static_cast<size_t>(std::max(partyCount, 0)), 0);
    auto seat = [&](int32_t id) -> int32_t* {
        return id >= 0 && id < partyCount ? &seats[static_cast<size_t>(id)] : nullptr;
    };
    int32_t left = kSeats;
    // Each draw works on the seats still left, so the order of the calls matters: the own party
    // draws from all 100 and the rival from the remainder.
    auto allot = [&](int32_t id) {
        const int32_t given = governmentRecord.DrawPartyVote(id, left, approval);
        if (int32_t* entry = seat(id)) {
            *entry = given;
        }
        left -= given;
    };
    allot(politicalPartyID);
    allot(own->opposingId);
    for (int32_t id = 0; id < partyCount; ++id) {
        if (id == politicalPartyID || id == own->opposingId) {
            continue;
        }
        if (FindParty(id) == nullptr) {
            // An id without a party is marked -1, and the extra seat added to the pool balances
            // it, so the entries still sum to 100: 60 + 30 - 1 + 11.
            seats[static_cast<size_t>(id)] = -1;
            left += 1;
            continue;
        }
        allot(id);
    }
    // The parties may draw fewer than 100 seats in all. Each round that hits a known party gives
    // it between 1 and all the remaining seats, so with 7 left it gets 1 to 7 and the pool shrinks
    // every time.
    while (left > 0 && partyCount > 0) {
        const int32_t index = RuntimeRand() % partyCount;
        if (const classPoliticalPartyType* party = FindParty(index)) {
            const int32_t more = RuntimeRand() % left + 1;
            if (int32_t* entry = seat(party->id)) {
                *entry += more;
            }
            left -= more;
        }
    }
    SetPartySeats(seats.data(), partyCount);
    // Needs the new shares from SetPartySeats, and the party effects in turn need the new ruling
    // party.
    governmentRecord.UpdateRulingParty();
    governmentRecord.ComputePartyEffects();

    classCivilization* human = HumanCivilization();
    const bool humanWatches = human != nullptr && (human == this || human->GetRelation(slotIndex) != kRelationNotMet);
    // One election in ten is reported, and only if the human player is this civilization or has
    // met it. The roll stands last, so no random number is drawn when the other tests fail.
    if (galaxy->turn >= 2 && humanWatches && RuntimeRand() % 10 == 3) {
        const bool rulesNow = governmentRecord.GetRulingParty() == politicalPartyID;
        const bool ruledThen = ruledBefore == politicalPartyID;
        // Keeping power gives no message; gaining it, losing it and staying out of it each have
        // their own.
        const char* key = rulesNow ? (ruledThen ? nullptr : "AlienElectionWon")
                                   : (ruledThen ? "AlienElectionLost" : "AlienElectionLack");
        if (key != nullptr) {
            std::string text;
            FormatString(text, GameString("Dialog", key), raceLeader, own->displayName, displayName);
            ShowUnplacedMessage(portrait, text, "");
        }
    }
    nextElectionTurn = galaxy->turn + kElectionInterval;
}

// ------------------------------------------------------------------------------------------------
// Alignment

void classCivilization::AddAlignmentScore(int32_t delta) {
    // Holds the score within 0 to 100, the range that the thresholds below divide up: 95 plus 10
    // stays at 100.
    alignmentScore = std::clamp(alignmentScore + delta, 0, 100);
}

// With resolve set, an undecided civilization is placed by its score: 61 and up is good, 40 to 60
// neutral, 39 and below evil. Without it the undecided value itself is returned.
int32_t classCivilization::GetAlignment(bool resolve) const {
    if (alignmentKind != kAlignmentUndecided || !resolve) {
        return alignmentKind;
    }
    return alignmentScore > 60 ? kAlignmentGood : alignmentScore < 40 ? kAlignmentEvil : kAlignmentNeutral;
}

// Free when the score already lies in the band GetAlignment would resolve to, dearer the further
// away it is. At 45, neutral costs 0, evil 2500 and good 10000; at exactly 50, good and evil both
// cost 2500.
int32_t classCivilization::GetAlignmentChangeCost(int32_t kind) const {
    constexpr int32_t kSmallChange = 2500;
    constexpr int32_t kLargeChange = 10000;
    const int32_t s = alignmentScore;
    switch (kind) {
    case kAlignmentGood:
        return s > 60 ? 0 : s >= 50 ? kSmallChange : kLargeChange;
    case kAlignmentNeutral:
        return s >= 40 && s <= 60 ? 0 : kSmallChange;
    case kAlignmentEvil:
        return s < 40 ? 0 : s <= 50 ? kSmallChange : kLargeChange;
    default:
        return 0;
    }
}

bool classCivilization::SetAlignment(int32_t kind, bool pay) {
    int32_t cost = 0;
    if (pay) {
        // Priced from the present score, so it must run before the switch below overwrites it:
        // good costs 2500 at 55, but would cost 0 once the score is 100.
        cost = GetAlignmentChangeCost(kind);
        if (treasury >= cost) {
            treasury -= cost;
        } else {
            // What the treasury cannot pay at once becomes a plan of 10 credits a turn.
            int32_t rest = cost;
            if (treasury > 0) {
                rest -= treasury;
                treasury = 0;
            }
            auto* plan = new classLease();
            plan->initialCost = rest;
            plan->paymentPerTurn = 10;
            // With 1000 in the treasury and a cost of 2500, the treasury drops to 0 and the
            // remaining 1500 is paid over 150 turns. A treasury at or below zero is left as it is
            // and the whole cost goes into the plan.
            plan->turnsLeft = static_cast<int32_t>(static_cast<uint32_t>(rest) / 10u);
            plan->AddToList(leases);
        }
    }
    // Both are saved for the story event, since the score changes in the switch and the kind
    // further down.
    const int32_t oldKind = alignmentKind;
    const int32_t oldScore = alignmentScore;
    switch (kind) {
    case kAlignmentGood:
        alignmentScore = 100;
        assignedAbilities[kAbilityLoyalty] += 10;
        RecalcAbility(kAbilityLoyalty);
        DebugMessage("GOOD ETHICAL ALIGNMENT BONUS - LOYALTY ABILITY BONUS applied\n");
        break;
    case kAlignmentNeutral:
        alignmentScore = 50;
        assignedAbilities[kAbilityMorale] += 15;
        assignedAbilities[kAbilityInterestRates] += 25;
        RecalcAbility(kAbilityMorale);
        RecalcAbility(kAbilityInterestRates);
        DebugMessage("NUETRAL ETHICAL BONUSES - MORALE and INTERESTRATES applied\n");
        ApplyTerraformingToColonies();
        DebugMessage("NEUTRAL ETHICAL BONUS -- all upgradeable tiles that you have techs for are available\n");
        DebugMessage("NEUTRAL ETHICAL BONUS -- all terraforming technologies available\n");
        break;
    case kAlignmentEvil:
        alignmentScore = 0;
        break;
    default:
        alignmentScore = 50;
        break;
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryAlignmentChosen, galaxy->turn, -1, -1);
        event->AddPlayer(slotIndex, -1);
        // The position gives each number its meaning: old kind, new score, old score, cost.
        for (int32_t number : {oldKind, alignmentScore, oldScore, cost}) {
            event->AddNumber(number, -1);
        }
        galaxy->storyGenerator->AddEvent(event);
    }
    alignmentKind = kind;
    if (slotIndex == g_currentPlayer) {
        InterfaceHooks().RequestMainScreenStatusRefresh();
    }
    return true;
}

// Goes by the chosen alignment alone, not the score; an undecided civilization gets the same
// picture for either size.
void classCivilization::GetEthicsIcon(std::string& path, bool large) const {
    switch (alignmentKind) {
    case kAlignmentGood:
        path = large ? ".\\gfx\\ethics\\ethic_good_large.png" : ".\\gfx\\ethics\\ethic_good_small.png";
        break;
    case kAlignmentNeutral:
        path = large ? ".\\gfx\\ethics\\ethic_neutral_large.png" : ".\\gfx\\ethics\\ethic_neutral_small.png";
        break;
    case kAlignmentEvil:
        path = large ? ".\\gfx\\ethics\\ethic_evil_large.png" : ".\\gfx\\ethics\\ethic_evil_small.png";
        break;
    default:
        path = ".\\gfx\\ethics\\Undecided_Large.png";
        break;
    }
}

void classCivilization::GetAlignmentName(std::string& text) const {
    static constexpr const char* kKinds[3] = {"Good", "Neutral", "Evil"};
    // The kind is used directly as an index into kKinds, so the table must follow the order of the
    // enum values.
    if (alignmentKind >= kAlignmentGood && alignmentKind <= kAlignmentEvil) {
        text = GameString("EthicsWnd", kKinds[alignmentKind]);
    } else {
        // Undecided civilizations are described by where they lean, with cuts of this text's own:
        // 76 and up, 40 to 75, and below 40.
        const char* leaning = alignmentScore >= 76 ? "Good" : alignmentScore >= 40 ? "Neutral" : "Evil";
        FormatString(text, GameString("EthicsWnd", "NoneLeaning"), GameString("EthicsWnd", leaning));
    }
    if (text.size() > 255) {
        text.resize(255);
    }
}

// Reads only the score, even after a choice. A fresh choice of good, neutral or evil sets 100, 50
// or 0 and so reads Saintly, Neutral or Demonic.
void classCivilization::GetAlignmentWord(std::string& text) const {
    const int32_t s = alignmentScore;
    const char* key = s > 75 ? "Saintly" : s >= 60 ? "Good" : s >= 41 ? "Neutral" : s >= 25 ? "Evil" : "Demonic";
    text = GameString("ForeignStats", key);
}
