// Builds the research screen's technology graph from the current player's tech tree: category
// nodes under one root, technologies under their first placed prerequisite, groups as one node of
// several levels. It keeps the maps from category and group names into the graph; the nodes
// belong to whoever takes the root (the tree view).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

class CTechTreeNode;

class CTechTreeBuilder {
public:
    // Places one technology; answers the node made for it, or null (not placeable, or placed
    // already, whose stored pointer is then refreshed).
    CTechTreeNode* AddTechnology(int32_t id);
    // Forgets both maps (the nodes are not deleted).
    void Clear();
    // The node of the map's first entry (the root, under the empty name), or null.
    CTechTreeNode* GetRoot() const;
    CTechTreeNode* FindCategory(const std::string& name) const;
    CTechTreeNode* FindGroup(const std::string& name) const;
    const std::map<std::string, CTechTreeNode*>& Categories() const { return m_categories; }

private:
    CTechTreeNode* PlaceTechnology(int32_t id);
    CTechTreeNode* CategoryNodeFor(const std::string& category);
    CTechTreeNode* FindParentFor(int32_t prerequisite, CTechTreeNode* category);

    std::map<std::string, CTechTreeNode*> m_categories;
    std::map<std::string, CTechTreeNode*> m_groups;
    // Technologies being placed now: a prerequisite loop in the data ends at them.
    std::set<int32_t> m_placing;
};
