// Moves a window from one place to another and changes its tint over a time, as a process (the
// information icons slide in and fade with it). A window that comes above y = 24 on its way is kept
// hidden until it gets there. Main thread only.
#pragma once

#include "Foundation/Process.h"

#include <array>
#include <cstdint>

class MWin;

constexpr int32_t kWindowXFormProcessType = 48;

class CWindowXFormProcess : public CProcess {
public:
    // The window is not owned: its owner ends the process before it deletes the window.
    explicit CWindowXFormProcess(MWin* window);

    // Durations in ms; 0 is taken as 1.
    void SetMove(float fromX, float fromY, float toX, float toY, float durationMs);
    void SetColorChange(const std::array<float, 4>& fromRgba, const std::array<float, 4>& toRgba, float durationMs);
    // On (the default), the process ends when the window is hidden in its tree by someone else.
    void SetEndWhenHidden(bool on) { m_endWhenHidden = on; }

    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    // A move that was set leaves the window at its end position.
    void Kill() override;

    // The tint of a colour: each component clamped to 0..1, as bytes alpha, red, green, blue.
    static uint32_t PackTint(const std::array<float, 4>& rgba);

private:
    struct Animation {
        float duration = 1.0f;
        bool active = false;
        bool done = false;
    };

    MWin* m_window;
    float m_elapsed = 0.0f;
    bool m_endWhenHidden = true;
    float m_fromX = 0.0f, m_fromY = 0.0f, m_toX = 0.0f, m_toY = 0.0f;
    Animation m_move;
    std::array<float, 4> m_fromColor{};
    std::array<float, 4> m_toColor{};
    Animation m_color;
    // The move itself keeps the window hidden (above y = 24); that is no reason to end.
    bool m_hiddenByMove = false;
};
