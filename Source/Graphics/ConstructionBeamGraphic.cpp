// The construction beam.
#include "Graphics/ConstructionBeamGraphic.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ParticleNode.h"

#include "Rendra/ColoredNode.h"
#include "Rendra/QuadNode.h"
#include "Rendra/Scene.h"

#include "Foundation/DebugLog.h"

#include "Platform/Gfx/GfxMath.h"

#include <cstring>

// Builds a vertical stack of ring quads and a particle stream as child nodes, then animates the
// rings frame by frame. SetConstructionBeamParameters stores the shape and, once Init has supplied
// a scene, removes the children and makes new ones. FrameMove lowers the rings and derives their
// scale and alpha from how far they have dropped. A ring's progress is held only in its own local
// transform, so a rebuild restarts the motion.
CConstructionBeamGraphic::CConstructionBeamGraphic() {
    gfx::Vec3 light(1, -1, -1);
    SetLightDirection(&light);
}

bool CConstructionBeamGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        // The cast selects the ILitNode base, whose address within the object can differ from that
        // of the CSceneNode base.
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result CConstructionBeamGraphic::Init(IScene* scene) {
    m_scene = scene;
    // Hands the stored values back to the setter, which now has a scene and so builds the
    // children.
    SetConstructionBeamParameters(m_rings, m_speed, m_bottomScale, m_topScale, m_height, m_colour);
    return gfx::kOk;
}

void CConstructionBeamGraphic::SetConstructionBeamParameters(int32_t rings, float speed, float bottomScale,
                                                             float topScale, float height, const gfx::Color& colour) {
    m_rings = rings;
    m_speed = speed;
    m_bottomScale = bottomScale;
    m_topScale = topScale;
    m_height = height;
    m_colour = colour;
    if (m_scene == nullptr) {
        return;
    }
    while (GetChildCount() > 0) {
        RemoveChild(GetChild(0));
    }
    // One ring has no spacing to divide the height by: it sits at the top.
    const float step = rings > 1 ? height / static_cast<float>(rings - 1) : 0.0f;
    // Scale gained per unit of drop: bottomScale belongs to y = 0, the upper end, and topScale to
    // the full height below it. Scales 1 and 4 over a height of 90 give 1/30, so a ring 30 down is
    // built with scale 2. The rate is zero for a negligible height, which avoids the division, and
    // when topScale does not exceed bottomScale.
    m_scaleRate = topScale - bottomScale > 0.00001f && height > 0.00001f ? (topScale - bottomScale) / height : 0.0f;
    for (int32_t k = 0; k < rings; ++k) {
        const float y = static_cast<float>(k) * step;
        const float s = bottomScale + y * m_scaleRate;
        ISceneNode* ring = CreateQuad(m_scene, gfx::Vec3(-0.5f, 0, -0.5f), gfx::Vec3(0.5f, 0, 0.5f),
                                      gfx::Color(0.2f, 0.5f, 0.2f, 1.0f), "./gfx/details/", "ring3.png");
        if (ring == nullptr) {
            DebugError("Memory allocation failure: SetConstructionBeamParameters");
            // Rings added so far stay, and the stream is still made.
            break;
        }
        gfx::Matrix scale, move, local;
        gfx::MatrixScaling(&scale, s, 1.0f, s);
        gfx::MatrixTranslation(&move, 0.0f, -y, 0.0f);
        gfx::MatrixMultiply(&local, &scale, &move);
        ring->SetLocalTransform(&local);
        // FrameMove finds the rings by this exact name, so the two strings must change together.
        ring->SetName("RingQuad");
        AddChild(ring);
        ring->Release();
    }
    CParticleNode* stream = CreateParticleNode(nullptr);
    stream->SetPreset(0);
    stream->SetName("Particles");
    // Only the stream takes the beam's colour; the rings keep their fixed one.
    stream->SetColor(colour);
    stream->SetWind(gfx::Vec3(0, 0, 0));
    stream->SetPosition(gfx::Vec3(0, 0, 0));
    stream->SetSpawnDirection(0, gfx::Vec3(-1, -5, -1));
    stream->SetSpawnDirection(1, gfx::Vec3(1, -5, 1));
    stream->SetParticleSize(0, 1.0f);
    stream->SetParticleSize(1, 3.0f);
    stream->SetTextureName("particle.png");
    stream->SetTexture(m_scene, "./gfx/particles/");
    stream->SetEmissionRate(0, 3.0f);
    stream->SetEmissionRate(1, 10.0f);
    stream->SetLife(0, 2.55f);
    stream->SetLife(1, 3.0f);
    const gfx::Matrix identity = gfx::Matrix::Identity();
    stream->SetLocalTransform(&identity);
    AddChild(stream);
    stream->Release();
}

gfx::Result CConstructionBeamGraphic::FrameMove(float seconds) {
    // Speed counts in beam heights per second: at 0.5 a ring needs two seconds from top to bottom,
    // whatever the height.
    const float delta = -(seconds * m_speed * m_height);
    for (int i = 0; i < GetChildCount(); ++i) {
        ISceneNode* ring = GetChild(i);
        if (ring == nullptr || std::strcmp(ring->GetName(), "RingQuad") != 0) {
            continue;
        }
        gfx::Matrix local;
        ring->GetLocalTransform(&local);
        float y = local(3, 1) + delta;
        if (m_height > 0.00001f) {
            // A loop, as one long frame can cover several heights: with height 100, -340 wraps to
            // -40. The height test above keeps it from running forever at zero.
            while (y < -m_height) {
                y += m_height;
            }
        }
        local(3, 1) = y;
        local(0, 0) = -y * m_scaleRate;
        local(2, 2) = -y * m_scaleRate;
        ring->SetLocalTransform(&local);
        IColoredNode* coloured = nullptr;
        if (ring->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&coloured)) && coloured != nullptr) {
            gfx::Color c;
            coloured->GetColor(0, &c);
            // Opaque at the top and clear at the bottom: 25 down out of 100 gives 0.75.
            c.a = m_height > 0.00001f ? y / m_height + 1.0f : 1.0f;
            coloured->SetColor(0, &c);
            coloured->Release();
        }
    }
    return gfx::kOk;
}

CConstructionBeamGraphic* CreateConstructionBeamGraphic(IScene* scene, int32_t rings, float speed, float bottomScale,
                                                        float topScale, float height, const gfx::Color& colour) {
    auto* beam = new CConstructionBeamGraphic();
    beam->AddRef();
    // Without a scene this only stores the values, so the children are built once, by Init.
    beam->SetConstructionBeamParameters(rings, speed, bottomScale, topScale, height, colour);
    beam->Init(scene);
    return beam;
}
