// The ship screens lent to the shell.
#include "Screens/Ships/ShipScreens.h"

#include "Civs/GameView.h"
#include "Screens/Ships/CombatWnd.h"
#include "Screens/Ships/FleetCombatWnd.h"
#include "Screens/Ships/FleetContextWnd.h"
#include "Screens/Ships/FleetReportWnd.h"
#include "Screens/Ships/FleetManagerWnd.h"
#include "Screens/Ships/MiningBaseContextWnd.h"
#include "Screens/Ships/MiningBaseWnd.h"
#include "Screens/Ships/RallyPointWnd.h"
#include "Screens/Ships/ShipContextWnd.h"
#include "Screens/Ships/ShipDetailsWnd.h"
#include "Screens/Ships/ShipReportWnd.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StackedShipsWnd.h"
#include "Screens/Ships/StarbaseDetailsWnd.h"
#include "Screens/Ships/StarbaseWnd.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Planet.h"
#include "Shell/ContextPages.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/MWin.h"

namespace {
// Each screen and side panel is made on its parent (or host) window by its class.
template <class Screen> classEditFieldWin* MakeShipScreen(MWin* parent) {
    // The instantiations share one signature, so their addresses can stand in the screen and
    // context page tables. The class must derive from classEditFieldWin and be constructible from
    // its parent window.
    return new Screen(parent);
}

// The fleet battle screen while it shows a battle.
CFleetCombatWnd* ShownFleetCombatScreen() {
    CFleetCombatWnd* screen = GetFleetCombatScreen();
    // A made screen without a battle counts as none, so the callers below drop their text, log
    // entries and damage instead of writing into an idle screen.
    return screen != nullptr && screen->IsBattleSetUp() ? screen : nullptr;
}

// The ship side panel: page 1 of the main screen's context area.
constexpr int32_t kShipContextMode = 1;

void ShowShipInContextPage(classEditFieldWin* page, XRObject* object) {
    if (auto* panel = dynamic_cast<CShipContextWnd*>(page)) {
        // An object that is no ship gives null here, and the panel is then set to no ship rather
        // than left with the previous one.
        auto* ship = dynamic_cast<classStarShip*>(object);
        panel->SetShip(ship, false);
    }
}

// The mining base side panel: page 6, for a mining base or a truck building on a field.
constexpr int32_t kMiningBaseContextMode = 6;

// Resolves the object in two ways: a mining base is shown directly, while a ship is traced through
// the sector mapper to the field at its position and from there to that field's base, if it has
// one.
void ShowMiningBaseInContextPage(classEditFieldWin* page, XRObject* object) {
    auto* panel = dynamic_cast<CMiningBaseContextWnd*>(page);
    if (panel == nullptr || object == nullptr) {
        return;
    }
    if (auto* base = dynamic_cast<CAsteroidFieldMiningBase*>(object)) {
        panel->SetMiningBase(base);
        return;
    }
    auto* ship = dynamic_cast<classStarShip*>(object);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (ship == nullptr || mapper == nullptr) {
        return;
    }
    int32_t first = 1;
    // The static cast does no check of its own; it relies on the mapper returning asteroid fields
    // from this search. A null result stays null and is handled below.
    auto* field = static_cast<CAsteroidField*>(mapper->FindAsteroidFieldAt(ship->GetPosition(), first, 0));
    const classGalaxy* galaxy = GameView::Galaxy();
    // A negative id means the field has no base, while 0 is a usable id: with -1 the lookup is
    // skipped, with 0 the galaxy is asked. The galaxy may still return null, which ends in the
    // same branch as no base.
    CAsteroidFieldMiningBase* base = field != nullptr && galaxy != nullptr && field->GetMiningBaseId() >= 0
                                         ? galaxy->GetMiningBase(field->GetMiningBaseId())
                                         : nullptr;
    if (base != nullptr) {
        panel->SetMiningBase(base);
    } else {
        // The ship goes along because there is no base to show yet. The field is null here when
        // the mapper found none at the ship's position.
        panel->SetAsteroidField(field, ship);
    }
}

// The stacked ships list: page 5, for a tile holding several objects. Its object is any object on
// the tile; the list gathers the tile and refreshes when shown.
constexpr int32_t kStackedContextMode = 5;

void ShowStackedTileInContextPage(classEditFieldWin* page, XRObject* object) {
    auto* panel = dynamic_cast<CStackedShipsWnd*>(page);
    if (panel == nullptr) {
        return;
    }
    if (object == nullptr) {
        // Replaces the previous tile with a position of -1 on all axes, so the list does not go on
        // showing the old tile's objects.
        panel->SetTile(Vec3{-1.0f, -1.0f, -1.0f});
    } else {
        panel->SetTile(object->GetPosition());
    }
    // SetTile gathers the objects but builds no rows. A visible panel therefore needs Refresh at
    // once, and a hidden one is spared the work.
    if (panel->IsHiddenInTree() == 0) {
        panel->Refresh();
    }
}

// The fleet side panel: page 2 of the main screen's context area.
constexpr int32_t kFleetContextMode = 2;

void ShowFleetInContextPage(classEditFieldWin* page, XRObject* object) {
    if (auto* panel = dynamic_cast<CFleetContextWnd*>(page)) {
        // Anything but a fleet becomes null, so a plain ship never stays on the fleet panel as if
        // it were one.
        panel->SetFleet(dynamic_cast<CFleet*>(object));
        if (panel->IsHiddenInTree() == 0) {
            panel->Refresh();
        }
    }
}

bool IsScreenShown(const classEditFieldWin* screen) {
    return screen != nullptr && screen->IsHiddenInTree() == 0;
}
} // namespace

// Chooses by popup kind which request fields matter, then casts the screen to the class that takes
// them. A null screen or one of another class fails the cast and is left untouched, as is any kind
// not named here.
void ShipScreensLink::PreparePopup(int32_t kind, classEditFieldWin* screen, const PopupRequest& request) {
    if (kind == kPopupShipDetails) {
        // The popup manager hands a starbase to the starbase details screen.
        if (auto* starbaseDetails = dynamic_cast<CStarbaseDetailsWnd*>(screen)) {
            starbaseDetails->SetStarbase(request.Ship);
        } else if (auto* details = dynamic_cast<CShipDetailsWnd*>(screen)) {
            // The ship wins when both are set; the design counts only in a request without a ship,
            // as QueueDesignDetailsPopup makes it.
            if (request.Ship != nullptr) {
                details->SetShip(request.Ship);
            } else {
                details->SetDesign(request.Design);
            }
        }
    } else if (kind == kPopupStarbase || kind == kPopupStarbasePair) {
        // A request without ships brings the screen back as it was (after a message it showed).
        auto* starbase = dynamic_cast<CStarbaseWnd*>(screen);
        if (starbase != nullptr && (request.Ship != nullptr || request.SecondShip != nullptr)) {
            starbase->SetConstructorAndStarbase(request.Ship, request.SecondShip);
        }
    } else if (kind == kPopupShipReport) {
        if (auto* report = dynamic_cast<CShipReportWnd*>(screen)) {
            report->SetShip(request.Ship);
        }
    } else if (kind == kPopupMiningBase) {
        if (auto* dialog = dynamic_cast<CMiningBaseWnd*>(screen)) {
            // This cast is not checked at run time, so whoever queues this kind must put an
            // asteroid field in Object. QueueMiningBaseDialog passes its field there.
            dialog->SetTarget(request.Ship, static_cast<CAsteroidField*>(request.Object));
        }
    } else if (kind == kPopupFleetCombat) {
        if (auto* battle = dynamic_cast<CFleetCombatWnd*>(screen)) {
            battle->SetCombatants(request.Ship, request.SecondShip, request.Planet);
        }
    } else if (kind == kPopupFleetReport) {
        if (auto* report = dynamic_cast<CFleetReportWnd*>(screen)) {
            report->SetFleets(request.Ship, request.SecondShip);
        }
    } else if (kind == kPopupFleetManager) {
        if (auto* manager = dynamic_cast<CFleetManagerWnd*>(screen)) {
            manager->SetFleet(request.Ship);
        }
    } else if (kind == kPopupRallyPoint) {
        // Assigning for a planet or a ship, else setting the rally point.
        if (auto* dialog = dynamic_cast<CRallyPointWnd*>(screen)) {
            auto* planet = dynamic_cast<classPlanet*>(request.Planet);
            dialog->SetContext(request.RallyTarget, planet, request.Ship, request.Flag);
            // Mode 1 assigns a target and mode 0 edits the rally point itself. A request from
            // QueueRallyPointWindow carries a ship and gives 1; one from QueueRallyPointSetup
            // carries neither ship nor planet and gives 0. Context and mode are both set before
            // Refresh so that it draws from the new values.
            dialog->SetMode(planet != nullptr || request.Ship != nullptr ? 1 : 0);
            dialog->Refresh();
        }
    }
}

void ShipScreensLink::RefreshShownShipScreen() {
    // The names are tried in this order and the search ends at the first shown screen, so at most
    // one is refreshed per call.
    for (const char* name : {"CShipDetailsWnd", "CStarbaseDetailsWnd", "CFleetManagerWnd"}) {
        classEditFieldWin* screen = FindCreatedScreen(name);
        if (IsScreenShown(screen)) {
            screen->Refresh();
            return;
        }
    }
}

void ShipScreensLink::RefreshShipInfoPanel(classStarShip* ship) {
    auto* details = dynamic_cast<CShipDetailsWnd*>(FindCreatedScreen("CShipDetailsWnd"));
    // Ships are compared by address, so a details screen showing another ship, or a design, is not
    // redrawn for this one.
    if (IsScreenShown(details) && ship != nullptr && details->GetShip() == ship) {
        details->Refresh();
    }
}

void RefreshShownShipPanel() {
    auto* panel = dynamic_cast<CShipContextWnd*>(FindMadeContextPage(MainContextHost(), kShipContextMode));
    if (panel != nullptr && panel->IsHiddenInTree() == 0) {
        panel->Refresh();
    }
}

// Tests the ship, fleet and stacked panels separately, since a page that was made keeps its object
// even while another page is in front. A panel is touched only when it is visible, and the first
// two only when they show this very ship.
void ShipScreensLink::RefreshSelectedShipPanel(classStarShip* ship) {
    MWin* host = MainContextHost();
    auto* panel = dynamic_cast<CShipContextWnd*>(FindMadeContextPage(host, kShipContextMode));
    if (panel != nullptr && ship != nullptr && panel->IsShowing(ship) && panel->IsHiddenInTree() == 0) {
        panel->Refresh();
    }
    auto* fleetPanel = dynamic_cast<CFleetContextWnd*>(FindMadeContextPage(host, kFleetContextMode));
    // The null test matters: a panel without a fleet returns null, which would otherwise match a
    // null ship and cause a needless refresh.
    if (fleetPanel != nullptr && ship != nullptr && fleetPanel->GetFleet() == ship &&
        fleetPanel->IsHiddenInTree() == 0) {
        fleetPanel->Refresh();
    }
    // The stacked list rewrites the hit points of its chosen ship while that stands on its tile.
    auto* stacked = dynamic_cast<CStackedShipsWnd*>(FindMadeContextPage(host, kStackedContextMode));
    // No comparison with the chosen ship is needed here, because UpdateHitPointsText makes it and
    // also checks that the ship still stands on the list's tile.
    if (stacked != nullptr && ship != nullptr && stacked->IsHiddenInTree() == 0) {
        stacked->UpdateHitPointsText(ship);
    }
}

// Returns whether the list took the command, not whether it succeeded: forming a fleet gives true
// even when the selection is refused with a message. False means that the list is not shown or the
// command is unknown, so the caller may handle it otherwise.
bool ShipScreensLink::RunStackedListCommand(int32_t command) {
    auto* stacked = dynamic_cast<CStackedShipsWnd*>(FindMadeContextPage(MainContextHost(), kStackedContextMode));
    if (stacked == nullptr || stacked->IsHiddenInTree() != 0) {
        return false;
    }
    switch (command) {
    case kStackedListFormFleet:
        stacked->FormFleet();
        return true;
    case kStackedListDisband:
        stacked->DisbandSelectedFleets();
        return true;
    case kStackedListDecommission:
        stacked->DecommissionSelection();
        return true;
    default:
        return false;
    }
}

// Unlike the refreshes, this does not ask whether a panel is visible. A hidden page still holds
// its pointer and would read the object when shown again, so it has to let go as well.
void ShipScreensLink::ForgetObjectInPanels(XRObject* object) {
    MWin* host = MainContextHost();
    auto* panel = dynamic_cast<CShipContextWnd*>(FindMadeContextPage(host, kShipContextMode));
    // Only a panel showing this object is emptied; one on another ship keeps it. The other two
    // panels make that comparison themselves.
    if (panel != nullptr && object != nullptr && panel->IsShowing(object)) {
        panel->SetShip(nullptr, true);
    }
    if (auto* fleetPanel = dynamic_cast<CFleetContextWnd*>(FindMadeContextPage(host, kFleetContextMode))) {
        fleetPanel->ForgetFleet(object);
    }
    if (auto* stacked = dynamic_cast<CStackedShipsWnd*>(FindMadeContextPage(host, kStackedContextMode))) {
        stacked->ForgetObject(object);
    }
}

void ShipScreensLink::RefreshFleetPanel(bool rebuild) {
    auto* panel = dynamic_cast<CFleetContextWnd*>(FindMadeContextPage(MainContextHost(), kFleetContextMode));
    if (panel == nullptr || panel->IsHiddenInTree() != 0) {
        return;
    }
    if (rebuild) {
        // Setting the panel's own fleet again makes it take the fleet in anew before drawing.
        // Without rebuild only the status is brought up to date, which is enough while the fleet's
        // members are the same.
        panel->SetFleet(panel->GetFleet());
        panel->Refresh();
    } else {
        panel->RefreshStatus();
    }
}

void ShipScreensLink::AddFleetBattleText(const std::string& text) {
    if (CFleetCombatWnd* screen = ShownFleetCombatScreen()) {
        screen->AddLogText(text);
    }
}

void ShipScreensLink::ShowBattleReport() {
    // No fleets are passed, so the report keeps the two it was given before; the false makes it
    // visible instead of only filling it.
    ShowFleetReport(nullptr, nullptr, false);
}

void ShipScreensLink::EndFleetBattleFirstRound() {
    if (CFleetCombatWnd* screen = ShownFleetCombatScreen()) {
        screen->EndFirstRound();
    }
}

void ShipScreensLink::AddFleetBattleLogEntry(classStarShip* attacker, classStarShip* target, int32_t damage,
                                             const std::array<uint8_t, 4>& options) {
    if (CFleetCombatWnd* screen = ShownFleetCombatScreen()) {
        // The four bytes become separate switches in array order, and any nonzero byte counts as
        // set: {1, 0, 0, 2} gives true, false, false, true.
        screen->AddLogEntry(attacker, target, damage, options[0] != 0, options[1] != 0, options[2] != 0,
                            options[3] != 0);
    }
}

void ShipScreensLink::AddFleetBattleDamage(classStarShip* ship, int32_t damage) {
    if (CFleetCombatWnd* screen = ShownFleetCombatScreen(); screen != nullptr && ship != nullptr) {
        // The screen is told the ship's id rather than its address, which is why a null ship has
        // to be filtered out first.
        screen->OnShipDamaged(ship->GetId(), damage);
    }
}

// Works from the id alone, so the call is still good when the ship object itself is already gone.
void ShipScreensLink::RemoveShipFromFleetBattleScreen(int32_t shipId, int32_t option) {
    if (CFleetCombatWnd* screen = ShownFleetCombatScreen()) {
        screen->OnShipDestroyed(shipId, option != 0);
    }
}

void ShipScreensLink::RestoreBattleGraphics() {
    // Asks for the screen itself and not ShownFleetCombatScreen, so the graphics are restored even
    // when no battle is set up on it any more.
    if (CFleetCombatWnd* screen = GetFleetCombatScreen()) {
        screen->RestoreBattleGraphics();
    }
}

void RegisterShipScreens() {
    // Static, because the shell is handed its address and uses it long after this function has
    // returned.
    static ShipScreensLink link;
    InstallShipScreens(&link);
    // The strings are lookup keys: RefreshShownShipScreen and RefreshShipInfoPanel find their
    // screens by the same spelling. Renaming one here without the other makes those refreshes
    // silently do nothing.
    RegisterScreenFactory("CShipDetailsWnd", &MakeShipScreen<CShipDetailsWnd>);
    RegisterScreenFactory("CFleetManagerWnd", &MakeShipScreen<CFleetManagerWnd>);
    RegisterScreenFactory("CStarbaseWnd", &MakeShipScreen<CStarbaseWnd>);
    RegisterScreenFactory("CMiningBaseWnd", &MakeShipScreen<CMiningBaseWnd>);
    RegisterScreenFactory("CStarbaseDetailsWnd", &MakeShipScreen<CStarbaseDetailsWnd>);
    RegisterScreenFactory("CShipReportWnd", &MakeShipScreen<CShipReportWnd>);
    RegisterScreenFactory("CFleetCombatWnd", &MakeShipScreen<CFleetCombatWnd>);
    RegisterScreenFactory("CCombatWnd", &MakeShipScreen<CCombatWnd>);
    RegisterScreenFactory("CFleetReportWnd", &MakeShipScreen<CFleetReportWnd>);
    RegisterScreenFactory("CRallyPointWnd", &MakeShipScreen<CRallyPointWnd>);
    // A page's number ties its factory and its show function to the FindMadeContextPage calls
    // above. Those cast the page to the class registered here, so number and class have to change
    // together.
    RegisterContextPage(kFleetContextMode, "FleetContextWnd", &MakeShipScreen<CFleetContextWnd>,
                        &ShowFleetInContextPage);
    RegisterContextPage(kShipContextMode, "ShipContextWnd", &MakeShipScreen<CShipContextWnd>, &ShowShipInContextPage);
    RegisterContextPage(kMiningBaseContextMode, "MiningBaseContextWnd", &MakeShipScreen<CMiningBaseContextWnd>,
                        &ShowMiningBaseInContextPage);
    RegisterContextPage(kStackedContextMode, "StackedShipsWnd", &MakeShipScreen<CStackedShipsWnd>,
                        &ShowStackedTileInContextPage);
}
