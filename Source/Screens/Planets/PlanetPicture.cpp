// The planet picture of the planet screens: a 128-pixel render target the map view's planet is drawn into.
#include "Screens/Planets/PlanetPicture.h"

#include "Foundation/DebugLog.h"
#include "MapView/PlanetImageGeneration.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Window/AppHooks.h"
#include "Window/EditFieldWin.h"

namespace {
// Show makes the texture on first need, draws into it when the planet's pointer differs from the
// remembered one, and hands it to the control on every successful call; Release drops both, so the
// next Show starts over.
constexpr uint32_t kPlanetPictureSide = 128;
} // namespace

void CPlanetPicture::Show(classEditFieldWin& screen, uint32_t control, classPlanet& planet) {
    gfx::Device* device = GetAppHooks() != nullptr ? GetAppHooks()->GetDevice() : nullptr;
    if (m_texture == nullptr && device != nullptr &&
        gfx::Failed(device->CreateTexture(kPlanetPictureSide, kPlanetPictureSide, 1, gfx::usage::RenderTarget,
                                          gfx::Format::A8R8G8B8, gfx::Pool::Default, &m_texture))) {
        // Drops whatever the failed call left behind, so the check below returns and the next Show
        // tries again.
        m_texture = nullptr;
    }
    if (m_texture == nullptr) {
        DebugMessage("Failed to create high-res icon texture");
        return;
    }
    if (&planet != m_planet) {
        XR2ImageGen::CreatePlanetImageTexture(&planet, m_texture);
        m_planet = &planet;
    }
    screen.SetPictureFrameTexture(control, m_cacheName.c_str(), m_texture, 1, 0);
}

void CPlanetPicture::Release() {
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    // With the old pointer kept, Show would take a new, undrawn texture as already holding this
    // planet.
    m_planet = nullptr;
}
