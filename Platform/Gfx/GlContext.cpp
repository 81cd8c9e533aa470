// SDL2 window and OpenGL context creation.
#include "Platform/Gfx/GlContext.h"

#include "Platform/Os/Memory.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <cstring>

namespace gfx {

// Makes or adopts an OpenGL 4.5 context and hides from the device which of the two it has. Create
// either takes the host's callbacks or starts SDL video, makes a window (or borrows the caller's)
// and creates a core context in it; both ways end with the context current, the driver modules
// pinned and the version checked. The other methods branch on whether the context was adopted, and
// for an adopted one they go through the host's callbacks and leave SDL alone. The destructor
// gives back only what Create took.
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // The EGL loader too: a window made for OpenGL without a context holds driver memory there.
            if (name != nullptr &&
                (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libgallium") != nullptr ||
                 std::strstr(name, "libEGL") != nullptr)) {
                // RTLD_NOLOAD finds the module only if it is already loaded, and RTLD_NODELETE
                // then marks it as never to be unloaded. The handle is not kept, since the mark
                // outlasts it.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero lets the walk go on to the next module; any other value would end it at the
            // first one.
            return 0;
        },
        nullptr);
}

bool IsHeadlessVideoDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test. It
// depends on Create putting kNoDisplayReason first in its message, with the details after it.
bool IsNoDisplayError(const std::string& error) {
    return error.rfind(kNoDisplayReason, 0) == 0;
}

std::unique_ptr<GlContext> GlContext::Create(const GlContextParams& params, std::string* error) {
    // The driver allocates and frees buffers on every draw; trimming the heap after each frees pages the
    // next frame faults in again.
    os::KeepFreedMemoryForReuse();
    // An adopted context returns before any SDL call, which is why the destructor must not shut
    // down SDL video for it.
    if (params.adopted.IsSet()) {
        std::unique_ptr<GlContext> ctx(new GlContext());
        ctx->m_adopted = params.adopted;
        ctx->m_ownsWindow = false;
        if (!ctx->m_adopted.makeCurrent()) {
            if (error != nullptr) {
                *error = "the host's OpenGL context could not be made current";
            }
            return nullptr;
        }
        KeepGlDriverLoaded();
        // epoxy reports major times ten plus minor, so 4.5 is 45 and 3.3 is 33. It asks the
        // current context, so this has to follow makeCurrent.
        if (epoxy_gl_version() < 45) {
            if (error != nullptr) {
                *error = "OpenGL 4.5 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
            }
            return nullptr;
        }
        return ctx;
    }
    // The SDL error text is copied before the caller's return destroys ctx, whose clean-up calls
    // SDL again and could replace it.
    auto fail = [&](const char* what) -> std::unique_ptr<GlContext> {
        if (error != nullptr) {
            *error = std::string(what) + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail("SDL video could not be started");
    }
    // Without a display SDL falls back on a driver that shows nothing; a window nobody sees is made
    // only when that driver was asked for by name.
    if (const char* driver = SDL_GetCurrentVideoDriver(); IsHeadlessVideoDriver(driver)) {
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // The hint may be a list such as "x11,offscreen", so the driver's name is looked for
        // anywhere in it.
        if (asked == nullptr || std::strstr(asked, driver) == nullptr) {
            if (error != nullptr) {
                *error = std::string(kNoDisplayReason) + " (SDL found no display and fell back on its '" + driver +
                         "' video driver; set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to run "
                         "without a window)";
            }
            // No GlContext exists yet whose destructor would balance SDL_InitSubSystem, so it is
            // done by hand here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    // From here on, an early return destroys ctx, and its destructor undoes whatever had been
    // made, including the SDL video start.
    std::unique_ptr<GlContext> ctx(new GlContext());
    // SDL keeps these attributes globally, so leftovers from an earlier window are cleared first.
    // They must be set before the window is created, because its pixel format is chosen from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, params.debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The device draws into its own buffers; the window's only receive the finished frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | (params.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (params.fullScreen) {
        // The display takes the window's size as its mode, so the picture and the mouse keep the
        // back buffer's pixels (a desktop-sized window would stretch one and not the other).
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    // With a caller's window the caption, size and flags go unused, and the destructor leaves the
    // window standing.
    if (params.window != nullptr) {
        ctx->m_window = params.window;
        ctx->m_ownsWindow = false;
    } else {
        ctx->m_window = SDL_CreateWindow(params.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         static_cast<int>(params.width), static_cast<int>(params.height), flags);
    }
    if (ctx->m_window == nullptr) {
        return fail("window could not be created");
    }
    ctx->m_context = SDL_GL_CreateContext(ctx->m_window);
    if (ctx->m_context == nullptr) {
        return fail("OpenGL 4.5 core context could not be created");
    }
    if (SDL_GL_MakeCurrent(ctx->m_window, ctx->m_context) != 0) {
        return fail("OpenGL context could not be made current");
    }
    // Creating the context has loaded the driver modules by now; earlier there might be nothing to
    // pin.
    KeepGlDriverLoaded();
    if (epoxy_gl_version() < 45) {
        if (error != nullptr) {
            *error = "OpenGL 4.5 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
        }
        return nullptr;
    }
    return ctx;
}

// Also runs on a half-built object when Create fails, hence the null checks. The context goes
// before the window it was made for, and SDL video last; SDL counts its starts, so other users of
// it keep running.
GlContext::~GlContext() {
    if (m_adopted.IsSet()) {
        // The host deletes its own context.
        return;
    }
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr && m_ownsWindow) {
        SDL_DestroyWindow(m_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() {
    if (m_adopted.IsSet()) {
        m_adopted.makeCurrent();
        return;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
}

void GlContext::Swap() {
    if (m_adopted.IsSet()) {
        if (m_adopted.swap) {
            m_adopted.swap();
        }
        return;
    }
    SDL_GL_SwapWindow(m_window);
}

// Any interval above 1 is treated as 1: 0 gives 0, 1 gives 1 and 3 gives 1. An adopted context
// keeps whatever timing its host has chosen.
void GlContext::SetSwapInterval(uint32_t interval) {
    if (m_adopted.IsSet()) {
        return;
    }
    SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0);
}

// Gives pixels, which can differ from the window's size on a scaled display. An adopted context
// without a drawableSize callback reports 0 by 0.
void GlContext::DrawableSize(int* width, int* height) const {
    if (m_adopted.IsSet()) {
        *width = *height = 0;
        if (m_adopted.drawableSize) {
            m_adopted.drawableSize(width, height);
        }
        return;
    }
    SDL_GL_GetDrawableSize(m_window, width, height);
}

DisplayMode GlContext::DesktopMode() const {
    if (m_adopted.IsSet()) {
        int w = 0, h = 0;
        DrawableSize(&w, &h);
        // An unknown size of 0 by 0 becomes 1 by 1, so callers never get an empty mode; the
        // refresh rate is assumed to be 60.
        return DisplayMode{static_cast<uint32_t>(std::max(w, 1)), static_cast<uint32_t>(std::max(h, 1)), 60,
                           Format::X8R8G8B8};
    }
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(m_window);
    // Each step can fail on a driver without a real desktop, in which case the window's own size
    // stands in below. A refresh rate SDL does not know (0) is reported as 60.
    if (index >= 0 && SDL_GetDesktopDisplayMode(index, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        return DisplayMode{static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                           static_cast<uint32_t>(mode.refresh_rate > 0 ? mode.refresh_rate : 60), Format::X8R8G8B8};
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return DisplayMode{static_cast<uint32_t>(w), static_cast<uint32_t>(h), 60, Format::X8R8G8B8};
}

bool IsSoftwareRenderer(const std::string& renderer) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (renderer.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

GlDriverInfo GlContext::DriverInfo() const {
    // glGetString returns null on failure, and building a std::string from null is undefined, so
    // null becomes an empty string.
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value != nullptr ? value : "");
    };
    GlDriverInfo info;
    info.vendor = text(GL_VENDOR);
    info.renderer = text(GL_RENDERER);
    info.version = text(GL_VERSION);
    info.accelerated = !IsSoftwareRenderer(info.renderer);
    // Only some drivers tell their card's memory: NVIDIA's query in kilobytes.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        constexpr GLenum kDedicatedVideoMemoryKb = 0x9047;
        GLint kilobytes = 0;
        glGetIntegerv(kDedicatedVideoMemoryKb, &kilobytes);
        // Kilobytes become whole megabytes: 8388608 gives 8192. If the query leaves the 0 set
        // above, the result is -1, the same as for a driver without the extension.
        info.videoMemoryMb = kilobytes > 0 ? kilobytes / 1024 : -1;
    }
    return info;
}

std::string GlContext::Renderer() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r != nullptr ? r : "?") + " / " + (v != nullptr ? v : "?");
}

} // namespace gfx
