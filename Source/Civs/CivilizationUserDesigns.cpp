// The player's saving of an edited ship design and of its template: the records entered in the
// galaxy, their component entries and files, the designs they replace, the history and the story.
#include "Civs/Civilization.h"

#include "Civs/CivMessage.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/ShipDesigner.h"
#include "Turn/StoryGenerator.h"

#include "Platform/Os/Paths.h"

namespace {
// The history message of a design made or improved.
constexpr int32_t kUserDesignMessageType = 34;
} // namespace

classShipTypes* classCivilization::SaveUserShipDesign(std::unique_ptr<classShipTypes> edited, const std::string& name,
                                                      const std::string& displayName, int32_t revisedId,
                                                      classShipTypes* replaced) {
    classGalaxy* galaxy = GetGalaxy();
    if (edited == nullptr || galaxy == nullptr) {
        return nullptr;
    }
    classShipTypes* design = edited.release();
    design->designId = revisedId;
    design->name = name;
    design->displayName = displayName;
    design->userDefined = 1;
    design->isTemplate = 0;
    design->fromMod = 0;
    design->hidden = 0;
    design->ownerKey = static_cast<int32_t>(GetNameHash());
    galaxy->AddShipType(design);
    design->model = FormatText("UD_%s%lu", name, static_cast<uint32_t>(design->revision));
    RegisterUserDesignAsComponent(*design, kComponentShip, kUserDesignConfigVersion);
    const char* prefix = GetShipStylePrefix();
    DeleteDesignThumbnail(design, prefix != nullptr ? prefix : "S0", 0, slotIndex, true);
    // The user's design folder may not exist yet.
    os::CreateFolders(GameFolders().GetShipDesignFolder());
    if (GameFolders().Preferences().GetInt("GameOptions", "SaveShipDesignsToDisk", 1) != 0) {
        design->WriteDesignFile(0);
    }
    if (replaced != nullptr) {
        if (replaced->displayName == design->displayName) {
            replaced->hidden = 1;
        }
        ReplaceShipTypeInBuildQueues(replaced, design, 0);
    }
    // The history tells of the new design, or of the one it improves.
    classCivMessage message;
    message.type = kUserDesignMessageType;
    message.SetText(
        replaced != nullptr
            ? FormatText(GameString("Dialog", "UpgradedShipDesignEvent"), replaced->displayName, design->displayName)
                  .c_str()
            : FormatText(GameString("Dialog", "DesignedNewShipEvent"), design->displayName).c_str());
    AddToMessageHistory(message, true);
    // The story of the game records the player's designs as it does the computer players'.
    if (galaxy->storyGenerator != nullptr) {
        galaxy->storyGenerator->LogWarshipDesigned(*design, slotIndex, galaxy->turn);
    }
    return design;
}

classShipTypes* classCivilization::SaveUserShipTemplate(const classShipTypes& design, const std::string& name,
                                                        const std::string& displayName, int32_t replacedTemplateId) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name.empty()) {
        return nullptr;
    }
    const std::string templateName = name + "_t";
    classShipTypes* old = replacedTemplateId >= 0 ? galaxy->FindShipTemplateById(replacedTemplateId)
                                                  : galaxy->FindShipTemplate(templateName.c_str(), 1, 0);
    if (old != nullptr) {
        old->hidden = 1;
    }
    std::unique_ptr<classShipTypes> copy = CopyShipDesignForEditing(design, true, static_cast<int32_t>(GetNameHash()));
    copy->designId = old != nullptr ? old->designId : -1;
    copy->name = templateName;
    copy->displayName = displayName;
    copy->userDefined = 1;
    copy->fromMod = 0;
    copy->hidden = 0;
    classShipTypes* shipTemplate = copy.release();
    galaxy->AddShipTemplate(shipTemplate);
    shipTemplate->model = FormatText("UD_T_%s%lu", name, static_cast<uint32_t>(shipTemplate->revision));
    RegisterUserDesignAsComponent(*shipTemplate, kComponentShipTemplate, kUserDesignConfigVersion);
    os::CreateFolders(GameFolders().GetShipTemplateFolder());
    shipTemplate->WriteDesignFile(1);
    return shipTemplate;
}
