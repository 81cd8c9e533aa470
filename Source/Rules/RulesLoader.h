// The rules data loader's shared pieces: the flags the shell and the saved-game reader set, the
// per-load context that every loading step works with, the fleet formation files found, and the
// readers of families whose records belong to other parts of the game (planet surfaces, terrain
// graphics, custom star systems), which those parts install.
//
// The load itself is classGalaxy::LoadGameData. Its steps run in this order: technologies, tech
// trees, the technology links, [ship components, ship hulls, player ship designs, ship
// templates, ship styles], fleet formations, custom planets, planet pictures, [races], planet
// improvements, terrain data (first load only), ability bonuses, planet descriptions, [ship
// configurations], then the record families: anomalies, random events, Davudi Vizuzid issues,
// resource types, invasion tactics, political parties, [ship style template links], star types,
// starbase modules, star names (first load only), mining base modules. The steps in brackets are
// the ship and race families; each is one call between its neighbours in LoadGameData.
#pragma once

#include "Foundation/FileRegistry.h"
#include "Rules/CustomStarSystems.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class classGalaxy;

// Set by the saved-game reader when a game carries its own rules: the next load runs whatever
// was loaded before.
extern bool g_reloadDefinitions;
// Set by a load that leaves a normal game with mods for an online mode: the game start reads the
// flavour texts and conversations again without the mod, then clears it.
extern bool g_reloadTexts;

// The data modes of a load.
enum RulesDataMode : int32_t {
    kDataNormal = 0,
    kDataRankedOnline = 1,
    kDataTournament = 3,
    kDataMission = 4,
    kDataNothingLoaded = 5,
};

// What every step of one load works with.
struct RulesLoadContext {
    int32_t mode = kDataNormal;
    int32_t oldMode = kDataNothingLoaded;
    bool collect = false;   // the online modes digest the rule files
    bool translate = false; // the language folder is not the English folder
    bool modsActive = false;

    std::string baseGamePath;
    std::string firstExpansionPath;
    std::string dataRoot;
    std::string languageFolder;
    std::string englishFolder;
    std::string modFolder;
    std::string userShipDesignFolder;
    std::string userShipTemplateFolder;
    std::string userShipStyleFolder;

    // One parser for every rule file of the load.
    pugi::xml_document parser;
    // Base files under tag 0 (the folder added last wins), mod files under tag 1.
    FileRegistry mainRegistry;
    // Tech tree files; names are unique across the tags.
    FileRegistry techTreeRegistry;

    // The path of a family's base file and the tag it was found under (empty path, tag 0, when
    // no folder has it).
    std::string FindBaseFile(const char* family, uint32_t* tag) const;
    // A data folder below a root: "<root>\<folder>" with a leading "./" of the folder dropped.
    static std::string JoinRoot(const std::string& root, const std::string& folder);
};

// Readers of families whose definitions live elsewhere in the game. Each part installs its
// reader at start-up; a reader not installed leaves its family unread.
struct RulesFamilyReaders {
    // "PlanetDescriptions" documents (from-mod flag).
    std::function<void(pugi::xml_document& document, int32_t fromMod)> planetDescriptions;
    // A folder of 8-bit height maps for the surface generator.
    std::function<void(const std::string& folder)> heightMapFolder;
    // "TerrainColorSchemes" documents (from-mod flag).
    std::function<void(pugi::xml_document& document, int32_t fromMod)> terrainColorSchemes;
    // A folder of terrain pictures, and the release of the pictures loaded from them when the
    // definitions are cleared.
    std::function<void(const std::string& folder)> terrainPictureFolder;
    std::function<void()> clearTerrainPictures;
    // "CustomPlanets" documents (from-mod flag), their translation, and the clear of what they built:
    // the custom star systems' registry unless a test installs its own.
    std::function<void(pugi::xml_document& document, int32_t fromMod)> customPlanets = ReadCustomPlanetsDocument;
    std::function<void(pugi::xml_node document)> customPlanetsTranslation = ReadCustomPlanetsTranslation;
    std::function<void()> clearCustomStarSystems = ClearCustomStarSystems;
};
RulesFamilyReaders& RuleFamilyReaders();

// The fleet formation files ("*.fleet") the last load found, in registry order; the fleet
// formation code reads its formations from them.
const std::vector<FileRegistry::Entry>& FleetFormationFiles();
// Keeps a copy of the registry's entries as the list of fleet formation files.
void LoadFleetFormations(const FileRegistry& registry);

// Every file a mask finds, in the order a file registry lists them.
void ForEachRuleFile(const std::string& mask, const std::function<void(const std::string& path)>& visit);

// Forgets the family readers, the fleet formation files and the reload flags (the model reset).
void ResetRulesLoader();

// Resolves the starbase modules' pending technology and module references and empties both lists.
void ResolvePendingStarbaseReferences(classGalaxy& galaxy);
