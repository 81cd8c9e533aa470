// The trade negotiation's valuation: EvaluateOffer over 20 items a side (credits, influence,
// treaties, planets, technologies with prerequisite chains and ships), and the credits popup's
// automatic balancing with a limit of 10^7.
#include "Civs/Civilization.h"
#include "Civs/TradeNegotiation.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"
#include "TestSupport/ModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a small world of three civilizations and times two parts of a trade talk between slots 0
// and 1: valuing a full offer, and finding the credits that balance a reduced one. Ownership,
// known technologies and ships all alternate by even and odd index, and FillOffer relies on that
// pattern to give each side only what it has. The world registers itself as the global galaxy, so
// it must exist before a negotiation is opened and outlive it; the benchmarks declare it first for
// that reason.
constexpr int32_t kTradeTechs = 60;
constexpr int32_t kTradePlanets = 20;
constexpr int32_t kTradeShips = 10;

struct TradeGalaxy {
    TradeGalaxy() {
        SetDebugFile("/dev/null");
        // Paired with EndModelTest, the last step of the destructor.
        BeginModelTest({});
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        galaxy->SetGalaxySize(3, 0);
        galaxy->turn = 150;
        g_currentPlayer = 0;
        SeedRuntimeRandom(20261215);
        CTechTree* tree = galaxy->FindOrAddGameTechTree("BenchTree");
        for (int32_t i = 0; i < kTradeTechs; ++i) {
            classTech* tech = galaxy->FindOrAddTech(("Tech" + std::to_string(i)).c_str());
            tech->cost = 100 + 25 * i;
            tech->SetRecordKind(i % 3 == 0 ? "Defenses" : "Biology");
            if (i > 0) {
                // Links the technologies into one chain, so number 59 has 59 others beneath it.
                // The index serves as the id, which relies on the technologies being added in
                // order to a new galaxy.
                tech->AddPrerequisite(i - 1);
            }
            tree->AddEntry(galaxy->CreateTechTreeEntry(tech->internalName.c_str(), tech->id, true));
        }
        for (int32_t slot = 0; slot < 3; ++slot) {
            auto* civ = new classCivilization(slot);
            civ->ResetState();
            civ->slotIndex = slot;
            civ->displayName = "Civ" + std::to_string(slot);
            civ->intelligence = 70;
            civ->techTree = tree;
            // Sized from techCount, so it has to come after the loop that adds the technologies.
            civ->ResizeTechProgress(galaxy->techCount);
            civ->treasury = 20000;
            civ->grossIncome = 100;
            civ->militaryMight = 400 + 100 * slot;
            galaxy->civs[static_cast<size_t>(slot)] = civ;
        }
        for (int32_t a = 0; a < 3; ++a) {
            for (int32_t b = 0; b < 3; ++b) {
                // Relation 0 with itself and 5 with both others.
                galaxy->civs[static_cast<size_t>(a)]->relations[static_cast<size_t>(b)] = a == b ? 0 : 5;
            }
        }
        // The human player knows the odd technologies, the other civilization the even ones.
        for (int32_t i = 0; i < kTradeTechs; ++i) {
            // A technology's direct prerequisite has the opposite parity, so the other side knows
            // it: technology 59 is the player's, 58 the other's, and 57 the player's again.
            galaxy->civs[static_cast<size_t>(i % 2 == 0 ? 1 : 0)]->MarkTechKnown(i);
        }
        for (int32_t id = 0; id < 2 * kTradePlanets; ++id) {
            const int32_t owner = id % 2;
            auto* planet = new classPlanet;
            planet->SetId(id);
            planet->SetName("Planet" + std::to_string(id));
            planet->SetOwner(owner);
            planet->SetActive(1);
            planet->SetColonised(1);
            planet->SetQuality(6);
            galaxy->planets[static_cast<size_t>(id)] = planet;
            auto* colony = new classColony;
            colony->planetId = id;
            colony->colonyId = id;
            colony->planet = planet;
            colony->owner = owner;
            colony->population = 1500 + 200 * id;
            galaxy->colonies[static_cast<size_t>(id)] = colony;
        }
        galaxy->planetCount = 2 * kTradePlanets;
        for (int32_t i = 0; i < 2 * kTradeShips; ++i) {
            auto* ship = new classStarShip;
            ship->SetOwner(i % 2);
            ship->SetId(i);
            ship->SetName("Ship" + std::to_string(i));
            // Each ship gets a design of its own, with attack from 10 to 29. The ship keeps a
            // plain pointer, so designs owns them and outlasts the ships deleted in the
            // destructor.
            designs.push_back(std::make_unique<classShipTypes>());
            classShipTypes* design = designs.back().get();
            design->currentStats.attack.x = static_cast<float>(10 + i);
            design->currentStats.abilityFlags = kShipAbilityAttack;
            ship->pShipType = design;
            ship->nHitPoints = 40;
            ship->nAbilities = kShipAbilityAttack;
            ship->bCommissioned = 1;
            ship->AddToList(galaxy->shipList);
            ships.push_back(ship);
        }
    }
    ~TradeGalaxy() {
        // The list head is cleared before the ships are deleted, so that KillGalaxy can't walk
        // into freed ships.
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            delete ship;
        }
        galaxy->KillGalaxy();
        // The global pointer is cleared before the galaxy is destroyed, so it never refers to a
        // dead object.
        SetGalaxy(nullptr);
        galaxy.reset();
        DestroyGlobalSectorMapper();
        EndModelTest();
    }
    // 20 items a side: credits, influence, 4 treaties, 5 planets, 5 technologies, 4 ships.
    void FillOffer(CTradeNegotiation& talk) const {
        talk.offer.Clear();
        for (const int32_t slot : {0, 1}) {
            talk.SetMoneyItem(3000, slot);
            talk.SetInfluenceItem(1200, slot);
            for (int32_t code :
                 {kTradeTreatyAlliance, kTradeTreatyGeneric + 3, kTradeTreatyGeneric + 4, kTradeTreatyAttack}) {
                // The attack treaty names slot 2, the civilization outside the talk; the other
                // treaties pass the side's own slot.
                talk.AddTreatyItem(code, slot, code == kTradeTreatyAttack ? 2 : slot);
            }
            for (int32_t p = 0; p < 5; ++p) {
                // Even planet ids belong to slot 0 and odd ones to slot 1, so slot 1 offers 1, 3,
                // 5, 7 and 9.
                talk.AddPlanetItem(2 * p + slot);
            }
            for (int32_t t = 0; t < 5; ++t) {
                // Takes the last technologies each side knows, which have the longest chains: slot
                // 0 offers 59, 57, 55, 53 and 51, slot 1 offers 58, 56, 54, 52 and 50.
                talk.AddTechItem(2 * (kTradeTechs / 2 - 1 - t) + (slot == 0 ? 1 : 0), slot);
            }
            for (int32_t s = 0; s < 4; ++s) {
                // Follows the ships' owners in the same way: slot 0 offers 0, 2, 4 and 6.
                talk.AddShipItem(2 * s + slot);
            }
        }
    }

    std::unique_ptr<classGalaxy> galaxy;
    std::vector<classStarShip*> ships;
    std::vector<std::unique_ptr<classShipTypes>> designs;
};

void BM_EvaluateOfferTwentyItemsASide(benchmark::State& state) {
    TradeGalaxy world;
    CTradeNegotiation talk;
    talk.mode = kTradeModeProposal;
    talk.Open(1);
    world.FillOffer(talk);
    // Set again after the fill, so that the timed calls value a proposal whatever mode the steps
    // before have left.
    talk.mode = kTradeModeProposal;
    uint32_t verdict = 0;
    for (auto _ : state) {
        verdict = talk.EvaluateOffer(nullptr, nullptr, nullptr, true);
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["human_items"] = static_cast<double>(talk.offer.human.size());
    state.counters["other_items"] = static_cast<double>(talk.offer.other.size());
    // The verdict and the totals of the offer measured (the asking value stops at 2^32 - 1).
    uint32_t offered = 0;
    uint32_t asked = 0;
    // The totals are fetched by one more call after the loop; the timed calls pass null for them.
    state.counters["verdict"] = static_cast<double>(talk.EvaluateOffer(nullptr, &offered, &asked, true));
    state.counters["offer_value"] = static_cast<double>(offered);
    state.counters["asking_value"] = static_cast<double>(asked);
}
BENCHMARK(BM_EvaluateOfferTwentyItemsASide)->Unit(benchmark::kMicrosecond);

void BM_BalanceCreditsLimitTenMillion(benchmark::State& state) {
    TradeGalaxy world;
    // Matches the limit passed to BalanceCredits, so the player owns as much as the search may
    // offer.
    world.galaxy->civs[0]->treasury = 10000000;
    CTradeNegotiation talk;
    talk.mode = kTradeModeProposal;
    talk.Open(1);
    world.FillOffer(talk);
    // The player's credits are the amount to be found, so the fixed 3000 must go first.
    talk.RemoveMoneyItem(0);
    // The other side asks less: its influence, treaties and two planets, so that a credits amount
    // under the limit balances it.
    talk.RemoveMoneyItem(1);
    // Depends on the order in which FillOffer adds items: without the credits, 1 influence, 4
    // treaties and 2 planets make 7. Reordering FillOffer would change what is kept.
    talk.offer.other.resize(7);
    talk.mode = kTradeModeProposal;
    uint32_t amount = 0;
    for (auto _ : state) {
        amount = talk.BalanceCredits(0, 100, 10000000);
        benchmark::DoNotOptimize(amount);
    }
    // Both counters come from calls made after the loop, so they add nothing to the measured time.
    // The balancing runs before the verdict is taken.
    state.counters["amount"] = static_cast<double>(talk.BalanceCredits(0, 100, 10000000));
    state.counters["verdict"] = static_cast<double>(talk.EvaluateOffer(nullptr, nullptr, nullptr, true));
}
BENCHMARK(BM_BalanceCreditsLimitTenMillion)->Unit(benchmark::kMillisecond);

} // namespace
