// The game-flow hooks' defaults: a program without screens or saves.
#include "Battles/GameFlowHooks.h"

#include "Core/ModelServices.h"
#include "Galaxy/NewGameSetup.h"

// Stands in for the program's shell when none is installed. Questions about windows, the idle
// loading screen and named events answer yes, loads answer no, and the remaining actions do
// nothing. GameFlowHooks() chooses on each call between the installed hooks and these defaults.
bool IGameFlowHooks::AreInitialWindowsCreated() {
    return true;
}
void IGameFlowHooks::CreateMainWindows() {}
bool IGameFlowHooks::AreGameWindowsCreated() {
    return true;
}
void IGameFlowHooks::SetupLoadingScreen(const std::string&, const std::string&, bool, const std::string&, bool) {}
bool IGameFlowHooks::IsLoadingScreenIdle() {
    return true;
}
void IGameFlowHooks::ShowLoadingScreen() {}
void IGameFlowHooks::CloseLoadingScreen() {}
void IGameFlowHooks::CloseTitleScreen() {}
void IGameFlowHooks::HideOptionsScreen() {}
void IGameFlowHooks::ResetNamedEvent(const std::string&) {}
void IGameFlowHooks::SignalNamedEvent(const std::string&) {}
bool IGameFlowHooks::IsNamedEventSignalled(const std::string&) {
    return true;
}
bool IGameFlowHooks::WaitForNamedEvent(const std::string&, uint32_t) {
    return true;
}
// Reports a start at once, so CCreateGalaxyProcess ends on its first update; the wait counter
// stays untouched.
bool IGameFlowHooks::StartGalaxyCreationThread(int32_t, uint32_t&) {
    return true;
}
void IGameFlowHooks::RestartGalaxyCreationThread() {}
void IGameFlowHooks::StopGalaxyCreationThread() {}
// Null makes the quick start skip both reading the preferences and drawing the random choices.
NewGameSetup* IGameFlowHooks::SetupRecord() {
    return nullptr;
}
void IGameFlowHooks::DrawRandomSetupChoices(NewGameSetup&) {}
void IGameFlowHooks::SaveGameSetupPreferences() {}
void IGameFlowHooks::BeginGame() {}
void IGameFlowHooks::UpdateSoundFades() {}
void IGameFlowHooks::SetEventMusicMode(int32_t) {}
void IGameFlowHooks::FadeOutMusic() {}
// False keeps CLoadGameProcess from reading a story for a game that was not loaded.
bool IGameFlowHooks::LoadGame(const std::string&) {
    return false;
}
// False likewise keeps AdoptLoadedCampaign from being called.
bool IGameFlowHooks::LoadGameFromFolder(const std::string&, const std::string&) {
    return false;
}
void IGameFlowHooks::LoadStoryEvents(const std::string&) {}
void IGameFlowHooks::SaveGame(const std::string&) {}
void IGameFlowHooks::SaveGameInFolder(const std::string&, const std::string&) {}
void IGameFlowHooks::AutoSave() {}
void IGameFlowHooks::AutoSaveInFolder(const std::string&) {}
void IGameFlowHooks::SaveStoryEvents(const std::string&) {}
void IGameFlowHooks::WriteStoryLog(const std::string&) {}
void IGameFlowHooks::AdoptLoadedCampaign() {}

IGameFlowHooks& GameFlowHooks() {
    // One shared object, made on the first call; hooks installed later take over from the next
    // call.
    static IGameFlowHooks defaults;
    IGameFlowHooks* installed = Services().gameFlow;
    return installed ? *installed : defaults;
}
