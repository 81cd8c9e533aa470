// The building of the technology graph.
#include "Screens/Research/TechTreeBuilder.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Rules/TechTree.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Screens/Research/TechTreeNode.h"

#include <vector>

namespace {
// Makes a node and links it both ways when a parent is given. Category nodes pass no technology,
// and group nodes pass no name because makeGroupNode sets it once the members are known.
CTechTreeNode* MakeTechNode(CTechTreeEntry* tech, const char* name, uint32_t colour, CTechTreeNode* parent) {
    auto* node = new CTechTreeNode;
    node->ReplaceOrAddTech(tech);
    node->SetName(name);
    node->SetColour(colour);
    if (parent != nullptr) {
        parent->AddChild(node);
        node->SetParent(parent);
    }
    node->Invalidate();
    return node;
}

// Accepts a null node, because GetRoot returns null while there are no categories.
CTechTreeNode* FindInTree(CTechTreeNode* node, int32_t id) {
    return node != nullptr ? node->FindNodeWithTech(id) : nullptr;
}
} // namespace

void CTechTreeBuilder::Clear() {
    m_categories.clear();
    m_groups.clear();
    m_placing.clear();
}

// Relies on the map being sorted by name: the empty name comes before any other, and
// CategoryNodeFor makes sure that it is present as soon as another category is.
CTechTreeNode* CTechTreeBuilder::GetRoot() const {
    return m_categories.empty() ? nullptr : m_categories.begin()->second;
}

// Uses find and not the index operator, which would add a null entry for an unknown name.
CTechTreeNode* CTechTreeBuilder::FindCategory(const std::string& name) const {
    auto it = m_categories.find(name);
    return it != m_categories.end() ? it->second : nullptr;
}

CTechTreeNode* CTechTreeBuilder::FindGroup(const std::string& name) const {
    auto it = m_groups.find(name);
    return it != m_groups.end() ? it->second : nullptr;
}

// Returns the category's node, making it on first use. The empty category is itself the root, so
// it is not hung under anything.
CTechTreeNode* CTechTreeBuilder::CategoryNodeFor(const std::string& category) {
    if (CTechTreeNode* existing = FindCategory(category)) {
        return existing;
    }
    CTechTreeNode* node = MakeTechNode(nullptr, category.c_str(), GetTechCategoryColour(category), nullptr);
    m_categories[category] = node;
    if (!category.empty()) {
        // A category made before any technology of the empty category gets the root made for it,
        // so that every category hangs under the one root the view draws.
        CTechTreeNode*& root = m_categories[std::string()];
        // The index operator has just added a null entry if there was no root. As root is a
        // reference into the map, the assignment stores the new node there.
        if (root == nullptr) {
            root = MakeTechNode(nullptr, "", GetTechCategoryColour(std::string()), nullptr);
        }
        root->AddChild(node);
    }
    return node;
}

// Finds the node a technology should hang under. It looks in the category, then tries to place the
// prerequisite, then searches the whole tree, then climbs to an ancestor, and finally settles for
// the category node.
CTechTreeNode* CTechTreeBuilder::FindParentFor(int32_t prerequisite, CTechTreeNode* category) {
    if (CTechTreeNode* hit = FindInTree(category, prerequisite)) {
        return hit;
    }
    if (CTechTreeNode* made = PlaceTechnology(prerequisite)) {
        return made;
    }
    // PlaceTechnology also returns null for a technology that already has a node, perhaps in
    // another category, so a null above does not mean that it is missing from the tree.
    if (CTechTreeNode* hit = FindInTree(GetRoot(), prerequisite)) {
        return hit;
    }
    // Walk up the chain of first prerequisites to the nearest placed ancestor; the chain is bounded
    // by the number of technologies, so a loop in the data ends.
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    const classGalaxy* galaxy = GameView::Galaxy();
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    int32_t ancestor = prerequisite;
    const int32_t limit = galaxy != nullptr ? galaxy->techCount + 1 : 1;
    for (int32_t step = 0; step < limit; ++step) {
        // The player's tree is asked first and the galaxy's list second, so the climb can pass
        // through a technology that the player's tree lacks.
        const classTech* record = tree != nullptr ? tree->FindEntryByID(ancestor, true) : nullptr;
        if (record == nullptr && galaxy != nullptr && ancestor >= 0) {
            record = galaxy->GetTech(ancestor, true);
        }
        if (record == nullptr) {
            return category;
        }
        // Only the first prerequisite is followed. If 7 cannot be placed and its first
        // prerequisite 4 has a node, the technology hangs under 4.
        ancestor = record->prerequisites[0];
        if (CTechTreeNode* hit = FindInTree(category, ancestor)) {
            return hit;
        }
        if (CTechTreeNode* hit = FindInTree(GetRoot(), ancestor)) {
            return hit;
        }
    }
    return category;
}

CTechTreeNode* CTechTreeBuilder::AddTechnology(int32_t id) {
    return PlaceTechnology(id);
}

// Makes the node or nodes of a technology, placing its prerequisites first through FindParentFor,
// which calls back here. Null means that no node was made: the technology is unavailable, is being
// placed already, or is in the tree, alone or with its group.
CTechTreeNode* CTechTreeBuilder::PlaceTechnology(int32_t id) {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    if (tree == nullptr) {
        return nullptr;
    }
    CTechTreeEntry* tech = tree->FindEntryByID(id, false);
    // A technology that cannot be researched still appears if the civilization has it.
    if (tech == nullptr || (tech->researchable == 0 && !civ->HasTech(id))) {
        return nullptr;
    }
    // Stops endless recursion when prerequisites form a loop: if A needs B and B needs A, the
    // inner call for A returns here.
    if (m_placing.count(id) != 0) {
        return nullptr;
    }
    const std::string categoryName = tech->GetCategory();
    CTechTreeNode* category = CategoryNodeFor(categoryName);
    if (category == nullptr) {
        DebugError("Source\\Screens\\ResearchWnd: no category node for '%s'", categoryName.c_str());
        return nullptr;
    }
    // An existing node is given the current entry in place of a second node.
    if (CTechTreeNode* placed = FindInTree(category, id)) {
        placed->ReplaceOrAddTech(tech);
        return nullptr;
    }
    if (CTechTreeNode* placed = FindInTree(GetRoot(), id)) {
        placed->ReplaceOrAddTech(tech);
        return nullptr;
    }
    const uint32_t colour = GetTechCategoryColour(categoryName);
    // Makes the one node shared by a group. It takes the group's name if there are at least two
    // members, otherwise the technology's own, and is recorded in m_groups so that later members
    // do not make another.
    auto makeGroupNode = [&](CTechTreeNode* parent) {
        CTechTreeNode* node = MakeTechNode(tech, nullptr, colour, parent);
        std::vector<CTechTreeEntry*> members;
        tree->GetEntriesByGroup(tech->group.c_str(), members, false);
        node->SetName(members.size() >= 2 ? tech->group.c_str() : tech->displayName.c_str());
        for (CTechTreeEntry* member : members) {
            if (member != tech) {
                node->AppendTech(member);
            }
        }
        m_groups[tech->group] = node;
        return node;
    };
    // -1 marks the end of the prerequisites. In first place it means there are none, and the node
    // goes directly under its category.
    if (tech->prerequisites[0] == -1) {
        if (!tech->group.empty()) {
            return FindGroup(tech->group) != nullptr ? nullptr : makeGroupNode(category);
        }
        return MakeTechNode(tech, tech->displayName.c_str(), colour, category);
    }
    // Must be set before the loop, whose calls can lead back here, and is taken out after it. The
    // loop has no return, so the id cannot stay behind.
    m_placing.insert(id);
    CTechTreeNode* result = nullptr;
    // A technology without a group gets one node per prerequisite: with 3, 8, -1 it appears under
    // both parents, and the node made for 8 is returned.
    for (int32_t prerequisite : tech->prerequisites) {
        if (prerequisite == -1) {
            break;
        }
        CTechTreeNode* parent = FindParentFor(prerequisite, category);
        if (!tech->group.empty()) {
            // Asked after FindParentFor, since placing a prerequisite may have made this group's
            // node. Later prerequisites still run through FindParentFor, which places them, but
            // add no second group node.
            if (FindGroup(tech->group) == nullptr) {
                result = makeGroupNode(parent);
            }
            continue;
        }
        result = MakeTechNode(tech, tech->displayName.c_str(), colour, parent);
    }
    m_placing.erase(id);
    return result;
}
