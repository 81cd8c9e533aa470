// Victory and the end of the game: which rule ends the game and how, the close of an ended game
// (its save, movie and screens), and the end of a game without a human player.
#include "Core/ModelServices.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ScenarioRules.h"
#include "Turn/StoryGenerator.h"
#include "TestSupport/TurnTestFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
constexpr int32_t kVictoryTechId = 2;

class VictoryTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        // Slot 1 of specialTechIds names the technology that wins by research; the rules compare
        // each civilization's progress on this id.
        galaxy->specialTechIds[1] = kVictoryTechId;
        galaxy->year = 2230;
        // Turn 150 keeps these games clear of the twelve-week mark that a very early victory
        // receives; the test of that mark lowers the turn itself.
        galaxy->turn = 150;
        human = AddCiv(0);
        rival = AddCiv(1);
    }
    // A progress of -1 marks a technology as known.
    void Knows(classCivilization* civ) { civ->techProgress[kVictoryTechId] = -1; }

    classCivilization* human = nullptr;
    classCivilization* rival = nullptr;
};
} // namespace

TEST_F(VictoryTest, EachRuleEndsTheGameWithItsMode) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each changes
        // only the objects it is handed.
        void (*arrange)(classGalaxy&, classCivilization& human, classCivilization& rival);
        int32_t ended;
        int32_t mode;
        int32_t winner;
    };
    // With a single rival, eliminating or allying with that one civilization already meets the
    // rule for all rivals. The winner slot is set only for the rival's research win (1) and the
    // alliance win (0); the other endings leave it at -1, the human's research and ascension wins
    // included.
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
             // Relation 10 is above the 9 that wins in the row before, yet the game goes on
             // because switch 2 is off.
             h.relations[1] = 10;
             g.victorySwitches[2] = 0;
         },
         0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckVictory leaves its end mode, winner and switches in the galaxy, so each row needs a
        // new one. The first TearDown pairs with the framework's SetUp, and the framework's final
        // TearDown pairs with the last SetUp here.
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
    // The slot must be cleared after the delete, or the galaxy would keep a dangling pointer. The
    // fixture's human pointer refers to the same freed object and must not be used from here on.
    galaxy->civs[0] = nullptr;
    // With a human in the game this would be the conquest ending, mode 1; without one the check
    // returns 0 and sets no mode.
    rival->colonyCount = 0;
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->endMode, 0);
}

TEST_F(VictoryTest, AComputerOutsideTheMajorsKnowingTheTechnologySwitchesResearchVictoryOff) {
    // Slot 20 lies outside the major civilizations. A major rival with the same knowledge ends the
    // game with mode 7, as the table above shows.
    classCivilization* minor = AddCiv(20);
    Knows(minor);
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->aiTechWinAnnounced, 1);
    EXPECT_EQ(galaxy->victorySwitches[1], 0);
    EXPECT_EQ(hooks->CallsNamed("QueueMessageBoxAt").size(), 1u);
    // The human now meets the research rule, which would normally end the game with mode 2, but
    // the switch cleared by the earlier check keeps it from counting.
    Knows(human);
    EXPECT_EQ(galaxy->CheckVictory(), 0) << "research victory is off for the rest of the game";
    EXPECT_EQ(hooks->CallsNamed("QueueMessageBoxAt").size(), 1u) << "announced once";
}

TEST_F(VictoryTest, AHumanCultureLeadWinsAfterElevenMoreChecks) {
    // A share of 76 is the lowest whole percentage that leads; 75 is tried further down and does
    // not.
    human->territoryShare = 76;
    rival->relations[0] = 0;
    // The first check only announces the lead. Ten further checks still return 0 and the eleventh
    // wins, so the win comes on the twelfth call in all.
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->cultureLeadAnnounced, 1);
    for (int32_t check = 1; check <= 10; ++check) {
        EXPECT_EQ(galaxy->CheckVictory(), 0) << check;
    }
    EXPECT_EQ(galaxy->CheckVictory(), 1);
    EXPECT_EQ(galaxy->endMode, 6);
    EXPECT_EQ(galaxy->winnerSlot, 0);

    // The announcement and the countdown live in the galaxy, so the next share has to start on a
    // new one.
    TearDown();
    SetUp();
    human->territoryShare = 75;
    // Twenty checks are more than the twelve a real lead needs, so a late win at 75 percent would
    // show up.
    for (int32_t check = 0; check < 20; ++check) {
        EXPECT_EQ(galaxy->CheckVictory(), 0);
    }
    EXPECT_EQ(galaxy->cultureLeadAnnounced, 0) << "75 percent does not qualify";

    TearDown();
    SetUp();
    human->territoryShare = 90;
    // Relation 1 is war; it blocks the lead although 90 is well above the required share.
    human->relations[1] = 1;
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->cultureLeadAnnounced, 0) << "a civilization at war does not lead";
}

TEST_F(VictoryTest, AForcedEndClosesTheGameWithItsMovieAndScreens) {
    // Turn 10 falls inside the twelve weeks that set the mark and write the log line.
    galaxy->turn = 10;
    EXPECT_EQ(galaxy->EndGame(1), 1);
    EXPECT_EQ(galaxy->endMode, 1);
    EXPECT_EQ(galaxy->turnPhase, 0);
    EXPECT_EQ(galaxy->invalidDataFlag, 1) << "a victory within twelve weeks is marked";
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
        // The hook calls pile up over the whole test, so they are cleared before each ending to
        // count only its own movie.
        turnHooks.calls.clear();
        // EndGame goes by the mode it is given, even on a galaxy that has already ended. Mode 13
        // plays the defeat movie here because no scenario is running; under a scenario it does
        // not.
        galaxy->EndGame(m.mode);
        EXPECT_EQ(turnHooks.Count(std::string("QueueMoviePopup ") + m.movie), 1) << m.mode;
    }
}

// A game's own ending is told in its story: one event of the ending's story for the human player,
// then the final log and epic. End mode 8 ends the game without any of them.
TEST_F(VictoryTest, EveryEndingButModeEightAddsItsStoryEvent) {
    // Several endings share a story: losses 3, 9 and 27 tell 110, the rival's wins 7 and 29 tell
    // 111, and conquest shares 107 with mode 30. A story id of -1 marks the ending that adds no
    // event.
    const struct {
        uint32_t mode;
        int32_t storyId;
    } cases[] = {{1, 107}, {30, 107}, {2, 108}, {28, 108}, {4, 109},  {6, 106},
                 {7, 111}, {29, 111}, {3, 110}, {9, 110},  {27, 110}, {8, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto* story = new CStoryGenerator;
        // Each row gets its own generator, so the single event counted below can only come from
        // this ending.
        galaxy->storyGenerator = story;
        galaxy->turn = 100;
        turnHooks.calls.clear();
        ASSERT_EQ(galaxy->EndGame(c.mode), 1);
        if (c.storyId < 0) {
            EXPECT_EQ(story->GetEventCount(), 0);
            EXPECT_EQ(story->GetEpicText(), "");
        } else {
            ASSERT_EQ(story->GetEventCount(), 1);
            EXPECT_EQ(story->GetEvent(0)->GetStoryId(), c.storyId);
            // Player 0 of the event must be the human player's slot, whichever ending is told.
            EXPECT_EQ(story->GetEvent(0)->GetPlayer(0), g_currentPlayer);
        }
        // Counted for every row, mode 8 included: the summary appears even when no story is told.
        EXPECT_EQ(turnHooks.Count("QueueSummaryPopup"), 1);
        // The galaxy holds a raw pointer, so it is detached before the delete; otherwise it would
        // point to freed memory until the next row or the teardown.
        galaxy->storyGenerator = nullptr;
        delete story;
    }
}

// Retiring ends the game there and then, in the middle of the player's turn: the end waits for
// the computer players' pass still running, then closes the game as the end of a turn would.
TEST_F(VictoryTest, RetiringEndsTheGameAtOnceOnceTheWorkersPassHasEnded) {
    galaxy->turnPhase = 0;
    // A zero aiDone means that the computer players' pass is still running, which is what Retire
    // has to wait for.
    galaxy->aiDone = 0;
    std::atomic<bool> passEnded{false};
    std::thread pass([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The order matters: passEnded is set before aiDone releases the waiting Retire. The other
        // way round, Retire could return before passEnded was set and the test would fail although
        // the wait had worked.
        passEnded = true;
        galaxy->aiDone = 1;
    });
    human->Retire();
    // Read before the join, because after it the flag would be true whether or not Retire had
    // waited.
    const bool endedAfterThePass = passEnded.load();
    // A std::thread destroyed while still joinable terminates the program, so the join has to come
    // before the test returns.
    pass.join();
    EXPECT_TRUE(endedAfterThePass) << "the game was closed while the pass still ran";
    EXPECT_EQ(human->retired, 1);
    EXPECT_EQ(galaxy->endMode, 9);
    EXPECT_TRUE(galaxy->IsGameOver());
    EXPECT_EQ(turnHooks.Count("QueueMoviePopup movies\\You_Lose.bik"), 1);
    EXPECT_EQ(turnHooks.Count("QueueSummaryPopup"), 1);
    EXPECT_EQ(turnHooks.Count("LeaveGame"), 1);
    EXPECT_FALSE(turnHooks.gameInProgress);
}

TEST_F(VictoryTest, TheEndOfTheTurnWithNoVictoryLeavesTheGameRunning) {
    // Mode 0 means that nobody has won: EndGame returns 0 and reaches no hook, so no screen is
    // queued and the game is not left.
    EXPECT_EQ(galaxy->EndGame(0), 0);
    EXPECT_EQ(galaxy->endMode, 0);
    EXPECT_TRUE(turnHooks.calls.empty());
}

TEST_F(VictoryTest, AGameWithoutAHumanPlayerEndsByItsOwnRules) {
    g_computerTestGame = true;
    // kMaxCivs is one past the last slot, so no civilization is the human player's.
    g_currentPlayer = kMaxCivs;
    rival->colonyCount = 0;
    EXPECT_EQ(galaxy->EndGame(1), 0) << "the human player's end does nothing here";
    EXPECT_EQ(galaxy->endMode, 0);

    // The rival has no colonies left, so the only major civilization standing is the one in slot
    // 0, which becomes the winner.
    EXPECT_EQ(galaxy->CheckComputerTestEnd(), 1) << "one major civilization left";
    EXPECT_EQ(galaxy->endMode, kEndModeComputerTestConquest);
    EXPECT_EQ(galaxy->winnerSlot, 0);

    TearDown();
    SetUp();
    // Set again after the rebuild, so that this part does not depend on what the fixture does with
    // these globals.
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
    // The limit is inclusive: turn 199 of 200 plays on, and turn 200 ends the game.
    galaxy->turn = 199;
    EXPECT_EQ(galaxy->CheckComputerTestEnd(), 0);
    galaxy->turn = 200;
    EXPECT_EQ(galaxy->CheckComputerTestEnd(), 1);
    EXPECT_EQ(galaxy->endMode, kEndModeComputerTestTurnLimit);
}

namespace {
// A scenario whose met condition the test sets, reached through a link that leaves the
// civilizations to the model's own link.
class ConditionScenario : public IScenarioRules {
public:
    bool met = false;
    int32_t kind = 0;
    int32_t outcome = 0;
    std::string endingMovie;

    // These answers are fixed, so that only the fields above vary from one test to another.
    void PrepareForNewGame() override {}
    void LoadTexts(const char*) override {}
    void PrepareKind5Events() override {}
    bool DisablesRange() override { return false; }
    bool DisablesMinorRaces() override { return false; }
    bool DisablesEspionage() override { return false; }
    std::string GetConversationFile() override { return {}; }
    int32_t GetRelation(int32_t, int32_t) override { return 5; }
    int32_t GetKeshVarinSlot() override { return 13; }
    int32_t GetUniverseValue(int32_t) override { return 50; }
    int32_t GetVictoryRule(int32_t) override { return 1; }
    bool IsRaceActive(int32_t) override { return true; }
    std::vector<std::string> GetStartingTechs() override { return {}; }
    std::vector<std::string> GetRestrictedTechs() override { return {}; }
    std::string GetEndingMovie() override { return endingMovie; }
    // The kind and outcome are written even when nothing is met, so a caller must go by the
    // returned value before using them.
    bool FindMetCondition(classGalaxy&, int32_t& metKind, int32_t& metOutcome) override {
        metKind = kind;
        metOutcome = outcome;
        return met;
    }
};

class ScenarioLink : public IRulesModelLink {
public:
    // Only a reference is kept, so the scenario must outlive the link; the tests declare it first
    // for that reason.
    explicit ScenarioLink(ConditionScenario& scenario) : m_scenario(scenario) {}
    ICivilizationRules* CivilizationRules(classCivilization* civ) override {
        return DefaultRulesModelLink().CivilizationRules(civ);
    }
    classCivilization* NewCivilization(int32_t personality, int32_t raceId, int32_t slot) override {
        return DefaultRulesModelLink().NewCivilization(personality, raceId, slot);
    }
    // The argument is ignored and never dereferenced, which is what lets the tests put a pointer
    // to something else into galaxy->scenario.
    IScenarioRules* ScenarioRules(CScenario*) override { return &m_scenario; }

private:
    ConditionScenario& m_scenario;
};
} // namespace

TEST_F(VictoryTest, AScenarioConditionEndsTheGameByItsKindAndOutcome) {
    ConditionScenario scenario;
    ScenarioLink link(scenario);
    // Starts from the fixture's services and replaces the rules link alone. As locals are
    // destroyed in reverse order, the scoped services go before the link they point to.
    ModelServices services = Services();
    services.rulesLink = &link;
    ScopedModelServices scoped(services);
    // Only the link reads the pointer: any non-null value stands for the running scenario.
    galaxy->scenario = reinterpret_cast<CScenario*>(&scenario);

    struct Case {
        bool met;
        int32_t kind;
        int32_t outcome;
        int32_t retired;
        int32_t ended;
        int32_t mode;
        int32_t winner;
    };
    // For the conditions that count, the mode is 11 + 2 * kind + outcome: kind 7 with outcome 1
    // gives 26, and kind 3 with outcome 0 gives 17. Outcome 1 is the player's win and sets winner
    // slot 0. A met condition comes before retirement, so the retired row with kind 3 ends with 17
    // and not 13. Kind 8 with outcome 1 would compute to 28, the mode of the human's ascension,
    // and must be ignored.
    const Case cases[] = {
        {false, 0, 0, 0, 0, 0, -1},
        {true, 0, 0, 0, 1, 11, -1},
        {true, 0, 1, 0, 1, 12, 0},
        {true, 7, 1, 0, 1, 26, 0},
        {true, 3, 0, 1, 1, 17, -1},
        {false, 0, 0, 1, 1, 13, -1},
        // An outcome or kind no end mode describes is ignored: the game goes on (or ends as a
        // retirement when the player retired) instead of ending with no end mode.
        {true, 2, 5, 0, 0, 0, -1},
        {true, 8, 1, 0, 0, 0, -1},
        {true, 2, 5, 1, 1, 13, -1},
    };
    for (const Case& c : cases) {
        scenario.met = c.met;
        scenario.kind = c.kind;
        scenario.outcome = c.outcome;
        human->retired = c.retired;
        // Only the end mode is reset between rows. The winner slot is not, so the row after mode
        // 26 also shows that CheckVictory itself puts the slot back to -1.
        galaxy->endMode = 0;
        EXPECT_EQ(galaxy->CheckVictory(), c.ended) << c.kind << "/" << c.outcome << "/" << c.retired;
        EXPECT_EQ(galaxy->endMode, c.mode) << c.kind << "/" << c.outcome << "/" << c.retired;
        EXPECT_EQ(galaxy->winnerSlot, c.winner) << c.kind << "/" << c.outcome << "/" << c.retired;
    }
    // The pointer does not lead to a real CScenario, so it is removed before the fixture tears the
    // galaxy down.
    galaxy->scenario = nullptr;
}

// A scenario's end plays the scenario's own movie, and only for the player who won it; no story of
// the game's own victories is told, and the report of the game is written before the title screen.
TEST_F(VictoryTest, AScenarioEndsWithItsOwnMovieForTheWinnerOnly) {
    ConditionScenario scenario;
    scenario.endingMovie = "movies\\Scenario_Won.bik";
    ScenarioLink link(scenario);
    ModelServices services = Services();
    services.rulesLink = &link;
    ScopedModelServices scoped(services);
    galaxy->scenario = reinterpret_cast<CScenario*>(&scenario);
    // Modes 12 and 26 are wins (outcome 1); 11 and 25 are losses and 13 is a retirement, so those
    // three play no movie at all.
    const struct {
        uint32_t mode;
        int32_t movies;
    } cases[] = {{12, 1}, {26, 1}, {11, 0}, {25, 0}, {13, 0}};
    for (const auto& c : cases) {
        turnHooks.calls.clear();
        ASSERT_EQ(galaxy->EndGame(c.mode), 1);
        EXPECT_EQ(turnHooks.Count("QueueMoviePopup movies\\Scenario_Won.bik"), c.movies) << c.mode;
        EXPECT_EQ(turnHooks.Count("QueueMoviePopup movies\\You_Lose.bik"), 0)
            << "a won scenario is no defeat: " << c.mode;
        EXPECT_EQ(turnHooks.Count("QueueSummaryPopup"), 1) << c.mode;
        EXPECT_EQ(turnHooks.Count("WriteGameReport"), 1) << c.mode;
    }
    scenario.endingMovie.clear();
    turnHooks.calls.clear();
    galaxy->EndGame(12);
    for (const std::string& call : turnHooks.calls) {
        // rfind with position 0 can match only at the start of the call, so a result of 0 would
        // mean that some movie was queued, whatever its name.
        EXPECT_NE(call.rfind("QueueMoviePopup", 0), 0u) << "a scenario without a movie of its own plays none";
    }
    galaxy->scenario = nullptr;

    // A game's own end writes its report too.
    turnHooks.calls.clear();
    // With the scenario pointer cleared, this is an ordinary conquest ending, which also goes on
    // to the title screen.
    galaxy->EndGame(1);
    EXPECT_EQ(turnHooks.Count("WriteGameReport"), 1);
    EXPECT_EQ(turnHooks.Count("QueueTitleScreen"), 1);
}

// The end of a campaign's mission hands the mission over with its result and score; the next
// screens follow from the result and whether the campaign is over.
TEST_F(VictoryTest, ACampaignMissionsEndHandsTheMissionOver) {
    ConditionScenario scenario;
    ScenarioLink link(scenario);
    ModelServices services = Services();
    services.rulesLink = &link;
    ScopedModelServices scoped(services);
    galaxy->scenario = reinterpret_cast<CScenario*>(&scenario);
    // Only the hooks read the campaign: any non-null value stands for the running one.
    galaxy->campaign = reinterpret_cast<CCampaign*>(&link);
    // A failed ASSERT returns from the test at once, so a destructor clears both pointers on every
    // way out. Declared last of the helpers, it runs while the link and services still exist and
    // before the fixture's teardown.
    struct StandInsGo {
        classGalaxy* galaxy;
        ~StandInsGo() {
            galaxy->campaign = nullptr;
            galaxy->scenario = nullptr;
        }
    } standInsGo{galaxy.get()};

    // The next screen depends on both flags: a win with missions left leads to the mission
    // screens, a loss to the campaign screen, and a finished campaign to the credits.
    const struct {
        uint32_t mode;
        bool finished;
        bool won;
        const char* next;
    } cases[] = {
        {12, false, true, "QueueMissionScreens"},
        {11, false, false, "QueueCampaignScreen"},
        {14, true, true, "QueueCredits"},
    };
    for (const auto& c : cases) {
        turnHooks.calls.clear();
        turnHooks.campaignHandOffs.clear();
        // The hook reports this value as the campaign's state, so it has to be set before EndGame
        // picks the next screen.
        turnHooks.campaignFinished = c.finished;
        ASSERT_EQ(galaxy->EndGame(c.mode), 1);
        // An ASSERT, because the checks below index the first hand-off and would read past an
        // empty list.
        ASSERT_EQ(turnHooks.campaignHandOffs.size(), 1u) << c.mode;
        EXPECT_EQ(turnHooks.campaignHandOffs[0].first, c.won) << c.mode;
        // The score handed over must equal slot 0's score for this same end mode, so it is worked
        // out again here with the mode passed in.
        EXPECT_EQ(turnHooks.campaignHandOffs[0].second, galaxy->CalcScore(0, static_cast<int32_t>(c.mode), nullptr))
            << c.mode;
        EXPECT_EQ(turnHooks.Count("QueueSummaryPopup"), 1) << c.mode;
        EXPECT_EQ(turnHooks.Count(c.next), 1) << c.mode;
        // Unlike a single scenario or an ordinary game, a mission does not lead back to the title
        // screen.
        EXPECT_EQ(turnHooks.Count("QueueTitleScreen"), 0) << c.mode;
    }
}
