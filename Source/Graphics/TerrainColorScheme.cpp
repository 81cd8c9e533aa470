/*
 * Turns colour scheme XML into a process-wide table keyed by scheme name and answers lookups from
 * it. LoadTerrainColorSchemes gives each usable scheme element its own CColorSchemeXMLParser,
 * whose Walk resets the state, visits the nested elements in document order and stores the result
 * under the scheme's name. The parser is a small state machine: containers such as ColorDef and
 * Override set up what the leaf values after them apply to, so element order matters. Colour lists
 * stay in file order until the load has stored its schemes, then they are sorted by threshold. The
 * Find functions read that same table.
 */
#include "Graphics/TerrainColorScheme.h"

#include "Graphics/PlanetTerrainGraphic.h"

#include "Rules/RulesLoader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct TerrainTypeDefaults {
    const char* text;
    const char* queryPicture;
    const char* terrainName;
};

// The row position is the terrain type index, so rows must stay in step with the header's
// constants: row 7 is kLowAltUnusableTerrain and row 8 kHighAltUnusableTerrain. Types may share a
// picture and name, as rows 3 and 5 do, but the first column must be unique because
// TerrainTypeOfText stops at the first match.
constexpr TerrainTypeDefaults kTerrainTypeDefaults[kTerrainTypeCount] = {
    {"Usable", "Prairie_Query.png", "TerrainTypePrairie"},
    {"PolarImprovable1", "Tundra_Query.png", "TerrainTypeTundra"},
    {"EquatorialImprovable1", "Swamp_Query.png", "TerrainTypeSwamp"},
    {"PolarImprovable2", "Foothills_Query.png", "TerrainTypeFoothills"},
    {"EquatorialImprovable2", "Jungle_Query.png", "TerrainTypeJungle"},
    {"PolarImprovable3", "Foothills_Query.png", "TerrainTypeFoothills"},
    {"EquatorialImprovable3", "Jungle_Query.png", "TerrainTypeJungle"},
    {"LowAltUnusable", "Water_Query.png", "TerrainTypeWater"},
    {"HighAltUnusable", "Mountain_Query.png", "TerrainTypeMountain"},
    {"PolarUnusable", "Wasteland_Query.png", "TerrainTypeWasteland"},
    {"EquatorialUnusable", "Desert_Query.png", "TerrainTypeDesert"},
};

constexpr size_t kColorTextLimit = 30;

// Built on first use, so callers don't depend on static initialisation order. A std::map keeps its
// elements in place while others are inserted, which is what lets FindTerrainColorScheme hand out
// pointers into it.
std::map<std::string, TerrainColorScheme>& MutableSchemeTable() {
    static std::map<std::string, TerrainColorScheme> table;
    return table;
}

// The leading number of the text as the C runtime reads it (blanks skipped, 0 when there is none),
// in the C locale whatever the program's locale is.
float SchemeFloatOfText(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') {
        ++text;
    }
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*text == '+') {
        ++text;
    }
    float value = 0;
    // On text without a number from_chars leaves value alone, so the 0 set above is the answer.
    // Anything after the number is ignored: "0.35x" reads 0.35.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// The leading integer of the text (blanks skipped, 0 when there is none), held to 32 bits.
int32_t SchemeIntOfText(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    // Where long has 64 bits, a plain cast would wrap: "3000000000" has to become 2147483647, not
    // a negative number.
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// The first three comma-separated integers of the first 30 characters; missing parts read 0.
void ReadSchemeColorTriple(const char* text, int32_t out[3]) {
    std::string head(text != nullptr ? text : "");
    // The cut comes before the split, so a number that straddles the limit loses its last digits.
    head.resize(std::min(head.size(), kColorTextLimit));
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // A start beyond the end means the parts have run out, and substr would throw there. With
        // "12,34" the second part finds no comma, start becomes 6 against a size of 5, and the
        // third value is 0. After a trailing comma start equals the size, which is still a valid,
        // empty part.
        if (start > head.size()) {
            out[i] = 0;
            continue;
        }
        size_t comma = head.find(',', start);
        std::string part = head.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out[i] = SchemeIntOfText(part.c_str());
        start = comma == std::string::npos ? head.size() + 1 : comma + 1;
    }
}

bool ThresholdBelow(const TerrainColorEntry& a, const TerrainColorEntry& b) {
    return a.threshold < b.threshold;
}

void SortSchemeLists(TerrainColorScheme& scheme) {
    std::stable_sort(scheme.mainColors.begin(), scheme.mainColors.end(), ThresholdBelow);
    for (TerrainTypeColors& type : scheme.types) {
        // A type without overrides keeps its default threshold range, and front and back below
        // need at least one entry.
        if (type.overrides.empty()) {
            continue;
        }
        std::stable_sort(type.overrides.begin(), type.overrides.end(), ThresholdBelow);
        // The first and last entries are the extremes only because the list has just been sorted.
        type.lowestThreshold = type.overrides.front().threshold;
        type.highestThreshold = type.overrides.back().threshold;
    }
}

std::string ChildText(const pugi::xml_node& parent, const char* name) {
    pugi::xml_node child = parent.child(name);
    return child ? std::string(child.child_value()) : std::string();
}

} // namespace

// An index outside the table, kNoTerrainType included, gives an empty string, not null.
const char* TerrainTypeText(int32_t type) {
    return type >= 0 && type < kTerrainTypeCount ? kTerrainTypeDefaults[type].text : "";
}

// The comparison is exact, including case. A null text fails the loop condition at once and falls
// through to -1.
int32_t TerrainTypeOfText(const char* text) {
    for (int32_t i = 0; text != nullptr && i < kTerrainTypeCount; ++i) {
        if (std::strcmp(text, kTerrainTypeDefaults[i].text) == 0) {
            return i;
        }
    }
    return -1;
}

// An index outside the table gets the header's member defaults, with no picture and no name.
TerrainTypeColors DefaultTerrainTypeColors(int32_t type) {
    TerrainTypeColors colors;
    if (type < 0 || type >= kTerrainTypeCount) {
        return colors;
    }
    colors.queryPicture = kTerrainTypeDefaults[type].queryPicture;
    colors.terrainName = kTerrainTypeDefaults[type].terrainName;
    if (type == kHighAltUnusableTerrain) {
        colors.shadowHardness = 15.0f;
        colors.shadowThrow = 2;
    }
    return colors;
}

CColorSchemeXMLParser::CColorSchemeXMLParser() {
    Begin();
}

// Clears whatever an earlier walk left. The type records are collected in m_types, apart from
// m_scheme, until End joins them.
void CColorSchemeXMLParser::Begin() {
    for (int32_t i = 0; i < kTerrainTypeCount; ++i) {
        m_types[static_cast<size_t>(i)] = DefaultTerrainTypeColors(i);
    }
    m_scheme = TerrainColorScheme();
    char name[32];
    // This name is the table key of a scheme that has no SchemeName, so two unnamed schemes share
    // the key "Scheme 0" and the later one replaces the earlier.
    std::snprintf(name, sizeof(name), "Scheme %d", 0);
    m_scheme.name = name;
    m_pending = TerrainColorEntry();
    m_override = false;
    m_currentType = kNoTerrainType;
    m_pendingChildren = 0;
}

void CColorSchemeXMLParser::Walk(const pugi::xml_node& schemeElement) {
    Begin();
    // Every element inside the scheme, depth first in document order.
    struct Walker : pugi::xml_tree_walker {
        CColorSchemeXMLParser* parser = nullptr;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element) {
                parser->VisitElement(node);
            }
            // Returning false would stop the whole traversal.
            return true;
        }
    } walker;
    walker.parser = this;
    pugi::xml_node root = schemeElement;
    // traverse passes the descendants to for_each but not the starting element, so VisitElement
    // does not see the scheme element itself.
    root.traverse(walker);
    End();
}

// Counts down the children of the current ColorDef and stores the pending colour when the last one
// has been read. With Thresh, RGBColor and Shadow the count goes 3, 2, 1, 0 and the push happens
// at 0. Leaves outside a ColorDef find the count at 0 and store nothing. Any new leaf element for
// a ColorDef must call this too, or the count won't reach 0.
void CColorSchemeXMLParser::CountColorChild() {
    if (m_pendingChildren <= 0) {
        return;
    }
    if (--m_pendingChildren > 0) {
        return;
    }
    // Before the first Override colours go to the main ramp, after it to the selected type. A
    // colour in an Override that has selected no type is dropped.
    if (!m_override) {
        m_scheme.mainColors.push_back(m_pending);
    } else if (m_currentType >= 0 && m_currentType < kTerrainTypeCount) {
        m_types[static_cast<size_t>(m_currentType)].overrides.push_back(m_pending);
    }
}

// The first child decides how an element is treated: text or CDATA makes it a leaf with a value,
// anything else a container. Elements without children are passed over.
void CColorSchemeXMLParser::VisitElement(const pugi::xml_node& element) {
    pugi::xml_node first = element.first_child();
    if (!first) {
        return;
    }
    const char* name = element.name();
    const bool container =
        first.type() == pugi::node_element || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata);
    if (container) {
        if (std::strcmp(name, "ColorDef") == 0) {
            int32_t children = 0;
            for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
                ++children;
            }
            // A container is visited before its children, so the count is in place when the first
            // leaf arrives. Only the shadow flag goes back to its default here; threshold and
            // channels hold their last values until their own elements are read.
            m_pendingChildren = children;
            m_pending.shadow = 1;
        } else if (std::strcmp(name, "Override") == 0) {
            // The flag stays set until the next Begin, so main colours have to precede the first
            // Override. The type is deselected each time, so within an Override the TerrainType
            // element must come before the values meant for it.
            m_override = true;
            m_currentType = kNoTerrainType;
        } else if (std::strcmp(name, "InvasionTextures") == 0) {
            std::string ground = ChildText(element, "InvasionGroundTexture");
            std::string horizon = ChildText(element, "InvasionHorizonTexture");
            // A backdrop is a ground and horizon pair, kept only when both names are present.
            if (!ground.empty() && !horizon.empty()) {
                m_scheme.invasionTextures.emplace_back(ground, horizon);
            }
        }
        return;
    }

    const char* value = first.value();
    // Null unless an Override has selected a type, which makes the per-type leaves below do
    // nothing outside one.
    TerrainTypeColors* type = m_override && m_currentType >= 0 && m_currentType < kTerrainTypeCount
                                  ? &m_types[static_cast<size_t>(m_currentType)]
                                  : nullptr;
    if (std::strcmp(name, "Thresh") == 0) {
        m_pending.threshold = SchemeFloatOfText(value);
        CountColorChild();
    } else if (std::strcmp(name, "RGBColor") == 0) {
        int32_t rgb[3];
        ReadSchemeColorTriple(value, rgb);
        m_pending.red = rgb[0];
        m_pending.green = rgb[1];
        m_pending.blue = rgb[2];
        CountColorChild();
    } else if (std::strcmp(name, "Shadow") == 0) {
        m_pending.shadow = SchemeIntOfText(value) != 0 ? 1 : 0;
        CountColorChild();
    } else if (std::strcmp(name, "SchemeName") == 0) {
        m_scheme.name = value;
    } else if (std::strcmp(name, "PolarCapExtent") == 0) {
        m_scheme.polarCapExtent = std::clamp(SchemeFloatOfText(value), 0.0f, 3.0f);
    } else if (std::strcmp(name, "SurfaceLightColor") == 0) {
        int32_t rgb[3];
        ReadSchemeColorTriple(value, rgb);
        // Light channels keep their low byte and are not clamped: 300 becomes 44 and -1 becomes
        // 255.
        m_scheme.lightRed = static_cast<uint8_t>(rgb[0] & 0xFF);
        m_scheme.lightGreen = static_cast<uint8_t>(rgb[1] & 0xFF);
        m_scheme.lightBlue = static_cast<uint8_t>(rgb[2] & 0xFF);
    } else if (std::strcmp(name, "TerrainType") == 0) {
        int32_t selected = TerrainTypeOfText(value);
        // An unknown text leaves the selection as it was.
        if (selected >= 0) {
            m_currentType = selected;
        }
    } else if (type != nullptr && std::strcmp(name, "BlendFactor") == 0) {
        type->blendFactor = std::clamp(SchemeFloatOfText(value), 0.0f, 1.0f);
    } else if (type != nullptr && std::strcmp(name, "ShadowHardness") == 0) {
        type->shadowHardness = std::max(SchemeFloatOfText(value), 0.0f);
    } else if (type != nullptr && std::strcmp(name, "ShadowThrow") == 0) {
        type->shadowThrow = std::clamp(SchemeIntOfText(value), 1, 3);
    } else if (type != nullptr && std::strcmp(name, "QueryPicture") == 0) {
        type->queryPicture = value;
    } else if (type != nullptr && std::strcmp(name, "TerrainName") == 0) {
        type->terrainName = value;
    }
}

// Replaces the whole scheme of the same name, also one from an earlier load. The types must be
// copied after the scheme, since m_scheme carries only blank type records that would overwrite
// them.
void CColorSchemeXMLParser::End() {
    TerrainColorScheme& stored = MutableSchemeTable()[m_scheme.name];
    stored = m_scheme;
    stored.types = m_types;
}

void LoadTerrainColorSchemes(const pugi::xml_node& document) {
    pugi::xml_node schemes = document.child("TerrainColorSchemes");
    for (pugi::xml_node scheme = schemes.first_child(); scheme; scheme = scheme.next_sibling()) {
        // Skips comments, other elements and empty schemes, so an empty scheme element adds no
        // table entry.
        if (scheme.type() != pugi::node_element || std::strcmp(scheme.name(), "TerrainColorScheme") != 0 ||
            !scheme.first_child()) {
            continue;
        }
        CColorSchemeXMLParser parser;
        parser.Walk(scheme);
    }
    // Goes over the whole table, earlier loads included; lists already in order don't change
    // because the sort is stable.
    for (auto& [name, scheme] : MutableSchemeTable()) {
        SortSchemeLists(scheme);
    }
}

// The pointer refers into the table: it stays valid until ClearTerrainColorSchemes, but loading a
// scheme of the same name again rewrites the object behind it.
const TerrainColorScheme* FindTerrainColorScheme(const std::string& name) {
    const auto& table = MutableSchemeTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

const std::map<std::string, TerrainColorScheme>& TerrainColorSchemeTable() {
    return MutableSchemeTable();
}

void ClearTerrainColorSchemes() {
    MutableSchemeTable().clear();
}

bool FindTerrainQueryPicture(const std::string& scheme, int32_t terrain, std::string& picture) {
    const TerrainColorScheme* found = FindTerrainColorScheme(scheme);
    if (found == nullptr || terrain < 0 || terrain >= kTerrainTypeCount) {
        return false;
    }
    picture = found->types[static_cast<size_t>(terrain)].queryPicture;
    return true;
}

bool FindSurfaceLightColor(const std::string& scheme, uint8_t& r, uint8_t& g, uint8_t& b) {
    const TerrainColorScheme* found = FindTerrainColorScheme(scheme);
    if (found == nullptr) {
        return false;
    }
    r = found->lightRed;
    g = found->lightGreen;
    b = found->lightBlue;
    return true;
}

bool FindInvasionTextures(const std::string& scheme, std::vector<std::pair<std::string, std::string>>& pairs) {
    const TerrainColorScheme* found = FindTerrainColorScheme(scheme);
    if (found == nullptr) {
        return false;
    }
    pairs = found->invasionTextures;
    return true;
}

// The lambdas capture nothing, so they can outlive this call. The scheme reader ignores its second
// argument.
void InstallTerrainColorSchemeReader() {
    RuleFamilyReaders().terrainColorSchemes = [](pugi::xml_document& document, int32_t) {
        LoadTerrainColorSchemes(document);
    };
    RuleFamilyReaders().terrainPictureFolder = [](const std::string& folder) { RegisterTerrainPatterns(folder); };
    RuleFamilyReaders().clearTerrainPictures = [] { ReleaseTerrainPatterns(); };
}
