// The events that bring a league, a new minor civilization or a religious civilization into the
// game, and the ship events' refusals when a design they need is missing.
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Ships/StarShip.h"
#include "TestSupport/TurnTestFixture.h"

namespace {
using NewCivilizationEventsTest = TurnTest;

TEST_F(NewCivilizationEventsTest, TheReligiousWarTakesPlanetsOnlyFromEvilEmpires) {
    classCivilization* evil = AddCiv(1, 6);
    evil->SetAlignmentScore(10);
    classCivilization* good = AddCiv(2, 6);
    good->SetAlignmentScore(90);
    // The event's outcome hangs on random draws, so the wide map gives it many tries and the loop
    // below still walks through seeds until one run succeeds.
    galaxy->sectorsAcross = 22; // 22 draws among 13 slots
    int32_t happened = 0;
    for (uint32_t seed = 1; seed < 50 && happened == 0; ++seed) {
        SeedRuntimeRandom(seed);
        // A run that returned 0 may still have left a civilization of race 28. It has to go from
        // both the slot table and raceSlot before the next seed, or it would count as the one
        // religious civilization allowed. The slot is cleared first because its index is read from
        // the object about to be deleted.
        if (classCivilization* earlier = galaxy->GetCivilizationByRace(28)) {
            galaxy->civs[static_cast<size_t>(earlier->slotIndex)] = nullptr;
            galaxy->raceSlot[28] = -1;
            delete earlier;
        }
        happened = galaxy->RunReligiousWarEvent();
    }
    ASSERT_EQ(happened, 1);
    classCivilization* religious = galaxy->GetCivilizationByRace(28);
    ASSERT_NE(religious, nullptr);
    EXPECT_EQ(religious->alignmentScore, 100);
    EXPECT_EQ(religious->treasury, 1000);
    EXPECT_EQ(religious->civType, 3);
    int32_t fromEvil = 0;
    for (int32_t id = 0; id < nextPlanetId; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet->GetOwner() == religious->slotIndex) {
            // AddCiv hands out planet ids in turn: the evil empire holds 0 to 5 and the good one 6
            // to 11, so an id of 6 or more would mean a planet taken from the good empire.
            EXPECT_LT(id, 6) << "planet " << id << " belonged to the good empire";
            ++fromEvil;
        }
    }
    EXPECT_GT(fromEvil, 0);
    EXPECT_EQ(galaxy->RunReligiousWarEvent(), 0) << "never a second religious civilization";
}

TEST_F(NewCivilizationEventsTest, TheLeagueGrowsByTheFirstUnhappyPopulatedPlanetButNeverAHome) {
    // The league's own planet takes id 0, which is why the owner's four start at 1.
    classCivilization* league = AddCiv(22, 1);
    league->raceID = 22;
    league->civType = 2;
    galaxy->raceSlot[22] = 22;
    classCivilization* owner = AddCiv(1, 4);
    owner->taxRate = 100; // crushing taxes: unhappy planets
    // Planets 1-4 belong to slot 1: 1 is a homeworld, 2 unpopulated, 3 and 4 populated and
    // unhappy.
    galaxy->planets[1]->SetHomeworld(1, 0);
    for (int32_t id = 1; id <= 4; ++id) {
        galaxy->planets[static_cast<size_t>(id)]->SetColonised(1);
        galaxy->colonies[static_cast<size_t>(id)]->population = id == 2 ? 0 : 1000;
    }
    // These two checks guard the setup: if the tax rate did not push approval under 30, the event
    // would have no planet to take and the results below would say nothing about the choice.
    ASSERT_LT(galaxy->planets[3]->CalcApproval(), 30);
    ASSERT_LT(galaxy->planets[4]->CalcApproval(), 30);
    EXPECT_EQ(galaxy->RunIndependentLeagueEvent(), 1);
    EXPECT_EQ(galaxy->planets[3]->GetOwner(), 22) << "the lowest-indexed qualifying planet";
    EXPECT_EQ(galaxy->planets[1]->GetOwner(), 1) << "never a homeworld";
    EXPECT_EQ(galaxy->planets[2]->GetOwner(), 1) << "never an unpopulated planet";
    EXPECT_EQ(galaxy->planets[4]->GetOwner(), 1) << "one planet a call";
    EXPECT_EQ(galaxy->RunIndependentLeagueEvent(), 1);
    EXPECT_EQ(galaxy->planets[4]->GetOwner(), 22);
    EXPECT_EQ(galaxy->RunIndependentLeagueEvent(), 0) << "no unhappy planet is left";

    league->dead = 1;
    // Planet 4 goes back to slot 1 while still populated and unhappy, so there is a candidate
    // again. Without this step the 0 below could just mean that no planet was left.
    galaxy->planets[4]->ChangeOwner(1, 0, 0, -1);
    EXPECT_EQ(galaxy->RunIndependentLeagueEvent(), 0) << "a dead league takes nothing";
    EXPECT_EQ(galaxy->planets[4]->GetOwner(), 1);

    league->dead = 0;
    // With civType 1 the call spends itself on changing the type to 2. It returns 1 although no
    // planet moves, so a result of 1 does not prove that the league grew.
    league->civType = 1;
    EXPECT_EQ(galaxy->RunIndependentLeagueEvent(), 1) << "an event-made league is first recognised";
    EXPECT_EQ(league->civType, 2);
    EXPECT_EQ(galaxy->planets[4]->GetOwner(), 1);
}

TEST_F(NewCivilizationEventsTest, NewMinorCivilizationsStopWhenTheirTextsRunOut) {
    AddCiv(0, 1);
    // The counter is part of the text's key: 7 looks for "NewCiv_7". It must stay at 7 after a
    // failure so that a later call tries the same text again.
    galaxy->newCivilizationCounter = 7;
    // No "NewCiv_7" text: the event ends quietly, the counter unchanged.
    EXPECT_EQ(galaxy->RunNewCivilizationEvent(), nullptr);
    EXPECT_EQ(galaxy->newCivilizationCounter, 7);

    // The text now exists, but the galaxy's one planet belongs to slot 0, so the failure comes
    // from the missing planet instead.
    GameStrings().SetString("EventScreen", "NewCiv_7", "Seventh Kin");
    // A text but no free planet: still nothing, and no half-made civilization stays.
    EXPECT_EQ(galaxy->RunNewCivilizationEvent(), nullptr);
    EXPECT_EQ(galaxy->GetCivilizationByRace(31), nullptr);
    EXPECT_EQ(galaxy->newCivilizationCounter, 7);
}

TEST_F(NewCivilizationEventsTest, ShipEventsWithoutTheirDesignsDoNothing) {
    classCivilization* human = AddCiv(0, 1);
    classCivilization* other = AddCiv(1, 1);
    human->militaryMight = 5000;
    other->militaryMight = 30;
    human->civType = 4;
    other->civType = 4;
    // Running 29 seeds varies the draws, so the refusals do not rest on one seed that happens to
    // miss the event's chance.
    for (uint32_t seed = 1; seed < 30; ++seed) {
        SeedRuntimeRandom(seed);
        EXPECT_EQ(galaxy->RunVengeanceEvent(), 0);
        galaxy->year = 2240;
        EXPECT_EQ(galaxy->RunShipFoundEvent(), 0);
    }
    EXPECT_EQ(other->GetRelation(0), 5) << "no vengeance war without the fleet's design";
    EXPECT_EQ(galaxy->GetFirstShip(), nullptr);
}

TEST_F(NewCivilizationEventsTest, ThePlayersShipsMoveFirstAndAutopilotShipsLast) {
    AddCiv(0, 1);
    // The vector owns the ships while the move queue holds plain pointers to them.
    std::vector<std::unique_ptr<classStarShip>> ships;
    for (int32_t i = 0; i < 3; ++i) {
        ships.push_back(std::make_unique<classStarShip>());
        ships.back()->SetId(100 + i);
        ships.back()->nMovesLeft = 3;
        ships.back()->SetActive(1);
        ships.back()->nHitPoints = 10;
    }
    ships[0]->bAutoPilot = 1;
    ships[2]->bAutoPilot = 1;
    for (auto& ship : ships) {
        EXPECT_EQ(galaxy->QueueShipMove(ship.get()), 1);
    }
    ASSERT_EQ(galaxy->moveQueue.size(), 3u);
    // Queue by step: ship 0 gives [0], ship 1 is put ahead of the autopilot ship for [1, 0], and
    // ship 2 joins the end for [1, 0, 2]. Autopilot ships keep the order in which they were
    // queued.
    EXPECT_EQ(galaxy->moveQueue[0], ships[1].get()) << "a ship under the player's hand goes first";
    EXPECT_EQ(galaxy->moveQueue[1], ships[0].get());
    EXPECT_EQ(galaxy->moveQueue[2], ships[2].get());
    // Queueing a ship twice still answers 1, so the result means "is in the queue" and not "was
    // added"; the size shows that no duplicate went in.
    EXPECT_EQ(galaxy->QueueShipMove(ships[1].get()), 1);
    EXPECT_EQ(galaxy->moveQueue.size(), 3u) << "queued once";
    ships[1]->nMovesLeft = 0;
    // The queue is emptied first so that ship 1 is judged by its moves and not found as already
    // queued.
    galaxy->moveQueue.clear();
    EXPECT_EQ(galaxy->QueueShipMove(ships[1].get()), 0) << "a ship that cannot move is not queued";
    EXPECT_TRUE(galaxy->moveQueue.empty());
    galaxy->moveQueue.clear();
}
} // namespace
