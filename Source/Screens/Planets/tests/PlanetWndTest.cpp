// The colony management screen on its package with a colony of the human player: its figures and
// tile query, the projects a tile takes, building into the queue with the weeks summed, buying the
// queued improvement on a lease, the production focus, a view-only planet, and the planet's model
// with the surface's highlights.
#include "PlanetScreensTestSupport.h"

#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "MapView/GameScreenShell.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rendra/BoundBox.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Screens/Planets/PlanetScreens.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

TEST_F(PlanetScreenTest, AColonyIsRunFromItsScreenQueueBuyFocusAndSpending) {
    classPlanet* planet = AddColony(3);
    AddColony(4);
    CPlanetWnd& wnd = ScreenShowing(planet);
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found")) << log.Text();
    EXPECT_NE(SurfaceWindow(wnd), nullptr) << "the MapWindow control is the surface window";
    EXPECT_EQ(Text(wnd, "Planet_Screen_Title"), "Colony3");
    EXPECT_EQ(Text(wnd, "Planet_Pop_Value").rfind("3.00 billion (", 0), 0u) << Text(wnd, "Planet_Pop_Value");
    // Opening selects the initial colony's tile and shows what stands there.
    EXPECT_EQ(wnd.GetSelectedTile(), (SurfacePos{0, 0}));
    EXPECT_EQ(Text(wnd, "Planet_Select_Title"), "Colony Settlement");
    EXPECT_EQ(Text(wnd, "Planet_District_Tilte"), GameString("PlanetWnd", "TerrainTypePrairie"));
    // Two colonies: Previous and Next work.
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Next_Button")));

    // A free tile: the projects without a technology are offered, the demolition is not.
    ClickTile(wnd, 3, 2);
    EXPECT_EQ(wnd.GetSelectedTile(), (SurfacePos{3, 2}));
    EXPECT_EQ(hooks.CallsNamed("PlaySound").back().text, "XR2_SelPlanetTile1");
    for (const char* name : {"Farmstead", "Factory", "Starport"}) {
        EXPECT_NE(ListedProject(wnd, name), nullptr) << name;
    }
    EXPECT_EQ(ListedProject(wnd, "Demolish"), nullptr);
    EXPECT_EQ(Text(wnd, "Planet_Select_Title"), GameString("PlanetWnd", "ChooseProjectPrompt"))
        << "the player's own colony is not only shown: it prompts for a project";
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Build_Button"))) << "nothing chosen yet";

    // Choosing the farm shows its details; its figures of 0 give no rows.
    ChooseProject(wnd, ListedProject(wnd, "Farmstead"));
    EXPECT_EQ(wnd.GetSelectedProject(), ListedProject(wnd, "Farmstead"));
    EXPECT_EQ(Text(wnd, "Planet_Select_Title"), "Farmstead");
    const std::vector<std::string> rows = StatLabels(wnd);
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        GameString("PlanetWnd", "BuildMenuFoodLabel") + std::string("=3 ") +
                            GameString("PlanetWnd", "FoodProductionPointsUnit")),
              rows.end());
    for (const std::string& row : rows) {
        EXPECT_EQ(row.find("=0"), std::string::npos) << row;
    }
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Build_Button")));
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Buy_Button")));
    WriteShot(wnd, "PlanetWnd.png");

    // Build queues the farm; a factory elsewhere follows it. The weeks are summed down the queue.
    Click(wnd, wnd.GetObjId("Planet_Build_Button"));
    IPlanetSurface* surface = planet->GetSurfaceInterface();
    std::vector<IPlanetImprovement*> queue;
    queue.clear();
    surface->GetQueue(queue);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->GetPosition(), (SurfacePos{3, 2}));
    EXPECT_NE(wnd.GetSelectedTile(), (SurfacePos{3, 2})) << "the next usable tile is selected";
    ClickTile(wnd, 5, 4);
    ChooseProject(wnd, ListedProject(wnd, "Factory"));
    Click(wnd, wnd.GetObjId("Planet_Build_Button"));
    queue.clear();
    surface->GetQueue(queue);
    ASSERT_EQ(queue.size(), 2u);
    CCustomListBox* queueList = QueueList(wnd);
    ASSERT_EQ(queueList->GetEntryCount(), 2);
    auto* first = dynamic_cast<CPlanetBuildQueueDetailedEntryWnd*>(queueList->GetEntry(0));
    auto* second = dynamic_cast<CPlanetBuildQueueEntryWnd*>(queueList->GetEntry(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    classColony* colony = planet->GetColony();
    const int32_t weeks0 = colony->GetImprovementTurns(queue[0]->GetCost(), queue[0]->GetProgress());
    const int32_t weeks1 = colony->GetImprovementTurns(queue[1]->GetCost(), queue[1]->GetProgress());
    ASSERT_GT(weeks0, 0);
    ASSERT_GT(weeks1, 0);
    const auto weekText = [](int64_t total) {
        return std::to_string(total) + " " + GameString("PlanetWnd", total < 2 ? "WeekSingular" : "WeekPlural");
    };
    EXPECT_EQ(first->GetWeeks(), weekText(weeks0));
    EXPECT_EQ(second->GetWeeks(), weekText(weeks0 + weeks1)) << "the weeks of item n sum items 0-n";
    EXPECT_EQ(first->GetLabel(), GameString("PlanetWnd", "PlanetSocialProjectLabel"));

    // Queue mode: choosing the factory's entry selects its tile; Up moves it to the front.
    ChooseQueued(wnd, 1);
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Buy_Button"))) << "the queued entry chosen can be bought";
    EXPECT_EQ(wnd.GetSelectedTile(), (SurfacePos{5, 4}));
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Queue_Up_Button")));
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Queue_Down_Button")));
    Click(wnd, wnd.GetObjId("Planet_Queue_Up_Button"));
    queue.clear();
    surface->GetQueue(queue);
    EXPECT_EQ(queue[0]->GetPosition(), (SurfacePos{5, 4}));

    // Buy the factory (queue mode): the dialog offers four plans; Accept on plan 2 starts a lease,
    // completes the factory and marks the colony's purchase of this turn.
    CPurchaseWnd& dialog = Purchase();
    ChooseQueued(wnd, 0);
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Buy_Button")));
    Click(wnd, wnd.GetObjId("Planet_Buy_Button"));
    ASSERT_EQ(dialog.GetMode(), CPurchaseWnd::kModeImprovement);
    EXPECT_EQ(dialog.IsHiddenInTree(), 0);
    EXPECT_EQ(dialog.IsPopupWindow(), 0) << "opened for an improvement it is not raised by itself";
    EXPECT_EQ(Text(dialog, "PurchaseWnd_Value_BuyingItem"), "Factory");
    WriteShot(dialog, "PurchaseWnd.png");
    Click(dialog, dialog.Id("PurchaseWnd_Buisiness_CheckBox_Slot3"));
    EXPECT_EQ(dialog.GetSelectedPlan(), 2);
    const classLease expected = *dialog.GetPlan(2);
    const int32_t before = civ->treasury;
    Click(dialog, dialog.Id("PurchaseWnd_Button_OK"));
    EXPECT_EQ(civ->treasury, before - expected.initialCost);
    ASSERT_EQ(LeaseCount(), 1u);
    const auto* lease = static_cast<const classLease*>(civ->GetLeases());
    EXPECT_EQ(lease->paymentPerTurn, expected.paymentPerTurn);
    EXPECT_EQ(lease->turnsLeft, expected.turnsLeft);
    EXPECT_EQ(lease->itemName, "Gfx/Improvements/Icons/" + queue[0]->GetIconName());
    EXPECT_EQ(colony->turnFlag, 1);
    ASSERT_NE(surface->GetImprovement(5, 4), nullptr);
    EXPECT_EQ(surface->GetImprovement(5, 4)->GetState(), kImprovementBuilt);
    EXPECT_NE(dialog.IsHiddenInTree(), 0);
    // A second purchase this turn is not offered.
    ClickTile(wnd, 3, 2);
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Buy_Button")));

    // The research focus, then off again with a second click.
    Click(wnd, wnd.GetObjId("Planet_Icons_Rec_Focus_Button"));
    EXPECT_EQ(colony->focus, kFocusResearch);
    EXPECT_EQ(wnd.IsFieldChecked(wnd.GetObjId("Planet_Icons_Res_Back")), 1);
    EXPECT_EQ(Text(wnd, "Planet_Reserch_Value"), std::to_string(colony->researchSpending + colony->CalcResearch(0, 0)));
    Click(wnd, wnd.GetObjId("Planet_Icons_Rec_Focus_Button"));
    EXPECT_EQ(colony->focus, kFocusNone);
    EXPECT_EQ(wnd.IsFieldChecked(wnd.GetObjId("Planet_Icons_Res_Back")), 0);
    EXPECT_EQ(Text(wnd, "Planet_Approval_Value"), std::to_string(colony->GetApproval()) + "%");
    WriteShot(wnd, "PlanetWnd_Queue.png");
}

// The planet window's keys, attached at start-up: X and Z step through the owner's colonies, T
// opens the rally point window of the player's planet; not while the improvement summary is up.
TEST_F(PlanetScreenTest, ThePlanetKeysStepThroughTheColoniesAndOpenTheRallyPoint) {
    struct RallyShell : IGameScreenShell {
        void ShowRallyPointWindow(XRObject* shown) override { windows.push_back(shown); }
        std::vector<XRObject*> windows;
    } shell;
    InstallGameScreenShell(&shell);
    g_currentPlayer = 0;
    classPlanet* first = AddColony(3);
    classPlanet* second = AddColony(4);
    CPlanetWnd& wnd = Screen();
    wnd.Hide(1);
    SetCreatedScreen("CPlanetWnd", &wnd);
    {
        ScreenKeysAtStartUp keys;
        EXPECT_EQ(wnd.GetKeyMapName(), "PlanetManagerKeyCallback");
        wnd.SetPlanet(first);
        wnd.Show();
        ASSERT_TRUE(KeyPress('x'));
        EXPECT_EQ(wnd.GetPlanet(), second);
        KeyPress('z');
        EXPECT_EQ(wnd.GetPlanet(), first);
        KeyPress('t');
        EXPECT_EQ(shell.windows, (std::vector<XRObject*>{first}));
        // With the improvement summary up the keys do nothing.
        classEditFieldWin summary(GetDesktopWindow());
        SetCreatedScreen("CImprovementSummaryWnd", &summary);
        summary.Show();
        KeyPress('x');
        EXPECT_EQ(wnd.GetPlanet(), first);
        GetDesktopWindow()->RemoveChild(&summary);
        wnd.Hide(1);
    }
    InstallGameScreenShell(nullptr);
}

TEST_F(PlanetScreenTest, AnotherEmpiresPlanetIsViewOnly) {
    PlaceCivilization(*galaxy, 1);
    classPlanet* planet = AddColony(5, 1);
    CPlanetWnd& wnd = ScreenShowing(planet);
    ClickTile(wnd, 3, 2);
    EXPECT_EQ(Text(wnd, "Planet_Select_Title"), "") << "no prompt to choose a project on another's colony";
    EXPECT_EQ(ProjectList(wnd)->GetEntryCount(), 0) << "projects only for the player's own planets";
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Build_Button")));
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Buy_Button")));
    Click(wnd, wnd.GetObjId("Planet_Icons_Mil_Focus_Button"));
    EXPECT_EQ(hooks.CallsNamed("PlaySound").back().text, "XR2_RemFromShip");
    EXPECT_EQ(planet->GetColony()->focus, kFocusNone);
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Previous_Button"))) << "its owner has one planet";
}

} // namespace

namespace {

TEST_F(PlanetScreenTest, TheHabitabilityIconShowsAnEnvironmentWorldOnly) {
    classPlanet* planet = AddColony(3);
    CPlanetWnd& wnd = Screen();
    const uint32_t icon = wnd.GetObjId("Planet_Habitability_Icon");
    for (const int32_t type : {1, 4}) {
        planet->SetType(type);
        wnd.SetPlanet(planet);
        wnd.Show();
        EXPECT_EQ(Hidden(wnd, icon), type == 1) << "type " << type;
        wnd.Hide(1);
    }
    // The toxic world's picture for a player who cannot settle it yet is in the content.
    std::string image;
    std::string tip;
    civ->GetPlanetClassOverlay(4, image, tip);
    EXPECT_TRUE(std::filesystem::exists(ContentDir() + "/" + PlanetScreenFileName(image))) << image;
    EXPECT_NE(tip.find(GameString("PlanetWnd", "Toxic")), std::string::npos) << tip;
}

TEST_F(PlanetScreenTest, ThePlanetTurnsInItsModelViewAndTheSurfaceHighlightsTheTilesOffered) {
    classPlanet* planet = AddColony(3);
    classPlanet* other = AddColony(4);
    // Pictures the content ships.
    planet->SetTextureFile("C03.png");
    other->SetTextureFile("C05.png");
    CPlanetSurface* surface = planet->GetSurface();
    surface->SetTileLevel({5, 3}, -1);
    surface->SetTileLevel({6, 3}, 2);
    CPlanetWnd& wnd = ScreenShowing(planet);
    const auto shownTexture = [&] {
        ISceneNode* node = ModelView(wnd) != nullptr ? ModelView(wnd)->GetModelNode() : nullptr;
        auto* sphere = dynamic_cast<CPlanetoidGraphic*>(node);
        std::string name = sphere != nullptr ? sphere->GetTextureName() : std::string("(no planet)");
        if (node != nullptr) {
            node->Release();
        }
        return name;
    };
    ASSERT_NE(ModelView(wnd), nullptr) << "the ModelViewWind control is the model view";
    EXPECT_EQ(shownTexture(), "C03.png");
    EXPECT_FALSE(ModelView(wnd)->IsHiddenInTree());
    {
        // Drawn from the first frame, before any tick: the bounds the scene culls by are current.
        ISceneNode* model = ModelView(wnd)->GetModelNode();
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->AreBoundsDirty());
        CBoundBox bounds;
        model->GetBounds(&bounds);
        EXPECT_FALSE(bounds.IsEmpty());
        model->Release();
    }

    // A free usable tile is highlighted and offered; the colony's own tile shows its improvement;
    // an unusable tile and one waiting for an enhancement are not offered.
    CPlanet3DWindow* map = SurfaceWindow(wnd);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->HasTileHighlight({3, 2}));
    EXPECT_TRUE(map->IsTileEnabled({3, 2}));
    EXPECT_FALSE(map->HasTileHighlight({0, 0}));
    EXPECT_TRUE(map->IsTileEnabled({0, 0}));
    EXPECT_FALSE(map->IsTileEnabled({5, 3}));
    EXPECT_TRUE(map->HasTileHighlight({6, 3}));
    EXPECT_FALSE(map->IsTileEnabled({6, 3}));
    WriteShot(wnd, "PlanetWnd_Model.png");

    // A farm built on the tile takes the highlight's place.
    Build(planet, "Farm", {3, 2});
    wnd.RefreshPlanet(true, false, true, false);
    EXPECT_FALSE(map->HasTileHighlight({3, 2}));
    EXPECT_TRUE(map->IsTileEnabled({3, 2}));

    // The next planet brings its own model.
    wnd.ShowNextPlanet();
    EXPECT_EQ(wnd.GetPlanet(), other);
    EXPECT_EQ(shownTexture(), "C05.png");
}

TEST_F(PlanetScreenTest, APlanetMadeInTheNextTestDrawsWithThatTestsDevicesEffect) {
    // A planet made and destroyed on this test's device, then the next test's fresh device: the
    // planet made there must get an effect of its own device, not the cached one of a device gone.
    const auto makePlanet = [&](gfx::Device* expected) {
        classPlanet* planet = AddColony(3);
        planet->SetTextureFile("C03.png");
        IScene* scene = CreateScene(device.Get());
        ASSERT_NE(scene, nullptr);
        ISceneNode* node = CreatePlanetSceneGraphic(scene, *planet);
        auto* sphere = dynamic_cast<CPlanetoidGraphic*>(node);
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->HasTechnique());
        EXPECT_NE(sphere->GetSurfaceTexture(), nullptr);
        gfx::Effect* effect = scene->GetResourceManager()->GetEffect(device.Get(), "./gfx/fx/", "planet.fx", 0);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetDevice(), expected) << "the planet's effect belongs to the device it draws on";
        effect->Release();
        node->Release();
        scene->Destroy();
    };
    ASSERT_NO_FATAL_FAILURE(makePlanet(device.Get()));
    TearDown();
    SetUp();
    ASSERT_NE(device.Get(), nullptr);
    ASSERT_NO_FATAL_FAILURE(makePlanet(device.Get()));
}

// A load or a new game makes the improvement records again: the colony screen opened in the next
// game lists that game's records, not those of the game before (which the load frees).
TEST_F(PlanetScreenTest, AfterTheGameChangesTheProjectsAreTheNewGamesRecords) {
    classPlanet* planet = AddColony(3);
    CPlanetWnd& wnd = ScreenShowing(planet);
    // A free tile offers the projects.
    ClickTile(wnd, 3, 2);
    CCustomListBox* list = ProjectList(wnd);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetEntryCount(), 0);
    wnd.Hide(0);
    // The next game's records; the last game's are kept until the end, as the colony still holds them.
    std::unique_ptr<CPlanetImpDatabase> last(galaxy->improvementDb);
    galaxy->improvementDb = new CPlanetImpDatabase();
    std::ifstream in(ContentDir() + "/Data/English/PlanetImprovements.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    galaxy->improvementDb->LoadFromText(text.str().c_str(), false);
    PlanetScreensLink().ForgetGame();
    wnd.SetPlanet(planet);
    wnd.Show();
    ClickTile(wnd, 3, 2);
    ASSERT_GT(list->GetEntryCount(), 0);
    for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
        auto* entry = static_cast<CPlanetImprovementEntryWnd*>(list->GetEntry(i));
        const CPlanetImpDBRecord* record = entry->GetItem();
        bool ofTheNewGame = false;
        for (int32_t r = 0; r < galaxy->improvementDb->GetCount(); ++r) {
            ofTheNewGame = ofTheNewGame || galaxy->improvementDb->GetRecordAt(r) == record;
        }
        EXPECT_TRUE(ofTheNewGame) << entry->GetEntryName() << " is a record of the game before";
    }
    // The fixture's teardown frees the records in the galaxy: the last game's, which the colony holds.
    wnd.Hide(0);
    PlanetScreensLink().ForgetGame();
    delete galaxy->improvementDb;
    galaxy->improvementDb = last.release();
}

} // namespace
