// The empire family's part of the program: its screens' factories in the shell's creation table
// and the services other code calls to keep the civilization manager current.
#pragma once

#include <cstdint>
#include <vector>

// Registers the civilization manager; the program calls it once before it starts.
void RegisterEmpireScreens();
// Refills the colony list's rows of the planets while the list shows; nothing otherwise.
void UpdatePlanetInCivManagerList(int32_t planetId);
void UpdatePlanetsInCivManagerList(const std::vector<int32_t>& planetIds);
