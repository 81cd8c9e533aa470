// The sector grid: shared buffers, index order, line modes and the sector table.
#include "Graphics/Grid.h"

#include "GraphicsTestSupport.h"

#include "Rendra/VertexRecords.h"
#include "Rendra/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { CGrid::SetLineMode(false, false); }
    void TearDown() override {
        ClearSectorGrids(table);
        CGrid::SetLineMode(false, false);
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene{device.Get()};
    SectorGridTable table;
};

TEST_F(GridTest, AFifteenTileSectorHas256VerticesAnd32LinesBorderFirst) {
    ASSERT_EQ(CreateSectorGrids(scene.scene, 1, 1, 15, 100, table), gfx::kOk);
    EXPECT_EQ(CGrid::GetVertexCount(), 256);
    EXPECT_EQ(CGrid::GetLineCount(), 32);
    gfx::IndexBuffer* indices = CGrid::SharedIndexBuffer();
    ASSERT_NE(indices, nullptr);
    ASSERT_EQ(indices->IndexCount(), 64u);
    // Border: (0,0)-(0,15), (0,15)-(15,15), (15,15)-(15,0), (15,0)-(0,0); then x = 1 and z = 1.
    const uint32_t expected[] = {0, 240, 240, 255, 255, 15, 15, 0, 1, 241};
    for (uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(indices->IndexAt(i), expected[i]) << i;
    }
    EXPECT_EQ(indices->IndexAt(4 * 2 + 14 * 2), 16u); // first line along X: (0,1)-(15,1)
    EXPECT_EQ(indices->IndexAt(4 * 2 + 14 * 2 + 1), 31u);

    void* bits = nullptr;
    gfx::VertexBuffer* vertices = CGrid::SharedVertexBuffer();
    ASSERT_EQ(vertices->Lock(0, 0, &bits, 0), gfx::kOk);
    auto* v = static_cast<LITCOLOREDVERTEX*>(bits);
    EXPECT_EQ(v[255].x, 1500.0f);
    EXPECT_EQ(v[255].z, 1500.0f);
    EXPECT_EQ(v[0].color, PackColor(gfx::Color(0.09f, 0.23f, 0.43f, 1))); // a corner: the colour itself
    EXPECT_EQ(v[1].color, PackColor(gfx::Color(0.09f * 0.67f, 0.23f * 0.67f, 0.43f * 0.67f, 1)));
    vertices->Unlock();
}

TEST_F(GridTest, LineModesDecideWhatIsDrawnAndAllLinesWins) {
    ASSERT_EQ(CreateSectorGrids(scene.scene, 1, 1, 15, 100, table), gfx::kOk);
    CGrid* grid = table[0][0];
    struct Case {
        bool all, border;
        int lines;
    } cases[] = {{false, false, 0}, {false, true, 4}, {true, false, 32}, {true, true, 32}};
    for (const Case& c : cases) {
        CGrid::SetLineMode(c.all, c.border);
        EXPECT_EQ(grid->GetPolyCount(), c.lines);
        device->BeginScene();
        device->ClearCalls();
        scene->Render();
        device->EndScene();
        size_t drawn = device->CountCalls(gfx::CallKind::DrawIndexedPrimitive);
        EXPECT_EQ(drawn, c.lines > 0 ? 1u : 0u);
        if (drawn == 1) {
            EXPECT_EQ(graphicstest::LastCall(*device, gfx::CallKind::DrawIndexedPrimitive),
                      "DrawIndexedPrimitive(LineList, " + std::to_string(c.lines) + ", 16)");
        }
    }
    scene->SetRenderFlags(scene->GetRenderFlags() | kSceneFlagHideGrids);
    device->ClearCalls();
    scene->Render();
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 0u);
}

// The first grid the walk reaches draws every grid it reaches, each under its own world matrix; the
// others then draw nothing that frame, a hidden one is left out, and the next frame draws again.
TEST_F(GridTest, TheFirstGridOfAFrameDrawsEveryGridTheWalkReaches) {
    ASSERT_EQ(CreateSectorGrids(scene.scene, 2, 2, 15, 100, table), gfx::kOk);
    CGrid::SetLineMode(false, true);
    table[1][0]->SetHidden(true);
    // The camera above the four sectors, all in view.
    ICamera* camera = scene->GetCamera();
    camera->SetViewport({0, 0, 640, 480, 1.0f, 20000.0f});
    camera->SetFreeView(true);
    camera->SetEyeAndDirection({1500, 6000, 1499}, {0, -6000, 1});
    camera->Update(0);
    for (int frame = 0; frame < 2; ++frame) {
        device->BeginScene();
        device->ClearCalls();
        scene->Render();
        device->EndScene();
        // Each draw under its sector's place: (x, z) of the world matrix at the time.
        std::vector<std::pair<float, float>> places;
        gfx::Matrix world = gfx::Matrix::Identity();
        for (const gfx::DeviceCall& call : device->Calls()) {
            if (call.kind == gfx::CallKind::SetTransform &&
                call.a == static_cast<uint32_t>(gfx::TransformState::World)) {
                world = call.matrix;
            } else if (call.kind == gfx::CallKind::DrawIndexedPrimitive) {
                places.emplace_back(world(3, 0), world(3, 2));
            }
        }
        const std::vector<std::pair<float, float>> expected = {{0, 0}, {0, 1500}, {1500, 1500}};
        EXPECT_EQ(places, expected) << frame;
    }
    // Within one frame a grid reached again draws nothing more.
    device->ClearCalls();
    table[1][1]->Render(scene.scene);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 0u);
}

TEST_F(GridTest, SectorGridsAreNamedPlacedAndShareBuffersUntilTheLastGoes) {
    ASSERT_EQ(CreateSectorGrids(scene.scene, 3, 2, 15, 100, table), gfx::kOk);
    ASSERT_EQ(table.size(), 3u);
    ASSERT_EQ(table[2].size(), 2u);
    EXPECT_STREQ(table[2][1]->GetName(), "Grid_2_1");
    gfx::Matrix place;
    table[2][1]->GetLocalTransform(&place);
    EXPECT_EQ(place(3, 0), 3000.0f);
    EXPECT_EQ(place(3, 2), 1500.0f);
    EXPECT_NE(scene->GetRoot()->FindChild("Grid_0_1"), nullptr);
    gfx::VertexBuffer* shared = CGrid::SharedVertexBuffer();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(CGrid::SharedBufferHolders(), 6);

    // Removing all but one keeps the buffers; the last one frees them.
    SectorGridTable last(1, std::vector<CGrid*>{table[1][1]});
    table[1][1] = nullptr;
    ClearSectorGrids(table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(CGrid::SharedVertexBuffer(), shared);
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 1);
    ClearSectorGrids(last);
    EXPECT_EQ(CGrid::SharedVertexBuffer(), nullptr);
    EXPECT_EQ(CGrid::SharedIndexBuffer(), nullptr);
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
}

TEST_F(GridTest, ADeviceLossFreesTheBuffersAndTheResetRebuildsThem) {
    ASSERT_EQ(CreateSectorGrids(scene.scene, 2, 2, 15, 100, table), gfx::kOk);
    CGrid::SetLineMode(true, false);
    scene->InvalidateDeviceObjects();
    EXPECT_EQ(CGrid::SharedVertexBuffer(), nullptr);
    EXPECT_EQ(CGrid::SharedIndexBuffer(), nullptr);
    scene->RestoreDeviceObjects();
    ASSERT_NE(CGrid::SharedVertexBuffer(), nullptr);
    EXPECT_EQ(CGrid::SharedBufferHolders(), 4);
    device->BeginScene();
    device->ClearCalls();
    for (auto& column : table) {
        for (CGrid* grid : column) {
            grid->Render(scene.scene);
        }
    }
    device->EndScene();
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 4u);
}

// A vertex buffer the device refuses does not keep the index buffer from being made; the grid
// reports the refusal, and the next grid's restore makes the missing buffer.
TEST_F(GridTest, ARefusedVertexBufferStillLeavesTheIndexBufferMadeAndIsTriedAgain) {
    auto* grid = new CGrid();
    grid->AddRef();
    grid->SetGeometry(15, 15, 100, 100, 0.09f, 0.23f, 0.43f, 1.0f);
    device->FailNext(gfx::CallKind::CreateVertexBuffer, gfx::kOutOfVideoMemory);
    EXPECT_EQ(grid->RestoreDeviceObjects(scene.scene), gfx::kOutOfVideoMemory);
    EXPECT_EQ(CGrid::SharedVertexBuffer(), nullptr);
    EXPECT_NE(CGrid::SharedIndexBuffer(), nullptr);
    auto* second = new CGrid();
    second->AddRef();
    EXPECT_EQ(second->RestoreDeviceObjects(scene.scene), gfx::kOk);
    EXPECT_NE(CGrid::SharedVertexBuffer(), nullptr);
    second->Release();
    grid->Release();
    EXPECT_EQ(CGrid::SharedVertexBuffer(), nullptr);
    EXPECT_EQ(CGrid::SharedIndexBuffer(), nullptr);
}

} // namespace
