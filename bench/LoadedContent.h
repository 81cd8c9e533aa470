// A galaxy with the default rule set loaded from the Content folder, in a temporary user folder,
// for the benchmarks that work on the default content.
#pragma once

#include "Foundation/DebugLog.h"
#include "Foundation/QVLinkedList.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"
#include "TestSupport/RecordingModelHooks.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Sets up process-wide state for a benchmark and takes it down again: model services, the current
// galaxy and the sector mapper. The constructor installs the hooks before it builds and registers
// the galaxy, then loads the rules with the content folder as the working directory. Since those
// are globals, two instances must not be alive together. Callers borrow the galaxy, the hooks and
// the designs, which stay usable only while the object lives.
class LoadedContent {
public:
    LoadedContent() {
        // mkdtemp writes the unique name over the Xs in place, so it needs this writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-bench-XXXXXX").string();
        ::mkdtemp(pattern.data());
        m_root = pattern;
        SetDebugFile((m_root + "/debug.err").c_str());
        m_hooks = std::make_unique<RecordingModelHooks>(m_root);
        m_hooks->baseGamePath = m_root + "/nobase";
        m_hooks->modFolder = m_root + "/mod";
        SetModelServices(m_hooks->AsServices());
        RegisterDefaultAbilityTags();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        m_galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(m_galaxy.get());
        m_galaxy->LoadGameData(kDataNormal);
        std::filesystem::current_path(m_previous);
    }
    ~LoadedContent() {
        // The galaxy is killed while still registered and served by the hooks; m_hooks itself goes
        // only after this body, when the services no longer refer to it.
        m_galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        m_galaxy.reset();
        DestroyGlobalSectorMapper();
        SetModelServices({});
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    classGalaxy& Galaxy() { return *m_galaxy; }
    RecordingModelHooks& Hooks() { return *m_hooks; }

    // Ship types come first, then templates; an empty list adds nothing.
    std::vector<classShipTypes*> Designs() const {
        std::vector<classShipTypes*> designs;
        for (QVLinkedList* head : {m_galaxy->shipTypes, m_galaxy->shipTemplates}) {
            for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
                designs.push_back(static_cast<classShipTypes*>(node));
            }
        }
        return designs;
    }

private:
    std::string m_root;
    std::filesystem::path m_previous;
    std::unique_ptr<RecordingModelHooks> m_hooks;
    std::unique_ptr<classGalaxy> m_galaxy;
};
