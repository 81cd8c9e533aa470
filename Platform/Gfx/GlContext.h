// The window and OpenGL 4.5 core context the OpenGL device draws with, made through SDL2. With
// SDL_VIDEODRIVER=offscreen no display is needed (Mesa renders in software).
#pragma once

#include "Platform/Gfx/GfxTypes.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace gfx {

struct GlContextParams {
    std::string caption = "Halvane";
    uint32_t width = 640, height = 480;
    bool fullScreen = false;
    bool hidden = false;
    bool debug = false; // a debug context reports every GL error to the device
    // A window made with SDL_WINDOW_OPENGL to draw into; it stays the caller's. Null makes one.
    SDL_Window* window = nullptr;
};

class GlContext {
public:
    // Null with the reason in error when SDL, the window or a 4.5 core context cannot be had.
    static std::unique_ptr<GlContext> Create(const GlContextParams& params, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* Window() const { return m_window; }
    void MakeCurrent();
    void Swap();
    void SetSwapInterval(uint32_t interval);
    void DrawableSize(int* width, int* height) const;
    // The desktop's mode, or the window's size when the video driver has no desktop.
    DisplayMode DesktopMode() const;
    std::string Renderer() const;

private:
    GlContext() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_ownsWindow = true;
};

// Keeps the GL driver modules that are loaded now in memory until the process ends. Window
// creation with OpenGL loads them; unloaded at exit, their caches would be reported as lost
// memory, and loading them again for every window is slow. Contexts call it themselves.
void KeepGlDriverLoaded();

} // namespace gfx
