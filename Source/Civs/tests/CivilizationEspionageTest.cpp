// Espionage: the spending cap, agents, intelligence levels and the theft of technologies.
#include "TestSupport/CivTestSupport.h"

#include "Foundation/RuntimeRandom.h"
#include "Rules/SuperAbilities.h"

// Checks how agents placed on a civilization raise the spy's intelligence level turn by turn, how
// spending and agent counts are limited, and when a theft of technology is tried at all. The tests
// set agents and points directly and then call the per-turn methods in a loop.
TEST_F(CivTest, IntelligenceLevelsRiseWithPlacedAgents) {
    classCivilization& spy = Civ(0);
    Civ(5, "Ostrakai");
    spy.agentsOn[5] = 2;
    std::vector<int32_t> levels;
    for (int32_t turn = 1; turn <= 8; ++turn) {
        spy.UpdateIntelligence(5);
        levels.push_back(spy.GetEspionageLevel(5));
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 1, 2})) << "level 1 after 3 turns, 2 after 8";
    EXPECT_EQ(hooks.CallsNamed("QueueEventMessage").size(), 2u) << "the human player hears of each new level";

    spy.espionageLevel[20] = 3;
    spy.espionageLevel[23] = 3;
    // Both slots store level 3, but slot 20 reads as 0: the getter filters unwatched minor races
    // whatever is stored.
    EXPECT_EQ(spy.GetEspionageLevel(20), 0);
    EXPECT_EQ(spy.GetEspionageLevel(23), 3);
    spy.agentsOn[20] = 5;
    spy.UpdateIntelligence(20);
    EXPECT_EQ(spy.intelligencePoints[20], 0) << "minor races other than the watched slot are not spied on";
}

TEST_F(CivTest, SpendingCapAndAgents) {
    classCivilization& civ = Civ(1);
    civ.SetEspionageSpending(40);
    // Spending above the cap is cut to 25, or to 35 with the spy ability.
    EXPECT_EQ(civ.GetEspionageSpending(), 25);
    civ.superAbility = kSuperAbilitySpy;
    civ.SetEspionageSpending(40);
    EXPECT_EQ(civ.GetEspionageSpending(), 35);

    civ.AddEspionageAgents(-1, true);
    EXPECT_EQ(civ.agentsAvailable, 0);
    civ.AddEspionageAgents(2, true);
    EXPECT_EQ(civ.agentsTrained, 2);
    // Removing more agents than are placed stops at 0.
    civ.AddAgentsOn(3, -5);
    EXPECT_EQ(civ.agentsOn[3], 0);
    civ.AddAgentsOn(3, 2);
    civ.AddAgentsOn(3, -1);
    EXPECT_EQ(civ.agentsOn[3], 1);
    EXPECT_EQ(civ.GetAgentsOn(36), 0);
}

TEST_F(CivTest, TheftNeedsEnoughEffort) {
    galaxy->gameOptions[6] = 1;
    classCivilization& thief = Civ(1);
    Civ(2);
    thief.agentsOn[2] = 1;
    thief.espionagePoints[2] = 1000;
    SeedRuntimeRandom(5);
    // Theft involves chance, so many seeded turns are run to show that none succeeds.
    for (int32_t turn = 0; turn < 200; ++turn) {
        thief.TryStealTech();
    }
    EXPECT_EQ(thief.summaryRecords.techsStolen, 0) << "below 1190 points no theft is tried";
}
