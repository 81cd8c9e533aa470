// The report screens' registration with the shell.
#include "Screens/Empire/ReportScreens.h"

#include "Screens/Empire/GraphContextWnd.h"
#include "Screens/Empire/MainGraphWnd.h"
#include "Screens/Empire/QuarterlyWnd.h"
#include "Screens/Empire/RandomEventWnd.h"
#include "Screens/Empire/SummaryWnd.h"
#include "Shell/ContextPages.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"

namespace {
classEditFieldWin* MakeGraphContextPage(MWin* host) {
    auto* panel = new CGraphContextWnd(host);
    // Its first showing lays it out in the player's colour and draws the first statistic.
    panel->SetTintPending(1);
    return panel;
}
void ShowGraphContextPage(classEditFieldWin* page, XRObject* /*object*/) {
    if (page->IsCreated() != 0) {
        page->Refresh();
    }
}
} // namespace

void RegisterReportScreens() {
    RegisterContextPage(CGraphContextWnd::kContextMode, "GraphContextWnd", &MakeGraphContextPage,
                        &ShowGraphContextPage);
    SetEmpireGameBegunHandler(&ResetGraphContextPanel);
    RegisterScreenFactory("CQuarterlyWnd", &CreateQuarterlyWnd);
    RegisterScreenFactory("CRandomEventWnd", &CreateRandomEventWnd);
    RegisterScreenFactory("CSummaryWnd", &CreateSummaryWnd);
    RegisterScreenFactory("CMainGraphWnd", &CreateMainGraphWnd);
}

void RefreshReportGraphs() {
    // A new turn: the side panel builds each statistic again.
    ResetGraphContextPanel();
    // The statistics screen, while it shows, reads the turn just recorded.
    if (classEditFieldWin* screen = FindCreatedScreen("CMainGraphWnd");
        screen != nullptr && screen->IsCreated() != 0 && screen->IsHiddenInTree() == 0) {
        screen->Refresh();
    }
}
