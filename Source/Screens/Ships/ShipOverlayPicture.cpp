#include "Screens/Ships/ShipOverlayPicture.h"

std::string ShipOverlay48Picture(const std::string& overlay) {
    // "Overlays\X_16.png": the size and ".png" are the last six characters; a shorter name has no
    // size to replace and shows no picture.
    constexpr size_t kSizeSuffix = 6;
    if (overlay.size() < kSizeSuffix) {
        return {};
    }
    return "Gfx\\" + overlay.substr(0, overlay.size() - kSizeSuffix) + "48.png";
}
