// 10,000 fleet battles of ten warships against ten, each seeded from its number: two computer
// players' fleets of mixed mass drivers, beams and missiles with some defence, fought to the end
// (no presentation). The ships are made whole again between battles (not timed apart: the reset
// is a few stores per ship).
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr int32_t kShipsPerSide = 10;
constexpr int32_t kBattles = 10000;
constexpr int32_t kLogistics = 28;

// Holds the two fleets for the whole run. Designs and weapons are owned here, while the fleets and
// ships are raw pointers entered in the galaxy's ship list.
struct Battlefield {
    Battlefield() {
        InitGalaxyModule();
        galaxy = GetGalaxy();
        galaxy->SetGalaxySize(0, 0);
        // 30 matches neither side, as the fleets belong to players 0 and 1.
        g_currentPlayer = 30;
        CSectorMapper* mapper = GetGlobalSectorMapper();
        for (int32_t slot = 0; slot < 2; ++slot) {
            auto* civ = new classCivilization(slot);
            civ->slotIndex = slot;
            civ->abilityTotals[kLogistics] = 1000;
            galaxy->civs[static_cast<size_t>(slot)] = civ;
        }
        for (int32_t c = 0; c < 3; ++c) {
            auto weapon = std::make_unique<CComponentDef>();
            weapon->SetString("Name", "Bench Gun");
            weapon->SetInt("ComponentClass", kComponentWeapon);
            weapon->SetInt("Damage", 6 + 2 * c);
            weapon->SetInt("Class", c);
            weapon->CacheValues();
            weapons.push_back(std::move(weapon));
        }
        // Designs differ in hit points (40, 50, 60) and in the one defense slot they fill (4, 5, 6
        // in slots 0, 1, 2).
        for (int32_t d = 0; d < 3; ++d) {
            auto design = std::make_unique<classShipTypes>();
            design->currentStats.hitPoints = 40 + 10 * d;
            design->currentStats.abilityFlags = kShipAbilityAttack;
            design->currentStats.defense[d] = static_cast<float>(4 + d);
            for (int32_t w = 0; w < 3; ++w) {
                // The rotation gives each design all three weapons once, in a different order: d =
                // 1 takes weapons 1, 2, 0.
                CComponentDef* weapon = weapons[static_cast<size_t>((d + w) % 3)].get();
                design->components.push_back(weapon);
                design->currentStats.attack[weapon->GetWeaponClass()] += static_cast<float>(weapon->GetStrength());
            }
            designs.push_back(std::move(design));
        }
        for (int32_t side = 0; side < 2; ++side) {
            auto* fleet = new CFleet;
            fleet->SetOwner(side);
            fleet->nFleetID = side + 1;
            fleet->SetSectorMapper(mapper);
            fleet->SetPosition(Vec3{150.0f + 100.0f * static_cast<float>(side), 150.0f, 0.0f});
            fleet->AddToList(galaxy->shipList);
            for (int32_t i = 0; i < kShipsPerSide; ++i) {
                // The side shifts the cycle, so the fleets are close but not equal: side 0 gets
                // design 0 four times (490 base hit points in all), side 1 gets design 1 four
                // times (500).
                auto* ship = new classStarShip(designs[static_cast<size_t>((i + side) % 3)].get());
                ship->SetOwner(side);
                ship->SetSectorMapper(mapper);
                ship->nAbilities = kShipAbilityAttack;
                ship->nBaseHitPoints = ship->pShipType->currentStats.hitPoints;
                ship->AddToList(galaxy->shipList);
                fleet->AddShip(ship, 1, 1);
            }
            fleets[static_cast<size_t>(side)] = fleet;
        }
    }
    // The body runs before the members are destroyed, so the designs and weapons still exist
    // during the shutdown.
    ~Battlefield() { ShutdownGalaxyModule(); }

    // Reaches ships through vecMembers, so a ship must still be listed there after a battle to be
    // restored. Level and experience are cleared before CalcMaxHitPoints is called.
    void MakeWhole() {
        for (CFleet* fleet : fleets) {
            for (classStarShip* ship : fleet->vecMembers) {
                ship->nDamage = 0;
                ship->nLevel = 0;
                ship->nExperience = 0;
                ship->nHitPoints = ship->CalcMaxHitPoints();
                ship->bLostLastBattle = 0;
            }
        }
    }

    classGalaxy* galaxy = nullptr;
    std::vector<std::unique_ptr<CComponentDef>> weapons;
    // Declared after weapons and so destroyed first, since designs keep raw pointers to them.
    std::vector<std::unique_ptr<classShipTypes>> designs;
    std::array<CFleet*, 2> fleets{};
};

// Built on the first call and kept until exit, so repeated runs of the benchmark share one field.
Battlefield& Field() {
    static Battlefield field;
    return field;
}

void TenThousandFleetBattles(benchmark::State& state) {
    // Fetched ahead of the timed loop, which keeps the setup out of the measurement.
    Battlefield& field = Field();
    int64_t attackerWins = 0;
    int64_t logEntries = 0;
    for (auto _ : state) {
        for (int32_t battle = 0; battle < kBattles; ++battle) {
            field.MakeWhole();
            // Seeds restart at 0 in every iteration, so each one goes through the same 10,000
            // seeds.
            SeedRandomStream(RandomStream::Main, static_cast<uint32_t>(battle));
            CFleet* attacker = field.fleets[0];
            const int32_t result = attacker->ResolveBattle(attacker, field.fleets[1]);
            attackerWins += result == 2 ? 1 : 0;
            logEntries += attacker->GetBattleLogCount();
        }
    }
    // Totals span all iterations: two iterations make 20,000 battles, and 9,000 wins would then
    // show as 45%.
    const double battles = static_cast<double>(state.iterations()) * kBattles;
    state.counters["battles"] = battles;
    state.counters["attackerWins%"] = 100.0 * static_cast<double>(attackerWins) / battles;
    state.counters["logEntries/battle"] = static_cast<double>(logEntries) / battles;
}
// One iteration is 10,000 battles, so a reported 50 ms means 5 microseconds per battle, reset
// included.
BENCHMARK(TenThousandFleetBattles)->Unit(benchmark::kMillisecond);

} // namespace
