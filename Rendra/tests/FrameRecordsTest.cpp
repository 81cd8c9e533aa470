// Frame and mesh-container records: search, detaching, naming, counting, cloning and destruction.
#include "SceneTestSupport.h"

#include "Rendra/FrameRecords.h"

#include "Platform/Gfx/Mesh.h"

namespace {

// CopyRecordText gives each frame a heap copy of its own, so a test may delete[] a name and put
// another in its place, as the prefix test does.
D3DXFRAME_EX* NewFrame(const char* name) {
    auto* f = new D3DXFRAME_EX();
    f->Name = CopyRecordText(name);
    return f;
}

// Root with children A (special), B, C in that order; A has a child A1; root has a sibling S.
struct Tree {
    // The frames are joined only through first-child and sibling pointers. No parent pointer is
    // set here, so a test that needs one calls SetParentFrame itself.
    Tree() {
        root = NewFrame("Root");
        a = NewFrame("A");
        b = NewFrame("B");
        c = NewFrame("C");
        a1 = NewFrame("A1");
        s = NewFrame("S");
        root->pFrameFirstChild = a;
        a->pFrameSibling = b;
        b->pFrameSibling = c;
        a->pFrameFirstChild = a1;
        root->pFrameSibling = s;
    }
    // Cleanup starts at the root and follows the links, so a frame that a test unlinks must be
    // deleted by that test or linked again before this runs.
    ~Tree() {
        if (root != nullptr) {
            root->Destroy();
        }
    }
    D3DXFRAME_EX *root, *a, *b, *c, *a1, *s;
};

TEST(FrameRecords, FindSearchesSiblingsBeforeChildrenAndSkipsSpecialOnes) {
    Tree t;
    EXPECT_EQ(t.root->Find("a1", 0), t.a1); // letter case does not matter
    EXPECT_EQ(t.root->Find("S", 0), t.s);
    EXPECT_EQ(t.root->Find(nullptr, 0), nullptr);
    EXPECT_EQ(t.root->Find("Nowhere", 0), nullptr);
    // A special first child hides everything below the frame, its later siblings included.
    t.a->SetSpecial(true);
    EXPECT_TRUE(t.a->IsSpecial());
    EXPECT_EQ(t.root->pFrameSibling = nullptr, nullptr); // no sibling: only the children are searched
    // With 1 as the second argument the special A ends the search, so B and C are missed although
    // they are not special themselves. With 0 the same four names are found, which shows that the
    // links are intact.
    for (const char* name : {"A", "A1", "B", "C"}) {
        EXPECT_EQ(t.root->Find(name, 1), nullptr) << name;
        EXPECT_NE(t.root->Find(name, 0), nullptr) << name;
    }
    // Puts S back under the root's links so that the destructor of Tree reaches it again.
    t.root->pFrameSibling = t.s;
}

TEST(FrameRecords, DetachCountPrefixAndParentWalkTheHierarchy) {
    Tree t;
    unsigned long count = 0;
    // Counting covers the frame, its later siblings and everything below them, but never goes up:
    // Root and S are left out.
    t.a->Count(&count); // A, A1, B, C
    EXPECT_EQ(count, 4u);
    t.root->DetachFrame(t.b);
    EXPECT_EQ(t.a->pFrameSibling, t.c);
    EXPECT_EQ(t.b->pFrameSibling, nullptr);
    EXPECT_FALSE(t.root->ContainsFrame(t.b));
    EXPECT_TRUE(t.root->ContainsFrame(t.a1));
    // B is no longer linked to the tree, so it has to be deleted here, and t.b must not be used
    // afterwards.
    delete t.b;

    // An empty name must stay empty instead of becoming a bare "Ship|". The old text is freed
    // first because the frame holds the only pointer to it.
    delete[] t.c->Name;
    t.c->Name = CopyRecordText("");
    t.root->AddNamePrefix("Ship");
    EXPECT_STREQ(t.root->Name, "Ship|Root");
    EXPECT_STREQ(t.a1->Name, "Ship|A1");
    EXPECT_STREQ(t.c->Name, "");
    t.a->SetParentFrame(t.root);
    // A1 is a child of A, yet its parent becomes Root: the call hands the same parent on to
    // children and siblings alike.
    EXPECT_EQ(t.a1->pFrameParent, t.root);
    EXPECT_EQ(t.c->pFrameParent, t.root);

    D3DXFRAME_EX single;
    single.pFrameFirstChild = NewFrame("x");
    single.Child()->pFrameSibling = NewFrame("y");
    count = 0;
    single.Count(&count);
    EXPECT_EQ(count, 3u);
}

TEST(FrameRecords, CombinedTransformationsFollowTheParents) {
    Tree t;
    t.root->TransformationMatrix = rendratest::Translation(1, 0, 0);
    t.a->TransformationMatrix = rendratest::Translation(0, 2, 0);
    t.a1->TransformationMatrix = rendratest::Translation(0, 0, 3);
    t.root->UpdateHierarchy(nullptr);
    // Translations add up along the parents: (1,0,0) + (0,2,0) + (0,0,3). C takes only Root's
    // part, since its sibling A is not its parent.
    EXPECT_TRUE(rendratest::MatrixNear(t.a1->matCombined, rendratest::Translation(1, 2, 3)));
    EXPECT_TRUE(rendratest::MatrixNear(t.c->matCombined, rendratest::Translation(1, 0, 0)));
    // Reset copies matSaved back over the current transformation. Root's matSaved was not set by
    // the test, so its translation by 1 gives way to the identity.
    t.a->matSaved = rendratest::Translation(5, 5, 5);
    t.root->Reset();
    EXPECT_TRUE(rendratest::MatrixNear(t.a->TransformationMatrix, rendratest::Translation(5, 5, 5)));
    EXPECT_TRUE(rendratest::MatrixNear(t.root->TransformationMatrix, gfx::Matrix::Identity()));
}

TEST(FrameRecords, ClonesOwnTheirRecordsAndShareMeshesAndTextures) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    gfx::Ref<gfx::Mesh> mesh;
    ASSERT_EQ(gfx::Mesh::CreateFVF(2, 4, 0, gfx::fvf::Xyz, device.Get(), mesh.Out()), gfx::kOk);
    gfx::Ref<gfx::Texture> texture;
    device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, texture.Out());

    auto* source = new Tree();
    auto* first = new D3DXMESHCONTAINER_EX();
    first->Name = CopyRecordText("Hull");
    first->MeshData.pMesh = mesh.Get();
    // The container stores a plain pointer and gives up one reference when destroyed, so it needs
    // one of its own beside the Ref held by the test.
    mesh->AddRef();
    first->NumMaterials = 1;
    first->pMaterials = new gfx::ExtendedMaterial[1];
    first->pMaterials[0].pTextureFilename = CopyRecordText("hull.png");
    first->pTextures = new gfx::Texture* [1] { texture.Get() };
    texture->AddRef();
    // Three neighbour entries for each of the mesh's two triangles make six.
    first->pAdjacency = new uint32_t[6]{1, 2, 3, 4, 5, 6};
    auto* second = new D3DXMESHCONTAINER_EX();
    second->MeshData.pMesh = mesh.Get();
    mesh->AddRef();
    first->pNextMeshContainer = second;
    source->a1->pMeshContainer = first;
    source->a1->TransformationMatrix = rendratest::Translation(7, 8, 9);
    EXPECT_EQ(first->Find(const_cast<char*>("Hull")), first);
    // Container names are matched with letter case, unlike frame names.
    EXPECT_EQ(first->Find(const_cast<char*>("hull")), nullptr);

    D3DXFRAME_EX* clone = source->root->DeepClone();
    EXPECT_EQ(mesh->RefCount(), 4u); // ours, two containers, the clone's first container
    delete source;                   // destroys both containers of the chain, once each
    EXPECT_EQ(mesh->RefCount(), 2u);
    EXPECT_EQ(texture->RefCount(), 2u);
    // The source is already gone here, so whatever the clone had merely pointed to instead of
    // copying or referencing would be dangling in the checks below.
    D3DXFRAME_EX* a1 = clone->Find("A1", 0);
    ASSERT_NE(a1, nullptr);
    EXPECT_TRUE(rendratest::MatrixNear(a1->TransformationMatrix, rendratest::Translation(7, 8, 9)));
    D3DXMESHCONTAINER_EX* copied = a1->Container();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->pNextMeshContainer, nullptr); // the chain is not followed
    EXPECT_STREQ(copied->pMaterials[0].pTextureFilename, "hull.png");
    EXPECT_EQ(copied->pTextures[0], texture.Get());
    EXPECT_EQ(copied->pAdjacency[5], 6u);
    clone->Destroy();
    EXPECT_EQ(mesh->RefCount(), 1u);
    EXPECT_EQ(texture->RefCount(), 1u);
}

} // namespace
