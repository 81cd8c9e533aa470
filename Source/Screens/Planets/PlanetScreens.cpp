// The planet screens lent to the shell.
#include "Screens/Planets/PlanetScreens.h"

#include "Screens/Planets/ImprovementSummaryWnd.h"
#include "Screens/Planets/InvasionOptionsWnd.h"
#include "Screens/Planets/InvasionWnd.h"
#include "Screens/Planets/PlaceAgentWnd.h"
#include "Screens/Planets/PlanetContextWnd.h"
#include "Screens/Planets/PlanetDetailsWnd.h"
#include "Screens/Planets/PlanetPanelModes.h"
#include "Screens/Planets/PlanetScreenRequests.h"
#include "MapView/GameScreen.h"
#include "Screens/Planets/PlanetShipListWnd.h"
#include "Screens/Planets/PlanetWnd.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Screens/Planets/QuickProjectWnd.h"
#include "Screens/Planets/StarportWnd.h"
#include "Screens/Planets/TroopLoadingWnd.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Shell/ContextPages.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"

namespace {
// Builds the planet screens and carries out what the rest of the game asks of them.
// RegisterPlanetScreens ties each factory to a class name or a context page and installs one
// PlanetScreensLink; from then on requests come in through that link or the free functions, which
// look the screen up anew, hand it a planet, ship or mode, and refresh or show it. Where a screen
// isn't found, that part of the request is dropped. No screen pointer is kept here between calls,
// so the state lives in the screens themselves.
classEditFieldWin* MakeColonyScreen(MWin* parent) {
    return new CPlanetWnd(parent);
}
classEditFieldWin* MakePurchaseDialog(MWin* parent) {
    return new CPurchaseWnd(parent);
}
classEditFieldWin* MakeImprovementSummary(MWin* parent) {
    return new CImprovementSummaryWnd(parent);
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
classEditFieldWin* MakeTroopLoadingDialog(MWin* parent) {
    return new CTroopLoadingWnd(parent);
}
classEditFieldWin* MakeInvasionTacticsDialog(MWin* parent) {
    return new CInvasionOptionsWnd(parent);
}
classEditFieldWin* MakeInvasionScreen(MWin* parent) {
    return new CInvasionWnd(parent);
}
classEditFieldWin* MakeStarport(MWin* parent) {
    return new CStarportWnd(parent);
}
classEditFieldWin* MakePlanetShipList(MWin* parent) {
    return new CPlanetShipListWnd(parent);
}
// The planet side panel: page 3 of the main screen's context area.
constexpr int32_t kPlanetContextMode = 3;
classEditFieldWin* MakePlanetContextPage(MWin* host) {
    return new CPlanetContextWnd(host);
}
// The kind test is what makes the static_cast below valid: an object of another kind, such as a
// ship, leaves the page as it was.
void ShowPlanetInContextPage(classEditFieldWin* page, XRObject* object) {
    auto* panel = dynamic_cast<CPlanetContextWnd*>(page);
    // A null object clears the page (its planet went with its game).
    if (panel != nullptr && (object == nullptr || object->GetKind() == kKindPlanet)) {
        panel->SetPlanet(static_cast<classPlanet*>(object));
    }
}
} // namespace

void PlanetScreensLink::OpenPlanetScreen(classPlanet* planet, int32_t returnPanelMode) {
    CPlanetWnd* screen = GetPlanetScreen();
    if (screen == nullptr || planet == nullptr) {
        return;
    }
    // A screen can be found before its window has been created, so that is made up for here, ahead
    // of the calls that fill it.
    if (screen->IsCreated() == 0) {
        screen->Create();
    }
    screen->SetReturnPanelMode(returnPanelMode);
    // The details page gets the same mode, so closing either page leads back to the same panel.
    if (CPlanetDetailsWnd* details = GetPlanetDetailsScreen()) {
        details->SetReturnPanelMode(returnPanelMode);
    }
    screen->SetPlanet(planet);
    // The colony screen is the main screen's panel mode 9, shown by its caller.
    SwitchMainPanel(panelmode::Planet);
    // The result of SwitchMainPanel is ignored: when it answers false for want of a main screen in
    // play, this call still brings the colony screen up on its own.
    screen->Show();
}

void PlanetScreensLink::ForgetGame() {
    if (CPlanetWnd* screen = GetPlanetScreen(); screen != nullptr && screen->IsCreated() != 0) {
        screen->ForgetGame();
    }
}

// A null planet is passed on as it is. An object that isn't a planet is dropped when wholeList is
// false; with wholeList true it goes on as a null planet, so the list still gets its full update.
void PlanetScreensLink::UpdatePlanetInList(XRObject* planet, bool wholeList) {
    CPlanetShipListWnd* list = GetPlanetShipList();
    if (list == nullptr || list->IsCreated() == 0 || list->IsHiddenInTree() != 0) {
        return;
    }
    auto* asPlanet =
        planet != nullptr && planet->GetKind() == kKindPlanet ? static_cast<classPlanet*>(planet) : nullptr;
    if (planet != nullptr && asPlanet == nullptr && !wholeList) {
        return;
    }
    list->UpdatePlanet(asPlanet, wholeList);
}

void PlanetScreensLink::UpdateShipInList(classStarShip* ship, bool wholeList) {
    CPlanetShipListWnd* list = GetPlanetShipList();
    if (list != nullptr && list->IsCreated() != 0 && list->IsHiddenInTree() == 0) {
        list->UpdateShip(ship, wholeList);
    }
}

// Unlike the two updates above, this reaches the list even while it is hidden or not yet created,
// so the mode can be chosen before the list comes up.
void PlanetScreensLink::ShowPlanetShipListOf(bool ships) {
    if (CPlanetShipListWnd* list = GetPlanetShipList()) {
        list->SetMode(ships ? kPlanetShipListShips : kPlanetShipListPlanets, true);
    }
}

// Hidden screens are passed over and keep their old contents, so code that shows one later has to
// refresh it, as ReturnToColonyScreen does.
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
    CPlanetShipListWnd* list = GetPlanetShipList();
    if (list != nullptr && list->IsCreated() != 0 && list->IsHiddenInTree() == 0) {
        list->Refresh();
    }
}

void PlanetScreensLink::RefreshPlanetTile(classPlanet* planet, int32_t x, int32_t y) {
    CPlanetWnd* screen = GetPlanetScreen();
    // The tile is given by x and y alone, so without the planet comparison a change on one planet
    // would redraw the tile at the same position of another.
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
    // A hidden dialog takes the planet and mode without being refreshed or opened; one already on
    // screen is refreshed at once, since both may have changed under it.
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

// Fills the popup of the given kind but doesn't show it; other kinds are ignored. The tactic is
// read for kPopupInvasion alone and must then be null or point to a classInvasionTactic, because
// the cast from void checks nothing.
void PlanetScreensLink::PrepareCombatPopup(int32_t kind, classPlanet* planet, classStarShip* ship, void* tactic) {
    if (kind == kPopupInvasion) {
        if (CInvasionWnd* screen = GetInvasionScreen()) {
            screen->SetInvasion(planet, ship, static_cast<classInvasionTactic*>(tactic));
        }
    } else if (kind == kPopupInvasionOptions) {
        if (CInvasionOptionsWnd* dialog = GetInvasionOptionsDialog()) {
            dialog->SetInvasion(planet, ship);
        }
    } else if (kind == kPopupTroopLoading) {
        if (CTroopLoadingWnd* dialog = GetTroopLoadingDialog()) {
            dialog->SetTroopLoad(planet, ship);
        }
    }
}

// Fills the starport without showing it.
void PlanetScreensLink::PrepareStarport(classPlanet* planet, classShipTypes* design, int32_t returnPanelMode) {
    auto* starport = dynamic_cast<CStarportWnd*>(FindCreatedScreen("CStarportWnd"));
    if (starport == nullptr || planet == nullptr) {
        return;
    }
    if (starport->IsCreated() == 0) {
        starport->Create();
    }
    const classColony* colony = planet->GetColony();
    // With no design asked for, the one the colony is building is selected. On a planet without a
    // colony the design stays null and is passed on so.
    if (design == nullptr && colony != nullptr) {
        design = colony->FindBuildDesign();
    }
    starport->SetCivilizationLook(planet->GetOwner());
    starport->SetPlanet(planet);
    starport->SelectDesign(design);
    // Negative modes become 0: -1 gives 0, while 9 stays 9.
    starport->SetReturnMode(returnPanelMode < 0 ? 0 : returnPanelMode);
    // Comes last, so that the refresh sees the new owner's look, planet, design and return mode
    // together.
    starport->Refresh();
}

// Needs both a planet and a ship and shows the dialog itself, whereas PrepareCombatPopup passes on
// what it gets and leaves the showing to others.
void PlanetScreensLink::OpenTroopLoading(classPlanet* planet, classStarShip* ship) {
    CTroopLoadingWnd* dialog = GetTroopLoadingDialog();
    if (dialog == nullptr || planet == nullptr || ship == nullptr) {
        return;
    }
    dialog->SetTroopLoad(planet, ship);
    dialog->SetPopup(1);
    dialog->Show();
}

void PlanetScreensLink::ShowAgentPlacement(classPlanet* planet) {
    ShowAgentPlacementFor(planet);
}

void ShowAgentPlacementFor(classPlanet* planet) {
    CPlaceAgentWnd* dialog = GetPlaceAgentDialog();
    if (dialog == nullptr || planet == nullptr) {
        return;
    }
    dialog->SetPlanet(planet);
    dialog->SetPopup(1);
    dialog->Show();
}

void ShowPlanetDetailsOf(classPlanet* planet, int32_t returnPanelMode) {
    CPlanetDetailsWnd* details = GetPlanetDetailsScreen();
    if (details == nullptr || planet == nullptr) {
        return;
    }
    planet->NotifyInfoChanged();
    details->ShowPlanet(planet, true);
    details->SetReturnPanelMode(returnPanelMode);
    // The details take the main screen's panel mode 10; without the main screen they show alone.
    if (!SwitchMainPanel(panelmode::PlanetDetails)) {
        details->Show();
    }
}

void ReturnToColonyScreen(classPlanet* planet, classEditFieldWin* leaving) {
    CPlanetWnd* colonyScreen = GetPlanetScreen();
    if (colonyScreen == nullptr || planet == nullptr) {
        return;
    }
    // SetPlanet is skipped when the colony screen already holds this planet; the refresh below
    // runs either way, so changes made on the leaving page still show up.
    if (planet != colonyScreen->GetPlanet()) {
        colonyScreen->SetPlanet(planet);
    }
    colonyScreen->Refresh();
    // The leaving page may be null, when there is nothing to hide. Otherwise it goes before the
    // colony panel comes up.
    if (leaving != nullptr) {
        leaving->Hide(1);
    }
    SwitchMainPanel(panelmode::Planet);
    colonyScreen->Show();
}

// Whether the planet is the one on screen isn't tested here; it travels with the tile to the
// colony screen.
void ShowPurchasedImprovementOn(const classPlanet* planet, SurfacePos tile) {
    if (CPlanetWnd* screen = GetPlanetScreen()) {
        screen->ShowPurchasedImprovement(tile, planet);
    }
}

// With afterShip true, a visible starport shows its design figures again; the quick project dialog
// is refreshed in both cases, if visible.
void RefreshShownBuyers(bool afterShip) {
    auto* starport = dynamic_cast<CStarportWnd*>(FindCreatedScreen("CStarportWnd"));
    if (afterShip && starport != nullptr && starport->IsCreated() != 0 && starport->IsHiddenInTree() == 0) {
        starport->ShowDesignStats();
    }
    CQuickProjectWnd* quick = GetQuickProjectDialog();
    if (quick != nullptr && quick->IsCreated() != 0 && quick->IsHiddenInTree() == 0) {
        quick->Refresh();
    }
}

// Runs on game reset, through the subscription in RegisterPlanetScreens. The colony screen isn't
// covered here: it lets go of its game through PlanetScreensLink::ForgetGame.
void PlanetScreensForgetGame() {
    if (auto* starport = dynamic_cast<CStarportWnd*>(FindCreatedScreen("CStarportWnd"))) {
        starport->ForgetGame();
    }
    // A troop loading dialog left open names a ship and a planet of the game let go.
    if (CTroopLoadingWnd* dialog = GetTroopLoadingDialog(); dialog != nullptr && dialog->IsCreated() != 0) {
        dialog->ForgetGame();
    }
}

void RegisterPlanetScreens() {
    // Static because its address is handed out on the next line; an ordinary local would be gone
    // once this function returns.
    static PlanetScreensLink link;
    InstallPlanetScreens(&link);
    // These names are also lookup keys: "CStarportWnd" must match the string given to
    // FindCreatedScreen above, or the lookup finds nothing and the starport requests quietly do
    // nothing.
    RegisterScreenFactory("CPlanetWnd", &MakeColonyScreen);
    RegisterScreenFactory("CPurchaseWnd", &MakePurchaseDialog);
    RegisterScreenFactory("CQuickProjectWnd", &MakeQuickProjectDialog);
    RegisterContextPage(kPlanetContextMode, "PlanetContextWnd", &MakePlanetContextPage, &ShowPlanetInContextPage);
    RegisterScreenFactory("CPlaceAgentWnd", &MakeAgentPlacementDialog);
    RegisterScreenFactory("CPlanetDetailsWnd", &MakePlanetDetailsScreen);
    RegisterScreenFactory("CImprovementSummaryWnd", &MakeImprovementSummary);
    RegisterScreenFactory("CTroopLoadingWnd", &MakeTroopLoadingDialog);
    RegisterScreenFactory("CInvasionOptionsWnd", &MakeInvasionTacticsDialog);
    RegisterScreenFactory("CInvasionWnd", &MakeInvasionScreen);
    RegisterScreenFactory("CPlanetShipListWnd", &MakePlanetShipList);
    RegisterScreenFactory("CStarportWnd", &MakeStarport);
    SubscribeGameReset(&PlanetScreensForgetGame);
    RegisterPlanetScreenKeys();
}
