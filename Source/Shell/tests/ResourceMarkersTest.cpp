// The resources' glows on the galaxy map, built from the content's own models: each game frame sizes
// every resource's star-burst for the camera's zoom and keeps it pulsing; closer in, it is smaller.
#include "MapViewTestSupport.h"

#include "Galaxy/Resource.h"
#include "Graphics/ResourceGraphic.h"
#include "Rendra/BillboardQuad.h"
#include "Rendra/Camera.h"
#include "Shell/GameScreenLink.h"

#include <algorithm>
#include <string>

namespace {

// Places resources straight into the galaxy's table, builds the map, and measures the glow quads
// that result. AddResource must run before BuildMap, and GlowWidth finds the graphic through the
// resource it belongs to. The test then steps the camera inward, runs a frame at each distance and
// compares both widths with a formula of the zoom fraction. The fixture owns the resources and
// deletes them in TearDown.
class ResourceMarkersTest : public mapviewtest::MapViewTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(content.Install());
        MapViewTest::SetUp();
    }
    void TearDown() override {
        // The view is emptied while the resources still exist; the content, installed first, is
        // removed last.
        view->ClearMapView();
        for (int32_t i = 0; i < galaxy->resourceCount; ++i) {
            delete galaxy->resources[static_cast<size_t>(i)];
            galaxy->resources[static_cast<size_t>(i)] = nullptr;
        }
        galaxy->resourceCount = 0;
        MapViewTest::TearDown();
        content.Remove();
    }

    // A resource on an explored tile of the map.
    classResource* AddResource(int32_t id, int32_t column, int32_t row) {
        auto* resource = new classResource;
        resource->SetId(id);
        resource->SetUniqueKey("Resource" + std::to_string(id));
        resource->SetSectorMapper(mapper);
        resource->SetPosition(TileCentre(column, row));
        resource->UpdateSector();
        resource->SetActive(1);
        mapper->GetSensorGrid().SetCell(column, row, 0, 1);
        galaxy->resources[static_cast<size_t>(id)] = resource;
        // The count is the highest id plus one, not the number added: id 3 alone gives 4.
        // TearDown's delete accepts the null slots in between.
        galaxy->resourceCount = std::max(galaxy->resourceCount, id + 1);
        return resource;
    }

    // The glow's width on the map, -1 without a resource graphic or a glow.
    float GlowWidth(classResource* resource) {
        ISceneNode* graphic = Find(resource);
        void* found = nullptr;
        if (graphic == nullptr || !graphic->QueryInterface(IID_IResourceGraphic, &found) || found == nullptr) {
            return -1.0f;
        }
        // The void pointer goes back through ISceneNode before the downcast, so the address is
        // adjusted correctly. The reference gained by the query is released below.
        auto* marker = static_cast<CResourceGraphic*>(static_cast<ISceneNode*>(found));
        float width = -1.0f;
        void* quad = nullptr;
        if (marker->GetGlow() != nullptr && marker->GetGlow()->QueryInterface(IID_IBillboardQuad, &quad)) {
            float size[2] = {0.0f, 0.0f};
            float depth = 0.0f;
            static_cast<IBillboardQuad*>(quad)->GetSize(size, &depth);
            static_cast<IBillboardQuad*>(quad)->Release();
            width = size[0];
        }
        marker->Release();
        return width;
    }

    mapviewtest::ContentResources content;
};

TEST_F(ResourceMarkersTest, EachGameFrameSizesEveryResourceGlowForTheCameraZoom) {
    classResource* near = AddResource(0, 5, 5);
    classResource* far = AddResource(1, 40, 40);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ICamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    float before = 0.0f;
    for (const float distance : {camera->GetMaxDistance(), 4000.0f, camera->GetMinDistance()}) {
        camera->SetDistance(distance, true);
        view->Update(0.02f);
        UpdateGameScreenFrame(0.02f);
        // Read after the frame has run. A fraction of 0 gives 257.6, 0.5 gives 137.6 and 1 gives
        // 17.6, wherever the resource lies.
        const float expected = 100.0f * (2.576f - 2.4f * camera->GetZoomFraction());
        EXPECT_NEAR(GlowWidth(near), expected, 0.01f) << "camera at " << distance;
        EXPECT_NEAR(GlowWidth(far), expected, 0.01f) << "camera at " << distance;
        // The first distance has no earlier width to compare with; before is still 0 there.
        if (distance != camera->GetMaxDistance()) {
            EXPECT_LT(GlowWidth(near), before) << "closer in, the glow is smaller";
        }
        before = GlowWidth(near);
    }
}

} // namespace
