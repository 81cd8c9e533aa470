// A flat ring (an annulus in the XZ plane) in one vertex buffer, drawn as a triangle strip; the
// planet ring graphic draws its rings with it.
#pragma once

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Device.h"

#include <cstdint>

class CRingStrip {
public:
    // Position, normal and one texture pair: 32 bytes.
    static constexpr uint32_t kFvf = 0x112;
    static constexpr uint32_t kStride = 32;

    CRingStrip() = default;
    ~CRingStrip() { Release(); }
    CRingStrip(const CRingStrip&) = delete;
    CRingStrip& operator=(const CRingStrip&) = delete;

    // Forgets the buffer without releasing it.
    void Clear() { m_vertices = nullptr; }
    void Release();
    // (segments + 1) x 2 vertices from the inner to the outer radius; kInvalidArg for segments below
    // 1 (the step would divide by zero) or no device.
    gfx::Result Build(gfx::Device* device, int32_t segments, float innerRadius, float outerRadius);
    gfx::Result Draw(gfx::Device* device);
    int32_t GetPrimitiveCount() const { return m_segments * 2; }
    gfx::VertexBuffer* GetVertexBuffer() const { return m_vertices; }

private:
    gfx::VertexBuffer* m_vertices = nullptr;
    int32_t m_segments = 0;
};
