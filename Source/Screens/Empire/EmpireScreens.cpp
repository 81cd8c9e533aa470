// The empire family's registration with the shell.
#include "Screens/Empire/EmpireScreens.h"

#include "Screens/Empire/CivManagerListWnd.h"
#include "Screens/Empire/CivManagerWnd.h"
#include "Shell/ScreenCreation.h"

namespace {
classEditFieldWin* MakeCivManagerScreen(MWin* parent) {
    return new CCivManagerWnd(parent);
}

CCivManagerListWnd* ShownColonyList() {
    CCivManagerListWnd* page = GetCivManagerListPage();
    return page != nullptr && page->IsHiddenInTree() == 0 ? page : nullptr;
}
} // namespace

void RegisterEmpireScreens() {
    RegisterScreenFactory("CCivManagerWnd", &MakeCivManagerScreen);
}

void UpdatePlanetInCivManagerList(int32_t planetId) {
    if (CCivManagerListWnd* page = ShownColonyList()) {
        page->UpdatePlanet(planetId);
    }
}

void UpdatePlanetsInCivManagerList(const std::vector<int32_t>& planetIds) {
    if (CCivManagerListWnd* page = ShownColonyList()) {
        page->UpdatePlanets(planetIds);
    }
}
