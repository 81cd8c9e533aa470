// The bit-strip animation: one texture, a frame chosen by the time shown.
#include "Screens/FrontEnd/BitstripAnimWin.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Paths.h"
#include "Window/AppHooks.h"
#include "Window/MWinEditFields.h"
#include "Window/TexturePainter.h"

namespace {
// Draws an animation from one loaded picture and registers the window type so that control sets
// can build it through the factory. LoadStrip sets the rate and frame count and rewinds the
// animation. Each visible Render then measures the time since the last draw, passes it to Advance
// to choose the frame, and draws that slice across the window's screen rectangle.
constexpr uint32_t kBitstripAnimType = 10001;

MWin* BitstripAnimFactory(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    auto* window = new CBitstripAnimWin(parent);
    window->SetId(id);
    return window;
}
} // namespace

int32_t RegisterBitstripAnimType(MWinEditFields& controls) {
    return controls.RegisterCustomType(kBitstripAnimType, &BitstripAnimFactory, nullptr, nullptr, "BitstripAnimWindow");
}

CBitstripAnimWin::CBitstripAnimWin(MWin* parent) : MWin(parent) {}

bool CBitstripAnimWin::LoadStrip(const char* file, float framesPerSecond) {
    // A zero or negative rate falls back to 10, so Advance never divides by zero.
    m_framesPerSecond = framesPerSecond > 0 ? framesPerSecond : 10.0f;
    m_file = file != nullptr ? file : "";
    m_strip.Reset();
    m_frames = 0;
    m_frame = 0;
    m_elapsed = 0;
    gfx::Device* device = GetAppHooks() != nullptr ? GetAppHooks()->GetDevice() : nullptr;
    std::string path = ResolveResourceFile(m_file.c_str());
    if (path.empty()) {
        path = os::ResolvePath(m_file);
    }
    if (device == nullptr || path.empty() || gfx::CreateTextureFromFile(device, path, m_strip.Out()) != gfx::kOk) {
        DebugMessage("BitstripAnimWin: cannot load %s", m_file.c_str());
        m_strip.Reset();
        return false;
    }
    const uint32_t h = m_strip->Height();
    // A 512 by 64 strip gives 8 frames; a picture narrower than it is high gives 0, raised to 1
    // below because Render divides by the count.
    m_frames = h > 0 ? static_cast<int32_t>(m_strip->Width() / h) : 0;
    if (m_frames < 1) {
        m_frames = 1;
    }
    return true;
}

void CBitstripAnimWin::Advance(uint32_t milliseconds) {
    if (m_frames <= 0) {
        return;
    }
    m_elapsed += milliseconds;
    const auto perFrame = static_cast<uint32_t>(1000.0f / m_framesPerSecond);
    if (perFrame == 0) {
        return;
    }
    // At 10 frames per second a frame lasts 100 ms, so 950 ms into an 8-frame strip gives 9 % 8 =
    // frame 1.
    m_frame = static_cast<int32_t>((m_elapsed / perFrame) % static_cast<uint32_t>(m_frames));
}

gfx::Result CBitstripAnimWin::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() != 0) {
        return gfx::kOk;
    }
    // The animation runs by the clock between draws.
    const int64_t now = os::TickCount();
    // The first draw finds -1 and only starts the clock.
    if (m_lastDrawn >= 0 && now > m_lastDrawn) {
        Advance(static_cast<uint32_t>(now - m_lastDrawn));
    }
    m_lastDrawn = now;
    gfx::Sprite* sprite = FindSprite();
    if (m_strip && sprite != nullptr) {
        const WindowRect& r = GetScreenRect();
        const float u0 = static_cast<float>(m_frame) / static_cast<float>(m_frames);
        const float u1 = static_cast<float>(m_frame + 1) / static_cast<float>(m_frames);
        // A batch the caller has already begun is used and left open; only one begun here is ended
        // here.
        const bool begun = sprite->IsBegun();
        if (!begun) {
            sprite->Begin(gfx::spriteflag::AlphaBlend);
        }
        sprite->AddQuad(m_strip.Get(), static_cast<float>(r.left), static_cast<float>(r.top),
                        static_cast<float>(r.right), static_cast<float>(r.bottom), u0, 0.0f, u1, 1.0f, 0xFFFFFFFFu);
        if (!begun) {
            sprite->End();
        }
    }
    return MWin::Render(device, fonts);
}
