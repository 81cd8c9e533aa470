#include "EditorInstallFolder.h"

#include "Platform/Os/RegistryStore.h"

#include <filesystem>

std::string GetInstallFolder() {
    std::string path;
    if (os::RegistryReadString(os::RegistryRoot::LocalMachine, kEditorInstallKey, "Path", path) && !path.empty()) {
        return path;
    }
    return std::filesystem::current_path().string();
}

std::string BaseTechnologiesPath(const std::string& installFolder) {
    return (std::filesystem::path(installFolder) / "Content" / "Data" / "English" / "TechTree.xml").string();
}
