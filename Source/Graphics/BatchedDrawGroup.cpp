// Groups of nodes drawn together, and the walk's visibility test for the members.
#include "Graphics/BatchedDrawGroup.h"

#include "Rendra/BoundBox.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rendra/ViewFrustum.h"

#include "Platform/Gfx/GfxMath.h"

#include <unordered_map>

namespace {

// Whether the render walk of the scene reaches the node: the tests of the walk (hidden, bounds
// outside the view) on the node and each ancestor up to the scene's root. Answers for ancestors are
// kept, as members share them.
class WalkReach {
public:
    explicit WalkReach(IScene* scene) : m_root(scene->GetRoot()), m_frustum(scene->GetViewFrustum()) {}

    bool Reaches(ISceneNode* node) {
        if (node == nullptr) {
            return false;
        }
        auto known = m_known.find(node);
        if (known != m_known.end()) {
            return known->second;
        }
        bool reached = false;
        if (node == m_root) {
            reached = !node->IsHidden() && Inside(node);
        } else if (ISceneNode* parent = node->GetParent()) {
            reached = !node->IsHidden() && Reaches(parent) && Inside(node);
        }
        m_known.emplace(node, reached);
        return reached;
    }

private:
    bool Inside(ISceneNode* node) {
        if (m_frustum == nullptr) {
            return true;
        }
        CBoundBox bounds;
        node->GetBounds(&bounds);
        if (bounds.IsEmpty()) {
            return true;
        }
        gfx::Matrix world;
        node->GetWorldTransform(&world);
        bounds.TransformBy(&world);
        return !m_frustum->IsOutside(bounds);
    }

    ISceneNode* m_root;
    const ViewFrustum* m_frustum;
    std::unordered_map<ISceneNode*, bool> m_known;
};

} // namespace

void CBatchedDrawGroup::Add(ISceneNode* node) {
    if (node != nullptr && m_drawnPass.emplace(node, 0).second) {
        m_members.push_back(node);
    }
}

void CBatchedDrawGroup::Remove(ISceneNode* node) {
    if (m_drawnPass.erase(node) != 0) {
        std::erase(m_members, node);
    }
}

void CBatchedDrawGroup::Gather(IScene* scene, ISceneNode* caller, std::vector<Drawn>& out) {
    out.clear();
    if (scene == nullptr || caller == nullptr) {
        return;
    }
    const uint64_t pass = scene->GetRenderPass();
    auto self = m_drawnPass.find(caller);
    if (self != m_drawnPass.end()) {
        if (self->second == pass) {
            return;
        }
        self->second = pass;
    }
    // The caller is being drawn, so the walk reaches it whatever the test says.
    Drawn first;
    first.node = caller;
    caller->GetWorldTransform(&first.world);
    out.push_back(first);
    WalkReach reach(scene);
    for (ISceneNode* member : m_members) {
        uint64_t& drawn = m_drawnPass[member];
        if (drawn == pass || member->IsTransparent() || !reach.Reaches(member)) {
            continue;
        }
        drawn = pass;
        Drawn next;
        next.node = member;
        member->GetWorldTransform(&next.world);
        out.push_back(next);
    }
}
