// The map editor's asteroid field: the game's field layout (one central asteroid, satellites pushed
// out of its footprint, five preset and three to eleven free dust clouds, all from the field's own
// seeded generator), with the editor's two differences: every dust cloud shows the first cloud
// picture (its picture draw is still made, so the layout stays the game's), and the satellites sway
// whatever the camera's distance.
#pragma once

#include "Graphics/AsteroidFieldGraphic.h"

#include <cstdint>
#include <string>

class CMapEditorAsteroidFieldGraphic : public CAsteroidFieldGraphic {
public:
    // The light starts along (1, -1, -1), normalised.
    CMapEditorAsteroidFieldGraphic();

protected:
    CAsteroidGraphic* NewAsteroid() override;
    std::string DustCloudPicture(uint32_t draw) const override;
};
