// The explosion preload list.
#include "Battles/Scenes/ExplosionPreload.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/TextureIO.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include <map>
#include <vector>

namespace {
// Keeps a list of image records and, beside it, a map from path to position in that list, which
// keeps a path from being added twice. Each record owns one reference to its surface. Releasing
// drops the surfaces but leaves path and size, from which restoring loads them again; only freeing
// empties both containers.
struct PreloadedImage {
    std::string path;
    gfx::Surface* surface = nullptr;
    // The image's own size, kept so that a restore loads the same surface again.
    uint32_t width = 0;
    uint32_t height = 0;
};

std::vector<PreloadedImage>& Images() {
    static std::vector<PreloadedImage> images;
    return images;
}

std::map<std::string, size_t>& IndexOfPath() {
    static std::map<std::string, size_t> index;
    return index;
}

gfx::Surface* LoadSurface(IScene* scene, const std::string& path, uint32_t width, uint32_t height) {
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (resources == nullptr) {
        return nullptr;
    }
    return resources->GetSurface(scene->GetDevice(), path.c_str(), width, height, gfx::Format::A8R8G8B8, 1);
}

void ReleaseSurface(PreloadedImage& image) {
    if (image.surface != nullptr) {
        image.surface->Release();
        image.surface = nullptr;
    }
}
} // namespace

void PreloadExplosionSurface(const char* name, IScene* scene) {
    if (name == nullptr || *name == '\0' || scene == nullptr) {
        return;
    }
    const char* found = ResourceManagerFindFile(name);
    // An unresolved name is used as the path itself, and this path is the key that duplicates are
    // found by.
    const std::string path = found != nullptr && *found != '\0' ? found : name;
    gfx::ImageInfo info;
    if (gfx::Failed(gfx::GetImageInfoFromFile(path, &info))) {
        DebugMessage("PreloadExplosionSurface: cannot read %s", path.c_str());
        return;
    }
    // The load runs even for a path already listed; its reference is then dropped at the end and
    // the record stays as it was.
    gfx::Surface* surface = LoadSurface(scene, path, info.width, info.height);
    if (IndexOfPath().find(path) == IndexOfPath().end()) {
        if (surface != nullptr) {
            // The list takes a reference of its own, since the one from the load is given back
            // below.
            surface->AddRef();
        }
        IndexOfPath()[path] = Images().size();
        // A failed load is still recorded with a null surface, so the next restore tries it again.
        Images().push_back(PreloadedImage{path, surface, info.width, info.height});
    }
    if (surface != nullptr) {
        surface->Release();
    }
}

void ReleasePreloadedSurfaces() {
    for (PreloadedImage& image : Images()) {
        ReleaseSurface(image);
    }
}

void RestorePreloadedSurfaces(IScene* scene) {
    for (PreloadedImage& image : Images()) {
        // Dropping the old surface first keeps a restore without an earlier release from leaking a
        // reference.
        ReleaseSurface(image);
        image.surface = LoadSurface(scene, image.path, image.width, image.height);
    }
}

void FreePreloadedSurfaces() {
    ReleasePreloadedSurfaces();
    Images().clear();
    // The map holds positions in the list, so it must be emptied together with it.
    IndexOfPath().clear();
}

size_t PreloadedSurfaceCount() {
    return Images().size();
}

const std::string& PreloadedSurfacePath(size_t index) {
    return Images().at(index).path;
}

gfx::Surface* PreloadedSurface(size_t index) {
    return Images().at(index).surface;
}
