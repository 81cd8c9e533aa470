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
    // Without a stored path the editors work from the working folder rather than from the root of
    // the file system, where the fragments alone would lead.
    return cache.empty() ? std::filesystem::current_path().string() : cache;
}

void ResetInstallFolderCache() {
    InstallFolderCache().clear();
}

std::string BaseTechnologiesPath(const std::string& installFolder) {
    return (std::filesystem::path(installFolder) / "Content" / "Data" / "English" / "TechTree.xml").string();
}
