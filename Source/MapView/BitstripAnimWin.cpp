/*
 * Turns timer ticks into frame steps of a strip texture and draws the current frame over an
 * edit-field window. SetStrip has to succeed once before anything is animated; until then the
 * strip pointer is null and the drawing, query and device handlers skip it. OnEvent moves the
 * frame on, Render draws whichever frame the strip is at, and the device handlers release and
 * rebuild the texture around a device reset. The window deletes the strip itself but only keeps a
 * pointer to the device.
 */
#include "MapView/BitstripAnimWin.h"

#include "Rendra/BitstripTexture.h"

#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include "Platform/Gfx/Device.h"

namespace {
// Must agree with StripVertex field by field: four floats, a 32-bit colour and two floats, 28
// bytes a vertex.
constexpr uint32_t kStripVertexFormat = 0x144; // transformed position, diffuse, one texture pair
constexpr uint32_t kStripWhite = 0xFFFFFFFFu;
} // namespace

CBitstripAnimWin::CBitstripAnimWin(MWin* parent) : classEditFieldWin(parent) {
    EnableTickEvents();
}

CBitstripAnimWin::~CBitstripAnimWin() {
    DisableTickEvents();
    delete m_strip;
    m_strip = nullptr;
}

gfx::Result CBitstripAnimWin::SetStrip(gfx::Device* device, const char* file, float framesPerSecond) {
    if (device == nullptr || file == nullptr) {
        return gfx::kFail;
    }
    m_device = device;
    if (m_strip == nullptr) {
        m_strip = CreateBitstripTexture(device, file);
        if (m_strip == nullptr) {
            return gfx::kFail;
        }
    } else {
        // A failed reload leaves here with the old quad, rate and accumulated time still in place.
        if (gfx::Failed(m_strip->Load(file))) {
            return gfx::kFail;
        }
        m_strip->RestoreDeviceObjects(device);
    }
    // The corners are screen coordinates copied at this moment. Nothing else updates them, so a
    // window that moves or resizes later needs another SetStrip call.
    const WindowRect& rect = GetScreenRect();
    const float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    const float right = static_cast<float>(rect.right), bottom = static_cast<float>(rect.bottom);
    m_vertices[0] = {left, top, 0, 1, kStripWhite, 0, 0};
    m_vertices[1] = {right, top, 0, 1, kStripWhite, 1, 0};
    m_vertices[2] = {left, bottom, 0, 1, kStripWhite, 0, 1};
    m_vertices[3] = {right, bottom, 0, 1, kStripWhite, 1, 1};
    m_rate = framesPerSecond;
    m_accumulated = 0;
    return gfx::kOk;
}

int CBitstripAnimWin::GetFrame() const {
    return m_strip != nullptr ? m_strip->GetFrame() : 0;
}

int CBitstripAnimWin::GetFrameCount() const {
    return m_strip != nullptr ? m_strip->GetFrameCount() : 0;
}

gfx::Result CBitstripAnimWin::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree()) {
        return gfx::kOk;
    }
    // The base window draws first so that the strip lands on top of it. Its result is returned
    // only when there is no strip to draw.
    gfx::Result r = classEditFieldWin::Render(device, fonts);
    if (m_strip == nullptr || device == nullptr) {
        return r;
    }
    gfx::Texture* frame = m_strip->GetTexture();
    uint32_t zWrite = 0, lighting = 0;
    device->GetRenderState(gfx::RenderState::ZWriteEnable, &zWrite);
    device->GetRenderState(gfx::RenderState::Lighting, &lighting);
    device->SetRenderState(gfx::RenderState::ZWriteEnable, 0);
    device->SetRenderState(gfx::RenderState::Lighting, 0);
    device->SetShaderProgram(nullptr);
    device->SetFVF(kStripVertexFormat);
    device->SetTexture(0, frame);
    r = device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_vertices, sizeof(StripVertex));
    device->SetTexture(0, nullptr);
    if (frame != nullptr) {
        frame->Release();
    }
    device->SetRenderState(gfx::RenderState::Lighting, lighting);
    device->SetRenderState(gfx::RenderState::ZWriteEnable, zWrite);
    return r;
}

void CBitstripAnimWin::OnLostDevice() {
    if (m_strip != nullptr) {
        m_strip->ReleaseDeviceObjects();
    }
    classEditFieldWin::OnLostDevice();
}

void CBitstripAnimWin::OnResetDevice() {
    if (m_strip != nullptr && m_device != nullptr) {
        // The texture comes back on frame 0: the animation goes on where it was.
        const int frame = m_strip->GetFrame();
        m_strip->RestoreDeviceObjects(m_device);
        m_strip->SetFrame(frame);
    }
    classEditFieldWin::OnResetDevice();
}

int32_t CBitstripAnimWin::OnEvent(MWin*, uint32_t code, EventParam p1, EventParam) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::TimerTick) {
        return 0;
    }
    switch (kind) {
    case wevent::TimerTick:
        // Ticks add up in milliseconds. At 10 frames a second the limit is 100, so ticks of 40
        // give 40, 80, 120: the third one steps the frame and the extra 20 is dropped. One tick
        // never steps more than one frame, and a rate of 0 or below holds the picture still.
        m_accumulated += static_cast<float>(p1);
        // A frame once more than a frame's time has passed (exactly one frame's time is not more).
        if (m_rate > 0 && m_accumulated > 1000.0f / m_rate) {
            m_accumulated = 0;
            if (m_strip != nullptr && m_strip->GetFrameCount() > 0) {
                // The remainder closes the loop: with 8 frames, frame 7 is followed by (7 + 1) % 8
                // = 0.
                m_strip->SetFrame((m_strip->GetFrame() + 1) % m_strip->GetFrameCount());
            }
        }
        return 0;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    default:
        return 0;
    }
}

MWin* CreateBitstripAnimControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    auto* window = new CBitstripAnimWin(parent);
    window->SetId(id);
    return window;
}

int32_t RegisterBitstripAnimType(MWinEditFields& controls) {
    constexpr uint32_t kBitstripAnimType = 10001;
    return controls.RegisterCustomType(kBitstripAnimType, &CreateBitstripAnimControl, nullptr, nullptr,
                                       "BitstripAnimWindow");
}
