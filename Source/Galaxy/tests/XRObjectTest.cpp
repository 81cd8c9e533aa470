// The map object base: notices, distances and directions, rotation, camera and fog tests, the
// current player's sensor footprint and the saved image.
#include "Galaxy/XRObject.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

TEST_F(MapTest, DistancesByMetric) {
    XRObject object;
    object.SetSectorMapper(mapper);
    struct Case {
        int32_t metric;
        int32_t distance;
    };
    // The offset is 3 across and 4 down, so Manhattan gives 3 + 4 = 7, Euclidean gives sqrt(9 +
    // 16) = 5 and Chebyshev gives max(3, 4) = 4. Metric 9, passed as a bare number, gives the
    // Chebyshev result instead of an error.
    for (const Case& c :
         {Case{kMetricManhattan, 7}, Case{kMetricEuclidean, 5}, Case{kMetricChebyshev, 4}, Case{9, 4}}) {
        EXPECT_EQ(object.GetTileDistance(0, 0, 3, 4, c.metric), c.distance) << c.metric;
        EXPECT_EQ(object.GetTileDistance(3, 4, 0, 0, c.metric), c.distance) << c.metric;
    }
    object.MoveToTile(0, 0);
    XRObject other;
    other.SetSectorMapper(mapper);
    other.MoveToTile(3, 4);
    // A null target answers -1, which callers can tell apart from the 0 of an object measured
    // against itself.
    EXPECT_EQ(object.GetDistanceTo(nullptr, kMetricManhattan), -1);
    EXPECT_EQ(object.GetDistanceTo(&object, kMetricManhattan), 0);
    EXPECT_EQ(object.GetDistanceTo(&other, kMetricManhattan), 7);
    EXPECT_EQ(object.GetTileDistanceToPoint(other.GetPosition(), kMetricEuclidean), 5);
    // Measured in map units, not tiles: from the centre of tile (0, 0) at (50, 50) it is 300
    // across plus 400 along y, so 700.
    EXPECT_FLOAT_EQ(object.GetDistanceToPoint(Vec3{350.0f, 450.0f, 0.0f}, kMetricManhattan), 700.0f);
}

TEST(XRObject, DirectionCodes) {
    struct Case {
        int32_t bx, by, code;
    };
    // Code 0 points towards smaller y, and the codes then go round in eighths through smaller x
    // (2), larger y (4) and larger x (6), with the diagonals odd. Code 8 means both tiles are the
    // same, so there is no direction.
    const Case cases[] = {{5, 5, 8}, {5, 4, 0}, {5, 6, 4}, {4, 5, 2}, {4, 4, 1},
                          {4, 6, 3}, {6, 5, 6}, {6, 4, 7}, {6, 6, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(XRObject::DirectionBetween(5, 5, c.bx, c.by), c.code) << c.bx << "," << c.by;
    }
}

TEST(XRObject, FacingsTurnIntoYawAndOtherValuesKeepTheRotation) {
    XRObject object;
    object.SetFacing(4);
    EXPECT_FLOAT_EQ(object.GetRotation().y, 0.0f);
    // Facing 4 is yaw zero and each step is an eighth of a turn, so facing 2 lies two steps below
    // it and wraps round to 270 degrees.
    object.SetFacing(2);
    EXPECT_FLOAT_EQ(object.GetRotation().y, 3.14159265f * 1.5f);
    // 8 is no compass direction: the facing is stored, but the yaw stays at the value facing 2
    // gave it.
    object.SetFacing(8);
    EXPECT_FLOAT_EQ(object.GetRotation().y, 3.14159265f * 1.5f);
    EXPECT_EQ(object.GetFacing(), 8);
}

TEST_F(MapTest, CameraMarginIsFiftyUnits) {
    mapper->SetViewRect(1000, 2000, 2000, 1000);
    XRObject object;
    object.SetSectorMapper(mapper);
    struct Case {
        float x, y;
        int32_t inCamera;
    };
    // The view spans 1000 to 2000 on both axes. Points 40 units outside an edge still count as in
    // camera, points 60 units outside do not.
    for (const Case& c :
         {Case{960.0f, 1500.0f, 1}, Case{940.0f, 1500.0f, 0}, Case{1500.0f, 2040.0f, 1}, Case{1500.0f, 2060.0f, 0}}) {
        object.SetPosition(Vec3{c.x, c.y, 0.0f});
        EXPECT_EQ(object.UpdateInCamera(1), c.inCamera) << c.x << "," << c.y;
    }
    object.SetActive(0);
    EXPECT_EQ(object.UpdateInCamera(1), 0);
}

TEST_F(MapTest, OwnObjectsAreNeverHiddenAndOthersOnlyOnUnexploredTiles) {
    XRObject object;
    object.SetSectorMapper(mapper);
    object.MoveToTile(8, 8);
    object.SetOwner(0);
    EXPECT_EQ(object.IsHidden(0), 0);
    object.SetOwner(4);
    EXPECT_EQ(object.IsHidden(0), 1);
    EXPECT_EQ(object.IsHiddenByFog(), 1);
    // A source one tile away with radius 1 just reaches (8, 8), which is enough to reveal the
    // foreign object there, while (30, 30) stays hidden.
    mapper->GetSensorGrid().AddSensorSource(8, 9, 1.0f);
    EXPECT_EQ(object.IsHidden(0), 0);
    EXPECT_EQ(object.IsPointHidden(TileCentre(30, 30), 0), 1);
}

TEST_F(MapTest, ActivationNoticesDependOnTheKindAndWhatIsSeen) {
    hooks.calls.clear();
    classStar* star = AddStar(0, 4, 4);
    mapper->SetViewRect(0, 4500, 4500, 0);
    mapper->GetSensorGrid().AddSensorSource(4, 4, 2.0f);
    // Drops whatever the set-up recorded, so that the codes below come from the four setters
    // alone.
    hooks.calls.clear();
    star->SetActive(1);
    star->SetActive(0);
    star->SetSelected(1);
    star->SetDestroyed(1);
    std::vector<int32_t> codes;
    for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
        codes.push_back(call.code);
    }
    // Four setters give five notices: destroying a selected star first deselects it and then hides
    // it, so the order matters here.
    EXPECT_EQ(codes, (std::vector<int32_t>{kNoticeShow, kNoticeHide, kNoticeSelected, kNoticeDeselected, kNoticeHide}));
    EXPECT_FALSE(star->IsSelected());
}

TEST_F(MapTest, SensorStampFollowsTheCurrentPlayersObjects) {
    classStar* star = AddStar(0, 10, 10);
    star->SetOwner(0);
    hooks.calls.clear();
    EXPECT_EQ(star->UpdateSensorStamp(0), 0);
    EXPECT_TRUE(mapper->GetSensorGrid().IsInSensorRange(15, 10));
    EXPECT_EQ(star->GetStampTileX(), 10);
    ASSERT_EQ(hooks.CallsNamed("RefreshMapTiles").size(), 1u);
    // The stamp reaches five tiles each way from (10, 10), edges included, so the redrawn area
    // runs from 5 to 15 on both axes.
    EXPECT_EQ(hooks.CallsNamed("RefreshMapTiles")[0].text, "5,5,15,15");

    star->MoveToTile(12, 10);
    star->UpdateSensorStamp(0);
    EXPECT_EQ(mapper->GetSensorGrid().GetSources().size(), 1u);
    // A move redraws the old and new footprints as one rectangle: x 5 to 15 joined with 7 to 17
    // gives 5 to 17. The single source above shows that the old stamp was replaced, not added to.
    EXPECT_EQ(hooks.CallsNamed("RefreshMapTiles")[1].text, "5,5,17,15");
    // Passing 1 takes the stamp away, so the star's own tile drops out of sensor range.
    star->UpdateSensorStamp(1);
    EXPECT_FALSE(mapper->GetSensorGrid().IsInSensorRange(12, 10));

    classStar* foreign = AddStar(1, 30, 30);
    foreign->SetOwner(2);
    // Another player's star returns 0 as well but adds no source; only the ownerless star (-1)
    // returns -1.
    EXPECT_EQ(foreign->UpdateSensorStamp(0), 0);
    EXPECT_TRUE(mapper->GetSensorGrid().GetSources().empty());
    foreign->SetOwner(-1);
    EXPECT_EQ(foreign->UpdateSensorStamp(0), -1);
}

TEST_F(MapTest, SavedImageRestoresTheBaseAndWritesTheSameBytesAgain) {
    XRObject original;
    original.SetName("Tavros Gate");
    original.SetUniqueKey("Object17");
    original.SetId(17);
    original.SetOwner(5);
    original.SetPosition(Vec3{1234.5f, 678.25f, 0.0f});
    original.SetFacing(6);
    original.SetSensorRange(7);
    original.SetExploredBy(0, 1);
    original.SetExploredBy(35, 3);
    original.SetSelected(1);
    original.SetCycleMark(true);

    MemBuffer first(&GetMemPool(MemPool::UIGame));
    const uint32_t length = original.Save(first);
    EXPECT_EQ(length + 4, first.GetPosition());
    // The name takes a four-byte length and its 11 characters; with the fixed-size parts that
    // makes 251 bytes. Save's result leaves out the four-byte prefix in front of the image, hence
    // the + 4 above and in the pointer given to Load.
    EXPECT_EQ(length, 4u + 11u + 7u * 4u + 48u + 16u + 144u);

    XRObject loaded;
    uint32_t consumed = 0;
    EXPECT_TRUE(loaded.Load(first.GetDataPointer() + 4, length, consumed, 72));
    EXPECT_EQ(consumed, length);
    EXPECT_EQ(loaded.GetName(), "Tavros Gate");
    // The unique key is not part of the image, so a loaded object has none until it is set again.
    EXPECT_EQ(loaded.GetUniqueKey(), "");
    EXPECT_EQ(loaded.GetId(), 17);
    EXPECT_EQ(loaded.GetOwner(), 5);
    EXPECT_EQ(loaded.GetKind(), kKindPlain);
    EXPECT_TRUE(loaded.IsSelected());
    EXPECT_TRUE(loaded.HasCycleMark());
    EXPECT_EQ(loaded.GetPosition().x, 1234.5f);
    EXPECT_EQ(loaded.GetFacing(), 6);
    EXPECT_EQ(loaded.GetRotation().y, original.GetRotation().y);
    EXPECT_EQ(loaded.GetSensorRange(), 7);
    EXPECT_EQ(loaded.GetExploredBy(35), 3);

    MemBuffer second(&GetMemPool(MemPool::UIGame));
    loaded.Save(second);
    // Comparing whole images also covers saved fields that have no check of their own above.
    EXPECT_EQ(ImageBytes(first), ImageBytes(second));
}

TEST(XRObject, ATruncatedImageReadsZerosPastItsEnd) {
    XRObject original;
    original.SetName("Short");
    original.SetOwner(2);
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    original.Save(buffer);
    XRObject loaded;
    uint32_t consumed = 0;
    // Cuts the image after the name (4 + 5 bytes) and two four-byte fields, 17 bytes in all. The
    // owner lies within them; the kind lies past the end and reads as zero, and consumed stops at
    // the cut.
    loaded.Load(buffer.GetDataPointer() + 4, 4 + 5 + 8, consumed, 72);
    EXPECT_EQ(loaded.GetName(), "Short");
    EXPECT_EQ(loaded.GetOwner(), 2);
    EXPECT_EQ(loaded.GetKind(), 0);
    EXPECT_EQ(consumed, 17u);
}

TEST_F(MapTest, APositionFarBeyondAnyMapIsRefusedAndLeftAsItWas) {
    XRObject original;
    original.SetPosition(Vec3{1234.5f, 678.25f, 0.0f});
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    const uint32_t length = original.Save(buffer);
    std::vector<uint8_t> image = ImageBytes(buffer);
    const float x = 1234.5f;
    // Finds the saved x by its byte pattern, so the test does not depend on the field's offset in
    // the image.
    const auto found = std::search(image.begin(), image.end(), reinterpret_cast<const uint8_t*>(&x),
                                   reinterpret_cast<const uint8_t*>(&x) + 4);
    ASSERT_NE(found, image.end());
    const size_t positionAt = static_cast<size_t>(found - image.begin());
    // The two finite values are too large for a 32-bit integer, and NaN makes every ordered
    // comparison false, so a plain "too big" test would let it through.
    for (float far :
         {1.0e30f, -3.0e9f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(far);
        std::memcpy(image.data() + positionAt, &far, 4);
        XRObject loaded;
        loaded.SetSectorMapper(mapper);
        loaded.SetPosition(Vec3{150.0f, 250.0f, 0.0f});
        uint32_t consumed = 0;
        EXPECT_FALSE(loaded.Load(image.data() + 4, length, consumed, 72));
        // Even a refused image is consumed in full, so a caller reading several objects in a row
        // still finds the start of the next one.
        EXPECT_EQ(consumed, length);
        EXPECT_EQ(loaded.GetPosition().x, 150.0f);
        EXPECT_EQ(loaded.GetTileX(), 1);
        EXPECT_TRUE(log.Contains("is no place on a map"));
    }
}
