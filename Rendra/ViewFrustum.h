// The view frustum of a camera: eight corners and six planes made from a view and a projection,
// and the test the render walk culls subtrees with.
#pragma once

#include "Rendra/BoundBox.h"
#include "Rendra/RendraApi.h"

#include "Platform/Gfx/MathTypes.h"

struct RENDRA_API ViewFrustum {
    enum PlaneIndex { kNear, kFar, kLeft, kRight, kTop, kBottom, kPlaneCount };

    // Corners in clip space order (-1,-1,0), (1,-1,0), (-1,1,0), (1,1,0), then the same at depth 1.
    gfx::Vec3 corners[8];
    // Each plane's positive side faces into the frustum.
    gfx::Plane planes[kPlaneCount];
    // False until built, or when view x projection cannot be inverted; such a frustum culls nothing.
    bool valid = false;

    void Build(const gfx::Matrix& view, const gfx::Matrix& projection);
    // True when every corner of the world-space box lies behind one same plane. A box that
    // straddles planes without a corner inside is kept.
    bool IsOutside(const CBoundBox& box) const;
};
