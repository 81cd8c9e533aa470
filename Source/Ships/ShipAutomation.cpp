// A ship's automatic modes (survey, attack, sector sweep, retreat, asteroid improvement) and
// their restart each time it is about to move; the space truck's job start; the fleet lookup;
// stepping aside from foreign ships; and the reach and range questions of the interface and the
// computer players.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/CivilizationRules.h"
#include "Rules/Tech.h"
#include "Ships/Fleet.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Side of a square sector in tiles. SectorSweepStep squares it, so a sector counts as fully
// explored at 15 * 15 = 225 tiles.
constexpr int32_t kSectorTiles = 15;
// Below this share of its hit points a retreating ship heads home.
constexpr int32_t kRetreatPercent = 50;

// The planet of the owner nearest the object (Chebyshev tiles, first found on ties).
classPlanet* NearestOwnedPlanet(const XRObject& object, int32_t owner) {
    const classGalaxy* galaxy = GetGalaxy();
    // An owner of -1 is turned away here, before any planet's owner is compared with it.
    if (galaxy == nullptr || owner == -1) {
        return nullptr;
    }
    classPlanet* nearest = nullptr;
    int32_t best = 0;
    for (int32_t id = 0; id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || planet->GetOwner() != owner) {
            continue;
        }
        const int32_t distance = object.GetDistanceTo(planet, kMetricChebyshev);
        // The strict comparison keeps the lower planet id on a tie; the null test lets the first
        // match in without a starting distance.
        if (nearest == nullptr || distance < best) {
            nearest = planet;
            best = distance;
        }
    }
    return nearest;
}

// What a civilization sees now: the human player's sensor grid for the human player, and for a
// computer player the sensor discs of its own ships and planets.
class OwnerSight {
public:
    // Takes a snapshot of positions and ranges, so it is only good for a search during which
    // nothing moves. For the human player the list stays empty, because Sees asks the sensor grid
    // instead.
    explicit OwnerSight(int32_t owner) : m_owner(owner) {
        const classGalaxy* galaxy = GetGalaxy();
        if (owner == g_currentPlayer || galaxy == nullptr) {
            return;
        }
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            const auto* ship = static_cast<const classStarShip*>(node);
            if (ship->GetOwner() == owner && !ship->IsDestroyed()) {
                m_sources.push_back({ship->GetTileX(), ship->GetTileY(), ship->GetSensorRange()});
            }
        }
        for (int32_t id = 0; id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
            const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            if (planet != nullptr && planet->GetOwner() == owner && !planet->IsDestroyed()) {
                m_sources.push_back({planet->GetTileX(), planet->GetTileY(), planet->GetSensorRange()});
            }
        }
    }

    bool Sees(int32_t column, int32_t row) const {
        if (m_owner == g_currentPlayer) {
            const CSectorMapper* mapper = GetGlobalSectorMapper();
            return mapper != nullptr && mapper->GetSensorGrid().IsInSensorRange(column, row);
        }
        for (const Source& source : m_sources) {
            const float dx = static_cast<float>(column - source.column);
            const float dy = static_cast<float>(row - source.row);
            // Straight-line distance with the edge included: a range of 5 sees a tile 3 columns
            // and 4 rows away (exactly 5), but not one 4 and 4 away (about 5.66).
            if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(source.range)) {
                return true;
            }
        }
        return false;
    }

private:
    struct Source {
        int32_t column;
        int32_t row;
        int32_t range;
    };
    int32_t m_owner;
    std::vector<Source> m_sources;
};
} // namespace

// Switching on forgets an earlier exhausted survey and starts the mode at once. Switching off, or
// lacking the ability, returns early and leaves the present orders in place, unlike the attack,
// sweep and retreat setters, which clear them.
void classStarShip::SetAutoSurvey(bool on) {
    bSurveyExhausted = 0;
    bAutoSurvey = on && HasAbility(kShipAbilitySurvey) ? 1 : 0;
    if (!bAutoSurvey) {
        return;
    }
    // Retreat is missing from this list on purpose of the flags: it is not switched off by the
    // other modes and can stay set beside them.
    bAutoAttack = bSectorSweep = bGuard = bSentry = bAutoImprove = 0;
    ResumeAutomation();
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    // The path is plotted only when the resumed command left orders without one; an existing path
    // is kept.
    if (HasOrders() && pPathHead == nullptr) {
        PlotPathToDestination();
    }
}

void classStarShip::SetAutoAttack(bool on) {
    if (!on) {
        bAutoAttack = 0;
        ClearOrders(1);
        return;
    }
    // A ship without the ability is left exactly as it was, including any other mode it is in.
    if (!HasAbility(kShipAbilityAttack)) {
        return;
    }
    bAutoSurvey = bSectorSweep = bGuard = bSentry = bAutoImprove = 0;
    bAutoAttack = 1;
    // This can end the mode again: AutoAttackStep clears the automatic modes when it finds no
    // target. Orders are therefore tested afterwards rather than assumed.
    ResumeAutomation();
    if (HasOrders() && pPathHead == nullptr) {
        PlotPathToDestination();
    }
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
}

void classStarShip::SetSectorSweep(bool on) {
    if (!on) {
        bSectorSweep = 0;
        ClearOrders(1);
        return;
    }
    bSentry = bGuard = bAutoAttack = bAutoSurvey = bAutoImprove = 0;
    bSectorSweep = 1;
    // The sweep is recorded as starting in the ship's present sector; SectorSweepStep replaces the
    // key when it picks a tile.
    nSweepSector = GetSectorKey();
    ResumeAutomation();
    if (HasOrders() && pPathHead == nullptr) {
        PlotPathToDestination();
    }
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
}

void classStarShip::SetAutoRetreat(bool on) {
    if (!on) {
        bAutoRetreat = 0;
        ClearOrders(1);
        return;
    }
    // No other mode is cleared here. A ship at half its hit points or more gets no orders from
    // this, only the flag that later calls of ResumeAutomation look at.
    bAutoRetreat = 1;
    ResumeAutomation();
    if (HasOrders() && pPathHead == nullptr) {
        PlotPathToDestination();
    }
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
}

void classStarShip::SetAutoImprove(bool on) {
    // Cleared whether the mode goes on or off, so a ship that once ran out of fields can search
    // again.
    bImproveExhausted = 0;
    bAutoImprove = on && IsSpaceTruck() ? 1 : 0;
    if (!bAutoImprove) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
        return;
    }
    bAutoAttack = bSectorSweep = bGuard = bSentry = bAutoSurvey = 0;
    ResumeAutomation();
    if (HasOrders() && pPathHead == nullptr) {
        PlotPathToDestination();
    }
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
}

// Guard and sentry are not counted, although the setters of the other modes clear them.
bool classStarShip::HasAutomaticMode() const {
    return bAutoSurvey || bAutoAttack || bAutoRetreat || bSectorSweep || bAutoImprove;
}

// Drops the modes and their bookkeeping but not the ship's orders: a caller that also wants the
// ship to stop must call ClearOrders itself.
int32_t classStarShip::ClearAutomation() {
    bAutoSurvey = bAutoAttack = bAutoRetreat = bSectorSweep = bAutoImprove = 0;
    nSweepSector = -1;
    bSurveyExhausted = 0;
    bImproveExhausted = 0;
    return 0;
}

int32_t classStarShip::ClearAutomationAndMarks() {
    ClearAutomation();
    // The search marks are held by the sector mapper, not by the ship, so clearing the ship's own
    // fields does not remove them.
    if (CSectorMapper* mapper = GetSectorMapper()) {
        mapper->ClearSearchMarks(this);
    }
    return 0;
}

void classStarShip::ResumeAutomation() {
    // A retreating ship in orbit stays until it is fully repaired. This stands before every mode,
    // so none of them can send it off half mended.
    if (bAutoRetreat && pOrbitPlanet != nullptr && UpdateHitPoints() != CalcMaxHitPoints()) {
        return;
    }
    // Only the first set mode of this chain runs, so survey, attack and sweep each come before the
    // retreat test.
    if (bAutoSurvey) {
        ExecuteAICommand(kCommandSurvey);
    } else if (bAutoAttack) {
        AutoAttackStep();
    } else if (bSectorSweep) {
        ExecuteAICommand(kCommandSectorSweep);
    } else if (bAutoRetreat) {
        const int32_t most = CalcMaxHitPoints();
        // Whole-number percent: 99 of 200 hit points gives 49 and sends the ship home, 100 of 200
        // gives 50 and does not. The test for a positive maximum prevents a division by zero.
        if (most > 0 && UpdateHitPoints() * 100 / most < kRetreatPercent) {
            ClearOrders(1);
            ExecuteAICommand(kCommandRetreat);
        }
    }
    // Tested outside the chain, because improvement may be on together with retreat, which
    // SetAutoImprove leaves set.
    if (bAutoImprove) {
        ExecuteAICommand(kCommandImprove);
    }
}

void classStarShip::RefreshOrders() {
    // The player's own ships move as they were ordered (their move preparation does not aim them
    // again), so a target ship that has moved is followed here, once a turn.
    if (HasOrders() && pTargetShip != nullptr) {
        // A target with no hit points left counts as gone even if it is not yet marked destroyed.
        if (pTargetShip->IsDestroyed() || pTargetShip->nHitPoints <= 0) {
            ClearOrders(1);
        } else {
            // The old position must be copied before SetDestination runs, or there would be
            // nothing to compare the moved cursor with.
            const Vec3 before = pDestinationCursor->GetPosition();
            const Vec3 at = pTargetShip->GetPosition();
            // The order of the three tests matters: the destination is changed only if the target
            // is still in range, and the path is plotted again only if the destination really
            // moved.
            if (IsPositionInRange(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), false) &&
                SetDestination(at, false) && !Vec3NearlyEqual(before, pDestinationCursor->GetPosition())) {
                PlotPathToDestination();
            }
        }
    }
    // Runs last, so the automatic modes work from the orders as they were settled above.
    ResumeAutomation();
}

// Keeps a living target; otherwise looks through the sectors from near to far for a visible enemy
// ship near enough to the owner's territory. The first match in the nearest sector wins, which
// need not be the nearest ship. With no match, automation ends.
void classStarShip::AutoAttackStep() {
    if (pTargetShip != nullptr && !pTargetShip->IsDestroyed() && pTargetShip->nHitPoints > 0) {
        return;
    }
    ClearOrders(1);
    // Set again after ClearOrders, so the mode is on during the search whatever that call did to
    // the flag.
    bAutoAttack = 1;
    const classGalaxy* galaxy = GetGalaxy();
    const CSectorMapper* mapper = GetSectorMapper();
    if (galaxy == nullptr || mapper == nullptr) {
        return;
    }
    // Ship range plus the allowance, cut to whole tiles. It is measured from the owner's
    // territory, not from the ship.
    const uint32_t reach = static_cast<uint32_t>(static_cast<float>(GetRange()) + kRangeAllowance);
    const int32_t across = static_cast<int32_t>(mapper->GetSectorsAcross());
    const int32_t sectorX = GetSectorX();
    const int32_t sectorY = GetSectorY();
    struct Sector {
        int32_t key;
        int32_t distance;
    };
    std::vector<Sector> sectors;
    sectors.reserve(static_cast<size_t>(galaxy->GetSectorCount()));
    for (int32_t column = 0; column < across; ++column) {
        for (int32_t row = 0; row < across; ++row) {
            const int32_t dx = column - sectorX;
            const int32_t dy = row - sectorY;
            // The squared distance is enough for ordering and needs no root: a sector 1 across and
            // 2 down scores 5 and comes before one 3 across, which scores 9.
            sectors.push_back({mapper->MakeSectorKey(column, row), dx * dx + dy * dy});
        }
    }
    // A stable sort keeps sectors at equal distance in the order they were added, column by
    // column, so the choice among them is repeatable.
    std::stable_sort(sectors.begin(), sectors.end(),
                     [](const Sector& a, const Sector& b) { return a.distance < b.distance; });
    // What the ship's owner sees, not what the human player sees.
    const OwnerSight sight(GetOwner());
    for (const Sector& sector : sectors) {
        for (auto [it, end] = mapper->GetShipsInSector(sector.key); it != end; ++it) {
            auto* candidate = static_cast<classStarShip*>(it->second);
            if (candidate == this || candidate->IsDestroyed() ||
                !sight.Sees(candidate->GetTileX(), candidate->GetTileY())) {
                continue;
            }
            const classCivilization* theirs = galaxy->GetCivilization(candidate->GetOwner());
            // Relation value 1 is the one AreAtWar tests for. It is asked of the candidate's
            // civilization, so a ship whose owner has no civilization is passed over.
            if (theirs == nullptr || theirs->GetRelation(GetOwner()) != 1 || !IsAttackAllowed(candidate, 0) ||
                DistanceFromTerritory(GetOwner(), candidate->GetTileX(), candidate->GetTileY()) > reach) {
                continue;
            }
            // The target is recorded after the destination, so it stands whatever SetDestination
            // does to the earlier target.
            SetDestination(candidate->GetPosition(), false);
            pTargetShip = candidate;
            return;
        }
    }
    // Clears all automatic modes, retreat included, so the next ResumeAutomation does not repeat a
    // search that found nothing.
    ClearAutomation();
    // Only the human player is told; computer players simply leave the mode.
    if (IsHumanPlayers()) {
        PopupHooks().PromptCantAutoAttack(this);
    }
}

namespace {
// Whether a planet that is not the owner's own stands on the tile.
bool ForeignPlanetAtTile(const CSectorMapper& mapper, int32_t column, int32_t row, int32_t owner) {
    // The lookup takes a position, so the tile is turned into its middle: tiles are 100 units
    // wide, and column 3 becomes 350.
    const classPlanet* planet = mapper.GetPlanetAt(
        Vec3{static_cast<float>(column) * 100.0f + 50.0f, static_cast<float>(row) * 100.0f + 50.0f, 0.0f});
    return planet != nullptr && planet->IsActive() && planet->IsDestroyed() == 0 && planet->GetOwner() != owner;
}
} // namespace

void classStarShip::SectorSweepStep() {
    // A ship still under way keeps its goal; a new tile is chosen only once the orders are done.
    if (HasOrders()) {
        return;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const CSectorMapper* mapper = GetSectorMapper();
    if (galaxy == nullptr || mapper == nullptr) {
        return;
    }
    const uint32_t reach = static_cast<uint32_t>(static_cast<float>(GetRange()) + kRangeAllowance);
    const CSensorGrid& grid = mapper->GetSensorGrid();
    const int32_t across = static_cast<int32_t>(mapper->GetSectorsAcross());
    const int32_t count = galaxy->GetSectorCount();
    // Both values are divisors below, so an empty map has to stop here.
    if (across <= 0 || count <= 0) {
        return;
    }
    // Sectors are numbered row by row: with 4 sectors across, the sector in column 2 of row 1 is
    // number 6.
    const int32_t start = GetSectorY() * across + GetSectorX();
    constexpr int32_t kTilesPerSector = kSectorTiles * kSectorTiles;
    for (int32_t visited = 0; visited < count; ++visited) {
        // Starts at the ship's own sector and wraps round the end, so each sector is tried once:
        // from 6 of 16, the twelfth step on gives 18, which becomes 2.
        const int32_t index = ((start + visited) % count + count) % count;
        const int32_t sectorColumn = index % across;
        const int32_t sectorRow = index / across;
        if (grid.GetSectorExploredCount(sectorColumn, sectorRow) >= kTilesPerSector) {
            continue;
        }
        // Turns the sector into its tiles: sector column 2 covers tile columns 30 to 44.
        for (int32_t column = sectorColumn * kSectorTiles; column < sectorColumn * kSectorTiles + kSectorTiles;
             ++column) {
            for (int32_t row = sectorRow * kSectorTiles; row < sectorRow * kSectorTiles + kSectorTiles; ++row) {
                // A tile the ship cannot end its move on is never reached: chosen again each time
                // the ship is stopped beside it, it would hold the ship (and the turn) there. So is
                // another owner's planet or an unsettled one: the ship stops beside it (it settles
                // no planet on a sweep) and a dark tile beside stays dark.
                if ((column == GetTileX() && row == GetTileY()) || grid.IsExplored(column, row) ||
                    DistanceFromTerritory(GetOwner(), column, row) > reach || CannotEndMoveOn(column, row) ||
                    ForeignPlanetAtTile(*mapper, column, row, GetOwner())) {
                    continue;
                }
                nSweepSector = mapper->MakeSectorKey(sectorColumn, sectorRow);
                HeadForTile(column, row);
                return;
            }
        }
    }
    // Reached only when no tile in any sector qualifies. Clearing the modes afterwards keeps the
    // same full search from being run at the next step.
    PopupHooks().PromptCantAutoExplore(this);
    ClearAutomation();
}

// Answers 1 when the field is being dealt with, including when it was already targeted and nothing
// is done, and 0 when the request is refused.
int32_t classStarShip::UseSpaceTruck(CAsteroidField* field, int32_t improvementKind) {
    classGalaxy* galaxy = GetGalaxy();
    if (field == nullptr || galaxy == nullptr || !IsSpaceTruck()) {
        return 0;
    }
    if (galaxy->IsAsteroidFieldTargeted(field->GetId())) {
        return 1;
    }
    if (NearestOwnedPlanet(*field, GetOwner()) == nullptr) {
        return 0;
    }
    // The kind must be on the field before StartTruckJob, which can complete the work at once when
    // no turns remain.
    field->SetMiningKind(improvementKind);
    // Read before the job starts, because starting or finishing it can change the ship and its
    // fleet.
    const bool selected = IsSelected();
    if (!IsFleet()) {
        StartTruckJob(field);
        ClearOrders(1);
        if (selected) {
            MapViewHooks().SelectShip(this);
        }
        return 1;
    }
    // A fleet hands the job to its first truck, which leaves the fleet with the fleet's automatic
    // improvement; the others go on, and a fleet left with one ship is dissolved.
    auto* fleet = static_cast<CFleet*>(this);
    // Both values are saved before a member is taken out, since that can change or end the fleet
    // they belong to.
    const int32_t movesLeft = nMovesLeft;
    const bool autoImprove = bAutoImprove != 0;
    classStarShip* truck = fleet->TakeMemberWithAbility(kShipAbilitySpaceTruck);
    if (truck == nullptr) {
        return 0;
    }
    // Leaving a fleet that has used up its moves must not give the truck fresh ones.
    if (movesLeft <= 0) {
        truck->nMovesLeft = 0;
        nMovesLeft = 0;
    }
    truck->StartTruckJob(field);
    truck->ClearOrders(1);
    // Comes after ClearOrders, because switching the mode on can issue new orders that clearing
    // would wipe out.
    truck->SetAutoImprove(autoImprove);
    // Removing the truck may already have ended the fleet, so it is checked before being
    // dissolved.
    if (!fleet->IsDestroyed() && fleet->GetMemberCount() < 2) {
        fleet->Disband();
    }
    if (selected) {
        MapViewHooks().SelectShip(fleet->IsDestroyed() ? truck : this);
    }
    return 1;
}

void classStarShip::UseSpaceTruckOnMiningBase(CAsteroidFieldMiningBase* base) {
    const classGalaxy* galaxy = GetGalaxy();
    if (base == nullptr || galaxy == nullptr) {
        return;
    }
    // Passes on the bonus kind the base already has, so the further work keeps to it.
    UseSpaceTruck(galaxy->GetAsteroidField(base->GetAsteroidFieldId()), base->GetBonusKind());
}

// A null field cancels the job. Otherwise the turns are set, the ship leaves its fleet, and its
// moves are spent. A refused start returns before the target is set.
void classStarShip::StartTruckJob(CAsteroidField* field) {
    if (field == nullptr) {
        nTruckJobTurns = 0;
        pTruckJobTarget = nullptr;
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    // A truck with turns still to run keeps its present job; it has to be cancelled first.
    if (!IsSpaceTruck() || nTruckJobTurns > 0 || galaxy == nullptr || OwnerCivilization() == nullptr) {
        return;
    }
    // An existing base is upgraded, and only by its own owner. Its remaining turns then replace
    // those of the field, and the technology test is skipped.
    if (CAsteroidFieldMiningBase* base = galaxy->FindMiningBaseOfAsteroidField(field->GetId())) {
        if (base->GetOwner() != GetOwner()) {
            return;
        }
        nTruckJobTurns = base->GetRemainingUpgradeTurns();
    } else {
        if (field->HasTechRequirement()) {
            const int32_t techId = field->GetRequiredTechId();
            ICivilizationRules* civ = CivilizationAt(GetOwner());
            // Without a tree, or with a tree that lacks the technology, the owner could never
            // research it, so the job is refused without a prompt.
            if (civ == nullptr || !civ->HasTechTree() || !civ->TreeHasTech(techId)) {
                return;
            }
            if (!civ->IsTechAllowed(techId) || !civ->IsTechKnown(techId)) {
                if (IsHumanPlayers()) {
                    const classTech* tech = galaxy->GetTech(techId, true);
                    PopupHooks().PromptMissingTechForImprovement(field->GetName(),
                                                                 tech ? tech->displayName : std::string());
                    // The player is told once: automatic improvement would choose this field again at
                    // the ship's next step and ask again, step after step, and the turn never ends.
                    bAutoImprove = 0;
                }
                CancelConstruction();
                return;
            }
        }
        nTruckJobTurns = field->GetRemainingTurns();
    }
    pTruckJobTarget = field;
    if (IsInFleet()) {
        if (classStarShip* fleet = GetFleet(); fleet != nullptr && fleet->IsFleet()) {
            static_cast<CFleet*>(fleet)->RemoveShip(this, 1, 1);
        } else {
            nFleetID = -1;
        }
    }
    // Nothing left to wait for, so the work is completed within this call.
    if (nTruckJobTurns == 0) {
        CompleteConstruction();
    } else if (IsActive()) {
        MapViewHooks().RedrawShipGraphic(this);
    }
    nMovesLeft = 0;
    InterfaceHooks().RefreshShipInfoPanel(this);
}

// A fleet answers itself, a lone ship null. A member is matched to its fleet by walking the ship
// list for the same fleet id, so the cost grows with the number of ships.
classStarShip* classStarShip::GetFleet() {
    if (IsDestroyed()) {
        return nullptr;
    }
    if (nAbilities & kShipAbilityFleet) {
        return this;
    }
    if (nFleetID == -1) {
        return nullptr;
    }
    const classGalaxy* galaxy = GetGalaxy();
    for (QVLinkedList* node = galaxy ? galaxy->shipList : nullptr; node != nullptr; node = node->GetNext()) {
        auto* fleet = static_cast<classStarShip*>(node);
        if (fleet->IsFleet() && fleet->nFleetID == nFleetID) {
            return fleet;
        }
    }
    DebugError("Ship (%s) is in a fleet, but fleet with ID=%ld not found.", GetName().c_str(),
               static_cast<long>(nFleetID));
    // Forgetting the id makes the ship count as a single one, and later calls stop at the -1 test
    // instead of reporting the same error again.
    nFleetID = -1;
    return nullptr;
}

void classStarShip::CheckTileOccupancy() {
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || !mapper->CountForeignShipsAt(this, 0)) {
        return;
    }
    // A starbase stays put and asks the others to go. The recursion ends after one level, because
    // starbases are left out and other ships take the branch below.
    if (IsStarbase()) {
        std::vector<classStarShip*> ships;
        mapper->GetShipsAt(GetPosition(), ships, -1, 1);
        for (classStarShip* ship : ships) {
            if (ship != this && !ship->IsStarbase()) {
                ship->CheckTileOccupancy();
            }
        }
        return;
    }
    // Ships on a trade route may share a tile with foreign ships and keep their orders.
    if (!bOnTradeRoute) {
        ClearOrders(1);
        StepAside();
    }
}

bool classStarShip::IsTargetInReach(int32_t owner) const {
    const XRObject* target = nullptr;
    // Here -1 means any owner but the ship's own. In both cases a target ship is preferred to a
    // target planet.
    if (owner == -1) {
        if (pTargetShip != nullptr && pTargetShip->GetOwner() != GetOwner()) {
            target = pTargetShip;
        } else if (pTargetPlanet != nullptr && pTargetPlanet->GetOwner() != GetOwner()) {
            target = pTargetPlanet;
        }
    } else if (pTargetShip != nullptr && pTargetShip->GetOwner() == owner) {
        target = pTargetShip;
    } else if (pTargetPlanet != nullptr && pTargetPlanet->GetOwner() == owner) {
        target = pTargetPlanet;
    }
    // Compares moves with the plain distance, where a diagonal step counts as one: 3 columns and 2
    // rows need 3 moves. Obstacles on the way are not considered.
    return target != nullptr && nMovesLeft >= GetTileDistanceToPoint(target->GetPosition(), kMetricChebyshev);
}

// Gives 0 for something that cannot move and -1 for a tile that is off the map or out of reach, so
// callers must test the sign before using the number.
float classStarShip::TurnsToReach(int32_t column, int32_t row) {
    if ((IsStarbase() && !IsMobileStarbase(false)) || nTotalMoves == 0) {
        return 0.0f;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || !mapper->IsTileInMap(column, row)) {
        return -1.0f;
    }
    const bool cursorThere =
        pDestinationCursor && pDestinationCursor->GetTileX() == column && pDestinationCursor->GetTileY() == row;
    // A known step count for the present destination saves the path search.
    if (cursorThere && nPathSteps >= 0) {
        // One step is taken off before dividing: 7 steps at 3 moves a turn make 6 / 3 = 2 turns.
        // Fractions are kept.
        return static_cast<float>(nPathSteps - 1) / static_cast<float>(nTotalMoves);
    }
    int32_t steps = -1;
    // CanReachTile answers 0 for success here, so any other value means unreachable.
    if (CanReachTile(column, row, &steps) != 0) {
        return -1.0f;
    }
    if (cursorThere) {
        nPathSteps = steps;
    }
    return steps >= 0 ? static_cast<float>(steps - 1) / static_cast<float>(nTotalMoves) : -1.0f;
}

float classStarShip::TurnsToReachPosition(const Vec3& position) {
    return TurnsToReach(static_cast<int32_t>(position.x) / 100, static_cast<int32_t>(position.y) / 100);
}

bool classStarShip::IsInOwnTerritoryRange(bool tell) {
    if (static_cast<uint32_t>(GetRange()) >= DistanceFromTerritory(GetOwner(), GetTileX(), GetTileY())) {
        return true;
    }
    if (tell && IsHumanPlayers()) {
        ShowPlayerMessage(PlayerMessagePortrait(), GameText("ErrorMessages", "WeAreOutOfRange"));
    }
    return false;
}

bool classStarShip::IsDestinationInRange() {
    const CSectorMapper* mapper = GetSectorMapper();
    Vec3 position;
    // The cursor comes first, but only when it lies on the map; otherwise the target ship and then
    // the target planet stand in for it.
    if (pDestinationCursor && mapper != nullptr && mapper->IsPositionInMap(pDestinationCursor->GetPosition())) {
        position = pDestinationCursor->GetPosition();
    } else if (pTargetShip != nullptr) {
        position = pTargetShip->GetPosition();
    } else if (pTargetPlanet != nullptr) {
        position = pTargetPlanet->GetPosition();
    } else {
        return false;
    }
    // Must come before the division: -50 / 100 is cut to 0 and would pass as a tile on the map's
    // edge.
    if (position.x < 0.0f || position.y < 0.0f) {
        return false;
    }
    return IsTileInRange(static_cast<int32_t>(position.x) / 100, static_cast<int32_t>(position.y) / 100, false);
}

bool AreAtWar(const classStarShip* a, const classStarShip* b) {
    if (a == nullptr || b == nullptr || a->GetOwner() == b->GetOwner()) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(a->GetOwner()) : nullptr;
    // The relation is read from the first ship's side only. Two ships of one owner were already
    // answered above.
    return civ != nullptr && civ->GetRelation(b->GetOwner()) == 1;
}
