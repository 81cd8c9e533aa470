// The main screen's context panel choice and the rally panel that takes the research panel's
// place while a rally point is selected.
#include "Civs/GameView.h"
#include "MapView/GameScreen.h"

#include "MapView/GameScreenShell.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/XRObject.h"
#include "Ships/StarShip.h"

#include <cstdio>
#include <vector>

namespace {

// The context modes and the pages of the host.
enum ContextModeId : int32_t {
    kContextGraph = 0,
    kContextShip = 1,
    kContextFleet = 2,
    kContextPlanet = 3,
    kContextPlain = 4,
    kContextStacked = 5,
    kContextMiningBase = 6,
};

// The shell's cursor modes the map's clicks read.
enum CursorModeId : int32_t {
    kCursorLaunchPoint = 0,
    kCursorRallyPoint = 1,
    kCursorAsteroidMove = 2,
    kCursorAgent = 3
};

XRObject* FindRallyPoint(int32_t id) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || id < 0) {
        return nullptr;
    }
    XRObject* point = galaxy->FindObject(kKindRallyPoint, id);
    return point != nullptr && point->IsActive() && point->IsDestroyed() == 0 ? point : nullptr;
}

void PlayContextClick() {
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->PlayAlignmentClick(2);
    }
}

} // namespace

void CGameScreen::ShowResearchPanel() {
    SetHidden("Main_Current_Tech_Back", false);
    SetHidden("Main_Rally_Context_Back", true);
    UpdateResearchStatus();
}

void CGameScreen::ShowRallyContext() {
    XRObject* point = FindRallyPoint(m_selectedRallyId);
    if (point == nullptr) {
        m_rallySelected = false;
        ShowResearchPanel();
        return;
    }
    SetHidden("Main_Rally_Context_Back", false);
    SetHidden("Main_Current_Tech_Back", true);
    SetFieldText(GetObjId("Main_Rally_Name_Title"), point->GetName().c_str());
    char text[48];
    std::snprintf(text, sizeof text, "(%lu, %lu)", static_cast<unsigned long>(point->GetTileX()),
                  static_cast<unsigned long>(point->GetTileY()));
    SetFieldText(GetObjId("Main_Rally_Location_Title"), text);
}

void CGameScreen::SelectRallyPoint(XRObject* point) {
    if (point == nullptr) {
        m_rallySelected = false;
        ShowResearchPanel();
        return;
    }
    m_rallySelected = true;
    PlayContextClick();
    ShowRallyContext();
}

void CGameScreen::OnRallyButton(uint32_t control) {
    XRObject* point = FindRallyPoint(m_selectedRallyId);
    if (point == nullptr) {
        return;
    }
    IGameScreenShell& shell = GameScreenShell();
    if (control == GetObjId("Main_Rally_Move_Button")) {
        shell.EnterRallyPlacement(m_selectedRallyId);
    } else if (control == GetObjId("Main_Rally_Details_Button")) {
        shell.ShowRallyPointWindow(point);
    } else if (control == GetObjId("Main_Rally_Disband_Button")) {
        point->SetActive(0);
        point->SetDestroyed(1);
        if (classGalaxy* galaxy = GameActions::Galaxy()) {
            galaxy->CancelOrdersToTarget(point);
            // Colonies that send their ships to the point lose it as their target too.
            if (classCivilization* owner = GameActions::Civ(point->GetOwner())) {
                owner->RetargetColonyRallies(point, nullptr);
            }
        }
        shell.RefreshRallyPage();
        SelectRallyPoint(nullptr);
    }
}

namespace {
// The active objects on a tile that the stacked objects page lists: every owner's, but not rally
// points, asteroid fields or mining bases.
int32_t CountStackedObjectsAt(const Vec3& position, std::vector<XRObject*>* listed = nullptr) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    std::vector<XRObject*> here;
    mapper->CollectObjectsAt(position, here, -1, 1);
    int32_t count = 0;
    for (XRObject* object : here) {
        const int32_t kind = object->GetKind();
        if (kind == kKindRallyPoint || kind == kKindAsteroidField || kind == kKindMiningBase) {
            continue;
        }
        ++count;
        if (listed != nullptr) {
            listed->push_back(object);
        }
    }
    return count;
}
} // namespace

bool CGameScreen::ShowContextFor(XRObject* object) {
    m_selectedRallyId = -1;
    m_rallySelected = false;
    ShowResearchPanel();
    IGameScreenShell& shell = GameScreenShell();
    if (m_contextHost == nullptr) {
        return false;
    }
    // The pages of the host come from the ship, planet and empire families; the choice below picks
    // the mode, and the page is shown, then handed the object, when its family has built it.
    const auto showPage = [&](int32_t mode, XRObject* shownObject) {
        m_activeContextPage = mode;
        const bool ship = mode == kContextShip || mode == kContextFleet;
        m_contextShip = ship ? shownObject : nullptr;
        m_contextShipId = ship && shownObject != nullptr ? shownObject->GetId() : -1;
        classEditFieldWin* shown = nullptr;
        for (int32_t other = kContextGraph; other <= kContextMiningBase; ++other) {
            if (classEditFieldWin* page = shell.ContextPage(other)) {
                if (other == mode) {
                    page->Show();
                    shown = page;
                } else {
                    page->Hide(0);
                }
            }
        }
        if (shown != nullptr) {
            shell.SetContextObject(mode, shownObject);
        }
        return shown != nullptr;
    };
    const auto activate = [&](int32_t mode) {
        m_contextMode = mode;
        return showPage(mode, object);
    };
    if (object == nullptr) {
        return activate(kContextGraph);
    }
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        // The player's own rally point on the object's tile shows in the rally panel too.
        if (XRObject* point = mapper->GetRallyPointAt(object->GetPosition(), g_currentPlayer)) {
            m_selectedRallyId = point->GetId();
            m_rallySelected = true;
            PlayContextClick();
            ShowRallyContext();
        }
    }
    // Two or more objects on the tile: the stacked objects page lists them.
    if (CountStackedObjectsAt(object->GetPosition()) >= 2) {
        m_stackedPosition = object->GetPosition();
        return activate(kContextStacked);
    }
    switch (object->GetKind()) {
    case kKindShip: {
        auto* ship = static_cast<classStarShip*>(object);
        if (ship->IsConstructing()) {
            return activate(kContextMiningBase);
        }
        return activate(ship->IsFleet() ? kContextFleet : kContextShip);
    }
    case kKindPlanet:
        return activate(static_cast<classPlanet*>(object)->IsColonised() != 0 ? kContextPlanet : kContextPlain);
    case kKindRallyPoint:
        // The point shows in the console's rally panel; the host shows the graph page, while the
        // context mode stays what it was.
        m_selectedRallyId = object->GetId();
        m_rallySelected = true;
        PlayContextClick();
        ShowRallyContext();
        showPage(kContextGraph, nullptr);
        return true;
    case kKindMiningBase:
        return activate(kContextMiningBase);
    default:
        return activate(kContextPlain);
    }
}

void CGameScreen::RefreshContext(bool /*reselectShip*/) {
    m_contextRefreshRequested = false;
    // A stacked tile left with fewer than two objects shows the one left, or nothing.
    if (m_activeContextPage == kContextStacked) {
        std::vector<XRObject*> here;
        if (CountStackedObjectsAt(m_stackedPosition, &here) < 2) {
            ShowContextFor(here.empty() ? nullptr : here.front());
            return;
        }
    }
    if (m_activeContextPage == kContextShip || m_activeContextPage == kContextFleet) {
        // A ship or fleet that was destroyed or left the galaxy's list leaves nothing to describe.
        const classGalaxy* galaxy = GameView::Galaxy();
        if (m_contextShip == nullptr || galaxy == nullptr ||
            GameView::Ship(m_contextShipId) != static_cast<classStarShip*>(m_contextShip) ||
            m_contextShip->IsDestroyed() != 0) {
            ShowContextFor(nullptr);
            return;
        }
    }
    if (classEditFieldWin* page = GameScreenShell().ContextPage(m_activeContextPage)) {
        page->Refresh();
    }
    if (m_rallySelected) {
        ShowRallyContext();
    } else {
        ShowResearchPanel();
    }
}

bool CGameScreen::ScreenModes::IsAsteroidMoveMode() {
    return GameScreenShell().IsCursorMode(kCursorAsteroidMove);
}
bool CGameScreen::ScreenModes::IsRallyPointMode() {
    return GameScreenShell().IsCursorMode(kCursorRallyPoint);
}
bool CGameScreen::ScreenModes::IsAgentPlacementMode() {
    return GameScreenShell().IsCursorMode(kCursorAgent);
}
bool CGameScreen::ScreenModes::IsLaunchPointMode() {
    return GameScreenShell().IsCursorMode(kCursorLaunchPoint);
}
void CGameScreen::ScreenModes::LeaveAsteroidMoveMode() {
    GameScreenShell().LeaveCursorMode(kCursorAsteroidMove);
}
void CGameScreen::ScreenModes::LeaveRallyPointMode() {
    GameScreenShell().LeaveCursorMode(kCursorRallyPoint);
}
void CGameScreen::ScreenModes::LeaveAgentPlacementMode() {
    GameScreenShell().LeaveCursorMode(kCursorAgent);
}
void CGameScreen::ScreenModes::LeaveLaunchPointMode() {
    GameScreenShell().LeaveCursorMode(kCursorLaunchPoint);
}
int32_t CGameScreen::ScreenModes::RallyPointToMove() {
    return GameScreenShell().RallyPointToMove();
}
void CGameScreen::ScreenModes::RallyPointPlaced(XRObject* point, bool created) {
    IGameScreenShell& shell = GameScreenShell();
    shell.LeaveCursorMode(kCursorRallyPoint);
    if (created) {
        shell.SetUpNewRallyPoint(point);
    } else {
        // The moved point shows in the rally panel at its new place.
        m_screen.m_selectedRallyId = point->GetId();
        m_screen.SelectRallyPoint(point);
    }
    shell.RefreshRallyPage();
}
void CGameScreen::ScreenModes::SelectShip(classStarShip* ship) {
    if (!GameScreenShell().SelectShip(ship)) {
        IMapViewModes::SelectShip(ship);
    }
}
void CGameScreen::ScreenModes::SelectPlace(XRObject* object) {
    if (!GameScreenShell().SelectPlace(object)) {
        IMapViewModes::SelectPlace(object);
    }
}
void CGameScreen::ScreenModes::ShowShipPopup(classStarShip* ship) {
    GameScreenShell().ShowShipPopup(ship);
}
void CGameScreen::ScreenModes::ShowFleetPopup(classStarShip* fleet) {
    GameScreenShell().ShowFleetPopup(fleet);
}
void CGameScreen::ScreenModes::ShowShipReport(classStarShip* ship) {
    GameScreenShell().ShowShipReport(ship);
}
void CGameScreen::ScreenModes::ShowRelationLevelPrompt(int32_t level) {
    GameScreenShell().ShowRelationLevelPrompt(level);
}
void CGameScreen::ScreenModes::OpenPlanetWindow(classPlanet* planet) {
    GameScreenShell().OpenPlanetWindow(planet);
}
