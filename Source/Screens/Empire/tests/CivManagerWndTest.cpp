// The civilization manager over a seeded game, driven by window events: the tabs and the latched
// button, the colony list (header sorting against the model, focus buttons, rows of lost planets,
// the figures' formats), and a screenshot of each page.
#include "Foundation/StringTable.h"

#include "EmpireTestSupport.h"

#include "Civs/GameView.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"
#include "Planets/Colony.h"
#include "Screens/Empire/CivManagerEventWnd.h"
#include "Screens/Empire/CivManagerGraphsWnd.h"
#include "Screens/Empire/CivManagerListEntryWnd.h"
#include "Screens/Empire/CivManagerListWnd.h"
#include "Screens/Empire/CivManagerStatsWnd.h"
#include "Screens/Empire/CivManagerVictoryWnd.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/EmpireScreenRequests.h"
#include "Screens/Empire/EmpireScreens.h"
#include "Saves/Campaign.h"
#include "Shell/FrontEndLink.h"
#include "Shell/PopupManager.h"
#include "Shell/PropertyPageWnd.h"

#include "Core/ModelHooks.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Window/CustomListBox.h"
#include "Window/PushButtonWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>
#include <array>
#include <strings.h>

namespace {

// Drives the civilization manager as a player would, mostly by clicks on tabs, headers and rows,
// and compares what it shows with the galaxy's own planets and colonies. The fixture opens the
// manager for each test, and the colony list is read through its rows after a click on its tab.
// Several tests lend planets to or take them from the player by changing the owner in the model;
// the list learns of this only through an update, a refresh or the opening of the tab. Owners,
// services and installed shells are put back afterwards, because they outlast the window being
// tested. A second fixture adds a front end that supplies a campaign victory page.
class CivManagerWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenManager());
        // The tests read the active page through the property page, so its presence is settled
        // once here.
        ASSERT_NE(manager->GetPropertyPage(), nullptr);
    }
    void ClickTab(int32_t tab) {
        // The names stand in the order of the manager's tab constants, which index this array. A
        // tab that is moved or added must change both, or a click would land on another tab.
        const char* names[] = {"CivManager_Details_Tab", "CivManager_Graphs_Tab",   "CivManager_Government_Tab",
                               "CivManager_Victory_Tab", "CivManager_Govenors_Tab", "CivManager_Stats_Tab",
                               "CivManager_Events_Tab"};
        // Unlike SelectTab, this goes through the button, so the latching of the buttons is tested
        // together with the change of page.
        EXPECT_EQ(Click(*manager, names[tab]), 1);
    }
    // Page 0 is the details page, the colony list. The cast is unchecked and relies on that order
    // of pages.
    CCivManagerListWnd& ColonyList() { return *static_cast<CCivManagerListWnd*>(manager->GetPage(0)); }
    // The player's planets in table order.
    std::vector<classPlanet*> OwnPlanets() {
        std::vector<classPlanet*> out;
        classGalaxy& galaxy = game->Galaxy();
        for (int32_t i = 0; i < galaxy.planetCount && i < 5000; ++i) {
            classPlanet* planet = galaxy.GetPlanet(i);
            // Owner 0 is the player. The order of this walk matters to callers: it is the order
            // that equal names keep in a stable sort.
            if (planet != nullptr && planet->GetOwner() == 0) {
                out.push_back(planet);
            }
        }
        return out;
    }
    // Another civilization's planet without a colony, or null (the tests lend it to the player).
    classPlanet* ForeignBarePlanet() {
        classGalaxy& galaxy = game->Galaxy();
        for (int32_t i = 0; i < galaxy.planetCount && i < 5000; ++i) {
            classPlanet* planet = galaxy.GetPlanet(i);
            // The missing colony is the point: lent to the player, such a planet gives the list a
            // row without colony figures. The caller has to remember the owner and put it back.
            if (planet != nullptr && planet->GetOwner() != 0 && planet->GetColony() == nullptr) {
                return planet;
            }
        }
        return nullptr;
    }
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < ColonyList().GetList()->GetEntryCount(); ++i) {
            // Column 0 holds the planet's name. The rows are read by position, so the result shows
            // the list's present sorting.
            names.push_back(ColonyList().GetRow(i)->GetColumnText(0));
        }
        return names;
    }
};

TEST_F(CivManagerWndTest, TheFirstShowingOpensTheGovernmentTabLatchedAndATabClickSwitchesPageAndLatch) {
    ExpectCleanLog();
    EXPECT_EQ(manager->GetCurrentTab(), CCivManagerWnd::kGovernment);
    // The latched tab is compared by pointer with the tab's button, and its checked state is read
    // separately, so the manager's record and the button itself must agree.
    EXPECT_EQ(manager->GetLatchedTab(), manager->GetTabButton(CCivManagerWnd::kGovernment));
    EXPECT_EQ(manager->GetLatchedTab()->IsChecked(), 1);
    ClickTab(CCivManagerWnd::kDetails);
    EXPECT_EQ(manager->GetCurrentTab(), CCivManagerWnd::kDetails);
    EXPECT_EQ(manager->GetPropertyPage()->GetActivePage(), manager->GetPage(CCivManagerWnd::kDetails));
    EXPECT_EQ(manager->GetTabButton(CCivManagerWnd::kGovernment)->IsChecked(), 0);
    EXPECT_EQ(manager->GetTabButton(CCivManagerWnd::kDetails)->IsChecked(), 1);
    // Clicking the current tab again keeps it latched and shown.
    ClickTab(CCivManagerWnd::kDetails);
    EXPECT_EQ(manager->GetTabButton(CCivManagerWnd::kDetails)->IsChecked(), 1);
    EXPECT_EQ(manager->GetPage(CCivManagerWnd::kDetails)->IsHiddenInTree(), 0);
    // The statistics tab always shows the player's civilization.
    auto* stats = static_cast<CCivManagerStatsWnd*>(manager->GetPage(CCivManagerWnd::kStats));
    // The shown civilization is emptied on purpose and another one is set for comparison. The
    // click must bring back the player as the shown one and leave the compared one as it was.
    stats->SetCivilizations(nullptr, game->Galaxy().GetCivilization(1));
    ClickTab(CCivManagerWnd::kStats);
    EXPECT_EQ(stats->GetShownCivilization(), civ);
    EXPECT_EQ(stats->GetComparedCivilization(), game->Galaxy().GetCivilization(1));
    // Clicks elsewhere and plain mouse kinds are swallowed; other kinds go on.
    EXPECT_EQ(manager->OnEvent(nullptr, EventCode(wevent::LeftClick, 1), 0, 0), 1);
    EXPECT_EQ(manager->OnEvent(nullptr, EventCode(wevent::EntryActivated, 1), 0, 0), 0);
}

TEST_F(CivManagerWndTest, TheColonyListHoldsThePlayersPlanetsAndAHeaderClickFlipsThenSorts) {
    ClickTab(CCivManagerWnd::kDetails);
    const std::vector<classPlanet*> own = OwnPlanets();
    ASSERT_FALSE(own.empty());
    ASSERT_EQ(ColonyList().GetList()->GetEntryCount(), static_cast<int32_t>(own.size()));
    const std::string header = ColonyList().GetFieldText(ColonyList().Id("CivManager_Button_Filter_1"));
    // The name header also carries the number of planets in parentheses, so it has to agree with
    // the count taken from the galaxy.
    EXPECT_NE(header.find(FormatText("(%lu)", static_cast<uint32_t>(own.size()))), std::string::npos) << header;
    std::vector<std::string> names;
    for (classPlanet* planet : own) {
        names.push_back(planet->GetName());
    }
    // Names are compared without regard to case, as the list does it; a plain string comparison
    // would put all capitals before the small letters and expect another order.
    auto byName = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
    std::stable_sort(names.begin(), names.end(), byName);
    EXPECT_EQ(ListedNames(), names);
    // The first click on the name header sorts descending, the next ascending again.
    EXPECT_EQ(Click(ColonyList(), "CivManager_Button_Filter_1"), 1);
    EXPECT_FALSE(ColonyList().IsAscending(0));
    std::vector<std::string> reversed = names;
    // Sorted again with the opposite comparison instead of being reversed: in a stable sort, names
    // that compare equal keep their order in both directions, while a reversal would swap them.
    std::stable_sort(reversed.begin(), reversed.end(),
                     [&](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) > 0; });
    EXPECT_EQ(ListedNames(), reversed);
    EXPECT_EQ(Click(ColonyList(), "CivManager_Button_Filter_1"), 1);
    EXPECT_EQ(ListedNames(), names);
    // Population, against the model.
    EXPECT_EQ(Click(ColonyList(), "CivManager_Button_Filter_9"), 1);
    EXPECT_EQ(ColonyList().GetSortColumn(), 8);
    for (int32_t i = 1; i < ColonyList().GetList()->GetEntryCount(); ++i) {
        // The first click on this header also gives a descending order, so each row has at least
        // the population of the next. Every row must have a colony here, since its population is
        // read without a null check.
        EXPECT_GE(ColonyList().GetRow(i - 1)->GetPlanet()->GetColony()->population,
                  ColonyList().GetRow(i)->GetPlanet()->GetColony()->population);
    }
    ExpectCleanLog();
    WriteShot(*manager, "CivManagerListWnd.png");
}

TEST_F(CivManagerWndTest, AFocusButtonSetsAndClearsTheColonysFocus) {
    ClickTab(CCivManagerWnd::kDetails);
    CCivManagerListEntryWnd* row = ColonyList().GetRow(0);
    ASSERT_NE(row, nullptr);
    classColony* colony = row->ActedColony();
    ASSERT_NE(colony, nullptr);
    // The test counts on the first click setting a focus. A seeded military focus would be cleared
    // by that click instead.
    colony->focus = kFocusNone;
    // A colony building no ship shows its military figure in parentheses, and its starport text
    // says whether it has a starport.
    if (colony->shipDesignName[0] == 0) {
        // An empty design name means that no ship is being built. Only then are the parentheses
        // expected, so the check depends on what the seeded colony is doing.
        EXPECT_EQ(row->GetColumnText(2).front(), '(') << row->GetColumnText(2);
        const std::string starport = row->GetColumnText(7);
        EXPECT_TRUE(starport == GameString("CivManagerListWnd", "NoStarport") ||
                    starport == GameString("QuickProjectWnd", "BuildNothing") ||
                    starport == GameString("QuickProjectWnd", "StarportFull"))
            << starport;
    }
    // The id is looked up once, because it serves both for the click and for finding the button
    // whose checked state is read.
    const uint32_t button = row->GetObjId("CivManager_Military_Button");
    ClickControl(*row, button);
    EXPECT_EQ(colony->focus, kFocusMilitary);
    auto* box = dynamic_cast<PushButtonWin*>(row->GetField(button));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsChecked(), 1);
    ClickControl(*row, "CivManager_Research_Button");
    // A colony has one focus at a time: choosing research replaces the military focus. A click on
    // the button of the present focus then takes it away, which leaves none.
    EXPECT_EQ(colony->focus, kFocusResearch);
    ClickControl(*row, "CivManager_Research_Button");
    EXPECT_EQ(colony->focus, kFocusNone);
    for (const char* name : {"CivManager_Military_Button", "CivManager_Social_Button", "CivManager_Research_Button"}) {
        auto* other = dynamic_cast<PushButtonWin*>(row->GetField(row->GetObjId(name)));
        ASSERT_NE(other, nullptr);
        // All three buttons are checked, since a button left latched from an earlier click would
        // show a focus the colony no longer has.
        EXPECT_EQ(other->IsChecked(), 0) << name;
    }
}

TEST_F(CivManagerWndTest, APlanetThePlayerLostLosesItsRowEvenWhenTheUpdateIsAsLongAsTheTable) {
    ClickTab(CCivManagerWnd::kDetails);
    const std::vector<classPlanet*> own = OwnPlanets();
    ASSERT_GE(own.size(), 1u);
    // Another planet, the player's in the table's count but not in the list: an update naming it
    // must not refill a row of the player's from it.
    classPlanet* lost = own.front();
    const int32_t lostId = lost->GetId();
    // The owner changes in the model alone. The list still has its row, which is the state an
    // update after a lost planet finds.
    lost->SetOwner(1);
    std::vector<int32_t> ids;
    // The ids of all rows are collected, the lost planet's among them, so the update is exactly as
    // long as the table. An update of that size must still treat the lost planet as lost.
    for (int32_t i = 0; i < ColonyList().GetList()->GetEntryCount(); ++i) {
        ids.push_back(ColonyList().GetRow(i)->GetEntryData());
    }
    UpdatePlanetsInCivManagerList(ids);
    EXPECT_EQ(ColonyList().GetList()->FindEntryByData(lostId), nullptr);
    EXPECT_EQ(ColonyList().GetList()->GetEntryCount(), static_cast<int32_t>(own.size()) - 1);
    // An id without a row changes nothing.
    ColonyList().UpdatePlanet(4999);
    EXPECT_EQ(ColonyList().GetList()->GetEntryCount(), static_cast<int32_t>(own.size()) - 1);
    // A refresh makes the table again from the model, reusing the row windows it has.
    lost->SetOwner(0);
    // Adding a row needs a refresh: the single update above, for an id without a row, did not make
    // one.
    ColonyList().Refresh();
    EXPECT_EQ(ColonyList().GetList()->GetEntryCount(), static_cast<int32_t>(own.size()));
    EXPECT_NE(ColonyList().GetList()->FindEntryByData(lostId), nullptr);
    // The same loss once more, this time found by a refresh instead of an update naming the
    // planet. The owner is then set back, so the planet ends as it began.
    lost->SetOwner(1);
    ColonyList().Refresh();
    EXPECT_EQ(ColonyList().GetList()->GetEntryCount(), static_cast<int32_t>(own.size()) - 1);
    lost->SetOwner(0);
}

TEST(EmpireFigures, PopulationsApprovalColoursAndTurnDates) {
    StringTable& texts = GameStrings();
    // No fixture is used here, so the test loads the texts into the shared table itself and
    // empties the table again at the end.
    texts.LoadFiles(HALVANE_CONTENT_DIR "/Data/English/*.str");
    // Populations are counted in millions, and each unit begins at a thousand of the one before:
    // 999 stays in millions, 1000 is 1.0 billion and 1000000 is 1.0 trillion.
    EXPECT_EQ(FormatColonyPopulation(999), "999.0 " + std::string(GameString("Common", "MillionAbbreviation")));
    EXPECT_EQ(FormatColonyPopulation(1000), "1.0 " + std::string(GameString("Common", "BillionAbbreviation")));
    EXPECT_EQ(FormatColonyPopulation(1000000), "1.0 " + std::string(GameString("Common", "TrillionAbbreviation")));
    // The values sit on both sides of each limit: below 45 the first colour, from 45 to 69 the
    // second, from 70 the third.
    const struct {
        int32_t approval;
        uint32_t colour;
    } approvals[] = {{44, 0xFFFF0000u}, {45, 0xFFFFFF00u}, {69, 0xFFFFFF00u}, {70, 0xFF00FF00u}};
    for (const auto& c : approvals) {
        EXPECT_EQ(ApprovalColour(c.approval), c.colour) << c.approval;
    }
    // Turn 47 is the last of the first year: 47 / 4 = month index 11 with 3 turns left over, so
    // day 1 + 3 * 7 = 22. Turn 48 then starts the next year at month index 0, day 1.
    const struct {
        int32_t turn;
        const char* month;
        int day, year;
    } dates[] = {{0, "Month0", 1, 2227}, {5, "Month1", 8, 2227}, {48, "Month0", 1, 2228}, {47, "Month11", 22, 2227}};
    for (const auto& d : dates) {
        EXPECT_EQ(FormatTurnDate(d.turn), FormatText("%s %d, %d", GameString("Months", d.month), d.day, d.year))
            << d.turn;
    }
    texts.Clear();
}

TEST_F(CivManagerWndTest, EveryPageOpensFilled) {
    for (int32_t tab :
         {CCivManagerWnd::kGraphs, CCivManagerWnd::kVictory, CCivManagerWnd::kStats, CCivManagerWnd::kEvents}) {
        ClickTab(tab);
        // The active page is compared with the page at the same index, which also shows that the
        // button names in ClickTab stand in the right order.
        EXPECT_EQ(manager->GetPropertyPage()->GetActivePage(), manager->GetPage(tab)) << tab;
    }
    ExpectCleanLog();
}

} // namespace

namespace {

TEST_F(CivManagerWndTest, ARowWithoutAColonySortsLastInEitherDirection) {
    classPlanet* bare = ForeignBarePlanet();
    ASSERT_NE(bare, nullptr);
    const int32_t owner = bare->GetOwner();
    // Lent before the tab is clicked, so the list is built with the bare planet among its rows.
    bare->SetOwner(0);
    ClickTab(CCivManagerWnd::kDetails);
    const int32_t rows = ColonyList().GetList()->GetEntryCount();
    // With a single row the last place would prove nothing about the sorting.
    ASSERT_GE(rows, 2);
    // Each header appears twice because each click flips its column's direction: first descending,
    // then ascending. The bare row must be last after all four clicks, so it cannot simply be
    // sorted as a population of 0.
    for (const char* header : {"CivManager_Button_Filter_1", "CivManager_Button_Filter_1", "CivManager_Button_Filter_9",
                               "CivManager_Button_Filter_9"}) {
        Click(ColonyList(), header);
        EXPECT_EQ(ColonyList().GetRow(rows - 1)->GetEntryData(), bare->GetId()) << header;
        EXPECT_EQ(ColonyList().GetRow(rows - 1)->OwnColony(), nullptr);
    }
    bare->SetOwner(owner);
}

// With the game option on, activating a row scrolls the map to its planet even when in view; with it
// off nothing scrolls.
TEST_F(CivManagerWndTest, ActivatingARowScrollsTheMapToItsPlanetOnlyWithTheOption) {
    struct ScrollHooks : IMapViewHooks {
        void ScrollMapToPoint(float x, float y, float z, bool onlyWhenOutside) override {
            // The flag is stored as 1 or 0 in the fourth number, so one array holds a whole call.
            calls.push_back({x, y, z, onlyWhenOutside ? 1.0f : 0.0f});
        }
        std::vector<std::array<float, 4>> calls;
    } scroll;
    // The services are shared by the whole model. A copy is changed in one place, the map view,
    // and the saved set goes back later because the recorder is a local object that ends with the
    // test.
    const ModelServices saved = Services();
    ModelServices services = saved;
    services.mapView = &scroll;
    SetModelServices(services);
    // A second row: another civilization's uncolonised planet is the player's for the test.
    classPlanet* bare = ForeignBarePlanet();
    ASSERT_NE(bare, nullptr);
    const int32_t owner = bare->GetOwner();
    // Two rows are needed, because the option is tried once switched off and once switched on,
    // each time with a click on a row not yet selected.
    bare->SetOwner(0);
    ClickTab(CCivManagerWnd::kDetails);
    CCustomListBox* list = ColonyList().GetList();
    ASSERT_GE(list->GetEntryCount(), 2);
    // A player's click on a row, the list first scrolled to show it as its scroll bar would.
    const auto clickRow = [&](int32_t index) {
        // A row outside the visible part of the list cannot receive a click, so it is brought into
        // view first. This scrolls the list, not the map, and so adds nothing to the recorded
        // calls.
        list->ScrollToEntry(list->GetEntry(index));
        return ClickWindow(*list->GetEntry(index));
    };
    IniSettings& preferences = GameFolders().Preferences();
    const int32_t before = preferences.GetInt("GameOptions", "ScrollToSelectedPlanetsInColonyManager", 0);
    preferences.SetInt("GameOptions", "ScrollToSelectedPlanetsInColonyManager", 0);
    EXPECT_TRUE(clickRow(1));
    // The selection is checked as well, so the absence of a scroll cannot come from a click that
    // missed the row.
    EXPECT_EQ(list->GetSelectedEntry(), list->GetEntry(1));
    EXPECT_TRUE(scroll.calls.empty());
    preferences.SetInt("GameOptions", "ScrollToSelectedPlanetsInColonyManager", 1);
    EXPECT_TRUE(clickRow(0));
    const classPlanet* planet = ColonyList().GetSelectedPlanet();
    // The preference and the planet's owner go back before the assertions that follow, since a
    // failed one leaves the test at once.
    preferences.SetInt("GameOptions", "ScrollToSelectedPlanetsInColonyManager", before);
    bare->SetOwner(owner);
    ASSERT_NE(planet, nullptr);
    SetModelServices(saved);
    // One call in all: the click with the option off added none, and the click with it on added a
    // single one.
    ASSERT_EQ(scroll.calls.size(), 1u);
    EXPECT_EQ(scroll.calls[0][0], planet->GetPosition().x);
    EXPECT_EQ(scroll.calls[0][1], planet->GetPosition().y);
    // The fourth number is the flag that would limit scrolling to points out of view; 0 means the
    // map moves in any case.
    EXPECT_EQ(scroll.calls[0][3], 0.0f) << "scrolled even when in view";
}

// A double click on a colony opens its planet screen, which goes back to the manager on closing.
TEST_F(CivManagerWndTest, DoubleClickingAColonyOpensItsPlanetScreenReturningToTheManager) {
    if (Shell().popups == nullptr) {
        Shell().popups = std::make_unique<PopupManager>();
    }
    ClickTab(CCivManagerWnd::kDetails);
    CCivManagerListEntryWnd* row = ColonyList().GetRow(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetPlanet(), nullptr);
    // Taken before the double click, this count is also the index of the new request, which is
    // expected at the end of the queue.
    const size_t before = GetPopupManager()->Count();
    // On failure the message tells why the row could not be clicked, which separates a hidden or
    // covered row from a double click that did nothing.
    ASSERT_TRUE(DoubleClickWindow(*row)) << WhyNotClickable(*row);
    ASSERT_EQ(GetPopupManager()->Count(), before + 1);
    EXPECT_EQ(GetPopupManager()->KindAt(before), kPopupPlanet);
    EXPECT_EQ(GetPopupManager()->RequestAt(before).Planet, row->GetPlanet());
    // The request carries the manager as its panel mode; this is the value that marks where the
    // planet screen was opened from.
    EXPECT_EQ(GetPopupManager()->RequestAt(before).Param, panelmode::CivManager);
}

// The manager's key opens the rally point window for the selected colony, only on the colony list.
TEST_F(CivManagerWndTest, TheManagersKeyOpensTheRallyPointWindowOfTheSelectedColony) {
    struct RallyShell : IGameScreenShell {
        // The windows are recorded and not opened, so the test can count the requests and see
        // which object each one was for.
        void ShowRallyPointWindow(XRObject* shown) override { windows.push_back(shown); }
        std::vector<XRObject*> windows;
    } shell;
    InstallGameScreenShell(&shell);
    EXPECT_EQ(manager->GetKeyMapName(), "CivManagerKeyCallback");
    KeyCallback key = manager->GetKeyCallback();
    ASSERT_NE(key, nullptr);
    ClickTab(CCivManagerWnd::kDetails);
    CCustomListBox* list = ColonyList().GetList();
    ASSERT_GT(list->GetEntryCount(), 0);
    // The key acts on the selected row, so one is selected first; its planet is remembered before
    // the tab changes.
    list->SelectEntry(list->GetEntry(0), 0);
    const classPlanet* planet = ColonyList().GetSelectedPlanet();
    ASSERT_NE(planet, nullptr);
    key(manager.get(), CCivManagerWnd::kRallyKeyCommand, 0); // released: nothing
    key(manager.get(), 5, 1);                                // another command: nothing
    key(manager.get(), CCivManagerWnd::kRallyKeyCommand, 1);
    ClickTab(CCivManagerWnd::kGraphs);
    key(manager.get(), CCivManagerWnd::kRallyKeyCommand, 1); // another tab: nothing
    // The shell is a local object, so it is taken out before the assertions, which could otherwise
    // end the test with a pointer to it still installed.
    InstallGameScreenShell(nullptr);
    // Of the four key calls only one may get through: the key pressed, with the right command, on
    // the colony list.
    ASSERT_EQ(shell.windows.size(), 1u);
    EXPECT_EQ(shell.windows[0], planet);
}

} // namespace

namespace {

TEST_F(CivManagerWndTest, AStarportWithAllTenOrbitSlotsTakenAndNoShipSaysTheOrbitIsFull) {
    ClickTab(CCivManagerWnd::kDetails);
    CCivManagerListEntryWnd* row = ColonyList().GetRow(0);
    ASSERT_NE(row, nullptr);
    classPlanet* planet = GameActions::Planet(row->GetPlanet()->GetId());
    classColony* colony = row->ActedColony();
    ASSERT_NE(colony, nullptr);
    colony->hasStarport = 1;
    // With a starport and no design chosen, the text depends only on whether the orbit has room,
    // which is what the test varies.
    colony->shipDesignName[0] = 0;
    // The vector owns the ships, and the planet is only given raw pointers to them. They must
    // therefore leave the orbit before the vector ends.
    std::vector<std::unique_ptr<classStarShip>> ships;
    std::vector<int32_t> filled;
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        // Slots that already hold a ship are left alone, so the seeded ships stay in place. Only
        // the slots listed in filled are emptied again.
        if (planet->GetOrbitingShip(slot) == nullptr) {
            ships.push_back(std::make_unique<classStarShip>());
            planet->AddOrbitingShip(ships.back().get(), slot);
            filled.push_back(slot);
        }
    }
    ASSERT_EQ(planet->AreOrbitSlotsFull(), 1);
    // The planet was changed directly in the model, so the row has to be told. The update refills
    // the same row window, which is why the row pointer can still be used afterwards.
    ColonyList().UpdatePlanet(planet->GetId());
    EXPECT_EQ(row->GetColumnText(7), GameString("QuickProjectWnd", "StarportFull"));
    // One free slot is enough to change the text: nine of ten taken no longer counts as full.
    planet->ClearOrbitSlot(filled.front());
    ColonyList().UpdatePlanet(planet->GetId());
    EXPECT_EQ(row->GetColumnText(7), GameString("QuickProjectWnd", "BuildNothing"));
    for (int32_t slot : filled) {
        planet->ClearOrbitSlot(slot);
    }
}

} // namespace

namespace {
// The front end's campaign victory page, as the front end lends it: here a plain page.
struct CampaignPageFrontEnd : IFrontEndScreens {
    classEditFieldWin* CreateCampaignVictoryPage(MWin* parent) override {
        // The page is made as a child of the window that asks for it, and the pointer is kept so
        // that the tests can recognise the page later.
        made = new classEditFieldWin(parent);
        return made;
    }
    classEditFieldWin* made = nullptr;
};

// Opens the manager with a front end in place that can supply a campaign page. The front end must
// be installed first, because the manager asks for the page while it is being opened. Each test
// starts without changing the galaxy's campaign, so it can switch the campaign on and off itself.
class CivManagerCampaignTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        InstallFrontEndScreens(&frontEnd);
        ASSERT_NO_FATAL_FAILURE(OpenManager());
    }
    void TearDown() override {
        // The tests point the galaxy at a campaign object of their own, which is gone once the
        // test body has ended, even when an assertion ended it early. The pointer is therefore
        // cleared before the base fixture takes the game down.
        game->Galaxy().campaign = nullptr;
        InstallFrontEndScreens(nullptr);
        EmpireScreenTest::TearDown();
    }
    CampaignPageFrontEnd frontEnd;
};

// The victory tab shows the campaign's page while the galaxy holds a campaign, the ordinary page
// otherwise; the other tabs keep their pages.
TEST_F(CivManagerCampaignTest, TheVictoryTabShowsTheCampaignPageOnlyInACampaignGame) {
    ASSERT_NE(frontEnd.made, nullptr);
    EXPECT_EQ(manager->GetCampaignVictoryPage(), frontEnd.made);
    const char* victoryTab = "CivManager_Victory_Tab";
    EXPECT_EQ(Click(*manager, victoryTab), 1);
    // Kept as the reference for later: the same page object must come back when the campaign is
    // over, not a new one of the same type.
    classEditFieldWin* ordinary = manager->GetPropertyPage()->GetActivePage();
    EXPECT_NE(dynamic_cast<CCivManagerVictoryWnd*>(ordinary), nullptr);

    // Only the pointer is read: any non-null value stands for the running campaign.
    CCampaign campaign;
    game->Galaxy().campaign = &campaign;
    // The victory tab is already the current one, so this click must choose the page again instead
    // of stopping because the tab has not changed.
    EXPECT_EQ(Click(*manager, victoryTab), 1);
    EXPECT_EQ(manager->GetPropertyPage()->GetActivePage(), frontEnd.made);
    EXPECT_EQ(frontEnd.made->IsHiddenInTree(), 0);
    // Both pages belong to one tab, so the one not chosen has to be hidden; otherwise the two
    // would lie over each other.
    EXPECT_NE(ordinary->IsHiddenInTree(), 0);
    EXPECT_EQ(Click(*manager, "CivManager_Stats_Tab"), 1);
    EXPECT_EQ(manager->GetPropertyPage()->GetActivePage(), manager->GetPage(CCivManagerWnd::kStats));

    game->Galaxy().campaign = nullptr;
    EXPECT_EQ(Click(*manager, victoryTab), 1);
    EXPECT_EQ(manager->GetPropertyPage()->GetActivePage(), ordinary);
}

// Reopened on the victory tab after the galaxy gained or lost its campaign, the manager shows the
// page that fits the galaxy now, without a click on the tab.
TEST_F(CivManagerCampaignTest, ReopeningOnTheVictoryTabFollowsTheGalaxysCampaign) {
    ASSERT_NE(frontEnd.made, nullptr);
    EXPECT_EQ(Click(*manager, "CivManager_Victory_Tab"), 1);
    classEditFieldWin* ordinary = manager->GetPropertyPage()->GetActivePage();
    ASSERT_NE(dynamic_cast<CCivManagerVictoryWnd*>(ordinary), nullptr);

    CCampaign campaign;
    game->Galaxy().campaign = &campaign;
    // The campaign changed while the tab stayed the same. Only the hiding and showing gives the
    // manager an occasion to choose the page again, so the choice must be made on showing too.
    manager->Hide(0);
    manager->Show();
    EXPECT_EQ(manager->GetCurrentTab(), CCivManagerWnd::kVictory);
    EXPECT_EQ(manager->GetPropertyPage()->GetActivePage(), frontEnd.made);
    EXPECT_EQ(frontEnd.made->IsHiddenInTree(), 0);
    EXPECT_NE(ordinary->IsHiddenInTree(), 0);

    // The opposite direction: a manager left on the campaign page must return to the ordinary one,
    // and the campaign page must be hidden, once the galaxy has no campaign.
    game->Galaxy().campaign = nullptr;
    manager->Hide(0);
    manager->Show();
    EXPECT_EQ(manager->GetPropertyPage()->GetActivePage(), ordinary);
    EXPECT_NE(frontEnd.made->IsHiddenInTree(), 0);
}
} // namespace
