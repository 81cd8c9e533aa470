// Recording hooks for tests.
#include "TestSupport/RecordingModelHooks.h"

#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"

#include <algorithm>

// Stands in for the map view, interface, folders and popups when the model runs in a test: a
// notification draws, plays or queues nothing and becomes an entry in one shared list. AsServices
// hands this object to the model, the model's calls pass through Record with their arguments
// packed into a name, a code, an object address and a text, and a test reads them back with
// CallsNamed. Queries are answered from lists the test fills or with a fixed value, so the model
// can go on without an interface.
RecordingModelHooks::RecordingModelHooks(std::string userFolder) : m_userFolder(std::move(userFolder)) {}

// Defined in this file because destroying a std::unique_ptr to IniSettings needs the complete
// type, which IniSettings.h brings in here.
RecordingModelHooks::~RecordingModelHooks() = default;

// Matches the whole name exactly and returns copies in the order the calls were made, so calls
// recorded later do not show up in a result already taken. An unknown name gives an empty vector.
std::vector<RecordingModelHooks::Call> RecordingModelHooks::CallsNamed(const std::string& name) const {
    std::vector<Call> found;
    for (const Call& call : calls) {
        if (call.name == name) {
            found.push_back(call);
        }
    }
    return found;
}

ModelServices RecordingModelHooks::AsServices() {
    ModelServices services;
    services.mapView = this;
    services.interfaceHooks = this;
    services.folders = this;
    services.popups = this;
    return services;
}

void RecordingModelHooks::Record(const std::string& name, int32_t code, const void* object, const std::string& text) {
    // With keepCalls off nothing is stored, so a long game does not grow the list; the hooks still
    // return the same answers. The object is kept as a bare address that owns nothing: compare it,
    // but do not follow it once the model may have freed the object.
    if (keepCalls) {
        calls.push_back(Call{name, code, object, text});
    }
}

void RecordingModelHooks::ReleaseDesignGraphics(const std::string& modelKey, const std::string&) {
    Record("ReleaseDesignGraphics", 0, nullptr, modelKey);
}
void RecordingModelHooks::AddNewDesignIcon(const std::string& text, classShipTypes* design) {
    Record("AddNewDesignIcon", 0, design, text);
}
int32_t RecordingModelHooks::NotifyMapViewObject(int32_t code, XRObject* object) {
    Record("NotifyMapViewObject", code, object);
    return 0;
}
int32_t RecordingModelHooks::SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) {
    // The second argument is taken as an address and stored as the object, while the first becomes
    // decimal text: a first value of 12 is recorded as "12".
    Record("SendMapViewEvent", code, reinterpret_cast<const void*>(second), std::to_string(first));
    return 0;
}
void RecordingModelHooks::UpdateMapBonusLines(XRObject* object) {
    Record("UpdateMapBonusLines", 0, object);
}
void RecordingModelHooks::ReleaseGameGraphics() {
    Record("ReleaseGameGraphics");
}
void RecordingModelHooks::ReleasePlanetTextureCache() {
    Record("ReleasePlanetTextureCache");
}
void RecordingModelHooks::DeselectMapObject(XRObject* object) {
    Record("DeselectMapObject", 0, object);
}
void RecordingModelHooks::DeselectMapObjectQuietly() {
    Record("DeselectMapObjectQuietly");
}
void RecordingModelHooks::SelectMapObject(XRObject* object) {
    Record("SelectMapObject", 0, object);
}
void RecordingModelHooks::DeselectShip(classStarShip* ship) {
    Record("DeselectShip", 0, ship);
}
void RecordingModelHooks::DeselectPlanet(classPlanet* planet) {
    Record("DeselectPlanet", 0, planet);
}
void RecordingModelHooks::SelectStarSystem(classStar* star) {
    Record("SelectStarSystem", 0, star);
}
void RecordingModelHooks::QueueMiniEventMessage(const std::string& image, const std::string& text) {
    Record("QueueMiniEventMessage", 0, nullptr, image + "|" + text);
}
void RecordingModelHooks::QueueMessageBoxAt(const std::string& picture, const std::string& message,
                                            const std::string& extra, bool hasPosition, float, float, float) {
    // The code tells only whether a position was given; the three coordinates are dropped. Texts
    // are joined with "|" and not escaped, so picture "a", message "b" and an empty extra give
    // "a|b|".
    Record("QueueMessageBoxAt", hasPosition ? 1 : 0, nullptr, picture + "|" + message + "|" + extra);
}
bool RecordingModelHooks::PlaySound(const std::string& name) {
    Record("PlaySound", 0, nullptr, name);
    return true;
}
void RecordingModelHooks::QueueAdvisorPopup(int32_t advisor, const std::string& title, const std::string& message,
                                            const std::string& picture) {
    Record("QueueAdvisorPopup", advisor, nullptr, title + "|" + message + "|" + picture);
}
int32_t RecordingModelHooks::QueueRaceMessagePopup(const std::string& picture, const std::string& message,
                                                   const std::string& sound, int32_t raceId, int32_t, int32_t) {
    Record("QueueRaceMessagePopup", raceId, nullptr, picture + "|" + message + "|" + sound);
    // The answer is the same 1 for every popup, so it cannot tell two popups apart.
    return 1;
}
void RecordingModelHooks::SelectNextShip(classStarShip* ship) {
    Record("SelectNextShip", 0, ship);
}
void RecordingModelHooks::ShowCheaterMessage() {
    Record("ShowCheaterMessage");
}
void RecordingModelHooks::QueueDefectionGainMessage(classPlanet* planet, int32_t formerOwner, int32_t newOwner) {
    // The new owner is the code and the former owner the text: a planet passing from 2 to 5 is
    // recorded with code 5 and text "2".
    Record("QueueDefectionGainMessage", newOwner, planet, std::to_string(formerOwner));
}
void RecordingModelHooks::QueueMiningBaseGainMessage(XRObject* base, int32_t formerOwner, int32_t newOwner) {
    Record("QueueMiningBaseGainMessage", newOwner, base, std::to_string(formerOwner));
}

void RecordingModelHooks::PassHighScoreRecord(const CPropertyBucket& record) {
    std::string text;
    for (const auto& [name, value] : record.GetProperties()) {
        // Each property adds name=value and a closing semicolon, also after the last one; a record
        // without properties gives an empty text.
        text += name + "=" + value + ";";
    }
    Record("PassHighScoreRecord", 0, nullptr, text);
}
void RecordingModelHooks::Invalidate(const Invalidation& notice) {
    // Tests look for the strings below, not for the enumerator names, so renaming one makes
    // CallsNamed come back empty.
    switch (notice.what) {
    case InvalidateKind::MainScreen:
        Record("RequestMainScreenRefresh");
        break;
    case InvalidateKind::MainScreenStatus:
        Record("RequestMainScreenStatusRefresh");
        break;
    case InvalidateKind::MainScreenContext:
        Record("RefreshMainScreenContext");
        break;
    case InvalidateKind::AgentButton:
        Record("RefreshAgentButton");
        break;
    case InvalidateKind::ResearchStatus:
        Record("RefreshResearchDisplay");
        break;
    case InvalidateKind::AscensionDisplay:
        Record("RefreshAscensionDisplay");
        break;
    case InvalidateKind::StaleResearchScreen:
        // The three stale kinds share the name MarkStale and differ only in the code, so a test
        // has to check both.
        Record("MarkStale", static_cast<int32_t>(StaleDisplay::ResearchScreen));
        break;
    case InvalidateKind::StaleBuildLists:
        Record("MarkStale", static_cast<int32_t>(StaleDisplay::BuildLists));
        break;
    case InvalidateKind::StaleTechLists:
        Record("MarkStale", static_cast<int32_t>(StaleDisplay::TechLists));
        break;
    case InvalidateKind::PlanetListPlanet:
        Record("UpdatePlanetInPlanetShipList", notice.id, notice.object);
        break;
    case InvalidateKind::PlanetListShip:
        Record("UpdateShipInPlanetShipList", notice.id, notice.ship);
        break;
    case InvalidateKind::PlanetScreens:
        Record("RefreshVisiblePlanetScreens");
        break;
    case InvalidateKind::PlanetsOfClass:
        Record("RedrawPlanetsOfClass", notice.id);
        break;
    case InvalidateKind::EmpireGraphs:
        Record("RefreshEmpireGraphs");
        break;
    case InvalidateKind::TurnReports:
        Record("BuildTurnReports");
        break;
    case InvalidateKind::ComponentDefinitions:
        Record("DropComponentDefCaches");
        break;
    case InvalidateKind::RemovedObject:
        Record("ForgetObjectInPanels", 0, notice.object);
        break;
    case InvalidateKind::RetiredDesign:
        Record("RefreshDesignListWindow", 0, notice.design);
        break;
    case InvalidateKind::TechnologyObtainable:
        Record("AddTechnologyToResearchScreen", notice.id);
        break;
    // These kinds leave no entry, so a test cannot learn from the list that they were sent.
    case InvalidateKind::PlanetLists:
    case InvalidateKind::PlanetTile:
    case InvalidateKind::SelectedShipPanel:
    case InvalidateKind::ShipInfoPanel:
    case InvalidateKind::DesignComponent:
    case InvalidateKind::GameBegun:
    case InvalidateKind::GameMapBuilt:
    case InvalidateKind::ProgramShutdown:
    case InvalidateKind::ShipUpgrade:
    case InvalidateKind::Count:
        break;
    }
}

void RecordingModelHooks::ResetGameInterface() {
    // Only adds an entry; the calls recorded before it stay in the list.
    Record("ResetGameInterface");
}

void RecordingModelHooks::RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) {
    Record("RefreshMapTiles", 0, nullptr,
           std::to_string(firstColumn) + "," + std::to_string(firstRow) + "," + std::to_string(lastColumn) + "," +
               std::to_string(lastRow));
}

IniSettings& RecordingModelHooks::Preferences() {
    // Made on the first request and kept, so later callers share the same settings object. The
    // path lies in the user folder given to the constructor, which keeps each fixture's
    // preferences apart when their folders differ.
    if (!m_preferences) {
        m_preferences = std::make_unique<IniSettings>(m_userFolder + "/Prefs.ini");
    }
    return *m_preferences;
}

bool RecordingModelHooks::IsShipConfigCached(const std::string& fileName) {
    // Answers from the names the test put in the list, by exact, case-sensitive comparison, and
    // records no call.
    for (const std::string& name : cachedShipConfigs) {
        if (name == fileName) {
            return true;
        }
    }
    return false;
}

void RecordingModelHooks::ChooseMusic() {
    Record("ChooseMusic");
}
void RecordingModelHooks::NotifyTradeRouteRemoved(int32_t civSlot, int32_t routeSlot) {
    Record("NotifyTradeRouteRemoved", civSlot, nullptr, std::to_string(routeSlot));
}
void RecordingModelHooks::QueueEventMessage(const std::string& title, const std::string& picture,
                                            const std::string& text) {
    Record("QueueEventMessage", 0, nullptr, title + "|" + picture + "|" + text);
}
void RecordingModelHooks::QueueTitledMessageBox(const std::string& picture, const std::string& message,
                                                const std::string& caption) {
    Record("QueueTitledMessageBox", 0, nullptr, picture + "|" + message + "|" + caption);
}
void RecordingModelHooks::QueueCivilizationPopup(CivilizationPopup kind, int32_t first, int32_t second) {
    Record("QueueCivilizationPopup", static_cast<int32_t>(kind), nullptr,
           std::to_string(first) + "," + std::to_string(second));
}
void RecordingModelHooks::QueueTradeProposal(int32_t fromSlot, int32_t code) {
    Record("QueueTradeProposal", code, nullptr, std::to_string(fromSlot));
}
void RecordingModelHooks::QueueTechTradeProposal(int32_t fromSlot, int32_t code, int32_t offeredTech,
                                                 int32_t wantedTech) {
    // The text reads sender:offered,wanted, so slot 3 offering tech 12 for tech 40 gives
    // "3:12,40".
    Record("QueueTechTradeProposal", code, nullptr,
           std::to_string(fromSlot) + ":" + std::to_string(offeredTech) + "," + std::to_string(wantedTech));
}
void RecordingModelHooks::QueueAlienGreeting(const std::string& portrait, const std::string& text,
                                             const std::string& music, int32_t speakerSlot, int32_t, int32_t) {
    Record("QueueAlienGreeting", speakerSlot, nullptr, portrait + "|" + text + "|" + music);
}
bool RecordingModelHooks::IsResourceFileKnown(const std::string& name) {
    // True only for names the test listed, spelled exactly alike; with an empty list every file is
    // unknown. The query itself is not recorded.
    return std::find(knownResourceFiles.begin(), knownResourceFiles.end(), name) != knownResourceFiles.end();
}
