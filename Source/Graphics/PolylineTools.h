// The 2D polyline tools of route and outline graphics (on the map, y is the world's z), over the
// galaxy's polylines, whose distance and simplification they build on.
#pragma once

#include "Galaxy/Polyline.h"

void ReversePoints(Polyline::iterator first, Polyline::iterator last);
// Reverses the points when they run the other way round their mean.
void OrientPolygon(Polyline& polyline);
// As SimplifyPolyline, the last point kept only when it lies off the segment from the last kept
// point back to the first.
void SimplifyClosedPolyline(Polyline& polyline, float tolerance);
// Moves every point by distance along the mean of the normals of its two segments; repeated points
// (a zero-length segment) add no normal.
void OffsetPolyline(const Polyline& in, Polyline& out, float distance);
// The same with the first point as the last one's next.
void OffsetPolygon(const Polyline& in, Polyline& out, float distance);
// Each inner corner becomes a short Bezier curve: S, eight curve points, E.
void RoundPolylineCorners(Polyline& polyline);
// Every corner, neighbours taken cyclically.
void RoundPolygonCorners(Polyline& polyline);
