// Loading the planet rules into the galaxy: the improvement database and the planet descriptions.
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/AbilityOptions.h"
#include "Rules/AnomalyType.h"
#include "Rules/ComponentDef.h"
#include "Rules/DVIssue.h"
#include "Foundation/SavedImage.h"
#include "Rules/InvasionTactic.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ModDescription.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/ResourceType.h"
#include "Rules/RuleFiles.h"
#include "Rules/RulesDigest.h"
#include "Rules/RulesLoader.h"
#include "Rules/StarType.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechParser.h"
#include "Rules/TechTree.h"
#include <cstdlib>
#include <cstring>

// Fills the galaxy's planet improvement database and planet descriptions from rule files, and
// frees the rule definitions again. Both loaders read the base file first and the mod's files
// after it, so the mod's entries meet data that is already there. FreeDefinitionLists deletes the
// database along with the other definition lists, and has to run before a second load, because
// loading puts a new database over the old pointer.
void classGalaxy::LoadPlanetImprovements(RulesLoadContext& load) {
    improvementDb = new CPlanetImpDatabase();
    // A local pointer, so the callbacks below can capture the database itself rather than the
    // galaxy.
    CPlanetImpDatabase* database = improvementDb;
    uint32_t tag = 0;
    std::string path = load.FindBaseFile("PlanetImprovements", &tag);
    ParseDataFile(
        path, load.parser, XmlParseOption::RuleFiles,
        [database](pugi::xml_document& document, int32_t) { return database->LoadFromNode(document, false); },
        load.collect, &dataChecksumA, 0);
    // Translated texts are laid over records that already exist, so this must follow the base
    // file. It is done only when FindBaseFile answered tag 0.
    if (load.translate && tag == 0) {
        ParseXmlFile(load.languageFolder + "PlanetImprovements.xml", load.parser, XmlParseOption::RuleFiles,
                     [database](pugi::xml_node root) { return database->ApplyTextOverrides(root); });
    }
    if (load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Data\\PlanetImprovements\\*.xml", [&](const std::string& file) {
            ParseDataFile(
                file, load.parser, XmlParseOption::RuleFiles,
                [database](pugi::xml_document& document, int32_t) { return database->LoadFromNode(document, true); },
                false, nullptr, 1);
        });
    }
}

// One reader serves the base file and the mod's files, so both end up in the same place. Height
// maps follow the same choice between a registered reader and the surfaces' own tables, but each
// is decided by its own callback.
void classGalaxy::LoadPlanetDescriptions(RulesLoadContext& load) {
    RulesFamilyReaders& readers = RuleFamilyReaders();
    // Without readers of their own the planet descriptions and height maps go to the surfaces' tables.
    DocumentReader read = [&readers](pugi::xml_document& document, int32_t fromMod) {
        if (readers.planetDescriptions) {
            readers.planetDescriptions(document, fromMod);
        } else {
            ReadPlanetDescriptions(document);
        }
        return 0;
    };
    uint32_t tag = 0;
    std::string path = load.FindBaseFile("PlanetDescriptions", &tag);
    // The last argument is 1 when FindBaseFile answered tag 1 and 0 otherwise; the mod's own files
    // below pass 1.
    ParseDataFile(path, load.parser, XmlParseOption::RuleFiles, read, false, nullptr, tag == 1);
    if (readers.heightMapFolder) {
        readers.heightMapFolder("./Data/HeightMaps");
    } else {
        ScanHeightMaps(GameFolders().GetDataFolderRoot() + "HeightMaps", true);
    }
    if (load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Data\\PlanetDescriptions\\*.xml", [&](const std::string& file) {
            ParseDataFile(file, load.parser, XmlParseOption::RuleFiles, read, load.collect, &dataChecksumA, 1);
        });
        if (readers.heightMapFolder) {
            readers.heightMapFolder(load.modFolder + "/Data/HeightMaps/");
        } else {
            ScanHeightMaps(load.modFolder + "/Data/HeightMaps/", false);
        }
    }
}

// Pointers are nulled and counts zeroed along with each delete, so a second call finds nothing
// left to free and no count outlives its entries.
void classGalaxy::FreeDefinitionLists() {
    delete improvementDb;
    improvementDb = nullptr;
    for (classStarType* type : starTypes) {
        delete type;
    }
    starTypes.clear();
    starTypeCount = 0;
    planetTypeCount = 0;
    planetTypes.clear();
    // Taken by reference so that the array slot itself is nulled; a plain copy would leave the
    // freed address behind. The events, issues and tactics below work the same way.
    for (AnomalyType*& type : anomalyTypes) {
        delete type;
        type = nullptr;
    }
    anomalyTypeCount = 0;
    DeleteTechs();
    DeleteTechTreeDefs();
    DeleteGameTechTrees();
    DeleteGameTreeTechs();
    randomEventDefCount = 0;
    for (classRandomEvent*& event : randomEventDefs) {
        delete event;
        event = nullptr;
    }
    upIssueCount = 0;
    for (classDVIssue*& issue : upIssues) {
        delete issue;
        issue = nullptr;
    }
    invasionTacticCount = 0;
    for (classInvasionTactic*& tactic : invasionTactics) {
        delete tactic;
        tactic = nullptr;
    }
    FreeShipDefinitions();
    // The heads are taken by address so that the galaxy's own members become null once their nodes
    // are deleted.
    for (QVLinkedList** head : {&starbaseModules, &miningModules, &resourceTypes, &politicalParties}) {
        if (*head != nullptr) {
            (*head)->DeleteAll();
            *head = nullptr;
        }
    }
    starbaseModuleCount = 0;
    miningModuleCount = 0;
    politicalPartyCount = 0;
    // Entries still pending from these rules must not carry over into the next load.
    PendingStarbaseTechs().clear();
    PendingStarbaseModules().clear();
}
