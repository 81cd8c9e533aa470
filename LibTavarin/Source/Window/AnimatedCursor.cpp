// The animated cursor.
#include "Window/AnimatedCursor.h"

#include "Window/AppHooks.h"
#include "Window/WindowEvents.h"

#include "Foundation/DebugLog.h"

#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/IniProfile.h"
#include "Platform/Os/Paths.h"

#include <SDL.h>

#include <algorithm>

namespace {
CursorHook g_cursorHook = nullptr;
}

// Keeps one hook for the whole program: a new one replaces the last, and null clears it.
void HotSpotSetMouseSet(CursorHook hook) {
    g_cursorHook = hook;
}

CursorHook GetCursorHook() {
    return g_cursorHook;
}

// The folder has to be set before the image, because SetCursor builds its path from it. The result
// of SetCursor is not passed on; after a failure m_currentName is empty.
AnimatedCursor::AnimatedCursor(gfx::Device* device, const char* folder, const char* imageName)
    : m_device(gfx::Ref<gfx::Device>::Share(device)) {
    m_tick.SetTickRate(kFrameRate);
    m_tick.Start();
    SetFolder(folder);
    SetCursor(imageName);
}

AnimatedCursor::~AnimatedCursor() {
    if (m_systemCursor != nullptr) {
        SDL_FreeCursor(m_systemCursor);
    }
}

// Ensures that the folder ends in a separator, so a file name can be appended directly. Either
// slash is accepted; "Cursors" becomes "Cursors\", and null or empty becomes a lone backslash.
void AnimatedCursor::SetFolder(const char* path) {
    m_folder = path != nullptr ? path : "";
    if (m_folder.empty() || (m_folder.back() != '\\' && m_folder.back() != '/')) {
        m_folder += "\\";
    }
}

void AnimatedCursor::LoadCursorInfo(const char* imageName) {
    std::string name = imageName != nullptr ? imageName : "";
    gfx::ImageInfo info;
    if (gfx::Failed(gfx::GetImageInfoFromFile(m_folder + name, &info))) {
        m_frameCount = m_currentFrame = 1;
        return;
    }
    std::string ini = m_folder + "Default.ini";
    // Default.ini has a section per image file name; keys that are absent give one frame and a hot
    // spot at 0, 0.
    m_frameCount = os::ProfileGetInt(ini, name, "Frames", 1);
    m_hotSpotX = os::ProfileGetInt(ini, name, "Hot spot x", 0);
    m_hotSpotY = os::ProfileGetInt(ini, name, "Hot spot y", 0);
    m_info = info;
}

// Frames lie side by side in the strip and are counted from 1. With a width of 128 and 4 frames
// the step is 32, so frame 2 is taken from x 32 to 64.
gfx::Result AnimatedCursor::CopyFrame(int32_t frame) {
    // The count is 0 after a failed frame copy in SetCursor, and would otherwise divide by zero.
    int32_t frames = std::max(m_frameCount, 1);
    auto width = static_cast<int32_t>(m_info.width);
    int32_t step = width / frames;
    gfx::Rect source{step * (frame - 1), 0, step * frame, kCursorSize};
    // With more frames than pixels of width the step is 0; the rectangle is then widened to one
    // pixel so that it is not empty.
    if (source.right <= source.left) {
        source.right = source.left + 1;
    }
    return gfx::LoadSurfaceFromSurface(m_cursor.Get(), nullptr, m_strip.Get(), &source, gfx::imagefilter::None, 0);
}

void AnimatedCursor::ShowCursorFrame() {
    if (!m_cursor) {
        return;
    }
    gfx::LockedRect locked;
    if (gfx::Failed(m_cursor->LockRect(&locked, nullptr, gfx::lock::ReadOnly))) {
        return;
    }
    // This SDL surface borrows the locked pixels rather than copying them, so the cursor is
    // created and the surface freed before the rectangle is unlocked.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(locked.bits, kCursorSize, kCursorSize, 32, locked.pitch,
                                                            SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor = image != nullptr ? SDL_CreateColorCursor(image, m_hotSpotX, m_hotSpotY) : nullptr;
    if (image != nullptr) {
        SDL_FreeSurface(image);
    }
    m_cursor->UnlockRect();
    if (cursor == nullptr) {
        return; // a video driver without cursors keeps the system's own
    }
    // The new cursor is set before the old one is freed: freeing the active cursor makes SDL fall
    // back to its default one.
    SDL_SetCursor(cursor);
    if (m_systemCursor != nullptr) {
        SDL_FreeCursor(m_systemCursor);
    }
    m_systemCursor = cursor;
}

// Loads the strip, copies its first frame and shows it. m_currentName is set only when everything
// has worked and is cleared on each failure, because OnResetDevice reloads by that name.
gfx::Result AnimatedCursor::SetCursor(const char* imageName) {
    std::string name = imageName != nullptr ? imageName : "";
    if (!m_device) {
        m_currentName.clear();
        return gfx::kFail;
    }
    m_currentFrame = 1;
    m_strip.Reset();
    // The one-frame surface is reused from image to image and made again only after a lost device;
    // the strip is replaced on each call.
    if (!m_cursor) {
        gfx::Result r = m_device->CreateOffscreenPlainSurface(kCursorSize, kCursorSize, gfx::Format::A8R8G8B8,
                                                              gfx::Pool::Default, m_cursor.Out());
        if (gfx::Failed(r)) {
            DebugError("Cursor surface could not be made: %s", gfx::ResultName(r));
            m_currentName.clear();
            return r;
        }
    }
    std::string path = m_folder + name;
    if (name.empty() || !os::FileExists(path)) {
        m_currentName.clear();
        return gfx::kFail;
    }
    LoadCursorInfo(name.c_str());
    m_tick.Start();
    // The strip is at least kCursorSize each way, since CopyFrame reads that full height even from
    // a smaller image. The rectangle below keeps the image at its own size.
    gfx::Result r = m_device->CreateOffscreenPlainSurface(std::max<uint32_t>(m_info.width, kCursorSize),
                                                          std::max<uint32_t>(m_info.height, kCursorSize),
                                                          gfx::Format::A8R8G8B8, gfx::Pool::Default, m_strip.Out());
    if (gfx::Succeeded(r)) {
        gfx::Rect dest{0, 0, static_cast<int32_t>(m_info.width), static_cast<int32_t>(m_info.height)};
        r = gfx::LoadSurfaceFromFile(m_strip.Get(), &dest, path, nullptr, gfx::imagefilter::None, 0, nullptr);
    }
    if (gfx::Failed(r)) {
        DebugError("Cursor image %s could not be loaded: %s", path.c_str(), gfx::ResultName(r));
        m_currentName.clear();
        return r;
    }
    r = CopyFrame(1);
    if (gfx::Failed(r)) {
        DebugError("Cursor frame of %s could not be copied: %s", path.c_str(), gfx::ResultName(r));
        // A count of 0 also keeps Animate from stepping, as it needs more than one frame.
        m_frameCount = m_currentFrame = 0;
        m_currentName.clear();
        return r;
    }
    m_currentName = name;
    m_currentFrame = 1;
    ShowCursorFrame();
    return gfx::kOk;
}

// The elapsed time passed in is not used; m_tick sets the pace. A call moves at most one frame,
// however many ticks are pending, as ResetTick drops the rest. Four frames run 1, 2, 3, 4, 1.
void AnimatedCursor::Animate(float) {
    if (!m_cursor) {
        return;
    }
    if (m_strip && m_frameCount > 1) {
        m_tick.PollAll();
        if (!m_tick.HasTicked()) {
            return;
        }
        m_tick.ResetTick();
        m_currentFrame = m_currentFrame >= m_frameCount ? 1 : m_currentFrame + 1;
        gfx::Result r = CopyFrame(m_currentFrame);
        if (gfx::Failed(r)) {
            DebugError("Cursor frame %d could not be copied: %s", m_currentFrame, gfx::ResultName(r));
            // Falls back to the start of the strip, unless frame 1 is the one that has just
            // failed.
            if (m_currentFrame != 1) {
                gfx::Rect first{0, 0, kCursorSize, kCursorSize};
                gfx::LoadSurfaceFromSurface(m_cursor.Get(), nullptr, m_strip.Get(), &first, gfx::imagefilter::None, 0);
            }
        }
        ShowCursorFrame();
    }
}

void AnimatedCursor::SetPosition(int32_t x, int32_t y, bool screenCoordinates, SDL_Window* window) {
    if (!m_device) {
        return;
    }
    // Window coordinates are turned into screen ones: a mouse at 10, 20 in a window at 100, 50 is
    // stored as 110, 70.
    if (!screenCoordinates && window != nullptr) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(window, &wx, &wy);
        x += wx;
        y += wy;
    }
    // The system moves its colour cursor with the mouse; the position is kept for the program.
    m_x = x;
    m_y = y;
}

int32_t AnimatedCursor::OnEvent(uint32_t code, uintptr_t p1, uintptr_t p2) {
    uint32_t kind = EventKind(code);
    if (kind == wevent::MouseMove) {
        const EventPoint at = MouseEventPoint(p1, p2);
        // In fullscreen the event's point is taken as a screen position, so no window origin is
        // added.
        SetPosition(at.x, at.y, GetAppHooks()->IsFullscreen() != 0, GetAppHooks()->GetMainWindow());
    } else if (kind == wevent::TimerTick) {
        // The low 32 bits of p1 are scaled by 0.001, so 16 is passed as 0.016.
        Animate(static_cast<float>(static_cast<uint32_t>(p1 & 0xFFFFFFFFu)) * 0.001f);
    }
    return 0;
}

// Both surfaces are in the default pool and are let go here. m_currentName stays, so that
// OnResetDevice can load the same image again.
void AnimatedCursor::OnLostDevice() {
    m_cursor.Reset();
    m_strip.Reset();
}

void AnimatedCursor::OnResetDevice(gfx::Device* device) {
    m_device = gfx::Ref<gfx::Device>::Share(device);
    std::string name = m_currentName;
    // Rebuilds both surfaces and starts again at frame 1. If the last load had failed, the name is
    // empty and only the one-frame surface is made.
    SetCursor(name.c_str());
}
