// Technology trading between civilizations (swaps, sales and proposals to the human player) and
// the computer players' spoken announcements.
#include "AI/AIDiplomacySupport.h"
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Civs/CivMessage.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Rules/SuperAbilities.h"
#include "Rules/TechTree.h"
#include "Rules/Topics.h"
#include "Ships/StarShip.h"

#include <cmath>

using namespace ai;

namespace {

// Lets one civilization trade technologies with another and speak to the human player.
// TradeTechnologies draws one technology from each tree, then drops the deal at the first test of
// relation, chance, worth or value that fails. What survives ends as a cash sale, a proposal
// queued for the human player, or an immediate swap between computer players. Announce turns a
// numeric code into a topic and placeholder values, shows the resulting phrase, and for the
// warning codes 69 to 72 also stores a record in the human player's message history.
constexpr int32_t kProposalTechSwap = 11;
constexpr int32_t kMessageBuildup = 31;
constexpr int32_t kMessageStarbase = 30;

// Whether a technology of the giver's tree may go to the receiver in a trade.
bool Tradeable(const CTechTreeEntry& tech, classCivilization& giver, classCivilization& receiver,
               int32_t relationNeeded) {
    // The giver must own the technology, and the receiver must lack it and be allowed to have it.
    if (!giver.HasTech(tech.id) || receiver.HasTech(tech.id) || !receiver.IsTechAllowed(&tech) ||
        tech.canBeTraded == 0) {
        return false;
    }
    // Refuses a willingness from 1 to 49; zero, negative values and 50 or more go on.
    if (!(tech.willingnessToTrade >= 50 || tech.willingnessToTrade <= 0)) {
        return false;
    }
    // Despite its name, relationNeeded is the relation that the caller measured. Weapons and
    // Logistics change hands only when it is 8 or more.
    if (tech.recordKind == "Weapons" || tech.category == "Logistics") {
        return relationNeeded >= 8;
    }
    return true;
}

// The worth of a technology in a trade: cost^0.8 x (100 / (willingness + 1)); a willingness of
// -1 would divide by zero and counts as 0.
double TradeWorth(uint32_t cost, int32_t willingness) {
    // The division 100 / divisor is in whole numbers, so worth falls in steps. For a cost of 100
    // (about 39.8 after the power), a willingness of 0 gives 3981, 50 gives 39, and 100 gives 0
    // because 100 / 101 is 0.
    const int32_t divisor = willingness + 1 == 0 ? 1 : willingness + 1;
    return std::floor(std::pow(static_cast<double>(cost), 0.8) * static_cast<double>(100 / divisor));
}

} // namespace

void classCivilization::TradeTechnologies(classCivilization* other) {
    // The null tests must stay ahead of everything else, since the slot and both trees are used
    // without further checks.
    if (other == nullptr || GameOption(0) != 0 || techTree == nullptr || other->GetTechTree() == nullptr) {
        return;
    }
    const int32_t o = other->slotIndex;
    // A Diplomat may deal again 2 turns after the last talk, others after 8. A relation below 4
    // rules out trading altogether.
    const int32_t wait = GetSuperAbility() == kSuperAbilityDiplomat ? 2 : 8;
    if (Turn() - lastTalkTurn[static_cast<size_t>(o)] < wait || GetRelation(o) < 4) {
        return;
    }
    const bool human = IsHuman(other);
    // Towards a human, draws of 0 to 2 out of 7 go on. Towards a computer player the chance grows
    // with intelligence: at 25 the draw cannot reach 55, so nothing happens, while at 80 half of
    // the 110 results pass.
    if (human ? DrawBelow(7) > 2 : DrawBelow(static_cast<uint32_t>(intelligence + 30)) < 55) {
        return;
    }
    const int32_t theirRelation = other->GetRelation(slotIndex);
    CTechTreeEntry* x = nullptr;
    // The search ends at the first technology that passes, so early entries are favoured. The draw
    // comes after Tradeable and is spent only on technologies that may be traded; moving it would
    // change the sequence of random numbers.
    for (int32_t i = 0; i < techTree->GetEntryCount() && x == nullptr; ++i) {
        CTechTreeEntry* tech = techTree->GetEntry(i, false);
        if (tech != nullptr && Tradeable(*tech, *this, *other, theirRelation) && Draw() % 3 == 1 &&
            tech->aiValue < 30) {
            x = tech;
        }
    }
    if (x == nullptr) {
        return;
    }
    CTechTree* theirTree = other->GetTechTree();
    CTechTreeEntry* y = nullptr;
    for (int32_t i = 0; i < theirTree->GetEntryCount() && y == nullptr; ++i) {
        CTechTreeEntry* tech = theirTree->GetEntry(i, false);
        // Giver and receiver are swapped here, but the relation is still the other side's view of
        // this civilization, so one value governs both directions.
        if (tech == nullptr || !Tradeable(*tech, *other, *this, theirRelation)) {
            continue;
        }
        // The Diplomat gets a second draw at one in four, which skips the limit on aiValue and so
        // can bring in a technology valued at 30 or more.
        if ((Draw() % 3 == 1 && tech->aiValue < 30) ||
            (GetSuperAbility() == kSuperAbilityDiplomat && Draw() % 4 == 1)) {
            y = tech;
        }
    }
    if (y == nullptr || x->aiValue > 25) {
        return;
    }
    // Weapons need a draw of 0 to 2 out of 10 or an alliance. A Diplomat is spared this when only
    // y is a weapon, but not when x is.
    if (x->recordKind == "Weapons" || (y->recordKind == "Weapons" && GetSuperAbility() != kSuperAbilityDiplomat)) {
        if (!(Draw() % 10 <= 2 || GetRelation(o) == kRelationAllied)) {
            return;
        }
    }
    // Both costs are this civilization's own, so x and y are measured on the same scale.
    const uint32_t costX = static_cast<uint32_t>(GetResearchCost(x));
    const uint32_t costY = static_cast<uint32_t>(GetResearchCost(y));
    const double vX = TradeWorth(costX, x->willingnessToTrade);
    const double vY = TradeWorth(costY, y->willingnessToTrade);
    // The whole-number quotient must be exactly 1. With y worth 100, x has to be worth 101 to 201;
    // equal worth gives 100 / 101 = 0 and ends the deal.
    if (static_cast<int64_t>(vX) / (static_cast<int64_t>(vY) + 1) != 1) {
        return;
    }
    const double aX = static_cast<double>(costX) * x->aiValue;
    const double aY = static_cast<double>(costY) * y->aiValue;
    const double k = GetSuperAbility() == kSuperAbilityDiplomat ? 1.0 : 2.0;
    if (aX > 2 * aY || static_cast<double>(costY) * y->aiValue > k * costX * y->aiValue) {
        return;
    }
    const int32_t year = Year();
    // The price is 5 times the cost of x, and the buyer must hold more than 6 times, so it is not
    // emptied: at a cost of 100 it needs over 600 and pays 500. In a sale y stays where it is.
    if (intelligence > 55 && !human && other->treasury > 6.0 * costX && costY > 3.0 * costX) {
        AddMoney(static_cast<int32_t>(5 * costX));
        other->AddMoney(-static_cast<int32_t>(5 * costX));
        other->MarkTechKnown(x->id);
        other->ApplyTechAbilities(x);
        DebugMessage("Year: %d. %s traded %s to the %s in exchange for cold hard cash.", year, displayName.c_str(),
                     x->displayName.c_str(), other->displayName.c_str());
        return;
    }
    // Higher intelligence makes the final draw easier to win. The swap needs a draw above 200 from
    // 0 to p: intelligence 34 gives 198 and can never succeed, 35 gives 207 and seldom does, and
    // 64 gives 512, doubled to 1024.
    uint32_t p = static_cast<uint32_t>(std::floor(std::pow(static_cast<double>(intelligence), 1.5)));
    if (intelligence > 60) {
        p *= 2;
    }
    if (human) {
        // Nothing changes hands here; the two technology ids are only queued as a proposal. The
        // human player also needs the UniversalTranslator, and the chance is one in eight.
        if (Draw() % 8 == 1 && GetRelation(o) > 3 && other->HasTechNamed("UniversalTranslator")) {
            PopupHooks().QueueTechTradeProposal(slotIndex, kProposalTechSwap, x->id, y->id);
        }
        return;
    }
    if (DrawBelow(p + 1) > 200 && GetRelation(o) > 3) {
        // Each side receives the other's technology in the same step, x going out and y coming in.
        other->CompleteResearchOnTech(x->id, false, false, true);
        CompleteResearchOnTech(y->id, false, false, true);
        DebugMessage("Year: %d. %s traded %s to the %s in exchange for %s", year, displayName.c_str(),
                     x->displayName.c_str(), other->displayName.c_str(), y->displayName.c_str());
    }
}

void classCivilization::Announce(uint32_t code) {
    classCivilization* human = HumanCivilization();
    if (human == nullptr) {
        return;
    }
    const std::string& hName = human->displayName;
    const std::string& hLeader = human->raceLeader;
    const std::string& sLeader = raceLeader;
    auto nameOf = [](const classCivilization* civ) { return civ ? civ->displayName : std::string(); };
    // The first civilization (other than the speaker and, when asked, the human player) the
    // speaker likes that is at war with the human player.
    auto friendAtWarWithHuman = [&](bool skipHuman) -> classCivilization* {
        // Slots are searched in ascending order, so the lowest matching slot decides who is named.
        // A relation of 5 is enough to count as liked.
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            classCivilization* civ = CivilizationOfSlot(slot);
            if (civ == nullptr || civ == this || (skipHuman && civ == human)) {
                continue;
            }
            if (GetRelation(slot) >= 5 && civ->GetRelation(human->slotIndex) == kRelationWar) {
                return civ;
            }
        }
        return nullptr;
    };
    // An alignment of 32 or less selects the evil wording. This topic also stands for codes that
    // set none of their own, such as 1 and the default case.
    const char* warTopic = human->alignmentScore > 32 ? "DECLARE_WAR_ON_PLAYER" : "DECLARE_WAR_ON_EVIL_PLAYER";
    const char* topic = warTopic;
    // In these lists [SPEAKING_RACE_NAME] receives the human player's empire name and
    // [LISTENING_RACE_LEADER] this civilization's own leader; the cases below keep that pairing.
    std::vector<std::pair<const char*, std::string>> fills = {{"[SPEAKING_RACE_NAME]", hName},
                                                              {"[LISTENING_RACE_LEADER]", sLeader}};
    const std::vector<std::pair<const char*, std::string>> asCode7 = {
        {"[YourEmpireName]", hName}, {"[SPEAKING_RACE_NAME]", hName}, {"[LISTENING_RACE_LEADER]", sLeader}};
    const std::vector<std::pair<const char*, std::string>> asCode9 = {{"[SurrenderedTo]", nameOf(surrenderedTo)},
                                                                      {"[YourEmpireName]", hName},
                                                                      {"[SPEAKING_RACE_NAME]", hName},
                                                                      {"[LISTENING_RACE_LEADER]", sLeader}};
    const std::vector<std::pair<const char*, std::string>> asCode16 = {
        {"[YourEmpireName]", hName}, {"[PlayerName]", hLeader}, {"[SurrenderedTo]", nameOf(surrenderedTo)}};
    // Stays null for codes other than 71 and 72. It supplies both the phrase and the history
    // record, so each use has to cope with null.
    const classStarShip* base = code == 71 ? noticedBase : code == 72 ? noticedOutpost : nullptr;
    bool noText = false;
    switch (code) {
    case 1:
        fills = {{"[YourEmpireName]", hName},
                 {"[SPEAKING_RACE_NAME]", hName},
                 {"[LISTENING_RACE_LEADER]", sLeader},
                 {"[YourLeaderName]", hLeader}};
        break;
    case 3: {
        classCivilization* ally = friendAtWarWithHuman(false);
        topic = ally ? "DECLARE_WAR_TO_DEFEND_FRIEND" : "DECLARE_WAR_PAIDOFF";
        // Without a friend the fallback phrase names the ally this civilization helps, if any.
        fills.push_back({"[SPEAKING_RACE_FRIEND]", nameOf(ally ? ally : helpedAlly)});
        break;
    }
    case 4: {
        classCivilization* ally = friendAtWarWithHuman(true);
        topic = "DECLARE_WAR_TO_STOPAGGRESSION";
        // Without a friend to defend there is nobody to name, so the phrase lookup is skipped and
        // the message text stays empty.
        noText = ally == nullptr;
        fills = {{"[FRIENDCIV]", nameOf(ally)},
                 {"[SPEAKING_RACE_FRIEND]", nameOf(ally)},
                 {"[LISTENING_RACE_LEADER]", sLeader}};
        break;
    }
    case 5:
        topic = "DECLARE_WAR_PAIDOFF";
        fills = {{"[FRIENDCIV]", nameOf(helpedAlly)},
                 {"[SPEAKING_RACE_FRIEND]", nameOf(helpedAlly)},
                 {"[LISTENING_RACE_LEADER]", sLeader}};
        break;
    case 7:
        topic = "AI_DETECTS_PLAYER_THREAT_INTELLIGENT";
        fills = asCode7;
        break;
    case 8:
        topic = "WAR_ASCENSIONFEAR";
        fills = asCode7;
        break;
    case 9:
    case 10:
        topic = "SURRENDER_TO_PLAYER_LONGWAR";
        fills = asCode9;
        break;
    case 11:
    case 12:
        topic = "SURRENDER_TO_OTHERPLAYER_LONGWAR";
        fills = asCode9;
        break;
    case 14:
        topic = "SURRENDER_TOPLAYER_PEACE";
        fills = asCode9;
        break;
    case 15:
        topic = "SURRENDER_TO_OTHERPLAYER_PEACE";
        fills = asCode9;
        break;
    case 16:
        topic = "SURRENDER_TO_PLAYER_TEAM";
        fills = asCode16;
        break;
    case 17:
        topic = "SURRENDER_TO_OTHERPLAYER_TEAM";
        fills = asCode16;
        break;
    case 69:
        topic = "AI_DETECTS_PLAYER_THREAT_EASY";
        fills = asCode7;
        break;
    case 70:
        topic = "AI_COMPLAINS_SHIPTHREAT";
        fills = asCode7;
        break;
    case 71:
    case 72: {
        topic = code == 71 ? "AI_COMPLAINS_INFLUENCEBASE" : "AI_COMPLAINS_MILITARYBASE";
        const std::string baseName = base ? base->GetName() : std::string();
        // Converts tiles to sectors, counted from zero: 150 tiles over 10 sectors make 15 per
        // sector, so tile 47 lies in sector 3. The guards prevent a division by zero when the
        // galaxy is missing or has fewer tiles than sectors.
        const classGalaxy* galaxy = GetGalaxy();
        const int32_t tilesPerSector =
            galaxy && galaxy->sectorsAcross > 0 ? galaxy->tilesAcross / galaxy->sectorsAcross : 1;
        const int32_t column = base && tilesPerSector > 0 ? base->GetTileX() / tilesPerSector : 0;
        const int32_t row = base && tilesPerSector > 0 ? base->GetTileY() / tilesPerSector : 0;
        fills = {{"[StarBaseName]", baseName},         {"[X]", FormatText("%d", column)},
                 {"[Y]", FormatText("%d", row)},       {"[YourEmpireName]", hName},
                 {"[EmpireName]", displayName},        {"[SPEAKING_RACE_NAME]", hName},
                 {"[LISTENING_RACE_LEADER]", sLeader}, {"[OTHER_RACE_LEADER]", hLeader}};
        if (code == 71) {
            fills.push_back({"[StarbaseName]", baseName});
        }
        break;
    }
    case 73:
        topic = "AI_HELPSPLAYER";
        fills = {{"[YOURENEMY]", nameOf(allysEnemy)}, {"[YOURPLAYERNAME]", hLeader}};
        break;
    case 74:
    case 76:
        // Code 76 has a fixed topic. Code 74 speaks of going to war only if the helped ally is
        // really at war with the enemy; if either is unset or they are not at war, it uses the
        // paid-off wording.
        topic = code == 76 ? "AI_GOINGTOWAR_NOWAR"
                : helpedAlly && allysEnemy && helpedAlly->GetRelation(allysEnemy->slotIndex) == kRelationWar
                    ? "AI_GOINGTOWAR"
                    : "AI_PAIDOFF";
        fills = {{"[AGGRESSORNAME]", nameOf(allysEnemy)},
                 {"[DEFENDERSNAME]", nameOf(helpedAlly)},
                 {"[YOURPLAYERNAME]", hLeader}};
        break;
    case 75:
        topic = "AI_HELPSPLAYER_NOWAR";
        fills = {{"[YOURENEMY]", nameOf(allysEnemy)},
                 {"[YOURENEMYLEADER]", allysEnemy ? allysEnemy->raceLeader : std::string()},
                 {"[YOURPLAYERNAME]", hLeader},
                 {"[YOURPLAYERCIV]", hName}};
        break;
    case 77: {
        topic = "ANNOUNCE_RESEARCH";
        // An id that finds no entry leaves [TECH] empty instead of stopping the announcement.
        CTechTreeEntry* tech = techTree ? techTree->FindEntryByID(announcedTech, true) : nullptr;
        fills = {{"[TECH]", tech ? tech->displayName : std::string()}};
        break;
    }
    default:
        break;
    }
    std::string text;
    if (!noText) {
        if (const CTopicPhrase* phrase = FindConversationPhrase(topic, raceID, human->raceID, alignmentScore)) {
            const int32_t count = phrase->GetTextCount();
            // The count test protects the remainder from a zero divisor; without a numbered text
            // the phrase's GetText() is used.
            const char* chosen = count > 0 ? phrase->GetTextAt(static_cast<int32_t>(Draw() % count)) : nullptr;
            text = chosen ? chosen : phrase->GetText();
            // Values go in one after another in list order, so a value that itself contains a
            // later placeholder would be expanded too.
            for (const auto& [placeholder, value] : fills) {
                ReplaceAllInString(text, placeholder, value.c_str());
            }
        }
    }
    // Runs for every code, even when no phrase was found and the text is empty.
    ShowSpeakerMessage(*this, text);
    // Codes 69 and 70 are recorded as a buildup, 71 and 72 as a starbase warning with the base's
    // name. The record has its own wording, independent of the phrase shown above.
    if (code >= 69 && code <= 72) {
        classCivMessage message;
        std::string record;
        if (code <= 70) {
            message.type = kMessageBuildup;
            FormatString(record, GameString("Dialog", "BuildupWarningEvent"), raceLeader, shortEmpireName);
        } else {
            message.type = kMessageStarbase;
            FormatString(record, GameString("Dialog", "StarbaseWarningEvent"), raceLeader,
                         base ? base->GetName() : std::string());
        }
        message.SetText(record.c_str());
        message.SetPicture(portrait.c_str());
        message.sender = slotIndex;
        human->AddToMessageHistory(message, true);
    }
}
