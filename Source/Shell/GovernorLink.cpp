// The installed governor window opener.
#include "Shell/GovernorLink.h"

namespace {
GovernorOpener g_governorOpener = nullptr;
} // namespace

void InstallGovernorOpener(GovernorOpener opener) {
    g_governorOpener = opener;
}

bool OpenGovernorFor(classPlanet* planet) {
    if (g_governorOpener == nullptr || planet == nullptr) {
        return false;
    }
    // The opener reports nothing back, so true means only that it was called, not that a window
    // was opened.
    g_governorOpener(planet);
    return true;
}
