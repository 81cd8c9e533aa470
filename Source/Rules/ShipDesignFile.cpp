// Design files, thumbnail names and the ship configuration registry.
#include "Rules/ShipDesignFile.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlWriter.h"
#include "Core/ModelHooks.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"

#include <memory>

namespace {
// Saves ship designs as XML, builds thumbnail paths and answers whether a design has a ship
// configuration file. The configuration lookups share one registry, which does not exist until the
// folders are first registered; before that, and after a reset, only the interface's cache can
// confirm a file. Designs and templates live in separate folders and are kept apart by tag
// throughout.
std::unique_ptr<FileRegistry>& ConfigRegistry() {
    static std::unique_ptr<FileRegistry> registry;
    return registry;
}
} // namespace

// Each property becomes a child element, named after the property, of one "Ship" or "ShipTemplate"
// element. A null path or name fails before anything is written.
int32_t WriteShipDesignFile(const char* path, const char* designName, const CPropertyBucket& bucket, bool asTemplate) {
    if (path == nullptr || designName == nullptr) {
        return kDesignFileWriteFailed;
    }
    XmlDocumentWriter writer("XR2Ships");
    pugi::xml_node element = writer.AppendElement(writer.GetRoot(), asTemplate ? "ShipTemplate" : "Ship");
    element.append_attribute("Name").set_value(designName);
    for (const auto& [name, value] : bucket.GetProperties()) {
        XmlAddElementText(element, name.c_str(), value.c_str());
    }
    // The writer goes through a temporary file, so a failed write keeps the old design file.
    return writer.Save(path) == 0 ? 0 : kDesignFileWriteFailed;
}

// Gathers the design into a property bucket and hands it to WriteShipDesignFile. Answers 0 on
// success and 1 for a bad name, a missing folder or a failed write.
int32_t classShipTypes::WriteDesignFile(int32_t asTemplate) const {
    // The file is named after the design, which the player typed: it must be a plain file name
    // that stays inside the design folder.
    if (!IsValidFileName(name.c_str())) {
        DebugError("Ship design '%s' cannot be saved: its name is not a valid file name.", name.c_str());
        return 1;
    }
    CPropertyBucket bucket;
    for (CComponentDef* component : components) {
        // Empty slots and structure components are left out of the file.
        if (component == nullptr || component->GetClass() == kComponentStructure) {
            continue;
        }
        // Components are saved by name, so the file does not depend on ids or pointers of the
        // running game.
        bucket.AddProperty("Component", component->GetString("Name", ""));
    }
    bucket.AddProperty("Description", description);
    bucket.AddProperty("DisplayName", displayName);
    bucket.AddProperty("Model", model);
    bucket.AddInt("UserDefined", userDefined);
    std::string folder = asTemplate ? GameFolders().GetShipTemplateFolder() : GameFolders().GetShipDesignFolder();
    // With an empty folder the path would begin with a backslash and point at the root of the
    // current drive.
    if (folder.empty()) {
        DebugError("Ship design %s is not saved: there is no user folder.", name.c_str());
        return 1;
    }
    std::string path = folder + "\\" + name + ".xml";
    return WriteShipDesignFile(path.c_str(), name.c_str(), bucket, asTemplate != 0) == 0 ? 0 : 1;
}

// Prefix "A", model "B" and number 2 give "./Gfx/Thumbnails/A_BR2.png", or "A_T_BR2.png" in that
// folder for a template. The path is only built; whether the picture exists is not checked.
void classShipTypes::GetThumbnailPath(const char* prefix, int32_t number, std::string& path) const {
    const char* format = isTemplate ? "./Gfx/Thumbnails/%s_T_%sR%d.png" : "./Gfx/Thumbnails/%s_%sR%d.png";
    path.clear();
    FormatString(path, format, prefix ? prefix : "", model, number);
}

void RegisterShipConfigFolders(bool modsActive, const char* modFolder) {
    std::unique_ptr<FileRegistry>& registry = ConfigRegistry();
    if (!registry) {
        registry = std::make_unique<FileRegistry>();
        // ShipConfigExists looks names up with their ".shipcfg" ending, so the registry must keep
        // extensions.
        registry->dropExtension = false;
        registry->uniquePerType = true;
    }
    // Later calls refill the same registry; without this, files of a mod since switched off would
    // still be found.
    registry->Clear();
    IGameFolders& folders = GameFolders();
    auto add = [&](const std::string& mask, uint32_t tag) { registry->AddFiles(mask, true, tag); };
    // The folders are added in a fixed order: base game, first expansion, working directory, the
    // user's own folders and lastly the active mod.
    for (const std::string& root : {folders.GetBaseGamePath(), folders.GetFirstExpansionPath()}) {
        add(FormatText("%s\\%s\\*.shipcfg", root, "./Data/ShipCfg/"), kShipConfigDesignTag);
        add(FormatText("%s\\%s\\*.shipcfg", root, "./Data/ShipTemplates/"), kShipConfigTemplateTag);
    }
    add(FormatText("%s\\*.shipcfg", "./Data/ShipCfg/"), kShipConfigDesignTag);
    add(FormatText("%s\\*.shipcfg", "./Data/ShipTemplates/"), kShipConfigTemplateTag);
    add(FormatText("%s\\*.shipcfg", folders.GetShipDesignFolder()), kShipConfigDesignTag);
    add(FormatText("%s\\*.shipcfg", folders.GetShipTemplateFolder()), kShipConfigTemplateTag);
    if (modsActive && modFolder != nullptr) {
        add(FormatText("%s\\Data\\ShipCfg\\\\*.shipcfg", modFolder), kShipConfigDesignTag);
        add(FormatText("%s\\Data\\ShipTemplates\\\\*.shipcfg", modFolder), kShipConfigTemplateTag);
    }
}

// Prefix "A" and model "B" look for "A_B.shipcfg". The interface's cache is asked first and can
// answer even when no registry has been made.
int32_t ShipConfigExists(const classShipTypes* design, const char* prefix) {
    if (design == nullptr) {
        return 0;
    }
    std::string name = FormatText("%s_%s.shipcfg", prefix ? prefix : "", design->model);
    if (InterfaceHooks().IsShipConfigCached(name)) {
        return 1;
    }
    FileRegistry* registry = ConfigRegistry().get();
    if (registry != nullptr) {
        // The tag limits the search to the design's own kind, so a template's file does not count
        // for a ship design of the same name.
        uint32_t tag = design->isTemplate ? kShipConfigTemplateTag : kShipConfigDesignTag;
        if (registry->FindPath(name, tag) != nullptr) {
            return 1;
        }
    }
    return 0;
}

// Null until the folders are registered. The registry stays owned here: the pointer remains good
// when folders are registered again but dangles after ResetShipConfigRegistry.
FileRegistry* GetShipConfigRegistry() {
    return ConfigRegistry().get();
}

void ResetShipConfigRegistry() {
    ConfigRegistry().reset();
}
