// An off-screen render target (a texture or a plain surface) holding numbered layers of primitive
// batches, which it draws into the target on request; the minimap and graph widgets draw through it
// and then use its texture. The batches hold no device objects, so they survive device loss.
#pragma once

#include "Window/PrimitiveBatch.h"

#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class LayeredCanvas {
public:
    LayeredCanvas() = default;
    ~LayeredCanvas() = default;
    LayeredCanvas(const LayeredCanvas&) = delete;
    LayeredCanvas& operator=(const LayeredCanvas&) = delete;

    void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    // Makes the target; the first success also sets up the viewport and the corner vertices.
    gfx::Result Create(gfx::Device* device, uint32_t width, uint32_t height, gfx::Format format, bool asTexture,
                       bool systemMemory);
    gfx::Result Invalidate();
    gfx::Result Restore(gfx::Device* device);
    // With a reference for the caller, or null.
    gfx::Texture* GetTexture();
    gfx::Surface* GetSurface();

    void SetLayerCount(int32_t count);
    int32_t GetLayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    // Empties the batches of a layer (-1: of every layer); the layers stay. The emptied batches
    // are kept, with their memory, for the next ones added, so a canvas painted again every frame
    // does not grow its vertices anew each time.
    void ClearLayer(int32_t index);
    size_t BatchCount(int32_t layer) const;
    // A layer's batch in the order added, for reading back what was drawn; null past the end.
    const PrimitiveBatch* GetBatch(int32_t layer, size_t index) const;
    bool IsDirty() const { return m_dirty; }
    void SetClearColor(uint32_t color) { m_clearColor = color; }
    void SetClearEnabled(bool on) { m_clear = on; }

    // Each adds one primitive to the batch the handle holds, or to a new batch of the layer (stored
    // through the handle when there is one). A layer past the count does nothing.
    void AddLine(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1, uint32_t color,
                 LineListBatch** handle = nullptr);
    void AddStripPoint(int32_t layer, float x, float y, float z, uint32_t color, int32_t mode,
                       LineStripBatch** handle = nullptr);
    void AddCircle(int32_t layer, float cx, float cy, float z, float radius, uint32_t color, uint32_t segments,
                   LineStripBatch** handle = nullptr);
    void AddTriangle(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2,
                     float z2, uint32_t color, TriangleListBatch** handle = nullptr);
    void AddStripQuad(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1, uint32_t color,
                      TriangleStripBatch** handle = nullptr);
    void AddFilledCircle(int32_t layer, float cx, float cy, float z, float radius, uint32_t color, uint32_t segments,
                         TriangleFanBatch** handle = nullptr);
    void AddThickLine(int32_t layer, float x0, float y0, float z0, float x1, float y1, float z1, uint32_t width,
                      uint32_t color, QuadBatch** handle = nullptr);

    // Draws every layer into the target; kFail before Create.
    gfx::Result Render(gfx::Device* device);
    // Clears the target, draws a background texture over it and then the layers.
    gfx::Result RenderOver(gfx::Device* device, gfx::Texture* background);

private:
    struct CornerVertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    template <class T> T* Target(int32_t layer, T** handle);
    void RecycleBatches(std::vector<std::unique_ptr<PrimitiveBatch>>& layer);
    gfx::Result DrawInto(gfx::Device* device, gfx::Texture* background, bool over);

    std::string m_name;
    std::vector<std::vector<std::unique_ptr<PrimitiveBatch>>> m_layers;
    // Emptied batches by kind, taken before a new one is made.
    std::array<std::vector<std::unique_ptr<PrimitiveBatch>>, PrimitiveBatch::Quad + 1> m_spareBatches;
    bool m_dirty = false;
    gfx::Ref<gfx::Surface> m_surface;
    gfx::Ref<gfx::Texture> m_texture;
    uint32_t m_width = 0, m_height = 0;
    gfx::Format m_format = gfx::Format::A8R8G8B8;
    bool m_systemMemory = false, m_asTexture = false;
    gfx::Viewport m_viewport;
    uint32_t m_clearColor = 0xFF000000u;
    bool m_clear = true;
    CornerVertex m_corners[4] = {};
    bool m_created = false;
};
