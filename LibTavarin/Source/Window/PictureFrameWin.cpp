// Picture frames and slide shows.
#include "Window/PictureFrameWin.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/RenderStateStack.h"
#include "Window/TexturePainter.h"

#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// Alpha values this close are equal (4 units in the last place of a float near 1).
constexpr float kAlphaTolerance = 4.0f * 1.1920929e-7f;

} // namespace

PictureFrameWin::PictureFrameWin(MWin* parent) : MWin(parent) {}

// The record was built by placement new in pool memory, so it is destroyed by hand and its block
// then goes back to the same pool; delete would not match.
PictureFrameWin::~PictureFrameWin() {
    if (m_binding != nullptr) {
        m_binding->~EditFieldBinding();
        void* block = m_binding;
        GetMemPool(MemPool::EditFields).Free(&block);
        m_binding = nullptr;
    }
}

// The record holds plain pointers and owns neither the window nor the control set. When the
// allocation fails, the frame's current binding is left as it was.
bool PictureFrameWin::MakeEventBinding(MWin* window, MWinEditFields* controlSet) {
    void* block = nullptr;
    if (GetMemPool(MemPool::EditFields).Allocate(&block, sizeof(EditFieldBinding), __FILE__, __LINE__) != kStatusOk ||
        block == nullptr) {
        return false;
    }
    m_binding = new (block) EditFieldBinding{window, controlSet};
    SetEventBinding(m_binding);
    return true;
}

// Hue shift governs only this frame's own painter; the children are tinted either way, up to the
// first null index.
void PictureFrameWin::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    if (m_hueShift && m_painter) {
        m_painter->SetTint(0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue,
                           true);
    }
    for (int i = 0;; ++i) {
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        child->SetTintRGB(red, green, blue);
    }
}

// The painter gets the whole colour, but the children get no alpha: 0x80FF4020 reaches them as FF,
// 40, 20.
void PictureFrameWin::SetTint(uint32_t color) {
    if (m_hueShift && m_painter) {
        m_painter->SetTint(color, true);
    }
    const auto red = static_cast<uint8_t>(color >> 16), green = static_cast<uint8_t>(color >> 8),
               blue = static_cast<uint8_t>(color);
    for (int i = 0;; ++i) {
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        child->SetTintRGB(red, green, blue);
    }
}

// Installing this callback is what brings timer ticks to Tick.
SlideShowWin::SlideShowWin(MWin* parent) : PictureFrameWin(parent) {
    m_callback = &SlideShowWin::OnWindowEvent;
}

void SlideShowWin::AddImage(const char* fileName) {
    if (fileName != nullptr) {
        m_images.emplace_back(fileName);
    }
}

// An alpha of 0 with a low threshold of 0 makes the next Tick choose an image at once, if there
// are at least two. The painter keeps its current image until then.
void SlideShowWin::Reset() {
    m_images.clear();
    m_index = 0;
    m_random = 1;
    m_firstImage = 1;
    m_red = m_green = m_blue = 1.0f;
    m_alpha = 0.0f;
    m_elapsed = 0.0f;
    m_fadeSpeed = kDefaultFadeSpeed;
    m_direction = 1.0f;
    m_low = 0.0f;
    m_high = 1.0f;
}

// Alpha climbs from the low threshold to the high one and back, and the image changes at the
// bottom, where it is least visible. The tint uses the alpha reached by the previous tick, and
// only then is alpha advanced. At the default speed a full climb takes about 5.1 seconds.
void SlideShowWin::Tick(uint32_t milliseconds) {
    const float seconds = static_cast<float>(milliseconds) * 0.001f;
    m_elapsed = seconds;
    if (std::fabs(m_alpha) <= m_low) {
        const auto count = static_cast<int32_t>(m_images.size());
        // Besides leaving the fade alone, this protects the code below: the random loop could
        // never find a different index with one image, and an empty list would mean a remainder by
        // zero.
        if (count < 2) {
            return;
        }
        if (m_random) {
            int32_t next = m_index;
            while (next == m_index) {
                next = m_randomNumbers.Next() % count;
            }
            // In list order the first tick shows the current index; without this test the show
            // would start at the second image.
            m_index = next;
        } else if (!m_firstImage) {
            m_index = (m_index + 1) % count;
        }
        if (m_painter) {
            m_painter->Clear();
            m_painter->SetImage(GetAppHooks()->GetDevice(), m_images[static_cast<size_t>(m_index)].c_str(),
                                painterstate::Normal, false);
        }
        SetVisualState(painterstate::Normal);
        // The tolerance catches a sum of float steps that ends just short of the high threshold.
        // Alpha is set back to the threshold because a long tick can also overshoot it.
        m_direction = 1.0f;
    } else if (m_alpha > m_high - kAlphaTolerance) {
        m_alpha = m_high;
        m_direction = -1.0f;
    }
    if (m_painter) {
        auto byte = [](float c) { return static_cast<uint32_t>(static_cast<int32_t>(c * 255.0f)) & 0xFFu; };
        m_painter->SetTint(byte(m_alpha) << 24 | byte(m_red) << 16 | byte(m_green) << 8 | byte(m_blue), false);
    }
    m_alpha += m_direction * m_fadeSpeed * seconds;
    // A negative alpha has to be cut to 0: its absolute value could exceed the low threshold, and
    // then the image would never change and alpha would go on falling.
    if (m_alpha < 0.0f) {
        m_alpha = 0.0f;
    }
    m_firstImage = 0;
}

// The states are popped in the reverse order of the pushes, and each push needs its pop, so no
// return may be placed between them.
gfx::Result SlideShowWin::Render(gfx::Device* device, FontManager* fonts) {
    PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    PushRenderState(gfx::RenderState::AlphaRef, 0);
    gfx::Result result = MWin::Render(device, fonts);
    PopRenderState(gfx::RenderState::AlphaRef);
    PopRenderState(gfx::RenderState::AlphaBlendEnable);
    return result;
}

// A tick carries its milliseconds in p1. Other events go on to EventRelay, as they do for a plain
// picture frame. The cast relies on this callback being installed only on slide shows.
int32_t SlideShowWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    if (EventKind(code) == wevent::TimerTick) {
        static_cast<SlideShowWin*>(window)->Tick(static_cast<uint32_t>(p1));
        return 1;
    }
    return EventRelay(window, code, p1, p2);
}
