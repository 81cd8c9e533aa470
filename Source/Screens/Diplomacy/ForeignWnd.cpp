// The foreign affairs screen's frame: its layout, its pages, the tab buttons and the chosen
// civilization carried from page to page.
#include "Screens/Diplomacy/ForeignWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"
#include "MapView/GameScreen.h"
#include "Screens/Diplomacy/ForeignDavudiVizuzidWnd.h"
#include "Screens/Diplomacy/ForeignRelationsWnd.h"
#include "Screens/Diplomacy/ForeignReportWnd.h"
#include "Screens/Diplomacy/ForeignStatsWnd.h"
#include "Screens/Diplomacy/ForeignTreatiesWnd.h"
#include "Screens/Diplomacy/MinorRaceWnd.h"
#include "Shell/PlayerTint.h"
#include "Shell/PropertyPageWnd.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Runs the foreign affairs screen: its tab buttons, the page behind each tab and the chosen
// civilization the pages share. LoadScreenLayout builds the frame and the page objects once, and
// SelectTab sets the buttons and leaves the rest to Refresh. Refresh is where a page is created on
// its first visit, given m_chosen and made active. Choices flow back as events: a page reports a
// new one to OnEvent, which stores it for the next page.
constexpr const char* kForeignTexts = "ForeignWnd";
// The entries follow the order of the Tab enum, as do the texts below: index 4, kCouncil, is
// Foreign_United_Tab with the text DavudiVizuzid.
constexpr std::array<const char*, CForeignWnd::kTabCount> kForeignTabs = {
    "Foreign_Relations_Tab", "Foreign_Treaties_Tab", "Foreign_Stats_Tab",
    "Foreign_Report_Tab",    "Foreign_United_Tab",   "Foreign_Minor_Tab"};
constexpr std::array<const char*, CForeignWnd::kTabCount> kForeignTabTexts = {
    "Relations", "Treaties", "Stats", "Report", "DavudiVizuzid", "MinorRaces"};
} // namespace

CForeignWnd::CForeignWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        // The property page type has to be known before LoadScreenLayout reads the package, which
        // holds the sheet that the pages go into.
        controls->RegisterCustomType(kGameScreenPropertyPageType, &CPropertyPageWnd::CreateFromLayout, nullptr, nullptr,
                                     "PropertyPage");
    }
    SetName("ForeignWnd");
    Hide(0);
}

int32_t CForeignWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CForeignWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ForeignWnd.dxpack", "Foreign_Window_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    SetFieldText(GetObjId("Foreign_Done_Button"), GameString(kForeignTexts, "DoneBtn"));
    SetFieldTextByName("Foreign_Screen_Title", GameString(kForeignTexts, "ScreenTitle"));
    for (int32_t tab = 0; tab < kTabCount; ++tab) {
        SetFieldText(GetObjId(kForeignTabs[static_cast<size_t>(tab)]),
                     GameString(kForeignTexts, kForeignTabTexts[static_cast<size_t>(tab)]));
        if (PushButtonWin* button = GetTabButton(tab)) {
            button->SetPushMode(0);
        }
    }
    m_pages = dynamic_cast<CPropertyPageWnd*>(FindByName("Foreign_Diologue_Propertie_Sheet"));
    // Without a property sheet no pages are made: GetPage then gives null for each tab, and
    // Refresh stops before it looks for a page.
    if (m_pages == nullptr) {
        return;
    }
    m_pages->Show();
    // The second argument decides which tab a page belongs to, so the order of these calls is free
    // to differ from the Tab order, as it does for kTreaties.
    AddPage(new CForeignRelationsWnd(m_pages), kRelations);
    AddPage(new CForeignStatsWnd(m_pages), kStats);
    AddPage(new CForeignReportWnd(m_pages), kReport);
    AddPage(new CForeignTreatiesWnd(m_pages), kTreaties);
    AddPage(new CForeignDavudiVizuzidWnd(m_pages), kCouncil);
    AddPage(new CMinorRaceWnd(m_pages), kMinorRaces);
}

void CForeignWnd::AddPage(classEditFieldWin* page, int32_t tab) {
    // The page sends its NotifyOwner events to its owner, so this line is what brings a choice
    // made there to OnEvent here.
    page->SetOwner(this);
    page->Hide(0);
    m_pages->AddPage(page);
    m_tabPages[static_cast<size_t>(tab)] = page;
}

PushButtonWin* CForeignWnd::GetTabButton(int32_t tab) const {
    if (tab < 0 || tab >= kTabCount) {
        return nullptr;
    }
    return dynamic_cast<PushButtonWin*>(GetField(GetObjId(kForeignTabs[static_cast<size_t>(tab)])));
}

classEditFieldWin* CForeignWnd::GetPage(int32_t tab) const {
    return tab >= 0 && tab < kTabCount ? m_tabPages[static_cast<size_t>(tab)] : nullptr;
}

void CForeignWnd::Show() {
    classEditFieldWin::Show();
    if (IsCreated() != 0) {
        // -1 means that no tab was chosen yet, so the first showing opens the relations page and
        // later ones come back to the last tab.
        if (m_currentTab == -1) {
            SelectTab(kRelations);
        } else {
            Refresh();
        }
    }
}

void CForeignWnd::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kTabCount) {
        return;
    }
    if (tab != m_currentTab) {
        m_currentTab = tab;
        for (int32_t i = 0; i < kTabCount; ++i) {
            if (PushButtonWin* button = GetTabButton(i)) {
                button->SetLatched(i == tab ? 1 : 0);
            }
        }
    }
    // The refresh runs for the current tab as well, so clicking it again brings its page up to
    // date.
    Refresh();
}

void CForeignWnd::Refresh() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* human = GameView::Player();
    // With no player the minor races count as met, and just a missing page disables the tab.
    const bool minorMet = human == nullptr || human->HasMetMinorRace();
    SetFieldDisabled(GetObjId("Foreign_Minor_Tab"), GetPage(kMinorRaces) == nullptr || !minorMet ? 1 : 0, 1);
    const bool campaign = galaxy != nullptr && galaxy->campaign != nullptr;
    SetFieldDisabled(GetObjId("Foreign_United_Tab"), GetPage(kCouncil) == nullptr || campaign ? 1 : 0, 1);

    // A chosen civilization that died gives way to the first living major one (met or not).
    const classCivilization* chosen = m_chosen >= 0 && m_chosen < kMaxCivs ? GameView::Civ(m_chosen) : nullptr;
    if (!IsLiving(chosen)) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = GameView::Civ(slot);
            if (slot != g_currentPlayer && IsLiving(civ) && civ->civType == 4) {
                m_chosen = slot;
                break;
            }
        }
    }
    if (m_pages == nullptr) {
        return;
    }
    // No page is active while the new one is created and given its civilization; it becomes active
    // once it is ready.
    m_pages->SetActivePage(nullptr);
    classEditFieldWin* page = GetPage(m_currentTab);
    if (page == nullptr) {
        return;
    }
    if (page->IsCreated() == 0) {
        page->Create();
    }
    // The minor race page matches none of these types and keeps its own selection. The treaty page
    // can refuse m_chosen, say for a civilization not met, and then stays with its own choice.
    if (auto* relations = dynamic_cast<CForeignRelationsWnd*>(page)) {
        relations->ChooseCivilization(m_chosen);
    } else if (auto* treaties = dynamic_cast<CForeignTreatiesWnd*>(page)) {
        treaties->ChooseCivilization(m_chosen);
    } else if (auto* stats = dynamic_cast<CForeignStatsWnd*>(page)) {
        stats->SetChosenCivilization(m_chosen);
    } else if (auto* report = dynamic_cast<CForeignReportWnd*>(page)) {
        report->SetChosenCivilization(m_chosen);
    } else if (auto* council = dynamic_cast<CForeignDavudiVizuzidWnd*>(page)) {
        council->SetChosenCivilization(m_chosen);
    }
    m_pages->SetActivePage(page);
}

void CForeignWnd::ApplyTint() {
    if (!TintInPlayerColour(*this)) {
        return;
    }
    for (classEditFieldWin* page : m_tabPages) {
        if (page != nullptr) {
            // Each page is marked and tinted here at once, including those that are not on show.
            page->SetTintPending(1);
            page->ApplyTint();
        }
    }
    SetTintPending(0);
    SelectTab(kRelations);
}

int32_t CForeignWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == kEventChosenCivilization) {
        // The slot is just stored: a Refresh here would call ChooseCivilization on the treaty
        // page, which reports the slot again, and the two would go round without end.
        m_chosen = static_cast<int32_t>(p1);
        return 1;
    }
    if (kind == wevent::ButtonClicked) {
        const uint32_t id = code & 0xFFFFu;
        if (id == (GetObjId("Foreign_Done_Button") & 0xFFFFu)) {
            if (const classGalaxy* galaxy = GameView::Galaxy()) {
                galaxy->PlayAlignmentClick(4);
            }
            if (CGameScreen* screen = GetGameScreen()) {
                screen->SetPanelMode(panelmode::None, false);
            }
            return 1;
        }
        for (int32_t tab = 0; tab < kTabCount; ++tab) {
            if (id == (GetObjId(kForeignTabs[static_cast<size_t>(tab)]) & 0xFFFFu)) {
                SelectTab(tab);
                return 1;
            }
        }
        return 1;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    (void)sender;
    (void)p2;
    return 0;
}
