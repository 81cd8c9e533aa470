// What the civilization manager lends the screens of other families: holding its refresh back
// while a screen returns to it, its colony list's row of one planet, and the refresh of the
// planet-related screens that may include it. The program installs the empire screens' link
// before it starts; the default (a shell without them) does nothing.
#pragma once

#include <cstdint>

class ICivManagerLink {
public:
    virtual ~ICivManagerLink() = default;

    // While set, the civilization manager's refresh does nothing.
    virtual void SetRefreshSuppressed(bool /*on*/) {}
    // Refreshes the civilization manager when it is shown.
    virtual void RefreshIfShown() {}
    // Refills the colony list's row of the planet while the list shows.
    virtual void UpdatePlanetInList(int32_t /*planetId*/) {}
};

// The installed link, else the default.
ICivManagerLink& CivManagerLink();
// Installs the program's link (not owned; null puts the default back).
void InstallCivManagerLink(ICivManagerLink* link);

// Refreshes each shown planet-related screen and, unless leaveCivManager, the civilization manager.
void RefreshVisibleColonyWindows(bool leaveCivManager);
