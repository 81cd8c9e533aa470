#include "MapEditorCanvas.h"

#include "Rendra/Application.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Os/DebugOutput.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cstdio>

namespace {

wxGLAttributes CanvasAttributes() {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

} // namespace

CMapEditorCanvas::CMapEditorCanvas(wxWindow* parent)
    : wxGLCanvas(parent, CanvasAttributes(), wxID_ANY, wxDefaultPosition, wxSize(640, 480),
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_timer(this) {
    wxGLContextAttrs context;
    context.PlatformDefaults().CoreProfile().OGLVersion(4, 5).EndList();
    m_context = std::make_unique<wxGLContext>(this, nullptr, &context);
    if (!m_context->IsOK()) {
        m_context.reset();
    }
    // The scene paints every pixel: no background erase between frames.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMapEditorCanvas::OnPaint, this);
    Bind(wxEVT_TIMER, &CMapEditorCanvas::OnTimer, this);
}

CMapEditorCanvas::~CMapEditorCanvas() {
    ReleaseApplication();
    m_firstProcesses.DeleteAllProcesses(true);
    m_secondProcesses.DeleteAllProcesses(true);
}

void CMapEditorCanvas::DrawableSize(int* width, int* height) const {
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    *width = size.GetWidth();
    *height = size.GetHeight();
}

IApplication* CMapEditorCanvas::CreateApplication() {
    if (m_app != nullptr) {
        return m_app;
    }
    if (!m_context || !IsShownOnScreen()) {
        return nullptr;
    }
    gfx::AdoptedGlContext adopted;
    adopted.makeCurrent = [this] { return m_context && SetCurrent(*m_context); };
    adopted.swap = [this] { SwapBuffers(); };
    adopted.drawableSize = [this](int* width, int* height) { DrawableSize(width, height); };
    m_app = CreateApplicationOnContext(nullptr, std::move(adopted), "Vekran2 Map Editor");
    return m_app;
}

void CMapEditorCanvas::ReleaseApplication() {
    StopPacing();
    if (m_app != nullptr) {
        if (m_context) {
            SetCurrent(*m_context);
        }
        // The device keeps the textures it last drew with bound to its stages (a star's halo, as a
        // rule); unbound, the resource manager's release is their last and it reports none held.
        if (IScene* scene = m_app->GetScene()) {
            if (gfx::Device* device = scene->GetDevice()) {
                for (uint32_t stage = 0; stage < gfx::kMaxTextureStages; ++stage) {
                    device->SetTexture(stage, nullptr);
                }
            }
        }
        // The close message ends the device objects and the device; Release deletes the shell.
        m_app->HandleMessage(nullptr, AppMessage::Close, 0, 0);
        m_app->Release();
        m_app = nullptr;
    }
}

void CMapEditorCanvas::StartPacing() {
    m_lastPass = std::chrono::steady_clock::now();
    m_passes = 0;
    m_timeLeftSum = 0.0;
    // The first pass comes at once, as after a wait of 0.
    m_wait = 0;
    m_pacing = true;
    m_timer.StartOnce(1);
}

void CMapEditorCanvas::StopPacing() {
    m_pacing = false;
    m_timer.Stop();
    m_paintPending = false;
}

double CMapEditorCanvas::TimeLeftAfter(int64_t passMs) {
    return 16.666666 - static_cast<double>(passMs / 1000);
}

int32_t CMapEditorCanvas::WaitAfter(double timeLeft) {
    return timeLeft > 0.0 ? static_cast<int32_t>(timeLeft) : 0;
}

bool CMapEditorCanvas::PaceOnce() {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = static_cast<int32_t>(duration_cast<milliseconds>(now - m_lastPass).count());
    m_firstProcesses.UpdateProcesses(elapsed);
    m_secondProcesses.UpdateProcesses(elapsed);
    const bool asked = !m_paintPending;
    if (asked) {
        m_paintPending = true;
        Refresh(false);
    }
    const auto passEnd = std::chrono::steady_clock::now();
    const double timeLeft = TimeLeftAfter(duration_cast<milliseconds>(passEnd - m_lastPass).count());
    m_timeLeftSum += timeLeft;
    if (++m_passes == 1000) {
        char text[96];
        std::snprintf(text, sizeof text, "Average Time Left: %0.2f / %d = %0.2f\n", m_timeLeftSum, m_passes,
                      m_timeLeftSum / m_passes);
        os::DebugOutput(text);
        m_passes = 0;
        m_timeLeftSum = 0.0;
    }
    m_wait = WaitAfter(timeLeft);
    m_lastPass = passEnd;
    return asked;
}

void CMapEditorCanvas::OnTimer(wxTimerEvent&) {
    PaceOnce();
    if (!m_pacing) {
        return;
    }
    // The wait before the next pass begins when the paint this pass asked for has ended: a paint
    // slower than the pace (a busy machine, the software rasteriser) would otherwise find the next
    // pass already due, and the window library's queue would never run dry. A paint that does not
    // come (a hidden window) leaves the passes at a slower beat. The library's timer takes no wait
    // of 0: the shortest it has stands for it.
    m_timer.StartOnce(m_paintPending ? kUnpaintedPassMs : std::max(m_wait, 1));
}

void CMapEditorCanvas::PaintNow() {
    if (m_app != nullptr && m_context && SetCurrent(*m_context) && m_paint) {
        m_paint();
    }
}

void CMapEditorCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintNow();
    if (m_paintPending && m_pacing) {
        m_timer.StartOnce(std::max(m_wait, 1));
    }
    m_paintPending = false;
}
