// A computer player's ship that the human player cannot see moves in one jump along its path. The
// jump adds the path's steps up and only then looks at the tile it ends on: it must end on the
// path's last tile, also when the path turns diagonally around something the ship may not cross.
#include "Civs/Civilization.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kSurveyCommand = 8;
constexpr int32_t kSurveyMission = 5;
// The tiles the ship stands from the anomaly, and how far no other anomaly may lie (so that the
// survey command chooses this one).
constexpr int32_t kReach = 3;
constexpr int32_t kClearance = 2 * kReach;

// A design with the survey ability that cannot build starbases (a starbase site stops it).
const classShipTypes* SurveyDesign(classGalaxy& galaxy) {
    for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* design = static_cast<const classShipTypes*>(node);
        const uint32_t abilities = design->currentStats.abilityFlags;
        if ((abilities & kShipAbilitySurvey) != 0 && (abilities & kShipAbilityConstruct) == 0) {
            return design;
        }
    }
    return nullptr;
}

// Where the test plays: an anomaly, the tile the ship starts from on its row (kReach tiles along
// the side), and the tile between where the starbase site goes. Every other tile the path may take
// is empty and out of the human player's sight, and no other anomaly is near.
struct Ground {
    classAnomaly* anomaly = nullptr;
    int32_t side = 0;

    int32_t Column(int32_t along) const { return anomaly->GetTileX() + side * along; }
    int32_t Row() const { return anomaly->GetTileY(); }
};

Vec3 TileCentre(int32_t column, int32_t row) {
    return Vec3{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f};
}

bool Fits(classGalaxy& galaxy, const Ground& ground) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    for (int32_t along = 0; along <= kReach; ++along) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t column = ground.Column(along);
            const int32_t row = ground.Row() + dy;
            if (!mapper->IsTileInMap(column, row) || mapper->GetSensorGrid().IsInSensorRange(column, row)) {
                return false;
            }
            const XRObject* there = mapper->PickObjectAt(TileCentre(column, row));
            if (there != nullptr && !(along == 0 && dy == 0 && there == ground.anomaly)) {
                return false;
            }
        }
    }
    for (const classAnomaly* other : galaxy.anomalies) {
        if (other != nullptr && other != ground.anomaly && !other->IsDestroyed() &&
            std::abs(other->GetTileX() - ground.Column(kReach)) <= kClearance &&
            std::abs(other->GetTileY() - ground.Row()) <= kClearance) {
            return false;
        }
    }
    return true;
}

} // namespace

// The soak's seed 7618: a computer player's survey ship bound for an anomaly three tiles along its
// row, with an ascension crystal on the way, went round it diagonally. Its diagonal steps were 70.7
// units on each axis: the jump ended a tile short, on the crystal's tile, which the ship may not
// end a move on; the ship lost its orders, spent its moves where it stood, and its computer player
// sent it there again every turn.
TEST(HiddenShipMoves, AComputerSurveyShipOutOfSightGoesRoundAStarbaseSiteToItsAnomaly) {
    ComputerTestGameSetup setup;
    setup.seed = 7;
    setup.civilizations = 3;
    setup.generatedMajors = true;
    setup.humanSlot = 0;
    auto game = std::make_unique<ComputerTestGame>(setup);
    classGalaxy& galaxy = game->Galaxy();
    galaxy.disableRangeRules = 1;

    int32_t slot = -1;
    for (int32_t candidate = 0; candidate < kMaxMajorCivs && slot < 0; ++candidate) {
        slot = candidate != g_currentPlayer && galaxy.civs[static_cast<size_t>(candidate)] != nullptr ? candidate : -1;
    }
    ASSERT_GE(slot, 0) << "a computer player";
    const classShipTypes* design = SurveyDesign(galaxy);
    ASSERT_NE(design, nullptr) << "a survey ship design";
    classResource* site = nullptr;
    for (classResource* resource : galaxy.resources) {
        site = site == nullptr && resource != nullptr && !resource->IsDestroyed() ? resource : site;
    }
    ASSERT_NE(site, nullptr) << "a galactic resource";

    Ground ground;
    for (classAnomaly* anomaly : galaxy.anomalies) {
        for (const int32_t side : {1, -1}) {
            const Ground candidate{anomaly, side};
            if (ground.anomaly == nullptr && anomaly != nullptr && !anomaly->IsDestroyed() && Fits(galaxy, candidate)) {
                ground = candidate;
            }
        }
    }
    ASSERT_NE(ground.anomaly, nullptr) << "an anomaly with room beside it out of the player's sight";
    site->MoveToTile(ground.Column(1), ground.Row());
    site->UpdateSector();

    classStarShip* ship = galaxy.CreateShip(design, slot, nullptr);
    ASSERT_NE(ship, nullptr);
    ship->SetActive(1);
    ship->MoveToTile(ground.Column(kReach), ground.Row());
    ship->UpdateSector();
    ASSERT_GE(ship->CalcTotalMoves(), kReach);
    ASSERT_TRUE(ship->CannotEndMoveOn(ground.Column(1), ground.Row())) << "the site stops the ship";
    ASSERT_NE(ship->IsHidden(g_currentPlayer), 0) << "the player cannot see the ship";

    // The survey mission, as the computer player gives it.
    ship->SetAIAssignment(kSurveyMission);
    ship->ExecuteAICommand(kSurveyCommand);
    ASSERT_EQ(ship->pTargetAnomaly, ground.anomaly);

    ASSERT_TRUE(game->EndTurn());
    EXPECT_NE(ground.anomaly->IsDestroyed(), 0)
        << "the survey ship stands at " << ship->GetTileX() << "," << ship->GetTileY() << " with " << ship->nMovesLeft
        << " moves left; the anomaly is at " << ground.Column(0) << "," << ground.Row();
}
