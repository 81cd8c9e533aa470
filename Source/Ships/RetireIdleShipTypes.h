// The start-of-turn purge with a way to stop the presentations that still hold a ship or mining
// base before the purge frees it (classGalaxy::RetireIdleShipTypes runs it without one).
#pragma once

#include <functional>

class XRObject;
class classGalaxy;

void RetireIdleShipTypes(classGalaxy& galaxy, const std::function<void(const XRObject*)>& stopProcesses);
