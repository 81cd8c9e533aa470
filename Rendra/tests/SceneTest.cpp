// The scene: creation, frame move, the render walk with hidden nodes, culling and the transparent
// pass, the poly-count report, cameras, device loss and the two-step end.
#include "SceneTestSupport.h"

#include "Rendra/ResourceManager.h"

#include "Rendra/SceneImpl.h"

#include <algorithm>

namespace {

using gfx::CallKind;
using rendratest::Journal;
using rendratest::JournalNode;
using rendratest::NewNode;
using rendratest::Only;

// A camera that says when it is deleted.
struct CountedCamera : CCamera {
    // The counter belongs to the test and is only pointed at, so it must outlive the camera.
    explicit CountedCamera(int* deleted) : m_deleted(deleted) {}
    // Runs whoever destroys the camera, so a count of one means deleted once and a second deletion
    // would show as well.
    ~CountedCamera() override { ++*m_deleted; }
    int* m_deleted;
};

// A camera of the host's own, not the library's.
class ForeignCamera : public ICamera {
public:
    // Derives from ICamera directly and not from CCamera, which is what makes the scene refuse it
    // in AddCamera and SetCamera.
    ~ForeignCamera() override = default;
    // From here on the methods are stubs: they do nothing, or return a constant or the pointer
    // they were handed, without filling it in.
    void SetYUp(bool) override {}
    gfx::Result Project(gfx::Vec2*, const gfx::Vec3*) override { return gfx::kOk; }
    gfx::Result Unproject(gfx::Vec3*, const gfx::Vec2*, float) override { return gfx::kOk; }
    gfx::Result PickGround(int32_t, int32_t, gfx::Vec2*) override { return gfx::kOk; }
    gfx::Result PickGroundOrtho(int32_t, int32_t, gfx::Vec2*) override { return gfx::kOk; }
    gfx::Result GetPickRay(int32_t, int32_t, gfx::Vec3*, gfx::Vec3*) override { return gfx::kOk; }
    void AddOrbit(float, float, bool) override {}
    gfx::Result SetTarget(const gfx::Vec2&) override { return gfx::kOk; }
    gfx::Result MoveTargetTo(const gfx::Vec2&) override { return gfx::kOk; }
    void AddPan(const gfx::Vec2&, bool) override {}
    void AddZoom(float, bool) override {}
    void SetDistance(float, bool) override {}
    void SetViewport(const gfx::Viewport&) override {}
    gfx::Viewport* GetViewport(gfx::Viewport* out) override { return out; }
    gfx::Result Apply(gfx::Device*) override { return gfx::kOk; }
    bool IsPanning(float) override { return false; }
    gfx::Result Update(float) override { return gfx::kOk; }
    float GetAspect() override { return 1; }
    void SetTopView() override {}
    void SetOrthographic(bool) override {}
    void SetFieldOfView(float) override {}
    float GetFieldOfView() override { return 1; }
    void SetDistanceLimits(float, float) override {}
    float GetMinDistance() override { return 0; }
    float GetMaxDistance() override { return 1; }
    float GetZoomFraction() override { return 0; }
    float GetDistance() override { return 0; }
    void SetPitchLimits(float, float) override {}
    void SetFreeView(bool) override {}
    gfx::Result SetEyeAndDirection(const gfx::Vec3&, const gfx::Vec3&) override { return gfx::kOk; }
    void GetEyeAndDirection(gfx::Vec3*, gfx::Vec3*) override {}
    gfx::Vec3* GetEyePoint(gfx::Vec3* out) override { return out; }
    gfx::Vec3* GetLookAtPoint(gfx::Vec3* out) override { return out; }
    const gfx::Matrix* GetMatrix(int) override { return nullptr; }
    void SetSmoothing(bool, float) override {}
    gfx::Result ClearPending() override { return gfx::kOk; }
    bool IsSmoothing() override { return false; }
    float GetPitch() override { return 0; }
    float GetYaw() override { return 0; }
    float GetTargetX() override { return 0; }
    float GetTargetY() override { return 0; }
    gfx::Result PickGroundDirect(int32_t, int32_t, gfx::Vec2*) override { return gfx::kOk; }
    void SetDirectPicking(bool) override {}
};

// Fixture with a scene on a recording null device and nodes that log each call made on them. The
// order of the members matters: the scene is built from the device, and on the way out it goes
// before the journal and the device. A test builds a tree with Add, Place and Bounds, runs the
// scene, then reads the journal, the values nodes noted while drawing, or the device's list of
// calls.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() : device(rendratest::MakeNullDevice()), scene(device.Get()) {
        // Looking down +z at the origin from (0, 0, -100).
        scene->GetCamera()->SetViewport({0, 0, 640, 480, 1.0f, 1000.0f});
        scene->GetCamera()->SetTopView();
    }
    // Gives back the fixture's references while the scene is still there. Nodes still in the tree
    // live on until the scene member is destroyed, just after this body.
    ~SceneTest() override {
        for (JournalNode* node : owned) {
            node->Release();
        }
    }
    // A journal node under the parent (the root when none); the fixture keeps one reference.
    JournalNode* Add(const char* name, ISceneNode* parent = nullptr) {
        // The node ends up with two references, the fixture's and its parent's. Without a parent
        // argument the scene must still have its root, so this cannot be used after
        // ReleaseDeviceObjects.
        JournalNode* node = NewNode(&journal, name);
        (parent != nullptr ? parent : scene->GetRoot())->AddChild(node);
        owned.push_back(node);
        return node;
    }
    // Sets the transform relative to the parent and replaces the former one; two calls do not add
    // up.
    void Place(ISceneNode* node, float x, float y, float z) {
        gfx::Matrix m = rendratest::Translation(x, y, z);
        node->SetLocalTransform(&m);
    }
    // A cube around the node's own origin; half is half its side, so 1 gives a box from -1 to 1 on
    // each axis.
    void Bounds(ISceneNode* node, float half) {
        CBoundBox box = rendratest::Box({-half, -half, -half}, {half, half, half});
        node->SetLocalBounds(&box);
    }
    // Keeps just the lines for the drawing itself, such as "A.Render" without "A.PreRender", in
    // the order they were written.
    std::vector<std::string> Drawn() const { return Only(journal, "Render"); }
    // The cast reaches the stack depth and saved counts that the tests check. The result is null
    // once the scene has released its device objects.
    CRenderStateManager* States() { return static_cast<CRenderStateManager*>(scene->GetRenderStateManager()); }

    gfx::Ref<gfx::NullDevice> device;
    Journal journal; // outlives the scene, whose nodes write into it as they go
    rendratest::SceneHolder scene;
    std::vector<JournalNode*> owned;
};

TEST_F(SceneTest, StartsWithARootACameraAndTheProcessWideResourceManager) {
    ASSERT_NE(scene.scene, nullptr);
    EXPECT_STREQ(scene->GetRoot()->GetName(), "Root");
    EXPECT_NE(scene->GetCamera(), nullptr);
    EXPECT_EQ(scene->GetDevice(), device.Get());
    // The first scene makes the process-wide manager.
    ASSERT_NE(scene->GetResourceManager(), nullptr);
    EXPECT_EQ(scene->GetResourceManager(), rendra::GlobalResourceManager());
    EXPECT_NE(dynamic_cast<CResourceManager*>(scene->GetResourceManager()), nullptr);
    // Drops the manager made by the first scene, so that the one installed below takes the
    // process-wide place.
    DestroyGlobalResourceManager();
    EXPECT_EQ(scene->GetRenderFlags(), 0u);
    EXPECT_EQ(device->RefCount(), 3u); // ours, the scene's and its render-state manager's
    // Without a device no scene is made.
    EXPECT_EQ(CreateScene(nullptr), nullptr);

    rendratest::ResManagerInstall resources;
    // Made after the install, because a scene takes up the process-wide manager when it is
    // created.
    rendratest::SceneHolder second(device.Get());
    EXPECT_EQ(second->GetResourceManager(), resources.manager);
    EXPECT_EQ(resources.manager->GetRefCount(), 3); // the install's own, the global slot's and the scene's
}

// Nodes that draw a whole group at once tell a new frame by its pass number: every render of any
// scene has its own.
TEST_F(SceneTest, EveryRenderOfEverySceneHasItsOwnPassNumber) {
    rendratest::SceneHolder second(device.Get());
    // The two scenes have different numbers even before either has rendered.
    const uint64_t first = scene->GetRenderPass();
    EXPECT_NE(second->GetRenderPass(), first);
    scene->Render();
    const uint64_t next = scene->GetRenderPass();
    EXPECT_NE(next, first);
    EXPECT_EQ(scene->GetRenderPass(), next) << "the number holds until the next render";
    // A render of the second scene must not arrive at the number the first one holds, so counting
    // for each scene separately would not do.
    second->Render();
    EXPECT_NE(second->GetRenderPass(), next);
    EXPECT_FALSE(scene->GetViewFrustum() == nullptr);
}

TEST_F(SceneTest, RenderFlagsDecideClearAndBracketing) {
    scene->SetClearColor(0xFF102030u);
    // The flags start at zero, so this first render neither clears nor brackets the frame and
    // leaves both to the host.
    ASSERT_EQ(scene->Render(), gfx::kOk);
    EXPECT_EQ(device->CountCalls(CallKind::Clear), 0u);
    EXPECT_EQ(device->CountCalls(CallKind::BeginScene), 0u);
    EXPECT_EQ(device->CountCalls(CallKind::EndScene), 0u);

    // Forgets the calls of the first render, so the list below holds one frame only.
    device->ClearCalls();
    scene->SetRenderFlags(sceneflags::Clear | sceneflags::BeginEnd);
    ASSERT_EQ(scene->Render(), gfx::kOk);
    std::vector<std::string> frame;
    for (const gfx::DeviceCall& call : device->Calls()) {
        // The frame makes other calls as well; only the three governed by the flags are kept, in
        // their order.
        if (call.kind == CallKind::Clear || call.kind == CallKind::BeginScene || call.kind == CallKind::EndScene) {
            frame.push_back(call.ToString());
        }
    }
    EXPECT_EQ(frame, (std::vector<std::string>{"Clear(3, 0xFF102030)", "BeginScene()", "EndScene()"}));
    // The result is EndScene's.
    device->FailNext(CallKind::EndScene, gfx::kInvalidCall);
    EXPECT_EQ(scene->Render(), gfx::kInvalidCall);
}

TEST_F(SceneTest, RenderAppliesTheCameraToDeviceAndStates) {
    ASSERT_EQ(scene->Render(), gfx::kOk);
    gfx::Matrix view, projection;
    device->GetTransform(gfx::TransformState::View, &view);
    device->GetTransform(gfx::TransformState::Projection, &projection);
    // Matrix 2 is compared with the view and matrix 3 with the projection. The device and the
    // render-state manager must both hold them, since nodes may read either.
    EXPECT_EQ(view, *scene->GetCamera()->GetMatrix(2));
    EXPECT_EQ(projection, *scene->GetCamera()->GetMatrix(3));
    EXPECT_EQ(*States()->GetViewMatrix(), view);
    EXPECT_EQ(*States()->GetProjectionMatrix(), projection);
}

TEST_F(SceneTest, OpaqueNodesDrawInTreeOrderAndHiddenSubtreesAreSkipped) {
    JournalNode* a = Add("A");
    Add("A1", a);
    JournalNode* b = Add("B");
    Add("B1", b);
    Add("C");
    // Hiding B takes B1 out with it, though B1 is not hidden itself, while the walk goes on to C.
    b->SetHidden(true);
    ASSERT_EQ(scene->Render(), gfx::kOk);
    // PostRender closes a node after its children, so the lines nest like brackets: those of A1
    // lie between A.Render and A.PostRender.
    EXPECT_EQ(journal, (Journal{"A.PreRender", "A.Render", "A1.PreRender", "A1.Render", "A1.PostRender", "A.PostRender",
                                "C.PreRender", "C.Render", "C.PostRender"}));

    journal.clear();
    scene->GetRoot()->SetHidden(true);
    device->ClearCalls();
    scene->Render();
    EXPECT_TRUE(journal.empty());
    // Not even the root's PreRender pushed a world.
    for (const gfx::DeviceCall& call : device->Calls()) {
        EXPECT_FALSE(call.kind == CallKind::SetTransform &&
                     call.a == static_cast<uint32_t>(gfx::TransformState::World));
    }
}

TEST_F(SceneTest, NodesDrawWithTheirParentsTransforms) {
    JournalNode* parent = Add("Parent");
    JournalNode* child = Add("Child", parent);
    Place(parent, 10, 0, 0);
    Place(child, 0, 5, 0);
    scene->Render();
    EXPECT_EQ(parent->worldAtRender, rendratest::Translation(10, 0, 0));
    // The child's own offset of 5 along y is added to the parent's 10 along x.
    EXPECT_EQ(child->worldAtRender, rendratest::Translation(10, 5, 0));
    // A depth of one is the bottom entry alone: each matrix pushed during the walk has been
    // popped.
    EXPECT_EQ(States()->MatrixDepth(), 1u);
}

TEST_F(SceneTest, SubtreesOutsideTheFrustumAreCulledWhole) {
    JournalNode* outside = Add("Outside"); // far to the left
    Bounds(outside, 1);
    Place(outside, -500, 0, 0);
    JournalNode* inner = Add("Inner", outside);
    Bounds(inner, 1);
    JournalNode* unbounded = Add("Unbounded"); // empty bounds: drawn wherever it is
    // Behind the eye, which stands at z = -100, so only its empty bounds can be why it is drawn.
    Place(unbounded, 0, 0, -5000);
    JournalNode* visible = Add("Visible");
    Bounds(visible, 1);
    JournalNode* big = Add("Big"); // in view, with a child its transform puts out of view
    Bounds(big, 1000);
    // The box reaches from y = -100 to 1900 and so covers the middle of the view. Its child, two
    // units high, sits around y = 900, far above it.
    Place(big, 0, 900, 0);
    JournalNode* movedAway = Add("MovedAway", big);
    Bounds(movedAway, 1);
    // Makes the bounds of the whole tree now, so that the change below comes too late for them.
    scene->FrameMove(0);
    // Brought into view after its parent's bounds were made: only a test of its own would see it.
    Place(inner, 500, 0, 0);
    scene->Render();

    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Unbounded.Render", "Visible.Render", "Big.Render"}));
    // Inner was not even tested, because its parent's failed test ends the whole subtree.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Inner.World"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Outside.PreRender"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Outside.PostRender"), 0);
    // The child was placed by its parent's transform when tested.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "MovedAway.World"), 1);
    // Tested and found out of view, so none of its drawing steps began.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "MovedAway.PreRender"), 0);
}

TEST_F(SceneTest, FailuresStopTheirSubtreeButNotTheFrame) {
    JournalNode* holder = Add("Holder");
    JournalNode* failsDrawing = Add("FailsDrawing", holder);
    Add("UnderDrawing", failsDrawing);
    Add("AfterDrawing", holder);
    JournalNode* other = Add("Other");
    JournalNode* failsEarly = Add("FailsEarly", other);
    Add("UnderEarly", failsEarly);
    Add("AfterEarly", other);
    Add("Last");
    // A failure this early leaves out the node's own drawing, its children and its PostRender.
    failsEarly->preRenderResult = gfx::kFail;
    // This failure comes after PreRender has pushed the node's matrix, so the scene has to undo
    // that push itself.
    failsDrawing->renderResult = gfx::kFail;
    // Any offset other than zero will do: a matrix left on the stack would then show in the final
    // world transform.
    Place(failsDrawing, 7, 0, 0);

    scene->SetRenderFlags(sceneflags::BeginEnd);
    // Failures of single nodes are not passed on; the frame as a whole still reports kOk.
    EXPECT_EQ(scene->Render(), gfx::kOk);
    // A failed node ends its parent's walk of the children after it; the parent's own walk and
    // the rest of the frame go on.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"Holder.Render", "FailsDrawing.Render", "Other.Render", "Last.Render"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "FailsEarly.PostRender"), 0);
    // What the failed drawing's PreRender pushed was undone: the stack is back at its bottom.
    EXPECT_EQ(States()->MatrixDepth(), 1u);
    gfx::Matrix world;
    device->GetTransform(gfx::TransformState::World, &world);
    EXPECT_EQ(world, gfx::Matrix::Identity());
    // A second frame would show an entry left behind by each render, as the depth would grow.
    scene->Render();
    EXPECT_EQ(States()->MatrixDepth(), 1u);
}

TEST_F(SceneTest, TransparentNodesDrawLastQueuedFirstWithBlending) {
    JournalNode* group = Add("Group");
    Place(group, 1, 2, 0);
    JournalNode* a = Add("A", group);
    Place(a, 0, 0, 3);
    JournalNode* b = Add("B");
    JournalNode* c = Add("C");
    // Added last, yet drawn before the three transparent nodes, which wait until the tree walk is
    // over.
    JournalNode* opaque = Add("Opaque");
    for (JournalNode* node : {a, b, c}) {
        node->SetTransparent(true);
    }
    ASSERT_EQ(scene->Render(), gfx::kOk);

    // The walk queues A, B, C and the queue is emptied from its end, so they draw as C, B, A.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Group.Render", "Opaque.Render", "C.Render", "B.Render", "A.Render"}));
    for (JournalNode* node : {a, b, c}) {
        EXPECT_EQ(node->zWriteAtRender, 0u) << node->GetName();
        EXPECT_EQ(node->blendAtRender, 1u) << node->GetName();
        // Source-alpha blending whatever factors the host left (the device starts at one, zero).
        EXPECT_EQ(node->srcBlendAtRender, static_cast<uint32_t>(gfx::blend::SrcAlpha)) << node->GetName();
        EXPECT_EQ(node->destBlendAtRender, static_cast<uint32_t>(gfx::blend::InvSrcAlpha)) << node->GetName();
        EXPECT_EQ(node->GetRefCount(), 2) << node->GetName(); // the queue's reference went back
    }
    // The opaque node is drawn with the host's settings: depth writes on, blending off.
    EXPECT_EQ(opaque->zWriteAtRender, 1u);
    EXPECT_EQ(opaque->blendAtRender, 0u);
    // Drawn with its world transform, ancestors included.
    EXPECT_EQ(a->worldAtRender, rendratest::Translation(1, 2, 3));
    // Their own PreRender and PostRender ran in the tree walk, at their place.
    EXPECT_EQ(Only(journal, "PreRender").size(), 5u);
    // Starts at a value that none of the checks expects, so a query that wrote nothing would be
    // noticed.
    uint32_t value = 9;
    device->GetRenderState(gfx::RenderState::ZWriteEnable, &value);
    EXPECT_EQ(value, 1u);
    device->GetRenderState(gfx::RenderState::AlphaBlendEnable, &value);
    EXPECT_EQ(value, 0u);
    device->GetRenderState(gfx::RenderState::SrcBlend, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(gfx::blend::One));
    device->GetRenderState(gfx::RenderState::DestBlend, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(gfx::blend::Zero));
    // Nothing is left on the saved stack: each state pushed for the transparent pass was popped.
    EXPECT_EQ(States()->SavedCount(gfx::RenderState::ZWriteEnable), 0u);

    // Null is not queued.
    scene->AddTransparentNode(nullptr);
    journal.clear();
    scene->Render();
    // The same five as before: the null added nothing, and the transparent nodes of the last frame
    // were not kept in the queue.
    EXPECT_EQ(Drawn().size(), 5u);
}

TEST_F(SceneTest, PolyCountReportListsEveryVisitedNodeOnce) {
    JournalNode* ship = Add("Ship");
    ship->polyCount = 5;
    JournalNode* glow = Add("Glow", ship);
    glow->polyCount = 7;
    glow->SetTransparent(true);
    // A hidden node is not visited, so it is missing from both the report and the total.
    Add("Hidden")->SetHidden(true);

    EXPECT_FALSE(scene->IsPolyCountReportRequested());
    scene->RequestPolyCountReport();
    EXPECT_TRUE(scene->IsPolyCountReportRequested());
    ::testing::internal::CaptureStderr();
    scene->Render();
    std::string report = ::testing::internal::GetCapturedStderr();
    // The last column is a running total: 0, then 5, then 5 + 7 = 12. Glow is drawn in a later
    // pass but is counted once.
    EXPECT_EQ(report, "REPORTING SCENE NODE POLY COUNT:\n"
                      "Node Name: 'Root'  Poly Count: 0   Total:0\n"
                      "Node Name: 'Ship'  Poly Count: 5   Total:5\n"
                      "Node Name: 'Glow'  Poly Count: 7   Total:12\n");
    EXPECT_EQ(scene->GetPolyCount(), 12);
    // A request covers one render, which clears it; the next frame writes nothing.
    EXPECT_FALSE(scene->IsPolyCountReportRequested());

    ::testing::internal::CaptureStderr();
    scene->Render();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scene->GetPolyCount(), 12); // counted afresh each frame
    // Returns the amount just added, not the new total, which is 15.
    EXPECT_EQ(scene->AddPolyCount(3), 3);
    EXPECT_EQ(scene->GetPolyCount(), 15);
}

TEST_F(SceneTest, FrameMoveWalksChildrenBeforeUpdatingBounds) {
    JournalNode* parent = Add("Parent");
    JournalNode* child = Add("Child", parent);
    JournalNode* failing = Add("Failing");
    Add("UnderFailing", failing);
    Add("AfterFailing");
    failing->frameMoveResult = gfx::kFail;
    // Settles all bounds first, so that only the change made below is left to be picked up.
    scene->FrameMove(0.5f);
    CBoundBox box = rendratest::Box({0, 0, 0}, {1, 1, 1});
    child->SetLocalBounds(&box);
    // Setting the child's box does not reach the parent's stored bounds, so the parent has to be
    // marked by hand.
    parent->InvalidateBounds();

    journal.clear();
    // The failure ends the walk and is returned: neither the child of Failing nor the sibling
    // after it is moved.
    EXPECT_EQ(scene->FrameMove(0.5f), gfx::kFail);
    EXPECT_EQ(Only(journal, "FrameMove"),
              (std::vector<std::string>{"Parent.FrameMove", "Child.FrameMove", "Failing.FrameMove"}));
    // Parent came before the failing node, so its bounds were brought up to date within the same
    // call, with the child's new box in them.
    EXPECT_FALSE(parent->AreBoundsDirty());
    EXPECT_EQ(parent->GetBounds(nullptr)->Hi(), gfx::Vec3(1, 1, 1));

    // The camera moves with the frame's time.
    scene->GetCamera()->SetSmoothing(true, 1.0f);
    // Asks for 100 more than the current 100. Half of the one-second smoothing time then gives
    // 150. The failing node still stops the walk over the nodes, but not the camera.
    scene->GetCamera()->AddZoom(100, false);
    scene->FrameMove(0.5f);
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetDistance(), 150.0f);
}

TEST_F(SceneTest, DeviceLossReachesEveryNodeParentFirst) {
    JournalNode* a = Add("A");
    Add("A1", a);
    JournalNode* hidden = Add("Hidden");
    Add("UnderHidden", hidden);
    // Hiding affects drawing only. Hidden nodes also hold device objects to give up and restore,
    // so both walks must reach them.
    hidden->SetHidden(true);
    uint32_t held = device->RefCount();

    EXPECT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    EXPECT_EQ(journal, (Journal{"A.Invalidate", "A1.Invalidate", "Hidden.Invalidate", "UnderHidden.Invalidate"}));
    EXPECT_EQ(device->RefCount(), held - 1); // the render-state manager let go of the device
    EXPECT_EQ(States()->GetDevice(), nullptr);

    journal.clear();
    EXPECT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(journal, (Journal{"A.Restore", "A1.Restore", "Hidden.Restore", "UnderHidden.Restore"}));
    // Restoring takes back the one reference that was dropped, no more.
    EXPECT_EQ(device->RefCount(), held);
    EXPECT_EQ(States()->GetDevice(), device.Get());
}

TEST_F(SceneTest, ReleasedSceneRefusesToMoveOrRender) {
    // The fixture's own reference lets the test look at the node after the tree has gone.
    JournalNode* node = Add("Node");
    EXPECT_EQ(node->GetRefCount(), 2);
    uint32_t held = device->RefCount();
    EXPECT_EQ(scene->ReleaseDeviceObjects(), gfx::kOk);
    EXPECT_EQ(node->GetRefCount(), 1); // the root went and took its reference with it
    EXPECT_EQ(node->GetParent(), nullptr);
    // Both the scene and its render-state manager have let go of the device.
    EXPECT_EQ(device->RefCount(), held - 2);
    EXPECT_EQ(scene->GetRoot(), nullptr);
    EXPECT_EQ(scene->GetRenderStateManager(), nullptr);
    // Without a root, moving, rendering and adding are all refused with kPointer.
    EXPECT_EQ(scene->FrameMove(0.1f), gfx::kPointer);
    EXPECT_EQ(scene->Render(), gfx::kPointer);
    EXPECT_EQ(scene->AddNode(node), gfx::kPointer);
    // The device-loss pair still reports kOk after the release, as there is nothing left to tell.
    EXPECT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    EXPECT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
}

TEST_F(SceneTest, CamerasBelongToTheScene) {
    int deleted = 0;
    {
        // An inner block with its own device and scene, so that the scene is gone when the
        // deletions are counted. The device is declared first and therefore outlives it.
        auto device2 = rendratest::MakeNullDevice();
        rendratest::SceneHolder other(device2.Get());
        ICamera* first = other->GetCamera();
        // Handed over to the scene, which deletes it; the test does not.
        auto* added = new CountedCamera(&deleted);
        // Index 1, because the scene's own camera is 0. Adding a camera does not make it the
        // current one.
        EXPECT_EQ(other->AddCamera(added), 1);
        EXPECT_EQ(other->AddCamera(added), 1); // listed once, deleted once
        EXPECT_EQ(other->GetCamera(), first);
        // With two cameras listed the valid indexes are 0 and 1; one below, one just past the end
        // and one far off all leave the choice as it was.
        for (int index : {-1, 2, 99}) {
            other->SelectCamera(index);
            EXPECT_EQ(other->GetCamera(), first) << index;
        }
        other->SelectCamera(1);
        EXPECT_EQ(other->GetCamera(), added);
        other->SelectCamera(0);
        EXPECT_EQ(other->GetCamera(), first);

        ForeignCamera foreign;
        EXPECT_EQ(other->AddCamera(&foreign), -1);
        EXPECT_EQ(other->AddCamera(nullptr), -1);
        // A refused camera gives null and the current camera stays in place.
        EXPECT_EQ(other->SetCamera(&foreign), nullptr);
        EXPECT_EQ(other->GetCamera(), first);

        // On the stack, so the scene may use it but must not delete it. SetCamera makes it current
        // without listing it.
        CountedCamera unlisted(&deleted);
        EXPECT_EQ(other->SetCamera(&unlisted), &unlisted);
        EXPECT_EQ(other->GetCamera(), &unlisted);
        // Unlisted is destroyed before the scene, being declared after it, so a listed camera is
        // chosen first and the scene is not left pointing at a dead one.
        other->SelectCamera(1);
    }
    // The listed camera went with the scene; the unlisted one was only ours.
    EXPECT_EQ(deleted, 2);
}

TEST_F(SceneTest, AddNodeGoesUnderTheRoot) {
    JournalNode* node = NewNode(&journal, "Node");
    EXPECT_EQ(scene->AddNode(node), gfx::kOk);
    EXPECT_EQ(node->GetParent(), scene->GetRoot());
    // The reference that remains is the root's. The node is not in the owned list, so it goes with
    // the scene.
    EXPECT_EQ(node->Release(), 1);
    EXPECT_EQ(scene->GetRoot()->FindChild("Node"), node);
}

TEST_F(SceneTest, TextureLookupGoesThroughTheResourceManager) {
    EXPECT_EQ(GetTextureFromFile(scene.scene, "Gfx", "Star.png", ".dds", 1), nullptr);
    rendratest::ResManagerInstall resources;
    resources.AddSolidTexture(device.Get(), "Star.png", 0xFFFFFFFFu);
    // The fixture's scene was made before the install, so a new one is needed to use this manager.
    rendratest::SceneHolder withManager(device.Get());
    gfx::Texture* texture = GetTextureFromFile(withManager.scene, "Gfx", "Star.png", ".dds", 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, resources.manager->Find("Star.png"));
    // The lookup hands its caller a reference, which is given back here.
    texture->Release();
    // The folder, file name, extension and number arrive at the manager unchanged and in the order
    // they were passed.
    EXPECT_EQ(resources.manager->lookups.back(), "Gfx|Star.png|.dds|1");
}

} // namespace
