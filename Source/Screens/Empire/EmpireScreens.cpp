// The empire family's registration with the shell.
#include "Screens/Empire/EmpireScreens.h"

#include "Screens/Empire/CivManagerGraphsWnd.h"
#include "Screens/Empire/CivManagerListWnd.h"
#include "Screens/Empire/CivManagerWnd.h"
#include "Screens/Empire/DomesticScreens.h"
#include "Screens/Empire/EmpireScreenRequests.h"
#include "Screens/Empire/ReportScreens.h"
#include "Shell/CivManagerLink.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"

namespace {
classEditFieldWin* MakeCivManagerScreen(MWin* parent) {
    return new CCivManagerWnd(parent);
}

// The manager the shell made, or null.
CCivManagerWnd* GetCivManagerScreen() {
    return dynamic_cast<CCivManagerWnd*>(FindCreatedScreen("CCivManagerWnd"));
}

// The colony list page of the manager the shell made, or null.
CCivManagerListWnd* GetCivManagerListPage() {
    CCivManagerWnd* manager = GetCivManagerScreen();
    return manager != nullptr ? dynamic_cast<CCivManagerListWnd*>(manager->GetPage(CCivManagerWnd::kDetails)) : nullptr;
}

// A turn's statistics were recorded: the manager's graphs page, once made, grows its timeline.
void ExtendEmpireGraphs(const Invalidation& /*notice*/) {
    CCivManagerWnd* manager = GetCivManagerScreen();
    auto* graphs =
        manager != nullptr ? dynamic_cast<CCivManagerGraphsWnd*>(manager->GetPage(CCivManagerWnd::kGraphs)) : nullptr;
    if (graphs != nullptr && graphs->IsCreated() != 0) {
        graphs->OnNewTurn();
    }
    RefreshReportGraphs();
}

CCivManagerListWnd* ShownColonyList() {
    CCivManagerListWnd* page = GetCivManagerListPage();
    return page != nullptr && page->IsHiddenInTree() == 0 ? page : nullptr;
}

// The civilization manager as the other screen families reach it through the shell.
class EmpireCivManagerLink : public ICivManagerLink {
public:
    void SetRefreshSuppressed(bool on) override {
        if (CCivManagerWnd* manager = GetCivManagerScreen()) {
            manager->SetRefreshSuppressed(on);
        }
    }
    void RefreshIfShown() override {
        CCivManagerWnd* manager = GetCivManagerScreen();
        if (manager != nullptr && manager->IsCreated() != 0 && manager->IsHiddenInTree() == 0) {
            manager->Refresh();
        }
    }
    void UpdatePlanetInList(int32_t planetId) override { UpdatePlanetInCivManagerList(planetId); }
};
EmpireCivManagerLink g_empireCivManagerLink;
} // namespace

void RegisterEmpireScreens() {
    RegisterScreenFactory("CCivManagerWnd", &MakeCivManagerScreen);
    RegisterCivManagerKeys();
    SubscribeInvalidate(InvalidateKind::EmpireGraphs, &ExtendEmpireGraphs);
    RegisterDomesticScreens();
    RegisterReportScreens();
    InstallCivManagerLink(&g_empireCivManagerLink);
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
