// The turn engine's popups through the shell's popup queue, and the main screen's turn display.
#include "Shell/ShellTurnHooks.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "Saves/Campaign.h"
#include "Saves/SaveGameManager.h"
#include "Shell/EndOfGameReport.h"
#include "Shell/FrontEndLink.h"
#include "Shell/MapSelection.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Ships/StarShip.h"
#include "Window/EditFieldWin.h"

// Turns the turn engine's calls into actions of the shell: display changes go to the game screen,
// windows to the popup queue, and a few questions read the shell's state back. Methods that fetch
// the game screen, the popup queue or the galaxy test for null first and then do nothing or give a
// default answer. The driver's ship selections go through SelectShip, and ShowNoShipSelected
// relies on Shell().selectionByDriver to tell them from the player's own.
void ShellTurnHooks::SetTurnControls(int32_t state) {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->HideTurnButton(state != 0);
    }
}

void ShellTurnHooks::SetMovesPendingIndicator(int32_t state) {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->HideSkipButton(state != 0);
    }
}

void ShellTurnHooks::UpdateTurnDisplay() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->RequestRefresh();
    }
}

void ShellTurnHooks::RefreshMainScreenScoreBar() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->UpdatePowerBar();
    }
}

void ShellTurnHooks::QueueRandomEventPopup(const classRandomEvent* event, classPlanet* planet) {
    PopupManager* popups = GetPopupManager();
    // Only a missing event or queue stops the popup; a null planet is passed on in the request as
    // it is.
    if (popups == nullptr || event == nullptr) {
        return;
    }
    PopupRequest request;
    request.Event = event;
    request.Planet = planet;
    popups->Add(kPopupRandomEvent, request);
}

void ShellTurnHooks::QueueSummaryPopup() {
    QueueSummary();
}

// The leading :: picks the free function. Without it the name would resolve to this method, which
// would call itself without end.
void ShellTurnHooks::QueueTitleScreen() {
    ::QueueTitleScreen();
}

void ShellTurnHooks::QueuePostOutcomePrompt() {
    AskPostGameOutcome();
}

void ShellTurnHooks::SaveEndOfGame(const std::string& folder, const std::string& name) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name.empty()) {
        return;
    }
    CSaveGameManager& saves = ShellSaves();
    // The campaign is tested before the folder, so a campaign game ignores the folder argument. Of
    // the three ways to save, exactly one is taken.
    if (galaxy->campaign != nullptr) {
        if (saves.SaveGameInFolder(CampaignFolderName(*galaxy->campaign), name) == 0) {
            DebugMessage("SaveEndOfGame: the campaign's end-of-game save \"%s\" could not be written.", name.c_str());
        }
        return;
    }
    if (!folder.empty()) {
        // A campaign named by its file alone: the folder is the file's base name.
        saves.SaveGameInFolder(CampaignFolderName(std::string(), folder), name);
        return;
    }
    if (saves.SaveGame(name) == 0) {
        DebugMessage("SaveEndOfGame: the end-of-game save \"%s\" could not be written.", name.c_str());
        return;
    }
    // Reached only after the save at the top succeeded, so story events are not written for a save
    // that failed. The campaign and folder saves return earlier and write none here.
    if (galaxy->storyGenerator != nullptr) {
        saves.SaveStoryEvents(name);
    }
}

void ShellTurnHooks::FadeOutMusic() {
    if (Shell().sound) {
        Shell().sound->FadeOutMusic(true);
    }
}

void ShellTurnHooks::WriteGameReport() {
    WriteEndOfGameReport();
}

void ShellTurnHooks::OpenDavudiVizuzidAssembly() {
    QueueDavudiVizuzid();
}

bool ShellTurnHooks::HandOffCampaignMission(bool won, int32_t score) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->campaign == nullptr) {
        return true;
    }
    return galaxy->campaign->HandOffMission(won, score);
}

void ShellTurnHooks::QueueMissionScreens() {
    const classGalaxy* galaxy = GetGalaxy();
    // A finished campaign has no further mission to brief, so nothing is activated or queued for
    // it.
    if (galaxy == nullptr || galaxy->campaign == nullptr || galaxy->campaign->IsFinished()) {
        return;
    }
    // The campaign is made the running one before its mission screen is queued.
    FrontEndScreens().ActivateCampaign(galaxy->campaign);
    QueueMissionScreen();
}

void ShellTurnHooks::QueueCampaignScreen() {
    ::QueueCampaignScreen();
}

void ShellTurnHooks::QueueCredits() {
    ::QueueCredits();
}

void ShellTurnHooks::LeaveGame() {
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        mode->SetInGame(false);
    }
}

bool ShellTurnHooks::IsPopupShowing() {
    const PopupManager* popups = GetPopupManager();
    return popups != nullptr && popups->IsShowing();
}

bool ShellTurnHooks::IsFleetCombatWindowVisible() {
    const classEditFieldWin* combat = FindCreatedScreen("CFleetCombatWnd");
    // A window that was never created counts as not visible, and so does one that exists but is
    // hidden itself or through a parent.
    return combat != nullptr && combat->IsHiddenInTree() == 0;
}

bool ShellTurnHooks::IsLoadingScreenShown() {
    return !FrontEndScreens().IsLoadingScreenIdle();
}

void ShellTurnHooks::SetNextShipIndicator(bool on) {
    if (CGameScreen* screen = GetGameScreen()) {
        // The sense is inverted: on means a ship still waits, so true turns the glow off and false
        // turns it on.
        screen->SetTurnGlow(!on);
    }
}

void ShellTurnHooks::SelectNearestIdleShip() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    // When no idle ship is found, the present selection stays as it is.
    if (classStarShip* ship = galaxy->FindNearestIdleShip(nullptr)) {
        SelectShip(ship, false, false);
    }
}

void ShellTurnHooks::SelectShipOnMap(classStarShip* ship) {
    SelectShip(ship, false, false);
}

bool ShellTurnHooks::IsDriverSelection() {
    return Shell().selectionByDriver;
}

void ShellTurnHooks::ShowNoShipSelected() {
    classGalaxy* galaxy = GetGalaxy();
    // All three must hold: a galaxy, a selected ship and a selection made by the driver. The main
    // screen's context is refreshed only when a selection was really dropped.
    if (galaxy != nullptr && galaxy->selectedShip != nullptr && Shell().selectionByDriver) {
        galaxy->SetSelectedShip(nullptr);
        InterfaceHooks().RefreshMainScreenContext();
    }
}

void ShellTurnHooks::ScrollMapToPoint(float x, float y, float z) {
    MapViewHooks().ScrollMapToPoint(x, y, z, false);
}

void ShellTurnHooks::HideMainScreen() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->Hide(1);
    }
}

void ShellTurnHooks::ClearPopupQueue() {
    if (PopupManager* popups = GetPopupManager()) {
        popups->Clear(0);
    }
}

void ShellTurnHooks::BeginTurnPopupUpdate() {
    if (PopupManager* popups = GetPopupManager()) {
        popups->PurgeDestroyed();
    }
}

void ShellTurnHooks::QueueMoviePopup(const std::string& path) {
    if (!path.empty()) {
        QueueMovie(path.c_str());
    }
}

void ShellTurnHooks::QueueAutoSave() {
    StartAutoSave();
}
