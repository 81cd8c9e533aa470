// The ship model put together on the hardpoints of the generated hulls, from the shipped
// configuration files and from designs' component lists, through the real resource manager.
#include "GraphicsTestSupport.h"

#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"

#include "TestSupport/ShipRulesTestSupport.h"

#include "Graphics/Grid.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/ResourceManager.h"

#include "Foundation/RuntimeRandom.h"

#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

class ShipGraphicTest : public ShipRulesFixture {
protected:
    void SetUp() override {
        ShipRulesFixture::SetUp();
        ClearShipConfigCache();
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        manager = GetGlobalResourceManager();
        ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
        previous = fs::current_path();
        fs::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
    }
    void TearDown() override {
        ships.clear();
        ClearShipConfigCache();
        if (manager != nullptr) {
            manager->Release();
        }
        DestroyGlobalResourceManager();
        if (!previous.empty()) {
            fs::current_path(previous);
        }
        ShipRulesFixture::TearDown();
    }

    CShipGraphic& NewShip() {
        ships.emplace_back(new CShipGraphic());
        ships.back()->AddRef();
        ships.back()->SetResources(manager, device.Get());
        return *ships.back();
    }
    static void LoadShippedComponents() {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file("Data/English/XR2Types.xml"));
        ReadComponentFile(document, false);
    }
    static std::vector<std::string> Keys(const CShipGraphic& ship) {
        std::vector<std::string> keys;
        for (const auto& [key, placement] : ship.GetPlacements()) {
            keys.push_back(key);
        }
        return keys;
    }

    CResourceManager* manager = nullptr;
    gfx::Ref<gfx::NullDevice> device;
    fs::path previous;
    struct NodeRelease {
        void operator()(CShipGraphic* ship) const { ship->Release(); }
    };
    std::vector<std::unique_ptr<CShipGraphic, NodeRelease>> ships;
};

} // namespace

// Every configuration the content ships puts its hull together: each hardpoint key with a
// component becomes one placement whose copy hangs, renamed under the hardpoint, from that frame;
// the other keys ("Version", "BASE_HULL", the suffixed ones) attach nothing.
TEST_F(ShipGraphicTest, EveryShippedConfigurationAssemblesOnItsHullsHardpoints) {
    int files = 0;
    for (const char* folder : {"Data/ShipCfg", "Data/ShipTemplates"}) {
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".shipcfg") {
                paths.push_back(entry.path());
            }
        }
        std::sort(paths.begin(), paths.end());
        for (const fs::path& file : paths) {
            SCOPED_TRACE(file.string());
            const std::string path = file.generic_string();
            CShipGraphic ship;
            ship.SetResources(manager, device.Get());
            ASSERT_EQ(ship.LoadShipConfig(path), gfx::kOk);
            const ShipConfig* config = FindCachedShipConfig(path);
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(ship.GetHullModel(), config->GetHullModel());
            std::set<std::string> keys;
            for (int32_t i = 0; i < config->GetEntryCount(); ++i) {
                keys.insert(config->GetEntry(i)->hardpoint);
            }
            std::vector<std::string> expected;
            for (const std::string& key : keys) {
                if (keys.count(key + "_Component") != 0) {
                    expected.push_back(key);
                }
            }
            // A mining base's station carries no parts; every ship's configuration has some.
            if (path.find("MiningBase") == std::string::npos) {
                ASSERT_FALSE(expected.empty());
            }
            ASSERT_EQ(Keys(ship), expected);
            for (const auto& [key, placement] : ship.GetPlacements()) {
                D3DXFRAME_EX* point = ship.FindHardpointFrame(key);
                ASSERT_NE(point, nullptr) << key;
                EXPECT_EQ(point->Child(), placement.attached) << key;
                EXPECT_TRUE(placement.attached->IsSpecial());
                EXPECT_EQ(std::string(placement.attached->Name).rfind(key + "|", 0), 0u) << placement.attached->Name;
                EXPECT_GT(CountMeshFaces(placement.attached), 0) << key;
            }
            // Free hardpoints never include the engine points or the light frame.
            FrameList free;
            ship.GetHardpointFrames(free);
            for (D3DXFRAME_EX* frame : free) {
                EXPECT_EQ(std::strstr(frame->Name, "E0"), nullptr);
                EXPECT_EQ(std::strstr(frame->Name, "L0"), nullptr);
            }
            EXPECT_GT(ship.GetMeshFrames().size(), expected.size());
            ++files;
        }
    }
    EXPECT_EQ(files, 820);
}

// Without either effect a ship cannot be drawn: Init answers so and loads no logo.
TEST(ShipGraphicInit, StopsWhenTheEffectsDoNotLoad) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    resources.AddSolidTexture(device.Get(), "RaceLogo03.png_centered", 0xFFFFFFFFu);
    auto* ship = new CShipGraphic();
    ship->AddRef();
    ship->SetCivLogo("./Gfx/Race/", "RaceLogo03", ".png");
    EXPECT_EQ(ship->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_EQ(ship->GetLogoTexture(), nullptr);
    ship->Release();
}

// Before the graphic has its resources (no scene yet) a model is only named, and that is no
// failure; with them it loads. A hull asked for is there or the answer is a failure.
TEST_F(ShipGraphicTest, AModelNamedBeforeTheSceneIsNoFailure) {
    auto* ship = new CShipGraphic();
    ship->AddRef();
    ships.emplace_back(ship);
    EXPECT_EQ(ship->LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    EXPECT_EQ(ship->GetHullRoot(), nullptr);
    EXPECT_EQ(ship->LoadHull("DE_Hull_Medium.x"), gfx::kFail);
    ship->SetResources(manager, device.Get());
    EXPECT_EQ(ship->LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    EXPECT_NE(ship->GetHullRoot(), nullptr);
    EXPECT_EQ(ship->LoadHull("DE_Hull_Small.x"), gfx::kOk);
    EXPECT_EQ(ship->LoadHull("DE_Hull_Nowhere.x"), gfx::kFail);
}

TEST_F(ShipGraphicTest, AttachingRenamesReplacesNestsAndDetachesFreeingTheHardpoint) {
    CShipGraphic& ship = NewShip();
    EXPECT_EQ(ship.AttachComponent("W01", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 0, 0), gfx::kPointer);
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    EXPECT_EQ(ship.AttachComponent("W99", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 0, 0), gfx::kInvalidArg);
    EXPECT_EQ(ship.AttachComponent("W01", "S0_NoSuchPart.x", 1, 0, 0, 0, "", 0, 0), gfx::kInvalidArg);
    EXPECT_TRUE(ship.GetPlacements().empty());

    ASSERT_EQ(ship.AttachComponent("W01", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 0, 0), gfx::kOk);
    D3DXFRAME_EX* w01 = ship.FindHardpointFrame("W01");
    ASSERT_NE(w01, nullptr);
    ASSERT_NE(w01->Child(), nullptr);
    EXPECT_STREQ(w01->Child()->Name, "W01|LumenBeam");
    D3DXFRAME_EX* gun = ship.FindHardpointFrame("W01|G0");
    ASSERT_NE(gun, nullptr);
    EXPECT_STREQ(gun->Name, "W01|G0");

    // A component on the gun point inside the first one, then the outer one replaced: the nested
    // placement went with the frames it hung from.
    ASSERT_EQ(ship.AttachComponent("W01|G0", "S0_ParticleBeam.x", 0.5f, 0, 0, 0, "ParticleBeam", 0, 0), gfx::kOk);
    EXPECT_EQ(Keys(ship), (std::vector<std::string>{"W01", "W01|G0"}));
    ASSERT_EQ(ship.AttachComponent("W01", "S0_ParticleBeam.x", 1, 0, 0, 0, "ParticleBeam", 0, 0), gfx::kOk);
    EXPECT_EQ(Keys(ship), (std::vector<std::string>{"W01"}));
    EXPECT_EQ(ship.GetPlacements().at("W01").model, "S0_ParticleBeam.x");
    EXPECT_STREQ(ship.FindHardpointFrame("W01")->Child()->Name, "W01|ParticleBeam");

    // Detaching the nested one leaves the outer one; detaching the outer one frees W01.
    ASSERT_EQ(ship.AttachComponent("W01|G0", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 0, 0), gfx::kOk);
    EXPECT_TRUE(ship.DetachComponent("W01|G0"));
    EXPECT_EQ(Keys(ship), (std::vector<std::string>{"W01"}));
    EXPECT_EQ(ship.FindHardpointFrame("W01|G0")->Child(), nullptr);
    EXPECT_TRUE(ship.DetachComponent("W01"));
    EXPECT_FALSE(ship.DetachComponent("W01"));
    EXPECT_FALSE(ship.DetachComponent("Nowhere"));
    EXPECT_TRUE(ship.GetPlacements().empty());
    FrameList free;
    ship.CollectFreeHardpoints('W', free);
    EXPECT_EQ(free.size(), 16u);
    EXPECT_EQ(ship.FindHardpointFrame("W01")->Child(), nullptr);
}

TEST_F(ShipGraphicTest, ShipsOfOneHullNeverShareOrEditTheCachedFrames) {
    CShipGraphic& first = NewShip();
    CShipGraphic& second = NewShip();
    ASSERT_EQ(first.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    ASSERT_EQ(second.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    ASSERT_EQ(first.AttachComponent("W01", "S0_LumenBeam.x", 2, 0.5f, 0, 0, "LumenBeam", 0, 0), gfx::kOk);
    EXPECT_EQ(second.FindHardpointFrame("W01")->Child(), nullptr);
    D3DXFRAME_EX* cached =
        manager->GetFrameHierarchy(device.Get(), "./gfx/models/", "DE_Hull_Medium.x", "./gfx/models/", ".dds", 1);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->Find("W01", 0)->Child(), nullptr);
    D3DXFRAME_EX* cachedGun =
        manager->GetFrameHierarchy(device.Get(), "./gfx/models/", "S0_LumenBeam.x", "./gfx/models/", ".dds", 1);
    ASSERT_NE(cachedGun, nullptr);
    EXPECT_STREQ(cachedGun->Name, "LumenBeam");

    // The gun point inside a component scaled by 2 keeps its own size.
    D3DXFRAME_EX* gun = first.FindHardpointFrame("W01|G0");
    ASSERT_NE(gun, nullptr);
    EXPECT_NEAR(gun->matCombined.m[0][0] * gun->matCombined.m[0][0] +
                    gun->matCombined.m[0][1] * gun->matCombined.m[0][1] +
                    gun->matCombined.m[0][2] * gun->matCombined.m[0][2],
                1.0f, 1e-4f);
    D3DXFRAME_EX* body = first.FindHardpointFrame("W01")->Child();
    EXPECT_NEAR(body->matCombined.m[0][0] * body->matCombined.m[0][0] +
                    body->matCombined.m[0][1] * body->matCombined.m[0][1] +
                    body->matCombined.m[0][2] * body->matCombined.m[0][2],
                4.0f, 1e-3f);
}

// Weapons go to the free W hardpoints in name order, drives to the first P, other classes to the
// last free W; assembling again keeps the components that stay and detaches the one dropped.
TEST_F(ShipGraphicTest, DesignsTakeFreeHardpointsByClassAndKeepThemWhenReassembled) {
    LoadShippedComponents();
    auto def = [](const char* name) {
        CComponentDef* d = FindComponentDef(name);
        EXPECT_NE(d, nullptr) << name;
        return d;
    };
    CShipGraphic& ship = NewShip();
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    RuntimeRandom random(7);
    ship.AssembleFromComponents({def("LumenBeam"), def("ParticleBeam"), def("FusionThruster"), def("FerritePlating")},
                                "DE", true, &random);
    EXPECT_EQ(Keys(ship), (std::vector<std::string>{"P01", "W01", "W02", "W16"}));
    EXPECT_EQ(ship.GetPlacements().at("W01").component, "LumenBeam");
    EXPECT_EQ(ship.GetPlacements().at("W02").component, "ParticleBeam");
    EXPECT_EQ(ship.GetPlacements().at("P01").model, "S0_FusionThruster.x");
    EXPECT_EQ(ship.GetPlacements().at("W16").component, "FerritePlating");

    D3DXFRAME_EX* kept = ship.GetPlacements().at("W01").attached;
    ship.AssembleFromComponents({def("LumenBeam"), def("FusionThruster"), def("FerritePlating")}, "DE", true, &random);
    EXPECT_EQ(Keys(ship), (std::vector<std::string>{"P01", "W01", "W16"}));
    EXPECT_EQ(ship.GetPlacements().at("W01").attached, kept);
    EXPECT_EQ(ship.FindHardpointFrame("W02")->Child(), nullptr);

    // A changed weapon takes the place of the one it replaces.
    ship.AssembleFromComponents({def("PlasmaCaster"), def("FusionThruster"), def("FerritePlating")}, "DE", true,
                                &random);
    EXPECT_EQ(Keys(ship), (std::vector<std::string>{"P01", "W01", "W16"}));
    EXPECT_EQ(ship.GetPlacements().at("W01").component, "PlasmaCaster");
}

TEST_F(ShipGraphicTest, ASavedDesignReadsBackAsTheSamePlacementsWithoutUnknownComponents) {
    LoadShippedComponents();
    CShipGraphic& ship = NewShip();
    ship.SetName("Hull");
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    ASSERT_EQ(ship.AttachComponent("W03", "S0_LumenBeam.x", 1.25f, 0.5f, 0, 0, "LumenBeam", 1, 0.05f), gfx::kOk);
    // Found by the Model inside its file name.
    ASSERT_EQ(ship.AttachComponent("P02", "S0_FusionThruster.x", 1, 0, 0, 0, "Renamed", 0, 0), gfx::kOk);
    // Neither the name nor the Model is known: left out.
    ASSERT_EQ(ship.AttachComponent("W04", "hardpoint.x", 1, 0, 0, 0, "Nothing", 0, 0), gfx::kOk);
    const std::string path = folder.Path() + "/DE_Test.shipcfg";
    ASSERT_EQ(ship.SaveShipConfig(path, 26), gfx::kOk);
    ASSERT_TRUE(IsShipConfigCached(path));

    ForgetShipConfig(path);
    CShipGraphic& again = NewShip();
    ASSERT_EQ(again.LoadShipConfig(path), gfx::kOk);
    EXPECT_EQ(again.GetHullModel(), "DE_Hull_Medium.x");
    EXPECT_EQ(Keys(again), (std::vector<std::string>{"P02", "W03"}));
    const HardpointState& gun = again.GetPlacements().at("W03");
    EXPECT_FLOAT_EQ(gun.scale, 1.25f);
    EXPECT_FLOAT_EQ(gun.yaw, 0.5f);
    EXPECT_EQ(gun.animationType, 1);
    EXPECT_FLOAT_EQ(gun.animationSpeed, 0.05f);
    EXPECT_EQ(again.GetPlacements().at("P02").component, "FusionThruster");
}

TEST_F(ShipGraphicTest, TheAnimationCycleEndsWhenEverySpinIsBackAtItsStart) {
    CShipGraphic& ship = NewShip();
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    EXPECT_EQ(ship.GetAnimationCycleEnd(23.0f), 23.0f);
    ASSERT_EQ(ship.AttachComponent("W01", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 1, 0.05f), gfx::kOk);
    ASSERT_EQ(ship.AttachComponent("W02", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 2, -0.02f), gfx::kOk);
    EXPECT_FLOAT_EQ(ship.GetAnimationCycleEnd(23.0f), 30.0f);
    EXPECT_FLOAT_EQ(ship.GetAnimationCycleEnd(5.0f), 10.0f);
    EXPECT_FLOAT_EQ(ship.GetAnimationCycleEnd(20.0f), 20.0f);
    // A spin too slow for a whole step is left out rather than dividing by zero.
    ASSERT_EQ(ship.AttachComponent("W03", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 3, 0.001f), gfx::kOk);
    EXPECT_FLOAT_EQ(ship.GetAnimationCycleEnd(23.0f), 30.0f);
    // Large co-prime steps: the multiple stops growing, the answer stays finite and ahead.
    const char* points[] = {"W04", "W05", "W06", "W07", "W08", "W09"};
    const float speeds[] = {99.99f, 99.97f, 99.89f, 99.83f, 99.79f, 99.71f};
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(ship.AttachComponent(points[i], "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 1, speeds[i]), gfx::kOk);
    }
    float end = ship.GetAnimationCycleEnd(1e6f);
    EXPECT_TRUE(std::isfinite(end));
    EXPECT_GE(end, 1e6f);
}

// With every W hardpoint taken a weapon still finds a place: the first free leaf frame.
TEST_F(ShipGraphicTest, AWeaponWithoutAFreeWHardpointTakesTheFirstFreeLeafFrame) {
    LoadShippedComponents();
    CShipGraphic& ship = NewShip();
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    const CComponentDef* laser = FindComponentDef("LumenBeam");
    ASSERT_NE(laser, nullptr);
    for (int i = 1; i <= 16; ++i) {
        char expected[16];
        std::snprintf(expected, sizeof(expected), "W%02d", i);
        EXPECT_EQ(ship.AttachAtWeaponHardpoint("S0_LumenBeam.x", laser), expected);
    }
    FrameList free;
    ship.CollectFreeHardpoints(0, free);
    ASSERT_FALSE(free.empty());
    const std::string first = free.front()->Name;
    EXPECT_EQ(ship.AttachAtWeaponHardpoint("S0_LumenBeam.x", laser), first);
    EXPECT_EQ(ship.AttachAtPHardpoint("S0_FusionThruster.x", FindComponentDef("FusionThruster")), "P01");
    EXPECT_EQ(ship.AttachAtWeaponHardpoint("S0_NoSuchPart.x", laser), "");
}

// With the known-components switch only entries that name a hull or structure component attach.
TEST_F(ShipGraphicTest, OnlyKnownHullAndStructureComponentsAttachWhenAsked) {
    LoadShippedComponents();
    const std::string path = folder.Path() + "/Mixed.shipcfg";
    ASSERT_TRUE(WriteShipConfigFile(path, 26, "HULL", "DE_Hull_Medium.x",
                                    {{"S0_LumenBeam.x", "LumenBeam", "W01", 1, 0, 0, 0, 0, 0},
                                     {"S0_FusionThruster.x", "", "P01", 1, 0, 0, 0, 0, 0}}));
    CShipGraphic& all = NewShip();
    ASSERT_EQ(all.LoadShipConfig(path), gfx::kOk);
    EXPECT_EQ(Keys(all), (std::vector<std::string>{"P01", "W01"}));
    CShipGraphic& known = NewShip();
    ASSERT_EQ(known.LoadShipConfig(path, nullptr, true), gfx::kOk);
    EXPECT_TRUE(known.GetPlacements().empty());
    // A missing file is cached empty and gives no hull.
    CShipGraphic& none = NewShip();
    EXPECT_EQ(none.LoadShipConfig(folder.Path() + "/Missing.shipcfg"), gfx::kFail);
    EXPECT_TRUE(IsShipConfigCached(folder.Path() + "/Missing.shipcfg"));
}

// What the ship design screen and the model caches read by hardpoint path and frame: a placement's
// values (the defaults without one), the placement list, the weapons whose style model hangs at a
// frame, the model's top frame.
TEST_F(ShipGraphicTest, PlacementsWeaponsAndTopFrameAreReadByPathAndFrame) {
    LoadShippedComponents();
    CShipGraphic& ship = NewShip();
    EXPECT_EQ(ship.GetModelTopFrame(), nullptr);
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    EXPECT_EQ(ship.GetModelTopFrame(), ship.GetRootFrame()->Child());
    ASSERT_EQ(ship.AttachComponent("W01", "S0_LumenBeam.x", 2.0f, 0.1f, 0.2f, 0.3f, "LumenBeam", 2, 0.5f), gfx::kOk);
    ASSERT_EQ(ship.AttachComponent("W02", "S0_ParticleBeam.x", 1.0f, 0, 0, 0, "ParticleBeam", 0, 0), gfx::kOk);

    struct PathCase {
        const char* path;
        float scale, yaw, pitch, roll;
        const char* model;
        int32_t type;
        float speed;
    };
    for (const PathCase& c :
         {PathCase{"W01", 2.0f, 0.1f, 0.2f, 0.3f, "S0_LumenBeam.x", 2, 0.5f},
          PathCase{"W02", 1.0f, 0, 0, 0, "S0_ParticleBeam.x", 0, 0}, PathCase{"W03", 1.0f, 0, 0, 0, nullptr, 0, 0}}) {
        SCOPED_TRACE(c.path);
        EXPECT_FLOAT_EQ(ship.GetHardpointScale(c.path), c.scale);
        float yaw = -1, pitch = -1, roll = -1;
        ship.GetHardpointRotation(c.path, yaw, pitch, roll);
        EXPECT_FLOAT_EQ(yaw, c.yaw);
        EXPECT_FLOAT_EQ(pitch, c.pitch);
        EXPECT_FLOAT_EQ(roll, c.roll);
        if (c.model == nullptr) {
            EXPECT_EQ(ship.GetHardpointModel(c.path), nullptr);
        } else {
            EXPECT_STREQ(ship.GetHardpointModel(c.path), c.model);
        }
        EXPECT_EQ(ship.GetHardpointAnimationType(c.path), c.type);
        EXPECT_FLOAT_EQ(ship.GetHardpointAnimationSpeed(c.path), c.speed);
    }
    std::map<std::string, std::pair<std::string, std::string>> list = {{"stale", {"x", "y"}}};
    ship.GetPlacementList(list);
    EXPECT_EQ(list, (std::map<std::string, std::pair<std::string, std::string>>{
                        {"W01", {"S0_LumenBeam.x", "LumenBeam"}}, {"W02", {"S0_ParticleBeam.x", "ParticleBeam"}}}));

    const CComponentDef* lumen = FindComponentDef("LumenBeam");
    ASSERT_NE(lumen, nullptr);
    D3DXFRAME_EX* atW01 = ship.GetPlacements().at("W01").attached;
    struct WeaponCase {
        const char* prefix;
        int32_t weaponClass;
        bool found;
    };
    for (const WeaponCase& c :
         {WeaponCase{"S0", 3, true}, WeaponCase{"s0", lumen->GetWeaponClass(), true},
          WeaponCase{"S0", (lumen->GetWeaponClass() + 1) % 3, false}, WeaponCase{"DE", 3, false}}) {
        SCOPED_TRACE(std::string(c.prefix) + " " + std::to_string(c.weaponClass));
        std::vector<const CComponentDef*> weapons = {nullptr};
        ship.GetWeaponsAtFrame(weapons, atW01, c.prefix, c.weaponClass);
        EXPECT_EQ(std::count(weapons.begin(), weapons.end(), lumen), c.found ? 1 : 0);
        EXPECT_EQ(std::count(weapons.begin(), weapons.end(), nullptr), 0) << "the list is replaced";
    }
    std::vector<const CComponentDef*> none;
    ship.GetWeaponsAtFrame(none, ship.GetRootFrame(), "S0", 3);
    EXPECT_TRUE(none.empty());
}

// The merged buffers handed out and taken one at a time, each holder with its own reference.
TEST_F(ShipGraphicTest, MergedBuffersAreHandedOutAndTakenWithTheirReferences) {
    CShipGraphic& source = NewShip();
    ASSERT_EQ(source.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    ASSERT_TRUE(source.EnsureMerged());
    gfx::Ref<gfx::VertexBuffer> vertices = gfx::Ref<gfx::VertexBuffer>::Adopt(source.GetVertexBuffer());
    gfx::Ref<gfx::IndexBuffer> indices = gfx::Ref<gfx::IndexBuffer>::Adopt(source.GetIndexBuffer());
    gfx::Ref<gfx::VertexDeclaration> declaration =
        gfx::Ref<gfx::VertexDeclaration>::Adopt(source.GetVertexDeclaration());
    ASSERT_TRUE(vertices);
    ASSERT_TRUE(indices);
    ASSERT_TRUE(declaration);
    EXPECT_EQ(vertices->RefCount(), 2u) << "the ship's and ours";
    EXPECT_GT(source.GetVertexCount(), 0);
    EXPECT_GT(source.GetFaceCount(), 0);
    EXPECT_GT(source.GetVertexSize(), 0);

    CShipGraphic& taker = NewShip();
    taker.SetVertexBuffer(vertices.Get());
    taker.SetIndexBuffer(indices.Get());
    taker.SetVertexDeclaration(declaration.Get());
    taker.SetVertexCount(source.GetVertexCount());
    taker.SetFaceCount(source.GetFaceCount());
    taker.SetVertexSize(source.GetVertexSize());
    EXPECT_EQ(vertices->RefCount(), 3u);
    EXPECT_EQ(indices->RefCount(), 3u);
    EXPECT_EQ(declaration->RefCount(), 3u);
    EXPECT_EQ(taker.GetVertexCount(), source.GetVertexCount());
    EXPECT_EQ(taker.GetFaceCount(), source.GetFaceCount());
    EXPECT_EQ(taker.GetVertexSize(), source.GetVertexSize());
    taker.SetVertexBuffer(nullptr);
    taker.SetIndexBuffer(nullptr);
    taker.SetVertexDeclaration(nullptr);
    EXPECT_EQ(vertices->RefCount(), 2u) << "a setter lets go of the one it held";
    EXPECT_EQ(taker.GetVertexBuffer(), nullptr);
}

// A component whose definition shows the owner's logo lends every frame of its copy to the logo
// frames (kept sorted by address); a plain component lends none; replacing or detaching the logo
// component takes its frames back.
TEST_F(ShipGraphicTest, ALogoComponentsFramesShowTheLogoUntilItLeaves) {
    LoadShippedComponents();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<XR2Types><Weapon Name=\"CrestBeam\"><Model>LumenBeam</Model>"
                                     "<Class>B</Class><ApplyCivLogo>1</ApplyCivLogo></Weapon></XR2Types>"));
    ReadComponentFile(document, false);
    CShipGraphic& ship = NewShip();
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    auto logoFrames = [&ship] {
        FrameList frames;
        ship.GetLogoFrames(frames);
        return frames;
    };
    ASSERT_EQ(ship.AttachComponent("W01", "S0_LumenBeam.x", 1, 0, 0, 0, "CrestBeam", 0, 0), gfx::kOk);
    FrameList expected;
    CollectAllFrames(ship.GetPlacements().at("W01").attached, expected);
    std::sort(expected.begin(), expected.end());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(logoFrames(), expected);

    ASSERT_EQ(ship.AttachComponent("W02", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 0, 0), gfx::kOk);
    EXPECT_EQ(logoFrames(), expected) << "a plain component lends none";
    ASSERT_EQ(ship.AttachComponent("W01", "S0_LumenBeam.x", 1, 0, 0, 0, "LumenBeam", 0, 0), gfx::kOk);
    EXPECT_TRUE(logoFrames().empty()) << "the replaced component's frames went with it";
    ASSERT_EQ(ship.AttachComponent("W03", "S0_LumenBeam.x", 1, 0, 0, 0, "CrestBeam", 0, 0), gfx::kOk);
    EXPECT_FALSE(logoFrames().empty());
    ASSERT_TRUE(ship.DetachComponent("W03"));
    EXPECT_TRUE(logoFrames().empty()) << "the detached component's frames went with it";
}

// Bump and light maps follow the material's texture: a material without a texture file gets
// none, a textured one its own maps or the model folder's defaults.
TEST_F(ShipGraphicTest, SurfaceMapsFollowTheMaterialsTexture) {
    struct MapCase {
        const char* model;
        bool textured;
    };
    for (const MapCase& c : {MapCase{"hardpoint.x", false}, MapCase{"DE_Hull_Medium.x", true}}) {
        SCOPED_TRACE(c.model);
        CShipGraphic& ship = NewShip();
        ASSERT_EQ(ship.LoadModel(c.model), gfx::kOk);
        ASSERT_FALSE(ship.GetMeshFrames().empty());
        for (D3DXFRAME_EX* frame : ship.GetMeshFrames()) {
            const D3DXMESHCONTAINER_EX* container = frame->Container();
            ASSERT_GT(container->NumMaterials, 0u);
            const char* texture = container->pMaterials[0].pTextureFilename;
            ASSERT_EQ(texture != nullptr && *texture != '\0', c.textured);
            EXPECT_EQ(container->pUserObjects[0] != nullptr, c.textured) << "bump map";
            EXPECT_EQ(container->pUserObjects[1] != nullptr, c.textured) << "light map";
        }
    }
}

// A device lost and reset: the ship is rebuilt with the same components at the same hardpoints,
// scales and angles, and a logo laid over every frame lies over every rebuilt frame.
TEST_F(ShipGraphicTest, AShipRebuiltAfterADeviceResetKeepsItsComponentsAndLogo) {
    rendratest::SceneHolder scene{device.Get()};
    CShipGraphic& ship = NewShip();
    ship.Init(scene.scene);
    ASSERT_EQ(ship.LoadModel("DE_Hull_Medium.x"), gfx::kOk);
    ASSERT_EQ(ship.AttachComponent("W01", "S0_LumenBeam.x", 2.0f, 0.5f, 0, 0, "LumenBeam", 2, 0.5f), gfx::kOk);
    ship.ResetLogoFrames();
    const gfx::Matrix posed = ship.GetPlacements().at("W01").attached->TransformationMatrix;

    ship.InvalidateDeviceObjects(scene.scene);
    EXPECT_EQ(ship.GetRootFrame(), nullptr);
    EXPECT_EQ(ship.GetPlacements().at("W01").attached, nullptr);
    ship.RestoreDeviceObjects(scene.scene);

    ASSERT_NE(ship.GetRootFrame(), nullptr);
    const HardpointState& w01 = ship.GetPlacements().at("W01");
    ASSERT_NE(w01.attached, nullptr);
    EXPECT_EQ(ship.FindHardpointFrame("W01")->Child(), w01.attached);
    EXPECT_EQ(w01.attached->TransformationMatrix, posed);
    EXPECT_EQ(w01.animationType, 2);
    FrameList every, logo;
    CollectAllFrames(ship.GetRootFrame(), every);
    std::sort(every.begin(), every.end());
    ship.GetLogoFrames(logo);
    EXPECT_EQ(logo, every);
}

// While the scene hides the sector grids the ships standing in them are not drawn: the ship
// refuses its PreRender and pushes nothing.
TEST_F(ShipGraphicTest, AShipIsHiddenWithTheSectorGrids) {
    rendratest::SceneHolder scene{device.Get()};
    CShipGraphic& ship = NewShip();
    ship.Init(scene.scene);
    gfx::Matrix moved;
    gfx::MatrixTranslation(&moved, 5, 6, 7);
    ship.SetLocalTransform(&moved);
    IRenderStateManager* states = scene->GetRenderStateManager();
    const gfx::Matrix before = *states->GetWorldMatrix();
    scene->SetRenderFlags(sceneflags::Clear | kSceneFlagHideGrids);
    EXPECT_EQ(ship.PreRender(scene.scene), gfx::kFail);
    EXPECT_EQ(*states->GetWorldMatrix(), before);
    scene->SetRenderFlags(sceneflags::Clear);
    EXPECT_EQ(ship.PreRender(scene.scene), gfx::kOk);
    EXPECT_FLOAT_EQ((*states->GetWorldMatrix())(3, 1), before(3, 1) + 6.0f);
    ship.PostRender(scene.scene);
}
