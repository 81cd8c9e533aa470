// The satellite graphic.
#include "Graphics/OrbitingGraphic.h"

#include "Graphics/ReleaseDeviceObject.h"

#include "Rendra/ParticleEmitter.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>

namespace {

// Render hands this to the fixed-function path; diffuse and ambient are the same quarter grey.
gfx::Material SatellitePlainMaterial() {
    gfx::Material material;
    material.diffuse = material.ambient = gfx::Color(0.25f, 0.25f, 0.25f, 1);
    return material;
}

} // namespace

// One set of switches serves all satellites and is made at the first call. Init reads forceTnL
// before it chooses a technique and forceNoTex before it loads the picture; Render looks at the
// switches again when it draws.
GraphicsSwitches& COrbitingGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

COrbitingGraphic::COrbitingGraphic() = default;

COrbitingGraphic::~COrbitingGraphic() {
    ReleaseDeviceObjects();
}

// The casts matter because the class has several bases: each interface is its own subobject with
// its own address, so a plain this would point the caller at the wrong one. Any other id goes to
// the scene node.
bool COrbitingGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_IOrbitingGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IOrbitingGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// The handles and the technique belong to the effect, so they are dropped together with it. The
// orbit values, the picture's folder and name and the scene pointer stay, which lets Init build
// everything again.
void COrbitingGraphic::ReleaseDeviceObjects() {
    ReleaseDeviceObject(m_effect);
    ReleaseDeviceObject(m_sphere);
    ReleaseDeviceObject(m_texture);
    m_technique = nullptr;
    m_handles = Handles{};
}

gfx::Result COrbitingGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseDeviceObjects();
    return gfx::kOk;
}

// Without a sphere, before Init or after the device objects were released, the count is 0.
int COrbitingGraphic::GetPolyCount() {
    return m_sphere != nullptr ? static_cast<int>(m_sphere->GetNumFaces()) : 0;
}

// Can be called before or after Init. Before it there is no scene, so the values are only stored
// and Init makes the sphere from them. Afterwards the sphere has to be made again, because without
// a technique CreateSphere writes the size into the vertices.
void COrbitingGraphic::SetOrbit(float speed, float size, float orbitRadius, float planetSize, float tiltX,
                                float tiltZ) {
    m_speed = speed;
    m_size = size;
    m_orbitRadius = orbitRadius;
    m_planetSize = planetSize;
    m_tiltX = tiltX;
    m_tiltZ = tiltZ;
    if (m_scene != nullptr) {
        ReleaseDeviceObject(m_sphere);
        m_sphere = CreateSphere();
    }
    CBoundBox box;
    box.Set(gfx::Vec3(-size, -size, -size), gfx::Vec3(size, size, size));
    SetLocalBounds(&box);
    // The tilt changes only here, so it is multiplied once, about x first and then about z, and
    // GetOrbitMatrix reuses it on each call.
    gfx::Matrix aboutX, aboutZ;
    gfx::MatrixRotationX(&aboutX, tiltX);
    gfx::MatrixRotationZ(&aboutZ, tiltZ);
    gfx::MatrixMultiply(&m_tilt, &aboutX, &aboutZ);
}

gfx::Result COrbitingGraphic::GetOrbitMatrix(gfx::Matrix* out) {
    if (out == nullptr) {
        return gfx::kPointer;
    }
    // Moving out first and turning second swings the satellite round the centre; the other order
    // would spin it on one spot. With radius 100, speed 0.5 and a time of pi seconds the angle is
    // a quarter turn, so before the tilt it stands on the z axis, 100 from the centre.
    gfx::Matrix along, turn, turned;
    gfx::MatrixTranslation(&along, m_orbitRadius, 0, 0);
    gfx::MatrixRotationY(&turn, -(m_time * m_speed));
    gfx::MatrixMultiply(&turned, &along, &turn);
    gfx::MatrixMultiply(out, &turned, &m_tilt);
    return gfx::kOk;
}

// Stores the orbit, the light and the split picture path, but loads nothing: Init fetches the
// picture. A call after Init therefore changes the picture only at the next Init.
void COrbitingGraphic::SetUp(float speed, float size, float orbitRadius, float planetSize, const char* texture,
                             const gfx::Vec3& lightDirection, const gfx::Color& lightColor, float tiltX, float tiltZ) {
    SetOrbit(speed, size, orbitRadius, planetSize, tiltX, tiltZ);
    SetLightDirection(&lightDirection);
    SetLightColor(&lightColor);
    if (!SplitContentPath(texture, "./gfx/planets/", m_textureFolder, m_textureName)) {
        // The null test is needed, since a std::string must not be given a null character pointer.
        os::DebugOutput(std::string("OrbitingGraphic: refused picture path \"") + (texture != nullptr ? texture : "") +
                        "\"\n");
    }
}

// Runs at the start and again as RestoreDeviceObjects, so each held object is released before its
// successor is fetched. The scene is kept as a plain pointer without a reference. A missing scene,
// effect, mesh or picture is no failure: the result is kOk and Render copes with what is there.
gfx::Result COrbitingGraphic::Init(IScene* scene) {
    m_scene = scene;
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    // Handles and technique are cleared with the old effect, so that none of them outlives it when
    // the new one cannot be loaded.
    ReleaseDeviceObject(m_effect);
    m_handles = Handles{};
    m_technique = nullptr;
    if (resources != nullptr && device != nullptr) {
        m_effect = resources->GetEffect(device, "./gfx/fx/", "satellite.fx", 1);
    }
    if (m_effect != nullptr) {
        // The parameters are looked up once, by semantic or by name, so that Render need not
        // search for them on each draw.
        Handles& h = m_handles;
        h.worldViewProjection = m_effect->GetParameterBySemantic(nullptr, "WorldViewProjection");
        h.world = m_effect->GetParameterBySemantic(nullptr, "World");
        h.worldInverseTranspose = m_effect->GetParameterBySemantic(nullptr, "WorldInverseTranspose");
        h.time = m_effect->GetParameterBySemantic(nullptr, "Time");
        h.ambient = m_effect->GetParameterBySemantic(nullptr, "Ambient");
        h.diffuseTexture = m_effect->GetParameterByName(nullptr, "diffuseTexture");
        h.size = m_effect->GetParameterByName(nullptr, "size");
        h.lightDir = m_effect->GetParameterByName(nullptr, "lightDir");
        h.lightColor = m_effect->GetParameterByName(nullptr, "lightColor");
        h.orbitCenter = m_effect->GetParameterByName(nullptr, "vOrbitCenter");
        h.orbit = m_effect->GetParameterByName(nullptr, "fOrbit");
        h.planetSize = m_effect->GetParameterByName(nullptr, "fPlanetSize");
        h.transparency = m_effect->GetParameterByName(nullptr, "fTransparency");
        // With forceTnL the technique stays null. That null is what makes CreateSphere scale the
        // vertices itself and Render take the fixed-function path.
        if (!Switches().forceTnL) {
            FindFirstValidTechnique(m_effect, &m_technique);
            if (m_technique != nullptr) {
                m_effect->SetTechnique(m_technique);
            }
        }
    }
    // A negative value means not set, as the members start at -1. The size is settled first
    // because the radius may derive from it: a draw of 45 gives 45 % 31 + 70 = 84 and a radius of
    // 252. A speed draw of 45 gives 20 * 0.01 = 0.2. The results are stored, so a later Init keeps
    // them instead of drawing again.
    if (m_size < 0) {
        m_size = static_cast<float>(GraphicsRandom().Next() % 31 + 70);
    }
    if (m_orbitRadius < 0) {
        m_orbitRadius = 3 * m_size;
    }
    if (m_speed < 0) {
        m_speed = static_cast<float>(GraphicsRandom().Next() % 25) * 0.01f;
    }
    CBoundBox box;
    box.Set(gfx::Vec3(-m_size / 2, -m_size / 2, -m_size / 2), gfx::Vec3(m_size / 2, m_size / 2, m_size / 2));
    SetLocalBounds(&box);
    // Has to follow the choice of technique and size, because CreateSphere depends on both.
    ReleaseDeviceObject(m_sphere);
    m_sphere = CreateSphere();
    ReleaseDeviceObject(m_texture);
    if (!Switches().forceNoTex) {
        if (resources != nullptr && device != nullptr) {
            if (!m_textureName.empty()) {
                m_texture = resources->GetTexture(device, m_textureFolder.c_str(), m_textureName.c_str(), ".dds", 1);
            }
        } else {
            os::DebugOutput("Warning: OrbitingGraphic::Init - no resource manager in scene\n");
        }
    }
    return gfx::kOk;
}

// Returns a reference that the caller owns, or null. With a technique it is the resource manager's
// mesh as loaded, since the effect receives the size as a parameter. Without one it is a private
// copy whose vertices are stretched to m_size.
gfx::Mesh* COrbitingGraphic::CreateSphere() {
    if (m_scene == nullptr) {
        return nullptr;
    }
    IResManager* resources = m_scene->GetResourceManager();
    gfx::Device* device = m_scene->GetDevice();
    gfx::Mesh* shared = resources != nullptr && device != nullptr
                            ? resources->GetMesh(device, "./gfx/models/", "sphere.x", 1, nullptr)
                            : nullptr;
    if (shared == nullptr) {
        os::DebugOutput("COrbitingGraphic::CreateSphere: Could not load sphere.x\n");
        return nullptr;
    }
    if (m_technique != nullptr) {
        return shared;
    }
    gfx::Mesh* sphere = nullptr;
    // Scaling the shared mesh would change it for its other users, so the vertices are edited in a
    // clone. The reference to the shared mesh is given back whether or not the cloning worked.
    gfx::Result r = shared->CloneMeshFVF(shared->GetOptions(), shared->GetFVF(), device, &sphere);
    shared->Release();
    if (gfx::Failed(r) || sphere == nullptr) {
        return nullptr;
    }
    void* bits = nullptr;
    if (gfx::Failed(sphere->LockVertexBuffer(0, &bits))) {
        return sphere;
    }
    const uint32_t stride = sphere->GetNumBytesPerVertex();
    auto* bytes = static_cast<uint8_t*>(bits);
    // Only the positive side is measured, which takes the mesh to be centred on its origin. The
    // position can be read at the start of each vertex because an FVF layout puts it first. With a
    // largest x of 2 and a size of 80 the factor is 40, so the outermost vertex lands at 80.
    gfx::Vec3 largest(0, 0, 0);
    for (uint32_t i = 0; i < sphere->GetNumVertices(); ++i) {
        const auto* p = reinterpret_cast<const gfx::Vec3*>(bytes + static_cast<size_t>(i) * stride);
        largest = gfx::Vec3(std::max(largest.x, p->x), std::max(largest.y, p->y), std::max(largest.z, p->z));
    }
    // An axis without positive extent keeps its coordinates instead of dividing by zero.
    const gfx::Vec3 factor(largest.x > 0 ? m_size / largest.x : 1.0f, largest.y > 0 ? m_size / largest.y : 1.0f,
                           largest.z > 0 ? m_size / largest.z : 1.0f);
    for (uint32_t i = 0; i < sphere->GetNumVertices(); ++i) {
        auto* p = reinterpret_cast<gfx::Vec3*>(bytes + static_cast<size_t>(i) * stride);
        *p = gfx::Vec3(p->x * factor.x, p->y * factor.y, p->z * factor.z);
    }
    sphere->UnlockVertexBuffer();
    return sphere;
}

// The place on the orbit is computed from m_time when it is asked for, so holding the time still
// while paused stops the satellite where it is.
gfx::Result COrbitingGraphic::FrameMove(float seconds) {
    if (!IsPaused()) {
        m_time += seconds;
    }
    return gfx::kOk;
}

// Pushes two matrices, the node's own and then the orbit's, which PostRender takes off again.
// Without a state manager nothing is pushed.
gfx::Result COrbitingGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix local, orbit;
    GetLocalTransform(&local);
    states->PushMatrix(&local);
    // The centre must be taken between the two pushes: here the world matrix holds the node's own
    // place, while after the second push it would give the satellite's place on the orbit.
    gfx::Vec4 origin(0, 0, 0, 1);
    gfx::Vec4Transform(&m_orbitCentre, &origin, states->GetWorldMatrix());
    GetOrbitMatrix(&orbit);
    return states->PushMatrix(&orbit);
}

gfx::Result COrbitingGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    // One pop for each push in PreRender; a different number would leave the matrix stack shifted
    // for the nodes drawn next.
    states->PopMatrix();
    return states->PopMatrix();
}

// Puts the orbit before the node's own transform, the order in which PreRender stacks them, so
// callers get the place where the satellite is drawn. A null out is returned as null.
gfx::Matrix* COrbitingGraphic::GetWorldTransform(gfx::Matrix* out) {
    gfx::Matrix base;
    CSceneNode::GetWorldTransform(&base);
    if (out != nullptr) {
        gfx::Matrix orbit;
        GetOrbitMatrix(&orbit);
        gfx::MatrixMultiply(out, &orbit, &base);
    }
    return out;
}

gfx::Result COrbitingGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr) {
        return gfx::kFail;
    }
    if (m_technique == nullptr || Switches().forceTnL) {
        if (m_sphere == nullptr) {
            return gfx::kOk;
        }
        // No size is passed here: without a technique CreateSphere has already written it into the
        // vertices.
        return DrawLitFixedFunction(scene, this, m_texture, SatellitePlainMaterial(), Switches().forceNoTex,
                                    [this](gfx::Device*) { return m_sphere->DrawSubset(0); });
    }
    if (m_effect == nullptr) {
        return gfx::kOk;
    }
    // A see-through satellite that wrote depth would hide things drawn behind it later. The push
    // is matched by the pop at the end, so no return may be added between them.
    const bool noDepthWrites = m_transparency > 0;
    if (noDepthWrites) {
        states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    }
    gfx::Matrix world, view, projection, worldView, worldViewProjection, inverse, inverseTranspose;
    device->GetTransform(gfx::TransformState::World, &world);
    device->GetTransform(gfx::TransformState::View, &view);
    device->GetTransform(gfx::TransformState::Projection, &projection);
    gfx::MatrixMultiply(&worldView, &world, &view);
    gfx::MatrixMultiply(&worldViewProjection, &worldView, &projection);
    // Normals need the inverse transpose: under uneven scaling the plain world matrix would no
    // longer keep them perpendicular to the surface.
    gfx::MatrixInverse(&inverse, nullptr, &world);
    gfx::MatrixTranspose(&inverseTranspose, &inverse);
    const Handles& h = m_handles;
    m_effect->SetMatrix(h.worldViewProjection, &worldViewProjection);
    m_effect->SetMatrix(h.world, &world);
    m_effect->SetMatrix(h.worldInverseTranspose, &inverseTranspose);
    m_effect->SetTexture(h.diffuseTexture, Switches().forceNoTex ? nullptr : m_texture);
    m_effect->SetFloat(h.orbit, m_orbitRadius);
    m_effect->SetFloat(h.planetSize, m_planetSize);
    // The same product that GetOrbitMatrix uses as its angle, without the minus sign: time 10 at
    // speed 0.2 gives 2 radians.
    m_effect->SetFloat(h.time, m_time * m_speed);
    m_effect->SetFloat(h.size, m_size);
    gfx::Vec4 direction = LightDirectionVector(), colour = LightColorVector(), ambient = AmbientColorVector();
    m_effect->SetVector(h.lightDir, &direction);
    m_effect->SetVector(h.lightColor, &colour);
    m_effect->SetVector(h.ambient, &ambient);
    // Written by PreRender, which therefore has to run before this in the same frame.
    m_effect->SetVector(h.orbitCenter, &m_orbitCentre);
    m_effect->SetFloat(h.transparency, m_transparency);
    uint32_t passes = 0;
    // The parameters are all set before this point, because a change inside a running pass would
    // need a separate commit to reach the draw. Only pass 0 is drawn, so the technique must do its
    // work there.
    m_effect->Begin(&passes, 0);
    m_effect->BeginPass(0);
    if (m_sphere != nullptr) {
        m_sphere->DrawSubset(0);
    }
    m_effect->EndPass();
    m_effect->End();
    if (noDepthWrites) {
        states->PopRenderState(gfx::RenderState::ZWriteEnable);
    }
    return gfx::kOk;
}
