// Frustum planes from view and projection, and the box test.
#include "Rendra/ViewFrustum.h"

#include "Platform/Gfx/GfxMath.h"

// Works backwards from clip space: the eight corners of the clip box go through the inverse of
// view x projection to give world corners, and each plane is laid through three of them. When the
// inverse fails, corners and planes keep their former values and only the flag tells.
void ViewFrustum::Build(const gfx::Matrix& view, const gfx::Matrix& projection) {
    gfx::Matrix viewProjection, inverse;
    gfx::MatrixMultiply(&viewProjection, &view, &projection);
    valid = gfx::MatrixInverse(&inverse, nullptr, &viewProjection) != nullptr;
    if (!valid) {
        return;
    }
    static const gfx::Vec3 kClipCorners[8] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                              {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        gfx::Vec3TransformCoord(&corners[i], &kClipCorners[i], &inverse);
    }
    // Rows follow PlaneIndex. The order inside a row sets which way the plane faces, so swapping
    // two corners would turn its positive side outwards.
    static const int kPlaneCorners[kPlaneCount][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};
    for (int p = 0; p < kPlaneCount; ++p) {
        gfx::PlaneFromPoints(&planes[p], &corners[kPlaneCorners[p][0]], &corners[kPlaneCorners[p][1]],
                             &corners[kPlaneCorners[p][2]]);
    }
}

bool ViewFrustum::IsOutside(const CBoundBox& box) const {
    if (!valid) {
        return false;
    }
    gfx::Vec3 points[8];
    box.GetCornerPoints(points);
    // Starts with every bit set, so the AND keeps just the planes that all corners are behind.
    // Outcodes 000100 and 000101 leave 000100, outside; 000100 and 001000 leave 0, kept.
    unsigned common = ~0u;
    for (const gfx::Vec3& point : points) {
        unsigned outcode = 0;
        for (int p = 0; p < kPlaneCount; ++p) {
            if (gfx::PlaneDotCoord(&planes[p], &point) < 0.0f) {
                outcode |= 1u << p;
            }
        }
        if (outcode == 0) {
            return false;
        }
        common &= outcode;
    }
    return common != 0;
}
