// Events that need a whole generated galaxy with the default content: the KeshVarin invasion,
// the peacekeepers' answer to an armed ship in another civilization's territory, and the comet.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// The two Race constants are race ids, looked up with GetCivilizationByRace. The three Switch
// constants are indices into the galaxy's eventState array, so the two kinds can't be swapped.
constexpr int32_t kKeshVarinRace = 23;
constexpr int32_t kPeacekeeperRace = 30;
constexpr size_t kKeshVarinSwitch = 18;
constexpr size_t kPeacekeeperSwitch = 27;
constexpr size_t kDoomSwitch = 16;

// Each test gets its own four-civilization galaxy from the same seed. The tests don't play turns:
// they arrange the state an event looks for, call the event directly and inspect what it leaves
// behind.
class GalaxyEventsInGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComputerTestGameSetup setup;
        setup.seed = 517;
        setup.civilizations = 4;
        setup.generatedMajors = true;
        game = std::make_unique<ComputerTestGame>(setup);
        // A plain pointer into the object that game owns, so it is good only as long as game is.
        galaxy = &game->Galaxy();
        galaxy->newCivilizationsAllowed = 1;
    }

    // Every mega event before the one at the switch counts as done; the doom's switch names an
    // empty slot, so nothing is struck.
    void DoneBefore(size_t index) {
        // The start at 13 leaves the lower entries of eventState as they are, and the switch at
        // index itself stays untouched. For index 18 the loop sets 13 to 17, so a forced
        // RunMegaEvent reaches 18 next.
        for (size_t i = 13; i < index; ++i) {
            galaxy->eventState[i] = 1;
        }
        // This has to follow the loop, which has just written 1 into the doom's entry. That entry
        // holds a civilization slot, so a 1 left there would name civilization 1, which is in the
        // game; the last slot is used instead.
        if (index > kDoomSwitch) {
            galaxy->eventState[kDoomSwitch] = kMaxCivs - 1;
        }
    }

    // Fleets are ships in the same list, so the result mixes fleets, their members and single
    // ships; callers sort them with IsFleet and IsInFleet. Destroyed ships can still be linked in
    // the list and are skipped. The pointers stay owned by the galaxy.
    std::vector<classStarShip*> ShipsOf(int32_t owner) const {
        std::vector<classStarShip*> ships;
        for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == owner && !ship->IsDestroyed()) {
                ships.push_back(ship);
            }
        }
        return ships;
    }

    // Counts the ships of every owner, so a before-and-after comparison also catches ships left
    // behind by a civilization that no longer has a slot.
    size_t LiveShipCount() const {
        size_t count = 0;
        for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            count += ship->IsDestroyed() ? 0 : 1;
        }
        return count;
    }

    // An armed ship of the intruder on a free tile of the host's territory near its capital.
    classStarShip* PlaceIntruder(int32_t intruder, int32_t host) {
        const classCivilization* hostCiv = galaxy->civs[static_cast<size_t>(host)];
        const classCivilization* intruderCiv = galaxy->civs[static_cast<size_t>(intruder)];
        CSectorMapper* mapper = GetGlobalSectorMapper();
        // Each failure here gives nullptr, and the tests assert on the result before they go on.
        if (hostCiv == nullptr || intruderCiv == nullptr || hostCiv->capitalPlanet == nullptr || mapper == nullptr) {
            return nullptr;
        }
        const classShipTypes* design = nullptr;
        // Takes the first design in the galaxy's list with any attack, whoever it belongs to; the
        // loop ends as soon as one is found.
        for (QVLinkedList* node = galaxy->shipTypes; node != nullptr && design == nullptr; node = node->GetNext()) {
            const auto* type = static_cast<const classShipTypes*>(node);
            if (type->GetAttack(-1) > 0) {
                design = type;
            }
        }
        if (design == nullptr) {
            return nullptr;
        }
        // IsTileOccupied answers from a table, so the table is rebuilt before the search to match
        // where the ships are now.
        mapper->RebuildOccupiedTiles(-1, 0, -1);
        const int32_t column = hostCiv->capitalPlanet->GetTileX();
        const int32_t row = hostCiv->capitalPlanet->GetTileY();
        // Searches growing squares around the capital, so a near tile wins over a far one. With
        // the capital in column 10, range 2 covers columns 8 to 12; the inner tiles are simply
        // tested again.
        for (int32_t range = 1; range <= 3; ++range) {
            for (int32_t c = column - range; c <= column + range; ++c) {
                for (int32_t r = row - range; r <= row + range; ++r) {
                    // The map check comes first so that the other two calls never see coordinates
                    // beyond the edge. The owner check keeps the ship inside the host's territory,
                    // without which it would not be an intruder.
                    if (!mapper->IsTileInMap(c, r) || mapper->IsTileOccupied(c, r) ||
                        galaxy->GetZocOwner(c, r) != host) {
                        continue;
                    }
                    classStarShip* ship = galaxy->CreateShip(design, intruder, nullptr);
                    if (ship == nullptr) {
                        return nullptr;
                    }
                    ship->SetActive(1);
                    ship->MoveToTile(c, r);
                    ship->UpdateSector();
                    // Rebuilt again so that the new ship counts as an obstacle for whatever the
                    // test or the event looks up next.
                    mapper->RebuildOccupiedTiles(-1, 0, -1);
                    return ship;
                }
            }
        }
        return nullptr;
    }

    std::unique_ptr<ComputerTestGame> game;
    classGalaxy* galaxy = nullptr;
};

TEST_F(GalaxyEventsInGameTest, TheKeshVarinsInvadeOnceWithAHomeAndAScout) {
    DoneBefore(kKeshVarinSwitch);
    galaxy->turn = 60;
    ASSERT_EQ(galaxy->GetCivilizationByRace(kKeshVarinRace), nullptr);
    // The argument 1 forces the event, and a result of 1 means that one took place.
    ASSERT_EQ(galaxy->RunMegaEvent(1), 1);
    EXPECT_EQ(galaxy->eventState[kKeshVarinSwitch], 1);
    const classCivilization* kesh = galaxy->GetCivilizationByRace(kKeshVarinRace);
    ASSERT_NE(kesh, nullptr);
    ASSERT_NE(kesh->capitalPlanet, nullptr);
    EXPECT_EQ(kesh->capitalPlanet->GetOwner(), kesh->slotIndex);
    EXPECT_GE(kesh->capitalPlanet->GetQuality(), 10);
    int32_t scouts = 0;
    // A scout is recognized only by its orbit around the new home planet, so exactly one of the
    // new empire's ships may be there.
    for (const classStarShip* ship : ShipsOf(kesh->slotIndex)) {
        scouts += ship->pOrbitPlanet == kesh->capitalPlanet ? 1 : 0;
    }
    EXPECT_EQ(scouts, 1) << "a mid-game arrival brings a scout";
    // Slots 0 to 3 are the civilizations the fixture started with; relation 1 is war, so the
    // newcomer is at war with each of them.
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(galaxy->civs[static_cast<size_t>(slot)]->GetRelation(kesh->slotIndex), 1) << slot;
    }

    // Spent: a second forced call goes on to the next event and makes no second KeshVarin empire.
    const int32_t slot = kesh->slotIndex;
    // The result is left unchecked because it depends on which later event comes up. What matters
    // is that the count below is still one and the empire keeps its slot.
    galaxy->RunMegaEvent(1);
    int32_t keshCivs = 0;
    for (const classCivilization* civ : galaxy->civs) {
        keshCivs += civ != nullptr && civ->raceID == kKeshVarinRace ? 1 : 0;
    }
    EXPECT_EQ(keshCivs, 1);
    EXPECT_EQ(galaxy->GetCivilizationByRace(kKeshVarinRace)->slotIndex, slot);
}

TEST_F(GalaxyEventsInGameTest, KeshVarinsAlreadyInTheGameSpendTheInvasionWithoutASecondEmpire) {
    // The empire is made ahead of the event, so the invasion finds its race already present. Its
    // switch must still go to 1, or the event would come up again on later calls.
    ASSERT_EQ(galaxy->CreateKeshVarins(0, 0), 1);
    DoneBefore(kKeshVarinSwitch);
    galaxy->eventState[19] = 1; // the menace needs more planets than a young galaxy has
    galaxy->RunMegaEvent(1);
    EXPECT_EQ(galaxy->eventState[kKeshVarinSwitch], 1);
    int32_t keshCivs = 0;
    for (const classCivilization* civ : galaxy->civs) {
        keshCivs += civ != nullptr && civ->raceID == kKeshVarinRace ? 1 : 0;
    }
    EXPECT_EQ(keshCivs, 1);
}

TEST_F(GalaxyEventsInGameTest, PeacekeepersFollowTheIntruderWithAFleetStrongerThanIt) {
    classStarShip* intruder = PlaceIntruder(1, 0);
    ASSERT_NE(intruder, nullptr);
    DoneBefore(kPeacekeeperSwitch);
    ASSERT_EQ(galaxy->RunMegaEvent(1), 1);
    ASSERT_EQ(galaxy->eventState[kPeacekeeperSwitch], 1);
    const classCivilization* keepers = galaxy->GetCivilizationByRace(kPeacekeeperRace);
    ASSERT_NE(keepers, nullptr);
    EXPECT_EQ(keepers->GetRelation(1), 1) << "war on the intruder's owner";
    EXPECT_EQ(keepers->GetRelation(0), 0) << "the host is left alone";

    std::vector<CFleet*> fleets;
    int32_t loose = 0;
    // Every ship of the peacekeepers is either a fleet, a member of one, or loose. Loose ones are
    // counted so that a ship made but never added to the fleet fails the test.
    for (classStarShip* ship : ShipsOf(keepers->slotIndex)) {
        if (ship->IsFleet()) {
            fleets.push_back(static_cast<CFleet*>(ship));
        } else if (!ship->IsInFleet()) {
            ++loose;
        }
    }
    EXPECT_EQ(loose, 0) << "every ship made is in the answering fleet";
    ASSERT_EQ(fleets.size(), 1u);
    CFleet* fleet = fleets.front();
    EXPECT_GE(fleet->GetMemberCount(), 2u);
    int32_t attack = 0;
    const std::string name = GameString("EventScreen", "RobotShipName") + std::to_string(intruder->GetId());
    for (const classStarShip* member : fleet->GetMembers()) {
        attack += member->GetAttack(-1);
        EXPECT_EQ(member->GetName(), name);
        ASSERT_NE(member->GetDesign(), nullptr);
        EXPECT_EQ(member->GetDesign()->eventFlag, 1) << "the event's design is retired once idle";
    }
    // The members' summed attack must beat the larger of the intruder's two values by at least 2.
    // An intruder with attack 3 and defense 5 calls for a fleet attack of 7 or more.
    EXPECT_GE(attack, std::max(intruder->GetAttack(-1), intruder->GetDefense(-1)) + 2);
    // Chebyshev distance 1 means one of the eight tiles around the intruder, diagonals included,
    // and not its own tile.
    EXPECT_EQ(fleet->GetDistanceToTile(intruder->GetTileX(), intruder->GetTileY(), kMetricChebyshev), 1);
    // The target ship, the destination tile and the destination cursor are separate records of the
    // same goal, so each is checked by itself.
    EXPECT_EQ(fleet->pTargetShip, intruder) << "the fleet follows the intruder";
    EXPECT_EQ(fleet->nDestTileX, intruder->GetTileX());
    EXPECT_EQ(fleet->nDestTileY, intruder->GetTileY());
    ASSERT_NE(fleet->GetDestinationCursor(), nullptr);
    EXPECT_EQ(fleet->GetDestinationCursor()->GetTileX(), intruder->GetTileX()) << "the fleet heads for the intruder";
    EXPECT_EQ(fleet->GetDestinationCursor()->GetTileY(), intruder->GetTileY());
}

TEST_F(GalaxyEventsInGameTest, PeacekeepersFacingAnUnmatchableIntruderStopAtTheirLimits) {
    classStarShip* intruder = PlaceIntruder(2, 0);
    ASSERT_NE(intruder, nullptr);
    // The intruder's defense can never be matched: the answer stops at the fleet's bounds
    // instead of making ships without end.
    intruder->pShipType->currentStats.defense = CVec3(100000.0f, 100000.0f, 100000.0f);
    DoneBefore(kPeacekeeperSwitch);
    galaxy->RunMegaEvent(1);
    const classCivilization* keepers = galaxy->GetCivilizationByRace(kPeacekeeperRace);
    ASSERT_NE(keepers, nullptr);
    const std::vector<classStarShip*> ships = ShipsOf(keepers->slotIndex);
    // ShipsOf also returns the fleet object, so 101 leaves room for one fleet and 100 members.
    EXPECT_LE(ships.size(), 101u);
    for (const classStarShip* ship : ships) {
        EXPECT_TRUE(ship->IsFleet() || ship->IsInFleet()) << "no ship made outside the fleet";
    }
}

TEST_F(GalaxyEventsInGameTest, PeacekeepersWithNoRoomBesideTheIntruderLeaveNoTrace) {
    classStarShip* intruder = PlaceIntruder(1, 0);
    ASSERT_NE(intruder, nullptr);
    // Ships of the host on every tile around the intruder: no fleet can form beside it.
    CSectorMapper* mapper = GetGlobalSectorMapper();
    for (int32_t dc = -1; dc <= 1; ++dc) {
        for (int32_t dr = -1; dr <= 1; ++dr) {
            const int32_t c = intruder->GetTileX() + dc;
            const int32_t r = intruder->GetTileY() + dr;
            // Tiles off the map or already taken need no blocker. Each tile is visited once, so
            // the occupancy table may lag behind until the rebuild after the loops.
            if ((dc != 0 || dr != 0) && mapper->IsTileInMap(c, r) && !mapper->IsTileOccupied(c, r)) {
                classStarShip* blocker = galaxy->CreateShip(intruder->GetDesign(), 0, nullptr);
                ASSERT_NE(blocker, nullptr);
                blocker->SetActive(1);
                blocker->MoveToTile(c, r);
                blocker->UpdateSector();
            }
        }
    }
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    DoneBefore(kPeacekeeperSwitch);
    // Counted after the blockers are placed, so any difference later comes from the event alone.
    const size_t shipsBefore = LiveShipCount();
    galaxy->RunMegaEvent(1);
    EXPECT_EQ(galaxy->eventState[kPeacekeeperSwitch], 0) << "a later call may try again";
    EXPECT_EQ(galaxy->GetCivilizationByRace(kPeacekeeperRace), nullptr);
    EXPECT_EQ(LiveShipCount(), shipsBefore);
    // The war the peacekeepers declared before leaving does not stay with their empty slot.
    for (int32_t slot = kMaxMajorCivs; slot < kMaxCivs; ++slot) {
        // Only empty slots are checked, since a war with a civilization that is really there would
        // be no leftover.
        if (galaxy->civs[static_cast<size_t>(slot)] == nullptr) {
            EXPECT_NE(galaxy->civs[1]->GetRelation(slot), 1) << slot;
        }
    }
}

TEST_F(GalaxyEventsInGameTest, ACometTurnsAFreeBarrenPlanetIntoAnAsteroidField) {
    classPlanet* barren = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount && barren == nullptr; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == -1 && planet->GetQuality() == 0 && planet->IsActive()) {
            barren = planet;
        }
    }
    ASSERT_NE(barren, nullptr);
    // Only one candidate: every other free planet of quality 0 is made habitable.
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet != barren && planet->GetOwner() == -1 && planet->GetQuality() == 0) {
            // Any quality other than 0 takes a planet out of the comet's choice, so the test knows
            // in advance which one is struck.
            planet->SetQuality(1);
        }
    }
    const int32_t fieldsBefore = galaxy->asteroidFieldCount;
    ASSERT_EQ(galaxy->RunCometEvent(), 1);
    EXPECT_FALSE(barren->IsActive());
    CSectorMapper* mapper = GetGlobalSectorMapper();
    bool stillInSector = false;
    for (auto [it, end] = mapper->GetPlanetsInSector(barren->GetSectorKey()); it != end; ++it) {
        stillInSector = stillInSector || it->second == barren;
    }
    EXPECT_FALSE(stillInSector);
    ASSERT_EQ(galaxy->asteroidFieldCount, fieldsBefore + 1);
    // The count before the event is also the index of the field it adds: with 4 fields, numbered 0
    // to 3, the new one is number 4.
    const CAsteroidField* field = galaxy->GetAsteroidField(fieldsBefore);
    ASSERT_NE(field, nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test; the name may go
    // on after it.
    EXPECT_EQ(field->GetName().rfind(barren->GetName() + " " + GameString("Common", "AsteroidField"), 0), 0u)
        << field->GetName();

    // The struck planet stays free and of quality 0 but is no longer active: no second comet.
    EXPECT_EQ(galaxy->RunCometEvent(), 0);
    EXPECT_EQ(galaxy->asteroidFieldCount, fieldsBefore + 1);
}

TEST_F(GalaxyEventsInGameTest, PrisonersBreakOutOfThePlanetTheLawNames) {
    constexpr int32_t kPirateRace = 26;
    classCivilization* pirates = galaxy->GetCivilizationByRace(kPirateRace);
    ASSERT_NE(pirates, nullptr);
    const classCivilization* host = galaxy->civs[0];
    ASSERT_TRUE(host != nullptr && host->capitalPlanet != nullptr);
    // The law names the prison by its value; its expiry year is no planet.
    UpLawRecord& law = galaxy->upLaws[kLawPrisonPlanet];
    law[kLawStateWord] = 1;
    law[kLawExpiryWord] = galaxy->year + 10;
    law[kLawValueWord] = host->capitalPlanet->GetId();
    const size_t before = ShipsOf(pirates->slotIndex).size();
    ASSERT_EQ(galaxy->RunPrisonBreakoutEvent(), 1) << "the breakout finds the planet the law names";
    EXPECT_EQ(pirates->dead, 0);
    // The breakout may succeed without making ships, so both outcomes are accepted. With ships the
    // law is repealed and its value reads 0; without them it stays in force and still names the
    // planet.
    const bool spawned = ShipsOf(pirates->slotIndex).size() > before;
    EXPECT_EQ(IsLawInForce(galaxy, kLawPrisonPlanet), !spawned) << "a breakout that made ships repeals the law";
    EXPECT_EQ(GetLawValue(galaxy, kLawPrisonPlanet), spawned ? 0 : host->capitalPlanet->GetId());
}
} // namespace

namespace {
// Forerunner corvettes gather into fleets of their own, as many as their logistics needs, at the
// corner + (50, 50) of the tile beyond the planet; the owner's other ships there stay out.
TEST_F(GalaxyEventsInGameTest, ForerunnerCorvettesFormTheirOwnFleetsAndLeaveOtherShipsOut) {
    constexpr int32_t kOwner = 1;
    uint32_t seed = 0;
    // Looks for a seed whose first four draws steer the event to the corvettes and to this owner.
    // About one seed in 2,700 fits, and 0 stands for none found. The order and the moduli must
    // match the event's own draws, so a change there needs one here.
    for (uint32_t candidate = 1; candidate < 200000 && seed == 0; ++candidate) {
        RuntimeRandom draws(candidate);
        const int32_t lucky = draws.Next();
        const int32_t ranger = draws.Next();
        const int32_t corvettes = draws.Next();
        const int32_t slot = draws.Next();
        if (lucky % 25 != 11 && ranger % 200 != 11 && corvettes % 200 == 1 && slot % 13 == kOwner) {
            seed = candidate;
        }
    }
    ASSERT_NE(seed, 0u);
    classCivilization* owner = galaxy->civs[kOwner];
    ASSERT_NE(owner, nullptr);
    // The ability is the divisor in the fleet count below, so it must be above zero.
    ASSERT_GT(owner->GetAbilityBonus(28), 0);
    // A ship of the owner waits beyond each of its planets, where the corvettes appear.
    const classShipTypes* design = galaxy->FindShipType("SolarWing", 1, 0);
    ASSERT_NE(design, nullptr);
    std::vector<classStarShip*> waiting;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == kOwner && planet->GetColony() != nullptr) {
            classStarShip* ship = galaxy->CreateShip(design, kOwner, nullptr);
            ASSERT_NE(ship, nullptr);
            ship->SetActive(1);
            ship->MoveToTile(planet->GetTileX() + 1, planet->GetTileY() + 1);
            ship->UpdateSector();
            waiting.push_back(ship);
        }
    }
    ASSERT_FALSE(waiting.empty());
    // Taken after the waiting ships are placed, so whatever is not in this list afterwards was
    // made by the event.
    const std::vector<classStarShip*> before = ShipsOf(kOwner);
    const int32_t savedPlayer = g_currentPlayer;
    g_currentPlayer = 0; // the event needs a human player
    galaxy->year = 2240;
    // Seeded right before the event, so that nothing in the setup above uses up the chosen draws.
    SeedRuntimeRandom(seed);
    const int32_t happened = galaxy->RunShipFoundEvent();
    // Restored before the assertion, because a failing ASSERT leaves the test at once and would
    // carry the changed global into later tests.
    g_currentPlayer = savedPlayer;
    ASSERT_EQ(happened, 1);

    std::vector<classStarShip*> corvettes;
    std::vector<CFleet*> fleets;
    for (classStarShip* ship : ShipsOf(kOwner)) {
        if (std::find(before.begin(), before.end(), ship) != before.end()) {
            continue;
        }
        if (ship->IsFleet()) {
            fleets.push_back(static_cast<CFleet*>(ship));
        } else {
            corvettes.push_back(ship);
        }
    }
    ASSERT_EQ(corvettes.size(), 2u) << "no stronger enemy: two corvettes";
    const int32_t logistics = owner->GetAbilityBonus(28);
    // Division rounded up: the corvettes' total logistics over what one fleet can hold. Two
    // corvettes of 3 with an ability of 4 give (6 + 3) / 4 = 2 fleets; with an ability of 6 they
    // give (6 + 5) / 6 = 1.
    const size_t expected = static_cast<size_t>((2 * corvettes.back()->GetLogistics() + logistics - 1) / logistics);
    ASSERT_EQ(fleets.size(), expected);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    for (const CFleet* fleet : fleets) {
        EXPECT_GE(fleet->GetMemberCount(), 1u);
        // Every fleet is compared with the first corvette's tile, so this also shows that they all
        // form on the same tile.
        EXPECT_EQ(fleet->GetPosition().x, static_cast<float>(mapper->TileToWorldX(corvettes[0]->GetTileX()) + 50));
        EXPECT_EQ(fleet->GetPosition().y, static_cast<float>(mapper->TileToWorldY(corvettes[0]->GetTileY()) + 50));
        for (const classStarShip* member : fleet->GetMembers()) {
            EXPECT_NE(std::find(corvettes.begin(), corvettes.end(), member), corvettes.end())
                << "only the corvettes join";
        }
    }
    for (const classStarShip* ship : waiting) {
        EXPECT_FALSE(ship->IsInFleet()) << "the owner's waiting ship is not gathered";
    }
}
} // namespace
