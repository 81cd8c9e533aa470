// Small tests the sector map's scans share, in the galaxy and in the ships' picks: whether an object
// stands on a position's tile, is active, or is living and active.
#pragma once

#include "Galaxy/XRObject.h"

inline bool IsAtPosition(const XRObject* object, const Vec3& position) {
    return object->GetTileDistanceToPoint(position, kMetricChebyshev) == 0;
}

inline bool IsActiveObject(const XRObject* object) {
    return object->IsActive();
}

inline bool IsLivingAndActive(const XRObject* object) {
    return !object->IsDestroyed() && object->IsActive();
}

inline bool AcceptsAnyObject(const XRObject*) {
    return true;
}
