// Screen-space windows.
#include "Rendra/Window.h"

#include <new>

// The rectangle is relative to the parent, and the caller owns the result. Create answers nothing
// but kOk, so a failed allocation is the one cause of a null return.
IWindow* CreateWindow2D(IWindow* parent, const char* name, gfx::Rect rect, gfx::Color colour) {
    auto* window = new (std::nothrow) CWindow();
    if (window != nullptr) {
        window->Create(parent, name, rect, colour);
    }
    return window;
}

intptr_t CWindow::HandleMessage(void*, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* out = reinterpret_cast<gfx::Rect*>(lParam);
    if (message == kWindowRectMessage && wParam == 0 && out != nullptr) {
        // Three vertices hold all four edges: vertex 0 has left and bottom, vertex 1 top, vertex 2
        // right.
        out->left = static_cast<int32_t>(m_vertices[0].x);
        out->top = static_cast<int32_t>(m_vertices[1].y);
        out->right = static_cast<int32_t>(m_vertices[2].x);
        out->bottom = static_cast<int32_t>(m_vertices[0].y);
    }
    return 0;
}

gfx::Result CWindow::Render(gfx::Device* device) {
    if (device == nullptr) {
        return gfx::kPointer;
    }
    device->SetFVF(VERTEX2D::FVF);
    return device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_vertices, sizeof(VERTEX2D));
}

gfx::Result CWindow::Create(IWindow* parent, const char* name, const gfx::Rect& rect, const gfx::Color& colour) {
    gfx::Rect placed = rect;
    if (parent != nullptr) {
        gfx::Rect outer;
        // A CWindow parent answers with its placed rectangle, so offsets add up through nested
        // windows. A parent at (100, 50) moves the rectangle 10, 10, 30, 20 to 110, 60, 130, 70.
        // The offset is taken once, here; a parent placed anew later does not move this window.
        parent->HandleMessage(nullptr, kWindowRectMessage, 0, reinterpret_cast<intptr_t>(&outer));
        placed.left += outer.left;
        placed.right += outer.left;
        placed.top += outer.top;
        placed.bottom += outer.top;
    }
    // A std::string cannot be built from a null pointer.
    m_name = name != nullptr ? name : "";
    float left = static_cast<float>(placed.left), right = static_cast<float>(placed.right);
    float top = static_cast<float>(placed.top), bottom = static_cast<float>(placed.bottom);
    // Depth 0 and reciprocal w 1 make these plain pixel positions. The order forms the strip that
    // Render draws and that HandleMessage reads the edges from.
    m_vertices[0].Set(left, bottom, 0, 1, colour, 0, 1);
    m_vertices[1].Set(left, top, 0, 1, colour, 0, 0);
    m_vertices[2].Set(right, bottom, 0, 1, colour, 1, 1);
    m_vertices[3].Set(right, top, 0, 1, colour, 1, 0);
    return gfx::kOk;
}
