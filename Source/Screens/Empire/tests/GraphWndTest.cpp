// The line-graph control on the off-screen device: its tiles, its refusal of data sets outside
// 0-9, the ranges it stores and the pixels a known line lands on.
#include "Foundation/StringTable.h"

#include "ContentTestSupport.h"

#include "Screens/Empire/GraphWnd.h"

#include "Window/EditFieldWin.h"

#include <memory>

namespace {

class GraphWndTest : public ContentScreenFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(1024, 768)); }
    void TearDown() override {
        if (graph) {
            GetDesktopWindow()->RemoveChild(graph.get());
            graph.reset();
        }
        ContentScreenFixture::TearDown();
    }
    void Make(int16_t width, int16_t height) {
        graph = std::make_unique<CGraphWnd>(GetDesktopWindow());
        graph->SetPosition(10, 20);
        graph->SetSize(width, height);
        graph->Show();
        graph->Create();
    }
    // Whether any pixel of the row is lit (not black).
    bool RowLit(int32_t y) {
        for (int32_t x = 0; x < graph->GetWidth(); ++x) {
            if ((graph->ReadPixel(x, y) & 0x00FFFFFFu) != 0) {
                return true;
            }
        }
        return false;
    }
    std::unique_ptr<CGraphWnd> graph;
};

TEST_F(GraphWndTest, AControl300By200GetsTwo256TilesCoveringItsRectangle) {
    Make(300, 200);
    ASSERT_EQ(graph->GetTiles().size(), 2u);
    EXPECT_EQ(graph->GetTileColumns(), 2);
    EXPECT_EQ(graph->GetTileRows(), 1);
    EXPECT_EQ(graph->GetTileWidth(), 256u);
    EXPECT_EQ(graph->GetTileHeight(), 256u);
    const auto& left = graph->GetTiles()[0];
    const auto& right = graph->GetTiles()[1];
    EXPECT_EQ(left.rect, (WindowRect{0, 0, 256, 200}));
    EXPECT_EQ(right.rect, (WindowRect{256, 0, 300, 200}));
    EXPECT_FLOAT_EQ(left.u, 1.0f);
    EXPECT_FLOAT_EQ(right.u, 44.0f / 256.0f);
    EXPECT_FLOAT_EQ(left.v, 200.0f / 256.0f);
    EXPECT_FLOAT_EQ(right.v, 200.0f / 256.0f);
    // A small control takes the next power of two.
    Make(100, 30);
    EXPECT_EQ(graph->GetTileWidth(), 128u);
    EXPECT_EQ(graph->GetTileHeight(), 32u);
    EXPECT_EQ(graph->GetTiles().size(), 1u);
}

TEST_F(GraphWndTest, DataSetsOutsideZeroToNineAreRefusedAndRangesStoreOneForAZeroMaximum) {
    Make(120, 80);
    EXPECT_EQ(graph->AddLine(10, 0xFFFF0000u, {{0, 1}, {1, 2}}), -1);
    EXPECT_EQ(graph->AddLine(-1, 0xFFFF0000u, {{0, 1}, {1, 2}}), -1);
    graph->ClearDataSet(10);
    graph->SetDataSetRanges(10, 0, 5, 0, 5);
    graph->DrawDataSet(10);
    EXPECT_EQ(graph->GetDataSet(10), nullptr);
    EXPECT_EQ(graph->AddLine(9, 0xFFFF0000u, {{0, 1}, {1, 2}}), 0);
    EXPECT_EQ(graph->AddLine(9, 0xFF00FF00u, {{0, 1}}), 1);
    graph->SetDataSetRanges(9, 3, 0, 4, 0);
    graph->AddLine(9, 0xFF0000FFu, {{0, 1}, {1, 2}});
    const auto& lines = *graph->GetDataSet(9);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].xMin, 3u);
    EXPECT_EQ(lines[0].xMax, 1u);
    EXPECT_EQ(lines[0].yMin, 4u);
    EXPECT_EQ(lines[0].yMax, 1u);
    // A line added after the ranges keeps zero ranges.
    EXPECT_EQ(lines[2].xMax, 0u);
    graph->ClearDataSet(9);
    EXPECT_TRUE(graph->GetDataSet(9)->empty());
}

TEST_F(GraphWndTest, AHorizontalLineLandsOnTheRowItsValueGivesAndAOnePointLineDrawsNothing) {
    Make(300, 200);
    // Y = h - h (y - ymin) / span + 1 with h = 198: the middle value lands on row 100, the
    // lowest on the last row (199) and the highest on row 1.
    const struct {
        uint32_t y;
        int32_t row;
    } cases[] = {{50, 100}, {0, 199}, {100, 1}};
    for (const auto& c : cases) {
        graph->ClearDataSet(0);
        graph->AddLine(0, 0xFFFFFFFFu, {{0, c.y}, {10, c.y}});
        // A single point is no line; it must not join the line before it.
        graph->AddLine(0, 0xFFFF0000u, {{5, 20}});
        graph->SetDataSetRanges(0, 0, 10, 0, 100);
        graph->DrawDataSet(0);
        EXPECT_TRUE(RowLit(c.row)) << c.y;
        EXPECT_FALSE(RowLit(c.row == 100 ? 60 : 100)) << c.y;
        // The line crosses both tiles.
        EXPECT_NE(graph->ReadPixel(10, c.row) & 0x00FFFFFFu, 0u) << c.y;
        EXPECT_NE(graph->ReadPixel(280, c.row) & 0x00FFFFFFu, 0u) << c.y;
    }
    // Only one-point lines: nothing at all is drawn.
    graph->ClearDataSet(0);
    graph->AddLine(0, 0xFFFFFFFFu, {{5, 50}});
    graph->SetDataSetRanges(0, 0, 10, 0, 100);
    graph->DrawDataSet(0);
    for (int32_t y = 0; y < 200; y += 3) {
        EXPECT_FALSE(RowLit(y)) << y;
    }
}

TEST_F(GraphWndTest, ADrawnGraphShowsOnScreen) {
    Make(300, 200);
    graph->AddLine(0, 0xFF48C6FFu, {{0, 0}, {5, 80}, {10, 40}});
    graph->AddLine(0, 0xFFE5534Bu, {{0, 60}, {5, 20}, {10, 90}});
    graph->SetDataSetRanges(0, 0, 10, 0, 100);
    graph->DrawDataSet(0);
    ASSERT_EQ(graph->IsHiddenInTree(), 0);
    WriteShot(*graph, "GraphWnd.png");
}

} // namespace
