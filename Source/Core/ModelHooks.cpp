// The default hooks: nothing is shown, nothing is written, folders are the standard relative ones.
#include "Core/ModelHooks.h"

#include "Core/ModelServices.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"

#include <pugixml.hpp>

// Supplies the neutral bodies of four hook interfaces and the accessors through which callers
// reach whichever implementation is in force. A call to MapViewHooks, InterfaceHooks or PopupHooks
// looks first at the calling thread's hooks, then at the services record, and last at one shared
// set of default objects; GameFolders skips the thread step. The default bodies ignore their input
// and give fixed or empty answers, while the folder methods build on one another through virtual
// calls, so overriding one root changes the paths derived from it. The default folders object is
// the one default that holds state, its in-memory preferences, and ResetDefaultHooks discards it
// by replacing the object.
int32_t IMapViewHooks::NotifyMapViewObject(int32_t, XRObject*) {
    return 0;
}
int32_t IMapViewHooks::SendMapViewEvent(int32_t, intptr_t, intptr_t) {
    return 0;
}
void IMapViewHooks::UpdateMapBonusLines(XRObject*) {}
void IMapViewHooks::ReleaseGameGraphics() {}
void IMapViewHooks::ReleasePlanetTextureCache() {}
void IMapViewHooks::RefreshMapTiles(int32_t, int32_t, int32_t, int32_t) {}
void IMapViewHooks::DeselectMapObject(XRObject*) {}
void IMapViewHooks::DeselectMapObjectQuietly() {}
void IMapViewHooks::SelectMapObject(XRObject*) {}
void IMapViewHooks::DeselectShip(classStarShip*) {}
void IMapViewHooks::DeselectPlanet(classPlanet*) {}
void IMapViewHooks::SelectStarSystem(classStar*) {}
void IMapViewHooks::NotifyTradeRouteRemoved(int32_t, int32_t) {}
void IMapViewHooks::SelectNextShip(classStarShip*) {}

void IMapViewHooks::UpdateShipPathLine(classStarShip*) {}
void IMapViewHooks::RedrawShipGraphic(classStarShip*) {}
void IMapViewHooks::RefreshShipDamage(classStarShip*) {}
void IMapViewHooks::SelectShip(classStarShip*) {}
void IMapViewHooks::ScrollMapToPoint(float, float, float, bool) {}
// All three outputs are written even without a view, so a caller may pass uninitialised variables.
void IMapViewHooks::GetMapViewCenter(float& x, float& y, float& z) {
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
}
// One step becomes one unit without scaling or rotation: a step of 2 columns and -1 row gives x =
// 2.0 and y = -1.0.
void IMapViewHooks::ScreenStepToMapVector(int32_t columnStep, int32_t rowStep, float& x, float& y) {
    x = static_cast<float>(columnStep);
    y = static_cast<float>(rowStep);
}
bool IMapViewHooks::IsMapViewShown() {
    return false;
}

// The non-virtual request and refresh helpers of the class all end in this one virtual call, so
// this empty body silences them together, and an override here receives them together.
void IInterfaceHooks::Invalidate(const Invalidation&) {}
// Translates the display into its notice kind and sends it through the virtual Invalidate, so an
// implementation handles staleness there and not here. The switch has no default branch: a new
// StaleDisplay value sends nothing until it gets a case.
void IInterfaceHooks::MarkStale(StaleDisplay display) {
    switch (display) {
    case StaleDisplay::ResearchScreen:
        Invalidate({InvalidateKind::StaleResearchScreen});
        break;
    case StaleDisplay::BuildLists:
        Invalidate({InvalidateKind::StaleBuildLists});
        break;
    case StaleDisplay::TechLists:
        Invalidate({InvalidateKind::StaleTechLists});
        break;
    }
}
void IInterfaceHooks::ShowPlanetScreen(classPlanet*, int32_t) {}
void IInterfaceHooks::DropCachedShipConfig(const std::string&) {}
void IInterfaceHooks::ReleaseCachedTexture(const std::string&) {}
void IInterfaceHooks::ResetGameInterface() {}
void IInterfaceHooks::PassHighScoreRecord(const CPropertyBucket&) {}
void IInterfaceHooks::QueueImprovementMessage(IPlanetImprovement*, int32_t, classPlanet*) {}
bool IInterfaceHooks::GetTerrainQueryPicture(const std::string&, int32_t, std::string&) {
    return false;
}
bool IInterfaceHooks::GetSurfaceLightColor(const std::string&, uint8_t&, uint8_t&, uint8_t&) {
    return false;
}
bool IInterfaceHooks::GetInvasionTextures(const std::string&, std::vector<std::pair<std::string, std::string>>&) {
    return false;
}
// A non-empty name comes back non-empty, so with the default hooks a caller that tests for an
// empty result treats the file as found.
std::string IInterfaceHooks::FindResourceFile(const std::string& name) {
    return name;
}
// Clearing matters because the caller may pass a vector that already has entries; they would
// otherwise be taken for cached images.
void IInterfaceHooks::SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) {
    images.clear();
}
void IInterfaceHooks::LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>&, int32_t) {}
bool IInterfaceHooks::IsShipConfigCached(const std::string&) {
    return false;
}
bool IInterfaceHooks::RandomizeComputerIntelligence() {
    return false;
}
void IInterfaceHooks::GetScreenSize(int32_t& width, int32_t& height) {
    width = 800;
    height = 600;
}
bool IInterfaceHooks::NoticesOn() {
    return false;
}
void IInterfaceHooks::ChooseMusic() {}
void IInterfaceHooks::ReleaseDesignGraphics(const std::string&, const std::string&) {}
void IInterfaceHooks::AddNewDesignIcon(const std::string&, classShipTypes*) {}
uint32_t IInterfaceHooks::GetInterfaceColorRGB() {
    return 0;
}
bool IInterfaceHooks::PlaySound(const std::string&) {
    return false;
}
void IInterfaceHooks::ReadTutorialDocument(pugi::xml_node) {}
void IInterfaceHooks::ReportMissingTech(const std::string&, const std::string&) {}
void IInterfaceHooks::StopPlanetSurfaceThread() {}
void IInterfaceHooks::StartPlanetSurfaceThread() {}
void IInterfaceHooks::WaitForCivilizationCreation() {}
void IInterfaceHooks::ReleaseCustomRaceAbilities() {}

void IPopupHooks::QueueMiniEventMessage(const std::string&, const std::string&) {}
void IPopupHooks::QueueMessageBoxAt(const std::string&, const std::string&, const std::string&, bool, float, float,
                                    float) {}
void IPopupHooks::ShowCheaterMessage() {}
void IPopupHooks::QueueDefectionGainMessage(classPlanet*, int32_t, int32_t) {}
void IPopupHooks::QueueMiningBaseGainMessage(XRObject*, int32_t, int32_t) {}
bool IPopupHooks::IsPopupOpen() {
    return false;
}
bool IPopupHooks::IsGameInterfaceStarting() {
    return false;
}
void IPopupHooks::PromptCantAutoAttack(classStarShip*) {}
void IPopupHooks::PromptCantAutoExplore(classStarShip*) {}
void IPopupHooks::PromptCannotFindAnomalies(classStarShip*) {}
void IPopupHooks::PromptCannotFindAsteroidFields(classStarShip*) {}
void IPopupHooks::PromptMissingTechForImprovement(const std::string&, const std::string&) {}
bool IPopupHooks::PromptStartWar(classStarShip*, classStarShip*) {
    return false;
}
bool IPopupHooks::PromptStartWarPlanet(classStarShip*, classPlanet*) {
    return false;
}
bool IPopupHooks::PromptStartWarMiningBase(classStarShip*, XRObject*) {
    return false;
}
bool IPopupHooks::PromptCannotAttackAlly(classStarShip*, XRObject*) {
    return false;
}
bool IPopupHooks::PromptCannotAttackAllyPlanet(classStarShip*, classPlanet*) {
    return false;
}
bool IPopupHooks::PromptUpgradeStarbase(classStarShip*, classStarShip*) {
    return false;
}
bool IPopupHooks::PromptStarbaseModule(classStarShip*, classStarShip*) {
    return false;
}
bool IPopupHooks::PromptTerrorStarWar(classStarShip*, classStar*, const std::string&, bool) {
    return false;
}
bool IPopupHooks::StartTerrorStarAttack(classStarShip*, classStar*) {
    return false;
}
bool IPopupHooks::ShowInvasionScreen(classPlanet*, classStarShip*) {
    return false;
}
bool IPopupHooks::RequestInvasion(classPlanet*, classStarShip*) {
    return false;
}
bool IPopupHooks::StartInvasionProcess(classPlanet*, classStarShip*) {
    return false;
}
bool IPopupHooks::PromptFleetUpgradeStarbase(classStarShip*, classStarShip*) {
    return false;
}
bool IPopupHooks::StartInstantBattle(classStarShip*, classStarShip*, int32_t, int32_t, int32_t, XRObject*) {
    return false;
}
bool IPopupHooks::StartSimpleBattle(classStarShip*, classStarShip*, int32_t, int32_t, int32_t, XRObject*) {
    return false;
}
bool IPopupHooks::StartFleetBattle(classStarShip*, classStarShip*, XRObject*, int32_t) {
    return false;
}
bool IPopupHooks::StartMiningBaseBattle(classStarShip*, XRObject*) {
    return false;
}
void IPopupHooks::QueueEventMessage(const std::string&, const std::string&, const std::string&) {}
void IPopupHooks::QueueTitledMessageBox(const std::string&, const std::string&, const std::string&) {}
void IPopupHooks::QueueCivilizationPopup(CivilizationPopup, int32_t, int32_t) {}
void IPopupHooks::QueueAlienGreeting(const std::string&, const std::string&, const std::string&, int32_t, int32_t,
                                     int32_t) {}
void IPopupHooks::QueueTradeProposal(int32_t, int32_t) {}
void IPopupHooks::QueueTechTradeProposal(int32_t, int32_t, int32_t, int32_t) {}
int32_t IPopupHooks::QueueRaceMessagePopup(const std::string&, const std::string&, const std::string&, int32_t, int32_t,
                                           int32_t) {
    return 0;
}
void IPopupHooks::QueueAdvisorPopup(int32_t, const std::string&, const std::string&, const std::string&) {}
void IPopupHooks::AskBuildStarbaseOnResource(classStarShip*, XRObject*) {}
void IPopupHooks::ReportCannotAffordStarbase(classStarShip*) {}

namespace {
// A folder below the user folder, or none when there is no user folder.
std::string BelowUserFolder(IGameFolders& folders, const std::string& below) {
    // Asked through the interface, so a derived class that overrides only GetUserGameFolder also
    // moves the folders built here.
    std::string user = folders.GetUserGameFolder();
    // The text below must bring its own leading backslash, as in "\ships". Without the empty
    // check, a missing user folder would yield "\ships", which Windows resolves from the root of
    // the current drive.
    return user.empty() ? std::string() : user + below;
}
} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// IniSettings, and the unique_ptr member needs the complete type to delete it.
IGameFolders::IGameFolders() = default;
IGameFolders::~IGameFolders() = default;

// Creates the preferences on first use and returns the same object afterwards. The reference lives
// only as long as this folders object.
IniSettings& IGameFolders::Preferences() {
    // An empty path: every read answers its default and every write fails, without a file.
    if (!m_memoryPreferences) {
        m_memoryPreferences = std::make_unique<IniSettings>("");
    }
    return *m_memoryPreferences;
}
std::string IGameFolders::GetBaseGamePath() {
    return "..";
}
// Follows an overridden base path; with the default one the result is "..\VornOriel".
std::string IGameFolders::GetFirstExpansionPath() {
    return GetBaseGamePath() + "\\VornOriel";
}
std::string IGameFolders::GetDataFolderRoot() {
    return "./Data/";
}
std::string IGameFolders::GetLarkmoorDataFolderRoot() {
    return "./LarkmoorData/";
}
std::string IGameFolders::GetLanguage() {
    return "English";
}
// Joins the data root and the current language, by default "./Data/" + "English" + "/" =
// "./Data/English/". The root must end in a slash, since none is added between the two.
std::string IGameFolders::GetLanguageDataFolder() {
    return GetDataFolderRoot() + GetLanguage() + "/";
}
// Keeps to English whatever GetLanguage answers, so it differs from GetLanguageDataFolder only
// when another language is in force.
std::string IGameFolders::GetDefaultLanguageDataFolder() {
    return GetDataFolderRoot() + "English/";
}
std::string IGameFolders::GetLarkmoorLanguageFolder() {
    return GetLarkmoorDataFolderRoot() + GetLanguage() + "/";
}
std::string IGameFolders::GetLarkmoorDefaultLanguageFolder() {
    return GetLarkmoorDataFolderRoot() + "English/";
}
std::string IGameFolders::GetUserGameFolder() {
    return {};
}
std::string IGameFolders::GetModFolder() {
    return {};
}
std::string IGameFolders::GetShipDesignFolder() {
    return BelowUserFolder(*this, "\\ships");
}
std::string IGameFolders::GetShipTemplateFolder() {
    return BelowUserFolder(*this, "\\shiptemplates");
}
std::string IGameFolders::GetUserShipStyleFolder() {
    return BelowUserFolder(*this, "\\ShipStyles");
}
// Read from the preferences on each call, so a changed setting counts at once. A missing entry
// reads as 0, which means off; any other number means on.
bool IGameFolders::ModsEnabled() {
    return Preferences().GetInt("GameOptions", "EnableMods", 0) != 0;
}
std::string IGameFolders::ProgramVersionText() {
    return "Halvane 1.0";
}
int32_t IGameFolders::GetGameMode() {
    return -1;
}
std::string IGameFolders::GetMissionName() {
    return {};
}
// Places the file directly in the user folder, without the mode or campaign subfolder that
// BuildRaceConfigPath adds.
std::string IGameFolders::GetCustomRaceFilePath(const std::string& raceName) {
    return BelowUserFolder(*this, "\\" + raceName + ".raceconfigxml");
}
// Picks a subfolder, joins it to the user folder and appends the file name. With user folder "U"
// and name "Zed", mode 2 gives "U\Larkmoor\Zed.raceconfigxml"; mode 1 with campaign folder "C1"
// gives "U\C1\Zed.raceconfigxml"; with no campaign folder it is "U\Zed.raceconfigxml". An empty
// result means refusal, so callers must test for it before opening a file.
std::string IGameFolders::BuildRaceConfigPath(const std::string& displayName) {
    // The name comes from the player, the preferences or a race file: only a plain file name
    // may name a file, so it never climbs out of its folder.
    if (displayName.empty() || !IsValidFileName(displayName.c_str())) {
        return {};
    }
    std::string folder;
    const int32_t mode = GetGameMode();
    // These two modes take the fixed folder and never ask for a campaign folder. The default mode
    // of -1 goes to the other branch.
    if (mode == 2 || mode == 3) {
        folder = "Larkmoor";
    } else {
        folder = GetRunningCampaignFolder();
        // The campaign folder becomes part of the path too, so it must pass the same name check.
        // Empty is not an error here: it means no subfolder.
        if (!folder.empty() && !IsValidFileName(folder.c_str())) {
            return {};
        }
    }
    std::string path = BelowUserFolder(*this, folder.empty() ? std::string() : "\\" + folder);
    // Empty here can only mean that there is no user folder. Going on would produce a path that
    // starts at "\".
    if (path.empty()) {
        return {};
    }
    path += "\\" + displayName + ".raceconfigxml";
    // The comparison is strict: 259 characters pass and 260 are refused. For example, a
    // 200-character folder leaves room for a 44-character name, since the backslash and
    // ".raceconfigxml" take 15.
    return path.size() < kMaxRaceConfigPathChars ? path : std::string();
}
std::string IGameFolders::GetRunningCampaignFolder() {
    return {};
}
bool IGameFolders::IsResourceFileKnown(const std::string&) {
    return false;
}
bool IGameFolders::IsGameInProgress() {
    return false;
}
bool IGameFolders::AutoBuildShips() {
    return true;
}

namespace {
// The defaults in force while the services record names none.
struct DefaultHooks {
    IMapViewHooks mapView;
    IInterfaceHooks interfaceHooks;
    // Held by pointer so that ResetDefaultHooks can swap in a fresh object; IGameFolders cannot be
    // assigned because of its unique_ptr member. The other three defaults have no state to reset.
    std::unique_ptr<IGameFolders> folders = std::make_unique<IGameFolders>();
    IPopupHooks popups;
};

DefaultHooks& Defaults() {
    // Built on the first call, so code that runs during static initialisation can already use the
    // defaults. The language runs this initialisation once even when several threads arrive
    // together.
    static DefaultHooks defaults;
    return defaults;
}
} // namespace

void ResetDefaultHooks() {
    // Destroys the old object and its preferences, so references obtained earlier from the default
    // GameFolders() or its Preferences() dangle and must be fetched again. Hooks installed in the
    // services record or on a thread stay as they are.
    Defaults().folders = std::make_unique<IGameFolders>();
}

namespace {
// Each thread has its own copy, which starts with null members, so a new thread uses the services
// record until it calls SetThreadHooks.
thread_local ThreadHooks t_threadHooks;
} // namespace

// Replaces all three pointers together: a member left null drops the hook set before, and an empty
// ThreadHooks removes them all. Only pointers are kept, so the caller owns the hooks and must
// clear them on this same thread before destroying them.
void SetThreadHooks(const ThreadHooks& hooks) {
    t_threadHooks = hooks;
}

IMapViewHooks& MapViewHooks() {
    if (t_threadHooks.mapView) {
        return *t_threadHooks.mapView;
    }
    // Looked up on every call, so a newly installed hook is seen by the next call; a stored
    // reference would keep pointing to the earlier one.
    IMapViewHooks* installed = Services().mapView;
    return installed ? *installed : Defaults().mapView;
}
IInterfaceHooks& InterfaceHooks() {
    if (t_threadHooks.interfaceHooks) {
        return *t_threadHooks.interfaceHooks;
    }
    IInterfaceHooks* installed = Services().interfaceHooks;
    return installed ? *installed : Defaults().interfaceHooks;
}
// On a thread that has set its own interface hooks, InterfaceHooks() returns those while this
// still returns the shared ones.
IInterfaceHooks& ProcessInterfaceHooks() {
    IInterfaceHooks* installed = Services().interfaceHooks;
    return installed ? *installed : Defaults().interfaceHooks;
}
// ThreadHooks has no folders member, so a worker thread gets its folders and preferences from the
// same lookup as the main thread.
IGameFolders& GameFolders() {
    IGameFolders* installed = Services().folders;
    return installed ? *installed : *Defaults().folders;
}
IPopupHooks& PopupHooks() {
    // Each member is tested separately, so a thread can replace the popups alone and still reach
    // the shared map view and interface hooks.
    if (t_threadHooks.popups) {
        return *t_threadHooks.popups;
    }
    IPopupHooks* installed = Services().popups;
    return installed ? *installed : Defaults().popups;
}
