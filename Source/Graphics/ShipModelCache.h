// The ship model caches: per model key, what the first load of a ship model produced (its frame
// hierarchy, its placements, its logo frames and its merged buffers), so later ships of the key
// take them over instead of loading again. Keys are exact, case-sensitive texts: a configuration
// file name, "<prefix>_<design>_<number>" for a design in a style, or a model name; the damaged
// variant appends "_d". Main thread only.
//
// A cached hierarchy is shared: the cache holds one count on it and every ship that borrows it
// (CShipGraphic::SetSharedRootFrame) another, and it is destroyed when the last count goes. A flush
// or an erase therefore never destroys frames a living ship still draws.
#pragma once

#include <string>

class CShipGraphic;
struct D3DXFRAME_EX;

// The damaged variant of a key.
std::string DamagedShipModelKey(const std::string& key);

D3DXFRAME_EX* GetCachedShipFrame(const std::string& key);
// The hull model name stored with the key's hierarchy; false when the key is absent.
bool GetCachedShipModelName(const std::string& key, std::string* model);
// Inserts or overwrites; the cache takes one count on the hierarchy (null stores nothing).
void StoreShipFrame(const std::string& key, const std::string& model, D3DXFRAME_EX* root);

void ApplyCachedShipMaterials(const std::string& key, CShipGraphic* ship);
void StoreShipMaterials(const std::string& key, CShipGraphic* ship);
void ApplyCachedHardpointAssignments(const std::string& key, CShipGraphic* ship);
void StoreHardpointAssignments(const std::string& key, CShipGraphic* ship);
void ApplyCachedFrameList(const std::string& key, CShipGraphic* ship);
void StoreFrameList(const std::string& key, CShipGraphic* ship);

// True when an entry was removed.
bool EraseShipFrame(const std::string& key);
bool EraseShipMaterials(const std::string& key);
bool EraseHardpointAssignments(const std::string& key);
bool EraseFrameList(const std::string& key);

bool FlushShipFrames();
bool FlushShipMaterials();
bool FlushHardpointAssignments();
bool FlushFrameList();
// Device loss, a cleared galaxy, a new game: all four in order. A loaded game keeps the
// hardpoint assignments.
void FlushShipModelCaches(bool keepHardpointAssignments);
// A design retired: its key leaves all four caches (the damaged variant stays).
void EraseShipModelKey(const std::string& key);
// The moments the map view and the shell flush at, by name (main thread, between frames; ships
// still alive keep the hierarchies they borrowed):
// the galaxy cleared for another game: all four caches.
void FlushShipModelCachesAtGalaxyClear();
// the begin-game command: all four caches.
void FlushShipModelCachesAtGameBegin();
// a saved game loaded, or a new galaxy created: the hardpoint assignments stay.
void FlushShipModelCachesAtGameLoad();

size_t CachedShipFrameCount();

// The counts on shared hierarchies: a borrower or the cache takes one; dropping the last destroys
// the hierarchy. Releasing a hierarchy nobody counted does nothing and answers false.
void AcquireSharedShipFrame(D3DXFRAME_EX* root);
bool ReleaseSharedShipFrame(D3DXFRAME_EX* root);
int SharedShipFrameCount(const D3DXFRAME_EX* root);
