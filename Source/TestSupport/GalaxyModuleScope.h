// The galaxy module started for one test scope, for tests of folders that reach the galaxy only
// through Galaxy.h: start-up makes the galaxy and the program-wide tables, the end of the scope
// kills and frees them.
#pragma once

#include "Galaxy/GalaxyModule.h"

class GalaxyModuleScope {
public:
    GalaxyModuleScope() { InitGalaxyModule(); }
    ~GalaxyModuleScope() { ShutdownGalaxyModule(); }
    GalaxyModuleScope(const GalaxyModuleScope&) = delete;
    GalaxyModuleScope& operator=(const GalaxyModuleScope&) = delete;
};
