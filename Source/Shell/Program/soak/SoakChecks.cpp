// The soak's checks of the model after every turn.
#include "SoakChecks.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/Limits.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/MWin.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

// The galaxy's living ships (fleets too), in its order.
void ForEachSoakShip(const std::function<void(const classStarShip&)>& visit) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        if (ship->IsDestroyed() == 0) {
            visit(*ship);
        }
    }
}

// The tile a ship is bound for: its destination's, when it has orders that end on a tile (not a
// ship it follows, which moves); false when it has none.
bool SoakDestinationOf(const classStarShip& ship, int32_t* x, int32_t* y) {
    const XRObject* cursor = ship.GetDestinationCursor();
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (!ship.HasOrders() || cursor == nullptr || mapper == nullptr ||
        ship.GetTargetObjectOfKind(kKindShip) != nullptr || !mapper->IsPositionInMap(cursor->GetPosition())) {
        return false;
    }
    *x = cursor->GetTileX();
    *y = cursor->GetTileY();
    return true;
}

int32_t SoakTileDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Whether an anomaly stands on the tile.
bool SoakAnomalyAt(int32_t x, int32_t y) {
    const classGalaxy* galaxy = GameView::Galaxy();
    for (int32_t i = 0; galaxy != nullptr && i < kMaxAnomalies; ++i) {
        const classAnomaly* anomaly = galaxy->GetAnomaly(i);
        if (anomaly != nullptr && anomaly->GetTileX() == x && anomaly->GetTileY() == y) {
            return true;
        }
    }
    return false;
}

// The index of the anomaly the object is, or -1.
int32_t SoakAnomalyIndexOf(const XRObject* object) {
    const classGalaxy* galaxy = GameView::Galaxy();
    for (int32_t i = 0; galaxy != nullptr && object != nullptr && i < kMaxAnomalies; ++i) {
        if (galaxy->GetAnomaly(i) == object) {
            return i;
        }
    }
    return -1;
}

// Whether the anomaly of the index is gone or surveyed by another ship than the one named.
bool SoakAnomalyTakenFrom(int32_t index, int32_t shipId) {
    const classAnomaly* anomaly = GameView::Galaxy() != nullptr ? GameView::Galaxy()->GetAnomaly(index) : nullptr;
    return anomaly == nullptr || anomaly->IsDestroyed() != 0 ||
           (anomaly->GetSurveyingShipId() >= 0 && anomaly->GetSurveyingShipId() != shipId);
}

// Whether a planet stands on the tile. A ship never stands on a planet's tile: stepping beside
// one stops it, and unless it goes into orbit or settles the planet (leaving the map) its orders
// end there, whatever the planet is: one no ship may enter, one it cannot settle, another
// owner's that it does not trade with or attack.
bool SoakPlanetAt(int32_t x, int32_t y) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    const classPlanet* planet = mapper != nullptr
                                    ? mapper->GetPlanetAt(Vec3{static_cast<float>(x) * 100.0f + 50.0f,
                                                               static_cast<float>(y) * 100.0f + 50.0f, 0.0f})
                                    : nullptr;
    return planet != nullptr && planet->IsActive() && planet->IsDestroyed() == 0;
}

// What stands on a tile, for a failure's message: its planet (name and owner) and its ships' owners.
std::string SoakTileContents(int32_t x, int32_t y) {
    std::string text;
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    const classPlanet* planet = mapper != nullptr
                                    ? mapper->GetPlanetAt(Vec3{static_cast<float>(x) * 100.0f + 50.0f,
                                                               static_cast<float>(y) * 100.0f + 50.0f, 0.0f})
                                    : nullptr;
    if (planet != nullptr) {
        text += "planet " + planet->GetName() + " of slot " + std::to_string(planet->GetOwner()) +
                (planet->IsActive() ? "" : ", inactive");
    }
    ForEachSoakShip([&](const classStarShip& ship) {
        if (ship.GetTileX() == x && ship.GetTileY() == y) {
            text += (text.empty() ? "" : ", ") + std::string("a ship of slot ") + std::to_string(ship.GetOwner());
        }
    });
    return text.empty() ? "nothing" : text;
}

// Whether a ship of another owner than the one given stands on the tile.
bool SoakForeignShipAt(int32_t x, int32_t y, int32_t owner) {
    bool found = false;
    ForEachSoakShip([&](const classStarShip& ship) {
        found = found || (ship.GetOwner() != owner && ship.GetTileX() == x && ship.GetTileY() == y);
    });
    return found;
}

std::string SoakCivName(const classCivilization& civ) {
    return "slot " + std::to_string(civ.slotIndex) + " (" + civ.Race().displayName + ")";
}

// What a ship was doing, for a failure's report.
std::string SoakShipOrders(const classStarShip& ship) {
    const XRObject* target = ship.GetOrderTarget();
    return "order mode " + std::to_string(ship.nOrderMode) + ", mission " + std::to_string(ship.nAIAssignment) +
           ", target " + (target != nullptr ? target->GetName() : std::string("none")) + ", path steps " +
           std::to_string(ship.CountPathSteps()) + ", blocked moves " + std::to_string(ship.nBlockedMoves) +
           (ship.bSentry != 0 ? ", sentry" : "") + (ship.bGuard != 0 ? ", guard" : "") +
           (ship.bAutoPilot != 0 ? ", autopilot" : "") + (ship.bAIMove != 0 ? ", moved by automation" : "") +
           (ship.HasAutomaticMode() ? ", in an automatic mode" : "") + (ship.IsOnTradeRoute() ? ", trade route" : "");
}

std::string SoakText(int32_t value) {
    return std::to_string(value);
}
std::string SoakText(const std::string& value) {
    return "\"" + value + "\"";
}

int32_t SoakKnownTechs(const classCivilization& civ) {
    return static_cast<int32_t>(std::count(civ.techProgress.begin(), civ.techProgress.end(), -1));
}

// The technologies the civilization knows, by id.
std::set<int32_t> SoakKnownTechSet(const classCivilization& civ) {
    std::set<int32_t> known;
    for (size_t id = 0; id < civ.techProgress.size(); ++id) {
        if (civ.techProgress[id] == -1) {
            known.insert(static_cast<int32_t>(id));
        }
    }
    return known;
}

// Whether the civilization owns a colony.
int32_t SoakColoniesOf(int32_t slot) {
    const classGalaxy* galaxy = GameView::Galaxy();
    int32_t count = 0;
    for (const classColony* colony : galaxy->colonies) {
        count += colony != nullptr && colony->owner == slot ? 1 : 0;
    }
    return count;
}

// Where the turn's driver has a ship: its moves left, whether it is selected, the active or the
// moving ship, or queued to move.
std::string SoakShipDriverState(const classStarShip& ship) {
    const classGalaxy* galaxy = GameView::Galaxy();
    std::string text = "moves left " + std::to_string(ship.nMovesLeft) + (ship.IsSelected() != 0 ? ", selected" : "");
    if (galaxy != nullptr) {
        text += galaxy->activeShip == &ship ? ", the active ship" : "";
        text += galaxy->movingShip == &ship ? ", the moving ship" : "";
        text += std::find(galaxy->moveQueue.begin(), galaxy->moveQueue.end(), &ship) != galaxy->moveQueue.end()
                    ? ", in the move queue (" + std::to_string(galaxy->moveQueue.size()) + ")"
                    : ", not in the move queue (" + std::to_string(galaxy->moveQueue.size()) + ")";
    }
    return text + ", " + SoakShipOrders(ship);
}

} // namespace

// ----------------------------------------------------------------------------------------------
SoakGameRecord SoakGameRecord::Read() {
    SoakGameRecord record;
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return record;
    }
    record.turn = galaxy->turn;
    record.week = galaxy->week;
    record.month = galaxy->month;
    record.year = galaxy->year;
    record.nextShipId = galaxy->nextShipId;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == nullptr) {
            continue;
        }
        const CivilizationRace& race = civ->Race();
        record.civNames[slot] = race.name + " | " + race.displayName + " | " + race.shortEmpireName + " | " +
                                race.raceLeader + " | " + race.homeworld;
        record.civColonies[slot] = SoakColoniesOf(slot);
        record.civTechs[slot] = SoakKnownTechs(*civ);
    }
    if (const classCivilization* human = GameView::Player()) {
        record.treasury = human->GetTreasury();
        record.research = human->currentResearch;
        record.militaryShare = human->militaryShare;
        record.socialShare = human->socialShare;
        record.researchShare = human->researchShare;
        record.taxRate = human->taxRate;
    }
    ForEachSoakShip([&](const classStarShip& ship) {
        std::string text = ship.GetName() + ", owner " + std::to_string(ship.GetOwner()) + ", at " +
                           std::to_string(ship.GetTileX()) + "," + std::to_string(ship.GetTileY());
        int32_t x = 0, y = 0;
        if (ship.GetOwner() == GameView::PlayerSlot() && SoakDestinationOf(ship, &x, &y)) {
            text += ", bound for " + std::to_string(x) + "," + std::to_string(y);
        }
        record.ships[ship.GetId()] = text;
    });
    return record;
}

std::vector<std::string> SoakGameRecord::Differences(const SoakGameRecord& saved, const SoakGameRecord& loaded) {
    std::vector<std::string> lines;
    auto compare = [&lines](const std::string& what, const auto& before, const auto& after) {
        if (before != after) {
            lines.push_back(what + ": saved " + SoakText(before) + ", loaded " + SoakText(after));
        }
    };
    compare("turn", saved.turn, loaded.turn);
    compare("week", saved.week, loaded.week);
    compare("month", saved.month, loaded.month);
    compare("year", saved.year, loaded.year);
    compare("the next ship's number", saved.nextShipId, loaded.nextShipId);
    compare("the player's treasury", saved.treasury, loaded.treasury);
    compare("the player's research", saved.research, loaded.research);
    compare("the player's military share", saved.militaryShare, loaded.militaryShare);
    compare("the player's social share", saved.socialShare, loaded.socialShare);
    compare("the player's research share", saved.researchShare, loaded.researchShare);
    compare("the player's tax rate", saved.taxRate, loaded.taxRate);
    auto compareMaps = [&](const std::string& what, const auto& before, const auto& after) {
        std::set<int32_t> keys;
        for (const auto& entry : before) {
            keys.insert(entry.first);
        }
        for (const auto& entry : after) {
            keys.insert(entry.first);
        }
        for (const int32_t key : keys) {
            const auto was = before.find(key);
            const auto is = after.find(key);
            const std::string name = what + " " + std::to_string(key);
            if (was == before.end()) {
                lines.push_back(name + ": not in the saved game, loaded " + SoakText(is->second));
            } else if (is == after.end()) {
                lines.push_back(name + ": saved " + SoakText(was->second) + ", lost by the load");
            } else {
                compare(name, was->second, is->second);
            }
        }
    };
    compareMaps("the names of civilization", saved.civNames, loaded.civNames);
    compareMaps("the colonies of civilization", saved.civColonies, loaded.civColonies);
    compareMaps("the technologies of civilization", saved.civTechs, loaded.civTechs);
    compareMaps("ship", saved.ships, loaded.ships);
    return lines;
}

// ----------------------------------------------------------------------------------------------
void SoakChecks::BeforeEndTurn() {
    m_marks.clear();
    m_knownBefore.clear();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (const classCivilization* civ = GameView::Civ(slot); IsLiving(civ)) {
            m_knownBefore[slot] = SoakKnownTechSet(*civ);
        }
    }
    ForEachSoakShip([this](const classStarShip& ship) {
        ShipMark mark;
        if (!ship.IsActive() || !SoakDestinationOf(ship, &mark.destX, &mark.destY)) {
            return;
        }
        mark.owner = ship.GetOwner();
        mark.tileX = ship.GetTileX();
        mark.tileY = ship.GetTileY();
        // End Turn carries a ship's orders out with the moves it has left (none after a blocked step).
        mark.movesLeft = ship.nMovesLeft;
        mark.name = ship.GetName();
        mark.anomaly = SoakAnomalyIndexOf(ship.GetOrderTarget());
        mark.before = SoakShipDriverState(ship);
        if (const ShipPathStep* step = ship.GetPathHead()) {
            const Vec3& at = ship.GetPosition();
            mark.aheadX = static_cast<int32_t>(at.x + step->displacement.x) / 100;
            mark.aheadY = static_cast<int32_t>(at.y + step->displacement.y) / 100;
            mark.ahead = SoakTileContents(mark.aheadX, mark.aheadY);
            mark.foreignShipAhead = SoakForeignShipAt(mark.aheadX, mark.aheadY, mark.owner);
        }
        Vec3 at = ship.GetPosition();
        for (const ShipPathStep* step = ship.GetPathHead(); step != nullptr; step = step->next) {
            if (step->kind == ShipPathStep::kKindMove) {
                at.x += step->displacement.x;
                at.y += step->displacement.y;
                mark.path.emplace_back(static_cast<int32_t>(at.x) / 100, static_cast<int32_t>(at.y) / 100);
            }
        }
        const classGalaxy* galaxy = GameView::Galaxy();
        for (int32_t i = 0; galaxy != nullptr && i < kMaxAnomalies; ++i) {
            const classAnomaly* anomaly = galaxy->GetAnomaly(i);
            if (anomaly == nullptr || anomaly->IsDestroyed() != 0) {
                continue;
            }
            const std::pair tile{anomaly->GetTileX(), anomaly->GetTileY()};
            if (tile == std::pair{mark.tileX, mark.tileY} ||
                std::find(mark.path.begin(), mark.path.end(), tile) != mark.path.end()) {
                mark.anomaliesOnTheWay.emplace_back(i, tile);
            }
        }
        m_marks[ship.GetId()] = mark;
    });
}

void SoakChecks::WatchTheTurn() {
    if (m_marks.empty() || GameView::Galaxy() == nullptr) {
        return;
    }
    std::map<int32_t, std::pair<int32_t, int32_t>> tiles;
    ForEachSoakShip([&tiles](const classStarShip& ship) { tiles[ship.GetId()] = {ship.GetTileX(), ship.GetTileY()}; });
    for (auto& [id, mark] : m_marks) {
        const auto found = tiles.find(id);
        if (mark.metForeignShip || found == tiles.end()) {
            continue;
        }
        const auto [x, y] = found->second;
        mark.metForeignShip = SoakForeignShipAt(mark.destX, mark.destY, mark.owner) ||
                              std::any_of(mark.path.begin(), mark.path.end(), [&](const auto& tile) {
                                  return SoakTileDistance(x, y, tile.first, tile.second) <= 1 &&
                                         SoakForeignShipAt(tile.first, tile.second, mark.owner);
                              });
    }
}

void SoakChecks::AfterTurn(std::vector<SoakFailure>& failures) {
    CheckPlans(failures);
    CheckShipProgress(failures);
    CheckReferences(failures);
    m_marks.clear();
}

void SoakChecks::CheckPlans(std::vector<SoakFailure>& failures) {
    const classGalaxy* galaxy = GameView::Galaxy();
    // The planner's first pass runs in the game's first turn: from the second on, every plan stands.
    if (galaxy == nullptr || galaxy->turn < 2) {
        return;
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (slot == GameView::PlayerSlot() || !IsLiving(civ) || SoakColoniesOf(slot) == 0) {
            continue;
        }
        Count("plans");
        const bool knowsAll = std::none_of(civ->techProgress.begin(), civ->techProgress.end(),
                                           [](int32_t progress) { return progress != -1; });
        if (civ->currentResearch < 0 && !knowsAll && !SwappedTechnologies(slot)) {
            failures.push_back({"plans", "research " + std::to_string(slot),
                                SoakCivName(*civ) + " has colonies and has chosen no research on turn " +
                                    std::to_string(galaxy->turn) + " (it knows " +
                                    std::to_string(SoakKnownTechs(*civ)) + " technologies)"});
        }
        // Orders: a ship a colony builds, or a ship of its own with a destination or a mission.
        int32_t building = 0, ships = 0, ordered = 0;
        for (const classColony* colony : galaxy->colonies) {
            building += colony != nullptr && colony->owner == slot && colony->shipDesignName[0] != '\0' ? 1 : 0;
        }
        ForEachSoakShip([&](const classStarShip& ship) {
            if (ship.GetOwner() != slot || ship.IsStarbase()) {
                return;
            }
            ++ships;
            ordered += ship.HasOrders() || ship.nAIAssignment != kNoAssignment || ship.nOrderMode != 0 ? 1 : 0;
        });
        if (building == 0 && ordered == 0) {
            failures.push_back({"plans", "orders " + std::to_string(slot),
                                SoakCivName(*civ) + " gave no orders by turn " + std::to_string(galaxy->turn) +
                                    ": none of its colonies builds a ship and none of its " + std::to_string(ships) +
                                    " ships has a destination or a mission"});
        }
    }
}

bool SoakChecks::SwappedTechnologies(int32_t slot) const {
    // The computer players' diplomacy runs in their pass after their plans: a swap of technologies
    // that hands a civilization the one it was researching leaves it without research until its
    // next plans. A swap shows as a technology gained that the other side knew at End Turn, while
    // the other side gained one this civilization knew.
    const auto before = m_knownBefore.find(slot);
    const classCivilization* civ = GameView::Civ(slot);
    if (before == m_knownBefore.end() || civ == nullptr) {
        return false;
    }
    std::set<int32_t> gained;
    for (const int32_t id : SoakKnownTechSet(*civ)) {
        if (before->second.count(id) == 0) {
            gained.insert(id);
        }
    }
    for (const auto& [other, otherBefore] : m_knownBefore) {
        const classCivilization* otherCiv = GameView::Civ(other);
        if (other == slot || otherCiv == nullptr) {
            continue;
        }
        const bool tookFromOther =
            std::any_of(gained.begin(), gained.end(), [&](int32_t id) { return otherBefore.count(id) != 0; });
        bool gaveToOther = false;
        for (const int32_t id : SoakKnownTechSet(*otherCiv)) {
            gaveToOther = gaveToOther || (otherBefore.count(id) == 0 && before->second.count(id) != 0);
        }
        if (tookFromOther && gaveToOther) {
            return true;
        }
    }
    return false;
}

void SoakChecks::CheckShipProgress(std::vector<SoakFailure>& failures) {
    std::map<int32_t, const classStarShip*> now;
    ForEachSoakShip([&now](const classStarShip& ship) { now[ship.GetId()] = &ship; });
    const int32_t turn = GameView::Galaxy() != nullptr ? GameView::Galaxy()->turn : 0;
    for (const auto& [id, mark] : m_marks) {
        const auto found = now.find(id);
        if (found == now.end()) {
            continue; // destroyed, or joined a fleet
        }
        const classStarShip& ship = *found->second;
        int32_t destX = -1, destY = -1;
        const bool bound = SoakDestinationOf(ship, &destX, &destY);
        const bool there = ship.GetTileX() == mark.destX && ship.GetTileY() == mark.destY;
        const int32_t before = SoakTileDistance(mark.tileX, mark.tileY, mark.destX, mark.destY);
        const int32_t after = SoakTileDistance(ship.GetTileX(), ship.GetTileY(), mark.destX, mark.destY);
        // Another owner, a ship gone into orbit or into a fleet short of its destination, a ship without
        // moves left at End Turn, a ship told to stand guard or sentry: nothing to tell.
        if (ship.GetOwner() != mark.owner || mark.movesLeft <= 0 || (!there && !ship.IsActive()) || ship.bSentry != 0 ||
            ship.bGuard != 0) {
            continue;
        }
        // Nearer, or on along the path it had planned at End Turn: a way round what stands between
        // need not bring it nearer at every step.
        const bool alongItsPath = (ship.GetTileX() != mark.tileX || ship.GetTileY() != mark.tileY) &&
                                  std::find(mark.path.begin(), mark.path.end(),
                                            std::pair{ship.GetTileX(), ship.GetTileY()}) != mark.path.end();
        if (there || after < before || alongItsPath) {
            Count("ships");
            continue;
        }
        // Taken elsewhere by an anomaly's jump (the anomaly goes along and stands on the ship's new
        // tile), or further from where it stood than its moves could carry it: not its orders' doing.
        if (SoakAnomalyAt(ship.GetTileX(), ship.GetTileY()) ||
            SoakTileDistance(mark.tileX, mark.tileY, ship.GetTileX(), ship.GetTileY()) > mark.movesLeft) {
            continue;
        }
        // Sent elsewhere during the turn (a computer player's new plan as it moved), its orders
        // dropped because the anomaly it was sent to was surveyed by another ship, or given up before
        // a destination another owner's ship holds (the step into it is refused): nothing to tell.
        // Also a ship stopped beside a destination it cannot end a move on (a star, an anomaly it
        // cannot survey, another owner's base, a planet it did not go into orbit of or settle): it
        // arrives as near as it may and its orders end. And a ship whose first step was refused
        // because another owner's ship had come onto that tile: the encounter stops it, and a
        // player's ship's orders end there, for the player to give again.
        const bool stoppedOnTheWay = !bound && after == before && mark.foreignShipAhead &&
                                     (mark.aheadX != mark.destX || mark.aheadY != mark.destY);
        // The same for another owner's ship that came onto its destination or the next tile of its
        // path while the turn played, and went on before the turn's end.
        const bool metOnTheWay = !bound && mark.metForeignShip;
        // A survey ship that comes onto an anomaly on its way surveys it, and a player's ship's
        // orders end there (the anomaly is gone from the map).
        const bool surveyedOnTheWay =
            !bound && std::any_of(mark.anomaliesOnTheWay.begin(), mark.anomaliesOnTheWay.end(), [&](const auto& entry) {
                const classAnomaly* anomaly = GameView::Galaxy()->GetAnomaly(entry.first);
                return entry.second == std::pair{ship.GetTileX(), ship.GetTileY()} &&
                       (anomaly == nullptr || anomaly->IsDestroyed() != 0);
            });
        if (stoppedOnTheWay || metOnTheWay || surveyedOnTheWay ||
            (bound && (destX != mark.destX || destY != mark.destY)) ||
            (!bound && mark.anomaly >= 0 && SoakAnomalyTakenFrom(mark.anomaly, id)) ||
            (!bound && SoakForeignShipAt(mark.destX, mark.destY, mark.owner)) ||
            (!bound && after == 1 &&
             (ship.CannotEndMoveOn(mark.destX, mark.destY) || SoakPlanetAt(mark.destX, mark.destY)))) {
            continue;
        }
        Count("ships");
        failures.push_back(
            {"ships", "ship " + std::to_string(id),
             mark.name + " (slot " + std::to_string(mark.owner) +
                 (mark.owner == GameView::PlayerSlot() ? ", the player's" : ", a computer player's") + ") bound for " +
                 std::to_string(mark.destX) + "," + std::to_string(mark.destY) + " from " + std::to_string(mark.tileX) +
                 "," + std::to_string(mark.tileY) + " stands at " + std::to_string(ship.GetTileX()) + "," +
                 std::to_string(ship.GetTileY()) + " on turn " + std::to_string(turn) + " (" + std::to_string(after) +
                 " tiles away, " + std::to_string(before) + " before; moves " + std::to_string(ship.nMovesLeft) + "/" +
                 std::to_string(ship.GetTotalMoves()) + (bound ? ", still bound there" : ", its orders gone") + "; " +
                 SoakShipOrders(ship) + (ship.IsStopped() ? ", stopped" : "") + "; before End Turn: " + mark.before +
                 "; on the destination: " + SoakTileContents(mark.destX, mark.destY) +
                 (mark.ahead.empty() ? "" : "; ahead at End Turn: " + mark.ahead) + ")"});
    }
}

void SoakChecks::CheckReferences(std::vector<SoakFailure>& failures) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    std::set<const classStarShip*> living;
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        living.insert(ship);
    }
    auto check = [&](const char* what, const classStarShip* ship) {
        Count("references");
        if (ship != nullptr && living.count(ship) == 0) {
            failures.push_back({"references", what,
                                std::string("the galaxy's ") + what +
                                    " names a ship that is not in the galaxy on turn " + std::to_string(galaxy->turn)});
        }
    };
    check("selected ship", galaxy->selectedShip);
    check("active ship", galaxy->activeShip);
    check("moving ship", galaxy->movingShip);
    for (const classStarShip* ship : galaxy->moveQueue) {
        check("move queue", ship);
    }
    for (const classStarShip* ship : galaxy->moveQueueB) {
        check("second move queue", ship);
    }
}

// ----------------------------------------------------------------------------------------------
std::string SoakTurnState() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return "no galaxy";
    }
    std::string state =
        "turn " + std::to_string(galaxy->turn) + ", phase " + std::to_string(galaxy->turnPhase) +
        ", next turn requested " + std::to_string(galaxy->nextTurnRequested.load()) + ", end turn requested " +
        std::to_string(galaxy->endTurnRequested) + ", planner done " + std::to_string(galaxy->aiDone.load()) +
        ", culture done " + std::to_string(galaxy->cultureDone.load()) + ", worker passes " +
        (galaxy->workerPasses != nullptr ? "set" : "none") + ", moves held " + std::to_string(g_bPreventMoveShip) +
        ", moving civilization " + std::to_string(galaxy->movingCivilization) + ", move queue " +
        std::to_string(galaxy->moveQueue.size()) + ", moving ship " +
        (galaxy->movingShip != nullptr ? galaxy->movingShip->GetName() : std::string("none")) + ", game in progress " +
        (IsGameInProgress() ? "yes" : "no");
    if (const PopupManager* popups = GetPopupManager()) {
        state += ", popup ";
        state += popups->IsShowing() && popups->GetCurrentWindow() != nullptr
                     ? std::string(popups->GetCurrentWindow()->GetName()) + " (kind " +
                           std::to_string(popups->GetCurrentKind()) + ")"
                     : std::string("none");
        if (!popups->IsShowing() && popups->GetCurrentWindow() != nullptr) {
            state += " (" + std::string(popups->GetCurrentWindow()->GetName()) + " current but hidden)";
        }
        state += ", queued popups";
        for (size_t i = 0; i < popups->Count(); ++i) {
            state += " " + std::to_string(popups->KindAt(i));
        }
    }
    state += ", window active " + std::to_string(Shell().appActive.load());
    return state;
}
