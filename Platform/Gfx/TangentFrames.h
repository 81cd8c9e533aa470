// Tangent frames for normal mapping: from each triangle's positions and texture coordinates the
// directions in which s and t grow (tangent and binormal), averaged over the triangles that share
// a vertex where they agree within a crease angle, and the vertex split where they do not.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <vector>

namespace gfx {

// One vertex as the mender takes and gives it: 14 floats.
struct MenderVertex {
    Vec3 position;
    Vec3 normal;
    float s = 0, t = 0;
    Vec3 tangent;
    Vec3 binormal;
};
static_assert(sizeof(MenderVertex) == 14 * sizeof(float));

struct MenderSettings {
    // Triangles whose tangents (binormals) meet a vertex at a cosine below these share it no more.
    float minTangentsCreaseCos = 0.0f;
    float minBinormalsCreaseCos = 0.0f;
    // The normals are the file's; set to recompute them from the triangles (weighted by area).
    bool computeNormals = false;
    float minNormalsCreaseCos = 0.0f;
};

// Fills the tangents and binormals, appending split vertices to the list and pointing the indices
// (three per triangle) at them. newToOld, when given, receives the original of every vertex.
// False for indices outside the vertices.
bool MendTangents(std::vector<MenderVertex>& vertices, std::vector<uint32_t>& indices, std::vector<uint32_t>* newToOld,
                  const MenderSettings& settings = MenderSettings());

} // namespace gfx
