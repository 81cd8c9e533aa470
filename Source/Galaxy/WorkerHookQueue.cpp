// The worker threads' queue of interface calls.
#include "Galaxy/WorkerHookQueue.h"

void CWorkerHookQueue::Push(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.push_back(std::move(call));
}

void CWorkerHookQueue::Drain() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        calls.swap(m_calls);
    }
    for (auto& call : calls) {
        call();
    }
}

size_t CWorkerHookQueue::GetQueuedCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls.size();
}

int32_t CWorkerHookQueue::NotifyMapViewObject(int32_t code, XRObject* object) {
    Push([=] { MapViewHooks().NotifyMapViewObject(code, object); });
    return 0;
}
int32_t CWorkerHookQueue::SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) {
    Push([=] { MapViewHooks().SendMapViewEvent(code, first, second); });
    return 0;
}
void CWorkerHookQueue::UpdateMapBonusLines(XRObject* object) {
    Push([=] { MapViewHooks().UpdateMapBonusLines(object); });
}
void CWorkerHookQueue::ReleaseGameGraphics() {
    Push([] { MapViewHooks().ReleaseGameGraphics(); });
}
void CWorkerHookQueue::ReleasePlanetTextureCache() {
    Push([] { MapViewHooks().ReleasePlanetTextureCache(); });
}
void CWorkerHookQueue::RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) {
    Push([=] { MapViewHooks().RefreshMapTiles(firstColumn, firstRow, lastColumn, lastRow); });
}
void CWorkerHookQueue::DeselectMapObject(XRObject* object) {
    Push([=] { MapViewHooks().DeselectMapObject(object); });
}
void CWorkerHookQueue::DeselectMapObjectQuietly() {
    Push([] { MapViewHooks().DeselectMapObjectQuietly(); });
}
void CWorkerHookQueue::SelectMapObject(XRObject* object) {
    Push([=] { MapViewHooks().SelectMapObject(object); });
}
void CWorkerHookQueue::DeselectShip(classStarShip* ship) {
    Push([=] { MapViewHooks().DeselectShip(ship); });
}
void CWorkerHookQueue::DeselectPlanet(classPlanet* planet) {
    Push([=] { MapViewHooks().DeselectPlanet(planet); });
}
void CWorkerHookQueue::SelectStarSystem(classStar* star) {
    Push([=] { MapViewHooks().SelectStarSystem(star); });
}
void CWorkerHookQueue::SelectNextShip(classStarShip* ship) {
    Push([=] { MapViewHooks().SelectNextShip(ship); });
}

void CWorkerHookQueue::Invalidate(const Invalidation& notice) {
    // The notices a worker's pass makes are shown when its results are taken in; the panel, tile,
    // purge and design notices name objects that may be gone by then, and a worker never sends them.
    switch (notice.what) {
    case InvalidateKind::MainScreen:
    case InvalidateKind::MainScreenStatus:
    case InvalidateKind::MainScreenContext:
    case InvalidateKind::ResearchStatus:
    case InvalidateKind::AscensionDisplay:
    case InvalidateKind::PlanetListPlanet:
    case InvalidateKind::PlanetListShip:
    case InvalidateKind::PlanetScreens:
    case InvalidateKind::EmpireGraphs:
    case InvalidateKind::TurnReports:
    case InvalidateKind::ComponentDefinitions:
        Push([=] { InterfaceHooks().Invalidate(notice); });
        break;
    default:
        break;
    }
}
void CWorkerHookQueue::ResetGameInterface() {
    Push([] { InterfaceHooks().ResetGameInterface(); });
}
bool CWorkerHookQueue::PlaySound(const std::string& name) {
    Push([=] { InterfaceHooks().PlaySound(name); });
    return false;
}
void CWorkerHookQueue::ChooseMusic() {
    Push([] { InterfaceHooks().ChooseMusic(); });
}
void CWorkerHookQueue::AddNewDesignIcon(const std::string& text, classShipTypes* design) {
    Push([=] { InterfaceHooks().AddNewDesignIcon(text, design); });
}
void CWorkerHookQueue::SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) {
    ProcessInterfaceHooks().SaveParsedHardpoints(images);
}
void CWorkerHookQueue::LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>& images,
                                            int32_t version) {
    ProcessInterfaceHooks().LoadParsedHardpoints(images, version);
}
void CWorkerHookQueue::ReportMissingTech(const std::string& baseName, const std::string& techName) {
    Push([=] { InterfaceHooks().ReportMissingTech(baseName, techName); });
}

void CWorkerHookQueue::QueueMiniEventMessage(const std::string& image, const std::string& text) {
    Push([=] { PopupHooks().QueueMiniEventMessage(image, text); });
}
void CWorkerHookQueue::QueueMessageBoxAt(const std::string& picture, const std::string& message,
                                         const std::string& extra, bool hasPosition, float x, float y, float z) {
    Push([=] { PopupHooks().QueueMessageBoxAt(picture, message, extra, hasPosition, x, y, z); });
}
void CWorkerHookQueue::ShowCheaterMessage() {
    Push([] { PopupHooks().ShowCheaterMessage(); });
}
int32_t CWorkerHookQueue::QueueRaceMessagePopup(const std::string& picture, const std::string& message,
                                                const std::string& sound, int32_t raceId, int32_t first,
                                                int32_t second) {
    Push([=] { PopupHooks().QueueRaceMessagePopup(picture, message, sound, raceId, first, second); });
    return 0;
}
void CWorkerHookQueue::QueueAdvisorPopup(int32_t advisor, const std::string& title, const std::string& message,
                                         const std::string& picture) {
    Push([=] { PopupHooks().QueueAdvisorPopup(advisor, title, message, picture); });
}
void CWorkerHookQueue::ReportCannotAffordStarbase(classStarShip* ship) {
    Push([=] { PopupHooks().ReportCannotAffordStarbase(ship); });
}
