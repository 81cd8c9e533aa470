// The map editor's 3D view: a GL canvas whose 4.5 core context the scene library's application
// shell adopts (the canvas makes it current and shows each frame). A 16 ms timer paces the redraw:
// it asks for a paint only while no paint it asked for is still pending, so a slow frame delays the
// next one instead of queueing paints. The timer stops before the scene goes.
#pragma once

#include <wx/glcanvas.h>
#include <wx/timer.h>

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
    bool IsPacing() const { return m_timer.IsRunning(); }
    // True while a paint the timer asked for has not been handled.
    bool IsPaintPending() const { return m_paintPending; }
    // One timer pass (the timer's own handler); false when a paint was still pending.
    bool PaceOnce();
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
    std::function<void()> m_paint;
};
