// Reading tech tree files: the tree walker, the entry walker of its groups, and the linking of an
// entry that names no technology to a new technology made from it.
#include "Rules/TechTree.h"

#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Rules/RuleFiles.h"
#include "Rules/TechParser.h"

#include <cstring>

namespace {
// Turns the children of the "TechTrees" element into tech trees and their entries, for a plain
// read and for a translation read. WalkTechTrees runs one CTechTreeParser per tree element, and
// that walker starts a CTechTreeEntryParser on each group element it meets. Both feed what they
// find straight into the galaxy's trees. A plain read creates missing trees and makes entries,
// while a translation only looks up existing ones, so a document has to be read before its
// translation.
bool IsTreeTextNode(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Makes a galaxy technology from an entry whose name no technology has.
void LinkEntryToNewTech(classGalaxy* galaxy, CTechTreeEntry* entry) {
    // A technology of this name ends the attempt with the entry unchanged, so an existing
    // definition is never overwritten from here.
    if (galaxy->FindTech(entry->internalName.c_str(), false) != nullptr) {
        return;
    }
    classTech* tech = galaxy->FindOrAddTech(entry->internalName.c_str());
    if (tech == nullptr) {
        DebugError("Out of memory when adding tech tree entry (%s) to galaxy tech list", entry->internalName.c_str());
        return;
    }
    // The source is set without copying because the data flows the other way here: the new
    // technology is filled from the entry below.
    entry->SetSource(tech, false);
    tech->internalName = entry->internalName;
    tech->displayName = entry->displayName;
    tech->model = entry->model;
    tech->description = entry->description;
    tech->category = entry->category;
    tech->recordKind = entry->recordKind;
    tech->details = entry->details;
    tech->group = entry->group;
    for (int32_t prerequisite : entry->prerequisites) {
        if (prerequisite != -1) {
            tech->AddPrerequisite(prerequisite);
        }
    }
    tech->cost = entry->cost;
    tech->aiValue = entry->aiValue;
    tech->alignment = entry->alignment;
    tech->excluded = entry->excluded;
    tech->canBeTraded = entry->canBeTraded;
    tech->canBeStolen = entry->canBeStolen;
    tech->willingnessToTrade = entry->willingnessToTrade;
    tech->canUseCreativeAbility = entry->canUseCreativeAbility;
    tech->abilities = entry->abilities;
    // From here on the entry carries the id of the galaxy's technology, so a lookup by id finds
    // the same item in both places.
    entry->id = tech->id;
    tech->researchable = 1;
    entry->researchable = 1;
    // Marks the entry as done, so end() does not try to link it again when a translation visits it
    // later.
    entry->linked = 1;
}

class CTechTreeEntryParser : public pugi::xml_tree_walker {
public:
    CTechTreeEntryParser(classGalaxy* galaxy, CTechTree* tree, bool translation)
        : m_galaxy(galaxy), m_tree(tree), m_translation(translation) {}

    // The element the walk starts on is itself the entry, and its name becomes the record kind.
    // Returning false makes pugixml stop this walk at once, with neither for_each nor end called,
    // so a skipped element adds nothing to the tree.
    bool begin(pugi::xml_node& node) override {
        m_entry = nullptr;
        pugi::xml_attribute id = node.attribute("ID");
        if (!id) {
            std::string source = CurrentRuleSource();
            DebugError("Tech tree %s: entry <%s> has no ID and is skipped (%s)", m_tree->internalName.c_str(),
                       node.name(), source.c_str());
            return false;
        }
        if (m_translation) {
            // Excluded entries are searched too, so they also get their translated texts. A name
            // the tree does not have is passed over silently.
            m_entry = m_tree->FindEntryByName(id.value(), true);
            if (m_entry == nullptr) {
                return false;
            }
        } else {
            m_entry = m_galaxy->CreateTechTreeEntry(id.value(), -1, true);
            if (m_entry == nullptr) {
                DebugError("Out of memory - could not create tech tree");
                return false;
            }
            m_entry->recordKind = node.name();
        }
        for (pugi::xml_attribute attribute : node.attributes()) {
            ApplyTechField(Target(), attribute.name(), attribute.value());
        }
        return true;
    }

    bool for_each(pugi::xml_node& node) override {
        // Only an element whose first child is text is a field: <Cost>50</Cost> applies "Cost"
        // with "50". Empty elements and pure containers are passed over, but the walk still goes
        // down into a container's children.
        if (m_entry == nullptr || node.type() != pugi::node_element || !IsTreeTextNode(node.first_child())) {
            return true;
        }
        ApplyTechField(Target(), node.name(), node.first_child().value());
        for (pugi::xml_attribute attribute : node.attributes()) {
            ApplyTechField(Target(), attribute.name(), attribute.value());
        }
        return true;
    }

    bool end(pugi::xml_node&) override {
        if (m_entry != nullptr) {
            m_tree->AddEntry(m_entry);
            // Linking waits until the end because it copies the entry's fields into the
            // technology, and they are complete only after all children were visited.
            if (!m_entry->linked) {
                LinkEntryToNewTech(m_galaxy, m_entry);
            }
        }
        m_entry = nullptr;
        return true;
    }

private:
    TechFieldTarget Target() const { return {m_entry, m_translation, true, m_tree->internalName.c_str()}; }

    classGalaxy* m_galaxy;
    CTechTree* m_tree;
    bool m_translation;
    CTechTreeEntry* m_entry = nullptr;
};

class CTechTreeParser : public pugi::xml_tree_walker {
public:
    CTechTreeParser(classGalaxy* galaxy, bool translation) : m_galaxy(galaxy), m_translation(translation) {}

    bool begin(pugi::xml_node& node) override {
        m_tree = nullptr;
        // The presence of the attribute decides, not its value, so NoParse="0" skips the tree as
        // well.
        if (node.attribute("NoParse")) {
            return false;
        }
        pugi::xml_attribute name = node.attribute("InternalName");
        if (!name) {
            std::string source = CurrentRuleSource();
            DebugError("Tech tree <%s> has no InternalName and is skipped (%s)", node.name(), source.c_str());
            return false;
        }
        m_tree = m_translation ? m_galaxy->FindTechTreeDef(name.value()) : m_galaxy->FindOrAddTechTreeDef(name.value());
        if (m_tree == nullptr) {
            return false;
        }
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (std::strstr(attribute.name(), "InternalName") != nullptr) {
                m_tree->SetInternalName(attribute.value());
            }
        }
        return true;
    }

    bool for_each(pugi::xml_node& node) override {
        if (m_tree == nullptr || node.type() != pugi::node_element) {
            return true;
        }
        if (IsTechTreeGroupName(node.name())) {
            CTechTreeEntryParser entryParser(m_galaxy, m_tree, m_translation);
            // A refused entry ends only this inner walk. The outer walk returns true and goes on,
            // also through the children of the group element.
            node.traverse(entryParser);
            return true;
        }
        pugi::xml_node parent = node.parent();
        // The parent check keeps the DisplayName of an entry, which this walk reaches too, from
        // being taken as the name of the tree.
        if (parent && std::strstr(parent.name(), "TechTree") != nullptr && IsTreeTextNode(node.first_child()) &&
            std::strcmp(node.name(), "DisplayName") == 0) {
            m_tree->SetDisplayName(node.first_child().value());
        }
        return true;
    }

private:
    classGalaxy* m_galaxy;
    bool m_translation;
    CTechTree* m_tree = nullptr;
};

int32_t WalkTechTrees(classGalaxy* galaxy, pugi::xml_node document, bool translation) {
    if (galaxy == nullptr) {
        return 0;
    }
    pugi::xml_node trees = FindFirstElement(document, "TechTrees");
    int32_t index = 0;
    for (pugi::xml_node tree = trees.first_child(); tree; tree = tree.next_sibling()) {
        if (tree.type() != pugi::node_element) {
            continue;
        }
        // Counts elements only, from 1, so comments and text between trees do not shift the record
        // number. It goes back to 0 after the loop.
        SetCurrentRuleRecord(++index);
        CTechTreeParser parser(galaxy, translation);
        tree.traverse(parser);
    }
    SetCurrentRuleRecord(0);
    return 0;
}
} // namespace

int32_t ReadTechTreeDocument(classGalaxy* galaxy, pugi::xml_node document) {
    return WalkTechTrees(galaxy, document, false);
}

int32_t ReadTechTreeTranslation(classGalaxy* galaxy, pugi::xml_node document) {
    return WalkTechTrees(galaxy, document, true);
}
