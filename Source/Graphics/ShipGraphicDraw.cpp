// Drawing a ship: the hull's keyframe animation or the spin of animated components (merged
// buffers are filled again where the frames moved), then one of four paths. The ship effect draws
// the hull and components (pass 0), the engine parts in the engine colour (pass 1) and a fourth
// material (pass 2); the simple effect draws the surfaces with their light maps and lays the logo
// over the logo frames. Either effect draws one mesh frame at a time or, with enhanced rendering,
// the merged buffers in groups sorted by colour.
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/Grid.h"
#include "Graphics/ShipGraphic.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Os/DebugOutput.h"

#include <cmath>

namespace {

// Slot 0 gives the bump map and slot 1 the light map, as DrawEffectMeshes uses them. The cast is
// checked, so an empty slot or an object that is not a texture comes back as null. The slot itself
// is not range checked.
gfx::Texture* MapOf(const D3DXMESHCONTAINER_EX* container, int slot) {
    return container != nullptr ? dynamic_cast<gfx::Texture*>(container->pUserObjects[slot]) : nullptr;
}

// Null stands for no container, no texture table or a subset past the materials, so callers can
// pass the result straight on or test it.
gfx::Texture* BaseTextureOf(const D3DXMESHCONTAINER_EX* container, uint32_t subset) {
    return container != nullptr && container->pTextures != nullptr && subset < container->NumMaterials
               ? container->pTextures[subset]
               : nullptr;
}

// Colour and alpha take separate factors because the paths dim differently: the mesh paths scale
// both by 0.25, the merged paths scale the colour and keep the alpha.
gfx::Vec4 Scaled(const gfx::Color& c, float rgb, float alpha) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha};
}

// Whether the frame lies below the ancestor. A highlighted component shows undimmed through all of
// its frames: a component model's meshes sit in frames below its root, which is the hardpoint's
// child, so testing only the frame's parent would dim the very component that is highlighted.
bool IsInside(const D3DXFRAME_EX* frame, const D3DXFRAME_EX* ancestor) {
    // The walk starts at the parent, so a frame does not count as inside itself, and a null frame
    // is inside nothing.
    for (const D3DXFRAME_EX* f = frame != nullptr ? frame->pFrameParent : nullptr; f != nullptr; f = f->pFrameParent) {
        if (f == ancestor) {
            return true;
        }
    }
    return false;
}

// The effects are shared by every ship: they keep no texture of this one after it is drawn.
void ClearTextures(gfx::Effect* effect, std::initializer_list<gfx::EffectHandle> handles) {
    for (gfx::EffectHandle h : handles) {
        effect->SetTexture(h, nullptr);
    }
}

// One flag for all ships in the process, since the local is static. It is returned by reference so
// that RenderTandL can both test and set it.
bool& TnLErrorLogged() {
    static bool logged = false;
    return logged;
}

} // namespace

// Sets the local matrix of each attached component that has an animation type, then updates the
// hull's hierarchy once for all of them. The result says whether a frame was posed, which
// AnimateFrames uses to decide if the merged data must follow.
bool CShipGraphic::PoseSpinningComponents() {
    bool posed = false;
    for (auto& [key, placement] : m_placements) {
        D3DXFRAME_EX* c = placement.attached;
        if (placement.animationType == 0 || c == nullptr) {
            continue;
        }
        // Each pose starts again from the saved matrix and not from the last pose, so scale and
        // rotation do not pile up from one call to the next.
        gfx::Matrix m = c->matSaved;
        if (std::fabs(placement.scale - 1.0f) > 0.000001f) {
            gfx::Matrix s, r;
            gfx::MatrixScaling(&s, placement.scale, placement.scale, placement.scale);
            gfx::MatrixMultiply(&r, &m, &s);
            m = r;
        }
        // Products here apply the left matrix first, as world times view does further down. The
        // placement's scale and rotation therefore come after the saved transform and also act on
        // its translation.
        if (std::fabs(placement.yaw) > 0.000001f || std::fabs(placement.pitch) > 0.000001f ||
            std::fabs(placement.roll) > 0.000001f) {
            gfx::Matrix rotation, r;
            gfx::MatrixRotationYawPitchRoll(&rotation, placement.yaw, placement.pitch, placement.roll);
            gfx::MatrixMultiply(&r, &m, &rotation);
            m = r;
        }
        // The angle is absolute, taken from the phase and not added to an earlier angle. With a
        // phase of 0.5 and a speed of 2 it is 0.5 * 2 * pi, half a turn.
        const float angle = m_bobPhase * placement.animationSpeed * static_cast<float>(M_PI);
        gfx::Matrix spin;
        switch (placement.animationType) {
        case 1:
            gfx::MatrixRotationX(&spin, angle);
            break;
        case 2:
            gfx::MatrixRotationY(&spin, angle);
            break;
        case 3:
            gfx::MatrixRotationZ(&spin, angle);
            break;
        default:
            // An unknown type skips the rest of the loop body, so the frame keeps the matrix it
            // had and does not count as posed.
            continue;
        }
        // The spin is the left factor, so the component turns about its own axis before the saved
        // transform, scale and rotation place it.
        gfx::MatrixMultiply(&c->TransformationMatrix, &spin, &m);
        posed = true;
    }
    if (posed && m_hull != nullptr) {
        gfx::Matrix identity = gfx::Matrix::Identity();
        m_hull->UpdateHierarchy(&identity);
    }
    return posed;
}

// Brings the frames up to date before Render draws them. A hull with an animation controller takes
// the first branch and returns, so its components are not spun here. The controller branch uses
// m_hull unchecked; Render calls this only with a hull.
void CShipGraphic::AnimateFrames() {
    if (m_controller) {
        m_controller->AdvanceTime(static_cast<double>(m_animationSpeed * m_pendingSeconds));
        // The model scale and centring stay in front of the frames (the shape matrix), so an
        // animated hull keeps its size and place.
        gfx::Matrix identity = gfx::Matrix::Identity();
        m_hull->UpdateHierarchy(&identity);
        // Both the moved flag and the groups are needed: the flag makes EnsureMerged fill the
        // vertices again on the next merged draw.
        m_framesMoved = true;
        RebuildGroups();
        m_pendingSeconds = 0.0f;
        return;
    }
    // Time of a millisecond or less is left pending, not cleared, so it still counts on a later
    // call. The test is written as a negated comparison, which also turns away a NaN.
    if (!Switches().animatedComponents || !m_animated || !(m_pendingSeconds > 0.001f)) {
        return;
    }
    if (PoseSpinningComponents()) {
        m_framesMoved = true;
        RebuildGroups();
    }
    m_pendingSeconds = 0.0f;
}

// Makes m_merged fit to draw and says whether it is. The cases run from most to least work: no
// buffers means a full build, moved frames mean new vertices and groups, stale groups mean new
// groups only. Each case clears the flags its work has covered, so a later draw with no change
// goes straight to the end.
bool CShipGraphic::EnsureMerged() {
    if (m_hull == nullptr || m_device == nullptr) {
        return false;
    }
    if (!m_merged.vertices || !m_merged.indices) {
        m_merged.Clear();
        if (gfx::Failed(BuildMergedMesh(m_device, m_hull, m_singleMesh, m_highlightFrame, m_logoFrames, nullptr, true,
                                        m_merged))) {
            // A failed build leaves nothing half filled behind, and since the buffers are then
            // absent, the next call tries the build again.
            m_merged.Clear();
            return false;
        }
        m_groupsStale = false;
        m_framesMoved = false;
        return true;
    }
    if (m_framesMoved) {
        // The vertices again where the animation put the frames, into the buffers there are.
        gfx::Ref<gfx::VertexDeclaration> declaration = m_merged.declaration;
        if (gfx::Failed(RefillMergedMesh(m_device, m_hull, m_singleMesh, m_highlightFrame, m_logoFrames, nullptr, false,
                                         m_merged))) {
            m_merged.Clear();
            // This relies on Clear dropping the buffers: the nested call then takes the build
            // branch above, which returns without calling again, so the recursion is one level
            // deep.
            return EnsureMerged();
        }
        m_merged.declaration = declaration;
        m_groupsStale = false;
        m_framesMoved = false;
        return true;
    }
    if (m_groupsStale) {
        // The groups again from the frames, over buffers that may be another ship's of this model.
        FrameList frames;
        CollectMeshFrames(m_hull, frames);
        // Cut to the first frame, as the drawing loops stop after the first when m_singleMesh is
        // set.
        if (m_singleMesh && frames.size() > 1) {
            frames.resize(1);
        }
        MeshFrameMeasure measure;
        for (const D3DXFRAME_EX* frame : frames) {
            MeasureMeshFrame(frame, measure);
        }
        gfx::Ref<gfx::VertexDeclaration> declaration = m_merged.declaration;
        // Null is passed in place of the vertex and index destinations, so the shared buffers are
        // not written and only the description in m_merged is renewed.
        FillMergedMesh(m_device, frames, nullptr, nullptr, measure.maxAttributes, m_highlightFrame, m_logoFrames, false,
                       m_merged);
        m_merged.declaration = declaration;
        m_groupsStale = false;
    }
    return true;
}

gfx::Result CShipGraphic::PreRender(IScene* scene) {
    // Ships stand in the sector grids: the switch that hides the grids hides them too.
    if (scene != nullptr && (scene->GetRenderFlags() & kSceneFlagHideGrids) != 0) {
        return gfx::kFail;
    }
    return CSceneNode::PreRender(scene);
}

gfx::Result CShipGraphic::Render(IScene* scene) {
    // A paused ship keeps its last pose but is still drawn. The animation runs before the checks
    // below, so it advances even when nothing can be drawn.
    if (m_hull != nullptr && !IsPaused()) {
        AnimateFrames();
    }
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (m_hull == nullptr || m_meshFrames.empty() || states == nullptr) {
        return gfx::kOk;
    }
    const bool merged = Switches().useEnhancedRendering;
    const gfx::Matrix shape = GetShapeMatrix();
    states->PushMatrix(&shape);
    // Asked once and kept, so that the push here and the pop after drawing are decided by the same
    // answer, although m_fade may change in between.
    const bool transparent = IsTransparent();
    if (transparent) {
        // A see-through ship still writes depth, so the nearer of its surfaces can hide those
        // drawn after them.
        states->PushRenderState(gfx::RenderState::ZWriteEnable, 1);
    }
    gfx::Result r = gfx::kOk;
    // The ship effect is used when its technique was found and the switch does not force the
    // simple one. A draw that fails still comes back here, so the state and matrix pushed above
    // are popped in either case.
    if (m_ship.technique != nullptr && !Switches().forceTnL) {
        if (m_damagedFlicker) {
            // A new fade is drawn at random for each rendering, which makes the flicker. The value
            // stays in m_fade, from where the effect draws take it as the transparency.
            m_fade = RandomRange(0.5f, 0.8f);
        }
        r = merged ? DrawEffectMerged(scene) : DrawEffectMeshes(scene);
    } else {
        r = merged ? RenderTandLMerged(scene) : RenderTandL(scene);
    }
    if (transparent) {
        states->PopRenderState(gfx::RenderState::ZWriteEnable);
    }
    states->PopMatrix();
    // The error is logged once; the scene goes on with the other nodes.
    return gfx::Failed(r) ? gfx::kOk : r;
}

void CShipGraphic::DrawEffectSubset(D3DXMESHCONTAINER_EX* container, uint32_t subset, bool dim) {
    gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
    // A hull with fewer materials than the technique expects is normal: with two materials,
    // subsets 2 and 3 return here and their passes draw nothing.
    if (mesh == nullptr || subset >= container->NumMaterials) {
        return;
    }
    gfx::Effect* e = m_shipEffect.Get();
    // Dimming takes colour and alpha to a quarter: a red of 0.8 becomes 0.2, an alpha of 1 becomes
    // 0.25.
    const float f = dim ? 0.25f : 1.0f;
    const gfx::Vec4 colour = Scaled(ColorOf(static_cast<int>(subset)), f, f);
    e->SetVector(m_ship.colMaterial, &colour);
    if (Switches().forceNoTex) {
        e->SetTexture(m_ship.texBase, nullptr);
    } else if (gfx::Texture* base = BaseTextureOf(container, subset)) {
        e->SetTexture(m_ship.texBase, base);
    }
    // The caller has already begun the pass, and values set inside an open pass reach the device
    // only through CommitChanges, so it must stand between the setters and the draw.
    e->CommitChanges();
    mesh->DrawSubset(subset);
}

// Draws each mesh frame with its own world matrix. Values common to the ship are set once before
// Begin; maps, matrices and the logo switch are set again for each frame, before its passes begin.
gfx::Result CShipGraphic::DrawEffectMeshes(IScene* scene) {
    IRenderStateManager* states = scene->GetRenderStateManager();
    gfx::Effect* e = m_shipEffect.Get();
    const ShipEffectHandles& h = m_ship;
    const gfx::Vec4 light = LightDirectionVector(), ambient = AmbientColorVector();
    const gfx::Vec4 engine = Scaled(ColorOf(2), 1, 1);
    e->SetTechnique(h.technique);
    e->SetVector(h.lightDir, &light);
    e->SetVector(h.colEngine, &engine);
    e->SetVector(h.lightAmbient, &ambient);
    e->SetFloat(h.specular, Switches().specularIntensity);
    gfx::Matrix viewInverse;
    gfx::MatrixInverse(&viewInverse, nullptr, states->GetViewMatrix());
    e->SetMatrix(h.viewInverse, &viewInverse);
    e->SetMatrix(h.view, states->GetViewMatrix());
    e->SetMatrix(h.projection, states->GetProjectionMatrix());
    const bool noTex = Switches().forceNoTex;
    uint32_t passes = 0;
    e->Begin(&passes, 0);
    for (D3DXFRAME_EX* frame : m_meshFrames) {
        D3DXMESHCONTAINER_EX* container = frame->Container();
        if (noTex) {
            e->SetTexture(h.texBase, nullptr);
            e->SetTexture(h.texLight, nullptr);
        } else if (container != nullptr) {
            e->SetTexture(h.texBump, MapOf(container, 0));
            e->SetTexture(h.texLight, MapOf(container, 1));
            // The logo switch and texture are set for both outcomes, because the effect keeps its
            // values and a plain frame would otherwise show the logo of the frame before it.
            const bool logo = m_logoTexture && IsLogoFrame(frame);
            e->SetBool(h.applyCivLogo, logo);
            e->SetTexture(h.texCivLogo, logo ? m_logoTexture.Get() : nullptr);
        }
        states->PushMatrix(&frame->matCombined);
        // The world matrix has to be read after the push, so that it takes in this frame's place
        // as well as the shape matrix Render pushed.
        gfx::Matrix world = *states->GetWorldMatrix(), worldInverse;
        gfx::MatrixInverse(&worldInverse, nullptr, &world);
        e->SetMatrix(h.world, &world);
        e->SetMatrix(h.worldInverse, &worldInverse);
        e->SetFloat(h.transparency, m_fade);
        e->CommitChanges();
        const bool dim = m_highlightHardpoint != nullptr && !IsInside(frame, m_highlightHardpoint);
        // Pass 0 the two hull colours, pass 1 the engine colour, pass 2 a fourth material.
        static constexpr uint32_t kSubsets[3][2] = {{0, 1}, {2, 2}, {3, 3}};
        // The cap of three keeps the pass within the rows of kSubsets. A technique with fewer
        // passes draws only the first rows: with two, subsets 0, 1 and 2.
        for (uint32_t pass = 0; pass < std::min(passes, 3u); ++pass) {
            e->BeginPass(pass);
            DrawEffectSubset(container, kSubsets[pass][0], dim);
            // A row with the same number twice stands for a single subset, which must not be drawn
            // a second time.
            if (kSubsets[pass][1] != kSubsets[pass][0]) {
                DrawEffectSubset(container, kSubsets[pass][1], dim);
            }
            e->EndPass();
        }
        states->PopMatrix();
        if (m_singleMesh) {
            break;
        }
    }
    e->End();
    ClearTextures(e, {h.texBase, h.texBump, h.texLight, h.texCivLogo});
    return gfx::kOk;
}

// Draws the merged parts in their stored order and touches the effect only where a part differs
// from the one before. The sorting is what makes this cheap, and it also keeps the number of pass
// changes low.
gfx::Result CShipGraphic::DrawEffectMerged(IScene* scene) {
    if (!EnsureMerged()) {
        return gfx::kOk;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    gfx::Device* device = scene->GetDevice();
    gfx::Effect* e = m_shipEffect.Get();
    const ShipEffectHandles& h = m_ship;
    const gfx::Vec4 light = LightDirectionVector(), ambient = AmbientColorVector();
    const gfx::Vec4 engine = Scaled(ColorOf(2), 1, 1);
    e->SetTechnique(h.technique);
    e->SetVector(h.lightDir, &light);
    e->SetVector(h.colEngine, &engine);
    e->SetVector(h.lightAmbient, &ambient);
    e->SetFloat(h.specular, Switches().specularIntensity);
    // One world matrix serves all parts, because the merged vertices already stand where the
    // frames put them.
    gfx::Matrix viewInverse, world = *states->GetWorldMatrix(), worldInverse;
    gfx::MatrixInverse(&viewInverse, nullptr, states->GetViewMatrix());
    gfx::MatrixInverse(&worldInverse, nullptr, &world);
    e->SetMatrix(h.viewInverse, &viewInverse);
    e->SetMatrix(h.view, states->GetViewMatrix());
    e->SetMatrix(h.projection, states->GetProjectionMatrix());
    e->SetMatrix(h.world, &world);
    e->SetMatrix(h.worldInverse, &worldInverse);
    e->SetFloat(h.transparency, m_fade);
    device->SetStreamSource(0, m_merged.vertices.Get(), 0, m_merged.vertexSize);
    device->SetIndices(m_merged.indices.Get());
    device->SetVertexDeclaration(m_merged.declaration.Get());
    e->SetBool(h.applyCivLogo, false);
    // Leaving before Begin keeps Begin and End paired when there is nothing to draw.
    if (m_merged.parts.empty()) {
        return gfx::kOk;
    }
    e->SetTexture(h.texCivLogo, m_logoTexture.Get());
    const bool noTex = Switches().forceNoTex;
    uint32_t passes = 0;
    e->Begin(&passes, 0);
    // No part has -1 as its dim or logo state, so the first part sets its colour and logo switch.
    int index = -1, dim = -1, logo = -1;
    // Null matches what ClearTextures leaves in the effect, so a first part without a texture
    // needs no call to set one.
    gfx::Texture* current[3] = {nullptr, nullptr, nullptr};
    bool open = false;
    for (const MergedMeshPart& part : m_merged.parts) {
        bool changed = false;
        const bool dimmed = part.special != 0;
        if (part.slot != index || (dimmed ? 1 : 0) != dim) {
            // Colours 0 and 1 share pass 0; 2 and later share pass 1.
            if (open && index >= 0 && ((index < 2) != (part.slot < 2))) {
                e->EndPass();
                open = false;
            }
            index = part.slot;
            dim = dimmed ? 1 : 0;
            const float f = dimmed ? 0.25f : 1.0f;
            const gfx::Vec4 colour = Scaled(ColorOf(index), f, 1.0f);
            e->SetVector(h.colMaterial, &colour);
            changed = true;
        }
        const int wantLogo = part.marked != 0 && m_logoTexture ? 1 : 0;
        if (wantLogo != logo) {
            logo = wantLogo;
            e->SetBool(h.applyCivLogo, logo != 0);
            changed = true;
        }
        const gfx::EffectHandle textureHandles[3] = {h.texBase, h.texBump, h.texLight};
        for (int t = 0; t < 3; ++t) {
            // With textures switched off, base and light map go to null while the bump map, t = 1,
            // stays.
            gfx::Texture* texture = noTex && t != 1 ? nullptr : part.textures[t];
            if (texture != current[t]) {
                current[t] = texture;
                e->SetTexture(textureHandles[t], texture);
                changed = true;
            }
        }
        if (changed) {
            e->CommitChanges();
        }
        if (!open) {
            // Slots 0 and 1 both give pass 0 and slot 2 gives pass 1. The clamp below keeps the
            // number valid for a technique with fewer passes, where slot 2 falls back to the last
            // one.
            const uint32_t pass = index > 0 ? static_cast<uint32_t>(index - 1) : 0;
            e->BeginPass(std::min(pass, passes > 0 ? passes - 1 : 0));
            open = true;
        }
        // The draw wants a start index, and a triangle has three: a part whose first primitive is
        // 100 starts at index 300. The vertex range given is the whole buffer.
        device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, m_merged.vertexCount,
                                     static_cast<uint32_t>(part.firstPrimitive) * 3,
                                     static_cast<uint32_t>(part.primitiveCount));
    }
    // The loop leaves the last part's pass open, so it is closed here before End.
    if (open) {
        e->EndPass();
    }
    e->End();
    ClearTextures(e, {h.texBase, h.texBump, h.texLight, h.texCivLogo});
    return gfx::kOk;
}

// Takes the world matrix as it stands on the stack, so it must be called after the frame's push.
// It does not commit: callers use it before BeginPass, or commit later.
void CShipGraphic::SetTnLFrameMatrices(IScene* scene) {
    IRenderStateManager* states = scene->GetRenderStateManager();
    gfx::Matrix world = *states->GetWorldMatrix(), worldView, worldViewProjection;
    gfx::MatrixMultiply(&worldView, &world, states->GetViewMatrix());
    gfx::MatrixMultiply(&worldViewProjection, &worldView, states->GetProjectionMatrix());
    m_tnlEffect->SetMatrix(m_tnl.world, &world);
    m_tnlEffect->SetMatrix(m_tnl.worldViewProjection, &worldViewProjection);
}

gfx::Result CShipGraphic::RenderTandL(IScene* scene) {
    if (!m_tnlEffect || m_tnl.technique == nullptr) {
        if (!TnLErrorLogged()) {
            TnLErrorLogged() = true;
            os::DebugOutput("CShipGraphic::RenderTandL FAILED: No effect loaded\n");
        }
        return gfx::kFail;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    gfx::Effect* e = m_tnlEffect.Get();
    const TnLEffectHandles& h = m_tnl;
    const bool noTex = Switches().forceNoTex;
    gfx::Vec4 light = LightDirectionVector(), ambient = AmbientColorVector();
    if (m_fade > 0.0f) {
        // The simple effect takes opacity where m_fade holds transparency: a fade of 0.3 gives
        // 0.7. Without a fade, the ambient colour's own w stays.
        ambient.w = 1.0f - m_fade;
    }
    e->SetVector(h.lightDir, &light);
    e->SetVector(h.colAmbient, &ambient);
    // The logo is laid over the logo frames only when there is one to lay.
    const bool logoPath = h.logoTechnique != nullptr && m_logoTexture && !m_logoFrames.empty();
    // Draws the frames whose logo state equals logoFrames. The two calls below thus share the
    // frames out with none drawn twice, and when logoPath is false the first call takes them all.
    auto drawFrames = [&](bool logoFrames, bool withFade) {
        uint32_t passes = 0;
        e->Begin(&passes, 0);
        for (D3DXFRAME_EX* frame : m_meshFrames) {
            D3DXMESHCONTAINER_EX* container = frame->Container();
            gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
            if (mesh != nullptr && (logoPath && IsLogoFrame(frame)) == logoFrames) {
                states->PushMatrix(&frame->matCombined);
                SetTnLFrameMatrices(scene);
                const bool dim = m_highlightHardpoint != nullptr && !IsInside(frame, m_highlightHardpoint);
                e->SetTexture(h.tex0, noTex ? nullptr : BaseTextureOf(container, 0));
                e->SetTexture(h.tex1, noTex ? nullptr : MapOf(container, 1));
                if (logoFrames) {
                    e->SetTexture(h.tex2, noTex ? nullptr : m_logoTexture.Get());
                }
                // Draws one colour of the mesh inside the open pass. With a fade of 0.4 and
                // dimming, the alpha is 0.6 * 0.25 = 0.15; the logo call passes withFade as false
                // and keeps the colour's own alpha.
                auto subset = [&](uint32_t k) {
                    if (k >= container->NumMaterials) {
                        return;
                    }
                    gfx::Color c = ColorOf(static_cast<int>(k));
                    if (withFade && m_fade > 0.0f) {
                        c.a = 1.0f - m_fade;
                    }
                    const float f = dim ? 0.25f : 1.0f;
                    const gfx::Vec4 colour = Scaled(c, f, f);
                    e->SetVector(h.colMat, &colour);
                    e->CommitChanges();
                    mesh->DrawSubset(k);
                };
                // Every pass but the last draws colours 0 and 1, the last the engine colour; a
                // one-pass technique draws all three in its pass.
                for (uint32_t pass = 0; pass < passes; ++pass) {
                    e->BeginPass(pass);
                    if (passes == 1 || pass + 1 < passes) {
                        subset(0);
                        subset(1);
                    }
                    if (pass + 1 == passes) {
                        subset(2);
                    }
                    e->EndPass();
                }
                states->PopMatrix();
            }
            // This stands outside the test above, so a single-mesh ship looks at its first frame
            // only, even when that frame belongs to the other call.
            if (m_singleMesh) {
                break;
            }
        }
        e->End();
    };
    e->SetTechnique(h.technique);
    drawFrames(false, true);
    if (logoPath) {
        e->SetTechnique(h.logoTechnique);
        drawFrames(true, false);
        // The shared effect is handed back with its usual technique selected.
        e->SetTechnique(h.technique);
    }
    ClearTextures(e, {h.tex0, h.tex1, h.tex2});
    return gfx::kOk;
}

gfx::Result CShipGraphic::RenderTandLMerged(IScene* scene) {
    // EnsureMerged is tested last, so no buffers are built when the effect could not draw them.
    if (!m_tnlEffect || m_tnl.technique == nullptr || !EnsureMerged()) {
        return gfx::kOk;
    }
    gfx::Device* device = scene->GetDevice();
    gfx::Effect* e = m_tnlEffect.Get();
    const TnLEffectHandles& h = m_tnl;
    const bool noTex = Switches().forceNoTex;
    gfx::Vec4 light = LightDirectionVector(), ambient = AmbientColorVector();
    if (m_fade > 0.0f) {
        ambient.w = 1.0f - m_fade;
    }
    e->SetTechnique(h.technique);
    e->SetVector(h.lightDir, &light);
    e->SetVector(h.colAmbient, &ambient);
    SetTnLFrameMatrices(scene);
    device->SetStreamSource(0, m_merged.vertices.Get(), 0, m_merged.vertexSize);
    device->SetIndices(m_merged.indices.Get());
    device->SetVertexDeclaration(m_merged.declaration.Get());
    if (m_merged.parts.empty()) {
        return gfx::kOk;
    }
    // With textures off there is no logo to lay, so marked parts must count as plain ones and be
    // drawn by the first call.
    const bool logoPath = !noTex && h.logoTechnique != nullptr && m_logoTexture;
    // Colours 0 and 1 in every pass but the last, 2 and later in the last; one pass draws all.
    auto drawPasses = [&](bool logoParts) {
        uint32_t passes = 0;
        e->Begin(&passes, 0);
        for (uint32_t pass = 0; pass < passes; ++pass) {
            e->BeginPass(pass);
            // Reset for each pass, so the first part drawn in a pass sets its colour and textures
            // anew.
            int index = -1, dim = -1;
            // The address 1 serves as a value no real texture has, so the first comparison differs
            // even when the part's texture is null. It is only compared, not followed.
            gfx::Texture* current[2] = {reinterpret_cast<gfx::Texture*>(1), reinterpret_cast<gfx::Texture*>(1)};
            for (const MergedMeshPart& part : m_merged.parts) {
                const bool high = part.slot >= 2;
                // With two passes, slot 0 is skipped in pass 1 and slot 2 in pass 0. With one pass
                // neither condition holds, and every slot is drawn in it.
                if ((high && pass + 1 != passes) || (!high && passes > 1 && pass + 1 == passes)) {
                    continue;
                }
                // When logoPath is false the left side is false for all parts, so the first call
                // skips none.
                if ((logoPath && part.marked != 0) != logoParts) {
                    continue;
                }
                bool changed = false;
                if (part.slot != index || part.special != dim) {
                    index = part.slot;
                    dim = part.special;
                    gfx::Color c = ColorOf(index);
                    if (m_fade > 0.0f) {
                        c.a = 1.0f - m_fade;
                    }
                    const gfx::Vec4 colour = Scaled(c, dim != 0 ? 0.25f : 1.0f, 1.0f);
                    e->SetVector(h.colMat, &colour);
                    changed = true;
                }
                gfx::Texture* base = noTex ? nullptr : part.textures[0];
                // Entry 2 is the light map; entry 1, the bump map, has no use in the simple
                // effect.
                gfx::Texture* lightMap = noTex ? nullptr : part.textures[2];
                if (base != current[0] || lightMap != current[1]) {
                    current[0] = base;
                    current[1] = lightMap;
                    e->SetTexture(h.tex0, base);
                    e->SetTexture(h.tex1, lightMap);
                    changed = true;
                }
                if (changed) {
                    e->CommitChanges();
                }
                device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, m_merged.vertexCount,
                                             static_cast<uint32_t>(part.firstPrimitive) * 3,
                                             static_cast<uint32_t>(part.primitiveCount));
            }
            e->EndPass();
        }
        e->End();
    };
    drawPasses(false);
    // The second round is worth its Begin and End only if at least one part is marked; on a hull
    // without marked parts it would draw nothing.
    if (logoPath && std::any_of(m_merged.parts.begin(), m_merged.parts.end(),
                                [](const MergedMeshPart& p) { return p.marked != 0; })) {
        e->SetTechnique(h.logoTechnique);
        e->SetTexture(h.tex2, m_logoTexture.Get());
        // The logo groups fade with the rest of the merged ship.
        drawPasses(true);
        e->SetTechnique(h.technique);
    }
    ClearTextures(e, {h.tex0, h.tex1, h.tex2});
    return gfx::kOk;
}
