// A sprite batch in the shape the window library calls: between Begin and End it gathers textured
// screen quads and draws each run of quads that share a texture with one call, in the order they
// were added. Begin puts the device into the state 2D drawing needs and End puts back every render,
// stage and sampler value it changed, so states that already match cost nothing. The vertex format
// and the texture of stage 0 are left as the last ones drawn: every drawer sets its own, and keeping
// them lets the texts of many windows share one draw of the glyph atlas.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <cstdint>
#include <vector>

namespace gfx {

namespace spriteflag {
enum : uint32_t { DoNotSaveState = 0x1, DoNotModifyRenderState = 0x2, AlphaBlend = 0x10 };
}

class Sprite : public RefCounted {
public:
    static Result Create(Device* device, Sprite** out);

    // kInvalidCall when already begun.
    Result Begin(uint32_t flags);
    // Adds the source rectangle of a texture (null: all of it) with its top-left corner at
    // position minus centre (null: the origin), tinted by the colour.
    Result Draw(Texture* texture, const Rect* source, const Vec3* center, const Vec3* position, uint32_t color);
    // Adds a quad in screen pixels with its texture coordinates.
    void AddQuad(Texture* texture, float left, float top, float right, float bottom, float u0, float v0, float u1,
                 float v1, uint32_t color);
    // Draws what was gathered.
    Result Flush();
    // Flushes and restores the device state; kInvalidCall when not begun.
    Result End();
    Result OnLostDevice() { return kOk; }
    Result OnResetDevice() { return kOk; }

    Device* GetDevice() const { return m_device.Get(); }
    bool IsBegun() const { return m_begun; }
    // Draw calls issued since the sprite was made.
    uint64_t DrawCalls() const { return m_drawCalls; }

private:
    struct Saved {
        enum Kind : uint8_t { Render, Stage, Sampler } kind;
        uint32_t stage, key, value;
    };
    struct Vertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    struct Run {
        Ref<Texture> texture;
        uint32_t quads = 0;
    };

    explicit Sprite(Device* device) : m_device(Ref<Device>::Share(device)) {}
    void SetRender(RenderState state, uint32_t value);
    void SetStage(uint32_t stage, TextureStageState state, uint32_t value);
    void SetSampler(uint32_t sampler, SamplerState state, uint32_t value);
    // Sets a state, remembering the old value when it differs.
    void Change(Saved::Kind kind, uint32_t stage, uint32_t key, uint32_t value);
    void Apply(Saved::Kind kind, uint32_t stage, uint32_t key, uint32_t value);

    Ref<Device> m_device;
    bool m_begun = false;
    uint32_t m_flags = 0;
    std::vector<Vertex> m_vertices; // six a quad, as a triangle list
    std::vector<Run> m_runs;
    std::vector<Saved> m_saved;
    uint64_t m_drawCalls = 0;
};

Result CreateSprite(Device* device, Sprite** out);

} // namespace gfx
