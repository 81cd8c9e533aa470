// The mining base dialog on its package over a small seeded galaxy: one row per kind with a first
// module, Accept disabled until a row is activated, the time left less the field's progress, the
// truck sent to work on Accept, the rows of a second game's modules, and the 3D preview of the field
// with the chosen kind's mining base on it.
#include "ShipScreensTestSupport.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/Planet.h"
#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/Camera.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ShipDesignFile.h"
#include "Screens/Ships/MiningBaseEntryWnd.h"
#include "Screens/Ships/MiningBaseWnd.h"
#include "Screens/Ships/ShipContextWnd.h"
#include "Screens/Ships/ShipScreens.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Window/CustomListBox.h"

#include <cmath>

namespace {

class MiningBaseWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        AddModules("Core Drill");
        auto* planet = new classPlanet;
        planet->SetId(0);
        planet->SetOwner(0);
        planet->SetSectorMapper(mapper);
        planet->SetPosition(TileCentre(2, 2));
        galaxy->planets[0] = planet;
        galaxy->planetCount = 1;
        field = std::make_unique<CAsteroidField>();
        field->SetId(0);
        field->SetSectorMapper(mapper);
        field->SetPosition(TileCentre(3, 3));
        field->SetAsteroidCount(8);
        field->SetSeed(1234);
        classShipTypes* truckDesign = Design("Truck", {Component(kComponentHull, "Small Hull", {})});
        truckDesign->currentStats.abilityFlags |= kShipAbilitySpaceTruck;
        truck = AddShip(0, 3, 3, truckDesign, "Digger");
        truck->nAbilities |= kShipAbilitySpaceTruck;
        // The content's ship configurations, the mining base stations' among them.
        RegisterShipConfigFolders(false, nullptr);
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        SetCreatedScreen("CMiningBaseWnd", screen.get());
    }
    void TearDown() override {
        DropWindow(screen);
        // The field leaves its sector mapper before the galaxy takes the mapper down.
        field.reset();
        FlushShipModelCaches(false);
        ResetShipConfigRegistry();
        ShipScreenTest::TearDown();
    }
    // The first modules of research, morale and industry (none for population growth).
    void AddModules(const std::string& prefix) {
        galaxy->AddMiningModule("ResearchMiningBase00", (prefix + " Lab").c_str(), "", 6, 2, 40, "",
                                "Studies the rock.", "AsteroidFieldMiningBase0", "gfx/Thumbnails/Mine.png");
        galaxy->AddMiningModule("MoraleMiningBase00", (prefix + " Resort").c_str(), "", 5, 1, 30, "", "Rest.",
                                "AsteroidFieldMiningBase0", "");
        galaxy->AddMiningModule("IndustrialMiningBase00", (prefix + " Smelter").c_str(), "", 8, 3, 50, "",
                                "Smelts ore.", "AsteroidFieldMiningBase0", "");
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        CCustomListBox* list = screen->GetKindList();
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            CCustomListBoxEntry* entry = list->GetEntry(i);
            names.push_back(entry->GetFieldText(entry->GetObjId("MiningBase_Entry_Name_Title")));
        }
        return names;
    }

    // The dialog shown for the truck and the field, its preview built by the first refresh.
    void ShowFor(CAsteroidField* target) {
        screen->Show();
        screen->SetTarget(truck, target);
        screen->Refresh();
    }
    ISceneNode* Root() const { return screen->GetPreview()->GetScene()->GetRoot(); }
    static gfx::Matrix Transform(ISceneNode* node) {
        gfx::Matrix m;
        node->GetLocalTransform(&m);
        return m;
    }

    std::unique_ptr<CAsteroidField> field;
    classStarShip* truck = nullptr;
    std::unique_ptr<CMiningBaseWnd> screen;
};

TEST_F(MiningBaseWndTest, AcceptWaitsForAKindAndSendsTheTruckToBuildIt) {
    field->SetConstructionProgress(2);
    screen->Show();
    screen->SetTarget(truck, field.get());
    screen->Refresh();
    EXPECT_EQ(RowNames(), std::vector<std::string>({"Core Drill Lab", "Core Drill Resort", "Core Drill Smelter"}));
    EXPECT_TRUE(Disabled(*screen, "MiningBase_Accept_Button"));
    EXPECT_EQ(Text(*screen, "MiningBase_Time_Value"), "");
    CCustomListBoxEntry* industry = screen->GetKindList()->GetEntry(2);
    EXPECT_EQ(industry->GetFieldText(industry->GetObjId("MiningBase_Entry_Bonus_Vlaue")),
              std::string("+3 ") + GameString("MiningBaseWnd", "Industrial"));
    EXPECT_EQ(industry->GetFieldText(industry->GetObjId("MiningBase_Entry_Cost_Value")),
              std::string("50 ") + GameString("Units", "Money"));
    // Activating the industry row chooses kind 4: 8 turns less the 2 done.
    screen->GetKindList()->SelectEntryByData(4, 1);
    EXPECT_EQ(screen->GetChosenKind(), 4);
    EXPECT_FALSE(Disabled(*screen, "MiningBase_Accept_Button"));
    EXPECT_EQ(Text(*screen, "MiningBase_Time_Value"), std::string("6 ") + GameString("Units", "TimeUnit"));
    ExpectCleanLog();
    WriteShot(*screen, "MiningBaseWnd.png");
    Click(*screen, "MiningBase_Accept_Button");
    EXPECT_EQ(field->GetMiningKind(), 4);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
}

TEST_F(MiningBaseWndTest, CancelSendsNobodyAndASecondGameShowsItsOwnModules) {
    screen->Show();
    screen->SetTarget(truck, field.get());
    screen->Refresh();
    const int32_t kindBefore = field->GetMiningKind();
    screen->GetKindList()->SelectEntryByData(1, 1);
    Click(*screen, "MiningBase_Cancel_Button");
    EXPECT_EQ(field->GetMiningKind(), kindBefore);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    // A new game brings other modules: the next choice lists them, not the first game's.
    for (QVLinkedList* node = galaxy->miningModules; node != nullptr; node = node->GetNext()) {
        auto* module = static_cast<CAsteroidFieldMiningBaseModule*>(node);
        module->displayName = "Second " + module->displayName;
    }
    screen->SetTarget(truck, field.get());
    screen->Show();
    EXPECT_EQ(RowNames(), std::vector<std::string>(
                              {"Second Core Drill Lab", "Second Core Drill Resort", "Second Core Drill Smelter"}));
    EXPECT_EQ(screen->GetChosenKind(), 0);
    EXPECT_TRUE(Disabled(*screen, "MiningBase_Accept_Button"));
}

TEST_F(MiningBaseWndTest, ThePreviewIsBuiltOncePerTargetWithTheCameraAboveTheField) {
    ShowFor(field.get());
    ASSERT_NE(screen->GetPreview(), nullptr);
    ISceneNode* fieldNode = screen->GetFieldNode();
    ASSERT_NE(fieldNode, nullptr);
    const std::string name = fieldNode->GetName();
    EXPECT_EQ(Root()->FindDescendant(name.c_str()), fieldNode);
    EXPECT_NE(screen->GetPreview()->GetBackgroundNode(), nullptr);
    // Lit from (1, -1, 1) and seen from straight above its main rock, raised by its radius and 55,
    // looking at the field's origin.
    auto* graphic = dynamic_cast<CAsteroidFieldGraphic*>(fieldNode);
    ASSERT_NE(graphic, nullptr);
    gfx::Vec3 light;
    graphic->GetLightDirection(&light);
    const float third = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(light.x, third, 1e-5f);
    EXPECT_NEAR(light.y, -third, 1e-5f);
    EXPECT_NEAR(light.z, third, 1e-5f);
    gfx::Vec3 centre;
    graphic->GetCenter(&centre);
    EXPECT_GT(graphic->GetRadius(), 0.0f);
    gfx::Vec3 eye, direction;
    screen->GetPreview()->GetScene()->GetCamera()->GetEyeAndDirection(&eye, &direction);
    EXPECT_NEAR(eye.x, centre.x, 1e-4f);
    EXPECT_NEAR(eye.y, centre.y + graphic->GetRadius() + 55.0f, 1e-4f);
    EXPECT_NEAR(eye.z, centre.z, 1e-4f);
    gfx::Vec3 towards = gfx::Vec3(0, 0, 0) - eye;
    gfx::Vec3Normalize(&towards, &towards);
    EXPECT_NEAR(gfx::Vec3Dot(&towards, &direction), 1.0f, 1e-5f);
    // Later refreshes keep the same scene.
    const int children = Root()->GetChildCount();
    screen->Refresh();
    screen->Refresh();
    EXPECT_EQ(screen->GetFieldNode(), fieldNode);
    EXPECT_EQ(Root()->GetChildCount(), children);
    // A new target brings its own field in place of the first.
    CAsteroidField other;
    other.SetId(1);
    other.SetSectorMapper(mapper);
    other.SetPosition(TileCentre(5, 4));
    other.SetAsteroidCount(6);
    other.SetSeed(99);
    ShowFor(&other);
    ASSERT_NE(screen->GetFieldNode(), nullptr);
    EXPECT_NE(std::string(screen->GetFieldNode()->GetName()), name);
    EXPECT_EQ(Root()->FindDescendant(name.c_str()), nullptr);
    EXPECT_EQ(Root()->GetChildCount(), children);
}

TEST_F(MiningBaseWndTest, AChosenKindStandsItsModelOnTheFieldInPlaceOfTheLast) {
    ShowFor(field.get());
    ISceneNode* fieldNode = screen->GetFieldNode();
    ASSERT_NE(fieldNode, nullptr);
    screen->GetKindList()->SelectEntryByData(4, 1);
    ISceneNode* industrial = screen->GetModuleNode();
    ASSERT_NE(industrial, nullptr);
    EXPECT_EQ(industrial->GetParent(), fieldNode);
    // A tenth of its size, then the field's own transform (the identity here).
    const gfx::Matrix placed = Transform(industrial);
    EXPECT_NEAR(placed(0, 0), 0.1f, 1e-6f);
    EXPECT_NEAR(placed(1, 1), 0.1f, 1e-6f);
    EXPECT_NEAR(placed(2, 2), 0.1f, 1e-6f);
    EXPECT_NEAR(placed(3, 0), 0.0f, 1e-6f);
    industrial->AddRef();
    const int fieldChildren = fieldNode->GetChildCount();
    // Another kind takes the place of the first model, which is let go.
    screen->GetKindList()->SelectEntryByData(1, 1);
    ASSERT_NE(screen->GetModuleNode(), nullptr);
    EXPECT_NE(screen->GetModuleNode(), industrial);
    EXPECT_EQ(screen->GetModuleNode()->GetParent(), fieldNode);
    EXPECT_EQ(industrial->GetParent(), nullptr);
    EXPECT_EQ(fieldNode->GetChildCount(), fieldChildren);
    EXPECT_EQ(industrial->Release(), 0);
    EXPECT_FALSE(capture.Contains("PreviewMiningBase failed"));
}

TEST_F(MiningBaseWndTest, CancelAndAcceptClearThePreviewAndReleaseItsNodes) {
    for (const char* button : {"MiningBase_Cancel_Button", "MiningBase_Accept_Button"}) {
        SCOPED_TRACE(button);
        ShowFor(field.get());
        screen->GetKindList()->SelectEntryByData(2, 1);
        ISceneNode* fieldNode = screen->GetFieldNode();
        ISceneNode* model = screen->GetModuleNode();
        ASSERT_NE(fieldNode, nullptr);
        ASSERT_NE(model, nullptr);
        fieldNode->AddRef();
        model->AddRef();
        Click(*screen, button);
        EXPECT_NE(screen->IsHiddenInTree(), 0);
        EXPECT_EQ(screen->GetFieldNode(), nullptr);
        EXPECT_EQ(screen->GetModuleNode(), nullptr);
        EXPECT_EQ(fieldNode->GetParent(), nullptr);
        EXPECT_EQ(model->GetParent(), nullptr);
        // Only the star box stays in the scene; the test holds the last reference of each node.
        EXPECT_EQ(Root()->GetChildCount(), 1);
        EXPECT_EQ(model->Release(), 0);
        EXPECT_EQ(fieldNode->Release(), 0);
    }
}

TEST_F(MiningBaseWndTest, AModelThatCannotBeMadeLeavesTheFieldAlone) {
    galaxy->AddMiningModule("PopulationMiningBase00", "Core Drill Nursery", "", 4, 1, 20, "", "Grows.", "NoSuchStation",
                            "");
    ShowFor(field.get());
    ISceneNode* fieldNode = screen->GetFieldNode();
    ASSERT_NE(fieldNode, nullptr);
    const int fieldChildren = fieldNode->GetChildCount();
    screen->GetKindList()->SelectEntryByData(3, 1);
    EXPECT_EQ(screen->GetChosenKind(), 3);
    EXPECT_TRUE(capture.Contains("PreviewMiningBase failed to load model for mining base"));
    EXPECT_EQ(screen->GetModuleNode(), nullptr);
    EXPECT_EQ(screen->GetFieldNode(), fieldNode);
    EXPECT_EQ(Root()->FindDescendant(fieldNode->GetName()), fieldNode);
    EXPECT_EQ(fieldNode->GetChildCount(), fieldChildren);
}

// The player reaches the dialog from the ship panel: Build on a truck standing on a field asks which
// kind of base to build (popup kind 46); a click on a row and Accept set the truck to work on it.
TEST_F(MiningBaseWndTest, TheShipPanelsBuildButtonOpensTheDialogAndItsAcceptSetsTheTruckToWork) {
    RegisterShipScreens();
    g_currentPlayer = 0;
    galaxy->GetCivilization(0)->treasury = 5000;
    field->SetActive(1);
    field->UpdateSector();
    auto panel = std::make_unique<CShipContextWnd>(GetDesktopWindow());
    ASSERT_EQ(panel->CreateSprite(device.Get()), gfx::kOk);
    panel->Show();
    panel->SetShip(truck);
    const int32_t kindBefore = field->GetMiningKind();
    ASSERT_TRUE(ClickControl(*panel, "ShipContext_Construct"));
    EXPECT_EQ(field->GetMiningKind(), kindBefore) << "the truck waits for the player's choice";
    EXPECT_FALSE(truck->IsConstructing());
    PopupManager* popups = Shell().popups.get();
    ASSERT_EQ(popups->Count(), 1u);
    EXPECT_EQ(popups->KindAt(0), kPopupMiningBase);
    popups->Update();
    EXPECT_EQ(popups->GetCurrentKind(), kPopupMiningBase);
    ASSERT_EQ(screen->IsHiddenInTree(), 0) << "the mining base dialog did not open";
    screen->Refresh();
    ASSERT_EQ(RowNames().size(), 3u);
    // The morale row (kind 2), then Accept.
    ASSERT_TRUE(ClickWindow(*screen->GetKindList()->GetEntry(1)));
    EXPECT_EQ(screen->GetChosenKind(), 2);
    ASSERT_TRUE(ClickControl(*screen, "MiningBase_Accept_Button"));
    EXPECT_EQ(field->GetMiningKind(), 2);
    EXPECT_TRUE(truck->IsConstructing()) << "Accept set the truck to work";
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    popups->Update();
    EXPECT_EQ(popups->Count(), 0u);
    GetDesktopWindow()->RemoveChild(panel.get());
    InstallShipScreens(nullptr);
}

TEST_F(MiningBaseWndTest, PopupKind46HandsTheTruckAndFieldToTheDialog) {
    RegisterShipScreens();
    PopupRequest request;
    request.Ship = truck;
    request.Object = field.get();
    Shell().popups->Add(kPopupMiningBase, request);
    Shell().popups->Update();
    EXPECT_EQ(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(RowNames().size(), 3u);
    InstallShipScreens(nullptr);
}

} // namespace
