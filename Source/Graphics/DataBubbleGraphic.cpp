// The ship report window's line from a label to the part of the model it describes.
#include "Graphics/DataBubbleGraphic.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/Camera.h"
#include "Rendra/FrameRecords.h"
#include "Rendra/RenderStateManager.h"
#include "Rendra/Scene.h"

#include "Rules/ComponentDef.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"

#include <new>

namespace {

// An end marker: a billboard of the marker picture, drawn over everything, transparent.
ISceneNode* MakeMarker(IScene* scene, const gfx::Vec3& position) {
    // The caller gets a reference it must release: Init keeps the one for the screen marker in a
    // member and drops the other once that marker is a child.
    ISceneNode* marker = CreateBillboardQuad(scene, position, gfx::Color(1, 1, 1, 1), 1.0f, 1.0f, "./gfx/",
                                             "ShipIntelWnd_Endpoint.png", 0.0f);
    if (marker == nullptr) {
        return nullptr;
    }
    IBillboardQuad* quad = nullptr;
    // A node that does not offer the interface is still returned, with its depth test unchanged.
    if (marker->QueryInterface(IID_IBillboardQuad, reinterpret_cast<void**>(&quad)) && quad != nullptr) {
        quad->SetDepthTest(false);
        quad->Release();
    }
    marker->SetTransparent(true);
    return marker;
}

} // namespace

CDataBubbleGraphic::CDataBubbleGraphic() {
    const gfx::Vec3 light(1.0f, -1.0f, -1.0f);
    SetLightDirection(&light);
}

CDataBubbleGraphic::~CDataBubbleGraphic() {
    // This is the member's own reference, separate from the marker's place in the child list.
    if (m_screenMarker != nullptr) {
        m_screenMarker->Release();
    }
}

bool CDataBubbleGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_IDataBubbleGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IDataBubbleGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Only stores the ends. FrameMove picks them up for the ribbon, but the marker at the target end
// is placed by Init alone, so the target has to be set before Init.
gfx::Result CDataBubbleGraphic::SetTarget(const gfx::Vec2& screenPoint, const gfx::Vec3& worldPoint) {
    m_screenPoint = screenPoint;
    m_target = worldPoint;
    return gfx::kOk;
}

gfx::Result CDataBubbleGraphic::SetTargetComponent(const gfx::Vec2& screenPoint, const CComponentDef* component,
                                                   CShipGraphic* ship) {
    if (component == nullptr || ship == nullptr) {
        return gfx::kInvalidArg;
    }
    // Decided before the hardpoint lookup, so this class cannot fail for want of a frame.
    if (component->GetClass() == 6) {
        m_target = gfx::Vec3(0, 0, 0);
    } else {
        D3DXFRAME_EX* frame = ship->FindComponentHardpoint(component);
        if (frame == nullptr) {
            // Leaves before anything is assigned, so the earlier target and screen point remain.
            return gfx::kFail;
        }
        // Row 3 of the matrix holds the translation. It is copied here, so later movement of the
        // frame does not reach the bubble until the setter is called again.
        m_target = gfx::Vec3(frame->matCombined(3, 0), frame->matCombined(3, 1), frame->matCombined(3, 2));
    }
    m_screenPoint = screenPoint;
    return gfx::kOk;
}

gfx::Result CDataBubbleGraphic::Init(IScene* scene) {
    m_scene = scene;
    SetTransparent(true);
    if (scene == nullptr) {
        return gfx::kFail;
    }
    if (m_screenMarker != nullptr) {
        // Leaving the child list does not give up the member's reference, hence the separate
        // Release.
        RemoveChild(m_screenMarker);
        m_screenMarker->Release();
        m_screenMarker = nullptr;
    }
    m_screenMarker = MakeMarker(scene, gfx::Vec3(0, 0, 0));
    // A marker that could not be made is no failure: Init still succeeds and the ribbon is drawn
    // without it.
    if (m_screenMarker != nullptr) {
        AddChild(m_screenMarker);
    }
    if (ISceneNode* targetMarker = MakeMarker(scene, m_target)) {
        AddChild(targetMarker);
        targetMarker->Release();
    }
    return gfx::kOk;
}

gfx::Result CDataBubbleGraphic::FrameMove(float /*elapsedSeconds*/) {
    ICamera* camera = m_scene != nullptr ? m_scene->GetCamera() : nullptr;
    if (camera == nullptr) {
        return gfx::kOk;
    }
    gfx::Vec3 p;
    // Worked out anew each frame, so that the label end stays at its screen point while the camera
    // moves.
    camera->Unproject(&p, &m_screenPoint, 0.85f);
    gfx::Vec3 eye;
    camera->GetEyePoint(&eye);
    gfx::Vec3 across;
    // Both points count as vectors from the origin, so the result is at right angles to the line
    // from the eye to the origin. Widening the ribbon along it shows its breadth to a camera
    // looking that way.
    gfx::Vec3Cross(&across, &eye, &p);
    gfx::Vec3Normalize(&across, &across);
    const gfx::Vec3 w = across * 0.1f;
    const gfx::Color faint(1, 1, 1, 0.5f), full(1, 1, 1, 1);
    // Three rows of target and label points, at +w, the centre and -w, form one strip of two
    // bands. Alpha runs from full on the centre line to half at the edges, which softens them.
    // With w of length 0.1 the ribbon is 0.2 wide.
    m_vertices[0].Set(m_target + w, faint);
    m_vertices[1].Set(p + w, faint);
    m_vertices[2].Set(m_target, full);
    m_vertices[3].Set(p, full);
    m_vertices[4].Set(m_target - w, faint);
    m_vertices[5].Set(p - w, faint);
    if (m_screenMarker != nullptr) {
        gfx::Matrix at;
        // The marker was created at the origin, so this translation alone carries it to p.
        gfx::MatrixTranslation(&at, p.x, p.y, p.z);
        m_screenMarker->SetLocalTransform(&at);
    }
    return gfx::kOk;
}

gfx::Result CDataBubbleGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr) {
        return gfx::kOk;
    }
    device->SetShaderProgram(nullptr);
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    // With the depth test off, the model cannot hide the part of the line that runs behind or into
    // it.
    states->PushRenderState(gfx::RenderState::ZEnable, 0);
    states->PushMatrix(nullptr);
    device->SetTexture(0, nullptr);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    const gfx::Result r =
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 4, m_vertices, sizeof(LITCOLOREDVERTEX));
    // The result is held in r until the states are popped in reverse order, so a failed draw
    // restores them too.
    states->PopMatrix();
    states->PopRenderState(gfx::RenderState::ZEnable);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    return r;
}

CDataBubbleGraphic* CreateDataBubbleGraphic(IScene* scene, const gfx::Vec2& screenPoint, const gfx::Vec3& worldPoint) {
    auto* bubble = new (std::nothrow) CDataBubbleGraphic();
    if (bubble == nullptr) {
        return nullptr;
    }
    // Taken before the steps that can fail, so that Release on the failure path gives up the only
    // reference.
    bubble->AddRef();
    // The target goes first because Init places a marker at it; if the setter fails, Init does not
    // run.
    if (gfx::Failed(bubble->SetTarget(screenPoint, worldPoint)) || gfx::Failed(bubble->Init(scene))) {
        bubble->Release();
        return nullptr;
    }
    return bubble;
}

CDataBubbleGraphic* CreateComponentDataBubbleGraphic(IScene* scene, const gfx::Vec2& screenPoint,
                                                     const CComponentDef* component, CShipGraphic* ship) {
    auto* bubble = new (std::nothrow) CDataBubbleGraphic();
    if (bubble == nullptr) {
        return nullptr;
    }
    bubble->AddRef();
    // A null component or ship, or a component without a hardpoint frame, ends here and gives the
    // caller null.
    if (gfx::Failed(bubble->SetTargetComponent(screenPoint, component, ship)) || gfx::Failed(bubble->Init(scene))) {
        bubble->Release();
        return nullptr;
    }
    return bubble;
}
