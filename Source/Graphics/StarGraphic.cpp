// The star graphic.
#include "Graphics/StarGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>

namespace {

// Draws a star as a sphere with a billboard glow as its child, through an effect or on the
// fixed-function path. Init picks the technique before it builds the sphere, whose form depends on
// it; SetParameters later changes size, pictures and glow on a living star. FrameMove adds up
// time, which turns the star in PreRender and drives the effect in Render. PreRender and
// PostRender belong in pairs around Render, since one pushes the matrices the other pops. Effect,
// sphere and star picture are counted references that the star releases itself.
constexpr const char* kStarFolder = "./gfx/Stars/";
// Glow width and height as multiples of the star's size: for size 80, Init makes a quad of 200 and
// SetParameters one of 180.
constexpr float kInitGlowScale = 2.5f;
constexpr float kParameterGlowScale = 2.25f;

// Star type data names its pictures with their folder ("Gfx\Stars\RedDwarf_Halo.png"); the
// pictures are looked up in the stars' folder by their plain name.
const char* PlainStarPictureName(const std::string& name) {
    // The result points into the name's own buffer, so the string must outlive its use. A name
    // without a slash comes back whole.
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name.c_str() : name.c_str() + slash + 1;
}

// Gives 0 to modulo - 1 for a stream value that is not negative. Each call takes one value from
// the stream, so the order of calls affects later draws.
int StarDraw(int modulo) {
    return GraphicsRandom().Next() % modulo;
}

} // namespace

GraphicsSwitches& CStarGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CStarGraphic::~CStarGraphic() {
    ReleaseDeviceObjects();
}

bool CStarGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IStarGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IStarGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Each pointer is cleared after its release, so the destructor can run this again after
// InvalidateDeviceObjects. The technique and handles belong to the effect and mean nothing once it
// is gone.
void CStarGraphic::ReleaseDeviceObjects() {
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    if (m_sphere != nullptr) {
        m_sphere->Release();
        m_sphere = nullptr;
    }
    if (m_starTexture != nullptr) {
        m_starTexture->Release();
        m_starTexture = nullptr;
    }
    m_technique = nullptr;
    m_handles = Handles{};
}

gfx::Result CStarGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseDeviceObjects();
    return gfx::kOk;
}

int CStarGraphic::GetPolyCount() {
    return m_sphere != nullptr ? static_cast<int>(m_sphere->GetNumFaces()) : 0;
}

void CStarGraphic::SetScale(float scale) {
    gfx::MatrixScaling(&m_scale, scale, scale, scale);
}

void CStarGraphic::SetBoundsOfSize(float halfExtent) {
    CBoundBox box;
    box.Set(gfx::Vec3(-halfExtent, -halfExtent, -halfExtent), gfx::Vec3(halfExtent, halfExtent, halfExtent));
    SetLocalBounds(&box);
}

// Drops the current picture before any test, so the star has none afterwards when textures are
// switched off or the scene is missing.
void CStarGraphic::LoadStarTexture(const std::string& file) {
    if (m_starTexture != nullptr) {
        m_starTexture->Release();
        m_starTexture = nullptr;
    }
    if (Switches().forceNoTex || m_scene == nullptr) {
        return;
    }
    if (m_scene->GetResourceManager() == nullptr) {
        os::DebugOutput("WARNING: StarGraphic Init - no resource manager in scene\n");
        return;
    }
    m_starTexture = GetTextureFromFile(m_scene, kStarFolder, PlainStarPictureName(file), ".dds", 1);
}

void CStarGraphic::MakeGlow(IScene* scene, float scale, bool named) {
    ISceneNode* glow = CreateBillboardQuad(scene, gfx::Vec3(0, 0, 0), gfx::Color(1, 1, 1, 1), m_size * scale,
                                           m_size * scale, kStarFolder, PlainStarPictureName(m_glowTextureName), 0);
    if (glow == nullptr) {
        return;
    }
    if (named) {
        glow->SetName(m_glowTextureName.c_str());
    }
    AddChild(glow);
    // Gives back the reference from creation; the child list holds the glow from here on.
    glow->Release();
}

gfx::Result CStarGraphic::Init(IScene* scene) {
    // Set first: CreateSphere, LoadStarTexture and the glow code's callers below rely on the
    // scene, and the first two read it from the member.
    m_scene = scene;
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    if (resources != nullptr && device != nullptr) {
        m_effect = resources->GetEffect(device, "./gfx/fx/", "star.fx", 1);
    }
    m_handles = Handles{};
    if (m_effect != nullptr) {
        Handles& h = m_handles;
        h.worldViewProjection = m_effect->GetParameterBySemantic(nullptr, "WorldViewProjection");
        h.world = m_effect->GetParameterBySemantic(nullptr, "World");
        h.view = m_effect->GetParameterBySemantic(nullptr, "View");
        h.projection = m_effect->GetParameterBySemantic(nullptr, "Projection");
        h.time = m_effect->GetParameterByName(nullptr, "t");
        h.flame = m_effect->GetParameterByName(nullptr, "Flame_Tex");
        h.noise = m_effect->GetParameterByName(nullptr, "Noise_Tex");
        h.sunSize = m_effect->GetParameterByName(nullptr, "sunSize");
        h.noiseSeed0 = m_effect->GetParameterByName(nullptr, "noiseSeed0");
        h.noiseSeed1 = m_effect->GetParameterByName(nullptr, "noiseSeed1");
        h.quality = m_effect->GetParameterByName(nullptr, "quality");
        h.turbulence = m_effect->GetParameterByName(nullptr, "turbulence");
        h.tint = m_effect->GetParameterByName(nullptr, "tint");
        h.colorShift = m_effect->GetParameterByName(nullptr, "ColorShift");
    }
    // Values still unset are drawn, in this order, from the graphics stream.
    if (m_noiseSeed0 < 0) {
        // A draw of 0 to 100 gives 0 to 1 in steps of 0.01. Zero is a valid value, so only
        // negatives count as unset, and a repeated Init keeps what was drawn.
        m_noiseSeed0 = static_cast<float>(StarDraw(101)) * 0.01f;
    }
    if (m_noiseSeed1 < 0) {
        m_noiseSeed1 = static_cast<float>(StarDraw(101)) * 0.01f;
    }
    if (m_size < 0) {
        m_size = static_cast<float>(StarDraw(31) + 70);
    }
    // Speeds from -1 to 1 are valid, negative ones turning the star the other way, so unset means
    // below -1. A draw of 0 gives -1, and 150 gives 0.5.
    if (m_speed < -1) {
        m_speed = static_cast<float>(StarDraw(201) - 100) * 0.01f;
    }
    if (m_quality < 0) {
        m_quality = static_cast<float>(StarDraw(101)) * 0.01f;
    }
    if (m_turbulence < 0) {
        m_turbulence = static_cast<float>(StarDraw(101)) * 0.001f;
    }
    // Must be settled before CreateSphere is called below, because it decides whether the mesh is
    // the shared one or a resized copy.
    m_technique = nullptr;
    if (!Switches().forceTnL && m_effect != nullptr) {
        FindFirstValidTechnique(m_effect, &m_technique);
        if (m_technique != nullptr) {
            m_effect->SetTechnique(m_technique);
        }
    }
    SetBoundsOfSize(m_size);
    if (m_sphere != nullptr) {
        m_sphere->Release();
    }
    m_sphere = CreateSphere();
    // The fixed-function path has its own image, "_" before the name.
    LoadStarTexture(m_technique != nullptr ? m_starTextureName : "_" + m_starTextureName);
    // Reports only a failure to hand the picture to the effect; a missing effect or sphere still
    // gives kOk.
    gfx::Result result = gfx::kOk;
    if (m_effect != nullptr && m_handles.flame != nullptr) {
        result = m_effect->SetTexture(m_handles.flame, Switches().forceNoTex ? nullptr : m_starTexture);
    }
    // Takes the first child to be the glow of an earlier Init, so repeated calls do not pile up
    // quads.
    if (GetChildCount() > 0) {
        RemoveChild(GetChild(0));
    }
    if (!Switches().forceNoTex && scene != nullptr) {
        MakeGlow(scene, kInitGlowScale, true);
    }
    return result;
}

// May be called before Init: without a scene the values are only stored, and Init builds from
// them. Speed and size are taken as given, while a seed, quality or turbulence of 0 or less keeps
// the present value.
void CStarGraphic::SetParameters(float speed, float size, const char* starTexture, const char* glowTexture,
                                 float noiseSeed0, float noiseSeed1, float quality, float turbulence,
                                 const gfx::Color& colour) {
    m_material.diffuse = colour;
    m_material.ambient = colour;
    m_speed = speed;
    m_size = size;
    // Without a technique the size is baked into the vertices, so a new size needs a new mesh,
    // built after m_size is set. With one, Render passes the size as sunSize instead.
    if (m_scene != nullptr && m_technique == nullptr) {
        if (m_sphere != nullptr) {
            m_sphere->Release();
        }
        m_sphere = CreateSphere();
    }
    m_noiseSeed0 = noiseSeed0 > 0 ? noiseSeed0 : m_noiseSeed0;
    m_noiseSeed1 = noiseSeed1 > 0 ? noiseSeed1 : m_noiseSeed1;
    m_quality = quality > 0 ? quality : m_quality;
    m_turbulence = turbulence > 0 ? turbulence : m_turbulence;
    if (starTexture != nullptr) {
        m_starTextureName = starTexture;
    }
    if (glowTexture != nullptr) {
        m_glowTextureName = glowTexture;
    }
    SetBoundsOfSize(m_size / 2);
    if (m_scene == nullptr) {
        return;
    }
    if (m_starTexture != nullptr) {
        m_starTexture->Release();
        m_starTexture = nullptr;
    }
    if (!Switches().forceNoTex && starTexture != nullptr) {
        LoadStarTexture(m_starTextureName);
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        void* glow = nullptr;
        // QueryInterface serves as a type test here, so the reference it hands out is released at
        // once. The loop stops at the first match, since a removal changes the list being walked.
        if (GetChild(i)->QueryInterface(IID_IBillboardQuad, &glow)) {
            static_cast<ICoreUnknown*>(glow)->Release();
            RemoveChild(GetChild(i));
            break;
        }
    }
    MakeGlow(m_scene, kParameterGlowScale, false);
}

// The caller owns one reference to the result, shared mesh or clone alike. m_scene, m_technique
// and m_size must be up to date before the call.
gfx::Mesh* CStarGraphic::CreateSphere() {
    if (m_scene == nullptr) {
        return nullptr;
    }
    IResManager* resources = m_scene->GetResourceManager();
    gfx::Device* device = m_scene->GetDevice();
    gfx::Mesh* shared = resources != nullptr && device != nullptr
                            ? resources->GetMesh(device, "./gfx/models/", "sphere.x", 1, nullptr)
                            : nullptr;
    if (shared == nullptr) {
        os::DebugOutput("CStarGraphic::CreateSphere: Could not load sphere.x\n");
        return nullptr;
    }
    if (m_technique != nullptr) {
        return shared; // the effect scales it by the star's size
    }
    gfx::Mesh* sphere = nullptr;
    // Works on a clone because the shared mesh may serve other users, who would otherwise see the
    // resized vertices.
    gfx::Result r = shared->CloneMeshFVF(shared->GetOptions(), shared->GetFVF(), device, &sphere);
    shared->Release();
    if (gfx::Failed(r) || sphere == nullptr) {
        return nullptr;
    }
    void* bits = nullptr;
    // If the vertices cannot be locked, the clone is returned at the model's own size.
    if (gfx::Failed(sphere->LockVertexBuffer(0, &bits))) {
        return sphere;
    }
    const uint32_t stride = sphere->GetNumBytesPerVertex();
    auto* bytes = static_cast<uint8_t*>(bits);
    // Looks at positive extents only, which fits a sphere centred on the origin. With m_size 80
    // and a largest x of 2 the factor is 40, so an x of -2 becomes -80: the size acts as the
    // radius.
    gfx::Vec3 largest(0, 0, 0);
    for (uint32_t i = 0; i < sphere->GetNumVertices(); ++i) {
        // Relies on the position being the first element of each vertex; the stride steps over
        // whatever follows it.
        const auto* p = reinterpret_cast<const gfx::Vec3*>(bytes + static_cast<size_t>(i) * stride);
        largest = gfx::Vec3(std::max(largest.x, p->x), std::max(largest.y, p->y), std::max(largest.z, p->z));
    }
    // An axis with no positive extent keeps its coordinates rather than dividing by zero.
    const gfx::Vec3 factor(largest.x > 0 ? m_size / largest.x : 1.0f, largest.y > 0 ? m_size / largest.y : 1.0f,
                           largest.z > 0 ? m_size / largest.z : 1.0f);
    for (uint32_t i = 0; i < sphere->GetNumVertices(); ++i) {
        auto* p = reinterpret_cast<gfx::Vec3*>(bytes + static_cast<size_t>(i) * stride);
        *p = gfx::Vec3(p->x * factor.x, p->y * factor.y, p->z * factor.z);
    }
    sphere->UnlockVertexBuffer();
    return sphere;
}

gfx::Result CStarGraphic::FrameMove(float seconds) {
    // Time is kept unscaled and multiplied by the speed where it is used, so a changed speed acts
    // on all the time so far and shifts the angle at once.
    m_time += seconds;
    return gfx::kOk;
}

gfx::Result CStarGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    m_pushed = 0;
    gfx::Matrix local;
    GetLocalTransform(&local);
    states->PushMatrix(&local);
    gfx::Matrix spin;
    // The angle is in radians: a time of 2 at speed 0.5 turns the star by -1 about Y.
    gfx::MatrixRotationY(&spin, -(m_time * m_speed));
    states->PushMatrix(&spin);
    states->PushMatrix(&m_scale);
    m_pushed = 3;
    return gfx::kOk;
}

gfx::Result CStarGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    // Counts down to zero, so a second PostRender in a row pops nothing.
    for (; m_pushed > 0; --m_pushed) {
        states->PopMatrix();
    }
    return gfx::kOk;
}

gfx::Result CStarGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr) {
        return gfx::kFail;
    }
    if (m_technique != nullptr && !Switches().forceTnL && m_effect != nullptr) {
        // Without a mesh this path answers kOk, while the fixed-function path below answers kFail.
        if (m_sphere == nullptr) {
            return gfx::kOk;
        }
        gfx::Matrix world, view, projection, worldView, worldViewProjection;
        device->GetTransform(gfx::TransformState::World, &world);
        device->GetTransform(gfx::TransformState::View, &view);
        device->GetTransform(gfx::TransformState::Projection, &projection);
        gfx::MatrixMultiply(&worldView, &world, &view);
        gfx::MatrixMultiply(&worldViewProjection, &worldView, &projection);
        const Handles& h = m_handles;
        m_effect->SetMatrix(h.worldViewProjection, &worldViewProjection);
        // World, View and Projection too: our flame effect turns the sphere's normals into the
        // camera's space to lay its picture facing the camera.
        m_effect->SetMatrix(h.world, &world);
        m_effect->SetMatrix(h.view, &view);
        m_effect->SetMatrix(h.projection, &projection);
        gfx::Vec4 tint(m_tint.r, m_tint.g, m_tint.b, m_tint.a);
        gfx::Vec4 shift(m_colorShift.r, m_colorShift.g, m_colorShift.b, m_colorShift.a);
        m_effect->SetVector(h.tint, &tint);
        m_effect->SetVector(h.colorShift, &shift);
        // Set on each draw because SetParameters replaces m_starTexture without passing the new
        // one to the effect.
        m_effect->SetTexture(h.flame, Switches().forceNoTex ? nullptr : m_starTexture);
        m_effect->SetFloat(h.time, m_time * m_speed);
        m_effect->SetFloat(h.sunSize, m_size);
        m_effect->SetFloat(h.noiseSeed0, m_noiseSeed0);
        m_effect->SetFloat(h.noiseSeed1, m_noiseSeed1);
        m_effect->SetFloat(h.quality, m_quality);
        m_effect->SetFloat(h.turbulence, m_turbulence);
        m_effect->CommitChanges();
        uint32_t passes = 0;
        m_effect->Begin(&passes, 0);
        m_effect->BeginPass(0);
        m_sphere->DrawSubset(0);
        m_effect->EndPass();
        m_effect->End();
        return gfx::kOk;
    }
    if (m_sphere == nullptr) {
        return gfx::kFail;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    states->SetColorOperation(0, gfx::texop::Modulate, gfx::texarg::Diffuse, gfx::texarg::Texture);
    states->SetAlphaOperation(0, gfx::texop::Disable, gfx::texarg::Diffuse, gfx::texarg::Texture);
    states->PushRenderState(gfx::RenderState::Lighting, 1);
    device->SetShaderProgram(nullptr);
    // Without a picture the star shows the colour given to SetParameters; with one, a white
    // material leaves the picture's own colours to show.
    if (Switches().forceNoTex) {
        device->SetTexture(0, nullptr);
        device->SetMaterial(&m_material);
    } else {
        device->SetTexture(0, m_starTexture);
        gfx::Material white;
        white.diffuse = white.ambient = gfx::Color(1, 1, 1, 1);
        device->SetMaterial(&white);
    }
    gfx::Result r = m_sphere->DrawSubset(0);
    states->PopRenderState(gfx::RenderState::Lighting);
    // The stage operations were set directly, not pushed, so they are written back by hand. Alpha
    // returns to modulate, a fixed choice and not the value found on entry.
    states->SetColorOperation(0, gfx::texop::Modulate, gfx::texarg::Diffuse, gfx::texarg::Texture);
    states->SetAlphaOperation(0, gfx::texop::Modulate, gfx::texarg::Diffuse, gfx::texarg::Texture);
    return r;
}
