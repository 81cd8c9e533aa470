// The planets and ships list on its packages over a small seeded galaxy: planet rows filtered to
// the own ones at every refresh, sorting by name both ways through the spinner's events, a row
// click selecting its planet, the comparisons on missing objects and extreme values, and ship rows that keep ship ids
// so a destroyed ship is dropped at the next refresh without being read, and a row's click picking
// its planet (not its star) on the map.
#include "PlanetScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "MapView/3DWindow.h"
#include "Screens/Planets/PlanetListEntry.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Screens/Planets/PlanetShipListWnd.h"
#include "Screens/Planets/ShipListEntry.h"
#include "Shell/DesktopEvents.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/EntryFieldWin.h"
#include "Window/PictureFrameWin.h"
#include "Window/TextureCache.h"
#include "Window/TestSupport/ScreenInput.h"

#include <climits>

namespace {

class PlanetShipListWndTest : public PlanetScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlanetScreenTest::SetUp());
        g_currentPlayer = 0;
        list = std::make_unique<CPlanetShipListWnd>(GetDesktopWindow());
        // The screens reach it as the program's screen creation lists it.
        SetCreatedScreen("CPlanetShipListWnd", list.get());
        ASSERT_EQ(list->CreateSprite(device.Get()), gfx::kOk);
        list->Show();
    }
    void TearDown() override {
        RemoveScreen(list);
        for (classStarShip* ship : ships) {
            ship->RemoveFromList(galaxy->shipList);
            delete ship;
        }
        ships.clear();
        PlanetScreenTest::TearDown();
    }
    classStarShip* AddListedShip(int32_t id, int32_t owner, const char* name) {
        auto* ship = new classStarShip();
        ship->SetId(id);
        ship->SetOwner(owner);
        ship->SetName(name);
        ship->SetActive(1);
        ship->nBaseHitPoints = 10;
        ship->nHitPoints = 10;
        ship->AddToList(galaxy->shipList);
        ships.push_back(ship);
        return ship;
    }
    // The names of the listed rows of a group, in list order.
    std::vector<std::string> PlanetNames(int32_t group) const {
        std::vector<std::string> names;
        CCustomListBox* box = list->GetList();
        for (int32_t i = 0; box != nullptr && i < box->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CPlanetListEntry*>(box->GetEntry(i));
            if (row != nullptr && (group == 0 || row->GetGroup() == group)) {
                names.push_back(row->GetPlanetName());
            }
        }
        return names;
    }
    int32_t Event(uint32_t kind, EventParam p1 = 0) { return list->OnEvent(nullptr, EventCode(kind, 0), p1, 0); }

    std::unique_ptr<CPlanetShipListWnd> list;
    std::vector<classStarShip*> ships;
};

TEST_F(PlanetShipListWndTest, PlanetRowsSortByNameBothWaysAndARowClickSelectsItsPlanet) {
    classPlanet* b = AddColony(3);
    b->SetName("Brisa");
    classPlanet* a = AddColony(4);
    a->SetName("Arden");
    classPlanet* c = AddColony(5);
    c->SetName("Corvel");
    list->Refresh();
    ASSERT_NE(list->GetList(), nullptr);
    ASSERT_NE(list->GetSortSpinner(), nullptr);
    EXPECT_EQ(list->GetMode(), kPlanetShipListPlanets);
    EXPECT_EQ(list->GetFilterGroup(), 1);
    EXPECT_EQ(list->GetList()->GetGroupFilter(), 1);

    // Column 2 (name), first shown descending: names compare reversed, so A to Z.
    EXPECT_EQ(Event(wevent::SpinnerStepped, 2), 1);
    EXPECT_EQ(list->GetSortColumn(), 2);
    EXPECT_EQ(PlanetNames(1), (std::vector<std::string>{"Arden", "Brisa", "Corvel"}));
    EXPECT_EQ(Event(wevent::SpinnerDisplayClicked), 1);
    EXPECT_EQ(list->GetSortDirection(), 0);
    EXPECT_EQ(PlanetNames(1), (std::vector<std::string>{"Corvel", "Brisa", "Arden"}));
    EXPECT_EQ(Event(wevent::SpinnerDisplayClicked), 1);
    EXPECT_EQ(PlanetNames(1), (std::vector<std::string>{"Arden", "Brisa", "Corvel"}));

    // A click on Brisa's row selects it and reports its planet to the screen.
    CCustomListBox* box = list->GetList();
    CPlanetListEntry* brisa = nullptr;
    for (int32_t i = 0; i < box->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CPlanetListEntry*>(box->GetEntry(i));
        if (row != nullptr && row->GetPlanetId() == 3) {
            brisa = row;
        }
    }
    ASSERT_NE(brisa, nullptr);
    // The click selects the planet itself on the map, not its star, and no other place stays marked.
    classStar star;
    galaxy->SetSelectedPlanet(a);
    galaxy->SetSelectedStar(&star);
    box->ScrollToEntry(brisa);
    ASSERT_TRUE(ClickWindow(*brisa));
    EXPECT_EQ(box->GetSelectedEntry(), brisa);
    EXPECT_EQ(list->GetSelectedPlanetId(), 3);
    EXPECT_EQ(galaxy->selectedPlanet, b);
    EXPECT_EQ(galaxy->selectedStar, nullptr);
    EXPECT_FALSE(star.IsSelected());
    EXPECT_FALSE(a->IsSelected());
    // A click on the row already selected selects its planet again (a refresh selected the row
    // without the player meanwhile).
    galaxy->SetSelectedPlanet(c);
    ASSERT_TRUE(ClickWindow(*brisa));
    EXPECT_EQ(galaxy->selectedPlanet, b);
    galaxy->SetSelectedStar(nullptr);
    galaxy->SetSelectedPlanet(nullptr);

    // A refresh keeps the remembered row selected.
    list->Refresh();
    EXPECT_EQ(list->GetSelectedPlanetId(), 3);
    EXPECT_EQ(box->GetSelectedEntry(), brisa);
    // "All": the remembered row never matches group 0, so the first row is selected instead; the
    // next refresh latches the own-rows filter again.
    EXPECT_TRUE(ClickControl(*list, "PlanetShip_List_Filter_Button_4"));
    EXPECT_EQ(list->GetFilterGroup(), 0);
    ASSERT_NE(box->GetSelectedEntry(), nullptr);
    EXPECT_EQ(list->GetSelectedPlanetId(), box->GetSelectedEntry()->GetEntryData());
    list->Refresh();
    EXPECT_EQ(list->GetFilterGroup(), 1);
    EXPECT_EQ(box->GetGroupFilter(), 1);
    EXPECT_EQ(list->GetFieldText(list->GetObjId("PlanetShip_List_Stat_Title_1")),
              GameString("PlanetShipListWnd", "Morale"));
    EXPECT_EQ(brisa->GetFieldText(brisa->GetObjId("Planet_Entry_Name_Title")), "Brisa");
    // No starport: the shipyard title says so whatever is queued.
    EXPECT_EQ(brisa->GetFieldText(brisa->GetObjId("Plenet_Entry_Shipyard_Title")),
              GameString("PlanetListEntry", "NoShipyard"));
    WriteShot(*list, "PlanetShipListWnd.png");
}

// The galaxy map draws each planet's sphere into a picture as it makes the planet's graphic; the
// planets list shows that picture on the planet's row.
TEST_F(PlanetShipListWndTest, APlanetRowShowsThePictureTheMapMadeOfThePlanet) {
    classPlanet* planet = AddColony(3);
    planet->SetName("Brisa");
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    planet->SetSectorMapper(mapper);
    planet->MoveToTile(4, 4);
    planet->UpdateSector();
    auto* map = new C3DWindow(GetDesktopWindow());
    map->Hide(1);
    map->BuildMapView(galaxy.get());
    ASSERT_TRUE(map->IsMapBuilt());
    const std::string thumbnail = planet->GetThumbnailPath();
    EXPECT_EQ(thumbnail, "Thumbnails\\Class_8.png");
    gfx::Ref<gfx::Texture> drawn = gfx::Ref<gfx::Texture>::Adopt(FindCachedTexture(thumbnail.c_str()));
    EXPECT_NE(drawn.Get(), nullptr) << "the map drew no picture of the planet";

    list->Refresh();
    CCustomListBox* box = list->GetList();
    ASSERT_NE(box, nullptr);
    CPlanetListEntry* row = nullptr;
    for (int32_t i = 0; i < box->GetEntryCount(); ++i) {
        auto* entry = dynamic_cast<CPlanetListEntry*>(box->GetEntry(i));
        row = entry != nullptr && entry->GetPlanetId() == 3 ? entry : row;
    }
    ASSERT_NE(row, nullptr);
    auto* picture = dynamic_cast<PictureFrameWin*>(row->GetField(row->GetObjId("Planet_Entry_Planet_Image")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImageName(), thumbnail);
    EXPECT_TRUE(ShowsAPicture(*row, "Planet_Entry_Planet_Image", "PlanetListEntry_Picture.png"));
    WriteShot(*list, "PlanetShipListWnd_Pictures.png");
    map->ClearMapView();
    GetDesktopWindow()->RemoveChild(map);
    delete map;
}

TEST_F(PlanetShipListWndTest, SearchAsksForAPlanetOrAShipByName) {
    Shell().popups = std::make_unique<PopupManager>();
    classPlanet* planet = AddColony(3);
    planet->SetName("Brisa");
    list->Refresh();
    const size_t before = Shell().popups->Count();
    ASSERT_TRUE(ClickControl(*list, "PlanetShip_List_Search_Button"));
    ASSERT_EQ(Shell().popups->Count(), before + 1);
    const CMessageData* asked = Shell().popups->RequestAt(before).Message;
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->text, GameString("Dialog", "SearchPlanet"));
    EXPECT_NE(asked->entry, 0) << "the name is typed into the prompt";
    EXPECT_NE(dynamic_cast<const CSearchByNameMessageData*>(asked), nullptr) << "its answer searches by name";
    // In ship mode the prompt asks for a ship.
    ASSERT_TRUE(ClickControl(*list, "PlanetShip_List_Ship_Button"));
    ASSERT_TRUE(ClickControl(*list, "PlanetShip_List_Search_Button"));
    ASSERT_EQ(Shell().popups->Count(), before + 2);
    EXPECT_EQ(Shell().popups->RequestAt(before + 1).Message->text, GameString("Dialog", "SearchShip"));
    EXPECT_FALSE(log.Contains("String Not Found"));
    Shell().popups.reset();
}

// The player types a name into the search prompt: an own planet is found even when its fog test
// was last made before the player settled it.
TEST_F(PlanetShipListWndTest, TheSearchPromptFindsTheOwnPlanetByTheNameTyped) {
    Shell().popups = std::make_unique<PopupManager>();
    auto box = std::make_unique<CMessageBoxWnd>(GetDesktopWindow());
    box->Hide(1);
    box->Create();
    ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk);
    SetCreatedScreen("CMessageBoxWnd", box.get());
    classPlanet* planet = AddColony(3);
    planet->SetName("Brisa");
    planet->SetOwner(-1);
    ASSERT_EQ(planet->IsHidden(0), 1) << "unowned and out of sight at its last test";
    planet->SetOwner(0);
    list->Refresh();
    ASSERT_TRUE(ClickControl(*list, "PlanetShip_List_Search_Button"));
    Shell().popups->Update();
    ASSERT_EQ(box->IsHiddenInTree(), 0) << "the prompt is up";
    ASSERT_NE(box->GetEntryField(), nullptr);
    ASSERT_TRUE(ClickWindow(*box->GetEntryField()));
    // Typed keys reach the focused entry through the desktop's handler, as in the game.
    GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
    const bool typed = TypeText("Brisa");
    GetDesktopWindow()->SetEventCallback(nullptr);
    ASSERT_TRUE(typed);
    ASSERT_STREQ(box->GetEntryField()->GetBuffer(), "Brisa");
    hooks.calls.clear();
    ASSERT_NE(box->GetOkButton(), nullptr);
    ASSERT_TRUE(ClickWindow(*box->GetOkButton()));
    const auto scrolls = hooks.CallsNamed("SendMapViewEvent");
    ASSERT_EQ(scrolls.size(), 1u) << "the map is scrolled to the planet found";
    EXPECT_EQ(scrolls[0].code, 1055);
    EXPECT_EQ(scrolls[0].object, planet);
    Shell().popups->Clear(0);
    SetCreatedScreen("CMessageBoxWnd", nullptr);
    GetDesktopWindow()->RemoveChild(box.get());
    Shell().popups.reset();
}

TEST_F(PlanetShipListWndTest, TheRowComparisonsKeepTheirSignOnExtremeValuesAndPutMissingObjectsFirst) {
    CCustomListBox* box = nullptr;
    list->Refresh();
    box = list->GetList();
    ASSERT_NE(box, nullptr);
    std::vector<EditFieldDef> cache;
    classPlanet* colony = AddColony(3);
    CPlanetListEntry colonised(box, &cache);
    colonised.SetPlanet(colony);
    CPlanetListEntry empty(box, &cache);
    empty.SetPlanet(nullptr);
    // A missing planet sorts below any planet, and two missing planets are equal.
    EXPECT_LT(ComparePlanetRows(&empty, &colonised, 18), 0);
    EXPECT_GT(ComparePlanetRows(&colonised, &empty, 18), 0);
    EXPECT_EQ(ComparePlanetRows(&empty, &empty, 18), 0);
    EXPECT_EQ(ComparePlanetRows(nullptr, nullptr, 0), 0);
    EXPECT_LT(ComparePlanetRows(nullptr, &colonised, 0), 0);

    // Ship rows: huge differences keep the sign a subtraction would lose.
    classStarShip* big = AddListedShip(9001, 0, "Big");
    classStarShip* small = AddListedShip(9002, 0, "Small");
    big->nLevel = INT_MAX;
    small->nLevel = INT_MIN;
    CShipListEntry first(box, &cache);
    first.SetShip(big);
    CShipListEntry second(box, &cache);
    second.SetShip(small);
    EXPECT_GT(CompareShipRows(&first, &second, 12), 0);
    EXPECT_LT(CompareShipRows(&second, &first, 12), 0);
    // Names compare reversed; the never-filled class text makes every ship equal.
    EXPECT_GT(CompareShipRows(&first, &second, 0), 0);
    EXPECT_EQ(CompareShipRows(&first, &second, 1), 0);
}

TEST_F(PlanetShipListWndTest, TheCentreButtonSendsAnOwnShipOffItsTradeRouteToTheMiddleOfTheScreen) {
    C3DWindow view(nullptr);
    SetGalaxyMapView(&view);
    view.BuildMapView(galaxy.get());
    float cx = 0.0f, cy = 0.0f;
    ASSERT_TRUE(view.GetScreenCenterMapPoint(cx, cy));
    // The player's ships may go anywhere, so the range does not decide here.
    classCivilization* player = galaxy->GetCivilization(0);
    const int32_t civType = player->civType;
    player->civType = kCivTypeMonsters;
    classStarShip* own = AddListedShip(9201, 0, "Pathfinder");
    classStarShip* trader = AddListedShip(9202, 0, "Freighter");
    trader->bOnTradeRoute = 1;
    for (classStarShip* ship : {own, trader}) {
        ship->SetSectorMapper(GetGlobalSectorMapper());
        // Away from the tile under the middle of the screen.
        ship->SetPositionXYZ(cx + 350.0f, cy + 350.0f, 0.0f);
        ship->bSentry = 1;
    }
    list->SetMode(kPlanetShipListShips, true);
    for (classStarShip* ship : {own, trader}) {
        CShipListEntry* row = nullptr;
        for (int32_t i = 0; i < list->GetList()->GetEntryCount(); ++i) {
            auto* r = dynamic_cast<CShipListEntry*>(list->GetList()->GetEntry(i));
            if (r != nullptr && r->GetShipId() == ship->GetId()) {
                row = r;
            }
        }
        ASSERT_NE(row, nullptr) << ship->GetName();
        ASSERT_TRUE(ClickControl(*row, "Ship_Entry_Center_Button")) << ship->GetName();
    }
    ASSERT_NE(own->GetDestinationCursor(), nullptr);
    EXPECT_EQ(own->GetDestinationCursor()->GetTileX(), static_cast<int32_t>(cx) / 100);
    EXPECT_EQ(own->GetDestinationCursor()->GetTileY(), static_cast<int32_t>(cy) / 100);
    EXPECT_EQ(own->bSentry, 0) << "a ship sent on its way leaves sentry";
    EXPECT_EQ(trader->bSentry, 1) << "a freighter on its trade route keeps to it";
    player->civType = civType;
    SetGalaxyMapView(nullptr);
}

// A ship row's click picks the ship as a command does: the ship becomes the selection and the only
// ship marked (one marked before would otherwise go with it at the next right click). A refresh that
// selects the remembered row again picks nothing.
TEST_F(PlanetShipListWndTest, AShipRowsClickPicksTheShipAloneAndARefreshPicksNothing) {
    classStarShip* picked = AddListedShip(9301, 0, "Lantern");
    classStarShip* marked = AddListedShip(9302, 0, "Wayfarer");
    classStarShip* other = AddListedShip(9303, 0, "Ember");
    list->SetMode(kPlanetShipListShips, true);
    galaxy->SetSelectedShip(other);
    marked->SetSelected(1);
    CShipListEntry* row = nullptr;
    for (int32_t i = 0; i < list->GetList()->GetEntryCount(); ++i) {
        auto* r = dynamic_cast<CShipListEntry*>(list->GetList()->GetEntry(i));
        if (r != nullptr && r->GetShipId() == picked->GetId()) {
            row = r;
        }
    }
    ASSERT_NE(row, nullptr);
    list->GetList()->ScrollToEntry(row);
    ASSERT_TRUE(ClickWindow(*row));
    EXPECT_EQ(list->GetSelectedShipId(), picked->GetId());
    EXPECT_EQ(galaxy->selectedShip, picked);
    EXPECT_TRUE(picked->IsSelected());
    EXPECT_FALSE(marked->IsSelected()) << "a ship marked before stays marked beside the one picked";
    EXPECT_FALSE(other->IsSelected());
    galaxy->SetSelectedShip(other);
    list->Refresh();
    EXPECT_EQ(list->GetSelectedShipId(), picked->GetId());
    EXPECT_EQ(galaxy->selectedShip, other) << "the refresh picked the remembered ship again";
    galaxy->SetSelectedShip(nullptr);
}

TEST_F(PlanetShipListWndTest, ADestroyedShipLosesItsRowAtTheNextRefreshWithoutBeingRead) {
    list->Refresh();
    AddListedShip(9101, 0, "Lantern");
    classStarShip* doomed = AddListedShip(9102, 0, "Wayfarer");
    AddListedShip(9103, 1, "Stranger");
    list->SetMode(kPlanetShipListShips, true);
    EXPECT_EQ(list->GetMode(), kPlanetShipListShips);
    EXPECT_TRUE(list->HasShipRow(9101));
    EXPECT_TRUE(list->HasShipRow(9102));
    EXPECT_EQ(list->GetFilterGroup(), 1);
    EXPECT_EQ(list->GetFieldText(list->GetObjId("PlanetShip_List_Stat_Title_1")),
              GameString("PlanetShipListWnd", "FleetSize"));

    // A click on the Wayfarer's row remembers its id.
    CCustomListBox* box = list->GetList();
    CShipListEntry* row = nullptr;
    for (int32_t i = 0; i < box->GetEntryCount(); ++i) {
        auto* r = dynamic_cast<CShipListEntry*>(box->GetEntry(i));
        if (r != nullptr && r->GetShipId() == 9102) {
            row = r;
        }
    }
    ASSERT_NE(row, nullptr);
    box->ScrollToEntry(row);
    ASSERT_TRUE(ClickWindow(*row));
    EXPECT_EQ(list->GetSelectedShipId(), 9102);
    EXPECT_EQ(row->GetFieldText(row->GetObjId("Ship_Entry_Name_Title")), "Wayfarer");

    // The ship is destroyed and freed: its row refreshes as a missing ship, then the next fill
    // drops it (the sanitizer would catch a read through a stale pointer).
    doomed->RemoveFromList(galaxy->shipList);
    ships.erase(std::find(ships.begin(), ships.end(), doomed));
    delete doomed;
    row->Refresh();
    EXPECT_FALSE(row->HasShip());
    EXPECT_EQ(row->GetFieldText(row->GetObjId("Ship_Entry_Details_Title")),
              FormatText("%s 0   0/  0/  0 %s 00,00", GameString("ShipListEntry", "LevelLabel"),
                         GameString("ShipListEntry", "SectorLabel")));
    list->Refresh();
    EXPECT_FALSE(list->HasShipRow(9102));
    EXPECT_TRUE(list->HasShipRow(9101));
    EXPECT_EQ(list->GetSelectedShipId(), -1);
    // No first-row fallback for ships.
    EXPECT_EQ(list->GetList()->GetSelectedEntry(), nullptr);
    WriteShot(*list, "PlanetShipListWnd_Ships.png");

    // The model's update of one ship reaches the shown list through the planet screens' link.
    classStarShip* late = AddListedShip(9104, 0, "Latecomer");
    PlanetScreensLink link;
    link.UpdateShipInList(late, false);
    EXPECT_TRUE(list->HasShipRow(9104));
    EXPECT_GE(list->GetList()->IndexOfEntry(list->GetList()->FindEntryByData(9104)), 0);
    link.UpdateShipInList(nullptr, true);
    EXPECT_TRUE(list->HasShipRow(9104));
    list->RemoveShip(late);
    EXPECT_FALSE(list->HasShipRow(9104));
}

// The main screen's F1 and F2 turn the list to its planets or its ships through the link.
TEST_F(PlanetShipListWndTest, ThePanelKeysTurnTheListToItsPlanetsOrItsShips) {
    list->Refresh();
    AddListedShip(9201, 0, "Lantern");
    PlanetScreensLink link;
    link.ShowPlanetShipListOf(true);
    EXPECT_EQ(list->GetMode(), kPlanetShipListShips);
    EXPECT_TRUE(list->HasShipRow(9201)) << "the list is filled at once";
    link.ShowPlanetShipListOf(false);
    EXPECT_EQ(list->GetMode(), kPlanetShipListPlanets);
}

TEST_F(PlanetShipListWndTest, SortingByDefencesPutsUncolonisedPlanetsFirstThenDefendedColoniesAndBackwards) {
    classPlanet* guarded = AddColony(3);
    guarded->SetName("Guarded");
    classPlanet* open = AddColony(4);
    open->SetName("Open");
    auto* wild = new classPlanet;
    wild->SetId(6);
    wild->SetName("Wild");
    wild->SetOwner(-1);
    wild->SetActive(1);
    galaxy->planets[6] = wild;
    galaxy->planetCount = std::max(galaxy->planetCount, 7);
    classStarShip guard;
    guard.SetOwner(0);
    guard.SetActive(1);
    guard.nHitPoints = 12;
    ASSERT_EQ(guarded->AddOrbitingShip(&guard, 0), 0);
    ASSERT_EQ(guarded->HasDefenses(), 1);
    ASSERT_EQ(open->HasDefenses(), 0);

    // An unowned planet starts hidden by fog, so the rows are sorted here as the list sorts them.
    list->Refresh();
    std::vector<EditFieldDef> cache;
    std::vector<std::unique_ptr<CPlanetListEntry>> rows;
    for (classPlanet* planet : {open, wild, guarded}) {
        rows.push_back(std::make_unique<CPlanetListEntry>(list->GetList(), &cache));
        rows.back()->SetPlanet(planet);
    }
    const auto sorted = [&](bool descending) {
        std::vector<CPlanetListEntry*> order;
        for (auto& row : rows) {
            order.push_back(row.get());
        }
        std::stable_sort(order.begin(), order.end(), [&](CPlanetListEntry* a, CPlanetListEntry* b) {
            const int32_t c = ComparePlanetRows(a, b, 18);
            return descending ? c > 0 : c < 0;
        });
        std::vector<std::string> names;
        for (CPlanetListEntry* row : order) {
            names.push_back(row->GetPlanetName());
        }
        return names;
    };
    // The first direction (descending) and then ascending.
    EXPECT_EQ(sorted(true), (std::vector<std::string>{"Wild", "Guarded", "Open"}));
    EXPECT_EQ(sorted(false), (std::vector<std::string>{"Open", "Guarded", "Wild"}));
    guarded->RemoveOrbitingShip(&guard);
}

TEST_F(PlanetShipListWndTest, TheRowTitlesAskForTheQuickProjectOrSayThereIsNoShipyard) {
    Shell().popups = std::make_unique<PopupManager>();
    classPlanet* planet = AddColony(3);
    list->Refresh();
    CPlanetListEntry* row = nullptr;
    for (int32_t i = 0; i < list->GetList()->GetEntryCount(); ++i) {
        auto* r = dynamic_cast<CPlanetListEntry*>(list->GetList()->GetEntry(i));
        if (r != nullptr && r->GetPlanetId() == planet->GetId()) {
            row = r;
        }
    }
    ASSERT_NE(row, nullptr);
    const auto clickTitle = [&](const char* name) {
        return row->OnEvent(nullptr, EventCode(wevent::StaticClicked, row->GetObjId(name) & 0xFFFF), 0, 0);
    };
    PopupManager& popups = *Shell().popups;
    // No starport: a titled message instead of the ships' quick project.
    EXPECT_EQ(clickTitle("Plenet_Entry_Shipyard_Title"), 1);
    ASSERT_EQ(popups.Count(), 1u);
    EXPECT_EQ(popups.KindAt(0), kPopupMessageBox);
    popups.Clear(0);
    // A project under way ("Nothing" counts as text): the improvements' quick project.
    EXPECT_EQ(clickTitle("Plenet_Entry_Project_Title"), 1);
    ASSERT_EQ(popups.Count(), 1u);
    EXPECT_EQ(popups.KindAt(0), kPopupQuickProject);
    popups.Clear(0);
    Shell().popups.reset();
}

} // namespace
