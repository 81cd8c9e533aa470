// The four ship model caches and the counts on their shared hierarchies.
#include "Graphics/ShipModelCache.h"

#include "Graphics/ShipGraphic.h"

#include "Rendra/FrameRecords.h"

#include <map>

namespace {

// Keeps, per model key, what one loaded ship handed over. The Store functions overwrite the key's
// entry; the Apply functions write an entry into another ship and do nothing when the key is
// absent or the ship is null. The frame cache differs from the other three: it holds raw hierarchy
// pointers, so whatever adds or drops one of its entries also moves the count in SharedCounts.
// Erase and flush go through the same release, which destroys a hierarchy once its count reaches
// zero.
struct CachedFrame {
    std::string model;
    D3DXFRAME_EX* root = nullptr;
};

std::map<std::string, CachedFrame>& FrameCache() {
    static std::map<std::string, CachedFrame> cache;
    return cache;
}

std::map<std::string, HardpointStateMap>& AssignmentCache() {
    static std::map<std::string, HardpointStateMap> cache;
    return cache;
}

std::map<std::string, FrameList>& FrameListCache() {
    static std::map<std::string, FrameList> cache;
    return cache;
}

std::map<std::string, ShipMaterials>& MaterialCache() {
    static std::map<std::string, ShipMaterials> cache;
    return cache;
}

// Holds an entry only while its count is at least 1: acquiring creates it at 0 and raises it, and
// the last release erases it.
std::map<const D3DXFRAME_EX*, int>& SharedCounts() {
    static std::map<const D3DXFRAME_EX*, int> counts;
    return counts;
}

template <typename Map> bool EraseKey(Map& map, const std::string& key) {
    return map.erase(key) > 0;
}

} // namespace

std::string DamagedShipModelKey(const std::string& key) {
    return key + "_d";
}

void AcquireSharedShipFrame(D3DXFRAME_EX* root) {
    if (root != nullptr) {
        ++SharedCounts()[root];
    }
}

bool ReleaseSharedShipFrame(D3DXFRAME_EX* root) {
    auto it = SharedCounts().find(root);
    if (root == nullptr || it == SharedCounts().end()) {
        return false;
    }
    // The entry goes before Destroy runs, so the map keeps no key for a destroyed hierarchy. With
    // the cache and two ships holding a root the count is 3, and the third release destroys it.
    if (--it->second <= 0) {
        SharedCounts().erase(it);
        root->Destroy();
    }
    return true;
}

int SharedShipFrameCount(const D3DXFRAME_EX* root) {
    auto it = SharedCounts().find(root);
    return it != SharedCounts().end() ? it->second : 0;
}

// Lends the pointer without adding a count: a caller that keeps it must call
// AcquireSharedShipFrame, or a later erase or flush may destroy it.
D3DXFRAME_EX* GetCachedShipFrame(const std::string& key) {
    auto it = FrameCache().find(key);
    return it != FrameCache().end() ? it->second.root : nullptr;
}

// A null model is allowed and turns the call into a test for the key.
bool GetCachedShipModelName(const std::string& key, std::string* model) {
    auto it = FrameCache().find(key);
    if (it == FrameCache().end()) {
        return false;
    }
    if (model != nullptr) {
        *model = it->second.model;
    }
    return true;
}

void StoreShipFrame(const std::string& key, const std::string& model, D3DXFRAME_EX* root) {
    if (root == nullptr) {
        return;
    }
    // The new count is taken before the old one is dropped. Storing the root the key already holds
    // thus goes from 1 to 2 and back to 1; the other order would reach 0 and destroy the hierarchy
    // being stored.
    AcquireSharedShipFrame(root);
    CachedFrame& entry = FrameCache()[key];
    D3DXFRAME_EX* old = entry.root;
    entry.model = model;
    entry.root = root;
    if (old != nullptr) {
        ReleaseSharedShipFrame(old);
    }
}

void ApplyCachedShipMaterials(const std::string& key, CShipGraphic* ship) {
    auto it = MaterialCache().find(key);
    if (ship != nullptr && it != MaterialCache().end()) {
        ship->SetMaterials(it->second);
        ship->RebuildGroups();
    }
}

// A null ship still writes an entry, an empty one, over whatever the key held.
void StoreShipMaterials(const std::string& key, CShipGraphic* ship) {
    ShipMaterials materials;
    if (ship != nullptr) {
        ship->GetMaterials(materials);
    }
    MaterialCache()[key] = materials;
}

void ApplyCachedHardpointAssignments(const std::string& key, CShipGraphic* ship) {
    auto it = AssignmentCache().find(key);
    if (ship != nullptr && it != AssignmentCache().end()) {
        ship->SetHardpointStates(it->second);
    }
}

void StoreHardpointAssignments(const std::string& key, CShipGraphic* ship) {
    HardpointStateMap states;
    if (ship != nullptr) {
        ship->GetHardpointStates(states);
    }
    AssignmentCache()[key] = states;
}

void ApplyCachedFrameList(const std::string& key, CShipGraphic* ship) {
    auto it = FrameListCache().find(key);
    if (ship != nullptr && it != FrameListCache().end()) {
        ship->SetLogoFrames(it->second);
    }
}

void StoreFrameList(const std::string& key, CShipGraphic* ship) {
    FrameList frames;
    if (ship != nullptr) {
        ship->GetLogoFrames(frames);
    }
    FrameListCache()[key] = frames;
}

bool EraseShipFrame(const std::string& key) {
    auto it = FrameCache().find(key);
    if (it == FrameCache().end()) {
        return false;
    }
    // Copied out first because erasing the entry invalidates the iterator.
    D3DXFRAME_EX* root = it->second.root;
    FrameCache().erase(it);
    ReleaseSharedShipFrame(root);
    return true;
}

bool EraseShipMaterials(const std::string& key) {
    return EraseKey(MaterialCache(), key);
}

bool EraseHardpointAssignments(const std::string& key) {
    return EraseKey(AssignmentCache(), key);
}

bool EraseFrameList(const std::string& key) {
    return EraseKey(FrameListCache(), key);
}

bool FlushShipFrames() {
    // The entries move to a local map first, so the cache is already empty while hierarchies are
    // released and no lookup can return one that is being destroyed.
    std::map<std::string, CachedFrame> entries;
    entries.swap(FrameCache());
    for (auto& [key, entry] : entries) {
        ReleaseSharedShipFrame(entry.root);
    }
    return true;
}

bool FlushShipMaterials() {
    MaterialCache().clear();
    return true;
}

bool FlushHardpointAssignments() {
    AssignmentCache().clear();
    return true;
}

bool FlushFrameList() {
    FrameListCache().clear();
    return true;
}

void FlushShipModelCaches(bool keepHardpointAssignments) {
    FlushShipFrames();
    if (!keepHardpointAssignments) {
        FlushHardpointAssignments();
    }
    FlushFrameList();
    FlushShipMaterials();
}

// The four results are ignored, so a key found in only some of the caches, or in none, is no
// error.
void EraseShipModelKey(const std::string& key) {
    EraseShipMaterials(key);
    EraseFrameList(key);
    EraseShipFrame(key);
    EraseHardpointAssignments(key);
}

void FlushShipModelCachesAtGalaxyClear() {
    FlushShipModelCaches(false);
}

void FlushShipModelCachesAtGameBegin() {
    FlushShipModelCaches(false);
}

void FlushShipModelCachesAtGameLoad() {
    FlushShipModelCaches(true);
}

size_t CachedShipFrameCount() {
    return FrameCache().size();
}
