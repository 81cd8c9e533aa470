// The colony management screen's rules one by one: the 2:1 fitting of the surface grid, the value
// rows' formats, the project order, the tile offers of enhancement levels, an unusable tile, the
// spending panel without spending and after an agent is expelled, the projects for later, the
// shipyard with a queued starport or a ship on order and the maintenance of the five largest
// colonies.
#include "PlanetScreensTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Graphics/OverlayGraphic.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/PlanetImpDatabase.h"
#include "Window/PictureFrameWin.h"

#include <cstdio>
#include <string>

namespace {

TEST(PlanetSurfaceGridFit, KeepsTwoToOneInsideItsContainer) {
    const struct {
        int16_t width, height;
        SurfaceGridFit fit;
    } cases[] = {
        {400, 200, {0, 0, 400, 200}},  // exactly 2:1 keeps its size
        {500, 200, {50, 0, 400, 200}}, // wider: narrowed to twice the height, centred
        {400, 300, {0, 50, 400, 200}}, // taller: lowered to half the width, centred
        {401, 200, {0, 0, 401, 200}},  // 401 / 2 truncates to 200: kept
        {399, 200, {0, 0, 399, 199}},  // 399 / 2 truncates to 199: lowered
    };
    for (const auto& c : cases) {
        const SurfaceGridFit fit = FitSurfaceGrid(c.width, c.height);
        EXPECT_EQ(fit.x, c.fit.x) << c.width << "x" << c.height;
        EXPECT_EQ(fit.y, c.fit.y) << c.width << "x" << c.height;
        EXPECT_EQ(fit.width, c.fit.width) << c.width << "x" << c.height;
        EXPECT_EQ(fit.height, c.fit.height) << c.width << "x" << c.height;
    }
}

TEST_F(PlanetScreenTest, TheLaidOutGridIsNarrowedToTwoToOne) {
    CPlanetWnd& wnd = Screen();
    MWin* frame = wnd.FindByName("Planet_Map_Back");
    MWin* map = wnd.FindByName("Planet_Map_Window");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(map, nullptr);
    // The package's container is 400 x 224: the frame becomes 400 x 200 at (0, 12), the map keeps
    // its 8-pixel inset.
    const WindowRect f = frame->GetRect();
    const WindowRect m = map->GetRect();
    EXPECT_EQ(f.right - f.left, 400);
    EXPECT_EQ(f.bottom - f.top, 200);
    EXPECT_EQ(m.right - m.left, 392);
    EXPECT_EQ(m.bottom - m.top, 192);
}

TEST_F(PlanetScreenTest, ValueRowsFormatTheirUnitsAndLeaveOutZero) {
    classPlanet* planet = AddColony(3);
    CPlanetWnd& wnd = Screen();
    wnd.SetPlanet(planet);
    StatList(wnd)->RemoveAllEntries();
    const std::string percent = GameString("PlanetWnd", "Percent");
    wnd.AddValueStatRow("Bonus", 5, percent.c_str(), "Gfx/Improvements/ImpStat_Generic.png", false);
    wnd.AddValueStatRow("Food", 3, "fp", "Gfx/Improvements/ImpStat_Generic.png", false);
    wnd.AddValueStatRow("Speed", 2, nullptr, "Gfx/Improvements/ImpStat_Generic.png", false);
    wnd.AddValueStatRow("Nothing", 0, "fp", "Gfx/Improvements/ImpStat_Generic.png", false);
    wnd.AddValueStatRow("Negative", -4, percent.c_str(), "Gfx/Improvements/ImpStat_Generic.png", false);
    // A row that does not work shows its value in brackets, in red, however long the value is.
    const std::string longValue(40, '9');
    wnd.AddStatRow("Spied", longValue, "Gfx/Improvements/ImpStat_Generic.png", true);
    const std::vector<std::string> expected = {"Bonus=5" + percent, "Food=3 fp", "Speed=2", "Negative=-4" + percent,
                                               "Spied=(" + longValue + ")"};
    EXPECT_EQ(StatLabels(wnd), expected);
    auto* spied = static_cast<CPlanetImprovementStatEntryWnd*>(StatList(wnd)->GetEntry(4));
    MWin* value = spied->GetField(spied->GetObjId("Planet_Improvment_Bonus_Value_1"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetTextColor(), 0xFFFF0000u);
}

TEST_F(PlanetScreenTest, ProjectsSortNormalFirstThenByUnsignedBytes) {
    classPlanet* planet = AddColony(3);
    CPlanetWnd& wnd = Screen();
    wnd.SetPlanet(planet);
    CCustomListBox* list = ProjectList(wnd);
    std::vector<std::unique_ptr<CPlanetImprovementEntryWnd>> entries;
    const struct {
        const char* name;
        bool available;
    } made[] = {{"Zeta", false}, {"\xC4lpha", true}, {"Beta", true}, {"Be", true}, {"Alpha", false}, {"Beta", true}};
    for (const auto& m : made) {
        entries.push_back(std::make_unique<CPlanetImprovementEntryWnd>(list, nullptr, nullptr));
        entries.back()->SetName(m.name);
        entries.back()->SetAvailable(m.available, 0xFFFFFFFFu, 0xFF464646u);
    }
    std::vector<CPlanetImprovementEntryWnd*> order;
    for (auto& e : entries) {
        order.push_back(e.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const CPlanetImprovementEntryWnd* a, const CPlanetImprovementEntryWnd* b) {
                         return CompareProjectEntries(*a, *b) < 0;
                     });
    std::vector<std::string> names;
    for (const CPlanetImprovementEntryWnd* e : order) {
        names.push_back(e->GetEntryName());
    }
    // "Be" (a prefix) before "Beta"; the byte 0xC4 after every ASCII letter; greyed entries last.
    EXPECT_EQ(names, (std::vector<std::string>{"Be", "Beta", "Beta", "\xC4lpha", "Alpha", "Zeta"}));
    EXPECT_EQ(CompareProjectEntries(*entries[2], *entries[5]), 0) << "equal names compare equal";
    // A greyed entry's texts are half transparent and the entry takes the grey tint.
    MWin* name = entries[0]->GetField(entries[0]->GetObjId("Planet_Part_Name_Title"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetTextColor() >> 24, 128u);
    EXPECT_EQ(entries[0]->GetTintColor(), 0xFF464646u);
    MWin* other = entries[1]->GetField(entries[1]->GetObjId("Planet_Part_Name_Title"));
    EXPECT_EQ(other->GetTextColor() >> 24, 255u) << "filling one entry never changes another";
    for (auto& e : entries) {
        e->SetAvailable(true, 0xFFFFFFFFu, 0xFF464646u);
    }
}

TEST_F(PlanetScreenTest, TilesNeedingAnEnhancementAreNotOfferedWithoutIt) {
    classPlanet* planet = AddColony(3);
    CPlanetSurface* surface = planet->GetSurface();
    // Everything but (0, 0) needs a level-2 enhancement; (6, 3) is unusable.
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            if (x != 0 || y != 0) {
                surface->SetTileLevel({x, y}, 2);
            }
        }
    }
    surface->SetTileLevel({6, 3}, -1);
    surface->SetTileLevel({7, 3}, 0);
    CPlanetWnd& wnd = ScreenShowing(planet);
    CPlanet3DWindow* map = SurfaceWindow(wnd);
    ASSERT_NE(map, nullptr);
    // No level-2 project is available without its technology: no level-2 tile is offered.
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            if (surface->GetTileLevel(x, y) == 2) {
                EXPECT_FALSE(map->IsTileEnabled({x, y})) << x << "," << y;
                EXPECT_TRUE(map->HasTileHighlight({x, y})) << x << "," << y;
            }
        }
    }
    COverlayGraphic* needs = map->GetOverlay({2, 2});
    ASSERT_NE(needs, nullptr);
    EXPECT_EQ(needs->GetColor(), 0xFFFFFFFFu) << "the orange highlight picture exists";
    EXPECT_NE(needs->GetBaseTextureName().find("OrangeHighlight.png"), std::string::npos);
    EXPECT_FALSE(map->IsTileEnabled({6, 3}));
    EXPECT_TRUE(map->IsTileEnabled({7, 3}));
    EXPECT_TRUE(map->IsTileEnabled({0, 0})) << "a built tile can be chosen";
    // The next usable tile skips every level-2 tile and stops at the plain one.
    ClickTile(wnd, 1, 0);
    EXPECT_EQ(wnd.GetSelectedTile(), (SurfacePos{1, 0}));
    wnd.SelectNextUsableTile();
    EXPECT_EQ(wnd.GetSelectedTile(), (SurfacePos{7, 3}));
    // An unusable tile: chosen, with its message, and no prompt to build.
    ClickTile(wnd, 6, 3);
    EXPECT_EQ(wnd.GetSelectedTile(), (SurfacePos{6, 3}));
    EXPECT_EQ(Text(wnd, "Planet_Grid_FText"), GameString("PlanetWnd", "SectorQueryUnusableMsg"));
    EXPECT_EQ(Text(wnd, "Planet_Project_Ftext"), GameString("PlanetWnd", "UnuseableTileMessage"));
    EXPECT_NE(Text(wnd, "Planet_Select_Title"), GameString("PlanetWnd", "ChooseProjectPrompt"));
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Build_Button")));
    // A tile outside the terrain codes keeps the status text as its title.
    surface->SetTerrain(7, 3, 42);
    ClickTile(wnd, 7, 3);
    EXPECT_EQ(Text(wnd, "Planet_District_Tilte"), Text(wnd, "Planet_Grid_FText"));
}

TEST_F(PlanetScreenTest, ADistrictBonusShowsItsNameKindAndPercent) {
    classPlanet* planet = AddColony(3);
    planet->GetSurface()->SetDistrictBonus(4, 1, 2);
    CPlanetWnd& wnd = ScreenShowing(planet);
    ClickTile(wnd, 4, 1);
    EXPECT_EQ(Text(wnd, "Planet_Grid_FText"), GameString("PlanetBonuses", "FertileSoilBonus"));
    EXPECT_EQ(Text(wnd, "Planet_Grid_Bonus_Title"), GameString("PlanetWnd", "BonusFoodProduction"));
    const float f = planet->GetSurface()->GetDistrictBonusMultiplier(4, 1);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.0f%%", (static_cast<double>(f) - 1.0) * 100.0);
    EXPECT_EQ(Text(wnd, "Planet_Grid_Bonus_Value"), expected);
    ClickTile(wnd, 5, 1);
    EXPECT_EQ(Text(wnd, "Planet_Grid_Bonus_Title"), GameString("PlanetWnd", "NoBonus"));
    EXPECT_EQ(Text(wnd, "Planet_Grid_Bonus_Value"), "");
}

TEST_F(PlanetScreenTest, WithoutSpendingTheMilitaryValueIsBracketedAndTheShiftShows) {
    classPlanet* planet = AddColony(3);
    CPlanetWnd& wnd = ScreenShowing(planet);
    classColony* colony = planet->GetColony();
    // Nothing is built or under construction: military points are held, social points carried.
    const std::string military = Text(wnd, "Planet_Military_Value");
    ASSERT_FALSE(military.empty());
    EXPECT_EQ(military.front(), '(') << military;
    EXPECT_EQ(colony->militaryBuildSpending, 0);
    EXPECT_FALSE(Hidden(wnd, wnd.GetObjId("Planet_Icons_Soc_Shift Image")));
    EXPECT_EQ(Text(wnd, "Planet_Social_Value"),
              std::to_string(colony->socialCarry + colony->CalcSocialProduction(0, 0)));
}

// Expelling a foreign agent from the factory gives the colony its industry back within the turn:
// the figures shown right after the click are those of a fresh look at the colony.
TEST_F(PlanetScreenTest, ExpellingAnAgentShowsTheColonysFiguresAtOnce) {
    classPlanet* planet = AddColony(3);
    for (const SurfacePos tile : {SurfacePos{3, 2}, SurfacePos{4, 2}, SurfacePos{5, 2}}) {
        Build(planet, "Factory", tile);
    }
    classCivilization& spy = PlaceCivilization(*galaxy, 1);
    spy.agentsAvailable = 1;
    civ->agentsAvailable = 1;
    ASSERT_TRUE(planet->GetSurfaceInterface()->PlaceAgent(3, 2, 1));
    CPlanetWnd& wnd = ScreenShowing(planet);
    const auto figures = [&] {
        std::string shown;
        for (const char* name : {"Planet_Military_Value", "Planet_Social_Value", "Planet_Reserch_Value",
                                 "Planet_Income_Value", "Planet_Approval_Value"}) {
            shown += std::string(name) + "=" + Text(wnd, name) + " ";
        }
        return shown;
    };
    const std::string withAgent = figures();
    ClickTile(wnd, 3, 2);
    ASSERT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Agent_Button")));
    Click(wnd, wnd.GetObjId("Planet_Agent_Button"));
    ASSERT_FALSE(planet->GetSurfaceInterface()->HasAgent(3, 2));
    const std::string afterClick = figures();
    wnd.SetPlanet(planet);
    EXPECT_EQ(afterClick, figures());
    EXPECT_NE(afterClick, withAgent) << "the factory works again";
}

TEST_F(PlanetScreenTest, AQueuedStarportIsBeingBuiltAndTheDetailsButtonWaits) {
    classPlanet* planet = AddColony(3);
    CPlanetWnd& wnd = ScreenShowing(planet);
    EXPECT_EQ(Text(wnd, "Planet_Ship_Title"), GameString("PlanetWnd", "NoShipyardMessage"));
    ClickTile(wnd, 2, 2);
    ChooseProject(wnd, ListedProject(wnd, "Starport"));
    Click(wnd, wnd.GetObjId("Planet_Build_Button"));
    EXPECT_EQ(Text(wnd, "Planet_Ship_Title"), GameString("PlanetWnd", "BuildingShipyardMessage"));
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Ship_Details_Button")));
    // Built, with nothing on order: the shipyard is idle and its details open.
    Build(planet, "BasicStarport", {9, 5});
    wnd.ShowShipyardStatus();
    EXPECT_EQ(Text(wnd, "Planet_Ship_Title"), GameString("PlanetWnd", "ShipyardIdleMessage"));
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Ship_Details_Button")));
}

// A ship on order at a built starport shows its name and its design's thumbnail in the shipyard panel.
TEST_F(PlanetScreenTest, TheShipUnderConstructionShowsItsThumbnail) {
    classPlanet* planet = AddColony(3);
    Build(planet, "BasicStarport", {9, 5});
    classColony* colony = planet->GetColony();
    colony->hasStarport = 1;
    classShipTypes* scout = AddDesign("Scout", 200);
    scout->model = "M1";
    std::snprintf(colony->shipDesignName, sizeof(colony->shipDesignName), "%s", "Scout");
    CPlanetWnd& wnd = ScreenShowing(planet);
    EXPECT_EQ(Text(wnd, "Planet_Ship_Title"), "Scout");
    auto* picture = dynamic_cast<PictureFrameWin*>(wnd.GetField(wnd.GetObjId("Planet_Ship_Picture")));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImageName().find("Thumbnails"), std::string::npos) << picture->GetImageName();
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Ship_Details_Button")));
}

TEST_F(PlanetScreenTest, AGoodEmpiresFiveLargestColoniesDoNotPayTheFirstColonysUpkeep) {
    civ->alignmentKind = kAlignmentGood;
    std::vector<classPlanet*> planets;
    for (int32_t i = 0; i < 6; ++i) {
        planets.push_back(AddColony(10 + i, 0, static_cast<uint32_t>(6000 - 500 * i)));
    }
    CPlanetWnd& wnd = Screen();
    const int32_t initial = wnd.GetInitialColonyMaintenance();
    ASSERT_GT(initial, 0);
    const char* currency = GameString("GalaxySetup", "bc");
    for (size_t i = 0; i < planets.size(); ++i) {
        wnd.SetPlanet(planets[i]);
        const int32_t total = planets[i]->GetColony()->CalcImprovementMaintenance();
        const int32_t shown = i < 5 ? total - initial : total;
        EXPECT_EQ(Text(wnd, "Planet_Maint_Value"), std::to_string(shown) + " " + currency) << "colony " << i;
        EXPECT_EQ(wnd.IsAmongFiveLargestColonies(), i < 5) << "colony " << i;
    }
}

TEST_F(PlanetScreenTest, TheProjectFilterIsKeptByItsButtonsNotByEveryRefresh) {
    classPlanet* planet = AddColony(3);
    CPlanetWnd& wnd = ScreenShowing(planet);
    ClickTile(wnd, 3, 2);
    IniSettings& preferences = GameFolders().Preferences();
    preferences.SetFloat("PlanetWnd", "ImprovementFilter", 7.0f);
    wnd.RefreshPanels(true);
    EXPECT_EQ(preferences.GetFloat("PlanetWnd", "ImprovementFilter", 1.0f), 7.0f) << "a refresh writes nothing";
    Click(wnd, wnd.GetObjId("Projects_Filter_Button_2"));
    EXPECT_EQ(ProjectList(wnd)->GetGroupFilter(), 2);
    EXPECT_EQ(preferences.GetFloat("PlanetWnd", "ImprovementFilter", 1.0f), 2.0f);
    EXPECT_EQ(wnd.IsFieldChecked(wnd.GetObjId("Projects_Filter_Button_2")), 1);
    EXPECT_EQ(wnd.IsFieldChecked(wnd.GetObjId("Projects_Filter_Button_1")), 0);
    EXPECT_EQ(ProjectList(wnd)->GetGroupFilter(), 2);
    Click(wnd, wnd.GetObjId("Projects_Filter_Button_3"));
    EXPECT_EQ(ProjectList(wnd)->GetGroupFilter(), 0);
    EXPECT_EQ(wnd.IsFieldChecked(wnd.GetObjId("Projects_Filter_Button_3")), 1);
    EXPECT_EQ(preferences.GetFloat("PlanetWnd", "ImprovementFilter", 1.0f), 0.0f);
}

// "Later" offers what the empire knows but cannot build at present; an improvement made obsolete
// is offered neither now nor later.
TEST_F(PlanetScreenTest, AnObsoleteImprovementIsNotOfferedForLater) {
    classPlanet* planet = AddColony(3);
    CPlanetImpDatabase* database = galaxy->improvementDb;
    for (int32_t index = 0; index < database->GetCount(); ++index) {
        if (std::string(database->GetRecordAt(index)->GetInternalName()) == "Farm") {
            civ->obsoleteImprovements[static_cast<size_t>(index)] = 1;
        }
    }
    CPlanetWnd& wnd = ScreenShowing(planet);
    ClickTile(wnd, 3, 2);
    const auto shown = [&](const char* name) {
        for (CCustomListBoxEntry* entry : ProjectList(wnd)->ShownEntries()) {
            if (static_cast<CPlanetImprovementEntryWnd*>(entry)->GetEntryName() == name) {
                return true;
            }
        }
        return false;
    };
    Click(wnd, wnd.GetObjId("Projects_Filter_Button_1"));
    EXPECT_FALSE(shown("Farmstead")) << "offered now";
    EXPECT_TRUE(shown("Factory"));
    Click(wnd, wnd.GetObjId("Projects_Filter_Button_2"));
    ASSERT_EQ(ProjectList(wnd)->GetGroupFilter(), 2);
    EXPECT_FALSE(shown("Farmstead")) << "offered for later";
    Click(wnd, wnd.GetObjId("Projects_Filter_Button_3"));
    EXPECT_FALSE(shown("Farmstead")) << "offered among all";
    EXPECT_TRUE(shown("Factory"));
}

TEST_F(PlanetScreenTest, AQueuedUpgradeDisablesBuyAndLeavesOnlyTheDemolition) {
    classPlanet* planet = AddColony(3);
    Build(planet, "Factory", {3, 2});
    CPlanetWnd& wnd = ScreenShowing(planet);
    ClickTile(wnd, 3, 2);
    ASSERT_NE(ListedProject(wnd, "Farmstead"), nullptr) << "another improvement can replace the factory";
    ChooseProject(wnd, ListedProject(wnd, "Farmstead"));
    EXPECT_EQ(Text(wnd, "Planet_Build_Button"), GameString("PlanetWnd", "UpgradeImpBtn"));
    Click(wnd, wnd.GetObjId("Planet_Build_Button"));
    IPlanetSurface* surface = planet->GetSurfaceInterface();
    ASSERT_NE(surface->FindQueuedAt({3, 2}), nullptr);
    // The queue names the upgrade with what it replaces.
    auto* first = dynamic_cast<CPlanetBuildQueueEntryWnd*>(QueueList(wnd)->GetEntry(0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetItemName().find("Factory"), std::string::npos) << first->GetItemName();
    // Back on the tile: the upgrade is listed greyed, after the normal entries; Buy and Build are off.
    ClickTile(wnd, 3, 2);
    CPlanetImprovementEntryWnd* farm = ListedProject(wnd, "Farmstead");
    ASSERT_NE(farm, nullptr);
    EXPECT_FALSE(farm->IsAvailable());
    CCustomListBox* list = ProjectList(wnd);
    bool greyedSeen = false;
    for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
        const bool available = static_cast<CPlanetImprovementEntryWnd*>(list->GetEntry(i))->IsAvailable();
        EXPECT_FALSE(greyedSeen && available) << "a normal entry after a greyed one at " << i;
        greyedSeen = greyedSeen || !available;
    }
    ChooseProject(wnd, farm);
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Buy_Button")));
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Build_Button")));
    CPlanetImprovementEntryWnd* demolish = ListedProject(wnd, "Demolish");
    ASSERT_NE(demolish, nullptr);
    ChooseProject(wnd, demolish);
    EXPECT_FALSE(Disabled(wnd, wnd.GetObjId("Planet_Build_Button")));
    EXPECT_EQ(Text(wnd, "Planet_Build_Button"), GameString("PlanetWnd", "DestroyImpBtn"));
    EXPECT_TRUE(Disabled(wnd, wnd.GetObjId("Planet_Buy_Button")));
}

} // namespace
