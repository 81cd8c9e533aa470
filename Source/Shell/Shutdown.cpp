// The teardown order of the game.
#include "Shell/Shutdown.h"

#include "Battles/Scenes/ExplosionPreload.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SoundManager.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/GameModeInfo.h"
#include "Core/ModelHooks.h"
#include "MapView/GameScreen.h"
#include "Rendra/ResourceManager.h"
#include "Saves/SaveGameManager.h"
#include "Shell/DisplayDevice.h"
#include "Shell/FrameDriver.h"
#include "Shell/FrontEndLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellInput.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/BinkMovieWin.h"
#include "Window/FontManager.h"
#include "Window/KeyMapManager.h"
#include "Window/MWin.h"
#include "Window/TextureCache.h"
#include "Window/ToolTipWin.h"

void OnCloseWindow() {
    ShellState& shell = Shell();
    DebugMessage("WM_CLOSE message received.");
    shell.closing = 1;
    TearDownShell();
    DebugMessage("Destroying Window.");
    PostQuit(shell.closeExitCode);
}

void TearDownShell() {
    ShellState& shell = Shell();
    if (!shell.tornDown) {
        shell.tornDown = true;
        GameUninitialize();
        ReleaseShellResources();
    }
}

void DestroyShellObjects() {
    ShellState& shell = Shell();
    GameProcessManager().DeleteAllProcesses(false);
    shell.saveGames.reset();
}

void DestroyStringTables() {
    ShellState& shell = Shell();
    SetKeyMapManager(nullptr);
    shell.keyMaps.reset();
}

void ReleaseShellResources() {
    ReleaseDevice();
}

void GameUninitialize() {
    ShellState& shell = Shell();
    // The favourite components and the minimap's layer switches are kept before the screens
    // holding them go, and before the teardown proper starts.
    DispatchInvalidate({InvalidateKind::ProgramShutdown});
    if (CGameScreen* screen = GetGameScreen()) {
        screen->SaveMiniMapSettings(GameFolders().Preferences());
    }
    DebugMessage("GameUninitialize start");
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        mode->SetInGame(false);
    }
    // The creation thread is asked to stop and awaited before the galaxy it builds goes away.
    KillGalaxyThread();
    StopHiddenSurfaceThread();
    if (GetGalaxy() != nullptr && shell.galaxy != nullptr) {
        ShutdownGalaxyModule();
        shell.galaxy = nullptr;
    }
    // A campaign or tournament chosen for a game is held by the new-game record until the next
    // choice; at the program's end nothing else gives it back.
    FrontEndScreens().ReleaseRunningCampaign();
    DestroyShellObjects();
    ShutdownMovieFiles();
    if (shell.sound) {
        shell.sound->Shutdown();
        // The model's record forgets the manager before it goes.
        ModelServices services = Services();
        services.sound = nullptr;
        SetModelServices(services);
        shell.sound.reset();
    }
    if (ToolTipWin* tip = GetToolTipWindow()) {
        GetDesktopWindow()->RemoveChild(tip);
        delete tip;
    }
    DestroyStringTables();
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        SetGameModeInfo(nullptr);
        delete mode;
    }
    // The queue's records go before the screens that could show them.
    FrontEndScreens().DestroyLoadingScreen();
    shell.popups.reset();
    GetDesktopWindow()->DeleteChildren();
    shell.fullscreenMovie = nullptr;
    shell.titleScreen = nullptr;
    shell.coveringScreen = nullptr;
    ResetScreenCreation();
    // The thumbnails kept for later games go with the cache that shares them.
    shell.componentThumbnails.clear();
    ClearTextureCache();
    ShellEvents().CloseAll();
    if (shell.fonts) {
        for (const std::string& family : shell.fontFamilies) {
            if (!family.empty()) {
                shell.fonts->RemoveFont(family.c_str());
            }
        }
        SetFontManager(nullptr);
        shell.fonts.reset();
    }
    shell.sprite = nullptr;
    // The explosions' pictures kept for the game's battles go before their resource manager.
    FreePreloadedSurfaces();
    DestroyGlobalResourceManager();
    DebugMessage("GameUninitialize end");
}
