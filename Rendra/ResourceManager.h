// The process-wide resource manager: a registry of data files found by scanning folders (a 32-bit
// key of each file's path to its full path, so that a file is found without knowing which install
// folder holds it, later folders overriding earlier ones), caches of everything loaded from files
// (one load per file, shared), a flush of what nobody else holds, and the release and re-creation
// of device resources around a device reset.
#pragma once

#include "Rendra/AnimationCollection.h"
#include "Rendra/FrameRecords.h"
#include "Rendra/ResManager.h"

#include "Platform/Gfx/MeshLoader.h"

#include <map>
#include <set>
#include <string>
#include <utility>

class RENDRA_API CResourceManager : public CoreRefCounted<IResManager> {
public:
    // Kinds of file by extension, and the tag their keys end with.
    enum ResourceKind : int { kOther = 1, kImage = 2, kModel = 4, kEffect = 32 };

    CResourceManager();
    ~CResourceManager() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override { return AnswerInterface(iid, IID_IResManager, out); }
    gfx::Result RestoreDeviceObjects(gfx::Device* device) override;
    gfx::Result InvalidateDeviceObjects(gfx::Device* device) override;
    gfx::Result GetImageInfo(gfx::ImageInfo* out, const char* folder, const char* file,
                             const char* alternateExtension) override;
    gfx::Result AddTexture(gfx::Device* device, const char* folder, const char* file, const char* alternateExtension,
                           gfx::Texture* texture) override;
    gfx::Texture* GetTexture(gfx::Device* device, const char* folder, const char* file, const char* alternateExtension,
                             int load) override;
    gfx::Surface* GetSurface(gfx::Device* device, const char* path, uint32_t width, uint32_t height, gfx::Format format,
                             int load) override;
    gfx::VolumeTexture* GetVolumeTexture(gfx::Device* device, const char* folder, const char* file,
                                         const char* alternateExtension, int load) override;
    gfx::Texture* GetTextureFromResource(gfx::Device* device, const gfx::ModuleResources* module, const char* name,
                                         int load) override;
    gfx::Effect* GetEffect(gfx::Device* device, const char* folder, const char* file, int load) override;
    gfx::Effect* GetEffectInstance(gfx::Device* device, const char* folder, const char* file) override;
    gfx::Mesh* GetMesh(gfx::Device* device, const char* folder, const char* file, int load,
                       uint32_t* materialCount) override;
    D3DXFRAME_EX* GetFrameHierarchy(gfx::Device* device, const char* folder, const char* file,
                                    const char* textureFolder, const char* alternateExtension, int load) override;
    gfx::Result CloneAnimationController(gfx::AnimationController** out, const char* folder, const char* file) override;
    gfx::Result GetAnimationCollection(IAnimationCollection** out, const char* folder, const char* file) override;

    // The key of a path: its folders and name without drive or extension, then the kind's tag,
    // hashed from the first occurrence of the base directory on (letter case, separators and dots
    // not counting).
    uint32_t MakePathKey(const char* path) const;
    static ResourceKind GetResourceKind(const char* extension);
    // Folder and file to the registered path of their key (kOk), or to the path they compose (kFail).
    gfx::Result ResolvePath(const char* folder, const char* file, std::string* out) const;
    // Registers the files of a folder and its sub-folders that match a wildcard pattern.
    void RegisterFolder(const char* folder, const char* pattern, bool replace);
    void RegisterFile(uint32_t key, const std::string& path, bool replace);
    // The registered path of a name's key, or null.
    const char* FindFile(const char* name) const;
    bool FileExists(const char* name) const;
    // Frees every texture, surface, volume texture, effect and program-image texture that only
    // the cache still holds.
    void Flush();
    // Loads every registered ".x" file as a mesh; kOk when anything is registered.
    gfx::Result PreloadMeshes(gfx::Device* device);
    // Upper-cased; null clears it.
    void SetBaseDirectory(const char* directory);
    const std::string& BaseDirectory() const { return m_baseDirectory; }
    size_t RegisteredCount() const { return m_registry.size(); }

    // The resources-in-use report and the texture list.
    void WriteResourcesInUse(const char* path) const;
    void WriteTextureList(const char* path) const;
    bool HasTextures() const { return !m_textures.empty(); }

    // The cache entries, for the reports and for tests.
    struct TextureEntry {
        std::string folder, file;
        bool loaded = false;
        std::string alternateExtension;
        gfx::Texture* texture = nullptr;
    };
    struct SurfaceEntry {
        std::string folder, file;
        bool loaded = false;
        gfx::Surface* surface = nullptr;
        uint32_t width = 0, height = 0;
        gfx::Format format = gfx::Format::Unknown;
    };
    struct VolumeEntry {
        std::string folder, file;
        bool loaded = false;
        std::string alternateExtension;
        gfx::VolumeTexture* texture = nullptr;
    };
    struct ContainerEntry {
        std::string folder, file;
        bool loaded = false;
        D3DXMESHCONTAINER_EX* container = nullptr;
    };
    struct EffectEntry {
        std::string folder, file;
        bool loaded = false;
        gfx::Effect* effect = nullptr;
    };
    struct FrameEntry {
        std::string folder, file;
        bool loaded = false;
        std::string textureFolder, alternateExtension;
        D3DXFRAME_EX* root = nullptr;
    };
    struct MeshEntry {
        std::string folder, file;
        bool loaded = false;
        gfx::DataBuffer* adjacency = nullptr;
        gfx::DataBuffer* materials = nullptr;
        gfx::DataBuffer* effectInstances = nullptr;
        uint32_t materialCount = 0;
        gfx::Mesh* mesh = nullptr;
    };
    struct AnimationEntry {
        std::string folder, file;
        bool loaded = false;
        gfx::AnimationController* controller = nullptr;
        IAnimationCollection* collection = nullptr;
    };
    using ResourceKey = std::pair<const gfx::ModuleResources*, std::string>;

    const std::map<std::string, TextureEntry>& Textures() const { return m_textures; }
    const std::map<std::string, MeshEntry>& Meshes() const { return m_meshes; }
    const std::map<std::string, FrameEntry>& Frames() const { return m_frames; }

private:
    gfx::Result LoadEffect(gfx::Device* device, const std::string& path, const char* folder, const char* file,
                           gfx::Effect** out);
    gfx::Result ApplyEffectAnnotations(gfx::Effect* effect, const char* folder, const char* file);
    void LoadMaterialTextures(gfx::Device* device, const char* textureFolder, const char* alternateExtension,
                              D3DXFRAME_EX* root);
    void ComputeTangentFrames(D3DXFRAME_EX* frame);
    void ReleaseDeviceObjects();
    // A model file that could not be read (missing or damaged) is named once on the debug output.
    void ReportUnreadableModel(const std::string& path);

    std::map<std::string, TextureEntry> m_textures;
    std::map<std::string, SurfaceEntry> m_surfaces;
    std::map<std::string, VolumeEntry> m_volumes;
    std::map<std::string, ContainerEntry> m_containers;
    std::map<std::string, EffectEntry> m_effects;
    std::map<std::string, FrameEntry> m_frames;
    std::map<ResourceKey, gfx::Texture*> m_resourceTextures;
    std::map<std::string, MeshEntry> m_meshes;
    std::map<std::string, AnimationEntry> m_animations;
    std::set<std::string> m_unreadableModels;
    std::map<uint32_t, std::string> m_registry;
    std::string m_baseDirectory;
};

// The exported functions of the one process-wide manager.
RENDRA_API gfx::Result InitializeGlobalResourceManager();
// Creates the manager when there is none; a reference for the caller (null when the process-wide
// manager is not one of ours).
RENDRA_API CResourceManager* GetGlobalResourceManager();
RENDRA_API gfx::Result DestroyGlobalResourceManager();
RENDRA_API gfx::Result InvalidateGlobalResourceManager(gfx::Device* device);
RENDRA_API gfx::Result RestoreGlobalResourceManager(gfx::Device* device);
RENDRA_API gfx::Texture* GetTextureFromGlobalResourceManager(gfx::Device* device, const char* folder, const char* file,
                                                             const char* alternateExtension, int load);
RENDRA_API gfx::Result FlushGlobalResourceManager();
RENDRA_API void OutputResourcesInUse(const char* path);
RENDRA_API gfx::Result ResourceManagerPreloadMeshes(gfx::Device* device);
RENDRA_API gfx::Result ResourceManagerSetBaseDirectory(const char* directory);
RENDRA_API gfx::Result ResourceManagerRegisterFiles(const char* folder, const char* pattern);
RENDRA_API const char* ResourceManagerFindFile(const char* name);
RENDRA_API int ResourceManagerFileExists(const char* name);
RENDRA_API void CountResourceManagerTextures(const char* tag);

// The parts of a path as the C library's splitter makes them: drive ("C:"), directory (with its
// last separator), name, and extension (from the last "." of the last component, dot included).
struct RENDRA_API SplitPathParts {
    std::string drive, directory, name, extension;
};
RENDRA_API SplitPathParts SplitPath(const std::string& path);
