// The shipyard's deletion of a user design or template.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/Paths.h"
#include "Rules/ShipTypes.h"

#include <string>

namespace {
// The design's file in its user folder, or empty when its name is not a plain file name (it came
// from a saved game or a typed name and must not lead outside the folder).
std::string UserDesignFilePath(const classShipTypes& design) {
    if (!IsValidFileName(design.name.c_str())) {
        DebugMessage("The file of ship design '%s' is not deleted: its name is not a plain file name.",
                     design.name.c_str());
        return {};
    }
    const std::string folder =
        design.isTemplate != 0 ? GameFolders().GetShipTemplateFolder() : GameFolders().GetShipDesignFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + "\\" + design.name + ".xml";
}
} // namespace

bool classGalaxy::DeleteUserDesign(classShipTypes* design) {
    if (design == nullptr) {
        return false;
    }
    design->deleted = 1;
    design->hidden = 1;
    const std::string path = UserDesignFilePath(*design);
    if (!path.empty() && os::FileExists(path)) {
        os::DeleteFile(path);
    }
    if (classCivilization* owner = GetCivilization(design->GetOwnerIndex())) {
        owner->ReplaceShipTypeInBuildQueues(design, nullptr, 0);
    }
    if (CountLivingShipsOfDesign(design->designId) > 0) {
        return false;
    }
    if (design->isTemplate != 0) {
        DeleteShipTemplate(design);
    } else {
        DeleteShipDesign(design);
    }
    return true;
}
