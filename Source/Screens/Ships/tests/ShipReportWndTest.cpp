// The ship report on its package over a small seeded galaxy: a ship's twelve values and readout, a
// starbase with six modules showing four callouts (the last four fitted), a fleet's labels, Done
// bringing the main game screen back, the hand-over from popup kind 47, and a mining starbase shown on
// its resource.
#include "CameraPanelSupport.h"
#include "ShipScreensTestSupport.h"

#include "Graphics/ShipModelCache.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/SceneNode.h"
#include "Foundation/FileRegistry.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/ShipDataReadout.h"
#include "Screens/Ships/ShipReportStatistics.h"
#include "Screens/Ships/ShipReportWnd.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/ShipScreens.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the ship report by handing a ship, starbase or fleet to a real CShipReportWnd and reading
// back its texts, callouts, bubble lines and model. SetUp adds one hull component and one screen
// to the seeded galaxy of ShipScreenTest. A test builds its object with the base class's helpers,
// passes it to SetShip and calls Show; once the screen is up, a change of ship is followed by
// Refresh. The last test goes through the popup queue instead.
class ShipReportWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        // A failed ASSERT in the base SetUp only returns from that function, so the wrapper is
        // what stops this one from going on without a device or galaxy.
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        hull = Component(kComponentHull, "Medium Hull", {});
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        // Registers the raw pointer under the class name, so that a request for the report by name
        // reaches this instance; the popup test depends on it.
        SetCreatedScreen("CShipReportWnd", screen.get());
    }
    void TearDown() override {
        // The screen goes first, because the base TearDown deletes the ships and the galaxy that
        // it may still point to.
        DropWindow(screen);
        ShipScreenTest::TearDown();
    }
    // Callouts are numbered from 1. A control that does not exist counts as not shown, so a false
    // result alone does not prove that the callout is there and hidden.
    bool CalloutShown(int32_t k) const {
        MWin* back = screen->GetField(screen->Id(("ShipCallout_Back_" + std::to_string(k)).c_str()));
        return back != nullptr && back->IsHiddenInTree() == 0;
    }
    CComponentDef* hull = nullptr;
    std::unique_ptr<CShipReportWnd> screen;
};

TEST_F(ShipReportWndTest, AShipShowsItsTwelveValuesAndReadout) {
    classShipTypes* design =
        Design("Lancer", {hull, Component(kComponentWeapon, "Beam", {{"Damage", 6}, {"Class", 1}})});
    classStarShip* ship = AddShip(0, 2, 2, design, "Vigilant");
    screen->SetShip(ship);
    screen->Show();
    ExpectCleanLog();
    EXPECT_EQ(Text(*screen, "ShipReport_Name_Title"), "Vigilant");
    EXPECT_EQ(Text(*screen, "ShipReport_Title_1"), GameString("ShipReportWnd", "ShipStat1"));
    ShipReportValues values;
    // The expected texts come from the builder itself with default measures, so this checks that
    // each value reaches its control, not that the figures are right.
    ASSERT_TRUE(BuildShipStatValues(*ship, ShipReportMeasures{}, values));
    for (int32_t i = 0; i < 12; ++i) {
        // Controls count from 1 and the array from 0: values[0] belongs in ShipReport_Value_1 and
        // values[11] in ShipReport_Value_12.
        EXPECT_EQ(Text(*screen, ("ShipReport_Value_" + std::to_string(i + 1)).c_str()), values[static_cast<size_t>(i)])
            << i;
    }
    std::string readout;
    BuildShipDataReadout(design, readout);
    EXPECT_EQ(Text(*screen, "Ship_Details_Description_Text"), readout);
    EXPECT_EQ(screen->GetCalloutCount(), 0);
    WriteShot(*screen, "ShipReportWnd.png");
}

// The camera panel under the report's back frame turns and zooms the ship's model.
TEST_F(ShipReportWndTest, TheCameraPanelTurnsTheShipsModel) {
    screen->SetShip(AddShip(0, 2, 2, Design("Lancer", {hull}), "Vigilant"));
    screen->Show();
    // Without a model view the camera stays null, so the test fails at the assertion below instead
    // of crashing here.
    ICamera* camera = screen->GetModelView() != nullptr ? screen->GetModelView()->GetCamera() : nullptr;
    ASSERT_NE(camera, nullptr);
    ExpectCameraPanelMovesTheView(*screen, "ShipReport_Camera_Window", *camera);
}

TEST_F(ShipReportWndTest, SixModulesShowFourCalloutsForTheLastFourFitted) {
    const char* names[] = {"Placeholder", "One", "Two", "Three", "Four", "Five", "Six"};
    for (const char* name : names) {
        classStarbaseModule* module = galaxy->FindOrCreateStarbaseModule(name);
        module->szName = name;
        module->szAbility = "Trade";
        module->nAbilityValue = 2;
        module->nModuleType = kModuleTypeGeneral;
        module->anTechRequirements.fill(-1);
    }
    classStarShip* base = AddShip(0, 4, 4, Design("Base", {hull}), "Hub");
    base->nAbilities |= kShipAbilityStarbase;
    // The starbase is given the galaxy's module count as it is now, so the modules must be created
    // before this line.
    base->pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
    base->pStarbase->SetOwner(0);
    // Starts at 1, so "Placeholder" exists in the galaxy but is never fitted; "One" to "Six" are
    // fitted in that order.
    for (size_t i = 1; i < 7; ++i) {
        base->pStarbase->AddModule(galaxy->FindStarbaseModuleByName(names[i]));
    }
    screen->SetShip(base);
    screen->Show();
    ExpectCleanLog();
    EXPECT_EQ(screen->GetCalloutCount(), 4);
    for (int32_t k = 1; k <= 4; ++k) {
        EXPECT_TRUE(CalloutShown(k)) << k;
    }
    // With six fitted and room for four, "One" and "Two" drop out. The rest keep their fitting
    // order, so callout 1 is "Three" and callout 4 is "Six".
    EXPECT_EQ(Text(*screen, "ShipCallout_Title_1"), "Three");
    EXPECT_EQ(Text(*screen, "ShipCallout_Title_4"), "Six");
    // A starbase takes its row titles from the QVStat texts, where a plain ship uses ShipStat and
    // a fleet FleetStat.
    EXPECT_EQ(Text(*screen, "ShipReport_Title_1"), GameString("ShipReportWnd", "QVStat1"));
    EXPECT_EQ(Text(*screen, "Ship_Details_Description_Text"), DescribeStarbaseForReport(*base));
    WriteShot(*screen, "ShipReportWnd_Starbase.png");
    // A plain ship next: every callout is hidden again.
    screen->SetShip(AddShip(0, 5, 5, Design("Plain", {hull}), "Plain"));
    screen->Refresh();
    EXPECT_EQ(screen->GetCalloutCount(), 0);
    EXPECT_FALSE(CalloutShown(1));
}

TEST_F(ShipReportWndTest, AMiningStarbaseOnAResourceShowsTheResourceInsideItsModelAndItsModuleMass) {
    // The map view has to be in place before Show for the starbase to get a model. As a local it
    // is undone when the test body ends, before TearDown destroys the galaxy it was built on.
    ScreenMapView map(galaxy.get());
    classStarShip* base = AddShip(0, 4, 4, Design("Starbase", {hull}), "Drill");
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
    base->pStarbase->SetOwner(0);
    base->pStarbase->nType = kStarbaseMining;
    // Needs pStarbase to be set already, since the helper writes the resource into the starbase as
    // well as into slot 0 of the galaxy's table.
    classResource* resource = PlaceResourceUnder(*base);
    screen->SetShip(base);
    screen->Show();
    auto* modelView = dynamic_cast<CModelViewWindow*>(screen->GetField(screen->Id("ShipReport_Modle_Viewer")));
    ASSERT_NE(modelView, nullptr);
    ISceneNode* model = modelView->GetModelNode();
    ASSERT_NE(model, nullptr) << "the starbase as the map draws it";
    // EXPECT rather than ASSERT, so that a failure still reaches the Release below, which gives
    // back the reference from GetModelNode.
    EXPECT_TRUE(HoldsResourceGraphic(model));
    model->Release();
    EXPECT_EQ(Text(*screen, "ShipReport_Value_2"), GameString("StarbaseWnd", "MiningStarbase"));
    ExpectCleanLog();
    // No module fitted: 750,000 units of mass once the starbase has a model.
    std::string mass;
    FormatMass(mass, StarbaseReportMass(0));
    EXPECT_EQ(Text(*screen, "ShipReport_Value_3"), mass + " " + GameString("ShipReportWnd", "MassUnit"));
    WriteShot(*screen, "ShipReportWnd_MiningStarbase.png");
    // The screen lets go of the starbase and rebuilds empty before RemoveResource deletes the
    // resource that its model was showing.
    screen->SetShip(nullptr);
    screen->Refresh();
    RemoveResource(*base, resource);
}

TEST_F(ShipReportWndTest, AShipsComponentsWithDescriptionsGetCalloutsInTheirOrder) {
    CComponentDef* beam = Component(kComponentWeapon, "Beam", {{"Damage", 6}, {"Class", 1}, {"Cost", 10}});
    // Replaces the display name "Beam" that Component() gave, so the title check below can tell
    // the display name from the internal one.
    beam->SetString("DisplayName", "Beam Lance");
    beam->SetString("FlavorText0", "A focused beam.");
    CComponentDef* engine = Component(kComponentDrive, "Drive", {{"Speed", 4}, {"Cost", 10}});
    engine->SetString("Description", "Pushes the ship.");
    // The hull gets a description too, so its missing callout on the first ship comes from the
    // rule about hulls and not from a lack of text.
    hull->SetString("Description", "The hull.");
    classStarShip* ship = AddShip(0, 2, 2, Design("Lancer", {hull, beam, engine}), "Vigilant");
    screen->SetShip(ship);
    screen->Show();
    // The weapon, then the engine; the hull only when nothing else came.
    EXPECT_EQ(screen->GetCalloutCount(), 2);
    EXPECT_EQ(Text(*screen, "ShipCallout_Title_1"), "Beam Lance");
    EXPECT_EQ(Text(*screen, "ShipCallout_Description_Title_1"), "A focused beam.");
    EXPECT_EQ(Text(*screen, "ShipCallout_Title_2"), "Drive");
    EXPECT_TRUE(CalloutShown(2));
    EXPECT_FALSE(CalloutShown(3));
    // With the hull as the only component, the same description that was passed over before now
    // fills callout 1.
    screen->SetShip(AddShip(0, 3, 3, Design("Hulk", {hull}), "Hulk"));
    screen->Refresh();
    EXPECT_EQ(screen->GetCalloutCount(), 1);
    EXPECT_EQ(Text(*screen, "ShipCallout_Description_Title_1"), "The hull.");
}

// A fleet's model holds every member, placed in formations (an unarmed member starts one of its
// own beside the armed ones); the display ships get callouts with bubble lines, the last first.
TEST_F(ShipReportWndTest, AFleetShowsEveryMemberInFormationAndItsDisplayShipsWithBubbles) {
    // The game's models and ship configurations, as the game registers them at start.
    ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
    for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
        ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
    }
    RegisterShipConfigFolders(false, "");
    FileRegistry formations;
    ASSERT_GT(formations.AddFiles(ContentDir() + "/Data/FleetFormations/*.fleet", true, 0), 0u);
    LoadFleetFormations(formations);
    // Undoes the global state loaded above however the test ends, including the early return of a
    // failed ASSERT or FAIL: cached models are flushed, the ship configurations reset, and the
    // formations replaced by an empty set.
    struct Forget {
        ~Forget() {
            FlushShipModelCaches(false);
            ResetShipConfigRegistry();
            LoadFleetFormations(FileRegistry());
        }
    } forget;
    CFleet* fleet = AddFleet(0, 3, 3, 4, "Armada");
    CComponentDef* beam = Component(kComponentWeapon, "Beam", {{"Damage", 6}, {"Class", 1}});
    std::vector<classStarShip*> armed;
    for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
        classShipTypes* design = Design(name, {hull, beam});
        design->model = "Frigate";
        armed.push_back(AddShip(0, 3, 3, design, name));
        // Membership is not ownership: the fixture deletes the ships itself and empties the
        // fleet's member list before doing so.
        fleet->AddShip(armed.back());
    }
    // Only a hull, so Design() never sets the attack flag and the freighter counts as unarmed,
    // which is what puts it in a formation of its own.
    classShipTypes* cargo = Design("Hauler", {hull});
    cargo->model = "Freighter";
    classStarShip* freighter = AddShip(0, 3, 3, cargo, "Delta");
    fleet->AddShip(freighter);
    // Called once all four members have joined, so that the choice of display ships, which the
    // callouts follow, is made from the whole fleet.
    fleet->UpdateDisplayShips();
    screen->SetShip(fleet);
    screen->Show();
    ExpectCleanLog();

    ISceneNode* model = nullptr;
    MWin* view = screen->GetField(screen->Id("ShipReport_Modle_Viewer"));
    auto* modelView = dynamic_cast<CModelViewWindow*>(view);
    ASSERT_NE(modelView, nullptr);
    EXPECT_NE(modelView->GetBackgroundNode(), nullptr) << "the fleet stands on no background of its owner";
    model = modelView->GetModelNode();
    ASSERT_NE(model, nullptr);
    const int32_t members = model->GetChildCount();
    // Compared by hand because ASSERT_EQ would return at once and leave the model's reference
    // unreleased. The GetChild calls below also rely on there being exactly four children.
    if (members != 4) {
        model->Release();
        FAIL() << "every member is in the fleet's model, not " << members;
    }
    // Row 3 of the matrix holds the translation, so element (3, 0) is the node's x position
    // relative to its parent.
    auto xOf = [](ISceneNode* node) { return (*node->GetLocalTransform(nullptr))(3, 0); };
    // Starts far below any real position, so the first ship replaces it even when its x is
    // negative.
    float armedRight = -1.0e9f;
    // Relies on the children following the order of joining: 0 to 2 are the armed ships and 3 is
    // the freighter.
    for (int32_t i = 0; i < 3; ++i) {
        armedRight = std::max(armedRight, xOf(model->GetChild(i)));
    }
    EXPECT_GT(xOf(model->GetChild(3)), armedRight) << "the unarmed freighter's formation stands to the right";
    model->Release();

    int32_t shown = 0;
    // Counts the filled display slots. The count later serves as an index too, which works only if
    // the slots fill from 0 without gaps.
    for (uint32_t n = 0; n < 3; ++n) {
        shown += fleet->GetDisplayShip(n) != nullptr ? 1 : 0;
    }
    ASSERT_GT(shown, 0);
    EXPECT_EQ(screen->GetCalloutCount(), shown);
    EXPECT_EQ(screen->GetBubbleCount(), static_cast<size_t>(shown)) << "each callout has its line to the ship";
    // Callouts run backwards through the display ships: with three shown, callout 1 names display
    // ship 2.
    EXPECT_EQ(Text(*screen, "ShipCallout_Title_1"), fleet->GetDisplayShip(static_cast<uint32_t>(shown - 1))->GetName());
    EXPECT_EQ(Text(*screen, "ShipReport_Value_2"), "4");
    const std::string list = Text(*screen, "Ship_Details_Description_Text");
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"}) {
        EXPECT_NE(list.find(name), std::string::npos) << name;
    }
    // Rules out just one text, a length of 10. The true length depends on the models' sizes, so it
    // is not pinned here.
    EXPECT_NE(Text(*screen, "ShipReport_Value_3"), "10 " + std::string(GameString("ShipReportWnd", "LengthUnit")))
        << "the length is measured on the models";
    WriteShot(*screen, "ShipReportWnd_Fleet.png");

    // A refresh builds it all again from scratch.
    screen->Refresh();
    // The count must stay the same: lines kept from the first build would add to the new ones,
    // giving 6 instead of 3 for three display ships.
    EXPECT_EQ(screen->GetBubbleCount(), static_cast<size_t>(shown));
}

TEST_F(ShipReportWndTest, DoneBringsTheMainScreenBackAndKind47HandsTheObjectOver) {
    RegisterShipScreens();
    // A plain window under the main screen's name is enough, because only its hiding and showing
    // are checked.
    auto game = std::make_unique<classEditFieldWin>(GetDesktopWindow());
    game->Show();
    SetCreatedScreen("CGameScreen", game.get());
    CFleet* fleet = AddFleet(0, 3, 3, 4, "Armada");
    ShowShipReport(fleet, 1);
    // The request waits in the popup queue until the manager is updated. SetShip is never called
    // in this test, so finding the fleet on the screen proves the hand-over.
    Shell().popups->Update();
    EXPECT_EQ(screen->GetShip(), fleet);
    EXPECT_EQ(screen->IsHiddenInTree(), 0);
    EXPECT_NE(game->IsHiddenInTree(), 0) << "the main game screen is hidden while the report is up";
    EXPECT_EQ(Text(*screen, "ShipReport_Title_2"), GameString("ShipReportWnd", "FleetStat2"));
    Click(*screen, "ShipReport_Done_Button");
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(game->IsHiddenInTree(), 0);
    // The screen registry and the desktop both hold raw pointers to this window, so both must
    // forget it before it is freed.
    SetCreatedScreen("CGameScreen", nullptr);
    GetDesktopWindow()->RemoveChild(game.get());
    game.reset();
    InstallShipScreens(nullptr);
}

} // namespace
