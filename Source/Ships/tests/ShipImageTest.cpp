// A ship's and a fleet's saved image: written, read back and written again to the same bytes;
// the fields' places in the image; images of older versions and images cut short; targets
// written after the ship that names them; members that cannot join their fleet.
#include "Foundation/MemBuffer.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Foundation/MemPools.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Rules/StarbaseModule.h"
#include "Ships/Starbase.h"
#include "ShipTestSupport.h"

#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

class ShipImageTest : public ShipTest {
protected:
    void TearDown() override {
        // The designs are the fixture's; the galaxy only lists them.
        galaxy->shipTypes = nullptr;
        ShipTest::TearDown();
    }

    // A design the galaxy knows by name and revision.
    classShipTypes* ListedDesign(const char* name, int32_t id, int32_t revision) {
        classShipTypes* design = MakeDesign(4);
        design->name = name;
        design->designId = id;
        design->revision = revision;
        design->AddToList(galaxy->shipTypes);
        return design;
    }

    static Bytes Written(const classStarShip& ship) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        const uint32_t length = ship.Save(buffer);
        Bytes bytes(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
        EXPECT_EQ(length + 4, bytes.size()) << "the length word counts what follows it";
        return bytes;
    }

    static int32_t WordAt(const Bytes& bytes, size_t offset) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
        return value;
    }

    // Reads the image (its length word left out, the way the section reader hands it over) into
    // a ship the galaxy makes for loading.
    classStarShip* Loaded(const Bytes& image, int32_t version = 72, size_t keep = SIZE_MAX) {
        const size_t size = std::min(keep, image.size()) - 4;
        MemBuffer block(&GetMemPool(MemPool::UIGame));
        block.Attach(image.data() + 4, static_cast<uint32_t>(size), false);
        classStarShip* ship = galaxy->CreateShipForLoad(block, version);
        lastLoadOk = lastLoadOk && ship != nullptr;
        if (ship != nullptr) {
            ships.push_back(ship);
        }
        block.Detach();
        return ship;
    }

    // A ship with every stored field away from its default.
    classStarShip* BusyShip() {
        AddCiv(1);
        classShipTypes* design = ListedDesign("Lancer", 11, 3);
        classShipTypes* upgrade = ListedDesign("Lancer II", 12, 1);
        classStarShip* ship = AddMovingShip(1, 4, 5, 3, 6);
        GiveDesign(ship, design);
        ship->SetId(41);
        ship->SetName("Bright Lance");
        ship->nShipTypeID = design->designId;
        ship->nExperience = 17;
        ship->nMovesLeft = 2;
        ship->nCargo = 5;
        ship->pTargetPlanet = AddPlanet(7, 9, 9);
        ship->anTargetedBy[0] = 2;
        ship->anTargetedBy[35] = 1;
        ship->bSentry = 1;
        ship->nAttackBonus = 3;
        ship->nLevel = 2;
        ship->nTradeRouteIndex = 4;
        ship->nModuleStyle = 2;
        ship->bAutoRetreat = 1;
        ship->nSweepSector = 5;
        ship->nFleetID = -1;
        ship->nDamage = 4;
        ship->nAttackPercentBonus = -20;
        ship->nCreationYear = 2240;
        ship->nUpgradeTurns = 3;
        ship->nUpgradeTypeID = upgrade->designId;
        ship->nUpgradeSavedDamage = 1;
        ship->bAutoImprove = 1;
        ship->nColonySpeedBonusCap = 2;
        ship->nAIWaitTurns = 6;
        ship->nAIMissionTurns = 4;
        ship->nStarbaseKindOrdered = 0;
        ship->nHoldTurns = 3;
        ship->nOrderMode = 16;
        return ship;
    }

    bool lastLoadOk = true;
};

TEST_F(ShipImageTest, WrittenReadAndWrittenAgainGivesTheSameBytes) {
    classStarShip* ship = BusyShip();
    const Bytes first = Written(*ship);
    galaxy->shipList = nullptr;
    classStarShip* copy = Loaded(first);
    EXPECT_EQ(Written(*copy), first);

    EXPECT_EQ(copy->GetId(), 41);
    EXPECT_EQ(copy->GetName(), "Bright Lance");
    EXPECT_EQ(copy->GetOwner(), 1);
    EXPECT_EQ(copy->GetDesign(), ship->GetDesign()) << "found by name and revision";
    EXPECT_EQ(copy->nShipTypeID, 11);
    EXPECT_EQ(copy->pTargetPlanet, galaxy->planets[7]);
    EXPECT_EQ(copy->anTargetedBy, ship->anTargetedBy);
    EXPECT_EQ(copy->nUpgradeTypeID, 12) << "the upgrade design found again by its name";
    EXPECT_EQ(copy->nHoldTurns, 3);
    EXPECT_EQ(copy->nOrderMode, 16) << "the build order's mode, from which the computer player takes its role";
    EXPECT_EQ(copy->nAIWaitTurns, 6) << "the transport's wait near home";
    EXPECT_EQ(copy->nAIMissionTurns, 4);
    EXPECT_EQ(copy->nStarbaseKindOrdered, 0) << "the kind ordered, which play clears to 0";
    EXPECT_EQ(copy->nAttackPercentBonus, -20);
    EXPECT_EQ(copy->GetTileX(), 4);
    EXPECT_EQ(copy->GetTileY(), 5);
}

TEST_F(ShipImageTest, TheFieldsStandWhereTheImageGivesThem) {
    classStarShip* ship = BusyShip();
    const Bytes image = Written(*ship);
    const size_t base = 4 + 4 + static_cast<size_t>(WordAt(image, 4));
    EXPECT_EQ(WordAt(image, base), 41) << "the id after the map-object part";
    EXPECT_EQ(WordAt(image, base + 4), ship->nHitPoints);
    EXPECT_EQ(WordAt(image, base + 4 * 7), -1) << "no target ship";
    EXPECT_EQ(WordAt(image, base + 4 * 8), 7) << "the target planet";
    EXPECT_EQ(WordAt(image, base + 4 * 17), 144) << "the width of the 36 targeted-by counters";
    EXPECT_EQ(WordAt(image, base + 4 * 18), 2);
    EXPECT_EQ(WordAt(image, base + 4 * 18 + 35 * 4), 1);
    // The image ends with the style ("Dummy" without one), the speed cap, the hold turns, the
    // order mode and the planning counters (wait turns, mission turns, starbase kind ordered).
    EXPECT_EQ(WordAt(image, image.size() - 4), 0);
    EXPECT_EQ(WordAt(image, image.size() - 8), 4);
    EXPECT_EQ(WordAt(image, image.size() - 12), 6);
    const size_t end = image.size() - 12;
    EXPECT_EQ(WordAt(image, end - 4), 16);
    EXPECT_EQ(WordAt(image, end - 8), 3);
    EXPECT_EQ(WordAt(image, end - 12), 2);
    EXPECT_EQ(std::string(image.begin() + static_cast<std::ptrdiff_t>(end - 17),
                          image.begin() + static_cast<std::ptrdiff_t>(end - 12)),
              "Dummy");
    EXPECT_EQ(WordAt(image, end - 21), 5);
    EXPECT_EQ(WordAt(image, end - 25), -1) << "no style index";
}

TEST_F(ShipImageTest, OlderAndShorterImagesLeaveTheirDefaults) {
    classStarShip* ship = BusyShip();
    ship->nUpgradeTypeID = -1;
    ship->nUpgradeTurns = 0;
    const Bytes image = Written(*ship);
    galaxy->shipList = nullptr;
    galaxy->year = 2301;

    classStarShip* old = Loaded(image, 59, image.size() - 20);
    EXPECT_EQ(old->nHoldTurns, 0) << "images before version 60 carry no hold turns";
    EXPECT_EQ(old->nColonySpeedBonusCap, 2);
    EXPECT_EQ(old->nOrderMode, 0);

    classStarShip* noMode = Loaded(image, 72, image.size() - 16);
    EXPECT_TRUE(lastLoadOk);
    EXPECT_EQ(noMode->nHoldTurns, 3);
    EXPECT_EQ(noMode->nOrderMode, 0) << "an image that ends before the order mode gives none";

    classStarShip* noCounters = Loaded(image, 72, image.size() - 12);
    EXPECT_TRUE(lastLoadOk);
    EXPECT_EQ(noCounters->nOrderMode, 16);
    EXPECT_EQ(noCounters->nAIWaitTurns, 0) << "an image that ends before the planning counters gives none";
    EXPECT_EQ(noCounters->nAIMissionTurns, 0);
    EXPECT_EQ(noCounters->nStarbaseKindOrdered, -1);

    // Items after the attack percentage: creation year, upgrade (3), truck job (5), improve,
    // style (index and "Dummy"), speed cap, hold turns, order mode and the planning counters (3).
    const size_t trailing = 4 * 3 + 4 * 5 + 4 + 4 + 9 + 4 + 4 + 4 + 4 * 3;
    classStarShip* cut = Loaded(image, 72, image.size() - trailing);
    EXPECT_TRUE(lastLoadOk);
    EXPECT_EQ(cut->nAttackPercentBonus, -20);
    EXPECT_EQ(cut->nCreationYear, 2301) << "the current year";
    EXPECT_EQ(cut->nUpgradeTypeID, -1);
    EXPECT_EQ(cut->nTruckJobTurns, 0);
    EXPECT_EQ(cut->bAutoImprove, 0);
    EXPECT_EQ(cut->nHoldTurns, 0);
    EXPECT_EQ(cut->nOrderMode, 0);
}

TEST_F(ShipImageTest, ImagesCutInsideTheFixedPartAreRefused) {
    classStarShip* ship = BusyShip();
    const Bytes image = Written(*ship);
    const size_t base = 4 + 4 + static_cast<size_t>(WordAt(image, 4));
    for (size_t keep : {size_t{6}, base - 3, base + 20, base + 4 * 18 + 100, base + 4 * 18 + 170, image.size() - 92}) {
        SCOPED_TRACE(keep);
        MemBuffer block(&GetMemPool(MemPool::UIGame));
        block.Attach(image.data() + 4, static_cast<uint32_t>(keep - 4), false);
        classStarShip fresh;
        EXPECT_FALSE(fresh.LoadFromBlock(block, 72));
        EXPECT_LE(block.GetPosition(), keep - 4);
        block.Detach();
    }
    // A targeted-by table wider than the 36 counters.
    Bytes wide = image;
    const int32_t width = 148;
    std::memcpy(wide.data() + base + 4 * 17, &width, sizeof(width));
    MemBuffer block(&GetMemPool(MemPool::UIGame));
    block.Attach(wide.data() + 4, static_cast<uint32_t>(wide.size() - 4), false);
    classStarShip fresh;
    EXPECT_FALSE(fresh.LoadFromBlock(block, 72));
    EXPECT_TRUE(log.Contains("targeted-by"));
    block.Detach();

    // Through the galaxy, a refused image leaves no half-read ship behind: kept, it would stand
    // where no check put it and save as a ship the file never held.
    auto countShips = [this] {
        int32_t count = 0;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            ++count;
        }
        return count;
    };
    const int32_t before = countShips();
    EXPECT_EQ(Loaded(wide), nullptr);
    EXPECT_EQ(countShips(), before);
    EXPECT_TRUE(log.Contains("is left out; its image cannot be read"));
    lastLoadOk = true;
    // The same for a fleet whose own image is refused before any member joined.
    MemBuffer fleetBlock(&GetMemPool(MemPool::UIGame));
    fleetBlock.Attach(wide.data(), static_cast<uint32_t>(wide.size()), false);
    EXPECT_EQ(galaxy->CreateFleetForLoad(fleetBlock, 72), nullptr);
    fleetBlock.Detach();
    EXPECT_EQ(countShips(), before);
    EXPECT_TRUE(log.Contains("Loading: fleet"));
}

// A ship record that claims the fleet ability stays a ship: the game would otherwise take the
// plain ship for a fleet object wherever it looks at that bit.
TEST_F(ShipImageTest, AShipRecordClaimingToBeAFleetIsReadAsAShip) {
    classStarShip* ship = BusyShip();
    ship->nAbilities |= kShipAbilityFleet;
    const Bytes image = Written(*ship);
    classStarShip* loaded = Loaded(image);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->nAbilities & kShipAbilityFleet, 0u);
    EXPECT_FALSE(loaded->IsFleet());
    EXPECT_TRUE(log.Contains("claims to be a fleet"));
}

TEST_F(ShipImageTest, ATargetWrittenLaterIsFoundOnceTheSectionIsRead) {
    AddCiv(0);
    classStarShip* hunter = AddMovingShip(0, 2, 2, 3, 5);
    hunter->SetId(5);
    classStarShip* prey = AddMovingShip(0, 8, 2, 3);
    prey->SetId(77);
    hunter->pTargetShip = prey;
    const Bytes hunterImage = Written(*hunter);
    const Bytes preyImage = Written(*prey);
    galaxy->shipList = nullptr;

    classStarShip* loadedHunter = Loaded(hunterImage);
    EXPECT_EQ(loadedHunter->pTargetShip, nullptr) << "not read yet";
    EXPECT_EQ(Written(*loadedHunter), hunterImage) << "the id is kept meanwhile";
    classStarShip* loadedPrey = Loaded(preyImage);
    ResolveLoadedShipTargets();
    EXPECT_EQ(loadedHunter->pTargetShip, loadedPrey);
    EXPECT_EQ(loadedHunter->nPendingTargetShipId, -1);

    // A target that never comes is dropped with a line in the log.
    loadedHunter->pTargetShip = nullptr;
    loadedHunter->nPendingTargetShipId = 999;
    ResolveLoadedShipTargets();
    EXPECT_EQ(loadedHunter->pTargetShip, nullptr);
    EXPECT_EQ(loadedHunter->nPendingTargetShipId, -1);
    EXPECT_TRUE(log.Contains("999"));
}

TEST_F(ShipImageTest, AShipOutsideASmallerMapIsPutHalfATileInside) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 2, 2, 3);
    const float width = static_cast<float>(mapper->GetMapWidth());
    ship->SetPosition(Vec3{width + 250.0f, 250.0f, 0.0f});
    const Bytes image = Written(*ship);
    galaxy->shipList = nullptr;
    classStarShip* copy = Loaded(image);
    EXPECT_FLOAT_EQ(copy->GetPosition().x, width - 50.0f);
    EXPECT_FLOAT_EQ(copy->GetPosition().y, 250.0f);
    EXPECT_TRUE(log.Contains("Had To Correct Position"));
}

TEST_F(ShipImageTest, AnUnknownDesignLeavesTheShipWithoutOne) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 2, 2, 3);
    ship->pShipType->name = "Vanished";
    const Bytes image = Written(*ship);
    galaxy->shipList = nullptr;
    classStarShip* copy = Loaded(image);
    EXPECT_EQ(copy->GetDesign(), nullptr);
    EXPECT_EQ(copy->nShipTypeID, -1);
    EXPECT_TRUE(log.Contains("Can't find ship type Vanished in definitions"));
}

TEST_F(ShipImageTest, AStarbaseKeepsItsRecord) {
    AddCiv(0);
    galaxy->starbaseModuleCount = 3;
    classStarShip* base = AddMovingShip(0, 6, 6, 0);
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(3);
    base->pStarbase->nType = kStarbaseEconomic;
    base->pStarbase->pModuleCounts[1] = 1;
    // As a founded starbase holds them: its ship's id, its owner and its model name.
    base->pStarbase->nShipID = base->GetId();
    base->pStarbase->SetOwner(0);
    base->pStarbase->GetModelName();
    const Bytes image = Written(*base);
    galaxy->shipList = nullptr;
    classStarShip* copy = Loaded(image);
    ASSERT_NE(copy->GetStarbase(), nullptr);
    EXPECT_EQ(copy->GetStarbase()->nType, kStarbaseEconomic);
    EXPECT_TRUE(copy->GetStarbase()->HasModule(1));
    EXPECT_EQ(copy->GetStarbase()->nOwner, 0);
    EXPECT_EQ(Written(*copy), image);
}

TEST_F(ShipImageTest, AFleetTakesItsMembersBackAndWritesTheSameBytes) {
    AddCiv(0);
    auto* fleet = AddShip<CFleet>(0, 5, 5);
    fleet->nAbilities = kShipAbilityFleet;
    fleet->SetId(90);
    fleet->nFleetID = 3;
    fleet->AddToList(galaxy->shipList);
    std::vector<classStarShip*> members;
    for (int32_t id : {20, 21, 22}) {
        classStarShip* ship = AddMovingShip(0, 5, 5, 3, 2);
        ship->SetId(id);
        ASSERT_TRUE(fleet->AddShip(ship));
        members.push_back(ship);
    }
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    fleet->Save(buffer);
    const Bytes first(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    EXPECT_EQ(WordAt(first, 4 + 4 + static_cast<size_t>(WordAt(first, 4))), 3) << "the member count";

    galaxy->shipList = nullptr;
    // The third member was busy with a truck job when the game was saved: it cannot join.
    members[2]->nTruckJobTurns = 2;
    MemBuffer again(&GetMemPool(MemPool::UIGame));
    members[2]->Save(again);
    members[2]->nTruckJobTurns = 0;

    MemBuffer block(&GetMemPool(MemPool::UIGame));
    block.Attach(first.data() + 4, static_cast<uint32_t>(first.size() - 4), false);
    CFleet* copy = galaxy->CreateFleetForLoad(block, 72);
    ships.push_back(copy);
    block.Detach();
    ASSERT_EQ(copy->GetMemberCount(), 3u);
    for (classStarShip* member : copy->GetMembers()) {
        ships.push_back(member);
        EXPECT_EQ(member->nFleetID, 3);
        EXPECT_FALSE(member->IsActive()) << "a member is off the map";
    }
    EXPECT_EQ(copy->GetUniqueKey(), "Fleet3");
    MemBuffer second(&GetMemPool(MemPool::UIGame));
    copy->Save(second);
    EXPECT_EQ(Bytes(second.GetDataPointer(), second.GetDataPointer() + second.GetPosition()), first);

    // A fleet image whose member is busy: that member stands on the map on its own.
    Bytes busy(first.begin(), first.end());
    const Bytes busyMember(again.GetDataPointer(), again.GetDataPointer() + again.GetPosition());
    const size_t lastAt = first.size() - busyMember.size() - 4; // before the fleet's sorting mark
    ASSERT_EQ(WordAt(first, lastAt), WordAt(busyMember, 0)) << "the same length";
    std::copy(busyMember.begin(), busyMember.end(), busy.begin() + static_cast<std::ptrdiff_t>(lastAt));
    galaxy->shipList = nullptr;
    MemBuffer busyBlock(&GetMemPool(MemPool::UIGame));
    busyBlock.Attach(busy.data() + 4, static_cast<uint32_t>(busy.size() - 4), false);
    CFleet* partial = galaxy->CreateFleetForLoad(busyBlock, 72);
    ships.push_back(partial);
    busyBlock.Detach();
    EXPECT_EQ(partial->GetMemberCount(), 2u);
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (std::find(ships.begin(), ships.end(), ship) == ships.end()) {
            ships.push_back(ship);
        }
        if (ship->GetId() == 22) {
            EXPECT_EQ(ship->nFleetID, -1) << "not left with the id of a fleet it is not in";
            EXPECT_TRUE(ship->IsActive());
        }
    }
}

// A fleet that has moved this turn: its own moves are spent while its members, off the map, keep
// the moves they had when they joined. The loaded fleet keeps the moves it saved, as the running
// game does, and writes the same bytes again.
TEST_F(ShipImageTest, AFleetThatHasMovedKeepsItsOwnMovesLeft) {
    AddCiv(0);
    auto* fleet = AddShip<CFleet>(0, 5, 5);
    fleet->nAbilities = kShipAbilityFleet;
    fleet->SetId(90);
    fleet->nFleetID = 3;
    fleet->AddToList(galaxy->shipList);
    // A design the loaded members find again by name, so that they keep their speed.
    classShipTypes* design = ListedDesign("Cutter", 11, 1);
    design->currentStats.speed = 3;
    for (int32_t id : {20, 21}) {
        classStarShip* ship = AddShip(0, 5, 5);
        GiveDesign(ship, design);
        ship->nShipTypeID = design->designId;
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        ship->SetId(id);
        ASSERT_TRUE(fleet->AddShip(ship));
    }
    for (classStarShip* member : fleet->GetMembers()) {
        member->nMovesLeft = 3;
    }
    fleet->RecalcStats();
    ASSERT_EQ(fleet->nDriverStrength, 0) << "no member speeds the fleet up";
    for (const int32_t movesLeft : {0, 1}) {
        fleet->nMovesLeft = movesLeft;
        for (classStarShip* member : fleet->GetMembers()) {
            ASSERT_GT(member->nMovesLeft, movesLeft) << "the members keep their moves";
        }
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        fleet->Save(buffer);
        const Bytes first(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());

        QVLinkedList* saved = galaxy->shipList;
        galaxy->shipList = nullptr;
        MemBuffer block(&GetMemPool(MemPool::UIGame));
        block.Attach(first.data() + 4, static_cast<uint32_t>(first.size() - 4), false);
        CFleet* copy = galaxy->CreateFleetForLoad(block, 72);
        block.Detach();
        ASSERT_NE(copy, nullptr);
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            ships.push_back(static_cast<classStarShip*>(node));
        }
        galaxy->shipList = saved;
        EXPECT_EQ(copy->nMovesLeft, movesLeft) << "the fleet's own moves, not its members'";
        for (const classStarShip* member : copy->GetMembers()) {
            EXPECT_EQ(member->nMovesLeft, 3);
        }
        MemBuffer second(&GetMemPool(MemPool::UIGame));
        copy->Save(second);
        EXPECT_EQ(Bytes(second.GetDataPointer(), second.GetDataPointer() + second.GetPosition()), first);
    }
}

// A fleet sorts its members by their tactical value only when its members change, so the values
// move on while the order stands. The loaded fleet keeps the order written (sorting it again on load
// once parted a long game's fleets from the saved ones), and a change not yet sorted stays pending.
TEST_F(ShipImageTest, ALoadedFleetKeepsItsMembersOrderAndItsPendingSort) {
    AddCiv(0);
    auto* fleet = AddShip<CFleet>(0, 5, 5);
    fleet->nAbilities = kShipAbilityFleet;
    fleet->SetId(90);
    fleet->nFleetID = 3;
    fleet->AddToList(galaxy->shipList);
    classShipTypes* design = ListedDesign("Cutter", 11, 1);
    for (int32_t id : {20, 21, 22}) {
        classStarShip* ship = AddShip(0, 5, 5);
        GiveDesign(ship, design);
        ship->nShipTypeID = design->designId;
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        ship->SetId(id);
        ASSERT_TRUE(fleet->AddShip(ship));
    }
    fleet->RecalcStats();
    // The first member is wrecked after the sort: sorted again it would go last.
    classStarShip* wrecked = fleet->GetMembers().front();
    wrecked->nDamage = wrecked->CalcMaxHitPoints();
    wrecked->UpdateHitPoints();
    fleet->RecalcStats(); // counts the fleet's sums again, its members unchanged: no sort
    ASSERT_EQ(fleet->GetMembers().front()->GetTacticalValue(), 0.0f);
    ASSERT_GT(fleet->GetMembers().back()->GetTacticalValue(), 0.0f);
    auto ids = [](CFleet& f) {
        std::vector<int32_t> out;
        for (const classStarShip* member : f.GetMembers()) {
            out.push_back(member->GetId());
        }
        return out;
    };
    const std::vector<int32_t> order = ids(*fleet);
    for (const int32_t pending : {0, 1}) {
        fleet->bMembersChanged = pending;
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        fleet->Save(buffer);
        const Bytes first(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
        QVLinkedList* saved = galaxy->shipList;
        galaxy->shipList = nullptr;
        MemBuffer block(&GetMemPool(MemPool::UIGame));
        block.Attach(first.data() + 4, static_cast<uint32_t>(first.size() - 4), false);
        CFleet* copy = galaxy->CreateFleetForLoad(block, 72);
        block.Detach();
        ASSERT_NE(copy, nullptr);
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            ships.push_back(static_cast<classStarShip*>(node));
        }
        galaxy->shipList = saved;
        EXPECT_EQ(ids(*copy), order);
        EXPECT_EQ(copy->IsMembersChanged(), pending);
        MemBuffer second(&GetMemPool(MemPool::UIGame));
        copy->Save(second);
        EXPECT_EQ(Bytes(second.GetDataPointer(), second.GetDataPointer() + second.GetPosition()), first);
        if (pending != 0) {
            copy->RecalcStats();
            EXPECT_EQ(copy->GetMembers().back()->GetId(), order.front()) << "the pending sort still comes";
        }
    }
}

// A loaded game's ship list as the file gives it (a freighter with its civilization, lone ships,
// then each fleet and its members) goes back to the order the game made the ships in.
TEST_F(ShipImageTest, ALoadedShipListTakesTheOrderTheShipsWereMadeIn) {
    AddCiv(0);
    galaxy->shipList = nullptr;
    std::vector<int32_t> order;
    for (int32_t id : {9, 2, 5, 7, 3, 4, 8}) {
        classStarShip* ship = AddShip(0, 5, 5);
        ship->SetId(id);
        ship->AddToList(galaxy->shipList);
    }
    RestoreLoadedShipOrder();
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        order.push_back(static_cast<classStarShip*>(node)->GetId());
    }
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 5, 7, 8, 9}));
}

// The module definitions every starbase record is sized by ("QVmodules" in the saved game).
TEST_F(ShipImageTest, AStarbaseModuleImageHoldsTenTechnologiesReservedWordsAndTwoVectors) {
    classStarbaseModule module("DeepDock");
    module.szName = "Deep Dock";
    module.szAbility = "Repair";
    module.nID = 6;
    module.nCost = 90;
    module.anTechRequirements[0] = 4;
    module.anTechRequirements[9] = 31;
    module.nModuleRequirement = 2;
    module.nAbilityValue = 5;
    module.nAbility = 3;
    module.vecAttack[1] = 2.5f;
    module.vecDefense[0] = 3.0f;
    auto written = [](const classStarbaseModule& m) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        const uint32_t length = m.Save(buffer);
        Bytes bytes(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
        EXPECT_EQ(length + 4, bytes.size());
        return bytes;
    };
    const Bytes image = written(module);
    // Length, six texts (9 + 8 + 0 + 0 + 0 + 6 characters), four numbers, then the tables.
    const size_t tables = 4 + 6 * 4 + 9 + 8 + 6 + 4 * 4;
    EXPECT_EQ(WordAt(image, tables - 8), 6) << "module id";
    EXPECT_EQ(WordAt(image, tables), 40) << "ten technology ids";
    EXPECT_EQ(WordAt(image, tables + 4), 4);
    EXPECT_EQ(WordAt(image, tables + 4 + 36), 31);
    EXPECT_EQ(WordAt(image, tables + 44), 2) << "module requirement";
    EXPECT_EQ(WordAt(image, tables + 48), 152) << "38 reserved words";
    EXPECT_EQ(WordAt(image, tables + 52 + 152), 5) << "ability value";
    EXPECT_EQ(WordAt(image, tables + 60 + 152), 12) << "one width for both vectors";
    EXPECT_EQ(image.size(), tables + 64 + 152 + 24);

    classStarbaseModule loaded("Other");
    uint32_t consumed = 0;
    ASSERT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72));
    EXPECT_EQ(consumed, image.size() - 4);
    EXPECT_EQ(written(loaded), image);
    for (size_t cut : {size_t{10}, tables, tables + 100, image.size() - 5}) {
        classStarbaseModule shortened("Short");
        EXPECT_FALSE(shortened.Load(image.data() + 4, static_cast<uint32_t>(cut - 4), &consumed, 72)) << cut;
        EXPECT_LE(consumed, cut - 4);
    }
}

} // namespace

// Designs keep their ids in the file and several may share a name (the computer players name
// theirs from texts that may be missing): a ship finds the design of its id and name, not the
// first of that name.
TEST_F(ShipImageTest, AShipFindsItsOwnDesignAmongDesignsSharingItsName) {
    AddCiv(1);
    ListedDesign("Patrol", 11, 2);
    classShipTypes* own = ListedDesign("Patrol", 14, 2);
    classStarShip* ship = AddMovingShip(1, 4, 5, 3, 6);
    GiveDesign(ship, own);
    ship->SetId(41);
    ship->nShipTypeID = own->designId;
    const Bytes image = Written(*ship);
    galaxy->shipList = nullptr;
    classStarShip* copy = Loaded(image);
    EXPECT_EQ(copy->GetDesign(), own);
    EXPECT_EQ(copy->nShipTypeID, 14);
    EXPECT_EQ(Written(*copy), image);

    // An id that no longer fits the name falls back to the name.
    ship->nShipTypeID = 99;
    own->designId = 99;
    const Bytes renumbered = Written(*ship);
    own->designId = 14;
    classStarShip* byName = Loaded(renumbered);
    ASSERT_NE(byName->GetDesign(), nullptr);
    EXPECT_EQ(byName->GetDesign()->name, "Patrol");
}

// A fleet member that holds a work mark for its owner on a mining base keeps its target and the
// mark when the fleet is loaded: joining the loaded fleet must not clear the orders the saved game
// had, and with them the mark the owner's other ships read.
TEST_F(ShipImageTest, ALoadedFleetMemberKeepsItsOrdersAndItsWorkMark) {
    AddCiv(0);
    auto base = std::make_unique<CAsteroidFieldMiningBase>();
    base->SetId(0);
    galaxy->miningBases[0] = base.get();
    const int32_t fieldCount = galaxy->asteroidFieldCount;
    galaxy->asteroidFieldCount = 1;
    auto* fleet = AddShip<CFleet>(0, 5, 5);
    fleet->nAbilities = kShipAbilityFleet;
    fleet->SetId(90);
    fleet->nFleetID = 3;
    fleet->AddToList(galaxy->shipList);
    classShipTypes* design = ListedDesign("Miner", 11, 1);
    classStarShip* member = AddShip(0, 5, 5);
    GiveDesign(member, design);
    member->nShipTypeID = design->designId;
    member->SetActive(1);
    member->AddToList(galaxy->shipList);
    member->SetId(20);
    ASSERT_TRUE(fleet->AddShip(member));
    // The computer player gave the member its work after it joined.
    member->pTargetMiningBase = base.get();
    base->SetWorkMark(0, 1);

    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    fleet->Save(buffer);
    const Bytes first(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    QVLinkedList* saved = galaxy->shipList;
    galaxy->shipList = nullptr;
    MemBuffer block(&GetMemPool(MemPool::UIGame));
    block.Attach(first.data() + 4, static_cast<uint32_t>(first.size() - 4), false);
    CFleet* copy = galaxy->CreateFleetForLoad(block, 72);
    block.Detach();
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        ships.push_back(static_cast<classStarShip*>(node));
    }
    galaxy->shipList = saved;
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetMembers().size(), 1u);
    EXPECT_EQ(copy->GetMembers()[0]->pTargetMiningBase, base.get());
    EXPECT_EQ(base->GetWorkMark(0), 1) << "the owner's mark on the base stays";
    MemBuffer second(&GetMemPool(MemPool::UIGame));
    copy->Save(second);
    EXPECT_EQ(Bytes(second.GetDataPointer(), second.GetDataPointer() + second.GetPosition()), first);

    member->pTargetMiningBase = nullptr;
    copy->GetMembers()[0]->pTargetMiningBase = nullptr;
    galaxy->miningBases[0] = nullptr;
    galaxy->asteroidFieldCount = fieldCount;
}
