// The sprite batch.
#include "Platform/Gfx/Sprite.h"

#include <new>

namespace gfx {

namespace {
// Collects textured quads between Begin and End and draws them in runs of neighbours that share a
// texture. Begin switches the device to the states sprites need and notes the old values, Draw
// only queues vertices, Flush sends them to the device, and End flushes and then puts the noted
// values back. Draw, Flush and End are refused outside a Begin and End pair. The bits here tell
// the device how to read a Vertex, so the two must change together.
constexpr uint32_t kSpriteFvf = fvf::XyzRhw | fvf::Diffuse | fvf::Tex1;
}

Result Sprite::Create(Device* device, Sprite** out) {
    if (device == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    *out = new (std::nothrow) Sprite(device);
    return *out != nullptr ? kOk : kOutOfMemory;
}

Result CreateSprite(Device* device, Sprite** out) {
    return Sprite::Create(device, out);
}

// Reads the current value first, so a state that already has the wanted value is neither set nor
// saved, and one the device cannot report is left alone.
void Sprite::Change(Saved::Kind kind, uint32_t stage, uint32_t key, uint32_t value) {
    uint32_t old = 0;
    Result got = kind == Saved::Render ? m_device->GetRenderState(static_cast<RenderState>(key), &old)
                 : kind == Saved::Stage
                     ? m_device->GetTextureStageState(stage, static_cast<TextureStageState>(key), &old)
                     : m_device->GetSamplerState(stage, static_cast<SamplerState>(key), &old);
    if (Failed(got) || old == value) {
        return;
    }
    // With DoNotSaveState the change is still made, but End finds nothing to put back.
    if ((m_flags & spriteflag::DoNotSaveState) == 0) {
        m_saved.push_back({kind, stage, key, old});
    }
    Apply(kind, stage, key, value);
}

// Sets a state without recording it, which is why End can use it to restore while walking m_saved.
void Sprite::Apply(Saved::Kind kind, uint32_t stage, uint32_t key, uint32_t value) {
    switch (kind) {
    case Saved::Render:
        m_device->SetRenderState(static_cast<RenderState>(key), value);
        break;
    case Saved::Stage:
        m_device->SetTextureStageState(stage, static_cast<TextureStageState>(key), value);
        break;
    case Saved::Sampler:
        m_device->SetSamplerState(stage, static_cast<SamplerState>(key), value);
        break;
    }
}

void Sprite::SetRender(RenderState state, uint32_t value) {
    Change(Saved::Render, 0, static_cast<uint32_t>(state), value);
}

void Sprite::SetStage(uint32_t stage, TextureStageState state, uint32_t value) {
    Change(Saved::Stage, stage, static_cast<uint32_t>(state), value);
}

void Sprite::SetSampler(uint32_t sampler, SamplerState state, uint32_t value) {
    Change(Saved::Sampler, sampler, static_cast<uint32_t>(state), value);
}

Result Sprite::Begin(uint32_t flags) {
    if (m_begun) {
        return kInvalidCall;
    }
    m_begun = true;
    m_flags = flags;
    m_saved.clear();
    // With DoNotModifyRenderState the quads are drawn with whatever states the caller has set.
    if ((flags & spriteflag::DoNotModifyRenderState) == 0) {
        // Without AlphaBlend the caller's blending states stay in force; they are not switched
        // off.
        if (flags & spriteflag::AlphaBlend) {
            SetRender(RenderState::AlphaBlendEnable, 1);
            SetRender(RenderState::SrcBlend, blend::SrcAlpha);
            SetRender(RenderState::DestBlend, blend::InvSrcAlpha);
            SetRender(RenderState::BlendOp, blendop::Add);
        }
        SetRender(RenderState::CullMode, cull::None);
        SetRender(RenderState::Lighting, 0);
        SetRender(RenderState::ZEnable, zbuffer::False);
        SetRender(RenderState::ZWriteEnable, 0);
        SetRender(RenderState::FillMode, fill::Solid);
        SetRender(RenderState::AlphaTestEnable, 0);
        // Texture times vertex colour, for colour and alpha alike: opaque white shows the texture
        // unchanged, and a lower alpha in the colour fades it.
        SetStage(0, TextureStageState::ColorOp, texop::Modulate);
        SetStage(0, TextureStageState::ColorArg1, texarg::Texture);
        SetStage(0, TextureStageState::ColorArg2, texarg::Diffuse);
        SetStage(0, TextureStageState::AlphaOp, texop::Modulate);
        SetStage(0, TextureStageState::AlphaArg1, texarg::Texture);
        SetStage(0, TextureStageState::AlphaArg2, texarg::Diffuse);
        SetStage(0, TextureStageState::TexCoordIndex, 0);
        SetStage(1, TextureStageState::ColorOp, texop::Disable);
        SetStage(1, TextureStageState::AlphaOp, texop::Disable);
        // Clamping keeps linear filtering at a quad's border from blending in texels of the
        // texture's opposite edge.
        SetSampler(0, SamplerState::AddressU, texaddress::Clamp);
        SetSampler(0, SamplerState::AddressV, texaddress::Clamp);
        SetSampler(0, SamplerState::MagFilter, texfilter::Linear);
        SetSampler(0, SamplerState::MinFilter, texfilter::Linear);
        SetSampler(0, SamplerState::MipFilter, texfilter::None);
    }
    return kOk;
}

void Sprite::AddQuad(Texture* texture, float left, float top, float right, float bottom, float u0, float v0, float u1,
                     float v1, uint32_t color) {
    // Pixel edges sit half a pixel before the pixel centres of pre-transformed vertices.
    float l = left - 0.5f, t = top - 0.5f, r = right - 0.5f, b = bottom - 0.5f;
    Vertex tl{l, t, 0, 1, color, u0, v0}, tr{r, t, 0, 1, color, u1, v0};
    Vertex bl{l, b, 0, 1, color, u0, v1}, br{r, b, 0, 1, color, u1, v1};
    // Two triangles that share the edge from tl to br and wind the same way; Flush relies on there
    // being six vertices per quad.
    m_vertices.insert(m_vertices.end(), {bl, tl, br, br, tl, tr});
    // Only the last run is compared, so quads keep the order they were drawn in: textures A, A, B,
    // A make three runs. The run's own reference keeps the texture alive until Flush, even if the
    // caller releases it.
    if (m_runs.empty() || m_runs.back().texture.Get() != texture) {
        m_runs.push_back({Ref<Texture>::Share(texture), 0});
    }
    ++m_runs.back().quads;
}

Result Sprite::Draw(Texture* texture, const Rect* source, const Vec3* center, const Vec3* position, uint32_t color) {
    if (!m_begun || texture == nullptr) {
        return kInvalidCall;
    }
    Rect src = source != nullptr
                   ? *source
                   : Rect{0, 0, static_cast<int32_t>(texture->Width()), static_cast<int32_t>(texture->Height())};
    // The centre is the point of the sprite that lands on the position: position (100, 50) with
    // centre (16, 16) puts the top left corner at (84, 34). The z of both is ignored.
    float x = position != nullptr ? position->x : 0.0f, y = position != nullptr ? position->y : 0.0f;
    if (center != nullptr) {
        x -= center->x;
        y -= center->y;
    }
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // The quad is as large as the source rectangle, unscaled, and texels become texture
    // coordinates: columns 32 to 64 of a texture 128 wide give u from 0.25 to 0.5.
    AddQuad(texture, x, y, x + static_cast<float>(src.right - src.left), y + static_cast<float>(src.bottom - src.top),
            static_cast<float>(src.left) / w, static_cast<float>(src.top) / h, static_cast<float>(src.right) / w,
            static_cast<float>(src.bottom) / h, color);
    return kOk;
}

// May be called in mid-batch: the batch stays open and its states stay set.
Result Sprite::Flush() {
    if (!m_begun) {
        return kInvalidCall;
    }
    Result result = kOk;
    if (!m_runs.empty()) {
        m_device->SetFVF(kSpriteFvf);
        size_t first = 0;
        for (const Run& run : m_runs) {
            m_device->SetTexture(0, run.texture.Get());
            Result r = m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, run.quads * 2, &m_vertices[first],
                                                 sizeof(Vertex));
            ++m_drawCalls;
            // A failed run does not stop the later ones; the last failure is what the caller gets.
            if (Failed(r)) {
                result = r;
            }
            // Moves on to the next run's vertices: after a run of 2 quads the next starts at
            // vertex 12.
            first += static_cast<size_t>(run.quads) * 6;
        }
    }
    // The queue is emptied even after a failure, so no quad is drawn twice, and the runs let go of
    // their textures.
    m_vertices.clear();
    m_runs.clear();
    return result;
}

Result Sprite::End() {
    if (!m_begun) {
        return kInvalidCall;
    }
    // Has to come before the restore, as the queued quads still need the states Begin set.
    Result result = Flush();
    // Newest first, so a state saved more than once would end at its oldest value.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        Apply(it->kind, it->stage, it->key, it->value);
    }
    m_saved.clear();
    m_begun = false;
    return result;
}

} // namespace gfx
