// The planet screens' link.
#include "Shell/PlanetScreensLink.h"

namespace {
// Stands in while the pointer below is null, so callers get a usable reference without a null
// check.
IPlanetScreens g_noPlanetScreens;
IPlanetScreens* g_planetScreens = nullptr;
} // namespace

IPlanetScreens& PlanetScreens() {
    return g_planetScreens != nullptr ? *g_planetScreens : g_noPlanetScreens;
}

void InstallPlanetScreens(IPlanetScreens* screens) {
    g_planetScreens = screens;
}
