// A reference-counted rectangle of four lit vertices in its own x-y plane, standing on its origin
// or centred on it, drawn as a two-triangle strip with the caller's texture and world transform.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Device.h"

class RENDRA_API I3DQuad : public ICoreUnknown {
public:
    // Stores the size and rebuilds the quad standing on its origin.
    virtual void SetSize(const gfx::Vec2& size) = 0;
    virtual gfx::Vec2* GetSize(gfx::Vec2* out) = 0;
    // The packed ARGB colour of all four corners.
    virtual void SetColor(uint32_t argb) = 0;
    // Corners (-w/2, b), (-w/2, t), (w/2, b), (w/2, t): b, t are -h/2, h/2 when centred, else 0, h.
    virtual gfx::Result BuildVertices(bool centred) = 0;
    virtual gfx::Result Render(gfx::Device* device) = 0;

protected:
    ~I3DQuad() = default;
};

class RENDRA_API C3DQuad : public CoreRefCounted<I3DQuad> {
public:
    C3DQuad();

    bool QueryInterface(const CoreGuid& iid, void** out) override { return AnswerInterface(iid, IID_I3DQuad, out); }
    void SetSize(const gfx::Vec2& size) override;
    gfx::Vec2* GetSize(gfx::Vec2* out) override;
    void SetColor(uint32_t argb) override;
    gfx::Result BuildVertices(bool centred) override;
    gfx::Result Render(gfx::Device* device) override;

private:
    LITVERTEX m_vertices[4];
    float m_width = 0, m_height = 0;
};

// A new quad with one reference for the caller.
RENDRA_API I3DQuad* Create3DQuad();
