// The rules data loader's shared pieces: the reload flags, the family readers, the fleet
// formation files, the load context and the starbase modules' pending references. The galaxy's
// loading steps (Galaxy/GalaxyRulesLoading.cpp) decide which folders are searched and which copy
// of a file wins.
#include "Rules/RulesLoader.h"

#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"

#include <cstring>

// Holds the state that outlives a single rules load and finishes the links the starbase module
// reader could not make. The readers and the formation list sit in function-local statics, so they
// exist from their first use whatever the start-up order of other files. Starbase references go
// the other way round: they wait in two pending lists until the galaxy holds its technologies and
// modules, and are then turned into ids.
bool g_reloadDefinitions = false;
bool g_reloadTexts = false;

RulesFamilyReaders& RuleFamilyReaders() {
    static RulesFamilyReaders readers;
    return readers;
}

namespace {
std::vector<FileRegistry::Entry>& FormationFiles() {
    static std::vector<FileRegistry::Entry> files;
    return files;
}
} // namespace

void ResetRulesLoader() {
    // A fresh struct is not an empty one: the three custom star system functions get their
    // defaults back, while the other readers become empty and must be installed again before their
    // families can be read.
    RuleFamilyReaders() = RulesFamilyReaders();
    ClearCustomStarSystems();
    FormationFiles().clear();
    g_reloadDefinitions = false;
    g_reloadTexts = false;
}

const std::vector<FileRegistry::Entry>& FleetFormationFiles() {
    return FormationFiles();
}

void LoadFleetFormations(const FileRegistry& registry) {
    std::vector<FileRegistry::Entry>& files = FormationFiles();
    // The entries are copied, so the list does not depend on the registry living on. Clearing
    // first makes each load replace the list, which also ends the use of references into its old
    // elements.
    files.clear();
    for (auto [it, end] = registry.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        files.push_back(it->second);
    }
}

std::string RulesLoadContext::JoinRoot(const std::string& root, const std::string& folder) {
    // Only one leading "./" is dropped. Root "Base" with "./Data/ShipCfg/" gives
    // "Base\Data/ShipCfg/"; an empty root gives the relative "Data/ShipCfg/".
    std::string below = folder.rfind("./", 0) == 0 ? folder.substr(2) : folder;
    if (root.empty()) {
        return below;
    }
    return root + "\\" + below;
}

std::string RulesLoadContext::FindBaseFile(const char* family, uint32_t* tag) const {
    uint32_t found = 0;
    const char* path = mainRegistry.FindPathAnyType(family, &found);
    // Tag 0 is also the real tag of base files, so a caller tells a missing file by the empty path
    // and not by the tag.
    if (tag != nullptr) {
        *tag = path ? found : 0;
    }
    return path ? std::string(path) : std::string();
}

// Every file a mask finds, in the order a file registry lists them.
void ForEachRuleFile(const std::string& mask, const std::function<void(const std::string& path)>& visit) {
    FileRegistry files;
    files.AddFiles(mask, true, 0);
    for (auto [it, end] = files.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        visit(it->second.path);
    }
}

// ---------------------------------------------------------------------------------------------
// Pending starbase references

void ResolvePendingStarbaseReferences(classGalaxy& galaxy) {
    for (const classUnknownTech& pending : PendingStarbaseTechs()) {
        classStarbaseModule* module = galaxy.FindStarbaseModule(pending.ownerId);
        const char* moduleName = module ? module->szName.c_str() : "";
        const classTech* tech = nullptr;
        // An id of -1 means that the reference was given by name. The name "None" asks for no
        // requirement and so passes without a warning.
        if (pending.techId != -1) {
            tech = galaxy.GetTech(pending.techId, true);
            if (tech == nullptr) {
                DebugMessage("WARNING: Starbase module: %s could not find tech requirement with ID: %d in galaxy "
                             "tech list - Using no tech requirement.",
                             moduleName, pending.techId);
            }
        } else {
            tech = galaxy.FindTech(pending.techName, false);
            if (tech == nullptr && std::strcmp(pending.techName, "None") != 0) {
                DebugMessage("WARNING: Starbase module: %s could not find tech requirement: %s in galaxy tech list "
                             "- Using no tech requirement.",
                             moduleName, pending.techName);
            }
        }
        if (tech != nullptr && module != nullptr) {
            module->AddTechRequirementID(tech->id);
        }
    }
    for (const PendingModuleReference& pending : PendingStarbaseModules()) {
        classStarbaseModule* module = galaxy.FindStarbaseModule(pending.moduleId);
        const classStarbaseModule* required = galaxy.FindStarbaseModuleByName(pending.name.c_str());
        // A reference whose own module is gone is dropped silently here, whereas the loop above
        // still looks up the technology and may warn with an empty module name.
        if (module == nullptr) {
            continue;
        }
        if (required != nullptr) {
            module->SetModuleRequirement(required->nID);
        } else {
            DebugMessage("WARNING: Starbase module: %s could not find module requirement: %s - Using no module "
                         "requirement.",
                         module->szName.c_str(), pending.name.c_str());
        }
    }
    // Emptied only after both loops, so that the next load does not apply these references again.
    PendingStarbaseTechs().clear();
    PendingStarbaseModules().clear();
}
