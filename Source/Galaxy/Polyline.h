// Plane polylines of float points in world units: the distance of a point from a segment and the
// simplification that drops points lying within a tolerance of the chords between kept points.
#pragma once

#include <vector>

struct PolylinePoint {
    float x = 0.0f;
    float y = 0.0f;
};
using Polyline = std::vector<PolylinePoint>;

// The distance from p to the segment a-b; -1 when p projects outside the segment.
float PointSegmentDistance(const PolylinePoint& p, const PolylinePoint& a, const PolylinePoint& b);
// With three points or more: keeps the first point; from the current anchor, for each later point
// r, when a point strictly between the anchor and r lies farther than the tolerance from the
// segment anchor-r, the point before r stays and becomes the anchor; the last point always stays.
void SimplifyPolyline(Polyline& polyline, float tolerance);
