// Meshes and hierarchies read from ".x" files, optimised, drawn by subset and animated; tangent
// frames.
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/MeshLoader.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/TangentFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace gfx;

// Two faces of a box, each its own material: a quad on z = 0 facing -z and a quad on x = 1 facing
// +x. Corners 1 and 2 lie on both, with a different normal on each.
const char kTwoQuads[] = R"(xof 0303txt 0032
Mesh Box {
 6;
 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 1;0;1;, 1;1;1;;
 2;
 4;0,3,2,1;,
 4;1,2,5,4;;
 MeshNormals { 2; 0;0;-1;, 1;0;0;; 2; 4;0,0,0,0;, 4;1,1,1,1;; }
 MeshTextureCoords { 6; 0;1;, 1;1;, 1;0;, 0;0;, 0;1;, 0;0;; }
 MeshMaterialList {
  2; 2; 1, 0;;
  Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "front.png"; } }
  Material { 0;0;1;1;; 5; 0;0;0;; 0;0;0;; }
 }
}
)";

Ref<NullDevice> Device() {
    Ref<NullDevice> device;
    EXPECT_EQ(NullDevice::Create(PresentParams(), device.Out()), kOk);
    return device;
}

Vec3 PositionOf(Mesh* mesh, uint32_t v) {
    void* data = nullptr;
    mesh->LockVertexBuffer(lock::ReadOnly, &data);
    Vec3 p;
    std::memcpy(&p, static_cast<uint8_t*>(data) + static_cast<size_t>(v) * mesh->GetNumBytesPerVertex(), 12);
    mesh->UnlockVertexBuffer();
    return p;
}

// Each triangle as the positions of its corners, to compare meshes whatever their numbering.
std::multiset<std::string> Triangles(Mesh* mesh) {
    std::multiset<std::string> out;
    for (uint32_t f = 0; f < mesh->GetNumFaces(); ++f) {
        std::string t;
        for (uint32_t k = 0; k < 3; ++k) {
            Vec3 p = PositionOf(mesh, mesh->IndexAt(f * 3 + k));
            t += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ";";
        }
        out.insert(t);
    }
    return out;
}

TEST(MeshLoader, ReadsVerticesNormalsMaterialsAndAttributes) {
    Ref<NullDevice> device = Device();
    Ref<Mesh> mesh;
    Ref<DataBuffer> adjacency, materials, effects;
    uint32_t count = 0;
    ASSERT_EQ(LoadMeshFromXInMemory(kTwoQuads, sizeof kTwoQuads - 1, meshflag::Managed, device.Get(), adjacency.Out(),
                                    materials.Out(), effects.Out(), &count, mesh.Out()),
              kOk);
    // Corners 1 and 2 meet two normals: two more vertices.
    EXPECT_EQ(mesh->GetNumVertices(), 8u);
    EXPECT_EQ(mesh->GetNumFaces(), 4u);
    EXPECT_EQ(mesh->GetFVF(), fvf::Xyz | fvf::Normal | fvf::Tex1);
    ASSERT_EQ(count, 2u);
    const auto* m = static_cast<const ExtendedMaterial*>(materials->GetBufferPointer());
    EXPECT_EQ(m[0].MatD3D.diffuse, Color(1, 0, 0, 1));
    EXPECT_STREQ(m[0].pTextureFilename, "front.png");
    EXPECT_EQ(m[1].pTextureFilename, nullptr);
    uint32_t* attributes = nullptr;
    mesh->LockAttributeBuffer(lock::ReadOnly, &attributes);
    EXPECT_EQ(std::vector<uint32_t>(attributes, attributes + 4), (std::vector<uint32_t>{1, 1, 0, 0}));
    mesh->UnlockAttributeBuffer();
    // The two quads meet along the edge of corners 1 and 2, although the vertices there differ.
    const auto* adj = static_cast<const uint32_t*>(adjacency->GetBufferPointer());
    EXPECT_NE(std::find(adj, adj + 6, 2u) != adj + 6 || std::find(adj, adj + 6, 3u) != adj + 6, false);
}

TEST(MeshLoader, OptimisingSortsByMaterialKeepsTheTrianglesAndDropsUnusedVertices) {
    Ref<NullDevice> device = Device();
    Ref<Mesh> mesh;
    ASSERT_EQ(LoadMeshFromXInMemory(kTwoQuads, sizeof kTwoQuads - 1, meshflag::Managed, device.Get(), nullptr, nullptr,
                                    nullptr, nullptr, mesh.Out()),
              kOk);
    std::multiset<std::string> before = Triangles(mesh.Get());
    std::vector<uint32_t> adjacency(mesh->GetNumFaces() * 3), faceRemap(mesh->GetNumFaces());
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), kOk);
    Ref<DataBuffer> vertexRemap;
    ASSERT_EQ(mesh->OptimizeInplace(meshopt::Compact | meshopt::AttrSort | meshopt::VertexCache, adjacency.data(),
                                    adjacency.data(), faceRemap.data(), vertexRemap.Out()),
              kOk);
    EXPECT_EQ(Triangles(mesh.Get()), before);
    AttributeRange table[4];
    uint32_t size = 0;
    ASSERT_EQ(mesh->GetAttributeTable(table, &size), kOk);
    ASSERT_EQ(size, 2u);
    EXPECT_EQ(table[0], (AttributeRange{0, 0, 2, 0, 4}));
    EXPECT_EQ(table[1], (AttributeRange{1, 2, 2, 4, 4}));
    // The material-1 faces came first in the file.
    EXPECT_EQ(std::set<uint32_t>(faceRemap.begin(), faceRemap.begin() + 2), (std::set<uint32_t>{2, 3}));
    EXPECT_EQ(vertexRemap->GetBufferSize(), 8u * 4);

    // Drawing a subset draws its range of the table.
    device->BeginScene();
    device->ClearCalls();
    ASSERT_EQ(mesh->DrawSubset(1), kOk);
    ASSERT_EQ(device->CountCalls(CallKind::DrawIndexedPrimitive), 1u);
    const DeviceCall& draw = device->Calls().back();
    EXPECT_EQ(draw.b, 2u); // faces
    EXPECT_EQ(draw.d, 6u); // first index
    EXPECT_EQ(draw.vertices.size(), 4u * mesh->GetNumBytesPerVertex());
}

// A mesh without an attribute table draws each subset from the runs of its attributes; the runs are
// kept between draws and must follow every change of the attributes or of the indices.
TEST(MeshLoader, AnUnsortedMeshDrawsItsCurrentAttributesAndIndices) {
    Ref<NullDevice> device = Device();
    Ref<Mesh> mesh;
    ASSERT_EQ(LoadMeshFromXInMemory(kTwoQuads, sizeof kTwoQuads - 1, meshflag::Managed, device.Get(), nullptr, nullptr,
                                    nullptr, nullptr, mesh.Out()),
              kOk);
    uint32_t size = 9;
    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &size), kOk);
    ASSERT_EQ(size, 0u);
    device->BeginScene();
    // A subset's draws as (first index, faces, vertices in the range drawn).
    using Draws = std::vector<std::array<uint32_t, 3>>;
    auto draws = [&](uint32_t subset) {
        device->ClearCalls();
        EXPECT_EQ(mesh->DrawSubset(subset), kOk);
        Draws out;
        for (const DeviceCall& call : device->Calls()) {
            if (call.kind == CallKind::DrawIndexedPrimitive) {
                out.push_back({call.d, call.b, static_cast<uint32_t>(call.vertices.size() / call.c)});
            }
        }
        return out;
    };
    // Attributes 1, 1, 0, 0: subset 1 is the first two faces (the front quad's four corners), subset 0
    // the last two; drawing again gives the same.
    EXPECT_EQ(draws(1), (Draws{{0, 2, 4}}));
    EXPECT_EQ(draws(0), (Draws{{6, 2, 4}}));
    EXPECT_EQ(draws(1), (Draws{{0, 2, 4}}));

    // Every face made subset 0: one draw of all four faces, subset 1 none.
    uint32_t* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), kOk);
    std::fill(attributes, attributes + 4, 0u);
    ASSERT_EQ(mesh->UnlockAttributeBuffer(), kOk);
    EXPECT_EQ(draws(1), Draws{});
    EXPECT_EQ(draws(0), (Draws{{0, 4, mesh->GetNumVertices()}}));

    // Every corner moved to the last vertex: the range drawn shrinks to that one vertex.
    ASSERT_EQ(mesh->GetOptions() & meshflag::Use32Bit, 0u);
    void* indices = nullptr;
    ASSERT_EQ(mesh->LockIndexBuffer(0, &indices), kOk);
    std::fill(static_cast<uint16_t*>(indices), static_cast<uint16_t*>(indices) + 12,
              static_cast<uint16_t>(mesh->GetNumVertices() - 1));
    ASSERT_EQ(mesh->UnlockIndexBuffer(), kOk);
    EXPECT_EQ(draws(0), (Draws{{0, 4, 1}}));
}

// A model whose mesh has a triangle that refers past its vertices.
TEST(MeshLoader, RefusesMeshesThatReachPastTheirData) {
    Ref<NullDevice> device = Device();
    const std::string cases[] = {
        "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; }",
        "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,4;; } }",
        "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 3;; } }",
        "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }",
    };
    for (const std::string& text : cases) {
        Ref<Mesh> mesh;
        EXPECT_EQ(LoadMeshFromXInMemory(text.data(), text.size(), 0, device.Get(), nullptr, nullptr, nullptr, nullptr,
                                        mesh.Out()),
                  kInvalidData)
            << text;
    }
}

// An allocator that writes what it is asked to make into a journal.
class JournalAllocator : public AllocateHierarchy {
public:
    Result CreateFrame(const char* name, Frame** out) override {
        auto* f = new Frame();
        if (name != nullptr) {
            f->Name = strdup(name);
        }
        journal.push_back(std::string("frame ") + (name != nullptr ? name : "-"));
        *out = f;
        return kOk;
    }
    Result CreateMeshContainer(const char* name, const MeshData* data, const ExtendedMaterial*, const EffectInstance*,
                               uint32_t materials, const uint32_t*, SkinInfo*, MeshContainer** out) override {
        auto* c = new MeshContainer();
        c->MeshData = *data;
        data->pMesh->AddRef();
        c->NumMaterials = materials;
        journal.push_back(std::string("mesh ") + (name != nullptr ? name : "-") + " " + std::to_string(materials));
        *out = c;
        return kOk;
    }
    Result DestroyFrame(Frame* f) override {
        free(f->Name);
        delete f;
        ++destroyed;
        return kOk;
    }
    Result DestroyMeshContainer(MeshContainer* c) override {
        c->MeshData.pMesh->Release();
        delete c;
        ++destroyed;
        return kOk;
    }
    std::vector<std::string> journal;
    int destroyed = 0;
};

const char kRig[] = R"(xof 0303txt 0032
AnimTicksPerSecond { 100; }
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }
 Frame Arm {
  Mesh ArmMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
 }
 Frame Leg { }
}
Mesh Loose { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
AnimationSet Swing {
 Animation {
  { Arm }
  AnimationKey { 0; 2; 0; 4; 1.0, 0.0, 0.0, 0.0;;, 100; 4; 0.0, 0.0, 0.0, 1.0;;; }
  AnimationKey { 2; 2; 0; 3; 0.0, 0.0, 0.0;;, 100; 3; 4.0, 0.0, 0.0;;; }
 }
}
)";

TEST(MeshLoader, BuildsTheHierarchyThroughTheAllocatorAndItsAnimation) {
    Ref<NullDevice> device = Device();
    JournalAllocator allocator;
    Frame* root = nullptr;
    Ref<AnimationController> controller;
    ASSERT_EQ(LoadMeshHierarchyFromXInMemory(kRig, sizeof kRig - 1, meshflag::Managed, device.Get(), &allocator, &root,
                                             controller.Out()),
              kOk);
    EXPECT_EQ(allocator.journal, (std::vector<std::string>{"frame Root", "frame Arm", "mesh ArmMesh 1", "frame Leg",
                                                           "frame -", "mesh Loose 1"}));
    // The frame of loose meshes comes first, the file's top frame after it.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name, nullptr);
    ASSERT_NE(root->pFrameSibling, nullptr);
    Frame* top = root->pFrameSibling;
    EXPECT_EQ(top->TransformationMatrix(3, 2), 5.0f);
    Frame* arm = FrameFind(root, "Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->pFrameSibling, FrameFind(root, "Leg"));

    // Half way (0.5 s at 100 ticks a second): half of a half turn about z, and x = 2.
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->GetNumAnimationSets(), 1u);
    controller->AdvanceTime(0.5);
    Matrix expected, turn, move;
    MatrixRotationZ(&turn, kPi / 2);
    MatrixTranslation(&move, 2, 0, 0);
    expected = turn * move;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(arm->TransformationMatrix(r, c), expected(r, c), 1e-5f) << r << "," << c;
        }
    }
    Ref<AnimationController> clone;
    ASSERT_EQ(controller->CloneAnimationController(8, 2, 3, 0, clone.Out()), kOk);
    EXPECT_EQ(clone->GetMaxNumTracks(), 3u);
    EXPECT_EQ(clone->GetNumAnimationSets(), 1u);
    EXPECT_EQ(controller->CloneAnimationController(1, 1, 1, 0, clone.Out()), kInvalidCall);

    ASSERT_EQ(FrameDestroy(root, &allocator), kOk);
    EXPECT_EQ(allocator.destroyed, 6);
}

TEST(TangentFrames, FollowTheTextureAndSplitWhereItIsMirrored) {
    // Two triangles of one quad in the x-y plane: s grows along +x, t along -y. Then the same quad
    // with s running the other way on its second triangle, so the shared corners must split.
    auto quad = [](bool mirrored) {
        std::vector<MenderVertex> v(4);
        const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = Vec3(p[i][0], p[i][1], 0);
            v[i].normal = Vec3(0, 0, -1);
            v[i].s = p[i][0];
            v[i].t = 1 - p[i][1];
        }
        if (mirrored) {
            v[3].s = 2; // the second triangle's s now falls along +x
        }
        return v;
    };
    std::vector<MenderVertex> plain = quad(false);
    std::vector<uint32_t> indices = {0, 3, 2, 0, 2, 1};
    std::vector<uint32_t> origin;
    ASSERT_TRUE(MendTangents(plain, indices, &origin));
    ASSERT_EQ(plain.size(), 4u);
    for (const MenderVertex& v : plain) {
        EXPECT_NEAR(v.tangent.x, 1.0f, 1e-5f);
        EXPECT_NEAR(v.binormal.y, -1.0f, 1e-5f);
    }
    std::vector<MenderVertex> mirrored = quad(true);
    indices = {0, 3, 2, 0, 2, 1};
    ASSERT_TRUE(MendTangents(mirrored, indices, &origin));
    EXPECT_GT(mirrored.size(), 4u);
    EXPECT_EQ(origin.size(), mirrored.size());
    std::vector<uint32_t> bad = {0, 1, 9};
    EXPECT_FALSE(MendTangents(mirrored, bad, nullptr));
}

} // namespace
