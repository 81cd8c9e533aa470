// One node of the research screen's technology graph: a technology, a group of technologies
// researched in sequence (its levels), a category, or the root that gathers the categories. The
// node caches the current player's research states of its technologies, since the tree view asks
// for them for every node on every frame.
#pragma once

#include "Rendra/Hierarchical.h"

#include <cstdint>
#include <string>
#include <vector>

class CTechTreeEntry;
class classCivilization;

class CTechTreeNode : public CHierarchical<CTechTreeNode*> {
public:
    CTechTreeNode() = default;
    ~CTechTreeNode() override = default;

    // Both drop the cached width first.
    gfx::Result AddChild(CTechTreeNode* child) override;
    gfx::Result RemoveChild(CTechTreeNode* child) override;
    int32_t GetChildCount() const { return static_cast<int32_t>(m_children.size()); }

    CTechTreeNode* GetParent() const { return m_parent; }
    void SetParent(CTechTreeNode* parent) { m_parent = parent; }

    // Every cached state is recomputed at its next query.
    void Invalidate();
    // Clears the cached flags and invalidates this node and every node below it.
    void ResetSubtree();
    void SetName(const char* name);
    const char* GetName() const { return m_name.c_str(); }
    void SetColour(uint32_t argb) { m_colour = argb; }
    uint32_t GetColour() const { return m_colour; }

    // An empty list takes the pointer (null too: a category's entry); otherwise every entry of the
    // same ID is replaced by it and nothing is added.
    void ReplaceOrAddTech(CTechTreeEntry* tech);
    void AppendTech(CTechTreeEntry* tech);
    int32_t GetTechCount() const { return static_cast<int32_t>(m_techs.size()); }
    // Null for an empty list or an index outside it.
    CTechTreeEntry* GetTech(int32_t index) const;
    int32_t GetCurrentLevel() const { return m_currentLevel; }
    // An index not below the count is ignored.
    void SetCurrentLevel(int32_t index);
    // Null while the level is not a valid index.
    CTechTreeEntry* GetCurrentTech() const;
    // -1 when no entry has the ID.
    int32_t IndexOfTech(int32_t id) const;
    // (index + 1) / count for the first entry of the ID; 1 when none has it.
    float GetTechPosition(int32_t id) const;
    // 0 for an index outside the list.
    int32_t GetTechAlignment(int32_t index) const;
    int32_t GetTechRace(int32_t index) const;

    bool IsTechKnownAt(int32_t index);
    // The first technology the player lacks; the last one looked at when the player has them all.
    CTechTreeEntry* GetFirstUnknownTech();
    bool IsAllKnown();
    int32_t GetKnownCount();
    bool HasResearchableTech();
    bool IsUnavailable();

    // The leaf columns the subtree takes in the chart; cached.
    int32_t ComputeWidth(bool showAll);
    int32_t GetCachedWidth() const { return m_width; }
    // Depth first: the node whose technology list holds the ID, or null.
    CTechTreeNode* FindNodeWithTech(int32_t id);
    // Deletes the children's subtrees, then this node.
    void DeleteSubtree();

private:
    enum Dirty : int32_t { kDirtyKnownFlags, kDirtyAllKnown, kDirtyUnavailable, kDirtyResearchable, kDirtyKnownCount };

    void RebuildKnownFlags(const classCivilization* civ);
    // Counts the player's known entries and sets the count and the all-known flag from it.
    void CountKnown();

    int32_t m_width = 0;
    uint32_t m_colour = 0;
    std::string m_name;
    int32_t m_currentLevel = -1;
    std::vector<CTechTreeEntry*> m_techs;
    int32_t m_knownCount = 0;
    uint8_t m_allKnown = 0;
    uint8_t m_unavailable = 0;
    uint8_t m_researchable = 0;
    std::vector<uint8_t> m_knownFlags;
    int32_t m_dirty[5] = {1, 1, 1, 1, 1};
};
