// The galaxy-wide events: their fixed order when forced, the cure spread to the tech trees, the
// menace's planet quotas, and what happens when an event finds too little to act on.
#include "Foundation/RuntimeRandom.h"
#include "TestSupport/TurnTestFixture.h"

namespace {
class MegaEventsTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        mapper = GetGlobalSectorMapper();
        ASSERT_NE(mapper, nullptr);
        galaxy->newCivilizationsAllowed = 1;
    }

    // Marks the events before the given switch as done, so a forced call tries that one first.
    void DoneBefore(size_t index) {
        for (size_t i = 13; i < index; ++i) {
            galaxy->eventState[i] = 1;
        }
    }

    // A civilization with planets spread over the map's sectors; the first is its homeworld.
    classCivilization* CivWithPlanets(int32_t slot, int32_t count) {
        classCivilization* civ = AddCiv(slot, count);
        civ->planetCount = count;
        for (int32_t id = nextPlanetId - count; id < nextPlanetId; ++id) {
            classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            planet->SetSectorMapper(mapper);
            planet->MoveToTile(3 + (id % 7) * 4, 3 + (id / 7) * 4);
            planet->UpdateSector();
        }
        galaxy->planets[static_cast<size_t>(nextPlanetId - count)]->SetHomeworld(1, 0);
        return civ;
    }

    int32_t CountOwned(int32_t owner) const {
        int32_t owned = 0;
        for (int32_t id = 0; id < nextPlanetId; ++id) {
            owned += galaxy->planets[static_cast<size_t>(id)]->GetOwner() == owner ? 1 : 0;
        }
        return owned;
    }

    CSectorMapper* mapper = nullptr;
};

TEST_F(MegaEventsTest, APlagueSpreadsItsCureToEveryTreeAfterXenoMedicine) {
    classTech* medicine = galaxy->FindOrAddTech("Xeno Medicine");
    classTech* cure = galaxy->FindOrAddTech("Plague Cure");
    galaxy->CacheSpecialTechIds();
    CTechTree* withMedicine = galaxy->FindOrAddTechTreeDef("WithMedicine");
    withMedicine->AddEntry(galaxy->CreateTechTreeEntry(medicine->internalName.c_str(), medicine->id, true));
    CTechTree* bare = galaxy->FindOrAddTechTreeDef("Bare");

    // No aggressor for an allied war: the plague is the first forced event.
    EXPECT_EQ(galaxy->RunMegaEvent(1), 1);
    EXPECT_EQ(galaxy->eventState[14], 1);
    EXPECT_EQ(galaxy->eventState[13], 0) << "the allied war found no aggressor";
    const CTechTreeEntry* entry = withMedicine->FindEntryByID(cure->id, true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->prerequisites[0], medicine->id);
    EXPECT_EQ(entry->alignment, 3) << "every alignment may research the cure";
    const CTechTreeEntry* bareEntry = bare->FindEntryByID(cure->id, true);
    ASSERT_NE(bareEntry, nullptr);
    EXPECT_EQ(bareEntry->prerequisites[0], -1);
    EXPECT_EQ(hooks->CallsNamed("QueueMiniEventMessage").size(), 1u);
    // The research screen's chart takes the cure in.
    const auto added = hooks->CallsNamed("AddTechnologyToResearchScreen");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front().code, cure->id);
}

TEST_F(MegaEventsTest, TheMenaceTakesAThirdOfEachEmpireButNeverAHomeworld) {
    CivWithPlanets(0, 2);                             // the human player: quota 0
    classCivilization* big = CivWithPlanets(1, 7);    // quota 2
    classCivilization* middle = CivWithPlanets(2, 3); // quota 1
    DoneBefore(19);
    SeedRuntimeRandom(7);
    ASSERT_EQ(galaxy->RunMegaEvent(1), 1);
    EXPECT_EQ(galaxy->eventState[19], 1);
    classCivilization* menace = galaxy->GetCivilizationByRace(31);
    ASSERT_NE(menace, nullptr);
    EXPECT_EQ(menace->civType, 3);
    EXPECT_EQ(menace->treasury, 3000);
    EXPECT_EQ(CountOwned(menace->slotIndex), 3);
    EXPECT_EQ(CountOwned(0), 2) << "a civilization with 2 planets loses none";
    EXPECT_EQ(CountOwned(1), 5);
    EXPECT_EQ(CountOwned(2), 2);
    for (int32_t id = 0; id < nextPlanetId; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet->IsHomeworld()) {
            EXPECT_NE(planet->GetOwner(), menace->slotIndex) << "homeworld " << id;
        }
    }
    EXPECT_EQ(menace->GetRelation(1), 2);
    EXPECT_EQ(big->GetRelation(menace->slotIndex), 2);
    EXPECT_EQ(middle->GetRelation(menace->slotIndex), 2);
    EXPECT_NE(menace->GetRelation(0), 2) << "the human player lost nothing";
}

TEST_F(MegaEventsTest, AMenaceWithTooFewPlanetsAnswersThatAnEventHappenedAndNothingElseDoes) {
    CivWithPlanets(0, 2);
    CivWithPlanets(1, 5); // quota 1: a total below 2
    DoneBefore(19);
    galaxy->eventState[17] = 1; // pirate war done
    ASSERT_EQ(galaxy->RunMegaEvent(1), 1);
    EXPECT_EQ(galaxy->eventState[19], 0) << "the menace can still come later";
    EXPECT_EQ(galaxy->GetCivilizationByRace(31), nullptr);
    EXPECT_EQ(galaxy->eventState[20], 0) << "no later event in the same call";
    EXPECT_TRUE(hooks->CallsNamed("QueueMiniEventMessage").empty());
}

TEST_F(MegaEventsTest, PeacekeepersWithoutADesignLeaveAndEndTheCall) {
    CivWithPlanets(0, 2);
    CivWithPlanets(1, 3);
    DoneBefore(27);
    EXPECT_EQ(galaxy->RunMegaEvent(1), 0);
    EXPECT_EQ(galaxy->eventState[27], 0);
    EXPECT_EQ(galaxy->GetCivilizationByRace(30), nullptr);
    EXPECT_EQ(galaxy->raceSlot[30], -1);
    EXPECT_EQ(galaxy->eventState[28], 0) << "no somber in the same call";
}

TEST_F(MegaEventsTest, AMenaceThatCannotBeCreatedEndsTheCall) {
    CivWithPlanets(0, 2);
    CivWithPlanets(1, 7); // quota 2
    // Every other slot is taken: the menace finds no room.
    for (int32_t slot = 2; slot < kMaxCivs; ++slot) {
        if (galaxy->civs[static_cast<size_t>(slot)] == nullptr) {
            AddCiv(slot, 0);
        }
    }
    DoneBefore(19);
    EXPECT_EQ(galaxy->RunMegaEvent(1), 0);
    EXPECT_EQ(galaxy->eventState[19], 0);
    EXPECT_EQ(galaxy->eventState[20], 0) << "the disease is not tried in the same call";
}

TEST_F(MegaEventsTest, TheDoomStrengthensItsCivilizationEveryCallAndRulesOutTheCultureShock) {
    CivWithPlanets(0, 1);
    classCivilization* last = CivWithPlanets(2, 1);
    last->statisticRanks[1] = galaxy->CountLivingMajorCivilizations();
    galaxy->eventState[13] = 1;
    galaxy->eventState[14] = 1;
    galaxy->eventState[15] = 1;
    ASSERT_EQ(galaxy->RunMegaEvent(1), 1);
    EXPECT_EQ(galaxy->eventState[16], 2);
    EXPECT_EQ(galaxy->eventState[15], 1);
    const auto gains = [&] {
        int32_t sum = 0;
        for (size_t ability : {0u, 6u, 7u, 8u, 16u}) {
            sum += last->assignedAbilities[ability];
        }
        return sum;
    };
    const int32_t before = gains();
    int32_t after = before;
    for (uint32_t seed = 1; seed < 20 && after == before; ++seed) {
        SeedRuntimeRandom(seed);
        galaxy->RunMegaEvent(0);
        after = gains();
    }
    EXPECT_GT(after, before);
}

TEST_F(MegaEventsTest, EveryEventHappensOnceWhenForcedInTurn) {
    CivWithPlanets(0, 1);
    // Without new civilizations: a forced menace with too few planets would answer every call.
    galaxy->newCivilizationsAllowed = 0;
    // A galaxy with only the human player: the plague first; then the KeshVarin invasion finds no
    // free planet and is spent without an event; then every event that needs nothing more than
    // the galaxy, one a call, each once.
    EXPECT_EQ(galaxy->RunMegaEvent(1), 1);
    EXPECT_EQ(galaxy->eventState[14], 1);
    EXPECT_EQ(galaxy->RunMegaEvent(1), 0);
    EXPECT_EQ(galaxy->eventState[18], 1);
    for (size_t done : {20u, 22u, 23u, 24u, 25u, 28u, 29u}) {
        EXPECT_EQ(galaxy->RunMegaEvent(1), 1) << done;
        EXPECT_EQ(galaxy->eventState[done], 1) << done;
    }
    EXPECT_EQ(galaxy->disableRangeRules, 1) << "the unlimited range lifts the range rules";
    EXPECT_EQ(galaxy->RunMegaEvent(1), 0);
    for (size_t open : {13u, 15u, 16u, 17u, 19u, 26u, 27u}) {
        EXPECT_EQ(galaxy->eventState[open], 0) << open << " found nothing to act on";
    }
    EXPECT_EQ(galaxy->GetCivilizationByRace(30), nullptr);
}
} // namespace
