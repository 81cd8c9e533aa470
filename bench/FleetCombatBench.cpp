// The fleet battle's per-frame and per-plan costs, on box nodes and ship graphics that need no
// device: 100 steps of steering planned for 100 ships against 100 (goal under 5 ms), one frame's
// update of 200 ship tracks (goal under 0.5 ms), and a 300-entry battle log replayed to its report
// at 100 times the speed.
#include "Battles/Scenes/FleetCombat.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"

#include "Rules/ComponentDef.h"
#include "Rules/RulesLoader.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Foundation/FileRegistry.h"
#include "Platform/Gfx/NullDevice.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A stand-alone battle of two equal fleets is built on a null device and fake graphics, and three
// benchmarks then drive it in different ways: planning alone, Update alone, and a replay run to
// its end. The fixture's fleets and ships belong to its own vectors, while the battle and the
// fleets refer to them by raw pointer, so teardown order matters. Seed, graphics and node factory
// are all given to the battle before SetUp and Initialize. Each benchmark makes its own fixture
// outside the timed loop, so passes of one run share one battle and its accumulated state.
class BenchBattle {
public:
    BenchBattle(int32_t perSide, int32_t logEntries) {
        FileRegistry files;
        files.AddFiles(HALVANE_SOURCE_DIR "/Content/Data/FleetFormations/*.fleet", true, 0);
        LoadFleetFormations(files);
        gfx::NullDevice::Create(gfx::PresentParams(), m_device.Out());
        m_scene = CreateScene(m_device.Get());
        m_beam.SetString("ComponentClass", "1");
        m_beam.SetString("Class", "1");
        m_beam.SetString("Animation", "Beam.x");
        m_beam.CacheValues();
        CFleet* attackers = Fleet(1, perSide);
        CFleet* defenders = Fleet(2, perSide);
        for (int32_t i = 0; i < logEntries; ++i) {
            BattleLogEntry entry;
            entry.kind = 3;
            // Sides alternate as shooter. With 20 ships a side, entry 0 has attacker 0 firing at
            // defender 3, entry 1 has defender 1 firing at attacker 4, and entry 19 wraps to
            // attacker 2.
            entry.shooter = (i % 2 == 0 ? attackers : defenders)->GetMembers()[static_cast<size_t>(i % perSide)];
            entry.target = (i % 2 == 0 ? defenders : attackers)->GetMembers()[static_cast<size_t>((i + 3) % perSide)];
            // With 300 entries and 20 ships a side, ten ships on each side are targeted 15 times,
            // which logs 45 damage against the 40 hit points each starts with.
            entry.damage = 3;
            entry.weaponsFired = {0, 4, 0};
            // Inserting at the front leaves the log newest first: the last entry made sits at
            // index 0.
            attackers->vecBattleLog.insert(attackers->vecBattleLog.begin(), entry);
        }
        combat = std::make_unique<CFleetCombat>();
        combat->SetSeed(42);
        combat->SetVolleyGraphics(&m_graphics);
        combat->SetNodeFactory([this](IScene*, classStarShip*) {
            auto* node = new CSceneNode();
            node->AddRef();
            CBoundBox box;
            box.Set(gfx::Vec3(-10, -10, -10), gfx::Vec3(10, 10, 10));
            node->SetLocalBounds(&box);
            // The fake graphics are keyed by the node's address, so the entry has to be filled for
            // the very node returned here.
            auto& frames = m_graphics.nodes[node];
            frames.weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(2);
            frames.mounted[0] = frames.mounted[1] = &m_beam;
            frames.hardpoints = FakeVolleyGraphics::Frames(3, 10);
            return node;
        });
        combat->SetUp(&manager, attackers, defenders, nullptr, m_scene, m_scene->GetCamera());
        combat->Initialize();
    }
    ~BenchBattle() {
        // The battle goes first, while the ships, graphics and scene it was given still exist.
        // Left to member order it would outlive them, being declared before them.
        combat.reset();
        manager.DeleteAllProcesses(true);
        for (auto& fleet : m_fleets) {
            // m_ships is declared after m_fleets and so is destroyed first; emptying the lists
            // keeps the fleets from holding pointers to freed ships.
            fleet->vecMembers.clear();
            fleet->nMemberCount = 0;
        }
        m_scene->Destroy();
        ResetRulesLoader();
    }

    std::unique_ptr<CFleetCombat> combat;
    CProcessManager manager;

private:
    CFleet* Fleet(int32_t owner, int32_t count) {
        m_fleets.push_back(std::make_unique<CFleet>());
        CFleet* fleet = m_fleets.back().get();
        fleet->SetOwner(owner);
        fleet->nAbilities |= kShipAbilityFleet;
        for (int32_t i = 0; i < count; ++i) {
            m_ships.push_back(std::make_unique<classStarShip>());
            classStarShip* ship = m_ships.back().get();
            ship->SetOwner(owner);
            // Ids stay distinct between the sides for up to 1000 ships each: 1000 to 1099 and 2000
            // to 2099 for fleets of 100.
            ship->SetId(owner * 1000 + i);
            ship->nHitPoints = ship->nBattleStartMaxHitPoints = 40;
            fleet->vecMembers.push_back(ship);
        }
        // The ships were pushed straight into the vector, so the separate count is set by hand to
        // match.
        fleet->nMemberCount = static_cast<uint32_t>(count);
        return fleet;
    }

    gfx::Ref<gfx::NullDevice> m_device;
    IScene* m_scene = nullptr;
    FakeVolleyGraphics m_graphics;
    CComponentDef m_beam;
    std::vector<std::unique_ptr<CFleet>> m_fleets;
    std::vector<std::unique_ptr<classStarShip>> m_ships;
};

void BM_PlanHundredStepsHundredAgainstHundred(benchmark::State& state) {
    BenchBattle battle(100, 0);
    for (auto _ : state) {
        battle.combat->PlanShipPaths(true, 100);
    }
    state.counters["tracks"] = static_cast<double>(battle.combat->GetTracks().size());
}
BENCHMARK(BM_PlanHundredStepsHundredAgainstHundred)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UpdateTwoHundredTracks(benchmark::State& state) {
    BenchBattle battle(100, 0);
    // Far enough ahead that the frames measured here never plan.
    for (int32_t i = 0; i < 5; ++i) {
        battle.combat->PlanShipPaths(true, 100);
    }
    for (auto _ : state) {
        battle.combat->Update(0.016f);
    }
}
// The 2000 frames of 0.016 s advance the battle 32 s, against the 500 steps planned beforehand; a
// higher count needs more planning first.
BENCHMARK(BM_UpdateTwoHundredTracks)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ThreeHundredEntryLogAtHundredTimesSpeed(benchmark::State& state) {
    BenchBattle battle(20, 300);
    // Counted across all passes, so the limit of 10000000 frames, which stops a battle that never
    // ends, is shared by them.
    int64_t frames = 0;
    for (auto _ : state) {
        // The previous pass left the battle ended, so it is restarted before the loop tests
        // IsEnded again.
        battle.combat->Replay();
        battle.combat->ReseedRandom();
        battle.combat->SetSpeed(100.0f);
        while (!battle.combat->IsEnded() && frames < 10000000) {
            // A 16 ms frame at 100 times the speed.
            battle.manager.UpdateProcesses(1600);
            // Seconds here, milliseconds for the process manager: 1.6 s and 1600 are the same
            // step.
            battle.combat->Update(1.6f);
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThreeHundredEntryLogAtHundredTimesSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
