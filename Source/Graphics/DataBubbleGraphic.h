// The line from a label of the ship report window to the part of the ship model it describes: a
// thin ribbon from a point under the label (unprojected into the scene) to a point on the model,
// with a small marker at each end, drawn over everything.
#pragma once

#include "Graphics/LitNode.h"

#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/MathTypes.h"

class CComponentDef;
class CShipGraphic;

inline constexpr CoreGuid IID_IDataBubbleGraphic = CoreGuid::FromString("EF248390-0C8C-45A8-80A2-2F868152AB11");

class IDataBubbleGraphic : public ICoreUnknown {
public:
    virtual gfx::Result SetTarget(const gfx::Vec2& screenPoint, const gfx::Vec3& worldPoint) = 0;
    // kInvalidArg without a component or ship; the hull (class 6) points at the origin; kFail when
    // the component hangs on no frame of the model.
    virtual gfx::Result SetTargetComponent(const gfx::Vec2& screenPoint, const CComponentDef* component,
                                           CShipGraphic* ship) = 0;

protected:
    ~IDataBubbleGraphic() = default;
};

class CDataBubbleGraphic : public CSceneNode, public CLitNode, public IDataBubbleGraphic {
public:
    CDataBubbleGraphic();
    ~CDataBubbleGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result Render(IScene* scene) override;
    int GetPolyCount() override { return 4; }

    // kFail without a scene; makes the two end markers ("./gfx/ShipIntelWnd_Endpoint.png").
    gfx::Result Init(IScene* scene);
    gfx::Result SetTarget(const gfx::Vec2& screenPoint, const gfx::Vec3& worldPoint) override;
    gfx::Result SetTargetComponent(const gfx::Vec2& screenPoint, const CComponentDef* component,
                                   CShipGraphic* ship) override;

    const gfx::Vec3& GetTarget() const { return m_target; }
    const gfx::Vec2& GetScreenPoint() const { return m_screenPoint; }
    const LITCOLOREDVERTEX* GetVertices() const { return m_vertices; }
    ISceneNode* GetScreenMarker() const { return m_screenMarker; }

private:
    gfx::Vec2 m_screenPoint;
    gfx::Vec3 m_target;
    IScene* m_scene = nullptr;
    ISceneNode* m_screenMarker = nullptr;
    LITCOLOREDVERTEX m_vertices[6];
};

// A bubble with one reference for the caller, or null when its setter or Init fails.
CDataBubbleGraphic* CreateDataBubbleGraphic(IScene* scene, const gfx::Vec2& screenPoint, const gfx::Vec3& worldPoint);
CDataBubbleGraphic* CreateComponentDataBubbleGraphic(IScene* scene, const gfx::Vec2& screenPoint,
                                                     const CComponentDef* component, CShipGraphic* ship);
