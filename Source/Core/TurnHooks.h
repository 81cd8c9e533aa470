// What the turn engine asks of the interface: the turn controls, whether a popup or the fleet
// combat window is up, the end-of-game screens and the autosave. Called on the main thread only.
// The defaults answer as a game without a window does: nothing is shown, nothing waits.
#pragma once

#include <cstdint>
#include <string>

class classPlanet;
class classRandomEvent;
class classStarShip;

class ITurnHooks {
public:
    virtual ~ITurnHooks() = default;

    // --- questions the turn's gates ask
    // A popup window exists and is not hidden.
    virtual bool IsPopupShowing();
    // The fleet-combat window is visible.
    virtual bool IsFleetCombatWindowVisible();
    // The loading (or saving) screen is up.
    virtual bool IsLoadingScreenShown();
    // The last ship selection on the map was made by the turn driver rather than the player.
    virtual bool IsDriverSelection();

    // --- the main screen's turn display
    // 0 shows the End Turn control and hides the pending-moves control; 1 hides End Turn.
    virtual void SetTurnControls(int32_t state);
    virtual void SetNextShipIndicator(bool on);
    // 0 shows the pending-moves control, 1 hides it.
    virtual void SetMovesPendingIndicator(int32_t state);
    virtual void UpdateTurnDisplay();
    virtual void RefreshMainScreenScoreBar();
    // No ship is left for the driver to move.
    virtual void ShowNoShipSelected();
    virtual void SelectNearestIdleShip();
    // The driver selects on the map a ship it has just marked (the map view's SelectMapObject); the
    // selection counts as the driver's (IsDriverSelection).
    virtual void SelectShipOnMap(classStarShip* ship);
    virtual void ScrollMapToPoint(float x, float y, float z);
    // Hides the main game screen ahead of an end-of-game movie.
    virtual void HideMainScreen();

    // --- popups and screens
    // Empties the popup queues without hiding the current window.
    virtual void ClearPopupQueue();
    // The popup manager's start-of-turn update (expired popups leave).
    virtual void BeginTurnPopupUpdate();
    virtual void QueueElectionPopup();
    // The data-driven event popup in which the player answers the event (at the planet).
    virtual void QueueRandomEventPopup(const classRandomEvent* event, classPlanet* planet);
    virtual void QueueMoviePopup(const std::string& path);
    virtual void QueueSummaryPopup();
    virtual void QueueTitleScreen();
    virtual void QueuePostOutcomePrompt();
    virtual void QueueMissionScreens();
    virtual void QueueCampaignScreen();
    virtual void QueueCredits();
    // Opens the Davudi Vizuzid's yearly assembly for the human player.
    virtual void OpenDavudiVizuzidAssembly();

    // --- saving and sound
    // Queues the autosave of the running game.
    virtual void QueueAutoSave();
    // The end-of-game save under a name (in a folder when one is given).
    virtual void SaveEndOfGame(const std::string& folder, const std::string& name);
    // Hands an ended mission of the running campaign over (CCampaign::HandOffMission): a won
    // mission advances the campaign by its score and writes its progress. Whether the campaign is
    // finished.
    virtual bool HandOffCampaignMission(bool won, int32_t score);
    virtual void FadeOutMusic();
    // The report of the ended game (the online subsystem writes it from the galaxy's figures).
    virtual void WriteGameReport();
    // A short tone that tells a developer something went wrong.
    virtual void Beep(uint32_t frequency, uint32_t milliseconds);
    // The game-mode record's game-in-progress flag is cleared.
    virtual void LeaveGame();
};

// The hooks in force: the services record's, else the defaults.
ITurnHooks& TurnHooks();
