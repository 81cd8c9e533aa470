// What the turn engine asks of the shell that the shell answers: the random event popup, the
// end-of-game summary and the council's yearly assembly (the vote popup) go through the popup
// queue. At a game's end the game is saved, its report written, the music faded and the game left;
// an ordinary game then returns to the title screen, a ranked or tournament game asks whether to
// post its outcome, and a campaign mission is handed over to its campaign, which leads on to the
// next mission's briefing, the campaign chooser or the credits. The main screen's turn display
// follows the turn: End Turn hides while the turn is worked out and comes back (with Skip hidden)
// when the player's turn begins, and End Turn glows once no ship awaits orders. The turn waits on
// the popup queue and the fleet-combat window; the autosave queues a save-game process. The
// operations left at their defaults are listed with their reasons in ShellHookCoverage.cpp.
#pragma once

#include "Core/TurnHooks.h"

class ShellTurnHooks : public ITurnHooks {
public:
    bool IsPopupShowing() override;
    bool IsFleetCombatWindowVisible() override;
    bool IsLoadingScreenShown() override;
    // On when a ship still awaits orders: End Turn glows when none does.
    void SetNextShipIndicator(bool on) override;
    // The driver selects the player's nearest ship that still awaits orders.
    void SelectNearestIdleShip() override;
    // The shell's map selection without the command flag: the driver's, which IsDriverSelection
    // tells from the player's clicks.
    void SelectShipOnMap(classStarShip* ship) override;
    bool IsDriverSelection() override;
    // The ship the driver left selected goes when no ship is left to move; a selection the player
    // made stays.
    void ShowNoShipSelected() override;
    void ScrollMapToPoint(float x, float y, float z) override;
    void HideMainScreen() override;
    // Empties the queue and leaves the window that shows; the start-of-turn update drops the
    // requests that name destroyed objects.
    void ClearPopupQueue() override;
    void BeginTurnPopupUpdate() override;
    // The full-screen movie (popup kind 0) of the named file.
    void QueueMoviePopup(const std::string& path) override;
    // A save-game process with the autosave name (StartAutoSave).
    void QueueAutoSave() override;
    // 1 hides End Turn; 0 shows it and hides Skip (the pending-moves control).
    void SetTurnControls(int32_t state) override;
    // 0 shows Skip, 1 hides it.
    void SetMovesPendingIndicator(int32_t state) override;
    void UpdateTurnDisplay() override;
    void RefreshMainScreenScoreBar() override;
    void QueueRandomEventPopup(const classRandomEvent* event, classPlanet* planet) override;
    void QueueSummaryPopup() override;
    void QueueTitleScreen() override;
    // The question whether to post the ended game's outcome to the ranking service.
    void QueuePostOutcomePrompt() override;
    // The end-of-game save through the shell's saved-games manager: a campaign's in the campaign's
    // own folder (the one its chooser and save list read), whatever folder name the model gives;
    // outside a campaign at the top, with the story event file when the galaxy tells a story.
    void SaveEndOfGame(const std::string& folder, const std::string& name) override;
    void FadeOutMusic() override;
    // The ended game's report in the user's game folder.
    void WriteGameReport() override;
    void OpenDavudiVizuzidAssembly() override;
    // The human player's senate election window (ShellPopupRequests.cpp).
    void QueueElectionPopup() override;
    // The galaxy's campaign takes the ended mission (a won one advances it and writes its
    // progress); whether the campaign is over. No campaign: over.
    bool HandOffCampaignMission(bool won, int32_t score) override;
    // The galaxy's campaign becomes the running one of the new-game setup on its next mission, and
    // that mission's briefing is queued.
    void QueueMissionScreens() override;
    void QueueCampaignScreen() override;
    void QueueCredits() override;
    // The game-mode record's game-in-progress flag is cleared.
    void LeaveGame() override;
};
