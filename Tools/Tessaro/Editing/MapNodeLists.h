// The map editor's scene nodes of map objects, one list per kind, each holding one reference to
// each of its nodes (the node also hangs under its sector's node). Beside the lists the editor keeps
// which object each node shows: edits and deletions find an object's node through it, so two
// objects whose names differ only in letter case never reach each other's node. Finding by name
// (ignoring case) stays for callers that only have a name.
#pragma once

#include "MapEditorCommands.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

class CXRMapObject;
class ISceneNode;

class CMapNodeLists {
public:
    CMapNodeLists() = default;
    ~CMapNodeLists() { ClearAll(); }
    CMapNodeLists(const CMapNodeLists&) = delete;
    CMapNodeLists& operator=(const CMapNodeLists&) = delete;

    // Takes the caller's reference: hangs the node under the parent (null: the node is released and
    // false answered) and appends it to its kind's list, for the object when one is given.
    bool Attach(ISceneNode* parent, ISceneNode* node, NodeKind kind, const CXRMapObject* object);
    // The first node whose name matches, ignoring case, in the lists' order other, stars, planets,
    // resources, asteroid fields, crystals, ships.
    ISceneNode* FindByName(const std::string& name) const;
    ISceneNode* FindByObject(const CXRMapObject* object) const;
    // Takes the node out of the first list holding it, off its parent, and releases it.
    bool Remove(ISceneNode* node);
    bool RemoveObjectNode(const CXRMapObject* object);
    // Every node of the kind off its parent and released.
    void Clear(NodeKind kind);
    // The kinds in the order stars, other, planets, resources, asteroid fields, ships, crystals.
    void ClearAll();
    const std::vector<ISceneNode*>& List(NodeKind kind) const { return m_lists[static_cast<size_t>(kind)]; }
    size_t Count(NodeKind kind) const { return List(kind).size(); }

private:
    void Forget(ISceneNode* node);

    std::array<std::vector<ISceneNode*>, kNodeKinds> m_lists;
    std::unordered_map<const CXRMapObject*, ISceneNode*> m_byObject;
};
