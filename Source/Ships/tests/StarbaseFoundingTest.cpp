// Constructors founding starbases and fitting modules, the extra cost of many starbases, and the
// searches for the site a constructor heads for.
#include "Core/GameTexts.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Resource.h"
#include "Rules/ResourceType.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "ShipTestSupport.h"
#include "Planets/Colony.h"
#include "Ships/Starbase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <set>
#include <string>
#include <vector>

namespace {

// The tests turn constructors into starbases through BuildStarbase, which keeps the same ship
// object and attaches a starbase record to it, and then fit modules, charge treasuries or search
// for sites. Slot 0 is the human player and slot 1 the computer player, each with 1000 in the
// treasury and a tech tree of its own. Modules that a base is to take must be defined before the
// base is founded, because its record has room for the modules known at that moment.
class StarbaseFoundingTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        human = AddCiv(0);
        computer = AddCiv(1);
        human->treasury = 1000;
        computer->treasury = 1000;
        computer->techTree = galaxy->FindOrAddGameTechTree("Tree_1");
        human->techTree = galaxy->FindOrAddGameTechTree("Tree_0");
        starbaseDesign = MakeDesign(0);
        // A founded base takes over this design, so its 50 hit points replace the constructor's
        // 10.
        starbaseDesign->currentStats.abilityFlags = kShipAbilityStarbase;
        starbaseDesign->currentStats.hitPoints = 50;
        starbaseDesign->AddToList(galaxy->shipTypes);
    }
    // The designs leave the galaxy's list one by one before the base teardown runs, so the list
    // holds none of them by then.
    void TearDown() override {
        for (auto& design : designs) {
            design->RemoveFromList(galaxy->shipTypes);
        }
        ShipTest::TearDown();
    }

    // The flag is added after AddMovingShip has given the ship its design, and with an OR, so the
    // abilities already set stay.
    classStarShip* Constructor(int32_t owner, int32_t column, int32_t row) {
        classStarShip* ship = AddMovingShip(owner, column, row, 3);
        ship->nAbilities |= kShipAbilityConstruct;
        return ship;
    }
    // A founded starbase of the type (a resource or crystal attached when the type needs one).
    classStarShip* Starbase(int32_t owner, int32_t column, int32_t row, int32_t type) {
        // The base is founded by the real call, so the limit per sector applies and a human owner
        // pays any extra cost. Only a mining base gets a resource here and the crystal is null for
        // each type. A refused founding fails the expectation but still returns the ship, so tests
        // that go on to use the record assert that it is there.
        classStarShip* base = Constructor(owner, column, row);
        classResource* resource = type == kStarbaseMining ? Resource(column, row) : nullptr;
        EXPECT_EQ(base->BuildStarbase(type, resource, nullptr), base);
        return base;
    }
    // The object is placed on its tile before UpdateSector, which derives the sector from the
    // position. It then goes into the next free slot of the galaxy's array, with the count raised
    // in the same step.
    classResource* Resource(int32_t column, int32_t row) {
        auto* resource = new classResource;
        resource->SetSectorMapper(mapper);
        resource->MoveToTile(column, row);
        resource->SetActive(1);
        resource->UpdateSector();
        galaxy->resources[static_cast<size_t>(galaxy->resourceCount++)] = resource;
        return resource;
    }
    // Modules are looked up by name, so a second call with the same name in one test returns the
    // same module with its values set again.
    classStarbaseModule* Module(const char* name, int32_t ability, int32_t value, int32_t cost) {
        classStarbaseModule* module = galaxy->FindOrCreateStarbaseModule(name);
        module->nAbility = ability;
        module->nAbilityValue = value;
        module->nCost = cost;
        module->nModuleType = 6;
        return module;
    }

    classCivilization* human = nullptr;
    classCivilization* computer = nullptr;
    classShipTypes* starbaseDesign = nullptr;
};

TEST_F(StarbaseFoundingTest, AConstructorBecomesAStarbaseOfItsKindAndAnUnknownKindFoundsACultureBase) {
    classStarShip* ship = Constructor(1, 5, 5);
    // Kind 7 is none of the known ones. The founding still succeeds and returns the ship itself,
    // with the kind replaced by culture.
    EXPECT_EQ(ship->BuildStarbase(7, nullptr, nullptr), ship);
    ASSERT_NE(ship->GetStarbase(), nullptr);
    EXPECT_EQ(ship->GetStarbase()->nType, kStarbaseCulture);
    EXPECT_FALSE(ship->CanConstructStarbase());
    EXPECT_TRUE(ship->HasAbility(kShipAbilityStarbase));
    EXPECT_EQ(ship->pShipType, starbaseDesign);
    EXPECT_EQ(ship->nHitPoints, 50);
    EXPECT_EQ(ship->nMovesLeft, 0);
    EXPECT_EQ(ship->GetStarbase()->nOwner, 1);
}

TEST_F(StarbaseFoundingTest, TheFifthOrdinaryStarbaseOfASectorIsRefusedWhileMiningBasesDoNotCount) {
    for (int32_t i = 0; i < 4; ++i) {
        // A sector is 15 tiles across, so columns 1 to 4 and the tile (6, 6) of the fifth
        // constructor share the first sector, while column 20 lies in the next.
        Starbase(0, 1 + i, 1, kStarbaseMilitary);
    }
    Starbase(0, 1, 3, kStarbaseMining);
    classStarShip* fifth = Constructor(0, 6, 6);
    // A refusal returns null and leaves the ship a working constructor, so it can still found a
    // base elsewhere.
    EXPECT_EQ(fifth->BuildStarbase(kStarbaseEconomic, nullptr, nullptr), nullptr);
    EXPECT_EQ(fifth->GetStarbase(), nullptr);
    EXPECT_TRUE(fifth->CanConstructStarbase());
    EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt").size(), 1u) << "the human player is told";

    // In the next sector the count starts again; a mining base is no ordinary starbase.
    classStarShip* elsewhere = Constructor(0, 20, 6);
    EXPECT_EQ(elsewhere->BuildStarbase(kStarbaseEconomic, nullptr, nullptr), elsewhere);
    classStarShip* mining = Constructor(0, 7, 7);
    EXPECT_EQ(mining->BuildStarbase(kStarbaseMining, Resource(7, 7), nullptr), mining);
}

TEST_F(StarbaseFoundingTest, ExtraCostsBeyondHalfTheGalaxySizeAndOnlyTheHumanPlayerPays) {
    galaxy->sectorsAcross = 5; // two free starbases: the third costs 150, the fourth 300
    struct Case {
        int32_t existing;
        int32_t logistics;
        int32_t cost;
    };
    // Logistics works as a percentage off the cost: 300 with 10 gives 270. At 150 the discount
    // stops at the full price, so the cost is 0 and not negative.
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 150}, {3, 0, 300}, {3, 10, 270}, {3, 150, 0}};
    for (const Case& c : cases) {
        // The bases of the case before must be gone, or they would count towards the existing ones
        // of this case.
        for (classStarShip* ship : ships) {
            ship->SetDestroyed(1);
        }
        for (int32_t i = 0; i < c.existing; ++i) {
            // The step of 14 tiles spreads the bases over the sectors (columns 1, 15 and 29), so
            // the limit of four per sector does not interfere.
            Starbase(0, 1 + 14 * i, 20, kStarbaseMilitary);
        }
        human->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = c.logistics;
        classStarShip* ship = Constructor(0, 30, 30);
        EXPECT_EQ(ship->GetStarbaseExtraCost(nullptr, nullptr), c.cost) << c.existing << " " << c.logistics;
        EXPECT_EQ(ship->GetStarbaseExtraCost(Resource(31, 31), nullptr), 0) << "a mining base costs nothing extra";
    }
    human->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 0;
    // In the cases with three bases the third founding was itself charged, so the treasury is set
    // back before the exact charge is checked.
    human->treasury = 1000;
    classStarShip* humans = Constructor(0, 40, 40);
    // The three bases of the last case still stand, so this would be the fourth and costs 300.
    EXPECT_EQ(humans->GetStarbaseExtraCost(nullptr, nullptr), 300);
    humans->BuildStarbase(kStarbaseMilitary, nullptr, nullptr);
    EXPECT_EQ(human->treasury, 1000 - 300);
    for (int32_t i = 0; i < 4; ++i) {
        Starbase(1, 2 + 14 * i, 38, kStarbaseMilitary);
    }
    classStarShip* computers = Constructor(1, 41, 30);
    // The cost is worked out for a computer player just as for a human one; what differs is that
    // BuildStarbase does not take it from the treasury.
    EXPECT_GT(computers->GetStarbaseExtraCost(nullptr, nullptr), 0);
    computers->BuildStarbase(kStarbaseMilitary, nullptr, nullptr);
    EXPECT_EQ(computer->treasury, 1000) << "computer players found starbases without the extra cost";
    // 100 is less than even the first charged step of 150.
    human->treasury = 100;
    EXPECT_EQ(Constructor(0, 42, 42)->CanAffordStarbase(nullptr, nullptr), 0);
}

TEST_F(StarbaseFoundingTest, ARepairModuleOfThirtyClearsTwentyDamageAndUsesUpTheConstructor) {
    // The module is defined ahead of the base so that the record has room for it and the repair is
    // not turned away for that reason.
    const classStarbaseModule* repair = Module("RepairDock", kStarbaseAbilityRepairQV, 30, 40);
    classStarShip* base = Starbase(1, 5, 5, kStarbaseMilitary);
    base->nDamage = 20;
    // The hit points are brought in line with the damage set by hand, so the later return to the
    // maximum is the repair's doing.
    base->UpdateHitPoints();
    classStarShip* constructor = Constructor(1, 5, 5);
    // The module could clear 30 but the base has 20 damage, so the damage ends at 0 and not at
    // -10. The fee of 40 leaves 960.
    base->AddModuleToStarbase(repair, constructor);
    EXPECT_EQ(base->nDamage, 0);
    EXPECT_EQ(base->nHitPoints, base->CalcMaxHitPoints());
    EXPECT_EQ(computer->treasury, 960);
    EXPECT_TRUE(constructor->IsDestroyed());
    EXPECT_FALSE(base->GetStarbase()->HasModule(repair->nID)) << "a repair is used up, not fitted";

    // A module defined after the record was made does not fit it: nothing changes.
    const classStarbaseModule* later = Module("LateGuns", kStarbaseAbilityAttack, 5, 40);
    classStarShip* second = Constructor(1, 5, 5);
    base->AddModuleToStarbase(later, second);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_EQ(computer->treasury, 960);
}

TEST_F(StarbaseFoundingTest, AnEvilOwnerFitsModulesWithoutTheFee) {
    struct Case {
        int32_t alignment;
        int32_t score;
        int32_t fee;
    };
    // An undecided alignment is not read from the score, however low it is.
    const Case cases[] = {{kAlignmentEvil, 10, 0}, {kAlignmentUndecided, 10, 40}, {kAlignmentGood, 90, 40}};
    int32_t column = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        // The kind and the score are set separately, so the undecided case can carry the same low
        // score of 10 as the evil one and still pay 40.
        computer->alignmentKind = c.alignment;
        computer->SetAlignmentScore(static_cast<uint32_t>(c.score));
        const classStarbaseModule* guns = Module("Guns", kStarbaseAbilityAttack, 5, 40);
        EXPECT_EQ(guns->GetModuleCost(computer), c.fee);
        classStarShip* base = Starbase(1, column, 5, kStarbaseMilitary);
        // The treasury is set after the founding, so the difference below is the module's fee
        // alone.
        computer->treasury = 1000;
        base->AddModuleToStarbase(guns, Constructor(1, column, 5));
        ASSERT_TRUE(base->GetStarbase()->HasModule(guns->nID));
        EXPECT_EQ(computer->treasury, 1000 - c.fee);
        // Three columns on, each case has its base and constructor on a tile of their own.
        column += 3;
    }
}

TEST_F(StarbaseFoundingTest, ThePlayersFirstStarbaseAndFirstTerrorStarAreEachShownOnce) {
    // The events are shown for this player, so the base of civilization 1 must queue none.
    g_currentPlayer = 0;
    const auto shown = [&] {
        std::vector<std::string> movies;
        for (const auto& call : hooks.CallsNamed("QueueMiniEventMessage")) {
            // The queued text is the movie's name, a bar and the message; the part before the bar
            // is kept.
            movies.push_back(call.text.substr(0, call.text.find('|')));
        }
        return movies;
    };
    // Defined before the starbases, whose records then have room for it.
    const classStarbaseModule* drive = Module("TerrorDrive", kStarbaseAbilityTerrorStar, 100, 0);
    Starbase(1, 2, 2, kStarbaseMilitary);
    EXPECT_TRUE(shown().empty()) << "a computer player's starbase";
    // Founding a terror star queues nothing. The event comes when the drive module is fitted and
    // the base becomes mobile, which is asserted first.
    classStarShip* terror = Starbase(0, 5, 2, kStarbaseTerrorStar);
    EXPECT_TRUE(shown().empty()) << "a terror star is no first starbase";
    terror->AddModuleToStarbase(drive, Constructor(0, 5, 2));
    ASSERT_TRUE(terror->IsMobileStarbase(false));
    EXPECT_EQ(shown(), std::vector<std::string>{"FirstTime_TerrorStarBuilt"});
    Starbase(0, 8, 2, kStarbaseEconomic);
    // The second ordinary base is founded to show that the first-starbase event is not queued
    // again.
    Starbase(0, 8, 5, kStarbaseMilitary);
    // This assertion also makes sure that the list is not empty before back() is taken below.
    ASSERT_EQ(shown(), (std::vector<std::string>{"FirstTime_TerrorStarBuilt", "mini_starbase"}));
    EXPECT_EQ(hooks.CallsNamed("QueueMiniEventMessage").back().text,
              std::string("mini_starbase|") + GameString("EventScreen", "FirstStarbase"));
}

// The weight depends on nothing but its three arguments, so this test needs no galaxy and no
// fixture.
TEST(StarbaseModuleWeights, ByStarbaseTypeAbilityAndWhatTheOwnerFindsThere) {
    struct Case {
        int32_t type;
        int32_t ability;
        StarbaseModuleFacts facts;
        int32_t weight;
    };
    const StarbaseModuleFacts none{};
    // The three flags stand for an own planet in the sector, a trade route crossing it and the
    // wish for guns, in that order.
    const StarbaseModuleFacts planet{true, false, false};
    const StarbaseModuleFacts route{false, true, false};
    const StarbaseModuleFacts guns{false, false, true};
    // The wish for guns adds 250 to attack modules: 20 becomes 270 on a military base and 0
    // becomes 250 on a terror star. Defense on a military base stays at 20 with the same wish.
    // Trade on an economic base weighs 0 until a route crosses the sector, and production
    // assistance weighs 0 until an own planet is there.
    const Case cases[] = {
        {kStarbaseMilitary, kStarbaseAbilityAttackAssist, none, 200},
        {kStarbaseMilitary, kStarbaseAbilityAttack, none, 20},
        {kStarbaseMilitary, kStarbaseAbilityAttack, guns, 270},
        {kStarbaseMilitary, kStarbaseAbilityDefense, guns, 20},
        {kStarbaseMilitary, kStarbaseAbilityTrade, route, 0},
        {kStarbaseEconomic, kStarbaseAbilityTrade, none, 0},
        {kStarbaseEconomic, kStarbaseAbilityTrade, route, 100},
        {kStarbaseEconomic, kStarbaseAbilityProductionAssist, none, 0},
        {kStarbaseEconomic, kStarbaseAbilityProductionAssist, planet, 300},
        {kStarbaseEconomic, kStarbaseAbilityAttack, guns, 290},
        {kStarbaseCulture, kStarbaseAbilityCulture, guns, 200},
        {kStarbaseCulture, kStarbaseAbilityAttack, guns, 300},
        {kStarbaseMining, kStarbaseAbilityMining, route, 250},
        {kStarbaseMining, kStarbaseAbilityAttack, guns, 300},
        {kStarbaseTerrorStar, kStarbaseAbilityAttack, none, 0},
        {kStarbaseTerrorStar, kStarbaseAbilityAttack, guns, 250},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StarbaseModuleWeight(c.type, c.ability, c.facts), c.weight)
            << "type " << c.type << ", ability " << c.ability << ", planet " << c.facts.ownPlanetInSector << ", route "
            << c.facts.tradeRouteCrossesSector << ", guns " << c.facts.wantsGuns;
    }
}

// A module that requires another is fitted only once the other is in. The requirement is waived
// only when the owner's tree cannot give the required module a technology; its empty technology
// slots (0) require nothing. Before, an empty slot counted as a technology the tree lacked, so every
// requirement was waived.
TEST_F(StarbaseFoundingTest, ARequiredModuleMustBeFittedUnlessTheOwnersTreeCannotGiveIt) {
    classTech* known = galaxy->FindOrAddTech("StarbaseCoreTheory");
    classTech* foreign = galaxy->FindOrAddTech("StarbaseAlienTheory");
    // Only the first technology enters the owner's tree. The second exists in the galaxy but not
    // in this tree, which is what the waiver at the end turns on.
    computer->techTree->AddEntry(galaxy->CreateTechTreeEntry(known->internalName.c_str(), known->id, true));
    Module("Beacon", kStarbaseAbilitySensors, 1, 5); // module id 0 stands for "no module required"
    classStarbaseModule* core = Module("Core", kStarbaseAbilityDefense, 5, 10);
    // An id of 0 would read as "no requirement" in the annex and the checks below would pass
    // without testing anything, so the core must not be the first module defined.
    ASSERT_GT(core->nID, 0);
    core->AddTechRequirementID(known->id);
    classStarbaseModule* annex = Module("Annex", kStarbaseAbilityAttack, 5, 10);
    annex->nModuleRequirement = core->nID;
    classStarShip* base = Starbase(1, 12, 9, kStarbaseMilitary);
    classStarbase* record = base->GetStarbase();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(core->anTechRequirements[1], 0) << "an empty slot";
    EXPECT_FALSE(record->IsModuleRequirementMet(annex)) << "the core is not fitted";
    EXPECT_TRUE(record->IsModuleRequirementMet(core)) << "the core requires no module";
    // The module is added to the record directly, without a constructor or a fee, since only the
    // requirement is tested here.
    ASSERT_TRUE(record->AddModule(core));
    EXPECT_TRUE(record->IsModuleRequirementMet(annex));

    // A second base is needed because the first already has the core fitted and would meet the
    // requirement anyway.
    classStarShip* other = Starbase(1, 14, 9, kStarbaseMilitary);
    // The core now asks for two technologies, one in the tree and one not. A single one that the
    // tree cannot give is enough to waive the requirement.
    core->AddTechRequirementID(foreign->id);
    EXPECT_TRUE(other->GetStarbase()->IsModuleRequirementMet(annex)) << "the tree cannot give the core";
}

TEST_F(StarbaseFoundingTest, AGunlessStarbaseOfAnOwnerWhoFightsWantsGuns) {
    // Mining base: shields and guns weigh 50 each, guns 300 on a gunless base of a fighting owner.
    const classStarbaseModule* shields = Module("Shields", kStarbaseAbilityDefense, 5, 10);
    const classStarbaseModule* guns = Module("Batteries", kStarbaseAbilityAttack, 5, 10);
    classStarShip* base = Starbase(1, 12, 9, kStarbaseMining);
    // The raised weight for guns holds for a base without attack, so that is made certain first.
    ASSERT_EQ(base->GetAttack(-1), 0);
    classStarShip* constructor = Constructor(1, 12, 9);
    // Choosing fits nothing to the base, so the 40 draws are made under the same conditions and
    // can be counted.
    auto gunsChosen = [&] {
        int32_t count = 0;
        for (int32_t i = 0; i < 40; ++i) {
            const classStarbaseModule* module = constructor->ChooseStarbaseModule(base);
            EXPECT_TRUE(module == nullptr || module == guns || module == shields);
            count += module == guns ? 1 : 0;
        }
        return count;
    };
    // The share fits a draw in which each module gets a random number up to its weight and the
    // highest wins. Shields can beat guns only when the guns draw under 50 of 300, one time in
    // six, and then win half of those, so one in twelve. Of 40 draws about 37 go to guns, and 32
    // leaves room for chance.
    EXPECT_GE(gunsChosen(), 32) << "guns win about eleven draws in twelve";
    // Without aggression the owner no longer wants guns, both modules weigh 50, and about 20 of 40
    // draws are expected.
    computer->aggression = 0;
    const int32_t peaceful = gunsChosen();
    EXPECT_GE(peaceful, 10);
    EXPECT_LE(peaceful, 30) << "an even match";
}

// ------------------------------------------------------------------------------------------------
// Sites

// A mining base on a galactic resource adds what it mines to its owner's abilities of the
// resource's kind from the week's recount on (the starbase screen shows the same figure).
TEST_F(StarbaseFoundingTest, AMiningBaseOnAResourceAddsItsYieldToTheOwnersAbilitiesOfTheResourcesKind) {
    // The drills are defined before the first base so that the record of each base has room for
    // them.
    const classStarbaseModule* drills = Module("Drills", kStarbaseAbilityMining, 3, 10);
    struct Case {
        int32_t resourceType;
        std::vector<int32_t> abilities;
    } cases[] = {
        {1, {kAbilityInfluence}}, {2, {1, 2}}, // weapons and defense
        {3, {kAbilityEconomics}}, {4, {kAbilityMorale}}, {5, {kAbilityResearch}}, {6, {}},
    };
    int32_t column = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resourceType);
        for (classStarShip* ship : ships) {
            ship->SetDestroyed(1);
        }
        // With the earlier bases destroyed, this week's recount gives a baseline free of their
        // yield. The comparison after the next week then shows this base alone.
        galaxy->AdvanceWeek();
        const std::array<int32_t, kAbilityCount> before = computer->abilityTotals;
        classResourceType type("Ore", c.resourceType);
        type.type = c.resourceType;
        classResource* resource = Resource(column, 12);
        resource->SetResourceType(&type);
        classStarShip* base = Constructor(1, column, 12);
        ASSERT_EQ(base->BuildStarbase(kStarbaseMining, resource, nullptr), base);
        base->GetStarbase()->AddModule(drills);
        column += 3;
        const int32_t yield = base->GetStarbase()->GetMiningBonus();
        // 3 comes from the drills' ability value and 5 from the resource.
        EXPECT_EQ(yield, 3 + 5) << "the drills and the resource itself";
        galaxy->AdvanceWeek();
        for (int32_t ability = 0; ability < kAbilityCount; ++ability) {
            // Each ability is checked, not just the fed ones, so a yield that spills into another
            // kind is caught too. Type 6 feeds none.
            const bool fed = std::find(c.abilities.begin(), c.abilities.end(), ability) != c.abilities.end();
            EXPECT_EQ(computer->abilityTotals[static_cast<size_t>(ability)],
                      before[static_cast<size_t>(ability)] + (fed ? yield : 0))
                << "ability " << ability;
        }
        const std::array<int32_t, kAbilityCount> none{};
        EXPECT_EQ(human->abilityTotals, none) << "only the owner gains";
        base->SetDestroyed(1);
        // The recount is called directly here, so the loss of the base shows without another week
        // passing.
        computer->RecalcAllAbilities();
        EXPECT_EQ(computer->abilityTotals, before) << "a destroyed base mines nothing";
        // The resource stays in the galaxy's array while its type is a local of this loop pass, so
        // the pointer is cleared before the type goes out of scope.
        resource->SetResourceType(nullptr);
    }
}

TEST_F(StarbaseFoundingTest, TheNearestFreeResourceInRangeIsAMiningSiteAndTheConstructorFoundsAMiningBaseThere) {
    // No territory is built in this test, so with the range rules on no tile would be in reach.
    galaxy->disableRangeRules = 1;
    // The resource at (6, 5) is the nearest but has an owner, and the one at (20, 20) is free but
    // farther than (9, 7). The search must reject the first and prefer the third.
    classResource* owned = Resource(6, 5);
    owned->SetOwner(0);
    Resource(20, 20);
    classResource* near = Resource(9, 7);
    classStarShip* ship = Constructor(1, 5, 5);
    ship->nAIAssignment = kCommandConstructStarbase;
    const Vec3 site = ship->FindRandomStarbaseSite();
    EXPECT_EQ(site.x, 9.0f);
    EXPECT_EQ(site.y, 7.0f);
    EXPECT_EQ(ship->nStarbaseKindOrdered, kStarbaseMining) << "a mining base, not a terror star";

    // The kind is cleared so that the command has to set it again by its own search.
    ship->nStarbaseKindOrdered = -1;
    EXPECT_EQ(ship->ExecuteAICommand(kCommandConstructStarbase), 1);
    EXPECT_EQ(ship->nDestTileX, 9);
    EXPECT_EQ(ship->nDestTileY, 7);
    EXPECT_EQ(ship->nStarbaseKindOrdered, kStarbaseMining);
    EXPECT_TRUE(ship->HasOrders());

    // Arrived: the orders are done, and the command founds the base on the site.
    ship->ClearPath(true);
    ship->MoveToTile(9, 7);
    ship->UpdateSector();
    // The destination cursor is moved away and switched off, which together with the cleared path
    // leaves the ship without orders. With orders left, the command would not take the ship as
    // having arrived.
    ship->GetDestinationCursor()->SetPosition(Vec3{-1.0f, -1.0f, 0.0f});
    ship->GetDestinationCursor()->SetActive(0);
    ship->nStarbaseKindOrdered = kStarbaseMining;
    EXPECT_FALSE(ship->HasOrders());
    // The same command that sent the ship off now founds the base, because the ship stands on the
    // site without orders. The resource passes to the base's owner.
    EXPECT_EQ(ship->ExecuteAICommand(kCommandConstructStarbase), 1);
    ASSERT_NE(ship->GetStarbase(), nullptr);
    EXPECT_EQ(ship->GetStarbase()->nType, kStarbaseMining);
    EXPECT_EQ(ship->GetStarbase()->pResource, near);
    EXPECT_EQ(near->GetOwner(), 1);
}

TEST_F(StarbaseFoundingTest, ShipsBoundForAResourceAreToldItWasTakenWhenABaseIsFoundedOnIt) {
    galaxy->disableRangeRules = 1;
    classResource* resource = Resource(9, 7);
    // Another constructor of the founder's and one of the other civilization's head for it.
    classStarShip* ownOther = Constructor(1, 2, 2);
    classStarShip* rival = Constructor(0, 15, 15);
    for (classStarShip* ship : {ownOther, rival}) {
        ASSERT_TRUE(ship->OrderMoveTo(resource->GetPosition(), 0));
        ship->SetTargetObject(resource);
        ASSERT_EQ(ship->GetTargetObjectOfKind(kKindResource), resource);
    }
    // The founder arrives and founds the mining base.
    classStarShip* founder = Constructor(1, 9, 7);
    // The starbase that claims the resource is found by its id.
    int32_t id = 100;
    // The ids are given out once all ships exist, so each one is different and the search by id
    // finds the founder and no other ship.
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    ASSERT_EQ(founder->BuildStarbase(kStarbaseMining, resource, nullptr), founder);
    ASSERT_NE(founder->GetStarbase(), nullptr);
    ASSERT_EQ(founder->GetStarbase()->pResource, resource);

    // What becomes of a ship bound for the resource depends on its owner. The founder's own ship
    // keeps flying with the new base as its target; the rival loses both target and orders.
    EXPECT_EQ(ownOther->GetTargetObjectOfKind(kKindResource), nullptr);
    EXPECT_EQ(ownOther->GetTargetObjectOfKind(kKindShip), founder) << "the owner's ship now serves the base";
    EXPECT_TRUE(ownOther->HasOrders());
    EXPECT_EQ(rival->GetTargetObjectOfKind(kKindResource), nullptr);
    EXPECT_FALSE(rival->HasOrders()) << "another civilization's order to a taken resource ends";
}

TEST_F(StarbaseFoundingTest, OrdersToBuildOnACrystalEndWhenAnAscensionBaseIsFoundedOnIt) {
    galaxy->disableRangeRules = 1;
    auto* crystal = new CAscensionCrystal;
    crystal->SetSectorMapper(mapper);
    crystal->SetPosition(TileCentre(12, 7));
    crystal->SetActive(1);
    crystal->UpdateSector();
    // The crystal is entered in the galaxy's list by hand, as the fixture's helper makes resources
    // only.
    galaxy->crystals[0] = crystal;
    galaxy->crystalCount = 1;
    classStarShip* other = Constructor(1, 3, 3);
    ASSERT_TRUE(other->OrderMoveTo(crystal->GetPosition(), 0));
    other->SetTargetObject(crystal);
    ASSERT_EQ(other->GetTargetObjectOfKind(kKindCrystal), crystal);
    classStarShip* founder = Constructor(0, 12, 7);
    // The base is founded directly because the Starbase helper passes no crystal.
    ASSERT_EQ(founder->BuildStarbase(kStarbaseAscension, nullptr, crystal), founder);
    EXPECT_EQ(other->GetTargetObjectOfKind(kKindCrystal), nullptr);
    EXPECT_FALSE(other->HasOrders()) << "a claimed crystal is no site any more";
}

TEST_F(StarbaseFoundingTest, RandomSitesOrderOnlyKindsThatNeedNoResource) {
    galaxy->disableRangeRules = 1;
    classStarShip* ship = Constructor(1, 5, 5);
    // With all weights at 0 each draw is 0, so the outcome shows how a tie is settled: the last
    // weight, military, wins.
    computer->starbaseSiteWeights = {0, 0, 0};
    ship->FindRandomStarbaseSite();
    EXPECT_EQ(ship->nStarbaseKindOrdered, kStarbaseMilitary) << "equal draws go to the last weight";
    computer->starbaseSiteWeights = {4, 4, 4};
    std::set<int32_t> kinds;
    // With equal weights 60 tries are enough for each of the three kinds to turn up. The set also
    // shows that no kind that needs a resource or a crystal is ordered.
    for (int32_t i = 0; i < 60; ++i) {
        const Vec3 site = ship->FindRandomStarbaseSite();
        kinds.insert(ship->nStarbaseKindOrdered);
        // An x of 0 means that this try found no site, so there is no tile to check. The kind is
        // recorded all the same.
        if (site.x != 0.0f) {
            EXPECT_EQ(IsTileBlocked(static_cast<int32_t>(site.x), static_cast<int32_t>(site.y)), 0);
        }
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{kStarbaseMilitary, kStarbaseEconomic, kStarbaseCulture}));
}

TEST_F(StarbaseFoundingTest, NoSiteOutsideTheTerritoryAndNoEndlessSearchWhenEveryTileIsTaken) {
    computer->civType = kCivTypeMajor; // no territory layer built: every tile is out of reach
    classStarShip* ship = Constructor(1, 5, 5);
    EXPECT_EQ(ship->FindRandomStarbaseSite().x, 0.0f);

    galaxy->disableRangeRules = 1;
    // One sector makes a map of 15 by 15 tiles, small enough to block each tile: stars on all but
    // (5, 5), and the ship itself on that one.
    galaxy->sectorsAcross = 1;
    int32_t id = 0;
    for (int32_t column = 0; column < 15; ++column) {
        for (int32_t row = 0; row < 15; ++row) {
            if (column != 5 || row != 5) {
                AddStar(id++, column, row);
            }
        }
    }
    EXPECT_EQ(IsTileBlocked(5, 5), 1) << "the constructor's own tile";
    // The search has to give up and return an x of 0 here; picking random tiles until a free one
    // turned up would not end.
    EXPECT_EQ(ship->FindRandomStarbaseSite().x, 0.0f);
}

TEST_F(StarbaseFoundingTest, AnUpgradeNeedSendsTheConstructorToAnOwnStarbaseThatCanTakeAModule) {
    galaxy->disableRangeRules = 1;
    // The module is defined before the base, so there is one that the base can still take.
    Module("Batteries", kStarbaseAbilityAttack, 5, 10);
    classStarShip* base = Starbase(1, 12, 9, kStarbaseMilitary);
    // The search passes the base's kind on to the constructor, as the check in the loop shows.
    base->nStarbaseKindOrdered = kStarbaseMilitary;
    classStarShip* ship = Constructor(1, 5, 5);
    computer->starbaseUpgradeNeed = 1;
    int32_t atBase = 0;
    // Enough tries that the one in eight falling through to a random site shows in any stream.
    for (int32_t i = 0; i < 64; ++i) {
        // The kind is cleared for each try, so a value left by the one before cannot satisfy the
        // check.
        ship->nStarbaseKindOrdered = -1;
        const Vec3 site = ship->FindStarbaseSite();
        if (site.x == 12.0f && site.y == 9.0f) {
            ++atBase;
            EXPECT_EQ(ship->nStarbaseKindOrdered, kStarbaseMilitary);
        }
    }
    // Seven in eight of 64 tries is 56, so 44 leaves wide room for chance. The upper bound shows
    // that at least one try went to a random site.
    EXPECT_GE(atBase, 44) << "seven times in eight";
    EXPECT_LT(atBase, 64);
    // Without the need, the base is not chosen as a target, and its tile is occupied, so a random
    // site cannot land there either.
    computer->starbaseUpgradeNeed = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const Vec3 site = ship->FindStarbaseSite();
        EXPECT_FALSE(site.x == 12.0f && site.y == 9.0f);
    }
}

} // namespace

// A capable computer player (intelligence 65 and up) weighs its warships by their total ratings:
// with the assistance of its military starbases near them.
TEST_F(StarbaseFoundingTest, ACapablePlayersMightCountsTheAssistanceOfItsMilitaryStarbases) {
    classStarShip* warship = AddMovingShip(1, 10, 10, 3, 12);
    warship->nAbilities |= kShipAbilityAttack;
    warship->bCommissioned = 1;
    classStarbaseModule* guns = Module("Batteries", kStarbaseAbilityAttackAssist, 0, 10);
    // The module's own ability value is 0. The 4 points of assistance come from the first
    // component of this vector.
    guns->vecAttack = {4.0f, 0.0f, 0.0f};
    classStarShip* base = Starbase(1, 11, 10, kStarbaseMilitary);
    ASSERT_TRUE(base->GetStarbase()->AddModule(guns));
    const int32_t attack = warship->GetAttack(-1);
    ASSERT_GT(attack, 0);
    // The base is one tile away, so its 4 points reach the warship's total rating while GetAttack
    // leaves them out.
    ASSERT_EQ(warship->CalcTotalAttackRating(), attack + 4) << "the base reaches the warship";
    // This is the might expected for the one warship, cut to a whole number twice. With 10 hit
    // points, attack 12 and no defense, the value is 2 + 12 = 14, and 14 / 2^0.25 x 2.5 gives 29.
    // With 4 more attack it is 18 and gives 37.
    const auto might = [&](int32_t shipAttack) {
        const int32_t value = warship->nHitPoints / 4 + warship->GetDefense(-1) + shipAttack;
        return static_cast<int32_t>(value / std::pow(2.0, 0.25) * 2.5);
    };
    // The two values lie on either side of the limit: at 64 the plain attack counts, at 65 the
    // assisted one. The base adds nothing to the might beyond those 4 points.
    for (const auto& [intelligence, expected] : {std::pair{64, might(attack)}, std::pair{65, might(attack + 4)}}) {
        computer->intelligence = intelligence;
        EXPECT_EQ(computer->CalcMilitaryMight(), expected) << "intelligence " << intelligence;
    }
}

TEST_F(StarbaseFoundingTest, OwnEconomicStarbasesInReachAssistAColonysProduction) {
    classPlanet* planet = AddPlanet(0, 5, 5);
    planet->SetOwner(0);
    planet->SetColonised(1);
    auto* colony = new classColony();
    colony->colonyId = 0;
    colony->SetPlanet(0);
    colony->owner = 0;
    // The colony goes into the slot that matches its id, and the test keeps ownership of it.
    galaxy->colonies[0] = colony;
    struct Base {
        int32_t owner, column, row, type, assistance;
    };
    // Only the first counts: the others are too far (9 tiles, reach 8), foreign, or not economic.
    const Base bases[] = {{0, 7, 5, kStarbaseEconomic, 30},
                          {0, 5, 14, kStarbaseEconomic, 100},
                          {1, 6, 6, kStarbaseEconomic, 50},
                          {0, 4, 4, kStarbaseCulture, 70}};
    for (const Base& b : bases) {
        classStarShip* base = Starbase(b.owner, b.column, b.row, b.type);
        ASSERT_NE(base->GetStarbase(), nullptr);
        // The assistance is written straight into the record, so no module has to be defined or
        // fitted.
        base->GetStarbase()->anAbilityValues[kStarbaseAbilityProductionAssist] = b.assistance;
    }
    // The assistance is a percentage of the production passed in: 30 percent of 200 is 60. Had the
    // other three bases counted, their 220 points more would have made it 500.
    EXPECT_EQ(colony->CalcStarbaseAssist(200), 60);
    EXPECT_EQ(colony->CalcStarbaseAssist(0), 0);
    // No civilization was placed in slot 3.
    colony->owner = 3;
    EXPECT_EQ(colony->CalcStarbaseAssist(200), 0) << "a colony of no living civilization gets no help";
    // The slot is cleared before the colony is deleted, so the galaxy does not hold a dangling
    // pointer during teardown.
    galaxy->colonies[0] = nullptr;
    delete colony;
}
