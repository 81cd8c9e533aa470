// The starbase details screen on its package over a small seeded galaxy: the statistics rows and
// fitted modules of a culture starbase with its priority list, a foreign starbase's Disband, the
// stepping over the owner's starbases only, the automatic-build box, and popup kind 32 handing a
// starbase to this screen rather than to the ship details screen; a resource starbase's preview.
#include "ShipScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Galaxy/Resource.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ResourceType.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/ShipDetailsEntryWnd.h"
#include "Screens/Ships/ShipDetailsWnd.h"
#include "Screens/Ships/ShipScreens.h"
#include "Screens/Ships/StarbaseDetailsEntryWnd.h"
#include "Screens/Ships/StarbaseDetailsWnd.h"
#include "Window/CustomListBox.h"

namespace {

// Drives one real details window over starbases assembled by hand and reads back its rows, texts
// and lists. SetUp creates the modules first and the window after them; each test then builds its
// starbases, shows the window and hands it one with SetStarbase, after which clicks change either
// the starbase shown or its record. Tests that place a resource detach it from the window before
// removing it, since the window outlives the test body.
class StarbaseDetailsWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        hull = Component(kComponentHull, "Medium Hull", {});
        // All four are culture modules without a technology requirement (-1 is an empty slot). The
        // culture test fits two of them, so the installed count can be told from the number that
        // exist.
        for (const char* name : {"Placeholder", "Gallery", "Lighthouse", "Arsenal"}) {
            classStarbaseModule* module = galaxy->FindOrCreateStarbaseModule(name);
            module->szName = name;
            module->szAbility = "Culture";
            module->nAbilityValue = 3;
            module->nModuleType = kStarbaseCulture;
            module->anTechRequirements.fill(-1);
        }
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        // Makes this window the one found under its class name, so the popup test can look for its
        // result in the same object.
        SetCreatedScreen("CStarbaseDetailsWnd", screen.get());
    }
    void TearDown() override {
        // The window goes first, as it may still point at a ship that belongs to the base fixture.
        DropWindow(screen);
        ShipScreenTest::TearDown();
    }
    // The owner is set twice, on the ship and on the starbase record. The row is fixed at 3, so
    // tests keep their starbases apart by column.
    classStarShip* Starbase(int32_t owner, int32_t column, int32_t type, const char* name) {
        classStarShip* base = AddShip(owner, column, 3, Design("Base", {hull}, 40), name);
        base->nAbilities |= kShipAbilityStarbase;
        base->pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
        base->pStarbase->nType = type;
        base->pStarbase->SetOwner(owner);
        return base;
    }
    // Returns the ability keys in the order shown; a screen without a list gives an empty result
    // and not a crash.
    std::vector<std::string> Priorities() const {
        std::vector<std::string> keys;
        CCustomListBox* list = screen->GetPriorityList();
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            keys.push_back(static_cast<CStarbaseAutoEntry*>(list->GetEntry(i))->GetAbility());
        }
        return keys;
    }
    CComponentDef* hull = nullptr;
    std::unique_ptr<CStarbaseDetailsWnd> screen;
};

TEST_F(StarbaseDetailsWndTest, ACultureStarbaseShowsItsRowsModulesAndPriorities) {
    classStarShip* base = Starbase(0, 2, kStarbaseCulture, "Beacon");
    base->GetStarbase()->AddModule(galaxy->FindStarbaseModuleByName("Gallery"));
    base->GetStarbase()->AddModule(galaxy->FindStarbaseModuleByName("Lighthouse"));
    screen->Show();
    screen->SetStarbase(base);
    ExpectCleanLog();
    EXPECT_EQ(screen->GetRow(0)->GetValue(), FormatText("%ld/%ld", base->UpdateHitPoints(), base->CalcMaxHitPoints()));
    EXPECT_EQ(screen->GetRow(0)->GetTitle(), GameString("StarbaseDetailsWnd", "HPTitle"));
    // Upkeep in the galaxy's currency, as the other screens count money.
    EXPECT_EQ(screen->GetRow(6)->GetValue(),
              FormatText("%ld %s", base->GetMaintenance(), GameString("GalaxySetup", "bc")));
    // Gallery and Lighthouse are listed; Arsenal exists in the galaxy but was not fitted.
    EXPECT_EQ(screen->GetModulesList()->GetEntryCount(), 2);
    EXPECT_EQ(Text(*screen, "Starbase_Details_Type_Title"), GameString("StarbaseDetailsWnd", "CultureStarbase"));
    EXPECT_EQ(Text(*screen, "Starbase_Details_Name_Title"), "Beacon");
    // Four entries come ahead of the type's own ability, here Culture. The terror star in the
    // stepping test has the same four and nothing after them.
    EXPECT_EQ(Priorities(),
              std::vector<std::string>({"FirstAvailable", "RepairQV", "StarbaseDefense", "StarbaseAttack", "Culture"}));
    // Nothing was clicked in the list, so the description starts out on its first entry.
    EXPECT_EQ(Text(*screen, "Starbase_Details_Type_Discription_Title"),
              GameString("StarbaseAbilities", "Desc_FirstAvailable"));
    const std::string line = Text(*screen, "Starbase_Details_Description_Title");
    // rfind with position 0 tests for a prefix: the text must begin with the title and "(2 / ",
    // while the total after the slash is left open.
    EXPECT_EQ(line.rfind(std::string(GameString("StarbaseDetailsWnd", "InstalledModulesTitle")) + " (2 / ", 0), 0u)
        << line;
    EXPECT_FALSE(Disabled(*screen, "Starbase_Details_Disband_Button"));
    // The automatic-build box toggles the record's flag and back.
    const int32_t before = base->GetStarbase()->bAutoUpgrade;
    Click(*screen, "Starbase_Details_Auto_Checkbox");
    // Compared with the value read before the click, so the test does not depend on how a new
    // record sets the flag.
    EXPECT_NE(base->GetStarbase()->bAutoUpgrade, before);
    Click(*screen, "Starbase_Details_Auto_Checkbox");
    EXPECT_EQ(base->GetStarbase()->bAutoUpgrade, before);
    WriteShot(*screen, "StarbaseDetailsWnd.png");
}

TEST_F(StarbaseDetailsWndTest, AResourceStarbasesPreviewShowsTheResourceUnderTheStarbase) {
    // Stands in for the map while the preview is built, so it has to exist before SetStarbase.
    ScreenMapView map(galaxy.get());
    classStarShip* base = Starbase(0, 2, kStarbaseMining, "Digger");
    classResource* resource = PlaceResourceUnder(*base);
    screen->Show();
    screen->SetStarbase(base);
    // A mining starbase with a resource under it gets this title; the popup test's starbase has
    // the same type but no resource, and is titled MiningStarbase.
    EXPECT_EQ(Text(*screen, "Starbase_Details_Type_Title"), GameString("StarbaseDetailsWnd", "ResourceStarbase"));
    auto* modelView = dynamic_cast<CModelViewWindow*>(screen->GetField(screen->GetObjId("Starbase_Details_3D_Window")));
    ASSERT_NE(modelView, nullptr);
    // The node comes with a reference of its own, which is given back by Release below.
    ISceneNode* model = modelView->GetModelNode();
    ASSERT_NE(model, nullptr) << "the starbase as the map draws it";
    EXPECT_TRUE(HoldsResourceGraphic(model)) << "the resource's graphic under the starbase";
    model->Release();
    WriteShot(*screen, "StarbaseDetailsWnd_Resource.png");
    // The order matters: the screen forgets the starbase, is refreshed and drops its model while
    // the resource and the map still exist. Only then is the resource removed.
    screen->SetStarbase(nullptr);
    screen->Refresh();
    modelView->RemoveModel();
    RemoveResource(*base, resource);
}

// The bonus text lists the abilities under the starbase texts' own names, sorted by them, and the
// mining line of a base on a resource names what the resource's kind feeds, not the resource.
TEST_F(StarbaseDetailsWndTest, TheBonusTextNamesWhatTheMinedResourceFeeds) {
    classStarbaseModule* dock = galaxy->FindOrCreateStarbaseModule("Dock");
    dock->szName = "Dock";
    // The module stores the ability as ShipDocking, but the text is expected under the key
    // DockShips, which also places it before Mining.
    dock->szAbility = "ShipDocking";
    dock->nAbility = FindStarbaseAbility("ShipDocking");
    dock->nAbilityValue = 2;
    dock->nModuleType = kStarbaseMining;
    classStarShip* base = Starbase(0, 2, kStarbaseMining, "Quarry");
    base->GetStarbase()->AddModule(dock);
    classResource* resource = PlaceResourceUnder(*base);
    // A local type that the placed resource will point to, so the resource has to be removed
    // before the test body ends.
    classResourceType type("Crystals", 1);
    type.title = "Star Crystals";
    type.type = 1;
    resource->SetResourceType(&type);
    screen->Show();
    screen->SetStarbase(base);
    // The dock is the only module and gives the +2; the +5 on the mining line comes from the
    // resource. The title "Star Crystals" must not appear.
    EXPECT_EQ(Text(*screen, "Starbase_Bonus_Text_Back"),
              FormatText("%s: +2\n", GameString("StarbaseAbilities", "DockShips")) +
                  FormatText("%s (%s): +5\n", GameString("StarbaseAbilities", "Mining"),
                             GameString("Abilities", "Ability9")));
    screen->SetStarbase(nullptr);
    RemoveResource(*base, resource);
}

TEST_F(StarbaseDetailsWndTest, SteppingSkipsOtherOwnersAndWrapsAndAForeignBaseCannotBeDisbanded) {
    // The foreign starbase stands between the player's two, in column 2 against 1 and 3, so a step
    // that ignored the owner would land on it.
    classStarShip* a = Starbase(0, 1, kStarbaseMilitary, "A");
    classStarShip* foreign = Starbase(1, 2, kStarbaseMilitary, "Foreign");
    classStarShip* b = Starbase(0, 3, kStarbaseTerrorStar, "B");
    screen->Show();
    screen->SetStarbase(a);
    Click(*screen, "Starbase_Details_Next_Ship");
    EXPECT_EQ(screen->GetStarbase(), b);
    EXPECT_EQ(Priorities(),
              std::vector<std::string>({"FirstAvailable", "RepairQV", "StarbaseDefense", "StarbaseAttack"}))
        << "a terror star's list ends after the starbase's own attack";
    // B is the last of owner 0's starbases, so another step forward starts over at A; the step
    // back from A then has to reach B.
    Click(*screen, "Starbase_Details_Next_Ship");
    EXPECT_EQ(screen->GetStarbase(), a) << "wraps to the first";
    Click(*screen, "Starbase_Details_Last_Ship");
    EXPECT_EQ(screen->GetStarbase(), b) << "wraps to the last";
    screen->SetStarbase(foreign);
    EXPECT_EQ(screen->IsForeign(), 1);
    EXPECT_TRUE(Disabled(*screen, "Starbase_Details_Disband_Button"));
    // Stepping follows the owner of the starbase on show, not the player: owner 1 has only this
    // one, so the step comes back to it.
    Click(*screen, "Starbase_Details_Next_Ship");
    EXPECT_EQ(screen->GetStarbase(), foreign) << "its owner's only starbase";
}

TEST_F(StarbaseDetailsWndTest, PopupKind32HandsAStarbaseToThisScreen) {
    RegisterShipScreens();
    // The ship details screen is made available too, so the popup really has two windows it could
    // go to. Its ship staying null shows that it was passed over.
    auto details = std::make_unique<CShipDetailsWnd>(GetDesktopWindow());
    SetCreatedScreen("CShipDetailsWnd", details.get());
    classStarShip* base = Starbase(0, 2, kStarbaseMining, "Quarry");
    PopupRequest request;
    request.Ship = base;
    Shell().popups->Add(kPopupShipDetails, request);
    // One update is enough to take the request from the queue and open the window.
    Shell().popups->Update();
    EXPECT_EQ(screen->GetStarbase(), base);
    EXPECT_EQ(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(details->GetShip(), nullptr);
    EXPECT_EQ(Text(*screen, "Starbase_Details_Type_Title"), GameString("StarbaseDetailsWnd", "MiningStarbase"));
    // This window is not covered by TearDown, so it is taken off the desktop here before it is
    // destroyed.
    GetDesktopWindow()->RemoveChild(details.get());
    details.reset();
    InstallShipScreens(nullptr);
}

} // namespace
