// The rule lookups in force. The base lookups read the galaxy; they are defined with it
// (Galaxy/GalaxyRuleLookups.cpp), so that the rules reach the galaxy through this interface.
#include "Rules/RuleLookups.h"

#include "Core/ModelServices.h"

IRuleLookups& RuleLookups() {
    static IRuleLookups baseLookups;
    IRuleLookups* installed = Services().ruleLookups;
    return installed ? *installed : baseLookups;
}
