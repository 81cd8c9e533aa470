// A fleet on the galaxy map: members in a formation, bobbing while the camera is close.
#include "Graphics/FleetGraphic.h"

#include "Graphics/FleetFormation.h"
#include "Graphics/GraphicsUtilities.h"

#include "Rendra/Camera.h"
#include "Rendra/Scene.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/GfxMath.h"

#include <cmath>
#include <new>

namespace {

// The formation's slots are spread for battle; on the map a fleet stands within a quarter of it.
constexpr float kMapSlotScale = 0.25f;
// Members of a fleet of two or three are drawn smaller so that they share one tile.
constexpr float kSharedMemberScale = 0.7f;

} // namespace

// A failed allocation leaves m_formation null, and the other methods that use it test for that
// first. The random clock and phases keep fleets, and the members within one, from bobbing in
// step.
CFleetGraphic::CFleetGraphic() {
    m_formation = new (std::nothrow) CFleetFormation();
    if (m_formation == nullptr) {
        DebugError("Failed to create new formation for fleet graphic - OUT OF MEMORY");
    } else {
        m_formation->AddRef();
    }
    m_bobClock = RandomRange(0.0f, 2.0f * gfx::kPi);
    for (float& phase : m_bobPhases) {
        phase = RandomRange(0.0f, 2.0f * gfx::kPi);
    }
}

CFleetGraphic::~CFleetGraphic() {
    if (m_formation != nullptr) {
        m_formation->Release();
    }
}

// Each answer is cast to the base that matches the requested id, because with several bases their
// addresses can differ once the pointer goes out as a void pointer.
bool CFleetGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IColoredNode) {
        return AnswerGraphicsInterface(this, static_cast<IColoredNode*>(this), out);
    }
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_CFleetGraphic) {
        return AnswerGraphicsInterface(this, static_cast<CSceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result CFleetGraphic::Init(IScene* scene) {
    // The scene is kept without a counted reference, so it must stay alive for as long as
    // FrameMove can ask it for the camera.
    m_scene = scene;
    return gfx::kOk;
}

gfx::Result CFleetGraphic::InvalidateDeviceObjects(IScene* scene) {
    return m_formation != nullptr ? m_formation->InvalidateDeviceObjects(scene) : gfx::kOk;
}

gfx::Result CFleetGraphic::RestoreDeviceObjects(IScene* scene) {
    Init(scene);
    return m_formation != nullptr ? m_formation->RestoreDeviceObjects(scene) : gfx::kOk;
}

void CFleetGraphic::SetMembers(ISceneNode* first, ISceneNode* second, ISceneNode* third) {
    ISceneNode* const given[3] = {first, second, third};
    int count = 0;
    for (ISceneNode* member : given) {
        count += member != nullptr ? 1 : 0;
    }
    if (count == 0 || m_formation == nullptr) {
        return;
    }
    const gfx::Matrix identity = gfx::Matrix::Identity();
    if (count == 1) {
        m_formation->SetFormation(kFormationVee);
        // Scale multiplies the slots in place, so it has to follow SetFormation, which brings in
        // new ones: a slot at x = 40 ends at 10.
        m_formation->Scale(kMapSlotScale, kMapSlotScale, kMapSlotScale);
        m_formation->SetLocalTransform(&identity);
    } else if (count == 2) {
        m_formation->SetFormation(kFormationRanks);
        m_formation->Scale(kMapSlotScale, kMapSlotScale, kMapSlotScale);
        m_formation->SetLocalTransform(&identity);
    } else {
        m_formation->SetFormation(kFormationVee3);
        m_formation->Scale(kMapSlotScale, kMapSlotScale, kMapSlotScale);
    }
    float leadOffset = 0.0f;
    for (int i = 0; i < 3; ++i) {
        ISceneNode* member = given[i];
        if (member == nullptr) {
            continue;
        }
        m_formation->AddShip(nullptr, member);
        AddChild(member);
        if (count > 1) {
            // This replaces the member's whole local matrix, so it must come before
            // ApplyPositions, which keeps the scale and writes only the position.
            gfx::Matrix shrink;
            gfx::MatrixScaling(&shrink, kSharedMemberScale, kSharedMemberScale, kSharedMemberScale);
            member->SetLocalTransform(&shrink);
        }
        // Only the first argument sets the offset; if it is null the offset stays 0 even when
        // other members are present. A lower z bound of -4 gives -2.
        if (i == 0) {
            CBoundBox bounds;
            member->GetBounds(&bounds);
            leadOffset = bounds.IsEmpty() ? 0.0f : bounds.Lo().z * 0.5f;
        }
    }
    m_formation->ApplyPositions();
    m_formation->UpdateExtents();
    gfx::Matrix shifted;
    // The formation is not a child of the fleet, so its matrix reaches the members only through
    // ApplyPositions, which therefore runs again after the shift. A depth of 6 with an offset of
    // -2 moves them by 1 along z.
    gfx::MatrixTranslation(&shifted, 0.0f, 0.0f, m_formation->GetDepth() * 0.5f + leadOffset);
    m_formation->SetLocalTransform(&shifted);
    m_formation->ApplyPositions();
}

ISceneNode* CFleetGraphic::GetLeader() const {
    // Without a formation there is no leader to ask for.
    if (m_formation == nullptr || m_formation->IsEmpty()) {
        return nullptr;
    }
    return m_formation->GetShipNode(0);
}

gfx::Result CFleetGraphic::FrameMove(float elapsedSeconds) {
    if (IsHidden()) {
        return gfx::kOk;
    }
    // The clock advances before the distance test, so it keeps running while the camera is far
    // away; a hidden fleet's clock stands still.
    m_bobClock += elapsedSeconds;
    ICamera* camera = m_scene != nullptr ? m_scene->GetCamera() : nullptr;
    if (camera == nullptr || camera->GetDistance() > LevelOfDetailDistance() || GetChildCount() == 0) {
        return gfx::kOk;
    }
    // One phase per member: a fourth child and beyond bob on the last member's phase.
    for (int i = 0; i < GetChildCount(); ++i) {
        ISceneNode* child = GetChild(i);
        if (child == nullptr) {
            continue;
        }
        gfx::Matrix local;
        child->GetLocalTransform(&local);
        // Element (3, 1) is the y translation. It is overwritten, not added to, so the height from
        // the slot gives way to a swing between -0.5 and 0.5, one cycle taking 2 pi / 0.8, about
        // 7.9 seconds.
        local(3, 1) = 0.5f * std::sin(m_bobClock * 0.8f + m_bobPhases[i < 3 ? i : 2]);
        child->SetLocalTransform(&local);
    }
    return gfx::kOk;
}

gfx::Result CFleetGraphic::SetColor(int index, const gfx::Color* colour) {
    if (colour == nullptr) {
        return gfx::kPointer;
    }
    if (index < 0 || index > 2) {
        return gfx::kInvalidArg;
    }
    m_colors[index] = *colour;
    return gfx::kOk;
}

// An index outside 0 to 2 yields the first stored colour and leaves out untouched. With a null out
// the result points into the fleet itself, so writing through it changes the stored colour.
gfx::Color* CFleetGraphic::GetColor(int index, gfx::Color* out) {
    if (index < 0 || index > 2) {
        return &m_colors[0];
    }
    if (out != nullptr) {
        *out = m_colors[index];
        return out;
    }
    return &m_colors[index];
}
