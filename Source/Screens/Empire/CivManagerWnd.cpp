// The civilization manager's frame: its layout, its pages and the tab buttons.
#include "Screens/Empire/CivManagerWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "Screens/Empire/CivManagerEventWnd.h"
#include "Screens/Empire/CivManagerGovernmentWnd.h"
#include "Screens/Empire/CivManagerGovernorWnd.h"
#include "Screens/Empire/CivManagerGraphsWnd.h"
#include "Screens/Empire/CivManagerListWnd.h"
#include "Screens/Empire/CivManagerStatsWnd.h"
#include "Screens/Empire/CivManagerVictoryWnd.h"
#include "Shell/FrontEndLink.h"
#include "Shell/PropertyPageWnd.h"
#include "Shell/ScreenCreation.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Builds the civilization manager's frame and switches between its pages. LoadScreenLayout runs
// once, binds the buttons and creates the pages inside the property sheet; from then on SelectTab
// is the way a tab changes, latching its button and activating its page. GetPage decides which
// window stands for a tab, since the victory tab has a second page for campaigns. Refresh and
// ApplyTint go through the same two methods, so the button, the active page and m_currentTab stay
// in step. The rally key depends on m_currentTab and acts only on the details tab.
constexpr const char* kCivManagerTexts = "CivManagerWnd";
// The tab buttons, in tab order.
constexpr std::array<const char*, CCivManagerWnd::kTabCount> kCivManagerTabs = {
    "CivManager_Details_Tab",  "CivManager_Graphs_Tab", "CivManager_Government_Tab", "CivManager_Victory_Tab",
    "CivManager_Govenors_Tab", "CivManager_Stats_Tab",  "CivManager_Events_Tab"};

// A latched button also loses its push mode, and releasing it restores that mode. Null is accepted
// because GetTabButton can return it and SelectTab passes the result on.
void LatchCivManagerButton(PushButtonWin* button, bool on) {
    if (button != nullptr) {
        button->SetLatched(on ? 1 : 0);
        button->SetPushMode(on ? 0 : 1);
    }
}

// The manager's key (command 0x1000000, "T"): on the colony list, the rally point window for the
// selected colony's planet.
void CivManagerRallyKeyCallback(MWin* window, int32_t command, intptr_t pressed) {
    // The callback receives a plain window, so the cast filters out others. Only pressed == 1
    // acts; any other value for the key is ignored.
    auto* manager = dynamic_cast<CCivManagerWnd*>(window);
    if (manager == nullptr || pressed != 1 || command != CCivManagerWnd::kRallyKeyCommand ||
        manager->GetCurrentTab() != CCivManagerWnd::kDetails) {
        return;
    }
    if (auto* list = dynamic_cast<CCivManagerListWnd*>(manager->GetPage(CCivManagerWnd::kDetails))) {
        if (const classPlanet* planet = list->GetSelectedPlanet()) {
            // The list hands out a const planet, so the planet is looked up again by its id for
            // the window to work on.
            GameScreenShell().ShowRallyPointWindow(GameActions::Planet(planet->GetId()));
        }
    }
}
} // namespace

// Registers by class name the same callback that the constructor puts in the key map, so both
// routes apply the same checks.
void RegisterCivManagerKeys() {
    RegisterScreenKeyCallback("CCivManagerWnd", &CivManagerRallyKeyCallback);
}

CCivManagerWnd::CCivManagerWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        // Must happen before the layout is loaded: LoadScreenLayout expects the sheet in the
        // package to be a CPropertyPageWnd and creates no pages if the cast fails.
        controls->RegisterCustomType(kGameScreenPropertyPageType, &CPropertyPageWnd::CreateFromLayout, nullptr, nullptr,
                                     "PropertyPage");
    }
    SetName("CivManagerWnd");
    SetKeyMap("CivManagerKeyCallback", CivManagerKeyBindings(), &CivManagerRallyKeyCallback);
    Hide(0);
}

// ApplyTint calls this each time it has work to do, so a window that already exists has to return
// early.
int32_t CCivManagerWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CCivManagerWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivManagerWnd.dxpack", "CivManager_Screen_Background",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    m_clicks.Resolve(*this, {{"CivManager_Button_Place", [] {
                                  if (CGameScreen* screen = GetGameScreen()) {
                                      screen->SetPanelMode(panelmode::None, false);
                                  }
                              }}});
    for (int32_t tab = 0; tab < kTabCount; ++tab) {
        // The tab number is captured by value, so each button keeps its own. The page is selected
        // before the refresh so that the refresh meets the new page. m_pages is still to be set at
        // this point and is read only when the button is clicked.
        m_clicks.Add(*this, kCivManagerTabs[static_cast<size_t>(tab)], [this, tab] {
            SelectTab(tab);
            if (m_pages != nullptr) {
                m_pages->Refresh();
            }
        });
    }
    const char* const texts[][2] = {
        {"CivManager_Button_Place", "Done"},
        {"CivManager_Header_Back_Title", "Title"},
        {"CivManager_Screen_Discription_Title", "Description"},
        {"CivManager_Government_Title", "GovEthics"},
        {"CivManager_Graphs_Title", "GraphsTimeline"},
        {"CivManager_Details_Title", "PlanetDetails"},
        {"CivManager_Events_Tab_Title", "EventTab"},
        {"CivManager_Victory_Title", "VictoryStatus"},
        {"CivManager_Govenors_Title", "Governors"},
        {"CivManager_Stats_Title", "StatsAndGraphs"},
    };
    for (const auto& row : texts) {
        SetFieldText(GetObjId(row[0]), GameString(kCivManagerTexts, row[1]));
    }
    m_pages = dynamic_cast<CPropertyPageWnd*>(FindByName("CivManager_Propertie_Sheet"));
    // Without the sheet the tabs have no pages, but SelectTab can still latch their buttons.
    if (m_pages == nullptr) {
        return;
    }
    m_pages->Show();
    AddPage(new CCivManagerListWnd(m_pages), kDetails);
    AddPage(new CCivManagerGraphsWnd(m_pages), kGraphs);
    AddPage(new CCivManagerVictoryWnd(m_pages), kVictory);
    // Does the steps of AddPage by hand, because AddPage would replace the ordinary page stored
    // for kVictory. Both pages are kept, and GetPage picks one.
    if (classEditFieldWin* campaignPage = FrontEndScreens().CreateCampaignVictoryPage(m_pages)) {
        campaignPage->Hide(0);
        m_pages->AddPage(campaignPage);
        campaignPage->Create();
        m_campaignVictory = campaignPage;
    }
    AddPage(new CCivManagerGovernmentWnd(m_pages), kGovernment);
    AddPage(new CCivManagerGovernorWnd(m_pages), kGovernors);
    AddPage(new CCivManagerStatsWnd(m_pages), kStats);
    AddPage(new CCivManagerEventWnd(m_pages), kEvents);
}

// Needs a sheet and a tab from 0 to kTabCount - 1, as neither is checked here. The page is hidden
// first, so adding it does not depend on its being the active one.
void CCivManagerWnd::AddPage(classEditFieldWin* page, int32_t tab) {
    page->Hide(0);
    m_pages->AddPage(page);
    page->Create();
    m_tabPages[static_cast<size_t>(tab)] = page;
}

PushButtonWin* CCivManagerWnd::GetTabButton(int32_t tab) const {
    if (tab < 0 || tab >= kTabCount) {
        return nullptr;
    }
    return dynamic_cast<PushButtonWin*>(GetField(GetObjId(kCivManagerTabs[static_cast<size_t>(tab)])));
}

classEditFieldWin* CCivManagerWnd::GetPage(int32_t tab) const {
    // Asked anew at each call, so the answer follows the galaxy: the campaign page while a
    // campaign is set, the ordinary page otherwise.
    if (tab == kVictory && m_campaignVictory != nullptr) {
        const classGalaxy* galaxy = GameView::Galaxy();
        if (galaxy != nullptr && galaxy->campaign != nullptr) {
            return m_campaignVictory;
        }
    }
    return tab >= 0 && tab < kTabCount ? m_tabPages[static_cast<size_t>(tab)] : nullptr;
}

void CCivManagerWnd::Show() {
    classEditFieldWin::Show();
    // Before creation there is nothing to fill, so the refresh is left out.
    if (IsCreated() != 0) {
        Refresh();
    }
}

void CCivManagerWnd::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kTabCount) {
        return;
    }
    // The old button is released before the new one is latched. In the reverse order, choosing the
    // current tab again would leave its button released.
    LatchCivManagerButton(m_latched, false);
    m_latched = GetTabButton(tab);
    LatchCivManagerButton(m_latched, true);
    if (tab == kStats) {
        if (auto* stats = dynamic_cast<CCivManagerStatsWnd*>(GetPage(kStats))) {
            // The player is passed anew at every selection, while the civilization chosen for
            // comparison is read back and kept.
            stats->SetCivilizations(GameView::Player(), stats->GetComparedCivilization());
        }
    }
    if (m_pages != nullptr) {
        // A tab without a page leaves the shown page as it is.
        if (classEditFieldWin* page = GetPage(tab)) {
            m_pages->SetActivePage(page);
        }
    }
    // Recorded even when the tab has no page, so Refresh does not take the tab as unchosen.
    m_currentTab = tab;
}

void CCivManagerWnd::Refresh() {
    if (m_refreshSuppressed) {
        return;
    }
    // -1 means that no tab has been chosen yet; the first refresh then opens the government page.
    if (m_currentTab == -1) {
        SelectTab(kGovernment);
    }
    if (m_pages != nullptr) {
        // The galaxy may have gained or lost its campaign since the victory tab was chosen.
        if (m_currentTab == kVictory) {
            classEditFieldWin* victory = GetPage(kVictory);
            if (victory != nullptr && m_pages->GetActivePage() != victory) {
                m_pages->SetActivePage(victory);
            }
        }
        m_pages->Refresh();
    }
}

void CCivManagerWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The pages must exist before they can be tinted.
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
    }
    // The events page is not in this list. For kVictory only the page that GetPage currently picks
    // is tinted.
    for (int32_t tab : {kDetails, kGovernment, kGovernors, kStats, kVictory, kGraphs}) {
        if (classEditFieldWin* page = GetPage(tab)) {
            // Set first, because a page such as the victory page returns from ApplyTint at once
            // when no tint is pending.
            page->SetTintPending(1);
            page->ApplyTint();
        }
    }
    // Tinting also puts the manager back on the government tab, whichever tab was open.
    SelectTab(kGovernment);
    // Cleared last, so later calls return at the top until a tint is requested again. The victory
    // page, by contrast, leaves its own flag set.
    SetTintPending(0);
}

int32_t CCivManagerWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        // The tab buttons and the Done button all arrive here, through the handlers bound in
        // LoadScreenLayout.
        m_clicks.Dispatch(code);
        return 1;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    (void)sender;
    (void)p1;
    (void)p2;
    return 0;
}
