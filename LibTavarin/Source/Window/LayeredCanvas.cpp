// The layered canvas.
#include "Window/LayeredCanvas.h"

#include "Window/RenderStateStack.h"

#include "Platform/Os/DebugOutput.h"

namespace {
// Draws layers of primitive batches into an off-screen target, then puts the caller's target and
// viewport back. Primitives come in through the Add calls, which get their batch from Target;
// Render and RenderOver both go through DrawInto, which walks the layers in index order. Cleared
// batches move to spare lists and come back through Target. Create has to succeed before drawing,
// and Invalidate has to be followed by Restore; neither of these touches the layers.
constexpr uint32_t kCornerFvf = 0x144;

void Trace(const std::string& what, const std::string& name, gfx::Result r) {
    os::DebugOutput(what + name + " : " + gfx::ResultName(r) + "\n");
}
} // namespace

gfx::Result LayeredCanvas::Create(gfx::Device* device, uint32_t width, uint32_t height, gfx::Format format,
                                  bool asTexture, bool systemMemory) {
    if (device == nullptr) {
        return gfx::kInvalidCall;
    }
    // The arguments are stored before anything can fail, because Restore passes these same fields
    // back in to build the target again.
    m_width = width;
    m_height = height;
    m_format = format;
    m_asTexture = asTexture;
    m_systemMemory = systemMemory;
    m_dirty = true;
    // The old target is let go first, so after a failure the canvas holds no stale surface and
    // DrawInto refuses to draw.
    m_surface.Reset();
    m_texture.Reset();
    gfx::Result r;
    if (asTexture) {
        r = device->CreateTexture(width, height, 1, gfx::usage::RenderTarget, format,
                                  systemMemory ? gfx::Pool::SystemMem : gfx::Pool::Default, m_texture.Out());
        if (gfx::Succeeded(r)) {
            // The surface is level 0 of the texture, so whatever is drawn through m_surface
            // appears in m_texture.
            r = m_texture->GetSurfaceLevel(0, m_surface.Out());
        }
    } else {
        r = device->CreateRenderTarget(width, height, format, true, m_surface.Out());
    }
    if (gfx::Failed(r)) {
        return r;
    }
    if (!m_created) {
        // Set on the first success only; later calls, Restore's among them, leave the viewport and
        // corners as they are.
        m_viewport = gfx::Viewport{0, 0, width, height, 0.0f, 1.0f};
        auto w = static_cast<float>(width), h = static_cast<float>(height);
        // Strip order is bottom left, top left, bottom right, top right. For a 200 by 100 canvas
        // that is (0,100), (0,0), (200,100), (200,0), which two triangles cover completely.
        m_corners[0] = {0, h, 0, 1, 0xFFFFFFFFu, 0, 1};
        m_corners[1] = {0, 0, 0, 1, 0xFFFFFFFFu, 0, 0};
        m_corners[2] = {w, h, 0, 1, 0xFFFFFFFFu, 1, 1};
        m_corners[3] = {w, 0, 0, 1, 0xFFFFFFFFu, 1, 0};
        m_created = true;
    }
    return r;
}

gfx::Result LayeredCanvas::Invalidate() {
    // Size, format and m_created are kept. Render therefore still passes its own check, and it is
    // the empty m_surface that makes DrawInto fail until Restore.
    m_surface.Reset();
    m_texture.Reset();
    m_dirty = true;
    return gfx::kOk;
}

gfx::Result LayeredCanvas::Restore(gfx::Device* device) {
    return Create(device, m_width, m_height, m_format, m_asTexture, m_systemMemory);
}

gfx::Texture* LayeredCanvas::GetTexture() {
    // The temporary copy takes a reference and Detach hands it over without releasing it, so the
    // caller has to release the result.
    return gfx::Ref<gfx::Texture>(m_texture).Detach();
}

gfx::Surface* LayeredCanvas::GetSurface() {
    return gfx::Ref<gfx::Surface>(m_surface).Detach();
}

void LayeredCanvas::SetLayerCount(int32_t count) {
    // Unlike ClearLayer, this destroys the batches instead of sparing them, so handles that
    // callers kept into the layers must not be used again. A negative count gives no layers.
    m_layers.clear();
    m_layers.resize(static_cast<size_t>(std::max(count, 0)));
    m_dirty = true;
}

void LayeredCanvas::RecycleBatches(std::vector<std::unique_ptr<PrimitiveBatch>>& layer) {
    for (auto& batch : layer) {
        // The kind is the index of the spare list, which Target relies on for its cast. A batch
        // with a kind outside the array stays in the layer and is destroyed by the clear below.
        const int32_t kind = batch->GetKind();
        if (kind >= 0 && static_cast<size_t>(kind) < m_spareBatches.size()) {
            batch->Empty();
            m_spareBatches[static_cast<size_t>(kind)].push_back(std::move(batch));
        }
    }
    layer.clear();
}

void LayeredCanvas::ClearLayer(int32_t index) {
    // An index out of range empties nothing but still marks the canvas dirty. Callers have to null
    // their handles into a cleared layer, since Target would go on filling a batch that is now a
    // spare and is not drawn.
    if (index == -1) {
        for (auto& layer : m_layers) {
            RecycleBatches(layer);
        }
    } else if (index >= 0 && static_cast<size_t>(index) < m_layers.size()) {
        RecycleBatches(m_layers[static_cast<size_t>(index)]);
    }
    m_dirty = true;
}

size_t LayeredCanvas::BatchCount(int32_t layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < m_layers.size() ? m_layers[static_cast<size_t>(layer)].size() : 0;
}

const PrimitiveBatch* LayeredCanvas::GetBatch(int32_t layer, size_t index) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) {
        return nullptr;
    }
    const auto& batches = m_layers[static_cast<size_t>(layer)];
    // The canvas keeps ownership; once the layer is cleared, the same batch may be refilled for
    // another layer.
    return index < batches.size() ? batches[index].get() : nullptr;
}

template <class T> T* LayeredCanvas::Target(int32_t layer, T** handle) {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) {
        return nullptr;
    }
    m_dirty = true;
    // A held batch is returned without checking that it belongs to this layer, so a handle should
    // stay with one layer between clears.
    if (handle != nullptr && *handle != nullptr) {
        return *handle;
    }
    auto& spares = m_spareBatches[static_cast<size_t>(T::kKind)];
    std::unique_ptr<PrimitiveBatch> batch;
    if (!spares.empty()) {
        batch = std::move(spares.back());
        spares.pop_back();
    } else {
        batch = std::make_unique<T>();
    }
    // The pointer is taken before the move below; the layer owns the batch and the handle only
    // borrows it.
    T* made = static_cast<T*>(batch.get());
    m_layers[static_cast<size_t>(layer)].push_back(std::move(batch));
    if (handle != nullptr) {
        *handle = made;
    }
    return made;
}

void LayeredCanvas::AddLine(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1, uint32_t color,
                            LineListBatch** handle) {
    // The batch type follows from the handle's type, even when the handle is null.
    if (LineListBatch* b = Target(layer, handle)) {
        b->AddLine(x0, y0, z0, x1, y1, z1, color);
    }
}

void LayeredCanvas::AddStripPoint(int32_t layer, float x, float y, float z, uint32_t color, int32_t mode,
                                  LineStripBatch** handle) {
    // Points join into one strip only when the calls share a handle; without one, each point
    // starts a batch of its own.
    if (LineStripBatch* b = Target(layer, handle)) {
        b->AddStripPoint(x, y, z, color, mode);
    }
}

void LayeredCanvas::AddCircle(int32_t layer, float cx, float cy, float z, float radius, uint32_t color,
                              uint32_t segments, LineStripBatch** handle) {
    if (LineStripBatch* b = Target(layer, handle)) {
        b->AddCircle(cx, cy, z, radius, color, segments);
    }
}

void LayeredCanvas::AddTriangle(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                                float y2, float z2, uint32_t color, TriangleListBatch** handle) {
    if (TriangleListBatch* b = Target(layer, handle)) {
        b->AddTriangle(x0, y0, z0, x1, y1, z1, x2, y2, z2, color);
    }
}

void LayeredCanvas::AddStripQuad(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1,
                                 uint32_t color, TriangleStripBatch** handle) {
    if (TriangleStripBatch* b = Target(layer, handle)) {
        b->AddStripQuad(x0, y0, z0, x1, y1, z1, color);
    }
}

void LayeredCanvas::AddFilledCircle(int32_t layer, float cx, float cy, float z, float radius, uint32_t color,
                                    uint32_t segments, TriangleFanBatch** handle) {
    if (TriangleFanBatch* b = Target(layer, handle)) {
        b->AddFilledCircle(cx, cy, z, radius, color, segments);
    }
}

void LayeredCanvas::AddThickLine(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1,
                                 uint32_t width, uint32_t color, QuadBatch** handle) {
    if (QuadBatch* b = Target(layer, handle)) {
        b->AddThickLine(x0, y0, z0, x1, y1, z1, width, color);
    }
}

gfx::Result LayeredCanvas::Render(gfx::Device* device) {
    if (!m_created || device == nullptr) {
        return gfx::kFail;
    }
    return DrawInto(device, nullptr, false);
}

gfx::Result LayeredCanvas::RenderOver(gfx::Device* device, gfx::Texture* background) {
    if (device == nullptr) {
        return gfx::kFail;
    }
    return DrawInto(device, background, true);
}

gfx::Result LayeredCanvas::DrawInto(gfx::Device* device, gfx::Texture* background, bool over) {
    gfx::Ref<gfx::Surface> saved;
    // The reference held in saved is dropped on every return path.
    gfx::Result r = device->GetRenderTarget(0, saved.Out());
    if (gfx::Failed(r)) {
        Trace("Error calling GetRenderTarget in layered canvas ", m_name, r);
        return gfx::kFail;
    }
    // The caller's viewport is read before the target changes, since a new target resets it.
    gfx::Viewport savedViewport;
    device->GetViewport(&savedViewport);
    // An empty surface counts as a failed call without asking the device, so the caller's target
    // is still in place on this return.
    r = m_surface ? device->SetRenderTarget(0, m_surface.Get()) : gfx::kInvalidCall;
    if (gfx::Failed(r)) {
        if (over) {
            Trace("Error calling SetRenderTarget in layered canvas ", m_name, r);
        }
        return gfx::kFail;
    }
    gfx::Result vr = device->SetViewport(&m_viewport);
    if (gfx::Failed(vr)) {
        Trace("Error calling SetViewport in layered canvas ", m_name, vr);
        // Only RenderOver gives up here, and it has to undo the target change first; Render goes
        // on drawing.
        if (over) {
            device->SetRenderTarget(0, saved.Get());
            device->SetViewport(&savedViewport);
            return vr;
        }
    }
    if (!over) {
        m_dirty = false;
    }
    // Draws need a scene: a repaint from a frame's update, outside the frame's own scene, opens one
    // for the canvas (a repaint inside a scene keeps that one).
    const bool ownScene = gfx::Succeeded(device->BeginScene());
    if (m_clear || over) {
        r = device->Clear(0, nullptr, gfx::clear::Target, m_clearColor, 1.0f, 0);
    }
    // With depth testing off, order alone decides what covers what: later batches and higher
    // layers land on top. The pops below run in reverse order.
    PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    PushRenderState(gfx::RenderState::ZEnable, 0);
    PushRenderState(gfx::RenderState::Lighting, 0);
    if (over && background != nullptr) {
        device->SetFVF(kCornerFvf);
        device->SetTexture(0, background);
        r = device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_corners, sizeof(CornerVertex));
    }
    // Replaces the background's vertex format and texture, which would otherwise still apply to
    // the batches.
    device->SetFVF(kBatchVertexFvf);
    device->SetTexture(0, nullptr);
    for (auto& layer : m_layers) {
        for (auto& batch : layer) {
            r = batch->Draw(device);
        }
    }
    PopRenderState(gfx::RenderState::Lighting);
    PopRenderState(gfx::RenderState::ZEnable);
    PopRenderState(gfx::RenderState::ZWriteEnable);
    // Ending a scene that was already open would cut the caller's frame short.
    if (ownScene) {
        device->EndScene();
    }
    // The target goes back before the viewport, because setting a target resets the viewport.
    device->SetRenderTarget(0, saved.Get());
    device->SetViewport(&savedViewport);
    return r;
}
