// The governors' swaps over one civilization's colonies and ships: the rally targets of its
// colonies, its ships and colonies of a design sent to a rally point, and the design its colonies
// of a rally target build. A rally target counts as none when its id no longer names a rally
// point of the galaxy.
#pragma once

#include <cstdint>

class XRObject;
class classCivilization;

// Own colonies whose rally target is the old point (null: colonies without one) take the new
// one; answers how many changed.
int32_t ReplaceColonyRallyTarget(classCivilization& civ, XRObject* oldPoint, XRObject* newPoint);
// Own colonies building the design take the point as their rally target, and own ships of the
// design head for it (those out of range keep their orders); answers colonies plus ships changed.
// Nothing for an empty name.
int32_t RerouteShipType(classCivilization& civ, const char* designName, XRObject* point);
// Own colonies with a starport whose rally target is the point (null as above) start building
// the design; answers how many changed. Nothing for a design the galaxy does not know.
int32_t ReplaceBuildForRallyTarget(classCivilization& civ, XRObject* point, const char* designName);
