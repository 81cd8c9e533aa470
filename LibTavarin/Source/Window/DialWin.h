// A dial: a needle turned by dragging, the wheel or (mirrored) the right button, optionally
// snapping to a step. Each change fires 0x8056 at the parent, which reads the angle itself.
#pragma once

#include "Window/MWin.h"
#include "Window/TexturePainter.h"

namespace dialflag {
enum : uint32_t { Dragging = 0x400000 };
}

class DialWin : public MWin {
public:
    explicit DialWin(MWin* parent);
    ~DialWin() override = default;

    // Builds the needle from the window's place and size.
    int32_t Create() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;

    void SetAngleRadians(float angle);
    void SetAngleDegrees(float angle);
    float GetAngleRadians() const;
    float GetAngleDegrees() const { return m_angle; }
    // Brought into 0..360; 0 turns snapping off.
    void SetSnapStep(float degrees);
    void SetSnapStepRadians(float radians);
    float GetSnapStep() const { return m_snap; }
    void SetMirrorOnRightButton(int32_t on) { m_mirror = on; }
    void SetColor(uint32_t argb);
    // The needle as turned: four vertices drawn as a fan of two triangles.
    const PainterVertex* GetNeedle() const { return m_turned; }
    // Turns the dial to the angle of a point relative to the window; false when the point is the
    // centre itself.
    bool SetAngleFromPoint(int32_t x, int32_t y);

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    void Changed();

    float m_angle = 0;
    float m_radius = 0;
    float m_centerX = 0, m_centerY = 0;
    float m_snap = 0;
    PainterVertex m_turned[4];
    PainterVertex m_built[4];
    MWin* m_previousHolder = nullptr;
    int32_t m_mirror = 0;
};
