// The start-of-turn purge: removed ships leave the ship list at once and are deleted four turns
// later; removed rally points, anomalies and mining bases go; idle deleted designs are retired
// after one unused pass, except the human player's and those a colony builds; idle event designs
// go whoever owns them; the civilizations let go of removed ships and retired designs.
#include "SaveGameTestSupport.h"

#include "Galaxy/Anomaly.h"
#include "Rules/ShipTypes.h"

namespace {
bool InShipList(const classGalaxy& galaxy, const classStarShip* ship) {
    for (const QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
        if (node == ship) {
            return true;
        }
    }
    return false;
}

bool HasDesign(const classGalaxy& galaxy, const classShipTypes* design) {
    for (const QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
        if (node == design) {
            return true;
        }
    }
    return false;
}

class RetireTest : public SaveGameTest {
protected:
    classStarShip* AddShip(int32_t owner, int32_t design) {
        auto* ship = new classStarShip;
        ship->SetOwner(owner);
        ship->nShipTypeID = design;
        ship->AddToList(galaxy->shipList);
        return ship;
    }
    // The game with its human player (slot 0) and a computer player (slot 1) named apart, as designs
    // find their owner by the name's key.
    void MakeGameOfTwoNamedPlayers() {
        MakeGame();
        galaxy->civs[0]->displayName = "Human";
        galaxy->civs[1]->displayName = "Computer";
    }
    classShipTypes* AddDesign(const classCivilization* owner, bool deleted) {
        auto* design = new classShipTypes;
        design->name = "Design" + std::to_string(galaxy->shipTypeCounters[2]);
        design->ownerKey = static_cast<int32_t>(const_cast<classCivilization*>(owner)->GetNameHash());
        design->deleted = deleted ? 1 : 0;
        galaxy->AddShipType(design);
        return design;
    }
};
} // namespace

TEST_F(RetireTest, ARemovedShipLeavesTheListAtOnceAndIsDeletedOnTheFifthPass) {
    MakeGame();
    classStarShip* dead = AddShip(1, -1);
    classStarShip* hunter = AddShip(0, -1);
    hunter->pTargetShip = dead;
    dead->SetDestroyed(1);
    galaxy->activeShip = dead;
    // A computer player's planning record that noticed the ship lets go of it before it is freed.
    galaxy->civs[1]->noticedOutpost = dead;
    galaxy->civs[1]->noticedBase = hunter;

    galaxy->RetireIdleShipTypes();
    EXPECT_FALSE(InShipList(*galaxy, dead));
    EXPECT_EQ(galaxy->civs[1]->noticedOutpost, nullptr);
    EXPECT_EQ(galaxy->civs[1]->noticedBase, hunter) << "a living ship stays noticed";
    EXPECT_EQ(hunter->pTargetShip, nullptr);
    EXPECT_EQ(galaxy->activeShip, nullptr);
    for (int32_t pass = 2; pass <= 4; ++pass) {
        galaxy->RetireIdleShipTypes();
        ASSERT_EQ(galaxy->deadShips.size(), 1u) << pass;
        EXPECT_EQ(dead->GetOwner(), 1) << "still reachable on pass " << pass;
    }
    const size_t destroyedNotices = hooks.CallsNamed("NotifyMapViewObject").size();
    galaxy->RetireIdleShipTypes();
    EXPECT_TRUE(galaxy->deadShips.empty());
    const auto notices = hooks.CallsNamed("NotifyMapViewObject");
    ASSERT_GT(notices.size(), destroyedNotices);
    EXPECT_EQ(notices.back().code, kNoticeDestroyed);
    EXPECT_EQ(notices.back().object, dead);
    EXPECT_TRUE(InShipList(*galaxy, hunter));
}

// A dead ship whose battle is still being shown (its battle mark set until the battle's end step)
// stays reachable past its fifth pass, and goes on the first pass after the end step.
TEST_F(RetireTest, ADeadShipInAShownBattleIsKeptUntilTheBattleEnds) {
    MakeGame();
    classStarShip* dead = AddShip(1, -1);
    dead->SetBattle(1);
    dead->SetDestroyed(1);
    for (int32_t pass = 1; pass <= 8; ++pass) {
        galaxy->RetireIdleShipTypes();
        ASSERT_EQ(galaxy->deadShips.size(), 1u) << pass;
        EXPECT_EQ(dead->GetOwner(), 1) << "still reachable on pass " << pass;
    }
    EXPECT_FALSE(InShipList(*galaxy, dead));
    dead->SetBattle(0);
    galaxy->RetireIdleShipTypes();
    EXPECT_TRUE(galaxy->deadShips.empty());
}

// The colony that launched a ship and the orbit that still lists it let go of it before it is
// freed (a conquered colony read its launched ship after the purge had freed it).
TEST_F(RetireTest, TheColonyAndOrbitOfADeletedShipLetGoOfIt) {
    MakeGame();
    classColony* colony = nullptr;
    classPlanet* planet = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount && colony == nullptr; ++id) {
        colony = galaxy->GetColonyByPlanetID(id);
        planet = galaxy->planets[static_cast<size_t>(id)];
    }
    ASSERT_NE(colony, nullptr);
    classStarShip* dead = AddShip(colony->owner, -1);
    colony->launchedShip = dead;
    planet->ClearOrbitSlot(3);
    ASSERT_EQ(planet->AddOrbitingShip(dead, 3), 0);
    dead->SetDestroyed(1);
    for (int32_t pass = 1; pass <= 4; ++pass) {
        galaxy->RetireIdleShipTypes();
    }
    EXPECT_EQ(colony->launchedShip, dead) << "still reachable before its last pass";
    galaxy->RetireIdleShipTypes();
    EXPECT_TRUE(galaxy->deadShips.empty());
    EXPECT_EQ(colony->launchedShip, nullptr);
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        EXPECT_NE(planet->GetOrbitingShip(slot), dead) << slot;
    }
}

TEST_F(RetireTest, RemovedRallyPointsAndAnomaliesGo) {
    MakeGame();
    classRallyPoint* point = galaxy->CreateRallyPoint(0);
    point->SetDestroyed(1);
    classStarShip* ship = AddShip(0, -1);
    ship->pTargetRallyPoint = point;
    int32_t anomaly = -1;
    for (size_t i = 0; i < galaxy->anomalies.size(); ++i) {
        if (galaxy->anomalies[i] != nullptr) {
            anomaly = static_cast<int32_t>(i);
            galaxy->anomalies[i]->SetDestroyed(1);
            break;
        }
    }
    // However the point went (disbanded, cancelled or given up by a computer player), every colony
    // that still sends its new ships there forgets it, whoever owns the colony; a colony with
    // another point keeps that one.
    std::vector<classColony*> colonies;
    for (classColony* colony : galaxy->colonies) {
        if (colony != nullptr) {
            colonies.push_back(colony);
        }
    }
    ASSERT_GE(colonies.size(), 3u);
    ASSERT_EQ(colonies[1]->owner, 1);
    classRallyPoint* other = galaxy->CreateRallyPoint(0);
    colonies[0]->SetRallyTarget(point);
    colonies[1]->SetRallyTarget(point);
    colonies[2]->SetRallyTarget(other);
    const uint32_t points = galaxy->rallyPointList->Count();
    galaxy->RetireIdleShipTypes();
    EXPECT_EQ(galaxy->rallyPointList->Count(), points - 1);
    EXPECT_EQ(ship->pTargetRallyPoint, nullptr);
    for (classColony* colony : {colonies[0], colonies[1]}) {
        EXPECT_EQ(colony->rallyTarget, nullptr) << colony->owner;
        EXPECT_EQ(colony->rallyTargetId, -1) << colony->owner;
    }
    EXPECT_EQ(colonies[2]->rallyTarget, other);
    if (anomaly >= 0) {
        EXPECT_EQ(galaxy->anomalies[static_cast<size_t>(anomaly)], nullptr);
    }
}

TEST_F(RetireTest, IdleDeletedDesignsAreRetiredAfterOnePass) {
    MakeGameOfTwoNamedPlayers();
    classCivilization* computer = galaxy->civs[1];
    classCivilization* human = galaxy->civs[0];
    classShipTypes* idle = AddDesign(computer, true);
    classShipTypes* flown = AddDesign(computer, true);
    classShipTypes* built = AddDesign(computer, true);
    classShipTypes* kept = AddDesign(computer, false);
    classShipTypes* humans = AddDesign(human, true);
    AddShip(1, flown->designId);
    classColony* builder = *std::find_if(galaxy->colonies.begin(), galaxy->colonies.end(), [](auto* c) { return c; });
    CopyTextField(builder->shipDesignName, built->name);
    // Role, weapon-line and queued-design slots that hold a retired design let go of it.
    computer->currentDesigns[2] = idle;
    computer->designTable[2][1] = idle;
    computer->queuedDesigns.emplace_back(2, idle);
    computer->queuedDesigns.emplace_back(3, kept);
    human->currentDesigns[4] = humans;

    galaxy->RetireIdleShipTypes();
    EXPECT_TRUE(HasDesign(*galaxy, idle));
    EXPECT_EQ(idle->idlePasses, 1);
    galaxy->RetireIdleShipTypes();
    EXPECT_FALSE(HasDesign(*galaxy, idle));
    EXPECT_EQ(computer->currentDesigns[2], nullptr);
    EXPECT_EQ(computer->designTable[2][1], nullptr);
    ASSERT_EQ(computer->queuedDesigns.size(), 1u);
    EXPECT_EQ(computer->queuedDesigns[0].second, kept);
    EXPECT_EQ(human->currentDesigns[4], nullptr) << "the human player's retired design stays listed, out of its role";
    EXPECT_TRUE(HasDesign(*galaxy, flown));
    EXPECT_TRUE(HasDesign(*galaxy, kept));
    EXPECT_TRUE(HasDesign(*galaxy, humans));
    EXPECT_TRUE(HasDesign(*galaxy, built));
    // The graphics let go of the retired design and of the human player's, which stays listed.
    EXPECT_EQ(hooks.CallsNamed("ReleaseDesignGraphics").size(), 2u);
}

// A ship in refit keeps the design it is being turned into: with its old design still flown, the
// new one is in use until the refit is done.
TEST_F(RetireTest, TheDesignOfARefitUnderWayIsInUse) {
    MakeGameOfTwoNamedPlayers();
    classCivilization* computer = galaxy->civs[1];
    classShipTypes* old = AddDesign(computer, false);
    classShipTypes* refit = AddDesign(computer, true);
    classShipTypes* done = AddDesign(computer, true);
    classStarShip* ship = AddShip(1, old->designId);
    ship->nUpgradeTypeID = refit->designId;
    ship->nUpgradeTurns = 2;
    classStarShip* finished = AddShip(1, old->designId);
    // A refit that has no turns left names its design no longer.
    finished->nUpgradeTypeID = done->designId;
    finished->nUpgradeTurns = 0;
    for (int32_t pass = 0; pass < 3; ++pass) {
        galaxy->RetireIdleShipTypes();
    }
    EXPECT_TRUE(HasDesign(*galaxy, refit));
    EXPECT_EQ(refit->idlePasses, 0);
    EXPECT_FALSE(HasDesign(*galaxy, done));
}

TEST_F(RetireTest, IdleEventDesignsAreRetiredWhoeverOwnsThem) {
    MakeGameOfTwoNamedPlayers();
    classCivilization* computer = galaxy->civs[1];
    classCivilization* human = galaxy->civs[0];
    struct Case {
        const char* what;
        classCivilization* owner;
        bool event;
        bool flown;
        bool listedAfterTwoPasses;
    };
    const Case cases[] = {
        {"an idle event design of a computer player", computer, true, false, false},
        {"an idle event design of the human player", human, true, false, false},
        {"an event design that ships still fly", human, true, true, true},
        {"an idle design neither deleted nor made by an event", computer, false, false, true},
    };
    std::vector<classShipTypes*> designs;
    for (const Case& c : cases) {
        classShipTypes* design = AddDesign(c.owner, false);
        design->eventFlag = c.event ? 1 : 0;
        if (c.flown) {
            AddShip(c.owner->slotIndex, design->designId);
        }
        designs.push_back(design);
    }
    galaxy->RetireIdleShipTypes();
    for (size_t i = 0; i < designs.size(); ++i) {
        EXPECT_TRUE(HasDesign(*galaxy, designs[i])) << cases[i].what << ": kept on the first unused pass";
    }
    galaxy->RetireIdleShipTypes();
    for (size_t i = 0; i < designs.size(); ++i) {
        EXPECT_EQ(HasDesign(*galaxy, designs[i]), cases[i].listedAfterTwoPasses) << cases[i].what;
    }
}
