// The planet sphere graphic.
#include "Graphics/PlanetoidGraphic.h"

#include "Graphics/OrbitingGraphic.h"
#include "Graphics/ReleaseDeviceObject.h"
#include "Graphics/RingGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <cstdio>

namespace {

// The folder LoadCityLights and Init read their pictures from, also given to SplitContentPath
// along with a caller's path.
constexpr const char* kPlanetFolder = "./gfx/planets/";
// Ratio of the halo quad's sides to the planet's size: a size of 100 asks for a quad of 230 by
// 230.
constexpr float kHaloScale = 2.3f;

// A remainder of the shared graphics generator, so callers add their own base: PlanetDraw(31) + 70
// spans 70 to 100. The modulo must not be zero. Each call advances the generator, so adding or
// reordering draws changes what later callers get.
int PlanetDraw(int modulo) {
    return GraphicsRandom().Next() % modulo;
}

} // namespace

// One set of switches shared by all planets and writable through the reference. Render and
// DrawEffect read it on each frame, so forceTnL, forceNoTex and forceNoCityLights act at once on
// drawing, while pictures and effects are loaded or skipped only when a loading method runs.
PlanetSwitches& CPlanetoidGraphic::Switches() {
    static PlanetSwitches switches;
    return switches;
}

// The blue stands until SetQuality is called. This material is used only on the fixed-function
// path in Render; the effect never receives it.
CPlanetoidGraphic::CPlanetoidGraphic() {
    m_material.diffuse = gfx::Color(0, 0, 0.8f, 1);
    m_material.ambient = gfx::Color(0, 0, 0.8f, 1);
}

CPlanetoidGraphic::~CPlanetoidGraphic() {
    ReleaseAll();
    // ReleaseAll leaves the surface picture alone, so it has to be let go separately here.
    ReleaseDeviceObject(m_surface);
}

// Each cast picks the base subobject that the caller will use the pointer as; with several bases
// their addresses can differ, so the casts must stay. Asking for IID_CPlanetoidGraphic yields an
// ISceneNode pointer, which the caller has to convert from that type.
bool CPlanetoidGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_IColoredNode) {
        return AnswerGraphicsInterface(this, static_cast<IColoredNode*>(this), out);
    }
    if (iid == IID_CPlanetoidGraphic) {
        return AnswerGraphicsInterface(this, static_cast<ISceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Drops what Init can load again. The surface is left out because it may have been handed over by
// SetUpWithTexture, in which case no file name exists to reload it from; callers decide about it
// themselves.
void CPlanetoidGraphic::ReleaseAll() {
    ReleaseDeviceObject(m_effect);
    ReleaseDeviceObject(m_sphere);
    ReleaseDeviceObject(m_cloud1);
    ReleaseDeviceObject(m_cloud2);
    ReleaseDeviceObject(m_cityLights);
    // The technique and the parameter handles belong to the effect released above and would dangle
    // if kept.
    m_technique = nullptr;
    m_handles = Handles{};
}

void CPlanetoidGraphic::SetMirror(int32_t mirrorX, int32_t mirrorY) {
    m_mirrorX = mirrorX;
    m_mirrorY = mirrorY;
}

// Only the upper end is limited. A negative value passes through, and the next Init then takes it
// as a request to draw a population at random.
void CPlanetoidGraphic::SetPopulation(float population) {
    m_population = std::min(population, kMaxPopulation);
}

// Below 1 the plain material is grey; from 1 to 10 it grows bluer, and higher values look like 10.
// Quality 1 gives an ambient blue of 0.1 and a diffuse blue of 0.05, quality 10 gives 1.0 and
// 0.95. The clouds also depend on the quality but are picked in Init, so a change reaches them
// only there.
void CPlanetoidGraphic::SetQuality(int32_t quality) {
    m_quality = quality;
    if (quality < 1) {
        m_material.diffuse = gfx::Color(0.25f, 0.25f, 0.25f, 1);
        m_material.ambient = gfx::Color(0.3f, 0.3f, 0.3f, 1);
        return;
    }
    float blue = static_cast<float>(std::min(quality, 10)) * 0.1f;
    m_material.ambient = gfx::Color(0, 0, blue, 1);
    m_material.diffuse = gfx::Color(0.2f, 0.2f, blue - 0.05f, 1);
}

// With a technique this returns the resource manager's shared mesh, which must not be altered
// because the shader does the scaling. Without one it returns a private clone with m_size baked
// into its vertices. So the technique and m_size have to be settled first, and the sphere made
// anew when either changes. The caller owns one reference in both cases, and null means there is
// no sphere.
gfx::Mesh* CPlanetoidGraphic::CreateSphere() {
    if (m_scene == nullptr) {
        return nullptr;
    }
    IResManager* resources = m_scene->GetResourceManager();
    gfx::Device* device = m_scene->GetDevice();
    gfx::Mesh* shared = resources != nullptr && device != nullptr
                            ? resources->GetMesh(device, "./gfx/models/", "sphere.x", 1, nullptr)
                            : nullptr;
    if (shared == nullptr) {
        os::DebugOutput("CPlanetoidGraphic::CreateSphere failed to load sphere.x\n");
        return nullptr;
    }
    if (m_technique != nullptr) {
        return shared;
    }
    gfx::Mesh* sphere = nullptr;
    gfx::Result r = shared->CloneMeshFVF(shared->GetOptions(), shared->GetFVF(), device, &sphere);
    // The clone stands by itself, so the reference GetMesh gave is returned before the result is
    // checked, which covers the failing path too.
    shared->Release();
    if (gfx::Failed(r) || sphere == nullptr) {
        return nullptr;
    }
    void* bits = nullptr;
    if (gfx::Failed(sphere->LockVertexBuffer(0, &bits))) {
        return sphere;
    }
    // The position is the first element of a vertex in an FVF layout, so stepping by the stride
    // lands on each position whatever else the vertices carry.
    const uint32_t stride = sphere->GetNumBytesPerVertex();
    auto* bytes = static_cast<uint8_t*>(bits);
    // Only the positive side of each axis is measured, which presumes a mesh centred on the
    // origin. If the largest x is 2 and m_size is 80, the factor is 40, and a vertex at x = -2
    // moves to -80.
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

// The old picture goes first, so when the switch, a missing scene or an empty name stops the
// loading, the planet is left without a surface and Render falls back to the plain material.
void CPlanetoidGraphic::LoadSurface() {
    ReleaseDeviceObject(m_surface);
    if (Switches().forceNoTex || m_scene == nullptr || m_textureName.empty()) {
        return;
    }
    m_surface = GetTextureFromFile(m_scene, m_textureFolder.c_str(), m_textureName.c_str(), ".dds", 1);
}

void CPlanetoidGraphic::LoadCityLights() {
    ReleaseDeviceObject(m_cityLights);
    m_cityLights = GetTextureFromFile(m_scene, kPlanetFolder, "Light_Noise.png", ".dds", 1);
}

// Chooses two different cloud pictures, or none at quality 0. Qualities below 5 draw from Clouds1
// to Clouds5, the others from Clouds5 to Clouds10. Only the names are set here; Init loads the
// textures.
void CPlanetoidGraphic::PickClouds() {
    m_cloudName1.clear();
    m_cloudName2.clear();
    if (m_quality == 0) {
        return;
    }
    int first, second;
    if (m_quality < 5) {
        first = PlanetDraw(5) + 1;
        second = PlanetDraw(5) + 1;
        // An equal second draw moves on to the next number and wraps within the range: 3 and 3
        // become 3 and 4, 5 and 5 become 5 and 1.
        if (second == first) {
            second = first % 5 + 1;
        }
    } else {
        first = PlanetDraw(6) + 5;
        second = PlanetDraw(6) + 5;
        // The same step in the upper range: 7 and 7 become 7 and 8, 10 and 10 become 10 and 5.
        if (second == first) {
            second = first == 10 ? 5 : first + 1;
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "Clouds%d.png", first);
    m_cloudName1 = name;
    std::snprintf(name, sizeof name, "Clouds%d.png", second);
    m_cloudName2 = name;
}

void CPlanetoidGraphic::AddHalo(float size) {
    if (m_scene == nullptr) {
        return;
    }
    // A new size replaces the halo: the planet never wears two.
    RemoveHalo();
    ISceneNode* halo = CreateBillboardQuad(m_scene, gfx::Vec3(0, 0, 0), gfx::Color(1, 1, 1, 1), size * kHaloScale,
                                           size * kHaloScale, "./gfx/Planets/", "PlanetHalo.png", 0);
    if (halo == nullptr) {
        return;
    }
    halo->SetName("PlanetHalo");
    AddChild(halo);
    // The child list keeps the halo alive from here on, so the reference from its creation is
    // given back.
    halo->Release();
}

// Reads m_size, so the setup methods store the new size before calling it. A size of 80 gives -40
// to 40 on each axis, where Init gives -80 to 80; a later Init puts the full extent back.
void CPlanetoidGraphic::SetHalfSizeBounds() {
    // Half the extent that Init gives: a surface set later leaves the planet these bounds.
    const float half = m_size * 0.5f;
    CBoundBox box;
    box.Set(gfx::Vec3(-half, -half, -half), gfx::Vec3(half, half, half));
    SetLocalBounds(&box);
}

// The halo is recognised by its interface, not its name: the first child that answers as a
// billboard quad is removed. The loop ends right there, since the removal shifts the children's
// indices.
void CPlanetoidGraphic::RemoveHalo() {
    for (int i = 0; i < GetChildCount(); ++i) {
        void* quad = nullptr;
        if (GetChild(i)->QueryInterface(IID_IBillboardQuad, &quad)) {
            // The query added a reference only to answer the question; it is returned before the
            // child is removed.
            static_cast<ICoreUnknown*>(quad)->Release();
            RemoveChild(GetChild(i));
            return;
        }
    }
}

// Also run by RestoreDeviceObjects, so it must cope with being repeated: everything it loads is
// released first. The effect comes before the sphere, because CreateSphere chooses between the
// shared and the cloned mesh by the technique. The clouds and their speed are drawn afresh on each
// call. A null scene is accepted and leaves the planet without resources.
gfx::Result CPlanetoidGraphic::Init(IScene* scene) {
    m_cloudSpeed = RandomRange(0.008f, 0.012f);
    m_scene = scene;
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    ReleaseDeviceObject(m_effect);
    m_handles = Handles{};
    m_technique = nullptr;
    // The technique search's result, answered at the end; no search, no failure.
    gfx::Result search = gfx::kOk;
    if (resources != nullptr && device != nullptr && !Switches().forceTnL) {
        m_effect = resources->GetEffect(device, "./gfx/fx/", "planet.fx", 1);
    }
    if (m_effect != nullptr) {
        Handles& h = m_handles;
        // A parameter the effect lacks gets a null handle here. The handles stay valid only as
        // long as this effect is held.
        h.viewProjection = m_effect->GetParameterBySemantic(nullptr, "ViewProjection");
        h.world = m_effect->GetParameterBySemantic(nullptr, "World");
        h.viewInverse = m_effect->GetParameterBySemantic(nullptr, "ViewInverse");
        h.worldInverseTranspose = m_effect->GetParameterBySemantic(nullptr, "WorldInverseTranspose");
        h.time = m_effect->GetParameterBySemantic(nullptr, "Time");
        h.ambient = m_effect->GetParameterBySemantic(nullptr, "Ambient");
        h.worldPos = m_effect->GetParameterByName(nullptr, "WorldPos");
        h.diffuseTexture = m_effect->GetParameterByName(nullptr, "diffuseTexture");
        h.size = m_effect->GetParameterByName(nullptr, "size");
        h.lightDir = m_effect->GetParameterByName(nullptr, "lightDir");
        h.lightColor = m_effect->GetParameterByName(nullptr, "lightColor");
        h.population = m_effect->GetParameterByName(nullptr, "population");
        h.cloud1 = m_effect->GetParameterByName(nullptr, "CloudTexture");
        h.cloud2 = m_effect->GetParameterByName(nullptr, "CloudTexture2");
        h.cityLights = m_effect->GetParameterByName(nullptr, "CityLightNoiseTexture");
        h.cloudTime = m_effect->GetParameterByName(nullptr, "fCloudTime");
        h.dentPercent = m_effect->GetParameterByName(nullptr, "fDentPercent");
        h.transparency = m_effect->GetParameterByName(nullptr, "fTransparency");
        search = FindFirstValidTechnique(m_effect, &m_technique);
        if (m_technique != nullptr) {
            m_effect->SetTechnique(m_technique);
        }
    }
    // Negative values in the next three fields mean not chosen yet. The draws give a size of 70 to
    // 100, a speed of 0 to 0.24 and a population of 0 to 1. Once drawn they are no longer
    // negative, so a repeated Init keeps the same planet.
    if (m_size < 0) {
        m_size = static_cast<float>(70 + PlanetDraw(31));
    }
    if (m_rotationSpeed < 0) {
        m_rotationSpeed = static_cast<float>(PlanetDraw(25)) * 0.01f;
    }
    if (m_population < 0) {
        m_population = static_cast<float>(PlanetDraw(101)) * 0.01f;
    }
    CBoundBox box;
    box.Set(gfx::Vec3(-m_size, -m_size, -m_size), gfx::Vec3(m_size, m_size, m_size));
    SetLocalBounds(&box);
    ReleaseDeviceObject(m_sphere);
    m_sphere = CreateSphere();
    // Without a name LoadSurface must not run: it would release a texture given through
    // SetUpWithTexture and have nothing to put in its place.
    if (!m_textureName.empty()) {
        LoadSurface();
    }
    if (!Switches().forceNoTex && !Switches().forceNoCityLights && scene != nullptr) {
        if (resources != nullptr) {
            LoadCityLights();
        } else {
            os::DebugOutput("WARNING PlanetoidGraphic Init - no resource manager in scene\n");
        }
    }
    PickClouds();
    ReleaseDeviceObject(m_cloud1);
    ReleaseDeviceObject(m_cloud2);
    if (!Switches().forceNoTex && scene != nullptr) {
        if (!m_cloudName1.empty()) {
            m_cloud1 = GetTextureFromFile(scene, kPlanetFolder, m_cloudName1.c_str(), ".dds", 1);
        }
        if (!m_cloudName2.empty()) {
            m_cloud2 = GetTextureFromFile(scene, kPlanetFolder, m_cloudName2.c_str(), ".dds", 1);
        }
    }
    if (gfx::Failed(search)) {
        // The planet then shows only its halo and its children (its city lights go too: without a
        // sphere nothing draws them).
        ReleaseAll();
        ReleaseDeviceObject(m_surface);
    }
    if (!Switches().forceNoTex) {
        AddHalo(m_size);
    }
    return search;
}

// Gives the planet a ready-made texture. A null texture keeps the present surface, and the halo
// keeps its former size. With a scene and pictures allowed, the population is drawn anew,
// replacing one set through SetPopulation.
void CPlanetoidGraphic::SetUpWithTexture(float rotationSpeed, float size, gfx::Texture* texture,
                                         const gfx::Vec3& lightDirection, const gfx::Color& lightColor) {
    m_rotationSpeed = rotationSpeed;
    // Stored before CreateSphere, which bakes the size into the vertices when there is no
    // technique.
    m_size = size;
    if (m_scene != nullptr) {
        ReleaseDeviceObject(m_sphere);
        m_sphere = CreateSphere();
    }
    SetHalfSizeBounds();
    if (texture != nullptr) {
        ReleaseDeviceObject(m_surface);
        m_surface = texture;
        // The planet holds a reference of its own, and the caller keeps the one it came with.
        m_surface->AddRef();
    }
    if (!Switches().forceNoTex && m_scene != nullptr) {
        LoadCityLights();
        m_population = static_cast<float>(PlanetDraw(101)) * 0.01f;
    }
    SetLightDirection(&lightDirection);
    SetLightColor(&lightColor);
}

// Like SetUpWithTexture, but the surface comes from a file and the halo follows the size. It may
// be called before Init: the names and numbers are kept, and Init loads the picture once there is
// a scene.
void CPlanetoidGraphic::SetUpWithFile(float rotationSpeed, float size, const char* file,
                                      const gfx::Vec3& lightDirection, const gfx::Color& lightColor) {
    m_rotationSpeed = rotationSpeed;
    // The halo is rebuilt only for a different size, as its quad is made for one size.
    if (size != m_size) {
        m_size = size;
        AddHalo(size);
    }
    if (m_scene != nullptr) {
        ReleaseDeviceObject(m_sphere);
        m_sphere = CreateSphere();
    }
    SetHalfSizeBounds();
    std::string folder, name;
    // A refused path is only logged. The setup carries on with whatever folder and name then hold,
    // and the comparison below decides about the picture.
    if (!SplitContentPath(file, kPlanetFolder, folder, name)) {
        os::DebugOutput(std::string("PlanetoidGraphic: refused picture path \"") + (file != nullptr ? file : "") +
                        "\"\n");
    }
    // The same picture is not loaded twice. The new names are stored even when loading is not
    // possible now, so that a later Init finds them.
    if (name != m_textureName || folder != m_textureFolder) {
        m_textureFolder = folder;
        m_textureName = name;
        if (!Switches().forceNoTex && m_scene != nullptr) {
            LoadSurface();
        }
    }
    if (!Switches().forceNoTex && m_scene != nullptr) {
        LoadCityLights();
        m_population = static_cast<float>(PlanetDraw(101)) * 0.01f;
    }
    SetLightDirection(&lightDirection);
    SetLightColor(&lightColor);
}

// The planet stores the direction for its own drawing and passes it to the direct children that
// answer as lit nodes. A child added afterwards learns of it only at the next call.
void CPlanetoidGraphic::SetLightDirection(const gfx::Vec3* direction) {
    CLitNode::SetLightDirection(direction);
    for (int i = 0; i < GetChildCount(); ++i) {
        void* lit = nullptr;
        if (GetChild(i)->QueryInterface(IID_ILitNode, &lit)) {
            static_cast<ILitNode*>(lit)->SetLightDirection(direction);
            // A successful QueryInterface adds a reference, so each answering child must be
            // released here or it would never be freed.
            static_cast<ILitNode*>(lit)->Release();
        }
    }
}

void CPlanetoidGraphic::SetLightColor(const gfx::Color* colour) {
    CLitNode::SetLightColor(colour);
    for (int i = 0; i < GetChildCount(); ++i) {
        void* lit = nullptr;
        if (GetChild(i)->QueryInterface(IID_ILitNode, &lit)) {
            static_cast<ILitNode*>(lit)->SetLightColor(colour);
            static_cast<ILitNode*>(lit)->Release();
        }
    }
}

// The planet has no colours of its own: the call goes to each coloured child with the same index.
// The answer is kOk even if no child took the colour.
gfx::Result CPlanetoidGraphic::SetColor(int index, const gfx::Color* colour) {
    for (int i = 0; i < GetChildCount(); ++i) {
        void* coloured = nullptr;
        if (GetChild(i)->QueryInterface(IID_IColoredNode, &coloured)) {
            static_cast<IColoredNode*>(coloured)->SetColor(index, colour);
            static_cast<IColoredNode*>(coloured)->Release();
        }
    }
    return gfx::kOk;
}

// The first coloured child answers for all of them. With none, out comes back as the caller filled
// it.
gfx::Color* CPlanetoidGraphic::GetColor(int index, gfx::Color* out) {
    for (int i = 0; i < GetChildCount(); ++i) {
        void* coloured = nullptr;
        if (GetChild(i)->QueryInterface(IID_IColoredNode, &coloured)) {
            gfx::Color* answer = static_cast<IColoredNode*>(coloured)->GetColor(index, out);
            static_cast<IColoredNode*>(coloured)->Release();
            return answer;
        }
    }
    return out;
}

// The largest count among the children, not the sum, because SetColor hands one index to all of
// them: children with 2 and 4 colours give 4. Without coloured children the answer is 1.
int CPlanetoidGraphic::GetColorCount() {
    int count = 1;
    for (int i = 0; i < GetChildCount(); ++i) {
        void* coloured = nullptr;
        if (GetChild(i)->QueryInterface(IID_IColoredNode, &coloured)) {
            count = std::max(count, static_cast<IColoredNode*>(coloured)->GetColorCount());
            static_cast<IColoredNode*>(coloured)->Release();
        }
    }
    return count;
}

// This clock drives both the planet's turn and the drift of its clouds, so pausing stops the two
// together and resuming continues without a jump.
gfx::Result CPlanetoidGraphic::FrameMove(float seconds) {
    if (!IsPaused()) {
        m_clock += seconds;
    }
    return gfx::kOk;
}

// Pushes two matrices, the planet's place and then its turn, which PostRender takes off again. The
// angle is speed times clock in radians: 0.1 after 10 seconds gives -1.
gfx::Result CPlanetoidGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix local, turn;
    GetLocalTransform(&local);
    states->PushMatrix(&local);
    gfx::MatrixRotationY(&turn, -(m_rotationSpeed * m_clock));
    // Tells Render that the turn is already on the stack, so that it is not applied twice.
    m_insideBracket = true;
    return states->PushMatrix(&turn);
}

// Pops exactly the two matrices of PreRender. Both methods stop on the same missing state manager,
// so the stack stays balanced when nothing was pushed.
gfx::Result CPlanetoidGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    m_insideBracket = false;
    states->PopMatrix();
    return states->PopMatrix();
}

void CPlanetoidGraphic::UpdateBounds() {
    if (AreBoundsDirty()) {
        // The planet's bounds are its own sphere's: the halo and other children do not grow them.
        CSceneNode::UpdateBounds();
    }
}

CBoundBox CPlanetoidGraphic::GetBoundsWithoutSatellites() {
    // As the total bounds are united, the satellites left out.
    CBoundBox bounds = LocalBounds();
    // Rings and orbiting graphics are told apart by their class. Other children, the halo among
    // them, still count.
    for (int i = 0; i < GetChildCount(); ++i) {
        ISceneNode* child = GetChild(i);
        if (child == nullptr || dynamic_cast<CRingGraphic*>(child) != nullptr ||
            dynamic_cast<COrbitingGraphic*>(child) != nullptr) {
            continue;
        }
        CBoundBox childBounds;
        child->GetBounds(&childBounds);
        if (!childBounds.IsEmpty()) {
            // A child's bounds are in its own space, so its local transform brings them into the
            // planet's before the union. Empty boxes are skipped, as they have no extent to add.
            childBounds.TransformBy(child->GetLocalTransform(nullptr));
            bounds.Union(childBounds);
        }
    }
    return bounds;
}

// A surface is dropped only when there is a file name to load it from again. One handed over as a
// texture, with no name set, is kept because Init could not bring it back.
gfx::Result CPlanetoidGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseAll();
    if (!m_textureName.empty()) {
        ReleaseDeviceObject(m_surface);
    }
    return gfx::kOk;
}

gfx::Result CPlanetoidGraphic::RestoreDeviceObjects(IScene* scene) {
    // Init adds a halo only while pictures are allowed, so the old one is removed here to be gone
    // in the other case too.
    RemoveHalo();
    return Init(scene);
}

// Counts the sphere once, though DrawEffect may draw it up to three times; the halo and other
// children are not included.
int CPlanetoidGraphic::GetPolyCount() {
    return m_sphere != nullptr ? static_cast<int>(m_sphere->GetNumFaces()) : 0;
}

// Render has already checked the scene, the effect and the sphere, and this method relies on that.
// The matrices are read back from the device, so the place and turn must have been pushed before
// the call.
gfx::Result CPlanetoidGraphic::DrawEffect(IScene* scene) {
    gfx::Device* device = scene->GetDevice();
    gfx::Matrix world, view, projection, viewProjection, inverse, inverseTranspose, viewInverse;
    device->GetTransform(gfx::TransformState::World, &world);
    device->GetTransform(gfx::TransformState::View, &view);
    device->GetTransform(gfx::TransformState::Projection, &projection);
    gfx::Vec4 position(world(3, 0), world(3, 1), world(3, 2), 1.0f);
    if (m_mirrorY != 0 || m_mirrorX != 0) {
        gfx::Matrix mirror, mirrored;
        gfx::MatrixScaling(&mirror, m_mirrorX != 0 ? -1.0f : 1.0f, m_mirrorY != 0 ? -1.0f : 1.0f, 1.0f);
        // The mirror stands on the left, so it acts on the sphere's own coordinates before the
        // world does: the planet is flipped about its centre and stays where it is.
        gfx::MatrixMultiply(&mirrored, &mirror, &world);
        world = mirrored;
    }
    m_lastEffectWorld = world;
    gfx::MatrixMultiply(&viewProjection, &view, &projection);
    // Normals need the inverse transpose of the world, taken after the mirroring so that the
    // lighting matches the flipped sphere.
    gfx::MatrixInverse(&inverse, nullptr, &world);
    gfx::MatrixTranspose(&inverseTranspose, &inverse);
    gfx::MatrixInverse(&viewInverse, nullptr, &view);
    // Drawn only with its surface picture (see Render); each pass draws only with the pictures it
    // samples, since a missing one would read whatever picture an earlier drawer left on the unit.
    const Handles& h = m_handles;
    // Twelve bytes are the three floats x, y and z; the fourth component is not handed over.
    m_effect->SetValue(h.worldPos, &position, 12);
    m_effect->SetMatrix(h.viewProjection, &viewProjection);
    m_effect->SetMatrix(h.world, &world);
    m_effect->SetTexture(h.diffuseTexture, m_surface);
    m_effect->SetTexture(h.cloud1, m_cloud1);
    m_effect->SetTexture(h.cloud2, m_cloud2);
    m_effect->SetTexture(h.cityLights, m_cityLights);
    m_effect->SetFloat(h.dentPercent, m_dentPercent);
    // A cloud speed of 0.01 gives 1 after 100 seconds, independent of how fast the planet turns.
    m_effect->SetFloat(h.cloudTime, m_cloudSpeed * m_clock);
    m_effect->SetMatrix(h.viewInverse, &viewInverse);
    m_effect->SetMatrix(h.worldInverseTranspose, &inverseTranspose);
    m_effect->SetFloat(h.time, m_rotationSpeed * m_clock);
    m_effect->SetFloat(h.size, m_size);
    m_effect->SetFloat(h.population, m_population);
    m_effect->SetFloat(h.transparency, m_transparency);
    gfx::Vec4 direction = LightDirectionVector(), colour = LightColorVector(), ambient = AmbientColorVector();
    m_effect->SetVector(h.lightDir, &direction);
    m_effect->SetVector(h.lightColor, &colour);
    m_effect->SetVector(h.ambient, &ambient);
    uint32_t passes = 0;
    m_effect->Begin(&passes, 0);
    m_effect->BeginPass(0);
    m_sphere->DrawSubset(0);
    m_effect->EndPass();
    const bool transparent = IsTransparent();
    // With three passes the order is surface, city lights, clouds; with two it is surface, clouds.
    // Pass 1 therefore means city lights only when there are three. A transparent planet draws the
    // surface pass alone.
    if (!Switches().forceNoCityLights && m_cityLights != nullptr && passes == 3 && !transparent) {
        m_effect->BeginPass(1);
        m_sphere->DrawSubset(0);
        m_effect->EndPass();
    }
    if (m_cloud1 != nullptr && m_cloud2 != nullptr && !transparent && passes >= 2) {
        // The clouds are in the last pass: index 2 of three, or 1 of two.
        m_effect->BeginPass(passes == 3 ? 2 : 1);
        m_sphere->DrawSubset(0);
        m_effect->EndPass();
    }
    m_effect->End();
    return gfx::kOk;
}

gfx::Result CPlanetoidGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr) {
        return gfx::kFail;
    }
    // In the scene's transparent pass the node is drawn at its world place without its own turn:
    // push the turn here, and blend.
    const bool transparent = IsTransparent();
    // Decided by the bracket rather than by the transparency, so the turn is applied once whether
    // or not PreRender ran before.
    const bool pushTurn = !m_insideBracket;
    if (pushTurn) {
        gfx::Matrix turn;
        gfx::MatrixRotationY(&turn, -(m_rotationSpeed * m_clock));
        states->PushMatrix(&turn);
    }
    if (transparent) {
        // Each channel weighs itself and the background: black leaves the background as it is,
        // white covers it, and 0.5 over 1 gives 0.25 + 0.5 = 0.75.
        states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcColor);
        states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcColor);
    }
    gfx::Result result = gfx::kOk;
    // The shader colours the sphere from its surface picture alone: without one (none found, or
    // pictures turned off) the sphere takes the plain material of its quality instead.
    const bool textured = m_surface != nullptr && !Switches().forceNoTex;
    if (m_technique != nullptr && !Switches().forceTnL && textured) {
        // While the planet fades it must not write depth, or things drawn later behind it would be
        // cut out where it should show them.
        const bool noDepthWrites = m_transparency > 0;
        if (noDepthWrites) {
            states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
        }
        if (m_effect != nullptr && m_sphere != nullptr) {
            result = DrawEffect(scene);
        }
        if (noDepthWrites) {
            states->PopRenderState(gfx::RenderState::ZWriteEnable);
        }
    } else if (m_sphere != nullptr) {
        // The states the shader's surface pass sets for itself: tested and written depth, unless
        // fading, and no blending.
        states->PushRenderState(gfx::RenderState::ZEnable, gfx::zbuffer::True);
        states->PushRenderState(gfx::RenderState::ZWriteEnable, m_transparency > 0 ? 0 : 1);
        states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 0);
        // With a technique the sphere is the shared one of unit size, which the shader scales; here
        // the world scales it, and the lighting takes its normals back to unit length.
        const bool unitSphere = m_technique != nullptr;
        if (unitSphere) {
            gfx::Matrix scale;
            gfx::MatrixScaling(&scale, m_size, m_size, m_size);
            states->PushMatrix(&scale);
            states->PushRenderState(gfx::RenderState::NormalizeNormals, 1);
        }
        // The flag tells the helper to go without the picture. It is needed beside m_surface,
        // which may still be held while forceNoTex is set.
        result = DrawLitFixedFunction(scene, this, m_surface, m_material, !textured,
                                      [this](gfx::Device*) { return m_sphere->DrawSubset(0); });
        if (unitSphere) {
            states->PopRenderState(gfx::RenderState::NormalizeNormals);
            states->PopMatrix();
        }
        // Each pushed state is popped under its own name, so a push added above needs its pop
        // here, or the setting would leak into the nodes drawn next.
        states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
        states->PopRenderState(gfx::RenderState::ZWriteEnable);
        states->PopRenderState(gfx::RenderState::ZEnable);
    }
    if (transparent) {
        states->PopRenderState(gfx::RenderState::DestBlend);
        states->PopRenderState(gfx::RenderState::SrcBlend);
    }
    // Uses the choice stored at the start, so that the pop matches the push and later nodes do not
    // inherit the planet's turn.
    if (pushTurn) {
        states->PopMatrix();
    }
    return result;
}
