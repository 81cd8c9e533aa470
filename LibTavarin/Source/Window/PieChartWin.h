// Charts drawn from coloured vertices: a bar split into segments in proportion to their values and
// a pie of slices, each optionally shaded (edges at 40% of the colour).
#pragma once

#include "Window/MWin.h"
#include "Window/TexturePainter.h"

#include <vector>

// A colour as four floats, packed as the charts draw it.
struct ChartColor {
    float red = 0, green = 0, blue = 0, alpha = 0;
    // Each channel: 1 or more gives 255, 0 or less 0, else c * 255 + 0.5 truncated; times the
    // factor (alpha excepted).
    uint32_t Pack(float factor = 1.0f) const;
};

class PieBarWin : public MWin {
public:
    struct Segment {
        uint32_t value = 0;
        float length = 0;
        ChartColor color;
        std::vector<PainterVertex> vertices;
    };

    explicit PieBarWin(MWin* parent) : MWin(parent) {}
    ~PieBarWin() override = default;

    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;

    void Clear();
    // A value of 0 is ignored; with rebuild every segment's geometry is made again.
    void AddSegment(uint32_t value, float red, float green, float blue, float alpha, int32_t rebuild);
    void Rebuild();
    void SetShaded(int32_t on) { m_shaded = on != 0 ? 1 : 0; }
    void SetHorizontal(int32_t on) { m_horizontal = on; }
    const std::vector<Segment>& GetSegments() const { return m_segments; }
    uint32_t GetTotal() const { return m_total; }

private:
    std::vector<Segment> m_segments;
    int32_t m_horizontal = 0;
    uint32_t m_total = 0;
    uint8_t m_shaded = 0;
};

class PieGraphWin : public MWin {
public:
    // The angle between two rim vertices: a whole pie has 100 steps.
    static constexpr float kStepAngle = 0.06283186f;

    struct Slice {
        uint32_t value = 0;
        ChartColor color;
        std::vector<PainterVertex> vertices;
    };

    explicit PieGraphWin(MWin* parent) : MWin(parent) {}
    ~PieGraphWin() override = default;

    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;

    void Clear();
    void AddSlice(uint32_t value, float red, float green, float blue, float alpha, int32_t rebuild);
    void Rebuild();
    void SetShaded(int32_t on) { m_shaded = on != 0 ? 1 : 0; }
    const std::vector<Slice>& GetSlices() const { return m_slices; }
    uint32_t GetTotal() const { return m_total; }
    // The steps of a slice: its share of 100, rounded up.
    static uint32_t StepsOf(uint32_t value, uint32_t total);

private:
    std::vector<Slice> m_slices;
    uint32_t m_total = 0;
    uint8_t m_shaded = 0;
};

// Sets the states the charts and the dial draw their untextured vertices in (no depth writes, no
// lighting, clamped addressing, no texture) and restores them when it goes.
class ChartDrawStates {
public:
    explicit ChartDrawStates(gfx::Device* device);
    ~ChartDrawStates();
    ChartDrawStates(const ChartDrawStates&) = delete;
    ChartDrawStates& operator=(const ChartDrawStates&) = delete;

private:
    gfx::Device* m_device;
    uint32_t m_addressU = 0, m_addressV = 0;
};
