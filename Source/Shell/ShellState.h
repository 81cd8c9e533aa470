// The shell's process-wide state: the switches read from the preferences and the command line, the
// window and device, the frame driver's flags and counters, and the objects start-up creates. One
// record, reached through Shell(), so that a test can start from a clean one (ResetShellState).
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Gfx/Texture.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class AnimatedCursor;
class BinkMovieWin;
class CSaveGameManager;
class FontManager;
class InputTranslator;
class KeyMapManager;
class MWin;
class PopupManager;
class SoundManager;
class TickCounter;
class classGalaxy;
struct SDL_Window;

// A picture drawn from a model, with what it was drawn from (model, style and colours).
struct DrawnThumbnail {
    std::string drawnFrom;
    gfx::Ref<gfx::Texture> texture;
};

// The program's switches: what the preferences and the command line decide for this run.
struct ShellSwitches {
    // Preferences read before the window exists.
    int32_t forceTextureUpdate = 0;
    int32_t introAllowed = 1;
    int32_t preloadModels = 1;
    int32_t fullScreen = 0;
    int32_t displayWidth = 1024, displayHeight = 768;
    int32_t multisample = 4;
    int32_t allowMixedVP = 0;
    int32_t gfxForceTnL = 0;
    int32_t gfxForceNoTexShips = 0, gfxForceNoTexPlanets = 0, gfxForceNoTexAnomalies = 0, gfxForceNoTexResources = 0;
    int32_t gfxForceNoTexStars = 0, gfxForceNoTexDamage = 0, gfxForceNoTexWeaponsDefenses = 0;
    int32_t gfxForceNoTexRallyPoints = 0, gfxForceNoBump = 0, gfxForceNoPointSprites = 0;
    int32_t throttleFrameRate = 1;
    int32_t transformCoordArrayFix = 0;
    int32_t backgroundStars = 1500, backgroundNebulas = 40;
    int32_t enableToolTips = 1;
    int32_t forceUsingEnglishFiles = 0;
    // The command line (and the keys it falls back to).
    int32_t softwareCursor = 1;
    int32_t debug = 0;
    int32_t cheat = 0;
    int32_t quickStart = 0;
    int32_t aiTest = 0;
    int32_t noPointSprites = 0, noVertexShaderCheck = 0, noPixelShaderCheck = 0;
    int32_t enableMods = 0;
    int32_t vertexProcessing = 0; // 0 any, 1 hardware, 2 mixed, 3 software
    int32_t frameRateDisplay = 0;
    // A fixed seed for the game's random streams (tests); otherwise every game seeds afresh.
    bool fixedSeed = false;
    uint32_t seed = 0;
    // Read by game initialisation.
    int32_t screenShotFormat = 0;
    int32_t musicOn = 1, eventMusicOn = 1, sfxOn = 1;
    float musicVolume = 1.0f, eventMusicVolume = 1.0f, sfxVolume = 1.0f;
    int32_t gfxUseEnhancedRendering = 1, gfxForceNoCityLights = 0, gfxForceNoTexAsteroidFields = 0;
    int32_t enableAnimatedComponents = 1, gfxDisableDOF = 1;
    float specularIntensity = 1.0f;
    int32_t showTradeRouteLines = 1, showShipsInOrbit = 1, showAsteroidFieldBonusLines = 1, showPlanetLaunchDir = 0;
    float levelOfDetailZoom = 4 * 248.0f + 200.0f;
    int32_t planetSurfaceVariety = 50;
    int32_t rotateParts = 1, stripComponentsWhenUpgrading = 1, hideNebulasAndStars = 0;
    int32_t scrollToSelectedPlanets = 1, showOrbitingShipInPlanetWhenFighting = 1;
    int32_t autoMoveFleetAwayFromTerrorStar = 1;
    int32_t snapBack = 1;
};

struct ShellState {
    ShellState();
    ~ShellState();
    ShellState(const ShellState&) = delete;
    ShellState& operator=(const ShellState&) = delete;

    ShellSwitches switches;

    // --- frame driver
    std::atomic<int32_t> appActive{1};
    std::atomic<int32_t> closing{0};
    int32_t gameLoopInitialised = 0;
    // The first game after start-up begins without the interface reset of a new game.
    int32_t skipFirstGameReset = 1;
    float frameSeconds = 0;
    int32_t shellTickCount = 0;
    uint8_t initialWindows = 0;
    uint8_t gameWindowsCreated = 0;
    uint32_t frameRateFrames = 0;
    std::string frameRateText;
    int64_t lastCounter = 0;
    int64_t lastFrameRateCounter = 0;
    int64_t frameRateInterval = 0;
    int32_t flushResourceManager = 1;
    int32_t quitCode = 0;
    // The exit code the close of the window ends the program with (1 after a start-up that could
    // not go on).
    int32_t closeExitCode = 0;
    // The preferences file, when it was found damaged at start (the player is told once).
    std::string damagedPreferences;
    // Game files found missing or damaged (each logged once).
    std::set<std::string> damagedFiles;
    // The loop's passes after the close have been logged.
    bool closingLogged = false;
    bool quitPosted = false;
    std::recursive_mutex renderLock;
    std::unique_ptr<TickCounter> shellTick;
    // The command line as given, cut to the buffer the entry keeps.
    std::string commandLine;

    // --- window and device
    SDL_Window* window = nullptr;
    gfx::Ref<gfx::Device> device;
    gfx::Ref<gfx::Surface> backBuffer;
    gfx::PresentParams presentParams;
    int32_t fullScreen = 1;
    int32_t gameWidth = -1, gameHeight = -1;
    int32_t deviceWidth = 0, deviceHeight = 0;
    int32_t multisampleType = 0;
    int32_t multisampleEnabled = 0;
    int32_t multisampleQuality = 0;
    gfx::Format backBufferFormat = gfx::Format::X8R8G8B8;
    // The largest multisample type the GL offers for the back buffer.
    int32_t maxMultisampleType = 0;
    // Tests make the device themselves (the null device) and hand it in.
    bool externalDevice = false;
    // A window without caption or frame: windowed at a size as wide or as tall as the desktop.
    bool windowBorderless = false;
    // The window shows the program's icon.
    bool programIcon = false;

    // --- input and cursor
    std::unique_ptr<InputTranslator> input;
    std::unique_ptr<AnimatedCursor> animatedCursor;

    // --- objects of game initialisation
    std::unique_ptr<FontManager> fonts;
    std::unique_ptr<KeyMapManager> keyMaps;
    std::unique_ptr<CSaveGameManager> saveGames;
    std::unique_ptr<SoundManager> sound;
    BinkMovieWin* fullscreenMovie = nullptr;
    // The popup queue, made with the full-screen movie window.
    std::unique_ptr<PopupManager> popups;
    // The title screen, once built; the full-screen window standing in for the main game screen.
    MWin* titleScreen = nullptr;
    MWin* coveringScreen = nullptr;
    // The map's placement modes: the target, asteroid-move and launch-point cursors.
    bool targetCursor = false;
    bool asteroidMoveCursor = false;
    bool launchPointCursor = false;
    // Agent placement (and its removal sub-mode, set by the agent placement window).
    bool agentPlacementCursor = false;
    bool agentRemovalMode = false;
    // The rally point the target cross moves (-1: none) and the mining base whose colony the
    // asteroid move mode chooses.
    int32_t targetRallyPointId = -1;
    int32_t movingMiningBaseId = -1;
    // The last ship selection on the map was the turn driver's (SelectShip without the command
    // flag), not the player's.
    bool selectionByDriver = false;
    // Set once the turn driver scrolled the map to a computer player's move that involves the
    // human player; every battle starter that reads "BattleType" clears it.
    int32_t followedComputerMove = 0;
    // A new game's opening movie is queued; its end opens the game screen.
    bool moviePending = false;
    // Whether the sector grid is drawn in full ("DrawGrid" of "Display").
    uint8_t drawGrid = 0;
    // The human player's interface tint (ARGB).
    uint32_t interfaceColor = 0xFF97B3EAu;
    // The components' thumbnails drawn so far, by their names in the texture cache. The reset before
    // a game empties the cache; a game whose pictures come out the same (a game of the same player
    // loaded) takes them back from here instead of drawing every model again.
    std::map<std::string, DrawnThumbnail> componentThumbnails;
    classGalaxy* galaxy = nullptr;
    gfx::Ref<gfx::Sprite> sprite;
    bool gameInitialised = false;
    bool processStarted = false;
    bool modsActive = false;
    bool mainWindowsCreated = false;
    // Set once the close has torn everything down.
    bool tornDown = false;
    std::string fontFamilies[2];

    // --- gamma
    bool initialRampRead = false;
    bool byteRamp = false;
};

ShellState& Shell();
// Drops the shell's state and starts a fresh record (tests).
void ResetShellState();
