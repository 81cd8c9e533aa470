// The scenery of the map editor's view on the null device: the sector grids it makes of a map, the
// star box below the plane, and the overlay wrapper (splicing, fade modes, queries passed to the
// graphic, the shared sprite's life, a second attach and a wrapper never created).
#include "GraphicsTestSupport.h"

#include "MapEditorOverlayWrapper.h"
#include "MapEditorScenery.h"

#include "Graphics/Grid.h"
#include "Graphics/Starbox.h"
#include "Graphics/LitNode.h"
#include "Graphics/PlanetoidGraphic.h"

#include "Rendra/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The line mode, the fade and the star box switches are static and outlive a test. That is why
// they are put back in TearDown, and the line mode and fade are also set before each test.
class MapEditorSceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CGrid::SetLineMode(false, false);
        for (int i = 0; i < 4; ++i) {
            resources.AddSolidTexture(device.Get(), ("Star" + std::to_string(i) + ".png").c_str(), 0xFFFFFFFFu);
        }
        for (int i = 0; i < 8; ++i) {
            resources.AddSolidTexture(device.Get(), ("nebula" + std::to_string(i) + ".png").c_str(), 0x80406080u);
        }
        // The texture sizes matter: the icon's 16 pixels give the icon scale and the marker's 8
        // its size in the fade test.
        resources.AddSolidTexture(device.Get(), "Icon_16.png", 0xFFFFFFFFu, 16);
        resources.AddSolidTexture(device.Get(), "Marker.png", 0xFFFF0000u, 8);
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1});
        CMapEditorOverlayWrapper::SetFade(0.0f);
    }
    void TearDown() override {
        // The grids go while the device is still there. A test may have cleared the table already,
        // so a second clearing must do no harm.
        ClearSectorGrids(table);
        CGrid::SetLineMode(false, false);
        CMapEditorOverlayWrapper::SetFade(0.0f);
        CStarbox::ResetSwitches();
    }
    // A wrapper with its icon, created on the scene.
    CMapEditorOverlayWrapper* NewWrapper() {
        // The caller gets one reference and has to release it. Create also takes a share of the
        // sprite common to all wrappers, so a wrapper that is never released keeps that sprite
        // alive for later tests.
        auto* wrapper = new CMapEditorOverlayWrapper();
        wrapper->AddRef();
        wrapper->SetIcon("Icon_16.png", 16.0f, 1, 1, 1, 1);
        wrapper->Create(scene.scene);
        return wrapper;
    }

    // The scene below is built on this device, so the order of these members matters, both for
    // construction and for destruction.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    SectorGridTable table;
};

// Three by two sectors of 15 tiles. Fifteen cells need 16 lines each way, hence 16 * 16 = 256
// vertices and 16 + 16 = 32 lines, shared by all six grids.
TEST_F(MapEditorSceneryTest, AMapsSectorGridsAreNamedPlacedAndShareSixteenBySixteenVertices) {
    ASSERT_EQ(CreateMapEditorGrids(scene.scene, 3, 2, 15, table), gfx::kOk);
    std::set<std::string> names;
    for (const auto& column : table) {
        for (CGrid* grid : column) {
            names.insert(grid->GetName());
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Grid_0_0", "Grid_0_1", "Grid_1_0", "Grid_1_1", "Grid_2_0", "Grid_2_1"}));
    gfx::Matrix local;
    table[2][1]->GetLocalTransform(&local);
    // The table is indexed by column and then row. A sector is 15 * 100 = 1,500 units wide, so
    // column 2, row 1 begins at 3000, 1500.
    EXPECT_EQ(gfx::Vec3(local(3, 0), local(3, 1), local(3, 2)), gfx::Vec3(3000, 0, 1500));
    EXPECT_EQ(CGrid::GetVertexCount(), 256);
    EXPECT_EQ(CGrid::GetLineCount(), 32);
    EXPECT_EQ(table[0][0]->GetPolyCount(), 32);
    gfx::IndexBuffer* indices = CGrid::SharedIndexBuffer();
    ASSERT_NE(indices, nullptr);
    // Border lines first, so the fifth line is the first inner one: vertex 1 to vertex 241.
    EXPECT_EQ(indices->IndexAt(8), 1u);
    // Two indices a line put the fifth line at 8 and 9. With 16 vertices a row, 241 is 15 * 16 +
    // 1: the same column as vertex 1, in the last row.
    EXPECT_EQ(indices->IndexAt(9), 241u);
    // One holder for each grid; the buffers may go only when the last of the six lets go.
    EXPECT_EQ(CGrid::SharedBufferHolders(), 6);
    // Clearing releases every buffer once: no second release of a shared buffer.
    ClearSectorGrids(table);
    EXPECT_EQ(CGrid::SharedVertexBuffer(), nullptr);
    EXPECT_EQ(CGrid::SharedBufferHolders(), 0);
}

TEST_F(MapEditorSceneryTest, TheEditorsStarBoxLiesBelowThePlaneAnd2001StarsDrawAs2000) {
    // The game's sky limits do not reach the editor's star box.
    CStarbox::SetBackgroundLimits(100, 1);
    CStarbox* editorBox = CreateMapEditorStarbox(scene.scene);
    EXPECT_EQ(editorBox->GetStarCount(), kMapEditorStars);
    EXPECT_EQ(editorBox->GetNebulae().size(), 10u);
    // The maker hands over a reference, so each box made here is released by the test.
    editorBox->Release();
    CStarbox* box = MakeStarbox(scene.scene, 2001, 10, true);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetStarCount(), 2001);
    void* bits = nullptr;
    // Reads the star positions straight from the vertex buffer, which has to be unlocked again
    // before the box is drawn.
    ASSERT_EQ(box->GetStarBuffer()->Lock(0, 0, &bits, 0), gfx::kOk);
    const auto* stars = static_cast<const CStarbox::StarVertex*>(bits);
    for (int i = 0; i < 2001; ++i) {
        ASSERT_LE(stars[i].y, 0.0f) << i;
    }
    box->GetStarBuffer()->Unlock();
    for (const CStarbox::Nebula& nebula : box->GetNebulae()) {
        // Sending the origin through a nebula's matrix gives its centre. The small allowance is
        // for rounding in that matrix.
        gfx::Vec3 centre(0, 0, 0), placed;
        gfx::Vec3TransformCoord(&placed, &centre, &nebula.world);
        EXPECT_LE(placed.y, 1e-3f);
    }
    device->BeginScene();
    // Cleared after the scene has begun, so what the loop below counts comes from the box's own
    // Render.
    device->ClearCalls();
    ASSERT_EQ(box->Render(scene.scene), gfx::kOk);
    device->EndScene();
    int points = 0;
    for (const gfx::DeviceCall& call : device->Calls()) {
        if (call.kind == gfx::CallKind::DrawPrimitive) {
            // Stars go out only in full batches of 500: 2001 make four batches and the one left
            // over is not drawn.
            EXPECT_EQ(call.ToString(), "DrawPrimitive(PointList, 500, 20)");
            points += 500;
        }
    }
    EXPECT_EQ(points, 2000);
    // Two triangles for each of the ten nebulae; the star points are not counted.
    EXPECT_EQ(box->GetPolyCount(), 20);
    box->Release();
}

// After attaching, the wrapper stands where the graphic stood, with its parent, name and
// transform, and the graphic becomes its child with an identity transform. The graphic's place in
// the world is therefore unchanged.
TEST_F(MapEditorSceneryTest, AttachingSplicesTheWrapperIntoTheGraphicsPlace) {
    auto* parent = new CSceneNode();
    parent->AddRef();
    auto* planet = new CPlanetoidGraphic();
    planet->AddRef();
    planet->SetName("Terra");
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, 450, 0, 750);
    planet->SetLocalTransform(&at);
    parent->AddChild(planet);
    // The frame's own reference goes before the wrapper takes the graphic: only the old parent holds
    // it, and taking it out of that parent must not free it.
    planet->Release();
    CMapEditorOverlayWrapper* wrapper = NewWrapper();
    ASSERT_EQ(wrapper->Attach(planet), gfx::kOk);
    EXPECT_EQ(wrapper->GetTarget(), planet);
    EXPECT_EQ(planet->GetParent(), wrapper);
    EXPECT_EQ(wrapper->GetParent(), parent);
    EXPECT_STREQ(wrapper->GetName(), "Terra");
    EXPECT_STREQ(planet->GetName(), "_Terra");
    // The underscore keeps the two names apart, so a search for the object's name finds the
    // wrapper and not the graphic below it.
    EXPECT_EQ(parent->FindDescendant("Terra"), wrapper);
    gfx::Matrix local;
    wrapper->GetLocalTransform(&local);
    EXPECT_EQ(local(3, 0), 450.0f);
    planet->GetLocalTransform(&local);
    EXPECT_EQ(local, gfx::Matrix::Identity());
    // Queries for the graphic's interfaces are answered by the graphic.
    void* lit = nullptr;
    ASSERT_TRUE(wrapper->QueryInterface(IID_ILitNode, &lit));
    // Both sides are brought to the same interface type before comparing, since a class with
    // several bases can have a different address for each. The query added a reference, given back
    // in the next line.
    EXPECT_EQ(static_cast<ILitNode*>(lit), static_cast<ILitNode*>(planet));
    static_cast<ILitNode*>(lit)->Release();
    void* own = nullptr;
    // Its own interface is the exception: the wrapper answers that query itself.
    ASSERT_TRUE(wrapper->QueryInterface(IID_IMapEditorOverlayWrapper, &own));
    static_cast<IMapEditorOverlayWrapper*>(own)->Release();
    wrapper->SetPaused(true);
    EXPECT_TRUE(planet->IsPaused());

    // A second attach gives up the first billboard (the leak checker would see it) and target.
    auto* moonOfPlanet = new CSceneNode();
    moonOfPlanet->AddRef();
    // A child added while the graphic was wrapped, to show that letting go of the graphic doesn't
    // strip it.
    planet->AddChild(moonOfPlanet);
    moonOfPlanet->Release();
    const int childrenOfPlanet = planet->GetChildCount();
    auto* other = new CSceneNode();
    other->AddRef();
    other->SetName("Other");
    // By now only the wrapper's side holds the planet. Without this reference the second attach
    // would free it, and the checks below would read a dead node.
    planet->AddRef();
    ASSERT_EQ(wrapper->Attach(other), gfx::kOk);
    other->Release();
    EXPECT_EQ(wrapper->GetTarget(), other);
    EXPECT_EQ(planet->GetParent(), nullptr);
    EXPECT_EQ(planet->GetChildCount(), childrenOfPlanet) << "the old graphic keeps its own children";
    EXPECT_EQ(planet->Release(), 0) << "the wrapper gave its reference back";
    wrapper->Release();
    // Zero shows that nothing still holds the old parent.
    EXPECT_EQ(parent->Release(), 0);
}

// At fade 1 the graphic is hidden, at 0.5 it shows along with the icons, and at 0 the icons are
// gone. Linked nodes are hidden and shown together with the graphic.
TEST_F(MapEditorSceneryTest, TheFadeChoosesIconsOrTheGraphicAndItsMarkers) {
    auto* target = new CSceneNode();
    target->AddRef();
    CBoundBox box;
    box.Set(gfx::Vec3(-20, -20, -20), gfx::Vec3(20, 20, 20));
    target->SetLocalBounds(&box);
    CMapEditorOverlayWrapper* wrapper = NewWrapper();
    wrapper->Attach(target);
    target->Release();
    auto* linked = new CSceneNode();
    linked->AddRef();
    wrapper->AddLinkedNode(linked);
    linked->Release();
    ASSERT_EQ(wrapper->SetPositionIcons(4, "Marker.png", "Marker.png"), gfx::kOk);
    // Position 9 is just past the end: 0 to 8 can be set, and 9 is the value an unset marker
    // carries.
    EXPECT_EQ(wrapper->SetPositionIcons(9, "Marker.png", nullptr), gfx::kInvalidArg);
    EXPECT_EQ(wrapper->GetMarker(4).size, 8.0f);
    EXPECT_FLOAT_EQ(wrapper->GetIconScale(), 1.0f) << "16 pixels asked of a 16-pixel icon";
    struct Case {
        float fade;
        bool hidden;
        int polys;
    };
    for (const Case& c : {Case{1.0f, true, 4 + 2}, Case{0.5f, false, 4 + 2}, Case{0.0f, false, 2}}) {
        // The fade is shared by all wrappers and takes hold in the next PreRender, so each case
        // needs a full pass before its checks.
        CMapEditorOverlayWrapper::SetFade(c.fade);
        ASSERT_EQ(wrapper->PreRender(scene.scene), gfx::kOk);
        wrapper->PostRender(scene.scene);
        EXPECT_EQ(target->IsHidden(), c.hidden) << c.fade;
        EXPECT_EQ(linked->IsHidden(), c.hidden) << c.fade;
        // At all three fades the billboard ends the pass hidden, so its hidden state says nothing
        // about whether icons were drawn.
        EXPECT_TRUE(wrapper->GetBillboard()->IsHidden());
        EXPECT_EQ(wrapper->GetPolyCount(), c.polys) << c.fade;
    }
    // A null text is refused and leaves the stored text as it was, here empty.
    EXPECT_EQ(wrapper->SetText(nullptr), gfx::kInvalidArg);
    EXPECT_TRUE(wrapper->GetText().empty());
    wrapper->Release();
}

TEST_F(MapEditorSceneryTest, TheSharedSpriteLivesWhileAnyCreatedWrapperDoes) {
    // Deliberately left without Create, which is where a wrapper takes its share of the sprite.
    auto* never = new CMapEditorOverlayWrapper();
    never->AddRef();
    CMapEditorOverlayWrapper* first = NewWrapper();
    CMapEditorOverlayWrapper* second = NewWrapper();
    ASSERT_NE(CMapEditorOverlayWrapper::SharedSprite(), nullptr);
    // A wrapper never created holds no reference and gives none back.
    never->Release();
    ASSERT_NE(CMapEditorOverlayWrapper::SharedSprite(), nullptr);
    first->Release();
    EXPECT_NE(CMapEditorOverlayWrapper::SharedSprite(), nullptr);
    // The last created wrapper takes the sprite with it.
    second->Release();
    EXPECT_EQ(CMapEditorOverlayWrapper::SharedSprite(), nullptr);
    // Without a target the wrapper still walks and draws.
    CMapEditorOverlayWrapper* lonely = NewWrapper();
    // Also checks that PreRender, PostRender and Render cope with a missing target instead of
    // reaching through it.
    EXPECT_EQ(lonely->PreRender(scene.scene), gfx::kOk);
    lonely->PostRender(scene.scene);
    device->BeginScene();
    EXPECT_EQ(lonely->Render(scene.scene), gfx::kOk);
    device->EndScene();
    lonely->Release();
}

TEST_F(MapEditorSceneryTest, ADeviceResetFetchesTheIconsAgain) {
    CMapEditorOverlayWrapper* wrapper = NewWrapper();
    ASSERT_EQ(wrapper->SetPositionIcons(2, "Marker.png", nullptr), gfx::kOk);
    ASSERT_NE(wrapper->GetIconTexture(), nullptr);
    // Only the textures are dropped. The wrapper must keep the file names, because the restore
    // below is told nothing but the scene.
    wrapper->InvalidateDeviceObjects(scene.scene);
    EXPECT_EQ(wrapper->GetIconTexture(), nullptr);
    // Checked apart from the icon, as the markers hold textures of their own.
    EXPECT_EQ(wrapper->GetMarker(2).texture, nullptr);
    wrapper->RestoreDeviceObjects(scene.scene);
    EXPECT_NE(wrapper->GetIconTexture(), nullptr);
    EXPECT_NE(wrapper->GetMarker(2).texture, nullptr);
    // Markers have positions 0 to 8, so 9 marks an empty slot. The restore must leave such a slot
    // alone.
    EXPECT_EQ(wrapper->GetMarker(5).position, 9) << "never set";
    wrapper->Release();
}

// The grid is still created and the call succeeds; only the shared buffers are missing. Callers
// can't tell from the result, so the log and the zero count are the signs.
TEST_F(MapEditorSceneryTest, AGridBeyondSixteenBitIndicesIsRefusedAndDrawsNothing) {
    // Opened before the grids are made, since that is when the message is written.
    rendratest::DebugCapture log;
    // 301 x 301 vertices: more than 65,536.
    ASSERT_EQ(CreateMapEditorGrids(scene.scene, 1, 1, 300, table), gfx::kOk);
    EXPECT_EQ(CGrid::SharedVertexBuffer(), nullptr);
    EXPECT_EQ(CGrid::SharedIndexBuffer(), nullptr);
    EXPECT_EQ(table[0][0]->GetPolyCount(), 0);
    EXPECT_NE(log.Text().find("beyond 16-bit indices"), std::string::npos) << log.Text();
    device->BeginScene();
    device->ClearCalls();
    // Rendering without buffers must succeed and issue no draw call, so that one oversized map
    // doesn't stop the frame.
    EXPECT_EQ(table[0][0]->Render(scene.scene), gfx::kOk);
    device->EndScene();
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 0u);
    // 255 cells a side: exactly 65,536 vertices, the most the indices reach.
    ASSERT_EQ(CreateMapEditorGrids(scene.scene, 1, 1, 255, table), gfx::kOk);
    // 256 * 256 vertices have the indices 0 to 65,535, which just fills 16 bits. One more cell a
    // side would already be too many.
    EXPECT_EQ(CGrid::GetVertexCount(), 65536);
    EXPECT_NE(CGrid::SharedVertexBuffer(), nullptr);
    // 256 lines each way, 512 in all.
    EXPECT_EQ(table[0][0]->GetPolyCount(), 255 * 2 + 2);
}

} // namespace
