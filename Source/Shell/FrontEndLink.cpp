// The front end the program installed, else a default that makes nothing.
#include "Shell/FrontEndLink.h"

namespace {
IFrontEndScreens g_noFrontEnd;
IFrontEndScreens* g_frontEnd = nullptr;
} // namespace

IFrontEndScreens& FrontEndScreens() {
    return g_frontEnd != nullptr ? *g_frontEnd : g_noFrontEnd;
}

void InstallFrontEndScreens(IFrontEndScreens* screens) {
    g_frontEnd = screens;
}
