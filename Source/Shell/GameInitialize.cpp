// The first frame's initialisation.
#include "Shell/GameInitialize.h"
#include "Graphics/GraphicsPreferences.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Foundation/StringTable.h"
#include "Foundation/TickCounter.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/GameModeInfo.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Paths.h"
#include "Online/LarkmoorClient.h"
#include "Online/GameReport.h"
#include "Rendra/ResourceManager.h"
#include "Saves/SaveGameManager.h"
#include "Shell/DesktopEvents.h"
#include "Shell/DisplayDevice.h"
#include "Shell/EndOfGameReport.h"
#include "Shell/FrameDriver.h"
#include "Shell/FrontEndLink.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/BinkMovieWin.h"
#include "Window/FontManager.h"
#include "Window/KeyMapManager.h"
#include "Window/MWin.h"
#include "Window/MWinEditFields.h"
#include "Window/TexturePainter.h"
#include "Window/ToolTipWin.h"

#include <memory>
#include <string>

namespace {
// Ticks per second given to the shell's tick counter as the last step of GameLoopInitialize, once
// loading is over.
constexpr uint32_t kShellTickRate = 50;
constexpr uint32_t kToolTipWindowId = 999;
constexpr float kToolTipDelaySeconds = 1.4f;
// The picture tag of the movie file registry. Movies go under the tag the movie window looks them
// up by (MovieFileTag, "BINK" in the same four-character form), else no movie is ever found.
constexpr uint32_t kPictureTag = FourCharTag(" PNG");
// The base game's, the expansion's, the game folder's and a mod's layouts share this one tag.
constexpr uint32_t kLayoutTag = 0;
// The window focus flag: the window takes the keyboard focus when shown.
constexpr uint32_t kMovieTakesFocus = 1;

// The intro movie, and the name the movie registry knows it by.
const char* const kIntroMovie = "Movies\\VO_Intro.bik";
// The registry name has no folder or extension. IsIntroMovieInstalled looks up this name while
// CreateScreens queues the path in kIntroMovie, so the two must go on naming the same movie, or
// the check would vouch for a different file from the one played.
const char* const kIntroMovieName = "VO_Intro";

// The position matters: file i fills shell.fontFamilies[i], and AddGameFonts builds its named
// fonts from entry 0.
const char* const kGameFontFiles[2] = {"fonts/ARLRDBD.TTF", "fonts/BankGthd.ttf"};

// Feeds three registries (resources, movies and pictures, layouts) in the same order of roots:
// base game, expansion, the relative game folder, then the user's folder where it takes part. Keep
// that order when adding a root. A mod's folders follow later, through RegisterModFolders.
void RegisterContentFolders(const std::string& base, const std::string& expansion, const std::string& user) {
    ResourceManagerSetBaseDirectory("Gfx");
    // Three roots by four patterns, so twelve registrations. The last root is relative, so it
    // depends on the current directory.
    for (const std::string& root : {base + "\\Gfx", expansion + "\\Gfx", std::string("Gfx")}) {
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ResourceManagerRegisterFiles(root.c_str(), pattern);
        }
    }
    // The user's folder adds PNG pictures only, no models, effects or DDS textures.
    ResourceManagerRegisterFiles((user + "\\Gfx").c_str(), "*.png");

    for (const std::string& root : {base, expansion}) {
        for (const char* mask : {"\\Movies\\*.bik", "\\Movies\\techs\\*.bik", "\\Gfx\\Tutorials\\*.bik"}) {
            RegisterMovieFiles((root + mask).c_str(), MovieFileTag());
        }
        // Pictures share the movie registry but go under their own tag. A lookup gives name and
        // tag together, as IsIntroMovieInstalled does, so a picture and a movie with the same name
        // stay apart.
        for (const char* mask : {"\\Gfx\\*.png", "\\Gfx\\Race\\*.png"}) {
            RegisterMovieFiles((root + mask).c_str(), kPictureTag);
        }
    }
    // The relative folder needs its own masks without the leading backslash: joined to an empty
    // root, "\Movies\*.bik" would point at the top of the current drive. This list also has the
    // invasion movies, which the two roots above do not register.
    for (const char* mask :
         {"Movies\\*.bik", "Movies\\techs\\*.bik", "Movies\\Invasion\\*.bik", "Gfx\\Tutorials\\*.bik"}) {
        RegisterMovieFiles(mask, MovieFileTag());
    }
    for (const char* mask : {"Gfx\\*.png", "Gfx\\Race\\*.png"}) {
        RegisterMovieFiles(mask, kPictureTag);
    }
    // The user's movies lie under Gfx\Movies, not directly under Movies as in the other roots.
    RegisterMovieFiles((user + "\\Gfx\\Movies\\*.bik").c_str(), MovieFileTag());

    RegisterLayoutFolder((base + "\\Screens").c_str(), kLayoutTag);
    RegisterLayoutFolder((expansion + "\\Screens").c_str(), kLayoutTag);
    RegisterLayoutFolder("Screens", kLayoutTag);
}

// Adds a mod's texts, movies, pictures, layouts and resources after the game's own. The path must
// not be empty, since the masks would then start at the top of the drive; GameInitialize checks
// this before the call.
void RegisterModFolders(const std::string& mod) {
    GameStrings().LoadFiles((mod + "/Data/*.str").c_str());
    for (const char* mask : {"\\Movies\\*.bik", "\\Movies\\techs\\*.bik"}) {
        RegisterMovieFiles((mod + mask).c_str(), MovieFileTag());
    }
    for (const char* mask : {"\\Gfx\\*.png", "\\Gfx\\Race\\*.png"}) {
        RegisterMovieFiles((mod + mask).c_str(), kPictureTag);
    }
    RegisterLayoutFolder((mod + "\\Screens").c_str(), kLayoutTag);
    for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
        ResourceManagerRegisterFiles((mod + "\\Gfx").c_str(), pattern);
    }
}

// Starts sound from the switches, so GameInitialize must have read the volumes and the on/off
// options before it calls this. An empty mod means that mods are off or that there is no mod
// folder.
void StartSound(const std::string& base, const std::string& expansion, const std::string& user,
                const std::string& mod) {
    ShellState& shell = Shell();
    DebugMessage("Initializing sound card.");
    shell.sound = std::make_unique<SoundManager>();
    // Miles needs to know its redistributable folder before it starts, so this stays ahead of
    // Startup.
    shell.sound->SetRedistDirectory("Miles");
    shell.sound->Startup();
    DebugMessage("initailizing bink");
    // Bink plays its sound through the digital driver of the sound manager, so the manager must
    // have started first.
    InitBinkSound(shell.sound->OpenDigitalDriverForBink());
    // The services are fetched, changed and set again as a whole, so that the other entries keep
    // their values. The sound entry is a plain pointer; shell.sound remains the owner, and
    // replacing that manager means setting the services again.
    ModelServices services = Services();
    services.sound = shell.sound.get();
    SetModelServices(services);

    const ShellSwitches& s = shell.switches;
    shell.sound->SetMusicVolume(s.musicVolume);
    shell.sound->SetEventMusicVolume(s.eventMusicVolume);
    shell.sound->SetSfxVolume(s.sfxVolume);
    // The options say "on" while the manager takes "disabled", hence the comparison with zero:
    // musicOn 0 gives SetMusicDisabled(true), musicOn 1 gives false.
    shell.sound->SetMusicDisabled(s.musicOn == 0);
    shell.sound->SetEventMusicDisabled(s.eventMusicOn == 0);
    shell.sound->SetSfxDisabled(s.sfxOn == 0);
    shell.sound->RegisterSoundFiles(base.c_str());
    shell.sound->RegisterSoundFiles(expansion.c_str());
    shell.sound->RegisterSoundFiles(nullptr);
    shell.sound->RegisterSoundFiles(user.c_str());
    if (!mod.empty()) {
        shell.sound->RegisterSoundFiles(mod.c_str());
    }
}
} // namespace

// Loads the two font files, makes the frame-rate and tooltip fonts on the given device and then
// publishes the manager. It must run before LoadToolTips, which asks shell.fonts for its face.
void AddGameFonts(gfx::Device* device) {
    ShellState& shell = Shell();
    shell.fonts = std::make_unique<FontManager>();
    for (int i = 0; i < 2; ++i) {
        if (!shell.fonts->AddFont(kGameFontFiles[i], &shell.fontFamilies[i])) {
            // The faces fall back to the system's fonts; the game still starts.
            DebugError("The game font %s is missing; text is drawn with a fallback face.", kGameFontFiles[i]);
            // An empty family name marks a file that did not load; the choice of face below relies
            // on it, whatever AddFont left in the string.
            shell.fontFamilies[i].clear();
        }
    }
    // With the first file loaded this is the family name it reported, otherwise the fixed system
    // name. The pointer may lead into shell.fontFamilies[0], so that string must not change before
    // both fonts are made.
    const char* face = shell.fontFamilies[0].empty() ? "Arial Rounded MT Bold" : shell.fontFamilies[0].c_str();
    shell.fonts->CreateFont("FrameRate", face, 12, false, false, device);
    shell.fonts->CreateFont("TooltipFont", face, 10, false, false, device);
    // Only a plain pointer is handed out; shell.fonts keeps ownership.
    SetFontManager(shell.fonts.get());
}

// Fills a string table with the tooltip texts of the chosen language, hands the table over and
// sets up the window that shows them.
void LoadToolTips() {
    ShellState& shell = Shell();
    auto table = std::make_unique<StringTable>();
    std::string path = GameFolders().GetLanguageDataFolder() + "ToolTips.tips";
    if (!os::FileExists(path)) {
        // A missing file is only logged. The table is still installed, and the window is still
        // made.
        DebugError("The tooltip texts %s are missing; controls show no tooltips.", path.c_str());
    }
    table->LoadFiles(path.c_str());
    SetToolTipTable(std::move(table));
    // The window is made under the desktop window and no pointer to it is kept here, so its looks
    // must be set before this function ends.
    auto* tip = new ToolTipWin(GetDesktopWindow(), kToolTipWindowId);
    std::string key;
    if (shell.fonts) {
        // The request writes the font's name into key, and the window is then told to use that
        // name. Without a font manager this is passed over and the window's own font setting stays
        // as it was.
        shell.fonts->RequestFont(&key, "BankGothic Md BT", -12, false, false, shell.device.Get(), true);
        tip->SetFontName(key.c_str());
    }
    tip->SetTextColor(0xFF000000u);
    SetToolTipDelay(kToolTipDelaySeconds);
    tip->SetBackgroundColor(255, 255, 255, 255);
    tip->SetOutlineColor(0, 0, 0, 255);
    tip->SetOutlineWidth(3);
}

// Publishes the key map manager, loads the texts and then creates the key maps. It comes before
// RegisterModFolders, so a mod's texts are loaded after the game's.
void LoadStringTablesAndKeyMaps() {
    ShellState& shell = Shell();
    shell.keyMaps = std::make_unique<KeyMapManager>();
    SetKeyMapManager(shell.keyMaps.get());
    IGameFolders& folders = GameFolders();
    std::string defaultFolder = folders.GetDefaultLanguageDataFolder();
    // The default language is loaded whichever language is chosen; the chosen one follows it.
    GameStrings().LoadFiles((defaultFolder + "*.str").c_str());
    std::string languageFolder = folders.GetLanguageDataFolder();
    // When the chosen language is the default, both folders are equal and the same files are not
    // loaded twice.
    if (languageFolder != defaultFolder) {
        GameStrings().LoadFiles((languageFolder + "*.str").c_str());
    }
    CreateGameKeyMaps(*shell.keyMaps);
}

// Copies the options into the shell's switches, with the last argument of GetInt used where a key
// is absent, then passes the map's share on to the graphics classes. GameInitialize calls it after
// CreateScreens, so code that runs while the first screens are made must not count on these
// values.
void ReadGameOptions() {
    IniSettings& p = ShellPreferences();
    ShellSwitches& s = Shell().switches;
    s.allowMixedVP = p.GetInt("Video", "AllowMixedVPMode", 0);
    s.gfxForceTnL = p.GetInt("Video", "GfxForceTnL", 0);
    s.gfxUseEnhancedRendering = p.GetInt("Video", "GfxUseEnhancedRendering", 1);
    s.gfxForceNoTexShips = p.GetInt("Video", "GfxForceNoTexShips", 0);
    s.gfxForceNoTexStars = p.GetInt("Video", "GfxForceNoTexStars", 0);
    s.gfxForceNoTexPlanets = p.GetInt("Video", "GfxForceNoTexPlanets", 0);
    s.gfxForceNoTexAnomalies = p.GetInt("Video", "GfxForceNoTexAnomalies", 0);
    s.gfxForceNoTexRallyPoints = p.GetInt("Video", "GfxForceNoTexRallyPoints", 0);
    s.gfxForceNoTexResources = p.GetInt("Video", "GfxForceNoTexResources", 0);
    s.gfxForceNoTexDamage = p.GetInt("Video", "GfxForceNoTexDamage", 0);
    s.gfxForceNoTexWeaponsDefenses = p.GetInt("Video", "GfxForceNoTexWeaponsDefenses", 0);
    s.gfxForceNoBump = p.GetInt("Video", "GfxForceNoBump", 0);
    // The options screens and the created file keep this switch under "GfxThrottleFrameRate";
    // "ThrottleFrameRate", written by hand, still counts when the other is absent.
    s.throttleFrameRate = ReadFrameThrottle(p);
    s.gfxForceNoPointSprites = p.GetInt("Video", "GfxForceNoPointSprites", 0);
    s.gfxForceNoCityLights = p.GetInt("Video", "GfxForceNoCityLights", 0);
    s.gfxForceNoTexAsteroidFields = p.GetInt("Video", "GfxForceNoTexAsteroidFields", 0);
    s.transformCoordArrayFix = p.GetInt("Video", "TransformCoordArrayFix", 0);
    s.enableAnimatedComponents = p.GetInt("Video", "EnableAnimatedComponents", 1);
    s.gfxDisableDOF = p.GetInt("Video", "GfxDisableDOF", 1);
    // The option is a percentage: the default 100 becomes 1.0, and 50 becomes 0.5. Nothing here
    // limits the range.
    s.specularIntensity = static_cast<float>(p.GetInt("Video", "SpecularIntensity", 100)) * 0.01f;
    s.showTradeRouteLines = p.GetInt("Display", "ShowTradeRouteLines", 1);
    // Turns a zoom level into a distance: level 0 gives 200, and the default level 4 gives 4 * 248
    // + 200 = 1192. The same number goes to the graphics classes as levelOfDetailDistance.
    s.levelOfDetailZoom = static_cast<float>(p.GetInt("Display", "LevelOfDetailZoomLevel", 4)) * 248.0f + 200.0f;
    s.showShipsInOrbit = p.GetInt("Display", "ShowShipsInOrbit", 1);
    s.planetSurfaceVariety = p.GetInt("Video", "PlanetSurfaceVariety", 50);
    s.rotateParts = p.GetInt("Interface", "RotateParts", 1);
    s.stripComponentsWhenUpgrading = p.GetInt("Interface", "StripComponentsWhenUpgrading", 1);
    s.hideNebulasAndStars = p.GetInt("Interface", "HideNebulasAndStars", 0);
    s.scrollToSelectedPlanets = p.GetInt("GameOptions", "ScrollToSelectedPlanetsInColonyManager", 1);
    s.showOrbitingShipInPlanetWhenFighting = p.GetInt("GameOptions", "ShowOrbitingShipInPlanetWhenFighting", 1);
    s.showAsteroidFieldBonusLines = p.GetInt("Display", "ShowAsteroidFieldBonusLines", 1);
    s.showPlanetLaunchDir = p.GetInt("Display", "ShowPlanetLaunchDir", 0);
    s.autoMoveFleetAwayFromTerrorStar = p.GetInt("GameOptions", "AutoMoveFleetAwayFromTerrorStar", 1);

    // The map graphics classes take their switches before the first graphic is made.
    MapGraphicsPreferences graphics;
    graphics.forceTnL = s.gfxForceTnL != 0;
    graphics.noTexStars = s.gfxForceNoTexStars != 0;
    graphics.noTexPlanets = s.gfxForceNoTexPlanets != 0;
    graphics.noTexAnomalies = s.gfxForceNoTexAnomalies != 0;
    graphics.noTexRallyPoints = s.gfxForceNoTexRallyPoints != 0;
    graphics.noTexResources = s.gfxForceNoTexResources != 0;
    graphics.noTexAsteroidFields = s.gfxForceNoTexAsteroidFields != 0;
    graphics.noTexShips = s.gfxForceNoTexShips != 0;
    graphics.noTexDamage = s.gfxForceNoTexDamage != 0;
    graphics.noTexWeaponsDefenses = s.gfxForceNoTexWeaponsDefenses != 0;
    // Only the exact value 1 turns this on, as with noPointSprites below. The other flags here
    // accept any non-zero value, so a 2 in the options leaves enhanced rendering off but would
    // still switch textures off.
    graphics.shipEnhancedRendering = s.gfxUseEnhancedRendering == 1;
    graphics.shipAnimatedComponents = s.enableAnimatedComponents != 0;
    graphics.noBump = s.gfxForceNoBump != 0;
    graphics.noCityLights = s.gfxForceNoCityLights != 0;
    graphics.noPointSprites = s.gfxForceNoPointSprites == 1;
    graphics.specularIntensity = s.specularIntensity;
    graphics.levelOfDetailDistance = s.levelOfDetailZoom;
    ApplyMapGraphicsPreferences(graphics);
}

// Runs the start-up in a fixed order: seed, fonts and tooltips, game-mode record and online
// client, save manager and tick counter, then GameInitialize for content and screens. The device
// should already exist, because the fonts are made with it.
void GameLoopInitialize() {
    ShellState& shell = Shell();
    // The game's streams start from a fresh seed (or the command line's): otherwise every new
    // game would build the same galaxy.
    uint32_t seed = SeedGameStreams();
    DebugMessage("***** Initializing Game *****");
    DebugMessage("Random seed: %u", seed);
    // The folder is created first so that it exists when it is named as the tile texture folder.
    os::CreateFolders("gfx/Screens");
    SetTileTextureFolder("gfx/Screens");
    SetSaveTileTextures(false);
    GameFolders().GetUserGameFolder();
    AddGameFonts(shell.device.Get());
    LoadToolTips();
    // A game-mode record that already exists is kept, so this adds one only on a start without it.
    // The code below uses the record without testing for null.
    if (GetGameModeInfo() == nullptr) {
        SetGameModeInfo(new CGameModeInfo);
    }
    // The ranking service's client: ranked and tournament games post their report through it, and
    // the tournament screen reads its tables.
    if (GetGameModeOnlineClient(GetGameModeInfo()) == nullptr) {
        // The report source is set only when the client is newly attached; an existing client
        // keeps its own.
        AttachOnlineClient(*GetGameModeInfo()).SetReportSource(&GatherEndOfGameReportFacts);
    }
    GetGameModeInfo()->SetInGame(false);
    shell.saveGames = std::make_unique<CSaveGameManager>();
    shell.lastFrameRateCounter = 0;
    shell.shellTick = std::make_unique<TickCounter>(false);
    shell.shellTick->Start();
    shell.shellTick->SetEventMode(false);
    int64_t frequency = os::PerformanceFrequency();
    // The 64-bit frequency is logged as its high and low halves: 10,000,000 counts per second
    // appears as "0 989680".
    DebugMessage("Timer Frequency is %x %x", static_cast<uint32_t>(frequency >> 32), static_cast<uint32_t>(frequency));
    // Two seconds expressed in counter units: a frequency of 10,000,000 gives 20,000,000.
    shell.frameRateInterval = frequency * 2;
    GameInitialize();
    DebugMessage("Set mouse.");
    // Read after GameInitialize, so that the long loading is not part of the first interval
    // measured from this value.
    shell.lastCounter = os::PerformanceCounter();
    DebugMessage("Set update timer.");
    shell.shellTick->SetTickRate(kShellTickRate);
}

// Brings up content, texts, mods, sound, the root window, the first screens and the options, in
// that order. Later steps lean on earlier ones: sound needs the volumes, and the screens need the
// registered layouts and the named events.
void GameInitialize() {
    ShellState& shell = Shell();
    IGameFolders& folders = GameFolders();
    std::string base = folders.GetBaseGamePath();
    std::string expansion = folders.GetFirstExpansionPath();
    std::string user = folders.GetUserGameFolder();
    // A negative result is a failure. It is logged and start-up carries on.
    if (InitializeGlobalResourceManager() < 0) {
        DebugError("Failed to create Global Resource Manager");
    }
    RegisterContentFolders(base, expansion, user);
    LoadStringTablesAndKeyMaps();

    IniSettings& p = ShellPreferences();
    // Mods are on if either the preference or the switch already set says so, and the result is
    // reduced to 1 or 0: preference 0 with switch 1 gives 1.
    shell.switches.enableMods = p.GetInt("GameOptions", "EnableMods", 0) != 0 || shell.switches.enableMods != 0 ? 1 : 0;
    shell.modsActive = shell.switches.enableMods != 0;
    // Stays empty when mods are off or no mod folder is given; StartSound tests it for that
    // reason.
    std::string mod;
    if (shell.modsActive) {
        mod = folders.GetModFolder();
        if (!mod.empty()) {
            RegisterModFolders(mod);
        }
    }
    shell.switches.screenShotFormat = p.GetInt("GameOptions", "ScreenShotFormat", 0);
    // Volumes are kept as whole numbers with 10000 as full, so 7500 becomes 0.75. The music value
    // also serves as the default for event music: with MusicVolume 5000 and no EventMusicVolume,
    // both become 0.5.
    int32_t music = p.GetInt("Sound", "MusicVolume", 10000);
    shell.switches.musicVolume = static_cast<float>(music) / 10000.0f;
    shell.switches.eventMusicVolume = static_cast<float>(p.GetInt("Sound", "EventMusicVolume", music)) / 10000.0f;
    shell.switches.sfxVolume = static_cast<float>(p.GetInt("Sound", "SFXVolume", 10000)) / 10000.0f;
    shell.switches.musicOn = p.GetInt("Sound", "Music", 1);
    shell.switches.eventMusicOn = p.GetInt("Sound", "EventMusic", 1);
    shell.switches.sfxOn = p.GetInt("Sound", "Sfx", 1);
    StartSound(base, expansion, user, mod);

    MWin* root = GetDesktopWindow();
    root->SetEventCallback(DesktopEventHandler);
    root->SetName("mwinAnchor");
    if (shell.device) {
        gfx::CreateSprite(shell.device.Get(), shell.sprite.Out());
        // The windows' texts draw through the sprite of the nearest window that has one.
        root->CreateSprite(shell.device.Get());
    }
    DebugMessage("Create setup screens.");
    // The events must exist before CreateScreens, because CreateInitialScreens signals one of
    // them.
    NamedEventTable& events = ShellEvents();
    for (const char* name :
         {kGameWindowsCreatedEvent, kInitialWindowsCreatedEvent, kModelsLoadedEvent, kBeginCreateGalaxyEvent,
          kBeginCreateCivEvent, kGalaxyCreatedEvent, kHiddenSurfaceEvent, kHiddenSurfaceAbortEvent}) {
        events.Create(name);
    }
    // The loading screen's holder and the hints it shows.
    FrontEndScreens().CreateLoadingScreen();
    CreateScreens();
    ReadGameOptions();
    // Set even if the title screen failed and a quit was requested, since CreateScreens returns
    // nothing. It does not prove that the first screens exist.
    shell.gameInitialised = true;
}

// Makes the movie window, popup manager, galaxy module and title screen. Returns 0 on success, or
// -1 once the quit has been requested, after which the caller must start nothing more.
int32_t CreateInitialScreens() {
    ShellState& shell = Shell();
    auto* movie = new BinkMovieWin(GetDesktopWindow(), 0, TakeWindowId());
    movie->SetFullScreen(1);
    movie->SetSize(static_cast<int16_t>(shell.gameWidth), static_cast<int16_t>(shell.gameHeight));
    movie->SetName("FullscreenBink");
    movie->SetPosition(0, 0);
    // Shown, it takes the keyboard focus, so that a key skips the movie.
    movie->SetFocusFlags(movie->GetFocusFlags() | kMovieTakesFocus);
    // The window waits hidden at full game size; the shell keeps the pointer for later movies.
    movie->Hide(1);
    shell.fullscreenMovie = movie;
    shell.popups = std::make_unique<PopupManager>();
    // A galaxy module that is already up is left alone; the shell then takes its pointer either
    // way.
    if (GetGalaxy() == nullptr) {
        InitGalaxyModule();
    }
    shell.galaxy = GetGalaxy();
    shell.titleScreen = FrontEndScreens().CreateTitleScreen(GetDesktopWindow());
    if (!FrontEndScreens().TitleScreenHasLayout()) {
        // A damaged install: the user is told, the program ends rather than stand at a black screen.
        ShowStartupError(FormatText("The title screen could not be made: a layout file of the game is damaged or "
                                    "missing (%s names it). Installing the game again mends it.",
                                    os::ResolvePath(GetDebugFile()).c_str())
                             .c_str());
        shell.closeExitCode = 1;
        RequestQuit();
        return -1;
    }
    // Reached only with a usable title screen, so whoever waits for this event never wakes after a
    // failed start.
    ShellEvents().Signal(kInitialWindowsCreatedEvent);
    shell.initialWindows = 1;
    return 0;
}

// Chooses one of three starts: quick start straight into a new game, the intro followed by the
// title screen, or the title screen at once.
void CreateScreens() {
    ShellState& shell = Shell();
    if (CreateInitialScreens() != 0) {
        return;
    }
    if (shell.switches.quickStart != 0) {
        // The initialisation process is attached ahead of the new-game process. Quick start queues
        // neither the intro nor the title screen.
        GameProcessManager().Attach(ProcessPtr(new CGameInitializeProcess));
        GameProcessManager().Attach(ProcessPtr(new CQuickCreateNewGameProcess));
        shell.processStarted = true;
        return;
    }
    // The intro plays first; its end (or skip) attaches the game initialisation (the desktop's
    // movie handler). It is left out when not allowed or when no intro movie is installed, so
    // start-up never waits on a movie that cannot play.
    if (shell.switches.introAllowed != 0 && shell.fullscreenMovie != nullptr && IsIntroMovieInstalled()) {
        // processStarted stays unset on this path, because the initialisation process is not
        // attached until the movie ends or is skipped.
        QueueMovie(kIntroMovie);
        QueueTitleScreen();
        return;
    }
    shell.processStarted = true;
    GameProcessManager().Attach(ProcessPtr(new CGameInitializeProcess));
    QueueTitleScreen();
}

// Without a movie registry the answer is no, so the intro is passed over. The lookup uses the tag
// the movies were registered under; a picture with the same name does not count.
bool IsIntroMovieInstalled() {
    const FileRegistry* registry = GetMovieRegistry();
    return registry != nullptr && registry->FindPath(kIntroMovieName, MovieFileTag()) != nullptr;
}
