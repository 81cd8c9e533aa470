// Victory and the end of the game: which rule ends the game and how, the close of an ended game
// (its save, movie and screens), and the end of a game without a human player.
#include "TestSupport/TurnTestFixture.h"

namespace {
constexpr int32_t kVictoryTechId = 2;

class VictoryTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        galaxy->specialTechIds[1] = kVictoryTechId;
        galaxy->year = 2230;
        galaxy->turn = 150;
        human = AddCiv(0);
        rival = AddCiv(1);
    }
    void Knows(classCivilization* civ) { civ->techProgress[kVictoryTechId] = -1; }

    classCivilization* human = nullptr;
    classCivilization* rival = nullptr;
};
} // namespace

TEST_F(VictoryTest, EachRuleEndsTheGameWithItsMode) {
    struct Case {
        const char* name;
        void (*arrange)(classGalaxy&, classCivilization& human, classCivilization& rival);
        int32_t ended;
        int32_t mode;
        int32_t winner;
    };
    const Case cases[] = {
        {"nothing", [](classGalaxy&, classCivilization&, classCivilization&) {}, 0, 0, -1},
        {"rival researched the victory technology",
         [](classGalaxy&, classCivilization&, classCivilization& r) { r.techProgress[kVictoryTechId] = -1; }, 1, 7, 1},
        {"human researched it",
         [](classGalaxy&, classCivilization& h, classCivilization&) { h.techProgress[kVictoryTechId] = -1; }, 1, 2, -1},
        {"human eliminated", [](classGalaxy&, classCivilization& h, classCivilization&) { h.colonyCount = 0; }, 1, 3,
         -1},
        {"human retired", [](classGalaxy&, classCivilization& h, classCivilization&) { h.retired = 1; }, 1, 9, -1},
        {"terror star took the human",
         [](classGalaxy& g, classCivilization&, classCivilization&) { g.terrorStarLossFlag = 1; }, 1, 27, -1},
        {"human ascended", [](classGalaxy&, classCivilization& h, classCivilization&) { h.ascensionPoints = 1000; }, 1,
         28, -1},
        {"rival ascended", [](classGalaxy&, classCivilization&, classCivilization& r) { r.ascensionPoints = 1000; }, 1,
         29, -1},
        {"ascension one point short",
         [](classGalaxy&, classCivilization&, classCivilization& r) { r.ascensionPoints = 999; }, 0, 0, -1},
        {"rival eliminated", [](classGalaxy&, classCivilization&, classCivilization& r) { r.colonyCount = 0; }, 1, 1,
         -1},
        {"allied with every rival", [](classGalaxy&, classCivilization& h, classCivilization&) { h.relations[1] = 9; },
         1, 4, 0},
        {"alliance victory switched off",
         [](classGalaxy& g, classCivilization& h, classCivilization&) {
             h.relations[1] = 10;
             g.victorySwitches[2] = 0;
         },
         0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange(*galaxy, *human, *rival);
        EXPECT_EQ(galaxy->CheckVictory(), c.ended);
        EXPECT_EQ(galaxy->endMode, c.mode);
        EXPECT_EQ(galaxy->winnerSlot, c.winner);
    }
}

TEST_F(VictoryTest, WithoutAHumanCivilizationNothingEnds) {
    delete galaxy->civs[0];
    galaxy->civs[0] = nullptr;
    rival->colonyCount = 0;
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->endMode, 0);
}

TEST_F(VictoryTest, AComputerOutsideTheMajorsKnowingTheTechnologySwitchesResearchVictoryOff) {
    classCivilization* minor = AddCiv(20);
    Knows(minor);
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->aiTechWinAnnounced, 1);
    EXPECT_EQ(galaxy->victorySwitches[1], 0);
    EXPECT_EQ(hooks->CallsNamed("QueueMessageBoxAt").size(), 1u);
    Knows(human);
    EXPECT_EQ(galaxy->CheckVictory(), 0) << "research victory is off for the rest of the game";
    EXPECT_EQ(hooks->CallsNamed("QueueMessageBoxAt").size(), 1u) << "announced once";
}

TEST_F(VictoryTest, AHumanCultureLeadWinsAfterElevenMoreChecks) {
    human->cultureShare = 76;
    rival->relations[0] = 0;
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->cultureLeadAnnounced, 1);
    for (int32_t check = 1; check <= 10; ++check) {
        EXPECT_EQ(galaxy->CheckVictory(), 0) << check;
    }
    EXPECT_EQ(galaxy->CheckVictory(), 1);
    EXPECT_EQ(galaxy->endMode, 6);
    EXPECT_EQ(galaxy->winnerSlot, 0);

    TearDown();
    SetUp();
    human->cultureShare = 75;
    for (int32_t check = 0; check < 20; ++check) {
        EXPECT_EQ(galaxy->CheckVictory(), 0);
    }
    EXPECT_EQ(galaxy->cultureLeadAnnounced, 0) << "75 percent does not qualify";

    TearDown();
    SetUp();
    human->cultureShare = 90;
    human->relations[1] = 1;
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->cultureLeadAnnounced, 0) << "a civilization at war does not lead";
}

TEST_F(VictoryTest, AForcedEndClosesTheGameWithItsMovieAndScreens) {
    galaxy->turn = 10;
    EXPECT_EQ(galaxy->EndGame(1), 1);
    EXPECT_EQ(galaxy->endMode, 1);
    EXPECT_EQ(galaxy->turnPhase, 0);
    EXPECT_EQ(galaxy->integrityFlag, 1) << "a victory within twelve weeks is marked";
    EXPECT_TRUE(log.Contains("Won in 12 weeks or less. Cheater."));
    EXPECT_EQ(turnHooks.Count("QueueMoviePopup movies\\Victory_Military.bik"), 1);
    EXPECT_EQ(turnHooks.Count("QueueSummaryPopup"), 1);
    EXPECT_EQ(turnHooks.Count("QueueTitleScreen"), 1);
    EXPECT_EQ(turnHooks.Count("LeaveGame"), 1);
    EXPECT_FALSE(turnHooks.gameInProgress);

    const struct {
        uint32_t mode;
        const char* movie;
    } movies[] = {{3, "movies\\You_Lose.bik"}, {6, "movies\\Victory_Culture.bik"}, {13, "movies\\You_Lose.bik"}};
    for (const auto& m : movies) {
        turnHooks.calls.clear();
        galaxy->EndGame(m.mode);
        EXPECT_EQ(turnHooks.Count(std::string("QueueMoviePopup ") + m.movie), 1) << m.mode;
    }
}

TEST_F(VictoryTest, TheEndOfTheTurnWithNoVictoryLeavesTheGameRunning) {
    EXPECT_EQ(galaxy->EndGame(0), 0);
    EXPECT_EQ(galaxy->endMode, 0);
    EXPECT_TRUE(turnHooks.calls.empty());
}

TEST_F(VictoryTest, AGameWithoutAHumanPlayerEndsByItsOwnRules) {
    g_computerTestGame = true;
    g_currentPlayer = kMaxCivs;
    rival->colonyCount = 0;
    EXPECT_EQ(galaxy->EndGame(1), 0) << "the human player's end does nothing here";
    EXPECT_EQ(galaxy->endMode, 0);

    EXPECT_EQ(galaxy->CheckComputerTestEnd(), 1) << "one major civilization left";
    EXPECT_EQ(galaxy->endMode, kEndModeComputerTestConquest);
    EXPECT_EQ(galaxy->winnerSlot, 0);

    TearDown();
    SetUp();
    g_computerTestGame = true;
    g_currentPlayer = kMaxCivs;
    Knows(rival);
    EXPECT_EQ(galaxy->CheckComputerTestEnd(), 1);
    EXPECT_EQ(galaxy->endMode, kEndModeComputerTestResearch);
    EXPECT_EQ(galaxy->winnerSlot, 1);

    TearDown();
    SetUp();
    g_computerTestGame = true;
    g_currentPlayer = kMaxCivs;
    galaxy->computerTestTurnLimit = 200;
    galaxy->turn = 199;
    EXPECT_EQ(galaxy->CheckComputerTestEnd(), 0);
    galaxy->turn = 200;
    EXPECT_EQ(galaxy->CheckComputerTestEnd(), 1);
    EXPECT_EQ(galaxy->endMode, kEndModeComputerTestTurnLimit);
}
