// The computer players' diplomacy: the relation step, war declarations, peace, tribute, share
// treaties and help for allies.
#include "AITestSupport.h"

#include "Civs/Treaty.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AscensionCrystal.h"
#include "Rules/SuperAbilities.h"

#include <string>

namespace {

// A civilization whose relation target is fixed and whose other diplomacy steps do nothing, so
// that the relation step runs alone.
class FixedTarget : public classCivilization {
public:
    int32_t target = 5;
    int32_t CalcRelationTarget(classCivilization*) override { return target; }
    void OfferAllyHelp(classCivilization*) override {}
    void DemandTributeFrom(classCivilization*) override {}
    void ConsiderEndingWar(classCivilization*) override {}
};

using DiplomacyTest = AITest;

TEST_F(DiplomacyTest, TheRelationStepWaitsTwentyOneTurnsAfterContactAndNeverMakesWar) {
    galaxy->year = 2240;
    g_currentPlayer = 0;
    struct Case {
        int32_t contact;
        int32_t relation;
        int32_t target;
        int32_t after;
    };
    const Case cases[] = {
        {190, 5, 1, 5}, // met 10 turns ago: no step
        {100, 2, 1, 2}, // level 2 is left only by a war declaration (the draw rarely schedules one)
        {100, 5, 1, 4}, // far below: always one step down
        {100, 4, 8, 4}, // above: one step up only on a 1-in-5 draw (this seed's draw misses)
    };
    for (const Case& c : cases) {
        auto& civ = Put(3, new FixedTarget);
        auto& other = AICiv(4);
        civ.intelligence = 100000; // the skip draw never skips
        civ.target = c.target;
        galaxy->turn = 200;
        Meet(civ, other, c.relation);
        civ.peaceTurn[4] = c.contact;
        civ.ConductDiplomacy();
        EXPECT_EQ(civ.GetRelation(4), c.after) << c.contact << " " << c.relation << " -> " << c.target;
        EXPECT_LE(civ.pendingWar[4], 2);
        galaxy->civs[3] = nullptr;
        galaxy->civs[4] = nullptr;
        delete &civ;
        delete &other;
        SeedRandomStream(RandomStream::Planner, kSeed);
    }
}

TEST_F(DiplomacyTest, AScheduledWarKeepsItsCodeUnlessTheTargetHoldsACrystal) {
    auto& civ = AICiv(1);
    auto& other = AICiv(2);
    Meet(civ, other, 3);
    civ.ScheduleWarDeclaration(&other);
    const int32_t first = civ.pendingWar[2];
    EXPECT_TRUE(first == 1 || first == 2);
    civ.pendingWar[2] = 5;
    civ.ScheduleWarDeclaration(&other);
    EXPECT_EQ(civ.pendingWar[2], 5);
    CAscensionCrystal crystal;
    crystal.SetOwner(2);
    galaxy->crystals[0] = &crystal;
    civ.ScheduleWarDeclaration(&other);
    EXPECT_EQ(civ.pendingWar[2], 8);
    galaxy->crystals[0] = nullptr;
}

TEST_F(DiplomacyTest, PendingWarsAreDeclaredOnceAndNeverOnACivilizationNotMet) {
    auto& human = AICiv(0);
    auto& civ = AICiv(1);
    auto& stranger = AICiv(2);
    g_currentPlayer = 0;
    Meet(civ, human, 3);
    civ.pendingWar[0] = 1;
    civ.pendingWar[2] = 2;
    civ.DeclarePendingWars();
    EXPECT_EQ(civ.GetRelation(0), kRelationWar);
    EXPECT_EQ(human.GetRelation(1), kRelationWar);
    // The human player lacks the translator: no announcement.
    EXPECT_TRUE(hooks.CallsNamed("QueueAlienGreeting").empty());
    EXPECT_EQ(civ.GetRelation(2), kRelationNotMet);
    EXPECT_EQ(stranger.GetRelation(1), kRelationNotMet);
    EXPECT_EQ(civ.pendingWar[0], 0);
    EXPECT_EQ(civ.pendingWar[2], 0);
}

TEST_F(DiplomacyTest, TheKeshVarinsAndMonstersNeverEndAWarAndAGrudgeBelowOneDividesNothing) {
    galaxy->turn = 300;
    galaxy->sectorsAcross = 3;
    for (const auto& [race, category] : std::vector<std::pair<int32_t, int32_t>>{{23, 3}, {26, 5}}) {
        auto& civ = AICiv(5, kPersonalityKeshVarin);
        auto& other = AICiv(6);
        civ.raceID = race;
        civ.civType = category;
        Meet(civ, other, kRelationWar);
        for (int32_t i = 0; i < 50; ++i) {
            civ.ConsiderEndingWar(&other);
        }
        EXPECT_EQ(civ.GetRelation(6), kRelationWar);
        galaxy->civs[5] = nullptr;
        galaxy->civs[6] = nullptr;
        delete &civ;
        delete &other;
    }
    // A grudge of 0.5 gives 0.5^5, which truncates to 0: treated as a bound of 1, the call goes on.
    auto& civ = AICiv(5);
    auto& other = AICiv(6);
    Meet(civ, other, kRelationWar);
    civ.grudge[6] = 0.5f;
    other.grudge[5] = 0.5f;
    civ.warDeclaredTurn[6] = 10;
    civ.militaryMight = 100;
    other.militaryMight = 50;
    int32_t attempts = 0;
    while (civ.GetRelation(6) == kRelationWar && attempts < 500) {
        civ.ConsiderEndingWar(&other);
        ++attempts;
    }
    EXPECT_EQ(civ.GetRelation(6), kRelationAfterPeace);
    EXPECT_EQ(other.GetRelation(5), kRelationAfterPeace);
}

TEST_F(DiplomacyTest, ATributeIsDemandedAtMostOncePerYearAndFromAHumanWithoutTranslatorCostsRelations) {
    auto& human = AICiv(0);
    auto& civ = AICiv(1);
    g_currentPlayer = 0;
    Meet(civ, human, 5);
    civ.alignmentScore = 0;
    civ.militaryMight = 1000;
    human.militaryMight = 10;
    galaxy->year = 2235;
    int32_t demands = 0;
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t before = civ.GetRelation(0);
        civ.DemandTributeFrom(&human);
        demands += civ.GetRelation(0) != before;
    }
    EXPECT_EQ(demands, 1);
    EXPECT_EQ(civ.GetRelation(0), 4);
    EXPECT_EQ(human.GetRelation(1), 4);
    EXPECT_EQ(human.proposalYear[1], 2235);
    EXPECT_TRUE(hooks.CallsNamed("QueueTradeProposal").empty());
}

TEST_F(DiplomacyTest, AComputerVictimPaysTributeOrRefuses) {
    auto& civ = AICiv(1);
    auto& victim = AICiv(2);
    Meet(civ, victim, 5);
    civ.alignmentScore = 0;
    civ.militaryMight = 1000;
    victim.militaryMight = 10;
    victim.treasury = 1000;
    galaxy->year = 2235;
    for (int32_t i = 0; i < 400 && victim.proposalYear[1] != 2235; ++i) {
        civ.DemandTributeFrom(&victim);
    }
    ASSERT_EQ(victim.proposalYear[1], 2235);
    // Either paid (the demander gained 100 more than the victim lost) or refused (no money moved).
    const int32_t lost = 1000 - victim.treasury;
    EXPECT_TRUE(civ.treasury == 0 || civ.treasury == lost + 100) << civ.treasury << " " << lost;
}

TEST_F(DiplomacyTest, ShareTreatiesAreGrantedBothWaysBetweenEqualPartners) {
    auto& civ = AICiv(1);
    auto& other = AICiv(2);
    Meet(civ, other, 6);
    galaxy->turn = 150;
    civ.taxIncome = 100;
    other.taxIncome = 100;
    for (int32_t i = 0; i < 300 && civ.CountTreatiesBy(kTreatyShareEconomy, &other, true) == 0; ++i) {
        civ.ConsiderShareTreaties(&other);
    }
    EXPECT_EQ(civ.CountTreatiesBy(kTreatyShareEconomy, &other, true), 1);
    EXPECT_EQ(other.CountTreatiesBy(kTreatyShareEconomy, &civ, true), 1);
    EXPECT_EQ(civ.CountTreatiesFrom(kTreatyShareEconomy, &other, true), 1);
    EXPECT_EQ(civ.EvalTreatyFactor(&other), 3);
    EXPECT_EQ(civ.GrantShareResearch(nullptr, 10), 0);
}

TEST_F(DiplomacyTest, AFriendJoinsTheWarOfAnAllyWithTheSuperAbilityOfPatronage) {
    galaxy->SetGameOption(3, 1);
    g_currentPlayer = 0;
    auto& human = AICiv(0);
    auto& civ = AICiv(1);
    auto& ally = AICiv(2);
    ally.superAbility = kSuperAbilityDiplomat;
    Meet(civ, ally, 7);
    Meet(civ, human, 4);
    Meet(ally, human, kRelationWar);
    human.warDeclaredTurn[2] = 5; // the human player declared the war
    civ.militaryMight = 1000;
    ally.militaryMight = 500;
    human.militaryMight = 100;
    ally.enemiesMight = 100;
    civ.OfferAllyHelp(&ally);
    EXPECT_EQ(civ.pendingWar[0], 4);
    EXPECT_EQ(civ.helpedAlly, &ally);
    EXPECT_EQ(civ.allysEnemy, &human);
    // Nobody helps a civilization that does not like it, or itself.
    auto& other = AICiv(3);
    other.OfferAllyHelp(&other);
    other.OfferAllyHelp(nullptr);
    EXPECT_EQ(other.pendingWar[0], 0);
}

TEST_F(DiplomacyTest, AHopelessCivilizationSurrendersToItsEnemyOnlyWithTheOptionOn) {
    g_currentPlayer = 0;
    AICiv(0);
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, kRelationWar);
    civ.militaryMight = 10;
    enemy.militaryMight = 1000;
    galaxy->turn = 300;
    civ.history[2][299] = 1;
    enemy.history[2][299] = 10;
    galaxy->SetGameOption(4, 0);
    for (int32_t i = 0; i < 200; ++i) {
        civ.ConsiderSurrender();
    }
    EXPECT_FALSE(civ.IsDead()); // option 4 off
    galaxy->SetGameOption(4, 1);
    for (int32_t i = 0; i < 200 && !civ.IsDead(); ++i) {
        civ.ConsiderSurrender();
    }
    EXPECT_TRUE(civ.IsDead());
    EXPECT_EQ(civ.surrenderedTo, &enemy);
    EXPECT_EQ(enemy.acceptedSurrender, 1);
    EXPECT_EQ(hooks.CallsNamed("QueueCivilizationPopup").back().code, 15);
}

// A civilization that still has might and has lost few people with its ships fights on, however
// hopeless the count of colonies; once its losses mount it gives up.
TEST_F(DiplomacyTest, AMightyCivilizationThatLostFewPeopleDoesNotSurrender) {
    g_currentPlayer = 0;
    AICiv(0);
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, kRelationWar);
    civ.militaryMight = 150; // 5 x 150 is below the enemy's 1000: hopeless
    enemy.militaryMight = 1000;
    galaxy->turn = 300;
    civ.history[2][299] = 1;
    enemy.history[2][299] = 10;
    galaxy->SetGameOption(4, 1);
    civ.summaryRecords.soldiersKilled = 2499;
    for (int32_t i = 0; i < 200; ++i) {
        civ.ConsiderSurrender();
    }
    EXPECT_FALSE(civ.IsDead());
    civ.summaryRecords.soldiersKilled = 2500;
    for (int32_t i = 0; i < 200 && !civ.IsDead(); ++i) {
        civ.ConsiderSurrender();
    }
    EXPECT_TRUE(civ.IsDead());
    EXPECT_EQ(civ.surrenderedTo, &enemy);
}

// A human player without the translator gets the first greeting in words it cannot read; the
// message still names the empire that sent it.
TEST_F(DiplomacyTest, AGreetingTheHumanPlayerCannotReadNamesTheEmpireThatSentIt) {
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/Civs.str").c_str());
    auto& human = AICiv(0);
    auto& civ = AICiv(1);
    civ.displayName = "Oskari Union";
    g_currentPlayer = 0;
    human.MakeFirstContact(1, 150, 150);
    const auto greetings = hooks.CallsNamed("QueueAlienGreeting");
    GameStrings().Clear();
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_NE(greetings[0].text.find("The Oskari Union send a message"), std::string::npos) << greetings[0].text;
    EXPECT_EQ(greetings[0].text.find('%'), std::string::npos) << greetings[0].text;
}

} // namespace
