/*
 * Keeps the scene nodes of map objects in per-kind lists that own one reference to each node, with
 * an index from object to node beside them. Attach fills both. Remove and Clear take a node out of
 * the index before it is detached and released, because the index holds plain pointers without
 * references and would otherwise lead to a dead node.
 */
#include "MapNodeLists.h"

#include "Rendra/SceneNode.h"

#include <algorithm>
#include <cctype>

namespace {

// Search order of FindByName and Remove. It differs from the enum's order in that ships come last,
// which decides the node found when kinds share a name.
constexpr std::array<NodeKind, kNodeKinds> kSearchOrder = {NodeKind::Other,    NodeKind::Star,
                                                           NodeKind::Planet,   NodeKind::Resource,
                                                           NodeKind::AsteroidField, NodeKind::AscensionCrystal,
                                                           NodeKind::Ship};

// A null name equals an empty one. The final check demands that both texts end together, so "Sol"
// does not match "Solar". The casts are needed because tolower is undefined for negative char
// values.
bool SameNameIgnoringCase(const char* a, const std::string& b) {
    if (a == nullptr) {
        return b.empty();
    }
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return a[i] == '\0' && i == b.size();
}

// Gives up the list's reference. The parent is dealt with first, since Release may destroy the
// node.
void Detach(ISceneNode* node) {
    if (ISceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    node->Release();
}

} // namespace

// Consumes the caller's reference on failure too, so the caller must not release the node after a
// false answer.
bool CMapNodeLists::Attach(ISceneNode* parent, ISceneNode* node, NodeKind kind, const CXRMapObject* object) {
    if (node == nullptr) {
        return false;
    }
    if (parent == nullptr) {
        node->Release();
        return false;
    }
    parent->AddChild(node);
    const auto index = static_cast<size_t>(kind);
    // A kind outside the enum lands in the Other list; a negative one turns into a huge index and
    // fails the same test.
    m_lists[index < m_lists.size() ? index : 0].push_back(node);
    if (object != nullptr) {
        // Attaching a second node for the same object redirects the index to it, while the earlier
        // node stays in its list.
        m_byObject[object] = node;
    }
    return true;
}

ISceneNode* CMapNodeLists::FindByName(const std::string& name) const {
    for (NodeKind kind : kSearchOrder) {
        for (ISceneNode* node : List(kind)) {
            if (SameNameIgnoringCase(node->GetName(), name)) {
                return node;
            }
        }
    }
    return nullptr;
}

ISceneNode* CMapNodeLists::FindByObject(const CXRMapObject* object) const {
    auto found = m_byObject.find(object);
    return found != m_byObject.end() ? found->second : nullptr;
}

// The index is keyed by object, so finding a node means walking all of it. Erasing yields the next
// iterator, which keeps the walk valid.
void CMapNodeLists::Forget(ISceneNode* node) {
    for (auto it = m_byObject.begin(); it != m_byObject.end();) {
        it = it->second == node ? m_byObject.erase(it) : std::next(it);
    }
}

bool CMapNodeLists::Remove(ISceneNode* node) {
    if (node == nullptr) {
        return false;
    }
    for (NodeKind kind : kSearchOrder) {
        auto& list = m_lists[static_cast<size_t>(kind)];
        auto found = std::find(list.begin(), list.end(), node);
        if (found != list.end()) {
            list.erase(found);
            Forget(node);
            Detach(node);
            return true;
        }
    }
    return false;
}

bool CMapNodeLists::RemoveObjectNode(const CXRMapObject* object) {
    // An object without a node gives null here, which Remove answers with false.
    return Remove(FindByObject(object));
}

void CMapNodeLists::Clear(NodeKind kind) {
    auto& list = m_lists[static_cast<size_t>(kind)];
    for (ISceneNode* node : list) {
        Forget(node);
        Detach(node);
    }
    list.clear();
}

void CMapNodeLists::ClearAll() {
    for (NodeKind kind : {NodeKind::Star, NodeKind::Other, NodeKind::Planet, NodeKind::Resource,
                          NodeKind::AsteroidField, NodeKind::Ship, NodeKind::AscensionCrystal}) {
        Clear(kind);
    }
    m_byObject.clear();
}
