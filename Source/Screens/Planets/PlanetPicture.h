// A planet's rendered picture in a picture control of a screen (the planet side panel, the
// starport): one square render-target texture, drawn again only for another planet, released with
// the device or the screen.
#pragma once

#include <cstdint>
#include <string>

class classEditFieldWin;
class classPlanet;

namespace gfx {
class Texture;
} // namespace gfx

class CPlanetPicture {
public:
    // cacheName: the name the picture control shows the texture under.
    explicit CPlanetPicture(const char* cacheName) : m_cacheName(cacheName) {}
    ~CPlanetPicture() { Release(); }
    CPlanetPicture(const CPlanetPicture&) = delete;
    CPlanetPicture& operator=(const CPlanetPicture&) = delete;

    // Shows the planet in the screen's control, making the texture first when there is none (a
    // failure is logged and leaves the control as it was).
    void Show(classEditFieldWin& screen, uint32_t control, classPlanet& planet);
    // Releases the texture and forgets the planet.
    void Release();

    gfx::Texture* GetTexture() const { return m_texture; }
    const classPlanet* GetPlanet() const { return m_planet; }

private:
    std::string m_cacheName;
    gfx::Texture* m_texture = nullptr;
    const classPlanet* m_planet = nullptr;
};
