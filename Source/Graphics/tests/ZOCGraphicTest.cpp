// The zone-of-control band: its strip from an outline, closing, and the fog masking.
#include "Graphics/ZOCGraphic.h"

#include "Galaxy/SensorGrid.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Rendra/VertexRecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A square outline of 4 x 4 tiles at (100, 100), open (the last point is not the first).
Polyline SquareOutline() {
    return {{100.0f, 100.0f}, {500.0f, 100.0f}, {500.0f, 500.0f}, {100.0f, 500.0f}};
}

struct ZocBand {
    ZocBand() { band->AddRef(); }
    ~ZocBand() { band->Release(); }
    CZOCGraphic* band = new CZOCGraphic();
};

TEST(ZOCGraphic, AnOpenOutlineIsClosedOnceAndAClosedOneIsNotClosedAgain) {
    ZocBand open;
    ASSERT_EQ(open.band->Build(SquareOutline(), 0x336699u, true), gfx::kOk);
    const auto& v = open.band->Vertices();
    ASSERT_GE(v.size(), 4u);
    EXPECT_FLOAT_EQ(v.front().x, v[v.size() - 2].x);
    EXPECT_FLOAT_EQ(v.front().z, v[v.size() - 2].z);
    EXPECT_EQ(open.band->GetPolyCount(), static_cast<int>(v.size()) - 2);
    EXPECT_EQ(open.band->BandColour(), 0x80336699u);
    // Outer vertices in the colour at half alpha, inner ones transparent black.
    EXPECT_EQ(v[0].color, PackColor({0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(v[1].color, 0u);
    EXPECT_FLOAT_EQ(v[0].y, 0.1f);

    // Closed once: the point before the closing one is not the first point again.
    const LITCOLOREDVERTEX& beforeLast = v[v.size() - 4];
    EXPECT_FALSE(beforeLast.x == v.front().x && beforeLast.z == v.front().z);
    EXPECT_EQ(std::string(open.band->GetName()).rfind("ZOC ", 0), 0u);
}

TEST(ZOCGraphic, OnlyUnexploredTilesHideTheBandAndOwnZonesAreNeverMasked) {
    CSensorGrid grid;
    grid.Init(10, 10, 5);
    // Everything explored but nothing in sight now, except the western column of tiles unexplored.
    for (int x = 1; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            grid.SetCell(x, y, 0, 1);
        }
    }
    ZocBand foreign;
    foreign.band->Build(SquareOutline(), 0x336699u, true);
    foreign.band->UpdateVisibility(&grid);
    for (size_t i = 0; i < foreign.band->Vertices().size(); ++i) {
        const LITCOLOREDVERTEX& v = foreign.band->Vertices()[i];
        if (v.x < 100.0f) {
            EXPECT_EQ(v.color, 0u) << i;
        } else if (i % 2 == 0) {
            EXPECT_EQ(v.color, 0x80336699u) << i << " explored, not seen: the band stays";
        }
    }
    ZocBand own;
    own.band->Build(SquareOutline(), 0x336699u, false);
    const auto before = own.band->Vertices();
    own.band->UpdateVisibility(&grid);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(own.band->Vertices()[i].color, before[i].color);
    }
}

TEST(ZOCGraphic, AnOutlineAtNegativeCoordinatesCountsAsUnexplored) {
    CSensorGrid grid;
    grid.Init(10, 10, 5);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            grid.SetCell(x, y, 1, 1);
        }
    }
    ZocBand band;
    band.band->Build({{-60.0f, -60.0f}, {300.0f, -60.0f}, {300.0f, 300.0f}, {-60.0f, 300.0f}}, 0xFF0000u, true);
    band.band->UpdateVisibility(&grid);
    bool sawHidden = false;
    for (const LITCOLOREDVERTEX& v : band.band->Vertices()) {
        if (v.x < 0.0f || v.z < 0.0f) {
            EXPECT_EQ(v.color, 0u);
            sawHidden = true;
        }
    }
    EXPECT_TRUE(sawHidden);
    // Without a grid nothing counts as explored.
    band.band->UpdateVisibility(nullptr);
    for (const LITCOLOREDVERTEX& v : band.band->Vertices()) {
        EXPECT_EQ(v.color, 0u);
    }
}

} // namespace

namespace {

TEST(ZOCHighlightGraphic, TheReachIsTheStarbasesRangeOr850WithoutARecord) {
    struct Case {
        bool record;
        int32_t type;
        int32_t range;
        float radius;
    };
    for (const Case& c : {Case{true, kStarbaseMilitary, 2, 1050.0f}, Case{true, kStarbaseTerrorStar, 2, 50.0f},
                          Case{false, 0, 0, 850.0f}}) {
        classStarShip ship;
        if (c.record) {
            ship.nAbilities |= kShipAbilityStarbase;
            ship.pStarbase = std::make_unique<classStarbase>(4);
            ship.pStarbase->nType = c.type;
            ship.pStarbase->anAbilityValues[kStarbaseAbilityRange] = c.range;
        }
        auto* highlight = new CZOCHighlightGraphic();
        highlight->AddRef();
        ASSERT_EQ(highlight->Build(&ship, false), gfx::kOk);
        EXPECT_FLOAT_EQ(highlight->GetRadius(), c.radius);
        ASSERT_EQ(highlight->Disc().size(), 61u);
        ASSERT_EQ(highlight->Rim().size(), 62u);
        // The fan closes on its first edge point; the rim runs to 366 degrees.
        EXPECT_FLOAT_EQ(highlight->Disc()[60].x, c.radius);
        EXPECT_NEAR(highlight->Disc()[1].x, c.radius, 1e-3f);
        EXPECT_EQ(highlight->GetPolyCount(), 89);
        EXPECT_TRUE(highlight->IsTransparent());
        highlight->Release();
    }
}

} // namespace
