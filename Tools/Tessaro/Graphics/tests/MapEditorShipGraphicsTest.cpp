// The map editor's ships over the generated content on the null device: one hierarchy per
// configuration shared by every ship of it, the placement and names, a missing configuration null
// every time, refused configuration names, the transform order, and the caches emptied on closing
// without freeing what living ships draw.
#include "MapEditorShipGraphics.h"
#include "MapObjectGraphics.h"
#include "MapObjects.h"

#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"

#include "TestSupport/ShipRulesTestSupport.h"

#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"
#include "Rendra/tests/SceneTestSupport.h"

#include "Rules/ShipDesignFile.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test gets emptied ship caches, its own resource manager, null device and scene, and the
// content folder as working folder. Ships passed to Keep live until TearDown, which releases them
// before it flushes the caches and destroys the scene.
class MapEditorShipTest : public ShipRulesFixture {
protected:
    void SetUp() override {
        ShipRulesFixture::SetUp();
        // The ship caches and the resource manager are global to the process, so what an earlier
        // test left must go before a new manager is made; otherwise the frame counts below would
        // depend on the order of the tests.
        ClearShipConfigCache();
        FlushShipModelCaches(false);
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
        // Taken before the folder changes. An assertion that fails above this line leaves it
        // empty, and TearDown, which still runs then, knows by that not to change folders.
        previous = fs::current_path();
        fs::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        RegisterShipConfigFolders(false, "");
        scene = CreateScene(device.Get());
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // The ships' references go first, while the scene they were made for and the resource
        // manager still exist; the cache flush and the scene's end follow.
        for (CShipGraphic* ship : ships) {
            ship->Release();
        }
        ships.clear();
        FlushShipModelCaches(false);
        if (scene != nullptr) {
            scene->Destroy();
        }
        ResetShipConfigRegistry();
        ClearShipConfigCache();
        DestroyGlobalResourceManager();
        if (!previous.empty()) {
            fs::current_path(previous);
        }
        ShipRulesFixture::TearDown();
    }
    // Takes over the reference the factory returned, so a test must not release a kept ship
    // itself. Null is passed through but not stored: the test can assert on the result, and
    // TearDown can release without checking.
    CShipGraphic* Keep(CShipGraphic* ship) {
        if (ship != nullptr) {
            ships.push_back(ship);
        }
        return ship;
    }
    // Matrices here act on row vectors, so the translation stands in row 3, not in column 3.
    static gfx::Vec3 PlaceOf(ISceneNode* node) {
        gfx::Matrix local;
        node->GetLocalTransform(&local);
        return {local(3, 0), local(3, 1), local(3, 2)};
    }

    // Let go only when the fixture is destroyed, so the device outlives the scene that TearDown
    // ends.
    gfx::Ref<gfx::NullDevice> device;
    IScene* scene = nullptr;
    fs::path previous;
    std::vector<CShipGraphic*> ships;
};

TEST_F(MapEditorShipTest, TwoShipsOfOneConfigurationShareOneHierarchyAndStandAtTheirTiles) {
    CShipGraphic* first = Keep(CreateMapEditorShipGraphic(scene, 7, 7, 2, 5, "Battleship", "S3"));
    ASSERT_NE(first, nullptr);
    D3DXFRAME_EX* root = first->GetRootFrame();
    ASSERT_NE(root, nullptr);
    // The key is the configuration's file name: style prefix, underscore, model, extension. Equal
    // style and model therefore meet in one cache entry.
    EXPECT_EQ(first->GetCacheKey(), "S3_Battleship.shipcfg");
    // Tile (2, 5) lands on its centre, with 100 units to a tile: 2 * 100 + 50 = 250 and 5 * 100 +
    // 50 = 550. Sector (7, 7) would show as a far larger offset if it were added.
    EXPECT_EQ(PlaceOf(first), gfx::Vec3(250, 0, 550)) << "the sector plays no part";
    gfx::Matrix local;
    first->GetLocalTransform(&local);
    EXPECT_EQ(local(0, 0), 1.0f);
    EXPECT_EQ(local(0, 1), 0.0f) << "no rotation";
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the name open.
    EXPECT_EQ(std::string(first->GetName()).rfind("Ship_Battleship_S3_", 0), 0u) << first->GetName();

    CShipGraphic* second = Keep(CreateMapEditorShipGraphic(scene, 0, 0, 0, 0, "Battleship", "S3"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRootFrame(), root);
    EXPECT_EQ(second->GetPlacements().size(), first->GetPlacements().size());
    // One entry for two ships: the second creation found the first one's hierarchy instead of
    // loading another.
    EXPECT_EQ(CachedShipFrameCount(), 1u);
    EXPECT_FALSE(first->OwnsFrames());
    EXPECT_FALSE(second->OwnsFrames());

    // Closing the editor empties the caches; both ships keep drawing the shared hierarchy.
    ClearMapEditorShipCaches();
    EXPECT_EQ(GetCachedShipFrame("S3_Battleship.shipcfg"), nullptr);
    // The two remaining users are the two living ships; the emptied cache is not among them.
    EXPECT_EQ(SharedShipFrameCount(root), 2);
    EXPECT_EQ(second->GetRootFrame(), root);
}

TEST_F(MapEditorShipTest, AMissingConfigurationIsNullEveryTimeAndNeverFallsBackToTheStylelessOne) {
    // The second round shows that a failed load leaves nothing behind that a later request could
    // take for a hierarchy.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(CreateMapEditorShipGraphic(scene, 0, 0, 1, 1, "NoSuchDesign", "S0"), nullptr);
        EXPECT_EQ(GetCachedShipFrame("S0_NoSuchDesign.shipcfg"), nullptr);
    }
    // "S99_Battleship.shipcfg" does not exist; the game's factory would take the S0 one.
    EXPECT_EQ(CreateMapEditorShipGraphic(scene, 0, 0, 1, 1, "Battleship", "S99"), nullptr);
}

TEST_F(MapEditorShipTest, ConfigurationNamesThatAreNotPlainFileNamesOrDoNotFitAreRefused) {
    std::string name;
    EXPECT_TRUE(MapEditorShipConfigName("S3", "M", &name));
    EXPECT_EQ(name, "S3_M.shipcfg");
    EXPECT_EQ(MapEditorShipStylePrefix(3), "S3");
    EXPECT_EQ(MapEditorShipStylePrefix(-2), "S-2");
    // "S0_.shipcfg" has 11 characters, so this model is capacity - 12 long and the whole name is
    // capacity - 1, the longest that is accepted. One more letter must be refused.
    const std::string longest(kMapEditorConfigNameCapacity - 1 - std::string("S0_.shipcfg").size(), 'a');
    EXPECT_TRUE(MapEditorShipConfigName("S0", longest.c_str(), &name));
    const std::string tooLong = longest + "a";
    for (const char* model :
         {"", ".", "..", "../Battleship", "sub/Battleship", "C:Battleship", "Battle.ship", "a\\b", tooLong.c_str()}) {
        EXPECT_FALSE(MapEditorShipConfigName("S0", model, &name)) << model;
        // The accepted name above left text in the string, so finding it empty shows that a
        // refusal also clears the output.
        EXPECT_TRUE(name.empty());
        // Must exist before the factory call to catch its message, and is made anew for each model
        // so that an earlier refusal cannot satisfy the check.
        rendratest::DebugCapture log;
        EXPECT_EQ(CreateMapEditorShipGraphic(scene, 0, 0, 0, 0, model, "S0"), nullptr) << model;
        EXPECT_NE(log.Text().find("refused"), std::string::npos);
    }
    EXPECT_FALSE(MapEditorShipConfigName(nullptr, "M", &name));
    EXPECT_FALSE(MapEditorShipConfigName("S0", nullptr, &name));
    EXPECT_FALSE(MapEditorShipConfigName("..", "M", &name));
}

TEST_F(MapEditorShipTest, TheShipTransformTurnsAboutZThenXThenYThenMoves) {
    // The node joins no scene; the reference taken next is its only one, which is why the Release
    // at the end must return 0.
    auto* node = new CSceneNode();
    node->AddRef();
    // Quarter turns about all three axes make the order visible: x, then y, then z would take (1,
    // 0, 0) to (0, 0, -1) instead of back to itself.
    const float half = std::numbers::pi_v<float> / 2;
    SetShipTransform(node, 10, 20, 30, half, half, half);
    gfx::Matrix local;
    node->GetLocalTransform(&local);
    // (1, 0, 0): about z to (0, 1, 0), about x to (0, 0, 1), about y to (1, 0, 0); then moved.
    const gfx::Vec3 point(1, 0, 0);
    gfx::Vec3 out;
    gfx::Vec3TransformCoord(&out, &point, &local);
    rendratest::ExpectVecNear(out, {11, 20, 30}, 1e-5f);
    // One vector does not settle a rotation, since a turn about that vector would go unnoticed; a
    // second axis does.
    const gfx::Vec3 up(0, 1, 0);
    gfx::Vec3TransformCoord(&out, &up, &local);
    // (0, 1, 0): about z to (-1, 0, 0), about x stays, about y to (0, 0, 1).
    rendratest::ExpectVecNear(out, {10, 20, 31}, 1e-5f);
    // A null node must be accepted; the check is that the call returns.
    SetShipTransform(nullptr, 1, 2, 3, 0, 0, 0);
    EXPECT_EQ(node->Release(), 0);
}

TEST_F(MapEditorShipTest, TheDocumentsShipIsMadeInItsStyleAndNamedAfterIt) {
    CXRShip ship;
    ship.SetPosition(17, 3);
    ship.SetShipStyle(5);
    ship.SetModel("Attacker");
    ship.SetName("Scout One");
    CShipGraphic* node = Keep(CreateShipNode(scene, ship));
    ASSERT_NE(node, nullptr);
    // The document's name replaces the generated one that starts with "Ship_".
    EXPECT_STREQ(node->GetName(), "Scout One");
    // Map position 17 lies in the second sector, 15 tiles wide: 17 - 15 = 2, so x is 2 * 100 + 50
    // = 250. Position 3 stays in the first sector and gives 350.
    EXPECT_EQ(PlaceOf(node), gfx::Vec3(250, 0, 350));
    EXPECT_EQ(node->GetCacheKey(), "S5_Attacker.shipcfg");
    // The general factory for map objects must arrive at the same shared hierarchy as the direct
    // call. Its node is not given to Keep, so the test releases it below.
    ISceneNode* any = CreateMapObjectNode(scene, ship);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(dynamic_cast<CShipGraphic*>(any)->GetRootFrame(), node->GetRootFrame());
    any->Release();
}

TEST_F(MapEditorShipTest, HardpointsLeaveOutEnginePointsAndADeviceResetKeepsTheSameComponents) {
    CShipGraphic* ship = Keep(CreateMapEditorShipGraphic(scene, 0, 0, 3, 3, "Battleship", "S0"));
    ASSERT_NE(ship, nullptr);
    scene->AddNode(ship);
    FrameList hardpoints;
    ship->GetHardpointFrames(hardpoints);
    ASSERT_FALSE(hardpoints.empty());
    for (const D3DXFRAME_EX* frame : hardpoints) {
        // A frame may have no name, and a std::string must not be built from a null pointer.
        const std::string name = frame->Name != nullptr ? frame->Name : "";
        EXPECT_EQ(name.find("E0"), std::string::npos) << name;
        EXPECT_EQ(name.find("L0"), std::string::npos) << name;
    }
    // Copied by value, path to component, so the comparison does not depend on the ship's
    // placements staying in place through the reset.
    std::map<std::string, std::string> before;
    for (const auto& [path, placement] : ship->GetPlacements()) {
        before[path] = placement.component;
    }
    // Without this, two empty maps would compare equal and the test would prove nothing.
    ASSERT_FALSE(before.empty());
    // Invalidate, then restore, is the order of a device reset.
    scene->InvalidateDeviceObjects();
    scene->RestoreDeviceObjects();
    std::map<std::string, std::string> after;
    for (const auto& [path, placement] : ship->GetPlacements()) {
        after[path] = placement.component;
    }
    EXPECT_EQ(after, before);
    EXPECT_NE(ship->GetRootFrame(), nullptr);
}

} // namespace
