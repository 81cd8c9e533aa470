// The domestic policy family's registration with the shell.
#include "Screens/Empire/DomesticScreens.h"

#include "Screens/Empire/DomesticGovernmentWnd.h"
#include "Screens/Empire/DomesticLeaseAndMaintWnd.h"
#include "Screens/Empire/DomesticScreenRequests.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Screens/Empire/ElectionWnd.h"
#include "Screens/Empire/EthicsWnd.h"
#include "Screens/Empire/GovernorWnd.h"
#include "Shell/GovernorLink.h"
#include "Shell/ScreenCreation.h"

namespace {
// Connects the domestic screens to the shell by name. RegisterDomesticScreens hands over a factory
// function for each screen, and the shell can then make them without knowing their classes.
// OpenGovernorWindow and RefreshDomesticMaintenance go the other way: they look up a screen
// already created and do nothing when there is none.
classEditFieldWin* MakeDomesticScreen(MWin* parent) {
    return new CDomesticWnd(parent);
}

classEditFieldWin* MakeGovernmentScreen(MWin* parent) {
    return new CDomesticGovernmentWnd(parent);
}

classEditFieldWin* MakeElectionWindow(MWin* parent) {
    return new CElectionWnd(parent);
}

classEditFieldWin* MakeEthicsWindow(MWin* parent) {
    return new CEthicsWnd(parent);
}

classEditFieldWin* MakeGovernorWindow(MWin* parent) {
    return new CGovernorWnd(parent);
}

void OpenGovernorWindow(classPlanet* planet) {
    auto* window = dynamic_cast<CGovernorWnd*>(FindCreatedScreen("CGovernorWnd"));
    if (window != nullptr) {
        // The planet is set first, so the window already has it when it is shown.
        window->SetPlanet(planet);
        window->Show();
    }
}
} // namespace

// Looks the page up at each call instead of keeping a pointer, so a late answer from a prompt
// finds the present page or, after a failed cast, nothing.
void RefreshDomesticMaintenance() {
    auto* domestic = dynamic_cast<CDomesticWnd*>(FindCreatedScreen("CDomesticWnd"));
    auto* page = domestic != nullptr
                     ? dynamic_cast<CDomesticLeaseAndMaintWnd*>(domestic->GetPage(CDomesticWnd::kLeases))
                     : nullptr;
    if (page != nullptr) {
        page->RefreshMaintenance();
    }
}

void RegisterDomesticScreens() {
    // This name and the governor window's are also used in the lookups above and must stay the
    // same in both places.
    RegisterScreenFactory("CDomesticWnd", &MakeDomesticScreen);
    RegisterScreenFactory("CDomesticGovernmentWnd", &MakeGovernmentScreen);
    RegisterScreenFactory("CElectionWnd", &MakeElectionWindow);
    RegisterScreenFactory("CEthicsWnd", &MakeEthicsWindow);
    RegisterScreenFactory("CGovernorWnd", &MakeGovernorWindow);
    InstallGovernorOpener(&OpenGovernorWindow);
}
