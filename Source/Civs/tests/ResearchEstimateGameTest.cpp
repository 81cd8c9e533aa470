// The research estimate the player reads, held against the turns of a seeded game: a technology
// finishes within a turn of the weeks the estimate gave when it was chosen.
#include "Civs/Civilization.h"
#include "Foundation/CoreRefCount.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/TechTree.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The first technology of the civilization's tree that it may research now.
int32_t FirstResearchable(const classCivilization& civ) {
    for (const CTechTreeEntry* entry : civ.techTree->entries) {
        if (entry != nullptr && entry->id > 0 && !civ.HasTech(entry->id) && civ.HasRequiredTechs(entry) &&
            civ.IsTechIDAllowed(entry->id) && civ.GetResearchCost(entry) > 0) {
            return entry->id;
        }
    }
    return -1;
}

} // namespace

TEST(ResearchEstimateGame, ATechnologyFinishesWithinATurnOfItsEstimate) {
    ComputerTestGameSetup setup;
    setup.seed = 733;
    setup.civilizations = 4;
    setup.generatedMajors = true;
    setup.humanSlot = 0;
    setup.textFiles = std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str";
    auto game = std::make_unique<ComputerTestGame>(setup);
    classGalaxy& galaxy = game->Galaxy();
    classCivilization* civ = galaxy.GetCivilization(0);
    ASSERT_NE(civ, nullptr);
    ASSERT_NE(civ->techTree, nullptr);
    // The player puts a good share of the budget on research, and the colonies carry laboratories
    // and a research planet's bonus, so the research the colonies add on top of the spending counts.
    civ->SetSpendingShares(30, 30, 40);
    CPlanetImpDBRecord* lab = galaxy.improvementDb->FindRecord("ResearchLab");
    ASSERT_NE(lab, nullptr);
    ForEachOwnColony(0, [&](classColony& colony) {
        colony.planet->SetResearchFlag(1);
        for (int32_t i = 0; i < 6; ++i) {
            IPlanetImprovement* made = nullptr;
            if (lab->CreateImprovement(&made)) {
                CoreRef<IPlanetImprovement> improvement = CoreRef<IPlanetImprovement>::Adopt(made);
                colony.BuyImprovementOutright(improvement.Get(), colony.GetSurface()->FindBestTile(lab));
            }
        }
    });
    // A few turns first, so that the figures the estimate reads come from played turns.
    for (int32_t turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(game->EndTurn());
    }
    ASSERT_GT(civ->researchPoints, 0) << "the colonies add no research on top of the spending";
    constexpr int32_t kTechnologies = 3;
    for (int32_t round = 0; round < kTechnologies; ++round) {
        if (civ->currentResearch == -1 || civ->HasTech(civ->currentResearch)) {
            civ->SetCurrentResearch(FirstResearchable(*civ));
        }
        const int32_t tech = civ->currentResearch;
        ASSERT_NE(tech, -1) << "nothing left to research";
        const int32_t estimate = civ->GetTurnsToResearch(tech);
        ASSERT_GT(estimate, 0) << "no research at all";
        int32_t turns = 0;
        while (!civ->HasTech(tech) && turns <= 3 * estimate + 3) {
            ASSERT_TRUE(game->EndTurn());
            ++turns;
        }
        EXPECT_LE(std::abs(turns - estimate), 1)
            << "technology " << tech << " took " << turns << " turns against an estimate of " << estimate;
    }
}
