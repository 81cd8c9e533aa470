// A flat screen-space rectangle of four pre-transformed vertices, placed relative to an optional
// parent window and drawn with whatever texture and states are current.
#pragma once

#include "Rendra/RendraApi.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Device.h"

#include <cstdint>
#include <string>

// The message a window answers with its rectangle: wParam 0, lParam the address of a gfx::Rect.
constexpr uint32_t kWindowRectMessage = 131;

// Not reference-counted: ended by Destroy.
class RENDRA_API IWindow {
public:
    virtual void Destroy() = 0;
    // kWindowRectMessage with wParam 0 writes the rectangle (the integer parts of the vertex
    // coordinates); any other message does nothing. Always 0.
    virtual intptr_t HandleMessage(void* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Draws the four vertices as a two-triangle strip.
    virtual gfx::Result Render(gfx::Device* device) = 0;
    virtual gfx::Result Update() = 0;

protected:
    virtual ~IWindow() = default;
};

class RENDRA_API CWindow : public IWindow {
public:
    CWindow() = default;
    ~CWindow() override = default;

    void Destroy() override { delete this; }
    intptr_t HandleMessage(void* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    gfx::Result Render(gfx::Device* device) override;
    gfx::Result Update() override { return gfx::kOk; }
    // Places the window inside its parent's rectangle (when it has a parent) and builds the vertices.
    gfx::Result Create(IWindow* parent, const char* name, const gfx::Rect& rect, const gfx::Color& colour);

private:
    std::string m_name;
    // Left-bottom, left-top, right-bottom, right-top.
    VERTEX2D m_vertices[4];
};

// A window of the given rectangle and colour, offset by its parent's position; null when it cannot
// be made.
RENDRA_API IWindow* CreateWindow2D(IWindow* parent, const char* name, gfx::Rect rect, gfx::Color colour);
