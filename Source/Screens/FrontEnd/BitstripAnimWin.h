// A window that steps through the frames of a bit strip (square frames side by side in one
// picture) at a given rate: the busy indicator of the title screen.
#pragma once

#include "Platform/Gfx/Texture.h"
#include "Window/MWin.h"

#include <cstdint>
#include <string>

class MWinEditFields;

class CBitstripAnimWin : public MWin {
public:
    explicit CBitstripAnimWin(MWin* parent);

    // Loads the strip; frames are as wide as the picture is high. False when it cannot be read.
    bool LoadStrip(const char* file, float framesPerSecond);
    // Advances the animation by the time given (the frame driver's clock).
    void Advance(uint32_t milliseconds);
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;

    int32_t GetFrameCount() const { return m_frames; }
    int32_t GetCurrentFrame() const { return m_frame; }
    const std::string& GetStripName() const { return m_file; }

private:
    gfx::Ref<gfx::Texture> m_strip;
    std::string m_file;
    int32_t m_frames = 0;
    int32_t m_frame = 0;
    float m_framesPerSecond = 10.0f;
    uint32_t m_elapsed = 0;
    int64_t m_lastDrawn = -1;
};

// The layout keyword "BitstripAnimWindow" (type number 10001) on a control set; 0 on success.
int32_t RegisterBitstripAnimType(MWinEditFields& controls);
