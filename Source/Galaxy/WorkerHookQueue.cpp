// The worker threads' queue of interface calls.
#include "Galaxy/WorkerHookQueue.h"

#include "Foundation/DebugLog.h"
#include "Foundation/QVLinkedList.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "Rules/ShipTypes.h"

namespace {
// Stores a worker's interface calls as closures under a lock and runs them later on the thread
// that drains them. Each closure asks for the hooks only when it runs, so it reaches those of the
// draining thread and not the worker's own. A map object or design is reduced to an id and an
// address when the call is queued and looked up again just before the real hook is called; if that
// fails, the call is logged and dropped. The parsed hardpoint calls skip the queue and run at
// once.
void LogDroppedCall(const char* call) {
    DebugMessage("A worker's %s was dropped: what it names is gone.", call);
}

// Only addresses are compared, so the one asked about may belong to freed memory. Each node is
// cast to classShipTypes first: the address was taken from a classShipTypes pointer, and the list
// base inside the design can lie at another offset. An empty list gives false.
bool ListHolds(const QVLinkedList* head, uintptr_t address) {
    for (const QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        if (reinterpret_cast<uintptr_t>(static_cast<const classShipTypes*>(node)) == address) {
            return true;
        }
    }
    return false;
}
} // namespace

QueuedObject::QueuedObject(const XRObject* object)
    : m_named(object != nullptr), m_kind(object != nullptr ? object->GetKind() : -1),
      m_id(object != nullptr ? object->GetId() : -1), m_address(reinterpret_cast<uintptr_t>(object)) {}

// A null that was queued counts as found, so the real hook still gets its null. For a named object
// both the lookup and the address must agree: if id 17 was queued at one address and FindObject
// now returns an object with id 17 elsewhere, the answer is false and live stays null.
bool QueuedObject::Find(XRObject*& live) const {
    live = nullptr;
    if (!m_named) {
        return true;
    }
    const classGalaxy* galaxy = GetGalaxy();
    XRObject* found = galaxy != nullptr ? galaxy->FindObject(m_kind, m_id) : nullptr;
    if (found == nullptr || reinterpret_cast<uintptr_t>(found) != m_address) {
        return false;
    }
    live = found;
    return true;
}

bool QueuedObject::Find(classStarShip*& live) const {
    XRObject* found = nullptr;
    live = nullptr;
    if (!Find(found)) {
        return false;
    }
    live = MapObjectShip(found);
    // A null found at this point means nothing was named, which is a success. An object that was
    // found but has no ship behind it fails, so a ship call can't run with null in its place.
    return found == nullptr || live != nullptr;
}

bool QueuedObject::Find(classPlanet*& live) const {
    XRObject* found = nullptr;
    live = nullptr;
    if (!Find(found) || (found != nullptr && found->GetKind() != kKindPlanet)) {
        return false;
    }
    live = static_cast<classPlanet*>(found);
    return true;
}

bool QueuedObject::Find(classStar*& live) const {
    XRObject* found = nullptr;
    live = nullptr;
    if (!Find(found) || (found != nullptr && found->GetKind() != kKindStar)) {
        return false;
    }
    live = static_cast<classStar*>(found);
    return true;
}

QueuedDesign::QueuedDesign(const classShipTypes* design)
    : m_named(design != nullptr), m_id(design != nullptr ? design->designId : -1),
      m_address(reinterpret_cast<uintptr_t>(design)) {}

bool QueuedDesign::Find(classShipTypes*& live) const {
    live = nullptr;
    if (!m_named) {
        return true;
    }
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr ||
        (!ListHolds(galaxy->shipTypes, m_address) && !ListHolds(galaxy->shipTemplates, m_address))) {
        return false;
    }
    // Listed, so alive: it may be read now.
    auto* design = reinterpret_cast<classShipTypes*>(m_address);
    // Memory of a freed design can be given to a new one, which would then be listed at the same
    // address; a different id shows that it isn't the design that was queued.
    if (design->designId != m_id) {
        return false;
    }
    live = design;
    return true;
}

void CWorkerHookQueue::Push(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.push_back(std::move(call));
}

void CWorkerHookQueue::Drain() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The batch is taken out under the lock but run without it: workers can go on queueing
        // meanwhile, and a call that ends up in Push again doesn't deadlock on the mutex, which
        // isn't recursive. Whatever is queued during the run waits for the next Drain.
        calls.swap(m_calls);
    }
    for (auto& call : calls) {
        call();
    }
}

// Calls that Drain has already taken out aren't counted, even while they are still running.
// WorkerPassesPending treats a count above zero as work left to do.
size_t CWorkerHookQueue::GetQueuedCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls.size();
}

namespace {
// A queued call on one object: run with the live object, dropped when it is gone.
template <class T, class Call> std::function<void()> OnObject(const char* name, const XRObject* object, Call call) {
    // The reference is built here, while the worker still holds the object, and not when the
    // closure runs. T picks the Find overload and with it the kind check. name is kept as a bare
    // pointer, so it has to be a string literal or something else that lives as long.
    return [name, ref = QueuedObject(object), call] {
        T* live = nullptr;
        if (!ref.Find(live)) {
            LogDroppedCall(name);
            return;
        }
        call(live);
    };
}
} // namespace

int32_t CWorkerHookQueue::NotifyMapViewObject(int32_t code, XRObject* object) {
    // An object still being made (its kind not set yet) is nothing the map view shows.
    if (object != nullptr && object->GetKind() == kKindPlain) {
        return 0;
    }
    Push(OnObject<XRObject>("map notice", object,
                            [code](XRObject* live) { MapViewHooks().NotifyMapViewObject(code, live); }));
    return 0;
}
int32_t CWorkerHookQueue::SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) {
    Push([=] { MapViewHooks().SendMapViewEvent(code, first, second); });
    return 0;
}
void CWorkerHookQueue::UpdateMapBonusLines(XRObject* object) {
    Push(OnObject<XRObject>("bonus line update", object,
                            [](XRObject* live) { MapViewHooks().UpdateMapBonusLines(live); }));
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
    Push(OnObject<XRObject>("deselection", object, [](XRObject* live) { MapViewHooks().DeselectMapObject(live); }));
}
void CWorkerHookQueue::DeselectMapObjectQuietly() {
    Push([] { MapViewHooks().DeselectMapObjectQuietly(); });
}
void CWorkerHookQueue::SelectMapObject(XRObject* object) {
    Push(OnObject<XRObject>("selection", object, [](XRObject* live) { MapViewHooks().SelectMapObject(live); }));
}
void CWorkerHookQueue::DeselectShip(classStarShip* ship) {
    Push(OnObject<classStarShip>("ship deselection", ShipMapObject(ship),
                                 [](classStarShip* live) { MapViewHooks().DeselectShip(live); }));
}
void CWorkerHookQueue::DeselectPlanet(classPlanet* planet) {
    Push(OnObject<classPlanet>("planet deselection", planet,
                               [](classPlanet* live) { MapViewHooks().DeselectPlanet(live); }));
}
void CWorkerHookQueue::SelectStarSystem(classStar* star) {
    Push(OnObject<classStar>("star selection", star, [](classStar* live) { MapViewHooks().SelectStarSystem(live); }));
}
void CWorkerHookQueue::SelectNextShip(classStarShip* ship) {
    Push(OnObject<classStarShip>("next ship selection", ShipMapObject(ship),
                                 [](classStarShip* live) { MapViewHooks().SelectNextShip(live); }));
}

void CWorkerHookQueue::Invalidate(const Invalidation& notice) {
    // The purge notices tell the screens to let go of an object or design that is about to be
    // freed: they only mean something while it still exists, so they cannot wait in a queue (the
    // purge runs on the main thread and a worker never sends them).
    switch (notice.what) {
    case InvalidateKind::RemovedObject:
    case InvalidateKind::RetiredDesign:
    case InvalidateKind::DesignComponent:
        return;
    default:
        break;
    }
    // The notice belongs to the caller, so its values are copied and its four pointers become
    // references. A field left null stays null and can't cause a drop: a notice naming only a
    // planet depends on the planet's lookup alone.
    Push([what = notice.what, id = notice.id, second = notice.second, object = QueuedObject(notice.object),
          planet = QueuedObject(notice.planet), ship = QueuedObject(ShipMapObject(notice.ship)),
          design = QueuedDesign(notice.design)] {
        Invalidation live{.what = what, .id = id, .second = second};
        if (!object.Find(live.object) || !planet.Find(live.planet) || !ship.Find(live.ship) ||
            !design.Find(live.design)) {
            LogDroppedCall("refresh notice");
            return;
        }
        InterfaceHooks().Invalidate(live);
    });
}
void CWorkerHookQueue::ResetGameInterface() {
    Push([] { InterfaceHooks().ResetGameInterface(); });
}
// The answer is given before any sound is tried, since the real result exists only after the
// drain. The closure copies the string the parameter refers to, not the reference.
bool CWorkerHookQueue::PlaySound(const std::string& name) {
    Push([=] { InterfaceHooks().PlaySound(name); });
    return false;
}
void CWorkerHookQueue::ChooseMusic() {
    Push([] { InterfaceHooks().ChooseMusic(); });
}
void CWorkerHookQueue::AddNewDesignIcon(const std::string& text, classShipTypes* design) {
    Push([text, ref = QueuedDesign(design)] {
        classShipTypes* live = nullptr;
        if (!ref.Find(live)) {
            LogDroppedCall("new design icon");
            return;
        }
        InterfaceHooks().AddNewDesignIcon(text, live);
    });
}
// On a worker InterfaceHooks() would lead back to this queue and call this method again without
// end; ProcessInterfaceHooks() goes around the thread's own hooks.
void CWorkerHookQueue::SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) {
    ProcessInterfaceHooks().SaveParsedHardpoints(images);
}
// The pairs hold bare pointers to the image bytes, so a queued copy could outlive what it points
// to; the direct call uses them before the caller goes on.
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
// Both owners are captured as they were at the defection, because the planet's owner may have
// changed again by the time the message is shown.
void CWorkerHookQueue::QueueDefectionGainMessage(classPlanet* planet, int32_t formerOwner, int32_t newOwner) {
    Push(OnObject<classPlanet>("defection message", planet, [formerOwner, newOwner](classPlanet* live) {
        PopupHooks().QueueDefectionGainMessage(live, formerOwner, newOwner);
    }));
}
void CWorkerHookQueue::QueueMiningBaseGainMessage(XRObject* base, int32_t formerOwner, int32_t newOwner) {
    Push(OnObject<XRObject>("mining base defection message", base, [formerOwner, newOwner](XRObject* live) {
        PopupHooks().QueueMiningBaseGainMessage(live, formerOwner, newOwner);
    }));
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
    Push(OnObject<classStarShip>("starbase cost report", ShipMapObject(ship),
                                 [](classStarShip* live) { PopupHooks().ReportCannotAffordStarbase(live); }));
}
