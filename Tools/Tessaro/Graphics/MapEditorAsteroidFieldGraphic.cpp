// The map editor's asteroid field.
#include "MapEditorAsteroidFieldGraphic.h"

#include "Platform/Gfx/GfxMath.h"

CMapEditorAsteroidFieldGraphic::CMapEditorAsteroidFieldGraphic() {
    // The light the field and its asteroids start with, before the factory gives the star's.
    const gfx::Vec3 fromAbove(1, -1, -1);
    SetLightDirection(&fromAbove);
}

CAsteroidGraphic* CMapEditorAsteroidFieldGraphic::NewAsteroid() {
    auto* asteroid = new CAsteroidGraphic();
    asteroid->SetBobsAtAnyDistance(true);
    return asteroid;
}

std::string CMapEditorAsteroidFieldGraphic::DustCloudPicture(uint32_t /*draw*/) const {
    return "AsteroidDustCloud_0.png";
}
