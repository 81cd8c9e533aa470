// The galaxy's part of the rules load: clearing the definitions, the folders and registries of
// a load, the technology, tech tree, planet and record family steps, and LoadGameData itself.
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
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

namespace {
constexpr uint32_t kRuleOptions = XmlParseOption::RuleFiles;

std::string FileNameOf(const std::string& path) {
    // Both separators count, since the paths here mix them: "Data/English\TechTrees\A.xml" gives
    // "A.xml". A path without a separator comes back whole.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Null becomes an empty string, and a longer text keeps its first most chars: "abcdef" cut to 4 is
// "abcd".
std::string Cut(const char* text, size_t most) {
    std::string value = text ? text : "";
    if (value.size() > most) {
        value.resize(most);
    }
    return value;
}

// The translation passes ask this before each overwrite, so a missing or empty translated value
// leaves the base text in place.
bool HasText(const char* text) {
    return text != nullptr && *text != '\0';
}

// One record family: its base file, the translation pass, and the mod folder.
struct RecordFamily {
    // Serves three ends: the name FindBaseFile looks for, the name of the translation file, and
    // the root name handed to the record readers.
    const char* root;
    std::function<void(CPropertyBucket& record)> read;
    std::function<void(CPropertyBucket& record)> translate; // empty: no translation pass
    const char* modFolder;                                  // below "<mod>\Data\", null for none
    // This and collectMod only narrow the digest: they count when load.collect is set and cannot
    // turn collecting on by themselves.
    bool collectBase;
    bool collectMod;
};

// Runs one family in a fixed order: base file, translation, then the mod's folder. The translation
// finds its records by name, so the base records must be registered before it; the mod files come
// last, so the translation pass never sees the records they add.
void ReadRecordFamily(RulesLoadContext& load, std::string& checksum, const RecordFamily& family) {
    // The reader holds family by reference, and callers pass a temporary, so it must not be kept
    // beyond this call. The galaxy argument goes unused because the family's own functions already
    // capture it.
    auto reader = [&family](classGalaxy*, CPropertyBucket& record) { family.read(record); };
    uint32_t tag = 0;
    std::string path = load.FindBaseFile(family.root, &tag);
    LoadRuleFile(path, load.parser, kRuleOptions, family.root, reader, load.collect && family.collectBase, &checksum);
    // Tag 0 marks a game file and 1 a mod file, as set in FillRegistries. When a mod supplies the
    // base file the translation is skipped, so the game's translated texts do not overwrite the
    // mod's own.
    if (family.translate && load.translate && tag == 0) {
        std::string translation = load.languageFolder + family.root + ".xml";
        ParseXmlFile(translation, load.parser, kRuleOptions, [&family](pugi::xml_node root) {
            ForEachRuleRecord(root, family.root, family.translate);
            return 0;
        });
    }
    if (family.modFolder != nullptr && load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Data\\" + family.modFolder + "\\*.xml", [&](const std::string& file) {
            LoadRuleFile(file, load.parser, kRuleOptions, family.root, reader, load.collect && family.collectMod,
                         &checksum);
        });
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Clearing the definitions

void classGalaxy::ClearDataDefinitions() {
    DebugMessage("Clear data definitions.");
    // The load steps pass dataChecksumA on from file to file, so it has to start empty or the
    // digest would still depend on the previous load.
    dataChecksumA.clear();
    dataChecksumB.clear();
    MapViewHooks().ReleasePlanetTextureCache();
    ClearShipDefinitions();
    FreeDefinitionLists();
    // The family readers are optional hooks; one that has not been set is skipped here and in the
    // load steps.
    if (RuleFamilyReaders().clearCustomStarSystems) {
        RuleFamilyReaders().clearCustomStarSystems();
    }
    if (RuleFamilyReaders().clearTerrainPictures) {
        RuleFamilyReaders().clearTerrainPictures();
    }
    // Drops the cached ids along with the technologies they pointed to. -1 stands until
    // LinkTechnologies caches them again.
    specialTechIds.fill(-1);
}

// ---------------------------------------------------------------------------------------------
// The load

namespace {
// Needs load.mode, and must run before FillRegistries, which builds its search patterns from these
// folders.
void PrepareFolders(RulesLoadContext& load) {
    IGameFolders& folders = GameFolders();
    // Both online modes read their data and language files from separate folders, and ship styles
    // from a folder of their own below the user's game folder. The base game, expansion, mod,
    // design and template folders are the same in every mode.
    bool online = load.mode == kDataRankedOnline || load.mode == kDataTournament;
    load.baseGamePath = folders.GetBaseGamePath();
    load.firstExpansionPath = folders.GetFirstExpansionPath();
    load.dataRoot = online ? folders.GetLarkmoorDataFolderRoot() : folders.GetDataFolderRoot();
    load.languageFolder = online ? folders.GetLarkmoorLanguageFolder() : folders.GetLanguageDataFolder();
    load.englishFolder = online ? folders.GetLarkmoorDefaultLanguageFolder() : folders.GetDefaultLanguageDataFolder();
    // Limited to 259 chars. Every mod path of the load is built from this shortened value, not
    // from the folder setting itself.
    load.modFolder = Cut(folders.GetModFolder().c_str(), 259);
    load.userShipDesignFolder = folders.GetShipDesignFolder();
    load.userShipTemplateFolder = folders.GetShipTemplateFolder();
    load.userShipStyleFolder =
        online ? folders.GetUserGameFolder() + "\\Larkmoor\\ShipStyles" : folders.GetUserShipStyleFolder();
    // False when the chosen language is the default one, as the translation pass would then only
    // read the same texts again. Both folders must be set before this comparison.
    load.translate = load.languageFolder != load.englishFolder;
}

void FillRegistries(RulesLoadContext& load) {
    using Root = RulesLoadContext;
    FileRegistry& main = load.mainRegistry;
    // The game's own files are entered under tag 0: base game, then first expansion, then the
    // current data. The load steps later read the tag back to tell a game file from a mod file.
    main.AddFiles(Root::JoinRoot(load.baseGamePath, load.dataRoot) + "*.xml", true, 0);
    main.AddFiles(Root::JoinRoot(load.baseGamePath, load.englishFolder) + "*.xml", true, 0);
    main.AddFiles(Root::JoinRoot(load.firstExpansionPath, load.dataRoot) + "*.xml", true, 0);
    main.AddFiles(Root::JoinRoot(load.firstExpansionPath, load.englishFolder) + "*.xml", true, 0);
    main.AddFiles(load.dataRoot + "*.xml", true, 0);
    // The registry takes the default language folder, never the chosen language. Translated files
    // are not registered; each step opens them by path and lays them over the records already
    // read.
    main.AddFiles(load.englishFolder + "*.xml", true, 0);
    main.AddFiles(load.englishFolder + "TechTrees\\*.xml", true, 0);
    if (load.modsActive) {
        // Mod files get tag 1. A step that receives such a file as its base file passes it on as
        // coming from a mod and leaves out the translation.
        main.AddFiles(load.modFolder + "\\*.xml", true, 1);
        main.AddFiles(load.modFolder + "\\Data\\*.xml", true, 1);
    }
    // Tech trees have a registry of their own because LoadTechTrees walks through all of its
    // files, while the other steps ask for one file by name.
    load.techTreeRegistry.uniquePerType = false;
    load.techTreeRegistry.AddFiles(load.englishFolder + "\\TechTrees\\*.xml", true, 0);
    if (load.modsActive) {
        load.techTreeRegistry.AddFiles(load.modFolder + "\\Data\\TechTrees\\*.xml", true, 1);
    }
}
} // namespace

void classGalaxy::LoadTechnologies(RulesLoadContext& load) {
    // The mod flag is ignored, so technologies from the game and from a mod go through the same
    // reader.
    auto read = [this](pugi::xml_document& document, int32_t) { return ReadTechnologyDocument(this, document); };
    uint32_t tag = 0;
    std::string path = load.FindBaseFile("TechTree", &tag);
    ParseDataFile(path, load.parser, kRuleOptions, read, load.collect, &dataChecksumA, tag == 1);
    // Runs after the base file and before the mod's extra files, so only technologies from the
    // base file are there to be translated.
    if (load.translate && tag == 0) {
        ParseXmlFile(load.languageFolder + "TechTree.xml", load.parser, kRuleOptions,
                     [this](pugi::xml_node root) { return ReadTechnologyTranslation(this, root); });
    }
    if (load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Data\\Techs\\*.xml", [&](const std::string& file) {
            ParseDataFile(file, load.parser, kRuleOptions, read, load.collect, &dataChecksumA, 1);
        });
    }
}

void classGalaxy::LoadTechTrees(RulesLoadContext& load) {
    auto read = [this](pugi::xml_document& document, int32_t) { return ReadTechTreeDocument(this, document); };
    // Walks the files of every tag, game and mod alike. The key of each entry is the tag it was
    // added with, so a key of 1 tells ParseDataFile that the tree comes from a mod.
    for (auto [it, end] = load.techTreeRegistry.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        const std::string path = it->second.path;
        ParseDataFile(path, load.parser, kRuleOptions, read, load.collect, &dataChecksumA, it->first == 1);
        uint32_t tag = 0;
        // The tag tested below is the one the lookup by name returns, which need not be the key of
        // the entry being read. It decides whether this tree gets a translation.
        load.techTreeRegistry.FindPathAnyType(it->second.name, &tag);
        if (load.translate && tag == 0) {
            // Only the file name is kept, so a tree read from "TechTrees\A.xml" in the default
            // language folder is translated by "A.xml" directly in the language folder.
            ParseXmlFile(load.languageFolder + FileNameOf(path), load.parser, kRuleOptions,
                         [this](pugi::xml_node root) { return ReadTechTreeTranslation(this, root); });
        }
    }
    if (load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Techs\\*.xml", [&](const std::string& file) {
            ParseDataFile(file, load.parser, kRuleOptions, read, load.collect, &dataChecksumA, 1);
        });
    }
}

// Runs after all technologies and trees have been read, because a requirement may name a
// technology from a later file. Links made while reading would depend on the file order.
void classGalaxy::LinkTechnologies() {
    for (classTech* tech : techs) {
        tech->ResolveRequirements(this);
    }
    for (CTechTree* tree : techTrees) {
        tree->ResolveRequirements(this);
        // Gives every tree an entry for the "Root" technology, which LoadGameData adds before the
        // first file is read.
        tree->AddEntry(CreateTechTreeEntry("Root", 0, true));
    }
    // Has to stay below both loops: requirements are read as names, and nothing can be resolved
    // from them once they are freed.
    FreePrerequisiteNames();
    // A technology that requires itself through its prerequisites can never be researched.
    for (classTech* tech : techs) {
        // Only reports the loop; the technology stays in the list and the load goes on. If A needs
        // B and B needs A, both are logged, each with the source it was read from.
        if (tech->RequiresTech(tech->id, true)) {
            std::string source = TechSourceOf(tech->internalName);
            DebugError("Technology %s requires itself through its prerequisites (%s)", tech->internalName.c_str(),
                       source.c_str());
        }
    }
    // The default tree is generated from linked technologies and before the definitions are marked
    // read-only, so these calls must keep their order.
    GenerateDefaultTechTree();
    MarkTechTreeDefsReadOnly();
    CacheSpecialTechIds();
}

void classGalaxy::LoadFleetFormationFiles(RulesLoadContext& load) {
    using Root = RulesLoadContext;
    // A registry just for this step, dropped when it returns. LoadFleetFormations receives the
    // file list but no checksum, unlike the steps that digest their files.
    FileRegistry formations;
    formations.AddFiles(Root::JoinRoot(load.baseGamePath, "./Data/") + "\\FleetFormations\\*.fleet", true, 0);
    formations.AddFiles(Root::JoinRoot(load.firstExpansionPath, load.dataRoot) + "\\FleetFormations\\*.fleet", true, 0);
    formations.AddFiles(load.dataRoot + "\\FleetFormations\\*.fleet", true, 0);
    if (load.modsActive) {
        formations.AddFiles(load.modFolder + "\\Data\\FleetFormations\\*.fleet", true, 1);
    }
    LoadFleetFormations(formations);
}

void classGalaxy::LoadCustomPlanets(RulesLoadContext& load) {
    // Custom planets are read by a hook set elsewhere, so this step only finds the files, orders
    // them and feeds the checksum.
    RulesFamilyReaders& readers = RuleFamilyReaders();
    DocumentReader read = [&readers](pugi::xml_document& document, int32_t fromMod) {
        // Without a reader the file is still parsed, so it counts towards the checksum in the same
        // way whether or not the hook is set.
        if (readers.customPlanets) {
            readers.customPlanets(document, fromMod);
        }
        return 0;
    };
    uint32_t tag = 0;
    std::string path = load.FindBaseFile("CustomPlanets", &tag);
    ParseDataFile(path, load.parser, kRuleOptions, read, load.collect, &dataChecksumA, tag == 1);
    // The same rule as for technologies: a base file supplied by a mod keeps its own texts.
    if (load.translate && tag == 0) {
        ParseXmlFile(load.languageFolder + "CustomPlanets.xml", load.parser, kRuleOptions,
                     [&readers](pugi::xml_node root) {
                         if (readers.customPlanetsTranslation) {
                             readers.customPlanetsTranslation(root);
                         }
                         return 0;
                     });
    }
    if (load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Data\\CustomPlanets\\*.xml", [&](const std::string& file) {
            ParseDataFile(file, load.parser, kRuleOptions, read, load.collect, &dataChecksumA, 1);
        });
    }
}

void classGalaxy::CountPlanetPictures(RulesLoadContext& load) {
    // The registry is used only for counting; the file list is gone when the method returns, and
    // planetPictureCount is all that remains.
    FileRegistry pictures;
    pictures.AddFiles(load.baseGamePath + "\\Gfx\\Planets\\C0*.png", true, 0);
    pictures.AddFiles(load.firstExpansionPath + "\\Gfx\\Planets\\C0*.png", true, 0);
    pictures.AddFiles("Gfx\\Planets\\C0*.png", true, 0);
    if (load.modsActive) {
        // The mod's pictures are entered under tag 0 like the others, unlike mod rule files, which
        // get 1. They count only in a load with active mods.
        pictures.AddFiles(load.modFolder + "\\Gfx\\Planets\\C0*.png", true, 0);
    }
    planetPictureCount = static_cast<int32_t>(pictures.CountOfType(FileRegistry::kAllTypes));
}

void classGalaxy::LoadTerrainData(RulesLoadContext& load) {
    RulesFamilyReaders& readers = RuleFamilyReaders();
    DocumentReader read = [&readers](pugi::xml_document& document, int32_t fromMod) {
        if (readers.terrainColorSchemes) {
            readers.terrainColorSchemes(document, fromMod);
        }
        return 0;
    };
    uint32_t tag = 0;
    std::string path = load.FindBaseFile("TerrainColorSchemes", &tag);
    // Neither collected nor given a checksum, here or for the mod's files below, so a change to
    // the terrain colours cannot alter the data digest.
    ParseDataFile(path, load.parser, kRuleOptions, read, false, nullptr, tag == 1);
    if (load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Data\\TerrainColorSchemes\\*.xml", [&](const std::string& file) {
            ParseDataFile(file, load.parser, kRuleOptions, read, false, nullptr, 1);
        });
    }
    // One hook takes all the folders, so it is tested once. The current game folder is handed over
    // first and the mod's last.
    if (readers.terrainPictureFolder) {
        readers.terrainPictureFolder("gfx/Terrain");
        readers.terrainPictureFolder(load.baseGamePath + "/gfx/Terrain");
        readers.terrainPictureFolder(load.firstExpansionPath + "/gfx/Terrain");
        if (load.modsActive) {
            readers.terrainPictureFolder(load.modFolder + "/gfx/Terrain");
        }
    }
}

void classGalaxy::LoadAbilityBonuses(RulesLoadContext& load) {
    // The choices are passed on as arguments: an empty translation path when the default language
    // is in use, and a null checksum when this load collects nothing.
    LoadAbilityOptionTable(load.englishFolder + "AbilityBonuses.xml",
                           load.translate ? load.languageFolder + "AbilityBonuses.xml" : std::string(), load.modsActive,
                           load.collect ? &dataChecksumA : nullptr);
}

// Reads the families one after another through ReadRecordFamily. Each translation function finds a
// record by its InternalName, leaves unknown names alone and replaces only the texts that are
// given, so a partial translation file is enough. Steps that link records to one another stand
// after the families they need.
void classGalaxy::LoadRecordFamilies(RulesLoadContext& load) {
    // Anomaly types.
    ReadRecordFamily(load, dataChecksumA,
                     {"Anomalies", [this](CPropertyBucket& record) { RegisterAnomalyType(record); },
                      [this](CPropertyBucket& record) {
                          // A translation never creates a type: a name that the base file did not
                          // register is passed over.
                          AnomalyType* type = FindAnomalyTypeByName(record.GetValue("InternalName"));
                          if (type == nullptr) {
                              return;
                          }
                          if (HasText(record.GetValue("Title"))) {
                              type->SetTitle(record.GetValue("Title"));
                          }
                          if (HasText(record.GetValue("Description"))) {
                              type->SetDescription(record.GetValue("Description"));
                          }
                      },
                      "Anomalies", true, true});
    // Random events; a mod's events are never digested.
    ReadRecordFamily(load, dataChecksumA,
                     {"Events", [this](CPropertyBucket& record) { RegisterRandomEvent(record); },
                      [this](CPropertyBucket& record) {
                          classRandomEvent* event = FindRandomEvent(record.GetValue("InternalName"));
                          if (event == nullptr) {
                              return;
                          }
                          // Each text is tested by itself, so an event with only its title
                          // translated keeps the description and options of the base file.
                          if (HasText(record.GetValue("Title"))) {
                              event->title = record.GetValue("Title");
                          }
                          if (HasText(record.GetValue("Description"))) {
                              event->SetDescription(record.GetValue("Description"));
                          }
                          if (HasText(record.GetValue("GoodOption"))) {
                              event->SetGoodOption(record.GetValue("GoodOption"));
                          }
                          if (HasText(record.GetValue("NeutralOption"))) {
                              event->SetNeutralOption(record.GetValue("NeutralOption"));
                          }
                          if (HasText(record.GetValue("EvilOption"))) {
                              event->SetEvilOption(record.GetValue("EvilOption"));
                          }
                      },
                      "Events", true, false});
    // Davudi Vizuzid issues.
    ReadRecordFamily(load, dataChecksumA,
                     {"DVIssues", [this](CPropertyBucket& record) { RegisterDVIssue(record); },
                      [this](CPropertyBucket& record) {
                          classDVIssue* issue = FindDVIssueByName(record.GetValue("InternalName"));
                          if (issue == nullptr) {
                              return;
                          }
                          if (HasText(record.GetValue("Question"))) {
                              issue->SetQuestion(record.GetValue("Question"));
                          }
                          if (HasText(record.GetValue("SubQuestion"))) {
                              CopyTextField(issue->subQuestion, record.GetValue("SubQuestion"));
                          }
                          // Seven option keys are looked at; a seventh has no slot.
                          for (int32_t i = 0; i < 7; ++i) {
                              // Keys count from 1 and slots from 0, so "Option01" goes to slot 0
                              // and "Option06" to slot 5.
                              std::string key = (i + 1 < 10 ? "Option0" : "Option") + std::to_string(i + 1);
                              if (HasText(record.GetValue(key))) {
                                  issue->SetOption(i, record.GetValue(key));
                              }
                          }
                      },
                      "DVIssues", true, true});
    // Resource types (no mod folder).
    ReadRecordFamily(load, dataChecksumA,
                     {"ResourceTypes", [this](CPropertyBucket& record) { RegisterResourceType(record); },
                      [this](CPropertyBucket& record) {
                          classResourceType* type = FindResourceTypeByName(record.GetValue("InternalName"));
                          if (type == nullptr) {
                              return;
                          }
                          if (HasText(record.GetValue("Title"))) {
                              type->title = record.GetValue("Title");
                          }
                          if (HasText(record.GetValue("Description"))) {
                              type->description = record.GetValue("Description");
                          }
                      },
                      nullptr, true, true});
    // Invasion tactics.
    ReadRecordFamily(load, dataChecksumA,
                     {"InvTactics", [this](CPropertyBucket& record) { RegisterInvasionTactic(record); },
                      [this](CPropertyBucket& record) {
                          classInvasionTactic* tactic = FindInvasionTactic(record.GetValue("InternalName"));
                          if (tactic == nullptr) {
                              return;
                          }
                          if (HasText(record.GetValue("DisplayName"))) {
                              tactic->displayName = record.GetValue("DisplayName");
                          }
                          if (HasText(record.GetValue("Description"))) {
                              tactic->SetDescription(record.GetValue("Description"));
                          }
                      },
                      "Invasions", true, true});
    // Political parties.
    ReadRecordFamily(load, dataChecksumA,
                     {"PoliticalParties", [this](CPropertyBucket& record) { RegisterPoliticalParty(record); },
                      [this](CPropertyBucket& record) {
                          classPoliticalPartyType* party = FindPoliticalPartyByName(record.GetValue("InternalName"));
                          if (party == nullptr) {
                              return;
                          }
                          if (HasText(record.GetValue("DisplayName"))) {
                              CopyTextField(party->displayName, record.GetValue("DisplayName"));
                          }
                          if (HasText(record.GetValue("Description"))) {
                              party->SetDescription(record.GetValue("Description"));
                          }
                      },
                      "PoliticalParties", true, true});
    LinkShipStyleTemplates();
    // Waits until the base and mod parties are all registered, since a party may name an opponent
    // that is read after it.
    LinkOpposingParties();
    // Star types: the base file is never digested, and has no translation.
    ReadRecordFamily(load, dataChecksumA,
                     {"StarTypes", [this](CPropertyBucket& record) { RegisterStarType(record); }, nullptr, "StarTypes",
                      false, true});
    // Starbase modules, then their references to technologies and to other modules.
    ReadRecordFamily(load, dataChecksumA,
                     {"StarbaseModules", [this](CPropertyBucket& record) { RegisterStarbaseModule(record); },
                      [this](CPropertyBucket& record) {
                          classStarbaseModule* module = FindStarbaseModuleByName(record.GetValue("InternalName"));
                          if (module == nullptr) {
                              return;
                          }
                          if (HasText(record.GetValue("Name"))) {
                              // Name and description are cut to 99 and 999 chars, so a longer
                              // translation loses its end.
                              module->szName = Cut(record.GetValue("Name"), 99);
                          }
                          if (HasText(record.GetValue("Description"))) {
                              module->szDescription = Cut(record.GetValue("Description"), 999);
                          }
                      },
                      "StarbaseModules", true, true});
    // A module can refer to one that comes later or from a mod, so the references are kept pending
    // until the whole family is in. The technologies were loaded well before.
    ResolvePendingStarbaseReferences(*this);
    // Star names are read only by the first load of a run. Later mode changes skip the file, even
    // when all other definitions are rebuilt.
    if (load.oldMode == kDataNothingLoaded) {
        ReadStarNames((load.languageFolder + "stars.txt").c_str());
    }
    // Mining base modules.
    ReadRecordFamily(
        load, dataChecksumA,
        {"AsteroidFieldMiningBaseModules", [this](CPropertyBucket& record) { RegisterMiningModule(record); },
         [this](CPropertyBucket& record) {
             CAsteroidFieldMiningBaseModule* module = FindMiningModuleByName(record.GetValue("InternalName"));
             if (module != nullptr && HasText(record.GetValue("DisplayName"))) {
                 module->SetDisplayName(record.GetValue("DisplayName"));
             }
         },
         "AsteroidFieldMiningBaseModules", true, true});
}

// Brings the definitions in line with mode, or returns early when those in memory will do. A full
// load sets up the context, clears the old definitions, and then runs the steps in order of
// dependence. The result is 0 on every path; problems with the data show in invalidDataFlag
// instead.
int32_t classGalaxy::LoadGameData(int32_t mode) {
    IGameFolders& folders = GameFolders();
    int32_t old = loadedDataType;

    // Switching between the two online modes, or between a normal game and a mission, keeps
    // the definitions; entering a tournament from a ranked game checks the tournament files.
    bool keepsDefinitions = (old == kDataRankedOnline && mode == kDataTournament) ||
                            (old == kDataTournament && mode == kDataRankedOnline) ||
                            (old == kDataNormal && mode == kDataMission) ||
                            (old == kDataMission && mode == kDataNormal);
    // Stands above the early return because this very switch usually ends there, and the
    // tournament files would otherwise go unchecked.
    if (old == kDataRankedOnline && mode == kDataTournament) {
        CheckTournamentData(this, true);
    }
    // g_reloadDefinitions overrides both reasons to stop, so setting it forces a full load even
    // for the mode already loaded.
    if ((mode == old || keepsDefinitions) && !g_reloadDefinitions) {
        return 0;
    }

    bool modsEnabled = folders.ModsEnabled();
    // Set only when leaving a normal game with mods enabled for an online mode, where the mods no
    // longer apply. Every other full load sets it to false.
    g_reloadTexts = old == kDataNormal && modsEnabled && (mode == kDataRankedOnline || mode == kDataTournament);
    RulesLoadContext load;
    load.mode = mode;
    load.oldMode = old;
    load.collect = mode == kDataRankedOnline || mode == kDataTournament;
    // Mods apply to normal games only, so a mission or online load ignores them even when they are
    // enabled. As collect asks for an online mode, the two are never both set in one load.
    load.modsActive = modsEnabled && mode == kDataNormal;
    modsActive = load.modsActive ? 1 : 0;
    // Reset for each load, so the test at the end sees only what this load reported.
    invalidDataLatch = 0;

    PrepareFolders(load);
    CopyTextField(modFolder, load.modFolder);

    // Emptied first so that a load without mods does not keep the name and description of the last
    // mod.
    modName.clear();
    modDescription.clear();
    if (load.modsActive) {
        ReadModDescription(&modDescription, load.modFolder, &modName);
    }
    // Covers both a load without mods and a mod whose description gives no name.
    if (modName.empty()) {
        modName = GameString("OptionsModsWnd", "DefaultModName");
    }

    FillRegistries(load);
    // Must precede every load step, as it frees the lists they fill and empties the checksums.
    ClearDataDefinitions();
    ClearTechSources();
    // Added right after the clearing, so the technology exists before any file is read and before
    // LinkTechnologies gives each tree its root entry.
    FindOrAddTech("Root");

    LoadTechnologies(load);
    LoadTechTrees(load);
    // Needs the results of both calls above. The component, hull and design steps follow once the
    // technologies are linked.
    LinkTechnologies();
    LoadShipComponents(load);
    LoadShipHulls(load);
    LoadPlayerShipDesigns(load);
    LoadShipTemplates(load);
    LoadShipStyles(load);
    LoadFleetFormationFiles(load);
    LinkComponentTechRequirements();
    LoadCustomPlanets(load);
    CountPlanetPictures(load);
    LoadRaces(load);
    LoadPlanetImprovements(load);
    if (old == kDataNothingLoaded) {
        LoadTerrainData(load);
    }
    LoadAbilityBonuses(load);
    LoadPlanetDescriptions(load);
    // The player's configuration files that no design matches are logged and kept.
    LoadShipConfigurations(load);
    LoadRecordFamilies(load);

    // Set only when the steps are done; until then it still holds the old mode, which the steps
    // get as load.oldMode.
    loadedDataType = mode;
    missionName = mode == kDataMission ? folders.GetMissionName() : std::string();
    // The verdict needs the finished digest, so a step that adds to the checksum belongs above
    // this point.
    if (load.collect) {
        ChecksumVerdict(this, mode);
    }
    g_reloadDefinitions = false;
    // The latch belongs to one load, while the flag is only ever raised here. A later load without
    // problems therefore does not lower it.
    if (invalidDataLatch) {
        invalidDataFlag = 1;
    }
    return 0;
}
