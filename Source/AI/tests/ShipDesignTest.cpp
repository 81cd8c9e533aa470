// The computer players' ship designs: the shares by galaxy width, the acceptance rules, the
// names, the update and its hand-off, the reference colony, the refit pass, and a design for every
// role from the default content.
#include "AI/ShipDesignRequests.h"
#include "AI/ShipRefits.h"
#include "AI/AIPlanningSupport.h"
#include "AI/tests/AITestSupport.h"
#include "Core/GameTexts.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/ShipDesigner.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace ai;

namespace {

// Fixture that owns the hand-made designs. NewDesign builds them from bare statistics,
// OldAndGuardian sets up an obsolete design beside its replacement, and DropShips takes a case's
// ships down again. A civilization only borrows a design, so its role entry has to be cleared
// before the fixture frees the designs.
class ShipDesignTest : public AITest {
protected:
    void TearDown() override {
        for (classShipTypes* design : made) {
            delete design;
        }
        AITest::TearDown();
    }
    // The design stays owned by the fixture and is deleted in TearDown, so a test must not delete
    // it. Only the given statistics are set, and a test fills in cost and hit points where it
    // needs them.
    classShipTypes* NewDesign(float attack, float defence, int32_t speed = 0, uint32_t abilities = 0) {
        auto* design = new classShipTypes;
        design->currentStats.attack.y = attack;
        design->currentStats.defense.y = defence;
        design->currentStats.speed = speed;
        design->currentStats.abilityFlags = abilities;
        made.push_back(design);
        return design;
    }
    // A design of cost 100 and the role's design "Guardian" costing the difference more, both of
    // 10 hit points; the civilization's role 2 gets the second.
    std::pair<classShipTypes*, classShipTypes*> OldAndGuardian(classCivilization& civ, int32_t costDifference) {
        // Entering the second design for role 2 is what makes ships of that role obsolete while
        // they still use the first. A negative difference makes the replacement cheaper: -10 gives
        // a cost of 90.
        classShipTypes* old = NewDesign(5, 5);
        old->currentStats.cost = 100;
        old->currentStats.hitPoints = 10;
        classShipTypes* guardian = NewDesign(8, 8);
        guardian->name = "Guardian";
        guardian->currentStats.cost = 100 + costDifference;
        guardian->currentStats.hitPoints = 10;
        civ.currentDesigns[2] = guardian;
        return {old, guardian};
    }
    // The test's ships leave the galaxy's list and the role design is dropped.
    void DropShips(classCivilization& civ) {
        // The role entry and the list head go first, so neither the civilization nor the galaxy
        // still points at something about to be freed. Each ship then drops its link before
        // deletion, and clearing the vector keeps later code from meeting the deleted ships.
        civ.currentDesigns[2] = nullptr;
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
            delete ship;
        }
        ships.clear();
    }
    std::vector<classShipTypes*> made;
};

TEST_F(ShipDesignTest, SharesFollowTheGalaxyWidth) {
    struct Case {
        float width, p, q, r1, r2;
    };
    // P and Q add up to 6 at each width. R1 and R2 are the square roots of 20 - width and of
    // width: 3 gives the roots of 17 and 3, 4.123 and 1.732. Width 22 gives the roots of 1 and 19,
    // so the width is held at 19 there.
    for (const Case& c : {Case{3, 5.448f, 0.552f, 4.123f, 1.732f}, Case{5, 5.096f, 0.904f, 3.873f, 2.236f},
                          Case{8, 4.703f, 1.297f, 3.464f, 2.828f}, Case{12, 4.298f, 1.702f, 2.828f, 3.464f},
                          Case{22, 3.557f, 2.443f, 1.000f, 4.359f}}) {
        WidthShares s = GeneralShares(c.width, 0.4f);
        EXPECT_NEAR(s.p, c.p, 0.001f) << c.width;
        EXPECT_NEAR(s.q, c.q, 0.001f) << c.width;
        EXPECT_NEAR(s.r1, c.r1, 0.001f) << c.width;
        EXPECT_NEAR(s.r2, c.r2, 0.001f) << c.width;
    }
    struct DividezCase {
        float width, m4, m6, r1, r2;
    };
    // Here r1 is the root of 2 + width / 3, r2 the root of width / 4, and m6 is 1/4 + width / 18.
    // Width 8 gives the roots of 4.667 and 2, and 0.694. Unlike the general shares, r1 and r2
    // still follow the full width at 22, while m4 is 4 at both 8 and 22.
    for (const DividezCase& c :
         {DividezCase{3, 2.5f, 0.417f, 1.732f, 0.866f}, DividezCase{8, 4, 0.694f, 2.160f, 1.414f},
          DividezCase{22, 4, 1.472f, 3.055f, 2.345f}}) {
        DividezShares d = DividezWidthShares(c.width);
        EXPECT_NEAR(d.m4, c.m4, 0.001f);
        EXPECT_NEAR(d.m6, c.m6, 0.001f);
        EXPECT_NEAR(d.r1, c.r1, 0.001f);
        EXPECT_NEAR(d.r2, c.r2, 0.001f);
    }
    // The frigate row of a 22-sector galaxy takes P and Q as its drive and life support shares.
    classCivilization& civ = AICiv(1);
    DesignRow row;
    ASSERT_TRUE(PersonalityRow(civ, DesignPersonality::General, 2, 22, row));
    EXPECT_NEAR(row.drive, 3.557f, 0.001f);
    EXPECT_NEAR(row.lifeSupport, 2.443f, 0.001f);
    // A false result means the personality has no design for that role: the general form skips
    // role 6 and the KeshVarin form skips 18, while the Dividez form does have 19.
    EXPECT_FALSE(PersonalityRow(civ, DesignPersonality::General, 6, 22, row));
    EXPECT_FALSE(PersonalityRow(civ, DesignPersonality::KeshVarin, 18, 22, row));
    EXPECT_TRUE(PersonalityRow(civ, DesignPersonality::Dividez, 19, 22, row));
}

TEST_F(ShipDesignTest, AcceptanceRulesByPersonality) {
    const AcceptanceRules general;
    AcceptanceRules kesh;
    kesh.attackMustDiffer = true;
    AcceptanceRules diplomat;
    diplomat.defenderMayBeUnarmed = true;
    diplomat.defenceFactor = 1.3;
    // The design to beat has attack 20 and defence 6. Under the general rules a warship passes if
    // attack x 1.3 or defence x 1.5 is strictly above the current value, so one better side is
    // enough.
    classShipTypes* current = NewDesign(20, 6);
    EXPECT_TRUE(AcceptDesign(general, 2, *NewDesign(15, 10), current)); // 10 x 1.5 = 15 > 6
    EXPECT_FALSE(AcceptDesign(general, 2, *NewDesign(15, 4), current)); // 19.5 and 6 are not above
    EXPECT_FALSE(AcceptDesign(general, 2, *NewDesign(0, 40), nullptr)); // unarmed warship
    EXPECT_TRUE(AcceptDesign(kesh, 2, *NewDesign(12, 0), current));     // lower, but different
    // Attack 20.5 against 20 does not count as different, although 12 does.
    EXPECT_FALSE(AcceptDesign(kesh, 2, *NewDesign(20.5f, 0), current));
    EXPECT_TRUE(AcceptDesign(diplomat, 1, *NewDesign(0, 3), nullptr));
    EXPECT_FALSE(AcceptDesign(general, 3, *NewDesign(0, 0), nullptr)); // a transport without troops
    EXPECT_TRUE(AcceptDesign(general, 3, *NewDesign(0, 0, 0, ShipAbility::Troops), nullptr));
    // Role 17 is decided by the year: in the first year it passes even against an existing design,
    // and a year later it is refused even with none to beat.
    galaxy->year = kFirstYear;
    EXPECT_TRUE(AcceptDesign(general, 17, *NewDesign(0, 0), current));
    galaxy->year = kFirstYear + 1;
    EXPECT_FALSE(AcceptDesign(general, 17, *NewDesign(0, 0), nullptr));
    // The human player's warships: attack, then defence, then speed decide.
    classShipTypes* known = NewDesign(10, 5, 3);
    EXPECT_TRUE(AcceptHumanDesign(2, *NewDesign(11, 0), known));
    EXPECT_FALSE(AcceptHumanDesign(2, *NewDesign(9, 50), known));
    EXPECT_TRUE(AcceptHumanDesign(2, *NewDesign(10, 6), known));
    EXPECT_TRUE(AcceptHumanDesign(2, *NewDesign(10, 5, 4), known));
    EXPECT_FALSE(AcceptHumanDesign(2, *NewDesign(10, 5, 3), known));
}

TEST_F(ShipDesignTest, DesignNamesByPlayerAndRole) {
    classCivilization& civ = AICiv(3);
    civ.shortEmpireName = "Orlan";
    galaxy->year = 2230;
    std::string name;
    civ.FormatDesignFileName(name, "Defender", 1);
    EXPECT_EQ(name, "3-Defender M1");
    civ.FormatDesignName(name, "Defender", 1);
    EXPECT_EQ(name, "Orlan Defender M3 v1");
    // The number in the file name is the role's turn count plus one, so 4 gives M5.
    civ.designRoleTurns[1] = 4;
    civ.FormatDesignFileName(name, "Defender", 1);
    EXPECT_EQ(name, "3-Defender M5");
    // Once civilization 3 is the human player, its design name drops the empire name and the
    // version and takes its number from the role's turn count, like the file name.
    g_currentPlayer = 3;
    civ.FormatDesignName(name, "Defender", 1);
    EXPECT_EQ(name, "Defender M5");
}

TEST_F(ShipDesignTest, ReferenceColonyByProductionTowardOrders) {
    struct Case {
        // The expected value is an offset added to ten times the slot: in slot 2 the colonies are
        // planets 21 and 22, and offset 2 means 22.
        int32_t first, second;
        int32_t expected; // planet id
    };
    int32_t slot = 0;
    for (const Case& c : {Case{30, 60, 1}, Case{20, 200, 2}, Case{0, 0, 2}}) {
        // Each case gets its own civilization, so colonies from earlier cases belong to someone
        // else.
        ++slot;
        classCivilization& civ = AICiv(slot);
        // The military sum is 100 in each case. Spending 30 keeps the first colony even though the
        // second spends 60, spending 20 loses to the second, and with no orders at all the second
        // is chosen.
        civ.colonyMilitarySum = 100;
        const int32_t first = slot * 10 + 1;
        Colony(first, slot);
        Colony(first + 1, slot);
        for (auto [id, toward] : {std::pair{first, c.first}, std::pair{first + 1, c.second}}) {
            classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
            if (toward != 0) {
                std::strcpy(colony->shipDesignName, "Order");
            }
            colony->militaryBuildSpending = toward;
        }
        classColony* chosen = civ.PickReferenceColony();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->planetId, slot * 10 + c.expected) << c.first << " " << c.second;
        // The choice is stored in the civilization as well as returned, and both must name the
        // same colony.
        EXPECT_EQ(civ.referenceColony, chosen);
    }
}

TEST_F(ShipDesignTest, RefitPassByTreasuryAndPrice) {
    struct Case {
        int32_t treasury;
        int32_t costDifference;
        bool dividez;
        uint32_t effort;
        std::vector<int32_t> prices;
    };
    // A refit costs twice the difference in cost, and the treasury must exceed four times that
    // price. A difference of 60 costs 120 and needs more than 480; a difference of 100 costs 200
    // and needs more than 800. Each price is taken off before the next ship is considered.
    const std::vector<Case> cases = {
        {499, 60, false, 0, {}},             // below the floor
        {500, 100, false, 0, {}},            // 500 > 800 fails
        {500, 60, false, 0, {120}},          // 500 > 480; then 380 stops the walk
        {1000, -10, false, 0, {50, 50, 50}}, // cheaper design: difference 25, price 50
        {600, 60, true, 100, {15, 15, 15}},  // 120 halved, then quartered
    };
    int32_t slot = 0;
    for (const Case& c : cases) {
        ++slot;
        classCivilization& civ = AICiv(slot);
        civ.SetTreasury(c.treasury);
        civ.SetCPUUsage(c.effort);
        galaxy->year = 2235;
        const auto [old, guardian] = OldAndGuardian(civ, c.costDifference);
        // Three ships five years old are up for refitting, so a case lists at most three prices.
        for (int32_t i = 0; i < 3; ++i) {
            classStarShip& ship = Ship(slot, 5);
            ship.pShipType = old;
            ship.nRole = 2;
            ship.SetActive(1);
            ship.nCreationYear = 2230;
        }
        classStarShip& fresh = Ship(slot, 5);
        fresh.pShipType = old;
        fresh.nRole = 2;
        fresh.SetActive(1);
        fresh.nCreationYear = 2235; // built this year: never refitted
        if (c.dividez) {
            // The Dividez case needs the tile to lie in the civilization's own zone of control.
            // The second assertion confirms that the added source really gives it ownership before
            // any price is checked.
            ASSERT_NE(GetGlobalSectorMapper(), nullptr);
            GetGlobalSectorMapper()->GetZocMap().AddSource(fresh.GetTileX(), fresh.GetTileY(), slot, 16.0f, 8.0f);
            ASSERT_EQ(galaxy->GetZocOwner(fresh.GetTileX(), fresh.GetTileY()), slot);
        }
        std::vector<ShipRefit> refits = PlanObsoleteShipRefits(civ, c.dividez);
        std::vector<int32_t> prices;
        for (const ShipRefit& refit : refits) {
            prices.push_back(refit.price);
            EXPECT_EQ(refit.design, guardian);
            EXPECT_EQ(refit.newName, "GuardianX 8");
            EXPECT_NE(refit.ship, &fresh);
        }
        EXPECT_EQ(prices, c.prices) << c.treasury << " " << c.costDifference;
        // Without this the next case's pass would run with the earlier ships still in the galaxy's
        // list.
        DropShips(civ);
    }
}

// Where the test above looks only at the plan, this one carries it out. The difference of 60 costs
// 120, so 1000 becomes 880. The ship takes the new name, notes design 44 as its target and sits at
// one hit point without moves while the refit runs.
TEST_F(ShipDesignTest, RefitPassChargesRenamesAndStartsTheRefit) {
    classCivilization& civ = AICiv(1);
    civ.SetTreasury(1000);
    galaxy->year = 2235;
    const auto [old, guardian] = OldAndGuardian(civ, 60);
    guardian->designId = 44;
    classStarShip& ship = Ship(1, 5);
    ship.pShipType = old;
    ship.nRole = 2;
    ship.SetActive(1);
    ship.nCreationYear = 2230;
    ship.nDamage = 2;
    civ.UpgradeObsoleteShips();
    EXPECT_EQ(civ.GetTreasury(), 880);
    EXPECT_EQ(ship.GetName(), "GuardianX 8");
    EXPECT_EQ(ship.nUpgradeTypeID, 44);
    EXPECT_GT(ship.nUpgradeTurns, 0);
    EXPECT_EQ(ship.nHitPoints, 1);
    EXPECT_EQ(ship.nMovesLeft, 0);
    EXPECT_EQ(ship.nDamage, 2) << "a computer player's refit keeps the damage";
    DropShips(civ);
}

// The default content with every technology known: each role the general form designs gets a
// design with the role's ability, the update queues them and the main thread enters them.
TEST(ShipDesignContent, EveryRoleDesignedFromTheDefaultContent) {
    ComputerTestGameSetup setup;
    setup.civilizations = 1;
    setup.seed = 777;
    ComputerTestGame game(setup);
    classGalaxy& galaxy = game.Galaxy();
    classCivilization* civ = galaxy.GetCivilization(0);
    ASSERT_NE(civ, nullptr);
    // With all technologies completed, a missing design cannot be blamed on a component that is
    // not yet known.
    for (int32_t id = 0; id < galaxy.techCount; ++id) {
        civ->CompleteResearchOnTech(id, false, true, true);
    }
    SeedRandomStream(RandomStream::Planner, 31);
    // The update draws from the selected stream, so the Planner stream is seeded and selected
    // before it. Main is selected again before the queued designs are applied.
    SelectRandomStream(RandomStream::Planner);
    civ->UpdateShipDesigns();
    struct Role {
        uint32_t role;
        uint32_t ability;
    };
    for (const Role& r : {Role{1, ShipAbility::Attack}, Role{2, ShipAbility::Attack}, Role{3, ShipAbility::Troops},
                          Role{4, ShipAbility::Attack}, Role{5, ShipAbility::Attack}, Role{7, ShipAbility::Colonize},
                          Role{8, ShipAbility::Trade}, Role{10, ShipAbility::ConstructStarbase},
                          Role{11, ShipAbility::Attack}, Role{12, ShipAbility::Attack}, Role{15, ShipAbility::Attack},
                          Role{16, ShipAbility::Attack}, Role{17, 0}, Role{18, ShipAbility::SpaceTruck}}) {
        classShipTypes* design = civ->GetRoleDesign(r.role);
        ASSERT_NE(design, nullptr) << r.role;
        // The mask must come back whole. Role 17 asks for no ability, so for it this check passes
        // whatever the design can do.
        EXPECT_EQ(design->currentStats.abilityFlags & r.ability, r.ability) << r.role;
        EXPECT_EQ(design->designRole, static_cast<int32_t>(r.role));
        EXPECT_EQ(civ->designPendingFlags[r.role], 1);
        EXPECT_EQ(civ->designRoleTurns[r.role], 1);
        EXPECT_EQ(design->autoDesigned, 1);
        // Made on the planner's stream, entered in the shared component registry only on the main
        // thread when the design is installed.
        EXPECT_EQ(FindComponentDef(design->name.c_str()), nullptr);
        EXPECT_LE(design->currentStats.usedSpace, design->GetCapacity(0)) << r.role;
    }
    // Role 6 has no row in the general form, so the update leaves it without a design.
    EXPECT_EQ(civ->GetRoleDesign(6), nullptr);
    EXPECT_EQ(civ->designsPending, 1);
    // A second update leaves the pending roles alone.
    classShipTypes* frigate = civ->GetRoleDesign(2);
    civ->UpdateShipDesigns();
    // The same pointer shows that a pending design is neither replaced nor made twice before it is
    // applied.
    EXPECT_EQ(civ->GetRoleDesign(2), frigate);
    SelectRandomStream(RandomStream::Main);
    // Applying clears the pending marks, makes the design findable by its id and registers its
    // component under its name, which the loop above showed to be absent until now.
    civ->ApplyQueuedDesignUpdates();
    EXPECT_EQ(civ->designsPending, 0);
    EXPECT_EQ(civ->designPendingFlags[2], 0);
    EXPECT_EQ(galaxy.FindShipTypeById(frigate->designId, false), frigate);
    ASSERT_NE(frigate->designComponent, nullptr);
    EXPECT_EQ(FindComponentDef(frigate->name.c_str()), frigate->designComponent);

    // Event warships: none asked, none made; otherwise fighters, heavy fighters and frigates with
    // the attack assignment where the event puts them.
    EXPECT_EQ(civ->SpawnEventWarships({0, 10.0f, 10.0f, 0}), 0);
    EXPECT_EQ(civ->SpawnEventWarships({3, 10.0f, 10.0f, 0}), 3);
    int32_t spawned = 0;
    for (QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        // Fleets stand in the same list as single ships, so they are left out here and only the
        // warships themselves are counted.
        if (ship->GetOwner() == 0 && ship->nAIAssignment == 3 && !ship->IsFleet()) {
            ++spawned;
            EXPECT_TRUE(ship->nRole == 4 || ship->nRole == 16 || ship->nRole == 2) << ship->nRole;
            EXPECT_EQ(ship->GetDesign(), civ->GetRoleDesign(static_cast<uint32_t>(ship->nRole)));
        }
    }
    EXPECT_EQ(spawned, 3);

    // With logistics to spare the new ships go out together as one attacking fleet.
    civ->abilityTotals[kAbilityLogistics] = 300;
    // The list is walked afresh on each call, so the counts before and after the spawn can be
    // compared. The cast to CFleet is valid only because IsFleet is tested first.
    const auto fleetsOfCiv = [&] {
        std::vector<CFleet*> fleets;
        for (QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->GetOwner() == 0 && ship->IsFleet() && !ship->IsDestroyed()) {
                fleets.push_back(static_cast<CFleet*>(ship));
            }
        }
        return fleets;
    };
    const size_t fleetsBefore = fleetsOfCiv().size();
    EXPECT_EQ(civ->SpawnEventWarships({3, 20.0f, 20.0f, 0}), 3);
    const std::vector<CFleet*> fleets = fleetsOfCiv();
    ASSERT_EQ(fleets.size(), fleetsBefore + 1);
    // The assertion above guarantees at least one fleet, so front() is valid. The loop then
    // settles on a fleet of three members; if there is none, the first fleet stays and the member
    // count below fails.
    const CFleet* fleet = fleets.front();
    for (CFleet* each : fleets) {
        fleet = each->GetMemberCount() == 3 ? each : fleet;
    }
    EXPECT_EQ(fleet->GetMemberCount(), 3u);
    EXPECT_EQ(fleet->nRole, 2);
    EXPECT_EQ(fleet->nAIAssignment, 3);
    EXPECT_GT(fleet->nHitPoints, 0) << "the fleet's sums are worked out";
}

// The human player's automatic designs: a design without weapons keeps no line entry, and the
// table of the next role is left alone.
TEST(ShipDesignContent, HumanDesignsWithoutWeaponsTouchNoLineEntry) {
    ComputerTestGameSetup setup;
    setup.civilizations = 1;
    setup.seed = 778;
    ComputerTestGame game(setup);
    classCivilization* civ = game.Galaxy().GetCivilization(0);
    ASSERT_NE(civ, nullptr);
    g_currentPlayer = 0;
    civ->designRoleFlags.fill(1);
    // The game keeps its story from its start.
    ASSERT_NE(game.Galaxy().storyGenerator, nullptr);
    civ->UpdateShipDesigns();
    // One icon tells the human player of the new designs; the story records each of them.
    const auto icons = game.ModelHooksRecord().CallsNamed("AddNewDesignIcon");
    ASSERT_EQ(icons.size(), 1u);
    // Each pending flag is 1 for a new design, so their sum is the number of designs made, and the
    // story must hold exactly that many events. The check that it is above zero comes before the
    // first event is read.
    int32_t made = 0;
    for (int32_t flag : civ->designPendingFlags) {
        made += flag;
    }
    ASSERT_GT(made, 0);
    const CStoryGenerator& story = *game.Galaxy().storyGenerator;
    ASSERT_EQ(story.GetEventCount(), made);
    const CStoryEvent& first = *story.GetEvent(0);
    EXPECT_EQ(first.GetStoryId(), 40);
    EXPECT_EQ(first.GetPlayers(), std::vector<int32_t>{0});
    EXPECT_EQ(first.GetNumberCount(), 16);
    const auto* iconDesign = static_cast<const classShipTypes*>(icons[0].object);
    ASSERT_NE(iconDesign, nullptr);
    EXPECT_EQ(first.GetText(0), iconDesign->name);
    for (uint32_t role = 0; role < static_cast<uint32_t>(kDesignRoles); ++role) {
        classShipTypes* design = civ->GetRoleDesign(role);
        for (int32_t line = 0; line < kDesignModels; ++line) {
            classShipTypes* entry = civ->designTable[role][static_cast<size_t>(line)];
            // A filled entry must be the role's current design and sit at the index of its
            // dominant weapon class.
            if (entry != nullptr) {
                EXPECT_EQ(entry, design) << role;
                EXPECT_EQ(entry->GetDominantWeaponClass(), line) << role;
            }
        }
        // Class 4 is what a design without weapons reports, so such a design may not appear under
        // any line of its role.
        if (design != nullptr && design->GetDominantWeaponClass() == 4) {
            for (classShipTypes* entry : civ->designTable[role]) {
                EXPECT_NE(entry, design);
            }
        }
    }
    // Role 7, the colonizing role, is sure to be unarmed, so this proves that the check for
    // unarmed designs met at least one.
    ASSERT_NE(civ->GetRoleDesign(7), nullptr);
    EXPECT_EQ(civ->GetRoleDesign(7)->GetDominantWeaponClass(), 4);
    civ->ApplyQueuedDesignUpdates();
    // The current player is global and outlives this game, so it must not stay at 0 for the tests
    // that follow.
    g_currentPlayer = kMaxCivs;
}

} // namespace
