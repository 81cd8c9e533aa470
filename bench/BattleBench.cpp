// Building a battle's presentation: one 60-shot beam volley (60 weapon hardpoints at a target with
// 60 frames, a shielded target) and a ship's death over ten frames, with ship graphics that need no
// device. The processes are built and freed each iteration; nothing is run.
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "Platform/Gfx/NullDevice.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int32_t kShots = 60;

struct VolleySetup {
    VolleySetup() {
        beam.SetString("ComponentClass", "1");
        beam.SetString("Class", "1");
        beam.SetString("Animation", "Beam.x");
        beam.CacheValues();
        shooterDesign.currentStats.hitPoints = 100;
        targetDesign.currentStats.hitPoints = 100;
        targetDesign.currentStats.defense[1] = 5.0f;
        shooter.pShipType = &shooterDesign;
        target.pShipType = &targetDesign;
        target.nBattleStartMaxHitPoints = 100;
        shooterNode.AddRef();
        targetNode.AddRef();
        auto& frames = graphics.nodes[&shooterNode];
        frames.weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(kShots);
        for (int32_t i = 0; i < kShots; ++i) {
            frames.mounted[i] = &beam;
        }
        graphics.nodes[&targetNode].hardpoints = FakeVolleyGraphics::Frames(kShots, 100);
    }
    CComponentDef beam;
    classShipTypes shooterDesign;
    classShipTypes targetDesign;
    classStarShip shooter;
    classStarShip target;
    CSceneNode shooterNode;
    CSceneNode targetNode;
    FakeVolleyGraphics graphics;
};

void BM_SixtyShotVolley(benchmark::State& state) {
    VolleySetup setup;
    SeedPresentationRandom(1);
    for (auto _ : state) {
        setup.graphics.fired.clear();
        float end = 0.0f;
        SmartPtr<CProcess> volley =
            DoShipVolley(setup.graphics, 1, nullptr, &setup.shooter, &setup.shooterNode, &setup.target,
                         &setup.targetNode, 600, &end, 0, 0, 1.5f, VolleyValues{0, 2 * kShots, 0});
        if (setup.graphics.fired.size() != static_cast<size_t>(kShots)) {
            state.SkipWithError("the volley did not fire 60 shots");
            break;
        }
        benchmark::DoNotOptimize(volley.Get());
        setup.targetNode.RemoveAllChildren();
    }
}
BENCHMARK(BM_SixtyShotVolley)->Unit(benchmark::kMicrosecond);

// The same volley with every shot's effect built whole on a scene of a null device: its sounds,
// the fire graphic and fire process, the damage and the impact.
class WholeShots : public FakeVolleyGraphics {
public:
    SmartPtr<CProcess> CreateWeaponShotEffect(WeaponShot& shot) override {
        fired.push_back(shot);
        return IVolleyGraphics::CreateWeaponShotEffect(shot);
    }
};

void BM_SixtyShotVolleyWithShotEffects(benchmark::State& state) {
    VolleySetup setup;
    WholeShots graphics;
    graphics.nodes = setup.graphics.nodes;
    gfx::PresentParams params;
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    gfx::Ref<gfx::NullDevice> device;
    if (gfx::NullDevice::Create(params, device.Out()) != gfx::kOk) {
        state.SkipWithError("no null device");
        return;
    }
    IScene* scene = CreateScene(device.Get());
    SeedPresentationRandom(1);
    for (auto _ : state) {
        graphics.fired.clear();
        float end = 0.0f;
        SmartPtr<CProcess> volley =
            DoShipVolley(graphics, 1, scene, &setup.shooter, &setup.shooterNode, &setup.target, &setup.targetNode, 600,
                         &end, 0, 0, 1.5f, VolleyValues{0, 2 * kShots, 0});
        if (graphics.fired.size() != static_cast<size_t>(kShots)) {
            state.SkipWithError("the volley did not fire 60 shots");
            break;
        }
        benchmark::DoNotOptimize(volley.Get());
        volley.Reset();
        setup.targetNode.RemoveAllChildren();
        scene->GetRoot()->RemoveAllChildren();
    }
    scene->ReleaseDeviceObjects();
    scene->Destroy();
}
BENCHMARK(BM_SixtyShotVolleyWithShotEffects)->Unit(benchmark::kMicrosecond);
} // namespace

namespace {
// A ship's death over a ship graphic of ten frames: its blasts (one per frame up to the drawn
// count), break-up, fade and destroy step; as a starbase also its shock waves.
class DeathGraphics : public FakeVolleyGraphics {
public:
    DeathGraphics() {
        shipGraphic = true;
        modelFrames = Frames(10);
    }
};

void BM_TenFrameDeath(benchmark::State& state) {
    const bool starbase = state.range(0) != 0;
    classShipTypes design;
    classStarShip ship;
    ship.pShipType = &design;
    if (starbase) {
        ship.nAbilities |= kShipAbilityStarbase;
        ship.pStarbase = std::make_unique<classStarbase>(0);
    }
    CSceneNode node;
    node.AddRef();
    DeathGraphics graphics;
    SeedPresentationRandom(1);
    for (auto _ : state) {
        SmartPtr<CProcess> death =
            CreateShipDeathEffect(&graphics, true, nullptr, &ship, &node, 0.5f, true, 0.5f, true);
        if (!death || !death->GetNext()) {
            state.SkipWithError("no death effect");
            break;
        }
        benchmark::DoNotOptimize(death.Get());
        death.Reset();
        node.RemoveAllChildren();
    }
}
BENCHMARK(BM_TenFrameDeath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
