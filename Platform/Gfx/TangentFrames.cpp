// The tangent mender.
#include "Platform/Gfx/TangentFrames.h"

#include "Platform/Gfx/GfxMath.h"

#include <cmath>

namespace gfx {
namespace {

// Builds a tangent and a binormal for each vertex of an indexed triangle list. A first pass
// derives area-weighted directions per triangle, an optional one rebuilds the normals, the next
// gathers triangle corners into clusters per original vertex, and the last turns each cluster's
// sums into unit vectors at right angles to the normal. Indices are checked before anything is
// written, so a rejected mesh is left as it came.
Vec3 Normalised(const Vec3& v) {
    Vec3 out;
    Vec3Normalize(&out, &v);
    return out;
}

// v without its part along the unit normal n.
Vec3 Flattened(const Vec3& v, const Vec3& n) {
    return v - n * Vec3Dot(&n, &v);
}

// Any unit direction at right angles to n (the x axis for a zero n).
Vec3 Perpendicular(const Vec3& n) {
    // The x axis is passed over when n lies close to it, since flattening would leave almost
    // nothing: for n = (1, 0, 0) the y axis is taken and comes back unchanged.
    Vec3 axis = std::fabs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 out = Flattened(axis, n);
    return Vec3LengthSq(&out) > 0 ? Normalised(out) : Vec3(1, 0, 0);
}

// The two vectors are running sums of area-weighted directions, not unit vectors; the last pass
// normalises them.
struct Cluster {
    uint32_t vertex = 0;
    Vec3 tangent, binormal;
};

} // namespace

bool MendTangents(std::vector<MenderVertex>& vertices, std::vector<uint32_t>& indices, std::vector<uint32_t>* newToOld,
                  const MenderSettings& settings) {
    auto original = static_cast<uint32_t>(vertices.size());
    for (uint32_t i : indices) {
        if (i >= original) {
            return false;
        }
    }
    size_t triangles = indices.size() / 3;
    // The directions s and t grow in over each triangle, scaled by its area.
    std::vector<Vec3> faceTangent(triangles), faceBinormal(triangles), faceNormal(triangles);
    for (size_t f = 0; f < triangles; ++f) {
        const MenderVertex& a = vertices[indices[f * 3]];
        const MenderVertex& b = vertices[indices[f * 3 + 1]];
        const MenderVertex& c = vertices[indices[f * 3 + 2]];
        Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        float s1 = b.s - a.s, t1 = b.t - a.t, s2 = c.s - a.s, t2 = c.t - a.t;
        float det = s1 * t2 - s2 * t1;
        Vec3Cross(&faceNormal[f], &e1, &e2);
        // With (s, t) of (0, 0), (1, 0) and (0, 1) the determinant is 1 and the directions are
        // simply e1 and e2. When the three points lie on a line in texture space there is no
        // direction to find, and both vectors stay zero.
        if (std::fabs(det) > 1e-12f) {
            float r = 1.0f / det;
            faceTangent[f] = (e1 * t2 - e2 * t1) * r;
            faceBinormal[f] = (e2 * s1 - e1 * s2) * r;
            float area = 0.5f * Vec3Length(&faceNormal[f]);
            // Normalising first takes out the texture scale, so a triangle counts by its area and
            // not by how far its image is stretched.
            faceTangent[f] = Normalised(faceTangent[f]) * area;
            faceBinormal[f] = Normalised(faceBinormal[f]) * area;
        }
    }
    if (settings.computeNormals) {
        for (MenderVertex& v : vertices) {
            v.normal = Vec3();
        }
        for (size_t f = 0; f < triangles; ++f) {
            for (int k = 0; k < 3; ++k) {
                // The cross product is left at its full length, twice the triangle's area, and
                // that gives the weighting.
                vertices[indices[f * 3 + k]].normal += faceNormal[f];
            }
        }
        for (MenderVertex& v : vertices) {
            v.normal = Normalised(v.normal);
        }
    }
    // Corners of each vertex gather into clusters whose frames agree; every cluster past the first
    // becomes a vertex of its own.
    std::vector<std::vector<Cluster>> clusters(original);
    std::vector<uint32_t> origin(original);
    for (uint32_t v = 0; v < original; ++v) {
        origin[v] = v;
    }
    for (size_t corner = 0; corner < indices.size(); ++corner) {
        uint32_t v = indices[corner];
        size_t f = corner / 3;
        Vec3 t = faceTangent[f], b = faceBinormal[f];
        Vec3 tn = Normalised(t), bn = Normalised(b);
        Cluster* home = nullptr;
        for (Cluster& c : clusters[v]) {
            Vec3 ct = Normalised(c.tangent), cb = Normalised(c.binormal);
            // A zero direction, from a triangle without usable coordinates, agrees with any
            // cluster and so causes no split. At the default cosine of 0, directions must meet at
            // less than 90 degrees.
            bool agree =
                (Vec3LengthSq(&t) == 0 || Vec3LengthSq(&ct) == 0 ||
                 Vec3Dot(&ct, &tn) > settings.minTangentsCreaseCos) &&
                (Vec3LengthSq(&b) == 0 || Vec3LengthSq(&cb) == 0 || Vec3Dot(&cb, &bn) > settings.minBinormalsCreaseCos);
            if (agree) {
                home = &c;
                break;
            }
        }
        if (home == nullptr) {
            Cluster c;
            // The first cluster keeps the vertex's own index; a later one takes the index that the
            // push below fills, so the size must be read before it.
            c.vertex = clusters[v].empty() ? v : static_cast<uint32_t>(vertices.size());
            if (c.vertex != v) {
                MenderVertex copy = vertices[v];
                vertices.push_back(copy);
                origin.push_back(v);
            }
            clusters[v].push_back(c);
            home = &clusters[v].back();
        }
        home->tangent += t;
        home->binormal += b;
        indices[corner] = home->vertex;
    }
    for (uint32_t v = 0; v < original; ++v) {
        for (const Cluster& c : clusters[v]) {
            MenderVertex& out = vertices[c.vertex];
            Vec3 n = Normalised(out.normal);
            Vec3 t = Flattened(c.tangent, n);
            // Sums that cancel out or run along the normal leave nothing to normalise, so any
            // perpendicular direction stands in.
            t = Vec3LengthSq(&t) > 1e-20f ? Normalised(t) : Perpendicular(n);
            Vec3 b = Flattened(c.binormal, n);
            if (Vec3LengthSq(&b) > 1e-20f) {
                b = Normalised(b);
            } else {
                Vec3Cross(&b, &n, &t);
            }
            out.tangent = t;
            out.binormal = b;
        }
    }
    // Vertices no triangle uses still get a frame.
    for (uint32_t v = 0; v < original; ++v) {
        if (clusters[v].empty()) {
            Vec3 n = Normalised(vertices[v].normal);
            vertices[v].tangent = Perpendicular(n);
            Vec3Cross(&vertices[v].binormal, &n, &vertices[v].tangent);
        }
    }
    if (newToOld != nullptr) {
        *newToOld = origin;
    }
    return true;
}

} // namespace gfx
