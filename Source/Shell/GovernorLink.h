// Opening the governor window for a planet from the screens below the empire screens (the planet
// details' Gov button): the empire screens install the opener when they register.
#pragma once

class classPlanet;

using GovernorOpener = void (*)(classPlanet* planet);

// Null puts back the default, which opens nothing.
void InstallGovernorOpener(GovernorOpener opener);
// False when no opener is installed or there is no planet.
bool OpenGovernorFor(classPlanet* planet);
