// The technology record walker and its field rules.
#include "Rules/TechParser.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Rules/RuleFiles.h"
#include "Rules/Tech.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>
#include <string>

namespace {
// Reads pugixml technology records into the classTech objects of a galaxy. WalkTechnologies sends
// a fresh CTechParser over each element under "Technologies"; its begin finds the technology, then
// begin and for_each hand attributes and element texts to ApplyTechField. The main pass creates
// technologies, while the translation pass only looks up existing ones, so it has to run after the
// main pass. The map here lives for the whole program and keeps each technology's source until
// ClearTechSources empties it.
std::map<std::string, std::string>& TechSources() {
    static std::map<std::string, std::string> sources;
    return sources;
}

bool Is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// An empty node handle has the type node_null and fails this test, so for_each may pass the first
// child of an element that has no children.
bool IsTextNode(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// The warning shown when a technology names itself as its prerequisite.
void WarnSelfRequirement(const TechFieldTarget& target) {
    std::string text;
    if (target.treeEntry) {
        FormatString(text, GameString("Dialog", "TechEntryRequiresItselfWarning"), target.tech->internalName,
                     target.treeName ? target.treeName : "");
    } else {
        FormatString(text, GameString("Dialog", "TechRequiresItselfWarning"), target.tech->internalName);
    }
    std::string source = CurrentRuleSource();
    DebugError("%s (%s)", text.c_str(), source.c_str());
    PopupHooks().QueueMessageBoxAt("", text, "", false, 0.0f, 0.0f, 0.0f);
}

// The slot receives an index into the prerequisite name list, not a technology id, because the
// named technology may not have been read yet; ResolveRequirements turns it into an id later.
void ApplyRequires(const TechFieldTarget& target, const char* text) {
    classTech& tech = *target.tech;
    // Clearing comes before both early returns, so "None" or a self-reference leaves a tree entry
    // without prerequisites. With several "Requires" fields only the last one counts, while a
    // technology collects them.
    if (target.treeEntry) {
        tech.prerequisites.fill(-1);
    }
    if (strcasecmp(text, tech.internalName.c_str()) == 0) {
        WarnSelfRequirement(target);
        return;
    }
    if (strcasecmp(text, "None") == 0) {
        return;
    }
    tech.AddPrerequisite(AddPrerequisiteName(text));
}
} // namespace

// The order of the branches is a rule: fields a translation may change stand above the translation
// check, all others below it. Field names must match in letter case; the words compared as values
// need not.
void ApplyTechField(const TechFieldTarget& target, const char* name, const char* text) {
    if (target.tech == nullptr || name == nullptr || text == nullptr) {
        return;
    }
    classTech& tech = *target.tech;
    // Texts: read in both passes.
    if (Is(name, "DisplayName")) {
        tech.displayName = text;
    } else if (Is(name, "Description")) {
        tech.SetDescription(text);
    } else if (Is(name, "Details")) {
        std::string details = text;
        for (char& c : details) {
            if (c == '|') {
                c = '\n';
            }
        }
        tech.SetDetails(details.c_str());
    } else if (Is(name, "Category")) {
        tech.SetCategory(text);
    } else if (Is(name, "Group")) {
        // The word "None" is stored as an empty group, so a group text is either a real name or
        // empty.
        tech.SetGroup(strcasecmp(text, "None") == 0 ? "" : text);
    } else if (Is(name, "WillingnessToTrade")) {
        // A tree entry takes it from the main pass only.
        if (!(target.treeEntry && target.translation)) {
            // atoi gives 0 for text that does not start with a number, here and in the other
            // numeric fields.
            tech.willingnessToTrade = std::atoi(text);
        }
    } else if (target.translation) {
        // Ends the translation pass for every remaining name, so a translated file cannot alter
        // costs, prerequisites or abilities, and its other attributes are not mistaken for ability
        // tags.
        return;
    } else if (Is(name, "ID")) {
        tech.internalName = text;
    } else if (Is(name, "AIValue")) {
        tech.aiValue = std::atoi(text);
    } else if (Is(name, "Cost")) {
        tech.cost = std::atoi(text);
    } else if (Is(name, "Model")) {
        tech.model = text;
    } else if (Is(name, "Alignment")) {
        // Any other word gives 3, which is also the default of classTech; "evil" gives 1 because
        // case is ignored.
        tech.alignment = strcasecmp(text, "Good") == 0      ? 2
                         : strcasecmp(text, "Evil") == 0    ? 1
                         : strcasecmp(text, "Neutral") == 0 ? 0
                                                            : 3;
    } else if (Is(name, "Requires")) {
        ApplyRequires(target, text);
    } else if (Is(name, "CanBeTraded")) {
        tech.canBeTraded = std::atoi(text);
    } else if (Is(name, "CanBeStolen")) {
        tech.canBeStolen = std::atoi(text);
    } else if (Is(name, "CanUseCreativeAbility")) {
        tech.canUseCreativeAbility = std::atoi(text);
    } else {
        // Whatever matched no field name is taken as an ability tag, so a misspelt field name ends
        // up here and is logged as an unknown tag.
        tech.SetAbilityByTag(name, text);
    }
}

// Receives the record element itself. Returning false makes pugixml abandon the traversal, so
// neither for_each nor end runs for a skipped record.
bool CTechParser::begin(pugi::xml_node& node) {
    m_current = nullptr;
    // Only the presence of the attribute is tested, so NoParse="0" skips the record too.
    if (node.attribute("NoParse")) {
        return false;
    }
    pugi::xml_attribute id = node.attribute("ID");
    if (!id) {
        std::string source = CurrentRuleSource();
        DebugError("Technology record <%s> has no ID and is skipped (%s)", node.name(), source.c_str());
        return false;
    }
    if (m_galaxy == nullptr) {
        return false;
    }
    if (m_translation) {
        m_current = m_galaxy->FindTech(id.value(), true);
        if (m_current == nullptr) {
            return false;
        }
    } else {
        m_current = m_galaxy->FindOrAddTech(id.value());
        if (m_current == nullptr) {
            return false;
        }
        m_current->recordKind = node.name();
        // A later main-pass record with the same ID overwrites the source; translations leave it
        // alone.
        TechSources()[id.value()] = CurrentRuleSource();
    }
    TechFieldTarget target{m_current, m_translation, false, nullptr};
    for (pugi::xml_attribute attribute : node.attributes()) {
        ApplyTechField(target, attribute.name(), attribute.value());
    }
    return true;
}

// Called for every descendant, at any depth. An element whose first child is not text is passed
// over, but its own children are still visited; <Cost>100</Cost> arrives as "Cost" with "100".
bool CTechParser::for_each(pugi::xml_node& node) {
    if (m_current == nullptr || node.type() != pugi::node_element || !IsTextNode(node.first_child())) {
        return true;
    }
    TechFieldTarget target{m_current, m_translation, false, nullptr};
    ApplyTechField(target, node.name(), node.first_child().value());
    // Attributes count as fields of their own and come after the element's text, so on the same
    // name the attribute wins.
    for (pugi::xml_attribute attribute : node.attributes()) {
        ApplyTechField(target, attribute.name(), attribute.value());
    }
    return true;
}

bool CTechParser::end(pugi::xml_node&) {
    m_current = nullptr;
    return true;
}

namespace {
int32_t WalkTechnologies(classGalaxy* galaxy, pugi::xml_node document, bool translation) {
    pugi::xml_node technologies = FindFirstElement(document, "Technologies");
    int32_t index = 0;
    for (pugi::xml_node record = technologies.first_child(); record; record = record.next_sibling()) {
        if (record.type() != pugi::node_element) {
            continue;
        }
        // Only elements are counted, from 1, so comments between records do not shift the number;
        // skipped records still use one up.
        SetCurrentRuleRecord(++index);
        CTechParser parser(galaxy, translation);
        record.traverse(parser);
    }
    SetCurrentRuleRecord(0);
    return 0;
}
} // namespace

int32_t ReadTechnologyDocument(classGalaxy* galaxy, pugi::xml_node document) {
    return WalkTechnologies(galaxy, document, false);
}

int32_t ReadTechnologyTranslation(classGalaxy* galaxy, pugi::xml_node document) {
    return WalkTechnologies(galaxy, document, true);
}

// Searches with find, so asking for an unknown name adds no empty item to the map. The name must
// be spelled as in the record's ID.
std::string TechSourceOf(const std::string& name) {
    auto it = TechSources().find(name);
    return it == TechSources().end() ? std::string() : it->second;
}

void ClearTechSources() {
    TechSources().clear();
}
