// Filing ship designs and templates, the mining base module of a kind, the indexes of
// galaxy-unique improvements and trade goods, and the clear of the ship definitions.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/QVLinkedList.h"
#include "Core/ModelHooks.h"
#include "Rules/ComponentDef.h"
#include "Rules/CivilizationRules.h"
#include "Rules/InfoCardSources.h"
#include "Rules/RuleLookups.h"
#include "Rules/ShipCreationPlan.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"

#include <vector>

namespace {

// Keeps the galaxy's ship designs, templates and styles, and turns component definitions into
// registered designs. A definition goes through RegisterFromConfig, which reuses the design of
// that name or files a new one through AddShipType or AddShipTemplate, and is then filled in and
// linked to its component. Designs and templates live in two linked lists but draw their ids from
// one counter. PlanShipCreation works out owner, name, style and thumbnail for a new ship, and
// small indexes record where unique improvements and trade goods stand.
classShipTypes* FindById(QVLinkedList* head, int32_t id) {
    for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        if (design->designId == id) {
            return design;
        }
    }
    return nullptr;
}

// The head is taken by reference, so the galaxy's own list pointer becomes null and a second call
// does nothing.
void DeleteDesignList(QVLinkedList*& head) {
    if (head != nullptr) {
        head->DeleteAll();
        head = nullptr;
    }
}

} // namespace

// An incoming designId other than -1 names the design that this one supersedes. The superseded
// design stays in the list under a changed name, so a lookup by the plain name finds the new one.
void classGalaxy::AddShipType(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    classShipTypes* replaced = design->designId == -1 ? nullptr : FindById(shipTypes, design->designId);
    // The lookup above has to come first, because the old id is overwritten here. Designs and
    // templates share this counter, so an id handed out here is not given to a template as well.
    design->designId = shipTypeCounters[2]++;
    if (replaced != nullptr && replaced != design) {
        // The suffix is the old design's own revision: a design Scout at revision 3 becomes
        // Scout*3, and its successor gets revision 4.
        replaced->name = FormatText("%s*%lu", replaced->name, replaced->revision);
        design->revision = replaced->revision + 1;
    }
    design->AddToList(shipTypes);
}

void classGalaxy::AddShipTemplate(classShipTypes* shipTemplate) {
    if (shipTemplate == nullptr) {
        return;
    }
    shipTemplate->isTemplate = 1;
    classShipTypes* replaced = nullptr;
    // A template with id -1 counts as new and replaces nothing. Otherwise the id is tried first
    // and the name second, which still finds the predecessor when its id is no longer the one the
    // template carries.
    if (shipTemplate->designId != -1) {
        replaced = FindById(shipTemplates, shipTemplate->designId);
        if (replaced == nullptr) {
            replaced = FindShipTypeInList(shipTemplates, shipTemplate->name.c_str(), false, 0, true);
        }
    }
    shipTemplate->designId = shipTypeCounters[2]++;
    if (replaced != nullptr && replaced != shipTemplate) {
        // Works like the renaming of designs but with another suffix: Scout at revision 3 becomes
        // Scout_t3.
        replaced->name = FormatText("%s_t%lu", replaced->name, replaced->revision);
        shipTemplate->revision = replaced->revision + 1;
    }
    shipTemplate->AddToList(shipTemplates);
}

CAsteroidFieldMiningBaseModule* classGalaxy::GetMiningBaseModule(uint32_t kind) const {
    static constexpr const char* kModuleNames[] = {"ResearchMiningBase00", "MoraleMiningBase00",
                                                   "PopulationMiningBase00", "IndustrialMiningBase00"};
    // Kinds run from 1 to 4 and are shifted down by one to index the table, so kind 3 gives
    // PopulationMiningBase00. The order of the names is therefore part of the meaning of a kind.
    if (kind < 1 || kind > 4) {
        return nullptr;
    }
    const char* name = kModuleNames[kind - 1];
    CAsteroidFieldMiningBaseModule* module = FindMiningModuleByName(name);
    // A missing module is reported but still returned as null, so callers have to check the
    // result.
    if (module == nullptr) {
        DebugError("Cannot find base asteroid field mining base module: %s", name);
    }
    return module;
}

void classGalaxy::IndexGalacticAchievement(const IImprovementRules* improvement) {
    // Only improvements of type 2 are indexed here; IndexTradeGood takes those of type 3. Other
    // types pass through both methods without effect.
    if (improvement == nullptr || improvement->GetType() != 2) {
        return;
    }
    // Two indexes are kept in step: the set answers whether a special id is already built, and the
    // map by internal name gives the planet and tile.
    builtWonders.insert(improvement->GetSpecialId());
    RecordImprovementLocation(improvement->GetInternalName(), improvement->GetPlanet(), improvement->GetTileColumn(),
                              improvement->GetTileRow(), wondersByName);
}

void classGalaxy::IndexTradeGood(const IImprovementRules* improvement) {
    if (improvement == nullptr || improvement->GetType() != 3) {
        return;
    }
    // The same pair of indexes as for the galactic achievements, held in separate containers.
    takenTradeGoods.insert(improvement->GetSpecialId());
    RecordImprovementLocation(improvement->GetInternalName(), improvement->GetPlanet(), improvement->GetTileColumn(),
                              improvement->GetTileRow(), tradeGoodsByName);
}

void classGalaxy::ClearShipDefinitions() {
    // The interface's caches go first, so that they do not outlive the component definitions freed
    // below.
    InterfaceHooks().DropComponentDefCaches();
    DebugMessage("Killing ship styles:");
    FreeShipDefinitions();
}

void classGalaxy::FreeShipDefinitions() {
    FreeComponentDefs();
    DeleteDesignList(shipTypes);
    DeleteDesignList(shipTemplates);
    // The galaxy owns its styles through raw pointers, so they are deleted one by one before the
    // vector is emptied.
    for (CShipStyle* style : shipStyles) {
        delete style;
    }
    shipStyles.clear();
}

void classGalaxy::PlanShipCreation(const classShipTypes* design, int32_t ownerSlot, int32_t shipId,
                                   ShipCreationPlan& plan) {
    // The plan is reset first, so nothing from an earlier use survives the early returns below.
    // Without an owner only the id, key, year and name are filled in; without a design the name
    // and thumbnail stay unset.
    plan = ShipCreationPlan();
    plan.owner = CivilizationAt(ownerSlot);
    plan.shipId = shipId;
    plan.uniqueKey = FormatText("Ship%lu", shipId);
    plan.creationYear = year;
    if (design != nullptr) {
        plan.name = FormatText("%s %lu", design->displayName, shipId);
    }
    if (plan.owner == nullptr) {
        return;
    }
    CivilizationRace& race = plan.owner->Race();
    plan.style = race.shipStyle;
    plan.moduleStyle = race.moduleStyle;
    if (design == nullptr) {
        return;
    }
    // A player's or computer's design built by someone else keeps the look of its maker.
    if (static_cast<uint32_t>(design->ownerKey) != plan.owner->GetNameHash() &&
        (design->autoDesigned || design->userDefined)) {
        // If the maker is not found, the owner's style stays in place. Only the ship style changes
        // here; the module style and the race id used for the thumbnail remain those of the owner.
        if (ICivilizationRules* maker = FindCivilizationRulesByNameHash(static_cast<uint32_t>(design->ownerKey))) {
            plan.style = maker->Race().shipStyle;
        }
    }
    // The prefix is read after the style is settled, so the thumbnail matches the maker's look
    // where that applies. A plan without a style passes a null prefix.
    const char* prefix = plan.style ? plan.style->GetPrefix().c_str() : nullptr;
    design->GetThumbnailPath(prefix, race.raceID, plan.thumbnail);
}

namespace {

// The design or template of that name (hidden ones skipped) for re-registration.
classShipTypes* RegisterFromConfig(classGalaxy& galaxy, QVLinkedList* head, const char* name, bool registerDesign,
                                   bool reload, bool templates) {
    classShipTypes* found = FindShipTypeInList(head, name, false, 0, templates);
    int32_t id = found ? found->designId : -1;
    // An existing design is handed back only when registering. Otherwise a separate, unlisted
    // design is made below that carries the found id, by which AddShipType or AddShipTemplate can
    // later recognise the one it replaces.
    if (found != nullptr && registerDesign) {
        DebugMessage(templates ? "Found existing ship template type with class name: %s"
                               : "Found existing ship type with class name: %s",
                     name);
        // Reloading resets the object in place, so pointers to it stay valid. Name and id are
        // written back after the reset to keep the design's identity.
        if (reload) {
            found->Reset();
            found->name = name;
            found->designId = id;
        }
        return found;
    }
    auto* design = new classShipTypes();
    design->name = name ? name : "";
    // When registering, this is -1, because a found design has already been returned above; the
    // Add methods then assign a fresh id.
    design->designId = id;
    if (registerDesign) {
        if (templates) {
            galaxy.AddShipTemplate(design);
        } else {
            galaxy.AddShipType(design);
        }
    }
    return design;
}

} // namespace

classShipTypes* classGalaxy::RegisterShipTypeFromConfig(const char* name, bool registerDesign, bool reload) {
    return RegisterFromConfig(*this, shipTypes, name, registerDesign, reload, false);
}

classShipTypes* classGalaxy::RegisterShipTemplateFromConfig(const char* name, bool registerDesign, bool reload) {
    classShipTypes* shipTemplate = RegisterFromConfig(*this, shipTemplates, name, registerDesign, reload, true);
    // Set here as well, because a template that was reset and reused, or one made without
    // registering, does not pass through AddShipTemplate.
    shipTemplate->isTemplate = 1;
    return shipTemplate;
}

void classGalaxy::RegisterShipConfigurations(const std::string& userDesignFolder, bool modsActive,
                                             const std::string& modFolder) {
    // The player's configuration files: each design of the player claims those named after it.
    constexpr uint32_t kClaimed = 1;
    constexpr uint32_t kUnclaimed = 2;
    FileRegistry userConfigs;
    userConfigs.uniquePerType = false;
    userConfigs.dropExtension = false;
    // All of the player's files start out as unclaimed. The designs below then claim theirs, so
    // this scan has to come before the loop.
    userConfigs.AddFiles(userDesignFolder + "\\*.shipcfg", true, kUnclaimed);

    std::vector<CComponentDef*> definitions;
    GetComponentsOfClass(kComponentShip, definitions);
    for (CComponentDef* definition : definitions) {
        // Registering with reload set means a second run refills the existing design instead of
        // adding another of the same name.
        classShipTypes* design = RegisterShipTypeFromConfig(definition->GetName(), true, true);
        design->InitFromDefinition(*definition);
        LinkDesignToComponent(design, definition);
        // Only user-defined designs claim files, and any file with the design's name somewhere in
        // it matches: a design Scout claims both Scout.shipcfg and MyScout2.shipcfg.
        if (design->userDefined) {
            userConfigs.AddFiles(FormatText("%s\\*%s*.shipcfg", userDesignFolder, design->name), true, kClaimed);
        }
    }
    // A file no design claims may still belong to a design the player will bring back; the
    // player's files are never deleted.
    for (auto [entry, end] = userConfigs.BeginOfType(kUnclaimed); entry != end; ++entry) {
        DebugMessage("Ship configuration %s belongs to no ship design; it is kept.", entry->second.path.c_str());
    }

    definitions.clear();
    // The vector is shared by both passes, so it is emptied first; definitions of ships must not
    // be registered as templates.
    GetComponentsOfClass(kComponentShipTemplate, definitions);
    for (CComponentDef* definition : definitions) {
        classShipTypes* shipTemplate = RegisterShipTemplateFromConfig(definition->GetName(), true, true);
        shipTemplate->InitFromDefinition(*definition);
        LinkDesignToComponent(shipTemplate, definition);
    }
    // The configuration folders come last, when the designs and templates from the definitions are
    // already in their lists.
    RegisterShipConfigFolders(modsActive, modFolder.c_str());
}

void classGalaxy::LinkDesignComponents() {
    constexpr struct {
        int32_t componentClass;
        bool templates;
    } kLinkedClasses[] = {{kComponentShip, false}, {kComponentShipTemplate, true}};
    for (const auto& linked : kLinkedClasses) {
        QVLinkedList* head = linked.templates ? shipTemplates : shipTypes;
        std::vector<CComponentDef*> definitions;
        GetComponentsOfClass(linked.componentClass, definitions);
        for (CComponentDef* definition : definitions) {
            // The visible design of the name, else a hidden one (the lists then leave it out).
            const char* name = definition->GetName();
            classShipTypes* design = FindShipTypeInList(head, name, false, 0, linked.templates);
            if (design == nullptr) {
                design = FindShipTypeInList(head, name, true, 0, linked.templates);
            }
            // The link may be null when neither search finds a design of that name.
            definition->linkedDesign = design;
            LinkDesignToComponent(design, definition);
        }
    }
}

CShipStyle* classGalaxy::FindShipStyle(const char* name) const {
    return FindShipStyleInGalaxy(*this, name);
}

void classGalaxy::AddShipStyle(CShipStyle* style) {
    AddShipStyleToGalaxy(*this, style);
}

void classGalaxy::RemoveShipStyle(const char* name) {
    // The null test sits in the loop condition, so a null name removes nothing.
    for (auto it = shipStyles.begin(); name != nullptr && it != shipStyles.end(); ++it) {
        if ((*it)->GetName() == name) {
            delete *it;
            shipStyles.erase(it);
            // Erasing invalidates the iterator, so the search ends here and at most one style is
            // removed per call.
            return;
        }
    }
}
