// Scene nodes: the node interface every drawable of a scene implements (the library's own kinds
// and the host programs' graphics alike), and the base node with a name, a local transform, its
// own and its subtree's bounds, reference-counted children and the hidden, paused and transparent
// flags.
#pragma once

#include "Rendra/BoundBox.h"
#include "Rendra/Hierarchical.h"
#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"

#include "Platform/Gfx/MathTypes.h"

#include <memory>
#include <string>

class IScene;

class RENDRA_API ISceneNode : public ICoreUnknown {
public:
    ISceneNode();
    ISceneNode(const ISceneNode&);
    ISceneNode& operator=(const ISceneNode&);

    // QueryInterface, AddRef and Release come from ICoreUnknown.
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    // The names compare character for character (case matters).
    virtual bool HasSameName(ISceneNode* other) = 0;
    virtual gfx::Result FrameMove(float elapsedSeconds) = 0;
    virtual gfx::Result PreRender(IScene* scene) = 0;
    virtual gfx::Result Render(IScene* scene) = 0;
    virtual gfx::Result PostRender(IScene* scene) = 0;
    virtual gfx::Result AddChild(ISceneNode* node) = 0;
    virtual gfx::Result RemoveChild(ISceneNode* node) = 0;
    // Removes a child or a grandchild (two levels only).
    virtual gfx::Result RemoveDescendant(ISceneNode* node) = 0;
    virtual gfx::Result RemoveAllChildren() = 0;
    // This node or the first of its subtree (pre-order) with the name; no reference added.
    virtual ISceneNode* FindDescendant(const char* name) = 0;
    virtual ISceneNode* FindChild(const char* name) = 0;
    // From now on the node keeps a table of its subtree's nodes by name, kept up to date as nodes
    // are added, removed and renamed below it, so FindDescendant on it answers without a walk
    // (the answers stay the same). For the root of a large scene searched often.
    virtual void EnableNameIndex() = 0;
    virtual ISceneNode* GetParent() = 0;
    // Stores the link only: no reference, no change to any child list.
    virtual void SetParent(ISceneNode* parent) = 0;
    // Copies the local transform into out when given; always the node's own matrix.
    virtual const gfx::Matrix* GetLocalTransform(gfx::Matrix* out) = 0;
    // Local x parent's local x ... up to the root, into out; null when out is null.
    virtual gfx::Matrix* GetWorldTransform(gfx::Matrix* out) = 0;
    // Null sets the identity. The bounds are not marked dirty.
    virtual gfx::Result SetLocalTransform(const gfx::Matrix* matrix) = 0;
    // The subtree's bounds in the node's own space, brought up to date first when dirty.
    virtual const CBoundBox* GetBounds(CBoundBox* out) = 0;
    // The node's own geometry's bounds (null: empty); marks the bounds dirty.
    virtual void SetLocalBounds(const CBoundBox* box) = 0;
    virtual void UpdateBounds() = 0;
    virtual void InvalidateBounds() = 0;
    virtual bool AreBoundsDirty() = 0;
    virtual int GetChildCount() = 0;
    virtual ISceneNode* GetChild(int index) = 0;
    // Device loss: kinds that hold device resources release them here and make them again in
    // RestoreDeviceObjects.
    virtual gfx::Result InvalidateDeviceObjects(IScene* scene) = 0;
    virtual gfx::Result RestoreDeviceObjects(IScene* scene) = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual bool IsHidden() = 0;
    virtual bool IsPaused() = 0;
    virtual void SetPaused(bool paused) = 0;
    // A transparent node's Render is deferred to the scene's transparent pass.
    virtual void SetTransparent(bool transparent) = 0;
    virtual bool IsTransparent() = 0;
    // Primitives the node draws per frame.
    virtual int GetPolyCount() = 0;

protected:
    ~ISceneNode() = default;
};

class RENDRA_API CSceneNode : public ISceneNode, public CCoreRefCount, public CHierarchical<ISceneNode*> {
public:
    // Count 0: whoever makes the node takes the first reference.
    CSceneNode();
    ~CSceneNode() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CCoreRefCount::AddRef(); }
    int32_t Release() override { return CCoreRefCount::Release(); }

    const char* GetName() override { return m_name.c_str(); }
    void SetName(const char* name) override;
    bool HasSameName(ISceneNode* other) override;
    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result AddChild(ISceneNode* node) override;
    gfx::Result RemoveChild(ISceneNode* node) override;
    gfx::Result RemoveDescendant(ISceneNode* node) override;
    gfx::Result RemoveAllChildren() override;
    ISceneNode* FindDescendant(const char* name) override;
    ISceneNode* FindChild(const char* name) override;
    void EnableNameIndex() override;
    ISceneNode* GetParent() override { return m_parent; }
    void SetParent(ISceneNode* parent) override { m_parent = parent; }
    const gfx::Matrix* GetLocalTransform(gfx::Matrix* out) override;
    gfx::Matrix* GetWorldTransform(gfx::Matrix* out) override;
    gfx::Result SetLocalTransform(const gfx::Matrix* matrix) override;
    const CBoundBox* GetBounds(CBoundBox* out) override;
    void SetLocalBounds(const CBoundBox* box) override;
    void UpdateBounds() override;
    void InvalidateBounds() override { m_boundsDirty = true; }
    bool AreBoundsDirty() override { return m_boundsDirty; }
    int GetChildCount() override { return static_cast<int>(m_children.size()); }
    ISceneNode* GetChild(int index) override { return CHierarchical::GetChild(index); }
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    void SetHidden(bool hidden) override { m_visible = !hidden; }
    bool IsHidden() override { return !m_visible; }
    bool IsPaused() override { return m_paused; }
    void SetPaused(bool paused) override { m_paused = paused; }
    void SetTransparent(bool transparent) override { m_transparent = transparent; }
    bool IsTransparent() override { return m_transparent; }
    int GetPolyCount() override { return 0; }

protected:
    // The node's own bounds, for kinds that size themselves.
    CBoundBox& LocalBounds() { return m_localBounds; }

private:
    struct NameIndex;
    // Calls visit with the table of this node and of each ancestor that keeps one.
    template <class Visit> void ForEachTreeNameIndex(Visit&& visit);

    std::string m_name;
    std::unique_ptr<NameIndex> m_nameIndex;
    gfx::Matrix m_local = gfx::Matrix::Identity();
    CBoundBox m_localBounds;
    CBoundBox m_totalBounds;
    bool m_boundsDirty = true;
    bool m_visible = true;
    bool m_paused = false;
    bool m_transparent = false;
};
