// The shell's side of the main game screen.
#include "Shell/GameScreenLink.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Graphics/ResourceGraphic.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "MapView/MiniMapWnd.h"
#include "Shell/CheatKeys.h"
#include "Shell/ContextPages.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/PopupManager.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MapKeys.h"
#include "Shell/MapSelection.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/Preferences.h"
#include "Shell/PropertyPageWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/TurnReports.h"
#include "Window/MWinEditFields.h"

#include "Foundation/SoundManager.h"

namespace {

// The main screen's context area, the host of the context pages.
MWin* ContextHost() {
    // Gives null until the main screen exists. ContextPage and SetContextObject pass the result on
    // without testing it, so the page functions are given a null host in that case.
    CGameScreen* screen = GetGameScreen();
    return screen != nullptr ? screen->GetField(screen->GetObjId("MainDisplay")) : nullptr;
}

// A ship window a double click on the map asks for.
void QueueMapShipPopup(int32_t kind, classStarShip* ship) {
    // Without a popup manager or a ship the request is dropped silently. Fleets come through here
    // too, carried in the same Ship field, and kind decides which window opens.
    PopupManager* popups = GetPopupManager();
    if (popups != nullptr && ship != nullptr) {
        PopupRequest request;
        request.Ship = ship;
        popups->Add(kind, request);
    }
}

void QueueRallyPointPopup(XRObject* point, bool newPoint) {
    PopupManager* popups = GetPopupManager();
    if (popups != nullptr && point != nullptr) {
        PopupRequest request;
        request.RallyTarget = point;
        // The flag tells the dialog's two forms apart: 1 for a point just placed, 0 for one that
        // already existed.
        request.Flag = newPoint ? 1 : 0;
        popups->Add(kPopupRallyPoint, request);
    }
}

// Lets the map's game screen reach the shell through the IGameScreenShell interface, without
// knowing the shell's own functions. It holds no state: answers are read from Shell() or the free
// functions at the time of the call, so one shared object is enough.
class ShellGameScreenSide : public IGameScreenShell {
public:
    void RegisterControlTypes(MWinEditFields& controls) override {
        // Ties the property page type found in screen layouts to the function that builds the
        // page.
        controls.RegisterCustomType(kGameScreenPropertyPageType, &CPropertyPageWnd::CreateFromLayout, nullptr, nullptr,
                                    "PropertyPage");
    }
    const KeyBindingEntry* MapKeyBindings() override { return StarMapKeyBindings(); }
    // The leading :: is needed, since the member of the same name hides the free function inside
    // this class. CheatKeyHandler, SelectShip and IsGameInProgress use it for the same reason.
    KeyCallback MapKeyHandler() override { return &::MapKeyHandler; }
    bool CheatKeysOn() override { return Shell().switches.cheat != 0; }
    KeyCallback CheatKeyHandler() override {
        // The lambda captures nothing, so it can serve as a plain callback, and it ignores
        // anything the handler returns.
        return [](MWin* window, int32_t command, intptr_t pressed) { ::CheatKeyHandler(window, command, pressed); };
    }
    void EndTurn() override { EndTurnCommand(); }
    // Acts as if the next-ship key had been pressed; the final 1 is the pressed state. The button
    // and the key thus share one path.
    void FindNextShip() override { ::MapKeyHandler(GetGameScreen(), kMapKeyNextShip, 1); }
    void OpenGameMenu() override { QueueOptions(); }
    // The four flags are tested one by one rather than as alternatives, so modes that are on
    // together are all left. A mode that is off is not touched.
    void LeaveCursorModes() override {
        ShellState& shell = Shell();
        if (shell.launchPointCursor) {
            SetLaunchPointMode(false, nullptr);
        }
        if (shell.targetCursor) {
            // The -1 stands where a rally point's id goes when the mode is entered.
            SetTargetCrossMode(false, -1);
        }
        if (shell.asteroidMoveCursor) {
            SetMoveAsteroidMode(false, -1);
        }
        if (shell.agentPlacementCursor) {
            SetAgentPlacementCursor(false);
        }
    }
    void EnterRallyPlacement(int32_t rallyPointId) override { SetTargetCrossMode(true, rallyPointId); }
    // The rally point dialog sets the point's type and name (popup kind 17 without a planet or ship);
    // a point just placed opens it in its new-point form.
    void ShowRallyPointWindow(XRObject* point) override { QueueRallyPointPopup(point, false); }
    void SetUpNewRallyPoint(XRObject* point) override { QueueRallyPointPopup(point, true); }
    int32_t RallyPointToMove() override { return Shell().targetRallyPointId; }
    bool IsCursorMode(int32_t mode) override {
        const ShellState& shell = Shell();
        // The order fixes the mode numbers and must match the switch in LeaveCursorMode: 0 launch
        // point, 1 target, 2 asteroid move, 3 agent placement.
        const bool modes[] = {shell.launchPointCursor, shell.targetCursor, shell.asteroidMoveCursor,
                              shell.agentPlacementCursor};
        // The range is tested before the array is read, so -1 or 4 gives false instead of reading
        // outside it.
        return mode >= 0 && mode < 4 && modes[mode];
    }
    // Unlike LeaveCursorModes, this does not ask whether the mode is on. Unknown numbers are
    // ignored.
    void LeaveCursorMode(int32_t mode) override {
        switch (mode) {
        case 0:
            SetLaunchPointMode(false, nullptr);
            break;
        case 1:
            SetTargetCrossMode(false, -1);
            break;
        case 2:
            SetMoveAsteroidMode(false, -1);
            break;
        case 3:
            SetAgentPlacementCursor(false);
            break;
        default:
            break;
        }
    }
    void EnterAgentPlacement() override { SetAgentPlacementCursor(true); }
    void PlayClick(int32_t which) override {
        if (SoundManager* sound = Shell().sound.get()) {
            // Only 1 plays the click; other numbers play "DISC". Without a sound manager nothing
            // is played.
            sound->PlaySound(which == 1 ? "Click1" : "DISC");
        }
    }
    bool SelectShip(classStarShip* ship) override {
        ::SelectShip(ship, true, true);
        return true;
    }
    // Returns true only if the object was a planet, an asteroid field or a mining base and was
    // selected. Null and other kinds give false. The kind is tested before the cast, since
    // static_cast checks nothing itself.
    bool SelectPlace(XRObject* object) override {
        if (object != nullptr && object->GetKind() == kKindPlanet) {
            SelectPlanet(static_cast<classPlanet*>(object));
            return true;
        }
        // Past this test only two kinds remain, which is why the last branch can take the object
        // for a mining base.
        if (object == nullptr || (object->GetKind() != kKindAsteroidField && object->GetKind() != kKindMiningBase)) {
            return false;
        }
        if (object->GetKind() == kKindAsteroidField) {
            SelectAsteroidField(static_cast<CAsteroidField*>(object));
        } else {
            SelectMiningBase(static_cast<CAsteroidFieldMiningBase*>(object));
        }
        return true;
    }
    void ShowShipPopup(classStarShip* ship) override { QueueMapShipPopup(kPopupShipDetails, ship); }
    void ShowFleetPopup(classStarShip* fleet) override { QueueMapShipPopup(kPopupFleetManager, fleet); }
    void ShowShipReport(classStarShip* ship) override { QueueMapShipPopup(kPopupShipReport, ship); }
    void ShowRelationLevelPrompt(int32_t level) override { ShowEspionageTip(level); }
    void OpenPlanetWindow(classPlanet* planet) override { ShowPlanetScreen(planet, true); }
    classEditFieldWin* ContextPage(int32_t mode) override { return FindContextPage(ContextHost(), mode); }
    void SetContextObject(int32_t mode, XRObject* object) override {
        ShowContextPageObject(ContextHost(), mode, object);
    }
    classEditFieldWin* FindScreen(const char* className) override { return FindCreatedScreen(className); }
    IniSettings* Preferences() override { return &ShellPreferences(); }
    uint32_t InterfaceColor() override { return GetInterfaceColor(); }
    std::string FormatPopulation(uint32_t amount) override { return FormatMillions(amount); }
    bool IsGameInProgress() override { return ::IsGameInProgress(); }
    bool IsFullScreen() override { return Shell().fullScreen != 0; }
};

classEditFieldWin* MakeGameScreen(MWin* parent) {
    CGameScreen* screen = new CGameScreen(parent);
    // The screen starts hidden, so making it does not yet show it.
    screen->Hide(1);
    return screen;
}

} // namespace

void RegisterGameScreen() {
    // The object's address is handed out, so it is static and outlives this call.
    static ShellGameScreenSide side;
    InstallGameScreenShell(&side);
    // The factories are registered by class name, so the text must match the name a screen is
    // asked for by.
    RegisterScreenFactory("CGameScreen", &MakeGameScreen);
    RegisterScreenFactory("CMiniMapWnd", &CreateMiniMapDialog);
}

// Asks the galaxy for the next turn and returns whether the request was made. The button's glow
// goes out first, even if the turn is then refused.
bool EndTurnCommand() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->SetTurnGlow(false);
    }
    classGalaxy* galaxy = GetGalaxy();
    // Refused without a galaxy, while the turn phase is not 0, or when a turn is already
    // requested; a second quick press therefore does nothing.
    if (galaxy == nullptr || galaxy->turnPhase != 0 || galaxy->nextTurnRequested != 0) {
        return false;
    }
    galaxy->RequestNextTurn();
    // The handler is optional and runs only after an accepted request.
    if (const auto handler = GetTurnReportHandlers().endTurn) {
        handler();
    }
    return true;
}

// Clears what the interface remembers of the last game before building the new map, and sends the
// notice to the panels last, when the map is there. The first and last steps happen even without a
// main screen.
void BuildGameScreenMap(classGalaxy* galaxy) {
    // The last game's icons and news go with it.
    if (const auto handler = GetTurnReportHandlers().gameChange) {
        handler();
    }
    PlanetScreens().ForgetGame();
    if (CGameScreen* screen = GetGameScreen()) {
        // The context panel showed the last game's objects, deleted with it: it starts over on the
        // graph page, as a new game's does, before anything refreshes it.
        ForgetContextPageObjects(MainContextHost());
        screen->ShowContextFor(nullptr);
        screen->BuildGameMap(galaxy);
    }
    // The side panels built for the last game's turns start over.
    DispatchInvalidate({InvalidateKind::GameMapBuilt});
}

void UpdateGameScreenFrame(float mapSeconds) {
    if (CGameScreen* screen = GetGameScreen()) {
        // The turn refuses End Turn while a popup shows: the button is disabled meanwhile, so that
        // the player's press is never taken and dropped.
        const PopupManager* popups = GetPopupManager();
        // Without a popup manager the button stays enabled.
        screen->DisableTurnButton(popups != nullptr && popups->IsShowing());
        screen->UpdateFrame(mapSeconds);
    }
    // Done even without a main screen; the function makes its own checks.
    UpdateResourceMarkers();
}

// Sets the glow of the resource markers from the camera's present zoom, so it has to run again as
// the camera moves.
void UpdateResourceMarkers() {
    C3DWindow* view = GetGalaxyMapView();
    const classGalaxy* galaxy = GetGalaxy();
    if (view == nullptr || galaxy == nullptr || !view->IsMapBuilt() || view->GetCamera() == nullptr) {
        return;
    }
    // The glow is largest with the camera far out and shrinks as it closes in.
    const float high = 2.576f - 2.4f * view->GetCamera()->GetZoomFraction();
    // Low lies 0.2 under high but never below zero. Zoom fraction 0 gives 2.576 and 2.376;
    // fraction 1 gives 0.176, where low would be -0.024 and becomes 0.
    const float low = high - 0.2f < 0.00001f ? 0.0f : high - 0.2f;
    for (int32_t i = 0; i < galaxy->resourceCount; ++i) {
        classResource* resource = galaxy->GetResource(i);
        ISceneNode* graphic = nullptr;
        void* found = nullptr;
        // A resource that is missing, has no graphic in the view or does not offer the resource
        // interface is skipped, and the loop goes on with the next.
        if (resource == nullptr || !view->FindGraphic(resource, &graphic, nullptr) || graphic == nullptr ||
            !graphic->QueryInterface(IID_IResourceGraphic, &found) || found == nullptr) {
            continue;
        }
        // The interface answers with the node itself.
        auto* marker = static_cast<CResourceGraphic*>(static_cast<ISceneNode*>(found));
        marker->SetGlowSize(low, high);
        // Balances the reference that a successful QueryInterface adds. Without it the count would
        // grow with each update and the graphic would never be freed.
        marker->Release();
    }
}
