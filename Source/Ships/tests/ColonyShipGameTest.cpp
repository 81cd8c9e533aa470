// Colonisation by ship in a seeded game: a neutral civilization's colony ship settles a planet whose
// surface has tiles that terraforming opens, and the new colony has them usable at once.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The terraforming level the technologies below give.
constexpr int32_t kTerraformingLevel = 3;

// Tiles whose enhancement level terraforming to the level reaches (1 up to that level).
int32_t CountTilesTerraformingOpens(const CPlanetSurface& surface, int32_t level) {
    // Level 0 and levels above the limit are left out: with limit 3, tiles of level 0, 1, 3 and 4
    // count as 2. The test runs this before settling and again on the colony's surface, where 0
    // means nothing is left to open.
    int32_t count = 0;
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            const int32_t tile = surface.GetTileLevel(x, y);
            count += tile > 0 && tile <= level ? 1 : 0;
        }
    }
    return count;
}

// Returns the first design in the list with the colony ability, or null if there is none, which
// the test asserts against.
const classShipTypes* ColonyDesign(classGalaxy& galaxy) {
    for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* design = static_cast<const classShipTypes*>(node);
        if ((design->currentStats.abilityFlags & kShipAbilityColony) != 0) {
            return design;
        }
    }
    return nullptr;
}

} // namespace

TEST(ColonyShipGame, ANeutralCivilizationsNewColonyHasItsTerraformedTilesAtOnce) {
    ComputerTestGameSetup setup;
    // The fixed seed keeps the generated galaxy, and so the planet found below, the same from run
    // to run.
    setup.seed = 2091;
    setup.civilizations = 3;
    setup.generatedMajors = true;
    auto game = std::make_unique<ComputerTestGame>(setup);
    classGalaxy& galaxy = game->Galaxy();
    classCivilization* civ = galaxy.civs[0];
    ASSERT_NE(civ, nullptr);
    ASSERT_NE(civ->GetTechTree(), nullptr);
    for (const char* name : {"Soil Enhancement", "Habitat Improvement", "Terraforming"}) {
        const CTechTreeEntry* entry = civ->GetTechTree()->FindEntryByName(name, false);
        ASSERT_NE(entry, nullptr) << name;
        civ->MarkTechKnown(entry->id);
    }
    // Checks that the three technologies together really give the level used for counting;
    // otherwise both counts below would look at the wrong tiles.
    ASSERT_EQ(civ->GetTerraformingLevel(), kTerraformingLevel);
    civ->alignmentKind = kAlignmentNeutral;
    civ->alignmentScore = 50;

    // A free planet whose surface has tiles that terraforming opens.
    classPlanet* target = nullptr;
    // Assigned inside the search condition. The loop ends at the first match, so it keeps the
    // count of the chosen planet.
    int32_t closed = 0;
    for (int32_t id = 0; id < kMaxPlanets && target == nullptr; ++id) {
        classPlanet* planet = galaxy.GetPlanet(id);
        // The target must be unowned, have a quality above 0 and have no colony under its id.
        if (planet == nullptr || planet->GetOwner() != -1 || planet->GetEffectiveQuality() <= 0 ||
            galaxy.colonies[static_cast<size_t>(id)] != nullptr) {
            continue;
        }
        CPlanetSurface* surface = planet->GetSurface();
        if (surface != nullptr && (closed = CountTilesTerraformingOpens(*surface, kTerraformingLevel)) > 0) {
            target = planet;
        }
    }
    ASSERT_NE(target, nullptr) << "the galaxy has a free planet with tiles to terraform";

    const classShipTypes* design = ColonyDesign(galaxy);
    ASSERT_NE(design, nullptr);
    classStarShip* ship = galaxy.CreateShip(design, 0, nullptr);
    ASSERT_NE(ship, nullptr);
    ship->SetActive(1);
    // The ship is put straight on the planet's tile with cargo aboard and the target set, so
    // Colonize can be called without playing out a flight.
    ship->MoveToTile(target->GetTileX(), target->GetTileY());
    ship->nCargo = 500;
    ship->pTargetPlanet = target;
    ship->Colonize(target);

    // Slot 0 is the civilization that was given the technologies.
    ASSERT_EQ(target->GetOwner(), 0);
    classColony* colony = galaxy.colonies[static_cast<size_t>(target->GetId())];
    ASSERT_NE(colony, nullptr);
    ASSERT_NE(colony->GetSurface(), nullptr);
    EXPECT_EQ(CountTilesTerraformingOpens(*colony->GetSurface(), kTerraformingLevel), 0)
        << "every tile the civilization's terraforming reaches is usable";
    // A lower bound: if 4 tiles were closed before, the planet quality bonus must be at least 4,
    // and other sources may add more.
    EXPECT_GE(colony->GetAbilityBonus(kBonusPlanetQuality), closed) << "the opened tiles count in the quality";
}
