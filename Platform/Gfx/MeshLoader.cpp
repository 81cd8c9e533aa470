// Meshes and frame hierarchies read from ".x" files.
#include "Platform/Gfx/MeshLoader.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Gfx/XFile.h"
#include "Platform/Os/DebugOutput.h"

#include <cstring>
#include <map>
#include <string>

namespace gfx {
namespace {

// Animations use this many ticks a second unless the file says otherwise.
constexpr uint32_t kDefaultTicksPerSecond = 4800;

// An empty texture means the material names none; MakeMaterials then leaves the pointer to its
// file name null.
struct MaterialRecord {
    Material material;
    std::string texture;
};

// A mesh of a file in plain arrays, one vertex per distinct position and normal.
struct BuiltMesh {
    // The parts stay in step: normals, uvs and colors, where their flag is set, have one entry per
    // entry of positions, and each attribute is an index into materials. ReadMesh and MergeMeshes
    // establish this, and MakeMesh indexes the arrays without checking again.
    std::string name;
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> colors;
    bool hasNormals = false, hasUvs = false, hasColors = false;
    std::vector<uint32_t> indices;    // three per triangle
    std::vector<uint32_t> attributes; // one per triangle
    std::vector<MaterialRecord> materials;
};

// Turns the data objects of one file into plain structures. Its only state is the file's name,
// used in messages, so one reader can serve any number of objects in any order.
class XReader {
public:
    explicit XReader(std::string_view name) : m_name(name) {}

    // Writes the reason to the debug output and returns kInvalidData, so that a caller can report
    // and leave in one statement, as in return Fail(...).
    Result Fail(const std::string& why) {
        os::DebugOutput("X file: " + m_name + ": " + why + "\n");
        return kInvalidData;
    }

    Result ReadMesh(XFileData* mesh, BuiltMesh* out);
    Result ReadMaterial(XFileData* material, MaterialRecord* out);
    Result ReadMatrix(XFileData* object, Matrix* out);
    Result ReadAnimationSet(XFileData* set, double ticksPerSecond, KeyframedAnimationSet** out);

private:
    std::string m_name;
};

// The result starts as a default Guid, and callers compare it with the xtemplate constants to
// choose how to read the object.
Guid TypeOf(XFileData* o) {
    Guid g;
    o->GetType(&g);
    return g;
}

// Calls visit(child, type) for each child object of a file or of a data object, until one fails.
template <class Parent, class Visit> Result EachChild(Parent* parent, Visit visit) {
    // A child that cannot be fetched is passed over and does not end the walk. The reference to a
    // child is dropped after its visit, so a visitor that wants to keep the object must take its
    // own, as LoadHierarchy does for animation sets.
    size_t n = 0;
    parent->GetChildren(&n);
    for (size_t i = 0; i < n; ++i) {
        Ref<XFileData> child;
        if (Failed(parent->GetChild(i, child.Out()))) {
            continue;
        }
        Result r = visit(child.Get(), TypeOf(child.Get()));
        if (Failed(r)) {
            return r;
        }
    }
    return kOk;
}

// Locks an object's data for the life of the view.
class Locked {
public:
    // A failed lock leaves an empty view instead of an error: the first read through the cursor
    // then fails, and the caller reports the object as cut short. The object is held by plain
    // pointer, so it must outlive this view, and cursors must not be used after the view is gone.
    explicit Locked(XFileData* o) : m_object(o) {
        if (Failed(o->Lock(&m_size, &m_data))) {
            m_data = nullptr;
            m_size = 0;
        }
    }
    ~Locked() {
        if (m_data != nullptr) {
            m_object->Unlock();
        }
    }
    // A copy would unlock the same object a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    XDataCursor Cursor() const { return XDataCursor(m_data, m_size); }

private:
    XFileData* m_object;
    const void* m_data = nullptr;
    size_t m_size = 0;
};

// The data is eleven floats in a fixed order: four of diffuse colour, the power, three of specular
// and three of emissive. The last two carry no alpha, so 1 is filled in. The texture name is not
// among them but in a child object, and a material without that child keeps an empty name.
Result XReader::ReadMaterial(XFileData* material, MaterialRecord* out) {
    Locked data(material);
    XDataCursor c = data.Cursor();
    float v[11];
    if (!c.ReadFloats(v, 11)) {
        return Fail("material '" + material->Name() + "' is cut short");
    }
    out->material.diffuse = Color(v[0], v[1], v[2], v[3]);
    out->material.power = v[4];
    out->material.specular = Color(v[5], v[6], v[7], 1.0f);
    out->material.emissive = Color(v[8], v[9], v[10], 1.0f);
    return EachChild(material, [&](XFileData* child, const Guid& type) {
        if (type != xtemplate::TextureFilename) {
            return kOk;
        }
        Locked name(child);
        XDataCursor nc = name.Cursor();
        return nc.ReadString(&out->texture)
                   ? kOk
                   : Fail("texture file name of material '" + material->Name() + "' is cut short");
    });
}

// Reads sixteen floats straight into the matrix, row after row as they lie in memory.
// HierarchyBuilder passes a frame's own matrix here, CollectMeshes a local one.
Result XReader::ReadMatrix(XFileData* object, Matrix* out) {
    Locked data(object);
    XDataCursor c = data.Cursor();
    if (!c.ReadFloats(&out->m[0][0], 16)) {
        return Fail("frame matrix is cut short");
    }
    return kOk;
}

// Works in three stages: the polygons are read with their corners as position numbers, then the
// child objects add normals, texture coordinates, colours and materials, and last the corners are
// turned into vertices and the polygons into triangles. Only the last stage needs everything, so
// the children may come in any order in the file.
Result XReader::ReadMesh(XFileData* mesh, BuiltMesh* out) {
    out->name = mesh->Name();
    std::string what = "mesh '" + mesh->Name() + "'";
    std::vector<Vec3> positions;
    std::vector<uint32_t> faceStart, corners; // polygon corners by position
    {
        Locked data(mesh);
        XDataCursor c = data.Cursor();
        uint32_t vertexCount = 0, faceCount = 0;
        // A position takes 12 bytes. Dividing the bytes left, rather than multiplying the count,
        // cannot overflow, and checking before the resize keeps a false count from causing a huge
        // allocation. With 120 bytes left, a count of 10 passes and 11 fails.
        if (!c.ReadU32(&vertexCount) || c.Left() / 12 < vertexCount) {
            return Fail(what + " has fewer vertices than it says");
        }
        positions.resize(vertexCount);
        c.ReadFloats(&positions.data()->x, size_t{vertexCount} * 3);
        // Each face takes at least the four bytes of its corner count, so this is a lower bound;
        // the corners themselves are checked face by face below.
        if (!c.ReadU32(&faceCount) || c.Left() / 4 < faceCount) {
            return Fail(what + " has fewer faces than it says");
        }
        for (uint32_t f = 0; f < faceCount; ++f) {
            uint32_t n = 0;
            // This check covers all n corners of the face, which is why the reads in the loop
            // below do not test their result.
            if (!c.ReadU32(&n) || c.Left() / 4 < n) {
                return Fail(what + " has a face cut short");
            }
            faceStart.push_back(static_cast<uint32_t>(corners.size()));
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t v = 0;
                c.ReadU32(&v);
                // Later stages use corners as indices into arrays sized by the vertex count, so a
                // number outside it has to stop here.
                if (v >= vertexCount) {
                    return Fail(what + " has a face with vertex " + std::to_string(v) + " of " +
                                std::to_string(vertexCount));
                }
                corners.push_back(v);
            }
        }
        // One extra entry closes the last face, so face f always spans faceStart[f] up to
        // faceStart[f + 1]. A triangle followed by a quad gives 0, 3, 7.
        faceStart.push_back(static_cast<uint32_t>(corners.size()));
    }
    auto faceCount = static_cast<uint32_t>(faceStart.size() - 1);
    std::vector<Vec3> normals;
    std::vector<uint32_t> normalCorners; // normal index per polygon corner
    std::vector<Vec2> uvs;
    // Vertices that the file gives no colour stay opaque white.
    std::vector<uint32_t> colors(positions.size(), 0xFFFFFFFFu);
    std::vector<uint32_t> faceMaterial(faceCount, 0);
    Result read = EachChild(mesh, [&](XFileData* child, const Guid& type) -> Result {
        Locked data(child);
        XDataCursor c = data.Cursor();
        if (type == xtemplate::MeshNormals) {
            uint32_t n = 0, faces = 0;
            if (!c.ReadU32(&n) || c.Left() / 12 < n) {
                return Fail(what + " has fewer normals than it says");
            }
            normals.resize(n);
            c.ReadFloats(&normals.data()->x, size_t{n} * 3);
            // Normals are given per face corner, with their own numbering, so the faces here must
            // mirror those of the mesh exactly.
            if (!c.ReadU32(&faces) || faces != faceCount) {
                return Fail(what + " has normals for " + std::to_string(faces) + " faces of " +
                            std::to_string(faceCount));
            }
            for (uint32_t f = 0; f < faces; ++f) {
                uint32_t k = 0;
                // Equal corner counts face by face keep normalCorners parallel to corners: entry k
                // of both describes the same polygon corner, which the vertex splitting below
                // relies on.
                if (!c.ReadU32(&k) || k != faceStart[f + 1] - faceStart[f] || c.Left() / 4 < k) {
                    return Fail(what + " has face normals that do not match its faces");
                }
                for (uint32_t j = 0; j < k; ++j) {
                    uint32_t v = 0;
                    c.ReadU32(&v);
                    if (v >= n) {
                        return Fail(what + " names normal " + std::to_string(v) + " of " + std::to_string(n));
                    }
                    normalCorners.push_back(v);
                }
            }
            out->hasNormals = true;
        } else if (type == xtemplate::MeshTextureCoords) {
            uint32_t n = 0;
            // Texture coordinates go by position number, so there must be at least one pair, 8
            // bytes, for each position. Surplus pairs are read but no vertex refers to them.
            if (!c.ReadU32(&n) || c.Left() / 8 < n || n < positions.size()) {
                return Fail(what + " has texture coordinates for fewer vertices than it has");
            }
            uvs.resize(n);
            c.ReadFloats(&uvs.data()->x, size_t{n} * 2);
            out->hasUvs = true;
        } else if (type == xtemplate::MeshVertexColors) {
            uint32_t n = 0;
            // An entry is 20 bytes: the vertex number and four floats. Entries may come in any
            // order and need not cover every vertex.
            if (!c.ReadU32(&n) || c.Left() / 20 < n) {
                return Fail(what + " has fewer vertex colours than it says");
            }
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t index = 0;
                float rgba[4];
                c.ReadU32(&index);
                c.ReadFloats(rgba, 4);
                // A colour for a vertex that does not exist is ignored and does not fail the mesh.
                if (index < colors.size()) {
                    colors[index] = Color(rgba[0], rgba[1], rgba[2], rgba[3]).ToArgb();
                }
            }
            out->hasColors = true;
        } else if (type == xtemplate::MeshMaterialList) {
            uint32_t materials = 0, n = 0;
            if (!c.ReadU32(&materials) || !c.ReadU32(&n) || c.Left() / 4 < n) {
                return Fail(what + " has a material list cut short");
            }
            // Holds the latest material number across the loop. With a list of 0, 2 and four
            // faces, the faces get 0, 2, 2, 2; with an empty list they all get 0.
            uint32_t last = 0;
            for (uint32_t f = 0; f < faceCount; ++f) {
                // A shorter list means its last material for the faces after it.
                if (f < n) {
                    c.ReadU32(&last);
                }
                // Checked for repeated values as well, so that a list announcing no materials
                // fails as soon as there is a face.
                if (last >= materials) {
                    return Fail(what + " gives a face material " + std::to_string(last) + " of " +
                                std::to_string(materials));
                }
                faceMaterial[f] = last;
            }
            Result r = EachChild(child, [&](XFileData* material, const Guid& kind) {
                MaterialRecord record;
                // kFalse marks a child that is not a material, so that no empty record is listed
                // for it.
                Result listed = kind == xtemplate::Material ? ReadMaterial(material, &record) : kFalse;
                if (listed == kOk) {
                    out->materials.push_back(record);
                }
                return listed;
            });
            if (Failed(r)) {
                return r;
            }
            MaterialRecord plain;
            plain.material.diffuse = Color(1, 1, 1, 1);
            // The list is brought to exactly the announced number, since the faces were checked
            // against that number and not against the records found. If 3 are announced and 1 is
            // present, two plain white ones are added; surplus records are cut off by the resize.
            while (out->materials.size() < materials) {
                out->materials.push_back(plain);
            }
            out->materials.resize(materials);
        }
        return kOk;
    });
    if (Failed(read)) {
        return read;
    }
    // Without a material list every face has material 0, so one material must exist for it to
    // refer to.
    if (out->materials.empty()) {
        MaterialRecord plain;
        plain.material.diffuse = Color(1, 1, 1, 1);
        out->materials.push_back(plain);
    }
    // One vertex per distinct (position, normal); a position keeps its own number for the normal it
    // first meets, and is repeated at the end for the others.
    out->positions = positions;
    // The normals start out as long as the positions, and both grow together when a vertex is
    // split. A position that no corner uses keeps the default normal.
    out->normals.assign(positions.size(), Vec3());
    // kNoFace serves here as the mark for a position that has met no normal yet; real normal
    // numbers were checked to be below the normal count.
    std::vector<uint32_t> firstNormal(positions.size(), kNoFace);
    // Maps a pair of position and normal to the vertex added for it, so that corners with the same
    // pair share one vertex.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> split;
    // For each output vertex, the position number in the file it came from. Texture coordinates
    // and colours are looked up through it at the end, which gives split vertices the values of
    // their original.
    std::vector<uint32_t> source(positions.size());
    for (uint32_t i = 0; i < source.size(); ++i) {
        source[i] = i;
    }
    std::vector<uint32_t> cornerVertex(corners.size());
    for (size_t k = 0; k < corners.size(); ++k) {
        uint32_t p = corners[k];
        if (!out->hasNormals) {
            // Without normals nothing can differ between corners of one position, so the vertices
            // keep the file's numbering.
            cornerVertex[k] = p;
            continue;
        }
        uint32_t n = normalCorners[k];
        // Example with 8 positions: position 5 is met with normals 2, 7 and 7. The first corner
        // claims vertex 5 for normal 2, the second adds vertex 8 for the pair (5, 7), and the
        // third finds that pair in the map and uses 8 again.
        if (firstNormal[p] == kNoFace) {
            firstNormal[p] = n;
            out->normals[p] = normals[n];
        }
        if (firstNormal[p] == n) {
            cornerVertex[k] = p;
            continue;
        }
        // The new vertex's number is the current length of the positions, so the push_back calls
        // below must happen exactly when the pair was added.
        auto [it, added] = split.emplace(std::make_pair(p, n), static_cast<uint32_t>(out->positions.size()));
        if (added) {
            out->positions.push_back(positions[p]);
            out->normals.push_back(normals[n]);
            source.push_back(p);
        }
        cornerVertex[k] = it->second;
    }
    if (out->hasUvs) {
        for (uint32_t p : source) {
            out->uvs.push_back(uvs[p]);
        }
    }
    if (out->hasColors) {
        for (uint32_t p : source) {
            out->colors.push_back(colors[p]);
        }
    }
    for (uint32_t f = 0; f < faceCount; ++f) {
        // Polygons become fans of triangles.
        for (uint32_t k = faceStart[f] + 1; k + 1 < faceStart[f + 1]; ++k) {
            out->indices.insert(out->indices.end(), {cornerVertex[faceStart[f]], cornerVertex[k], cornerVertex[k + 1]});
            out->attributes.push_back(faceMaterial[f]);
        }
    }
    // Covers files without faces as well as those whose faces are all points or lines. Mesh
    // creation refuses a mesh of no faces, and failing here names the mesh in the message.
    if (out->indices.empty()) {
        return Fail(what + " has no triangles");
    }
    return kOk;
}

// The mesh for built arrays, with its adjacency.
Result MakeMesh(const BuiltMesh& b, uint32_t options, Device* device, Mesh** out) {
    // The vertex format follows from what the file supplied. Its fields lie in the order position,
    // normal, diffuse, texture coordinates, and the copying loop below must write them in that
    // order.
    uint32_t code =
        fvf::Xyz | (b.hasNormals ? fvf::Normal : 0u) | (b.hasColors ? fvf::Diffuse : 0u) | (b.hasUvs ? fvf::Tex1 : 0u);
    // Sixteen-bit indices are allowed up to 65535 vertices; above that Mesh::Create refuses
    // without this flag, so it is added whatever the caller asked for.
    if (b.positions.size() > 0xFFFF) {
        options |= meshflag::Use32Bit;
    }
    auto faces = static_cast<uint32_t>(b.attributes.size());
    auto vertices = static_cast<uint32_t>(b.positions.size());
    Ref<Mesh> mesh;
    Result r = Mesh::CreateFVF(faces, vertices, options, code, device, mesh.Out());
    if (Failed(r)) {
        return r;
    }
    uint8_t* vb = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vb));
    uint32_t stride = mesh->GetNumBytesPerVertex();
    for (uint32_t v = 0; v < vertices; ++v) {
        // The start of each vertex is computed from the mesh's stride, and the pointer then moves
        // past each field that is present. With normals and texture coordinates but no colours,
        // the fields lie at offsets 0, 12 and 24.
        uint8_t* at = vb + static_cast<size_t>(v) * stride;
        std::memcpy(at, &b.positions[v], 12);
        at += 12;
        if (b.hasNormals) {
            std::memcpy(at, &b.normals[v], 12);
            at += 12;
        }
        if (b.hasColors) {
            std::memcpy(at, &b.colors[v], 4);
            at += 4;
        }
        if (b.hasUvs) {
            std::memcpy(at, &b.uvs[v], 8);
        }
    }
    mesh->UnlockVertexBuffer();
    uint8_t* ib = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
    // The width is taken from the finished mesh's options, since the caller may have asked for 32
    // bits for a small mesh too.
    bool wide = (mesh->GetOptions() & meshflag::Use32Bit) != 0;
    for (size_t i = 0; i < b.indices.size(); ++i) {
        if (wide) {
            std::memcpy(ib + i * 4, &b.indices[i], 4);
        } else {
            // Loses nothing: without Use32Bit there are at most 65535 vertices, so the highest
            // index is 65534.
            auto s = static_cast<uint16_t>(b.indices[i]);
            std::memcpy(ib + i * 2, &s, 2);
        }
    }
    mesh->UnlockIndexBuffer();
    uint32_t* attributes = nullptr;
    mesh->LockAttributeBuffer(0, &attributes);
    std::memcpy(attributes, b.attributes.data(), b.attributes.size() * 4);
    mesh->UnlockAttributeBuffer();
    *out = mesh.Detach();
    return kOk;
}

// The materials as one buffer: the array, then the texture names it points to.
Result MakeMaterials(const std::vector<MaterialRecord>& materials, DataBuffer** out) {
    // Names and array share one allocation, so the size must be known before anything is written.
    // A name adds its length and a terminator, so "a.bmp" adds 6 bytes, and a material without a
    // texture adds nothing.
    size_t size = materials.size() * sizeof(ExtendedMaterial);
    for (const MaterialRecord& m : materials) {
        size += m.texture.empty() ? 0 : m.texture.size() + 1;
    }
    Result r = DataBuffer::Create(size, out);
    if (Failed(r)) {
        return r;
    }
    auto* base = static_cast<uint8_t*>((*out)->GetBufferPointer());
    auto* array = reinterpret_cast<ExtendedMaterial*>(base);
    // The text begins directly behind the array and advances by the same amounts that were summed
    // above. The name pointers lead into this same buffer, so they are valid only as long as it
    // lives.
    char* text = reinterpret_cast<char*>(base + materials.size() * sizeof(ExtendedMaterial));
    for (size_t i = 0; i < materials.size(); ++i) {
        array[i].MatD3D = materials[i].material;
        array[i].pTextureFilename = nullptr;
        if (!materials[i].texture.empty()) {
            std::memcpy(text, materials[i].texture.c_str(), materials[i].texture.size() + 1);
            array[i].pTextureFilename = text;
            text += materials[i].texture.size() + 1;
        }
    }
    return kOk;
}

Result MakeEffectInstances(size_t count, DataBuffer** out) {
    // Room for at least one instance is allocated, so the buffer is not empty even for a count of
    // 0.
    Result r = DataBuffer::Create(std::max<size_t>(count, 1) * sizeof(EffectInstance), out);
    if (Succeeded(r)) {
        auto* array = static_cast<EffectInstance*>((*out)->GetBufferPointer());
        for (size_t i = 0; i < count; ++i) {
            array[i] = EffectInstance();
        }
    }
    return r;
}

Result MakeAdjacency(Mesh* mesh, DataBuffer** out) {
    // Three neighbours of four bytes for each face.
    Result r = DataBuffer::Create(size_t{mesh->GetNumFaces()} * 12, out);
    if (Succeeded(r)) {
        // An epsilon of 0 joins only vertices at the same position. That is enough here: vertices
        // split for their normals were copied from one position, so faces still count as
        // neighbours across a hard edge.
        r = mesh->GenerateAdjacency(0.0f, static_cast<uint32_t*>((*out)->GetBufferPointer()));
    }
    return r;
}

// The standard templates are registered before the data is opened, and any failure along the way
// is handed back as it is. Both the memory and the path loaders come through here.
Result ReadFileEnum(const void* data, size_t size, std::string_view name, XFileEnumObject** out) {
    Ref<XFile> reader;
    Result r = XFile::Create(reader.Out());
    if (Succeeded(r)) {
        r = reader->RegisterStandardTemplates();
    }
    if (Succeeded(r)) {
        r = reader->CreateEnumObjectFromMemory(data, size, out, nullptr, name);
    }
    return r;
}

// Gathers every mesh of a file with the transformation of the frame it hangs in.
Result CollectMeshes(XReader& reader, XFileData* object, const Matrix& parent,
                     std::vector<std::pair<BuiltMesh, Matrix>>* meshes, int depth) {
    Guid type = TypeOf(object);
    // References and anything nested deeper than 64 levels are left out silently, which bounds the
    // recursion. HierarchyBuilder::Frame treats the same depth as an error.
    if (object->IsReference() || depth > 64) {
        return kOk;
    }
    if (type == xtemplate::Mesh) {
        BuiltMesh b;
        Result r = reader.ReadMesh(object, &b);
        if (Succeeded(r)) {
            meshes->emplace_back(std::move(b), parent);
        }
        return r;
    }
    if (type != xtemplate::Frame) {
        return kOk;
    }
    Matrix local = Matrix::Identity();
    // A pass of its own for the matrix, because it may stand after the meshes and child frames it
    // applies to. A frame without one keeps the identity.
    Result r = EachChild(object, [&](XFileData* child, const Guid& kind) {
        return kind == xtemplate::FrameTransformMatrix ? reader.ReadMatrix(child, &local) : kOk;
    });
    // The frame's own transformation applies first, then those of the frames around it. A frame
    // moved by (1, 0, 0) inside one moved by (0, 2, 0) places its origin at (1, 2, 0).
    Matrix combined = local * parent;
    if (Succeeded(r)) {
        // This pass meets the matrix object again, but the call ignores whatever is neither a mesh
        // nor a frame.
        r = EachChild(object, [&](XFileData* child, const Guid&) {
            return CollectMeshes(reader, child, combined, meshes, depth + 1);
        });
    }
    return r;
}

// Every mesh put where its frames place it, as one.
BuiltMesh MergeMeshes(std::vector<std::pair<BuiltMesh, Matrix>>& meshes) {
    BuiltMesh all;
    // The merged mesh has one vertex layout, so a feature of any part is switched on for the
    // whole. This must be settled before copying; parts that lack it get default values below.
    for (auto& [b, m] : meshes) {
        all.hasNormals = all.hasNormals || b.hasNormals;
        all.hasUvs = all.hasUvs || b.hasUvs;
        all.hasColors = all.hasColors || b.hasColors;
    }
    for (auto& [b, m] : meshes) {
        // Indices and material numbers count from the start of their own part and are shifted by
        // what is already merged. If 100 vertices and 2 materials came before, index 3 becomes 103
        // and material 0 becomes 2.
        auto base = static_cast<uint32_t>(all.positions.size());
        auto firstMaterial = static_cast<uint32_t>(all.materials.size());
        Matrix inverse, normalMatrix = m;
        // Normals need the transposed inverse to stay perpendicular to a surface under uneven
        // scaling: where a matrix stretches x by 2, it shrinks the normal's x by half. A matrix
        // without an inverse is used for the normals as it is.
        if (MatrixInverse(&inverse, nullptr, &m) != nullptr) {
            MatrixTranspose(&normalMatrix, &inverse);
        }
        for (size_t v = 0; v < b.positions.size(); ++v) {
            Vec3 p, n;
            Vec3TransformCoord(&p, &b.positions[v], &m);
            all.positions.push_back(p);
            if (b.hasNormals) {
                Vec3TransformNormal(&n, &b.normals[v], &normalMatrix);
                // Scaling changes the length of a normal, so it is brought back to unit length.
                Vec3Normalize(&n, &n);
            }
            all.normals.push_back(n);
            all.uvs.push_back(b.hasUvs ? b.uvs[v] : Vec2());
            all.colors.push_back(b.hasColors ? b.colors[v] : 0xFFFFFFFFu);
        }
        for (uint32_t i : b.indices) {
            all.indices.push_back(base + i);
        }
        for (uint32_t a : b.attributes) {
            all.attributes.push_back(firstMaterial + a);
        }
        // Materials are appended without looking for equal ones, which keeps the shift of the
        // attributes a plain addition.
        all.materials.insert(all.materials.end(), b.materials.begin(), b.materials.end());
    }
    return all;
}

Result LoadMesh(XFileEnumObject* file, std::string_view name, uint32_t options, Device* device, DataBuffer** adjacency,
                DataBuffer** materials, DataBuffer** effects, uint32_t* materialCount, Mesh** out) {
    // Gathers the meshes with their placements, joins them into one set of arrays and then makes
    // the mesh and the buffers asked for. Adjacency, materials, effects and materialCount may each
    // be null when not wanted.
    XReader reader(name);
    std::vector<std::pair<BuiltMesh, Matrix>> meshes;
    Result collected = EachChild(file, [&](XFileData* object, const Guid&) {
        return CollectMeshes(reader, object, Matrix::Identity(), &meshes, 0);
    });
    if (Failed(collected)) {
        return collected;
    }
    if (meshes.empty()) {
        return reader.Fail("holds no mesh");
    }
    // A single mesh that is not moved is taken over as it is, which spares the copy and leaves its
    // positions and normals exactly as the file has them.
    BuiltMesh all =
        meshes.size() == 1 && meshes[0].second == Matrix::Identity() ? std::move(meshes[0].first) : MergeMeshes(meshes);
    // The mesh stays in this reference until everything else has succeeded, so a later failure
    // releases it and the caller's pointer is not set.
    Ref<Mesh> mesh;
    Result r = MakeMesh(all, options, device, mesh.Out());
    if (Succeeded(r) && adjacency != nullptr) {
        r = MakeAdjacency(mesh.Get(), adjacency);
    }
    if (Succeeded(r) && materials != nullptr) {
        r = MakeMaterials(all.materials, materials);
    }
    if (Succeeded(r) && effects != nullptr) {
        r = MakeEffectInstances(all.materials.size(), effects);
    }
    if (Failed(r)) {
        return r;
    }
    if (materialCount != nullptr) {
        *materialCount = static_cast<uint32_t>(all.materials.size());
    }
    *out = mesh.Detach();
    return kOk;
}

} // namespace

namespace {

// Keys of one animation key object: the counts are checked against the data, never trusted.
Result ReadKeys(XReader& reader, XFileData* key, std::vector<ScaleKey>* scale, std::vector<RotationKey>* rotation,
                std::vector<TranslationKey>* translation) {
    // The type decides the target: 0 is rotation, 1 scale, 2 translation, and 4 a whole matrix
    // that feeds all three. Keys are appended, so several key objects of one animation can fill
    // the same lists.
    Locked data(key);
    XDataCursor c = data.Cursor();
    uint32_t type = 0, count = 0;
    if (!c.ReadU32(&type) || !c.ReadU32(&count)) {
        return reader.Fail("animation key is cut short");
    }
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t time = 0, values = 0;
        float v[16];
        // Checked at each key, so a count that is too high fails at the first missing key, and
        // nothing is allocated from the count beforehand.
        if (!c.ReadU32(&time) || !c.ReadU32(&values) || c.Left() / 4 < values) {
            return reader.Fail("animation key " + std::to_string(k) + " of " + std::to_string(count) + " is cut short");
        }
        // The number of values used: 4 for a rotation, 16 for a matrix, otherwise 3. None exceeds
        // the size of v.
        uint32_t wanted = type == 0 ? 4 : type == 4 ? 16 : 3;
        if (values < wanted || (type != 0 && type != 1 && type != 2 && type != 4)) {
            // The values must still be stepped over, or the next key would be read from the middle
            // of this one.
            c.Skip(size_t{values} * 4);
            continue; // a kind this reader does not know, or too few values for its kind
        }
        c.ReadFloats(v, wanted);
        // Surplus values are skipped for the same reason: a rotation key with 6 values reads 4 and
        // skips 8 bytes.
        c.Skip(size_t{values - wanted} * 4);
        auto t = static_cast<float>(time);
        if (type == 0) {
            // The file stores the scalar part of the rotation first, while Quat takes it last, so
            // stored values 1, 0, 0, 0 become Quat(0, 0, 0, 1).
            rotation->push_back(RotationKey{t, Quat(v[1], v[2], v[3], v[0])});
        } else if (type == 1) {
            scale->push_back(ScaleKey{t, Vec3(v[0], v[1], v[2])});
        } else if (type == 2) {
            translation->push_back(TranslationKey{t, Vec3(v[0], v[1], v[2])});
        } else {
            Matrix m;
            std::memcpy(&m.m[0][0], v, 64);
            Vec3 s, tr;
            Quat q;
            // A matrix key becomes one key in each list at the same time. One that cannot be
            // decomposed is dropped, and the rest of the animation is still read.
            if (Succeeded(MatrixDecompose(&s, &q, &tr, &m))) {
                scale->push_back(ScaleKey{t, s});
                rotation->push_back(RotationKey{t, q});
                translation->push_back(TranslationKey{t, tr});
            }
        }
    }
    return kOk;
}

} // namespace

// Each Animation child yields one animation, tied to a frame by name. The ticks per second come
// from the caller, because the file keeps them in an object outside the set.
Result XReader::ReadAnimationSet(XFileData* set, double ticksPerSecond, KeyframedAnimationSet** out) {
    Ref<KeyframedAnimationSet> result;
    Result r = KeyframedAnimationSet::Create(set->Name(), ticksPerSecond, true, result.Out());
    if (Failed(r)) {
        return r;
    }
    r = EachChild(set, [&](XFileData* animation, const Guid& kind) {
        if (kind != xtemplate::Animation) {
            return kOk;
        }
        // The lists are local to one Animation object, so keys of different frames do not mix.
        // They are filled child by child, and the frame's name may come before or after the keys.
        std::string frame;
        std::vector<ScaleKey> scale;
        std::vector<RotationKey> rotation;
        std::vector<TranslationKey> translation;
        Result keys = EachChild(animation, [&](XFileData* child, const Guid& type) {
            if (type == xtemplate::Frame) {
                frame = child->Name();
            } else if (type == xtemplate::AnimationKey) {
                return ReadKeys(*this, child, &scale, &rotation, &translation);
            }
            return kOk;
        });
        // Without a frame name there is nothing to drive, so such keys are read, and still
        // checked, but then left out.
        if (Succeeded(keys) && !frame.empty()) {
            result->AddAnimation(frame, std::move(scale), std::move(rotation), std::move(translation));
        }
        return keys;
    });
    if (Failed(r)) {
        return r;
    }
    *out = result.Detach();
    return kOk;
}

namespace {

// Builds frames and containers through the allocator; what it made is destroyed on failure.
class HierarchyBuilder {
public:
    // Holds the reader by reference and the device and allocator by plain pointer, so all three
    // must outlive the builder. The frames belong to the tree; the builder does not destroy them
    // itself, and LoadHierarchy does so on failure.
    HierarchyBuilder(XReader& reader, uint32_t options, Device* device, AllocateHierarchy* allocator)
        : m_reader(reader), m_options(options), m_device(device), m_allocator(allocator) {}

    Result Frame(XFileData* object, gfx::Frame** out, int depth);
    Result MeshContainer(XFileData* object, gfx::MeshContainer** out);
    // Open to changes because LoadHierarchy adds the frame it makes for loose meshes.
    std::vector<gfx::Frame*>& Frames() { return m_frames; }

private:
    XReader& m_reader;
    uint32_t m_options;
    Device* m_device;
    AllocateHierarchy* m_allocator;
    std::vector<gfx::Frame*> m_frames; // every frame made, for the animation outputs
};

Result HierarchyBuilder::MeshContainer(XFileData* object, gfx::MeshContainer** out) {
    BuiltMesh b;
    Result r = m_reader.ReadMesh(object, &b);
    if (Failed(r)) {
        return r;
    }
    // These references end with the method. The allocator is handed plain pointers, so it must
    // take its own reference to the mesh and copy what it wants to keep of the arrays.
    Ref<Mesh> mesh;
    Ref<DataBuffer> adjacency, materials, effects;
    r = MakeMesh(b, m_options, m_device, mesh.Out());
    if (Succeeded(r)) {
        r = MakeAdjacency(mesh.Get(), adjacency.Out());
    }
    if (Succeeded(r)) {
        r = MakeMaterials(b.materials, materials.Out());
    }
    if (Succeeded(r)) {
        r = MakeEffectInstances(b.materials.size(), effects.Out());
    }
    if (Failed(r)) {
        return r;
    }
    MeshData data;
    data.type = MeshData::Plain;
    data.pMesh = mesh.Get();
    r = m_allocator->CreateMeshContainer(
        b.name.empty() ? nullptr : b.name.c_str(), &data, static_cast<ExtendedMaterial*>(materials->GetBufferPointer()),
        static_cast<EffectInstance*>(effects->GetBufferPointer()), static_cast<uint32_t>(b.materials.size()),
        static_cast<uint32_t*>(adjacency->GetBufferPointer()), nullptr, out);
    // Success without a container counts as out of memory, so that callers can rely on a container
    // after kOk.
    if (Succeeded(r) && *out == nullptr) {
        r = kOutOfMemory;
    }
    return r;
}

// Makes one frame through the allocator, then fills in its matrix, child frames and mesh
// containers from the object's children. The frame is handed out before its children are read, so
// a failure further down leaves a partial tree that is still linked and can be destroyed from its
// root.
Result HierarchyBuilder::Frame(XFileData* object, gfx::Frame** out, int depth) {
    *out = nullptr;
    if (depth > 64) {
        return m_reader.Fail("frames nest too deep");
    }
    const std::string& name = object->Name();
    Result r = m_allocator->CreateFrame(name.empty() ? nullptr : name.c_str(), out);
    if (Succeeded(r) && *out == nullptr) {
        r = kOutOfMemory;
    }
    if (Failed(r)) {
        return r;
    }
    gfx::Frame* frame = *out;
    m_frames.push_back(frame);
    // These point at the link to be filled next: first the frame's own, then the sibling or next
    // link of what was added last. This keeps file order without searching for the end of a list.
    // It relies on the allocator returning frames and containers whose links are null.
    gfx::Frame** nextChild = &frame->pFrameFirstChild;
    gfx::MeshContainer** nextContainer = &frame->pMeshContainer;
    return EachChild(object, [&](XFileData* child, const Guid& type) {
        Result made = kOk;
        if (child->IsReference()) {
            return made;
        }
        if (type == xtemplate::FrameTransformMatrix) {
            made = m_reader.ReadMatrix(child, &frame->TransformationMatrix);
        } else if (type == xtemplate::Frame) {
            made = Frame(child, nextChild, depth + 1);
            // Tested even when the call failed, since a frame may have been made before the
            // failure; it is in the list by then.
            if (*nextChild != nullptr) {
                nextChild = &(*nextChild)->pFrameSibling;
            }
        } else if (type == xtemplate::Mesh) {
            made = MeshContainer(child, nextContainer);
            if (*nextContainer != nullptr) {
                nextContainer = &(*nextContainer)->pNextMeshContainer;
            }
        }
        return made;
    });
}

Result LoadHierarchy(XFileEnumObject* file, std::string_view name, uint32_t options, Device* device,
                     AllocateHierarchy* allocator, gfx::Frame** root, AnimationController** controller) {
    XReader reader(name);
    // Reads the top level in one pass, building frames at once and setting animation sets aside.
    // The controller is made afterwards, when all frames exist.
    HierarchyBuilder builder(reader, options, device, allocator);
    gfx::Frame* first = nullptr;
    gfx::Frame** nextTop = &first;
    gfx::Frame* loose = nullptr; // the frame of meshes outside any frame
    gfx::MeshContainer** nextLoose = nullptr;
    std::vector<Ref<XFileData>> sets;
    uint32_t ticks = kDefaultTicksPerSecond;
    Result r = EachChild(file, [&](XFileData* object, const Guid& type) {
        Result made = kOk;
        if (type == xtemplate::Frame) {
            made = builder.Frame(object, nextTop, 0);
            if (*nextTop != nullptr) {
                nextTop = &(*nextTop)->pFrameSibling;
            }
        } else if (type == xtemplate::Mesh) {
            // Made at the first mesh outside any frame and shared by later ones, whose containers
            // are chained in file order. It has no name, so no animation can be tied to it.
            if (loose == nullptr) {
                made = allocator->CreateFrame(nullptr, &loose);
                if (Failed(made) || loose == nullptr) {
                    return Failed(made) ? made : kOutOfMemory;
                }
                builder.Frames().push_back(loose);
                nextLoose = &loose->pMeshContainer;
            }
            made = builder.MeshContainer(object, nextLoose);
            if (*nextLoose != nullptr) {
                nextLoose = &(*nextLoose)->pNextMeshContainer;
            }
        } else if (type == xtemplate::AnimationSet) {
            // Only kept for now: the ticks per second may follow later in the file, and they apply
            // to all sets. The shared reference keeps the object alive after the walk.
            sets.push_back(Ref<XFileData>::Share(object));
        } else if (type == xtemplate::AnimTicksPerSecond) {
            Locked data(object);
            XDataCursor c = data.Cursor();
            // Zero is refused as well, since it gives no usable time scale.
            if (!c.ReadU32(&ticks) || ticks == 0) {
                made = reader.Fail("bad animation ticks per second");
            }
        }
        return made;
    });
    // Done before any failure is looked at, so that the cleanup below, which starts from first,
    // reaches the loose frame too. On success this puts it ahead of the file's own frames.
    if (loose != nullptr) {
        loose->pFrameSibling = first;
        first = loose;
    }
    if (Succeeded(r) && first == nullptr) {
        r = reader.Fail("holds no frame or mesh");
    }
    Ref<AnimationController> animation;
    // When the caller wants no controller, or the file has no animation sets, none is made; in the
    // second case the caller's pointer ends up null and the load still succeeds.
    if (Succeeded(r) && controller != nullptr && !sets.empty()) {
        r = AnimationController::Create(static_cast<uint32_t>(builder.Frames().size()),
                                        static_cast<uint32_t>(sets.size()), 2, 30, animation.Out());
        // The controller is given the address of each named frame's matrix, so the frames must
        // stay in place for as long as it animates them. The names are what ties a set's
        // animations to frames.
        for (gfx::Frame* f : builder.Frames()) {
            if (Succeeded(r) && f->Name != nullptr) {
                animation->RegisterAnimationOutput(f->Name, &f->TransformationMatrix);
            }
        }
        for (size_t i = 0; i < sets.size() && Succeeded(r); ++i) {
            Ref<KeyframedAnimationSet> set;
            r = reader.ReadAnimationSet(sets[i].Get(), ticks, set.Out());
            if (Succeeded(r)) {
                animation->RegisterAnimationSet(set.Get());
            }
        }
        // Set 0 is put on track 0 and enabled, so the caller gets a controller with an animation
        // already assigned.
        if (Succeeded(r)) {
            Ref<KeyframedAnimationSet> set;
            animation->GetAnimationSet(0, set.Out());
            animation->SetTrackAnimationSet(0, set.Get());
            animation->SetTrackEnable(0, true);
        }
    }
    if (Failed(r)) {
        // Destroys whatever part of the tree was built, through the same allocator that made it; a
        // null first is fine. The caller's root has not been touched at this point.
        FrameDestroy(first, allocator);
        return r;
    }
    *root = first;
    if (controller != nullptr) {
        *controller = animation.Detach();
    }
    return kOk;
}

} // namespace

// The four outputs between device and out are optional. The word memory takes the place of a file
// name in messages. After the argument check out is cleared, so any later failure leaves it null.
Result LoadMeshFromXInMemory(const void* data, size_t size, uint32_t options, Device* device, DataBuffer** adjacency,
                             DataBuffer** materials, DataBuffer** effectInstances, uint32_t* materialCount,
                             Mesh** out) {
    if (out == nullptr || device == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    Ref<XFileEnumObject> file;
    Result r = ReadFileEnum(data, size, "memory", file.Out());
    if (Failed(r)) {
        return r;
    }
    return LoadMesh(file.Get(), "memory", options, device, adjacency, materials, effectInstances, materialCount, out);
}

namespace {

// A model file's objects: kFileNotFound when it cannot be read, else what reading its bytes gives.
Result ReadFileEnumAt(std::string_view path, XFileEnumObject** out) {
    std::vector<uint8_t> bytes;
    if (Failed(ReadFileBytes(path, &bytes))) {
        return kFileNotFound;
    }
    return ReadFileEnum(bytes.data(), bytes.size(), path, out);
}

} // namespace

// Differs from the in-memory loader in where the bytes come from: a file that cannot be read gives
// kFileNotFound, and messages carry the path.
Result LoadMeshFromX(std::string_view path, uint32_t options, Device* device, DataBuffer** adjacency,
                     DataBuffer** materials, DataBuffer** effectInstances, uint32_t* materialCount, Mesh** out) {
    if (out == nullptr || device == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    Ref<XFileEnumObject> file;
    Result r = ReadFileEnumAt(path, file.Out());
    if (Failed(r)) {
        return r;
    }
    return LoadMesh(file.Get(), path, options, device, adjacency, materials, effectInstances, materialCount, out);
}

// The controller is optional, but root, allocator and device are required. Both outputs are
// cleared before reading, so a failure from there on leaves them null. The frames come from the
// allocator, so the caller gives them back with FrameDestroy and the same one.
Result LoadMeshHierarchyFromXInMemory(const void* data, size_t size, uint32_t options, Device* device,
                                      AllocateHierarchy* allocator, Frame** root, AnimationController** controller) {
    if (root == nullptr || allocator == nullptr || device == nullptr) {
        return kInvalidCall;
    }
    *root = nullptr;
    if (controller != nullptr) {
        *controller = nullptr;
    }
    Ref<XFileEnumObject> file;
    Result r = ReadFileEnum(data, size, "memory", file.Out());
    if (Failed(r)) {
        return r;
    }
    return LoadHierarchy(file.Get(), "memory", options, device, allocator, root, controller);
}

// The same contract as the in-memory version, with kFileNotFound added for a path that cannot be
// read.
Result LoadMeshHierarchyFromX(std::string_view path, uint32_t options, Device* device, AllocateHierarchy* allocator,
                              Frame** root, AnimationController** controller) {
    if (root == nullptr || allocator == nullptr || device == nullptr) {
        return kInvalidCall;
    }
    *root = nullptr;
    if (controller != nullptr) {
        *controller = nullptr;
    }
    Ref<XFileEnumObject> file;
    Result r = ReadFileEnumAt(path, file.Out());
    if (Failed(r)) {
        return r;
    }
    return LoadHierarchy(file.Get(), path, options, device, allocator, root, controller);
}

// Takes down the given frame with its children and also the siblings after it, so it is meant for
// the root of a tree; called on an inner frame, it would leave the link that led there dangling. A
// null root is accepted, which ends the recursion at frames without children.
Result FrameDestroy(Frame* root, AllocateHierarchy* allocator) {
    if (allocator == nullptr) {
        return kInvalidCall;
    }
    // Iterative over siblings, recursive over children.
    while (root != nullptr) {
        // Read before the frame is destroyed, as are its children and containers, because the
        // links live in the frame itself.
        Frame* sibling = root->pFrameSibling;
        FrameDestroy(root->pFrameFirstChild, allocator);
        for (MeshContainer* c = root->pMeshContainer; c != nullptr;) {
            // The link has to be saved first, since the container is gone after the next call.
            MeshContainer* next = c->pNextMeshContainer;
            allocator->DestroyMeshContainer(c);
            c = next;
        }
        allocator->DestroyFrame(root);
        root = sibling;
    }
    return kOk;
}

// Searches depth first: a frame, then everything below it, then its next sibling, so the first
// match in that order wins when names repeat. The comparison is case-sensitive. Frames without a
// name cannot match but their children are still searched, and a null name finds nothing.
Frame* FrameFind(Frame* root, const char* name) {
    for (Frame* f = root; f != nullptr && name != nullptr; f = f->pFrameSibling) {
        if (f->Name != nullptr && std::strcmp(f->Name, name) == 0) {
            return f;
        }
        if (Frame* found = FrameFind(f->pFrameFirstChild, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace gfx
