// How the empire screens' rows and pages reach the civilization manager around them: they ask
// through these, so none needs the class of the screen that holds it.
#pragma once

#include <cstdint>
#include <vector>

// Refills the colony list's rows of the planets while the list shows; nothing otherwise.
void UpdatePlanetInCivManagerList(int32_t planetId);
void UpdatePlanetsInCivManagerList(const std::vector<int32_t>& planetIds);
