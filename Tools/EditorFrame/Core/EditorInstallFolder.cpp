#include "EditorInstallFolder.h"

#include "Platform/Os/RegistryStore.h"

#include <filesystem>

namespace {
// The stored "Path" once read: kept for the run. None found leaves it empty, so the next call
// reads the store again.
std::string& InstallFolderCache() {
    static std::string cache;
    return cache;
}
} // namespace

std::string GetInstallFolder() {
    std::string& cache = InstallFolderCache();
    if (cache.empty()) {
        std::string path;
        if (os::RegistryReadString(os::RegistryRoot::LocalMachine, kEditorInstallKey, "Path", path)) {
            cache = path;
        }
    }
    if (!cache.empty()) {
        return cache;
    }
    // Without a stored path the editors work from the working folder rather than from the root of
    // the file system, where the fragments alone would lead. Started inside the content folder
    // itself (where the game runs), the install folder is the one that holds it.
    const std::filesystem::path working = std::filesystem::current_path();
    const auto holds = [&working](const char* folder) {
        std::error_code error;
        return std::filesystem::is_directory(working / folder, error); // plain path: the system's working folder
    };
    if (!holds("Content") && holds("Data") && holds("Gfx") && working.has_parent_path()) {
        return working.parent_path().string();
    }
    return working.string();
}

void ResetInstallFolderCache() {
    InstallFolderCache().clear();
}

std::string BaseTechnologiesPath(const std::string& installFolder) {
    return (std::filesystem::path(installFolder) / "Content" / "Data" / "English" / "TechTree.xml").string();
}
