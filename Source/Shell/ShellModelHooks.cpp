// The shell's model hooks.
#include "Shell/ShellModelHooks.h"

#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Rendra/ResourceManager.h"
#include "Shell/GalaxySetupOptions.h"
#include "Shell/FrameDriver.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Shell/TavarinAppHooks.h"

#include <memory>

namespace {
struct InstalledServices {
    ShellGameFlowHooks gameFlow;
    ShellInterfaceHooks interfaceHooks;
    ShellGameFolders folders;
    ModelServices previous;
};
std::unique_ptr<InstalledServices> g_installed;
} // namespace

bool ShellGameFlowHooks::AreInitialWindowsCreated() {
    return IsInitialWindowsCreated();
}
void ShellGameFlowHooks::CreateMainWindows() {
    ::CreateMainWindows();
}
bool ShellGameFlowHooks::AreGameWindowsCreated() {
    return IsGameWindowsCreated();
}
void ShellGameFlowHooks::ResetNamedEvent(const std::string& name) {
    ShellEvents().Reset(name);
}
void ShellGameFlowHooks::SignalNamedEvent(const std::string& name) {
    ShellEvents().Signal(name);
}
bool ShellGameFlowHooks::IsNamedEventSignalled(const std::string& name) {
    return ShellEvents().IsSignalled(name);
}
bool ShellGameFlowHooks::WaitForNamedEvent(const std::string& name, uint32_t milliseconds) {
    return ShellEvents().Wait(name, milliseconds);
}
bool ShellGameFlowHooks::StartGalaxyCreationThread(int32_t elapsedMs, uint32_t& waitCounter) {
    return RestartGalaxyThread(elapsedMs, waitCounter) == 1;
}
void ShellGameFlowHooks::RestartGalaxyCreationThread() {
    StartGalaxyThread();
}
void ShellGameFlowHooks::StopGalaxyCreationThread() {
    KillGalaxyThread();
}

void ShellGameFlowHooks::SaveGameSetupPreferences() {
    SaveGalaxySetupOptions(m_setup, GameFolders().Preferences());
}

int32_t ShellGameFolders::GetGameMode() {
    CGameModeInfo* mode = GetGameModeInfo();
    return mode != nullptr ? mode->GetMode() : -1;
}
bool ShellGameFolders::IsGameInProgress() {
    return ::IsGameInProgress();
}
std::string ShellGameFolders::ProgramVersionText() {
    return GetVersionString();
}
bool ShellGameFolders::IsResourceFileKnown(const std::string& name) {
    return ResourceManagerFileExists(name.c_str()) != 0;
}
bool ShellGameFolders::AutoBuildShips() {
    return Preferences().GetInt("GameOptions", "AutoBuild", 1) != 0;
}

void ShellInterfaceHooks::GetScreenSize(int32_t& width, int32_t& height) {
    width = Shell().gameWidth;
    height = Shell().gameHeight;
}
void ShellInterfaceHooks::StopPlanetSurfaceThread() {
    StopHiddenSurfaceThread();
}
void ShellInterfaceHooks::StartPlanetSurfaceThread() {
    StartHiddenSurfaceThread(GetGalaxy());
}
void ShellInterfaceHooks::WaitForCivilizationCreation() {
    ShellEvents().WaitOrCancel(kBeginCreateCivEvent, GalaxyCreationCancelled());
}
uint32_t ShellInterfaceHooks::GetInterfaceColorRGB() {
    return GetInterfaceColor();
}

bool ShellInterfaceHooks::PlaySound(const std::string& name) {
    SoundManager* sound = Shell().sound.get();
    return sound != nullptr && sound->PlaySound(name.c_str());
}

void InstallShellServices() {
    if (g_installed) {
        return;
    }
    g_installed = std::make_unique<InstalledServices>();
    g_installed->previous = Services();
    ModelServices services = Services();
    services.gameFlow = &g_installed->gameFlow;
    services.interfaceHooks = &g_installed->interfaceHooks;
    services.folders = &g_installed->folders;
    services.sound = Shell().sound.get();
    SetModelServices(services);
}

void RemoveShellServices() {
    if (!g_installed) {
        return;
    }
    SetModelServices(g_installed->previous);
    g_installed.reset();
}
