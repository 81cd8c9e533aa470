// The conversation of a negotiation: the other civilization's replies by mode, the human player's
// line, and what sending and leaving do in each mode.
#include "Civs/TradeNegotiation.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/TechTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kStoryAcceptsPeace = 51;
constexpr int32_t kStoryPaysTribute = 25;
constexpr int32_t kStoryRefusesTribute = 26;
constexpr int32_t kStoryAgreesToHelp = 27;
constexpr int32_t kStoryRefusesHelp = 28;
constexpr int32_t kMarkerPaysTribute = 112;

// Per-slot records kept in the civilization's diplomatic memory (saved with it): the gifts it
// had from a civilization, the turn of the last, their total value, and the year of the last
// demand it met.
int32_t& GiftCountFrom(classCivilization& civ, int32_t slot) {
    return civ.diplomacyMemory[0][static_cast<size_t>(slot)];
}
int32_t& LastGiftTurnFrom(classCivilization& civ, int32_t slot) {
    return civ.diplomacyMemory[1][static_cast<size_t>(slot)];
}
int32_t& GiftTotalFrom(classCivilization& civ, int32_t slot) {
    return civ.diplomacyMemory[2][static_cast<size_t>(slot)];
}
int32_t& DemandYearFrom(classCivilization& civ, int32_t slot) {
    return civ.diplomacyMemory[3][static_cast<size_t>(slot)];
}

const char* RelationWord(int32_t relation) {
    // The division by 2.1 and the truncation sort relations into bands: 0 to 2 give 1, 3 and 4
    // give 2, 5 and 6 give 3, 7 and 8 give 4, and 9 upward falls to the default. Relation 6, for
    // example, gives 3.86 and so band 3.
    const int32_t band = static_cast<int32_t>(static_cast<double>(relation) / 2.1 + 1.0);
    switch (band) {
    case 1:
        return "VERYLOW";
    case 2:
        return "LOW";
    case 3:
        return "OK";
    case 4:
        return "GOOD";
    default:
        return "ALLY";
    }
}

} // namespace

void CTradeNegotiation::LogStory(int32_t kind, int32_t marker) {
    // Only the last marker is remembered. The same one twice in a row is recorded once, but a
    // different story in between lets it be recorded again.
    if (storyMarker == marker) {
        return;
    }
    storyMarker = marker;
    RecordTradeStory(kind, otherSlot, g_currentPlayer);
}

// The other side speaks first, and the old lower line is cleared before the player's is chosen. A
// peace request is left out because HumanSpeaks would pick its accepting or refusing line from
// lastAnswer before the player has answered.
void CTradeNegotiation::StartTalk() {
    OtherCivReplies();
    lowerTopic.clear();
    lowerText.clear();
    if (!locked && mode != kTradeModeWantsPeace) {
        HumanSpeaks();
    }
}

// Picks the opening line: a war has its own set of topics, and whatever is not settled there goes
// on to the ordinary greeting by relative strength and relation. Other(), Human() and the galaxy
// are used unchecked, as OtherCivReplies has tested them.
void CTradeNegotiation::Greets() {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    classGalaxy* galaxy = GetGalaxy();
    const int32_t hs = h->slotIndex;
    warBonus = 0;
    // Negative might is raised to 0 before the cast, since it would otherwise become a huge
    // unsigned figure and win the comparisons.
    const uint32_t aiMight = static_cast<uint32_t>(std::max(ai->militaryMight, 0));
    const uint32_t hMight = static_cast<uint32_t>(std::max(h->militaryMight, 0));
    if (ai->GetRelation(hs) == kRelationWar && ai->slotIndex < 13) {
        // The grudge counts in truncated tenths, so the limit of 15 is passed at about 1.6, not at
        // 1.55.
        const int32_t a = static_cast<int32_t>(ai->grudge[static_cast<size_t>(hs)] * 10.0f);
        // The sign tells the sides apart in the topics below: above 0 this civilization is the
        // attacker, otherwise the defender. The absolute value is compared with the current turn
        // to recognise a war less than 5 turns old.
        const int32_t w = ai->warDeclaredTurn[static_cast<size_t>(hs)];
        bool compareMight = false;
        if (a > 15 && w <= 0) {
            // To count as winning, this civilization's score must exceed the human's by more than
            // a fifth: against 100 it needs 121, and 120 is still the losing line.
            SayOther(static_cast<double>(GetCivilizationPowerScore(*h)) * 1.2 < GetCivilizationPowerScore(*ai)
                         ? "AI_WELCOME_DEFENDING_WINNING_HATE"
                         : "AI_WELCOME_DEFENDING_LOSING_HATE");
            return;
        }
        if (a > 15) {
            compareMight = true;
        } else if (galaxy->turn - std::abs(w) < 5) {
            SayOther(aiMight > hMight ? "AI_WELCOME_NEWWAR_WINNING" : "AI_WELCOME_NEWWAR_LOSING");
            return;
        } else if (aiMight > hMight) {
            if (w > 0) {
                // The 64-bit factor keeps the doubled might from wrapping around.
                SayOther(static_cast<uint64_t>(aiMight) > 2ull * hMight ? "AI_WELCOME_ATTACKER_DEFINATE_VICTOR"
                                                                        : "AI_WELCOME_ATTACKER_WINNING");
            } else {
                SayOther("AI_WELCOME_DEFENDING_WINNING");
            }
            return;
        } else {
            compareMight = true;
        }
        if (compareMight) {
            if (aiMight >= hMight) {
                SayOther("Diplomacy:MinorRaceWar");
                return;
            }
            if (w > 0) {
                SayOther("AI_WELCOME_ATTACKER_LOSING");
                return;
            }
            // A value of exactly 0 matches neither side, so a weaker civilization with no
            // declaration turn leaves the war block and uses the ordinary greeting.
            if (w < 0) {
                SayOther("AI_WELCOME_DEFENDING_LOSING");
                return;
            }
        }
    }
    const int64_t aSum = static_cast<int64_t>(ai->GetEconomicStrengthRating()) + ai->GetMilitaryStrengthRating();
    const int64_t bSum = static_cast<int64_t>(h->GetEconomicStrengthRating()) + h->GetMilitaryStrengthRating();
    // One side must have more than twice the other's combined rating to leave the middle band.
    // Ratings of 40 here and 100 for the human give the grovelling line, 100 and 40 the sneer, 100
    // and 60 the plain greeting.
    const int32_t band = bSum > 2 * aSum ? 3 : 2 * bSum < aSum ? 1 : 2;
    const char* format = band == 1   ? "AI_SNEER_RELATIONS_"
                         : band == 2 ? "AI_GREETING_RELATIONS_"
                                     : "AI_GROVEL_RELATIONS_";
    SayOther(std::string(format) + RelationWord(ai->GetRelation(hs)));
}

// Answers a demand in three steps: too soon after the last one, refused after evaluation, or met
// with a price in goodwill. The relation is read once at the start, so the line and the penalty
// follow the standing from before the trade.
void CTradeNegotiation::RepliesToDemand() {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    classGalaxy* galaxy = GetGalaxy();
    const int32_t hs = h->slotIndex;
    const int32_t relation = ai->GetRelation(hs);
    // A reference into the stored memory, so both the reset here and the assignment after the
    // trade last beyond this talk. A year later than the present one cannot be a past demand and
    // is cleared.
    int32_t& year = DemandYearFrom(*ai, hs);
    if (year > galaxy->year) {
        year = 0;
    }
    // A demand met in year 10 blocks further ones in years 10 and 11; in year 12 they are weighed
    // again. A year of 0 stands for no demand met yet.
    if (year != 0 && galaxy->year - year < 2) {
        lastVerdict = kTradeRefused;
        SayOther(relation >= 5 ? "AI_BLACKMAIL_REJECT_FRIENDS_TOO_SOON" : "AI_BLACKMAIL_REJECT_TOO_SOON");
        return;
    }
    const uint32_t verdict = EvaluateOffer(nullptr, nullptr, nullptr, true);
    lastVerdict = verdict;
    if (verdict == kTradeNoWeaponGift) {
        SayOther(relation >= 5 ? "AI_REJECT_NO_WEAPON_DEMAND_FRIENDLY" : "AI_REJECT_NO_WEAPON_DEMAND_HOSTILE");
        return;
    }
    // War alone is enough for a refusal, whatever the evaluation said. The weapon demand is
    // handled before this because it has lines of its own.
    if (relation == kRelationWar || verdict == kTradeRefused || verdict == kTradeNoWeaponTrade) {
        if (relation >= 6) {
            SayOther("AI_BLACKMAIL_REJECT_FRIENDS");
        } else if (ai->GetMilitaryStrengthRating() < h->GetMilitaryStrengthRating()) {
            SayOther("AI_BLACKMAIL_REJECT_WEAKER");
        } else if (ai->GetEconomicStrengthRating() > h->GetEconomicStrengthRating()) {
            SayOther("AI_BLACKMAIL_REJECT_STRONGER");
        } else {
            SayOther("AI_BLACKMAIL_REJECT_EQUAL");
        }
        return;
    }
    ExecuteTrade();
    year = galaxy->year;
    if (relation >= 5) {
        // A friendly civilization lowers its relation on one of two equally placed draws, so
        // asking friends has a price only some of the time.
        if (TradeDrawBelow(2) == 1) {
            ai->LowerRelation(hs);
        }
        SayOther("B_ACCEPT_REQUEST_FOR_SUPPLIES");
        return;
    }
    // Below a relation of 5 the grudge grows with each demand met, while the relation itself drops
    // only from 3 or 4 and is left alone at 2 or less.
    ai->grudge[static_cast<size_t>(hs)] += 0.1f;
    if (relation > 2) {
        ai->LowerRelation(hs);
    }
    SayOther(h->alignmentScore > 70   ? "AI_BLACKMAIL_ACCEPT_PLAYER_GOOD"
             : h->alignmentScore < 30 ? "AI_BLACKMAIL_ACCEPT_PLAYER_EVIL"
                                      : "AI_BLACKMAIL_ACCEPT");
}

// The goods change hands on each path, even when the gift earns nothing. What differs is whether
// the gift is added to the stored total and whether it can raise the relation.
void CTradeNegotiation::RepliesToGift() {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    classGalaxy* galaxy = GetGalaxy();
    const int32_t hs = h->slotIndex;
    uint32_t offered = 0;
    uint32_t asked = 0;
    EvaluateOffer(nullptr, &offered, &asked, true);
    acceptedOffer = offered;
    if (ai->GetRelation(hs) == kRelationWar) {
        ClearOtherCache();
        SayOther("AI_SCOFF_AT_BRIBE");
        ExecuteTrade();
        return;
    }
    int32_t& lastGift = LastGiftTurnFrom(*ai, hs);
    // A gift sooner than 10 turns after the last one that counted is taken with insincere thanks.
    // After one on turn 40, turn 49 is too early and turn 50 is judged. The early gift does not
    // move the stored turn, so it does not prolong the wait.
    if (lastGift != 0 && galaxy->turn - lastGift < 10) {
        ClearOtherCache();
        SayOther("AI_INSINCERE_THANKS");
        ExecuteTrade();
        return;
    }
    double v = offered;
    const float r = h->GetDiplomacyRatio(ai);
    const uint32_t standing = GetCivilizationPowerScore(*h);
    if (r < 1.0f && standing < 150) {
        // A weak giver with poor diplomacy gets less credit. With a score of 50 the divisor is 101
        // to the power of 0.3, about 3.99, so an offer of 1000 counts as 250. The limit of 150
        // keeps the base of the power at 2 or more.
        v = std::trunc(v / std::pow(151.0 - standing, 0.3));
    }
    int32_t& total = GiftTotalFrom(*ai, hs);
    // The sum is formed and capped as a double before the cast, because a value beyond the int32_t
    // range could not be converted. The total takes the value before the adjustments below.
    total = static_cast<int32_t>(std::min<double>(static_cast<double>(total) + v + 1.0, 2147483647.0));
    ExecuteTrade();
    // The adjustments follow one another and can cancel out: 1000 is halved to 500 for a poor
    // relation target, doubled to 1000 for a receiver below its might threshold, and halved to 500
    // when the giver has less than a fifth of its might.
    if (ai->CalcRelationTarget(h) <= 1) {
        v = std::trunc(v / 2.0);
    }
    if (static_cast<uint32_t>(std::max(ai->militaryMight, 0)) < GetMightThreshold(*ai)) {
        v *= 2.0;
    }
    if (static_cast<uint64_t>(std::max(h->militaryMight, 0)) * 5 <
        static_cast<uint64_t>(std::max(ai->militaryMight, 0))) {
        v = std::trunc(v / 2.0);
    }
    // Capping before the conversion keeps it defined, and the 64-bit type leaves room for the
    // value + 1 used in the draws.
    const uint64_t value = v >= 4294967295.0 ? 0xFFFFFFFFull : static_cast<uint64_t>(v);
    const int32_t relation = ai->GetRelation(hs);
    auto thank = [&](const char* topic, bool sincere) {
        ClearOtherCache();
        SayOther(topic);
        if (sincere) {
            lowerColour = TradeLineColour::Accept;
        }
    };
    // A larger gift makes success likelier, and a better relation makes it harder. At relation 3
    // the bar is 80 x 36 = 2880, so a value up to 2880 cannot pass and one of about 5760 passes
    // about half the time.
    if (80.0 * std::pow(relation + 3.0, 2.0) < static_cast<double>(TradeDrawBelow(value + 1))) {
        if (relation < 7) {
            ai->RaiseRelation(hs);
        }
        lastGift = galaxy->turn;
        ++GiftCountFrom(*ai, hs);
        // Only a diplomacy ratio above 1.1 ends the matter here with sincere thanks. Otherwise the
        // tests below still run and choose the line.
        if (r > 1.1f && relation > 5) {
            thank("AI_SINCERE_THANKS_FRIEND", true);
            return;
        }
        if (r > 1.1f) {
            thank("AI_SINCERE_THANKS", true);
            return;
        }
    }
    // A second and easier chance with its own draw: at relation 3 the bar is 50 x 8 = 400 instead
    // of 2880.
    if (relation <= 5 && 50.0 * std::pow(relation + 1.0, 1.5) < static_cast<double>(TradeDrawBelow(value + 1))) {
        ai->RaiseRelation(hs);
        lastGift = galaxy->turn;
        thank(r > 1.1f ? "AI_SINCERE_THANKS" : "AI_GENERIC_THANKS", r > 1.1f);
    } else if (static_cast<double>(value) > static_cast<double>(ai->GetNetIncome()) && relation < 5) {
        lastGift = galaxy->turn;
        ai->RaiseRelation(hs);
        thank(r > 1.1f ? "AI_SINCERE_THANKS" : "AI_GENERIC_THANKS", r > 1.1f);
    } else {
        thank("AI_GENERIC_THANKS", false);
    }
}

// Fills the offer with what the human player is to hand over: money if the treasury covers it,
// else a technology with some money, else a planet. The items are charged to the human's slot.
void CTradeNegotiation::RepliesToTribute() {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    const int32_t hs = h->slotIndex;
    LockRaceButtons();
    warBonus = 0;
    const int64_t gap =
        std::llabs(static_cast<int64_t>(ai->GetMilitaryStrengthRating()) - h->GetMilitaryStrengthRating());
    // The wider the gap in military rating, the higher the demand can go. A gap of 40 gives a
    // limit of 500, and the draw plus 100 then lies between 100 and 599.
    uint64_t cash = static_cast<uint64_t>(gap + 10) * 10;
    cash = TradeDrawBelow(cash) + 100;
    if (ai->GetRelation(hs) > 5) {
        // A good relation takes a third off the sum, so 599 becomes 399. With a treasury in debt
        // the sum is drawn anew from 0 to 299, without regard to the gap.
        cash = static_cast<uint64_t>(static_cast<double>(cash) / 1.5);
        if (h->treasury < 0) {
            cash = TradeDrawBelow(300);
        }
        SetMoneyItem(static_cast<int32_t>(cash), hs);
        SayOther("AI_TRIBUTE_DEMAND_RELATIONS_OK");
        return;
    }
    if (static_cast<int64_t>(cash) > h->treasury) {
        if (const classTech* tech = h->PickTechToDemand(ai)) {
            AddTechItem(tech->id, hs);
            // The money beside the technology is a fifth of a new draw below the sum that could
            // not be paid: for 500 it lies between 0 and 99.
            SetMoneyItem(static_cast<int32_t>(TradeDrawBelow(cash) / 5), hs);
            SayOther("AI_TRIBUTE_DEMAND_TECH_INSTEAD");
            return;
        }
        // A random colony of the human player; with none there is no planet to demand.
        std::vector<int32_t> colonies;
        ForEachOwnColony(hs, [&](classColony& colony) { colonies.push_back(colony.planetId); });
        if (!colonies.empty()) {
            planetSubject = colonies[TradeDrawBelow(colonies.size())];
            AddPlanetItem(planetSubject);
        }
        SayOther("AI_TRIBUTE_DEMAND_PLANET_INSTEAD");
        return;
    }
    SetMoneyItem(static_cast<int32_t>(cash), hs);
    SayOther("AI_TRIBUTE_DEMAND_RELATIONS_LOW");
}

// Speaks for the other civilization in the current mode and carries out what the reply entails,
// such as a trade, a declaration of war or a changed relation. It is therefore not a mere refresh
// of the text, and a second call can act again.
void CTradeNegotiation::OtherCivReplies() {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    classGalaxy* galaxy = GetGalaxy();
    // The helper replies called from the switch dereference these three without tests of their
    // own, so they rely on this guard.
    if (ai == nullptr || h == nullptr || galaxy == nullptr) {
        return;
    }
    const int32_t hs = h->slotIndex;
    const int32_t relation = ai->GetRelation(hs);
    switch (mode) {
    case kTradeModeGreeting:
        Greets();
        break;
    case kTradeModeProposal: {
        const uint32_t verdict = EvaluateOffer(nullptr, nullptr, nullptr, true);
        lastVerdict = verdict;
        if (verdict == kTradeRefused) {
            // One reason is spoken for a refusal, the first that applies, so this order sets which
            // concern outranks the others. The plain rejection is left for when none is set.
            if (usefulTech >= 0) {
                SayOther(relation >= 5 ? "AI_CONCERN_USELESS_TECHS_FRIENDLY" : "AI_CONCERN_USELESS_TECHS_HOSTILE");
            } else if (treatyTooEarly) {
                SayOther("AI_NEGOTIATION_TREATYTOOEARLY");
            } else if (valuableTech >= 0) {
                SayOther("AI_NEGOTIATION_VALUABLETECH");
            } else if (valuablePlanet == 1) {
                SayOther("AI_NEGOTIATION_VALUABLEPLANET_MAYBE");
            } else if (valuablePlanet == -1) {
                SayOther("AI_NEGOTIATION_VALUABLEPLANET_NO");
            } else {
                SayOther("B_REJECT");
            }
        } else if (verdict == kTradeNothing) {
        } else if (verdict == kTradeNoWeaponTrade || verdict == kTradeNoWeaponGift) {
            // Both weapon refusals are refusals: a weapons technology asked for nothing is
            // answered with the refusal of a demand, never handed over.
            if (verdict == kTradeNoWeaponTrade) {
                SayOther(relation >= 5 ? "AI_CONCERN_NO_WEAPON_TRADE_FRIENDLY" : "AI_CONCERN_NO_WEAPON_TRADE_DISTRUST");
            } else {
                SayOther(relation >= 5 ? "AI_REJECT_NO_WEAPON_DEMAND_FRIENDLY" : "AI_REJECT_NO_WEAPON_DEMAND_HOSTILE");
            }
        } else {
            // Reached by the verdicts that are neither a refusal nor an empty exchange. The goods
            // move at once, before the line is said.
            ExecuteTrade();
            SayOther("AI_TRADE_UPDATE_POSITIVE");
        }
        break;
    }
    case kTradeModeDemand:
        RepliesToDemand();
        break;
    case kTradeModeAnswerAccepted:
        SayOther(relation >= 6 ? "AI_ACCEPTED_RESPONSE_RELATIONS_OK" : "AI_ACCEPTED_RESPONSE_RELATIONS_LOW");
        break;
    case kTradeModeGift:
        RepliesToGift();
        break;
    case kTradeModeWantsPeace: {
        const uint64_t m = static_cast<uint64_t>(std::max(ai->militaryMight, 0));
        const uint64_t n = static_cast<uint64_t>(std::max(h->militaryMight, 0));
        if (static_cast<double>(m) > 1.2 * static_cast<double>(n)) {
            LockRaceButtons();
        }
        // The treaty and the bonus are in place before the evaluation at the end of this case,
        // which judges the offer as it then stands.
        AddPeaceTreatyBoth();
        const int32_t w = ai->warDeclaredTurn[static_cast<size_t>(hs)];
        const float attitude = ai->grudge[static_cast<size_t>(hs)];
        auto bonus = [&](double base) {
            // The bonus grows with the grudge: a base of 25000 with a grudge of 0.5 gives 12500. A
            // negative product becomes 0 and an excessive one the largest uint32_t, so the cast
            // stays defined.
            const double v = base * attitude;
            warBonus = v <= 0.0 ? 0u : v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
        };
        // The tests run from the most hopeless position down. Against a human might of 100, a
        // might of 20 on the defending side cannot defend; 40 as the attacker regrets the attack;
        // 40 as the defender is weary once the stored turn passes 40 in size; the rest has other
        // plans.
        if (4 * m < n && w <= 0) {
            bonus(25000.0);
            SayOther("AI_WANTS_PEACE_CANT_DEFEND");
        } else if (2 * m < n && w > 0) {
            bonus(20000.0);
            SayOther("AI_WANTS_PEACE_REGRETS_ATTACKING");
        } else if (2 * m < n && std::abs(w) > 40) {
            bonus(8000.0);
            SayOther("AI_WANTS_PEACE_WAR_WEARY");
        } else {
            bonus(8000.0);
            SayOther("AI_WANTS_PEACE_BIGGER_FISH");
        }
        if (EvaluateOffer(nullptr, nullptr, nullptr, true) == kTradeRefused) {
            LockRaceButtons();
        }
        break;
    }
    case kTradeModeTribute:
        RepliesToTribute();
        break;
    case kTradeModeTributeRefused:
        // The line after this still uses the relation read at the top of the method, so it
        // reflects the standing before the war or the drop.
        if (relation <= 2) {
            ai->DeclareWarOn(hs);
        } else {
            ai->LowerRelation(hs);
        }
        SayOther(relation >= 5 ? "AI_REJECTED_RESPONSE_RELATIONS_OK" : "AI_REJECTED_RESPONSE_RELATIONS_LOW");
        break;
    case kTradeModeTechExchange:
        break;
    case kTradeModeTeamUp: {
        thirdCiv = galaxy->GetLeadingCivilization();
        const classCivilization* leader = CivilizationOfSlot(thirdCiv);
        // A missing leader counts as 50, which is neither above 60 nor below 50, so the neutral
        // line is chosen.
        const int32_t la = leader ? leader->alignmentScore : 50;
        if (ai->alignmentScore < 40 && h->alignmentScore < 40 && la > 60) {
            SayOther("AI_TEAM_UP_AGAINST_GOOD_CIV");
        } else if (ai->alignmentScore > 70 && h->alignmentScore > 70 && la < 50) {
            SayOther("AI_TEAM_UP_AGAINST_EVIL_CIV");
        } else {
            SayOther("AI_TEAM_UP_AGAINST_CIV");
        }
        break;
    }
    case kTradeModeSuckUp: {
        LockRaceButtons();
        uint64_t cash = TradeDrawBelow(50);
        // The money comes from this civilization's own side. At a treasury of 1000 or less the
        // gift stays below 50; at 5000 up to 499 more can be added, which makes 548 at most.
        if (ai->treasury > 1000) {
            cash += TradeDrawBelow(static_cast<uint64_t>(ai->treasury / 10));
        }
        SetMoneyItem(static_cast<int32_t>(cash), ai->slotIndex);
        SayOther("AI_SUCK_UP");
        break;
    }
    case kTradeModeCantMakePeace:
        ClearOtherCache();
        SayOther("AI_CANT_MAKE_PEACE");
        break;
    case kTradeModeStarbaseThreat:
    case kTradeModeCulturalThreat:
        LockRaceButtons();
        warBonus = 0;
        AddShipItem(starbaseSubject);
        SayOther(mode == kTradeModeStarbaseThreat ? "AI_OFFENSIVE_STARBASE_THREAT" : "AI_CULTURAL_STARBASE_THREAT");
        break;
    case kTradeModeStarbaseConcern:
        SayOther(relation > 7 ? "AI_STARBASE_CONCERN_RELATIONS_OK" : "AI_STARBASE_CONCERN_RELATIONS_LOW");
        break;
    case kTradeModeCryForHelp:
    case kTradeModeHelpRefused: {
        const int32_t enemy = ai->FindStrongestEnemy();
        // Without an enemy nothing is said and the earlier third civilization stays in place.
        if (enemy >= 0) {
            thirdCiv = enemy;
            SayOther(mode == kTradeModeCryForHelp ? "AI_CRY_FOR_HELP" : "AI_CRY_FOR_HELP_REJECTED");
        }
        break;
    }
    case kTradeModeStarbaseRefused:
        SayOther("AI_STARBASE_THREAT_REJECTED");
        ai->DeclareWarOn(hs);
        break;
    case kTradeModeHelpAgreed:
        // Whether the player really gave something is read from the offer, so SendOffer calls this
        // before it empties the lists. With empty lists, agreed help would be answered like a
        // refusal.
        if (!offer.human.empty()) {
            const int32_t enemy = ai->FindStrongestEnemy();
            if (enemy >= 0) {
                thirdCiv = enemy;
                SayOther("AI_CRY_FOR_HELP_ACCEPTED");
            }
            ai->helpReceived[static_cast<size_t>(hs)] += 0.2f;
        } else {
            const int32_t enemy = ai->FindStrongestEnemy();
            if (enemy >= 0) {
                thirdCiv = enemy;
                SayOther("AI_CRY_FOR_HELP_REJECTED");
            }
        }
        break;
    case kTradeModeBreakAlliance:
        SayOther("AI_BREAK_ALLIANCE_RESPONSE");
        ExecuteTrade();
        break;
    case kTradeModeDeclareWar:
        ExecuteTrade();
        break;
    case kTradeModeBreakShare:
        SayOther("AI_BREAK_SHARE_BONUS_RESPONSE");
        ExecuteTrade();
        break;
    default:
        SayOther("Diplomacy:Diplomacy_Error");
        break;
    }
}

// Chooses the player's line and also derives the mode from the two lists. Callers that need a
// particular mode afterwards must set it after this call, and those that want the line of a
// special mode must mind whether the lists are still filled.
void CTradeNegotiation::HumanSpeaks() {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    if (ai == nullptr || h == nullptr) {
        return;
    }
    const int32_t hs = h->slotIndex;
    // These two answers come before the look at the lists, because items still lying there would
    // turn the mode into a gift or a demand and lose the answer.
    if (mode == kTradeModeGiftAccepted) {
        SetHumanLine("P_ALIENSUCKUP_ACCEPT", false, false);
        return;
    }
    if (mode == kTradeModeGiftRefused) {
        SetHumanLine("P_ALIENSUCKUP_REJECT", false, false);
        return;
    }
    const uint32_t sH = GetCivilizationPowerScore(*h);
    const uint32_t sAi = GetCivilizationPowerScore(*ai);
    if (!offer.human.empty()) {
        // Hostile steps outrank all else on the table: war first, then the end of an alliance,
        // then the end of shared bonuses. Each sets its own mode and returns, so other items do
        // not affect the line.
        if (offer.Find(true, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyDeclareWar, hs)) != nullptr) {
            SetHumanLine("P_HUMAN_DECLARE_WAR", false, false);
            mode = kTradeModeDeclareWar;
            return;
        }
        if (offer.Find(true, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyBreakAlliance, hs)) != nullptr) {
            SetHumanLine("P_HUMAN_BREAK_ALLIANCE", false, false);
            mode = kTradeModeBreakAlliance;
            return;
        }
        if (offer.Find(true, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyBreakShareEconomy, hs)) != nullptr ||
            offer.Find(true, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyBreakShareResearch, hs)) != nullptr) {
            SetHumanLine("P_HUMAN_BREAK_SHARE_BONUS_TREATY", false, false);
            mode = kTradeModeBreakShare;
            return;
        }
        // Items on both sides make a proposal and items from the human alone a gift. A cry for
        // help keeps its mode, since giving is the expected answer there, and the line is then
        // left unchanged.
        if (!offer.other.empty()) {
            mode = kTradeModeProposal;
        } else if (mode != kTradeModeCryForHelp) {
            mode = kTradeModeGift;
        }
        if (mode == kTradeModeProposal) {
            const float r = h->GetDiplomacyRatio(ai);
            const char* band = r >= 1.1f ? "HIGHDIP" : r <= 0.9f ? "LOWDIP" : "MIDDIP";
            if ((offerFlags & 0x10) != 0) {
                // Military rating weighs one and a half times as much as economic rating, and the
                // added 1.0 keeps the divisor above zero when both ratings are 0. With 40 and 20
                // against 10 and 4 the result is 80 / 20 = 4, the stronger line.
                const double p = (1.5 * h->GetMilitaryStrengthRating() + h->GetEconomicStrengthRating()) /
                                 (1.5 * ai->GetMilitaryStrengthRating() + ai->GetEconomicStrengthRating() + 1.0);
                const char* prefix = p > 3.0   ? "P_TRADE_PEACE_STRONGER_"
                                     : p < 0.4 ? "P_TRADE_PEACE_WEAKER_"
                                               : "P_TRADE_PEACE_EQUAL_";
                SetHumanLine(std::string(prefix) + band, false, false);
            } else {
                SetHumanLine(std::string("P_TRADE_") + band, true, true);
            }
        } else if (mode == kTradeModeGift) {
            SetHumanLine("P_GIVE_GIFT", true, false);
        }
        return;
    }
    if (!offer.other.empty()) {
        // Only the other side gives, so this is a demand. A relation of 6 or more makes it a
        // request; below that, a lead of more than 30 percent in score decides the tone: 140
        // against 100 is stronger, 130 still equal.
        const char* topic = ai->GetRelation(hs) >= 6              ? "B_ASK_FOR_SUPPLIES"
                            : static_cast<double>(sAi) * 1.3 < sH ? "B_DEMAND_STRONGER"
                            : static_cast<double>(sH) * 1.3 < sAi ? "B_DEMAND_WEAKER"
                                                                  : "B_DEMAND_EQUAL";
        SetHumanLine(topic, true, true);
        mode = kTradeModeDemand;
        return;
    }
    const int32_t relation = ai->GetRelation(hs);
    // From here both lists are empty, so the mode alone decides the line.
    switch (mode) {
    case kTradeModeWantsPeace:
        // SendOffer sets lastAnswer to 1 and OnLeave sets it to 2 before they come here.
        SetHumanLine(lastAnswer == 1 ? "P_ALIENWANTSPEACE_ACCEPT" : "P_ALIENWANTSPEACE_REJECT", false, false);
        break;
    case kTradeModeStarbaseConcern: {
        const float r = h->GetDiplomacyRatio(ai);
        if (r < 0.8f) {
            SetHumanLine(sH > sAi ? "P_REPLY_STARBASE_CONCERN_STRONGER_LOWDIP"
                                  : "P_REPLY_STARBASE_CONCERN_WEAKER_LOWDIP",
                         false, false);
        } else if (r > 1.4f) {
            SetHumanLine("P_REPLY_STARBASE_HIGHDIP", false, false);
        } else {
            SetHumanLine("P_REPLY_STARBASE_CONCERN", false, false);
        }
        break;
    }
    case kTradeModeTeamUp: {
        classGalaxy* galaxy = GetGalaxy();
        const int32_t leader = galaxy ? galaxy->GetLeadingCivilization() : -1;
        SetHumanLine(leader >= 0 && h->GetRelation(leader) >= 6 ? "P_REPLY_GAVE_INFO_ON_FRIEND" : "P_REPLY_GAVE_INFO",
                     false, false);
        break;
    }
    case kTradeModeCryForHelp:
        SetHumanLine(sAi >= 30 ? "P_REPLY_HELP" : "P_REPLY_HELP_LOST_CAUSE", false, false);
        break;
    case kTradeModeStarbaseRefused:
        SetHumanLine(relation > 5 ? "P_REJECTION_RELATIONS_OK" : "P_REJECTION_RELATIONS_LOW", false, false);
        break;
    case kTradeModeTributeRefused:
        lowerTopic = relation >= 5 ? "P_REJECTION_RELATIONS_OK" : "P_REJECTION_RELATIONS_LOW";
        lowerText = GetPhrase(lowerTopic, false);
        break;
    case kTradeModeAnswerAccepted:
        lowerTopic = h->GetRelation(ai->slotIndex) >= 6 ? "P_GROVEL_RELATIONS_OK" : "P_GROVEL_RELATIONS_LOW";
        lowerText = GetPhrase(lowerTopic, false);
        break;
    case kTradeModeGreeting:
        lowerTopic.clear();
        lowerText.clear();
        break;
    case kTradeModeGift:
        lowerTopic.clear();
        lowerText.clear();
        // A gift whose items have been taken back is no longer a gift, so the talk returns to the
        // greeting.
        mode = kTradeModeGreeting;
        break;
    default:
        lowerTopic = "Diplomacy:Human_Greeting";
        lowerText = GetPhrase(lowerTopic, false);
        break;
    }
}

// Refreshes both lines after the lists change. The first HumanSpeaks settles the mode that the
// branches test, and the second sets the player's line once the evaluation and the reply are done.
void CTradeNegotiation::UpdateOffer() {
    offerFlags = 0;
    HumanSpeaks();
    if (mode == kTradeModeCryForHelp) {
        SayOther("AI_CRY_FOR_HELP_UPDATE");
        lowerColour = TradeLineColour::Accept;
    } else if (mode == kTradeModeDemand || mode == kTradeModeGift) {
        SayOther("AI_TRADE_UPDATE_NO_EXCHANGE");
        lowerColour = TradeLineColour::Neutral;
    } else {
        const uint32_t verdict = EvaluateOffer(nullptr, nullptr, nullptr, true);
        if (verdict == kTradeAcceptable) {
            SayOther("AI_TRADE_UPDATE_POSITIVE");
            lowerColour = TradeLineColour::Accept;
        } else if (verdict == kTradeNothing) {
            SayOther("AI_TRADE_UPDATE_NO_EXCHANGE");
            lowerColour = TradeLineColour::Neutral;
        } else {
            // The reply in the current mode supplies the words for the refusal.
            OtherCivReplies();
            lowerColour = TradeLineColour::Reject;
        }
    }
    HumanSpeaks();
}

// The player's consent or a new offer. In the special modes the trade runs first, while the lists
// are still filled; a passing mode then selects the answering lines, and the mode goes to proposal
// at the end, because the replies and HumanSpeaks read it and may change it.
void CTradeNegotiation::SendOffer() {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    if (ai == nullptr || h == nullptr) {
        return;
    }
    const int32_t hs = h->slotIndex;
    switch (mode) {
    case kTradeModeTribute:
        ExecuteTrade();
        lastAnswer = 1;
        // Set just for the reply and the player's line that follow; both look up their text by
        // mode.
        mode = kTradeModeAnswerAccepted;
        OtherCivReplies();
        ++GiftCountFrom(*ai, hs);
        ai->RaiseRelation(hs);
        EmptyLists();
        HumanSpeaks();
        UnlockRaceButtons();
        mode = kTradeModeProposal;
        // The marker differs from the story kind here, and LogStory compares the marker alone when
        // it looks for a repetition.
        LogStory(kStoryPaysTribute, kMarkerPaysTribute);
        break;
    case kTradeModeWantsPeace:
        lastAnswer = 1;
        ExecuteTrade();
        UnlockRaceButtons();
        // The lists must be empty before HumanSpeaks. The treaty items would otherwise make it a
        // proposal, and the accepting line, which depends on the peace mode and lastAnswer, would
        // not be reached.
        EmptyLists();
        HumanSpeaks();
        mode = kTradeModeProposal;
        LogStory(kStoryAcceptsPeace, kStoryAcceptsPeace);
        break;
    case kTradeModeStarbaseThreat:
    case kTradeModeCulturalThreat:
        ExecuteTrade();
        lastAnswer = 1;
        mode = kTradeModeAnswerAccepted;
        OtherCivReplies();
        EmptyLists();
        HumanSpeaks();
        UnlockRaceButtons();
        mode = kTradeModeProposal;
        break;
    case kTradeModeTechExchange:
        ExecuteTrade();
        lastAnswer = 1;
        mode = kTradeModeGreeting;
        OtherCivReplies();
        EmptyLists();
        UnlockRaceButtons();
        mode = kTradeModeProposal;
        break;
    case kTradeModeSuckUp:
        ExecuteTrade();
        lastAnswer = 1;
        mode = kTradeModeGiftAccepted;
        HumanSpeaks();
        EmptyLists();
        UnlockRaceButtons();
        mode = kTradeModeProposal;
        break;
    case kTradeModeCryForHelp:
        ExecuteTrade();
        lastAnswer = 1;
        mode = kTradeModeHelpAgreed;
        // Comes after the trade but before EmptyLists, because the reply checks the human's list
        // to tell real help from none.
        OtherCivReplies();
        EmptyLists();
        UnlockRaceButtons();
        mode = kTradeModeProposal;
        LogStory(kStoryAgreesToHelp, kStoryAgreesToHelp);
        break;
    default:
        // Here the reply itself judges the offer and trades where it agrees, so the lists may be
        // cleared only afterwards.
        OtherCivReplies();
        EmptyLists();
        HumanSpeaks();
        break;
    }
}

// Leaving while a question is open counts as refusing it, with the close button too: the refusal
// is played out, the mode becomes proposal and no closing is requested. A further press of the
// button then reaches the default case and closes.
void CTradeNegotiation::OnLeave(bool closeButton) {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    if (ai == nullptr || h == nullptr) {
        closeRequested = closeButton;
        return;
    }
    const int32_t hs = h->slotIndex;
    if (!closeButton) {
        EmptyLists();
    }
    switch (mode) {
    case kTradeModeTribute:
        lastAnswer = 2;
        mode = kTradeModeTributeRefused;
        UnlockRaceButtons();
        OtherCivReplies();
        // The counterpart of SendOffer, which adds one to the same count when the tribute is paid.
        --GiftCountFrom(*ai, hs);
        EmptyLists();
        HumanSpeaks();
        mode = kTradeModeProposal;
        LogStory(kStoryRefusesTribute, kStoryRefusesTribute);
        break;
    case kTradeModeWantsPeace:
        // No reply is asked for here, so the refusal brings the player's line alone and changes no
        // relation.
        lastAnswer = 2;
        UnlockRaceButtons();
        EmptyLists();
        HumanSpeaks();
        mode = kTradeModeProposal;
        break;
    case kTradeModeTechExchange:
        // A refused exchange ends in a greeting; the starbase refusal's reply (a declaration of
        // war) answers a starbase threat only.
        mode = kTradeModeGreeting;
        lastAnswer = 2;
        UnlockRaceButtons();
        OtherCivReplies();
        EmptyLists();
        HumanSpeaks();
        mode = kTradeModeProposal;
        break;
    case kTradeModeStarbaseThreat:
    case kTradeModeCulturalThreat:
        // This mode's reply declares war on the human player, so refusing either starbase threat
        // leads straight to war.
        mode = kTradeModeStarbaseRefused;
        lastAnswer = 2;
        UnlockRaceButtons();
        OtherCivReplies();
        EmptyLists();
        HumanSpeaks();
        mode = kTradeModeProposal;
        break;
    case kTradeModeCryForHelp:
        lastAnswer = 2;
        // The reply names the strongest enemy and speaks the rejected line, without changing the
        // relation.
        mode = kTradeModeHelpRefused;
        UnlockRaceButtons();
        OtherCivReplies();
        EmptyLists();
        HumanSpeaks();
        mode = kTradeModeProposal;
        LogStory(kStoryRefusesHelp, kStoryRefusesHelp);
        break;
    case kTradeModeSuckUp:
        lastAnswer = 2;
        mode = kTradeModeGiftRefused;
        // The refusing line depends on the mode set just above, so it is chosen before the mode
        // returns to proposal.
        HumanSpeaks();
        EmptyLists();
        UnlockRaceButtons();
        mode = kTradeModeProposal;
        break;
    default:
        UnlockRaceButtons();
        // With no question open, the close button asks for the window to close and leaves the
        // lists as they are; otherwise the table is cleared and the talk goes on.
        if (closeButton) {
            closeRequested = true;
        } else {
            EmptyLists();
            HumanSpeaks();
        }
        break;
    }
}
