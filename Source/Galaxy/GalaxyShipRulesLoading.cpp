// The rules loader's steps for the ship and race families: components, hulls and predefined
// designs, the player's designs, templates, styles, races and custom races, the ship
// configurations, and the styles' computer-player template links.
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Rules/ComponentDef.h"
#include "Rules/RaceConfig.h"
#include "Rules/RuleFiles.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipStyle.h"

#include <functional>
#include <string>

namespace {

// Reads the rule files of components, hulls, designs, templates, styles and races, and finishes by
// linking styles to their templates. Components and hulls share one helper that takes the base
// file, then its translation, then the mod folder, and feeds the galaxy's data checksum. Folder
// reads go through ReadFolder, which leaves that checksum untouched. Within a step, the player's
// own files are read after the game's and the mod's.
constexpr uint32_t kShipRuleOptions = XmlParseOption::RuleFiles;

// Wraps a plain reader function in the form the parser calls, turning the integer mod flag into a
// bool. The function pointer is captured by value, so the wrapper stays usable after this call
// returns.
DocumentReader AsDocumentReader(int32_t (*reader)(pugi::xml_node, bool)) {
    return [reader](pugi::xml_document& document, int32_t fromMod) { return reader(document, fromMod != 0); };
}

// Fixes the second argument, so that the function fits a parser call that passes only the root
// node.
int32_t ReadComponentTexts(pugi::xml_node root) {
    return ReadComponentTextsFile(root, false);
}

// A base file of the component reader, its translation and the files of a mod folder.
void ReadComponentFamily(RulesLoadContext& load, std::string& checksum, const char* family, const char* modFolder,
                         const DocumentReader& modReader) {
    // FindBaseFile reports through the tag which kind of file it found: 1 makes the file count as
    // mod data, and only 0 allows the translation below.
    uint32_t tag = 0;
    std::string path = load.FindBaseFile(family, &tag);
    ParseDataFile(path, load.parser, kShipRuleOptions, AsDocumentReader(ReadComponentFile), load.collect, &checksum,
                  tag == 1);
    if (load.translate && tag == 0) {
        // The translation comes after the base file, so the components whose texts it supplies
        // have already been read. It does not enter the checksum.
        ParseXmlFile(load.languageFolder + family + ".xml", load.parser, kShipRuleOptions, ReadComponentTexts);
    }
    if (load.modsActive) {
        ForEachRuleFile(load.modFolder + "\\Data\\" + modFolder + "\\*.xml", [&](const std::string& file) {
            // Mod files do enter the checksum, so a different set of mod rules can change its
            // value.
            ParseDataFile(file, load.parser, kShipRuleOptions, modReader, load.collect, &checksum, 1);
        });
    }
}

// Every file of a mask read without a digest.
void ReadFolder(RulesLoadContext& load, const std::string& mask, const DocumentReader& reader, int32_t fromMod) {
    ForEachRuleFile(mask, [&](const std::string& file) {
        ParseDataFile(file, load.parser, kShipRuleOptions, reader, false, nullptr, fromMod);
    });
}

} // namespace

void classGalaxy::LoadShipComponents(RulesLoadContext& load) {
    // Both families add to dataChecksumA, and only the reader for the mod folder differs: here it
    // is the component reader again, for hulls it is the ship definition reader.
    ReadComponentFamily(load, dataChecksumA, "XR2Types", "ShipComponents", AsDocumentReader(ReadComponentFile));
}

void classGalaxy::LoadShipHulls(RulesLoadContext& load) {
    ReadComponentFamily(load, dataChecksumA, "XR2Ships", "ShipDefs", AsDocumentReader(ReadShipDefinitionFile));
}

void classGalaxy::LoadPlayerShipDesigns(RulesLoadContext& load) {
    // The player's designs use the same reader as mod hulls but are read with the mod flag at 0
    // and without a digest, so they do not affect the data checksum.
    ReadFolder(load, load.userShipDesignFolder + "\\*.xml", AsDocumentReader(ReadShipDefinitionFile), 0);
}

void classGalaxy::LoadShipTemplates(RulesLoadContext& load) {
    DocumentReader read = AsDocumentReader(ReadShipTemplateFile);
    // Each folder is read directly, without a registry to sort out duplicates, so a file name
    // present in several folders is read once from each.
    ReadFolder(load, RulesLoadContext::JoinRoot(load.firstExpansionPath, "./Data/ShipTemplates/") + "*.xml", read, 0);
    ReadFolder(load, "./Data/ShipTemplates/*.xml", read, 0);
    if (load.modsActive) {
        ReadFolder(load, load.modFolder + "\\Data\\ShipTemplates\\*.xml", read, 1);
    }
    ReadFolder(load, load.userShipTemplateFolder + "\\*.xml", read, 0);
}

void classGalaxy::LoadShipStyles(RulesLoadContext& load) {
    DocumentReader read = [](pugi::xml_document& document, int32_t) { return ReadShipStyleFile(document); };
    // The three game folders are gathered in one registry before anything is parsed, and the files
    // are then read from its entries. Mod and player styles bypass the registry and follow
    // afterwards.
    FileRegistry styles;
    styles.AddFiles(RulesLoadContext::JoinRoot(load.baseGamePath, load.englishFolder) + "\\ShipStyles\\*.xml", true, 0);
    styles.AddFiles(RulesLoadContext::JoinRoot(load.firstExpansionPath, load.englishFolder) + "\\ShipStyles\\*.xml",
                    true, 0);
    styles.AddFiles(load.englishFolder + "\\ShipStyles\\*.xml", true, 0);
    for (auto [it, end] = styles.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        ParseDataFile(it->second.path, load.parser, kShipRuleOptions, read, false, nullptr, 0);
    }
    if (load.modsActive) {
        ReadFolder(load, load.modFolder + "\\Data\\ShipStyles\\*.xml", read, 1);
    }
    ReadFolder(load, load.userShipStyleFolder + "\\*.xml", read, 0);
}

void classGalaxy::LoadRaces(RulesLoadContext& load) {
    // Cleared first, so that loading again does not add to the races of an earlier load.
    ClearRaceConfigs();
    uint32_t tag = 0;
    std::string path = load.FindBaseFile("RaceConfig", &tag);
    ParseDataFile(path, load.parser, kShipRuleOptions, AsDocumentReader(ReadRaceConfigFile), load.collect,
                  &dataChecksumA, tag == 1);
    if (load.translate && tag == 0) {
        ParseXmlFile(load.languageFolder + "RaceConfig.xml", load.parser, kShipRuleOptions, ReadRaceTextsFile);
    }
    // The defaults are saved after the translation and before any custom race is read, so custom
    // races are not part of them. A result other than 0 is logged, and loading goes on.
    if (SaveDefaultRaceConfigs() != 0) {
        DebugError("No race configurations were read.");
    }
    // Custom races of older versions are brought up to date first (their old files go to the
    // Backup folder), then every custom race is offered.
    std::string pattern = GameFolders().GetCustomRaceFilePath("*");
    UpgradeCustomRaceFiles(pattern.c_str());
    ReadFolder(
        load, pattern, [](pugi::xml_document& document, int32_t) { return ReadCustomRaceFile(document, -1); }, 0);
}

void classGalaxy::LoadShipConfigurations(RulesLoadContext& load) {
    RegisterShipConfigurations(load.userShipDesignFolder, load.modsActive, load.modFolder);
}

void classGalaxy::LinkShipStyleTemplates() {
    for (CShipStyle* style : shipStyles) {
        // Needs the templates and the styles to be loaded already, since it only resolves links
        // between them.
        style->ResolveTemplates();
    }
}
