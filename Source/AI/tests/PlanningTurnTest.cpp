// The computer-player classes, the planning turn's order and schedules, and the bookkeeping
// operations of the planning turn.
#include "AITestSupport.h"

#include "Galaxy/TurnWorkers.h"
#include "Rules/ShipTypes.h"
#include "Turn/TurnPasses.h"

#include <string>
#include <typeinfo>

namespace {

// A civilization that writes down which planning steps ran, in order, into a shared log.
class RecordingPlanner : public classCivilization {
public:
    // The log belongs to the test and must outlive the planner. Sharing one log between planners
    // is what makes the order across civilizations visible, not just the order within each.
    explicit RecordingPlanner(std::vector<std::string>* log) : m_log(log) {}
    void RunDiplomacyTurn() override { Note("diplomacy"); }
    void PlanResearchAndDesigns() override { Note("research"); }
    int32_t RunShipPlanning() override {
        Note("ships");
        return 0;
    }
    int32_t AssessThreats() override {
        Note("threats");
        return 0;
    }
    void ApplyQueuedDesignUpdates() override { Note("designs"); }
    // A null ally leaves no entry, so the expected logs name occupied slots only, whether or not
    // the caller passes empty ones.
    void OfferAllyHelp(classCivilization* ally) override {
        if (ally != nullptr) {
            Note("help" + std::to_string(ally->slotIndex));
        }
    }

private:
    // Entries read like "2:ships". The slot is looked up when the step runs, so the planner must
    // have been put in its slot by then.
    void Note(const std::string& step) { m_log->push_back(std::to_string(slotIndex) + ":" + step); }
    std::vector<std::string>* m_log;
};

// A civilization whose diplomacy and research steps are recorded while the schedules above them
// run as built.
class ScheduleProbe : public classCivilization {
public:
    // Each override adds one letter and does none of the real work, so the string gives both the
    // calls made and their order.
    void ConductDiplomacy() override { steps += "C"; }
    void CheckTrespassers() override { steps += "T"; }
    void PlaceEspionageAgents() override { steps += "E"; }
    void ChooseWeaponFocus() override { steps += "W"; }
    void UpdateShipDesigns() override { steps += "U"; }
    // Copying nextResearch lets a test decide whether the choice succeeds: with -1 the
    // civilization still has no research target afterwards, and the schedule reacts to that.
    void ChooseResearch() override {
        steps += "R";
        currentResearch = nextResearch;
    }
    int32_t ManageBudget() override {
        steps += "B";
        return 0;
    }
    std::string steps;
    int32_t nextResearch = -1;
};

using AIClassTest = AITest;

TEST_F(AIClassTest, PersonalityCodesChooseTheClassAndAreStored) {
    struct Case {
        int32_t code;
        const std::type_info& type;
    };
    // Codes 0, 4 and 9 have no class of their own here and give the plain base class, yet the code
    // itself is still stored.
    const Case cases[] = {
        {3, typeid(classAICivilization_KeshVarin)},
        {5, typeid(classAICivilization_MinorRace)},
        {7, typeid(classAICivilization_Dividez)},
        {8, typeid(classAICivilization_Diplomat)},
        {10, typeid(classAICivilization_Crazy)},
        {11, typeid(classAICivilization_General)},
        {0, typeid(classCivilization)},
        {4, typeid(classCivilization)},
        {9, typeid(classCivilization)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<classCivilization> civ(NewCivilizationForPersonality(c.code, 2));
        // typeid on the dereferenced pointer gives the exact class of the object, so a derived
        // class would not pass for the base class.
        EXPECT_EQ(typeid(*civ), c.type) << "code " << c.code;
        EXPECT_EQ(civ->aiPersonality, c.code);
    }
}

TEST_F(AIClassTest, TheGalaxyFactoryMakesThePersonalityClass) {
    classCivilization* made = galaxy->CreateCivilization("Anyone", 2, kPersonalityDiplomat, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<classAICivilization_Diplomat*>(made), nullptr);
    EXPECT_EQ(made->aiPersonality, kPersonalityDiplomat);
}

TEST_F(AIClassTest, ThePlannerThreadRunsFourStepsPerLivingComputerCivilizationInSlotOrder) {
    std::vector<std::string> log;
    Put(0, new RecordingPlanner(&log)); // the human player
    Put(2, new RecordingPlanner(&log));
    // Slot 1 is occupied but dead, and slot 0 is the current player; neither may appear in the
    // log. Slot 2 is filled before slot 1, so creation order is not slot order.
    Put(1, new RecordingPlanner(&log)).dead = 1;
    Put(5, new RecordingPlanner(&log));
    g_currentPlayer = 0;
    CWorkerSignal running;
    GameTurnWorkerPasses().RunComputerPlayerPass(*galaxy, running);
    const std::vector<std::string> expected = {"2:diplomacy", "2:research", "2:ships", "2:threats",
                                               "5:diplomacy", "5:research", "5:ships", "5:threats"};
    EXPECT_EQ(log, expected);
}

TEST_F(AIClassTest, AfterTheMovesEachComputerCivilizationInstallsDesignsAndAnswersEverySlot) {
    std::vector<std::string> log;
    Put(0, new RecordingPlanner(&log));
    Put(3, new RecordingPlanner(&log));
    Put(4, new RecordingPlanner(&log));
    g_currentPlayer = 0;
    galaxy->FinishComputerMoves();
    // The answers go to every occupied slot, the human player's and the civilization's own
    // included, and one civilization finishes before the next one starts.
    const std::vector<std::string> expected = {"3:designs", "3:help0", "3:help3", "3:help4",
                                               "4:designs", "4:help0", "4:help3", "4:help4"};
    EXPECT_EQ(log, expected);
}

TEST_F(AIClassTest, DiplomacyRunsOnAlternateTurnsAndNeverForMinorRaces) {
    galaxy->sectorsAcross = 3; // sqrt(turn + 1) >= 1, so only 3 - 1 = 2 draws below 6 always run
    struct Case {
        int32_t slot;
        int32_t turn;
        int32_t category;
        int32_t race;
        bool runs;
    };
    // The cases that run are those where slot + turn is odd: 0 + 1 and 1 + 2 run, 0 + 2 and 1 + 3
    // do not.
    const Case cases[] = {
        {0, 1, 4, 1, true},  {0, 2, 4, 1, false}, {1, 2, 4, 1, true},  {1, 3, 4, 1, false},
        {3, 5, 3, 5, false}, {3, 6, 3, 23, true}, {3, 6, 5, 26, true},
    };
    for (const Case& c : cases) {
        auto& civ = Put(c.slot, new ScheduleProbe);
        civ.civType = c.category;
        civ.raceID = c.race;
        galaxy->turn = c.turn;
        civ.RunDiplomacyTurn();
        EXPECT_EQ(civ.steps, c.runs ? "CTE" : "") << "slot " << c.slot << " turn " << c.turn;
        // The slot is emptied before the delete so that the galaxy holds no pointer to a freed
        // civilization when the next case fills a slot.
        galaxy->civs[static_cast<size_t>(c.slot)] = nullptr;
        delete &civ;
    }
}

TEST_F(AIClassTest, EarlyInALargeGalaxyDiplomacyWaitsOnTheDraw) {
    galaxy->sectorsAcross = 22;
    galaxy->turn = 0;
    auto& civ = Put(1, new ScheduleProbe);
    const std::vector<int32_t> draws = ExpectedDraws(1);
    civ.RunDiplomacyTurn();
    // With 22 sectors across, the draw is reduced modulo 22 - 1 = 21 to a value from 0 to 20, and
    // diplomacy runs on 0 to 5. Slot 1 on turn 0 has an odd sum, so the alternate-turn rule does
    // not interfere.
    EXPECT_EQ(civ.steps, draws[0] % 21 <= 5 ? "CTE" : "");
    // Exactly one number may be drawn whichever way the decision falls; an extra draw would shift
    // all later results taken from the planner's stream.
    RuntimeRandom oneDraw(kSeed);
    oneDraw.Next();
    EXPECT_EQ(GetRandomStreamState(RandomStream::Planner), oneDraw.GetState());
}

TEST_F(AIClassTest, TreasuryBelowTheFloorIsCleared) {
    // The floor itself is still allowed: -5000 stays, while -5001 becomes 0 and is not raised to
    // -5000.
    for (const auto& [start, after] : std::vector<std::pair<int32_t, int32_t>>{{-5000, -5000}, {-5001, 0}}) {
        auto& civ = Put(4, new ScheduleProbe);
        civ.treasury = start;
        civ.PlanResearchAndDesigns();
        EXPECT_EQ(civ.treasury, after);
        galaxy->civs[4] = nullptr;
        delete &civ;
    }
}

TEST_F(AIClassTest, EachCivilizationRedesignsInItsOwnMonthAndAtMostOncePerCall) {
    classShipTypes colonyShip;
    struct Case {
        int32_t slot;
        int32_t month;
        bool redesigns;
    };
    // The months fit slot / 3 + 1 in whole numbers, three slots to a month: slot 2 gives 1, slot 3
    // gives 2, slot 33 gives 12. Slot 35 also gives 12, so month 11 is not its turn.
    const Case cases[] = {{0, 1, true}, {2, 1, true}, {3, 1, false}, {3, 2, true}, {33, 12, true}, {35, 11, false}};
    for (const Case& c : cases) {
        auto& civ = Put(c.slot, new ScheduleProbe);
        // Without a design in entry 7 an update would be asked for in any month, which would hide
        // the monthly rule.
        civ.currentDesigns[7] = &colonyShip;
        civ.currentResearch = 5; // research chosen: step 3 does not run
        galaxy->month = c.month;
        galaxy->turn = 7;
        galaxy->year = 2230;
        civ.lastDesignYear = 2229;
        civ.civType = 3; // no major-civilization schedule
        civ.PlanResearchAndDesigns();
        // This takes the leading run of W and U and ignores the steps after it. A second redesign
        // in the same call would read "WUWU" and fail.
        const std::string designs = civ.steps.substr(0, civ.steps.find_first_not_of("WU"));
        EXPECT_EQ(designs, c.redesigns ? "WU" : "") << "slot " << c.slot << " month " << c.month;
        galaxy->civs[static_cast<size_t>(c.slot)] = nullptr;
        delete &civ;
    }
}

TEST_F(AIClassTest, AMissingColonyShipDesignAsksForADesignUpdate) {
    auto& civ = Put(4, new ScheduleProbe);
    // Month 5 is not slot 4's own month, which is 2, so the update can only come from the empty
    // design entry 7.
    galaxy->month = 5;
    civ.currentResearch = 5;
    civ.civType = 3;
    galaxy->turn = 1;
    civ.PlanResearchAndDesigns();
    EXPECT_EQ(civ.steps.substr(0, 2), "WU");
}

TEST_F(AIClassTest, OnTurnZeroResearchIsChosenWithoutTheFocusAndGovernmentStep) {
    classShipTypes colonyShip;
    auto& civ = Put(4, new ScheduleProbe);
    civ.currentDesigns[7] = &colonyShip;
    civ.civType = 3;
    galaxy->month = 5;
    galaxy->turn = 0;
    civ.nextResearch = -1;
    civ.PlanResearchAndDesigns();
    // No target: GetTurnsToResearch answers -1, which counts as longer than 50 turns.
    EXPECT_EQ(civ.steps, "RB");

    // The research target is still -1 from the first call, so turn 1 also starts without one.
    // Clearing the letters leaves only the second call's steps to compare.
    civ.steps.clear();
    galaxy->turn = 1;
    civ.PlanResearchAndDesigns();
    EXPECT_EQ(civ.steps, "WRRB");
}

TEST_F(AIClassTest, RoleDesignsAreFoundByRoleAndNameAndForgottenEverywhere) {
    auto& civ = AICiv(3);
    classShipTypes a;
    a.name = "Alpha";
    classShipTypes b;
    b.name = "Beta";
    civ.currentDesigns[1] = &a;
    civ.currentDesigns[5] = &b;
    civ.designTable[1][2] = &a;
    civ.designTable[7][0] = &a;
    EXPECT_EQ(civ.GetRoleDesign(1), &a);
    EXPECT_EQ(civ.GetRoleDesign(20), nullptr);
    EXPECT_EQ(civ.FindRoleDesignByName("Beta"), &b);
    EXPECT_EQ(civ.FindRoleDesignByName("Gamma"), nullptr);
    // One call must clear the role entry and both table entries, since any pointer left behind
    // would outlive the design. The other design has to stay.
    civ.ForgetDesign(&a);
    civ.ForgetDesign(nullptr);
    EXPECT_EQ(civ.GetRoleDesign(1), nullptr);
    EXPECT_EQ(civ.designTable[1][2], nullptr);
    EXPECT_EQ(civ.designTable[7][0], nullptr);
    EXPECT_EQ(civ.GetRoleDesign(5), &b);
}

TEST_F(AIClassTest, GovernmentAdvancesOneFormPerCallWithApproval) {
    auto& civ = AICiv(3);
    UseTree(civ);
    for (const char* name : {"StarRep", "StarDem", "StarFed"}) {
        civ.MarkTechKnown(Tech(name).id);
        civ.ResizeTechProgress(galaxy->techCount);
    }
    for (const char* name : {"StarRep", "StarDem", "StarFed"}) {
        // Marking the techs again after the last resize keeps the setup independent of what
        // resizing does to earlier marks.
        civ.MarkTechKnown(galaxy->FindTech(name, true)->id);
    }
    Colony(10, 3).SetOwner(3);
    galaxy->colonies[10]->approval = 10;
    galaxy->turn = 40;
    civ.AdvanceGovernment();
    EXPECT_EQ(civ.government, 0); // approval below 30
    galaxy->colonies[10]->approval = 60;
    // All three techs are known from the start, yet each call moves up one form only; the fourth
    // call finds nothing further and stays at 3.
    for (int32_t expected : {1, 2, 3, 3}) {
        civ.AdvanceGovernment();
        EXPECT_EQ(civ.government, expected);
    }
    EXPECT_EQ(civ.nextElectionTurn, 41);
}

TEST_F(AIClassTest, EnemyMightSumsTheLivingCivilizationsAtWarExceptMonsters) {
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    auto& pirates = AICiv(26);
    auto& dead = AICiv(4);
    auto& friendly = AICiv(5);
    pirates.civType = 5;
    dead.dead = 1;
    for (classCivilization* other : {&enemy, &pirates, &dead}) {
        Meet(civ, *other, kRelationWar);
    }
    Meet(civ, friendly, 6);
    enemy.militaryMight = 70;
    pirates.militaryMight = 500;
    dead.militaryMight = 400;
    friendly.militaryMight = 300;
    // Only the 70 counts: 500 is left out for category 5, 400 for being dead and 300 for relation
    // 6. The differing amounts show which one slipped in if the sum is wrong.
    EXPECT_EQ(civ.CalcEnemyMight(), 70u);
    EXPECT_EQ(civ.enemiesMight, 70);
}

TEST_F(AIClassTest, PlanningEffortIsFullWhileThePreferenceIsSet) {
    auto& civ = AICiv(1);
    civ.SetCPUUsage(20);
    EXPECT_EQ(civ.GetCPUUsage(), 20u);
    EXPECT_FALSE(civ.IsPlanningIntensive());
    // The stored 20 is not set again, so the preference takes effect through the getter and
    // overrides the civilization's own figure.
    galaxy->aiMaxCpu = 1;
    EXPECT_EQ(civ.GetCPUUsage(), 100u);
    EXPECT_TRUE(civ.IsPlanningIntensive());
}

TEST_F(AIClassTest, TransportsAreCountedOverLivingOwnShips) {
    auto& civ = AICiv(1);
    Ship(1, 0, 0, kShipAbilityTroops);
    Ship(1, 0, 0, kShipAbilitySpore);
    Ship(2, 0, 0, kShipAbilityTroops);
    Ship(1, 0, 0, kShipAbilityTroops).Destroy(0);
    Ship(1, 5).nAIAssignment = 13;
    civ.CountTransportsAndEscorts();
    // The troop ship and the spore ship make 2; the foreign and the destroyed one are left out.
    // The escort is recognised by its assignment, 13.
    EXPECT_EQ(civ.transportCount, 2u);
    EXPECT_EQ(civ.escortCount, 1u);
}

} // namespace
