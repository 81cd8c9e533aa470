// The end-of-game summary's frame: its layout, its pages and the tab buttons.
#include "Screens/Empire/SummaryWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "MapView/GameScreen.h"
#include "MapView/MainWindows/PopupLayout.h"
#include "Screens/Empire/SummaryEpicWnd.h"
#include "Screens/Empire/SummaryGraphWnd.h"
#include "Screens/Empire/SummaryOverviewWnd.h"
#include "Screens/Empire/SummaryTableWnd.h"
#include "Shell/PropertyPageWnd.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Holds the summary's eight pages in one property sheet and switches between them with tab
// buttons. LoadScreenLayout makes all the page objects at once, but a page's own layout is loaded
// only when Refresh first opens it. Each tab click runs SelectPage, which latches the button and
// lets Refresh put the page on show. One index ties everything together: the button table, m_pages
// and m_currentPage must all use the same page order.
constexpr const char* kSummaryTexts = "SummaryWnd";
struct SummaryTab {
    const char* button;
    const char* key;
};
// The position is the page index. The five table tabs must stay together and in the order of the
// table modes, since LoadScreenLayout stores each table at kSummary + mode.
constexpr SummaryTab kSummaryTabs[CSummaryWnd::kPages] = {
    {"Summary_Overview_Button", "OverviewBtn"}, {"Summary_Summary_Button", "SummaryBtn"},
    {"Summary_Technology_Button", "TechBtn"},   {"Summary_Military_Button", "MilitaryBtn"},
    {"Summary_Economy_Button", "EconomyBtn"},   {"Summary_Social_Button", "SocialBtn"},
    {"Summary_Timeline_Button", "TimelineBtn"}, {"Summary_Epic_Button", "EpicBtn"},
};
} // namespace

// The new window starts hidden, and its layout is not loaded until Show, Create or a pending tint
// asks for it.
classEditFieldWin* CreateSummaryWnd(MWin* parent) {
    return new CSummaryWnd(parent);
}

CSummaryWnd::CSummaryWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        // Registered before the layout is loaded, so that the package can make the sheet as a
        // CPropertyPageWnd, the type LoadScreenLayout casts to.
        controls->RegisterCustomType(kGameScreenPropertyPageType, &CPropertyPageWnd::CreateFromLayout, nullptr, nullptr,
                                     "PropertyPage");
    }
    SetName("SummaryWnd");
    Hide(0);
}

int32_t CSummaryWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CSummaryWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\SummaryWnd.dxpack", nullptr);
    FitWindowToBack(*this, "Summary_Screen_Back");
    m_clicks.Resolve(*this, {{"Summary_Done_Button", [this] { Hide(1); }}});
    for (int32_t i = 0; i < kPages; ++i) {
        // The index is captured by value because the handler runs long after the loop has ended.
        m_clicks.Add(*this, kSummaryTabs[i].button, [this, i] { SelectPage(i); });
    }
    SetFieldText(GetObjId("Summary_Title"), GameString(kSummaryTexts, "Title"));
    SetFieldText(GetObjId("Summary_Done_Button"), GameString(kSummaryTexts, "DoneBtn"));
    for (const SummaryTab& tab : kSummaryTabs) {
        SetFieldText(GetObjId(tab.button), GameString(kSummaryTexts, tab.key));
    }
    // Without the sheet no page is made; the buttons still get their texts, but Refresh then does
    // nothing.
    m_container = dynamic_cast<CPropertyPageWnd*>(FindByName("Summary_Propertie_Sheet"));
    if (m_container != nullptr) {
        m_container->Show();
        // Made and added in this order; stored by their tab.
        auto add = [&](classEditFieldWin* page, int32_t index) {
            page->SetOwner(this);
            page->Hide(0);
            m_container->AddPage(page);
            m_pages[static_cast<size_t>(index)] = page;
        };
        add(new CSummaryOverviewWnd(m_container), kOverview);
        add(new CSummaryGraphWnd(m_container), kTimeline);
        for (int32_t mode = 0; mode < CSummaryTableWnd::kModes; ++mode) {
            auto* table = new CSummaryTableWnd(m_container);
            table->SetTableMode(mode);
            add(table, kSummary + mode);
        }
        add(new CSummaryEpicWnd(m_container), kEpic);
    }
    for (const SummaryTab& tab : kSummaryTabs) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(tab.button)))) {
            button->SetPushMode(0);
        }
    }
}

// An index outside the tabs gives 0xFFFF and does not read past the table.
uint32_t CSummaryWnd::TabButtonId(int32_t index) const {
    return index >= 0 && index < kPages ? GetObjId(kSummaryTabs[index].button) : 0xFFFFu;
}

classEditFieldWin* CSummaryWnd::GetPage(int32_t index) const {
    return index >= 0 && index < kPages ? m_pages[static_cast<size_t>(index)] : nullptr;
}

// Clicking the current tab again leaves the latches alone but still refreshes the page. An index
// out of range changes nothing.
void CSummaryWnd::SelectPage(int32_t index) {
    if (index < 0 || index >= kPages) {
        return;
    }
    if (index != m_currentPage) {
        m_currentPage = index;
        for (int32_t i = 0; i < kPages; ++i) {
            if (auto* button = dynamic_cast<PushButtonWin*>(GetField(TabButtonId(i)))) {
                button->SetLatched(i == index ? 1 : 0);
            }
        }
    }
    Refresh();
}

void CSummaryWnd::Refresh() {
    if ((GetFlags() & wflag::Hidden) != 0 || IsHiddenInTree() != 0 || m_container == nullptr) {
        return;
    }
    // The sheet is emptied first, so if the index has no page nothing stays on show.
    m_container->SetActivePage(nullptr);
    classEditFieldWin* page = GetPage(m_currentPage);
    if (page == nullptr) {
        return;
    }
    if (page->IsCreated() == 0) {
        page->Create();
        // A page's controls are made with its layout, after the frame's tint: they take it now.
        if (const classCivilization* civ = GameView::Player()) {
            page->SetTint(civ->interfaceColor | 0xFF000000u);
        }
        // Only the timeline is filled here on its first opening, before it becomes the active
        // page.
        if (m_currentPage == kTimeline) {
            page->Refresh();
        }
    }
    // Showing the page refreshes it from the model.
    m_container->SetActivePage(page);
}

// The order matters: Refresh returns at once while the window is hidden, so the page can be
// selected only after the base Show. Each showing starts on the overview, whichever tab was open
// before.
void CSummaryWnd::Show() {
    Create();
    classEditFieldWin::Show();
    SelectPage(kOverview);
}

// A second call returns 0 and does nothing. Otherwise the overview page is hidden too, and the
// base class's result is handed back.
int32_t CSummaryWnd::Hide(int32_t alsoParent) {
    if ((GetFlags() & wflag::Hidden) != 0) {
        return 0;
    }
    const int32_t result = classEditFieldWin::Hide(alsoParent);
    if (classEditFieldWin* overview = GetPage(kOverview)) {
        overview->Hide(0);
    }
    return result;
}

// Create comes first so that the controls exist to take the colour. The pending mark is cleared
// even when there is no player civilization to take a colour from.
void CSummaryWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->interfaceColor | 0xFF000000u);
    }
    SetTintPending(0);
}

int32_t CSummaryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        // The handlers added in LoadScreenLayout do the work. A click returns 0 here, while the
        // timeline page returns 1 for its own.
        m_clicks.Dispatch(code);
        return 0;
    }
    return StopsAtScreen(kind) ? 1 : 0;
}
