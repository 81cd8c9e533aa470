// The map editor's 3D view: a GL canvas whose 4.5 core context the scene library's application
// shell adopts (the canvas makes it current and shows each frame). A timer paces the redraw: each
// pass updates the two process lists with the time since the last pass and asks for a paint only
// while no paint it asked for is still pending, so a slow frame delays the next one instead of
// queueing paints; the next pass comes after what is left of a 60th of a second. The timer stops
// before the scene goes.
#pragma once

#include "Foundation/Process.h"

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class IApplication;

class CMapEditorCanvas : public wxGLCanvas {
public:
    static constexpr int kPaintIntervalMs = 16;

    explicit CMapEditorCanvas(wxWindow* parent);
    ~CMapEditorCanvas() override;

    // The application shell on this canvas's context (the canvas must be shown); null when no 4.5
    // core context can be had. The canvas keeps it until ReleaseApplication.
    IApplication* CreateApplication();
    IApplication* GetApplication() const { return m_app; }
    // Stops the timer, then ends the shell with its device.
    void ReleaseApplication();

    // What a paint draws (the frame's handler); called with the context current.
    void SetPaintHandler(std::function<void()> handler) { m_paint = std::move(handler); }
    void StartPacing();
    void StopPacing();
    bool IsPacing() const { return m_pacing; }
    // True while a paint the timer asked for has not been handled.
    bool IsPaintPending() const { return m_paintPending; }
    // One timer pass (the timer's own handler): both process lists updated, first then second,
    // and a paint asked for; false when a paint was still pending. Every 1000th pass writes the
    // average time left to the debugger output.
    bool PaceOnce();
    // What is left of a 60th of a second after a pass of that many milliseconds: only whole
    // seconds of the pass count, so a pass shorter than a second leaves 16.666666.
    static double TimeLeftAfter(int64_t passMs);
    // The wait before the next pass: the time left in whole milliseconds, 0 when none is left.
    static int32_t WaitAfter(double timeLeft);
    // Two process lists every pass updates; nothing of the editor attaches to them.
    CProcessManager& FirstProcesses() { return m_firstProcesses; }
    CProcessManager& SecondProcesses() { return m_secondProcesses; }
    // Draws a frame at once (tests and pictures).
    void PaintNow();
    // The drawable's size in pixels.
    void DrawableSize(int* width, int* height) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<wxGLContext> m_context;
    IApplication* m_app = nullptr;
    wxTimer m_timer;
    bool m_paintPending = false;
    bool m_pacing = false;
    CProcessManager m_firstProcesses;
    CProcessManager m_secondProcesses;
    std::chrono::steady_clock::time_point m_lastPass;
    int32_t m_wait = kPaintIntervalMs;
    // The beat of the passes while a paint they asked for does not come.
    static constexpr int32_t kUnpaintedPassMs = 250;
    int32_t m_passes = 0;
    double m_timeLeftSum = 0.0;
    std::function<void()> m_paint;
};
