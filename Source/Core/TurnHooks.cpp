// The turn engine's interface hooks and their defaults.
#include "Core/TurnHooks.h"

#include "Core/ModelServices.h"

// None of these hooks is pure, so the base class can serve as the default object itself, and an
// implementation overrides just the ones it needs and inherits the rest.
bool ITurnHooks::IsPopupShowing() {
    return false;
}
bool ITurnHooks::IsFleetCombatWindowVisible() {
    return false;
}
bool ITurnHooks::IsLoadingScreenShown() {
    return false;
}
// The one question answered with true: with no interface to report a click by the player, a
// selection counts as the turn driver's.
bool ITurnHooks::IsDriverSelection() {
    return true;
}
void ITurnHooks::SetTurnControls(int32_t) {}
void ITurnHooks::SetNextShipIndicator(bool) {}
void ITurnHooks::SetMovesPendingIndicator(int32_t) {}
void ITurnHooks::UpdateTurnDisplay() {}
void ITurnHooks::RefreshMainScreenScoreBar() {}
void ITurnHooks::ShowNoShipSelected() {}
void ITurnHooks::SelectNearestIdleShip() {}
void ITurnHooks::SelectShipOnMap(classStarShip*) {}
void ITurnHooks::ScrollMapToPoint(float, float, float) {}
void ITurnHooks::HideMainScreen() {}
void ITurnHooks::ClearPopupQueue() {}
void ITurnHooks::BeginTurnPopupUpdate() {}
void ITurnHooks::QueueElectionPopup() {}
void ITurnHooks::QueueRandomEventPopup(const classRandomEvent*, classPlanet*) {}
void ITurnHooks::QueueMoviePopup(const std::string&) {}
void ITurnHooks::QueueSummaryPopup() {}
void ITurnHooks::QueueTitleScreen() {}
void ITurnHooks::QueuePostOutcomePrompt() {}
void ITurnHooks::QueueMissionScreens() {}
void ITurnHooks::QueueCampaignScreen() {}
void ITurnHooks::QueueCredits() {}
void ITurnHooks::OpenDavudiVizuzidAssembly() {}
void ITurnHooks::QueueAutoSave() {}
void ITurnHooks::SaveEndOfGame(const std::string&, const std::string&) {}
void ITurnHooks::WriteGameReport() {}
bool ITurnHooks::HandOffCampaignMission(bool, int32_t) {
    return false;
}
void ITurnHooks::FadeOutMusic() {}
void ITurnHooks::Beep(uint32_t, uint32_t) {}
void ITurnHooks::LeaveGame() {}

// The record is read again on each call, so a record swapped by SetModelServices or a scope takes
// effect at once. A reference kept from an earlier call would still point at the old hooks. The
// defaults object is made on first use and shared by later calls.
ITurnHooks& TurnHooks() {
    static ITurnHooks defaults;
    ITurnHooks* installed = Services().turn;
    return installed ? *installed : defaults;
}
