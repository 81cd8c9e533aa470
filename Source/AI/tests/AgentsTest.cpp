// Espionage agents of the computer players: the tile search by bonus, placing an agent, and
// nullifying a foreign one.
#include "AI/AICivilizationGeneral.h"
#include "Civs/CivMessage.h"
#include "Planets/Agent.h"
#include "TestSupport/PlanetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a small espionage scene: civilization 3 as the spy with two agents, civilization
// 5 as the victim with three, and the victim's colony on planet 8 with one mine at tile (2, 1).
// The tests call the civilizations' agent methods directly and then read the outcome from the
// surface tile, both agent pools and the lists of placed and hostile agents. SetUp loads the
// improvement data before it makes the mine, because the mine is created by its name from that
// data.
class AgentsTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        // Industry is the mine's sole bonus, so a search for kind 8 finds its tile while one for
        // the economic kind 2 finds none.
        LoadImprovements(
            ImprovementXml("Mine", "<Cost>40</Cost><Industry>4</Industry><CanHaveAgents>1</CanHaveAgents>"));
        spy = AddCiv(3);
        spy->agentsAvailable = 2;
        victim = AddCiv(5);
        victim->agentsAvailable = 3;
        planet = AddSurfacePlanet(8, 12, 5);
        colony = galaxy->colonies[8];
        surface = CoreRef<CPlanetSurface>(planet->GetSurface());
        // Tile (2, 1) is plain, usable ground carrying the mine.
        surface->ClearDistrictBonus(2, 1);
        surface->SetTileLevel({2, 1}, 0);
        surface->SetTerrain(2, 1, kTerrainUsable);
        mine = Make("Mine");
        surface->SetImprovementAt({2, 1}, mine.Get(), kImprovementBuilt);
    }
    classCivilization* spy = nullptr;
    classCivilization* victim = nullptr;
    classPlanet* planet = nullptr;
    classColony* colony = nullptr;
    CoreRef<CPlanetSurface> surface;
    CoreRef<IPlanetImprovement> mine;
};

TEST_F(AgentsTest, TheBonusKindNamesThePropertyAndNoTileForEmptyKinds) {
    EXPECT_EQ(spy->FindImprovementTileByBonus(colony, 8, 0), std::make_pair(2, 1));
    for (uint32_t kind : {12u, 15u, 17u, 40u}) {
        EXPECT_EQ(spy->FindImprovementTileByBonus(colony, kind, 0), std::make_pair(-1, -1)) << kind;
    }
    EXPECT_EQ(spy->FindImprovementTileByBonus(colony, 2, 0), std::make_pair(-1, -1)); // no economic bonus here
    EXPECT_EQ(spy->FindImprovementTileByBonus(nullptr, 8, 0), std::make_pair(-1, -1));
}

TEST_F(AgentsTest, AnAgentIsPlacedAndTheHumanOwnerIsToldThenNullifiedAtTheCostOfTwoAgents) {
    // Makes the victim the human player, the case in which the owner gets a message about the
    // agent.
    g_currentPlayer = 5;
    spy->PlaceAgentOnColony(colony, 2, 1);
    EXPECT_TRUE(surface->HasAgent(2, 1));
    EXPECT_EQ(spy->agentsAvailable, 1);
    ASSERT_EQ(victim->hostileAgents.size(), 1u);
    bool told = false;
    for (const auto& message : victim->messageLog) {
        told = told || (message && message->inUse && message->type == 22);
    }
    EXPECT_TRUE(told);

    // The failed attempt comes first, while the pool is still 3, so the later drop to 1 is the
    // price of the one success.
    EXPECT_FALSE(victim->NullifyAgent(1, 1, 8)); // nothing there: no agent of the pool is spent
    EXPECT_EQ(victim->agentsAvailable, 3);
    EXPECT_TRUE(victim->NullifyAgent(2, 1, 8));
    EXPECT_FALSE(surface->HasAgent(2, 1));
    EXPECT_TRUE(victim->hostileAgents.empty());
    EXPECT_TRUE(spy->placedAgents.empty());
    EXPECT_EQ(victim->agentsAvailable, 1);
    EXPECT_EQ(spy->agentsAvailable, 1); // the agent is lost
}

TEST_F(AgentsTest, NoAgentGoesToAnOwnOrProtectedPlanetOrWithoutAPool) {
    // The victim holds three agents here, so its pool cannot be what stops the placement; owning
    // the planet is.
    victim->PlaceAgentOnColony(colony, 2, 1);
    EXPECT_FALSE(surface->HasAgent(2, 1));
    planet->SetCounterEspionage(1);
    spy->PlaceAgentOnColony(colony, 2, 1);
    EXPECT_FALSE(surface->HasAgent(2, 1));
    planet->SetCounterEspionage(0);
    spy->agentsAvailable = 0;
    spy->PlaceAgentOnColony(colony, 2, 1);
    EXPECT_FALSE(surface->HasAgent(2, 1));
    spy->agentsAvailable = 1;
    spy->PlaceAgentOnColony(colony, -1, 1);
    EXPECT_FALSE(surface->HasAgent(2, 1));
    // The same call now succeeds with a pool of 1, which also shows that the attempt at column -1
    // spent nothing.
    spy->PlaceAgentOnColony(colony, 2, 1);
    EXPECT_TRUE(surface->HasAgent(2, 1));
}

TEST_F(AgentsTest, WithoutAScenarioAnIntelligenceOfFiftyNeverSendsAgentsButStillClearsItsPlanets) {
    galaxy->turn = 200;
    victim->intelligence = 50;
    victim->relations[3] = 5;
    spy->relations[5] = 5;
    // A full pool keeps a lack of agents from explaining why none goes out.
    victim->agentsAvailable = 20;
    victim->planetCount = 1;
    spy->PlaceAgentOnColony(colony, 2, 1);
    ASSERT_TRUE(surface->HasAgent(2, 1));
    spy->militaryMight = 500;
    victim->militaryMight = 500;
    for (int32_t i = 0; i < 50; ++i) {
        victim->PlaceEspionageAgents();
    }
    EXPECT_FALSE(surface->HasAgent(2, 1)) << "the foreign agent is cleared";
    EXPECT_TRUE(victim->placedAgents.empty()) << "no agent goes out";
}

} // namespace
