// The ship model caches and the factories over them, and the ship's size, centring, fade and
// colours, on the generated content through the real resource manager and a scene on the null
// device.
#include "Graphics/ConstructionBeamGraphic.h"
#include "Graphics/DataBubbleGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ParticleNode.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"
#include "Graphics/ShipModelCache.h"
#include "Graphics/ShockwaveGraphic.h"

#include "TestSupport/ShipRulesTestSupport.h"

#include "Rendra/Camera.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Rules/ShipDesignFile.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Gives the tests a real resource manager over the content folder and a scene on the null device,
// so models load and draw without a graphics card. The ship caches, configuration registry,
// resource manager and working directory are process-wide, so SetUp starts them from a known state
// and TearDown puts them back. Without that, a count such as CachedShipFrameCount() would depend
// on the test that ran before.
class ShipModelCacheTest : public ShipRulesFixture {
protected:
    // The order matters. The resource manager and device must exist before the scene, and the
    // working directory has to change before the registrations, because "Gfx" and the "Data/..."
    // paths in the tests are relative. A failed ASSERT leaves SetUp early and skips the test body,
    // but GoogleTest still calls TearDown.
    void SetUp() override {
        ShipRulesFixture::SetUp();
        ClearShipConfigCache();
        FlushShipModelCaches(false);
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
        // Saved just before the change of folder. If an earlier step fails, it stays empty, and
        // TearDown takes that as a sign that the folder was not changed.
        previous = fs::current_path();
        fs::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        RegisterShipConfigFolders(false, "");
        scene = CreateScene(device.Get());
        ASSERT_NE(scene, nullptr);
    }
    // Undoes SetUp from the users down to what they use: the ships go first, then the cached
    // frames, then the scene, and the resource manager last. It must also cope with a SetUp that
    // stopped halfway, hence the tests for a null scene and an empty folder.
    void TearDown() override {
        // The fixture holds one reference for each entry, so a test that releases a kept ship
        // itself must also take it out of this list, or it would be released twice.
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
    // Hands one reference on the ship to the fixture, which gives it back in TearDown even when an
    // ASSERT ends the test early. Factory results go in as they are, while a ship made with new
    // needs an AddRef from the test to supply that reference. A null passes straight through, so
    // the caller can still assert on the result.
    CShipGraphic* Keep(CShipGraphic* ship) {
        if (ship != nullptr) {
            ships.push_back(ship);
        }
        return ship;
    }
    // Makes a ship from a single hull model, with no configuration, design or cache key given. The
    // load is checked with EXPECT because ASSERT needs a function that returns void, so after a
    // failed load the test goes on with a ship that has no model.
    CShipGraphic* Hull(const char* model) {
        auto* ship = new CShipGraphic();
        ship->AddRef();
        ship->Init(scene);
        EXPECT_EQ(ship->LoadModel(model), gfx::kOk);
        return Keep(ship);
    }

    // Reads the shipped component files and fits a design with the named parts, the hull first.
    void FitDesign(classShipTypes& design, std::initializer_list<const char*> parts) {
        // The files are read by relative path, so this works only after SetUp has moved to the
        // content folder. FindComponentDef below looks the parts up by name, so both files have to
        // be read first.
        for (const char* file : {"Data/English/XR2Types.xml", "Data/English/XR2Ships.xml"}) {
            pugi::xml_document document;
            ASSERT_TRUE(document.load_file(file)) << file;
            ReadComponentFile(document, false);
        }
        // An ASSERT here leaves only this helper, not the test. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that they do not go on with a half-fitted design.
        for (const char* name : parts) {
            ASSERT_EQ(design.AddComponent(FindComponentDef(name)), 1) << name;
        }
    }

    // Declared before the other members and released with the fixture object, after TearDown has
    // destroyed the scene that was created on it.
    gfx::Ref<gfx::NullDevice> device;
    IScene* scene = nullptr;
    fs::path previous;
    std::vector<CShipGraphic*> ships;
};

} // namespace

TEST_F(ShipModelCacheTest, ANewShipStartsWhiteUnscaledOpaqueAndOwningItsFrames) {
    auto* ship = Keep(new CShipGraphic());
    ship->AddRef();
    EXPECT_EQ(ship->GetModelScale(), 1.0f);
    EXPECT_EQ(ship->GetFade(), 0.0f);
    EXPECT_TRUE(ship->OwnsFrames());
    EXPECT_TRUE(ship->GetModelName().empty());
    EXPECT_EQ(ship->GetColorCount(), 3);
    for (int i = 0; i < 3; ++i) {
        gfx::Color c;
        ship->GetColor(i, &c);
        // With channels from 0 to 1 the sum reaches 4 only if all four are 1, so one comparison
        // covers white and full alpha.
        EXPECT_EQ(c.r + c.g + c.b + c.a, 4.0f);
    }
    // The starting phase is checked against a range, not a value: it may lie anywhere in one turn,
    // and 6.2832 is two pi rounded up.
    EXPECT_GE(ship->GetBobPhase(), 0.0f);
    EXPECT_LE(ship->GetBobPhase(), 6.2832f);
    // Colours: three of them, a null one refused, another index answers colour 0.
    const gfx::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    EXPECT_EQ(ship->SetColor(0, &red), gfx::kOk);
    EXPECT_EQ(ship->SetColor(2, &blue), gfx::kOk);
    EXPECT_EQ(ship->SetColor(3, &blue), gfx::kInvalidArg);
    EXPECT_EQ(ship->SetColor(-1, &blue), gfx::kInvalidArg);
    EXPECT_EQ(ship->SetColor(1, nullptr), gfx::kPointer);
    // GetColor returns a pointer as well as filling the optional output, so null is allowed here.
    // Index 7 gives red, which was stored at 0, and this also shows that the refused calls above
    // did not overwrite colour 0.
    EXPECT_EQ(ship->GetColor(7, nullptr)->r, 1.0f);
    EXPECT_EQ(ship->GetColor(7, nullptr)->b, 0.0f);
    EXPECT_EQ(ship->GetColor(2, nullptr)->b, 1.0f);

    struct FadeCase {
        float set;
        float fade;
        bool transparent;
    };
    // SetFade clamps to 0..1, so 1.5 is stored as 1 and -1 as 0. A ship counts as transparent as
    // soon as the clamped fade is above 0, which makes -1 opaque and 0.3 transparent.
    for (const FadeCase& c : {FadeCase{1.5f, 1.0f, true}, FadeCase{-1.0f, 0.0f, false}, FadeCase{0.3f, 0.3f, true},
                              FadeCase{0.0f, 0.0f, false}}) {
        ship->SetFade(c.set);
        EXPECT_FLOAT_EQ(ship->GetFade(), c.fade) << c.set;
        EXPECT_EQ(ship->IsTransparent(), c.transparent) << c.set;
    }
}

TEST_F(ShipModelCacheTest, HullSizeClassesTestTheirNamesInTheirOwnOrders) {
    struct SizeCase {
        const char* model;
        int sizeClass;
        float sizeFactor;
    };
    auto* ship = Keep(new CShipGraphic());
    ship->AddRef();
    // The last three rows pin down the matching. "Ship_Huge_Large_01" is class 3, so Large wins
    // over Huge, and "Cargo_Gigantic" is class 6, so Cargo wins over Gigantic. "ship_large.x"
    // falls to class 7 with factor 1, because the match is case-sensitive and 7 is the answer when
    // no size name is found.
    for (const SizeCase& c : {SizeCase{"DE_Hull_Tiny.x", 0, 0.3f}, SizeCase{"DE_Hull_Small.x", 1, 0.35f},
                              SizeCase{"DE_Hull_Medium.x", 2, 0.9f}, SizeCase{"DE_Hull_Large.x", 3, 2.0f},
                              SizeCase{"DE_Hull_Huge.x", 4, 2.5f}, SizeCase{"DE_Hull_Gigantic.x", 5, 3.0f},
                              SizeCase{"DE_Hull_Cargo.x", 6, 2.0f}, SizeCase{"DE_Starbase.x", 7, 1.0f},
                              SizeCase{"Ship_Huge_Large_01", 3, 2.0f}, SizeCase{"ship_large.x", 7, 1.0f},
                              SizeCase{"Cargo_Gigantic", 6, 2.0f}}) {
        // Sets just the names and loads no file, since the size class comes from the text of the
        // model name. That is why made-up names can be used here.
        ship->SetCacheKeyAndModel("", c.model);
        EXPECT_EQ(ship->GetHullSizeClass(), c.sizeClass) << c.model;
        EXPECT_FLOAT_EQ(ship->GetHullSizeFactor(), c.sizeFactor) << c.model;
    }
}

TEST_F(ShipModelCacheTest, FittingScalesByTheHullsFactorAndCentringMovesTheBoxOntoTheOrigin) {
    CShipGraphic* ship = Hull("DE_Hull_Medium.x");
    gfx::Vec3 low, high;
    ASSERT_TRUE(ship->GetFrameBounds(&low, &high));
    // The test works out the extent in the way the fit measures it: the largest of width, depth
    // and 65% of the height. The sizes below are multiples of it, so the expected scales hold
    // whatever the real dimensions of the hull are.
    const float extent = std::max({high.x - low.x, 0.65f * (high.y - low.y), high.z - low.z});
    ASSERT_GT(extent, 0.0f);
    // Medium: target = size x 0.5. Only-shrink leaves a smaller model alone.
    ship->FitToSize(extent * 4.0f, true);
    EXPECT_EQ(ship->GetModelScale(), 1.0f);
    ship->FitToSize(extent, true);
    EXPECT_FLOAT_EQ(ship->GetModelScale(), 0.5f);
    // Fitting again gives the same scale: the extent is the model's own.
    ship->FitToSize(extent, false);
    EXPECT_FLOAT_EQ(ship->GetModelScale(), 0.5f);
    ship->FitToSize(extent * 4.0f, false);
    EXPECT_FLOAT_EQ(ship->GetModelScale(), 2.0f);
    // ShrinkToSize: target = size x 0.9, only when the extent exceeds it.
    ship->SetModelScale(1.0f);
    ship->ShrinkToSize(extent * 2.0f);
    EXPECT_EQ(ship->GetModelScale(), 1.0f);
    // Dividing by 0.9 cancels the factor inside ShrinkToSize: the target is extent / 0.9 x 0.5 x
    // 0.9, half the extent, so the scale becomes 0.5. The call before had a target of 1.8 extents,
    // which the model already fitted.
    ship->ShrinkToSize(extent / 0.9f * 0.5f);
    EXPECT_NEAR(ship->GetModelScale(), 0.5f, 1e-5f);

    // Centring: the drawn box is centred on the origin, the centre is the scaled box's middle.
    ship->SetCentered(true);
    const gfx::Vec3 centre = ship->GetCentre();
    // The middle of the unscaled box is (low + high) / 2, and the scale is still 0.5 from the
    // shrink above, which gives the factor 0.25. Changing the last scale set above means changing
    // these three lines.
    EXPECT_NEAR(centre.x, (low.x + high.x) * 0.25f, 1e-4f);
    EXPECT_NEAR(centre.y, (low.y + high.y) * 0.25f, 1e-4f);
    EXPECT_NEAR(centre.z, (low.z + high.z) * 0.25f, 1e-4f);
    gfx::Vec3 drawnLow, drawnHigh;
    ASSERT_TRUE(ship->GetModelBounds(&drawnLow, &drawnHigh));
    EXPECT_NEAR(drawnLow.x + drawnHigh.x, 0.0f, 1e-3f);
    EXPECT_NEAR(drawnLow.y + drawnHigh.y, 0.0f, 1e-3f);
    EXPECT_NEAR(drawnLow.z + drawnHigh.z, 0.0f, 1e-3f);
    EXPECT_NEAR(drawnHigh.x - drawnLow.x, (high.x - low.x) * 0.5f, 1e-3f);
    ship->SetCentered(false);
    EXPECT_EQ(ship->GetCentre().x, 0.0f);

    // A ship without a model keeps its scale (no division by a zero extent).
    auto* empty = Keep(new CShipGraphic());
    empty->AddRef();
    empty->FitToSize(10.0f, true);
    empty->ShrinkToSize(10.0f);
    EXPECT_EQ(empty->GetModelScale(), 1.0f);
}

// Follows the count of users on one shared hierarchy: 3 with the cache and two ships, 2 after the
// flush, 1 once the second ship has copied it for editing, and 0 when the first ship is released.
// The frames must live exactly as long as that count is above 0.
TEST_F(ShipModelCacheTest, ShipsOfOneKeyShareOneHierarchyThatOutlivesAFlushWhileTheyLive) {
    ShipGraphicFlags cached;
    cached.cache = true;
    CShipGraphic* first = Keep(CreateShipGraphicFromConfig(scene, 2, 3, "Battleship", "DE", cached));
    ASSERT_NE(first, nullptr);
    D3DXFRAME_EX* root = first->GetRootFrame();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(first->OwnsFrames());
    EXPECT_EQ(first->GetCacheKey(), "DE_Battleship.shipcfg");
    EXPECT_EQ(GetCachedShipFrame("DE_Battleship.shipcfg"), root);
    const size_t placements = first->GetPlacements().size();
    EXPECT_GT(placements, 3u);
    gfx::Matrix at;
    first->GetLocalTransform(&at);
    // Tiles are 100 units wide and a ship stands in the middle of one, so tile (2, 3) gives x = 2
    // x 100 + 50 = 250 and z = 3 x 100 + 50 = 350. Row 3 of the matrix holds the translation.
    EXPECT_FLOAT_EQ(at(3, 0), 250.0f);
    EXPECT_FLOAT_EQ(at(3, 2), 350.0f);
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with this prefix. What follows the prefix is left open.
    EXPECT_EQ(std::string(first->GetName()).rfind("Ship_Battleship_DE_", 0), 0u);

    CShipGraphic* second = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Battleship", "DE", cached));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRootFrame(), root);
    EXPECT_EQ(second->GetModelName(), first->GetModelName());
    EXPECT_EQ(second->GetPlacements().size(), placements);
    EXPECT_EQ(SharedShipFrameCount(root), 3); // the cache and two ships
    EXPECT_EQ(CachedShipFrameCount(), 1u);

    // The damaged variant loads again under its own key.
    ShipGraphicFlags damaged = cached;
    damaged.damaged = true;
    CShipGraphic* hurt = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Battleship", "DE", damaged));
    ASSERT_NE(hurt, nullptr);
    EXPECT_NE(hurt->GetRootFrame(), root);
    // The damaged ship's key is the plain one with "_d" added. Under a common key, whichever
    // variant loaded first would be drawn for both.
    EXPECT_EQ(GetCachedShipFrame("DE_Battleship.shipcfg_d"), hurt->GetRootFrame());
    EXPECT_EQ(CachedShipFrameCount(), 2u);

    // A flush does not pull the frames from under living ships; the last one destroys them.
    EXPECT_TRUE(FlushShipFrames());
    EXPECT_EQ(GetCachedShipFrame("DE_Battleship.shipcfg"), nullptr);
    EXPECT_EQ(SharedShipFrameCount(root), 2);
    // The poly count is read through the hierarchy the ship borrowed, so a value above 0 shows the
    // frames are still usable after the cache let go of them.
    EXPECT_GT(second->GetPolyCount(), 0);
    // Attaching on a borrowed hierarchy first copies it: the other ship is not changed.
    ASSERT_EQ(second->AttachComponent("W01", "S0_LumenBeam.x", 1, 0, 0, 0, "", 0, 0), gfx::kOk);
    EXPECT_TRUE(second->OwnsFrames());
    EXPECT_NE(second->GetRootFrame(), root);
    EXPECT_EQ(second->GetPlacements().at("W01").model, "S0_LumenBeam.x");
    EXPECT_EQ(first->GetRootFrame(), root);
    EXPECT_EQ(first->GetPlacements().size(), placements);
    EXPECT_EQ(SharedShipFrameCount(root), 1);
    first->Release();
    // The test released this ship itself, so its entry has to go before TearDown reaches it. The
    // entry is at the front because it was the first ship passed to Keep in this test.
    ships.erase(ships.begin());
    EXPECT_EQ(SharedShipFrameCount(root), 0);

    // Erasing what is not there changes nothing.
    EXPECT_FALSE(EraseShipFrame("DE_Battleship.shipcfg"));
    EXPECT_FALSE(EraseShipMaterials("nothing"));
    EXPECT_FALSE(EraseHardpointAssignments("nothing"));
    EXPECT_FALSE(EraseFrameList("nothing"));
    EXPECT_FALSE(ReleaseSharedShipFrame(nullptr));
}

// Runs the three flush entry points through the same steps. The cached frames and frame lists go
// in each case, and the hardpoint assignments survive only the flush at game load.
TEST_F(ShipModelCacheTest, ALoadedGameKeepsTheHardpointAssignmentsABeginOrAClearedGalaxyDoesNot) {
    ShipGraphicFlags cached;
    cached.cache = true;
    const std::string key = "DE_Battleship.shipcfg";
    struct Moment {
        const char* name;
        void (*flush)();
        bool keepsAssignments;
    };
    for (const Moment& moment :
         {Moment{"load", FlushShipModelCachesAtGameLoad, true}, Moment{"begin", FlushShipModelCachesAtGameBegin, false},
          Moment{"clear", FlushShipModelCachesAtGalaxyClear, false}}) {
        CShipGraphic* ship = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Battleship", "DE", cached));
        ASSERT_NE(ship, nullptr) << moment.name;
        // The count is of cache entries, not of living hierarchies. Ships from earlier rounds stay
        // alive until TearDown with their own borrowed frames, yet each round starts again at 1.
        ASSERT_EQ(CachedShipFrameCount(), 1u) << moment.name;
        moment.flush();
        EXPECT_EQ(CachedShipFrameCount(), 0u) << moment.name;
        EXPECT_FALSE(EraseFrameList(key)) << moment.name;
        // Erasing doubles as the query: it returns true only if the entry was there, and it
        // removes it. A second call with the same key would answer false, so each cache is asked
        // once per round.
        EXPECT_EQ(EraseHardpointAssignments(key), moment.keepsAssignments) << moment.name;
        // The ship still draws from the hierarchy it borrowed.
        EXPECT_GT(ship->GetPolyCount(), 0) << moment.name;
    }
}

// A styled ship is cached under style, design and number, here "DE_Battleship_7", and not under
// the configuration's file name. After a reset it has to look up that same key, or it would pick
// up the hierarchy of a plain ship built from the same configuration.
TEST_F(ShipModelCacheTest, AStyledShipRestoresFromItsOwnKeyAfterADeviceReset) {
    ShipGraphicFlags cached;
    cached.cache = true;
    CShipGraphic* styled = Keep(CreateStyledShipGraphic(scene, 0, 0, "Battleship", "DE", nullptr, 7, cached));
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->GetCacheKey(), "DE_Battleship_7");
    EXPECT_EQ(GetCachedShipFrame(styled->GetCacheKey()), styled->GetRootFrame());
    // The device goes: the caches empty; a plain ship of the same configuration is made first and
    // caches its frames under the configuration's name.
    ASSERT_EQ(styled->InvalidateDeviceObjects(scene), gfx::kOk);
    FlushShipModelCaches(false);
    CShipGraphic* plain = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Battleship", "DE", cached));
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(styled->RestoreDeviceObjects(scene), gfx::kOk);
    EXPECT_NE(styled->GetRootFrame(), plain->GetRootFrame()) << "the styled ship took another ship's frames";
    EXPECT_EQ(GetCachedShipFrame("DE_Battleship_7"), styled->GetRootFrame());
    EXPECT_GT(styled->GetPolyCount(), 0);
}

TEST_F(ShipModelCacheTest, FactoriesFallBackToTheStylelessConfigurationAndPlaceTheirShips) {
    ShipGraphicFlags cached;
    cached.cache = true;
    // No "QQ" style ships exist: the "S0_" configuration is loaded and is the key.
    CShipGraphic* plain = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Attacker", "QQ", cached));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCacheKey(), "S0_Attacker.shipcfg");
    EXPECT_NE(GetCachedShipFrame("S0_Attacker.shipcfg"), nullptr);
    // Neither name known: the load fails and nothing comes back.
    EXPECT_EQ(CreateShipGraphicFromConfig(scene, 0, 0, "NoSuchDesign", "QQ", cached), nullptr);
    EXPECT_EQ(CreateModelViewShipGraphic(nullptr, "DE_Attacker.shipcfg", cached), nullptr);
    EXPECT_EQ(CreateModelViewShipGraphic(scene, nullptr, cached), nullptr);

    // A model view ship sits at the origin, a map ship of the same model at its tile's centre.
    CShipGraphic* view = Keep(CreateModelViewShipGraphic(scene, "DE_Attacker.shipcfg", cached));
    CShipGraphic* map = Keep(CreateShipGraphicFromModelName(scene, 4, 1, "DE_Attacker.shipcfg", cached));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(map, nullptr);
    // Both factories use the configuration's name as the key, so the two ships share frames
    // although they stand in different places. The position belongs to the ship node and not to
    // the shared hierarchy.
    EXPECT_EQ(view->GetRootFrame(), map->GetRootFrame());
    gfx::Matrix at;
    view->GetLocalTransform(&at);
    EXPECT_EQ(at, gfx::Matrix::Identity());
    map->GetLocalTransform(&at);
    EXPECT_FLOAT_EQ(at(3, 0), 450.0f);
    EXPECT_FLOAT_EQ(at(3, 2), 150.0f);

    // A second ship of a cached key comes back even when the file is gone.
    ClearShipConfigCache();
    CShipGraphic* again = Keep(CreateModelViewShipGraphic(scene, "DE_Attacker.shipcfg", cached));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRootFrame(), view->GetRootFrame());

    // Without caching every ship owns its frames.
    CShipGraphic* own = Keep(CreateModelViewShipGraphic(scene, "DE_Attacker.shipcfg", ShipGraphicFlags{}));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->OwnsFrames());
    EXPECT_NE(own->GetRootFrame(), view->GetRootFrame());

    // A retired design leaves all four caches.
    StoreShipFrame("DE_Attacker_7", own->GetModelName(), view->GetRootFrame());
    StoreHardpointAssignments("DE_Attacker_7", own);
    StoreFrameList("DE_Attacker_7", own);
    StoreShipMaterials("DE_Attacker_7", own);
    EraseShipModelKey("DE_Attacker_7");
    EXPECT_EQ(GetCachedShipFrame("DE_Attacker_7"), nullptr);
    EXPECT_FALSE(EraseHardpointAssignments("DE_Attacker_7"));
    EXPECT_FALSE(EraseFrameList("DE_Attacker_7"));
    EXPECT_FALSE(EraseShipMaterials("DE_Attacker_7"));
}

TEST_F(ShipModelCacheTest, ALoadedGameKeepsTheHardpointAssignmentsAndANewGameEmptiesThem) {
    CShipGraphic* ship = Hull("DE_Hull_Medium.x");
    ASSERT_EQ(ship->AttachComponent("W01", "S0_LumenBeam.x", 1, 0, 0, 0, "", 0, 0), gfx::kOk);
    StoreHardpointAssignments("k", ship);
    StoreFrameList("k", ship);
    // True keeps the hardpoint assignments and false drops them too. The frame list goes even with
    // true, as the two checks below show.
    FlushShipModelCaches(true);
    EXPECT_TRUE(EraseHardpointAssignments("k"));
    EXPECT_FALSE(EraseFrameList("k"));
    // Stored again because the check above removed the entry. Without this the last check would
    // pass even if the flush had left the assignments alone.
    StoreHardpointAssignments("k", ship);
    FlushShipModelCaches(false);
    EXPECT_FALSE(EraseHardpointAssignments("k"));

    // Assignments handed to another ship of the same hierarchy.
    HardpointStateMap states;
    // Fills the map from the ship itself and not from the cache, so the single attached beam is
    // still reported after both flushes.
    ship->GetHardpointStates(states);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states.begin()->second.model, "S0_LumenBeam.x");
}

namespace {

// An indicator over a damage and hit points the test sets.
class TestDamageIndicator : public CShipDamageIndicator {
public:
    explicit TestDamageIndicator(IScene* scene) : CShipDamageIndicator(nullptr, scene) {}
    DamageState state;

protected:
    DamageState ReadShip() const override { return state; }
};

} // namespace

TEST_F(ShipModelCacheTest, DamageEffectsAppearFromATenthOfTheHitPointsAndStrengthenWithTheDamage) {
    CShipGraphic* ship = Hull("DE_Hull_Medium.x");
    FrameList points;
    GetShipHardpointFrames(ship, points);
    // Update takes the number of a hardpoint, so the model needs enough of them for the tests to
    // place effects on separate ones.
    ASSERT_GT(points.size(), 4u);
    TestDamageIndicator indicator(scene);
    indicator.state = {9, 100};
    // 9 of 100 is below a tenth, so no effect is made. The next step, 10 of 100, is the first
    // value that makes one, which fixes the threshold as inclusive.
    indicator.Update(ship, 0, false);
    EXPECT_TRUE(indicator.GetEffects().empty());
    // Exactly a tenth: made, but hidden.
    indicator.state = {10, 100};
    indicator.Update(ship, 0, false);
    ASSERT_EQ(indicator.GetEffects().size(), 1u);
    std::vector<ISceneNode*> nodes;
    indicator.CollectNodes(nodes);
    for (ISceneNode* node : nodes) {
        EXPECT_TRUE(node->IsHidden());
        EXPECT_EQ(node->GetParent(), ship);
    }
    // The same hardpoint again: no new effect.
    indicator.state = {30, 100};
    indicator.Update(ship, 0, false);
    EXPECT_EQ(indicator.GetEffects().size(), 1u);
    EXPECT_EQ(indicator.GetShownDamage(), 30);

    // Intensity s = min(1, 2 x ratio) on smoke and fire: 0.3 -> 0.6, 0.5 and 0.8 -> 1.
    ShipDamageEffect smoke;
    smoke.kind = ShipDamageEffect::kSmoke;
    smoke.node0 = CoreRef<ISceneNode>::Adopt(CreateParticleNode(nullptr));
    smoke.node1 = CoreRef<ISceneNode>::Adopt(CreateParticleNode(nullptr));
    struct RatioCase {
        int32_t damage;
        float s;
    };
    for (const RatioCase& c : {RatioCase{30, 0.6f}, RatioCase{50, 1.0f}, RatioCase{80, 1.0f}}) {
        indicator.state = {c.damage, 100};
        indicator.UpdateEffectIntensity(smoke);
        auto* fire = static_cast<CParticleNode*>(smoke.node1.Get());
        auto* cloud = static_cast<CParticleNode*>(smoke.node0.Get());
        EXPECT_FALSE(cloud->IsHidden());
        // For 30 of 100, s is 0.6, so the cloud's rate is 12, the fire's rate 24 and its life 0.9.
        // From 50 of 100 upwards s stays at 1, so 50 and 80 expect the same 20, 40 and 1.5.
        EXPECT_NEAR(cloud->GetEmissionRate(1), c.s * 20.0f, 1e-4f) << c.damage;
        EXPECT_NEAR(fire->GetEmissionRate(0), c.s * 40.0f, 1e-4f) << c.damage;
        EXPECT_NEAR(fire->GetLife(1), c.s * 1.5f, 1e-4f) << c.damage;
    }

    // Without hit points nothing shows (no division by zero).
    TestDamageIndicator none(scene);
    none.state = {50, 0};
    none.Update(ship, 1, false);
    EXPECT_TRUE(none.GetEffects().empty());
}

TEST_F(ShipModelCacheTest, ForcedBoltsRecordsWithoutNodesRepairsAndSavedEffectsStaySound) {
    CShipGraphic* ship = Hull("DE_Hull_Medium.x");
    // Without point sprites every effect is a bolt.
    CShipDamageIndicator::ForceNoPointSprites() = true;
    {
        TestDamageIndicator bolts(scene);
        bolts.state = {50, 100};
        for (int i = 0; i < 3; ++i) {
            bolts.Update(ship, i, false);
        }
        ASSERT_EQ(bolts.GetEffects().size(), 3u);
        for (const ShipDamageEffect& effect : bolts.GetEffects()) {
            EXPECT_EQ(effect.kind, ShipDamageEffect::kBolt);
            EXPECT_TRUE(effect.node0);
        }
    }
    CShipDamageIndicator::ForceNoPointSprites() = false;
    EXPECT_EQ(ship->GetChildCount(), 0); // the indicator's end took its nodes off the ship

    // "ShowShipDamage" off: recorded without nodes; AttachTo gives them nodes.
    CShipDamageIndicator::ShowShipDamage() = false;
    TestDamageIndicator indicator(scene);
    indicator.state = {80, 100};
    for (int i = 0; i < 4; ++i) {
        indicator.Update(ship, i, false);
    }
    // Switched on again before AttachTo, so that the recorded effects can be given nodes. The
    // nodes are counted as at least four, since an effect may hold two, as smoke does.
    CShipDamageIndicator::ShowShipDamage() = true;
    ASSERT_EQ(indicator.GetEffects().size(), 4u);
    std::vector<ISceneNode*> nodes;
    indicator.CollectNodes(nodes);
    EXPECT_TRUE(nodes.empty());
    indicator.AttachTo(ship);
    indicator.CollectNodes(nodes);
    EXPECT_GE(nodes.size(), 4u);

    // The battle keeps the effects; a repair from 80 to 50 of 100 removes (1 - 40/70) x 4 = 1 of
    // the four, and the saved list still holds living nodes.
    indicator.SaveEffects();
    indicator.state = {50, 100};
    // The 40 and 70 in the formula above are the damages less the threshold of a tenth: 50 - 10
    // and 80 - 10. The result, 4 x 0.43 = 1.71, is cut down to 1, so three effects stay.
    indicator.Refresh();
    EXPECT_EQ(indicator.GetEffects().size(), 3u);
    EXPECT_EQ(indicator.GetShownDamage(), 50);
    // Puts the four saved effects back in place of the three and empties the saved list, which is
    // why HasSaved turns false.
    indicator.RestoreEffects(true);
    EXPECT_FALSE(indicator.HasSaved());
    ASSERT_EQ(indicator.GetEffects().size(), 4u);
    // The nodes put back are alive (the sanitizer would see a freed one here).
    for (const ShipDamageEffect& effect : indicator.GetEffects()) {
        if (effect.node0) {
            EXPECT_NE(effect.node0->GetName(), nullptr);
        }
    }
    // Repaired below a tenth: every effect goes.
    indicator.state = {10, 100};
    indicator.Refresh();
    EXPECT_TRUE(indicator.GetEffects().empty());
    EXPECT_EQ(indicator.GetShownDamage(), 0);
}

// Checks direction, length and final position apart. PointAt turns the bolt from its current
// position towards the target, puts the length in the node's scale and then moves the stored
// position to the target, while the matrix keeps the old position.
TEST_F(ShipModelCacheTest, ABoltPointsAlongTheLineToItsTarget) {
    gfx::Ref<CShipDamageElectricalBolt> bolt =
        gfx::Ref<CShipDamageElectricalBolt>::Adopt(CreateElectricalBolt(scene, "no_such_bolt.x", nullptr));
    // The model file does not exist, so the bolt has nothing to draw, but the factory still
    // returns a node and its geometry can be tested.
    EXPECT_EQ(bolt->GetPolyCount(), 0);
    for (const gfx::Vec3& target : {gfx::Vec3(-10, 0, 0), gfx::Vec3(0, 0, 20), gfx::Vec3(3, 4, 0)}) {
        // Needed in each round, because PointAt leaves the position at the last target. The start
        // is off the origin so that a direction taken from the origin would be noticed.
        bolt->SetPosition(gfx::Vec3(1, 1, 1));
        bolt->PointAt(target + gfx::Vec3(1, 1, 1));
        gfx::Matrix local;
        bolt->GetLocalTransform(&local);
        const float length = std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z);
        // For the offset (3, 4, 0) the length is 5 and the scale 0.05, which stretches a model 100
        // units long to just that distance.
        EXPECT_NEAR(bolt->GetScale(), length * 0.01f, 1e-5f);
        // The bolt's +X axis points at the target, from its old position.
        const gfx::Vec3 axis(1, 0, 0), start(0, 0, 0);
        gfx::Vec3 tip, from;
        gfx::Vec3TransformCoord(&tip, &axis, &local);
        gfx::Vec3TransformCoord(&from, &start, &local);
        EXPECT_NEAR(from.x, 1.0f, 1e-4f);
        // The matrix carries no scale, so the difference of the two points is a unit vector: (0.6,
        // 0.8, 0) for the offset (3, 4, 0). Times the length 5 it gives the offset back.
        EXPECT_NEAR((tip.x - from.x) * length, target.x, 1e-3f);
        EXPECT_NEAR((tip.y - from.y) * length, target.y, 1e-3f);
        EXPECT_NEAR((tip.z - from.z) * length, target.z, 1e-3f);
        EXPECT_EQ(bolt->GetPosition(), target + gfx::Vec3(1, 1, 1));
    }
}

// Loads the configurations one at a time and draws each alone in the scene. The ships are released
// inside the loop instead of being passed to Keep, so that hundreds of them do not pile up until
// TearDown.
TEST_F(ShipModelCacheTest, EveryShippedConfigurationDrawsOnAllFourPaths) {
    int files = 0;
    for (const char* folder : {"Data/ShipCfg", "Data/ShipTemplates"}) {
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".shipcfg") {
                paths.push_back(entry.path());
            }
        }
        // The directory iterator gives no fixed order, so the paths are sorted to make runs and
        // their failure messages comparable.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& file : paths) {
            SCOPED_TRACE(file.string());
            auto* ship = new CShipGraphic();
            ship->AddRef();
            ship->Init(scene);
            ASSERT_EQ(ship->LoadShipConfig(file.generic_string()), gfx::kOk);
            scene->AddNode(ship);
            // The path number is read as two bits: bit 0 forces the TnL path and bit 1 turns
            // enhanced rendering on. Path 0 has neither, 1 and 2 have one each, and 3 has both.
            for (int path = 0; path < 4; ++path) {
                CShipGraphic::Switches().forceTnL = (path & 1) != 0;
                CShipGraphic::Switches().useEnhancedRendering = (path & 2) != 0;
                // The device counts draw calls until it is cleared, so without this a path that
                // drew nothing would pass on the calls of the path before.
                device->ClearCalls();
                EXPECT_EQ(scene->Render(), gfx::kOk);
                EXPECT_GT(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 0u) << path;
            }
            EXPECT_FALSE(ship->GetMerged().parts.empty());
            // The switches are static and would reach into later tests, so they go back to their
            // defaults here.
            CShipGraphic::Switches() = ShipGraphicSwitches();
            scene->GetRoot()->RemoveChild(ship);
            ship->Release();
            ++files;
        }
    }
    // Guards against a run that passes because a folder was empty or files were skipped. The
    // number has to be changed when configurations are added or removed.
    EXPECT_EQ(files, 820);
}

TEST_F(ShipModelCacheTest, ConstructionBeamRingsSlideDownWideningAndStartAgainAtTheTop) {
    gfx::Ref<CConstructionBeamGraphic> beam = gfx::Ref<CConstructionBeamGraphic>::Adopt(
        CreateConstructionBeamGraphic(scene, 25, 0.3f, 1.0f, 10.0f, 50.0f, gfx::Color(0.2f, 0.8f, 1.0f, 1.0f)));
    ASSERT_EQ(beam->GetChildCount(), 26);
    EXPECT_STREQ(beam->GetChild(25)->GetName(), "Particles");
    // The scale grows from 1 to 10 over a length of 50, which is 9 / 50 = 0.18 per unit. Ring 0 is
    // at the top and ring 24 at -50, so neighbouring rings lie 50 / 24 apart.
    EXPECT_FLOAT_EQ(beam->GetScaleRate(), 9.0f / 50.0f);
    gfx::Matrix first, last;
    beam->GetChild(0)->GetLocalTransform(&first);
    beam->GetChild(24)->GetLocalTransform(&last);
    EXPECT_STREQ(beam->GetChild(0)->GetName(), "RingQuad");
    EXPECT_FLOAT_EQ(first(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(first(0, 0), 1.0f); // the bottom scale at the top
    EXPECT_FLOAT_EQ(last(3, 1), -50.0f);
    EXPECT_FLOAT_EQ(last(0, 0), 10.0f);
    // A tenth of a second at speed 0.3 moves every ring down 1.5; the lowest starts again.
    beam->FrameMove(0.1f);
    beam->GetChild(0)->GetLocalTransform(&first);
    beam->GetChild(24)->GetLocalTransform(&last);
    // The step is time x speed x length: 0.1 x 0.3 x 50 = 1.5. The lowest ring would reach -51.5,
    // past the end, and wraps round to -1.5, level with ring 0.
    EXPECT_FLOAT_EQ(first(3, 1), -1.5f);
    // Once a ring has moved, its scale is its distance times the rate, 1.5 x 0.18 = 0.27, without
    // the starting scale of 1 that the first layout gave the top ring.
    EXPECT_NEAR(first(0, 0), 1.5f * 9.0f / 50.0f, 1e-5f);
    EXPECT_NEAR(last(3, 1), -1.5f, 1e-4f);
    // One ring has no spacing: it sits at the top (no division by zero).
    beam->SetConstructionBeamParameters(1, 0.3f, 1.0f, 10.0f, 50.0f, gfx::Color(1, 1, 1, 1));
    ASSERT_EQ(beam->GetChildCount(), 2);
    beam->GetChild(0)->GetLocalTransform(&first);
    EXPECT_FLOAT_EQ(first(3, 1), 0.0f);
}

TEST_F(ShipModelCacheTest, ResizingACachedShipKeepsTheMergedBuffersItShares) {
    // Enhanced rendering is on while the ships are created, so that the merged buffers exist. It
    // is reset before the first ASSERT, because an early exit would otherwise leave the switch on
    // for later tests.
    CShipGraphic::Switches().useEnhancedRendering = true;
    ShipGraphicFlags cached;
    cached.cache = true;
    CShipGraphic* first = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Frigate", "DE", cached));
    CShipGraphic* second = Keep(CreateShipGraphicFromConfig(scene, 1, 0, "Frigate", "DE", cached));
    CShipGraphic::Switches() = ShipGraphicSwitches();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->GetMerged().vertices);
    EXPECT_EQ(second->GetMerged().vertices.Get(), first->GetMerged().vertices.Get());
    // Size and centring belong to the ship, not to the vertices. Writing them into the shared
    // buffer would resize the first ship as well, and a private copy would lose the sharing, so
    // the pointer must stay the same.
    second->FitToSize(40.0f, false);
    second->SetCentered(true);
    EXPECT_NE(second->GetModelScale(), 1.0f);
    EXPECT_EQ(second->GetMerged().vertices.Get(), first->GetMerged().vertices.Get());
    EXPECT_EQ(first->GetModelScale(), 1.0f);
}

// The map factory's two ships: one assembled from a design (hull from its hull component) at its
// tile, one from a style's hull model file at the origin with the logo on its own frames.
TEST_F(ShipModelCacheTest, MapFactoryShipsAreAssembledPlacedAndNamed) {
    classShipTypes design;
    ASSERT_NO_FATAL_FAILURE(FitDesign(design, {"MediumHull", "LumenBeam", "FusionThruster"}));
    CShipGraphic* fromDesign = Keep(CreateShipGraphicFromDesign(scene, 2, 3, &design, "DE", 7, true));
    ASSERT_NE(fromDesign, nullptr);
    EXPECT_EQ(fromDesign->GetHullModel(), "DE_Hull_Medium.x");
    EXPECT_TRUE(fromDesign->OwnsFrames());
    // Placements are keyed by hardpoint, so the names are sorted before comparing and the test
    // does not depend on which hardpoints the parts got. The hull is missing from the list because
    // it is the root model and not a placement.
    std::vector<std::string> components;
    for (const auto& [key, placement] : fromDesign->GetPlacements()) {
        components.push_back(placement.component);
    }
    std::sort(components.begin(), components.end());
    EXPECT_EQ(components, (std::vector<std::string>{"FusionThruster", "LumenBeam"}));
    EXPECT_TRUE(fromDesign->GetDamagedFlicker());
    gfx::Matrix at;
    fromDesign->GetLocalTransform(&at);
    EXPECT_FLOAT_EQ(at(3, 0), 250.0f);
    EXPECT_FLOAT_EQ(at(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(at(3, 2), 350.0f);
    EXPECT_EQ(std::string(fromDesign->GetName()).rfind("Ship_DE_7_", 0), 0u) << fromDesign->GetName();

    // No design: a node all the same, with no model, named with "(null)" for a missing prefix.
    CShipGraphic* empty = Keep(CreateShipGraphicFromDesign(scene, 0, 0, nullptr, nullptr, 1, false));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetRootFrame(), nullptr);
    EXPECT_EQ(std::string(empty->GetName()).rfind("Ship_(null)_1_", 0), 0u) << empty->GetName();

    // The hull file is put together from the style and the hull name, "DE" and "Hull_Medium"
    // giving "DE_Hull_Medium.x". The logo comes as folder, name and extension.
    CShipGraphic* fromFiles =
        Keep(CreateShipGraphicFromModelFiles(scene, "Hull_Medium", "DE", "./Gfx/Race/", "RaceLogo03", ".png"));
    ASSERT_NE(fromFiles, nullptr);
    EXPECT_EQ(fromFiles->GetHullModel(), "DE_Hull_Medium.x");
    EXPECT_TRUE(fromFiles->OwnsFrames());
    EXPECT_NE(fromFiles->GetRootFrame(), nullptr);
    EXPECT_NE(fromFiles->GetLogoTexture(), nullptr);
    fromFiles->GetLocalTransform(&at);
    EXPECT_EQ(at, gfx::Matrix::Identity());
    EXPECT_EQ(std::string(fromFiles->GetName()).rfind("Ship_Hull_Medium_DE_", 0), 0u) << fromFiles->GetName();

    // A hull that cannot be loaded gives nothing back (and leaks nothing).
    EXPECT_EQ(CreateShipGraphicFromModelFiles(scene, "NoSuchHull", "DE", "", "", ""), nullptr);
    EXPECT_EQ(CreateShipGraphicFromModelFiles(scene, nullptr, "DE", "", "", ""), nullptr);
}

// A ship made for a screen's own scene: its design (a fleet's first shown member's) in its owner's
// style and colour, at the origin rather than a map tile; nothing without a design or a scene.
TEST_F(ShipModelCacheTest, AScreenSceneShipIsItsDesignAtTheOriginInItsOwnersColour) {
    classShipTypes design;
    ASSERT_NO_FATAL_FAILURE(FitDesign(design, {"MediumHull", "LumenBeam", "FusionThruster"}));
    classStarShip ship;
    ship.pShipType = &design;
    CFleet fleet(1);
    // The fleet only points at the ship, which lives on this function's stack. The entry is
    // cleared after the loop, which also makes the fleet without a shown member that the last
    // check needs.
    fleet.apDisplayShips[0] = &ship;
    struct Case {
        const char* what;
        classStarShip* ship;
        bool centred;
    } cases[] = {{"a ship", &ship, false}, {"a fleet", &fleet, true}};
    // A fleet is passed through the same base type as a ship. Its made graphic differs in being
    // centred, while design, style and colour are found in the same way.
    for (const Case& c : cases) {
        CShipGraphic* made = Keep(CreatePlanetSceneShip(scene, *c.ship));
        ASSERT_NE(made, nullptr) << c.what;
        // No owner's style: the styleless models.
        EXPECT_EQ(made->GetHullModel(), "S0_Hull_Medium.x") << c.what;
        EXPECT_EQ(made->IsCentered(), c.centred) << c.what;
        gfx::Matrix at;
        made->GetLocalTransform(&at);
        EXPECT_EQ(at, gfx::Matrix::Identity()) << c.what;
        gfx::Color colour;
        made->GetColor(0, &colour);
        const gfx::Color owner = CivilizationColour(c.ship->GetOwner());
        EXPECT_EQ(colour.r, owner.r) << c.what;
        EXPECT_EQ(colour.g, owner.g) << c.what;
        EXPECT_EQ(colour.b, owner.b) << c.what;
    }
    fleet.apDisplayShips[0] = nullptr;
    EXPECT_EQ(CreatePlanetSceneShip(nullptr, ship), nullptr);
    classStarShip noDesign;
    EXPECT_EQ(CreatePlanetSceneShip(scene, noDesign), nullptr);
    EXPECT_EQ(CreatePlanetSceneShip(scene, fleet), nullptr) << "a fleet showing no member";
}

// The battle's shock wave is named with its model file name, cut to the node-name buffer.
TEST_F(ShipModelCacheTest, ANamedShockwaveCarriesItsModelFileName) {
    auto wave =
        gfx::Ref<CShockwaveGraphic>::Adopt(CreateNamedShockwaveGraphic(scene, "shockwave01.X", "shockwave.png", 1.0f));
    ASSERT_NE(wave.Get(), nullptr);
    EXPECT_STREQ(wave->GetName(), "shockwave01.X");
    // The name has to be longer than the node-name buffer for the cut to happen. The expected text
    // is one character shorter than the capacity, which leaves room for the terminating zero.
    const std::string longName(1000, 'w');
    auto cut = gfx::Ref<CShockwaveGraphic>::Adopt(CreateNamedShockwaveGraphic(scene, longName.c_str(), "", 1.0f));
    ASSERT_NE(cut.Get(), nullptr);
    EXPECT_EQ(std::string(cut->GetName()), longName.substr(0, kNodeNameCapacity - 1));
}

TEST_F(ShipModelCacheTest, WeaponOriginsEngineFramesAndTheDataBubbleFindTheirFramesOnTheModel) {
    classShipTypes design;
    ASSERT_NO_FATAL_FAILURE(FitDesign(design, {"MediumHull", "LumenBeam", "FusionThruster"}));
    CShipGraphic* ship = Keep(CreateShipGraphicFromDesign(scene, 0, 0, &design, "DE", 1, false));
    ASSERT_NE(ship, nullptr);
    const CComponentDef* beam = FindComponentDef("LumenBeam");
    const CComponentDef* thruster = FindComponentDef("FusionThruster");
    ASSERT_NE(beam, nullptr);
    const HardpointState* beamPlacement = nullptr;
    for (const auto& [key, placement] : ship->GetPlacements()) {
        if (placement.component == "LumenBeam") {
            beamPlacement = &placement;
        }
    }
    ASSERT_NE(beamPlacement, nullptr);

    // One weapon: its origin lies inside its attached model; of another weapon class, none.
    FrameList origins;
    ship->GetWeaponOrigins(origins);
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_TRUE(beamPlacement->attached->ContainsFrame(origins[0]));
    origins.clear();
    // Steps to another of three weapon classes, wrapping from the last to the first, so the test
    // holds whichever class the beam has.
    ship->GetWeaponOriginsOfClass(origins, (beam->GetWeaponClass() + 1) % 3);
    EXPECT_TRUE(origins.empty());
    EXPECT_EQ(ship->GetWeaponAtFrame(beamPlacement->attached), beam);
    EXPECT_EQ(ship->GetComponentAtFrame(beamPlacement->attached), beam);
    EXPECT_EQ(ship->GetWeaponAtFrame(nullptr), nullptr);

    // The component hangs on its hardpoint frame, whose last part names the hardpoint.
    D3DXFRAME_EX* hardpoint = ship->FindComponentHardpoint(beam);
    ASSERT_NE(hardpoint, nullptr);
    EXPECT_EQ(beamPlacement->attached->pFrameParent, hardpoint);
    EXPECT_NE(ship->FindComponentHardpoint(thruster), nullptr);
    EXPECT_EQ(ship->FindComponentHardpoint(FindComponentDef("MediumHull")), nullptr) << "the hull hangs nowhere";
    FrameList engines, weapons;
    ship->CollectEngineFrames(engines, nullptr);
    for (D3DXFRAME_EX* f : engines) {
        const std::string name = f->Name;
        // Picks the first letter after the last '|' of the frame name, or the first letter if
        // there is no bar. In "Root|E01" the bar is at 4, so character 5, 'E', is compared.
        EXPECT_EQ(name[name.rfind('|') == std::string::npos ? 0 : name.rfind('|') + 1], 'E') << name;
    }
    ship->CollectWeaponFrames(weapons);
    EXPECT_FALSE(weapons.empty());

    // The data bubble points at the hardpoint (the hull at the origin); a component with no
    // frame on the model makes none.
    gfx::Matrix identity = gfx::Matrix::Identity();
    // The bubble takes its target from the hardpoint's combined matrix, so the hierarchy has to be
    // updated before the bubble is made. With the identity as parent, the positions are relative
    // to the model.
    ship->GetRootFrame()->UpdateHierarchy(&identity);
    CDataBubbleGraphic* bubble = CreateComponentDataBubbleGraphic(scene, {10, 20}, beam, ship);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTarget(),
              gfx::Vec3(hardpoint->matCombined(3, 0), hardpoint->matCombined(3, 1), hardpoint->matCombined(3, 2)));
    EXPECT_EQ(bubble->GetChildCount(), 2) << "a marker at each end";
    EXPECT_TRUE(bubble->IsTransparent());
    // No time passes, but the call brings the line's vertices up to date for the checks below.
    // Vertex 2 is at the target and opaque white, vertex 3 is at the screen end, and vertex 0 has
    // the alpha byte 0x80, about half.
    bubble->FrameMove(0.0f);
    const LITCOLOREDVERTEX* v = bubble->GetVertices();
    EXPECT_FLOAT_EQ(v[2].x, bubble->GetTarget().x);
    EXPECT_EQ(v[2].color, 0xFFFFFFFFu);
    EXPECT_EQ(v[0].color >> 24, 0x80u);
    gfx::Vec3 p;
    // The screen end of the line has no place in the world of its own. It is the screen point
    // carried back through the camera at depth 0.85, and the screen marker must sit at the same
    // place.
    scene->GetCamera()->Unproject(&p, &bubble->GetScreenPoint(), 0.85f);
    EXPECT_NEAR(v[3].x, p.x, 1e-3f);
    const gfx::Vec3 marker(bubble->GetScreenMarker()->GetLocalTransform(nullptr)->m[3][0],
                           bubble->GetScreenMarker()->GetLocalTransform(nullptr)->m[3][1],
                           bubble->GetScreenMarker()->GetLocalTransform(nullptr)->m[3][2]);
    EXPECT_NEAR(marker.z, p.z, 1e-3f);
    bubble->Release();
    CDataBubbleGraphic* hull = CreateComponentDataBubbleGraphic(scene, {0, 0}, FindComponentDef("MediumHull"), ship);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->GetTarget(), gfx::Vec3(0, 0, 0));
    hull->Release();
    // A component that was never fitted to this ship, so it has no frame to point at. CacheValues
    // is called once the properties are in, before the definition is used.
    CComponentDef stranger;
    stranger.AddProperty("Name", "Stranger");
    stranger.AddProperty("ComponentClass", "1");
    stranger.CacheValues();
    EXPECT_EQ(CreateComponentDataBubbleGraphic(scene, {0, 0}, &stranger, ship), nullptr);
    EXPECT_EQ(CreateComponentDataBubbleGraphic(scene, {0, 0}, nullptr, ship), nullptr);
    EXPECT_EQ(CreateDataBubbleGraphic(nullptr, {0, 0}, {1, 2, 3}), nullptr) << "no scene";
}

TEST_F(ShipModelCacheTest, EditingAPlacementPosesItsComponentKeepsItsHardpointsSizeAndSparesTheOtherShips) {
    ShipGraphicFlags cached;
    cached.cache = true;
    CShipGraphic* first = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Battleship", "DE", cached));
    CShipGraphic* second = Keep(CreateShipGraphicFromConfig(scene, 0, 0, "Battleship", "DE", cached));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->GetRootFrame(), second->GetRootFrame());
    std::string key;
    // Takes the first placement that really has a model attached, because the pose is checked on
    // that model's frame. The test then holds for whatever parts the configuration lists.
    for (const auto& [path, placement] : second->GetPlacements()) {
        if (placement.attached != nullptr) {
            key = path;
            break;
        }
    }
    ASSERT_FALSE(key.empty());
    EXPECT_FALSE(second->SetHardpointScale("NoSuchHardpoint", 2.0f));
    EXPECT_FALSE(second->SetHardpointAnimationSpeed("NoSuchHardpoint", 2.0f));

    ASSERT_TRUE(second->SetHardpointScale(key, 2.0f));
    EXPECT_TRUE(second->OwnsFrames()) << "a borrowed hierarchy is copied before it is edited";
    EXPECT_NE(second->GetRootFrame(), first->GetRootFrame());
    // Fetched after the edit on purpose: the first edit replaces the borrowed hierarchy with a
    // copy, so a frame pointer taken earlier would belong to the other ship.
    const HardpointState& edited = second->GetPlacements().at(key);
    EXPECT_FLOAT_EQ(edited.scale, 2.0f);
    const gfx::Matrix& pose = edited.attached->TransformationMatrix;
    // The length of the matrix's first row is the scale along X and does not change with rotation.
    // It is compared with the saved rest pose, because the hardpoint may have a size of its own: a
    // rest length of 0.5 must become 1, not 2.
    const float length = std::sqrt(pose(0, 0) * pose(0, 0) + pose(0, 1) * pose(0, 1) + pose(0, 2) * pose(0, 2));
    const gfx::Matrix& rest = edited.attached->matSaved;
    const float restLength = std::sqrt(rest(0, 0) * rest(0, 0) + rest(0, 1) * rest(0, 1) + rest(0, 2) * rest(0, 2));
    EXPECT_NEAR(length, 2.0f * restLength, 1e-4f);
    EXPECT_FLOAT_EQ(first->GetPlacements().at(key).scale, 1.0f) << "the other ship is not changed";

    ASSERT_TRUE(second->SetHardpointRotation(key, gfx::kPi / 2, 0, 0));
    EXPECT_FLOAT_EQ(second->GetPlacements().at(key).yaw, gfx::kPi / 2);
    ASSERT_TRUE(second->SetHardpointAnimationType(key, 2));
    EXPECT_EQ(second->GetPlacements().at(key).animationType, 2);
    ASSERT_TRUE(second->SetHardpointAnimationSpeed(key, 0.5f));
    EXPECT_FLOAT_EQ(second->GetPlacements().at(key).animationSpeed, 0.5f);

    // The way back from a frame to its placement: an attached model answers with its hardpoint
    // path, and the root, which hangs on no hardpoint, with null.
    EXPECT_STREQ(second->GetHardpointPathOfFrame(second->GetPlacements().at(key).attached), key.c_str());
    EXPECT_EQ(second->GetHardpointPathOfFrame(second->GetRootFrame()), nullptr);
    EXPECT_FALSE(second->HasNestedPlacement(key));
    EXPECT_GT(second->GetPolyCount(), 0);
}

TEST_F(ShipModelCacheTest, AConstructorsBeamStartsAtItsSpaceTruckModuleAndReplacesTheLastOne) {
    classShipTypes design;
    ASSERT_NO_FATAL_FAILURE(FitDesign(design, {"MediumHull", "SpaceTruckModule"}));
    CShipGraphic* ship = Keep(CreateShipGraphicFromDesign(scene, 0, 0, &design, "DE", 1, false));
    ASSERT_NE(ship, nullptr);
    D3DXFRAME_EX* truck = ship->FindSpaceTruckFrame();
    ASSERT_NE(truck, nullptr);
    // The number of children before any beam. It must be exactly one higher after the first beam
    // and again after the second, which shows that the old beam was taken off.
    const int children = ship->GetChildCount();
    ASSERT_EQ(ship->AddConstructionBeam({0, -200, 0}), gfx::kOk);
    ISceneNode* beam = ship->GetConstructionBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(ship->GetChildCount(), children + 1);
    EXPECT_EQ(beam->GetParent(), ship);
    const gfx::Matrix* at = beam->GetLocalTransform(nullptr);
    // The beam is a child of the ship, so its local translation can be compared directly with the
    // truck frame's combined matrix. Only x and z are checked.
    EXPECT_FLOAT_EQ((*at)(3, 0), truck->matCombined(3, 0));
    EXPECT_FLOAT_EQ((*at)(3, 2), truck->matCombined(3, 2));
    EXPECT_EQ(beam->GetChildCount(), 26) << "25 rings and the particle stream";
    // A second beam replaces the first.
    ASSERT_EQ(ship->AddConstructionBeam({100, 0, 0}), gfx::kOk);
    EXPECT_EQ(ship->GetChildCount(), children + 1);
    EXPECT_NE(ship->GetConstructionBeam(), nullptr);

    // Without a SpaceTruck module the beam starts at the ship's origin, unturned.
    CShipGraphic* plain = Hull("DE_Hull_Medium.x");
    EXPECT_EQ(plain->FindSpaceTruckFrame(), nullptr);
    // The rings run down the negative Y axis, so a target straight below needs no turn and the
    // beam's matrix is the identity.
    ASSERT_EQ(plain->AddConstructionBeam({0, -50, 0}), gfx::kOk);
    EXPECT_EQ(*plain->GetConstructionBeam()->GetLocalTransform(nullptr), gfx::Matrix::Identity());
    // This ship is on the stack and was not given a scene through Init, so the beam is refused
    // with kPointer. The extra reference keeps its count above zero for as long as the test uses
    // it.
    CShipGraphic bare;
    bare.AddRef();
    EXPECT_EQ(bare.AddConstructionBeam({0, 0, 0}), gfx::kPointer);
}

// Farther from the camera than the level-of-detail distance a ship neither bobs nor shows its
// constructor's beam; closer again, both come back.
TEST_F(ShipModelCacheTest, AFarShipNeitherBobsNorShowsItsBeam) {
    CShipGraphic* ship = Hull("DE_Hull_Medium.x");
    ASSERT_EQ(ship->AddConstructionBeam({0, -50, 0}), gfx::kOk);
    ship->SetBobbing(true);
    ICamera* camera = scene->GetCamera();
    ASSERT_NE(camera, nullptr);
    // The distances tested are multiples of the level-of-detail distance and could lie outside the
    // camera's usual limits. The ASSERT on GetDistance in the loop makes sure that the value was
    // taken unclamped.
    camera->SetDistanceLimits(1.0f, 100000.0f);
    struct DistanceCase {
        float distance;
        bool near;
    };
    // Far, near, far, so that the beam is seen to come back and also to be hidden again after it
    // was shown.
    for (const DistanceCase& c :
         {DistanceCase{LevelOfDetailDistance() * 2.0f, false}, DistanceCase{LevelOfDetailDistance() * 0.5f, true},
          DistanceCase{LevelOfDetailDistance() * 3.0f, false}}) {
        SCOPED_TRACE(c.distance);
        camera->SetDistance(c.distance, true);
        ASSERT_FLOAT_EQ(camera->GetDistance(), c.distance);
        gfx::Matrix local = gfx::Matrix::Identity();
        // Matrix and phase are reset in each round, so the height read below comes from this
        // FrameMove alone and the expected value is the same each time.
        ship->SetLocalTransform(&local);
        ship->SetBobPhase(1.0f);
        ship->FrameMove(0.5f);
        EXPECT_EQ(ship->GetConstructionBeam()->IsHidden(), !c.near);
        const float bob = (*ship->GetLocalTransform(nullptr))(3, 1);
        if (c.near) {
            // The phase moves on by the frame time, 1 + 0.5 = 1.5, and the height is sin(1.5 x
            // 0.8) x 0.5, about 0.466. A far ship must be at exactly 0.
            EXPECT_NEAR(bob, std::sin(1.5f * 0.8f) * 0.5f, 1e-5f);
        } else {
            EXPECT_EQ(bob, 0.0f);
        }
    }
}
