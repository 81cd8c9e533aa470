// Frame walkers and the face counter.
#include "Graphics/MeshUtilities.h"

#include "Rendra/tests/SceneTestSupport.h"

#include "Platform/Gfx/Mesh.h"

#include <gtest/gtest.h>

namespace {

// A frame with a mesh of the given faces (none for 0), owned by the caller's hierarchy.
D3DXFRAME_EX* MeshFrame(gfx::Device* device, uint32_t faces, std::vector<gfx::Ref<gfx::Mesh>>& meshes) {
    auto* frame = new D3DXFRAME_EX();
    if (faces > 0) {
        gfx::Ref<gfx::Mesh> mesh;
        EXPECT_EQ(gfx::Mesh::CreateFVF(faces, faces * 3, 0, gfx::fvf::Xyz, device, mesh.Out()), gfx::kOk);
        auto* container = new D3DXMESHCONTAINER_EX();
        container->MeshData.pMesh = mesh.Get();
        mesh->AddRef();
        frame->pMeshContainer = container;
        meshes.push_back(mesh);
    }
    return frame;
}

TEST(FrameWalkers, CountFacesAndCollectFramesDepthFirst) {
    auto device = rendratest::MakeNullDevice();
    std::vector<gfx::Ref<gfx::Mesh>> meshes;
    D3DXFRAME_EX* root = MeshFrame(device.Get(), 12, meshes);
    D3DXFRAME_EX* child = MeshFrame(device.Get(), 0, meshes);
    D3DXFRAME_EX* grandchild = MeshFrame(device.Get(), 12, meshes);
    D3DXFRAME_EX* sibling = MeshFrame(device.Get(), 0, meshes);
    root->pFrameFirstChild = child;
    child->pFrameFirstChild = grandchild;
    child->pFrameSibling = sibling;
    EXPECT_EQ(CountMeshFaces(root), 24);
    EXPECT_EQ(CountMeshFaces(nullptr), 0);

    FrameList all, withMeshes, leaves, leavesToSpecial;
    CollectAllFrames(root, all);
    EXPECT_EQ(all, (FrameList{root, child, grandchild, sibling}));
    CollectMeshFrames(root, withMeshes);
    EXPECT_EQ(withMeshes, (FrameList{root, grandchild}));
    CollectLeafFrames(root, leaves, false);
    EXPECT_EQ(leaves, (FrameList{grandchild, sibling}));
    sibling->SetSpecial(true);
    CollectLeafFrames(root, leavesToSpecial, true);
    EXPECT_EQ(leavesToSpecial, (FrameList{grandchild}));
    root->Destroy();
}

} // namespace
