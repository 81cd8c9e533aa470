// The axis-aligned bounding box that scene nodes keep their bounds in, and the helpers that work
// on boxes in the x-y plane (the galaxy map's plane). A box is a plain value both sides copy.
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>

class RENDRA_API CBoundBox {
public:
    // An empty box; its corners mean nothing until it is set or united with something.
    CBoundBox() = default;
    ~CBoundBox() = default;
    CBoundBox(const CBoundBox&) = default;
    CBoundBox& operator=(const CBoundBox&) = default;

    // Stores the corners as given (not ordered) and makes the box non-empty.
    CBoundBox& Set(const gfx::Vec3& low, const gfx::Vec3& high);
    gfx::Vec3& Lo() { return m_lo; }
    gfx::Vec3& Hi() { return m_hi; }
    const gfx::Vec3& Lo() const { return m_lo; }
    const gfx::Vec3& Hi() const { return m_hi; }
    // Centre of the stored corners, whatever the empty flag says.
    gfx::Vec3 Mid() const;
    bool IsEmpty() const { return m_empty; }
    // Marks the box empty; the corners stay as they were.
    void SetEmpty() { m_empty = true; }
    // Moves both corners and makes the box non-empty.
    CBoundBox& Offset(const gfx::Vec3& v);
    // High minus low on axis 0 (x), 1 (y) or 2 (z).
    float Range(int axis) const;
    // 0 (lo,lo,lo), 1 (hi,lo,lo), 2 (hi,hi,lo), 3 (lo,hi,lo), then the same four at hi.z.
    void GetCornerPoints(gfx::Vec3 out[8]) const;
    // The face centres in the order +x, -x, +y, -y, +z, -z.
    void GetAxisEndpoints(gfx::Vec3 out[6]) const;
    // An empty box becomes the point; otherwise the box grows to hold it.
    CBoundBox& Union(const gfx::Vec3& point);
    // An empty other box changes nothing.
    CBoundBox& Union(const CBoundBox& other);
    // Keeps the centre and scales the extent per axis; makes the box non-empty.
    CBoundBox& Scale(const gfx::Vec3& factors);
    // The box around the eight corners transformed by the matrix (with the homogeneous divide).
    // A null matrix changes nothing, and an empty box stays empty.
    CBoundBox& TransformBy(const gfx::Matrix* matrix);

private:
    gfx::Vec3 m_lo;
    gfx::Vec3 m_hi;
    bool m_empty = true;
};

// The point clamped into the box on each axis.
RENDRA_API gfx::Vec3 ClosestPointInBox(const gfx::Vec3& point, const CBoundBox& box);
// x and y clamped into the box, z unchanged.
RENDRA_API gfx::Vec3 ClosestPointInBoxXY(const gfx::Vec3& point, const CBoundBox& box);
// Whether the point lies within the box in x and y, edges included.
RENDRA_API bool ContainsXY(const gfx::Vec3& point, const CBoundBox& box);
// Whether a lies inside b in the x-y plane.
RENDRA_API bool ContainsXY(const CBoundBox& a, const CBoundBox& b);
// Whether one of a's four x-y corners lies within b (only a's corners are looked at, so b wholly
// inside a gives false).
RENDRA_API bool IntersectsXY(const CBoundBox& a, const CBoundBox& b);
// The move in x and y that puts a inside b when a is not larger than b; always true.
RENDRA_API bool CalcOffsetToFitXY(const CBoundBox& a, const CBoundBox& b, gfx::Vec3* out);

namespace gfx {
class Mesh;
}
// The box of all the mesh's vertices (position: the first three floats of each); kInvalidArg for
// a null mesh or box. The box is empty on failure.
RENDRA_API gfx::Result InitFromMesh(gfx::Mesh* mesh, CBoundBox* box);
// The box of count vertices from first on; a range that does not lie within the mesh's vertices
// is refused (kInvalidArg) rather than read past.
RENDRA_API gfx::Result InitFromMeshSubset(gfx::Mesh* mesh, uint32_t first, uint32_t count, CBoundBox* box);
