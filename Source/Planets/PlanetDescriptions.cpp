// Planet descriptions, height-map lists, texture pickers and district bonus icon names.
#include "Planets/PlanetDescriptions.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Turns the planet-description XML and the height-map folders into shared tables, and picks a
// planet's terrain from them. ReadPlanetDescriptions fills a record through a tree walker and
// files it by name and once for each class of its range. ScanHeightMaps sorts file names into nine
// lists by name pattern, and PickDefaultTerrain draws from those lists and derives the texture
// name. All of it works on the one table set behind PlanetRules, so the scan has to run before a
// picker can find anything, and ResetPlanetRules drops everything at once.
struct SetInfo {
    const char* pattern;
    const char* kindName;
};
// In the order of HeightMapSet.
constexpr SetInfo kSets[kHeightMapSetCount] = {
    {"\\PlanetBarren_*.raw", "barren"},
    {"\\PlanetHighGravity_*.raw", "heavy gravity"},
    {"\\PlanetToxic_*.raw", "toxic"},
    {"\\PlanetOceanic_*.raw", "oceanic"},
    {"\\PlanetRadioactive_*.raw", "radioactive"},
    {"\\PlanetQualPoor_*.raw", "poor"},
    {"\\PlanetQualMed_*.raw", "medium"},
    {"\\PlanetQualGood_*.raw", "good"},
    {"\\PlanetQualGreat_*.raw", "great"},
};

// Descriptions read the two values of a range from a copy of the text cut to 30 characters.
constexpr size_t kRangeTextLength = 30;

// Cuts at the first comma: "3,7" gives "3" and "7". Without a comma the whole text is the first
// value and the second is empty, which atoi and atof then read as 0.
void SplitRange(const char* text, std::string& first, std::string& second) {
    std::string copy(text, std::min(std::strlen(text), kRangeTextLength));
    const size_t comma = copy.find(',');
    first = copy.substr(0, comma);
    second = comma == std::string::npos ? std::string() : copy.substr(comma + 1);
}

// traverse() calls for_each for the nodes below the description element at any depth, so a known
// tag counts even when nested. The record is held by reference and must outlive the walk.
class CPlanetDescriptionXMLParser : public pugi::xml_tree_walker {
public:
    explicit CPlanetDescriptionXMLParser(PlanetDescription& record) : m_record(record) {}

    bool for_each(pugi::xml_node& child) override {
        pugi::xml_node first = child.first_child();
        // Passes over text nodes and elements without text. An element holding other elements has
        // a first child with an empty value, so it is skipped here while its children are still
        // visited.
        if (child.type() != pugi::node_element || !first || *first.value() == '\0') {
            // Returning true keeps the walk going; false would end it for the whole description.
            return true;
        }
        const std::string name = child.name();
        const char* value = first.value();
        std::string a;
        std::string b;
        if (name == "Name") {
            m_record.name = value;
        } else if (name == "ClassRange") {
            SplitRange(value, a, b);
            // A range without a comma, such as "5", gives low 5 and high 0, which covers no class
            // in ReadDescription.
            m_record.classLow = std::atoi(a.c_str());
            m_record.classHigh = std::atoi(b.c_str());
        } else if (name == "UsableElevationRange") {
            SplitRange(value, a, b);
            m_record.usableElevationLow = static_cast<float>(std::atof(a.c_str()));
            m_record.usableElevationHigh = static_cast<float>(std::atof(b.c_str()));
        } else if (name == "EnhancementPotential") {
            // Whole percent to fraction: "25" becomes 0.25. atoi drops decimals, so "12.5" becomes
            // 0.12.
            m_record.enhancementPotential = static_cast<float>(std::atoi(value) / 100.0);
        } else if (name == "ColorScheme") {
            m_record.colorSchemeName = value;
        } else if (name == "Reserved") {
            m_record.reserved = std::atoi(value);
        }
        return true;
    }

private:
    PlanetDescription& m_record;
};

void ReadDescription(pugi::xml_node element) {
    // The mere presence of the attribute skips the description, whatever its value.
    if (element.attribute("NoParse")) {
        return;
    }
    PlanetRuleTables& tables = PlanetRules();
    PlanetDescription record;
    // The fallback number counts class entries, not descriptions: after one description covering
    // classes 2 to 4 the next unnamed one is "Description 3". A Name element overwrites it during
    // the walk.
    FormatString(record.name, "Description %d", static_cast<int32_t>(tables.descriptionsByClass.size()));
    CPlanetDescriptionXMLParser parser(record);
    element.traverse(parser);
    // Stored before the clamp, so the copy by name keeps the range as written. A later description
    // of the same name replaces this copy, but the class entries of both remain.
    tables.descriptionsByName[record.name] = record;
    // Both ends are clamped on their own: 30 to 50 becomes 30 to 36, and 38 to 50 becomes class 36
    // alone.
    record.classHigh = std::clamp(record.classHigh, 0, kMaxPlanetClass);
    record.classLow = std::clamp(record.classLow, 0, kMaxPlanetClass);
    // One copy for each class, so 3 to 5 adds three entries. A low end above the high end adds
    // none.
    for (int32_t c = record.classLow; c <= record.classHigh; ++c) {
        tables.descriptionsByClass.emplace(c, record);
    }
}

void AddRawFiles(FileRegistry& registry, const std::string& folder) {
    for (const std::string& name : os::ListFolder(folder, "*.raw", os::ListKind::Files)) {
        registry.AddFile(folder + "/" + name, true, 0);
    }
    for (const std::string& sub : os::ListFolder(folder, "*", os::ListKind::Folders)) {
        AddRawFiles(registry, folder + "/" + sub);
    }
}
} // namespace

PlanetRuleTables& PlanetRules() {
    // Built on the first call, so it does not depend on the initialisation order of other globals.
    static PlanetRuleTables tables;
    return tables;
}

FileRegistry& HeightMapRegistry() {
    static FileRegistry registry = [] {
        FileRegistry r;
        r.dropExtension = false;
        return r;
    }();
    return registry;
}

void ResetPlanetRules() {
    // Frees the descriptions too, so pointers from FindPlanetDescription are invalid afterwards.
    // The folder name is emptied as well and set again by the next ScanHeightMaps.
    PlanetRules() = PlanetRuleTables();
    HeightMapRegistry().Clear();
}

int32_t ReadPlanetDescriptions(pugi::xml_node root) {
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node element : root.child("PlanetDescriptions").children("PlanetDescription")) {
        elements.push_back(element);
    }
    for (pugi::xml_node element : elements) {
        if (element.type() == pugi::node_element) {
            ReadDescription(element);
        }
    }
    InitDistrictBonusImages();
    return 0;
}

void ScanHeightMaps(const std::string& folder, bool reset) {
    PlanetRuleTables& tables = PlanetRules();
    if (tables.heightMapFolder.empty()) {
        tables.heightMapFolder = GameFolders().GetDataFolderRoot() + "HeightMaps/";
    }
    FileRegistry& registry = HeightMapRegistry();
    // Without reset the new names are appended, so scanning the same folder twice lists its files
    // twice.
    if (reset) {
        registry.Clear();
        for (std::vector<std::string>& list : tables.heightMaps) {
            list.clear();
        }
    }
    AddRawFiles(registry, folder);
    for (int32_t set = 0; set < kHeightMapSetCount; ++set) {
        // The patterns bring their own leading separator, so the folder is passed without a
        // trailing one.
        for (const std::string& name : os::FindFiles(folder + kSets[set].pattern, os::ListKind::Files)) {
            tables.heightMaps[static_cast<size_t>(set)].push_back(name);
        }
    }
}

void InitDistrictBonusImages() {
    static constexpr const char* kNames[] = {
        "DistrictBonus_Artifacts.png",      "DistrictBonus_FertileSoil.png",  "DistrictBonus_MineralDeposits.png",
        "DistrictBonus_MysticSpring.png",   "DistrictBonus_Ruins.png",        "DistrictBonus_ForerunnerArtifacts.png",
        "DistrictBonus_SplendidSoil.png",   "DistrictBonus_RareElements.png", "DistrictBonus_ForerunnerLibrary.png",
        "DistrictBonus_ForerunnerMine.png",
    };
    // Codes start at 1 while the array starts at 0, hence the code - 1.
    for (int32_t code = 1; code <= 10; ++code) {
        PlanetRules().districtBonusImages[code] = kNames[code - 1];
    }
}

const PlanetDescription* FindPlanetDescription(const std::string& name) {
    const auto& byName = PlanetRules().descriptionsByName;
    auto found = byName.find(name);
    // Points into the map, so it stays valid while other descriptions are added, until
    // ResetPlanetRules.
    return found == byName.end() ? nullptr : &found->second;
}

std::string TextureNameOfHeightMap(const std::string& heightMap) {
    const size_t dot = heightMap.rfind('.');
    const std::string stem = dot == std::string::npos ? heightMap : heightMap.substr(0, dot);
    const size_t first = stem.find('_');
    const size_t second = first == std::string::npos ? std::string::npos : stem.find('_', first + 1);
    // "PlanetBarren_01_a.raw" gives "PlanetBarren_01", so variants of one height map share a
    // texture. With fewer than two underscores the whole stem is used.
    const std::string base = second == std::string::npos ? stem : heightMap.substr(0, second);
    std::string texture;
    FormatString(texture, "gfx\\planets\\%s.png", base);
    return texture;
}

void PickDefaultTerrain(HeightMapSet set, std::string& texture, std::string& heightMap) {
    const std::vector<std::string>& list = PlanetRules().heightMaps[static_cast<size_t>(set)];
    // Must come before the modulo below, which would divide by zero on an empty list. It also
    // returns without drawing a random number.
    if (list.empty()) {
        texture.clear();
        heightMap.clear();
        EchoDebugMessage("WARNING: No %s planet textures loaded", kSets[static_cast<size_t>(set)].kindName);
        return;
    }
    heightMap = list[static_cast<size_t>(RuntimeRand()) % list.size()];
    texture = TextureNameOfHeightMap(heightMap);
}

void PickBarrenPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Barren, texture, heightMap);
}
void PickRadioactivePlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Radioactive, texture, heightMap);
}
void PickOceanicPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Oceanic, texture, heightMap);
}
void PickToxicPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Toxic, texture, heightMap);
}
void PickHeavyGravityPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::HeavyGravity, texture, heightMap);
}
void PickPoorPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Poor, texture, heightMap);
}
void PickMediumPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Medium, texture, heightMap);
}
void PickGoodPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Good, texture, heightMap);
}
void PickGreatPlanetTextures(std::string& texture, std::string& heightMap) {
    PickDefaultTerrain(HeightMapSet::Great, texture, heightMap);
}
