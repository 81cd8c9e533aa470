// Ship configuration files, their cache and its saved image.
#include "Graphics/ShipConfig.h"

#include "Core/ModelHooks.h"

#include "Foundation/IniSettings.h"
#include "Foundation/MemBuffer.h"

#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/IniDocument.h"
#include "Platform/Os/Paths.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// The smallest chunk of an image: its length field.
constexpr uint32_t kChunkLengthBytes = 4;
// The user folder of the first expansion, which saved games of that time wrote into their paths.
constexpr const char* kPreviousUserFolder = "\\XR2VornOriel";

// Configurations are held by pointer, so a ShipConfig stays at its address while others are added
// or removed. The map's order by key also fixes the order in the saved image.
std::map<std::string, std::unique_ptr<ShipConfig>>& ConfigCache() {
    static std::map<std::string, std::unique_ptr<ShipConfig>> cache;
    return cache;
}

// Guards the cache and the configurations in it (see LockShipConfigCache).
std::recursive_mutex& ConfigCacheMutex() {
    // Recursive, because LoadShipConfigCache holds it while calling ClearShipConfigCache and
    // LoadShipConfigCacheImages, which lock it again.
    static std::recursive_mutex mutex;
    return mutex;
}

using CacheLock = std::lock_guard<std::recursive_mutex>;

// The count of a list that follows in the buffer, refused when even the length fields of that
// many chunks would not fit in the bytes left.
bool ReadChunkCount(MemBuffer& in, int32_t& count) {
    if (!in.ReadValue(count) || count < 0) {
        return false;
    }
    uint32_t left = in.GetSize() - in.GetPosition();
    // Keeps a damaged count from causing a huge allocation: with 10 bytes left a count of 3 needs
    // 12 and is refused. The product is taken in 64 bits, as a large count times 4 would wrap in
    // 32.
    return static_cast<uint64_t>(count) * kChunkLengthBytes <= left;
}

// The bytes of the next chunk, null when its length runs past the buffer.
const uint8_t* ReadChunk(MemBuffer& in, uint32_t& length) {
    if (!in.ReadValue(length)) {
        return nullptr;
    }
    // An empty chunk answers the current position rather than null, so callers can tell it from a
    // failed read. They must test the length before using the bytes.
    if (length == 0) {
        return in.GetDataPointer() + in.GetPosition();
    }
    return in.ReadBlock(length);
}

// Moves a path under the old user folder followed by the sub folder under the current user folder.
void RerootPath(std::string& path, const std::string& oldFolder, const char* subFolder) {
    if (oldFolder.empty()) {
        return;
    }
    // The last occurrence is taken, matched case-sensitively and together with the sub folder, so
    // a path that merely contains the old folder's name elsewhere is left alone.
    size_t at = path.rfind(oldFolder + subFolder);
    if (at == std::string::npos) {
        return;
    }
    // Only the old folder and what precedes it are replaced. With an old folder "\Old",
    // "D:\Old\ships\a.shipcfg" becomes the current user folder followed by "\ships\a.shipcfg".
    path = GameFolders().GetUserGameFolder() + path.substr(at + oldFolder.size());
}

// A value as the profile calls give it: blanks and one pair of enclosing quotes removed, at most
// 999 characters, the default when the key is absent.
std::string ProfileValue(const os::IniDocument& document, const std::string& section, const std::string& key,
                         const char* fallback) {
    const std::string* value = document.FindValue(section, key);
    // The fallback stands in for an absent key only; a key that is present but empty gives empty
    // text.
    if (value == nullptr) {
        return fallback;
    }
    std::string_view text(*value);
    // The length test keeps a single quote character from being taken as both the opening and the
    // closing one.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text.substr(0, 999));
}

// Blanks, an optional sign and decimal digits; 0 without digits.
int32_t LeadingInteger(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) {
        return 0;
    }
    // std::from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
    if (text[i] == '+') {
        ++i;
    }
    int32_t value = 0;
    // Parsing stops at the first character that is not a digit, so "2.000000", the form
    // WriteShipConfigFile gives an animation type, reads as 2. Without digits the 0 above remains.
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return value;
}

// Accepts both kinds of separator. A path without one is returned whole, and a path that ends in
// one gives empty text.
std::string FileNameOfPath(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Leading blanks are skipped and text after the number is ignored, so "1.5abc" gives 1.5; text
// without a number gives 0.
float ParseShipConfigFloat(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) {
        return 0.0f;
    }
    bool negative = false;
    // The sign is taken off here because std::from_chars refuses a leading plus; it is put back on
    // the result at the end.
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched; atof saturates.
        value = end == text.data() + i ? 0.0 : HUGE_VAL;
    } else if (error != std::errc()) {
        return 0.0f;
    }
    return static_cast<float>(negative ? -value : value);
}

std::string FormatShipConfigFloat(float value) {
    // "%f" without the locale's decimal mark: to_chars is locale-independent.
    char text[512];
    // The largest float has 39 digits before the point; with the sign, the point and six decimals
    // it takes 47 characters, well within the array. 1 becomes "1.000000".
    auto [end, error] =
        std::to_chars(text, text + sizeof(text), static_cast<double>(value), std::chars_format::fixed, 6);
    if (error != std::errc()) {
        return "0.000000";
    }
    return std::string(text, end);
}

// ---- Entries and configurations ----

void ShipConfigEntry::Save(MemBuffer& buffer) const {
    MemBufferChunk chunk;
    chunk.Begin(&buffer, MemBufferChunk::Writing, 0);
    // The order of these writes is the format, and Load must read in the same order. The animation
    // fields come last, so older images simply end before them.
    chunk.WriteString(model);
    chunk.WriteString(component);
    chunk.WriteString(hardpoint);
    chunk.WriteValue(scale);
    chunk.WriteValue(yaw);
    chunk.WriteValue(pitch);
    chunk.WriteValue(roll);
    chunk.WriteValue(animationSpeed);
    chunk.WriteValue(animationType);
    chunk.End();
}

bool ShipConfigEntry::Load(const uint8_t* block, uint32_t size, int32_t version) {
    MemBuffer in(nullptr);
    in.Attach(block, size, false);
    in.ReadString(model);
    in.ReadString(component);
    in.ReadString(hardpoint);
    bool ok = in.ReadValue(scale) && in.ReadValue(yaw) && in.ReadValue(pitch) && in.ReadValue(roll);
    // Images older than version 58 do not carry the animation fields, so these defaults stand for
    // them.
    animationSpeed = 0.0f;
    animationType = 0;
    if (ok && version >= 58) {
        ok = in.ReadValue(animationSpeed) && in.ReadValue(animationType);
    }
    // Success and failure both leave through here, so the borrowed block is detached in either
    // case.
    in.Detach();
    return ok;
}

void ShipConfig::Clear() {
    m_path.clear();
    m_hull.clear();
    m_key.clear();
    m_entries.clear();
}

// Null outside 0 to count - 1. The pointer refers into the vector, so appending an entry or
// changing the count can invalidate it.
ShipConfigEntry* ShipConfig::GetEntry(int32_t index) {
    return index >= 0 && index < GetEntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

const ShipConfigEntry* ShipConfig::GetEntry(int32_t index) const {
    return index >= 0 && index < GetEntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

void ShipConfig::SetEntryCount(int32_t count) {
    // A count of 0 or less empties the whole configuration, its path, hull and key included, not
    // just the entries.
    if (count <= 0) {
        Clear();
        return;
    }
    // Entries below the new count keep their contents, and added ones start with their defaults.
    m_entries.resize(static_cast<size_t>(count));
}

bool ShipConfig::SetEntry(const ShipConfigEntry& entry, int32_t index) {
    // Both -1 and the current count append. With 3 entries, 3 or -1 adds a fourth, 1 overwrites
    // the second, and 5 is refused below.
    if (index == -1 || index == GetEntryCount()) {
        m_entries.push_back(entry);
        return true;
    }
    ShipConfigEntry* slot = GetEntry(index);
    if (slot == nullptr) {
        return false;
    }
    *slot = entry;
    return true;
}

void ShipConfig::Save(MemBuffer& buffer) const {
    MemBufferChunk chunk;
    chunk.Begin(&buffer, MemBufferChunk::Writing, 0);
    chunk.WriteString(m_path);
    chunk.WriteString(m_hull);
    chunk.WriteString(m_key);
    chunk.WriteValue(static_cast<int32_t>(m_entries.size()));
    // The entries' chunks lie inside the configuration's, which is patched when they are written.
    for (const ShipConfigEntry& entry : m_entries) {
        entry.Save(buffer);
    }
    chunk.End();
}

bool ShipConfig::Load(const uint8_t* block, uint32_t size, int32_t version) {
    MemBuffer in(nullptr);
    in.Attach(block, size, false);
    in.ReadString(m_path);
    in.ReadString(m_hull);
    // Images before version 55 carry no key; the file name at the end of the path takes its place.
    if (version >= 55) {
        in.ReadString(m_key);
    } else {
        m_key = FileNameOfPath(m_path);
    }
    const std::string oldFolder = kPreviousUserFolder;
    // Only the stored path is moved. The key keeps its text, so the cache entry is still found
    // under the name it was saved with.
    RerootPath(m_path, oldFolder, "\\ships\\");
    RerootPath(m_path, oldFolder, "\\shiptemplates\\");
    int32_t count = 0;
    bool ok = ReadChunkCount(in, count);
    // The earlier entries go even when the count was refused, so a failed load does not mix old
    // and new ones.
    m_entries.clear();
    if (ok) {
        m_entries.resize(static_cast<size_t>(count));
        for (ShipConfigEntry& entry : m_entries) {
            uint32_t length = 0;
            const uint8_t* bytes = ReadChunk(in, length);
            if (bytes == nullptr) {
                ok = false;
                break;
            }
            // An empty chunk leaves a default entry in its place, so the later entries keep their
            // index.
            if (length != 0 && !entry.Load(bytes, length, version)) {
                ok = false;
                break;
            }
        }
    }
    in.Detach();
    return ok;
}

// ---- The file ----

gfx::Result LoadHardpointsFromPrefsFile(ShipConfig& config, const std::string& path, const char* hullKey) {
    IniSettings ini(path);
    // The configuration is not touched until the file is known to have a section with keys. A
    // missing file gives kInvalidArg, an empty one kFail.
    if (!ini.FileExists()) {
        os::DebugOutput("LoadHardpointsFromPrefsFile failed to load ship config file: " + path + "\n");
        return gfx::kInvalidArg;
    }
    ini.ReadAllSections();
    if (ini.GetSectionCount() == 0) {
        return gfx::kFail;
    }
    // Just the section at index 0 is read; further sections are ignored.
    const std::string section = ini.GetSectionName(0);
    auto [first, end] = ini.GetSectionKeys(section);
    if (first == end) {
        return gfx::kFail;
    }
    // The values come from one reading of the file: a profile read per value would read the whole
    // file again for every key, nine times per hardpoint.
    os::IniDocument document;
    document.Load(path);
    auto text = [&document, &section](const std::string& key, const char* fallback) {
        return ProfileValue(document, section, key, fallback);
    };
    config.SetPath(path);
    config.SetHullModel(text(hullKey, ""));
    std::vector<std::string> keys;
    for (auto it = first; it != end; ++it) {
        keys.push_back(it->second);
    }
    // Sized once up front, so each SetEntry below overwrites its own slot. The key list is not
    // empty here, so this call cannot clear the path and hull set above.
    config.SetEntryCount(static_cast<int32_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        // The key is both the hardpoint's name and the stem of its other keys: "Gun1" holds the
        // model and "Gun1_Scale" its scale.
        const std::string& key = keys[i];
        ShipConfigEntry entry;
        entry.hardpoint = key;
        entry.model = text(key, kNoComponentModel);
        // Numbers are converted in the C locale, whatever the process's locale.
        entry.scale = ParseShipConfigFloat(text(key + "_Scale", "1.000000"));
        entry.yaw = ParseShipConfigFloat(text(key + "_Yaw", "0.000000"));
        entry.pitch = ParseShipConfigFloat(text(key + "_Pitch", "0.000000"));
        entry.roll = ParseShipConfigFloat(text(key + "_Roll", "0.000000"));
        entry.component = text(key + "_Component", "");
        entry.animationType = LeadingInteger(text(key + "_AnimationType", "0"));
        entry.animationSpeed = ParseShipConfigFloat(text(key + "_AnimationSpeed", "0.000000"));
        config.SetEntry(entry, static_cast<int32_t>(i));
    }
    return gfx::kOk;
}

bool WriteShipConfigFile(const std::string& path, int32_t version, const std::string& section, const std::string& hull,
                         const std::vector<ShipConfigEntry>& entries) {
    // Written beside the target and moved over it at the end, so a failed save keeps the old file.
    const std::string temporary = path + ".tmp";
    // Removes what an interrupted save may have left, so its keys cannot carry over into the new
    // file.
    os::DeleteFile(temporary);
    bool ok = true;
    {
        // The inner block ends the life of the settings object before the file is renamed.
        IniSettings ini(temporary);
        ok = ini.SetInt("HULL", "Version", version) && ini.SetString(section, kBaseHullKey, hull);
        for (const ShipConfigEntry& entry : entries) {
            if (!ok) {
                break;
            }
            const std::string& key = entry.hardpoint;
            // The key names must match those LoadHardpointsFromPrefsFile reads. The chain stops at
            // the first write that fails, and the loop then ends.
            ok = ini.SetString(section, key, entry.model) &&
                 ini.SetString(section, key + "_Scale", FormatShipConfigFloat(entry.scale)) &&
                 ini.SetString(section, key + "_Yaw", FormatShipConfigFloat(entry.yaw)) &&
                 ini.SetString(section, key + "_Pitch", FormatShipConfigFloat(entry.pitch)) &&
                 ini.SetString(section, key + "_Roll", FormatShipConfigFloat(entry.roll)) &&
                 ini.SetString(section, key + "_AnimationType",
                               FormatShipConfigFloat(static_cast<float>(entry.animationType))) &&
                 ini.SetString(section, key + "_AnimationSpeed", FormatShipConfigFloat(entry.animationSpeed)) &&
                 ini.SetString(section, key + "_Component", entry.component);
        }
    }
    // Any failed write skips the rename, so the target is replaced only by a complete file; the
    // temporary one is deleted.
    if (!ok || !os::RenameFile(temporary, path)) {
        os::DeleteFile(temporary);
        os::DebugOutput("SaveShipConfig could not write " + path + "\n");
        return false;
    }
    return true;
}

bool IsValidShipConfigName(const std::string& name) {
    // Refusing the empty name here also keeps the back() calls at the end valid.
    if (name.empty() || name.size() > 100 || name == "." || name == "..") {
        return false;
    }
    // The character must be unsigned: where char is signed, bytes of 0x80 and above would be
    // negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
        // Separators and the colon would let a name reach another folder or drive; the others are
        // reserved in Windows file names.
        switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return false;
        default:
            break;
        }
    }
    // Trailing blanks and points vanish from file names on some systems.
    return name.back() != ' ' && name.back() != '.';
}

// Prefix and name are checked separately, and empty text reports a refusal of either. "Scout" and
// "Mk2" give "Scout_Mk2.shipcfg".
std::string MakeShipConfigFileName(const std::string& prefix, const std::string& name) {
    if (!IsValidShipConfigName(prefix) || !IsValidShipConfigName(name)) {
        return {};
    }
    return prefix + "_" + name + ".shipcfg";
}

// ---- The cache ----

std::unique_lock<std::recursive_mutex> LockShipConfigCache() {
    // Moves the held lock to the caller. Keep it while using a pointer from FindCachedShipConfig
    // or CacheShipConfig, whose own locks end when they return; the same thread can still call the
    // cache functions meanwhile.
    return std::unique_lock<std::recursive_mutex>(ConfigCacheMutex());
}

bool IsShipConfigCached(const std::string& path) {
    CacheLock lock(ConfigCacheMutex());
    return ConfigCache().count(path) != 0;
}

// The cache keeps ownership: the pointer dies when the entry is forgotten or the cache is cleared
// or loaded again.
ShipConfig* FindCachedShipConfig(const std::string& path) {
    CacheLock lock(ConfigCacheMutex());
    auto it = ConfigCache().find(path);
    return it == ConfigCache().end() ? nullptr : it->second.get();
}

ShipConfig* CacheShipConfig(const std::string& path) {
    CacheLock lock(ConfigCacheMutex());
    // Indexing adds a null slot for a path not seen before, filled just below. A path already
    // cached gives back its existing configuration unchanged.
    std::unique_ptr<ShipConfig>& slot = ConfigCache()[path];
    if (!slot) {
        slot = std::make_unique<ShipConfig>();
        slot->SetKey(path);
    }
    return slot.get();
}

void ForgetShipConfig(const std::string& path) {
    CacheLock lock(ConfigCacheMutex());
    // Destroys the configuration along with its entry; a path that is not cached is ignored.
    ConfigCache().erase(path);
}

void ClearShipConfigCache() {
    CacheLock lock(ConfigCacheMutex());
    ConfigCache().clear();
}

int32_t GetShipConfigCacheCount() {
    CacheLock lock(ConfigCacheMutex());
    return static_cast<int32_t>(ConfigCache().size());
}

void SaveShipConfigCache(MemBuffer& buffer) {
    CacheLock lock(ConfigCacheMutex());
    buffer.WriteValue(static_cast<int32_t>(ConfigCache().size()));
    // The map's key is not written separately: loading files each configuration under its own
    // GetKey. Nor is the version, which the loader must be given.
    for (const auto& [path, config] : ConfigCache()) {
        config->Save(buffer);
    }
}

bool LoadShipConfigCache(MemBuffer& buffer, int32_t version) {
    // Held across the whole replacement: no reader sees the cache half loaded.
    CacheLock lock(ConfigCacheMutex());
    // Cleared before the count is checked, so a refused count leaves the cache empty rather than
    // holding the old contents.
    ClearShipConfigCache();
    int32_t count = 0;
    if (!ReadChunkCount(buffer, count)) {
        return false;
    }
    // Holds pointers to the chunks, parsed only after the list is complete, so the buffer's data
    // must stay in place until then.
    std::vector<std::pair<const uint8_t*, uint32_t>> images;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        const uint8_t* bytes = ReadChunk(buffer, length);
        if (bytes == nullptr) {
            // What was read before the damage is kept.
            LoadShipConfigCacheImages(images, version);
            return false;
        }
        images.emplace_back(bytes, length);
    }
    return LoadShipConfigCacheImages(images, version);
}

bool LoadShipConfigCacheImages(const std::vector<std::pair<const uint8_t*, uint32_t>>& images, int32_t version) {
    CacheLock lock(ConfigCacheMutex());
    ClearShipConfigCache();
    for (const auto& [bytes, length] : images) {
        // An empty image is skipped and does not count as a failure.
        if (length == 0) {
            continue;
        }
        auto config = std::make_unique<ShipConfig>();
        // The damaged configuration is dropped and loading stops, but those cached before it
        // remain.
        if (!config->Load(bytes, length, version)) {
            return false;
        }
        std::string key = config->GetKey();
        // When two images carry the same key, the later one replaces the earlier.
        ConfigCache()[key] = std::move(config);
    }
    return true;
}

namespace {
// Whether the cache key names the file: equal to it, or ending in it after a folder separator.
bool ShipConfigKeyNamesFile(const std::string& key, const std::string& fileName) {
    if (key == fileName) {
        return true;
    }
    // The key must be strictly longer than the name, so that a character exists before the match
    // to test below.
    if (key.size() <= fileName.size() || key.compare(key.size() - fileName.size(), fileName.size(), fileName) != 0) {
        return false;
    }
    // The separator keeps a longer name from matching: "ships\a.shipcfg" names "a.shipcfg", while
    // "ships\ba.shipcfg" does not.
    const char before = key[key.size() - fileName.size() - 1];
    return before == '/' || before == '\\';
}
} // namespace

bool IsShipConfigFileCached(const std::string& fileName) {
    // An empty name would otherwise match an empty key or one that ends in a separator.
    if (fileName.empty()) {
        return false;
    }
    CacheLock lock(ConfigCacheMutex());
    // The map is sorted by the whole key, so a match on its ending needs a walk through the
    // entries.
    for (const auto& [key, config] : ConfigCache()) {
        if (ShipConfigKeyNamesFile(key, fileName)) {
            return true;
        }
    }
    return false;
}

void ForgetShipConfigFile(const std::string& fileName) {
    if (fileName.empty()) {
        return;
    }
    CacheLock lock(ConfigCacheMutex());
    // Removes every match, so files of the same name cached from two folders both go, and pointers
    // to them become invalid.
    std::erase_if(ConfigCache(), [&](const auto& entry) { return ShipConfigKeyNamesFile(entry.first, fileName); });
}
