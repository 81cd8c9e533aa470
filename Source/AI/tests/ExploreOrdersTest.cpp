// Explorers pick unclaimed, unexplored planets by distance plus a draw. The pass keeps a list of
// the planets still worth a look instead of walking the whole planet table per explorer; on a
// seeded galaxy it must pick exactly what the plain walk picks, with the same draws.
#include "AITestSupport.h"

#include <limits>

namespace {

class ExploreOrdersTest : public AITest {
protected:
    void BuildGalaxy(int32_t planets) {
        RuntimeRandom layout(99);
        for (int32_t id = 0; id < planets; ++id) {
            auto* planet = new classPlanet;
            planet->SetId(id);
            planet->SetSectorMapper(GetGlobalSectorMapper());
            planet->SetActive(layout.Next() % 7 != 0 ? 1 : 0);
            planet->SetQuality(layout.Next() % 5);
            planet->SetPositionXYZ(static_cast<float>(layout.Next() % 45 * 100 + 50),
                                   static_cast<float>(layout.Next() % 45 * 100 + 50), 0.0f);
            if (layout.Next() % 4 == 0) {
                planet->SetExploredBy(1, 1);
            }
            galaxy->planets[static_cast<size_t>(id)] = planet;
        }
        galaxy->planetCount = planets;
    }
    // The plain walk over the whole table for one explorer.
    static classPlanet* PlainPick(classGalaxy& g, classStarShip& ship, int32_t slot) {
        classPlanet* best = nullptr;
        uint32_t bestScore = 0;
        for (classPlanet* planet : g.planets) {
            if (planet == nullptr || planet->GetExploredBy(slot) != 0 || !planet->IsActive() ||
                !ship.IsTileInRange(planet->GetTileX(), planet->GetTileY(), false) ||
                (planet->GetQuality() <= 0 && slot != 0) || planet->exploreClaim[static_cast<size_t>(slot)] != 0) {
                continue;
            }
            const uint32_t score =
                static_cast<uint32_t>(ship.GetDistanceToTile(planet->GetTileX(), planet->GetTileY(), 0)) +
                static_cast<uint32_t>(RuntimeRand()) % 100u;
            if (best == nullptr || score < bestScore) {
                best = planet;
                bestScore = score;
            }
        }
        if (best != nullptr) {
            best->exploreClaim[static_cast<size_t>(slot)] = 1;
        }
        return best;
    }
};

TEST_F(ExploreOrdersTest, TheCandidateListPicksWhatThePlainWalkPicks) {
    auto& civ = AICiv(1);
    civ.civType = kCivTypeMonsters; // every tile within reach
    BuildGalaxy(400);
    std::vector<classStarShip*> explorers;
    for (int32_t i = 0; i < 12; ++i) {
        classStarShip& ship = Ship(1, 0);
        ship.SetSectorMapper(GetGlobalSectorMapper());
        ship.SetPositionXYZ(static_cast<float>(i * 300 + 50), static_cast<float>(i * 200 + 50), 0.0f);
        explorers.push_back(&ship);
    }
    // Between explorers the pass explores some planets (their sectors are marked as ships pass).
    auto exploreSome = [&](size_t i) {
        for (size_t id = i * 7; id < galaxy->planets.size() && id < i * 7 + 3; ++id) {
            if (classPlanet* planet = galaxy->planets[id]) {
                planet->SetExploredBy(1, 1);
            }
        }
    };
    std::vector<classPlanet*> plain;
    std::vector<std::array<int32_t, 2>> explored;
    for (classPlanet* planet : galaxy->planets) {
        if (planet != nullptr) {
            explored.push_back({planet->GetId(), planet->GetExploredBy(1)});
        }
    }
    SeedRandomStream(RandomStream::Planner, kSeed);
    for (size_t i = 0; i < explorers.size(); ++i) {
        plain.push_back(PlainPick(*galaxy, *explorers[i], 1));
        exploreSome(i);
    }
    // Undo the claims and the marks, then run the pass's own order with the same stream.
    for (classPlanet* planet : galaxy->planets) {
        if (planet != nullptr) {
            planet->exploreClaim.fill(0);
        }
    }
    for (const auto& [id, mark] : explored) {
        galaxy->planets[static_cast<size_t>(id)]->SetExploredBy(1, mark);
    }
    SeedRandomStream(RandomStream::Planner, kSeed);
    civ.CollectExploreCandidates(); // as the mission pass does once
    ASSERT_FALSE(civ.exploreCandidates.empty());
    for (size_t i = 0; i < explorers.size(); ++i) {
        const int32_t result = civ.OrderExplore(explorers[i]);
        EXPECT_EQ(result, plain[i] != nullptr ? 1 : 0) << i;
        EXPECT_EQ(explorers[i]->pTargetPlanet, plain[i]) << i;
        exploreSome(i);
    }
    civ.exploreCandidates.clear();
    EXPECT_NE(plain.front(), nullptr);
}

TEST_F(ExploreOrdersTest, AnExplorerKeepsAnUnexploredTargetAndNeverTakesAClaimedPlanet) {
    auto& civ = AICiv(1);
    civ.civType = kCivTypeMonsters;
    BuildGalaxy(3);
    for (classPlanet* planet : galaxy->planets) {
        if (planet != nullptr) {
            planet->SetActive(1);
            planet->SetQuality(3);
            planet->SetExploredBy(1, 0);
            planet->exploreClaim[1] = 1;
        }
    }
    classStarShip& ship = Ship(1, 0);
    ship.SetSectorMapper(GetGlobalSectorMapper());
    EXPECT_EQ(civ.OrderExplore(&ship), 0);
    ship.pTargetPlanet = galaxy->planets[1];
    EXPECT_EQ(civ.OrderExplore(&ship), 1);
    civ.exploreCandidates.clear();
}

} // namespace
