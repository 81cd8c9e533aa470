// What exploring an anomaly does: the outcome of its definition for the ship's owner (money,
// population, research, a free planet, ship bonuses, a jump, usable tiles, an ability, a monster)
// and the exploration itself, with its story event and the anomaly's end.
#include "Galaxy/Anomaly.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/AnomalyType.h"
#include "Rules/Tech.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <cmath>

namespace {
// Explore drives everything here: it turns away ships that may not survey, logs the story event,
// then has GetRandomAnomaly settle on a definition and ApplyOutcome act on that definition's type.
// ApplyOutcome reads m_definition, the ship and the galaxy without testing them, so it relies on
// the checks GetRandomAnomaly makes first. Afterwards the anomaly is marked destroyed and taken
// off the map, even when no outcome could be chosen. The player's popup and the ship's next orders
// come last, so they see the state that the outcome left.
constexpr int32_t kOutcomeMonsterRace = 29;
constexpr int32_t kStoryAnomalyExplored = 95;
// A free planet found by an anomaly has at least this quality.
constexpr int32_t kFoundPlanetQuality = 10;
constexpr int32_t kFoundPlanetPopulation = 1000;
// The first-time event of the first anomaly a player explores.
constexpr int32_t kFirstTimeAnomaly = 1;
// The monster's computer-player assignment and role.
constexpr int32_t kMonsterAssignment = 3;
constexpr int32_t kMonsterRole = 2;
// A ship's automatic command that continues exploring.
constexpr int32_t kCommandExplore = 8;

bool IsCurrentPlayer(int32_t slot) {
    return slot == g_currentPlayer;
}

// Power is a percentage of the present population. With 1000 people and power 25, growth gives
// 1.25 * 1000 = 1250 and loss gives 1000 - 250 = 750. The cast back drops fractions, so 10 people
// grow to 12, not 12.5. A null planet or one without a colony is left alone, which lets callers
// pass a failed pick straight in.
void ChangePopulation(classPlanet* planet, bool grow, float power) {
    classColony* colony = planet ? planet->GetColony() : nullptr;
    if (colony == nullptr) {
        return;
    }
    const double p = static_cast<double>(static_cast<uint32_t>(colony->population));
    const double share = static_cast<double>(power) / 100.0;
    colony->SetPopulation(static_cast<uint32_t>(grow ? (share + 1.0) * p : p - share * p));
}

// The class picks which bonus grows; a class outside 0 to 4 changes nothing.
void RaiseShipValue(classStarShip* ship, int32_t anomalyClass, int32_t amount) {
    switch (anomalyClass) {
    case 0:
        ship->nAttackBonus += amount;
        break;
    case 1:
        // Bonus, hit points and damage move together, so the ship gains the points at once and is
        // repaired by the same amount. With amount 5, damage 8 becomes 3 and damage 3 becomes 0.
        ship->nHitPointBonus += amount;
        ship->nHitPoints += amount;
        ship->nDamage = std::max(ship->nDamage - amount, 0);
        break;
    case 2:
        ship->nDefenseBonus += amount;
        break;
    case 3:
        ship->nSpeedBonus += amount;
        break;
    case 4:
        ship->nAttackPercentBonus += amount;
        break;
    default:
        break;
    }
}
} // namespace

void classAnomaly::GetRandomAnomaly(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr) {
        return;
    }
    // This may be null for a slot without a civilization; ApplyOutcome tests it in each case that
    // needs one, while ship bonuses, jumps and monsters go ahead without it.
    classCivilization* civ = galaxy->GetCivilization(ship->GetOwner());
    // When no definition of the table may befall the owner the anomaly has no outcome.
    if (!ChooseAllowedDefinition(ship)) {
        return;
    }
    ApplyOutcome(ship, civ);
}

void classAnomaly::ApplyOutcome(classStarShip* ship, classCivilization* civ) {
    classGalaxy* galaxy = GetGalaxy();
    const AnomalyType& definition = *m_definition;
    const bool player = IsCurrentPlayer(ship->GetOwner());
    switch (definition.type) {
    case kAnomalyMoney:
        if (civ) {
            civ->AddMoney(definition.quantity);
        }
        if (player) {
            InterfaceHooks().RequestMainScreenStatusRefresh();
        }
        break;
    case kAnomalyPopulation:
        // Ships can outlive their civilization's planets: then nothing changes.
        if (civ) {
            // Quantity 1 means growth, and any other quantity means loss.
            ChangePopulation(civ->GetRandomColonyPlanet(), definition.quantity == 1, definition.power);
            civ->CountColonies();
        }
        InterfaceHooks().RequestMainScreenRefresh();
        break;
    case kAnomalyResearch:
        if (civ) {
            const classTech* tech = galaxy->GetTech(civ->currentResearch, false);
            const int32_t cost =
                tech ? std::max(tech->GetResearchCostForCount(civ->summaryRecords.techsResearched), 0) : 0;
            // Quantity is a percentage of the current technology's cost. Multiplying before
            // dividing keeps the integer result: cost 75 at 50 gives 3750 / 100 = 37, whereas 50 /
            // 100 first would give 0. Without a current technology the cost is 0 and so are the
            // points.
            civ->ApplyResearchPoints(cost * definition.quantity / 100);
        }
        InterfaceHooks().RefreshResearchDisplay();
        break;
    case kAnomalyFreePlanet: {
        classPlanet* planet = civ ? galaxy->PickRandomFreePlanet(0, 30) : nullptr;
        if (planet == nullptr) {
            break;
        }
        // Taken before SetQuality, because the tile adjustment needs the difference: a planet of
        // quality 6 is raised to 10 and adjusted by 4 tiles. A planet already at 10 or more keeps
        // its quality.
        const int32_t quality = planet->GetEffectiveQuality();
        if (quality < kFoundPlanetQuality) {
            // One adjustment of the usable tiles: the quality change makes it on a generated
            // surface, the explicit one (which builds the surface) otherwise.
            const bool generated = planet->IsSurfaceGenerated() != 0;
            planet->SetQuality(kFoundPlanetQuality);
            if (!generated) {
                planet->AdjustUsableTiles(kFoundPlanetQuality - quality);
            }
        }
        // Colonising places the planet's first improvements.
        galaxy->ColonizePlanet(planet, ship->GetOwner(), kFoundPlanetPopulation);
        break;
    }
    case kAnomalyShipBonus:
        RaiseShipValue(ship, definition.anomalyClass, static_cast<int32_t>(definition.power));
        break;
    case kAnomalyJump: {
        DrawJumpTile(ship);
        const PathTile destination = ChooseJumpDestination();
        // The sensor stamp is updated once on the old tile and once on the new one, so this call
        // has to stay ahead of MoveToTile and its partner after it.
        ship->UpdateSensorStamp(1);
        ship->MoveToTile(destination.column, destination.row);
        ship->UpdateSector();
        // The anomaly follows the ship to the new tile, and its sector is updated to match before
        // Explore takes it off the map.
        SetPosition(ship->GetPosition());
        UpdateSector();
        ship->UpdateSensorStamp(0);
        ship->bRelocated = 1;
        break;
    }
    case kAnomalyUsableTile:
        if (classPlanet* planet = civ ? civ->GetRandomColonyPlanet() : nullptr) {
            planet->SetBonus(kBonusUsableTiles, planet->GetBonus(kBonusUsableTiles) + 1);
            planet->AdjustUsableTiles(1);
        }
        break;
    case kAnomalyAbility:
        if (civ) {
            // Here quantity says which ability and power says how much, with any fraction dropped.
            civ->AddAbilityBonus(definition.quantity, static_cast<int32_t>(definition.power));
        }
        break;
    case kAnomalyMonster:
        ReleaseMonster(ship);
        break;
    default:
        break;
    }
}

void classAnomaly::ReleaseMonster(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        DebugMessage("Warning: No sector mapper in GetRandomAnomaly");
        return;
    }
    classCivilization* monsters = galaxy->GetCivilizationByRace(kOutcomeMonsterRace);
    if (monsters == nullptr) {
        return;
    }
    const int32_t x = ship->GetTileX();
    const int32_t y = ship->GetTileY();
    // The first neighbour inside the map is taken, in the order left, right, y - 1, y + 1. A ship
    // at (0, 0) has no left neighbour, so the monster appears at (1, 0).
    const PathTile sides[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    const PathTile* place = nullptr;
    for (const PathTile& side : sides) {
        if (mapper->IsTileInMap(side.column, side.row)) {
            place = &side;
            break;
        }
    }
    if (place == nullptr) {
        return;
    }
    monsters->dead = 0;
    classStarShip* monster = galaxy->NewShip("SpaceShark", monsters->slotIndex, nullptr);
    if (monster == nullptr) {
        return;
    }
    // Integer division makes growth rise in steps of 10 every 50 turns: 0 up to turn 49, and 20 at
    // turn 120.
    const int32_t growth = 10 * (galaxy->turn / 50);
    monster->SetName("Anomaly Beast");
    monster->MoveToTile(place->column, place->row);
    monster->UpdateSector();
    monster->SetActive(1);
    monster->bCommissioned = 1;
    monster->nRole = kMonsterRole;
    monster->SetAIAssignment(kMonsterAssignment);
    monster->nHitPointBonus += growth;
    // The monster starts with a fifth of its maximum, which is asked for after the growth has been
    // added to the bonus.
    monster->nHitPoints = monster->CalcMaxHitPoints() / 5;
    monster->nSpeedBonus = growth + 1;
    monster->nAbilities |= kShipAbilityMonster;
    // If the monsters' turn phase is already running, the new ship has to be put in the move queue
    // by hand.
    if (galaxy->IsCivsTurnPhase(monsters->slotIndex)) {
        galaxy->QueueShipMove(monster);
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, monster);
}

void classAnomaly::Explore(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy && ship ? galaxy->GetCivilization(ship->GetOwner()) : nullptr;
    if (civ == nullptr) {
        return;
    }
    const bool player = IsCurrentPlayer(ship->GetOwner());
    // A ship without the survey ability leaves the anomaly in place for another ship; the player
    // is told why.
    if ((ship->nAbilities & kShipAbilitySurvey) == 0) {
        if (player) {
            galaxy->ShowMapMessage("gfx\\Conquered.png", GameString("Dialog", "Flagship"), "", m_position);
        }
        return;
    }
    if (galaxy->storyGenerator != nullptr && !ship->IsFleet() && m_definition != nullptr) {
        // Logged before the outcome, so the event holds the tile where the anomaly was found and
        // not the one a jump leads to.
        auto* event = new CStoryEvent(kStoryAnomalyExplored, galaxy->turn, ship->GetTileX(), ship->GetTileY());
        event->AddPlayer(ship->GetOwner(), -1);
        event->AddPlayer(galaxy->GetZocOwner(ship->GetTileX(), ship->GetTileY()), -1);
        event->AddNumber(m_definition->type, -1);
        event->AddNumber(static_cast<int32_t>(m_definition->power), -1);
        event->AddNumber(m_definition->quantity, -1);
        event->AddText(m_definition->internalName, 0);
        event->AddText(ship->GetName(), 0);
        galaxy->storyGenerator->AddEvent(event);
    }
    GetRandomAnomaly(ship);

    if (player && m_definition != nullptr &&
        GameFolders().Preferences().GetInt("Prompts", "ShowAnomalyPopup", 1) != 0) {
        // This mark is tested inside the preference check: with ShowAnomalyPopup at 0 the
        // first-time event is neither shown nor used up.
        if (galaxy->firstTimeEvents[kFirstTimeAnomaly] == 0) {
            galaxy->firstTimeEvents[kFirstTimeAnomaly] = 1;
            PopupHooks().QueueMiniEventMessage("mini_Anomaly", GameString("EventScreen", "FirstAnomaly"));
        }
        galaxy->ShowMapMessage(m_definition->image, m_definition->description, "", ship->GetPosition());
    }
    SetDestroyed(1);
    if (m_sectorMapper) {
        m_sectorMapper->RemoveAnomaly(this);
    }
    galaxy->CancelOrdersToAnomaly(this);
    if (!player) {
        return;
    }
    if (ship->HasAutomaticMode()) {
        ship->ExecuteAICommand(kCommandExplore);
    } else {
        ship->ClearOrders(1);
    }
    // Tested after the orders above, so any moves the explore command spent are already counted.
    if (ship->IsSelected() && ship->nMovesLeft > 0) {
        MapViewHooks().SelectNextShip(ship);
    }
}
