// Polyline distance and simplification.
#include "Galaxy/Polyline.h"

#include <cmath>

// Measures how far points stray from a chord and thins a polyline in place with that measure. The
// point is projected onto a-b as a fraction t; a zero-length segment uses the distance to a
// instead. The -1 result never exceeds a non-negative tolerance, so such points do not end a
// chord.
float PointSegmentDistance(const PolylinePoint& p, const PolylinePoint& a, const PolylinePoint& b) {
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float lengthSquared = ex * ex + ey * ey;
    if (lengthSquared == 0.0f) {
        return std::hypot(p.x - a.x, p.y - a.y);
    }
    const float t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / lengthSquared;
    if (t < 0.0f || t > 1.0f) {
        return -1.0f;
    }
    return std::hypot(p.x - (a.x + t * ex), p.y - (a.y + t * ey));
}

void SimplifyPolyline(Polyline& polyline, float tolerance) {
    if (polyline.size() < 3) {
        return;
    }
    Polyline kept;
    kept.push_back(polyline.front());
    size_t anchor = 0;
    for (size_t r = anchor + 2; r < polyline.size(); ++r) {
        for (size_t i = anchor + 1; i < r; ++i) {
            if (PointSegmentDistance(polyline[i], polyline[anchor], polyline[r]) > tolerance) {
                // At r = 5 the anchor becomes 4 and the loop goes on with r = 6, again anchor + 2.
                anchor = r - 1;
                kept.push_back(polyline[anchor]);
                break;
            }
        }
    }
    kept.push_back(polyline.back());
    polyline.swap(kept);
}
