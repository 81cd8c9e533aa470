// The automatic ship designer on small hand-made component sets (each rule in isolation) and on
// the default content (every hull category, the same design from the same seed, the lists the
// civilization may use).
#include "TestSupport/CivTestSupport.h"
#include "Foundation/RuntimeRandom.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/ShipDesigner.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The fields shared by the test components; whatever belongs to one class only, such as Speed or
// Range, goes into values as text under its property name.
struct Part {
    std::string name;
    int32_t componentClass;
    int32_t size;
    int32_t cost = 0;
    std::map<std::string, std::string> values = {};
};

// The component definitions are global, not owned by the fixture. A test that tries several sets
// in a loop must call FreeComponentDefs before each one, or the parts of the earlier round stay in
// the designer's lists.
class ShipDesignerTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        // A fixed seed makes the designer's random choices the same on every run, so the tests
        // that depend on them cannot fail by chance.
        SeedRandomStream(RandomStream::Main, 7);
        SelectRandomStream(RandomStream::Main);
        civ = &Civ(1);
        UseTree(*civ);
    }
    void TearDown() override {
        // Without this the parts of one test would be offered to the designer in the next.
        FreeComponentDefs();
        CivTest::TearDown();
    }

    static void Add(const Part& part) {
        CPropertyBucket bucket;
        bucket.AddProperty("Name", part.name);
        bucket.AddInt("ComponentClass", part.componentClass);
        bucket.AddInt("Size", part.size);
        bucket.AddInt("Cost", part.cost);
        for (const auto& [key, value] : part.values) {
            bucket.AddProperty(key, value);
        }
        RegisterComponentDef(bucket);
    }
    // Every hull made here costs 10, which has to be taken off the budget before counting what
    // other parts can be paid for.
    static void Hull(const std::string& name, int32_t size, const std::string& category = "Small") {
        Add({name, kComponentHull, size, 10, {{"Category", category}}});
    }
    // In these tests class 0 is the mass driver, 1 the beam and 2 the missile. Damage divided by
    // size is the density by which the designer compares the classes.
    static void Weapon(const std::string& name, int32_t weaponClass, int32_t damage, int32_t size) {
        Add({name,
             kComponentWeapon,
             size,
             5,
             {{"Class", std::to_string(weaponClass)}, {"Damage", std::to_string(damage)}}});
    }
    static void Defense(const std::string& name, int32_t defenseClass, int32_t absorption, int32_t size) {
        Add({name,
             kComponentDefense,
             size,
             5,
             {{"Class", std::to_string(defenseClass)}, {"Absorption", std::to_string(absorption)}}});
    }

    // The budget of 1000 is far above what the small sets cost, so money matters only where a test
    // lowers it. No weight is set here; each test sets the ones it studies.
    ShipDesignRequest Request(int32_t slot = 1) const {
        ShipDesignRequest request;
        request.strName = "Test";
        request.strDisplayName = "Test M1";
        request.nHullCategory = 1;
        request.nBudget = 1000;
        request.nCivSlot = slot;
        return request;
    }
    // Takes the request by reference because CreateDesign writes changed weights back into it, and
    // some tests read them afterwards. Components must be registered before the call, since Init
    // gathers the lists. The result is null when the request is refused, and otherwise belongs to
    // the caller.
    std::unique_ptr<classShipTypes> Design(ShipDesignRequest& request, int32_t slot = 1) {
        CShipDesigner designer;
        designer.Init(slot);
        return std::unique_ptr<classShipTypes>(designer.CreateDesign(request));
    }
    // A component fitted several times stands in the design's list once per piece, so the matches
    // give the number fitted.
    static int32_t Count(const classShipTypes& design, const std::string& name) {
        int32_t count = 0;
        for (const CComponentDef* c : design.GetComponents()) {
            count += c->GetName() == name ? 1 : 0;
        }
        return count;
    }

    classCivilization* civ = nullptr;
};

TEST_F(ShipDesignerTest, RefusesWithoutNameOrHullAndPicksAnyHullForOtherCategories) {
    Hull("HullSmall", 20, "Small");
    Hull("HullLarge", 40, "Large");
    ShipDesignRequest unnamed = Request();
    unnamed.strName.clear();
    EXPECT_EQ(Design(unnamed), nullptr);
    ShipDesignRequest gigantic = Request();
    // Category 5 is a real category for which no hull is registered, so the request is refused
    // instead of falling back on another hull.
    gigantic.nHullCategory = 5;
    EXPECT_EQ(Design(gigantic), nullptr);
    std::set<std::string> hulls;
    for (int32_t i = 0; i < 20; ++i) {
        ShipDesignRequest any = Request();
        // 7 lies past the last category, 6, and so leaves the choice to the designer. Over the
        // twenty rounds both hulls have to turn up.
        any.nHullCategory = 7;
        auto design = Design(any);
        ASSERT_NE(design, nullptr);
        // The hull is the first component of a design; the other tests that look at front() rely
        // on this too.
        hulls.insert(design->GetComponents().front()->GetName());
        EXPECT_EQ(design->name, "Test");
        EXPECT_EQ(design->displayName, "Test M1");
        EXPECT_EQ(static_cast<uint32_t>(design->ownerKey), civ->GetNameHash());
    }
    EXPECT_EQ(hulls, (std::set<std::string>{"HullLarge", "HullSmall"}));
}

TEST_F(ShipDesignerTest, TroopModulesByRequirementsAndStopWithoutTheAdvancedOne) {
    Hull("Hull", 30);
    Add({"TroopsModule", kComponentOther, 4, 20});
    ShipDesignRequest onlyPlain = Request();
    onlyPlain.nRole = 3;
    onlyPlain.fWeaponWeight = 1;
    Weapon("Gun", 0, 3, 1);
    onlyPlain.fMassDriverWeight = 1;
    auto hullAlone = Design(onlyPlain);
    ASSERT_NE(hullAlone, nullptr);
    // Room, money and a weapon weight are all there, yet neither the gun nor the plain module is
    // fitted: for role 3 a missing advanced module ends the design right after the hull.
    EXPECT_EQ(hullAlone->GetComponents().size(), 1u);

    Add({"AdvTroopsModule", kComponentOther, 5, 30});
    ShipDesignRequest advanced = Request();
    advanced.nRole = 3;
    // The hull has room for six modules of size 5, so it must be the money that ends the filling
    // at three.
    advanced.nBudget = 100;
    advanced.fEngineWeight = 1;
    Add({"Drive", kComponentDrive, 1, 1, {{"Speed", "1"}}});
    auto troops = Design(advanced);
    ASSERT_NE(troops, nullptr);
    EXPECT_EQ(Count(*troops, "AdvTroopsModule"), 3);
    EXPECT_EQ(Count(*troops, "TroopsModule"), 0);
    // Budget 100 - hull 10 - 3 x 30 = 0: no money for drives though they would fit.
    EXPECT_EQ(Count(*troops, "Drive"), 0);
}

TEST_F(ShipDesignerTest, WeakWeaponClassesAndEmptyDefenceClassesLoseTheirWeights) {
    struct Case {
        int32_t massDriverDamage;
        bool massDriverKept;
    };
    // The limit is a fifth of the best density. The beam's 20 / 2 = 10 sets it at 2, so the
    // missile with 1 falls out in both rounds, while the driver stays with 6 / 2 = 3 and goes with
    // 3 / 2 = 1.5.
    for (const Case& c : {Case{6, true}, Case{3, false}}) {
        FreeComponentDefs();
        Hull("Hull", 40);
        Weapon("Beam", 1, 20, 2);                   // density 10
        Weapon("Missile", 2, 2, 2);                 // density 1
        Weapon("Driver", 0, c.massDriverDamage, 2); // density 3 or 1.5 (below 10 / 5)
        // The only defence part: shields and point defence have nothing to choose from, so their
        // weights must fall to 0 while the armour's stays.
        Defense("Armor", 0, 2, 2);
        ShipDesignRequest request = Request();
        request.fWeaponWeight = 1;
        request.fMassDriverWeight = request.fBeamWeight = request.fMissileWeight = 1;
        request.fArmorWeight = request.fShieldWeight = request.fPointDefenseWeight = 1;
        auto design = Design(request);
        ASSERT_NE(design, nullptr);
        // These checks read the request, not the design: a class that is ruled out shows as a
        // weight of 0 written back by CreateDesign.
        EXPECT_EQ(request.fBeamWeight, 1.0f);
        EXPECT_EQ(request.fMissileWeight, 0.0f);
        EXPECT_EQ(request.fMassDriverWeight, c.massDriverKept ? 1.0f : 0.0f) << c.massDriverDamage;
        EXPECT_EQ(request.fShieldWeight, 0.0f);
        EXPECT_EQ(request.fPointDefenseWeight, 0.0f);
        EXPECT_EQ(request.fArmorWeight, 1.0f);
        EXPECT_EQ(Count(*design, "Missile"), 0);
        if (!c.massDriverKept) {
            EXPECT_EQ(Count(*design, "Driver"), 0);
            EXPECT_GT(Count(*design, "Beam"), 0);
        }
        EXPECT_LE(design->currentStats.usedSpace, 40);
    }
}

TEST_F(ShipDesignerTest, RangeAndDriveStepsStopAtTheirLimitsWithSpaceAndMoneyLeft) {
    // A size of 100 and a budget of 1000 against parts of size 1 and cost 1: neither can run out
    // first, so only the limits of the steps can end them.
    Hull("Hull", 100);
    Add({"Tank", kComponentLifeSupport, 1, 1, {{"Range", "10"}}});
    Add({"Drive", kComponentDrive, 1, 1, {{"Speed", "3"}}});
    ShipDesignRequest request = Request();
    request.fRangeWeight = 1;
    request.fEngineWeight = 1;
    auto design = Design(request);
    ASSERT_NE(design, nullptr);
    // The range total counts the galaxy's bonus per range component; the step adds while it is 59
    // or less, so it ends at the first total of 60 or more.
    EXPECT_GE(design->GetTotalRange(), 60);
    // Takes the last tank off again, its own range of 10 and the bonus that came with it. The rest
    // must lie below 60, which shows that no tank was added beyond the one that reached the limit.
    EXPECT_LT(design->GetTotalRange() - 10 - g_galaxySizeBonus, 60);
    EXPECT_EQ(Count(*design, "Drive"), 4); // speed 3, 6, 9, then 12 stops the step
    EXPECT_EQ(design->currentStats.speed, 12);
}

TEST_F(ShipDesignerTest, AllowanceWeightsZeroStillLeavesWeaponsRemainderAndFocus) {
    Hull("Hull", 10);
    Add({"Sensor", kComponentSensor, 1, 1, {{"Range", "2"}}});
    Weapon("Beam", 1, 4, 3);
    Weapon("Driver", 0, 4, 3);
    ShipDesignRequest request = Request();
    // The only weight set. With no sensor weight the sensor is left out though it would fit, and
    // the beams are fitted even though the general weapon weight was not set.
    request.fBeamWeight = 1;
    civ->planningTriples[2] = {0, 0, 0}; // a tie: no focus class
    auto tie = Design(request);
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(Count(*tie, "Sensor"), 0);
    // Three beams of size 3 use 9 of 10. The 1 left over is too small for another beam or for a
    // driver.
    EXPECT_EQ(Count(*tie, "Beam"), 3); // the weapon step has all the space
    EXPECT_EQ(Count(*tie, "Driver"), 0);

    // With a mass driver focus the space the weapon step leaves (10 - 9 = 1) takes nothing more,
    // but with beams too small for it the focus class fills what they leave.
    FreeComponentDefs();
    Hull("Hull", 10);
    Weapon("Beam", 1, 4, 4);
    Weapon("Driver", 0, 1, 1);
    ShipDesignRequest focus = Request();
    focus.fBeamWeight = 1;
    civ->planningTriples[2] = {0, 0, 5}; // beam, missile, mass driver
    auto focused = Design(focus);
    ASSERT_NE(focused, nullptr);
    // Two beams of size 4 use 8 of 10, and the 2 left over go to two drivers of size 1. The
    // drivers have no weight in the request; they come in through the civilization's focus alone.
    EXPECT_EQ(Count(*focused, "Beam"), 2);
    EXPECT_EQ(Count(*focused, "Driver"), 2);
}

TEST_F(ShipDesignerTest, FortitudeOnlyForArmedDesignsWithRoomToSpare) {
    struct Case {
        int32_t hullSize;
        bool armed;
        int32_t fortitudes;
    };
    // The beam takes 4; a fortitude of size 2 needs more than 2 free.
    for (const Case& c : {Case{7, true, 1}, Case{6, true, 0}, Case{7, false, 0}}) {
        FreeComponentDefs();
        Hull("Hull", c.hullSize);
        Weapon("Beam", 1, 4, 4);
        Add({"Plate", kComponentFortitude, 2, 1, {{"FortitudeStrength", "5"}}});
        ShipDesignRequest request = Request();
        request.fBeamWeight = c.armed ? 1.0f : 0.0f;
        // Three equal values give no focus class. Otherwise the focus fill could put a beam into
        // the case that is meant to stay unarmed.
        civ->planningTriples[2] = {0, 0, 0};
        auto design = Design(request);
        ASSERT_NE(design, nullptr);
        // The beam fill takes 4 of 7 (or 6); the fortitude needs strictly more than its size free.
        EXPECT_EQ(Count(*design, "Plate"), c.fortitudes) << c.hullSize << " " << c.armed;
    }
}

TEST_F(ShipDesignerTest, KeshVarinCapacityShrinksToRootPlusFifteen) {
    classCivilization& kesh = Civ(23);
    UseTree(kesh);
    // For size 110 the root is 10 in whole numbers, and 10 + 15 = 25. For size 10 the formula
    // would give 3 + 15 = 18, more than the hull itself, so the capacity stays at 10: the rule
    // only shrinks.
    for (auto [hullSize, sensors] : {std::pair{110, 25}, std::pair{10, 10}}) {
        FreeComponentDefs();
        Hull("Hull", hullSize);
        // With size 1 and no cost, the number of sensors fitted equals the usable capacity.
        Add({"Sensor", kComponentSensor, 1, 0, {{"Range", "1"}}});
        ShipDesignRequest request = Request(23);
        request.fSensorWeight = 1;
        auto design = Design(request, 23);
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(Count(*design, "Sensor"), sensors) << hullSize;
    }
}

TEST_F(ShipDesignerTest, ComponentsWithoutSizeAreTakenOnce) {
    Hull("Hull", 10);
    // A part of size 0 uses up no space and this one costs nothing, so a fill that went on while
    // there is room would have no end. Taking such a part once is what stops it.
    Add({"Ghost", kComponentSensor, 0, 0, {{"Range", "1"}}});
    Weapon("Nothing", 1, 1, 0);
    ShipDesignRequest request = Request();
    request.fSensorWeight = 1;
    request.fBeamWeight = 1;
    // Makes beams the focus class, so that the focus fill also meets the weapon without size.
    civ->planningTriples[2] = {9, 0, 0};
    auto design = Design(request);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(Count(*design, "Ghost"), 1);
    EXPECT_LE(Count(*design, "Nothing"), 3); // the weapon, remainder-free and focus fills: once each at most
}

TEST_F(ShipDesignerTest, OrderingsAreStableAndDescending) {
    Add({"A", kComponentDrive, 1, 4, {{"Speed", "2"}}});
    Add({"B", kComponentDrive, 1, 4, {{"Speed", "4"}}});
    Add({"C", kComponentDrive, 1, 2, {{"Speed", "2"}}});
    Add({"D", kComponentDrive, 1, 0, {{"Speed", "0"}}}); // 0 / 0 has no value: last
    CShipDesigner designer;
    designer.Init(1);
    auto names = [&] {
        std::string out;
        for (const CComponentDef* c : designer.GetList(kComponentDrive)) {
            out += c->GetName();
        }
        return out;
    };
    EXPECT_EQ(names(), "ABCD");
    designer.SortBySpeed(kComponentDrive, true);
    // B leads with speed 4, A and C share 2, and D has 0. The tie puts C before A although A stood
    // first in the list.
    EXPECT_EQ(names(), "BCAD"); // equal speeds: the later name first
    designer.SortByCostPerSpeed(kComponentDrive, true);
    // The costs per speed are A 4 / 2 = 2, B 4 / 4 = 1 and C 2 / 2 = 1. The tie is settled by name
    // again, not by the order left by the sort before, in which B stood ahead of C.
    EXPECT_EQ(names(), "ACBD"); // B and C tie at 1: C, then B
}

TEST_F(ShipDesignerTest, NormalizedWeightsShareOneAndZeroStaysZero) {
    DesignWeights weights{1, 1, 0, 2, 0, 7, 0.5f};
    // The five weights add up to 1 + 1 + 0 + 2 + 0 = 4, so engines get 1 / 4 and weapons 2 / 4.
    // The last two fields do not count towards the sum and come through unchanged.
    DesignWeights n = NormalizeDesignWeights(weights);
    EXPECT_FLOAT_EQ(n.fEngineWeight, 0.25f);
    EXPECT_FLOAT_EQ(n.fWeaponWeight, 0.5f);
    EXPECT_EQ(n.nReserved, 7);
    EXPECT_EQ(n.fCostFocus, 0.5f);
    // A sum of 0 must not be divided by: 0 / 0 would give a NaN, and the comparison with 0 below
    // would fail.
    DesignWeights none = NormalizeDesignWeights({});
    EXPECT_EQ(none.fEngineWeight + none.fRangeWeight + none.fSensorWeight + none.fWeaponWeight + none.fDefenseWeight,
              0.0f);
}

TEST_F(ShipDesignerTest, DesignEnteredAsComponent) {
    classShipTypes design;
    design.name = "Raider";
    design.displayName = "Raider M2";
    design.model = "RaiderModel";
    design.description = "Fast.";
    CComponentDef* entry = RegisterDesignAsComponent(&design);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, FindComponentDef("Raider"));
    EXPECT_EQ(entry->GetClass(), kComponentShip);
    // The component takes its DisplayName from the design's name, not from its displayName,
    // "Raider M2". The thumbnail is named after the model.
    EXPECT_STREQ(entry->GetValue("DisplayName"), "Raider");
    EXPECT_STREQ(entry->GetValue("Thumbnail"), "RaiderModel");
    EXPECT_STREQ(entry->GetValue("Description"), "Fast.");
    EXPECT_EQ(design.designComponent, entry);
    // The link goes both ways, and this side holds the address of the design itself, not of a
    // copy.
    EXPECT_EQ(entry->linkedDesign, &design);
}

TEST_F(ShipDesignerTest, ThumbnailDeletionStaysInItsFolderAndReportsWhatHappened) {
    // The thumbnail folder is looked up from the working directory, so the test moves into a
    // folder of its own. It uses only EXPECT checks, which do not leave the function on failure,
    // so that the lines at the end still put the directory back.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "halvane-thumbs-test";
    // Clears away what an interrupted earlier run may have left; a stale file would spoil the
    // checks for existence.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Gfx" / "Thumbnails");
    std::filesystem::current_path(root);
    auto touch = [](const std::filesystem::path& path) { std::ofstream(path) << "png"; };
    // The name is the style, an underscore, the model, then R and the revision: "STY", "Hull" and
    // 3 give STY_HullR3.png.
    touch(root / "Gfx" / "Thumbnails" / "STY_HullR3.png");
    touch(root / "Gfx" / "keep_R3.png");

    classShipTypes design;
    design.model = "Hull";
    EXPECT_FALSE(DeleteDesignThumbnail(&design, "STY", 0, 3, false)); // no scene
    EXPECT_TRUE(std::filesystem::exists(root / "Gfx" / "Thumbnails" / "STY_HullR3.png"));
    EXPECT_TRUE(DeleteDesignThumbnail(&design, "STY", 0, 3, true));
    EXPECT_FALSE(std::filesystem::exists(root / "Gfx" / "Thumbnails" / "STY_HullR3.png"));
    EXPECT_FALSE(DeleteDesignThumbnail(&design, "STY", 0, 3, true)); // nothing left to delete
    EXPECT_FALSE(DeleteDesignThumbnail(nullptr, "STY", 0, 3, true));
    // Names from data that would climb out of the folder.
    design.model = "/../../keep";
    EXPECT_FALSE(DeleteDesignThumbnail(&design, "x", 0, 3, true));
    design.model = "";
    // Put together like the other names, this gives ../keep_R3.png, which from the thumbnail
    // folder is exactly the file placed in Gfx. Its survival shows that the name was refused, not
    // merely that no such file was found.
    EXPECT_FALSE(DeleteDesignThumbnail(&design, "../keep", 0, 3, true));
    EXPECT_TRUE(std::filesystem::exists(root / "Gfx" / "keep_R3.png"));

    // Must come before the removal, because some systems do not delete a directory that is in use
    // as the working directory.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}

// The default content: a design for every hull category and module role, the same design from
// the same seed, and the civilization's lists as the plain walk of each class would give them.
TEST(ShipDesignerContent, DefaultContentDesignsForEveryCategoryAndRole) {
    ComputerTestGameSetup setup;
    setup.civilizations = 2;
    setup.seed = 4242;
    ComputerTestGame game(setup);
    const int32_t slot = 0;
    classCivilization* civ = game.Galaxy().GetCivilization(slot);
    ASSERT_NE(civ, nullptr);

    CShipDesigner designer;
    designer.Init(slot);
    // Builds the expected list the plain way, keeping those components of the class whose
    // technology the civilization has. Comparing whole vectors also fixes the order, so a freshly
    // initialised designer must not have sorted its lists yet.
    for (int32_t componentClass = 0; componentClass < kDesignerComponentLists; ++componentClass) {
        std::vector<CComponentDef*> all;
        GetComponentsOfClass(componentClass, all);
        std::vector<CComponentDef*> usable;
        for (CComponentDef* c : all) {
            if (civ->MeetsTechRequirements(c)) {
                usable.push_back(c);
            }
        }
        EXPECT_EQ(designer.GetList(componentClass), usable) << componentClass;
    }
    ASSERT_FALSE(designer.GetList(kComponentHull).empty());

    auto make = [&](int32_t category, int32_t role) {
        ShipDesignRequest request;
        request.strName = "Probe";
        request.nHullCategory = category;
        request.nBudget = 800;
        request.nRole = role;
        request.nCivSlot = slot;
        request.fEngineWeight = 3;
        request.fRangeWeight = 1;
        request.fWeaponWeight = 8;
        request.fDefenseWeight = 3;
        request.fMassDriverWeight = request.fBeamWeight = request.fMissileWeight = 1;
        request.fArmorWeight = request.fShieldWeight = request.fPointDefenseWeight = 1;
        // A new designer for every design: sorting changes the order of its lists, and a leftover
        // order could affect the next design and break the comparison of equal seeds.
        CShipDesigner fresh;
        fresh.Init(slot);
        return std::unique_ptr<classShipTypes>(fresh.CreateDesign(request));
    };
    // Indexed by the hull category number, so the order of the words matters.
    static const char* const kWords[] = {"Tiny", "Small", "Medium", "Large", "Huge", "Gigantic", "Cargo"};
    int32_t made = 0;
    for (int32_t category = 0; category < 7; ++category) {
        for (int32_t role : {0, 7, 10, 18}) {
            auto design = make(category, role);
            if (design == nullptr) {
                continue; // no hull of the category for this civilization yet
            }
            ++made;
            EXPECT_STREQ(design->GetComponents().front()->GetValue("Category"), kWords[category]);
            // The capacity is asked for the civilization's slot, since it can differ from the
            // hull's size, as the test for slot 23 shows.
            EXPECT_LE(design->currentStats.usedSpace, design->GetCapacity(slot)) << category << " " << role;
        }
    }
    // Keeps the loop from passing with nothing tested, should every category have been skipped for
    // want of a hull.
    EXPECT_GT(made, 0);
    auto colony = make(6, 7);
    ASSERT_NE(colony, nullptr);
    EXPECT_TRUE(colony->HasComponentNamed("ColonyModule"));

    // Seeded again before each design, as the first one uses up random numbers. Category 7 leaves
    // the hull open, so the choice of the hull is part of what has to repeat.
    SeedRandomStream(RandomStream::Main, 99);
    auto first = make(7, 0);
    SeedRandomStream(RandomStream::Main, 99);
    auto second = make(7, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Compares pointers to the shared definitions, so the same parts must have been taken in the
    // same order.
    EXPECT_EQ(first->GetComponents(), second->GetComponents());
    EXPECT_GT(first->GetAttack(-1), 0.0f);
}

} // namespace
