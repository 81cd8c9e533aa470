// A ship of the player's that stops with moves to spare holds the requested end of the turn until
// it is given orders or rests: the player is shown which ship that is, and resting it lets the
// turn end, also when its orders ended on a frame without a move (a war question at an enemy
// colony, a colony it has no troops to invade). A battle with the colony's guard spends the moves
// and holds nothing. The turn never waits with no ship the player can rest.
#include "Civs/Civilization.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {
// The turn hooks of the game, which also note the ships the driver selects on the map.
class SelectionTurnHooks : public RecordingTurnHooks {
public:
    void SelectShipOnMap(classStarShip* ship) override { selected.push_back(ship); }
    std::vector<classStarShip*> selected;
};

// The player's side of a war question at an enemy colony: asked (the selections are counted from
// here), then answered "no" on a later frame, which ends the ship's orders as the interface's
// answer does.
class WarQuestionPopups : public IPopupHooks {
public:
    explicit WarQuestionPopups(SelectionTurnHooks& turn) : m_turn(turn) {}
    bool PromptStartWarPlanet(classStarShip* ship, classPlanet*) override {
        ++asked;
        waiting = ship;
        m_turn.selected.clear();
        return true;
    }
    int32_t asked = 0;
    classStarShip* waiting = nullptr;

private:
    SelectionTurnHooks& m_turn;
};

constexpr int64_t kTurnFrames = 20000;

// A small generated galaxy of three empires, the human player's in slot 0.
ComputerTestGameSetup PlayersGameSetup() {
    ComputerTestGameSetup setup;
    setup.seed = 7;
    setup.civilizations = 3;
    setup.generatedMajors = true;
    setup.humanSlot = 0;
    return setup;
}
constexpr int32_t kMostTurns = 6;

// The player's small game watched on the map (the map view shows the whole galaxy, so the player
// sees every step), driven frame by frame as the turn driver runs it.
class WatchedGame {
public:
    explicit WatchedGame(IPopupHooks* popups = nullptr) : game(PlayersGameSetup()), galaxy(game.Galaxy()) {
        ModelServices services = Services();
        services.turn = &turnHooks;
        if (popups != nullptr) {
            services.popups = popups;
        }
        scoped.emplace(services);
        CSectorMapper* mapper = GetGlobalSectorMapper();
        const int32_t worldEdge = static_cast<int32_t>(mapper->GetSectorsAcross()) * 1500;
        mapper->SetViewRect(0, worldEdge, worldEdge, 0);
    }

    classCivilization* Player() { return galaxy.civs[static_cast<size_t>(g_currentPlayer)]; }
    classPlanet* Capital() { return Player() != nullptr ? Player()->GetCapitalPlanet(0) : nullptr; }

    // A new ship of the player's, of the first design that is wanted, standing on the tile with its
    // moves; null when no design is.
    classStarShip* NewShipAt(int32_t column, int32_t row, const std::function<bool(classStarShip&)>& wanted) {
        for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
            classStarShip* made = galaxy.CreateShip(static_cast<classShipTypes*>(node), g_currentPlayer, nullptr);
            if (made != nullptr && made->CalcTotalMoves() > 0 && wanted(*made)) {
                made->SetActive(1);
                made->MoveToTile(column, row);
                made->UpdateSector();
                made->nMovesLeft = made->CalcTotalMoves();
                return made;
            }
        }
        return nullptr;
    }

    // End Turn pressed and played out until the next turn comes; false when it never does.
    bool EndTurnUntilTheNextComes() {
        const int32_t start = galaxy.turn;
        galaxy.RequestNextTurn();
        for (int64_t i = 0; i < kTurnFrames && galaxy.turn == start; ++i) {
            game.Frame();
        }
        return galaxy.turn == start + 1;
    }

    // End Turn played out, and the next turn's beginning until End Turn shows again.
    bool EndTurn() {
        if (!EndTurnUntilTheNextComes()) {
            return false;
        }
        for (int64_t i = 0; i < kTurnFrames && turnHooks.Count("SetTurnControls 0") == 0; ++i) {
            game.Frame();
        }
        turnHooks.calls.clear();
        return true;
    }

    ComputerTestGame game;
    classGalaxy& galaxy;
    SelectionTurnHooks turnHooks;

private:
    std::optional<ScopedModelServices> scoped;
};

// How the player's warship meets the enemy colony at the end of its route.
struct ColonyCase {
    const char* name;
    bool atWar;
    bool guarded;
    // Whether the warship stops there with moves to spare (a battle spends them).
    bool holds;
};
} // namespace

TEST(ShipHoldingTurn, AWarshipSentToAnEnemyColonyNeverHoldsTheTurnForGood) {
    const ColonyCase cases[] = {
        {"a war question answered no at a guarded colony", false, true, true},
        {"an unguarded colony at war, with no troops aboard", true, false, true},
        {"a guarded colony at war", true, true, false},
    };
    for (const ColonyCase& colony : cases) {
        SCOPED_TRACE(colony.name);
        ComputerTestGame game(PlayersGameSetup());
        classGalaxy& galaxy = game.Galaxy();
        SelectionTurnHooks turnHooks;
        WarQuestionPopups popups(turnHooks);
        ModelServices services = Services();
        services.popups = &popups;
        services.turn = &turnHooks;
        ScopedModelServices scoped(services);

        // An enemy capital (guarded by a warship in its orbit, or not) and a warship of the
        // player's three turns away from it, sent there (the range rules off, as a galaxy may be
        // set up).
        classPlanet* enemy = nullptr;
        for (int32_t slot = 0; slot < kMaxMajorCivs && enemy == nullptr; ++slot) {
            if (slot != g_currentPlayer && galaxy.civs[static_cast<size_t>(slot)] != nullptr) {
                enemy = galaxy.civs[static_cast<size_t>(slot)]->GetCapitalPlanet(0);
            }
        }
        ASSERT_NE(enemy, nullptr);
        const classShipTypes* design = nullptr;
        for (QVLinkedList* node = galaxy.shipTypes; node != nullptr && design == nullptr; node = node->GetNext()) {
            const auto* candidate = static_cast<const classShipTypes*>(node);
            design = candidate->GetAttack(-1) > 0 ? candidate : nullptr;
        }
        ASSERT_NE(design, nullptr);
        galaxy.disableRangeRules = 1;
        for (int32_t slot = 0; slot < kOrbitSlots && !colony.guarded; ++slot) {
            if (classStarShip* orbiting = enemy->GetOrbitingShip(slot)) {
                enemy->RemoveOrbitingShip(orbiting);
            }
        }
        if (colony.guarded) {
            classStarShip* guard = galaxy.CreateShip(design, enemy->GetOwner(), nullptr);
            ASSERT_NE(guard, nullptr);
            enemy->AddOrbitingShip(guard, -1);
        }
        ASSERT_EQ(enemy->HasDefenses() != 0, colony.guarded);
        if (colony.atWar) {
            galaxy.civs[static_cast<size_t>(g_currentPlayer)]->DeclareWarOn(enemy->GetOwner());
        }
        classStarShip* warship = galaxy.CreateShip(design, g_currentPlayer, nullptr);
        ASSERT_NE(warship, nullptr);
        ASSERT_EQ(warship->CanInvade(), false);
        const int32_t reach = 3 * warship->CalcTotalMoves() - 1;
        CSectorMapper* mapper = GetGlobalSectorMapper();
        bool placed = false;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const Vec3 at{static_cast<float>((enemy->GetTileX() + dx * reach) * 100 + 50),
                          static_cast<float>((enemy->GetTileY() + dy * reach) * 100 + 50), 0.0f};
            if (!placed && mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr) {
                warship->SetActive(1);
                warship->SetPosition(at);
                warship->UpdateSector();
                placed = true;
            }
        }
        ASSERT_TRUE(placed);
        // The map view shows the whole galaxy: the player watches the warship's moves, step by step.
        const int32_t worldEdge = static_cast<int32_t>(mapper->GetSectorsAcross()) * 1500;
        mapper->SetViewRect(0, worldEdge, worldEdge, 0);
        warship->nMovesLeft = warship->CalcTotalMoves();
        ASSERT_TRUE(warship->OrderMoveTo(enemy->GetPosition(), galaxy.turn));
        galaxy.SelectShip(warship);

        // End Turn, turn after turn, until the warship's orders are done. A question shown is
        // answered "no" a frame later, which ends the ship's orders as the interface's answer does.
        auto frame = [&] {
            game.Frame();
            if (popups.waiting != nullptr) {
                turnHooks.popupShowing = true;
                game.Frame();
                turnHooks.popupShowing = false;
                popups.waiting->ClearOrders(1);
                popups.waiting = nullptr;
            }
        };
        int32_t held = 0;
        for (int32_t turn = 0; turn < kMostTurns && warship->HasOrders(); ++turn) {
            const int32_t start = galaxy.turn;
            turnHooks.selected.clear();
            galaxy.RequestNextTurn();
            for (int64_t i = 0; i < kTurnFrames && galaxy.turn == start; ++i) {
                frame();
            }
            if (galaxy.turn == start) {
                // The turn waits for a ship: the player is shown which (once, as it begins to
                // wait, so that Skip finds it selected), and resting it (Skip) lets the turn end.
                classStarShip* holding = galaxy.GetShipHoldingTurn();
                ASSERT_NE(holding, nullptr) << "the turn waits with no ship the player can rest (phase "
                                            << galaxy.turnPhase << ", end asked " << galaxy.endTurnRequested << ")";
                EXPECT_EQ(std::count(turnHooks.selected.begin(), turnHooks.selected.end(), holding), 1);
                EXPECT_EQ(turnHooks.Count("SetTurnControls 0"), 0) << "End Turn stays hidden while the turn is held";
                ++held;
                holding->SetMovesLeft(0);
                for (int64_t i = 0; i < kTurnFrames && galaxy.turn == start; ++i) {
                    frame();
                }
                ASSERT_EQ(galaxy.turn, start + 1) << "resting the ship that held the turn did not end it";
                EXPECT_EQ(galaxy.GetShipHoldingTurn(), nullptr);
            }
            // The next turn's beginning (its process) runs before End Turn is pressed again.
            for (int64_t i = 0; i < kTurnFrames && turnHooks.Count("SetTurnControls 0") == 0; ++i) {
                frame();
            }
            turnHooks.calls.clear();
        }
        EXPECT_FALSE(warship->HasOrders()) << "the warship never reached the enemy colony";
        EXPECT_EQ(popups.asked, colony.atWar ? 0 : 1);
        EXPECT_EQ(held, colony.holds ? 1 : 0) << "the turns the warship held";
    }
}

// A ship of the player's sweeping sectors goes for the first unexplored tile it may reach. A tile
// holding an anomaly it cannot survey, or a planet it does not settle, stops it beside the tile; the
// sweep chose that tile again at once, frame after frame or turn after turn: the ship never moved
// again and, watched on the map, the turn never ended. The sweep passes over such tiles, and a ship
// stopped again and again within a turn rests until the next one.
TEST(ShipHoldingTurn, AShipSweepingSectorsPassesOverWhatItCannotEndItsMoveOn) {
    for (const bool planetCase : {false, true}) {
        SCOPED_TRACE(planetCase ? "a planet no one has settled" : "an anomaly it cannot survey");
        WatchedGame watched;
        classGalaxy& galaxy = watched.galaxy;
        classPlanet* capital = watched.Capital();
        ASSERT_NE(capital, nullptr);
        classStarShip* ship =
            watched.NewShipAt(capital->GetTileX() + 1, capital->GetTileY() + 1, [](classStarShip& made) {
                return made.HasAbility(kShipAbilitySurvey) == 0 && !made.CanConstructStarbase() && !made.CanColonize();
            });
        ASSERT_NE(ship, nullptr) << "a design that can neither survey, build nor settle";

        // The tile the sweep goes for first gets the anomaly or the planet.
        ship->SectorSweepStep();
        ASSERT_TRUE(ship->HasOrders());
        const int32_t column = ship->pDestinationCursor->GetTileX();
        const int32_t row = ship->pDestinationCursor->GetTileY();
        ship->ClearOrders(1);
        XRObject* placed = nullptr;
        if (planetCase) {
            for (classPlanet* candidate : galaxy.planets) {
                if (placed == nullptr && candidate != nullptr && candidate->IsActive() && !candidate->IsDestroyed() &&
                    candidate->GetOwner() == -1 && candidate->GetEffectiveQuality() > 0) {
                    placed = candidate;
                }
            }
        } else {
            for (classAnomaly* candidate : galaxy.anomalies) {
                if (placed == nullptr && candidate != nullptr && !candidate->IsDestroyed()) {
                    placed = candidate;
                }
            }
        }
        ASSERT_NE(placed, nullptr);
        placed->MoveToTile(column, row);
        placed->UpdateSector();
        ASSERT_TRUE(planetCase ? GetGlobalSectorMapper()->GetPlanetAt(placed->GetPosition()) == placed
                               : ship->CannotEndMoveOn(column, row));

        ship->SetSectorSweep(true);
        ASSERT_TRUE(ship->HasOrders());
        EXPECT_FALSE(ship->pDestinationCursor->GetTileX() == column && ship->pDestinationCursor->GetTileY() == row)
            << "the sweep goes for the tile of " << placed->GetName();
        galaxy.SelectShip(ship);
        // Turns enough for the ship to come beside the tile and stay there.
        for (int32_t turn = 0; turn < 8; ++turn) {
            ASSERT_TRUE(watched.EndTurn()) << "the turn never ended (turn " << turn << ")";
            EXPECT_FALSE(ship->GetTileX() == column && ship->GetTileY() == row);
            EXPECT_FALSE(ship->HasOrders() && ship->pDestinationCursor->GetTileX() == column &&
                         ship->pDestinationCursor->GetTileY() == row)
                << "the sweep went for the tile of " << placed->GetName() << " on turn " << turn;
        }
        EXPECT_TRUE(ship->bSectorSweep) << "the sweep goes on";
    }
}

// The player's space truck on automatic improvement stands on an asteroid field whose mining needs
// a technology the player lacks: the player is told once and the truck stops improving, where it
// used to choose the same field again at each step of the watched turn, asking again and again.
TEST(ShipHoldingTurn, ATruckOnAFieldItLacksTheTechnologyForAsksOnceAndStops) {
    class MissingTechPopups : public IPopupHooks {
    public:
        void PromptMissingTechForImprovement(const std::string&, const std::string&) override { ++asked; }
        int32_t asked = 0;
    } popups;
    WatchedGame watched(&popups);
    classCivilization* player = watched.Player();
    ASSERT_NE(player, nullptr);
    // The field automatic improvement chooses from the player's capital.
    classPlanet* capital = player->GetCapitalPlanet(0);
    ASSERT_NE(capital, nullptr);
    classStarShip* truck = watched.NewShipAt(capital->GetTileX(), capital->GetTileY(),
                                             [](classStarShip& made) { return made.IsSpaceTruck(); });
    ASSERT_NE(truck, nullptr) << "a space truck design";
    CAsteroidField* field = truck->FindAsteroidFieldToImprove(1, 1);
    ASSERT_NE(field, nullptr);
    field->SetMiningKind(truck->GetDefaultTruckImprovement());
    ASSERT_TRUE(field->HasTechRequirement() && !player->IsTechKnown(field->GetRequiredTechId()))
        << "the field's mining needs a technology the player lacks";
    truck->MoveToTile(field->GetTileX(), field->GetTileY());
    truck->UpdateSector();
    truck->SetAutoImprove(true);
    watched.galaxy.SelectShip(truck);

    for (int32_t turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(watched.EndTurn()) << "the turn never ended (turn " << turn << ")";
    }
    EXPECT_EQ(popups.asked, 1) << "the player is told once";
    EXPECT_FALSE(truck->bAutoImprove);
    EXPECT_EQ(truck->nTruckJobTurns, 0);
}

// End Turn pressed while the player's ship, watched on the map, is on the step its last move paid
// for: the step ends where it was going before the turn ends. The ship had its orders from an
// earlier turn (so the turn's beginning queued it on autopilot) and the player sent it on during
// the turn. (A ship the turn's queue had dropped was left half-way and stood where it had been; the
// soak's seed 7401 reaches that through the whole program.)
TEST(ShipHoldingTurn, AStepUnderWayAtEndTurnArrives) {
    WatchedGame watched;
    classGalaxy& galaxy = watched.galaxy;
    classPlanet* capital = watched.Capital();
    ASSERT_NE(capital, nullptr);
    classStarShip* ship = watched.NewShipAt(capital->GetTileX(), capital->GetTileY(), [](classStarShip& made) {
        return !made.IsStarbase() && made.CalcTotalMoves() < 6;
    });
    ASSERT_NE(ship, nullptr);
    // A destination farther than two turns' moves, in whichever direction the map leaves room.
    const int32_t reach = 2 * ship->CalcTotalMoves() + 3;
    const int32_t tilesAcross = GetGlobalSectorMapper()->GetTilesAcross();
    const int32_t column = capital->GetTileX() + (capital->GetTileX() + reach < tilesAcross ? reach : -reach);
    const int32_t row = capital->GetTileY();
    ASSERT_EQ(ship->HeadForTile(column, row), 0);
    ASSERT_TRUE(watched.EndTurn());
    ASSERT_TRUE(ship->HasOrders()) << "still on its way";

    galaxy.SelectShip(ship);
    for (int64_t i = 0; i < kTurnFrames && !(ship->nMovesLeft == 0 && ship->HasStartedStep()); ++i) {
        watched.game.Frame();
    }
    ASSERT_TRUE(ship->nMovesLeft == 0 && ship->HasStartedStep()) << "the last move's step is under way";
    const int32_t fromColumn = ship->GetTileX();
    const int32_t fromRow = ship->GetTileY();
    const int32_t before = ship->GetDistanceToTile(column, row, kMetricChebyshev);

    // Looked at as the next turn comes: the step ended before the turn did.
    ASSERT_TRUE(watched.EndTurnUntilTheNextComes());
    EXPECT_FALSE(ship->HasStartedStep()) << "the step is not left half done";
    EXPECT_FALSE(ship->GetTileX() == fromColumn && ship->GetTileY() == fromRow) << "the ship left the step's tile";
    EXPECT_EQ(ship->GetDistanceToTile(column, row, kMetricChebyshev), before - 1) << "the step under way arrives";
    EXPECT_TRUE(ship->HasOrders()) << "the ship goes on next turn";
}

// The player's troop ship beside an undefended planet of an empire at war with the player, sent at
// the planet: its step toward the planet brings the invasion screen. (A defended planet it could
// not enter: an unarmed ship drops its orders there, so its orbit is cleared first.)
TEST(ShipHoldingTurn, ATroopShipSentAtAnUndefendedEnemyPlanetBesideItInvades) {
    class InvasionPopups : public IPopupHooks {
    public:
        bool ShowInvasionScreen(classPlanet* planet, classStarShip*) override {
            invaded = planet;
            return true;
        }
        classPlanet* invaded = nullptr;
    } popups;
    WatchedGame watched(&popups);
    classGalaxy& galaxy = watched.galaxy;
    classCivilization* player = watched.Player();
    ASSERT_NE(player, nullptr);
    classStarShip* ship =
        watched.NewShipAt(0, 0, [](classStarShip& made) { return made.HasAbility(kShipAbilityTroops) != 0; });
    ASSERT_NE(ship, nullptr) << "a troop ship design";
    classPlanet* target = nullptr;
    for (classPlanet* planet : galaxy.planets) {
        if (target == nullptr && planet != nullptr && planet->GetOwner() >= 0 &&
            planet->GetOwner() != g_currentPlayer && planet->GetOwner() < kMaxMajorCivs && !planet->HasDefenses() &&
            ship->IsTileInRange(planet->GetTileX(), planet->GetTileY(), true)) {
            target = planet;
        }
    }
    ASSERT_NE(target, nullptr) << "an undefended planet of another empire in the ship's range";
    player->DeclareWarOn(target->GetOwner());
    ship->MoveToTile(target->GetTileX() + 1, target->GetTileY());
    ship->UpdateSector();
    ASSERT_TRUE(ship->OrderMoveTo(target->GetPosition(), galaxy.turn));
    galaxy.SelectShip(ship);
    for (int64_t i = 0; i < 2000 && popups.invaded == nullptr; ++i) {
        watched.game.Frame();
    }
    EXPECT_EQ(popups.invaded, target);
}
