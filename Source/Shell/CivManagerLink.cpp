// The civilization manager's link and the refresh of the planet-related screens.
#include "Shell/CivManagerLink.h"

#include "Shell/PlanetScreensLink.h"

namespace {
ICivManagerLink g_noCivManagerLink;
ICivManagerLink* g_civManagerLink = nullptr;
} // namespace

ICivManagerLink& CivManagerLink() {
    return g_civManagerLink != nullptr ? *g_civManagerLink : g_noCivManagerLink;
}

void InstallCivManagerLink(ICivManagerLink* link) {
    g_civManagerLink = link;
}

void RefreshVisibleColonyWindows(bool leaveCivManager) {
    PlanetScreens().RefreshVisiblePlanetScreens();
    if (!leaveCivManager) {
        CivManagerLink().RefreshIfShown();
    }
}
