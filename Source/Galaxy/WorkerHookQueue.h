// The hooks a worker thread's pass reaches the interface through: every notice, refresh and popup
// is queued and handed to the real hooks on the main thread when the pass's results are taken in,
// so the interface is only ever touched by the main thread. A queued call names its map objects
// and designs by what finds them again (kind and id), never by a pointer kept for later: the main
// thread may free an object before the queue drains, and a call whose object is gone is dropped.
#pragma once

#include "Core/ModelHooks.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// A map object named by a queued call, found again on the main thread by its kind and id. The
// object found there counts only while it is the one the worker named: its address is compared,
// never followed, so an object freed in between (or another that took its id) is not taken for it.
class QueuedObject {
public:
    QueuedObject() = default;
    // Read on the worker, while the object is alive; null names nothing.
    explicit QueuedObject(const XRObject* object);

    // The live object, null when nothing was named; false when an object was named and is gone (or
    // is not of the kind asked for).
    bool Find(XRObject*& live) const;
    bool Find(classStarShip*& live) const;
    bool Find(classPlanet*& live) const;
    bool Find(classStar*& live) const;

private:
    bool m_named = false;
    int32_t m_kind = -1;
    int32_t m_id = -1;
    uintptr_t m_address = 0;
};

// A ship design named by a queued call: found again in the galaxy's design or template list, by
// its address among the listed designs and then its id.
class QueuedDesign {
public:
    QueuedDesign() = default;
    explicit QueuedDesign(const classShipTypes* design);
    bool Find(classShipTypes*& live) const;

private:
    bool m_named = false;
    int32_t m_id = -1;
    uintptr_t m_address = 0;
};

class CWorkerHookQueue : public IMapViewHooks, public IInterfaceHooks, public IPopupHooks {
public:
    // Runs the queued calls, in order, against the hooks in force for the calling (main) thread;
    // a call whose object or design is gone by then is dropped (and logged).
    void Drain();
    size_t GetQueuedCount() const;

    // --- IMapViewHooks (answers are the default's: the senders ignore them)
    int32_t NotifyMapViewObject(int32_t code, XRObject* object) override;
    int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) override;
    void UpdateMapBonusLines(XRObject* object) override;
    void ReleaseGameGraphics() override;
    void ReleasePlanetTextureCache() override;
    void RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) override;
    void DeselectMapObject(XRObject* object) override;
    void DeselectMapObjectQuietly() override;
    void SelectMapObject(XRObject* object) override;
    void DeselectShip(classStarShip* ship) override;
    void DeselectPlanet(classPlanet* planet) override;
    void SelectStarSystem(classStar* star) override;
    void SelectNextShip(classStarShip* ship) override;

    // --- IInterfaceHooks (questions get the answers a game without a window gets)
    void Invalidate(const Invalidation& notice) override;
    void ResetGameInterface() override;
    bool PlaySound(const std::string& name) override;
    void ChooseMusic() override;
    void ReportMissingTech(const std::string& baseName, const std::string& techName) override;
    void AddNewDesignIcon(const std::string& text, classShipTypes* design) override;
    // The saved game's table of parsed ship configurations is not queued: the save or load waits
    // for it, so both go straight to the process's hooks, which lock the configuration cache.
    void SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) override;
    void LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>& images, int32_t version) override;

    // --- IPopupHooks
    void QueueMiniEventMessage(const std::string& image, const std::string& text) override;
    void QueueMessageBoxAt(const std::string& picture, const std::string& message, const std::string& extra,
                           bool hasPosition, float x, float y, float z) override;
    void ShowCheaterMessage() override;
    void QueueDefectionGainMessage(classPlanet* planet, int32_t formerOwner, int32_t newOwner) override;
    void QueueMiningBaseGainMessage(XRObject* base, int32_t formerOwner, int32_t newOwner) override;
    int32_t QueueRaceMessagePopup(const std::string& picture, const std::string& message, const std::string& sound,
                                  int32_t raceId, int32_t first, int32_t second) override;
    void QueueAdvisorPopup(int32_t advisor, const std::string& title, const std::string& message,
                           const std::string& picture) override;
    void ReportCannotAffordStarbase(classStarShip* ship) override;

private:
    void Push(std::function<void()> call);

    mutable std::mutex m_lock;
    std::vector<std::function<void()>> m_calls;
};
