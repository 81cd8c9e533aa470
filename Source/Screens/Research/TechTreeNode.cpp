// The technology graph's nodes and their cached research states.
#include "Screens/Research/TechTreeNode.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"
#include "Rules/TechTree.h"

// Holds one node of the technology graph: its child links, its list of technology entries and the
// player's research states for them. Each state has a slot in m_dirty; a query that finds its slot
// set recomputes from the player's civilization, stores the answer and clears the slot, and later
// queries return the stored value until Invalidate or ResetSubtree sets it again. ComputeWidth
// uses these states from the leaves up and leaves its result in m_width for the view's layout.
// Changing the children zeroes this node's width but not its ancestors', so ComputeWidth has to
// run from the root before widths are read again.
gfx::Result CTechTreeNode::AddChild(CTechTreeNode* child) {
    m_width = 0;
    return CHierarchical<CTechTreeNode*>::AddChild(child);
}

gfx::Result CTechTreeNode::RemoveChild(CTechTreeNode* child) {
    m_width = 0;
    return CHierarchical<CTechTreeNode*>::RemoveChild(child);
}

void CTechTreeNode::Invalidate() {
    for (int32_t& flag : m_dirty) {
        flag = 1;
    }
}

// The known count, the known flags and the width keep their old values here: the first two are
// guarded by their slots, and the width changes at the next ComputeWidth.
void CTechTreeNode::ResetSubtree() {
    m_allKnown = 0;
    m_unavailable = 0;
    m_researchable = 0;
    Invalidate();
    for (CTechTreeNode* child : m_children) {
        if (child != nullptr) {
            child->ResetSubtree();
        }
    }
}

void CTechTreeNode::SetName(const char* name) {
    m_name.clear();
    if (name != nullptr) {
        m_name = name;
    }
}

void CTechTreeNode::ReplaceOrAddTech(CTechTreeEntry* tech) {
    if (m_techs.empty()) {
        m_techs.push_back(tech);
        return;
    }
    // A null pointer has no ID to match, and the loop below reads tech->id.
    if (tech == nullptr) {
        return;
    }
    for (CTechTreeEntry*& entry : m_techs) {
        if (entry != nullptr && entry->id == tech->id) {
            entry = tech;
        }
    }
}

void CTechTreeNode::AppendTech(CTechTreeEntry* tech) {
    m_techs.push_back(tech);
}

CTechTreeEntry* CTechTreeNode::GetTech(int32_t index) const {
    // Callers rely on null for a negative index: the current level starts at -1, and the icon row
    // asks for level - 1 at level 0.
    if (index < 0 || index >= GetTechCount()) {
        return nullptr;
    }
    return m_techs[static_cast<size_t>(index)];
}

void CTechTreeNode::SetCurrentLevel(int32_t index) {
    // A negative index passes this test and is stored; GetCurrentTech then answers null.
    if (index < GetTechCount()) {
        m_currentLevel = index;
    }
}

CTechTreeEntry* CTechTreeNode::GetCurrentTech() const {
    return GetTech(m_currentLevel);
}

int32_t CTechTreeNode::IndexOfTech(int32_t id) const {
    for (int32_t i = 0; i < GetTechCount(); ++i) {
        if (m_techs[static_cast<size_t>(i)] != nullptr && m_techs[static_cast<size_t>(i)]->id == id) {
            return i;
        }
    }
    return -1;
}

// In a group of four the second technology gives 2 / 4 = 0.5 and the last gives 1, the same answer
// as an ID the node does not hold.
float CTechTreeNode::GetTechPosition(int32_t id) const {
    const int32_t index = IndexOfTech(id);
    if (index < 0) {
        return 1.0f;
    }
    return static_cast<float>(index + 1) / static_cast<float>(GetTechCount());
}

int32_t CTechTreeNode::GetTechAlignment(int32_t index) const {
    const CTechTreeEntry* tech = GetTech(index);
    return tech != nullptr ? tech->alignment : 0;
}

int32_t CTechTreeNode::GetTechRace(int32_t index) const {
    const CTechTreeEntry* tech = GetTech(index);
    return tech != nullptr ? tech->uniqueOwnerSlot : 0;
}

// The civilization must not be null; IsTechKnownAt checks it before calling.
void CTechTreeNode::RebuildKnownFlags(const classCivilization* civ) {
    m_knownFlags.assign(m_techs.size(), 0);
    for (size_t i = 0; i < m_techs.size(); ++i) {
        m_knownFlags[i] = m_techs[i] != nullptr && civ->HasTech(m_techs[i]->id) ? 1 : 0;
    }
    m_dirty[kDirtyKnownFlags] = 0;
}

bool CTechTreeNode::IsTechKnownAt(int32_t index) {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (index < 0 || index >= GetTechCount() || civ == nullptr) {
        return false;
    }
    // The size test catches an entry appended since the last rebuild, because AppendTech sets no
    // dirty slot.
    if (m_dirty[kDirtyKnownFlags] != 0 || m_knownFlags.size() != m_techs.size()) {
        RebuildKnownFlags(civ);
    }
    return m_knownFlags[static_cast<size_t>(index)] != 0;
}

CTechTreeEntry* CTechTreeNode::GetFirstUnknownTech() {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTreeEntry* last = nullptr;
    for (CTechTreeEntry* tech : m_techs) {
        last = tech;
        // Without a civilization nothing can be compared, so the walk stops at the first entry and
        // answers that one.
        if (civ == nullptr) {
            break;
        }
        if (tech != nullptr && !civ->HasTech(tech->id)) {
            return tech;
        }
    }
    return last;
}

// An empty list counts as all known once there is a civilization, since 0 known equals a count of
// 0.
void CTechTreeNode::CountKnown() {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    int32_t known = 0;
    for (CTechTreeEntry* tech : m_techs) {
        if (tech != nullptr && civ != nullptr && civ->HasTech(tech->id)) {
            ++known;
        }
    }
    m_knownCount = known;
    // Every entry known; a category node's null entry is never known, so it never is.
    m_allKnown = known == GetTechCount() && civ != nullptr ? 1 : 0;
}

bool CTechTreeNode::IsAllKnown() {
    if (m_dirty[kDirtyAllKnown] != 0) {
        CountKnown();
        m_dirty[kDirtyAllKnown] = 0;
        // CountKnown has just refreshed the count as well, so both slots are cleared.
        m_dirty[kDirtyKnownCount] = 0;
    }
    return m_allKnown != 0;
}

int32_t CTechTreeNode::GetKnownCount() {
    if (m_dirty[kDirtyKnownCount] != 0) {
        // The all-known flag is trusted only while it is current: after Invalidate it may tell of
        // a state the civilization has since left.
        if (m_allKnown != 0 && m_dirty[kDirtyAllKnown] == 0) {
            m_knownCount = GetTechCount();
        } else {
            CountKnown();
        }
        m_dirty[kDirtyKnownCount] = 0;
    }
    return m_knownCount;
}

bool CTechTreeNode::HasResearchableTech() {
    if (m_dirty[kDirtyResearchable] != 0) {
        m_researchable = 0;
        const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
        // A null first entry, as a category has, rules the node out before any entry is tested.
        if (!m_techs.empty() && m_techs.front() != nullptr && civ != nullptr && !IsAllKnown()) {
            for (CTechTreeEntry* tech : m_techs) {
                if (tech != nullptr && !civ->HasTech(tech->id) && civ->HasRequiredTechs(tech)) {
                    m_researchable = 1;
                    break;
                }
            }
        }
        m_dirty[kDirtyResearchable] = 0;
    }
    return m_researchable != 0;
}

// The first entry decides for a whole group. A null first entry makes the node unavailable, which
// is why a category adds no row of its own in ComputeWidth.
bool CTechTreeNode::IsUnavailable() {
    if (m_dirty[kDirtyUnavailable] != 0) {
        const CTechTreeEntry* first = m_techs.empty() ? nullptr : m_techs.front();
        const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
        if (first == nullptr || first->excluded != 0 || first->researchable == 0) {
            m_unavailable = 1;
        } else if (civ == nullptr) {
            m_unavailable = 0;
        } else {
            m_unavailable = civ->IsTechIDAllowed(first->id) ? 0 : 1;
        }
        m_dirty[kDirtyUnavailable] = 0;
    }
    return m_unavailable != 0;
}

int32_t CTechTreeNode::ComputeWidth(bool showAll) {
    if (m_children.empty() && (m_techs.empty() || m_techs.front() == nullptr)) {
        return m_width;
    }
    int32_t sum = 0;
    for (CTechTreeNode* child : m_children) {
        if (child != nullptr) {
            sum += child->ComputeWidth(showAll);
        }
    }
    // A node that can be shown needs at least one row. Children of widths 2 and 1 give 3, a shown
    // leaf gives 1, a hidden leaf gives 0, and a hidden parent keeps the sum of its children.
    if (!IsUnavailable() && (showAll || HasResearchableTech() || IsAllKnown()) && sum < 1) {
        sum = 1;
    }
    m_width = sum;
    return m_width;
}

CTechTreeNode* CTechTreeNode::FindNodeWithTech(int32_t id) {
    // An empty list ends this branch of the search without looking at the children, so a root or
    // category needs its null entry for the nodes below it to be found.
    if (m_techs.empty()) {
        return nullptr;
    }
    if (IndexOfTech(id) >= 0) {
        return this;
    }
    for (CTechTreeNode* child : m_children) {
        if (child != nullptr) {
            if (CTechTreeNode* hit = child->FindNodeWithTech(id)) {
                return hit;
            }
        }
    }
    return nullptr;
}

void CTechTreeNode::DeleteSubtree() {
    // A technology with several prerequisites has a node under each; each node is a child of one
    // parent only, so walking the children deletes every node once.
    std::vector<CTechTreeNode*> children;
    // The list is moved into a local first, so this node holds no child pointers while the
    // children are being deleted.
    children.swap(m_children);
    for (CTechTreeNode* child : children) {
        if (child != nullptr) {
            child->DeleteSubtree();
        }
    }
    // The node must have been made with new, and neither this method nor the caller may touch it
    // afterwards.
    delete this;
}
