// How civilizations stand against each other: scores, ranks and ratings, the galaxy's ability
// bonuses and statistic counters, and the per-sector exploration and influence.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Galaxy/StatusReportFlags.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

namespace {
class StandingsTest : public MapTest {
protected:
    classCivilization* AddCivilization(int32_t slot, int32_t might = 0, int32_t income = 0) {
        auto* civ = new classCivilization;
        civ->slotIndex = slot;
        civ->militaryMight = might;
        civ->grossIncome = income;
        galaxy->civs[static_cast<size_t>(slot)] = civ;
        return civ;
    }
};
} // namespace

TEST_F(StandingsTest, ScoresGrowWithTheComponentsAndTheHumansEndMode) {
    classCivilization* civ = AddCivilization(0);
    civ->scoreCounters = {400, 300, 200, 100};
    galaxy->turn = 9;
    g_currentPlayer = 1;
    EXPECT_EQ(galaxy->CalcScore(0, 1, nullptr), 10000) << "not the current player: no factor";
    g_currentPlayer = 0;
    struct Case {
        int32_t endMode;
        int32_t score;
    };
    for (const Case& c : {Case{1, 35000}, Case{3, 2500}, Case{0, 5000}, Case{31, 10000}, Case{12, 25000},
                          Case{2, 14500}, Case{40, 2500}}) {
        EXPECT_EQ(galaxy->CalcScore(0, c.endMode, nullptr), c.score) << c.endMode;
    }
    // The cap applies before the end mode's factor.
    civ->scoreCounters = {100000000, 0, 0, 0};
    EXPECT_EQ(galaxy->CalcScore(0, 1, nullptr), 3500000);
    EXPECT_EQ(galaxy->CalcScore(7, 1, nullptr), 0) << "no civilization";
}

TEST_F(StandingsTest, RanksLeadersAndRatingsAsThePlayerSeesThem) {
    AddCivilization(0, 50, 100);
    AddCivilization(1, 80, 40);
    AddCivilization(2, 80, 10);
    AddCivilization(3, 20, 500)->dead = 1;
    int32_t living = 0;
    EXPECT_EQ(galaxy->GetPowerRank(1, living), 1);
    EXPECT_EQ(living, 3);
    EXPECT_EQ(galaxy->GetPowerRank(2, living), 1) << "equal might shares the rank";
    EXPECT_EQ(galaxy->GetPowerRank(0, living), 3) << "after all strictly greater";
    EXPECT_EQ(galaxy->GetPowerRank(3, living), 4) << "a dead civilization counts as 0";

    // The viewer met nobody: it is rated 5, every other rated civilization 0.
    g_currentPlayer = 0;
    galaxy->RateMilitaryStrength(kMaxMajorCivs);
    EXPECT_EQ(galaxy->civs[0]->militaryRating, 5);
    EXPECT_EQ(galaxy->civs[1]->militaryRating, 0);
    EXPECT_EQ(galaxy->civs[3]->militaryRating, 0);
    // Having met them: the maximum 5, the minimum 1, the middle 3.
    galaxy->civs[0]->relations[1] = 5;
    galaxy->civs[0]->relations[2] = 5;
    galaxy->civs[2]->grossIncome = 60;
    galaxy->RateEconomicStrength(kMaxMajorCivs);
    EXPECT_EQ(galaxy->civs[0]->economicRating, 5);
    EXPECT_EQ(galaxy->civs[1]->economicRating, 1);
    EXPECT_EQ(galaxy->civs[2]->economicRating, 3);

    EXPECT_EQ(galaxy->GetLeadingCivilization(), 0);
    EXPECT_EQ(galaxy->FindStrongestRival(0), 2) << "the larger economy";
    galaxy->civs[1]->dead = 1;
    galaxy->civs[2]->dead = 1;
    EXPECT_EQ(galaxy->FindStrongestRival(0), -1);

    galaxy->civs[1]->dead = 0;
    galaxy->civs[2]->dead = 0;
    galaxy->civs[1]->relations[0] = 5;
    galaxy->civs[2]->relations[0] = 5;
    galaxy->civs[1]->statistics[4] = 9;
    galaxy->civs[2]->statistics[4] = 9;
    EXPECT_EQ(galaxy->FindBestContactFor(0, 4), 2) << "the last one wins a tie";
    EXPECT_EQ(galaxy->FindBestContactFor(5, 4), -1);
}

TEST_F(StandingsTest, AbilityBonusesAndStatisticCounters) {
    galaxy->abilityBonus[37] = 4;
    EXPECT_EQ(galaxy->GetAbilityBonus(37), 4);
    EXPECT_EQ(galaxy->GetAbilityBonus(38), 0);
    EXPECT_TRUE(log.Contains("ASSERT ERROR in file Source/galaxy at line 23460."));
    EXPECT_EQ(galaxy->GetAbilityBonus(-1), 0);

    classCivilization* civ = AddCivilization(4);
    struct Case {
        int32_t kind;
        int32_t amount;
    };
    for (const Case& c : {Case{10, 2}, Case{11, 1}, Case{20, 5}, Case{21, 3}, Case{23, 7}, Case{12, 99}}) {
        galaxy->AddCivilizationStat(4, c.kind, c.amount);
    }
    galaxy->AddCivilizationStat(5, 10, 1);
    EXPECT_EQ(civ->summaryRecords.techsResearched, 2);
    EXPECT_EQ(civ->summaryRecords.techsStolen, 1);
    EXPECT_EQ(civ->summaryRecords.enemyShipsDestroyed, 5);
    EXPECT_EQ(civ->summaryRecords.ownShipsDestroyed, 3);
    EXPECT_EQ(civ->summaryRecords.soldiersKilled, 7);
}

TEST_F(StandingsTest, SectorsAreExploredBorderedAndDominated) {
    // A 3 x 3 map with its centre explored by the current player's sensors.
    mapper->GetSensorGrid().AddSensorSource(22, 22, 1.0f);
    galaxy->RefreshSectors();
    const int32_t expected[3][3] = {{0, 3, 0}, {3, 1, 3}, {0, 3, 0}};
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            EXPECT_EQ(galaxy->sectorExplored[x][y], expected[x][y]) << x << "," << y;
            EXPECT_EQ(galaxy->sectorDominantCiv[x][y], -1) << "no influence anywhere";
        }
    }
    // Border sectors do not make their own neighbours borders, on later passes either.
    galaxy->MarkBorderSectors();
    EXPECT_EQ(galaxy->sectorExplored[0][0], 0);

    // With influence the largest value of at least 30 dominates; the first wins a tie.
    galaxy->sectorInfluence[1][2][4] = 29;
    EXPECT_EQ(galaxy->GetSectorDominantCiv(1, 2), -1);
    galaxy->sectorInfluence[1][2][5] = 40;
    galaxy->sectorInfluence[1][2][7] = 40;
    EXPECT_EQ(galaxy->GetSectorDominantCiv(1, 2), 5);

    // Civilizations have no sector influence of their own: owners stay as they are.
    AddCivilization(2);
    galaxy->sectorOwner[0][0] = -1;
    galaxy->sectorInfluence[0][0][2] = 50;
    galaxy->UpdateSectorInfluence(0, 0);
    EXPECT_EQ(galaxy->sectorInfluence[0][0][2], 0);
    EXPECT_EQ(galaxy->sectorOwner[0][0], -1);
}

TEST_F(StandingsTest, TheFirstReportIsTheStandingAndNoCaseComesTwiceRunning) {
    galaxy->year = 2227;
    EXPECT_EQ(galaxy->DrawReportCase(), 0) << "the first report of the first year is the standing report";
    // The case is forced while no standing report was shown; a second 0 in a row is a repeat.
    EXPECT_EQ(galaxy->DrawReportCase(), 100);
    galaxy->year = 2230;
    int32_t previous = 100;
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t drawn = galaxy->DrawReportCase();
        EXPECT_TRUE(drawn == 100 || (drawn >= 0 && drawn < 10)) << drawn;
        if (drawn != 100) {
            EXPECT_NE(drawn, previous);
        }
        previous = drawn;
    }
}

namespace {
// A seed whose draws, after the advisor's, give the report case.
uint32_t SeedForReportCase(int32_t reportCase) {
    for (uint32_t seed = 1;; ++seed) {
        RuntimeRandom draws(seed);
        draws.Next();
        if (draws.Next() % 10 == reportCase) {
            return seed;
        }
    }
}

// How many log lines end with the text.
int32_t LinesEndingWith(const LogCapture& log, const std::string& text) {
    int32_t count = 0;
    for (const std::string& line : log.Lines()) {
        count += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
    }
    return count;
}
} // namespace

TEST_F(StandingsTest, WithoutThePlayersCivilizationOnlyTheRivalReportLooksForARival) {
    GameStrings().SetString("YearlyStatsWin", "29_Title", "Empire");
    galaxy->year = 2230;
    g_currentPlayer = 20;
    struct Case {
        int32_t reportCase;
        int32_t rivalReports;
    };
    // Case 3 reports on a random rival and finds none; case 4 and the others report on the missing
    // player: the empire report without a search. Each writes why once.
    for (const Case& c : {Case{3, 1}, Case{4, 0}, Case{0, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.reportCase);
        ResetStatusReportFlags();
        ReportFlags().standing = 1;
        SeedRuntimeRandom(SeedForReportCase(c.reportCase));
        const size_t before = hooks.CallsNamed("QueueAdvisorPopup").size();
        const size_t linesBefore = log.Lines().size();
        galaxy->ShowYearlyStatus();
        ASSERT_EQ(ReportFlags().lastCase, c.reportCase);
        std::vector<std::string> lines = log.Lines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
        int32_t rivalSearches = 0;
        int32_t noRival = 0;
        for (const std::string& line : lines) {
            rivalSearches += line.ends_with("Yearly Status Dialog 3");
            noRival += line.ends_with("Yearly Status Dialog 3a");
        }
        EXPECT_EQ(rivalSearches, c.rivalReports);
        EXPECT_EQ(noRival, 1);
        const auto popups = hooks.CallsNamed("QueueAdvisorPopup");
        ASSERT_EQ(popups.size(), before + 1);
        EXPECT_EQ(popups.back().text.substr(0, 7), "Empire|");
    }
}

TEST_F(StandingsTest, ADeadRivalIsLoggedOnceBeforeTheEmpireReport) {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        AddCivilization(slot)->dead = 1;
    }
    g_currentPlayer = 0;
    galaxy->year = 2230;
    ResetStatusReportFlags();
    ReportFlags().standing = 1;
    SeedRuntimeRandom(SeedForReportCase(4));
    galaxy->ShowYearlyStatus();
    EXPECT_EQ(LinesEndingWith(log, "Yearly Status Dialog 3o"), 1);
    EXPECT_EQ(LinesEndingWith(log, "Yearly Status Dialog 3a"), 0);
    EXPECT_EQ(hooks.CallsNamed("QueueAdvisorPopup").size(), 1u);
}
