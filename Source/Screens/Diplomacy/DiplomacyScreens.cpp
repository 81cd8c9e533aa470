// The diplomacy family's registration with the shell.
#include "Screens/Diplomacy/DiplomacyScreens.h"

#include "Screens/Diplomacy/AlienMsgWnd.h"
#include "Screens/Diplomacy/DavudiVizuzidWnd.h"
#include "Screens/Diplomacy/ForeignWnd.h"
#include "Screens/Diplomacy/RaceLegendWnd.h"
#include "Screens/Diplomacy/TradeWnd.h"
#include "Shell/ScreenCreation.h"

namespace {
// Each factory builds one window with new and returns it as a base class pointer, leaving the
// caller to own it. RegisterDiplomacyScreens stores the factories under class names, so
// registering constructs no window; one is built only when its factory is called.
classEditFieldWin* MakeTradeScreen(MWin* parent) {
    return new CTradeWnd(parent);
}
classEditFieldWin* MakeAlienMessageWindow(MWin* parent) {
    return new CAlienMsgWnd(parent);
}
classEditFieldWin* MakeForeignScreen(MWin* parent) {
    return new CForeignWnd(parent);
}
classEditFieldWin* MakeCouncilVote(MWin* parent) {
    return new CDavudiVizuzidWnd(parent);
}
classEditFieldWin* MakeRaceLegend(MWin* parent) {
    return new CRaceLegendWnd(parent);
}
} // namespace

void RegisterDiplomacyScreens() {
    // The string is only a lookup key: the compiler does not tie it to the class, so a renamed
    // class needs its key checked by hand.
    RegisterScreenFactory("CTradeWnd", &MakeTradeScreen);
    RegisterScreenFactory("CAlienMsgWnd", &MakeAlienMessageWindow);
    RegisterScreenFactory("CForeignWnd", &MakeForeignScreen);
    RegisterScreenFactory("CDavudiVizuzidWnd", &MakeCouncilVote);
    RegisterScreenFactory("CRaceLegendWnd", &MakeRaceLegend);
}
