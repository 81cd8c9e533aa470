// A window that plays a strip image (square frames side by side) as a looping animation at a given
// frame rate, drawn over the window's rectangle.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class IBitstripTexture;
class MWinEditFields;

namespace gfx {
class Device;
} // namespace gfx

class CBitstripAnimWin : public classEditFieldWin {
public:
    explicit CBitstripAnimWin(MWin* parent);
    ~CBitstripAnimWin() override;

    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Loads the strip (or reloads it into the texture held), fits the quad to the window and sets the
    // rate; kFail when the strip cannot be read.
    gfx::Result SetStrip(gfx::Device* device, const char* file, float framesPerSecond);
    int GetFrame() const;
    int GetFrameCount() const;
    float GetAccumulated() const { return m_accumulated; }

private:
    struct StripVertex {
        float x, y, z, rhw;
        uint32_t diffuse;
        float u, v;
    };
    IBitstripTexture* m_strip = nullptr;
    gfx::Device* m_device = nullptr;
    float m_rate = 0;
    StripVertex m_vertices[4] = {};
    float m_accumulated = 0;
};

// The layout factory of the "BitstripAnimWindow" control.
MWin* CreateBitstripAnimControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                                gfx::Device* device);
// The layout keyword "BitstripAnimWindow" (type number 10001) on a control set; 0 on success.
int32_t RegisterBitstripAnimType(MWinEditFields& controls);
