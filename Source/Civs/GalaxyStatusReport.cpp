// The status report of every twelfth turn: an advisor's word on the empire's standing, trade,
// influence, rivals and wars, economy, government or research, filled with current figures.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Resource.h"
#include "Galaxy/StatusReportFlags.h"
#include "Rules/PoliticalParty.h"
#include "Rules/Tech.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char* kSection = "YearlyStatsWin";
constexpr const char* kPicture = "Gfx\\Message_RobotNeutral.png";
constexpr int32_t kStatusFirstYear = 2227;
// The per-turn history table of the population.
constexpr int32_t kPopulationHistory = 0;

// Looks the key up in the report window's section of the game texts; the keys used below pair a
// number with _Title or _Message.
std::string Text(const char* key) {
    return GameString(kSection, key);
}

// Takes the pattern from the game texts and fills it with the arguments by position, so a change
// to an argument list must go together with the text under that key. The temporary string behind
// c_str() lives until the whole return expression is done.
template <class... Args> std::string Format(const char* key, const Args&... args) {
    return FormatText(Text(key).c_str(), args...);
}

struct Report {
    int32_t advisor = 0;
    std::string title;
    std::string message;
};

// The figures of the player that several reports show.
struct PlayerFigures {
    // Null when g_currentPlayer has no civilization; the two ratings then stay 0, while
    // resourceShare is still counted.
    classCivilization* civ = nullptr;
    int32_t military = 0;
    int32_t economic = 0;
    int32_t resourceShare = 0;
};
} // namespace

// Gathers the player's figures, draws a report case, lets one branch fill in title and message,
// and queues one popup at the end. Several cases show an introductory text first and figures on
// later visits; the status report flags remember which introductions were given, while a late year
// or a high setupLevel skips some of them.
void classGalaxy::ShowYearlyStatus() {
    // Held by reference because the branches below set flags that the next call has to find; a
    // copy would repeat the introductions.
    StatusReportFlags& flags = ReportFlags();
    Report report;
    // The advisor kept by the branches that do not name their own, such as the rival, empire and
    // government reports.
    report.advisor = RuntimeRand() % 7;
    PlayerFigures player;
    player.civ = GetCivilization(g_currentPlayer);
    if (player.civ != nullptr) {
        player.military = player.civ->GetMilitaryStrengthRating();
        player.economic = player.civ->GetEconomicStrengthRating();
    }
    int32_t visible = 0;
    int32_t owned = 0;
    // Bounded by both the count and the array size, so a count above kMaxResources cannot index
    // past the array.
    for (int32_t i = 0; i < resourceCount && i < kMaxResources; ++i) {
        classResource* resource = resources[static_cast<size_t>(i)];
        // Resources hidden from the player count neither as visible nor as owned, so the share
        // reveals nothing about undiscovered ones.
        if (resource != nullptr && !resource->IsHidden(g_currentPlayer)) {
            ++visible;
            owned += resource->GetOwner() == g_currentPlayer ? 1 : 0;
        }
    }
    // Whole percent, rounded down: 3 owned of 8 visible gives 300 / 8 = 37. With nothing visible
    // the share is 0 instead of a division by zero.
    player.resourceShare = visible > 0 ? owned * 100 / visible : 0;
    DebugMessage("Yearly Status Dialog");

    const int32_t reportCase = DrawReportCase();
    classCivilization* civ = player.civ;
    // Copied with an empty fallback so that the two lambdas can be built, and the empire report
    // filled in, without a civilization.
    const std::string name = civ ? civ->displayName : std::string();
    const std::string leader = civ ? civ->raceLeader : std::string();
    // Fills title and message only and leaves the advisor alone, so a caller can set one before or
    // after. Shared by case 0 and by case 5 when the population has not grown.
    auto standing = [&](const char* log) {
        DebugMessage(log);
        report.title = Text("9_Title");
        report.message = Format("9_Message", name, name, player.military, player.economic, player.resourceShare);
    };
    // The log line, unless the rival report already wrote why it gave way to this report.
    auto empire = [&](const char* log) {
        if (log != nullptr) {
            DebugMessage(log);
        }
        // Stays empty without a civilization; each figure in the message below has its own
        // fallback too, which lets this report stand in when the player is missing.
        std::string alignment;
        if (civ) {
            civ->GetAlignmentWord(alignment);
        }
        report.title = Text("29_Title");
        report.message = Format("29_Message", alignment, player.military, player.economic, civ ? civ->planetCount : 0,
                                leader, civ ? civ->GetAverageApproval() : 0, civ ? civ->GetForeignRouteValue() : 0);
    };

    // Catching the missing player here is what allows the branches for the other cases to use civ
    // without a test. A new case that needs no player must be excepted here as case 3 is.
    if (civ == nullptr && reportCase != 3) {
        // Case 4 reports on the player, which is missing; the other reports (the standard one too)
        // read the player's own figures, so without its civilization they give the empire report as
        // well. Case 3 reports on a random rival and needs no player.
        empire("Yearly Status Dialog 3a");
    } else if (reportCase == 0) {
        // The introduction appears once at most, and only before 2227; from that year on the
        // figures are shown even if it was never given.
        if (year > kStatusFirstYear - 1 || flags.standing) {
            standing("Yearly Status Dialog 0a");
            // Replaces the earlier draw, narrowing the choice from seven advisors to three.
            report.advisor = RuntimeRand() % 3;
        } else {
            DebugMessage("Yearly Status Dialog 0");
            report.title = Text("1_Title");
            report.message = Text("1_Message");
            report.advisor = 3;
        }
        flags.standing = 1;
    } else if (reportCase == 1) {
        report.advisor = 8;
        // Read before the branches, but it matters only once the introduction has been given: a
        // total of 0 then leads to the report without figures.
        const int32_t total = SumTradeIncome();
        if (!flags.trade) {
            DebugMessage("Yearly Status Dialog 1");
            report.title = Text("14_Title");
            report.message = Text("14_Message");
            flags.trade = 1;
        } else if (total != 0) {
            const int32_t own = civ->GetOwnRouteValue();
            const int32_t foreign = civ->GetForeignRouteValue();
            const int32_t share = civ->GetTradeShare();
            // The draw is made only when foreign exceeds own. With own 50 and foreign 80, one
            // remainder in five reports the gap of 30; otherwise the next two reports compete.
            if (own < foreign && RuntimeRand() % 5 == 1) {
                DebugMessage("Yearly Status Dialog 1b");
                report.title = Text("16_Title");
                report.message = Format("16_Message", share, foreign - own);
            } else if (share < 41 || RuntimeRand() % 5 < 3) {
                DebugMessage("Yearly Status Dialog 1d");
                std::string list;
                for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
                    classCivilization* other = civs[static_cast<size_t>(slot)];
                    if (other != nullptr && other != civ) {
                        // One line for each other major civilization, with the player's route
                        // value to it first and its value back second. Dead ones are not filtered
                        // out here.
                        list += FormatText("%s:  %d / %d\n", other->displayName, civ->GetRouteValueTo(slot),
                                           other->GetRouteValueTo(civ->slotIndex));
                    }
                }
                report.title = Format("38_Title", name);
                report.message = FormatText("%s\n\n%s", Text("38_Message"), list);
            } else {
                DebugMessage("Yearly Status Dialog 1c");
                report.title = Format("17_Title", name);
                // The gap is shown without its sign, because own may lie on either side of foreign
                // when this branch is reached.
                report.message = Format("17_Message", share, std::abs(foreign - own), leader);
            }
        } else {
            DebugMessage("Yearly Status Dialog 1d");
            report.title = Text("18_Title");
            report.message = Text("18_Message");
        }
    } else if (reportCase == 2) {
        report.advisor = 4;
        // Three stages: the first introduction, then a second one, then the figures. A setupLevel
        // of 70 or more, or a year from 2227 on, goes directly to the figures; the second
        // introduction is also dropped from 2195 on.
        if (flags.influenceA || setupLevel > 69 || year > kStatusFirstYear - 1) {
            if (!flags.influenceB && setupLevel < 70 && year < 2195) {
                DebugMessage("Yearly Status Dialog 2b");
                report.title = Text("19_Title");
                report.message = Text("19_Message");
                flags.influenceB = 1;
            } else {
                DebugMessage("Yearly Status Dialog 2c");
                int32_t total = 0;
                for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
                    classCivilization* other = civs[static_cast<size_t>(slot)];
                    // Dead civilizations are left out of the total, so the percentages relate to
                    // those still in play.
                    if (other != nullptr && !other->IsDead()) {
                        total += other->CalcInfluence();
                    }
                }
                report.title = Text("20_Title");
                // The lower bound of 1 keeps the division valid when nobody has influence. An
                // influence of 30 in a total of 120 gives 25.
                report.message = Format("20_Message", civ->CalcInfluence() * 100 / std::max(total, 1));
            }
        } else {
            DebugMessage("Yearly Status Dialog 2a");
            report.title = Text("15_Title");
            report.message = Text("15_Message");
        }
        flags.influenceA = 1;
    } else if (reportCase == 3 || reportCase == 4) {
        // Case 3 offers a randomly drawn slot, which may be empty, and case 4 offers the player.
        // Either is only a first candidate, since the callee may draw another.
        if (!ShowRivalReport(reportCase == 3 ? civs[static_cast<size_t>(RuntimeRand() % kMaxMajorCivs)] : civ,
                             report.title, report.message)) {
            // The callee has already logged why it found no subject, hence no log line here.
            empire(nullptr);
        }
    } else if (reportCase == 5) {
        report.advisor = 3;
        const int32_t income = civ->CalcGrossIncome(0);
        const int32_t maintenance = civ->CalcShipMaintenance();
        if (!flags.economy && year < kStatusFirstYear) {
            DebugMessage("Yearly Status Dialog 5a");
            report.title = Text("8_Title");
            report.message = Text("8_Message");
            flags.economy = 1;
        } else if (RuntimeRand() % 50 > 20 && civ->leaseObligations * 100 / (income + 1) > 25) {
            DebugMessage("Yearly Status Dialog 5b");
            report.title = Text("10_Title");
            report.message = Format("10_Message", civ->leaseObligations * 100 / (income + 1));
        } else if (maintenance * 100 / (income + 1) < 41) {
            const int32_t* history = civ->GetHistoryTable(kPopulationHistory);
            const double now = history ? history[std::min(turn, 9999)] / 1000.0 : 0.0;
            // Compares with eleven turns earlier: on turn 30 the entry of turn 19. Before turn 13
            // the earlier value counts as 0, so any population now reads as growth.
            const double then = history && turn >= 13 ? history[turn - 11] / 1000.0 : 0.0;
            if (now > then) {
                DebugMessage("Yearly Status Dialog 5d");
                report.title = Text("6_Title");
                report.message = Format("6_Message", now, then, now - then);
            } else {
                standing("Yearly Status Dialog 5e");
            }
        } else {
            DebugMessage("Yearly Status Dialog 5c");
            report.title = Text("11_Title");
            report.message = Format("11_Message", maintenance, civ->CalcTaxIncome());
        }
    } else if (reportCase == 6) {
        const int32_t approval = civ->GetAverageApproval();
        const classPoliticalPartyType* party = FindPoliticalParty(civ->politicalPartyID);
        const std::string partyName = party ? party->displayName : std::string();
        // Once the introduction is over, approval splits the reports at 50: below it, government 0
        // has its own text and every other government shares the last one; at 50 or above all
        // governments get the same text.
        if (year > kStatusFirstYear - 1 || flags.government) {
            if (civ->government == 0 && approval < 50) {
                DebugMessage("Yearly Status Dialog 6b");
                report.title = Text("31_Title");
                report.message = Format("31_Message", leader, approval, leader);
            } else if ((civ->government != 0 && approval > 49) || (civ->government == 0 && approval >= 50)) {
                DebugMessage("Yearly Status Dialog 6d");
                report.title = Text("13_Title");
                report.message = Format("13_Message", leader, approval, name, partyName);
            } else {
                DebugMessage("Yearly Status Dialog 6c");
                report.title = Text("30_Title");
                report.message = Format("30_Message", leader, approval, leader, partyName);
            }
        } else {
            DebugMessage("Yearly Status Dialog 6a");
            report.title = Text("32_Title");
            report.message = Format("32_Message", partyName);
            flags.government = 1;
        }
    } else if (reportCase == 7 || reportCase == 8) {
        const bool seen = year > kStatusFirstYear - 1 || setupLevel > 69;
        const int32_t share = civ->GetResearchShare();
        if (flags.researchA || seen) {
            if (flags.researchB || seen) {
                // A share of 10 or more always gets the full comparison. A lower share gets it for
                // remainders 0 to 50 and the text about the low share for 51 to 99.
                if (share > 9 || RuntimeRand() % 100 < 51) {
                    DebugMessage("Yearly Status Dialog 8d");
                    report.title = Text("35_Title");
                    report.message = Format("35_Message", civ->GetRelativeTechScore(), share);
                } else {
                    DebugMessage("Yearly Status Dialog 8c");
                    report.title = Text("5_Title");
                    report.message = Format("5_Message", share);
                }
            } else {
                DebugMessage("Yearly Status Dialog 8b");
                report.title = Text("34_Title");
                report.message = Text("34_Message");
                flags.researchB = 1;
            }
        } else {
            DebugMessage("Yearly Status Dialog 8");
            report.title = Text("33_Title");
            report.message = Text("33_Message");
            flags.researchA = 1;
        }
    } else {
        DebugMessage("Yearly Status Dialog default");
        // Has to run before totalPopulation is read for the share below.
        UpdateTotalPopulation();
        const int32_t population = civ->GetPopulation();
        // The division is done in integers before the cast, so the share is a whole percent held
        // in a double: 1 of 3 gives 33.0.
        const double populationShare = static_cast<double>(population * 100 / std::max(totalPopulation, 1));
        const int32_t* history = civ->GetHistoryTable(kPopulationHistory);
        const int32_t earlier = turn < 12 ? turn + 1 : turn - 11;
        const double change =
            history ? (history[std::min(turn, 9999)] - history[std::clamp(earlier, 0, 9999)]) / 1000.0 : 0.0;
        report.title = Text("37_Title");
        report.message =
            Format("37_Message", populationShare, civ->GetResearchShare(), player.military, civ->GetRelativeTechScore(),
                   player.economic, civ->CalcShipMaintenance() * 100 / (civ->CalcGrossIncome(0) + 1), change,
                   civ->GetAverageApproval());
    }
    // Every branch ends here, so each must leave a title and a message in the report.
    PopupHooks().QueueAdvisorPopup(report.advisor, report.title, report.message, kPicture);
}

// Chooses a civilization k, then a text by how its might compares with enemiesMight and by whether
// k or its strongest enemy is the player. Returns false, with title and message untouched, when no
// living civilization was found.
bool classGalaxy::ShowRivalReport(classCivilization* rival, std::string& title, std::string& message) {
    DebugMessage("Yearly Status Dialog 3");
    classCivilization* player = GetCivilization(g_currentPlayer);
    classCivilization* k = rival;
    // A candidate with enemiesMight under 20 is swapped for one random draw that is not held to
    // that limit. So the peaceful reports below, for values under 6, are reached only through this
    // second draw, which may also land on the player.
    if (k == nullptr || k->IsDead() || k->enemiesMight < 20) {
        k = civs[static_cast<size_t>(RuntimeRand() % kMaxMajorCivs)];
    }
    if (k == nullptr || k->IsDead()) {
        DebugMessage(k == nullptr ? "Yearly Status Dialog 3a" : "Yearly Status Dialog 3o");
        return false;
    }
    const int32_t kRatings = k->GetMilitaryStrengthRating() + k->GetEconomicStrengthRating();
    if (k->enemiesMight < 6) {
        const classTech* research = GetTech(k->currentResearch, false);
        // k is not null here, so a missing player simply never matches and the texts about others
        // are used.
        if (k == player) {
            DebugMessage("Yearly Status Dialog 3l");
            title = Text("27_Title");
            message = Text("27_Message");
        } else if (research != nullptr && RuntimeRand() % 100 <= 30) {
            DebugMessage("Yearly Status Dialog 3n");
            message = Format("28_Message", k->displayName, research->displayName);
            title = Format("28_Title", k->displayName);
        } else {
            DebugMessage("Yearly Status Dialog 3m");
            title = Text("36_Title");
            message = Format("36_Message", k->displayName, k->GetTechScore(), player ? player->GetTechScore() : 0,
                             k->GetAverageApproval(), k->GetMilitaryStrengthRating());
        }
        return true;
    }
    const int32_t enemySlot = k->FindStrongestEnemy();
    // A negative slot means no enemy was found, which gets its own report although enemiesMight is
    // 6 or more.
    classCivilization* e = enemySlot >= 0 ? civs[static_cast<size_t>(enemySlot)] : nullptr;
    if (e == nullptr) {
        DebugMessage("Yearly Status Dialog 3b");
        title = Text("22_Title");
        message = Format("22_Message", k->displayName);
        return true;
    }
    const int32_t eRatings = e->GetMilitaryStrengthRating() + e->GetEconomicStrengthRating();
    const int32_t kMight = k->CalcMilitaryMight();
    // Only a strictly smaller might counts as outmatched; a tie goes to the reports of the
    // stronger side below.
    if (kMight < k->enemiesMight) {
        if (k == player) {
            // The player is outmatched in might, but the combined ratings against the strongest
            // enemy decide the tone. Equal ratings take the second text.
            if (eRatings < kRatings) {
                DebugMessage("Yearly Status Dialog 3c");
                title = Text("21_Title");
                message = Format("21_Message", kMight, k->enemiesMight);
            } else {
                DebugMessage("Yearly Status Dialog 3d");
                title = Text("4_Title");
                message = Format("4_Message", e->displayName, e->displayName, eRatings, kRatings);
            }
        } else if (e->CalcMilitaryMight() >= kMight) {
            DebugMessage("Yearly Status Dialog 3g");
            title = Text("2_Title");
            message = Format("2_Message", k->displayName, e->displayName, e->displayName, k->displayName);
        } else if (k->GetMilitaryStrengthRating() > 120) {
            DebugMessage("Yearly Status Dialog 3e");
            title = Text("23_Title");
            message = Format("23_Message", k->displayName, k->displayName);
        } else {
            DebugMessage("Yearly Status Dialog 3f");
            message = Format("24_Message", k->displayName, k->displayName);
            title = Format("24_Title", k->displayName);
        }
        return true;
    }
    // From here k at least equals its enemies, and the text depends on whether the player is k,
    // the strongest enemy or neither.
    if (k == player) {
        DebugMessage("Yearly Status Dialog 3i");
        title = Text("3_Title");
        message = Format("3_Message", e->displayName, e->displayName, kRatings, eRatings);
    } else if (e == player) {
        DebugMessage("Yearly Status Dialog 3j");
        title = Format("25_Title", k->displayName, e->displayName);
        message = Format("25_Message", k->displayName, k->displayName, kRatings, eRatings);
    } else {
        DebugMessage("Yearly Status Dialog 3k");
        message = Format("26_Message", k->displayName, e->displayName, e->displayName);
        title = Format("26_Title", k->displayName);
    }
    return true;
}
