// Registration of the main screen's popup windows.
#include "MapView/MainWindows/MainScreenWindows.h"

#include "MapView/MainWindows/AchievementWnd.h"
#include "MapView/MainWindows/AlertWnd.h"
#include "MapView/MainWindows/GNNWnd.h"
#include "MapView/MainWindows/HeadlineWnd.h"
#include "MapView/MainWindows/TurnStartNews.h"
#include "Shell/ScreenCreation.h"

void RegisterMainScreenWindows() {
    RegisterScreenFactory("CAlertWnd", &CreateAlertWnd);
    RegisterScreenFactory("CAchievementWnd", &CreateAchievementWnd);
    RegisterScreenFactory("CHeadlineWnd", &CreateHeadlineWnd);
    RegisterScreenFactory("CGNNWnd", &CreateGNNWnd);
    RegisterTurnStartNews();
}
