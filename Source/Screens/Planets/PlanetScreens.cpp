// The planet screens lent to the shell.
#include "Screens/Planets/PlanetScreens.h"

#include "Screens/Planets/PlaceAgentWnd.h"
#include "Screens/Planets/PlanetDetailsWnd.h"
#include "Screens/Planets/PlanetWnd.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Screens/Planets/QuickProjectWnd.h"
#include "Shell/ScreenCreation.h"

namespace {
classEditFieldWin* MakeColonyScreen(MWin* parent) {
    return new CPlanetWnd(parent);
}
classEditFieldWin* MakePurchaseDialog(MWin* parent) {
    return new CPurchaseWnd(parent);
}
classEditFieldWin* MakePlanetDetailsScreen(MWin* parent) {
    return new CPlanetDetailsWnd(parent);
}
classEditFieldWin* MakeAgentPlacementDialog(MWin* parent) {
    return new CPlaceAgentWnd(parent);
}
classEditFieldWin* MakeQuickProjectDialog(MWin* parent) {
    return new CQuickProjectWnd(parent);
}
} // namespace

void PlanetScreensLink::OpenPlanetScreen(classPlanet* planet, int32_t returnPanelMode) {
    CPlanetWnd* screen = GetPlanetScreen();
    if (screen == nullptr || planet == nullptr) {
        return;
    }
    if (screen->IsCreated() == 0) {
        screen->Create();
    }
    screen->SetReturnPanelMode(returnPanelMode);
    if (CPlanetDetailsWnd* details = GetPlanetDetailsScreen()) {
        details->SetReturnPanelMode(returnPanelMode);
    }
    screen->SetPlanet(planet);
    // The main screen's panel mode 9 (the colony screen's panel) comes with the main game screen.
    screen->Show();
}

void PlanetScreensLink::RefreshVisiblePlanetScreens() {
    CPlanetDetailsWnd* details = GetPlanetDetailsScreen();
    if (details != nullptr && details->IsCreated() != 0 && details->IsHiddenInTree() == 0) {
        details->UpdateWordOnStreet(nullptr, true);
        details->Refresh();
    }
    CPlanetWnd* screen = GetPlanetScreen();
    if (screen != nullptr && screen->IsCreated() != 0 && screen->IsHiddenInTree() == 0) {
        screen->RefreshPanels(true);
    }
}

void PlanetScreensLink::RefreshPlanetTile(classPlanet* planet, int32_t x, int32_t y) {
    CPlanetWnd* screen = GetPlanetScreen();
    if (screen != nullptr && planet != nullptr && screen->GetPlanet() == planet) {
        screen->RefreshTile(x, y);
    }
}

void PlanetScreensLink::SetupQuickProject(classPlanet* planet, int32_t mode) {
    CQuickProjectWnd* dialog = GetQuickProjectDialog();
    if (dialog == nullptr || planet == nullptr) {
        return;
    }
    dialog->SetPlanet(planet);
    dialog->SetMode(mode);
    if (dialog->IsHiddenInTree() == 0) {
        dialog->Refresh();
    }
}

void PlanetScreensLink::OnPlanetScreenKey(int32_t command) {
    CPlanetWnd* screen = GetPlanetScreen();
    if (screen != nullptr && screen->IsHiddenInTree() == 0) {
        screen->OnKeyCommand(command);
    }
}

void RegisterPlanetScreens() {
    static PlanetScreensLink link;
    InstallPlanetScreens(&link);
    RegisterScreenFactory("CPlanetWnd", &MakeColonyScreen);
    RegisterScreenFactory("CPurchaseWnd", &MakePurchaseDialog);
    RegisterScreenFactory("CQuickProjectWnd", &MakeQuickProjectDialog);
    RegisterScreenFactory("CPlaceAgentWnd", &MakeAgentPlacementDialog);
    RegisterScreenFactory("CPlanetDetailsWnd", &MakePlanetDetailsScreen);
}
