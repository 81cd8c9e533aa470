// The planet ring graphic.
#include "Graphics/RingGraphic.h"

#include "Rendra/ParticleEmitter.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"

// One set of switches shared by all rings, built on the first call. forceTnL is read both in Init
// and at each draw: setting it sends the next draw to the fixed-function pipeline, but clearing it
// after an Init that ran with it leaves no technique until Init runs again.
GraphicsSwitches& CRingGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CRingGraphic::CRingGraphic() {
    // DrawRing hands this material to the fixed-function path only; the effect path takes its
    // colours from the light values instead.
    m_material.diffuse = gfx::Color(0.4f, 0.4f, 0.4f, 0.8f);
    m_material.ambient = gfx::Color(0.5f, 0.5f, 0.5f, 0.8f);
    SetTransparent(true);
}

// The effect and the texture are raw pointers whose references the ring must give back itself; the
// annulus would release its own buffer.
CRingGraphic::~CRingGraphic() {
    ReleaseDeviceObjects();
}

// Each interface is a separate base with its own address inside the object, so the pointer is cast
// to the base asked for before it goes out through void**. Other ids go to the scene node.
bool CRingGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_IRingGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IRingGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Each pointer is nulled after its release, so the destructor can run this again after
// InvalidateDeviceObjects. The technique and the parameter handles belong to the effect and must
// be dropped with it.
void CRingGraphic::ReleaseDeviceObjects() {
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    m_annulus.Release();
    m_technique = nullptr;
    m_handles = Handles{};
}

// The radii, tilt, clock and texture name survive, which is what lets RestoreDeviceObjects rebuild
// the ring through Init alone.
gfx::Result CRingGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseDeviceObjects();
    return gfx::kOk;
}

int CRingGraphic::GetPolyCount() {
    // The strip keeps its segment count after Release, so without this test a ring with no buffer
    // would still report 64 x 2 = 128 triangles.
    return m_annulus.GetVertexBuffer() != nullptr ? m_annulus.GetPrimitiveCount() : 0;
}

void CRingGraphic::SetUp(float speed, float innerRadius, float outerRadius, float orbit, float planetSize, float tilt1,
                         float tilt2) {
    m_speed = speed;
    m_innerRadius = innerRadius;
    m_outerRadius = outerRadius;
    m_orbit = orbit;
    m_planetSize = planetSize;
    // A cube of the outer radius holds the ring at any tilt, since no point of it lies farther
    // from the centre: radius 10 gives -10 to 10 on each axis.
    CBoundBox box;
    box.Set(gfx::Vec3(-outerRadius, -outerRadius, -outerRadius), gfx::Vec3(outerRadius, outerRadius, outerRadius));
    SetLocalBounds(&box);
    // The radii are baked into the vertices, so a strip already built must be rebuilt. Before Init
    // there is none, and Init builds it from the stored radii.
    if (m_scene != nullptr && m_annulus.GetVertexBuffer() != nullptr) {
        m_annulus.Build(m_scene->GetDevice(), kSegments, m_innerRadius, m_outerRadius);
    }
    gfx::Matrix aboutX, aboutZ;
    gfx::MatrixRotationX(&aboutX, tilt1);
    gfx::MatrixRotationZ(&aboutZ, tilt2);
    // The first factor acts first, as in world x view x projection in DrawRing: the ring turns
    // about X, then about Z.
    gfx::MatrixMultiply(&m_tilt, &aboutX, &aboutZ);
}

// Only stores the folder and name of the picture; the texture itself is loaded by the next Init.
void CRingGraphic::SetUpWithFile(float speed, float innerRadius, float outerRadius, float orbit, float planetSize,
                                 const char* file, const gfx::Vec3& lightDirection, const gfx::Color& lightColor,
                                 float tilt1, float tilt2) {
    SetUp(speed, innerRadius, outerRadius, orbit, planetSize, tilt1, tilt2);
    SetLightDirection(&lightDirection);
    SetLightColor(&lightColor);
    if (!SplitContentPath(file, "./gfx/planets/", m_textureFolder, m_textureName)) {
        // A null path is replaced by empty text, because building a std::string from a null
        // pointer is undefined.
        os::DebugOutput(std::string("RingGraphic: refused picture path \"") + (file != nullptr ? file : "") + "\"\n");
    }
}

// May run repeatedly, as RestoreDeviceObjects does: each resource held is released before its
// replacement is fetched. It answers kOk even when the effect, strip or texture is missing, since
// drawing copes with the absence of each.
gfx::Result CRingGraphic::Init(IScene* scene) {
    m_scene = scene;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    if (resources != nullptr && device != nullptr) {
        m_effect = resources->GetEffect(device, "./gfx/fx/", "ring.fx", 1);
    }
    m_handles = Handles{};
    m_technique = nullptr;
    if (m_effect != nullptr) {
        Handles& h = m_handles;
        h.worldViewProjection = m_effect->GetParameterBySemantic(nullptr, "WorldViewProjection");
        h.world = m_effect->GetParameterBySemantic(nullptr, "World");
        h.worldInverseTranspose = m_effect->GetParameterBySemantic(nullptr, "WorldInverseTranspose");
        h.time = m_effect->GetParameterBySemantic(nullptr, "Time");
        h.ambient = m_effect->GetParameterBySemantic(nullptr, "Ambient");
        h.diffuseTexture = m_effect->GetParameterByName(nullptr, "diffuseTexture");
        h.lightDir = m_effect->GetParameterByName(nullptr, "lightDir");
        h.lightColor = m_effect->GetParameterByName(nullptr, "lightColor");
        h.orbitCenter = m_effect->GetParameterByName(nullptr, "vOrbitCenter");
        h.orbit = m_effect->GetParameterByName(nullptr, "fOrbit");
        h.planetSize = m_effect->GetParameterByName(nullptr, "fPlanetSize");
        h.transparency = m_effect->GetParameterByName(nullptr, "fTransparency");
        // With no valid technique, or with forceTnL, m_technique stays null and DrawRing takes the
        // fixed-function path.
        if (!Switches().forceTnL) {
            FindFirstValidTechnique(m_effect, &m_technique);
            if (m_technique != nullptr) {
                m_effect->SetTechnique(m_technique);
            }
        }
    }
    // A negative speed, the initial value, asks for a random one in steps of 0.01 up to 0.24: a
    // remainder of 7 gives 0.07. The result is stored, so a later Init keeps the same speed.
    if (m_speed < 0) {
        m_speed = static_cast<float>(GraphicsRandom().Next() % 25) * 0.01f;
    }
    CBoundBox box;
    box.Set(gfx::Vec3(-m_outerRadius, -m_outerRadius, -m_outerRadius),
            gfx::Vec3(m_outerRadius, m_outerRadius, m_outerRadius));
    SetLocalBounds(&box);
    // Released even when there is no device, so a strip from an earlier device is not kept.
    m_annulus.Release();
    if (device != nullptr) {
        m_annulus.Build(device, kSegments, m_innerRadius, m_outerRadius);
    }
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    if (!Switches().forceNoTex && resources != nullptr && device != nullptr && !m_textureName.empty()) {
        m_texture = resources->GetTexture(device, m_textureFolder.c_str(), m_textureName.c_str(), ".dds", 1);
    }
    return gfx::kOk;
}

gfx::Result CRingGraphic::FrameMove(float seconds) {
    // The clock reaches the picture only through the effect's time parameter, multiplied there by
    // the speed.
    m_clock += seconds;
    return gfx::kOk;
}

// Pushes the local transform, then the tilt, then the culling state; PostRender must follow to
// take them off again. Without a state manager nothing is pushed.
gfx::Result CRingGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix local;
    GetLocalTransform(&local);
    states->PushMatrix(&local);
    gfx::Vec4 origin(0, 0, 0, 1);
    // With w = 1 the translation counts, so the origin becomes the ring's world centre. It is kept
    // for the effect, also for a later draw outside the bracket.
    gfx::Vec4Transform(&m_centre, &origin, states->GetWorldMatrix());
    states->PushMatrix(&m_tilt);
    // The ring is a single flat sheet, so culling either side would hide it from above or from
    // below.
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    m_insideBracket = true;
    return gfx::kOk;
}

// The first PopMatrix removes the tilt and the second the local transform. Call it only after a
// PreRender that succeeded, or it pops entries that belong to others.
gfx::Result CRingGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    m_insideBracket = false;
    states->PopMatrix();
    states->PopRenderState(gfx::RenderState::CullMode);
    states->PopMatrix();
    return gfx::kOk;
}

gfx::Result CRingGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr) {
        return gfx::kFail;
    }
    // The scene's transparent pass draws the ring at its world place, outside its own PreRender:
    // the tilt and the culling are pushed here then.
    const bool outsideBracket = !m_insideBracket;
    if (outsideBracket) {
        states->PushMatrix(&m_tilt);
        states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    }
    // The result is held back so that the pushes above are undone whether or not the draw
    // succeeds.
    gfx::Result r = DrawRing(scene, device);
    if (outsideBracket) {
        states->PopRenderState(gfx::RenderState::CullMode);
        states->PopMatrix();
    }
    return r;
}

gfx::Result CRingGraphic::DrawRing(IScene* scene, gfx::Device* device) {
    if (m_technique != nullptr && !Switches().forceTnL) {
        if (m_effect == nullptr) {
            return gfx::kOk;
        }
        IRenderStateManager* states = scene->GetRenderStateManager();
        // A see-through ring leaves the depth buffer alone, so that what is drawn later behind it
        // is not rejected. At transparency 0 it writes depth like a solid object.
        const bool noDepthWrites = m_transparency > 0;
        if (noDepthWrites) {
            states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
        }
        gfx::Matrix world, view, projection, worldView, worldViewProjection, inverse, inverseTranspose;
        // The world matrix is read back from the device, so the tilt must already be pushed, by
        // PreRender or by Render.
        device->GetTransform(gfx::TransformState::World, &world);
        device->GetTransform(gfx::TransformState::View, &view);
        device->GetTransform(gfx::TransformState::Projection, &projection);
        gfx::MatrixMultiply(&worldView, &world, &view);
        gfx::MatrixMultiply(&worldViewProjection, &worldView, &projection);
        // Normals go through the inverse transpose, which keeps them perpendicular to the surface
        // even under uneven scaling.
        gfx::MatrixInverse(&inverse, nullptr, &world);
        gfx::MatrixTranspose(&inverseTranspose, &inverse);
        const Handles& h = m_handles;
        m_effect->SetMatrix(h.worldViewProjection, &worldViewProjection);
        m_effect->SetMatrix(h.world, &world);
        m_effect->SetMatrix(h.worldInverseTranspose, &inverseTranspose);
        m_effect->SetTexture(h.diffuseTexture, Switches().forceNoTex ? nullptr : m_texture);
        m_effect->SetFloat(h.orbit, m_orbit);
        m_effect->SetFloat(h.planetSize, m_planetSize);
        // The speed scales the clock: 10 seconds at 0.07 give the effect a time of 0.7, and a
        // speed of 0 holds it still.
        m_effect->SetFloat(h.time, m_clock * m_speed);
        gfx::Vec4 direction = LightDirectionVector(), colour = LightColorVector(), ambient = AmbientColorVector();
        m_effect->SetVector(h.lightDir, &direction);
        m_effect->SetVector(h.lightColor, &colour);
        m_effect->SetVector(h.ambient, &ambient);
        m_effect->SetVector(h.orbitCenter, &m_centre);
        m_effect->SetFloat(h.transparency, m_transparency);
        uint32_t passes = 0;
        m_effect->Begin(&passes, 0);
        m_effect->BeginPass(0);
        // Tested inside the pass, so Begin and End stay paired when there is no strip to draw.
        if (m_annulus.GetVertexBuffer() != nullptr) {
            m_annulus.Draw(device);
        }
        m_effect->EndPass();
        m_effect->End();
        if (noDepthWrites) {
            states->PopRenderState(gfx::RenderState::ZWriteEnable);
        }
        return gfx::kOk;
    }
    if (m_annulus.GetVertexBuffer() == nullptr) {
        return gfx::kOk;
    }
    // The shared lit drawing gets the strip as a callable, so it needs no knowledge of the ring's
    // geometry.
    return DrawLitFixedFunction(scene, this, m_texture, m_material, Switches().forceNoTex,
                                [this](gfx::Device* d) { return m_annulus.Draw(d); });
}
