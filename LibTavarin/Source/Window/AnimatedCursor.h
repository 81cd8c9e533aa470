// The drawn cursor: an image strip from the cursor folder, cut into frames whose count and hot spot
// "Default.ini" gives; one 32 x 32 frame at a time is copied into the cursor surface and shown as the
// system's colour cursor, advancing 30 times a second.
#pragma once

#include "Foundation/TickCounter.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/Surface.h"

#include <cstdint>
#include <string>

struct SDL_Cursor;
struct SDL_Window;

class AnimatedCursor {
public:
    static constexpr int32_t kCursorSize = 32;
    static constexpr uint32_t kFrameRate = 30;

    AnimatedCursor(gfx::Device* device, const char* folder, const char* imageName);
    ~AnimatedCursor();
    AnimatedCursor(const AnimatedCursor&) = delete;
    AnimatedCursor& operator=(const AnimatedCursor&) = delete;

    // Appends "\" unless the path ends in a separator.
    void SetFolder(const char* path);
    gfx::Result SetCursor(const char* imageName);
    void LoadCursorInfo(const char* imageName);
    void Animate(float seconds);
    // Moves the cursor to a point of the window (or of the screen when screenCoordinates is set).
    void SetPosition(int32_t x, int32_t y, bool screenCoordinates, SDL_Window* window);
    int32_t OnEvent(uint32_t code, uintptr_t p1, uintptr_t p2);
    void OnLostDevice();
    void OnResetDevice(gfx::Device* device);

    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetCurrentName() const { return m_currentName; }
    int32_t GetFrameCount() const { return m_frameCount; }
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    int32_t GetHotSpotX() const { return m_hotSpotX; }
    int32_t GetHotSpotY() const { return m_hotSpotY; }
    gfx::Surface* GetCursorSurface() const { return m_cursor.Get(); }
    gfx::Surface* GetStripSurface() const { return m_strip.Get(); }
    TickCounter& GetTickCounter() { return m_tick; }
    // Whether the system showed the last frame as its cursor (not every video driver has cursors).
    bool HasSystemCursor() const { return m_systemCursor != nullptr; }
    int32_t GetPositionX() const { return m_x; }
    int32_t GetPositionY() const { return m_y; }

private:
    gfx::Result CopyFrame(int32_t frame);
    void ShowCursorFrame();

    gfx::Ref<gfx::Device> m_device;
    gfx::Ref<gfx::Surface> m_cursor;
    gfx::Ref<gfx::Surface> m_strip;
    gfx::ImageInfo m_info;
    std::string m_folder;
    std::string m_currentName;
    int32_t m_frameCount = 1;
    int32_t m_currentFrame = 1;
    int32_t m_hotSpotX = 0, m_hotSpotY = 0;
    TickCounter m_tick{false};
    SDL_Cursor* m_systemCursor = nullptr;
    int32_t m_x = 0, m_y = 0;
};

// The program's cursor-setting function, registered with the library (which never calls it).
using CursorHook = void (*)(uint32_t);
void HotSpotSetMouseSet(CursorHook hook);
CursorHook GetCursorHook();
