// The 3D quad.
#include "Rendra/3DQuad.h"

#include <new>

// Answers null when memory runs out. The reference added here belongs to the caller.
I3DQuad* Create3DQuad() {
    auto* quad = new (std::nothrow) C3DQuad();
    if (quad != nullptr) {
        quad->AddRef();
    }
    return quad;
}

C3DQuad::C3DQuad() {
    // Same corner order as in BuildVertices: bottom left, top left, bottom right, top right. V
    // runs downwards, so the bottom corners have 1.
    static const float kUv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].u = kUv[i][0];
        m_vertices[i].v = kUv[i][1];
    }
}

void C3DQuad::SetSize(const gfx::Vec2& size) {
    m_width = size.x;
    m_height = size.y;
    // Any earlier centring is lost; call BuildVertices(true) again after a new size.
    BuildVertices(false);
}

gfx::Vec2* C3DQuad::GetSize(gfx::Vec2* out) {
    if (out != nullptr) {
        *out = {m_width, m_height};
    }
    return out;
}

void C3DQuad::SetColor(uint32_t argb) {
    for (LITVERTEX& v : m_vertices) {
        v.color = argb;
    }
}

gfx::Result C3DQuad::BuildVertices(bool centred) {
    float half = m_width / 2.0f;
    float bottom = centred ? -m_height / 2.0f : 0.0f;
    float top = centred ? m_height / 2.0f : m_height;
    // The zigzag order lets four corners form two triangles as a strip. A centred 4 by 2 quad
    // spans x -2 to 2 and y -1 to 1.
    const float corners[4][2] = {{-half, bottom}, {-half, top}, {half, bottom}, {half, top}};
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].x = corners[i][0];
        m_vertices[i].y = corners[i][1];
        m_vertices[i].z = 0.0f;
    }
    return gfx::kOk;
}

gfx::Result C3DQuad::Render(gfx::Device* device) {
    if (device == nullptr) {
        return gfx::kPointer;
    }
    gfx::Result r = device->SetFVF(LITVERTEX::FVF);
    if (gfx::Failed(r)) {
        return r;
    }
    return device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_vertices, sizeof(LITVERTEX));
}
