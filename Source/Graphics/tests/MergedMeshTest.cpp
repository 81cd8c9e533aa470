// The merged-mesh builder: vertices moved by their frames, indices offset into one 32-bit buffer past
// 65,535 vertices, and parts that cover each slot's indices in order, one per texture change.
#include "GraphicsTestSupport.h"

#include "Graphics/MergedMesh.h"

#include "Platform/Gfx/GfxMath.h"

#include <gtest/gtest.h>

namespace {

// A triangle mesh of the given vertices, positions (i, 0, 0), normals (0, 1, 0); one face using
// vertices 0, 1 and the last one.
gfx::Ref<gfx::Mesh> FanMesh(gfx::Device* device, uint32_t vertices) {
    gfx::Ref<gfx::Mesh> mesh;
    EXPECT_EQ(gfx::Mesh::CreateFVF(1, vertices, 0, gfx::fvf::Xyz | gfx::fvf::Normal, device, mesh.Out()), gfx::kOk);
    void* bits = nullptr;
    EXPECT_EQ(mesh->LockVertexBuffer(0, &bits), gfx::kOk);
    auto* v = static_cast<float*>(bits);
    for (uint32_t i = 0; i < vertices; ++i) {
        v[i * 6 + 0] = static_cast<float>(i);
        v[i * 6 + 1] = 0;
        v[i * 6 + 2] = 0;
        v[i * 6 + 3] = 0;
        v[i * 6 + 4] = 1;
        v[i * 6 + 5] = 0;
    }
    mesh->UnlockVertexBuffer();
    EXPECT_EQ(mesh->LockIndexBuffer(0, &bits), gfx::kOk);
    auto* index = static_cast<uint16_t*>(bits);
    index[0] = 0;
    index[1] = 1;
    index[2] = static_cast<uint16_t>(vertices - 1);
    mesh->UnlockIndexBuffer();
    return mesh;
}

class MergedMeshTest : public ::testing::Test {
protected:
    gfx::Ref<gfx::Texture> Texture() {
        gfx::Ref<gfx::Texture> t;
        EXPECT_EQ(device->CreateTexture(1, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, t.Out()), gfx::kOk);
        return t;
    }
    // Frames side by side under one root, each moved up by 10 x its place and holding the mesh.
    D3DXFRAME_EX* Model(const std::vector<std::pair<gfx::Mesh*, gfx::Texture*>>& frames) {
        auto* root = new D3DXFRAME_EX();
        D3DXFRAME_EX* last = nullptr;
        float up = 0;
        for (const auto& [mesh, texture] : frames) {
            D3DXFRAME_EX* holder = graphicstest::MakeModelFrames(mesh, {texture}, {0, up, 0});
            D3DXFRAME_EX* frame = holder->Child();
            holder->pFrameFirstChild = nullptr;
            holder->Destroy();
            if (last == nullptr) {
                root->pFrameFirstChild = frame;
            } else {
                last->pFrameSibling = frame;
            }
            last = frame;
            up += 10;
        }
        return root;
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
};

TEST_F(MergedMeshTest, PartsCoverEachSlotInOrderOnePerTextureRun) {
    gfx::Ref<gfx::Mesh> mesh = FanMesh(device.Get(), 4);
    gfx::Ref<gfx::Texture> a = Texture(), b = Texture();
    D3DXFRAME_EX* root = Model({{mesh.Get(), a.Get()}, {mesh.Get(), a.Get()}, {mesh.Get(), b.Get()}});
    MergedMesh merged;
    ASSERT_EQ(BuildMergedMesh(device.Get(), root, false, nullptr, {}, nullptr, true, merged), gfx::kOk);
    EXPECT_EQ(merged.vertexCount, 12u);
    EXPECT_EQ(merged.indexCount, 9u);
    EXPECT_EQ(merged.indices->IndexSize(), 4u);
    EXPECT_TRUE(merged.declaration);
    // The indices of each frame are offset by the vertices before it.
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < merged.indexCount; ++i) {
        indices.push_back(merged.indices->IndexAt(i));
    }
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 3, 4, 5, 7, 8, 9, 11}));
    // The parts follow each other: no part starts where an earlier one did.
    ASSERT_EQ(merged.parts.size(), 3u);
    int next = 0;
    for (const MergedMeshPart& part : merged.parts) {
        EXPECT_EQ(part.slot, 0);
        EXPECT_EQ(part.firstPrimitive, next);
        EXPECT_EQ(part.primitiveCount, 1);
        next += part.primitiveCount;
    }
    EXPECT_EQ(merged.parts[0].textures[0], a.Get());
    EXPECT_EQ(merged.parts[2].textures[0], b.Get());
    // The third frame's vertices are moved up by 20.
    void* bits = nullptr;
    ASSERT_EQ(merged.vertices->Lock(0, 0, &bits, gfx::lock::ReadOnly), gfx::kOk);
    const auto* v = static_cast<const float*>(bits);
    EXPECT_EQ(v[9 * 6 + 0], 1.0f);
    EXPECT_EQ(v[9 * 6 + 1], 20.0f);
    EXPECT_EQ(v[9 * 6 + 4], 1.0f); // the normal stays a unit normal
    merged.vertices->Unlock();

    // With the "TransformCoordArrayFix" preference one vertex at a time gives the same vertices.
    std::vector<float> arrayPath(v, v + 12 * 6);
    TransformCoordArrayFix() = true;
    MergedMesh oneByOne;
    const gfx::Result fixed = BuildMergedMesh(device.Get(), root, false, nullptr, {}, nullptr, false, oneByOne);
    TransformCoordArrayFix() = false;
    ASSERT_EQ(fixed, gfx::kOk);
    ASSERT_EQ(oneByOne.vertices->Lock(0, 0, &bits, gfx::lock::ReadOnly), gfx::kOk);
    EXPECT_EQ(std::vector<float>(static_cast<const float*>(bits), static_cast<const float*>(bits) + 12 * 6), arrayPath);
    oneByOne.vertices->Unlock();

    // Refilling the same buffers with the first frame only.
    ASSERT_EQ(RefillMergedMesh(device.Get(), root, true, nullptr, {}, nullptr, false, merged), gfx::kOk);
    ASSERT_EQ(merged.parts.size(), 1u);
    EXPECT_EQ(merged.parts[0].textures[0], a.Get());
    root->Destroy();
}

TEST_F(MergedMeshTest, IndicesPastTheSixteenBitRangeKeepTheirValue) {
    gfx::Ref<gfx::Mesh> mesh = FanMesh(device.Get(), 40000);
    gfx::Ref<gfx::Texture> a = Texture();
    D3DXFRAME_EX* root = Model({{mesh.Get(), a.Get()}, {mesh.Get(), a.Get()}});
    MergedMesh merged;
    ASSERT_EQ(BuildMergedMesh(device.Get(), root, false, nullptr, {}, nullptr, false, merged), gfx::kOk);
    EXPECT_EQ(merged.vertexCount, 80000u);
    EXPECT_EQ(merged.indices->IndexAt(5), 40000u + 39999u);
    // Special and marked frames become flags of their parts.
    D3DXFRAME_EX* second = root->Child()->Sibling();
    ASSERT_EQ(BuildMergedMesh(device.Get(), root, false, second, {second}, nullptr, false, merged), gfx::kOk);
    ASSERT_EQ(merged.parts.size(), 2u);
    EXPECT_EQ(merged.parts[0].special, 1);
    EXPECT_EQ(merged.parts[0].marked, 0);
    EXPECT_EQ(merged.parts[1].special, 0);
    EXPECT_EQ(merged.parts[1].marked, 1);
    EXPECT_EQ(merged.parts[1].firstPrimitive, 1);
    // Nothing to merge: everything is cleared.
    auto* bare = new D3DXFRAME_EX();
    EXPECT_NE(BuildMergedMesh(device.Get(), bare, false, nullptr, {}, nullptr, false, merged), gfx::kOk);
    EXPECT_FALSE(merged.vertices);
    EXPECT_TRUE(merged.parts.empty());
    bare->Destroy();
    root->Destroy();
}

} // namespace
