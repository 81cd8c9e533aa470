// The merged-mesh builder of the mesh utilities: packs every mesh of a model hierarchy into one
// vertex buffer and one 32-bit index buffer, vertices moved by their frames, indices grouped by
// attribute slot, and lists the parts to draw, one per texture set and flag change of a slot.
#pragma once

#include "Graphics/MeshUtilities.h"

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/VertexDeclaration.h"

#include <functional>
#include <vector>

// One drawable range of the merged index buffer: a triangle list of primitiveCount primitives from
// firstPrimitive, drawn with one texture set and one pair of flags.
struct MergedMeshPart {
    int slot = -1;
    gfx::Texture* textures[3] = {nullptr, nullptr, nullptr}; // one reference each, held by the list
    int firstPrimitive = 0;
    int primitiveCount = 0;
    int special = 0;
    int marked = 0;
};

// What a merged mesh is made of; the parts' texture references are released with it.
struct MergedMesh {
    MergedMesh() = default;
    ~MergedMesh() { ClearParts(); }
    MergedMesh(const MergedMesh&) = delete;
    MergedMesh& operator=(const MergedMesh&) = delete;

    void ClearParts();
    void Clear();

    gfx::Ref<gfx::VertexBuffer> vertices;
    gfx::Ref<gfx::IndexBuffer> indices; // always 32-bit: a ship may pass 65,535 vertices
    uint32_t vertexCount = 0;
    uint32_t vertexSize = 0;
    uint32_t indexCount = 0;
    std::vector<MergedMeshPart> parts;
    gfx::Ref<gfx::VertexDeclaration> declaration;
};

struct MeshFrameMeasure {
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t maxAttributes = 0;
    uint32_t faceCount = 0;
    uint32_t vertexSize = 0;
};

// The frame's chain of mesh containers added into the measure.
void MeasureMeshFrame(const D3DXFRAME_EX* frame, MeshFrameMeasure& measure);

// The preference "TransformCoordArrayFix": vertices are transformed one at a time.
bool& TransformCoordArrayFix();

// Orders the mesh frames before they are merged (a stable sort); null keeps the walk's order.
using MergedFrameOrder = std::function<bool(const D3DXFRAME_EX*, const D3DXFRAME_EX*)>;

// Makes the buffers and fills them. With firstOnly only the first mesh frame is merged. On a failure
// everything in out is cleared.
gfx::Result BuildMergedMesh(gfx::Device* device, D3DXFRAME_EX* root, bool firstOnly, const D3DXFRAME_EX* special,
                            const FrameList& marked, const MergedFrameOrder& order, bool wantDeclaration,
                            MergedMesh& out);
// Fills the existing buffers of out again (after the model's materials changed).
gfx::Result RefillMergedMesh(gfx::Device* device, D3DXFRAME_EX* root, bool firstOnly, const D3DXFRAME_EX* special,
                             const FrameList& marked, const MergedFrameOrder& order, bool wantDeclaration,
                             MergedMesh& out);
// Writes the frames' vertices and indices and builds the parts. Every end of a frame closes the
// open part of each slot, and the next part of that slot starts after it, so the parts of a slot
// cover its indices in order without overlapping.
gfx::Result FillMergedMesh(gfx::Device* device, const FrameList& frames, uint8_t* vertexOut, uint32_t* indexOut,
                           uint32_t slotCount, const D3DXFRAME_EX* special, const FrameList& marked,
                           bool wantDeclaration, MergedMesh& out);
