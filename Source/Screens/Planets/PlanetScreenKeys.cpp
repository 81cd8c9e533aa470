// The keys of the ship view screens and of the planet screens, through their key maps.
#include "Screens/Planets/PlanetScreens.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreenShell.h"
#include "MapView/ModelViewWindow.h"
#include "Screens/Planets/PlanetDetailsWnd.h"
#include "Screens/Planets/PlanetWnd.h"
#include "Screens/Planets/StarportWnd.h"
#include "Screens/Research/ResearchScreens.h"
#include "Shell/ScreenCreation.h"
#include "Window/KeyMapManager.h"
#include "Window/WindowEvents.h"

#include <array>

namespace {
bool IsShownScreen(const MWin* window) {
    return window != nullptr && window->IsHiddenInTree() == 0;
}

// The ship view keys' commands and the camera events they send to the view.
struct ShipViewKey {
    int32_t command;
    uint32_t viewEvent;
};
constexpr std::array<ShipViewKey, 10> kShipViewKeys = {{
    {258, modelviewevent::ThreeQuarterView},
    {259, modelviewevent::ViewFromAbove},
    {260, modelviewevent::Reset},
    {261, modelviewevent::ViewFromSide},
    {263, modelviewevent::ZoomIn},
    {264, modelviewevent::ZoomOut},
    {265, modelviewevent::PitchUp},
    {272, modelviewevent::PitchDown},
    {273, modelviewevent::YawLeft},
    {274, modelviewevent::YawRight},
}};

// The 3D view of the first shown of the ship design screen, the shipyard and the starport.
CModelViewWindow* ShownShipView() {
    if (CModelViewWindow* view = ShownDesignShipView()) {
        return view;
    }
    auto* starport = dynamic_cast<CStarportWnd*>(FindCreatedScreen("CStarportWnd"));
    if (IsShownScreen(starport) && starport->GetModelView() != nullptr) {
        return starport->GetModelView();
    }
    return nullptr;
}

constexpr int32_t kHardpointMarkersKey = 256, kRemovePartKey = 257, kMovePartKey = 262;

// The camera keys turn, zoom and reset the view of the shown ship screen; the design screen's own
// keys edit the design.
void ShipViewKeyCallback(MWin* /*window*/, int32_t command, intptr_t pressed) {
    if (pressed != 1) {
        return;
    }
    if (command == kHardpointMarkersKey || command == kRemovePartKey || command == kMovePartKey) {
        OnShipDesignScreenKey(command);
        return;
    }
    for (const ShipViewKey& key : kShipViewKeys) {
        if (key.command == command) {
            if (CModelViewWindow* view = ShownShipView()) {
                view->FireEvent(EventCode(key.viewEvent, view->GetId()), 0, 0);
            }
            return;
        }
    }
}

constexpr int32_t kNextPlanetKey = 256, kPreviousPlanetKey = 257, kDemolishKey = 258, kRallyPointKey = 259;

// Next and previous planet, the demolish key and the rally point key of the planet window and the
// planet details, unless the improvement summary, the governor window or the message box is up.
void PlanetWindowKeyCallback(MWin* /*window*/, int32_t command, intptr_t pressed) {
    if (pressed != 1) {
        return;
    }
    for (const char* above : {"CImprovementSummaryWnd", "CGovernorWnd", "CMessageBoxWnd"}) {
        if (IsShownScreen(FindCreatedScreen(above))) {
            return;
        }
    }
    auto* planetWindow = dynamic_cast<CPlanetWnd*>(FindCreatedScreen("CPlanetWnd"));
    auto* details = dynamic_cast<CPlanetDetailsWnd*>(FindCreatedScreen("CPlanetDetailsWnd"));
    planetWindow = IsShownScreen(planetWindow) ? planetWindow : nullptr;
    details = IsShownScreen(details) ? details : nullptr;
    switch (command) {
    case kNextPlanetKey:
    case kPreviousPlanetKey:
    case kDemolishKey:
        if (planetWindow != nullptr) {
            planetWindow->OnKeyCommand(command);
        }
        if (details != nullptr && command == kNextPlanetKey) {
            details->ShowNextPlanet();
        } else if (details != nullptr && command == kPreviousPlanetKey) {
            details->ShowPreviousPlanet();
        }
        break;
    case kRallyPointKey: {
        classPlanet* planet = planetWindow != nullptr ? planetWindow->GetPlanet()
                              : details != nullptr    ? details->GetPlanet()
                                                      : nullptr;
        if (planet != nullptr && planet->GetOwner() == g_currentPlayer) {
            GameScreenShell().ShowRallyPointWindow(planet);
        }
        break;
    }
    default:
        break;
    }
}
} // namespace

void RegisterPlanetScreenKeys() {
    for (const char* screen : {"CShipDesignScreen", "CShipYardWnd", "CStarportWnd"}) {
        RegisterScreenKeyCallback(screen, &ShipViewKeyCallback);
    }
    for (const char* screen : {"CPlanetWnd", "CPlanetDetailsWnd"}) {
        RegisterScreenKeyCallback(screen, &PlanetWindowKeyCallback);
    }
}
