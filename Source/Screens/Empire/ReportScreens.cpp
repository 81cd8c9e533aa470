// The report screens' registration with the shell.
#include "Screens/Empire/ReportScreens.h"

#include "Screens/Empire/MainGraphWnd.h"
#include "Screens/Empire/QuarterlyWnd.h"
#include "Screens/Empire/RandomEventWnd.h"
#include "Screens/Empire/SummaryWnd.h"
#include "Shell/ScreenCreation.h"

void RegisterReportScreens() {
    RegisterScreenFactory("CQuarterlyWnd", &CreateQuarterlyWnd);
    RegisterScreenFactory("CRandomEventWnd", &CreateRandomEventWnd);
    RegisterScreenFactory("CSummaryWnd", &CreateSummaryWnd);
    RegisterScreenFactory("CMainGraphWnd", &CreateMainGraphWnd);
}

void RefreshReportGraphs() {
    // The statistics screen, while it shows, reads the turn just recorded.
    if (classEditFieldWin* screen = FindCreatedScreen("CMainGraphWnd");
        screen != nullptr && screen->IsCreated() != 0 && screen->IsHiddenInTree() == 0) {
        screen->Refresh();
    }
}
