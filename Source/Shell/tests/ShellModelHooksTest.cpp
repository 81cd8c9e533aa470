// The shell's answers about the ship graphics' cache of parsed ship configurations: whether a file
// name is cached, and the saved game's table of them written and read back.
#include "Shell/ShellModelHooks.h"

#include "Graphics/ShipConfig.h"

#include <gtest/gtest.h>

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
