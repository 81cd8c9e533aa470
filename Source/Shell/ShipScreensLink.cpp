// The ship screens lent to the shell.
#include "Shell/ShipScreensLink.h"

namespace {
IShipScreens g_defaultShipScreens;
IShipScreens* g_shipScreens = nullptr;
} // namespace

IShipScreens& ShipScreens() {
    return g_shipScreens != nullptr ? *g_shipScreens : g_defaultShipScreens;
}

void InstallShipScreens(IShipScreens* screens) {
    g_shipScreens = screens;
}
