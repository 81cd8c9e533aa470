// The table of every hook operation the model may ask of the running program, with the shell's
// answer to each. The compiler fills in whether the installed hook object overrides an operation
// (the class of the member pointer &Object::Name is the interface itself when nothing below it
// overrides), so the table cannot claim an override that is not there.
#include "Shell/ShellHookCoverage.h"

#include "Battles/BattleHooks.h"
#include "Battles/GameFlowHooks.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "MapView/MapViewHooks.h"
#include "Online/OnlineHooks.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellOnlineHooks.h"
#include "Shell/ShellTurnHooks.h"

#include <type_traits>

namespace {
// The general template is declared but has no body, so it works only for types that match the
// specialization below. If an operation became a static function, its address would be an ordinary
// pointer, no specialization would match, and the table would fail to compile instead of holding a
// wrong flag.
template <class Member> struct HookMemberClass;
// Splits a member pointer type into its class and the rest. Parameters, const and noexcept all end
// up in Function, so this single specialization serves every signature. For void
// (ShellTurnHooks::*)(int) const, the result is ShellTurnHooks. Only the class is used afterwards;
// signatures are not compared, so the flag says where a name is declared and nothing about its
// parameters.
template <class Class, class Function> struct HookMemberClass<Function Class::*> { using type = Class; };
// Whether a class between the interface and the installed object declares the member.
template <class Interface, class Member>
constexpr bool kHookOverridden = !std::is_same_v<typename HookMemberClass<Member>::type, Interface>;
} // namespace

// Each pair names an interface and the object the shell installs for it.
#define HOOKS_MAP_VIEW IMapViewHooks, GalaxyMapViewHooks
// The order inside a pair is fixed: interface first, installed object second. Swapped, the address
// would be taken from the interface and its class compared with the object's; the two would differ
// for each operation and every row would claim an override. A pair is a single macro that expands
// to two arguments, so a row needs to name only the pair and the operation. When another class is
// installed for an interface, its pair here must change too, since nothing in this table looks at
// the object in use.
#define HOOKS_INTERFACE IInterfaceHooks, ShellInterfaceHooks
// Most of the rows that rely on the interface's default belong to this pair. Many of those
// defaults build a path from other operations, so they depend on rows marked as answered:
// GetCustomRaceFilePath, for instance, starts from the user folder that GetUserGameFolder
// supplies. Changing an answered folder therefore also moves the paths derived from it, although
// their own rows stay the same.
#define HOOKS_FOLDERS IGameFolders, ShellGameFolders
// Some operation names here, such as QueueEventMessage and QueueMessageBoxAt, are also free
// functions of the shell. The rows cannot pick those up by mistake, because the address is taken
// with the object's class in front of the name.
#define HOOKS_POPUPS IPopupHooks, ShellPopupHooks
// An operation name need not be unique in the table. ScrollMapToPoint is listed for the map view,
// the turn and the battles, and FadeOutMusic for the turn and the game flow. Code that looks up a
// row has to compare the interface name as well as the operation name.
#define HOOKS_TURN ITurnHooks, ShellTurnHooks
// Taking the address of a member inside decltype works only when the name stands for a single
// function. LoadGame and LoadGameFromFolder have names of their own and so get a row each; two
// overloads under one name would not compile here.
#define HOOKS_GAME_FLOW IGameFlowHooks, ShellGameFlowHooks
#define HOOKS_BATTLES IBattleHooks, ShellBattleHooks
// The class named second must be fully defined at this point and the listed members accessible
// from outside it, because the table names them from a free function.
#define HOOKS_ONLINE IOnlineHooks, ShellOnlineHooks
// clang-format off
#define HOOK_OPERATION(Interface, Object, Name, answer, reason) \
    HookOperation{#Interface, #Name, answer, kHookOverridden<Interface, decltype(&Object::Name)>, reason}
// clang-format on
#define HOOK_OPERATION_OF(...) HOOK_OPERATION(__VA_ARGS__)
// ANSWERED(HOOKS_MAP_VIEW, SelectShip) first expands the pair, which gives IMapViewHooks,
// GalaxyMapViewHooks, SelectShip, HookAnswer::Overridden, nullptr. HOOK_OPERATION then makes the
// row "IMapViewHooks", "SelectShip", the answer, the computed flag and no reason. The names are
// turned into text only after the pair has been expanded, so the row shows the interface's name
// and not HOOKS_MAP_VIEW. The answer is written by hand and the flag is computed; if the override
// were removed, the row would still compile, with the answer Overridden beside a false flag.
#define ANSWERED(pair, Name) HOOK_OPERATION_OF(pair, Name, HookAnswer::Overridden, nullptr)
// The reason is a required argument, so a row cannot be entered this way without one. Commas
// inside the quoted text do not split it into further arguments. The flag is still computed: for
// Beep it is false while ShellTurnHooks inherits the interface's version. Once an override is
// added, the flag turns true by itself but the answer stays DefaultOnPurpose, so the row has to be
// changed to ANSWERED by hand.
#define DEFAULT_ON_PURPOSE(pair, Name, reason) HOOK_OPERATION_OF(pair, Name, HookAnswer::DefaultOnPurpose, reason)
#define NOT_YET_ANSWERED(pair, Name, reason) HOOK_OPERATION_OF(pair, Name, HookAnswer::NotYetAnswered, reason)

// Gives the same table to each caller by reference. It needs no installed hooks and calls none of
// them, because the flags come from types alone, so it can be asked for before the hooks are set
// up. Renaming or removing an operation breaks the build at its row. Adding one to an interface
// does not: the new row must be written here, under the interface's group.
const std::vector<HookOperation>& ShellHookOperations() {
    // Built once, on the first call, and kept until the program ends; the language makes that
    // first call safe against several threads arriving together. Each operation must be listed
    // under the interface that declares it itself. If the interface only inherited it from a base,
    // the member pointer would carry the base's class, which differs from the interface, and the
    // flag would be true without any override.
    static const std::vector<HookOperation> operations = {
        // IMapViewHooks, answered by GalaxyMapViewHooks
        ANSWERED(HOOKS_MAP_VIEW, NotifyMapViewObject),
        ANSWERED(HOOKS_MAP_VIEW, SendMapViewEvent),
        ANSWERED(HOOKS_MAP_VIEW, UpdateMapBonusLines),
        ANSWERED(HOOKS_MAP_VIEW, ReleaseGameGraphics),
        ANSWERED(HOOKS_MAP_VIEW, ReleasePlanetTextureCache),
        ANSWERED(HOOKS_MAP_VIEW, RefreshMapTiles),
        ANSWERED(HOOKS_MAP_VIEW, DeselectMapObject),
        ANSWERED(HOOKS_MAP_VIEW, DeselectMapObjectQuietly),
        ANSWERED(HOOKS_MAP_VIEW, SelectMapObject),
        ANSWERED(HOOKS_MAP_VIEW, DeselectShip),
        ANSWERED(HOOKS_MAP_VIEW, DeselectPlanet),
        ANSWERED(HOOKS_MAP_VIEW, SelectStarSystem),
        ANSWERED(HOOKS_MAP_VIEW, SelectNextShip),
        ANSWERED(HOOKS_MAP_VIEW, UpdateShipPathLine),
        ANSWERED(HOOKS_MAP_VIEW, RedrawShipGraphic),
        ANSWERED(HOOKS_MAP_VIEW, RefreshShipDamage),
        ANSWERED(HOOKS_MAP_VIEW, SelectShip),
        ANSWERED(HOOKS_MAP_VIEW, ScrollMapToPoint),
        ANSWERED(HOOKS_MAP_VIEW, ScreenStepToMapVector),
        ANSWERED(HOOKS_MAP_VIEW, IsMapViewShown),
        ANSWERED(HOOKS_MAP_VIEW, GetMapViewCenter),
        ANSWERED(HOOKS_MAP_VIEW, NotifyTradeRouteRemoved),
        // IInterfaceHooks, answered by ShellInterfaceHooks
        ANSWERED(HOOKS_INTERFACE, Invalidate),
        ANSWERED(HOOKS_INTERFACE, ResetGameInterface),
        ANSWERED(HOOKS_INTERFACE, PassHighScoreRecord),
        ANSWERED(HOOKS_INTERFACE, IsShipConfigCached),
        ANSWERED(HOOKS_INTERFACE, SaveParsedHardpoints),
        ANSWERED(HOOKS_INTERFACE, LoadParsedHardpoints),
        ANSWERED(HOOKS_INTERFACE, RandomizeComputerIntelligence),
        ANSWERED(HOOKS_INTERFACE, GetScreenSize),
        ANSWERED(HOOKS_INTERFACE, QueueImprovementMessage),
        ANSWERED(HOOKS_INTERFACE, GetTerrainQueryPicture),
        ANSWERED(HOOKS_INTERFACE, GetSurfaceLightColor),
        ANSWERED(HOOKS_INTERFACE, GetInvasionTextures),
        ANSWERED(HOOKS_INTERFACE, FindResourceFile),
        ANSWERED(HOOKS_INTERFACE, PlaySound),
        ANSWERED(HOOKS_INTERFACE, ReadTutorialDocument),
        ANSWERED(HOOKS_INTERFACE, ReportMissingTech),
        ANSWERED(HOOKS_INTERFACE, StopPlanetSurfaceThread),
        ANSWERED(HOOKS_INTERFACE, StartPlanetSurfaceThread),
        ANSWERED(HOOKS_INTERFACE, WaitForCivilizationCreation),
        ANSWERED(HOOKS_INTERFACE, ReleaseCustomRaceAbilities),
        ANSWERED(HOOKS_INTERFACE, ShowPlanetScreen),
        ANSWERED(HOOKS_INTERFACE, DropCachedShipConfig),
        ANSWERED(HOOKS_INTERFACE, ReleaseCachedTexture),
        ANSWERED(HOOKS_INTERFACE, NoticesOn),
        ANSWERED(HOOKS_INTERFACE, ChooseMusic),
        ANSWERED(HOOKS_INTERFACE, ReleaseDesignGraphics),
        ANSWERED(HOOKS_INTERFACE, AddNewDesignIcon),
        ANSWERED(HOOKS_INTERFACE, GetInterfaceColorRGB),
        // IGameFolders, answered by ShellGameFolders
        ANSWERED(HOOKS_FOLDERS, Preferences),
        ANSWERED(HOOKS_FOLDERS, GetBaseGamePath),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, GetFirstExpansionPath,
                           "the expansion folder is the default one below the base game path the shell answers"),
        DEFAULT_ON_PURPOSE(
            HOOKS_FOLDERS, GetDataFolderRoot,
            "the program runs in its install folder, where the relative data folder is the install's own"),
        DEFAULT_ON_PURPOSE(
            HOOKS_FOLDERS, GetLarkmoorDataFolderRoot,
            "the program runs in its install folder, where the relative online data folder is the install's own"),
        ANSWERED(HOOKS_FOLDERS, GetLanguage),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, GetLanguageDataFolder,
                           "made from the data folder and the language the shell answers"),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, GetDefaultLanguageDataFolder,
                           "made from the data folder the default answers"),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, GetLarkmoorLanguageFolder,
                           "made from the online data folder and the language the shell answers"),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, GetLarkmoorDefaultLanguageFolder,
                           "made from the online data folder the default answers"),
        ANSWERED(HOOKS_FOLDERS, GetUserGameFolder),
        ANSWERED(HOOKS_FOLDERS, GetModFolder),
        ANSWERED(HOOKS_FOLDERS, GetShipDesignFolder),
        ANSWERED(HOOKS_FOLDERS, GetShipTemplateFolder),
        ANSWERED(HOOKS_FOLDERS, GetUserShipStyleFolder),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, ModsEnabled, "read from the preferences the shell's folders keep"),
        ANSWERED(HOOKS_FOLDERS, ProgramVersionText),
        ANSWERED(HOOKS_FOLDERS, GetGameMode),
        ANSWERED(HOOKS_FOLDERS, GetMissionName),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, GetCustomRaceFilePath, "made from the user folder the shell answers"),
        DEFAULT_ON_PURPOSE(HOOKS_FOLDERS, BuildRaceConfigPath,
                           "made from the user folder and the running campaign folder the shell answers"),
        ANSWERED(HOOKS_FOLDERS, GetRunningCampaignFolder),
        ANSWERED(HOOKS_FOLDERS, IsResourceFileKnown),
        ANSWERED(HOOKS_FOLDERS, IsGameInProgress),
        ANSWERED(HOOKS_FOLDERS, AutoBuildShips),
        // IPopupHooks, answered by ShellPopupHooks
        ANSWERED(HOOKS_POPUPS, QueueMiniEventMessage),
        ANSWERED(HOOKS_POPUPS, QueueMessageBoxAt),
        ANSWERED(HOOKS_POPUPS, ShowCheaterMessage),
        ANSWERED(HOOKS_POPUPS, QueueDefectionGainMessage),
        ANSWERED(HOOKS_POPUPS, QueueMiningBaseGainMessage),
        ANSWERED(HOOKS_POPUPS, QueueEventMessage),
        ANSWERED(HOOKS_POPUPS, QueueTitledMessageBox),
        ANSWERED(HOOKS_POPUPS, QueueCivilizationPopup),
        ANSWERED(HOOKS_POPUPS, QueueAlienGreeting),
        ANSWERED(HOOKS_POPUPS, QueueRaceMessagePopup),
        ANSWERED(HOOKS_POPUPS, QueueAdvisorPopup),
        ANSWERED(HOOKS_POPUPS, AskBuildStarbaseOnResource),
        ANSWERED(HOOKS_POPUPS, ReportCannotAffordStarbase),
        ANSWERED(HOOKS_POPUPS, QueueTradeProposal),
        ANSWERED(HOOKS_POPUPS, QueueTechTradeProposal),
        ANSWERED(HOOKS_POPUPS, IsPopupOpen),
        ANSWERED(HOOKS_POPUPS, IsGameInterfaceStarting),
        ANSWERED(HOOKS_POPUPS, PromptCantAutoAttack),
        ANSWERED(HOOKS_POPUPS, PromptCantAutoExplore),
        ANSWERED(HOOKS_POPUPS, PromptCannotFindAnomalies),
        ANSWERED(HOOKS_POPUPS, PromptCannotFindAsteroidFields),
        ANSWERED(HOOKS_POPUPS, PromptMissingTechForImprovement),
        ANSWERED(HOOKS_POPUPS, PromptStartWar),
        ANSWERED(HOOKS_POPUPS, PromptStartWarPlanet),
        ANSWERED(HOOKS_POPUPS, PromptStartWarMiningBase),
        ANSWERED(HOOKS_POPUPS, PromptCannotAttackAlly),
        ANSWERED(HOOKS_POPUPS, PromptCannotAttackAllyPlanet),
        ANSWERED(HOOKS_POPUPS, PromptUpgradeStarbase),
        ANSWERED(HOOKS_POPUPS, PromptStarbaseModule),
        ANSWERED(HOOKS_POPUPS, PromptFleetUpgradeStarbase),
        ANSWERED(HOOKS_POPUPS, PromptTerrorStarWar),
        ANSWERED(HOOKS_POPUPS, StartTerrorStarAttack),
        ANSWERED(HOOKS_POPUPS, ShowInvasionScreen),
        ANSWERED(HOOKS_POPUPS, RequestInvasion),
        ANSWERED(HOOKS_POPUPS, StartInvasionProcess),
        ANSWERED(HOOKS_POPUPS, StartInstantBattle),
        ANSWERED(HOOKS_POPUPS, StartSimpleBattle),
        ANSWERED(HOOKS_POPUPS, StartFleetBattle),
        ANSWERED(HOOKS_POPUPS, StartMiningBaseBattle),
        // ITurnHooks, answered by ShellTurnHooks
        ANSWERED(HOOKS_TURN, IsPopupShowing),
        ANSWERED(HOOKS_TURN, IsFleetCombatWindowVisible),
        ANSWERED(HOOKS_TURN, IsLoadingScreenShown),
        ANSWERED(HOOKS_TURN, IsDriverSelection),
        ANSWERED(HOOKS_TURN, SetTurnControls),
        ANSWERED(HOOKS_TURN, SetNextShipIndicator),
        ANSWERED(HOOKS_TURN, SetMovesPendingIndicator),
        ANSWERED(HOOKS_TURN, UpdateTurnDisplay),
        ANSWERED(HOOKS_TURN, RefreshMainScreenScoreBar),
        ANSWERED(HOOKS_TURN, ShowNoShipSelected),
        ANSWERED(HOOKS_TURN, SelectNearestIdleShip),
        ANSWERED(HOOKS_TURN, SelectShipOnMap),
        ANSWERED(HOOKS_TURN, ScrollMapToPoint),
        ANSWERED(HOOKS_TURN, HideMainScreen),
        ANSWERED(HOOKS_TURN, ClearPopupQueue),
        ANSWERED(HOOKS_TURN, BeginTurnPopupUpdate),
        ANSWERED(HOOKS_TURN, QueueElectionPopup),
        ANSWERED(HOOKS_TURN, QueueRandomEventPopup),
        ANSWERED(HOOKS_TURN, QueueMoviePopup),
        ANSWERED(HOOKS_TURN, QueueSummaryPopup),
        ANSWERED(HOOKS_TURN, QueueTitleScreen),
        ANSWERED(HOOKS_TURN, QueuePostOutcomePrompt),
        ANSWERED(HOOKS_TURN, QueueMissionScreens),
        ANSWERED(HOOKS_TURN, QueueCampaignScreen),
        ANSWERED(HOOKS_TURN, QueueCredits),
        ANSWERED(HOOKS_TURN, OpenDavudiVizuzidAssembly),
        ANSWERED(HOOKS_TURN, QueueAutoSave),
        ANSWERED(HOOKS_TURN, SaveEndOfGame),
        ANSWERED(HOOKS_TURN, HandOffCampaignMission),
        ANSWERED(HOOKS_TURN, FadeOutMusic),
        ANSWERED(HOOKS_TURN, WriteGameReport),
        DEFAULT_ON_PURPOSE(
            HOOKS_TURN, Beep,
            "a developer's warning tone: the running game stays quiet, the planner restart it marks goes on"),
        ANSWERED(HOOKS_TURN, LeaveGame),
        // IGameFlowHooks, answered by ShellGameFlowHooks
        ANSWERED(HOOKS_GAME_FLOW, AreInitialWindowsCreated),
        ANSWERED(HOOKS_GAME_FLOW, CreateMainWindows),
        ANSWERED(HOOKS_GAME_FLOW, AreGameWindowsCreated),
        ANSWERED(HOOKS_GAME_FLOW, SetupLoadingScreen),
        ANSWERED(HOOKS_GAME_FLOW, IsLoadingScreenIdle),
        ANSWERED(HOOKS_GAME_FLOW, ShowLoadingScreen),
        ANSWERED(HOOKS_GAME_FLOW, CloseLoadingScreen),
        ANSWERED(HOOKS_GAME_FLOW, CloseTitleScreen),
        ANSWERED(HOOKS_GAME_FLOW, HideOptionsScreen),
        ANSWERED(HOOKS_GAME_FLOW, ResetNamedEvent),
        ANSWERED(HOOKS_GAME_FLOW, SignalNamedEvent),
        ANSWERED(HOOKS_GAME_FLOW, IsNamedEventSignalled),
        ANSWERED(HOOKS_GAME_FLOW, WaitForNamedEvent),
        ANSWERED(HOOKS_GAME_FLOW, StartGalaxyCreationThread),
        ANSWERED(HOOKS_GAME_FLOW, RestartGalaxyCreationThread),
        ANSWERED(HOOKS_GAME_FLOW, StopGalaxyCreationThread),
        ANSWERED(HOOKS_GAME_FLOW, SetupRecord),
        ANSWERED(HOOKS_GAME_FLOW, DrawRandomSetupChoices),
        ANSWERED(HOOKS_GAME_FLOW, SaveGameSetupPreferences),
        ANSWERED(HOOKS_GAME_FLOW, BeginGame),
        ANSWERED(HOOKS_GAME_FLOW, UpdateSoundFades),
        ANSWERED(HOOKS_GAME_FLOW, SetEventMusicMode),
        ANSWERED(HOOKS_GAME_FLOW, FadeOutMusic),
        ANSWERED(HOOKS_GAME_FLOW, LoadGame),
        ANSWERED(HOOKS_GAME_FLOW, LoadGameFromFolder),
        ANSWERED(HOOKS_GAME_FLOW, LoadStoryEvents),
        ANSWERED(HOOKS_GAME_FLOW, SaveGame),
        ANSWERED(HOOKS_GAME_FLOW, SaveGameInFolder),
        ANSWERED(HOOKS_GAME_FLOW, AutoSave),
        ANSWERED(HOOKS_GAME_FLOW, AutoSaveInFolder),
        ANSWERED(HOOKS_GAME_FLOW, SaveStoryEvents),
        ANSWERED(HOOKS_GAME_FLOW, WriteStoryLog),
        ANSWERED(HOOKS_GAME_FLOW, AdoptLoadedCampaign),
        // IBattleHooks, answered by ShellBattleHooks
        ANSWERED(HOOKS_BATTLES, GetMapCameraTarget),
        ANSWERED(HOOKS_BATTLES, ScrollMapToPoint),
        ANSWERED(HOOKS_BATTLES, RestorePlanetOpacity),
        ANSWERED(HOOKS_BATTLES, QueueFleetBattlePopup),
        ANSWERED(HOOKS_BATTLES, BeginSimpleShipBattle),
        ANSWERED(HOOKS_BATTLES, ShowInstantBattleResult),
        ANSWERED(HOOKS_BATTLES, BeginSimpleShipBattleVsAsteroidFieldMiningBase),
        ANSWERED(HOOKS_BATTLES, ShowInstantMiningBaseBattleResult),
        ANSWERED(HOOKS_BATTLES, AddFleetBattleText),
        ANSWERED(HOOKS_BATTLES, EndFleetBattleFirstRound),
        ANSWERED(HOOKS_BATTLES, ShowBattleReport),
        ANSWERED(HOOKS_BATTLES, AddFleetBattleMarqueeMessage),
        ANSWERED(HOOKS_BATTLES, AddFleetBattleDamage),
        ANSWERED(HOOKS_BATTLES, RemoveShipFromFleetBattleScreen),
        ANSWERED(HOOKS_BATTLES, RefreshShownShipScreen),
        ANSWERED(HOOKS_BATTLES, RequestFleetPanelRefresh),
        ANSWERED(HOOKS_BATTLES, RefreshFleetContextControls),
        // IOnlineHooks, answered by ShellOnlineHooks
        ANSWERED(HOOKS_ONLINE, ShowProgressBox),
        ANSWERED(HOOKS_ONLINE, HideProgressBox),
        ANSWERED(HOOKS_ONLINE, ShowPostOutcomeError),
        ANSWERED(HOOKS_ONLINE, QueueLogInForPostPopup),
        ANSWERED(HOOKS_ONLINE, ShowRankingAfterPost),
        DEFAULT_ON_PURPOSE(HOOKS_ONLINE, GetAppName, "the program's own name is the default"),
    };
    // Returning a reference is sound only because the vector is static; callers may keep it, and
    // as it is const they cannot change the rows.
    return operations;
}

// Pairs each interface of the table above with the header that declares it. The interface name is
// the only link between the two lists, so it must be spelled exactly as in the HOOKS_ pairs, where
// the rows take their text from. A new interface needs an entry here, a pair above and its group
// of rows.
const std::vector<HookInterfaceFile>& ShellHookInterfaceFiles() {
    // Several interfaces may share a header: four of the eight entries name ModelHooks.h. The
    // paths are plain text starting at the Source folder, while the include lines leave that
    // folder out, as in "Core/TurnHooks.h" against "Source/Core/TurnHooks.h". When a header moves,
    // its include line fails to compile but the text here does not, so it must be corrected by
    // hand.
    static const std::vector<HookInterfaceFile> files = {
        {"IMapViewHooks", "Source/Core/ModelHooks.h"},    {"IInterfaceHooks", "Source/Core/ModelHooks.h"},
        {"IGameFolders", "Source/Core/ModelHooks.h"},     {"IPopupHooks", "Source/Core/ModelHooks.h"},
        {"ITurnHooks", "Source/Core/TurnHooks.h"},        {"IGameFlowHooks", "Source/Battles/GameFlowHooks.h"},
        {"IBattleHooks", "Source/Battles/BattleHooks.h"}, {"IOnlineHooks", "Source/Online/OnlineHooks.h"},
    };
    return files;
}

#undef NOT_YET_ANSWERED
#undef DEFAULT_ON_PURPOSE
#undef ANSWERED
#undef HOOK_OPERATION_OF
#undef HOOK_OPERATION
#undef HOOKS_MAP_VIEW
#undef HOOKS_INTERFACE
#undef HOOKS_FOLDERS
#undef HOOKS_POPUPS
#undef HOOKS_TURN
#undef HOOKS_GAME_FLOW
#undef HOOKS_BATTLES
#undef HOOKS_ONLINE
