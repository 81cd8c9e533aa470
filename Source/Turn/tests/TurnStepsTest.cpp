// The end and start of the player's turn: ranks, the first turn's short path, law expiry, the
// autosave count-down, the per-civilization steps of the start of the turn and the clean-up of dead
// ships.
#include "Ships/StarShip.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/CouncilLaws.h"
#include "TestSupport/TurnTestFixture.h"
#include "Turn/StoryGenerator.h"

#include <tuple>
#include <vector>

TEST_F(TurnTest, EqualScoresShareARankAndOtherSlotsRankLast) {
    for (int32_t slot : {0, 1, 2}) {
        AddCiv(slot);
    }
    galaxy->UpdateCivRanks();
    for (int32_t slot : {0, 1, 2}) {
        EXPECT_GE(galaxy->GetCivRank(slot), 1u);
        EXPECT_LE(galaxy->GetCivRank(slot), 3u);
    }
    EXPECT_EQ(galaxy->GetCivRank(3), 0u) << "no civilization";
    EXPECT_EQ(galaxy->GetCivRank(13), 36u);
    EXPECT_EQ(galaxy->GetCivRank(-1), 36u);

    galaxy->colonies[0]->rating = 10;
    galaxy->colonies[1]->rating = 30;
    galaxy->colonies[2]->rating = 10;
    galaxy->RankColonies();
    EXPECT_EQ(galaxy->colonyRanks[1], 1);
    EXPECT_EQ(galaxy->colonyRanks[0], 2);
    EXPECT_EQ(galaxy->colonyRanks[2], 2) << "equal scores share the better rank";
    EXPECT_EQ(galaxy->colonyRanks[3], 0);
}

// A civilization's colonies ranked among themselves are its colony groups, which the computer
// players' planet look-ups by group read (before, every group was 0 and a look-up of any other group
// fell back to the most industrious colony).
TEST_F(TurnTest, RankingACivilizationsColoniesGivesThemTheirColonyGroups) {
    classCivilization* civ = AddCiv(0, 3);
    classCivilization* other = AddCiv(1);
    for (auto [id, rating, industry] : {std::tuple{0, 20, 5}, {1, 50, 1}, {2, 20, 9}, {3, 90, 0}}) {
        galaxy->colonies[static_cast<size_t>(id)]->rating = rating;
        galaxy->colonies[static_cast<size_t>(id)]->industry = industry;
    }
    civ->colonyGroups[3] = 7; // left from an earlier count
    galaxy->RankCivColonies(0);
    EXPECT_EQ(civ->colonyGroups[1], 1);
    EXPECT_EQ(civ->colonyGroups[0], 2);
    EXPECT_EQ(civ->colonyGroups[2], 2) << "equal ratings share a group";
    EXPECT_EQ(civ->colonyGroups[3], 0) << "another civilization's colony";
    EXPECT_EQ(other->colonyGroups[3], 0) << "counted with its own civilization";
    EXPECT_EQ(civ->FindPlanetInColonyGroup(1), galaxy->planets[1]);
    EXPECT_EQ(civ->FindPlanetInColonyGroup(2), galaxy->planets[0]) << "the first of the group";
    // A look-up of a group no colony has renumbers the groups from the ratings as they are now,
    // then gives the most industrious colony.
    galaxy->colonies[0]->rating = 99;
    EXPECT_EQ(civ->FindPlanetInColonyGroup(3), galaxy->planets[2]) << "none in the group: the most industrious";
    EXPECT_EQ(civ->colonyGroups[0], 1) << "renumbered";
    EXPECT_EQ(civ->colonyGroups[1], 2);
    EXPECT_EQ(civ->colonyGroups[2], 3);
    galaxy->RankCivColonies(1);
    EXPECT_EQ(other->colonyGroups[3], 1);
}

// The start of the turn measures each civilization's territory, which its tourism income reads.
TEST_F(TurnTest, TheStartOfTheTurnMeasuresTheTerritoryThatTourismReads) {
    classCivilization* civ = AddCiv(0);
    AddCiv(1);
    g_firstTurnPending = 0;
    GetGlobalSectorMapper()->GetZocMap().AddSource(10, 10, 0, 16.0f, 4.0f);
    const ZocTileCounts counts = CountZocTiles();
    ASSERT_GT(counts.owned[0] * 100 / counts.all, 0);
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(civ->territoryShare, counts.owned[0] * 100 / counts.all);
    EXPECT_EQ(galaxy->civs[1]->territoryShare, 0);
    EXPECT_GE(civ->CalcTourismIncome(), 2 * civ->territoryShare);
}

// Every 24 turns the start of the turn writes each civilization's status into the story; the
// civilization of slot 26 is told of only on the first turn.
TEST_F(TurnTest, TheStartOfTheTurnLogsTheCivilizationsStatusEvery24Turns) {
    AddCiv(0);
    AddCiv(3)->treasury = 321;
    AddCiv(26);
    g_firstTurnPending = 0;
    galaxy->storyGenerator = new CStoryGenerator();
    struct Case {
        int32_t turn;
        std::vector<int32_t> slots;
    };
    const Case cases[] = {{0, {0, 3, 26}}, {23, {}}, {24, {0, 3}}, {47, {}}, {48, {0, 3}}};
    for (const Case& c : cases) {
        galaxy->storyGenerator->Clear();
        galaxy->turn = c.turn;
        galaxy->BeginPlayerTurnChecks();
        std::vector<int32_t> slots;
        for (int32_t i = 0; i < galaxy->storyGenerator->GetEventCount(); ++i) {
            const CStoryEvent* event = galaxy->storyGenerator->GetEvent(i);
            if (event->GetStoryId() == 0) {
                slots.push_back(event->GetPlayer(0));
                EXPECT_EQ(event->GetTurn(), c.turn);
                if (c.turn == 0 && event->GetPlayer(0) == 3) {
                    EXPECT_EQ(event->GetNumber(4), 321) << "the treasury before the turn's steps";
                }
            }
        }
        EXPECT_EQ(slots, c.slots) << c.turn;
    }
    delete galaxy->storyGenerator;
    galaxy->storyGenerator = nullptr;
}

// Every fourth turn between the full status turns each civilization's short status goes into the
// story (slot 26's never), and every fourth turn after them the majors' colony rankings: the most
// and the least populous colony by name and population.
TEST_F(TurnTest, EveryFourthTurnTheStoryTakesTheShortStatusAndTheColonyRankings) {
    classCivilization* first = AddCiv(0, 3);
    first->shortEmpireName = "Vell";
    first->leaderGender = 2;
    AddCiv(3, 0);
    AddCiv(26);
    AddCiv(14);
    g_firstTurnPending = 0;
    galaxy->storyGenerator = new CStoryGenerator();
    const char* names[] = {"Aster", "Brume", "Cinder"};
    const uint32_t populations[] = {400, 900, 250};
    for (int32_t id = 0; id < 3; ++id) {
        galaxy->planets[static_cast<size_t>(id)]->SetName(names[id]);
    }
    struct Case {
        int32_t turn;
        std::vector<int32_t> status, shortStatus, rankings;
    };
    const Case cases[] = {
        {4, {}, {0, 3, 14}, {0, 3}}, {6, {}, {}, {}}, {24, {0, 3, 14}, {}, {0, 3}}, {44, {}, {0, 3, 14}, {0, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        first->treasury = 77; // the turn's economy moves it after the story is told
        for (int32_t id = 0; id < 3; ++id) {
            galaxy->colonies[static_cast<size_t>(id)]->population = populations[id];
        }
        galaxy->storyGenerator->Clear();
        galaxy->turn = c.turn;
        galaxy->BeginPlayerTurnChecks();
        std::vector<int32_t> status, shortStatus, rankings;
        for (int32_t i = 0; i < galaxy->storyGenerator->GetEventCount(); ++i) {
            const CStoryEvent* event = galaxy->storyGenerator->GetEvent(i);
            const int32_t slot = event->GetPlayer(0);
            switch (event->GetStoryId()) {
            case 0:
                status.push_back(slot);
                if (slot == 0) {
                    EXPECT_EQ(event->GetText(2), "Vell") << "the short name";
                    EXPECT_EQ(event->GetNumber(9), 2) << "the leader's gender";
                }
                break;
            case 120:
                shortStatus.push_back(slot);
                if (slot == 0) {
                    EXPECT_EQ(event->GetNumber(2), 77) << "the treasury";
                    EXPECT_EQ(event->GetNumberCount(), 4);
                }
                break;
            case 129:
                EXPECT_FALSE(status.empty() && shortStatus.empty()) << "after the status events";
                rankings.push_back(slot);
                if (slot == 0) {
                    EXPECT_EQ(event->GetText(0), "Brume");
                    EXPECT_EQ(event->GetNumber(0), 900);
                    EXPECT_EQ(event->GetText(1), "Cinder");
                    EXPECT_EQ(event->GetNumber(1), 250);
                } else {
                    EXPECT_EQ(event->GetTextCount(), 0) << "no colony to rank";
                }
                break;
            default:
                break;
            }
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(shortStatus, c.shortStatus);
        EXPECT_EQ(rankings, c.rankings);
    }
    delete galaxy->storyGenerator;
    galaxy->storyGenerator = nullptr;
}

TEST_F(TurnTest, TheFirstTurnTakesTheShortPath) {
    classCivilization* civ = AddCiv(0);
    // The enemies' might is summed on the first turn too (the warships read it before the planning).
    classCivilization* enemy = AddCiv(1);
    civ->relations[1] = enemy->relations[0] = 1;
    enemy->militaryMight = 40; // counted again after slot 0's sum
    galaxy->upLaws[kLawWarTariff][kLawStateWord] = 1;
    galaxy->upLaws[kLawWarTariff][kLawExpiryWord] = galaxy->year;
    galaxy->autosaveCountdown = 1;
    g_firstTurnPending = 1;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(galaxy->statisticsReady, 1);
    EXPECT_EQ(galaxy->upLaws[kLawWarTariff][kLawStateWord], 1) << "no law expires on the first turn";
    EXPECT_EQ(galaxy->autosaveCountdown, 1);
    EXPECT_EQ(civ->debtTurns, 0);
    EXPECT_EQ(civ->enemiesMight, 40);
}

TEST_F(TurnTest, LawsExpireInTheirYearAndTheAutosaveComesDue) {
    AddCiv(0);
    g_firstTurnPending = 0;
    galaxy->year = 2230;
    galaxy->upLaws[kLawWarTariff] = {};
    galaxy->upLaws[kLawWarTariff][kLawStateWord] = 1;
    galaxy->upLaws[kLawWarTariff][kLawExpiryWord] = 2230;
    galaxy->upLaws[kLawCouncilStipend][kLawStateWord] = 1;
    galaxy->upLaws[kLawCouncilStipend][kLawExpiryWord] = 2230;
    galaxy->autosaveInterval = 1;
    galaxy->autosaveCountdown = 1;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(galaxy->upLaws[kLawWarTariff][kLawStateWord], 0);
    EXPECT_EQ(galaxy->upLaws[kLawCouncilStipend][kLawStateWord], 1) << "the stipend ends only once its year is past";
    EXPECT_EQ(galaxy->autosaveDue, 1);
    EXPECT_EQ(galaxy->autosaveCountdown, 1);

    galaxy->year = 2231;
    galaxy->autosaveDue = 0;
    g_computerTestGame = true;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(galaxy->upLaws[kLawCouncilStipend][kLawStateWord], 0);
    EXPECT_EQ(galaxy->autosaveDue, 0) << "a game without a human player does not autosave";
}

TEST_F(TurnTest, ALawInForceByANonZeroStateExpiresInItsYear) {
    AddCiv(0);
    g_firstTurnPending = 0;
    galaxy->year = 2230;
    // The terror-star ban is in force while its state word is non-zero.
    galaxy->upLaws[kLawNoTerrorStars][kLawStateWord] = 2;
    galaxy->upLaws[kLawNoTerrorStars][kLawExpiryWord] = 2230;
    galaxy->upLaws[kLawNoTerrorStars][kLawValueWord] = 7;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(galaxy->upLaws[kLawNoTerrorStars][kLawStateWord], 0);
    EXPECT_EQ(galaxy->upLaws[kLawNoTerrorStars][kLawExpiryWord], 0);
    EXPECT_EQ(galaxy->upLaws[kLawNoTerrorStars][kLawValueWord], 0);
}

TEST_F(TurnTest, ADebtCounterBackInTheBlackDropsToTenThenByOne) {
    classCivilization* civ = AddCiv(0);
    g_firstTurnPending = 0;
    civ->debtTurns = 15;
    civ->treasury = 100000;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(civ->debtTurns, 10);
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(civ->debtTurns, 9);
}

// Technology effects held back (a traded technology, a colony with tiles to enhance) wait for the
// start of the turn: a computer player that came by the alignment technology that way chooses its
// alignment there, the human player chooses through its popup, and the flag is cleared either way.
TEST_F(TurnTest, TheStartOfTheTurnAppliesHeldBackTechnologyEffects) {
    classCivilization* human = AddCiv(0);
    classCivilization* computer = AddCiv(1);
    classCivilization* undecided = AddCiv(2);
    g_firstTurnPending = 0;
    galaxy->specialTechIds[0] = 2;
    for (classCivilization* civ : {human, computer}) {
        civ->alignmentScore = 70;
        civ->CompleteResearchOnTech(2, false, false, true);
        EXPECT_EQ(civ->techsChanged, 1);
        EXPECT_EQ(civ->alignmentKind, kAlignmentUndecided) << "held back with the other effects";
    }
    undecided->techsChanged = 1; // pending without the alignment technology
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(computer->alignmentKind, kAlignmentGood);
    EXPECT_TRUE(log.Contains("AI set alignment to Good"));
    EXPECT_EQ(human->alignmentKind, kAlignmentUndecided) << "the human player chooses in its own popup";
    EXPECT_EQ(undecided->alignmentKind, kAlignmentUndecided);
    for (classCivilization* civ : {human, computer, undecided}) {
        EXPECT_EQ(civ->techsChanged, 0);
    }
}

// The colony sums of the start of the turn: the colony count and the colonies' industry are counted
// afresh (a count left from before, here one colony too many, does not stay).
TEST_F(TurnTest, TheStartOfTheTurnCountsTheColoniesAndTheirIndustry) {
    classCivilization* civ = AddCiv(1, 3);
    g_firstTurnPending = 0;
    civ->colonyCount = 4;
    civ->industrySum = -1;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(civ->colonyCount, 3);
    int32_t industry = 0;
    for (int32_t id = 0; id < 3; ++id) {
        industry += galaxy->colonies[static_cast<size_t>(id)]->industry;
    }
    EXPECT_EQ(civ->industrySum, industry);
}

// The agents' action of the start of the turn: with the game's theft option on, a civilization with
// agents and effort enough on another steals one of its technologies; with it off nothing is taken.
TEST_F(TurnTest, AgentsStealATechnologyAtTheStartOfTheTurnOnlyWhenTheGameAllowsIt) {
    // Placed once: the option off takes nothing, so the thief starts the second pass as it began.
    classCivilization* thief = AddCiv(1);
    classCivilization* victim = AddCiv(2);
    for (int32_t id = 1; id < kTestTechs; ++id) {
        victim->CompleteResearchOnTech(id, false, false, false);
    }
    for (const int32_t option : {0, 1}) {
        galaxy->gameOptions[6] = option;
        g_firstTurnPending = 0;
        thief->agentsOn[2] = 3;
        int32_t known = 0;
        for (uint32_t turn = 0; turn < 200 && known == 0; ++turn) {
            SeedRuntimeRandom(turn + 1);
            thief->espionagePoints[2] = 1000000;
            galaxy->BeginPlayerTurnChecks();
            for (int32_t id = 1; id < kTestTechs; ++id) {
                known += thief->HasTech(id) ? 1 : 0;
            }
        }
        EXPECT_EQ(known, option) << "theft option " << option;
        EXPECT_EQ(thief->summaryRecords.techsStolen, option);
    }
}

TEST_F(TurnTest, AnUnhappyEmpireLosesItsRebelPlanetsToANewCivilization) {
    classCivilization* parent = AddCiv(1, 12);
    parent->raceID = 3;
    for (classColony* colony : galaxy->colonies) {
        if (colony != nullptr) {
            colony->approval = 0;
        }
    }
    int32_t happened = 0;
    for (uint32_t seed = 1; seed < 400 && happened == 0; ++seed) {
        SeedRuntimeRandom(seed);
        happened = galaxy->RunRebellionEvent();
    }
    ASSERT_EQ(happened, 1) << "at approval 0 the chance is 1 in 10 a call";
    classCivilization* rebels = galaxy->GetCivilizationByRace(21);
    ASSERT_NE(rebels, nullptr);
    EXPECT_EQ(rebels->civType, 1);
    EXPECT_EQ(rebels->treasury, 5000);
    EXPECT_EQ(parent->treasury, 10000);
    EXPECT_EQ(rebels->portrait, "gfx/race/Minor_Zeriru_Offshoot.png");
    int32_t taken = 0;
    for (int32_t id = 0; id < 12; ++id) {
        taken += galaxy->planets[static_cast<size_t>(id)]->GetOwner() == rebels->slotIndex ? 1 : 0;
    }
    EXPECT_GT(taken, 0);
    EXPECT_EQ(galaxy->planets[0]->GetOwner(), 1) << "the first planet examined never rebels";
}

// Each start of the turn ages the civilization's messages: one is shown for three starts, then its
// record is released and used again (before, the list only grew).
TEST_F(TurnTest, TheStartOfTheTurnReleasesMessagesShownForThreeTurns) {
    classCivilization* civ = AddCiv(0);
    g_firstTurnPending = 0;
    classCivMessage message;
    message.SetText("Colony founded");
    civ->PostMessage(message);
    for (int32_t start = 0; start < 3; ++start) {
        galaxy->BeginPlayerTurnChecks();
        EXPECT_EQ(civ->messageLogInUse, 1) << "start " << start;
    }
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(civ->messageLogInUse, 0);
    civ->PostMessage(message);
    EXPECT_EQ(civ->messageLog.size(), 1u) << "the released record is used again";
}

// The planet statistics of the start of the turn: the score counters grow from last turn's records
// (colonies, research, income, might), once a turn from the second on.
TEST_F(TurnTest, TheScoreCountersGrowFromLastTurnsRecordsAtTheStartOfTheTurn) {
    classCivilization* civ = AddCiv(1);
    g_firstTurnPending = 0;
    civ->intelligence = 50;
    galaxy->turn = 1;
    civ->history[2][0] = 5000;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_EQ(civ->scoreCounters, (std::array<int32_t, 4>{})) << "no score before the second turn";
    galaxy->turn = 5;
    for (int32_t table : {0, 1, 2, 3}) {
        civ->history[static_cast<size_t>(table)][4] = 4000;
    }
    galaxy->BeginPlayerTurnChecks();
    for (int32_t counter : civ->scoreCounters) {
        EXPECT_GT(counter, 0);
    }
    EXPECT_GE(civ->averageApprovalRunning, 0) << "seeded on its first use";
    const auto once = civ->scoreCounters;
    galaxy->BeginPlayerTurnChecks();
    EXPECT_GT(civ->scoreCounters[0], once[0]) << "counted on, never recounted";
}
