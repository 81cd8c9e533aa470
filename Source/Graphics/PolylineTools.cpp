// The polyline tools of route and outline graphics.
#include "Graphics/PolylineTools.h"

#include "Rendra/MotionPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns, simplifies, offsets and rounds lists of 2D points. Small vector helpers feed two shared
// workers: OffsetPoints, which serves open lines and closed polygons through a flag, and
// RoundCorner, which appends ten points for one corner. Offsetting and rounding read the old
// points while they build a separate local list, and move it over the target only at the end. No
// state is kept between calls.
PolylinePoint PolyPoint(float x, float y) {
    PolylinePoint p;
    p.x = x;
    p.y = y;
    return p;
}

PolylinePoint PolyMinus(const PolylinePoint& a, const PolylinePoint& b) {
    return PolyPoint(a.x - b.x, a.y - b.y);
}

PolylinePoint PolyMoved(const PolylinePoint& p, const PolylinePoint& along, float distance) {
    return PolyPoint(p.x + along.x * distance, p.y + along.y * distance);
}

float PolyLength(const PolylinePoint& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The unit vector, or zero for a zero vector (repeated points).
PolylinePoint PolyUnit(const PolylinePoint& v) {
    float length = PolyLength(v);
    return length > 0.0f ? PolyPoint(v.x / length, v.y / length) : PolylinePoint();
}

// Turns the direction by a quarter: (1, 0) gives (0, -1), so a positive offset moves a line
// running along +x towards -y. A zero direction gives a zero normal.
PolylinePoint PolyNormal(const PolylinePoint& direction) {
    return PolyUnit(PolyPoint(direction.y, -direction.x));
}

void OffsetPoints(const Polyline& in, Polyline& out, float distance, bool closed) {
    if (in.size() < 2) {
        out = in;
        return;
    }
    const size_t n = in.size();
    Polyline moved(n);
    for (size_t i = 0; i < n; ++i) {
        PolylinePoint na, nb;
        if (i + 1 < n) {
            na = PolyNormal(PolyMinus(in[i + 1], in[i]));
        } else if (closed) {
            na = PolyNormal(PolyMinus(in[0], in[i]));
        } else {
            // The last point of an open line has no next segment, so both normals come from the
            // one before it and it moves straight out from that.
            na = PolyNormal(PolyMinus(in[i], in[i - 1]));
        }
        if (i > 0) {
            nb = PolyNormal(PolyMinus(in[i], in[i - 1]));
        }
        // The mean is made a unit vector again, so a point moves by the full distance: with
        // normals (1, 0) and (0, -1) and distance 1, (10, 0) goes to about (10.71, -0.71).
        // Opposite normals, where the line doubles back, cancel out and the point stays.
        moved[i] = PolyMoved(in[i], PolyUnit(PolyPoint((na.x + nb.x) * 0.5f, (na.y + nb.y) * 0.5f)), distance);
    }
    out = std::move(moved);
}

// S, eight points of the Bezier curve (S, P, P, E) and E for the corner P between A and B.
void RoundCorner(const PolylinePoint& a, const PolylinePoint& p, const PolylinePoint& b, Polyline& out) {
    // Half the shorter side at most, so the roundings of two neighbouring corners can't overlap on
    // the segment they share.
    float h = 0.5f * std::min(PolyLength(PolyMinus(p, a)), PolyLength(PolyMinus(p, b)));
    PolylinePoint s = PolyMoved(p, PolyUnit(PolyMinus(a, p)), h);
    PolylinePoint e = PolyMoved(p, PolyUnit(PolyMinus(b, p)), h);
    out.push_back(s);
    gfx::Vec3 s3(s.x, s.y, 0), p3(p.x, p.y, 0), e3(e.x, e.y, 0);
    for (int step = 1; step <= 8; ++step) {
        gfx::Vec3 curve;
        CubicBezierCurve(&curve, static_cast<float>(step) * 0.1f, &s3, &p3, &p3, &e3);
        out.push_back(PolyPoint(curve.x, curve.y));
    }
    out.push_back(e);
}

} // namespace

void ReversePoints(Polyline::iterator first, Polyline::iterator last) {
    std::reverse(first, last);
}

void OrientPolygon(Polyline& polyline) {
    if (polyline.size() < 2) {
        return;
    }
    float cx = 0, cy = 0;
    for (const PolylinePoint& point : polyline) {
        cx += point.x;
        cy += point.y;
    }
    cx /= static_cast<float>(polyline.size());
    cy /= static_cast<float>(polyline.size());
    PolylinePoint e = PolyMinus(polyline[1], polyline[0]);
    PolylinePoint d = PolyPoint(cx - polyline[0].x, cy - polyline[0].y);
    // Only the first edge is tested against the mean. For (0,0), (1,0), (1,1), (0,1) the value is
    // -0.5 and the order stays; there OffsetPolygon with a positive distance moves that edge away
    // from the mean. Zero also keeps the order.
    if (e.y * d.x - e.x * d.y > 0.0f) {
        ReversePoints(polyline.begin(), polyline.end());
    }
}

void SimplifyClosedPolyline(Polyline& polyline, float tolerance) {
    if (polyline.size() < 3) {
        return;
    }
    PolylinePoint last = polyline.back();
    Polyline open(polyline.begin(), polyline.end());
    SimplifyPolyline(open, tolerance);
    // The open walk always keeps the last point; here it stays only off the closing segment.
    open.pop_back();
    // With (0, 10) the last kept point, (0, 0) the first and (0, 5) the old last one, the distance
    // is 0 and (0, 5) is dropped.
    if (PointSegmentDistance(last, open.back(), polyline.front()) > tolerance) {
        open.push_back(last);
    }
    polyline = std::move(open);
}

void OffsetPolyline(const Polyline& in, Polyline& out, float distance) {
    OffsetPoints(in, out, distance, false);
}

void OffsetPolygon(const Polyline& in, Polyline& out, float distance) {
    OffsetPoints(in, out, distance, true);
}

void RoundPolylineCorners(Polyline& polyline) {
    if (polyline.size() < 3) {
        return;
    }
    // The end points stay as they are; four points become 1 + 2 * 10 + 1 = 22.
    Polyline out{polyline.front()};
    for (size_t i = 1; i + 1 < polyline.size(); ++i) {
        RoundCorner(polyline[i - 1], polyline[i], polyline[i + 1], out);
    }
    out.push_back(polyline.back());
    polyline = std::move(out);
}

void RoundPolygonCorners(Polyline& polyline) {
    if (polyline.size() < 2) {
        return;
    }
    const size_t n = polyline.size();
    Polyline out;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0.
        RoundCorner(polyline[(i + n - 1) % n], polyline[i], polyline[(i + 1) % n], out);
    }
    polyline = std::move(out);
}
