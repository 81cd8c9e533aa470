// The shell's answers about the ship graphics' cache of parsed ship configurations: whether a file
// name is cached, and the saved game's table of them written and read back, also from a worker.
#include "Shell/ShellModelHooks.h"

#include "ShellTestSupport.h"

#include "Core/ModelServices.h"
#include "Galaxy/WorkerHookQueue.h"
#include "Graphics/ShipConfig.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/Texture.h"
#include "Rendra/ResourceManager.h"
#include "Window/TextureCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

TEST(ShellModelHooksTest, TheParsedConfigurationsGoIntoTheSavedGameAndComeBack) {
    ClearShipConfigCache();
    for (const char* path : {"Data/ShipCfg/DE_Scout.shipcfg", "C:\\Users\\me\\ships\\Mine_Scout.shipcfg"}) {
        ShipConfig* config = CacheShipConfig(path);
        config->SetHullModel("DE_Hull_Small.x");
        config->SetEntryCount(1);
        ShipConfigEntry entry;
        entry.model = "S0_LumenBeam.x";
        entry.component = "LumenBeam";
        entry.hardpoint = "W01";
        entry.scale = 1.5f;
        entry.animationType = 2;
        entry.animationSpeed = 0.25f;
        config->SetEntry(entry, 0);
    }
    ShellInterfaceHooks hooks;
    EXPECT_TRUE(hooks.IsShipConfigCached("DE_Scout.shipcfg"));
    EXPECT_TRUE(hooks.IsShipConfigCached("Mine_Scout.shipcfg"));
    EXPECT_TRUE(hooks.IsShipConfigCached("Data/ShipCfg/DE_Scout.shipcfg"));
    EXPECT_FALSE(hooks.IsShipConfigCached("Scout.shipcfg"));
    EXPECT_FALSE(hooks.IsShipConfigCached(""));

    std::vector<std::vector<uint8_t>> images;
    hooks.SaveParsedHardpoints(images);
    ASSERT_EQ(images.size(), 2u);
    ClearShipConfigCache();
    EXPECT_FALSE(hooks.IsShipConfigCached("DE_Scout.shipcfg"));
    std::vector<std::pair<const uint8_t*, uint32_t>> views;
    for (const std::vector<uint8_t>& image : images) {
        views.emplace_back(image.data(), static_cast<uint32_t>(image.size()));
    }
    hooks.LoadParsedHardpoints(views, 58);
    ASSERT_EQ(GetShipConfigCacheCount(), 2);
    const ShipConfig* config = FindCachedShipConfig("Data/ShipCfg/DE_Scout.shipcfg");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetHullModel(), "DE_Hull_Small.x");
    ASSERT_EQ(config->GetEntryCount(), 1);
    EXPECT_EQ(config->GetEntry(0)->hardpoint, "W01");
    EXPECT_EQ(config->GetEntry(0)->animationType, 2);
    EXPECT_FLOAT_EQ(config->GetEntry(0)->animationSpeed, 0.25f);

    // A damaged image is refused; what was read before stays.
    std::vector<uint8_t> damaged = images[0];
    damaged.resize(damaged.size() / 2);
    views = {{images[1].data(), static_cast<uint32_t>(images[1].size())},
             {damaged.data(), static_cast<uint32_t>(damaged.size())}};
    hooks.LoadParsedHardpoints(views, 58);
    EXPECT_EQ(GetShipConfigCacheCount(), 1);
    ClearShipConfigCache();
}

namespace {
// A configuration whose hull names its entry count ("H3" has three entries), so an image taken
// half-way through a change shows.
void FillConfig(ShipConfig& config, const std::string& path, int32_t count) {
    config.Clear();
    config.SetPath(path);
    config.SetHullModel("H" + std::to_string(count));
    config.SetEntryCount(count);
    for (int32_t i = 0; i < count; ++i) {
        ShipConfigEntry entry;
        entry.model = "S0_LumenBeam.x";
        entry.hardpoint = "W0" + std::to_string(i);
        entry.scale = 1.0f;
        config.SetEntry(entry, i);
    }
}

bool IsWholeImage(const std::vector<uint8_t>& image) {
    ShipConfig config;
    if (!config.Load(image.data(), static_cast<uint32_t>(image.size()), 58)) {
        return false;
    }
    return config.GetHullModel() == "H" + std::to_string(config.GetEntryCount());
}
} // namespace

TEST(ShellModelHooksTest, AWorkerSavesTheParsedConfigurationsWhileTheMainThreadChangesThem) {
    ClearShipConfigCache();
    ShellInterfaceHooks shell;
    ModelServices services;
    services.interfaceHooks = &shell;
    ScopedModelServices scope(services);
    const char* paths[] = {"Data/ShipCfg/S0_A.shipcfg", "Data/ShipCfg/S0_B.shipcfg", "Data/ShipCfg/S0_C.shipcfg"};

    std::atomic<bool> finished{false};
    std::atomic<int32_t> broken{0};
    std::atomic<int32_t> saves{0};
    std::thread worker([&] {
        // The worker's hooks, as a turn's pass has them: the save goes through its queue.
        CWorkerHookQueue queue;
        SetThreadHooks(ThreadHooks{&queue, &queue, &queue});
        for (int32_t i = 0; i < 400; ++i) {
            std::vector<std::vector<uint8_t>> images;
            InterfaceHooks().SaveParsedHardpoints(images);
            for (const std::vector<uint8_t>& image : images) {
                broken += IsWholeImage(image) ? 0 : 1;
            }
            ++saves;
        }
        EXPECT_EQ(queue.GetQueuedCount(), 0u) << "nothing of the save waits for the main thread";
        SetThreadHooks(ThreadHooks{});
        finished = true;
    });
    // Meanwhile the main thread loads ships, saves designs, forgets and reads back configurations.
    for (int32_t round = 0; !finished; ++round) {
        const char* path = paths[round % 3];
        switch (round % 4) {
        case 0:
        case 1: {
            auto lock = LockShipConfigCache();
            FillConfig(*CacheShipConfig(path), path, 1 + round % 7);
            break;
        }
        case 2:
            ForgetShipConfig(path);
            break;
        default: {
            {
                auto lock = LockShipConfigCache();
                FillConfig(*CacheShipConfig(path), path, 2);
            }
            std::vector<std::vector<uint8_t>> images;
            shell.SaveParsedHardpoints(images);
            std::vector<std::pair<const uint8_t*, uint32_t>> views;
            for (const std::vector<uint8_t>& bytes : images) {
                views.emplace_back(bytes.data(), static_cast<uint32_t>(bytes.size()));
            }
            shell.LoadParsedHardpoints(views, 58);
            EXPECT_TRUE(IsShipConfigCached(path));
            break;
        }
        }
    }
    worker.join();
    EXPECT_EQ(saves.load(), 400);
    EXPECT_EQ(broken.load(), 0) << "every image the worker took was a whole configuration";
    ClearShipConfigCache();
}

// A retired design's files leave the caches through the installed hooks: its parsed ship
// configuration (named by file, whatever folder it was read from) and nothing else.
TEST(ShellModelHooksTest, ARetiredDesignsConfigurationLeavesTheCacheByItsFileName) {
    ModelServices none;
    ScopedModelServices clean(none);
    InstallShellServices();
    ClearShipConfigCache();
    for (const char* path : {"Data/ShipCfg/DE_Scout.shipcfg", "C:\\Users\\me\\ships\\DE_Scout.shipcfg",
                             "Data/ShipCfg/DE_Scout.shipcfg.bak", "Data/ShipCfg/XDE_Scout.shipcfg"}) {
        CacheShipConfig(path);
    }
    IInterfaceHooks& hooks = InterfaceHooks();
    ASSERT_TRUE(hooks.IsShipConfigCached("DE_Scout.shipcfg"));
    hooks.DropCachedShipConfig("DE_Scout.shipcfg");
    EXPECT_FALSE(hooks.IsShipConfigCached("DE_Scout.shipcfg"));
    EXPECT_EQ(GetShipConfigCacheCount(), 2) << "other files stay";
    EXPECT_NE(FindCachedShipConfig("Data/ShipCfg/XDE_Scout.shipcfg"), nullptr);
    hooks.DropCachedShipConfig("");
    EXPECT_EQ(GetShipConfigCacheCount(), 2);
    // Without the graphics' resource manager a name answers for itself (one is made on first use
    // by anything that draws, so an earlier test of the program may have left one).
    DestroyGlobalResourceManager();
    EXPECT_EQ(hooks.FindResourceFile("Gfx\\AgentIcon.png"), "Gfx\\AgentIcon.png");
    ClearShipConfigCache();
    RemoveShellServices();
}

namespace {
class ShellModelHooksDeviceTest : public ShellTest {};
} // namespace

// A retired design's thumbnail leaves the texture cache with its models; other pictures stay.
TEST_F(ShellModelHooksDeviceTest, ARetiredDesignsThumbnailLeavesTheTextureCache) {
    gfx::NullDevice* device = MakeDevice();
    gfx::Ref<gfx::Texture> thumbnail;
    gfx::Ref<gfx::Texture> other;
    for (auto* texture : {&thumbnail, &other}) {
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, texture->Out()),
                  gfx::kOk);
    }
    AddCachedTexture("Gfx\\Thumbnails\\DE_Lancer_7.png", thumbnail.Get());
    AddCachedTexture("Gfx\\Thumbnails\\DE_Scout_3.png", other.Get());
    InterfaceHooks().ReleaseDesignGraphics("Default_Lancer_7", "Gfx\\Thumbnails\\DE_Lancer_7.png");
    EXPECT_FALSE(IsTextureCached("Gfx\\Thumbnails\\DE_Lancer_7.png"));
    EXPECT_TRUE(IsTextureCached("Gfx\\Thumbnails\\DE_Scout_3.png"));
    ReleaseCachedTextures("*");
}
