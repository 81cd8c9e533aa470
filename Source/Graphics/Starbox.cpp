// The star box sky background.
#include "Graphics/Starbox.h"

#include "Graphics/GraphicsUtilities.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <cstdio>

namespace {

// Builds and draws a sky of point-sprite stars and textured nebula quads. Init turns the counts,
// radii, folder and image names into a star buffer, textures and quads, so the setters have to run
// before it. Render draws the stars first and the nebulae over them, either quad by quad or as six
// prepared box faces, which are redrawn only while m_facesCurrent is false. A device loss drops
// the textures and faces but keeps the star buffer and the quads, so restoring only reloads
// images. Shared switches cap the counts of boxes made through CreateStarbox.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// Five white stars in eleven, then the tinted ones.
const gfx::Color kStarColours[11] = {
    gfx::Color::FromArgb(0xFFFFFFFFu), gfx::Color::FromArgb(0xFFFFFFFFu), gfx::Color::FromArgb(0xFFFFFFFFu),
    gfx::Color::FromArgb(0xFFFFFFFFu), gfx::Color::FromArgb(0xFFFFFFFFu), gfx::Color::FromArgb(0xFFFFFFCBu),
    gfx::Color::FromArgb(0xFFFFDFCBu), gfx::Color::FromArgb(0xFFFFCB6Bu), gfx::Color::FromArgb(0xFFE3CBFFu),
    gfx::Color::FromArgb(0xFFCBFFFFu), gfx::Color::FromArgb(0xFFCBFFCBu)};

struct StarboxSwitches {
    bool forceNoPointSprites = false;
    int32_t starLimit = 1500;
    int32_t nebulaLimit = 40;
};

// A function-local static is built on first use, so the switches can be set from other start-up
// code whatever the order of initialisation. The one copy serves all star boxes.
StarboxSwitches& Switches() {
    static StarboxSwitches switches;
    return switches;
}

// Entries become null but the list keeps its length; callers that need it empty clear it
// themselves. A second call does nothing, as nulls are skipped.
void ReleaseTextureList(std::vector<gfx::Texture*>& list) {
    for (gfx::Texture*& texture : list) {
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
}

// A sky picture that did not load is named in the log: the sky then goes without it.
void ReportMissingPicture(const std::string& folder, const char* file) {
    char line[320];
    // A long folder name is cut to fit the 320 characters, and the line break at the end is then
    // lost with it.
    std::snprintf(line, sizeof line, "The sky picture %s%s could not be loaded\n", folder.c_str(), file);
    os::DebugOutput(line);
}

} // namespace

// Read when CreateStarbox runs, so a box that already exists keeps its stars.
void CStarbox::SetForceNoPointSprites(bool on) {
    Switches().forceNoPointSprites = on;
}

// A limit of 0 gives no stars or nebulae: min(1500, 0) is 0, and Init builds nothing for counts
// below 1.
void CStarbox::SetBackgroundLimits(int32_t stars, int32_t nebulae) {
    Switches().starLimit = stars;
    Switches().nebulaLimit = nebulae;
}

void CStarbox::ResetSwitches() {
    Switches() = StarboxSwitches{};
}

bool CStarbox::IsForceNoPointSprites() {
    return Switches().forceNoPointSprites;
}

int32_t CStarbox::GetBackgroundStarLimit() {
    return Switches().starLimit;
}

int32_t CStarbox::GetBackgroundNebulaLimit() {
    return Switches().nebulaLimit;
}

CStarbox::CStarbox() = default;

// Textures, quads and the star buffer are plain pointers and are released by hand; the nebula
// faces are gfx::Ref members and release themselves.
CStarbox::~CStarbox() {
    ReleaseTextures();
    ReleaseNebulae();
    if (m_stars != nullptr) {
        m_stars->Release();
    }
}

bool CStarbox::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ISkybox) {
        // ISkybox is the second base, so its address inside the object differs from that of the
        // node; the cast supplies the right one.
        return AnswerGraphicsInterface(this, static_cast<ISkybox*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

const CBoundBox* CStarbox::GetBounds(CBoundBox* out) {
    // The children's bounds are still kept current for their own culling.
    CSceneNode::GetBounds(nullptr);
    if (out != nullptr) {
        *out = m_unbounded;
    }
    // Points to a member, so it is valid only as long as the box itself.
    return &m_unbounded;
}

void CStarbox::SetRadiusRange(float nearRadius, float farRadius) {
    m_starNear = nearRadius;
    m_starFar = farRadius;
    // Overwrites what SetNebulaRange stored, so a separate nebula range has to be set after the
    // radius range, the order MakeStarbox uses.
    m_nebulaDistance = nearRadius;
    m_nebulaLimit = nearRadius;
}

void CStarbox::SetNebulaRange(float distance, float limit) {
    m_nebulaDistance = distance;
    m_nebulaLimit = limit;
}

void CStarbox::SetPointSprites(int32_t scaleEnable, float sizeMax, float sizeMin, float scaleA, float scaleB,
                               float scaleC) {
    m_pointScaleEnable = scaleEnable == 1;
    m_pointSizeMax = sizeMax;
    m_pointSizeMin = sizeMin;
    m_pointScaleA = scaleA;
    m_pointScaleB = scaleB;
    m_pointScaleC = scaleC;
}

gfx::Result CStarbox::SetProjection(const gfx::Matrix* projection) {
    if (projection == nullptr) {
        return gfx::kPointer;
    }
    // Copied, so the caller's matrix need not outlive the call. Init replaces it with the device's
    // projection, so a value meant to last is set after Init.
    m_projection = *projection;
    return gfx::kOk;
}

void CStarbox::ReleaseTextures() {
    ReleaseTextureList(m_starTextures);
    ReleaseTextureList(m_nebulaTextures);
}

// Clearing the vector alone would leak the quads, because Nebula holds a plain pointer and has no
// destructor of its own.
void CStarbox::ReleaseNebulae() {
    for (Nebula& nebula : m_nebulae) {
        if (nebula.quad != nullptr) {
            nebula.quad->Release();
        }
    }
    m_nebulae.clear();
}

void CStarbox::LoadStarTextures(IScene* scene) {
    ReleaseTextureList(m_starTextures);
    m_starTextures.clear();
    for (int i = 0; i < kStarImages; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "Star%d.png", i);
        // A failed load is stored as null, so the list still has kStarImages entries. Render
        // divides the stars by this length, and each share keeps its own image number.
        m_starTextures.push_back(GetTextureFromFile(scene, m_folder.c_str(), file, ".dds", 1));
        if (m_starTextures.back() == nullptr) {
            ReportMissingPicture(m_folder, file);
        }
    }
}

void CStarbox::LoadNebulaTextures(IScene* scene) {
    ReleaseTextureList(m_nebulaTextures);
    // One slot per name, failed loads included, so the indices stored in the nebulae still mean
    // the same pictures after a reload.
    m_nebulaTextures.assign(m_nebulaNames.size(), nullptr);
    for (size_t i = 0; i < m_nebulaNames.size(); ++i) {
        m_nebulaTextures[i] = GetTextureFromFile(scene, m_folder.c_str(), m_nebulaNames[i].c_str(), ".dds", 1);
        if (m_nebulaTextures[i] == nullptr) {
            ReportMissingPicture(m_folder, m_nebulaNames[i].c_str());
        }
    }
}

// The two failures leave different states, which Init tells apart: a failed creation leaves no
// buffer and a count of 0, a failed lock leaves the buffer in place.
gfx::Result CStarbox::BuildStars(gfx::Device* device, bool cube, bool lowerHalf) {
    if (m_stars != nullptr) {
        m_stars->Release();
        m_stars = nullptr;
    }
    // 1500 stars of 20 bytes take 30000 bytes. The managed pool keeps a system copy that survives
    // a device reset, which is why InvalidateDeviceObjects leaves this buffer alone.
    gfx::Result r =
        device->CreateVertexBuffer(static_cast<uint32_t>(m_starCount) * sizeof(StarVertex),
                                   gfx::usage::Points | gfx::usage::WriteOnly, kStarFvf, gfx::Pool::Managed, &m_stars);
    if (gfx::Failed(r)) {
        m_stars = nullptr;
        m_starCount = 0;
        return r;
    }
    void* bits = nullptr;
    r = m_stars->Lock(0, 0, &bits, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    auto* out = static_cast<StarVertex*>(bits);
    for (int32_t i = 0; i < m_starCount; ++i) {
        gfx::Vec3 p;
        if (cube) {
            // The cube's edge is m_starFar: with 500, each coordinate runs from -250 to 250. The
            // near radius plays no part, so stars may lie close to the centre.
            p.x = RandomRange(-m_starFar / 2, m_starFar / 2);
            p.y = RandomRange(-m_starFar / 2, m_starFar / 2);
            p.z = RandomRange(-m_starFar / 2, m_starFar / 2);
        } else {
            p = RandomPointOnSphere(RandomRange(m_starNear, m_starFar));
            if (lowerHalf) {
                // Replaces the point just drawn, so a lower-half star uses up two sets of random
                // numbers. Dropping the first draw would change the sky that a given random
                // sequence yields.
                p = RandomPointOnLowerHalfSphere(RandomRange(m_starNear, m_starFar));
            }
        }
        float size = RandomRange(5, 15);
        // 11 is the length of kStarColours and has to change with it, or added colours are not
        // picked.
        uint32_t colour = PackColor(kStarColours[GraphicsRandom().Next() % 11]);
        out[i] = {p.x, p.y, p.z, size, colour};
    }
    return m_stars->Unlock();
}

void CStarbox::BuildNebulae(bool lowerHalf) {
    ReleaseNebulae();
    // The faces still show the old quads. Their textures stay, and the next Render with kept
    // nebulae draws into them again.
    m_facesCurrent = false;
    m_nebulae.resize(static_cast<size_t>(m_nebulaCount));
    for (Nebula& nebula : m_nebulae) {
        float roll = RandomRange(0, kTwoPi);
        float pitch = RandomRange(-kPi / 2, kPi / 2);
        float yaw = RandomRange(0, kTwoPi);
        if (lowerHalf) {
            roll = RandomRange(0, kTwoPi);
            // Pitch alone decides the height: the centre ends up at y = -distance * sin(pitch),
            // and the sine is not negative from 0 to pi. At 250 away, a pitch of pi/2 puts it at y
            // = -250.
            pitch = RandomRange(0, kPi);
            yaw = RandomRange(0, kTwoPi);
        }
        gfx::Matrix out, turn;
        gfx::MatrixTranslation(&out, 0, 0, m_nebulaDistance);
        gfx::MatrixRotationYawPitchRoll(&turn, yaw, pitch, roll);
        // Pushes the quad out along z first and then turns it about the centre, which spreads the
        // quads over a sphere. The other way round, each would spin in place at (0, 0, distance).
        gfx::MatrixMultiply(&nebula.world, &out, &turn);
        nebula.quad = Create3DQuad();
        nebula.quad->SetColor(0xFFFFFFFFu);
        // With the distance and limit both at 250, both ends are 125 and the nebulae have one
        // size.
        float s = RandomRange(m_nebulaDistance / 2, m_nebulaLimit / 2);
        nebula.quad->SetSize(gfx::Vec2(s, s));
        nebula.quad->BuildVertices(true);
        int32_t textures = static_cast<int32_t>(m_nebulaTextures.size());
        // The test avoids a remainder by zero when no names were added. Index 0 is then out of
        // range too, and the draw methods bind no texture.
        nebula.texture = textures > 0 ? GraphicsRandom().Next() % textures : 0;
    }
}

gfx::Result CStarbox::Init(IScene* scene, bool cube, bool lowerHalf) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr) {
        // Without a device this succeeds and builds nothing; the counts stay set, so a later Init
        // can still build the sky.
        return gfx::kOk;
    }
    if (m_starCount >= 1) {
        gfx::Result r = BuildStars(device, cube, lowerHalf);
        // No buffer means its creation failed: the sky goes on with nebulae alone. A failure with
        // a buffer present came from the lock, and ends Init before the nebulae are touched.
        if (gfx::Failed(r) && m_stars == nullptr) {
            ReleaseTextureList(m_starTextures);
            m_starTextures.clear();
        } else if (gfx::Failed(r)) {
            return r;
        } else {
            LoadStarTextures(scene);
        }
    } else {
        ReleaseTextureList(m_starTextures);
        m_starTextures.clear();
    }
    if (m_nebulaCount >= 1) {
        // The textures come first because BuildNebulae picks an index from the length of their
        // list.
        LoadNebulaTextures(scene);
        BuildNebulae(lowerHalf);
    } else {
        ReleaseTextureList(m_nebulaTextures);
        m_nebulaTextures.clear();
        ReleaseNebulae();
    }
    device->GetTransform(gfx::TransformState::Projection, &m_projection);
    return gfx::kOk;
}

gfx::Result CStarbox::InvalidateDeviceObjects(IScene*) {
    ReleaseTextures();
    // The faces are render targets in the default pool, which have to be released before the
    // device can be reset.
    ReleaseNebulaFaces();
    return gfx::kOk;
}

gfx::Result CStarbox::RestoreDeviceObjects(IScene* scene) {
    ReleaseTextures();
    // The faces are pictures of the nebula textures, so they are redrawn once those have been
    // loaded again.
    m_facesCurrent = false;
    if (m_starCount >= 1 && m_stars != nullptr) {
        LoadStarTextures(scene);
    }
    if (m_nebulaCount >= 1) {
        LoadNebulaTextures(scene);
    }
    return gfx::kOk;
}

gfx::Result CStarbox::Render(IScene* scene) {
    if (scene == nullptr) {
        return gfx::kOk;
    }
    gfx::Device* device = scene->GetDevice();
    IRenderStateManager* states = scene->GetRenderStateManager();
    if (device == nullptr || states == nullptr) {
        return gfx::kFail;
    }
    using RS = gfx::RenderState;
    // Float states travel as raw bits in a 32-bit value: 16.0f goes in as 0x41800000, not as 16.
    // Depth writes are off so that the sky does not hide what is drawn after it.
    const std::pair<RS, uint32_t> pushed[] = {
        {RS::PointSpriteEnable, 1},
        {RS::PointScaleEnable, m_pointScaleEnable ? 1u : 0u},
        {RS::PointSizeMax, gfx::FloatBits(m_pointSizeMax)},
        {RS::PointSizeMin, gfx::FloatBits(m_pointSizeMin)},
        {RS::PointScaleA, gfx::FloatBits(m_pointScaleA)},
        {RS::PointScaleB, gfx::FloatBits(m_pointScaleB)},
        {RS::PointScaleC, gfx::FloatBits(m_pointScaleC)},
        {RS::AlphaBlendEnable, 1},
        {RS::SrcBlend, gfx::blend::SrcAlpha},
        {RS::DestBlend, gfx::blend::InvSrcAlpha},
        {RS::ZWriteEnable, 0},
        {RS::Lighting, 0},
        {RS::CullMode, gfx::cull::None},
    };
    for (const auto& [state, value] : pushed) {
        states->PushRenderState(state, value);
    }
    // A shader still bound from earlier drawing would bypass the fixed-function transforms and
    // point scaling set above.
    device->SetShaderProgram(nullptr);

    const int32_t images = static_cast<int32_t>(m_starTextures.size());
    if (m_starCount > 0 && m_stars != nullptr && images > 0) {
        device->SetFVF(kStarFvf);
        device->SetStreamSource(0, m_stars, 0, sizeof(StarVertex));
        // 1500 stars over 4 images give 375 each, so image 1 draws stars 375 to 749. With 3 stars
        // the whole division gives 0 and the loop does not run.
        const int32_t perImage = m_starCount / images;
        for (int32_t i = 0; i < images && perImage > 0; ++i) {
            device->SetTexture(0, m_starTextures[i]);
            device->DrawPrimitive(gfx::PrimitiveType::PointList, static_cast<uint32_t>(i * perImage),
                                  static_cast<uint32_t>(perImage));
        }
    }

    if (!m_nebulae.empty()) {
        // The order of the tests matters: current faces skip the redraw, and a failed redraw falls
        // through to drawing the quads directly in this same frame.
        if (m_keepNebulae && (m_facesCurrent || DrawNebulaFaces(device, states))) {
            LayNebulaFaces(device, states);
        } else {
            states->PushRenderState(RS::SrcBlend, gfx::blend::SrcAlpha);
            states->PushRenderState(RS::DestBlend, gfx::blend::InvSrcAlpha);
            DrawNebulaeDirect(device, states);
            states->PopRenderState(RS::DestBlend);
            states->PopRenderState(RS::SrcBlend);
        }
    }
    // Popped in the reverse of the push order, so the manager's stack unwinds evenly.
    for (auto it = std::rbegin(pushed); it != std::rend(pushed); ++it) {
        states->PopRenderState(it->first);
    }
    return gfx::kOk;
}

void CStarbox::DrawNebulaeDirect(gfx::Device* device, IRenderStateManager* states) {
    for (Nebula& nebula : m_nebulae) {
        states->PushMatrix(&nebula.world);
        gfx::Texture* texture = nebula.texture < static_cast<int32_t>(m_nebulaTextures.size())
                                    ? m_nebulaTextures[static_cast<size_t>(nebula.texture)]
                                    : nullptr;
        device->SetTexture(0, texture);
        nebula.quad->Render(device);
        states->PopMatrix();
    }
}

namespace {

// The six faces of the box around the eye: the way each looks and its up.
struct NebulaFace {
    gfx::Vec3 look;
    gfx::Vec3 up;
};
// Entry i belongs to m_nebulaFaces[i] both when a face is drawn and when it is laid. The two
// vertical faces take z as their up, because a y axis parallel to the look would make the cross
// product zero.
const NebulaFace kNebulaFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}},
    {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

// The face's right: the view's x axis as the left-handed look-at makes it.
gfx::Vec3 FaceRight(const NebulaFace& face) {
    gfx::Vec3 right;
    // For the first face, up (0,1,0) cross look (1,0,0) gives (0,0,-1). Swapping the operands
    // would mirror the laid picture against the drawn one.
    gfx::Vec3Cross(&right, &face.up, &face.look);
    gfx::Vec3Normalize(&right, &right);
    return right;
}

} // namespace

void CStarbox::SetKeepNebulae(bool on) {
    m_keepNebulae = on;
    if (!on) {
        // Frees the textures at once; switching on, by contrast, creates nothing until the next
        // Render.
        ReleaseNebulaFaces();
    }
}

void CStarbox::ReleaseNebulaFaces() {
    for (gfx::Ref<gfx::Texture>& face : m_nebulaFaces) {
        face = nullptr;
    }
    // Left true, the flag would make Render skip the redraw and lay faces that have no texture.
    m_facesCurrent = false;
}

// Runs inside Render's pushed states and relies on them for blending, no culling and no lighting.
// With 40 nebulae, one refresh draws 40 * 2 passes * 6 faces = 480 quads; later frames lay only 6.
bool CStarbox::DrawNebulaFaces(gfx::Device* device, IRenderStateManager* states) {
    using RS = gfx::RenderState;
    for (gfx::Ref<gfx::Texture>& face : m_nebulaFaces) {
        // Only missing faces are created. At 4 bytes a pixel, a 1024 by 1024 face takes 4 MiB and
        // the six take 24 MiB. If one fails, all are given back and the next Render tries again.
        if (face == nullptr &&
            gfx::Failed(device->CreateTexture(kNebulaFaceEdge, kNebulaFaceEdge, 1, gfx::usage::RenderTarget,
                                              gfx::Format::A8R8G8B8, gfx::Pool::Default, face.Out()))) {
            ReleaseNebulaFaces();
            return false;
        }
    }
    gfx::Ref<gfx::Surface> savedTarget, savedDepth;
    device->GetRenderTarget(0, savedTarget.Out());
    device->GetDepthStencilSurface(savedDepth.Out());
    gfx::Viewport savedViewport;
    device->GetViewport(&savedViewport);
    gfx::Matrix savedView, savedProjection, savedWorld;
    device->GetTransform(gfx::TransformState::View, &savedView);
    device->GetTransform(gfx::TransformState::Projection, &savedProjection);
    device->GetTransform(gfx::TransformState::World, &savedWorld);

    // A quarter turn each way from the face's middle: the six faces meet edge to edge.
    gfx::Matrix projection;
    // The far plane grows with the nebula settings: 250 and 250 give 2000, well beyond quads
    // placed 250 away.
    gfx::MatrixPerspectiveFovLH(&projection, kPi / 2.0f, 1.0f, 1.0f, 4.0f * (m_nebulaDistance + m_nebulaLimit));
    device->SetTransform(gfx::TransformState::Projection, &projection);
    // The current depth surface may be smaller than a face or have another sample type, and could
    // then not be used with it.
    device->SetDepthStencilSurface(nullptr);
    const gfx::Viewport faceViewport{0, 0, kNebulaFaceEdge, kNebulaFaceEdge, 0.0f, 1.0f};
    bool drawn = true;
    for (size_t i = 0; i < m_nebulaFaces.size() && drawn; ++i) {
        gfx::Ref<gfx::Surface> level;
        if (gfx::Failed(m_nebulaFaces[i]->GetSurfaceLevel(0, level.Out())) ||
            gfx::Failed(device->SetRenderTarget(0, level.Get()))) {
            // Leaves the loop instead of returning, so that the saved target, viewport and
            // transforms are still put back below.
            drawn = false;
            break;
        }
        // Has to follow SetRenderTarget, which resets the viewport to the whole of the new target.
        device->SetViewport(&faceViewport);
        const gfx::Vec3 origin{0, 0, 0};
        gfx::Matrix view;
        gfx::MatrixLookAtLH(&view, &origin, &kNebulaFaces[i].look, &kNebulaFaces[i].up);
        device->SetTransform(gfx::TransformState::View, &view);
        // Nothing in front: no colour, everything behind shows through (alpha 1).
        drawn = gfx::Succeeded(device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0));
        // The colour as the nebulae blend it over black, then in alpha the share of what lies
        // behind left after each: behind' = behind * (1 - alpha).
        states->PushRenderState(RS::ColorWriteEnable,
                                gfx::colorwrite::Red | gfx::colorwrite::Green | gfx::colorwrite::Blue);
        states->PushRenderState(RS::SrcBlend, gfx::blend::SrcAlpha);
        states->PushRenderState(RS::DestBlend, gfx::blend::InvSrcAlpha);
        DrawNebulaeAt(device);
        states->PopRenderState(RS::DestBlend);
        states->PopRenderState(RS::SrcBlend);
        states->PopRenderState(RS::ColorWriteEnable);
        // Second pass, alpha only. From the cleared 1, nebulae with alpha 0.25 and 0.5 leave 1 *
        // 0.75 * 0.5 = 0.375. The passes write separate channels, so neither disturbs the other's
        // result.
        states->PushRenderState(RS::ColorWriteEnable, gfx::colorwrite::Alpha);
        states->PushRenderState(RS::SrcBlend, gfx::blend::Zero);
        states->PushRenderState(RS::DestBlend, gfx::blend::InvSrcAlpha);
        DrawNebulaeAt(device);
        states->PopRenderState(RS::DestBlend);
        states->PopRenderState(RS::SrcBlend);
        states->PopRenderState(RS::ColorWriteEnable);
    }
    // The target goes back before the viewport, since setting a target resets the viewport.
    device->SetRenderTarget(0, savedTarget.Get());
    device->SetDepthStencilSurface(savedDepth.Get());
    device->SetViewport(&savedViewport);
    device->SetTransform(gfx::TransformState::View, &savedView);
    device->SetTransform(gfx::TransformState::Projection, &savedProjection);
    device->SetTransform(gfx::TransformState::World, &savedWorld);
    if (!drawn) {
        ReleaseNebulaFaces();
        return false;
    }
    m_facesCurrent = true;
    return true;
}

// Sets the world transform directly and not through the matrix stack: the faces are seen from the
// origin, so the node's own place must not enter. The caller saves and restores the transform.
void CStarbox::DrawNebulaeAt(gfx::Device* device) {
    for (Nebula& nebula : m_nebulae) {
        device->SetTransform(gfx::TransformState::World, &nebula.world);
        gfx::Texture* texture = nebula.texture < static_cast<int32_t>(m_nebulaTextures.size())
                                    ? m_nebulaTextures[static_cast<size_t>(nebula.texture)]
                                    : nullptr;
        device->SetTexture(0, texture);
        nebula.quad->Render(device);
    }
}

void CStarbox::LayNebulaFaces(gfx::Device* device, IRenderStateManager* states) {
    using RS = gfx::RenderState;
    // What the faces show in front is added; what lies behind keeps the share their alpha holds.
    states->PushRenderState(RS::SrcBlend, gfx::blend::One);
    // A face pixel of colour 0.2 and alpha 0.375 over a star of 0.8 gives 0.2 + 0.8 * 0.375 = 0.5.
    states->PushRenderState(RS::DestBlend, gfx::blend::SrcAlpha);
    uint32_t saved[5] = {};
    const gfx::SamplerState samplers[5] = {gfx::SamplerState::AddressU, gfx::SamplerState::AddressV,
                                           gfx::SamplerState::MagFilter, gfx::SamplerState::MinFilter,
                                           gfx::SamplerState::MipFilter};
    // Clamping keeps the filter from mixing in the opposite edge of a face, which would show as
    // seams along the box. The faces have a single level, so no mip filter is needed.
    const uint32_t wanted[5] = {gfx::texaddress::Clamp, gfx::texaddress::Clamp, gfx::texfilter::Linear,
                                gfx::texfilter::Linear, gfx::texfilter::None};
    for (int i = 0; i < 5; ++i) {
        device->GetSamplerState(0, samplers[i], &saved[i]);
        device->SetSamplerState(0, samplers[i], wanted[i]);
    }
    // The box sits where the sky node does (on the eye).
    if (const gfx::Matrix* world = states->GetWorldMatrix()) {
        device->SetTransform(gfx::TransformState::World, world);
    }
    // The box's half size: inside the eye's far plane at the corners, beyond its near plane.
    const float h = m_nebulaDistance;
    for (size_t i = 0; i < m_nebulaFaces.size(); ++i) {
        const NebulaFace& face = kNebulaFaces[i];
        const gfx::Vec3 right = FaceRight(face);
        gfx::Vec3 up;
        // Gives back the up of the look-at view: for the first face, look (1,0,0) cross right
        // (0,0,-1) is (0,1,0).
        gfx::Vec3Cross(&up, &face.look, &right);
        const auto corner = [&](float x, float y, float u, float v) {
            LITVERTEX vertex;
            vertex.x = h * (face.look.x + x * right.x + y * up.x);
            vertex.y = h * (face.look.y + x * right.y + y * up.y);
            vertex.z = h * (face.look.z + x * right.z + y * up.z);
            vertex.color = 0xFFFFFFFFu;
            vertex.u = u;
            vertex.v = v;
            return vertex;
        };
        // Top left, top right, bottom left, bottom right: the strip order for two triangles. v
        // runs downwards, so y = 1 takes v = 0. With h = 250, the first face's top left corner is
        // (250, 250, 250).
        const LITVERTEX quad[4] = {corner(-1, 1, 0, 0), corner(1, 1, 1, 0), corner(-1, -1, 0, 1), corner(1, -1, 1, 1)};
        device->SetTexture(0, m_nebulaFaces[i].Get());
        device->SetFVF(LITVERTEX::FVF);
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(LITVERTEX));
    }
    // Unbinds the last face, as a texture must not be bound for reading while a later redraw
    // renders into it.
    device->SetTexture(0, nullptr);
    for (int i = 0; i < 5; ++i) {
        device->SetSamplerState(0, samplers[i], saved[i]);
    }
    states->PopRenderState(RS::DestBlend);
    states->PopRenderState(RS::SrcBlend);
}

CStarbox* CreateStarbox(IScene* scene, int32_t starCount, int32_t nebulaCount, bool lowerHalf) {
    if (Switches().forceNoPointSprites) {
        starCount = 0;
    }
    // With the default limits, a request for 3000 stars and 60 nebulae becomes 1500 and 40;
    // smaller requests pass unchanged.
    return MakeStarbox(scene, std::min(starCount, Switches().starLimit), std::min(nebulaCount, Switches().nebulaLimit),
                       lowerHalf);
}

CStarbox* MakeStarbox(IScene* scene, int32_t starCount, int32_t nebulaCount, bool lowerHalf) {
    auto* box = new CStarbox();
    // This is the caller's reference, taken before Init so that the box is already held while it
    // is being set up.
    box->AddRef();
    box->SetStarCount(starCount);
    box->SetNebulaCount(nebulaCount);
    box->SetRadiusRange(250.0f, 500.0f);
    box->SetNebulaRange(250.0f, 250.0f);
    box->SetTextureFolder("./gfx/Space/");
    // With factors 0, 0 and 1 a point's size falls with distance: view height * size / distance.
    // In a view 600 high, size 5 at 250 gives 12 pixels; size 15 gives 36 and is held to 16.
    box->SetPointSprites(1, 16.0f, 3.0f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "nebula%d.png", i);
        // Added before Init, which sizes the texture list by these names.
        box->AddNebulaTexture(file);
    }
    // The box is returned whatever Init reports. With a null scene the caller gets a configured
    // box without stars or quads.
    box->Init(scene, false, lowerHalf);
    return box;
}
