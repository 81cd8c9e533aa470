// The base scene node and the node hierarchy.
#include "Rendra/SceneNode.h"

#include "Rendra/Scene.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

// The nodes of an indexed subtree by name (empty names are left out). A name held by several
// nodes keeps them all; FindDescendant then walks, as only the walk knows their order.
struct CSceneNode::NameIndex {
    // The entries are plain pointers without references, so a node must leave the table before it
    // can be destroyed.
    std::unordered_map<std::string, std::vector<ISceneNode*>> nodes;

    void Add(const std::string& name, ISceneNode* node) {
        if (!name.empty()) {
            nodes[name].push_back(node);
        }
    }
    // Must be called with the name the node was added under. A node that is not listed is ignored,
    // which RemoveAllChildren relies on.
    void Remove(const std::string& name, ISceneNode* node) {
        if (name.empty()) {
            return;
        }
        auto it = nodes.find(name);
        if (it == nodes.end()) {
            return;
        }
        auto& list = it->second;
        if (auto at = std::find(list.begin(), list.end(), node); at != list.end()) {
            list.erase(at);
        }
        // A name without nodes loses its entry, so a failed lookup in FindDescendant means that no
        // node below has the name.
        if (list.empty()) {
            nodes.erase(it);
        }
    }
    // The node and everything below it, in or out.
    void Subtree(ISceneNode* node, bool add) {
        if (node == nullptr) {
            return;
        }
        if (add) {
            Add(node->GetName(), node);
        } else {
            Remove(node->GetName(), node);
        }
        for (int i = 0; i < node->GetChildCount(); ++i) {
            Subtree(node->GetChild(i), add);
        }
    }
};

ISceneNode::ISceneNode() = default;
ISceneNode::ISceneNode(const ISceneNode&) = default;
// Copies nothing: the target keeps its own state.
ISceneNode& ISceneNode::operator=(const ISceneNode&) {
    return *this;
}

CSceneNode::CSceneNode() = default;

CSceneNode::~CSceneNode() {
    // The qualified call names this class's version, as overrides of derived classes are already
    // gone here. Children that outlive the node end with a null parent instead of a dangling one.
    CSceneNode::RemoveAllChildren();
}

// A change below a node concerns the tables of all its ancestors, so the walk goes up to the root.
// A parent that is an ISceneNode but not a CSceneNode has no table here and is passed over, yet
// the walk goes on above it.
template <class Visit> void CSceneNode::ForEachTreeNameIndex(Visit&& visit) {
    for (ISceneNode* node = this; node != nullptr; node = node->GetParent()) {
        auto* ours = node == this ? this : dynamic_cast<CSceneNode*>(node);
        if (ours != nullptr && ours->m_nameIndex != nullptr) {
            visit(*ours->m_nameIndex);
        }
    }
}

void CSceneNode::EnableNameIndex() {
    if (m_nameIndex != nullptr) {
        return;
    }
    m_nameIndex = std::make_unique<NameIndex>();
    // The table starts with this node itself, so its own later renames find an entry to replace.
    m_nameIndex->Subtree(this, true);
}

void CSceneNode::SetName(const char* name) {
    // The old name has to go out of the tables before m_name changes, since it is the key.
    // Renaming "A" to "B" removes the node from the list under "A", then adds it under "B"; the
    // other way round, the "A" entry would stay behind.
    ForEachTreeNameIndex([this](NameIndex& index) { index.Remove(m_name, this); });
    m_name = name != nullptr ? name : "";
    ForEachTreeNameIndex([this](NameIndex& index) { index.Add(m_name, this); });
}

bool CSceneNode::QueryInterface(const CoreGuid& iid, void** out) {
    if (out == nullptr || (iid != IID_ICoreUnknown && iid != IID_ISceneNode)) {
        return false;
    }
    *out = static_cast<ISceneNode*>(this);
    AddRef();
    return true;
}

bool CSceneNode::HasSameName(ISceneNode* other) {
    return other != nullptr && std::strcmp(other->GetName(), GetName()) == 0;
}

gfx::Result CSceneNode::FrameMove(float) {
    return gfx::kOk;
}

gfx::Result CSceneNode::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    // The matrix stays on the manager's stack until PostRender pops it, so each successful
    // PreRender needs exactly one PostRender.
    return states != nullptr ? states->PushMatrix(&m_local) : gfx::kPointer;
}

gfx::Result CSceneNode::Render(IScene*) {
    return gfx::kOk;
}

gfx::Result CSceneNode::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    return states != nullptr ? states->PopMatrix() : gfx::kPointer;
}

// A node has one parent at a time, so adding it here takes it from its old one. Adding a node that
// is already a child of this one moves it to the end of the list.
gfx::Result CSceneNode::AddChild(ISceneNode* node) {
    if (node == nullptr) {
        return gfx::kPointer;
    }
    // Our reference first, so that a node held only by its old parent survives the move.
    node->AddRef();
    if (ISceneNode* oldParent = node->GetParent()) {
        oldParent->RemoveChild(node);
    }
    m_children.push_back(node);
    node->SetParent(this);
    ForEachTreeNameIndex([node](NameIndex& index) { index.Subtree(node, true); });
    return gfx::kOk;
}

gfx::Result CSceneNode::RemoveChild(ISceneNode* node) {
    if (gfx::Failed(CHierarchical::RemoveChild(node))) {
        return gfx::kFail;
    }
    // The tables are updated while the node is surely alive, because the Release below may destroy
    // it and Subtree reads the names of the node and its children.
    ForEachTreeNameIndex([node](NameIndex& index) { index.Subtree(node, false); });
    node->SetParent(nullptr);
    node->Release();
    return gfx::kOk;
}

gfx::Result CSceneNode::RemoveDescendant(ISceneNode* node) {
    if (gfx::Succeeded(RemoveChild(node))) {
        return gfx::kOk;
    }
    for (ISceneNode* child : m_children) {
        if (child != nullptr && gfx::Succeeded(child->RemoveChild(node))) {
            return gfx::kOk;
        }
    }
    return gfx::kFail;
}

gfx::Result CSceneNode::RemoveAllChildren() {
    // All tables are cleared while the subtree is still whole. With child A and grandchild B, this
    // pass removes both names; A's own RemoveAllChildren then looks for B again in the same tables
    // and finds nothing to do.
    ForEachTreeNameIndex([this](NameIndex& index) {
        for (ISceneNode* child : m_children) {
            index.Subtree(child, false);
        }
    });
    size_t count = m_children.size();
    // The count taken beforehand limits the loop to the children present at the start, and the
    // empty test ends it early if the list shrinks by other means.
    for (size_t i = 0; i < count && !m_children.empty(); ++i) {
        ISceneNode* child = m_children.front();
        // The whole subtree is taken apart, so a child that someone else still references survives
        // without its children.
        child->RemoveAllChildren();
        m_children.erase(m_children.begin());
        child->SetParent(nullptr);
        child->Release();
    }
    return gfx::kOk;
}

ISceneNode* CSceneNode::FindDescendant(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (m_name == name) {
        return this;
    }
    // Tables leave out empty names, so a search for one must walk. Otherwise a missing name ends
    // the search at once, and a name with a single holder is answered without a walk.
    if (m_nameIndex != nullptr && *name != '\0') {
        auto it = m_nameIndex->nodes.find(name);
        if (it == m_nameIndex->nodes.end()) {
            return nullptr;
        }
        if (it->second.size() == 1) {
            return it->second.front();
        }
    }
    for (ISceneNode* child : m_children) {
        if (child == nullptr) {
            continue;
        }
        // The first hit wins, which gives pre-order; a child with a table of its own uses it for
        // its part of the search.
        if (ISceneNode* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

ISceneNode* CSceneNode::FindChild(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (ISceneNode* child : m_children) {
        if (child != nullptr && std::strcmp(child->GetName(), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

const gfx::Matrix* CSceneNode::GetLocalTransform(gfx::Matrix* out) {
    if (out != nullptr) {
        *out = m_local;
    }
    return &m_local;
}

gfx::Matrix* CSceneNode::GetWorldTransform(gfx::Matrix* out) {
    if (out == nullptr) {
        return nullptr;
    }
    // The product is built in a local copy, so out may even be a matrix that the walk still reads.
    // With a local shift of (1, 0, 0) under a parent shifted by (0, 2, 0), the result shifts by
    // (1, 2, 0).
    gfx::Matrix world = m_local;
    for (ISceneNode* p = m_parent; p != nullptr; p = p->GetParent()) {
        gfx::MatrixMultiply(&world, &world, p->GetLocalTransform(nullptr));
    }
    *out = world;
    return out;
}

gfx::Result CSceneNode::SetLocalTransform(const gfx::Matrix* matrix) {
    m_local = matrix != nullptr ? *matrix : gfx::Matrix::Identity();
    return gfx::kOk;
}

const CBoundBox* CSceneNode::GetBounds(CBoundBox* out) {
    if (m_boundsDirty) {
        UpdateBounds();
    }
    if (out != nullptr) {
        *out = m_totalBounds;
    }
    // Points at the member, so the box seen through it changes with the next update; pass out to
    // keep a copy.
    return &m_totalBounds;
}

void CSceneNode::SetLocalBounds(const CBoundBox* box) {
    if (box != nullptr) {
        m_localBounds = *box;
    } else {
        m_localBounds.SetEmpty();
    }
    // Marks this node only. An ancestor goes on returning its cached total until it is invalidated
    // itself.
    InvalidateBounds();
}

void CSceneNode::UpdateBounds() {
    if (!m_boundsDirty) {
        return;
    }
    // Starts from the node's own box and adds each child's total, moved into this node's space by
    // the child's local transform. An own box of -1 to 1 on x and a child box of 0 to 1 shifted by
    // 5 give -1 to 6. Empty child boxes are left out.
    m_totalBounds = m_localBounds;
    for (ISceneNode* child : m_children) {
        if (child == nullptr) {
            continue;
        }
        CBoundBox childBounds;
        child->GetBounds(&childBounds);
        if (!childBounds.IsEmpty()) {
            childBounds.TransformBy(child->GetLocalTransform(nullptr));
            m_totalBounds.Union(childBounds);
        }
    }
    m_boundsDirty = false;
}

gfx::Result CSceneNode::InvalidateDeviceObjects(IScene*) {
    return gfx::kOk;
}

gfx::Result CSceneNode::RestoreDeviceObjects(IScene*) {
    return gfx::kOk;
}
