// The window and OpenGL 4.5 core context the OpenGL device draws with, made through SDL2. With
// SDL_VIDEODRIVER=offscreen no display is needed (Mesa renders in software).
#pragma once

#include "Platform/Gfx/GfxTypes.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace gfx {

// A 4.5 core context that a host (a toolkit's GL canvas) made and keeps: the host makes it current,
// shows the finished frame and reports the drawable's size in pixels. Adopted when makeCurrent is set.
struct AdoptedGlContext {
    std::function<bool()> makeCurrent;
    std::function<void()> swap;
    std::function<void(int* width, int* height)> drawableSize;
    bool IsSet() const { return static_cast<bool>(makeCurrent); }
};

struct GlContextParams {
    std::string caption = "Halvane";
    uint32_t width = 640, height = 480;
    bool fullScreen = false;
    bool hidden = false;
    bool debug = false; // a debug context reports every GL error to the device
    // A window made with SDL_WINDOW_OPENGL to draw into; it stays the caller's. Null makes one.
    SDL_Window* window = nullptr;
    // The host's context instead of an SDL window and context: no window is made, and SDL is not used.
    AdoptedGlContext adopted;
};

// What the driver says of itself, for the start-up's report and its warnings.
struct GlDriverInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    // False for a renderer that draws on the processor (Mesa's llvmpipe, softpipe, swrast).
    bool accelerated = true;
    // The card's own memory in megabytes, -1 when the driver does not tell.
    int32_t videoMemoryMb = -1;
};

// The beginning of the reason Create gives when there is no display to show a window on: SDL found
// none and fell back on a video driver that shows nothing, which SDL_VIDEODRIVER did not ask for.
inline constexpr const char* kNoDisplayReason = "no display to show a window on";
bool IsNoDisplayError(const std::string& error);
// Whether an SDL video driver's name is one that shows nothing (off-screen, dummy).
bool IsHeadlessVideoDriver(const char* driver);

// Whether a GL_RENDERER text names one of the software renderers.
bool IsSoftwareRenderer(const std::string& renderer);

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
    // Asked of the current context.
    GlDriverInfo DriverInfo() const;

private:
    GlContext() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_ownsWindow = true;
    AdoptedGlContext m_adopted;
};

// Keeps the GL driver modules that are loaded now in memory until the process ends. Window
// creation with OpenGL loads them; unloaded at exit, their caches would be reported as lost
// memory, and loading them again for every window is slow. Contexts call it themselves.
void KeepGlDriverLoaded();

} // namespace gfx
