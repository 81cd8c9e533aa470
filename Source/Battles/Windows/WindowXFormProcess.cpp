// The window move and tint process.
#include "Battles/Windows/WindowXFormProcess.h"

#include "Window/MWin.h"

#include <algorithm>
#include <cmath>

namespace {
// Slides a window between two points and fades its tint between two colours, either or both at
// once, on one shared clock of elapsed milliseconds. Each update interpolates the active parts and
// hands the result to the window; the process kills itself once no active part is left running.
// While moving, the window is shown only from the y below downwards.
constexpr int16_t kShownFromY = 24;
} // namespace

CWindowXFormProcess::CWindowXFormProcess(MWin* window) : CProcess(kWindowXFormProcessType), m_window(window) {}

void CWindowXFormProcess::SetMove(float fromX, float fromY, float toX, float toY, float durationMs) {
    m_fromX = fromX;
    m_fromY = fromY;
    m_toX = toX;
    m_toY = toY;
    // A zero or negative duration becomes 1 ms, so the division in OnUpdate stays defined.
    m_move.duration = durationMs > 0.0f ? durationMs : 1.0f;
    m_move.active = true;
    m_move.done = false;
}

void CWindowXFormProcess::SetColorChange(const std::array<float, 4>& fromRgba, const std::array<float, 4>& toRgba,
                                         float durationMs) {
    m_fromColor = fromRgba;
    m_toColor = toRgba;
    m_color.duration = durationMs > 0.0f ? durationMs : 1.0f;
    m_color.active = true;
    m_color.done = false;
}

// Packs as ARGB, rounding each clamped channel to the nearest byte: {1, 0.5, 0, 1} gives
// 0xFFFF8000.
uint32_t CWindowXFormProcess::PackTint(const std::array<float, 4>& rgba) {
    auto byte = [](float c) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f));
    };
    return (byte(rgba[3]) << 24) | (byte(rgba[0]) << 16) | (byte(rgba[1]) << 8) | byte(rgba[2]);
}

void CWindowXFormProcess::OnInitialize() {
    m_elapsed = 0.0f;
}

void CWindowXFormProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed += static_cast<float>(elapsedMs);
    if (m_window == nullptr) {
        Kill();
        return;
    }
    if (m_move.active && !m_move.done) {
        const float f = std::min(m_elapsed / m_move.duration, 1.0f);
        m_move.done = f >= 1.0f;
        const auto x = static_cast<int16_t>(m_fromX + (m_toX - m_fromX) * f);
        const auto y = static_cast<int16_t>(m_fromY + (m_toY - m_fromY) * f);
        m_window->SetPosition(x, y);
        m_window->UpdateRects();
        // Moving from y 0 to 100 in 200 ms, the window is at 20 and hidden after 40 ms, at 25 and
        // shown after 50.
        if (y >= kShownFromY) {
            m_hiddenByMove = false;
            m_window->Show();
        } else {
            m_hiddenByMove = true;
            m_window->Hide(0);
        }
    }
    if (m_color.active && !m_color.done) {
        const float f = std::min(m_elapsed / m_color.duration, 1.0f);
        m_color.done = f >= 1.0f;
        std::array<float, 4> now{};
        for (size_t i = 0; i < now.size(); ++i) {
            now[i] = m_fromColor[i] + (m_toColor[i] - m_fromColor[i]) * f;
        }
        m_window->SetTint(PackTint(now));
    }
    const bool running = (m_move.active && !m_move.done) || (m_color.active && !m_color.done);
    if (!running) {
        Kill();
        return;
    }
    // A hide made by the move itself must not count here, or a window sliding in from above would
    // end its own process.
    if (m_endWhenHidden && !m_hiddenByMove && m_window->IsHiddenInTree()) {
        Kill();
    }
}

// Ending early still puts the window at its destination; the tint stays as last set.
void CWindowXFormProcess::Kill() {
    if (!IsDead() && m_move.active && m_window != nullptr) {
        m_window->SetPosition(static_cast<int16_t>(m_toX), static_cast<int16_t>(m_toY));
        m_window->UpdateRects();
    }
    CProcess::Kill();
}
