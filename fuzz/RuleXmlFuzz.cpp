// The XML rule readers above the record layer, one per input (its last byte picks which): component,
// ship definition and template files and their texts, ship styles, the tech-tree parser and the
// technology trees, race configurations, their texts and custom races, custom star systems and their
// names, hints, topics, planet descriptions and the improvement database with its text overrides.
// Each input is read into a model reset before it, so one input's records never meet another's.
#include "FuzzSupport.h"

#include "Galaxy/Galaxy.h"
#include "Model/ModelReset.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/ComponentDef.h"
#include "Rules/CustomStarSystems.h"
#include "Rules/FlavorTexts.h"
#include "Rules/RaceConfig.h"
#include "Rules/ShipStyle.h"
#include "Rules/TechParser.h"
#include "Rules/TechTree.h"
#include "Rules/Topics.h"

#include "Foundation/XmlParse.h"

#include <pugixml.hpp>

#include <string>

namespace {
classGalaxy& RuleGalaxy() {
    static classGalaxy* galaxy = [] {
        ResetModelState();
        auto* made = new classGalaxy;
        SetGalaxy(made);
        return made;
    }();
    return *galaxy;
}

constexpr uint32_t kRuleReaders = 18;

void ReadRuleDocument(classGalaxy& galaxy, pugi::xml_document& document, uint32_t reader, bool fromMod) {
    const pugi::xml_node root = document.document_element();
    switch (reader) {
    case 0:
        ReadComponentFile(root, fromMod);
        break;
    case 1:
        ReadShipDefinitionFile(root, fromMod);
        break;
    case 2:
        ReadShipTemplateFile(root, fromMod);
        break;
    case 3:
        ReadComponentTextsFile(root, fromMod);
        break;
    case 4:
        ReadShipStyleFile(document);
        break;
    case 5:
        ReadTechnologyDocument(&galaxy, document);
        break;
    case 6:
        ReadTechTreeDocument(&galaxy, document);
        break;
    case 7:
        ReadRaceConfigFile(root, fromMod);
        break;
    case 8:
        ReadRaceTextsFile(root);
        break;
    case 9:
        ReadCustomRaceFile(root, fromMod ? 2 : -1);
        break;
    case 10:
        AddCustomStarSystems(root);
        break;
    case 11:
        OverrideCustomStarSystemNames(root);
        break;
    case 12:
        ReadCustomPlanetsTranslation(root);
        break;
    case 13:
        ReadHintsDocument(document);
        break;
    case 14: {
        TopicList topics;
        LoadTopics(topics, document, fromMod ? 1 : 0);
        break;
    }
    case 15:
        ReadPlanetDescriptions(root);
        break;
    case 16: {
        CPlanetImpDatabase database;
        database.LoadFromNode(document, false);
        database.ApplyTextOverrides(document);
        break;
    }
    default: {
        // A technology file, then the tree file that names its technologies.
        ReadTechnologyDocument(&galaxy, document);
        ReadTechTreeDocument(&galaxy, document);
        break;
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    classGalaxy& galaxy = RuleGalaxy();
    fuzz::Input input(data, size);
    const uint32_t reader = input.Number<uint8_t>() % kRuleReaders;
    const bool fromMod = input.Flag();
    const std::string text = input.Rest();
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), XmlParseOption::RuleFiles)) {
        return 0;
    }
    ReadRuleDocument(galaxy, document, reader, fromMod);
    galaxy.ClearDataDefinitions();
    ResetModelState();
    return 0;
}
