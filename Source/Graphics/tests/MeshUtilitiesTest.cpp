// Frame walkers and the face counter.
#include "Graphics/MeshUtilities.h"

#include "Rendra/tests/SceneTestSupport.h"

#include "Platform/Gfx/Mesh.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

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

// A root with a child, the child's child and the child's sibling, with meshes of the faces given
// (none for 0) in that order.
struct FourFrames {
    FourFrames(uint32_t rootFaces, uint32_t childFaces, uint32_t grandchildFaces) {
        root = MeshFrame(device.Get(), rootFaces, meshes);
        child = MeshFrame(device.Get(), childFaces, meshes);
        grandchild = MeshFrame(device.Get(), grandchildFaces, meshes);
        sibling = MeshFrame(device.Get(), 0, meshes);
        root->pFrameFirstChild = child;
        child->pFrameFirstChild = grandchild;
        child->pFrameSibling = sibling;
    }
    ~FourFrames() { root->Destroy(); }
    FourFrames(const FourFrames&) = delete;
    FourFrames& operator=(const FourFrames&) = delete;

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    std::vector<gfx::Ref<gfx::Mesh>> meshes;
    D3DXFRAME_EX *root = nullptr, *child = nullptr, *grandchild = nullptr, *sibling = nullptr;
};

TEST(FrameWalkers, CountFacesAndCollectFramesDepthFirst) {
    FourFrames frames(12, 0, 12);
    auto [root, child, grandchild, sibling] = std::tie(frames.root, frames.child, frames.grandchild, frames.sibling);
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
}

// The rest pose comes from the saved matrices down the hierarchy, whatever an animation has left in
// the frames' own transformations and combined matrices, and leaves those as they are.
TEST(FrameWalkers, RestPoseMatricesComeFromTheSavedPoseAndTouchNothing) {
    FourFrames frames(0, 12, 0);
    auto [root, child, grandchild, sibling] = std::tie(frames.root, frames.child, frames.grandchild, frames.sibling);
    gfx::MatrixTranslation(&root->matSaved, 1, 0, 0);
    gfx::MatrixScaling(&child->matSaved, 2, 2, 2);
    gfx::MatrixTranslation(&grandchild->matSaved, 0, 3, 0);
    gfx::MatrixTranslation(&sibling->matSaved, 0, 0, 5);
    // An animated pose in the frames, as a draw leaves it.
    gfx::MatrixRotationY(&child->TransformationMatrix, 1.0f);
    root->UpdateHierarchy(nullptr);
    const gfx::Matrix animated = child->TransformationMatrix, combined = grandchild->matCombined;

    const FramePoses rest = RestPoseMatrices(root);
    ASSERT_EQ(rest.size(), 4u);
    const struct {
        const D3DXFRAME_EX* frame;
        gfx::Vec3 origin; // where the frame's origin lands
        float scale;
    } cases[] = {
        {root, {1, 0, 0}, 1},
        {child, {1, 0, 0}, 2},
        {grandchild, {1, 6, 0}, 2}, // 3 up, scaled by its parent
        {sibling, {1, 0, 5}, 1},
    };
    for (const auto& c : cases) {
        const gfx::Matrix& m = rest.at(c.frame);
        EXPECT_FLOAT_EQ(m(3, 0), c.origin.x);
        EXPECT_FLOAT_EQ(m(3, 1), c.origin.y);
        EXPECT_FLOAT_EQ(m(3, 2), c.origin.z);
        EXPECT_FLOAT_EQ(m(0, 0), c.scale);
        EXPECT_FLOAT_EQ(m(1, 1), c.scale);
    }
    EXPECT_EQ(child->TransformationMatrix, animated);
    EXPECT_EQ(grandchild->matCombined, combined);
    EXPECT_TRUE(RestPoseMatrices(nullptr).empty());
}

} // namespace

TEST(RayTests, ARayMeetsATriangleOnlyAheadAndInside) {
    const gfx::Vec3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    struct Case {
        gfx::Vec3 from, direction;
        bool meets;
        float distance;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, -3}, {0, 0, 1}, true, 3.0f},   // straight through the face
        {{0.5f, 0.5f, 3}, {0, 0, -1}, true, 3.0f},   // from the back side too
        {{0.5f, 0.5f, 3}, {0, 0, 1}, false, 0.0f},   // the face lies behind the start
        {{1.5f, 1.5f, -3}, {0, 0, 1}, false, 0.0f},  // beside the hypotenuse
        {{-0.1f, 0.5f, -3}, {0, 0, 1}, false, 0.0f}, // left of the edge a-c
        {{0.5f, 0.5f, -3}, {1, 0, 0}, false, 0.0f},  // parallel to the plane
        {{0, 0, -1}, {0, 0, 1}, true, 1.0f},         // on a corner
    };
    for (const Case& t : cases) {
        float distance = -1.0f, u = 0.0f, v = 0.0f;
        EXPECT_EQ(RayMeetsTriangle(t.from, t.direction, a, b, c, &distance, &u, &v), t.meets)
            << t.from.x << " " << t.from.y << " " << t.from.z;
        if (t.meets) {
            EXPECT_NEAR(distance, t.distance, 1e-5f);
        }
    }
    // Without a mesh nothing is met.
    float distance = 0.0f;
    EXPECT_FALSE(RayMeetsMesh(nullptr, a, gfx::Vec3(0, 0, 1), &distance, nullptr));
}
