// The main screen's edge-scroll strips.
#include "MapView/EdgeScroll.h"

#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <utility>

namespace {

// One value shared by all strips, kept within 0 to 100 by SetSpeedOption.
int32_t g_edgeScrollSpeed = CEdgeScroll::kDefaultSpeed;
std::function<int32_t()> g_edgeScrollSpeedSource;

MWin* MakeEdgeScrollControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    return CreateEdgeScrollControl(parent, static_cast<uint16_t>(id));
}

} // namespace

MWin* CreateEdgeScrollControl(MWin* parent, uint16_t windowId) {
    auto* strip = new CEdgeScroll(parent);
    strip->SetId(windowId);
    return strip;
}

int32_t RegisterEdgeScrollType(MWinEditFields& controls, uint32_t number) {
    return controls.RegisterCustomType(number, &MakeEdgeScrollControl, nullptr, nullptr, "EdgeScroll");
}

CEdgeScroll::CEdgeScroll(MWin* parent) : MWin(parent) {
    SetName("EdgeScroll");
    SetEventCallback(&CEdgeScroll::OnStripEvent);
}

void CEdgeScroll::SetSpeedOption(int32_t speed) {
    g_edgeScrollSpeed = std::clamp(speed, 0, 100);
}

void CEdgeScroll::SetSpeedSource(std::function<int32_t()> source) {
    g_edgeScrollSpeedSource = std::move(source);
}

int32_t CEdgeScroll::GetSpeedOption() {
    if (g_edgeScrollSpeedSource) {
        // When a source is set, each read asks it afresh and overwrites the stored speed, still
        // clamped.
        SetSpeedOption(g_edgeScrollSpeedSource());
    }
    return g_edgeScrollSpeed;
}

int32_t CEdgeScroll::Create() {
    m_velocity = {};
    m_direction = {};
    const WindowRect r = GetRect();
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    // The longer side picks the axis and the position picks the sign: an 800 by 4 strip at top 0
    // gets (0, 1, 0), and one lower down gets (0, -1, 0). A square passes both tests and scrolls
    // diagonally, (-1, 1, 0) at the top left corner.
    if (width >= height) {
        m_direction[1] = r.top <= 0 ? 1.0f : -1.0f;
    }
    if (height >= width) {
        m_direction[0] = r.left <= 0 ? -1.0f : 1.0f;
    }
    return MWin::Create();
}

void CEdgeScroll::SetDirection(float x, float y, float z) {
    m_direction = {x, y, z};
    m_velocity = {};
    if (IsCreated() == 0) {
        // Calls the base version on purpose, since this class's own Create would replace the
        // direction just given with one worked out from the rectangle.
        MWin::Create();
    }
}

int32_t CEdgeScroll::OnStripEvent(MWin* window, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    auto* self = static_cast<CEdgeScroll*>(window);
    const uint32_t kind = EventKind(code);
    if (kind == wevent::MouseMove) {
        // An option of 50 gives a speed of 500, so a direction of -1 becomes a velocity of -500 on
        // that axis.
        const auto speed = static_cast<float>(10 * GetSpeedOption());
        for (size_t i = 0; i < 3; ++i) {
            self->m_velocity[i] = self->m_direction[i] * speed;
        }
        return 1;
    }
    // Every event other than a mouse move stops the scroll, even those reported as not handled.
    self->m_velocity = {};
    return kind == wevent::MouseLeave || kind == 0x8005 ? 1 : 0;
}
