// The human player's forces as a computer civilization sees them: the threat assessment and the
// trespass check over ships and starbases inside its zone of control.
#include "AITestSupport.h"

#include "Ships/Starbase.h"

namespace {

class HumanForcesTest : public AITest {
protected:
    // Civilization 1 (computer) holds two planets around (10, 10) and the zone there; the human
    // player (slot 0) lives far away at (40, 40). Both measure territory from their capitals.
    classCivilization& Setup(int32_t intelligence = 50) {
        classCivilization& human = Civ(0);
        classCivilization& civ = AICiv(1, kPersonalityGeneral, intelligence);
        Meet(civ, human, 5);
        human.civType = 0;
        civ.civType = 0;
        civ.capitalPlanet = &ColonyAt(1, 1, 10, 10);
        ColonyAt(2, 1, 12, 10);
        human.capitalPlanet = &ColonyAt(3, 0, 40, 40);
        civ.planetCount = 2;
        human.planetCount = 1;
        civ.militaryMight = 100;
        human.militaryMight = 100;
        GetGlobalSectorMapper()->GetZocMap().AddSource(10, 10, 1, 16.0f, 8.0f);
        return civ;
    }
    size_t Greetings() { return hooks.CallsNamed("QueueAlienGreeting").size(); }

    // Three troop ships next to the planets of a civilization twice as mighty as the human.
    void TroopShipsCloseBy(int32_t intelligence) {
        if (galaxy->civs[1] == nullptr) {
            Setup(intelligence);
            for (int32_t i = 0; i < 3; ++i) {
                ShipAt(0, 0, 11, 10 + i, kShipAbilityTroops);
            }
        }
        classCivilization& civ = *galaxy->civs[1];
        civ.intelligence = intelligence;
        civ.militaryMight = 200;
        civ.trespassCount[0] = 0;
        civ.trespassWarningYear = 0;
        civ.pendingWar[0] = 0;
        galaxy->year = 2240;
        const size_t before = Greetings();
        civ.CheckTrespassers();
        // close = 3: + 10 (close >= planets / 2 and the stronger might) + 1 (close > 2).
        EXPECT_EQ(civ.trespassCount[0], 0);
        EXPECT_EQ(civ.trespassWarningYear, 2240);
        const size_t said = intelligence < 80 ? 1u : 0u;
        EXPECT_EQ(Greetings(), before + said);
        EXPECT_EQ(civ.pendingWar[0], intelligence < 80 ? 0 : 7);
        // Warned this year: the count grows again, nothing more is said.
        civ.CheckTrespassers();
        EXPECT_EQ(civ.trespassCount[0], 11);
        EXPECT_EQ(Greetings(), before + said);
    }
};

TEST_F(HumanForcesTest, AnInvaderInsideTheZoneNextToAPlanetRaisesTheThreat) {
    classCivilization& civ = Setup();
    ASSERT_EQ(galaxy->GetZocOwner(11, 11), 1);
    ShipAt(0, 0, 11, 11, kShipAbilityTroops); // A = 6, B = 6
    const int32_t n = galaxy->sectorsAcross;
    // A >= P, B >= 0.8 P, 1.25 x might above the human's with B, A >= P again, A > n / 2, A > n.
    const int32_t full = -(4 + (6 > n / 2) + (6 > n));
    struct Case {
        int32_t intelligence;
        int32_t relation;
        int32_t expected;
        int32_t threat;
    };
    for (const Case& c : {Case{50, 5, full / 2, 45}, Case{60, 5, full, 45},
                          Case{60, 7, full < -6 ? full * 6 / 10 : full, 45}, Case{19, 5, 0, 0}}) {
        civ.intelligence = c.intelligence;
        Meet(civ, *galaxy->civs[0], c.relation);
        EXPECT_EQ(civ.AssessHumanThreat(), c.expected) << c.intelligence << " " << c.relation;
        EXPECT_EQ(civ.threatLevel, c.threat);
    }
}

TEST_F(HumanForcesTest, ShipsOutsideTheZoneWithOrdersOrInOrbitAreNoInvaders) {
    classCivilization& civ = Setup(60);
    ShipAt(0, 0, 30, 30, kShipAbilityTroops); // outside the zone, far from every planet
    ShipAt(0, 0, 11, 11, kShipAbilityAttack); // unarmed, no troops
    // Nothing counts: no step applies.
    EXPECT_EQ(civ.AssessHumanThreat(), 0);
    EXPECT_EQ(civ.threatLevel, 0);
    // A human warship without orders in the zone, 1 tile from the capital: W = 1 + 1 + 2.
    ShipAt(0, 20, 11, 10);
    EXPECT_EQ(civ.AssessHumanThreat(), -1); // W > 2; the might step needs B or Cn
    EXPECT_EQ(civ.threatLevel, 5 + 10);
}

TEST_F(HumanForcesTest, TroopShipsCloseByBringAWarningOrAWarDeclaration) {
    for (int32_t intelligence : {50, 85}) {
        SCOPED_TRACE(intelligence);
        TroopShipsCloseBy(intelligence);
    }
}

TEST_F(HumanForcesTest, ABuildUpOfWarshipsIsAnnouncedAndTold) {
    classCivilization& civ = Setup();
    Story();
    galaxy->year = 2240;
    civ.trespassCount[0] = 5;
    ShipAt(0, 8, 11, 11);
    classStarShip& strongest = ShipAt(0, 30, 12, 11);
    ShipAt(0, 30, 12, 12); // as strong, found later: the first stays
    civ.CheckTrespassers();
    EXPECT_EQ(Greetings(), 1u);
    EXPECT_EQ(civ.trespassCount[0], 0);
    ASSERT_EQ(StoryKinds(), std::vector<int32_t>{33});
    const CStoryEvent* event = galaxy->storyGenerator->GetEvent(0);
    EXPECT_EQ(event->GetPlayers(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(event->GetNumber(0), strongest.GetId());
    EXPECT_EQ(event->GetX(), 12);
}

TEST_F(HumanForcesTest, AtWarOrAsCloseFriendsNobodyIsCounted) {
    classCivilization& civ = Setup();
    civ.trespassCount[0] = 5;
    for (int32_t i = 0; i < 3; ++i) {
        ShipAt(0, 0, 11, 10 + i, kShipAbilityTroops);
    }
    civ.noticedBase = ships.front();
    for (int32_t relation : {1, 8}) {
        Meet(civ, *galaxy->civs[0], relation);
        civ.CheckTrespassers();
        EXPECT_EQ(civ.trespassCount[0], 5);
        EXPECT_EQ(civ.noticedBase, nullptr);
    }
    EXPECT_EQ(Greetings(), 0u);
}

TEST_F(HumanForcesTest, TheNearestPlanetDistanceIsChebyshevAndHugeWithoutPlanets) {
    Setup();
    EXPECT_EQ(galaxy->GetDistanceToNearestPlanetOf(1, 13, 17), 7u); // from (12, 10)
    EXPECT_EQ(galaxy->GetDistanceToNearestPlanetOf(1, 10, 10), 0u);
    EXPECT_EQ(galaxy->GetDistanceToNearestPlanetOf(5, 10, 10), 0xFFFFFFFFu);
}

} // namespace
