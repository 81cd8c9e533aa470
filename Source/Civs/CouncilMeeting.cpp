// The council meeting: seating, the issue and its options, the computer votes, the count and the
// result put into the galaxy.
#include "Civs/CouncilMeeting.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/DVIssue.h"
#include "Rules/Tech.h"
#include "Rules/Topics.h"
#include "Ships/TradeRoute.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>

namespace {

// Event kinds for the story generator; TellStory chooses between them by what ApplyResult
// answered.
constexpr int32_t kStoryCouncilPassed = 5;
constexpr int32_t kStoryCouncilFailed = 6;
// The most trade routes a civilization may hold; the charter never raises the base to it.
constexpr int32_t kCouncilTradeRouteLimit = 12;
constexpr int32_t kCouncilLawCount = kMaxUpLaws;
// Technologies shared per civilization pair above which every known one is passed on.
constexpr int32_t kShareEveryTech = 50;

// How a computer player votes, by the issue's rule.
enum CouncilAIRule : int32_t {
    kVoteRandom = 0,
    kVoteYesWhenLeading = 1,
    kVoteYesWhenTrailing = 2,
    // Votes yes below an alignment score of 33, while the good rule needs more than 40, so a score
    // of 33 to 40 votes no under both rules.
    kVoteYesWhenEvil = 3,
    kVoteYesWhenGood = 4,
    // Judges the empire named by the issue when there is one, and otherwise looks for a
    // civilization option by relation.
    kVoteAgainstOtherEmpire = 5,
    kVoteForFriend = 6,
    kVoteForSelfWhenTrailing = 7,
    kVoteMostlyYes = 8,
};

UpLawRecord* CouncilLawRecord(classGalaxy& galaxy, int32_t law) {
    // Law 0 is refused although the table has a place for it; the null makes ApplyResult stop
    // before it changes anything.
    return law >= 1 && law < kCouncilLawCount ? &galaxy.upLaws[static_cast<size_t>(law)] : nullptr;
}

// Writes the state and the value only. The expiry is written once for every law at the end of
// ApplyResult: 10 years in effect voted in year 2230 give 2240, and an issue without a term gives
// 0.
void EnactCouncilLaw(UpLawRecord& law, int32_t value) {
    law[kLawStateWord] = 1;
    law[kLawValueWord] = value;
}

// The expiry needs no reset here, because ApplyResult writes 0 for a law whose state word is not
// 1.
void LapseCouncilLaw(UpLawRecord& law) {
    law[kLawStateWord] = 0;
    law[kLawValueWord] = 0;
}

void MarkCouncilLaw(UpLawRecord& law, int32_t slot) {
    // The range check keeps the write inside the flags, away from the expiry and value words that
    // CouncilLaws.h reads after them.
    if (slot >= 0 && slot < kMaxMajorCivs) {
        law[kLawFirstFlagWord + static_cast<size_t>(slot)] = 1;
    }
}

// The option's value read as a civilization slot, or -1 when it names none.
int32_t OptionCivilization(int32_t value) {
    // The bound is the whole civilization table, wider than the major slots a meeting seats.
    return value >= 0 && value < kMaxCivs ? value : -1;
}

// Every living civilization of slots 0-12 passes up to limit technologies it knows to each other
// living major civilization that lacks them; answers how many the human player passed on.
int32_t ShareCouncilTechnologies(classGalaxy& galaxy, int32_t limit, int32_t player) {
    int32_t playerShared = 0;
    for (int32_t from = 0; from < kMaxMajorCivs; ++from) {
        classCivilization* giver = LivingCivAt(galaxy, from);
        if (giver == nullptr) {
            continue;
        }
        for (int32_t to = 0; to < kMaxMajorCivs; ++to) {
            classCivilization* taker = LivingCivAt(galaxy, to);
            // The type is tested for the taker only; a giver of another type still passes its
            // technologies on.
            if (taker == nullptr || taker == giver || taker->civType != 4) {
                continue;
            }
            int32_t passed = 0;
            for (const classTech* tech : galaxy.techs) {
                // The limit counts for each giver and taker pair, in the order of the galaxy's
                // list: 3 passes the first three missing technologies, 51 passes all of them, and
                // 0 or less passes none.
                if (limit <= kShareEveryTech && passed >= limit) {
                    break;
                }
                // Both sides are asked afresh for each technology, so one that a low slot has just
                // handed over can be passed on in the same run when the taker's own turn as giver
                // comes.
                if (tech == nullptr || tech->id < 0 || !giver->HasTech(tech->id) || taker->HasTech(tech->id)) {
                    continue;
                }
                taker->CompleteResearchOnTech(tech->id, false, false, false);
                ++passed;
            }
            playerShared += from == player ? passed : 0;
        }
    }
    return playerShared;
}

} // namespace

// Only binds the galaxy. The calls then go Seat, DrawIssue or TakeIssue, Pick, Count and Close,
// since each works on what the earlier ones stored.
CCouncilMeeting::CCouncilMeeting(classGalaxy& galaxy) : m_galaxy(galaxy) {}

int32_t CCouncilMeeting::VotesOf(const classCivilization* civ) {
    // The influence is returned as it is, even when negative; Count is where a negative number
    // becomes 0.
    return civ != nullptr ? civ->accumulatedInfluence : 0;
}

// Covers civilizations the player has not met too, so influence gathered outside the meeting does
// not carry over to the next one.
void CCouncilMeeting::ClearVotes(classGalaxy& galaxy) {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = LivingCivAt(galaxy, slot)) {
            civ->accumulatedInfluence = 0;
        }
    }
}

const CouncilOption& CCouncilMeeting::GetOption(int32_t index) const {
    // A blank option with value -1 answers an index out of range, which lets TellStory pass on a
    // missing winner or choice without a test. It is static so that the returned reference stays
    // valid.
    static const CouncilOption none;
    return index >= 0 && index < kMaxOptions ? m_options[static_cast<size_t>(index)] : none;
}

const CouncilVoter& CCouncilMeeting::GetVoter(int32_t position) const {
    static const CouncilVoter none;
    // Places past the last seated voter also read as blank, because Seat fills the whole array
    // before seating anyone.
    return position >= 0 && position < kMaxVoters ? m_voters[static_cast<size_t>(position)] : none;
}

void CCouncilMeeting::Seat(int32_t player) {
    m_player = player;
    m_playerChoice = -1;
    classCivilization* human = LivingCivAt(m_galaxy, player);
    // Votes are copied at seating, here and for the voters below, so influence gained or lost
    // before Count does not change the result.
    m_playerVotes = VotesOf(human);
    m_voters.fill(CouncilVoter{});
    m_voterCount = 0;
    // Without a living human player the loop does not run, and the meeting has no voters.
    for (int32_t slot = 0; slot < kMaxMajorCivs && human != nullptr; ++slot) {
        classCivilization* civ = LivingCivAt(m_galaxy, slot);
        // Whether they have met is read from the player's side of the relation.
        if (civ == nullptr || slot == player || human->GetRelation(slot) == kRelationNotMet) {
            continue;
        }
        // Voters sit in slot order, which is also the order in which Count draws their choices.
        m_voters[static_cast<size_t>(m_voterCount++)] = CouncilVoter{slot, -1, VotesOf(civ)};
    }
    // Clearing the rest, the counted and closed marks included, lets the same object hold another
    // meeting.
    m_issue = nullptr;
    m_options.fill(CouncilOption{});
    m_optionCount = 0;
    m_optionMode = kCouncilOptionsNone;
    m_otherEmpire = nullptr;
    m_planet = nullptr;
    m_winner = -1;
    m_winningTally = -1;
    m_counted = false;
    m_closed = false;
}

bool CCouncilMeeting::DrawIssue() {
    for (int32_t draw = 0; draw < kIssueDraws; ++draw) {
        classDVIssue* issue = m_galaxy.PickDVIssue();
        // No issue at all ends the drawing at once; only an issue that TakeIssue refuses leads to
        // another draw.
        if (issue == nullptr) {
            return false;
        }
        if (TakeIssue(issue)) {
            return true;
        }
    }
    return false;
}

bool CCouncilMeeting::TakeIssue(classDVIssue* issue) {
    // Cleared first, so a refused issue leaves no world or empire of an earlier one behind, and
    // BuildOptions then sets up an empty ballot.
    m_issue = nullptr;
    m_planet = nullptr;
    m_otherEmpire = nullptr;
    if (issue == nullptr) {
        BuildOptions();
        return false;
    }
    if (issue->attribute == kLawColonyGrant) {
        // A world of low quality, free and without a colony, is raised and offered.
        classPlanet* planet = m_galaxy.PickRandomFreePlanet(0, 4);
        if (planet == nullptr || planet->IsColonised() != 0 || planet->GetColony() != nullptr) {
            BuildOptions();
            return false;
        }
        // Gives a quality of 12 down to 8 for remainders 0 to 4. It is set when the issue is
        // taken, before the vote, and nothing here puts the old quality back if the vote goes
        // another way.
        planet->SetQuality(12 - RuntimeRand() % 5);
        m_planet = planet;
    }
    if (issue->attribute == kLawReparations) {
        // The strongest civilization the player knows (or the player itself); slot 0's when none
        // rates above 0, the lower slot on a tie.
        const classCivilization* human = m_galaxy.GetCivilization(m_player);
        int32_t best = 0;
        int32_t bestSum = 0;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = LivingCivAt(m_galaxy, slot);
            // Another civilization counts only if its own relation to the player is not 0; the
            // player's slot skips that test.
            if (civ == nullptr || (slot != m_player && (human == nullptr || civ->GetRelation(m_player) == 0))) {
                continue;
            }
            const int32_t sum = civ->GetEconomicStrengthRating() + civ->GetMilitaryStrengthRating();
            // Strictly greater keeps the first of equals: sums of 30, 45 and 45 in slots 0, 3 and
            // 7 choose slot 3.
            if (sum > bestSum) {
                bestSum = sum;
                best = slot;
            }
        }
        m_otherEmpire = m_galaxy.GetCivilization(best);
    }
    // Stored only after the world or empire has been settled, so a non-null issue means that it
    // was accepted.
    m_issue = issue;
    BuildOptions();
    return true;
}

void CCouncilMeeting::BuildOptions() {
    m_options.fill(CouncilOption{});
    m_optionCount = 0;
    if (m_issue == nullptr) {
        m_optionMode = kCouncilOptionsNone;
        return;
    }
    // The mode decides what an option's value means later: a civilization slot for the laws listed
    // first, the issue's own answer value for the default. ApplyResult must read the same law the
    // same way, so a law moved between the groups needs its case there changed too.
    switch (m_issue->attribute) {
    case kLawCouncilStipend:
    case kLawHonorEmpire:
    case kLawColonyGrant:
    case kLawCommerceCapital:
    case kLawPrisonPlanet:
    case kLawCouncilHeadquarters:
        m_optionMode = kCouncilOptionsOfCivilizations;
        break;
    case kLawNoEffect:
        // With no options there is nothing to pick and no winner, so such an issue closes as
        // failed.
        m_optionMode = kCouncilOptionsNone;
        break;
    default:
        m_optionMode = kCouncilOptionsOfIssue;
        break;
    }
    if (m_optionMode == kCouncilOptionsOfIssue) {
        // All six places are copied, blank ones too, so that option indices match the issue's own;
        // IsListed and PickYes pass over the blanks.
        for (int32_t i = 0; i < kDVIssueOptions; ++i) {
            m_options[static_cast<size_t>(i)] =
                CouncilOption{m_issue->options[i], m_issue->optionValues[static_cast<size_t>(i)], 0};
        }
        m_optionCount = kDVIssueOptions;
    } else if (m_optionMode == kCouncilOptionsOfCivilizations) {
        // The player comes first, as option 0, and so wins a tie with any seated civilization and
        // also a count without any votes.
        if (const classCivilization* human = LivingCivAt(m_galaxy, m_player)) {
            m_options[static_cast<size_t>(m_optionCount++)] = CouncilOption{human->displayName, m_player, 0};
        }
        for (int32_t v = 0; v < m_voterCount && m_optionCount < kMaxOptions; ++v) {
            const int32_t slot = m_voters[static_cast<size_t>(v)].civilization;
            // Asked again because a civilization may have died since it was seated.
            if (const classCivilization* civ = LivingCivAt(m_galaxy, slot)) {
                m_options[static_cast<size_t>(m_optionCount++)] = CouncilOption{civ->displayName, slot, 0};
            }
        }
    }
}

std::string CCouncilMeeting::PutNames(const char* text, bool withPlayer) const {
    std::string out = text != nullptr ? text : "";
    // Without the player's names their marks stay in the text as written; the same holds for the
    // world and the other empire when the issue has none.
    if (withPlayer) {
        if (const classCivilization* human = m_galaxy.GetCivilization(m_player)) {
            ReplaceAllInString(out, "[YourLeaderName]", human->raceLeader.c_str());
            ReplaceAllInString(out, "[YourEmpireName]", human->displayName.c_str());
        }
    }
    if (m_planet != nullptr) {
        ReplaceAllInString(out, "[PlanetName]", m_planet->GetName().c_str());
    }
    if (m_otherEmpire != nullptr) {
        ReplaceAllInString(out, "[OtherEmpireName]", m_otherEmpire->displayName.c_str());
        ReplaceAllInString(out, "[OtherLeaderName]", m_otherEmpire->raceLeader.c_str());
    }
    return out;
}

std::string CCouncilMeeting::GetQuestion() const {
    return m_issue != nullptr ? PutNames(m_issue->question, true) : std::string();
}

std::string CCouncilMeeting::GetSubQuestion() const {
    return m_issue != nullptr ? PutNames(m_issue->subQuestion, false) : std::string();
}

bool CCouncilMeeting::Pick(int32_t option) {
    if (m_counted || option < 0 || option >= m_optionCount) {
        return false;
    }
    // A later pick replaces this one until Count runs.
    m_playerChoice = option;
    return true;
}

bool CCouncilMeeting::IsListed(int32_t option) const {
    const CouncilOption& listed = m_options[static_cast<size_t>(option)];
    // A value of 0 is still a listed answer, the no; only -1 or an empty text marks a blank. The
    // index is not checked here, so callers pass one below the option count.
    return listed.value != -1 && !listed.text.empty();
}

int32_t CCouncilMeeting::PickRandom() const {
    // Among the options the issue has (those listed on the vote screen), never a blank place of
    // the six an issue can hold.
    std::array<int32_t, kMaxOptions> listed{};
    int32_t count = 0;
    for (int32_t i = 0; i < m_optionCount; ++i) {
        if (IsListed(i)) {
            listed[static_cast<size_t>(count++)] = i;
        }
    }
    // The draw picks a place in the gathered list, not an option directly: with options 0, 2 and 5
    // listed, a draw of 7 gives place 1 and so option 2. With nothing listed no random number is
    // used.
    return count > 0 ? listed[static_cast<size_t>(RuntimeRand() % count)] : -1;
}

int32_t CCouncilMeeting::PickYes(bool yes) const {
    const auto fits = [this, yes](int32_t i) {
        const CouncilOption& option = m_options[static_cast<size_t>(i)];
        // Every value other than 0 counts as yes, whatever its size, since many issues offer
        // several amounts beside a refusal.
        return !option.text.empty() && (option.value != 0) == yes;
    };
    // An issue without an option of the kind asked for gives no vote rather than drawing forever.
    bool any = false;
    for (int32_t i = 0; i < m_optionCount; ++i) {
        any = any || fits(i);
    }
    if (!any) {
        return -1;
    }
    for (;;) {
        // Draws over all places until one fits, so each miss uses up another number of the random
        // stream. Drawing once from a filtered list would shift every later draw.
        const int32_t i = RuntimeRand() % m_optionCount;
        if (fits(i)) {
            return i;
        }
    }
}

int32_t CCouncilMeeting::PickByRelation(const classCivilization& civ, bool friendly) const {
    if (m_optionCount <= 0) {
        return -1;
    }
    int32_t pick = -1;
    for (int32_t draw = 0; draw < kRelationDraws; ++draw) {
        pick = PickRandom();
        if (pick < 0) {
            return -1;
        }
        const int32_t slot = OptionCivilization(m_options[static_cast<size_t>(pick)].value);
        // An answer that names no civilization uses up a draw and the search goes on.
        if (slot < 0) {
            continue;
        }
        const int32_t level = civ.GetRelation(slot);
        // The two ranges overlap: levels 4 and 5 satisfy both a friendly and an unfriendly search.
        if (friendly ? level >= 4 : level <= 5) {
            return pick;
        }
    }
    // After 100 draws without a match the last one stands, so the vote goes to a listed option
    // even though its relation does not fit.
    return pick;
}

// The method is const but may advance the random stream, so asking twice can give two answers and
// shifts later draws. Count asks once for each voter and keeps the choice.
int32_t CCouncilMeeting::ComputerVote(const classCivilization& civ) const {
    if (civ.IsDead() || m_issue == nullptr) {
        return -1;
    }
    // A rank of exactly 50 counts as leading for the two yes rules, yet as trailing for the rule
    // that votes for oneself.
    const int32_t rank = civ.GetScoreRankPercent();
    const int32_t score = civ.alignmentScore;
    switch (m_issue->howAIWouldVote) {
    case kVoteRandom:
        return PickRandom();
    case kVoteYesWhenLeading:
        return PickYes(rank >= 50);
    case kVoteYesWhenTrailing:
        return PickYes(rank < 50);
    case kVoteYesWhenEvil:
        return PickYes(score < 33);
    case kVoteYesWhenGood:
        return PickYes(score > 40);
    case kVoteAgainstOtherEmpire:
        if (m_otherEmpire != nullptr) {
            const bool isOther = &civ == m_otherEmpire;
            const int32_t level = civ.GetRelation(m_otherEmpire->slotIndex);
            if (m_issue->attribute == kLawReparations) {
                // The named empire votes no whatever its relation reads; the others vote yes up to
                // level 4 and no from level 5.
                return PickYes(!(level > 4 || isOther));
            }
            return PickYes(!(level < 5 && !isOther));
        }
        return PickByRelation(civ, false);
    case kVoteForFriend:
        return PickByRelation(civ, true);
    case kVoteForSelfWhenTrailing:
        if (rank <= 50) {
            // Looks for the option whose value is the civilization's own slot; if none is found,
            // the vote goes to a friend as it does for a leading civilization.
            for (int32_t i = 0; i < m_optionCount; ++i) {
                if (m_options[static_cast<size_t>(i)].value == civ.slotIndex) {
                    return i;
                }
            }
        }
        return PickByRelation(civ, true);
    case kVoteMostlyYes:
        // Votes no for one remainder in 75. This draw comes before those PickYes makes.
        return PickYes(RuntimeRand() % 75 != 1);
    default:
        return -1;
    }
}

void CCouncilMeeting::Count() {
    // A second run would draw new choices and add every vote to the tallies again.
    if (m_counted) {
        return;
    }
    for (int32_t v = 0; v < m_voterCount; ++v) {
        CouncilVoter& voter = m_voters[static_cast<size_t>(v)];
        const classCivilization* civ = LivingCivAt(m_galaxy, voter.civilization);
        // A civilization that died after seating keeps its place but casts no vote.
        voter.choice = civ != nullptr ? ComputerVote(*civ) : -1;
    }
    const auto add = [this](int32_t option, int32_t votes) {
        if (option >= 0 && option < m_optionCount) {
            // Summed in 64 bits and capped, so huge influence cannot wrap to a negative tally:
            // 2147483000 plus 1000 stays at 2147483647. Negative votes add nothing, and a choice
            // of -1 is dropped by the range test.
            int64_t sum = static_cast<int64_t>(m_options[static_cast<size_t>(option)].tally) + std::max(votes, 0);
            m_options[static_cast<size_t>(option)].tally = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
        }
    };
    add(m_playerChoice, m_playerVotes);
    for (int32_t v = 0; v < m_voterCount; ++v) {
        add(m_voters[static_cast<size_t>(v)].choice, m_voters[static_cast<size_t>(v)].votes);
    }
    if (m_optionCount > 0) {
        // Starting from option 0 with a tally of 0 and asking for strictly more, tallies of 0, 40
        // and 40 choose option 1, and a count without votes chooses option 0.
        m_winner = 0;
        m_winningTally = 0;
        for (int32_t i = 0; i < m_optionCount; ++i) {
            if (m_options[static_cast<size_t>(i)].tally > m_winningTally) {
                m_winner = i;
                m_winningTally = m_options[static_cast<size_t>(i)].tally;
            }
        }
    }
    m_counted = true;
}

bool CCouncilMeeting::Close() {
    if (m_closed) {
        return false;
    }
    // Marked before anything is applied, so a repeated call cannot put the result into the galaxy
    // twice.
    m_closed = true;
    // A meeting closed before its count changes no law and tells no story, but the votes are still
    // cleared below.
    const bool passed = m_counted && ApplyResult();
    if (m_counted && m_issue != nullptr) {
        TellStory(passed);
    }
    ClearVotes(m_galaxy);
    return passed;
}

bool CCouncilMeeting::ApplyResult() {
    if (m_issue == nullptr || m_winner < 0 || m_winner >= m_optionCount) {
        return false;
    }
    // Depending on the option mode this is a civilization slot or an answer's value; each case
    // below has to know which.
    const int32_t w = m_options[static_cast<size_t>(m_winner)].value;
    const int32_t attribute = m_issue->attribute;
    UpLawRecord* law = CouncilLawRecord(m_galaxy, attribute);
    if (law == nullptr) {
        return false;
    }
    const int32_t value1 = m_issue->values[0];
    const int32_t value2 = m_issue->values[1];
    // Only the cases whose options are civilizations may use this: for a plain yes of 1 it would
    // hold the civilization in slot 1, which has nothing to do with the vote.
    classCivilization* winner = LivingCivAt(m_galaxy, OptionCivilization(w));
    bool passed = true;
    switch (attribute) {
    case kLawTradeRouteCharter:
        if (w != 1) {
            passed = false;
        } else if (m_galaxy.tradeRouteBase + value1 < kCouncilTradeRouteLimit) {
            // The law's value records the new total, not the step: a base of 9 with a step of 2
            // becomes 11, while 10 with 2 would reach 12 and is left alone.
            m_galaxy.tradeRouteBase += value1;
            EnactCouncilLaw(*law, m_galaxy.tradeRouteBase);
        }
        break;
    case kLawAnomalyOwnership:
    case kLawObservatoryAccord:
    case kLawAlliedStarbases:
    case kLawNoTerrorStars:
    case kLawNoAttackStarbases:
    case kLawAntiAggression:
    case kLawNeutralGround:
    case kLawDeepSpaceTreaty:
    case kLawFreeTrade:
    case kLawTourismAccord:
        // These laws are simply on or off: only 1 means yes, and the value word is not touched.
        if (w == 1) {
            (*law)[kLawStateWord] = 1;
        } else {
            (*law)[kLawStateWord] = 0;
            passed = false;
        }
        break;
    case kLawWarTariff:
    case kLawTerritoryFees:
    case kLawTroopAttackBonus:
    case kLawTradeFederation:
    case kLawModuleLimit:
    case kLawCartographyExchange:
    case kLawStarbaseFees:
    case kLawSensorSharing:
    case kLawConstructorSpeed:
        // Here the winning answer is itself the law's value, so any amount but 0 passes, and 0
        // also repeals a law already in force.
        if (w != 0) {
            EnactCouncilLaw(*law, w);
        } else {
            LapseCouncilLaw(*law);
            passed = false;
        }
        break;
    case kLawCouncilStipend:
        if (winner != nullptr) {
            // The value comes from the issue and the flag from the vote, since the winning option
            // only names a civilization.
            EnactCouncilLaw(*law, value1);
            MarkCouncilLaw(*law, w);
        }
        break;
    case kLawHonorEmpire:
        // The issue's first value serves as an index into the ability totals, hence the range test
        // before it is used.
        if (winner != nullptr && value1 >= 0 && value1 < kAbilityCount) {
            winner->SetAssignedAbility(value1, winner->abilityTotals[static_cast<size_t>(value1)] + value2);
        } else {
            passed = false;
        }
        break;
    case kLawColonyGrant:
        // The world is tested again because it may have been settled between the draw of the issue
        // and the close.
        if (winner != nullptr && m_planet != nullptr && m_planet->IsColonised() == 0 &&
            m_planet->GetColony() == nullptr) {
            classColony* colony = m_galaxy.ColonizePlanet(m_planet, w, 1);
            m_planet->BuildInitialImprovements(0);
            // The player's sensors reach out from the new world at once (its buildings included).
            if (w == g_currentPlayer) {
                m_planet->UpdateSensorStamp(0);
            }
            if (colony != nullptr && winner->GetAlignment(true) == kAlignmentNeutral) {
                colony->ApplyTerraformingLevel(winner->GetTerraformingLevel());
            }
        }
        break;
    case kLawGeneralCeasefire:
        if (w != 1) {
            passed = false;
            break;
        }
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            classCivilization* civ = LivingCivAt(m_galaxy, slot);
            // Tests only the side that makes the peace; a civilization with mayTrade 0 can still
            // be the other side.
            if (civ == nullptr || civ->mayTrade == 0) {
                continue;
            }
            for (int32_t other = 0; other < kMaxMajorCivs; ++other) {
                if (other != slot && civ->GetRelation(other) == kRelationWar) {
                    civ->MakePeace(other);
                    // Set after MakePeace, so level 4 stands whatever level that call leaves.
                    civ->SetRelation(other, 4);
                }
            }
        }
        break;
    case kLawCommerceCapital:
    case kLawPrisonPlanet:
    case kLawCouncilHeadquarters:
        if (winner != nullptr) {
            // A winner without a colony has no world to name: the law is not put in force.
            if (const classPlanet* planet = winner->GetRandomColonyPlanet()) {
                // The value is a planet's id, not the winner's slot.
                EnactCouncilLaw(*law, planet->GetId());
            } else {
                LapseCouncilLaw(*law);
                passed = false;
            }
        }
        break;
    case kLawTradeRouteLimit:
        if (w == 0) {
            LapseCouncilLaw(*law);
            passed = false;
            break;
        }
        EnactCouncilLaw(*law, w);
        for (int32_t slot = 0; slot < kMaxMajorCivs && w > 0 && w < kCouncilTradeRouteLimit; ++slot) {
            classCivilization* civ = LivingCivAt(m_galaxy, slot);
            // Civilizations with an alignment score above 40 keep their routes beyond the limit.
            if (civ == nullptr || civ->alignmentScore > 40) {
                continue;
            }
            // The limit is also the first place to cancel: with 5, places 0 to 4 stay and those
            // from 5 on are cancelled. Empty places are passed over.
            for (int32_t route = w; route < kCouncilTradeRouteLimit && route < kTradeRouteSlots; ++route) {
                if (civ->tradeRoutes[static_cast<size_t>(route)]) {
                    civ->tradeRoutes[static_cast<size_t>(route)]->Cancel();
                }
            }
        }
        break;
    case kLawUniformGovernment:
        if (w >= 1 && w <= 4) {
            // Answers 1 to 4 stand for governments 0 to 3, as 0 is the refusal: answer 3 stores
            // and sets government 2.
            EnactCouncilLaw(*law, w - 1);
            for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
                if (classCivilization* civ = LivingCivAt(m_galaxy, slot)) {
                    civ->SetGovernment(w - 1);
                }
            }
        } else {
            LapseCouncilLaw(*law);
            passed = false;
        }
        break;
    case kLawTechnologyRevolution:
        if (w == 0) {
            passed = false;
            break;
        }
        {
            // The winning value is the limit for each pair. The sharing happens once, here, and
            // the law's state is not set.
            const int32_t shared = ShareCouncilTechnologies(m_galaxy, w, m_player);
            if (m_galaxy.GetCivilization(m_player) != nullptr) {
                m_galaxy.ShowMapMessage(GetPlayerMessagePortrait(),
                                        GameString("DVLaws", shared > 0 ? "TechRevolution" : "DidntGetTechs"), "",
                                        Vec3{-1.0F, -1.0F, -1.0F});
            }
        }
        break;
    case kLawFestival:
        if (w != 0) {
            // Every living major civilization pays the full amount, without a test of what it has,
            // while the law keeps a twentieth in whole numbers: 50 is stored as 2.
            EnactCouncilLaw(*law, w / 20);
            for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
                if (classCivilization* civ = LivingCivAt(m_galaxy, slot)) {
                    civ->treasury -= w;
                }
            }
        } else {
            LapseCouncilLaw(*law);
            passed = false;
        }
        break;
    case kLawReparations:
        if (w != 0) {
            EnactCouncilLaw(*law, w);
            if (m_otherEmpire != nullptr) {
                // Flags the empire TakeIssue chose, since the winning option carries only the
                // amount.
                MarkCouncilLaw(*law, m_otherEmpire->slotIndex);
            }
        } else {
            LapseCouncilLaw(*law);
            passed = false;
        }
        break;
    default:
        break;
    }
    (*law)[kLawExpiryWord] =
        (*law)[kLawStateWord] == 1 && m_issue->yearsInEffect != 0 ? m_issue->yearsInEffect + m_galaxy.year : 0;
    return passed;
}

// Relies on Close having checked that there is an issue, whose internal name is read below.
void CCouncilMeeting::TellStory(bool passed) const {
    if (m_galaxy.storyGenerator == nullptr) {
        return;
    }
    auto* event = new CStoryEvent(passed ? kStoryCouncilPassed : kStoryCouncilFailed, m_galaxy.turn, -1, -1);
    event->AddPlayer(m_player, -1);
    for (int32_t v = 0; v < m_voterCount; ++v) {
        event->AddPlayer(m_voters[static_cast<size_t>(v)].civilization, -1);
    }
    // The numbers go in a fixed order: the winning value, the player's, then the voters' in seat
    // order.
    event->AddNumber(GetOption(m_winner).value, -1);
    event->AddNumber(GetOption(m_playerChoice).value, -1);
    for (int32_t v = 0; v < m_voterCount; ++v) {
        const int32_t choice = m_voters[static_cast<size_t>(v)].choice;
        // A voter without a choice adds no number, so there can be fewer numbers than players and
        // the two lists cannot be matched by position. The player's number is added even without a
        // pick, as -1.
        if (choice >= 0) {
            event->AddNumber(GetOption(choice).value, -1);
        }
    }
    event->AddText(m_issue->internalName, -1);
    m_galaxy.storyGenerator->AddEvent(event);
}
