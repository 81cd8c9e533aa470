// Registration of the main screen's popup windows and its plain side panel.
#include "MapView/MainWindows/MainScreenWindows.h"

#include "MapView/MainWindows/AchievementWnd.h"
#include "MapView/MainWindows/AlertWnd.h"
#include "MapView/MainWindows/BrowseWnd.h"
#include "MapView/MainWindows/ContextWnd.h"
#include "MapView/MainWindows/GNNWnd.h"
#include "MapView/MainWindows/HeadlineWnd.h"
#include "MapView/MainWindows/TurnStartNews.h"
#include "Shell/ScreenCreation.h"

// Ties five window names to the functions that build them, then installs the turn hooks and adds
// the plain context page. The names are lookup keys: the news pass asks for "CGNNWnd" by that
// exact string and does without a news window when none is found.
void RegisterMainScreenWindows() {
    RegisterScreenFactory("CAlertWnd", &CreateAlertWnd);
    RegisterScreenFactory("CAchievementWnd", &CreateAchievementWnd);
    RegisterScreenFactory("CHeadlineWnd", &CreateHeadlineWnd);
    RegisterScreenFactory("CGNNWnd", &CreateGNNWnd);
    RegisterScreenFactory("CBrowseWnd", &CreateBrowseWnd);
    RegisterTurnStartNews();
    RegisterPlainContextPage();
}
