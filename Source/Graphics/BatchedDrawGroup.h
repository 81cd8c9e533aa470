// Nodes of one kind whose draws go out together. The first member the render walk reaches in a
// frame draws, besides itself, every other member that walk will reach, one after another with the
// same device state, so the device sends them as one batch; the members reached later draw nothing.
// Drawn each at its own turn, between other nodes' draws, every member would cost a draw call.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class IScene;
class ISceneNode;

class CBatchedDrawGroup {
public:
    // A member to draw now, with its world matrix.
    struct Drawn {
        ISceneNode* node = nullptr;
        gfx::Matrix world;
    };

    void Add(ISceneNode* node);
    void Remove(ISceneNode* node);
    size_t Size() const { return m_members.size(); }
    // In the order they joined.
    const std::vector<ISceneNode*>& Members() const { return m_members; }

    // From a member's Render: the members to draw now, the caller first, then in the order they
    // joined every member not yet drawn in this render pass that the walk reaches (under the
    // scene's root, not transparent, neither it nor an ancestor hidden or outside the view). Empty
    // when the caller was drawn already in this pass.
    void Gather(IScene* scene, ISceneNode* caller, std::vector<Drawn>& out);

private:
    // Not owned: a member leaves the group before it goes.
    std::vector<ISceneNode*> m_members;
    // The render pass each member was last drawn in.
    std::unordered_map<ISceneNode*, uint64_t> m_drawnPass;
};
