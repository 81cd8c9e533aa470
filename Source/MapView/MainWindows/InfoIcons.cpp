// The information icon kinds' actions. Each finds its ship, planet or civilization again when
// clicked; one that has gone makes the click do nothing, and the icon is still removed.
#include "MapView/MainWindows/InfoIcons.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/Limits.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MapSelection.h"
#include "Shell/PopupManager.h"
#include "Ships/StarShip.h"

namespace {
// Carries out the clicks on the information icons by turning a stored id into a live object and
// passing it to a popup, the map, a panel or the talks. PlanetById is the common way in for
// planets: it refuses ids outside 0 to kMaxPlanets - 1 before the lookup, and callers treat null
// as nothing to do. The click handlers here return true whether or not their object was found,
// while Launch reports whether a ship was really launched.
classPlanet* PlanetById(int32_t id) {
    return id >= 0 && id < kMaxPlanets ? GameActions::Planet(id) : nullptr;
}

// Needs only a position, so any map object can be passed, also a const one.
void ScrollTo(const XRObject& object) {
    const Vec3& at = object.GetPosition();
    MapViewHooks().ScrollMapToPoint(at.x, at.y, at.z, true);
}
} // namespace

CPlanetIcon::CPlanetIcon(MWin* parent, const std::string& text, int32_t planetId)
    : CInfoIcon(parent, text), m_planetId(planetId) {}

bool CPlanetIcon::OnLeftClick() {
    classPlanet* planet = PlanetById(m_planetId);
    PopupManager* popups = GetPopupManager();
    if (planet != nullptr && popups != nullptr) {
        // Closing the planet window returns to the map (panel mode 0).
        PopupRequest request;
        request.Planet = planet;
        request.Param = 0;
        popups->Add(kPopupPlanet, request);
    }
    return true;
}

bool CPlanetIcon::OnRightClick() {
    if (const classPlanet* planet = PlanetById(m_planetId)) {
        ScrollTo(*planet);
    }
    return true;
}

CShipBuiltIcon::CShipBuiltIcon(MWin* parent, const std::string& text, int32_t planetId, int32_t shipId)
    : CInfoIcon(parent, text), m_planetId(planetId), m_shipId(shipId) {}

// The single test behind the right click, CanLaunch and Launch, so the three agree on when a ship
// is still waiting: it exists, has no orders, orbits a planet, and the icon's planet still exists.
// A ship returned from here has a non-null pOrbitPlanet, which the callers use without testing it.
classStarShip* CShipBuiltIcon::FindWaitingShip() const {
    classStarShip* ship = GameActions::Ship(m_shipId);
    if (ship == nullptr || ship->HasOrders() || PlanetById(m_planetId) == nullptr || ship->pOrbitPlanet == nullptr) {
        return nullptr;
    }
    return ship;
}

bool CShipBuiltIcon::OnLeftClick() {
    if (classPlanet* planet = PlanetById(m_planetId)) {
        ScrollTo(*planet);
        SelectPlanet(planet);
    }
    return true;
}

bool CShipBuiltIcon::OnRightClick() {
    if (classStarShip* ship = FindWaitingShip()) {
        // Taken out of orbit before it is selected, and through the planet it orbits now, not
        // through the id kept by the icon.
        ship->pOrbitPlanet->RemoveOrbitingShip(ship);
        SelectShip(ship, true, true);
    }
    return true;
}

bool CShipBuiltIcon::CanLaunch() const {
    return FindWaitingShip() != nullptr;
}

bool CShipBuiltIcon::Launch() {
    // Looked up afresh rather than relying on an earlier CanLaunch, since the ship may have
    // received orders in between.
    classStarShip* ship = FindWaitingShip();
    if (ship == nullptr) {
        return false;
    }
    ship->pOrbitPlanet->RemoveOrbitingShip(ship);
    return true;
}

CShipDesignedIcon::CShipDesignedIcon(MWin* parent, const std::string& text, const std::string& designName)
    : CInfoIcon(parent, text), m_designName(designName) {}

bool CShipDesignedIcon::OnLeftClick() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->SetPanelMode(panelmode::ShipYard, false);
    }
    return true;
}

CDiplomacyIcon::CDiplomacyIcon(MWin* parent, const std::string& text, int32_t civSlot)
    : CInfoIcon(parent, text), m_civSlot(civSlot) {}

bool CDiplomacyIcon::OnLeftClick() {
    if (classCivilization* player = GameActions::Civ(GetViewingPlayer())) {
        player->RequestTalks(m_civSlot);
    }
    return true;
}

bool CDiplomacyIcon::OnRightClick() {
    // The slot is tested against 0 to kMaxCivs - 1 before the lookup.
    const classCivilization* other = m_civSlot >= 0 && m_civSlot < kMaxCivs ? GameView::Civ(m_civSlot) : nullptr;
    // A relation of 0 stops the scroll, and so does a capital that is missing or hidden from the
    // player, so the click does not give away where it lies.
    if (other != nullptr && other->GetRelation(GetViewingPlayer()) != 0) {
        classPlanet* capital = other->capitalPlanet;
        if (capital != nullptr && capital->IsHidden(GetViewingPlayer()) == 0) {
            ScrollTo(*capital);
        }
    }
    return true;
}

CAgentAvailableIcon::CAgentAvailableIcon(MWin* parent, const std::string& text, int32_t civSlot)
    : CInfoIcon(parent, text), m_civSlot(civSlot) {}

bool CAgentAvailableIcon::OnLeftClick() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->SetPanelMode(panelmode::Espionage, false);
    }
    return true;
}

bool CAgentAvailableIcon::OnRightClick() {
    // Switched off and then on, so the same two steps run whether or not placement was already
    // active.
    SetAgentPlacementCursor(false);
    SetAgentPlacementCursor(true);
    return true;
}

CAgentPlanetIcon::CAgentPlanetIcon(MWin* parent, const std::string& text, int32_t planetIndex)
    : CInfoIcon(parent, text), m_planetIndex(planetIndex) {}

bool CAgentPlanetIcon::OnLeftClick() {
    // A planet that can no longer be found opens no placement window.
    if (classPlanet* planet = PlanetById(m_planetIndex)) {
        OpenAgentPlacement(planet);
    }
    return true;
}

bool CAgentPlanetIcon::OnRightClick() {
    if (const classPlanet* planet = PlanetById(m_planetIndex)) {
        ScrollTo(*planet);
    }
    return true;
}
