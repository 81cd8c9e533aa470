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
