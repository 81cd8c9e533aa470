// The diplomacy family's registration with the shell.
#include "Screens/Diplomacy/DiplomacyScreens.h"

#include "Screens/Diplomacy/AlienMsgWnd.h"
#include "Screens/Diplomacy/TradeWnd.h"
#include "Shell/ScreenCreation.h"

namespace {
classEditFieldWin* MakeTradeScreen(MWin* parent) {
    return new CTradeWnd(parent);
}
classEditFieldWin* MakeAlienMessageWindow(MWin* parent) {
    return new CAlienMsgWnd(parent);
}
} // namespace

void RegisterDiplomacyScreens() {
    RegisterScreenFactory("CTradeWnd", &MakeTradeScreen);
    RegisterScreenFactory("CAlienMsgWnd", &MakeAlienMessageWindow);
}
