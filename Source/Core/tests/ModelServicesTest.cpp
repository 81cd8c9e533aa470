/*
 * Checks how the services record chooses between installed hooks and defaults. Each test installs
 * a record through ScopedModelServices and then asks the accessor functions, which must answer
 * from the record in force. The stubs are declared before the scopes that point at them, so they
 * outlive the record's use of them.
 */
#include "Core/ModelServices.h"

#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"

#include <gtest/gtest.h>

namespace {

// Returns the code it was given, so an answer of 1033 tells this stub from the default, which
// answers 0.
struct CountingMapView : IMapViewHooks {
    int32_t NotifyMapViewObject(int32_t code, XRObject*) override {
        ++notices;
        return code;
    }
    int32_t notices = 0;
};

struct NamedFolders : IGameFolders {
    std::string GetUserGameFolder() override { return "user"; }
};

} // namespace

// A test's record replaces the whole record for its scope; a member it leaves null is the default.
TEST(ModelServices, AScopedRecordReplacesTheWholeRecordAndRestoresThePrevious) {
    CountingMapView outerView;
    NamedFolders folders;
    ModelServices outer;
    outer.mapView = &outerView;
    outer.folders = &folders;
    ScopedModelServices outerScope{outer};
    EXPECT_EQ(MapViewHooks().NotifyMapViewObject(1033, nullptr), 1033);
    EXPECT_EQ(outerView.notices, 1);
    // The stub overrides just the user folder, so this also shows that the default ship design
    // folder is built from the overridden one.
    EXPECT_EQ(GameFolders().GetShipDesignFolder(), "user\\ships");
    {
        CountingMapView innerView;
        ModelServices inner;
        inner.mapView = &innerView;
        ScopedModelServices innerScope{inner};
        // Addresses are compared, since equal answers would not prove which object was reached.
        EXPECT_EQ(&MapViewHooks(), &innerView);
        EXPECT_NE(&GameFolders(), &folders) << "the inner record names no folders: the defaults answer";
        EXPECT_EQ(GameFolders().GetUserGameFolder(), "");
    }
    EXPECT_EQ(&MapViewHooks(), &outerView);
    EXPECT_EQ(&GameFolders(), &folders);
}

// Without a shell the model runs on defaults that show nothing and answer neutral values.
TEST(ModelServices, DefaultHooksDoNothingAndAnswerNeutralValues) {
    // An empty record hides whatever was installed before, so each accessor falls back to its
    // default.
    ScopedModelServices none{ModelServices{}};
    EXPECT_EQ(MapViewHooks().NotifyMapViewObject(1033, nullptr), 0);
    EXPECT_FALSE(InterfaceHooks().IsShipConfigCached("Zerar_Cruiser.shipcfg"));
    int32_t width = 0;
    int32_t height = 0;
    InterfaceHooks().GetScreenSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(GameFolders().GetGameMode(), -1);
    EXPECT_EQ(GameFolders().GetFirstExpansionPath(), "..\\VornOriel");
    EXPECT_EQ(GameFolders().BuildRaceConfigPath("Zerar"), "") << "no user folder, no path to write to";
    EXPECT_FALSE(GameFolders().Preferences().SetString("GameOptions", "ModsDir", "anywhere"));

    // The result is dropped on purpose: the call is made for its effect, leaving the fallback
    // value 1 cached in the default preferences, where ModsEnabled then finds it.
    GameFolders().Preferences().GetInt("GameOptions", "EnableMods", 1);
    EXPECT_TRUE(GameFolders().ModsEnabled());
    ResetDefaultHooks();
    EXPECT_FALSE(GameFolders().ModsEnabled()) << "the reset forgets what the default preferences cached";
}
