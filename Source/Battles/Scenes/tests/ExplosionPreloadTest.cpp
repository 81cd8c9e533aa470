// The explosion preload list on a null device with the real resource manager and the game's own
// explosion strips: each path loaded once at the image's size, surfaces released on device loss
// and loaded again on reset, everything freed at shutdown; an unreadable name is skipped.
#include "Battles/Scenes/ExplosionPreload.h"
#include "Platform/Gfx/Surface.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
class ExplosionPreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = rendratest::MakeNullDevice();
        manager = GetGlobalResourceManager();
        scene = std::make_unique<rendratest::SceneHolder>(device.Get());
    }
    void TearDown() override {
        FreePreloadedSurfaces();
        scene.reset();
        if (manager != nullptr) {
            manager->Release();
        }
        DestroyGlobalResourceManager();
    }
    static std::string Strip(int32_t number) {
        char name[32];
        std::snprintf(name, sizeof name, "/Gfx/explosions/Exp_%02d.png", number);
        return std::string(HALVANE_CONTENT_DIR) + name;
    }

    gfx::Ref<gfx::NullDevice> device;
    CResourceManager* manager = nullptr;
    std::unique_ptr<rendratest::SceneHolder> scene;
};
} // namespace

TEST_F(ExplosionPreloadTest, EachImageIsLoadedOnceAndFollowsTheDevice) {
    ASSERT_NE(scene->scene->GetResourceManager(), nullptr);
    PreloadExplosionSurface(Strip(1).c_str(), scene->scene);
    PreloadExplosionSurface(Strip(2).c_str(), scene->scene);
    PreloadExplosionSurface(Strip(1).c_str(), scene->scene);
    PreloadExplosionSurface((std::string(HALVANE_CONTENT_DIR) + "/Gfx/explosions/none.png").c_str(), scene->scene);
    PreloadExplosionSurface(nullptr, scene->scene);
    ASSERT_EQ(PreloadedSurfaceCount(), 2u) << "a path once; an unreadable name not at all";
    EXPECT_EQ(PreloadedSurfacePath(0), Strip(1));
    for (size_t i = 0; i < PreloadedSurfaceCount(); ++i) {
        ASSERT_NE(PreloadedSurface(i), nullptr);
    }

    ReleasePreloadedSurfaces();
    EXPECT_EQ(PreloadedSurfaceCount(), 2u) << "the paths stay";
    EXPECT_EQ(PreloadedSurface(0), nullptr);
    RestorePreloadedSurfaces(scene->scene);
    EXPECT_NE(PreloadedSurface(0), nullptr);
    EXPECT_NE(PreloadedSurface(1), nullptr);

    FreePreloadedSurfaces();
    EXPECT_EQ(PreloadedSurfaceCount(), 0u);
}
