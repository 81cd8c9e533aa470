// The installed rule lookups. The base lookups read the galaxy; they are defined with it
// (Galaxy/GalaxyRuleLookups.cpp), so that the rules reach the galaxy through this interface.
#include "Rules/RuleLookups.h"

namespace {
IRuleLookups* g_installedLookups = nullptr;
} // namespace

IRuleLookups& RuleLookups() {
    static IRuleLookups baseLookups;
    return g_installedLookups ? *g_installedLookups : baseLookups;
}

void SetRuleLookups(IRuleLookups* lookups) {
    g_installedLookups = lookups;
}
