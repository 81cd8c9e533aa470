// The domestic policy screen's frame: its layout, its tab buttons and its pages.
#include "Screens/Empire/DomesticWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "MapView/GameScreen.h"
#include "Screens/Empire/DomesticEspionageWnd.h"
#include "Screens/Empire/DomesticLeaseAndMaintWnd.h"
#include "Screens/Empire/DomesticTradeWnd.h"
#include "Screens/Empire/EconomicWnd.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PropertyPageWnd.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Frames the domestic screen: one property page holds four child pages, and the tab buttons choose
// which is active. Create loads the layout, binds the buttons and builds the pages once. From then
// on m_tab is the shared state: SelectTab changes it and the button latches, and Refresh activates
// the matching page. Showing the hidden screen marks its tint as pending, and ApplyTint recolours
// the pages and returns to the economy tab. Button names, captions and pages are all indexed by
// the same tab number, so their orders must agree.
constexpr const char* kDomesticTexts = "DomesticWnd";
constexpr std::array<const char*, CDomesticWnd::kTabCount> kDomesticTabs = {
    "Domestic_Economic_Tab", "Domestic_Trade_Tab", "Domestic_Espionage_Tab", "Domestic_Lease_Tab"};
constexpr std::array<const char*, CDomesticWnd::kTabCount> kDomesticTabTexts = {"Economy", "Trade", "Espionage",
                                                                                "Leases"};
} // namespace

CDomesticWnd::CDomesticWnd(MWin* parent) : classEditFieldWin(parent) {
    // The property page type has to be known before the layout loads. Otherwise "Domestic_Window"
    // would not be found as a property page, and no pages would be built.
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kGameScreenPropertyPageType, &CPropertyPageWnd::CreateFromLayout, nullptr, nullptr,
                                     "PropertyPage");
    }
    SetName("DomesticWnd");
    Hide(0);
}

int32_t CDomesticWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CDomesticWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set first, so that the pages and click handlers are made only once.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\DomesticWnd.dxpack", "Domestic_Window_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtBack});
    // The economic page is left through Close rather than Hide, because Close also compares the
    // budget with the one at opening. The panel mode is reset last, after the pages are put away.
    m_clicks.Resolve(*this, {{"Domestic_Done_Button", [this] {
                                  Hide(0);
                                  if (m_economic != nullptr) {
                                      m_economic->Close();
                                  }
                                  if (classEditFieldWin* trade = GetPage(kTrade)) {
                                      trade->Hide(0);
                                  }
                                  if (CGameScreen* screen = GetGameScreen()) {
                                      screen->UpdateAgentButton();
                                      screen->SetPanelMode(panelmode::None, false);
                                  }
                              }}});
    for (int32_t tab = 0; tab < kTabCount; ++tab) {
        // The tab number is captured by value, since the loop variable is gone when the click
        // arrives.
        m_clicks.Add(*this, kDomesticTabs[static_cast<size_t>(tab)], [this, tab] {
            const classGalaxy* galaxy = GameView::Galaxy();
            // With espionage switched off in the galaxy, the click shows a message and returns
            // before SelectTab, so the current page stays.
            if (tab == kEspionage && galaxy != nullptr && galaxy->IsEspionageDisabled() != 0) {
                ShowMessageBox(nullptr, 0, GameString("PlaceAgentWnd", "EspionageDisabled"), nullptr, nullptr);
                // The button keeps the latch of the tab shown.
                for (int32_t i = 0; i < kTabCount; ++i) {
                    if (PushButtonWin* button = GetTabButton(i)) {
                        button->SetLatched(i == m_tab ? 1 : 0);
                    }
                }
                return;
            }
            SelectTab(tab);
        });
    }
    SetFieldText(GetObjId("Domestic_Done_Button"), GameString(kDomesticTexts, "DoneBtn"));
    SetFieldText(GetObjId("Domestic_Title"), GameString(kDomesticTexts, "Title"));
    for (int32_t tab = 0; tab < kTabCount; ++tab) {
        SetFieldText(GetObjId(kDomesticTabs[static_cast<size_t>(tab)]),
                     GameString(kDomesticTexts, kDomesticTabTexts[static_cast<size_t>(tab)]));
        if (PushButtonWin* button = GetTabButton(tab)) {
            button->SetPushMode(0);
            button->SetLatched(tab == m_tab ? 1 : 0);
        }
    }
    m_pages = dynamic_cast<CPropertyPageWnd*>(FindByName("Domestic_Window"));
    // Without the property page the tab pages stay null, and Refresh returns early on the same
    // test.
    if (m_pages == nullptr) {
        return;
    }
    m_pages->Show();
    // Each page is made under the property page, given this screen as owner, added, created and
    // then hidden, so that none shows before Refresh activates it. The economic page is also kept
    // under its own type, because Done needs its Close.
    m_economic = new CEconomicWnd(m_pages);
    m_economic->SetOwner(this);
    m_pages->AddPage(m_economic);
    m_economic->Create();
    m_economic->Close();
    m_tabPages[kEconomy] = m_economic;
    auto* trade = new CDomesticTradeWnd(m_pages);
    trade->SetOwner(this);
    m_pages->AddPage(trade);
    trade->Create();
    trade->Hide(0);
    m_tabPages[kTrade] = trade;
    auto* espionage = new CDomesticEspionageWnd(m_pages);
    espionage->SetOwner(this);
    m_pages->AddPage(espionage);
    espionage->Create();
    espionage->Hide(0);
    m_tabPages[kEspionage] = espionage;
    auto* leases = new CDomesticLeaseAndMaintWnd(m_pages);
    leases->SetOwner(this);
    m_pages->AddPage(leases);
    leases->Create();
    leases->Hide(0);
    m_tabPages[kLeases] = leases;
}

PushButtonWin* CDomesticWnd::GetTabButton(int32_t tab) const {
    // Tab numbers outside 0 to 3 give null, which also keeps kTabCount and the -1 used by
    // ApplyTint from indexing the name table.
    if (tab < 0 || tab >= kTabCount) {
        return nullptr;
    }
    return dynamic_cast<PushButtonWin*>(GetField(GetObjId(kDomesticTabs[static_cast<size_t>(tab)])));
}

classEditFieldWin* CDomesticWnd::GetPage(int32_t tab) const {
    return tab >= 0 && tab < kTabCount ? m_tabPages[static_cast<size_t>(tab)] : nullptr;
}

void CDomesticWnd::SelectTab(int32_t tab) {
    // The latches are touched only when the tab changes, but Refresh runs either way, so choosing
    // the current tab again still renews its page.
    if (tab != m_tab) {
        m_tab = tab;
        for (int32_t i = 0; i < kTabCount; ++i) {
            if (PushButtonWin* button = GetTabButton(i)) {
                button->SetLatched(i == tab ? 1 : 0);
            }
        }
    }
    Refresh();
}

void CDomesticWnd::Show() {
    // Every opening recolours the screen, which starts it on the economic page with the sliders
    // read again from the budget.
    if ((GetFlags() & wflag::Hidden) != 0) {
        SetTintPending(1);
    }
    classEditFieldWin::Show();
    const CGameScreen* screen = GetGameScreen();
    const classGalaxy* galaxy = GameView::Galaxy();
    // Comes after the base Show, so that the espionage tab has the last word over the starting
    // tab. The galaxy's switch is tested here too, but without the message that a click brings.
    if (screen != nullptr && screen->GetPanelMode() == panelmode::Espionage &&
        (galaxy == nullptr || galaxy->IsEspionageDisabled() == 0)) {
        SelectTab(kEspionage);
    }
}

void CDomesticWnd::Refresh() {
    if (IsHiddenInTree() != 0 || m_pages == nullptr) {
        return;
    }
    // The active page is cleared first, so that setting the same page again still counts as a
    // change of page.
    m_pages->SetActivePage(nullptr);
    if (classEditFieldWin* page = GetPage(m_tab)) {
        m_pages->SetActivePage(page);
    }
}

void CDomesticWnd::ApplyTint() {
    if (GetParent() == nullptr) {
        return;
    }
    // The pages exist only after Create, and the loop below would otherwise find nulls.
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
    }
    for (classEditFieldWin* page : m_tabPages) {
        if (page != nullptr) {
            // The pages are tinted before a tab is selected, so the economy page has its slider
            // positions and locks reset by the time it is shown.
            page->SetTintPending(1);
            page->ApplyTint();
        }
    }
    // Force the latches even when the economy tab was selected already.
    m_tab = -1;
    SelectTab(kEconomy);
    classEditFieldWin::ApplyTint();
}

int32_t CDomesticWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    // The click sound is played before the handler runs, for any button on the screen, and only
    // while there is a galaxy.
    if (EventKind(code) == wevent::ButtonClicked) {
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(2);
        }
    }
    return m_clicks.AnswerDialog(code);
}
