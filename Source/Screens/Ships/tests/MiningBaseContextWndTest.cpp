// The mining base side panel on its package over a small seeded galaxy: an own base's target
// colony, bonus, level in its chain and next module; a free module hiding its cost; the top of the
// chain; an alien base's buttons; an own base's button that has the map choose its colony; a field
// a truck builds on; the model shown; the technology a next module still needs; a click on the name.
#include "ShipScreensTestSupport.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Rules/MiningBaseModule.h"
#include "MapView/3DWindow.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/Tech.h"
#include "Screens/Ships/MiningBaseContextWnd.h"
#include "Window/TestSupport/ScreenInput.h"

namespace {

// The fixture holds a chain of three mining modules, a colony, an asteroid field and the panel on
// the desktop. A test makes a base on the field with Base, or sends a truck there, hands it to the
// panel and reads the controls through Value and Hidden. The panel takes its contents when it is
// given a base or a field; after a later change to the game state a test calls Refresh.
class MiningBaseContextWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        g_currentPlayer = 0;
        // Each module names the next one, and the empty name in the third ends the chain, which
        // makes it three levels long. The build times are 6, 8 and 10, and the costs 40, 0 and 90;
        // the free middle module is there for the hidden cost line.
        galaxy->AddMiningModule("ResearchMiningBase00", "Core Lab", "ResearchMiningBase01", 6, 2, 40, "",
                                "Studies the rock.", "AsteroidFieldMiningBase0", "");
        galaxy->AddMiningModule("ResearchMiningBase01", "Deep Lab", "ResearchMiningBase02", 8, 3, 0, "",
                                "Studies deeper.", "AsteroidFieldMiningBase0", "");
        galaxy->AddMiningModule("ResearchMiningBase02", "Core Institute", "", 10, 4, 90, "", "Studies it all.",
                                "AsteroidFieldMiningBase0", "");
        // The colony lies on tile (2, 2) and the field on (5, 5), three tiles away on both axes.
        planet = AddPlanet(0, 0, 2, 2, "Haven");
        field = AddAsteroidField(0, 5, 5, "Rubble");
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(panel));
        panel->Show();
    }
    // The panel goes before the galaxy it shows, so it is dropped ahead of the base fixture.
    void TearDown() override {
        DropWindow(panel);
        ShipScreenTest::TearDown();
    }
    // Builds the base on the field's tile and enters it in the galaxy under id 0, so a test has
    // room for one at a time. The upgrades count is the level reached: with 1 the first module,
    // Core Lab, is in place and Deep Lab comes next.
    CAsteroidFieldMiningBase* Base(int32_t owner, int32_t upgrades) {
        auto* base = new CAsteroidFieldMiningBase;
        base->SetId(0);
        base->SetName("Quarry");
        base->SetSectorMapper(mapper);
        base->SetPosition(TileCentre(5, 5));
        base->SetOwner(owner);
        base->SetAsteroidField(field);
        galaxy->miningBases[0] = base;
        // The kind is set before the upgrades are completed, since the modules belong to one
        // kind's chain.
        base->SetBonusKind(1);
        for (int32_t i = 0; i < upgrades; ++i) {
            base->CompleteUpgrade();
        }
        base->SetTargetPlanet(planet);
        return base;
    }
    std::string Value(const char* name) const { return panel->GetFieldText(panel->Id(name)); }
    // A control that does not exist also counts as hidden, so only a false answer shows that it is
    // really there.
    bool Hidden(const char* name) const {
        MWin* w = panel->GetField(panel->Id(name));
        return w == nullptr || w->IsHiddenInTree() != 0;
    }

    std::unique_ptr<CMiningBaseContextWnd> panel;
    classPlanet* planet = nullptr;
    CAsteroidField* field = nullptr;
};

TEST_F(MiningBaseContextWndTest, AnOwnBaseShowsItsColonyLevelAndNextModule) {
    CAsteroidFieldMiningBase* base = Base(0, 1);
    panel->SetMiningBase(base);
    ExpectCleanLog();
    EXPECT_EQ(Value("Miningbase_Name_Title"), "Quarry");
    EXPECT_EQ(Value("Miningbase_Colony_Value"), "Haven");
    // Three tiles on each axis are shown as 3 and not as their sum, 6.
    EXPECT_EQ(Value("Miningbase_Distance_Value"), std::string("3 ") + GameString("Units", "SensorUnit"));
    EXPECT_EQ(Value("Miningbase_Type_Title"), "Core Lab");
    EXPECT_EQ(Value("Miningbase_Level_Value"), std::string("1 ") + GameString("MiningBaseContextWnd", "Of") + " 3");
    EXPECT_EQ(Value("Fleet_Context_Stats_Title3"), "Deep Lab");
    // The 8 is the build time of the next module, Deep Lab, not the 6 of the one in place.
    EXPECT_EQ(Value("Miningbase_Time_Value"), std::string("8 ") + GameString("Units", "TimeUnit"));
    // The next module costs nothing: no cost line.
    EXPECT_TRUE(Hidden("Miningbase_Cost_Value"));
    EXPECT_FALSE(Disabled(*panel, "Miningbase_Name_Decom_Button"));
    WriteShot(*panel, "MiningBaseContextWnd.png");

    // At the top of the chain: no further modules, level 3 of 3.
    base->CompleteUpgrade();
    // Two more upgrades on top of the first reach the third module, which names no successor.
    base->CompleteUpgrade();
    // The base changed behind the panel's back, so the panel has to be told to read it again.
    panel->Refresh();
    EXPECT_EQ(Value("Miningbase_Upgrade_Title"), GameString("MiningBaseContextWnd", "NoModules"));
    EXPECT_EQ(Value("Miningbase_Level_Value"), std::string("3 ") + GameString("MiningBaseContextWnd", "Of") + " 3");
    EXPECT_EQ(Value("Miningbase_Time_Value"), "");
}

TEST_F(MiningBaseContextWndTest, AnAlienBaseCannotBeDecommissionedOrRetargeted) {
    // The current player is 0, which makes a base of owner 1 an alien one.
    panel->SetMiningBase(Base(1, 1));
    EXPECT_TRUE(Disabled(*panel, "Miningbase_Name_Decom_Button"));
    EXPECT_TRUE(Disabled(*panel, "Miningbase_Colony_Change_Button"));
    // Decommission is disabled: a player's click cannot reach it, and nothing is asked.
    EXPECT_NE(WhyNotClickable(*panel->GetField(panel->GetObjId("Miningbase_Name_Decom_Button"))), "");
    EXPECT_EQ(Shell().popups->Count(), 0u);
}

TEST_F(MiningBaseContextWndTest, AnOwnBasesChangeColonyButtonHasTheMapWaitForTheColonyToSupply) {
    // The map view the mode tells; off the desktop so that it takes no click itself.
    C3DWindow view(nullptr);
    // The panel reaches the map through this global, so the test's own view is put there before
    // the click.
    SetGalaxyMapView(&view);
    CAsteroidFieldMiningBase* base = Base(0, 1);
    panel->SetMiningBase(base);
    ASSERT_TRUE(ClickControl(*panel, "Miningbase_Colony_Change_Button"));
    EXPECT_TRUE(Shell().asteroidMoveCursor) << "the asteroid move mode is on";
    EXPECT_EQ(view.GetPendingTarget(), base->GetId()) << "the map's next click chooses this base's colony";
    // The view is a local object of this test, so the global must let go of it before it is
    // destroyed.
    SetGalaxyMapView(nullptr);
}

TEST_F(MiningBaseContextWndTest, ATruckBuildingOnAFieldShowsTheFirstModuleAndItsProgress) {
    classShipTypes* truckDesign = Design("Truck", {Component(kComponentHull, "Small Hull", {})});
    classStarShip* truck = AddShip(0, 5, 5, truckDesign, "Digger");
    // The kind chosen for the field decides which chain is built, and with it that Core Lab is
    // shown as the first module.
    field->SetMiningKind(1);
    panel->SetAsteroidField(field, truck);
    EXPECT_EQ(Value("Miningbase_Name_Title"), "Rubble");
    EXPECT_EQ(Value("Miningbase_Upgrade_Title"), GameString("MiningBaseContextWnd", "Building"));
    EXPECT_EQ(Value("Fleet_Context_Stats_Title3"), "Core Lab");
    // The time left is the first module's 6 less the progress already made on the field.
    EXPECT_EQ(Value("Miningbase_Time_Value"),
              FormatText("%ld %s", 6 - field->GetConstructionProgress(), GameString("Units", "TimeUnit")));
    EXPECT_FALSE(Hidden("Miningbase_Cost_Value"));
    EXPECT_TRUE(Hidden("Miningbase_Name_Rename_Button"));
    // The field has no base yet while the truck builds, which is also why there is nothing to
    // rename.
    EXPECT_EQ(panel->GetFieldMiningBase(), nullptr);
    WriteShot(*panel, "MiningBaseContextWnd_Field.png");
}

TEST_F(MiningBaseContextWndTest, TheModelViewShowsTheBaseOrTheFieldUnderConstruction) {
    // The content's ship configurations hold the stations' models; the map view makes the graphics.
    ScreenMapView map(galaxy.get());
    auto* modelView = dynamic_cast<CModelViewWindow*>(panel->GetField(panel->GetObjId("Miningbase_Modelview")));
    CAsteroidFieldMiningBase* base = Base(0, 1);
    panel->SetMiningBase(base);
    ASSERT_NE(modelView, nullptr);
    // The returned node carries a reference that the test has to release. Holding it also keeps
    // the first node alive until the comparison, so the second cannot turn up at the same address.
    ISceneNode* baseModel = modelView->GetModelNode();
    EXPECT_NE(baseModel, nullptr) << "the base's module model";
    classStarShip* truck = AddShip(0, 5, 5, Design("Truck", {Component(kComponentHull, "Small Hull", {})}), "Digger");
    // The galaxy's entry is cleared before the base is deleted, so that the galaxy is not left
    // with a pointer to it.
    galaxy->miningBases[0] = nullptr;
    delete base;
    field->SetMiningKind(1);
    panel->SetAsteroidField(field, truck);
    ISceneNode* fieldModel = modelView->GetModelNode();
    EXPECT_NE(fieldModel, nullptr) << "the field's asteroids";
    EXPECT_NE(fieldModel, baseModel);
    WriteShot(*panel, "MiningBaseContextWnd_Model.png");
    // Gives back the two references taken above. Either can be null when an expectation failed,
    // since those checks do not stop the test.
    for (ISceneNode* node : {baseModel, fieldModel}) {
        if (node != nullptr) {
            node->Release();
        }
    }
    // The map view made at the top of this test is destroyed when the test ends, earlier than the
    // panel, so the model is taken out while the graphics still exist.
    modelView->RemoveModel();
}

TEST_F(MiningBaseContextWndTest, TheNextModulesDescriptionNamesTheTechnologyTheOwnerStillLacks) {
    classTech* tech = galaxy->FindOrAddTech("DeepCoreDrilling");
    tech->displayName = "Deep Core Drilling";
    // The requirement is put on the second module, because that is the next one for a base of
    // level 1.
    galaxy->FindMiningModuleByName("ResearchMiningBase01")->SetTechRequirement("DeepCoreDrilling");
    classCivilization* owner = galaxy->GetCivilization(0);
    // The owner gets a tree that does not hold the technology yet. The first check depends on
    // that, and the second on adding it.
    owner->SetTechTreeObject(galaxy->FindOrAddGameTechTree("ShipScreensTree"));
    CAsteroidFieldMiningBase* base = Base(0, 1);
    panel->SetMiningBase(base);
    EXPECT_EQ(Value("Miningbase_Discription_Title"), "Studies deeper.") << "a technology outside its tree is no lack";
    // Being in the tree does not mean that the technology is known. It now counts as one the owner
    // can get but lacks, and the description gains a second line.
    owner->AddTechToTree(tech->id);
    panel->Refresh();
    EXPECT_EQ(Value("Miningbase_Discription_Title"),
              "Studies deeper.\n" + FormatText(GameString("MiningBaseContextWnd", "Requires"), "Deep Core Drilling"));
    ExpectCleanLog();
}

TEST_F(MiningBaseContextWndTest, AClickOnTheNameRenamesAnyShownBase) {
    // The base belongs to owner 1 on purpose: the name takes a click even where the decommission
    // and change colony buttons are disabled.
    panel->SetMiningBase(Base(1, 1));
    ASSERT_TRUE(ClickControl(*panel, "Miningbase_Name_Title"))
        << WhyNotClickable(*panel->GetField(panel->GetObjId("Miningbase_Name_Title")));
    EXPECT_TRUE(Queued("Dialog", "RenameMiningBase")) << "the naming prompt";
}

} // namespace
