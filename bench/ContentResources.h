// The generated content's pictures, models and effects through the process-wide resource manager,
// registered as the program registers them, with the content folder as the working folder; all
// undone at the end. For the benchmarks that draw the map with the game's own pictures.
#pragma once

#include "Rendra/ResourceManager.h"

#include <filesystem>
#include <string>

namespace benchsupport {

class ContentResources {
public:
    ContentResources() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        InitializeGlobalResourceManager();
        ResourceManagerSetBaseDirectory("Gfx");
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ResourceManagerRegisterFiles("Gfx", pattern);
        }
    }
    ~ContentResources() {
        DestroyGlobalResourceManager();
        std::filesystem::current_path(m_previous);
    }
    ContentResources(const ContentResources&) = delete;
    ContentResources& operator=(const ContentResources&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace benchsupport
