// The resource manager's registry, path keys, flush, device loss and reset, the reports, and the
// exported functions of the process-wide manager.
#include "Rendra/ResourceManager.h"

#include "Rendra/ResourceTracking.h"

#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"

#include <cctype>
#include <cstring>
#include <new>

namespace {

// The path keys' modulus: keys stay below it.
constexpr uint32_t kKeyModulus = 33554393; // 0x1FFFFD9

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

} // namespace

// "C:\Data\ship.16.png" gives "C:", "\Data\", "ship.16" and ".png". The directory keeps its last
// separator and the extension its dot, so the four parts joined give the path back. The name is
// cut at the last dot, unlike in WithExtension, which cuts at the first.
SplitPathParts SplitPath(const std::string& path) {
    SplitPathParts p;
    size_t at = 0;
    if (path.size() >= 2 && path[1] == ':') {
        p.drive = path.substr(0, 2);
        at = 2;
    }
    size_t lastSeparator = std::string::npos;
    for (size_t i = at; i < path.size(); ++i) {
        if (IsSeparator(path[i])) {
            lastSeparator = i;
        }
    }
    size_t nameStart = at;
    if (lastSeparator != std::string::npos) {
        p.directory = path.substr(at, lastSeparator + 1 - at);
        nameStart = lastSeparator + 1;
    }
    std::string last = path.substr(nameStart);
    size_t dot = last.rfind('.');
    if (dot != std::string::npos) {
        p.name = last.substr(0, dot);
        p.extension = last.substr(dot);
    } else {
        p.name = last;
    }
    return p;
}

CResourceManager::CResourceManager() = default;

// Loaded animation entries were released and set to null by the first call; the loop then goes
// over the controller and collection of each entry that remains.
CResourceManager::~CResourceManager() {
    ReleaseDeviceObjects();
    for (auto& [key, e] : m_animations) {
        ReleaseAndReport(e.controller, key, &e.controller, false);
        ReleaseAndReport(e.collection, key, &e.collection, false);
    }
}

CResourceManager::ResourceKind CResourceManager::GetResourceKind(const char* extension) {
    if (extension == nullptr) {
        return kOther;
    }
    // Both image formats count as one kind, which lets a request for a ".png" find a registered
    // ".dds" and the other way round, since the path key uses the kind and not the extension.
    if (os::EqualNoCase(extension, ".png") || os::EqualNoCase(extension, ".dds")) {
        return kImage;
    }
    if (os::EqualNoCase(extension, ".x")) {
        return kModel;
    }
    if (os::EqualNoCase(extension, ".fx")) {
        return kEffect;
    }
    return kOther;
}

// Turns a path into the number the registry is keyed by. The drive, case, dots and separators do
// not count, so "Gfx/Ship.png" and "gfx\ship.dds" give the same key. A null path gives 0.
uint32_t CResourceManager::MakePathKey(const char* path) const {
    if (path == nullptr) {
        return 0;
    }
    SplitPathParts parts = SplitPath(path);
    std::string text = parts.directory + parts.name;
    switch (GetResourceKind(parts.extension.c_str())) {
    case kImage:
        text += "gfx";
        break;
    case kModel:
        text += "mdl";
        break;
    case kEffect:
        text += "fx";
        break;
    default:
        text += parts.extension;
        break;
    }
    // When the base directory occurs in the path, hashing starts there and what stands before it
    // is ignored: with "\GAME\" as base, "\Old\Game\a.x" and "\New\Game\a.x" get one key. The
    // comparison is literal, so the slashes must match, and a base with a drive is not found
    // because the text has none.
    size_t start = 0;
    if (!m_baseDirectory.empty()) {
        text = Upper(text);
        size_t found = text.find(m_baseDirectory);
        start = found == std::string::npos ? 0 : found;
    }
    uint32_t h = 0;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' || IsSeparator(c)) {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        // The character counts as a signed byte: bytes from 0x80 up enter as negative numbers.
        auto value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        // For "a.x" the text is "amdl", and the key grows from 65 to 2157, 69092 and 2211020. As h
        // stays below the modulus, h * 32 is at most 1073740544 and fits in 32 bits; negative
        // characters wrap around as unsigned numbers before the remainder is taken.
        h = (value + h * 32u) % kKeyModulus;
    }
    return h;
}

// Joins folder and file, then lets the registry replace the result. The output is set even when
// kFail is returned, which merely says that the path is not registered; the getters ignore the
// result and try the joined path.
gfx::Result CResourceManager::ResolvePath(const char* folder, const char* file, std::string* out) const {
    SplitPathParts f = SplitPath(file != nullptr ? file : "");
    SplitPathParts d = SplitPath(folder != nullptr ? folder : "");
    std::string directory = d.directory;
    // A folder without its trailing separator loses its last component, as the splitter sees it.
    if (!(directory.size() >= 2 && IsSeparator(directory.back()))) {
        directory += "\\";
    }
    directory += f.directory;
    *out = d.drive + directory + f.name + f.extension;
    // A hit puts the path of the registered file in place of the joined one, including its real
    // drive, folder and extension, and this becomes the cache key in the getters.
    auto it = m_registry.find(MakePathKey(out->c_str()));
    if (it != m_registry.end() && !it->second.empty()) {
        *out = it->second;
        return gfx::kOk;
    }
    return gfx::kFail;
}

// Without replace, the first path registered under a key stays; with it, the last one wins. An
// empty path counts as not registered and is filled in either case.
void CResourceManager::RegisterFile(uint32_t key, const std::string& path, bool replace) {
    auto it = m_registry.find(key);
    if (!replace && it != m_registry.end() && !it->second.empty()) {
        return;
    }
    m_registry[key] = path;
}

void CResourceManager::RegisterFolder(const char* folder, const char* pattern, bool replace) {
    if (folder == nullptr || pattern == nullptr || *folder == 0 || *pattern == 0) {
        return;
    }
    std::string base = folder;
    // Entries without an extension are taken for sub-folders, whatever they are: a file without
    // one lists nothing, and a folder with a dot in its name is not entered.
    std::vector<std::string> subFolders;
    // Sub-folders are listed with "*" and not with the caller's pattern, because a pattern such as
    // "*.png" would not match their names.
    for (const std::string& name : os::ListFolder(base, "*", os::ListKind::Both)) {
        if (SplitPath(name).extension.empty()) {
            subFolders.push_back(name);
        }
    }
    for (const std::string& name : os::ListFolder(base, pattern, os::ListKind::Both)) {
        if (SplitPath(name).extension.empty()) {
            continue;
        }
        std::string full = base + "\\" + name;
        // The key is made from the full path under the current base directory. If a folder holds
        // both "Ship.png" and "Ship.dds", they share a key, and replace decides which of them is
        // kept.
        RegisterFile(MakePathKey(full.c_str()), full, replace);
    }
    for (const std::string& sub : subFolders) {
        RegisterFolder((base + "\\" + sub).c_str(), pattern, replace);
    }
}

// The result points into the registry's own string, so it must be copied if it is to outlive a
// change to that entry. Null means the name is not registered, whether or not such a file exists.
const char* CResourceManager::FindFile(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    auto it = m_registry.find(MakePathKey(name));
    return it == m_registry.end() ? nullptr : it->second.c_str();
}

// Being registered is not enough: the registered path, or the name itself when there is none, is
// looked up on disk.
bool CResourceManager::FileExists(const char* name) const {
    if (name == nullptr) {
        return false;
    }
    const char* registered = FindFile(name);
    return os::FileExists(registered != nullptr ? registered : name);
}

// Kept in upper case because MakePathKey compares it with upper-case text. It must be set before
// files are registered: keys already in the registry are not computed again, and later lookups
// could miss them.
void CResourceManager::SetBaseDirectory(const char* directory) {
    m_baseDirectory = directory != nullptr ? Upper(directory) : std::string();
}

namespace {

// Frees an object when the cache holds its only reference: the entry stays, not loaded.
template <class T> void FlushObject(T*& object, bool& loaded) {
    if (object == nullptr) {
        return;
    }
    // Release returns the count that remains, so the extra AddRef serves to read it. With the
    // cache alone the count goes to 2 and back to 1, and the object is freed; with one other user
    // it goes to 3 and back to 2, and the object stays.
    object->AddRef();
    if (object->Release() == 1) {
        object->Release();
        object = nullptr;
        loaded = false;
    }
}

} // namespace

// Frees cached objects nobody else uses but keeps their entries, so a later request loads them
// again. Meshes, frames and animations are left alone. Textures are visited before effects, so one
// held by an effect stays in this pass even if the effect itself is then freed.
void CResourceManager::Flush() {
    for (auto& [key, e] : m_textures) {
        if (e.loaded) {
            FlushObject(e.texture, e.loaded);
        }
    }
    for (auto& [key, e] : m_surfaces) {
        if (e.loaded) {
            FlushObject(e.surface, e.loaded);
        }
    }
    for (auto& [key, e] : m_volumes) {
        if (e.loaded) {
            FlushObject(e.texture, e.loaded);
        }
    }
    for (auto& [key, e] : m_effects) {
        if (e.loaded) {
            FlushObject(e.effect, e.loaded);
        }
    }
    for (auto& [key, texture] : m_resourceTextures) {
        // The flag is a throwaway to satisfy the helper: for these textures the null pointer alone
        // says that the entry is empty.
        bool loaded = true;
        FlushObject(texture, loaded);
    }
}

// Gives up what the cache holds for the device but keeps the entries with their folders, files and
// sizes, because RestoreDeviceObjects reads them to load everything again. The loaded flags make a
// second call harmless to entries already released.
void CResourceManager::ReleaseDeviceObjects() {
    for (auto& [key, e] : m_containers) {
        if (e.loaded) {
            delete e.container;
            e.container = nullptr;
            e.loaded = false;
        }
    }
    CD3DXHierarchyAllocator_EX allocator;
    for (auto& [key, e] : m_frames) {
        if (e.loaded) {
            // The hierarchy must be destroyed through the same allocator class that built it in
            // GetFrameHierarchy. Root pointers handed out earlier are invalid from here on.
            gfx::FrameDestroy(e.root, &allocator);
            e.root = nullptr;
            e.loaded = false;
        }
    }
    for (auto& [key, e] : m_animations) {
        if (e.loaded) {
            e.loaded = false;
            ReleaseAndReport(e.controller, key, &e.controller, false);
            ReleaseAndReport(e.collection, key, &e.collection, false);
            // Set to null because GetFrameHierarchy releases whatever non-null pointers it finds
            // in this entry when it loads the model again.
            e.controller = nullptr;
            e.collection = nullptr;
        }
    }
    // Effects go before the textures: an effect holds the textures set on its parameters, so a
    // texture released first would still be held and be reported as leaked.
    for (auto& [key, e] : m_effects) {
        if (e.loaded) {
            e.loaded = false;
            ReleaseAndReport(e.effect, key, &e.effect, true);
        }
    }
    for (auto& [key, e] : m_textures) {
        if (e.loaded) {
            e.loaded = false;
            ReleaseAndReport(e.texture, key, &e.texture, true);
        }
    }
    for (auto& [key, e] : m_surfaces) {
        if (e.loaded) {
            e.loaded = false;
            ReleaseAndReport(e.surface, key, &e.surface, true);
        }
    }
    for (auto& [key, e] : m_volumes) {
        if (e.loaded) {
            e.loaded = false;
            ReleaseAndReport(e.texture, key, &e.texture, true);
        }
    }
    for (auto& [key, e] : m_meshes) {
        if (e.loaded) {
            e.loaded = false;
            // The four objects of one mesh entry share its path, so a suffix on the name tells
            // them apart.
            ReleaseAndReport(e.mesh, key + "_Mesh", &e.mesh, true);
            ReleaseAndReport(e.materials, key + "_Materials", &e.materials, true);
            ReleaseAndReport(e.effectInstances, key + "_EffectInstance", &e.effectInstances, true);
            ReleaseAndReport(e.adjacency, key + "_Adjacency", &e.adjacency, true);
        }
    }
    for (auto& [key, texture] : m_resourceTextures) {
        // These entries have no loaded flag: a pointer kept without the cache's reference would be
        // taken for a cached texture and released again by the next flush. The cache forgets it.
        ReleaseAndReport(texture, "we don't actually use these", &texture, true);
        texture = nullptr;
    }
}

// The device is not looked at: the objects of every device are released, not just those of the one
// passed in.
gfx::Result CResourceManager::InvalidateDeviceObjects(gfx::Device*) {
    ReleaseDeviceObjects();
    return gfx::kOk;
}

namespace {

template <class T> void Drop(T* object) {
    if (object != nullptr) {
        object->Release();
    }
}

} // namespace

gfx::Result CResourceManager::RestoreDeviceObjects(gfx::Device* device) {
    // Each getter finds its entry not loaded and makes the object again; the caller's reference
    // it hands out is given back at once, so the cache ends with one.
    std::vector<TextureEntry> textures;
    // The loop below works on a copy because GetTexture writes to this map, and can add an entry
    // to it when it falls back to the alternate extension. The copied texture pointers are not
    // used.
    for (auto& [key, e] : m_textures) {
        textures.push_back(e);
    }
    for (const TextureEntry& e : textures) {
        Drop(GetTexture(device, e.folder.c_str(), e.file.c_str(), e.alternateExtension.c_str(), 1));
    }
    std::vector<std::pair<std::string, SurfaceEntry>> surfaces(m_surfaces.begin(), m_surfaces.end());
    for (const auto& [key, e] : surfaces) {
        // The stored file is the whole path and the map's key, so this call finds the same entry
        // again.
        Drop(GetSurface(device, e.file.c_str(), e.width, e.height, e.format, 1));
    }
    std::vector<VolumeEntry> volumes;
    for (auto& [key, e] : m_volumes) {
        volumes.push_back(e);
    }
    for (const VolumeEntry& e : volumes) {
        Drop(GetVolumeTexture(device, e.folder.c_str(), e.file.c_str(), e.alternateExtension.c_str(), 1));
    }
    std::vector<MeshEntry> meshes;
    for (auto& [key, e] : m_meshes) {
        meshes.push_back(e);
    }
    for (const MeshEntry& e : meshes) {
        Drop(GetMesh(device, e.folder.c_str(), e.file.c_str(), 1, nullptr));
    }
    std::vector<FrameEntry> frames;
    for (auto& [key, e] : m_frames) {
        frames.push_back(e);
    }
    for (const FrameEntry& e : frames) {
        // The result is not dropped as the others are, since GetFrameHierarchy returns the root
        // without adding a reference.
        GetFrameHierarchy(device, e.folder.c_str(), e.file.c_str(), e.textureFolder.c_str(),
                          e.alternateExtension.c_str(), 1);
    }
    std::vector<EffectEntry> effects;
    for (auto& [key, e] : m_effects) {
        effects.push_back(e);
    }
    // Effects come after the textures and volumes, so the resources their annotations name are
    // mostly found in the cache by now; generated textures are made anew.
    for (const EffectEntry& e : effects) {
        Drop(GetEffect(device, e.folder.c_str(), e.file.c_str(), 1));
    }
    std::vector<ResourceKey> resources;
    for (auto& [key, texture] : m_resourceTextures) {
        resources.push_back(key);
    }
    for (const ResourceKey& key : resources) {
        Drop(GetTextureFromResource(device, key.first, key.second.c_str(), 1));
    }
    return gfx::kOk;
}

// Loads the registered models into the mesh cache, so that later GetMesh calls for them need no
// file access. A model that fails to load does not change the result; kFail means that nothing at
// all is registered.
gfx::Result CResourceManager::PreloadMeshes(gfx::Device* device) {
    std::vector<std::string> models;
    for (const auto& [key, path] : m_registry) {
        if (os::EqualNoCase(SplitPath(path).extension, ".x")) {
            models.push_back(path);
        }
    }
    for (const std::string& path : models) {
        SplitPathParts p = SplitPath(path);
        std::string file = p.name + p.extension;
        // The drive is left out here. Path keys ignore it, so ResolvePath finds the registry entry
        // again and puts the full registered path back.
        Drop(GetMesh(device, p.directory.c_str(), file.c_str(), 1, nullptr));
    }
    return m_registry.empty() ? gfx::kFail : gfx::kOk;
}

void CResourceManager::WriteResourcesInUse(const char* path) const {
    if (path == nullptr) {
        return;
    }
    std::string report;
    unsigned long all = 0;
    // Writes one line for each entry the predicate accepts, then the section's total, and adds
    // that to the grand total. The predicate is a parameter because the entry types differ in what
    // they can test.
    auto section = [&](const char* line, const char* total, auto& map, auto counts) {
        unsigned long n = 0;
        for (const auto& [key, e] : map) {
            if (counts(e)) {
                report += std::string(line) + key + "\n";
                ++n;
            }
        }
        report += std::string(total) + std::to_string(n) + "\n";
        all += n;
    };
    // A texture entry can be loaded and still hold null after AddTexture, so the pointer is tested
    // as well as the flag.
    section("Texture: ", "Total Textures: ", m_textures, [](const TextureEntry& e) { return e.loaded && e.texture; });
    section("Surface: ", "Total Surfaces: ", m_surfaces, [](const SurfaceEntry& e) { return e.loaded && e.surface; });
    section("Volume Texture: ", "Total Volume Textures: ", m_volumes, [](const VolumeEntry& e) { return e.loaded; });
    section("Mesh Container: ", "Total Mesh Containers: ", m_containers,
            [](const ContainerEntry& e) { return e.loaded; });
    section("Effect: ", "Total Effects: ", m_effects, [](const EffectEntry& e) { return e.loaded; });
    section("Frame: ", "Total Frames: ", m_frames, [](const FrameEntry& e) { return e.loaded; });
    section("Mesh: ", "Total Meshes: ", m_meshes, [](const MeshEntry& e) { return e.loaded; });
    report += "Total Resources in use: " + std::to_string(all) + "\n";
    // A report that cannot be written is skipped without a word.
    os::WriteFileAtomically(path, report);
}

// Lists the key of each texture entry, including those that were flushed or lost with the device,
// so the list can be longer than the textures section of the in-use report.
void CResourceManager::WriteTextureList(const char* path) const {
    std::string list;
    for (const auto& [key, e] : m_textures) {
        list += key + "\n";
    }
    os::WriteFileAtomically(path, list);
}

namespace {

// Gives null both when there is no global manager and when it is of another class. The functions
// below that need more than the IResManager interface test for this one null.
CResourceManager* Ours(IResManager* manager) {
    return dynamic_cast<CResourceManager*>(manager);
}

} // namespace

gfx::Result InitializeGlobalResourceManager() {
    if (rendra::GlobalResourceManager() != nullptr) {
        return gfx::kFail;
    }
    auto* manager = new (std::nothrow) CResourceManager();
    if (manager == nullptr) {
        return gfx::kFail;
    }
    // This reference keeps the manager alive while it is handed over and is given back right
    // after. The manager survives that release only through the reference the setter takes.
    manager->AddRef();
    rendra::SetGlobalResourceManager(manager);
    manager->Release();
    return gfx::kOk;
}

// Creates the manager on first use and returns it with an added reference, which the caller must
// release. The result is null if creation failed or the global manager is of another class.
CResourceManager* GetGlobalResourceManager() {
    if (rendra::GlobalResourceManager() == nullptr) {
        InitializeGlobalResourceManager();
    }
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    if (manager != nullptr) {
        manager->AddRef();
    }
    return manager;
}

gfx::Result DestroyGlobalResourceManager() {
    // Clears the global slot. A caller that still holds a reference from GetGlobalResourceManager
    // keeps the manager alive until it releases it.
    rendra::SetGlobalResourceManager(nullptr);
    return gfx::kOk;
}

gfx::Result InvalidateGlobalResourceManager(gfx::Device* device) {
    IResManager* manager = rendra::GlobalResourceManager();
    // Goes through the interface, so it works with a manager of another class too. Having none
    // counts as success, since there is nothing to release.
    return manager != nullptr ? manager->InvalidateDeviceObjects(device) : gfx::kOk;
}

gfx::Result RestoreGlobalResourceManager(gfx::Device* device) {
    IResManager* manager = rendra::GlobalResourceManager();
    return manager != nullptr ? manager->RestoreDeviceObjects(device) : gfx::kOk;
}

gfx::Texture* GetTextureFromGlobalResourceManager(gfx::Device* device, const char* folder, const char* file,
                                                  const char* alternateExtension, int load) {
    IResManager* manager = rendra::GlobalResourceManager();
    // Unlike GetGlobalResourceManager, this does not create a manager; without one the answer is
    // null even when load is set.
    return manager != nullptr ? manager->GetTexture(device, folder, file, alternateExtension, load) : nullptr;
}

gfx::Result FlushGlobalResourceManager() {
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    if (manager == nullptr) {
        os::DebugOutput("FlushGlobalResourceManager called, but no global resource manager exists\n");
        return gfx::kOk;
    }
    manager->Flush();
    return gfx::kOk;
}

void OutputResourcesInUse(const char* path) {
    if (CResourceManager* manager = Ours(rendra::GlobalResourceManager())) {
        manager->WriteResourcesInUse(path);
    }
}

gfx::Result ResourceManagerPreloadMeshes(gfx::Device* device) {
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    // Without a manager of this class nothing can be loaded, which gives the same kFail as an
    // empty registry.
    return manager != nullptr ? manager->PreloadMeshes(device) : gfx::kFail;
}

gfx::Result ResourceManagerSetBaseDirectory(const char* directory) {
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    if (manager == nullptr) {
        return gfx::kFail;
    }
    manager->SetBaseDirectory(directory);
    return gfx::kOk;
}

gfx::Result ResourceManagerRegisterFiles(const char* folder, const char* pattern) {
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    if (manager == nullptr) {
        return gfx::kFail;
    }
    // Registers with replace set, so a folder registered later overrides files of the same key
    // from an earlier one.
    manager->RegisterFolder(folder, pattern, true);
    return gfx::kOk;
}

const char* ResourceManagerFindFile(const char* name) {
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    // Without a manager the name comes back unchanged, so the caller can open it as it is. With
    // one, an unregistered name gives null, and the caller must be ready for both.
    return manager != nullptr ? manager->FindFile(name) : name;
}

int ResourceManagerFileExists(const char* name) {
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    if (manager != nullptr) {
        return manager->FileExists(name) ? 1 : 0;
    }
    // Without a manager there is no registry to ask, so the name is tested on disk as given; a
    // null name counts as missing.
    return name != nullptr && os::FileExists(name) ? 1 : 0;
}

void CountResourceManagerTextures(const char* tag) {
    CResourceManager* manager = Ours(rendra::GlobalResourceManager());
    // A null tag or a manager without textures writes nothing. The list goes to the same file name
    // each time, relative to the current folder.
    if (manager != nullptr && tag != nullptr && manager->HasTextures()) {
        manager->WriteTextureList("XR2ResourceTextures.txt");
    }
}
