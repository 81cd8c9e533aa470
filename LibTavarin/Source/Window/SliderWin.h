// A value in 0..maximum shown as a track, a filled part from the track's start and a draggable
// thumb. The same class is the status bar (a slider without thumb that only displays) and the
// moving part of a scroll bar. Changes go out as 0x8023 events to the windows of its notify list and
// to its owner.
#pragma once

#include "Window/MWin.h"
#include "Window/TexturePainter.h"

#include "Foundation/QVLinkedList.h"

#include <memory>
#include <vector>

namespace sliderflag {
enum : uint32_t {
    Horizontal = 0x40000,
    Vertical = 0x80000,
    Dragging = 0x400000,
    NoThumb = 0x800000,
    // Step, page, drag and wheel changes are applied to the value (not only reported).
    MovesItself = 0x1000000,
    DisplayOnly = 0x2000000,
};
}

// Notify flags: a page, a step, forwards, backwards, apply the step, set the value given.
namespace notifyflag {
enum : uint32_t { Page = 0x1, Step = 0x2, Forward = 0x4, Backward = 0x8, Apply = 0x10, SetValue = 0x20 };
}

class SliderWin : public MWin {
public:
    SliderWin(MWin* parent, uint32_t id);
    ~SliderWin() override;

    void SetSize(int16_t width, int16_t height) override;
    void UpdateRects() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void ComputeBounds() override;
    void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetTint(uint32_t color) override;

    // The value is lowered to a smaller maximum; fewer than 2 steps means no snapping.
    void SetRange(int32_t maximum, int32_t steps);
    // Limited to 0..maximum and snapped to the step in the direction of the move.
    void SetValue(int32_t value);
    void SetThumbVisible(int32_t visible);
    // The grab length (used to turn pointer positions into values) is the length unless given.
    void SetThumbSize(int32_t length, int32_t grabLength);
    void SetThumbOffset(int32_t x, int32_t y);
    void SetThumbRect(const WindowRect& rect) { m_thumbRect = rect; }
    void SetThumbPainter(std::unique_ptr<TexturePainter> painter);
    TexturePainter* GetThumbPainter() const { return m_thumbPainter.get(); }
    void SetThumbHueShift(int32_t on) { m_thumbHueShift = on; }
    void AddNotifyTarget(MWin* window);
    void Step(uint32_t flags);
    // Applies a change (by the flags) and reports it as 0x8023 | senderId with the change kind and
    // the value.
    void Notify(uint32_t senderId, uint32_t changeKind, uint32_t flags, int32_t newValue);
    // Arrow keys step the value; 1 when the key is one the slider knows.
    int32_t OnKey(uint32_t key);

    int32_t GetValue() const { return m_value; }
    int32_t GetMaximum() const { return m_maximum; }
    int32_t GetStep() const { return m_step; }
    int32_t GetThumbPosition() const { return m_thumbPosition; }
    int32_t GetTrackLength() const { return m_trackLength; }
    int32_t GetThumbLength() const { return m_thumbLength; }
    int32_t GetGrabLength() const { return m_grabLength; }
    // The span along the track where a press takes hold of the thumb, in client coordinates (a
    // press before it pages back, one after it pages on): first and one past the last pixel.
    void GetThumbGrabSpan(int32_t* start, int32_t* end) const;
    void SetPageStep(int32_t step) { m_pageStep = step; }
    int32_t GetPageStep() const { return m_pageStep; }
    void SetSmallStep(int32_t step) { m_smallStep = step; }
    bool IsHorizontal() const { return (m_flags & sliderflag::Horizontal) != 0; }
    bool IsVertical() const { return (m_flags & sliderflag::Vertical) != 0; }
    // The value a pointer at a position (along the axis, relative to the slider) stands for.
    int32_t ValueAtPoint(int32_t x, int32_t y) const;
    const std::vector<PainterVertex>& FilledQuads() const { return m_filled; }

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    void UpdateTrackLength();
    void UpdateThumbPosition();
    void EndDrag(EventPoint point);

    int16_t m_trackLength = 0;
    int16_t m_thumbLength = 20;
    int16_t m_effectiveThumbLength = 20;
    int32_t m_grabLength = 20;
    int32_t m_maximum = 0;
    int32_t m_value = 0;
    int32_t m_step = 1;
    int32_t m_steps = 0;
    int32_t m_thumbPosition = 0;
    MWin* m_previousHolder = nullptr;
    // The window that had the mouse captured when the drag began.
    MWin* m_previousCapture = nullptr;
    int32_t m_pageStep = 1;
    int32_t m_smallStep = 1;
    QVLinkedList* m_notifyList = nullptr;
    int32_t m_thumbOffsetX = 0, m_thumbOffsetY = 0;
    WindowRect m_thumbRect{0, 0, 20, 20};
    WindowRect m_thumbScreenRect;
    std::vector<PainterVertex> m_filled;
    int32_t m_filledQuads = 0;
    std::unique_ptr<TexturePainter> m_thumbPainter;
    int32_t m_thumbHueShift = 0;
};
