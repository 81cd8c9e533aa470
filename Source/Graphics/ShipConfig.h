// Ship configuration files (".shipcfg"): which hull model a ship uses and which component model
// sits on which hardpoint of it. The reader, the file writer, the process-wide cache keyed by path
// and the cache's image in the saved game.
#pragma once

#include "Platform/Gfx/GfxResult.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MemBuffer;

// One hardpoint placement.
struct ShipConfigEntry {
    std::string model;
    std::string component;
    // Frame names joined by "|".
    std::string hardpoint;
    float scale = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    int32_t animationType = 0;
    float animationSpeed = 0.0f;

    // A chunk: its length, then the fields (the speed before the type).
    void Save(MemBuffer& buffer) const;
    // Reads the fields from a chunk's bytes; versions before 58 have no animation fields. False
    // when the bytes end early (the missing fields are then zero).
    bool Load(const uint8_t* block, uint32_t size, int32_t version);
};

class ShipConfig {
public:
    const std::string& GetPath() const { return m_path; }
    const std::string& GetHullModel() const { return m_hull; }
    // The key when not empty, else the path.
    const std::string& GetKey() const { return m_key.empty() ? m_path : m_key; }
    void SetPath(const std::string& path) { m_path = path; }
    void SetKey(const std::string& key) { m_key = key; }
    void SetHullModel(const std::string& hull) { m_hull = hull; }
    void Clear();

    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    // Null outside the list.
    ShipConfigEntry* GetEntry(int32_t index);
    const ShipConfigEntry* GetEntry(int32_t index) const;
    // A count of 0 clears the whole configuration; a larger count adds defaulted entries.
    void SetEntryCount(int32_t count);
    // Index -1 (or one past the end) appends; false for any other index outside the list.
    bool SetEntry(const ShipConfigEntry& entry, int32_t index);

    // A chunk: length, path, hull, key, entry count, each entry's chunk.
    void Save(MemBuffer& buffer) const;
    // Reads a chunk's bytes (without its length field). Before version 55 the key is the path's
    // file name. Paths under the old user folder are moved under the current one. False for bytes
    // that end early or counts larger than the bytes left.
    bool Load(const uint8_t* block, uint32_t size, int32_t version);

private:
    std::string m_path;
    std::string m_hull;
    std::string m_key;
    std::vector<ShipConfigEntry> m_entries;
};

// The values of an absent hardpoint model and the name of the hull key.
inline constexpr const char* kNoComponentModel = "__NOCOMPONENT__";
inline constexpr const char* kBaseHullKey = "BASE_HULL";

// Fills the configuration from the first section of a file: the hull from the hull key, then one
// entry per key of the section, in file order, the key being the entry's hardpoint path.
// kInvalidArg for a missing file, kFail for a file without a section or keys; the configuration is
// untouched in both cases.
gfx::Result LoadHardpointsFromPrefsFile(ShipConfig& config, const std::string& path, const char* hullKey);

// Writes a configuration file as the ship design screen saves it: "Version" into section "HULL",
// the hull and then every entry (model, "_Scale", "_Yaw", "_Pitch", "_Roll", "_AnimationType",
// "_AnimationSpeed" written "%f" in the C locale, "_Component") into the section named section.
// The file is written beside the target and renamed over it only when every line was written, so a
// failed save leaves the earlier file as it was. False when the file could not be written.
bool WriteShipConfigFile(const std::string& path, int32_t version, const std::string& section, const std::string& hull,
                         const std::vector<ShipConfigEntry>& entries);

// Whether a design name can become a file name "<prefix>_<name>.shipcfg": not empty, at most 100
// characters, no folder separators, drive colons, wildcards, quotes, control characters, and not
// "." or "..".
bool IsValidShipConfigName(const std::string& name);
// "<prefix>_<name>.shipcfg", or empty when the prefix or the name would not make a plain file name.
std::string MakeShipConfigFileName(const std::string& prefix, const std::string& name);

// Decimal text as the configuration files hold it, read in the C locale whatever the process's
// locale: leading blanks and a sign, then digits, a point and an exponent; 0 when no number.
float ParseShipConfigFloat(const std::string& text);
// "%f" in the C locale.
std::string FormatShipConfigFloat(float value);

// The process-wide cache of configurations, keyed by path (case matters). A saved game written or
// read on a worker thread images or replaces the cache while the main thread loads ships, so the
// functions below take the cache's lock themselves, and whoever reads or changes a configuration
// through a pointer into the cache holds LockShipConfigCache for as long as it uses the pointer.
// The lock is recursive: its holder may call the functions below.
std::unique_lock<std::recursive_mutex> LockShipConfigCache();
bool IsShipConfigCached(const std::string& path);
// Null when absent.
ShipConfig* FindCachedShipConfig(const std::string& path);
// The configuration cached under the path, created empty (its key set to the path) when absent.
ShipConfig* CacheShipConfig(const std::string& path);
void ForgetShipConfig(const std::string& path);
void ClearShipConfigCache();
int32_t GetShipConfigCacheCount();
// The count, then every configuration's chunk in key order.
void SaveShipConfigCache(MemBuffer& buffer);
// Replaces the cache by the image read from the buffer; false (with what was read kept) when the
// image is damaged.
bool LoadShipConfigCache(MemBuffer& buffer, int32_t version);
// The same from the configurations' chunks already framed apart (their contents, as the saved
// game hands them); empty ones are skipped.
bool LoadShipConfigCacheImages(const std::vector<std::pair<const uint8_t*, uint32_t>>& images, int32_t version);
// Whether a configuration of that file name is cached: a key equal to it or ending in it after
// a folder separator.
bool IsShipConfigFileCached(const std::string& fileName);
// Drops every cached configuration of that file name (the same match).
void ForgetShipConfigFile(const std::string& fileName);
