// Mesh adjacency and in-place optimisation: faces grouped by attribute, each group reordered so
// that the vertex cache serves most of its corners (a greedy pick of the best-scoring next face,
// scored by how recently its vertices were used and how few faces still need them), vertices
// renumbered in order of first use, unused ones dropped.
#include "Platform/Gfx/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace gfx {
namespace {

// Two members of Mesh share the helpers here: GenerateAdjacency finds for each face edge a face
// across it, and OptimizeInplace reorders faces, then vertices, then rewrites the buffers.
// OptimizeInplace works on permutations first (faces and vertices give the old number at each new
// place, newFace and newIndex the reverse) and touches the mesh only once these are complete. Old
// vertices, indices and attributes are copied before being overwritten, because the new order
// reads them out of sequence. Adjacency must be captured before the rewrite, since it speaks of
// the old face numbers.
constexpr int kCacheSize = 32;

// The score of a vertex: recently used ones score high (the last face's three the same), and so
// do vertices that few remaining faces need (finishing them off frees the cache).
float VertexScore(int cachePosition, uint32_t remaining) {
    // A finished vertex gets a negative score, which also keeps zero out of the square root below.
    if (remaining == 0) {
        return -1.0f;
    }
    float score = 0.0f;
    if (cachePosition >= 0) {
        // Positions 3 to 31 fall from 1.0 to nearly 0, while the last face's own vertices get a
        // flat 0.75, so the next face is not drawn to them above all others. With 4 faces
        // remaining the second term adds 1.0, with 1 remaining it adds 2.0: a vertex at position 3
        // with 4 left scores 2.0, one at position 0 with 1 left scores 2.75.
        score =
            cachePosition < 3 ? 0.75f : std::pow(1.0f - static_cast<float>(cachePosition - 3) / (kCacheSize - 3), 1.5f);
    }
    return score + 2.0f / std::sqrt(static_cast<float>(remaining));
}

// The order in which to draw faces (given as three vertex numbers each, below vertexCount).
std::vector<uint32_t> CacheOrder(const std::vector<uint32_t>& corners, uint32_t vertexCount) {
    auto faces = static_cast<uint32_t>(corners.size() / 3);
    std::vector<uint32_t> order;
    order.reserve(faces);
    // Faces of each vertex, as offsets into one list.
    std::vector<uint32_t> start(vertexCount + 1, 0), remaining(vertexCount, 0);
    // Counts go one place to the right so that the running sum below turns them into start
    // offsets. Corners 0 1 2, 2 1 3 over four vertices give counts 1 2 2 1 and start 0 1 3 5 6:
    // the faces of vertex 1 lie at places 1 and 2 of facesOf.
    for (uint32_t v : corners) {
        ++start[v + 1];
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        start[v + 1] += start[v];
        remaining[v] = start[v + 1] - start[v];
    }
    // fill is a moving write position for each vertex; start has to stay as it is, because the
    // main loop walks the lists by it.
    std::vector<uint32_t> facesOf(corners.size()), fill(start.begin(), start.end() - 1);
    for (uint32_t f = 0; f < faces; ++f) {
        for (int k = 0; k < 3; ++k) {
            // A face that names a vertex twice is listed twice under it, matching the two corners
            // counted in remaining.
            facesOf[fill[corners[f * 3 + k]]++] = f;
        }
    }
    std::vector<int> cachePos(vertexCount, -1);
    // vertexScore is kept current for vertices entering or leaving the cache; faceScore is
    // refreshed only for faces touching a cached vertex and is read only by the fallback search.
    std::vector<float> vertexScore(vertexCount), faceScore(faces, 0.0f);
    std::vector<uint8_t> added(faces, 0);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        vertexScore[v] = VertexScore(-1, remaining[v]);
    }
    for (uint32_t f = 0; f < faces; ++f) {
        for (int k = 0; k < 3; ++k) {
            faceScore[f] += vertexScore[corners[f * 3 + k]];
        }
    }
    std::vector<uint32_t> cache, next;
    uint32_t scan = 0;
    int64_t best = -1;
    while (order.size() < faces) {
        // Taken at the start, and again when no undrawn face touches a cached vertex, as happens
        // between separate pieces of a mesh.
        if (best < 0) {
            // Nothing in the cache to go on with: take the best face not yet drawn.
            while (scan < faces && added[scan]) {
                // Drawn faces stay drawn, so scan only moves forward; as order is still short of
                // faces, it stops at an undrawn one.
                ++scan;
            }
            best = scan;
            for (uint32_t f = scan; f < faces; ++f) {
                // A strict comparison leaves ties to the lowest face number, which keeps the
                // result repeatable.
                if (!added[f] && faceScore[f] > faceScore[best]) {
                    best = f;
                }
            }
        }
        auto face = static_cast<uint32_t>(best);
        added[face] = 1;
        order.push_back(face);
        next.clear();
        for (int k = 0; k < 3; ++k) {
            uint32_t v = corners[face * 3 + k];
            --remaining[v];
            // Builds the new cache with the most recent first: the face's own vertices, then the
            // old contents without repeats. The check also guards against a face naming the same
            // vertex twice.
            if (std::find(next.begin(), next.end(), v) == next.end()) {
                next.push_back(v);
            }
        }
        for (uint32_t v : cache) {
            if (std::find(next.begin(), next.end(), v) == next.end()) {
                next.push_back(v);
            }
        }
        // next can hold up to 35 entries here (3 new and 32 old). The overflow is visited too,
        // before being cut off, so that vertices leaving the cache get position -1 and lose their
        // recency score.
        for (size_t i = 0; i < next.size(); ++i) {
            cachePos[next[i]] = i < static_cast<size_t>(kCacheSize) ? static_cast<int>(i) : -1;
            vertexScore[next[i]] = VertexScore(cachePos[next[i]], remaining[next[i]]);
        }
        if (next.size() > static_cast<size_t>(kCacheSize)) {
            next.resize(kCacheSize);
        }
        cache.swap(next);
        best = -1;
        float bestScore = -1e30f;
        // Only faces around cached vertices are candidates, which keeps each step local instead of
        // searching the whole mesh. Their scores are summed afresh, as the vertex scores have just
        // changed.
        for (uint32_t v : cache) {
            for (uint32_t i = start[v]; i < start[v + 1]; ++i) {
                uint32_t f = facesOf[i];
                if (added[f]) {
                    continue;
                }
                float s =
                    vertexScore[corners[f * 3]] + vertexScore[corners[f * 3 + 1]] + vertexScore[corners[f * 3 + 2]];
                faceScore[f] = s;
                if (s > bestScore) {
                    bestScore = s;
                    best = f;
                }
            }
        }
    }
    return order;
}

// The position of each vertex (the first three floats of its position element).
std::vector<Vec3> Positions(const Mesh& mesh, const uint8_t* vertices) {
    // The offset comes from the declaration, so the position need not be the first element; if no
    // element matches, it stays 0.
    VertexElement decl[kMaxDeclLength];
    mesh.GetDeclaration(decl);
    uint32_t offset = 0;
    for (uint32_t i = 0, n = DeclLength(decl); i < n; ++i) {
        if ((decl[i].usage == elemusage::Position || decl[i].usage == elemusage::PositionT) &&
            decl[i].usageIndex == 0) {
            offset = decl[i].offset;
        }
    }
    std::vector<Vec3> out(mesh.GetNumVertices());
    for (uint32_t v = 0; v < mesh.GetNumVertices(); ++v) {
        // Copying bytes avoids any demand on the alignment of the vertex data.
        std::memcpy(&out[v], vertices + static_cast<size_t>(v) * mesh.GetNumBytesPerVertex() + offset, 12);
    }
    return out;
}

} // namespace

// Fills three entries per face, entry k being the face across the edge from corner k to corner (k
// + 1) % 3, or kNoFace. Edges are matched by position rather than by vertex number, so faces whose
// shared corners were split (for differing normals, say) still count as neighbours.
Result Mesh::GenerateAdjacency(float epsilon, uint32_t* adjacency) const {
    if (adjacency == nullptr || epsilon < 0.0f) {
        return kInvalidCall;
    }
    std::vector<Vec3> position = Positions(*this, m_vb->Store().Data());
    // Each vertex stands for the first one found at (nearly) the same place.
    std::vector<uint32_t> canonical(m_vertices);
    std::iota(canonical.begin(), canonical.end(), 0u);
    std::vector<uint32_t> byX(m_vertices);
    std::iota(byX.begin(), byX.end(), 0u);
    // Sorting by x lets the search below stop early; the tie on the vertex number makes the lowest
    // number stand for vertices with identical x, y and z.
    std::sort(byX.begin(), byX.end(), [&](uint32_t a, uint32_t b) {
        return position[a].x < position[b].x || (position[a].x == position[b].x && a < b);
    });
    for (size_t i = 0; i < byX.size(); ++i) {
        const Vec3& p = position[byX[i]];
        // Looks back through smaller x values until they are more than epsilon away. The match is
        // made per axis and takes over the neighbour's representative, so closeness chains: with
        // epsilon 1, points at x = 0, 0.9 and 1.8 all stand for the first.
        for (size_t j = i; j-- > 0;) {
            const Vec3& q = position[byX[j]];
            if (p.x - q.x > epsilon) {
                break;
            }
            if (std::fabs(p.y - q.y) <= epsilon && std::fabs(p.z - q.z) <= epsilon) {
                canonical[byX[i]] = canonical[byX[j]];
                break;
            }
        }
    }
    std::unordered_map<uint64_t, std::vector<uint32_t>> edges; // edge -> face * 3 + corner
    edges.reserve(m_faces * 3);
    // The smaller vertex goes in the upper half, so both directions give one key: edges 7-3 and
    // 3-7 both become 3 << 32 | 7. Neighbouring faces usually run along their common edge in
    // opposite directions.
    auto key = [](uint32_t a, uint32_t b) { return (uint64_t{std::min(a, b)} << 32) | std::max(a, b); };
    for (uint32_t f = 0; f < m_faces; ++f) {
        for (uint32_t k = 0; k < 3; ++k) {
            uint32_t a = canonical[IndexAt(f * 3 + k)], b = canonical[IndexAt(f * 3 + (k + 1) % 3)];
            adjacency[f * 3 + k] = kNoFace;
            // An edge whose ends coincide has no length and no neighbour; it keeps kNoFace.
            if (a != b) {
                edges[key(a, b)].push_back(f * 3 + k);
            }
        }
    }
    for (auto& [edge, sides] : edges) {
        for (uint32_t side : sides) {
            for (uint32_t other : sides) {
                // Sides were added in face order, so each takes the lowest other face on the edge.
                // With faces 0, 1 and 2 on one edge, face 0 gets 1 while 1 and 2 both get 0: the
                // relation is mutual only where two faces meet.
                if (other / 3 != side / 3) {
                    adjacency[side] = other / 3;
                    break;
                }
            }
        }
    }
    return kOk;
}

Result Mesh::OptimizeInplace(uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut, uint32_t* faceRemap,
                             DataBuffer** vertexRemap) {
    if (m_vb->Store().IsLocked() || m_ib->Store().IsLocked() || m_attributesLocked) {
        return kInvalidCall;
    }
    // The cache flags imply sorting, because the cache step below finds its groups as runs of
    // equal attributes.
    bool sort = (flags & (meshopt::AttrSort | meshopt::VertexCache | meshopt::StripReorder)) != 0;
    bool cache = (flags & (meshopt::VertexCache | meshopt::StripReorder)) != 0;
    bool compact = (flags & meshopt::Compact) != 0;
    bool moveVertices = (flags & meshopt::IgnoreVerts) == 0 && (sort || cache || compact);
    std::vector<uint32_t> adjacency;
    if (adjacencyOut != nullptr) {
        adjacency.resize(static_cast<size_t>(m_faces) * 3);
        if (adjacencyIn != nullptr) {
            // Working on a copy lets adjacencyIn and adjacencyOut be the same array.
            std::copy(adjacencyIn, adjacencyIn + adjacency.size(), adjacency.begin());
        } else {
            GenerateAdjacency(0.0f, adjacency.data());
        }
    }
    // New face order.
    std::vector<uint32_t> faces(m_faces);
    // From here faces[i] is the old number of the face that will stand at place i.
    std::iota(faces.begin(), faces.end(), 0u);
    if (sort) {
        // Stable, so faces of one attribute keep their relative order unless the cache step
        // changes it.
        std::stable_sort(faces.begin(), faces.end(),
                         [&](uint32_t a, uint32_t b) { return m_attributes[a] < m_attributes[b]; });
    }
    if (cache) {
        for (size_t begin = 0; begin < faces.size();) {
            size_t end = begin;
            while (end < faces.size() && m_attributes[faces[end]] == m_attributes[faces[begin]]) {
                ++end;
            }
            std::vector<uint32_t> corners;
            corners.reserve((end - begin) * 3);
            for (size_t i = begin; i < end; ++i) {
                for (uint32_t k = 0; k < 3; ++k) {
                    corners.push_back(IndexAt(faces[i] * 3 + k));
                }
            }
            std::vector<uint32_t> order = CacheOrder(corners, m_vertices);
            std::vector<uint32_t> group(faces.begin() + static_cast<ptrdiff_t>(begin),
                                        faces.begin() + static_cast<ptrdiff_t>(end));
            for (size_t i = 0; i < order.size(); ++i) {
                // CacheOrder numbers faces within the group it was given, so its answer goes
                // through a copy of the group: with group 4 7 9 and order 2 0 1 the faces become 9
                // 4 7.
                faces[begin + i] = group[order[i]];
            }
            begin = end;
        }
    }
    // New vertex order: by first use, the unused ones after (or dropped).
    std::vector<uint32_t> vertices, newIndex(m_vertices, kNoFace);
    vertices.reserve(m_vertices);
    if (moveVertices) {
        // Walks the faces in their new order, so vertices lie in memory roughly as drawing reaches
        // them. If the first face uses 5, 2 and 9, these become 0, 1 and 2.
        for (uint32_t f : faces) {
            for (uint32_t k = 0; k < 3; ++k) {
                uint32_t v = IndexAt(f * 3 + k);
                if (v < m_vertices && newIndex[v] == kNoFace) {
                    newIndex[v] = static_cast<uint32_t>(vertices.size());
                    vertices.push_back(v);
                }
            }
        }
        for (uint32_t v = 0; v < m_vertices && !compact; ++v) {
            if (newIndex[v] == kNoFace) {
                newIndex[v] = static_cast<uint32_t>(vertices.size());
                vertices.push_back(v);
            }
        }
        // Reached when nothing is left to keep, as when compacting a mesh without faces; the mesh
        // has not been changed yet.
        if (vertices.empty()) {
            return kInvalidCall;
        }
    } else {
        vertices.resize(m_vertices);
        std::iota(vertices.begin(), vertices.end(), 0u);
        std::iota(newIndex.begin(), newIndex.end(), 0u);
    }
    // Rewrite the buffers.
    std::vector<uint8_t> oldVertices(m_vb->Store().Data(), m_vb->Store().Data() + m_vb->Length());
    auto newVertexCount = static_cast<uint32_t>(vertices.size());
    // The count differs only when compacting dropped vertices. The new buffer replaces the old one
    // only after it was created, so a failure here leaves the mesh as it was.
    if (newVertexCount != m_vertices) {
        Ref<VertexBuffer> vb;
        Result r =
            m_device->CreateVertexBuffer(newVertexCount * m_stride, m_vb->GetUsage(), m_fvf, m_vb->GetPool(), vb.Out());
        if (Failed(r)) {
            return r;
        }
        m_vb = vb;
    }
    uint8_t* vb = nullptr;
    m_vb->Lock(0, 0, reinterpret_cast<void**>(&vb), 0);
    for (uint32_t i = 0; i < newVertexCount; ++i) {
        std::memcpy(vb + static_cast<size_t>(i) * m_stride,
                    oldVertices.data() + static_cast<size_t>(vertices[i]) * m_stride, m_stride);
    }
    m_vb->Unlock();
    // A full copy is needed, since the index buffer is overwritten in place in another order.
    std::vector<uint32_t> oldIndices(static_cast<size_t>(m_faces) * 3);
    for (uint32_t i = 0; i < m_faces * 3; ++i) {
        oldIndices[i] = IndexAt(i);
    }
    uint8_t* ib = nullptr;
    m_ib->Lock(0, 0, reinterpret_cast<void**>(&ib), 0);
    bool wide = m_ib->GetFormat() == Format::Index32;
    std::vector<uint32_t> oldAttributes = m_attributes;
    ++m_attributeVersion;
    std::vector<uint32_t> newFace(m_faces);
    for (uint32_t i = 0; i < m_faces; ++i) {
        newFace[faces[i]] = i;
        m_attributes[i] = oldAttributes[faces[i]];
        for (uint32_t k = 0; k < 3; ++k) {
            uint32_t old = oldIndices[faces[i] * 3 + k];
            // An index outside the vertex range has no new number and is written back unchanged.
            uint32_t v = old < newIndex.size() ? newIndex[old] : old;
            if (wide) {
                std::memcpy(ib + (i * 3 + k) * 4, &v, 4);
            } else {
                // Renumbering cannot overflow 16 bits: used vertices are numbered first, and
                // 16-bit indices can name at most 65536 different ones.
                auto s = static_cast<uint16_t>(v);
                std::memcpy(ib + (i * 3 + k) * 2, &s, 2);
            }
        }
    }
    m_ib->Unlock();
    m_vertices = newVertexCount;
    // The table describes runs of equal attributes, so it is built only when sorting has put them
    // side by side, and is left empty otherwise.
    if (sort) {
        m_table = AttributeRuns(*this, m_attributes.data());
    } else {
        m_table.clear();
    }
    if (adjacencyOut != nullptr) {
        for (uint32_t i = 0; i < m_faces; ++i) {
            for (uint32_t k = 0; k < 3; ++k) {
                // Both the row and the value must be translated. With faces 2 0 1, newFace is 1 2
                // 0: old face 2 next to old face 0 becomes new face 0 next to new face 1.
                uint32_t a = adjacency[faces[i] * 3 + k];
                adjacencyOut[i * 3 + k] = a < m_faces ? newFace[a] : kNoFace;
            }
        }
    }
    if (faceRemap != nullptr) {
        std::copy(faces.begin(), faces.end(), faceRemap);
    }
    if (vertexRemap != nullptr) {
        Result r = DataBuffer::Create(vertices.size() * 4, vertexRemap);
        if (Failed(r)) {
            return r;
        }
        std::memcpy((*vertexRemap)->GetBufferPointer(), vertices.data(), vertices.size() * 4);
    }
    return kOk;
}

} // namespace gfx
