// The merged-mesh builder.
#include "Graphics/MergedMesh.h"

#include "Graphics/ReleaseDeviceObject.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cstring>

namespace {

// Asks for the table twice, first with no array to learn the number of ranges, then with an array
// of that size to fill.
std::vector<gfx::AttributeRange> AttributeTable(gfx::Mesh* mesh) {
    uint32_t size = 0;
    mesh->GetAttributeTable(nullptr, &size);
    std::vector<gfx::AttributeRange> table(size);
    if (size > 0) {
        mesh->GetAttributeTable(table.data(), &size);
    }
    table.resize(size);
    // Callers walk the ranges to reach the faces, so an empty table would make a mesh that has
    // faces vanish from the merge.
    if (table.empty() && mesh->GetNumFaces() > 0) {
        // A mesh never sorted by attribute is one range of attribute 0.
        gfx::AttributeRange all;
        all.faceCount = mesh->GetNumFaces();
        all.vertexCount = mesh->GetNumVertices();
        table.push_back(all);
    }
    return table;
}

// Positions move by the whole matrix; normals, tangents and binormals turn with it and are made unit
// length again, wherever the declaration has them.
void TransformMergedVertices(uint8_t* bytes, uint32_t count, uint32_t stride, const gfx::VertexElement* declaration,
                             const gfx::Matrix& matrix) {
    // The element with stream 0xFF ends a declaration; the length limit stops the walk if that
    // mark is absent.
    for (uint32_t e = 0; e < gfx::kMaxDeclLength && declaration[e].stream != 0xFF; ++e) {
        const gfx::VertexElement& element = declaration[e];
        // The code below reads and writes three floats in place, so elements stored in another
        // type keep their copied bytes.
        if (element.type != gfx::elemtype::Float3) {
            continue;
        }
        const bool position = element.usage == gfx::elemusage::Position;
        const bool direction = element.usage == gfx::elemusage::Normal || element.usage == gfx::elemusage::Tangent ||
                               element.usage == gfx::elemusage::Binormal;
        if (!position && !direction) {
            continue;
        }
        auto* first = reinterpret_cast<gfx::Vec3*>(bytes + element.offset);
        // One call strides over the whole vertex array here; with the switch on, positions go
        // through the loop below one at a time instead.
        if (position && !TransformCoordArrayFix()) {
            gfx::Vec3TransformCoordArray(first, stride, first, stride, &matrix, count);
            continue;
        }
        for (uint32_t i = 0; i < count; ++i) {
            auto* v = reinterpret_cast<gfx::Vec3*>(bytes + static_cast<size_t>(i) * stride + element.offset);
            gfx::Vec3 moved;
            if (position) {
                gfx::Vec3TransformCoord(&moved, v, &matrix);
            } else {
                gfx::Vec3TransformNormal(&moved, v, &matrix);
                gfx::Vec3Normalize(&moved, &moved);
            }
            *v = moved;
        }
    }
}

bool IsMarked(const FrameList& marked, const D3DXFRAME_EX* frame) {
    return std::find(marked.begin(), marked.end(), frame) != marked.end();
}

// The order is not applied when firstOnly cuts the list, so the frame kept is the first one
// collected. Otherwise the sort is stable: frames that the order ranks equal stay in the sequence
// in which they were collected.
FrameList MergedFrames(D3DXFRAME_EX* root, bool firstOnly, const MergedFrameOrder& order) {
    FrameList frames;
    CollectMeshFrames(root, frames);
    if (firstOnly && frames.size() > 1) {
        frames.resize(1);
    } else if (order) {
        std::stable_sort(frames.begin(), frames.end(), order);
    }
    return frames;
}

} // namespace

// Returned by reference, so the same call reads the switch and sets it. It holds for every merge
// in the process and starts off.
bool& TransformCoordArrayFix() {
    static bool fix = false;
    return fix;
}

// Each part holds its own reference to its textures, taken in FillMergedMesh, so these are given
// back before the list is emptied.
void MergedMesh::ClearParts() {
    for (MergedMeshPart& part : parts) {
        for (gfx::Texture*& texture : part.textures) {
            ReleaseDeviceObject(texture);
        }
    }
    parts.clear();
}

void MergedMesh::Clear() {
    ClearParts();
    vertices = nullptr;
    indices = nullptr;
    declaration = nullptr;
    vertexCount = vertexSize = indexCount = 0;
}

// Adds to the measure instead of starting it afresh, so one measure can run over many frames.
// Counts add up while maxAttributes keeps the largest table: meshes of 50 faces in 2 ranges and 20
// faces in 3 ranges give 70 faces, 210 indices and maxAttributes 3. A null frame adds nothing.
void MeasureMeshFrame(const D3DXFRAME_EX* frame, MeshFrameMeasure& measure) {
    for (const gfx::MeshContainer* c = frame != nullptr ? frame->pMeshContainer : nullptr; c != nullptr;
         c = c->pNextMeshContainer) {
        gfx::Mesh* mesh = c->MeshData.pMesh;
        if (mesh == nullptr) {
            continue;
        }
        measure.vertexCount += mesh->GetNumVertices();
        measure.indexCount += mesh->GetNumFaces() * 3;
        measure.faceCount += mesh->GetNumFaces();
        measure.maxAttributes = std::max(measure.maxAttributes, static_cast<uint32_t>(AttributeTable(mesh).size()));
        measure.vertexSize = mesh->GetNumBytesPerVertex();
    }
}

// Works in two passes. The first walks the frames, writes their vertices moved into the model's
// space and gathers the indices by slot; the second writes the slots one after another, so all
// faces of slot 0 come before those of slot 1. The output buffers must have room for what
// MeasureMeshFrame counted. Either may be null, and the parts are then still built.
gfx::Result FillMergedMesh(gfx::Device* device, const FrameList& frames, uint8_t* vertexOut, uint32_t* indexOut,
                           uint32_t slotCount, const D3DXFRAME_EX* special, const FrameList& marked,
                           bool wantDeclaration, MergedMesh& out) {
    // One slot gathers the faces of the same table position from all meshes. Here firstPrimitive
    // counts from the slot's own start, and pending is the number of faces not yet closed into a
    // part.
    struct Slot {
        std::vector<uint32_t> indices;
        int firstPrimitive = 0;
        int pending = 0;
        gfx::Texture* textures[3] = {nullptr, nullptr, nullptr}; // not held
        std::vector<MergedMeshPart> parts;
    };
    std::vector<Slot> slots(slotCount);
    // Parts are appended further down, so those of an earlier fill must go first.
    out.ClearParts();
    gfx::VertexElement largest[gfx::kMaxDeclLength];
    uint32_t largestLength = 0;
    uint32_t vertexBase = 0;
    uint8_t* write = vertexOut;
    // Ends the slot's open run of faces. A run without a first texture gets no part, yet the start
    // still moves past it because its indices stay in the buffer: with firstPrimitive 10 and
    // pending 5 the next run starts at 15.
    auto close = [&](Slot& slot, int slotIndex, const D3DXFRAME_EX* frame) {
        if (slot.pending > 0 && slot.textures[0] != nullptr) {
            MergedMeshPart part;
            part.slot = slotIndex;
            part.firstPrimitive = slot.firstPrimitive;
            part.primitiveCount = slot.pending;
            for (int t = 0; t < 3; ++t) {
                part.textures[t] = slot.textures[t];
            }
            // Set on the parts of every frame except the given one, and 0 throughout when none is
            // given.
            part.special = special != nullptr && frame != special ? 1 : 0;
            part.marked = IsMarked(marked, frame) ? 1 : 0;
            slot.parts.push_back(part);
        }
        slot.firstPrimitive += slot.pending;
        slot.pending = 0;
    };
    for (const D3DXFRAME_EX* frame : frames) {
        for (const D3DXMESHCONTAINER_EX* c = frame->Container(); c != nullptr; c = c->Next()) {
            gfx::Mesh* mesh = c->MeshData.pMesh;
            if (mesh == nullptr) {
                continue;
            }
            gfx::VertexElement declaration[gfx::kMaxDeclLength];
            mesh->GetDeclaration(declaration);
            uint32_t length = 0;
            while (length < gfx::kMaxDeclLength && declaration[length].stream != 0xFF) {
                ++length;
            }
            // The longest declaration met is the one the merged mesh gets; on a tie the earlier
            // one stays. The whole array is copied, so the end mark comes with it.
            if (length > largestLength) {
                std::memcpy(largest, declaration, sizeof(declaration));
                largestLength = length;
            }
            const uint32_t stride = mesh->GetNumBytesPerVertex();
            const uint32_t count = mesh->GetNumVertices();
            void* bits = nullptr;
            if (vertexOut != nullptr && gfx::Succeeded(mesh->LockVertexBuffer(gfx::lock::ReadOnly, &bits))) {
                std::memcpy(write, bits, static_cast<size_t>(count) * stride);
                mesh->UnlockVertexBuffer();
                // Works on the merged copy, so the source mesh keeps its own vertices. The frame's
                // matCombined must be up to date by now, which is why the callers run
                // UpdateHierarchy first.
                TransformMergedVertices(write, count, stride, declaration, frame->matCombined);
                write += static_cast<size_t>(count) * stride;
            }
            void* indexBits = nullptr;
            if (gfx::Failed(mesh->LockIndexBuffer(gfx::lock::ReadOnly, &indexBits))) {
                // This mesh's vertices still take up their place, so the base moves on even
                // without its faces; otherwise the indices of later meshes would point too low.
                vertexBase += count;
                continue;
            }
            const bool wide = (mesh->GetOptions() & gfx::meshflag::Use32Bit) != 0;
            std::vector<gfx::AttributeRange> table = AttributeTable(mesh);
            // The position in the table, not the attribute's id, picks both the slot and the
            // texture. Ranges from slotCount on are left out.
            for (uint32_t i = 0; i < table.size() && i < slotCount; ++i) {
                Slot& slot = slots[i];
                gfx::Texture* texture = c->pTextures != nullptr && i < c->NumMaterials ? c->pTextures[i] : nullptr;
                // Containers of one frame share a part as long as their first texture in this slot
                // is the same.
                if (slot.pending > 0 && texture != slot.textures[0]) {
                    close(slot, static_cast<int>(i), frame);
                }
                slot.textures[0] = texture;
                // The container's two extra objects, where a model keeps them: bump and light map.
                slot.textures[1] = dynamic_cast<gfx::Texture*>(c->pUserObjects[0]);
                slot.textures[2] = dynamic_cast<gfx::Texture*>(c->pUserObjects[1]);
                const gfx::AttributeRange& range = table[i];
                // Faces become indices three at a time: faceStart 4 and faceCount 2 read indices
                // 12 to 17.
                for (uint32_t k = range.faceStart * 3; k < (range.faceStart + range.faceCount) * 3; ++k) {
                    const uint32_t index =
                        wide ? static_cast<const uint32_t*>(indexBits)[k] : static_cast<const uint16_t*>(indexBits)[k];
                    // Mesh indices start at 0 for each mesh, so they are shifted by the vertices
                    // before it: index 3 after 100 vertices becomes 103.
                    slot.indices.push_back(index + vertexBase);
                }
                slot.pending += static_cast<int>(range.faceCount);
            }
            mesh->UnlockIndexBuffer();
            vertexBase += count;
        }
        // The end of a frame closes each slot's open part; the next one starts after it.
        for (uint32_t i = 0; i < slotCount; ++i) {
            // The special and marked flags belong to a frame, so no part may run on into the next
            // one.
            close(slots[i], static_cast<int>(i), frame);
        }
    }
    int primitivesBefore = 0;
    uint32_t* indexWrite = indexOut;
    for (Slot& slot : slots) {
        if (indexWrite != nullptr) {
            std::copy(slot.indices.begin(), slot.indices.end(), indexWrite);
            indexWrite += slot.indices.size();
        }
        for (MergedMeshPart part : slot.parts) {
            // Turns the start within the slot into one within the whole index buffer: if the slots
            // before hold 30 indices, which is 10 triangles, a part at 4 moves to 14.
            part.firstPrimitive += primitivesBefore;
            for (gfx::Texture* texture : part.textures) {
                if (texture != nullptr) {
                    // The slots only borrowed these pointers; the finished part holds a reference
                    // until ClearParts.
                    texture->AddRef();
                }
            }
            out.parts.push_back(part);
        }
        primitivesBefore += static_cast<int>(slot.indices.size() / 3);
    }
    // An old declaration is dropped even when no new one is wanted. Without a device none is made,
    // and the fill still succeeds.
    out.declaration = nullptr;
    if (wantDeclaration && largestLength > 0 && device != nullptr) {
        return device->CreateVertexDeclaration(largest, out.declaration.Out());
    }
    return gfx::kOk;
}

namespace {

// Holds both buffers locked for the length of one fill. The index buffer must be a 32-bit one, as
// it is written as uint32_t.
gfx::Result FillMergedBuffers(gfx::Device* device, const FrameList& frames, uint32_t slotCount,
                              const D3DXFRAME_EX* special, const FrameList& marked, bool wantDeclaration,
                              MergedMesh& out) {
    void* vertexBits = nullptr;
    void* indexBits = nullptr;
    if (gfx::Failed(out.vertices->Lock(0, 0, &vertexBits, 0))) {
        return gfx::kFail;
    }
    if (gfx::Failed(out.indices->Lock(0, 0, &indexBits, 0))) {
        // The vertex buffer is already locked at this point and must not stay so.
        out.vertices->Unlock();
        return gfx::kFail;
    }
    gfx::Result r = FillMergedMesh(device, frames, static_cast<uint8_t*>(vertexBits), static_cast<uint32_t*>(indexBits),
                                   slotCount, special, marked, wantDeclaration, out);
    out.indices->Unlock();
    out.vertices->Unlock();
    return r;
}

} // namespace

// Measures the frames, makes buffers of that size and fills them. The target is emptied first and
// again on a failure, so a caller gets either a full mesh or an empty one.
gfx::Result BuildMergedMesh(gfx::Device* device, D3DXFRAME_EX* root, bool firstOnly, const D3DXFRAME_EX* special,
                            const FrameList& marked, const MergedFrameOrder& order, bool wantDeclaration,
                            MergedMesh& out) {
    out.Clear();
    if (device == nullptr || root == nullptr) {
        return gfx::kInvalidArg;
    }
    // Brings each matCombined up to date before the fill moves vertices by it.
    root->UpdateHierarchy(nullptr);
    FrameList frames = MergedFrames(root, firstOnly, order);
    MeshFrameMeasure measure;
    for (const D3DXFRAME_EX* frame : frames) {
        MeasureMeshFrame(frame, measure);
    }
    // A model without vertices or faces is a failure, and no empty buffers are asked for.
    if (measure.vertexCount == 0 || measure.indexCount == 0) {
        return gfx::kFail;
    }
    gfx::Result r = device->CreateVertexBuffer(measure.vertexCount * measure.vertexSize, gfx::usage::WriteOnly, 0,
                                               gfx::Pool::Managed, out.vertices.Out());
    if (gfx::Succeeded(r)) {
        // Four bytes an index whatever the sources use, since a merged model can pass the reach of
        // 16-bit indices.
        r = device->CreateIndexBuffer(measure.indexCount * 4, gfx::usage::WriteOnly, gfx::Format::Index32,
                                      gfx::Pool::Managed, out.indices.Out());
    }
    if (gfx::Succeeded(r)) {
        out.vertexCount = measure.vertexCount;
        out.vertexSize = measure.vertexSize;
        out.indexCount = measure.indexCount;
        r = FillMergedBuffers(device, frames, measure.maxAttributes, special, marked, wantDeclaration, out);
    }
    if (gfx::Failed(r)) {
        out.Clear();
    }
    return r;
}

// Fills the existing buffers again after frames have moved or the marks have changed. The counts
// in the target are left as BuildMergedMesh set them, so they go on telling the room in the
// buffers even after a smaller model. The device is used only to make the declaration.
gfx::Result RefillMergedMesh(gfx::Device* device, D3DXFRAME_EX* root, bool firstOnly, const D3DXFRAME_EX* special,
                             const FrameList& marked, const MergedFrameOrder& order, bool wantDeclaration,
                             MergedMesh& out) {
    if (root == nullptr || !out.vertices || !out.indices) {
        return gfx::kInvalidArg;
    }
    root->UpdateHierarchy(nullptr);
    FrameList frames = MergedFrames(root, firstOnly, order);
    MeshFrameMeasure measure;
    for (const D3DXFRAME_EX* frame : frames) {
        MeasureMeshFrame(frame, measure);
    }
    // Vertices are compared in bytes, as the vertex size may differ too: 1000 vertices of 32 bytes
    // leave room for 800 of 40, but not for 801.
    if (measure.vertexCount * measure.vertexSize > out.vertexCount * out.vertexSize ||
        measure.indexCount > out.indexCount) {
        return gfx::kInvalidArg; // the model grew: build it again instead
    }
    return FillMergedBuffers(device, frames, measure.maxAttributes, special, marked, wantDeclaration, out);
}
