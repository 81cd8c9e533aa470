// The major civilizations the foreign affairs pages list and step through.
#pragma once

#include <cstdint>
#include <vector>

// A living civilization of a major slot that the player has met, not the player's own.
bool IsMetMajorCivilization(int32_t slot);
// Those civilizations in slot order.
std::vector<int32_t> MetMajorCivilizations();
// The next such civilization from a slot, a step (1 or -1) at a time round the major slots; the slot
// itself when it is not a major slot or no other is met.
int32_t StepMetMajorCivilization(int32_t from, int32_t step);
// Talks with the civilization of the slot while it is a met major one.
void RequestTalksWithMet(int32_t slot);
